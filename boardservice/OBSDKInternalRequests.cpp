// The blocking questions a core asks the board service. Each waits for the
// answer that carries its blocking id, for the common time-out: 0 when it
// came and read, -2 when none came (or, for the few that do not check the
// connection, nothing could be sent), -1 when it did not read, -3 when the
// core is not connected and nothing was sent. An answer that does not read
// leaves the outputs as they were, except those set before asking.
#include "OBSDKInternal.h"

#include "ConnectedObjectIntf.h"
#include "EmptyMessage.h"
#include "OBSDKMessageIds.h"
#include "StringMessage.h"
#include "StringUtils.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <memory>
#include <type_traits>

namespace {

// A wide copy of a narrow input, or null when there is none or it does not
// convert.
std::unique_ptr<wchar_t[]> Widen(const char* text)
{
    wchar_t* wide = nullptr;
    MultiByteToUnicode(text, &wide);
    return std::unique_ptr<wchar_t[]>(wide);
}

// Runs a wide text operation for a narrow caller: the narrow holder keeps
// its text unless the wide answer converts.
template <class WideOperation> int NarrowResult(COBSDKStringT<char>& narrow, WideOperation operation)
{
    COBSDKStringT<wchar_t> wide;
    const int result = operation(wide);
    char* converted = nullptr;
    UnicodeToMultiByte(wide.GetString(), &converted);
    if (converted)
        narrow.Attach(converted);
    return result;
}

CSmartPointer<MessageIntf> IntRequest(int32_t requestId, std::initializer_list<int> arguments)
{
    CSmartPointer<MessageIntf> request;
    if (arguments.size() == 0)
        CEmptyRequestMessage::Create(&request, requestId, OBSDKResponseId(requestId));
    else
        CVariableIntRequestMessage::CreateFromList(&request, requestId, OBSDKResponseId(requestId), arguments);
    return request;
}

CSmartPointer<MessageIntf> DataRequest(int32_t requestId, const CVariableData& arguments)
{
    CSmartPointer<MessageIntf> request;
    CVariableDataRequestMessage::Create(&request, requestId, OBSDKResponseId(requestId), &arguments);
    return request;
}

CSmartPointer<CVariableDataResponseMessage> DataResponse(int32_t requestId)
{
    CSmartPointer<CVariableDataResponseMessage> response;
    CVariableDataResponseMessage::Create(&response, OBSDKResponseId(requestId), 0, nullptr);
    return response;
}

int Low16Bits(int32_t value)
{
    return value & 0xFFFF;
}

} // namespace

int COBSDKInternal::Ask(MessageIntf* request, MessageIntf* response)
{
    CSmartPointer<MessageBufferIntf> answer;
    if (m_clientObject)
        m_clientObject->TransmitBlockingMessage(request, &answer, GetRequestTimeout());
    if (!answer)
        return OBSDK_RESULT_NO_ANSWER;
    return response->Deserialize(answer) ? OBSDK_RESULT_OK : OBSDK_RESULT_FAILED;
}

int COBSDKInternal::AskInts(int32_t requestId, std::initializer_list<int> arguments, int count, int32_t* answers)
{
    CSmartPointer<MessageIntf> request = IntRequest(requestId, arguments);
    CSmartPointer<CVariableIntResponseMessage> response;
    CVariableIntResponseMessage::Create(&response, OBSDKResponseId(requestId), 0, count);
    const int result = Ask(request, response);
    if (result == OBSDK_RESULT_OK)
        for (int index = 0; index < count; ++index)
            answers[index] = response->Values()[static_cast<size_t>(index)];
    return result;
}

// Both forms of a text answer come from one message, which holds the
// narrow copy for GetStringA.
template <typename Char>
int COBSDKInternal::AskTextAs(int32_t requestId, std::initializer_list<int> arguments, COBSDKStringT<Char>& text)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request = IntRequest(requestId, arguments);
    CSmartPointer<CStringResponseMessage> response;
    CStringResponseMessage::CreateW(&response, OBSDKResponseId(requestId), 0, nullptr);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    if constexpr (std::is_same<Char, wchar_t>::value)
        text.SetString(response->GetStringW());
    else
        text.SetString(response->GetStringA());
    return result;
}

int COBSDKInternal::AskText(int32_t requestId, std::initializer_list<int> arguments, COBSDKStringT<wchar_t>& text)
{
    return AskTextAs(requestId, arguments, text);
}

