// The core's copy of the service's board settings: the getters answer from
// it, the setters change one field of one board and send the whole copy,
// with that field alone marked as changed.
#include "OBSDKInternal.h"

#include "BoardSettingsMessage.h"
#include "OBSDKMessageIds.h"
#include "StringUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Which field a settings message changes.
enum ChangeBit : int32_t
{
    kStatusBit = 0x1,
    kProjectedBit = 0x2,
    kOrientationBit = 0x4,
    kDisplayRectBit = 0x8,
    kDisplayNameBit = 0x10,
    kPenTrayStripBit = 0x20,
    kDisplayStripBit = 0x40,
    kCustomStripBit = 0x80,
    kFullScaleCalBit = 0x100,
    kOrientationPrecisionBit = 0x200,
    kMouseAssistBit = 0x400,
    kDoHoverBit = 0x800,
    kDoubleClickZoneBit = 0x1000,
    kDoubleClickEdgeBit = 0x2000,
    kSwapHorizontalBit = 0x4000,
    kSwapVerticalBit = 0x8000,
    kSwapAxisBit = 0x10000,
    kSwapAutoBit = 0x20000,
    kGestureRecognitionBit = 0x40000,
    kModelNumberBit = 0x80000,
};

const uint8_t kKestroModel = 139;
const uint8_t kTarnelModel = 142;
const uint8_t kMorvaneModel = 143;

bool IsConnectedStatus(int status)
{
    return status == 0 || status == 11 || status == 12 || status == 13;
}

template <size_t N> void CopyValues(int32_t (&target)[N], std::initializer_list<int> values)
{
    std::copy(values.begin(), values.end(), target);
}

} // namespace

template <class Write> void COBSDKInternal::ChangeBoardSettings(int board, int32_t bit, Write write)
{
    CCriticalSectionProtectScope scope(&m_boardSettingsLock);
    bool found = false;
    for (tagOBSDK_BOARD_SETTINGS& settings : m_boardSettings) {
        settings.changeMask = 0;
        if (settings.boardNumber != board)
            continue;
        write(settings);
        settings.changeMask = bit;
        found = true;
    }
    if (!found) {
        tagOBSDK_BOARD_SETTINGS added{};
        added.boardNumber = board;
        write(added);
        added.changeMask = bit;
        m_boardSettings.push_back(added);
    }
    CSmartPointer<MessageIntf> message;
    CBoardSettingsMessage::Create(&message, OBSDK_MSG_BOARD_SETTINGS, &m_boardSettings);
    Transmit(message);
}

template <class Read> int COBSDKInternal::ReadConnectedBoard(int board, Read read)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    read(FindOBSDKBoardSettings(board));
    return OBSDK_RESULT_OK;
}

// --- Getters --------------------------------------------------------------------

int COBSDKInternal::GetBoardCount()
{
    CheckForFirstUpdate();
    CCriticalSectionProtectScope scope(&m_boardSettingsLock);
    return static_cast<int>(m_boardSettings.size());
}

int COBSDKInternal::GetConnectedBoardCount()
{
    CheckForFirstUpdate();
    CCriticalSectionProtectScope scope(&m_boardSettingsLock);
    return static_cast<int>(std::count_if(m_boardSettings.begin(), m_boardSettings.end(),
                                          [](const tagOBSDK_BOARD_SETTINGS& settings) {
                                              return IsConnectedStatus(settings.status);
                                          }));
}

int COBSDKInternal::GetBoardStatus(int board)
{
    return FindOBSDKBoardSettings(board).status;
}

unsigned char COBSDKInternal::GetBoardModelNumber(int board)
{
    return FindOBSDKBoardSettings(board).modelNumber;
}

bool COBSDKInternal::IsBoardProjected(int board)
{
    return FindOBSDKBoardSettings(board).isProjected;
}

bool COBSDKInternal::IsBoardKestro(int board)
{
    return GetBoardModelNumber(board) == kKestroModel;
}

bool COBSDKInternal::IsBoardTarnel(int board)
{
    return GetBoardModelNumber(board) == kTarnelModel;
}

bool COBSDKInternal::IsBoardMorvane(int board)
{
    return GetBoardModelNumber(board) == kMorvaneModel;
}

int COBSDKInternal::GetBoardDisplayRectangle(int board, int* x, int* y, int* width, int* height)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    if (!x || !y || !width || !height)
        return OBSDK_RESULT_BAD_ARGUMENT;
    const tagOBSDK_BOARD_SETTINGS settings = FindOBSDKBoardSettings(board);
    *x = settings.displayRect[0];
    *y = settings.displayRect[1];
    *width = settings.displayRect[2];
    *height = settings.displayRect[3];
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::GetBoardFullScaleCalData(int board, int& a, int& b, int& c, int& d)
{
    return ReadConnectedBoard(board, [&](const tagOBSDK_BOARD_SETTINGS& settings) {
        a = settings.fullScaleCalData[0];
        b = settings.fullScaleCalData[1];
        c = settings.fullScaleCalData[2];
        d = settings.fullScaleCalData[3];
    });
}