// The answer's own narrow copy of its text.
int COBSDKInternal::AskNarrowText(int32_t requestId, std::initializer_list<int> arguments,
                                  COBSDKStringT<char>& text)
{
    return AskTextAs(requestId, arguments, text);
}

int COBSDKInternal::AskFourInts(int32_t requestId, std::initializer_list<int> arguments, int& first, int& second,
                                int& third, int& fourth)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    int32_t answers[4] = {};
    const int result = AskInts(requestId, arguments, 4, answers);
    if (result == OBSDK_RESULT_OK) {
        first = answers[0];
        second = answers[1];
        third = answers[2];
        fourth = answers[3];
    }
    return result;
}

// --- Without a connection check -------------------------------------------------

void COBSDKInternal::SendFlushMessage()
{
    CSmartPointer<MessageIntf> request;
    CEmptyRequestMessage::Create(&request, OBSDK_MSG_FLUSH, OBSDKResponseId(OBSDK_MSG_FLUSH));
    CSmartPointer<MessageIntf> response;
    CEmptyResponseMessage::Create(&response, OBSDKResponseId(OBSDK_MSG_FLUSH), 0);
    Ask(request, response);
}

void COBSDKInternal::SendRequestBoardStatusUpdate()
{
    CSmartPointer<MessageIntf> request;
    CEmptyRequestMessage::Create(&request, OBSDK_MSG_REQUEST_BOARD_STATUS_UPDATE,
                                 OBSDKResponseId(OBSDK_MSG_REQUEST_BOARD_STATUS_UPDATE));
    const OBSDKBoardSettingsList none;
    CSmartPointer<CBoardSettingsResponseMessage> response;
    CBoardSettingsResponseMessage::Create(&response, OBSDKResponseId(OBSDK_MSG_REQUEST_BOARD_STATUS_UPDATE), 0,
                                          &none);
    if (Ask(request, response) != OBSDK_RESULT_OK)
        return;
    m_firstUpdateDone = true;
    {
        CCriticalSectionProtectScope scope(&m_boardSettingsLock);
        m_boardSettings = response->GetData();
    }
    NotifyBoardStatusChange();
}

int COBSDKInternal::SendXMLAnnoW(unsigned int value, const wchar_t* xml)
{
    int32_t answer = 0;
    CSmartPointer<MessageIntf> request =
        DataRequest(OBSDK_MSG_SEND_XML_ANNO, CVariableData::Make(static_cast<int32_t>(value), xml));
    CSmartPointer<CVariableIntResponseMessage> response;
    CVariableIntResponseMessage::Create(&response, OBSDKResponseId(OBSDK_MSG_SEND_XML_ANNO), 0, 1);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    response->GetVariableIntData(1, &answer);
    return answer;
}

int COBSDKInternal::SendXMLAnnoA(unsigned int value, const char* xml)
{
    const std::unique_ptr<wchar_t[]> wide = Widen(xml);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return SendXMLAnnoW(value, wide.get());
}

int COBSDKInternal::GetBoardIsTiledModeOn(int board, bool& on)
{
    int32_t answer = 0;
    const int result = AskInts(OBSDK_MSG_GET_BOARD_IS_TILED_MODE_ON, {board}, 1, &answer);
    if (result == OBSDK_RESULT_OK)
        on = answer != 0;
    return result;
}

// --- With a connection check ------------------------------------------------------

int COBSDKInternal::GetSoftwareVersion(int* major, int* minor, int* build, int* revision)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    if (!major || !minor || !build || !revision)
        return OBSDK_RESULT_FAILED;
    *major = *minor = *build = *revision = 0;
    int32_t answers[4] = {};
    const int result = AskInts(OBSDK_MSG_GET_SOFTWARE_VERSION, {}, 4, answers);
    if (result == OBSDK_RESULT_OK) {
        *major = answers[0];
        *minor = answers[1];
        *build = answers[2];
        *revision = answers[3];
    }
    return result;
}

int COBSDKInternal::SendRegisterProjectedWindowByNameW(const wchar_t* name, bool flag)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request =
        DataRequest(OBSDK_MSG_REGISTER_PROJECTED_WINDOW_BY_NAME, CVariableData::Make(name, flag));
    return Ask(request, DataResponse(OBSDK_MSG_REGISTER_PROJECTED_WINDOW_BY_NAME));
}

int COBSDKInternal::SendRegisterProjectedWindowByNameA(const char* name, bool flag)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request =
        DataRequest(OBSDK_MSG_REGISTER_PROJECTED_WINDOW_BY_NAME, CVariableData::Make(name, flag));
    return Ask(request, DataResponse(OBSDK_MSG_REGISTER_PROJECTED_WINDOW_BY_NAME));
}

int COBSDKInternal::GetCurrentBoard(int& board)
{
    return AskOneInt(OBSDK_MSG_GET_CURRENT_BOARD, {}, [&](int32_t answer) { board = answer; });
}

int COBSDKInternal::GetMouseState(OBSDK_MOUSE_STATE& state)
{
    return AskOneInt(OBSDK_MSG_GET_MOUSE_STATE, {},
                     [&](int32_t answer) { state = static_cast<OBSDK_MOUSE_STATE>(answer); });
}

int COBSDKInternal::GetPenTrayToolType(int board, OBSDK_PEN_TRAY_TOOL& tool)
{
    return AskOneInt(OBSDK_MSG_GET_PEN_TRAY_TOOL_TYPE, {board},
                     [&](int32_t answer) { tool = static_cast<OBSDK_PEN_TRAY_TOOL>(answer); });
}

int COBSDKInternal::GetHardwarePopupsOn(int board, bool& on)
{
    return AskOneInt(OBSDK_MSG_GET_HARDWARE_POPUPS_ON, {board}, [&](int32_t answer) { on = answer != 0; });
}

int COBSDKInternal::GetTouchHoldOn(int board, bool& on)
{
    return AskOneInt(OBSDK_MSG_GET_TOUCH_HOLD_ON, {board}, [&](int32_t answer) { on = answer != 0; });
}

int COBSDKInternal::GetTarnelPenAction(int board, OBSDK_TARNEL_PEN_ACTION& action)
{
    return AskOneInt(OBSDK_MSG_GET_TARNEL_PEN_ACTION, {board},
                     [&](int32_t answer) { action = static_cast<OBSDK_TARNEL_PEN_ACTION>(answer); });
}

int COBSDKInternal::GetPenFingerMode(int board, int& mode)
{
    return AskOneInt(OBSDK_MSG_GET_PEN_FINGER_MODE, {board}, [&](int32_t answer) { mode = answer; });
}

int COBSDKInternal::GetPDASetting(bool& on)
{
    return AskOneInt(OBSDK_MSG_GET_PDA_SETTING, {}, [&](int32_t answer) { on = answer > 0; });
}

int COBSDKInternal::GetBoardIsAuto(int board, bool& automatic)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_IS_AUTO, {board}, [&](int32_t answer) { automatic = answer != 0; });
}

int COBSDKInternal::GetBoardFirmwareVersion(int board, unsigned short& version)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_FIRMWARE_VERSION, {board},
                     [&](int32_t answer) { version = static_cast<unsigned short>(Low16Bits(answer)); });
}

int COBSDKInternal::GetBoardIsUSB(int board, bool& usb)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_IS_USB, {board}, [&](int32_t answer) { usb = answer != 0; });
}

int COBSDKInternal::GetBoardUSBDongleVersion(int board, unsigned short& version)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_USB_DONGLE_VERSION, {board},
                     [&](int32_t answer) { version = static_cast<unsigned short>(Low16Bits(answer)); });
}

int COBSDKInternal::GetBoardUSBProductID(int board, unsigned short& product)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_USB_PRODUCT_ID, {board},
                     [&](int32_t answer) { product = static_cast<unsigned short>(Low16Bits(answer)); });
}

int COBSDKInternal::GetBoardOrientAllow80Point(int board, bool& allowed)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_ORIENT_ALLOW_80_POINT, {board},
                     [&](int32_t answer) { allowed = answer != 0; });
}

int COBSDKInternal::GetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board, unsigned int& value)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_INT_SETTING, {static_cast<int>(setting), board},
                     [&](int32_t answer) { value = static_cast<unsigned int>(answer); });
}

int COBSDKInternal::GetEnableUsageMonitor(int& value)
{
    return AskOneInt(OBSDK_MSG_GET_ENABLE_USAGE_MONITOR, {}, [&](int32_t answer) { value = answer; });
}

int COBSDKInternal::GetBoardTiledModeTileCount(int board, int& count)
{
    return AskOneInt(OBSDK_MSG_GET_BOARD_TILED_MODE_TILE_COUNT, {board}, [&](int32_t answer) { count = answer; });
}