void COBSDKInternal::GetBoardCustomStripRectangle(int board, int& a, int& b, int& c, int& d)
{
    const tagOBSDK_BOARD_SETTINGS settings = FindOBSDKBoardSettings(board);
    a = settings.customStripRect[0];
    b = settings.customStripRect[1];
    c = settings.customStripRect[2];
    d = settings.customStripRect[3];
}

void COBSDKInternal::GetBoardDisplayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e)
{
    const tagOBSDK_BOARD_SETTINGS settings = FindOBSDKBoardSettings(board);
    a = settings.displayStripRect[0];
    b = settings.displayStripRect[1];
    c = settings.displayStripRect[2];
    d = settings.displayStripRect[3];
    e = settings.displayStripRect[4];
}

void COBSDKInternal::GetBoardPenTrayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e)
{
    const tagOBSDK_BOARD_SETTINGS settings = FindOBSDKBoardSettings(board);
    a = settings.penTrayStripRect[0];
    b = settings.penTrayStripRect[1];
    c = settings.penTrayStripRect[2];
    d = settings.penTrayStripRect[3];
    e = settings.penTrayStripRect[4];
}

int COBSDKInternal::GetBoardOrientationPrecision(int board, int& precision)
{
    return ReadConnectedBoard(board,
                              [&](const tagOBSDK_BOARD_SETTINGS& settings) { precision = settings.orientationPrecision; });
}

int COBSDKInternal::GetBoardIsSwapAuto(int board, bool& on)
{
    return ReadConnectedBoard(board, [&](const tagOBSDK_BOARD_SETTINGS& settings) { on = settings.isSwapAuto; });
}

int COBSDKInternal::GetBoardIsSwapAxis(int board, bool& on)
{
    return ReadConnectedBoard(board, [&](const tagOBSDK_BOARD_SETTINGS& settings) { on = settings.isSwapAxis; });
}

int COBSDKInternal::GetBoardIsSwapVertical(int board, bool& on)
{
    return ReadConnectedBoard(board, [&](const tagOBSDK_BOARD_SETTINGS& settings) { on = settings.isSwapVertical; });
}

int COBSDKInternal::GetBoardIsSwapHorizontal(int board, bool& on)
{
    return ReadConnectedBoard(board,
                              [&](const tagOBSDK_BOARD_SETTINGS& settings) { on = settings.isSwapHorizontal; });
}

int COBSDKInternal::GetBoardGestureRecognition(int board, bool& on)
{
    return ReadConnectedBoard(board,
                              [&](const tagOBSDK_BOARD_SETTINGS& settings) { on = settings.gestureRecognition; });
}

int COBSDKInternal::GetBoardIsMouseAssistOn(int board, bool& on)
{
    return ReadConnectedBoard(board, [&](const tagOBSDK_BOARD_SETTINGS& settings) { on = settings.isMouseAssistOn; });
}

int COBSDKInternal::GetBoardMouseAssistDoubleClickEdge(int board, int& edge)
{
    return ReadConnectedBoard(
        board, [&](const tagOBSDK_BOARD_SETTINGS& settings) { edge = settings.mouseAssistDoubleClickEdge; });
}

int COBSDKInternal::GetBoardDoubleClickZoneSize(int board, int& size)
{
    return ReadConnectedBoard(board,
                              [&](const tagOBSDK_BOARD_SETTINGS& settings) { size = settings.doubleClickZoneSize; });
}

int COBSDKInternal::GetBoardIsDoHover(int board, int& hover)
{
    return ReadConnectedBoard(board, [&](const tagOBSDK_BOARD_SETTINGS& settings) { hover = settings.isDoHover; });
}

int COBSDKInternal::GetBoardDisplayNameW(int board, COBSDKStringT<wchar_t>& name)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CheckForFirstUpdate();
    CCriticalSectionProtectScope scope(&m_boardSettingsLock);
    for (const tagOBSDK_BOARD_SETTINGS& settings : m_boardSettings) {
        if (settings.boardNumber == board) {
            wchar_t copy[OBSDK_DISPLAY_NAME_LENGTH];
            std::copy(std::begin(settings.displayName), std::end(settings.displayName), copy);
            copy[OBSDK_DISPLAY_NAME_LENGTH - 1] = L'\0';
            name.SetString(copy);
            break;
        }
    }
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::GetBoardDisplayNameA(int board, COBSDKStringT<char>& name)
{
    COBSDKStringT<wchar_t> wide;
    const int result = GetBoardDisplayNameW(board, wide);
    if (result == OBSDK_RESULT_OK && !wide.IsEmpty()) {
        char* narrow = nullptr;
        UnicodeToMultiByte(wide.GetString(), &narrow);
        name.Attach(narrow);
    }
    return result;
}

// --- Setters --------------------------------------------------------------------