int COBSDKInternal::AddBoardOnComPortW(const wchar_t* port, int& board)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request;
    CStringRequestMessage::CreateW(&request, OBSDK_MSG_ADD_BOARD_ON_COM_PORT,
                                   OBSDKResponseId(OBSDK_MSG_ADD_BOARD_ON_COM_PORT), port);
    CSmartPointer<CVariableIntResponseMessage> response;
    CVariableIntResponseMessage::Create(&response, OBSDKResponseId(OBSDK_MSG_ADD_BOARD_ON_COM_PORT), 0, 1);
    const int result = Ask(request, response);
    if (result == OBSDK_RESULT_OK)
        response->GetVariableIntData(1, &board);
    return result;
}

int COBSDKInternal::AddBoardOnComPortA(const char* port, int& board)
{
    const std::unique_ptr<wchar_t[]> wide = Widen(port);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return AddBoardOnComPortW(wide.get(), board);
}

// Set before asking, so that a time-out leaves 0.
int COBSDKInternal::GetPenTrayButtonAction(int board, int button, bool flag, OBSDK_BUTTON_ACTION& action)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    action = static_cast<OBSDK_BUTTON_ACTION>(0);
    int32_t answer = 0;
    const int result = AskInts(OBSDK_MSG_GET_PEN_TRAY_BUTTON_ACTION, {board, button, flag ? 1 : 0}, 1, &answer);
    if (result == OBSDK_RESULT_OK)
        action = static_cast<OBSDK_BUTTON_ACTION>(answer);
    return result;
}

// Set before asking, so that a time-out leaves 1.
int COBSDKInternal::GetTraceFlags(unsigned int& flags)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    flags = 1;
    int32_t answer = 0;
    const int result = AskInts(OBSDK_MSG_GET_TRACE_FLAGS, {}, 1, &answer);
    if (result == OBSDK_RESULT_OK)
        flags = static_cast<unsigned int>(answer);
    return result;
}

int COBSDKInternal::FendraGetValue(_OBSDK_FENDRA_GET_TYPE type, int board, int& value)
{
    return AskOneInt(OBSDK_MSG_FENDRA_GET_VALUE, {static_cast<int>(type), board},
                     [&](int32_t answer) { value = answer; });
}

int COBSDKInternal::CreateRemoteBoard(unsigned int& board)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    int32_t answer = 0;
    const int result = AskInts(OBSDK_MSG_CREATE_REMOTE_BOARD, {}, 1, &answer);
    if (result != OBSDK_RESULT_OK)
        return result;
    // The service refused.
    if (answer == -1)
        return OBSDK_RESULT_FAILED;
    board = static_cast<unsigned int>(answer);
    return OBSDK_RESULT_OK;
}

// A time-out writes false and true.
int COBSDKInternal::GetBrezzaSettings(bool* first, bool* second)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    int32_t answers[2] = {0, 1};
    const int result = AskInts(OBSDK_MSG_GET_BREZZA_SETTINGS, {}, 2, answers);
    if (result == OBSDK_RESULT_FAILED)
        return result;
    if (first)
        *first = answers[0] > 0;
    if (second)
        *second = answers[1] > 0;
    return result;
}

int COBSDKInternal::GetOrientDisplayRowsColumns(int& rows, int& columns)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    int32_t answers[2] = {};
    const int result = AskInts(OBSDK_MSG_GET_ORIENT_DISPLAY_ROWS_COLUMNS, {}, 2, answers);
    if (result == OBSDK_RESULT_OK) {
        rows = answers[0];
        columns = answers[1];
    }
    return result;
}

int COBSDKInternal::GetBoardTiledModeTileRect(int board, int tile, int& left, int& top, int& right, int& bottom)
{
    return AskFourInts(OBSDK_MSG_GET_BOARD_TILED_MODE_TILE_RECT, {board, tile}, left, top, right, bottom);
}

int COBSDKInternal::GetBoardCalibrationRectangle(int board, int& left, int& top, int& right, int& bottom)
{
    return AskFourInts(OBSDK_MSG_GET_BOARD_CALIBRATION_RECTANGLE, {board}, left, top, right, bottom);
}

// --- Answered by a text -----------------------------------------------------------

int COBSDKInternal::GetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<wchar_t>& xml)
{
    return AskText(OBSDK_MSG_GET_PEN_TRAY_TOOL_XML, {board, static_cast<int>(tool)}, xml);
}

int COBSDKInternal::GetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<char>& xml)
{
    return NarrowResult(xml, [&](COBSDKStringT<wchar_t>& wide) { return GetPenTrayToolXMLW(board, tool, wide); });
}

int COBSDKInternal::GetBrezzaBoardNameW(COBSDKStringT<wchar_t>& name)
{
    return AskText(OBSDK_MSG_GET_BREZZA_BOARD_NAME, {}, name);
}

int COBSDKInternal::GetBrezzaBoardNameA(COBSDKStringT<char>& name)
{
    return AskNarrowText(OBSDK_MSG_GET_BREZZA_BOARD_NAME, {}, name);
}

int COBSDKInternal::GetTarnelRoomControlBtnAppW(int board, COBSDKStringT<wchar_t>& application)
{
    return AskText(OBSDK_MSG_GET_TARNEL_ROOM_CONTROL_BTN_APP, {board}, application);
}

int COBSDKInternal::GetTarnelRoomControlBtnAppA(int board, COBSDKStringT<char>& application)
{
    return AskNarrowText(OBSDK_MSG_GET_TARNEL_ROOM_CONTROL_BTN_APP, {board}, application);
}

int COBSDKInternal::GetBoardFriendlyPortNameW(int board, COBSDKStringT<wchar_t>& name)
{
    return AskText(OBSDK_MSG_GET_BOARD_FRIENDLY_PORT_NAME, {board}, name);
}

int COBSDKInternal::GetBoardFriendlyPortNameA(int board, COBSDKStringT<char>& name)
{
    return NarrowResult(name, [&](COBSDKStringT<wchar_t>& wide) { return GetBoardFriendlyPortNameW(board, wide); });
}

int COBSDKInternal::GetLogFilePathW(COBSDKStringT<wchar_t>& path)
{
    return AskText(OBSDK_MSG_GET_LOG_FILE_PATH, {}, path);
}

int COBSDKInternal::GetLogFilePathA(COBSDKStringT<char>& path)
{
    return NarrowResult(path, [&](COBSDKStringT<wchar_t>& wide) { return GetLogFilePathW(wide); });
}

int COBSDKInternal::GetUsageMonitorFileNameW(COBSDKStringT<wchar_t>& name)
{
    return AskText(OBSDK_MSG_GET_USAGE_MONITOR_FILE_NAME, {}, name);
}

int COBSDKInternal::GetUsageMonitorFileNameA(COBSDKStringT<char>& name)
{
    return NarrowResult(name, [&](COBSDKStringT<wchar_t>& wide) { return GetUsageMonitorFileNameW(wide); });
}

int COBSDKInternal::GetBoardDevicePathW(int board, COBSDKStringT<wchar_t>& path)
{
    return AskText(OBSDK_MSG_GET_BOARD_DEVICE_PATH, {board}, path);
}

int COBSDKInternal::GetBoardDevicePathA(int board, COBSDKStringT<char>& path)
{
    return NarrowResult(path, [&](COBSDKStringT<wchar_t>& wide) { return GetBoardDevicePathW(board, wide); });
}

int COBSDKInternal::GetBoardSerialNumberW(int board, COBSDKStringT<wchar_t>& number)
{
    return AskText(OBSDK_MSG_GET_BOARD_SERIAL_NUMBER, {board}, number);
}

int COBSDKInternal::GetBoardSerialNumberA(int board, COBSDKStringT<char>& number)
{
    return NarrowResult(number, [&](COBSDKStringT<wchar_t>& wide) { return GetBoardSerialNumberW(board, wide); });
}

// --- Answered by variable data ----------------------------------------------------