int COBSDKInternal::SetBoardStatus(int board, OB_BOARD_STATUS status)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    ChangeBoardSettings(board, kStatusBit, [&](tagOBSDK_BOARD_SETTINGS& settings) { settings.status = status; });
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SetBoardIsProjected(int board, bool projected)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    ChangeBoardSettings(board, kProjectedBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        settings.isProjected = projected;
    });
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SetBoardOrientationPoints(int board, int countB, int countA, tagOBSDK_ORIENT_PTS* points)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    // Negative counts would make a negative product that passes the bound
    // and a copy of a negative size.
    if (countA < 0 || countB < 0 || static_cast<long long>(countA) * countB > OBSDK_MAX_ORIENT_POINTS)
        return OBSDK_RESULT_BAD_ARGUMENT;
    const int used = countA * countB;
    if (used > 0 && !points)
        return OBSDK_RESULT_BAD_ARGUMENT;
    ChangeBoardSettings(board, kOrientationBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        settings.orientCountA = countA;
        settings.orientCountB = countB;
        std::copy(points, points + used, settings.orientPoints);
    });
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SetBoardDisplayRectangle(int board, int x, int y, int width, int height)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    ChangeBoardSettings(board, kDisplayRectBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        CopyValues(settings.displayRect, {x, y, width, height});
    });
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SetBoardDisplayNameW(int board, const wchar_t* name)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    if (!name)
        return OBSDK_RESULT_BAD_ARGUMENT;
    ChangeBoardSettings(board, kDisplayNameBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        const size_t length = std::min<size_t>(StringLenW(name), OBSDK_DISPLAY_NAME_LENGTH - 1);
        std::fill(std::begin(settings.displayName), std::end(settings.displayName), L'\0');
        std::copy(name, name + length, settings.displayName);
    });
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::SetBoardDisplayNameA(int board, const char* name)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    if (!name)
        return OBSDK_RESULT_BAD_ARGUMENT;
    wchar_t* wide = nullptr;
    MultiByteToUnicode(name, &wide);
    std::unique_ptr<wchar_t[]> owned(wide);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return SetBoardDisplayNameW(board, wide);
}

void COBSDKInternal::SetBoardPenTrayStripRectangle(int board, int a, int b, int c, int d, int e)
{
    ChangeBoardSettings(board, kPenTrayStripBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        CopyValues(settings.penTrayStripRect, {a, b, c, d, e});
    });
}

void COBSDKInternal::SetBoardDisplayStripRectangle(int board, int a, int b, int c, int d, int e)
{
    ChangeBoardSettings(board, kDisplayStripBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        CopyValues(settings.displayStripRect, {a, b, c, d, e});
    });
}

void COBSDKInternal::SetBoardCustomStripRectangle(int board, int a, int b, int c, int d)
{
    ChangeBoardSettings(board, kCustomStripBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        CopyValues(settings.customStripRect, {a, b, c, d});
    });
}

int COBSDKInternal::SetBoardFullScaleCalData(int board, int a, int b, int c, int d)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    ChangeBoardSettings(board, kFullScaleCalBit, [&](tagOBSDK_BOARD_SETTINGS& settings) {
        CopyValues(settings.fullScaleCalData, {a, b, c, d});
    });
    return OBSDK_RESULT_OK;
}

// The setters of one plain field that need the connection.
#define OBSDK_BOARD_FIELD_SETTER(Name, Type, field, bit)                                                         \
    int COBSDKInternal::Name(int board, Type value)                                                            \
    {                                                                                                          \
        if (!IsConnected())                                                                                    \
            return OBSDK_RESULT_NOT_CONNECTED;                                                                 \
        ChangeBoardSettings(board, bit, [&](tagOBSDK_BOARD_SETTINGS& settings) { settings.field = value; });   \
        return OBSDK_RESULT_OK;                                                                                \
    }

OBSDK_BOARD_FIELD_SETTER(SetBoardOrientationPrecision, int, orientationPrecision, kOrientationPrecisionBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardIsMouseAssistOn, bool, isMouseAssistOn, kMouseAssistBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardIsDoHover, int, isDoHover, kDoHoverBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardDoubleClickZoneSize, int, doubleClickZoneSize, kDoubleClickZoneBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardMouseAssistDoubleClickEdge, int, mouseAssistDoubleClickEdge, kDoubleClickEdgeBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardIsSwapHorizontal, bool, isSwapHorizontal, kSwapHorizontalBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardIsSwapVertical, bool, isSwapVertical, kSwapVerticalBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardIsSwapAxis, bool, isSwapAxis, kSwapAxisBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardIsSwapAuto, bool, isSwapAuto, kSwapAutoBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardGestureRecognition, bool, gestureRecognition, kGestureRecognitionBit)
OBSDK_BOARD_FIELD_SETTER(SetBoardModelNumber, unsigned char, modelNumber, kModelNumberBit)

#undef OBSDK_BOARD_FIELD_SETTER