int COBSDKInternal::GetKestroSystemType(int board, int& type)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request =
        DataRequest(OBSDK_MSG_GET_KESTRO_SYSTEM_TYPE, CVariableData::Make(static_cast<int32_t>(board)));
    CSmartPointer<CVariableDataResponseMessage> response = DataResponse(OBSDK_MSG_GET_KESTRO_SYSTEM_TYPE);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    int32_t answer = 0;
    if (!response->GetVariableData()->GetData(&answer))
        return OBSDK_RESULT_FAILED;
    type = answer;
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::GetBoardStripDimensionsW(int board, const wchar_t* strip, int& d1, int& d2, int& d3, int& d4,
                                             int& d5)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request =
        DataRequest(OBSDK_MSG_GET_BOARD_STRIP_DIMENSIONS, CVariableData::Make(static_cast<int32_t>(board), strip));
    CSmartPointer<CVariableDataResponseMessage> response = DataResponse(OBSDK_MSG_GET_BOARD_STRIP_DIMENSIONS);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    int32_t values[5] = {};
    if (!response->GetVariableData()->GetData(&values[0], &values[1], &values[2], &values[3], &values[4]))
        return OBSDK_RESULT_FAILED;
    d1 = values[0];
    d2 = values[1];
    d3 = values[2];
    d4 = values[3];
    d5 = values[4];
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::GetBoardStripDimensionsA(int board, const char* strip, int& d1, int& d2, int& d3, int& d4,
                                             int& d5)
{
    const std::unique_ptr<wchar_t[]> wide = Widen(strip);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return GetBoardStripDimensionsW(board, wide.get(), d1, d2, d3, d4, d5);
}

int COBSDKInternal::AskDataText(int32_t requestId, const CVariableData& arguments, COBSDKStringT<wchar_t>& text)
{
    CSmartPointer<MessageIntf> request = DataRequest(requestId, arguments);
    CSmartPointer<CVariableDataResponseMessage> response = DataResponse(requestId);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    wchar_t* answer = nullptr;
    if (!response->GetVariableData()->GetData(&answer)) {
        delete[] answer;
        return OBSDK_RESULT_FAILED;
    }
    text.Attach(answer);
    return OBSDK_RESULT_OK;
}

int COBSDKInternal::GetBoardStripButtonTypeW(int board, const wchar_t* strip, int button,
                                             COBSDKStringT<wchar_t>& type)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    return AskDataText(OBSDK_MSG_GET_BOARD_STRIP_BUTTON_TYPE,
                       CVariableData::Make(static_cast<int32_t>(board), strip, static_cast<int32_t>(button)), type);
}

int COBSDKInternal::GetBoardStripButtonTypeA(int board, const char* strip, int button, COBSDKStringT<char>& type)
{
    const std::unique_ptr<wchar_t[]> wide = Widen(strip);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return NarrowResult(
        type, [&](COBSDKStringT<wchar_t>& text) { return GetBoardStripButtonTypeW(board, wide.get(), button, text); });
}

int COBSDKInternal::GetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button,
                                                   COBSDKStringT<wchar_t>& properties)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    return AskDataText(OBSDK_MSG_GET_BOARD_STRIP_BUTTON_PROPERTIES,
                       CVariableData::Make(static_cast<int32_t>(board), strip, static_cast<int32_t>(button)),
                       properties);
}

int COBSDKInternal::GetBoardStripButtonPropertiesA(int board, const char* strip, int button,
                                                   COBSDKStringT<char>& properties)
{
    const std::unique_ptr<wchar_t[]> wide = Widen(strip);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return NarrowResult(properties, [&](COBSDKStringT<wchar_t>& text) {
        return GetBoardStripButtonPropertiesW(board, wide.get(), button, text);
    });
}

// 0.0 when the answer holds no value.
int COBSDKInternal::GetUsageMetric(_OBSDK_USAGE_METRIC metric, double& value)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request = IntRequest(OBSDK_MSG_GET_USAGE_METRIC, {static_cast<int>(metric)});
    CSmartPointer<CVariableDataResponseMessage> response = DataResponse(OBSDK_MSG_GET_USAGE_METRIC);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    double answer = 0.0;
    response->GetVariableData()->GetData(&answer);
    value = answer;
    return OBSDK_RESULT_OK;
}

// The value stays as it was when the answer holds none.
int COBSDKInternal::GetBoardDoubleSetting(_OBSDK_GET_BOARD_DOUBLE_SETTING setting, int board, double& value)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> request =
        DataRequest(OBSDK_MSG_GET_BOARD_DOUBLE_SETTING,
                    CVariableData::Make(static_cast<int32_t>(setting), static_cast<int32_t>(board)));
    CSmartPointer<CVariableDataResponseMessage> response = DataResponse(OBSDK_MSG_GET_BOARD_DOUBLE_SETTING);
    const int result = Ask(request, response);
    if (result != OBSDK_RESULT_OK)
        return result;
    double answer = 0.0;
    if (response->GetVariableData()->GetData(&answer))
        value = answer;
    return OBSDK_RESULT_OK;
}
