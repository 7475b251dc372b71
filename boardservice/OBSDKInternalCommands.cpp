// The one-way commands of a core for tools, the pen tray, input and board
// options. Each sends one message and does not wait; what the service
// answers comes later as an event. A few are recorded first, so that a new
// connection repeats them.
#include "OBSDKInternal.h"

#include "EdgeOrientPtsMessage.h"
#include "EmptyMessage.h"
#include "IntMessage.h"
#include "OBSDKMessageIds.h"
#include "OrientDataMessage.h"
#include "StringMessage.h"
#include "StringUtils.h"
#include "VariableData.h"
#include "VariableDataMessages.h"
#include "VariableIntMessage.h"

#include <memory>

namespace {

// A narrow text as wide, owned; null when there is none or it does not
// convert.
std::unique_ptr<wchar_t[]> Widened(const char* text)
{
    if (!text)
        return nullptr;
    wchar_t* wide = nullptr;
    MultiByteToUnicode(text, &wide);
    return std::unique_ptr<wchar_t[]>(wide);
}

// Board 0 means all boards to the Ex forms.
int ExBoard(int board)
{
    return board == 0 ? -1 : board;
}

} // namespace

// --- Tools and pen tray -----------------------------------------------------------

int COBSDKInternal::SendToolXMLW(int board, const wchar_t* xml)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { C1i1StringMessage::CreateW(out, OBSDK_MSG_TOOL_XML, board, xml); });
}

int COBSDKInternal::SendToolXMLA(int board, const char* xml)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { C1i1StringMessage::CreateA(out, OBSDK_MSG_TOOL_XML, board, xml); });
}

int COBSDKInternal::SendToolXMLExW(int board, const wchar_t* xml)
{
    return SendToolXMLW(ExBoard(board), xml);
}

int COBSDKInternal::SendToolXMLExA(int board, const char* xml)
{
    return SendToolXMLA(ExBoard(board), xml);
}

int COBSDKInternal::SendToolChangesForAllBoards(OBSDK_TOOL_DETAIL detail)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SEND_TOOL_CHANGES_FOR_ALL_BOARDS, detail);
    });
}

int COBSDKInternal::GetCurrentTool()
{
    return SendCommand([](CSmartPointer<MessageIntf>* out) { CEmptyMessage::Create(out, OBSDK_MSG_GET_CURRENT_TOOL); });
}

int COBSDKInternal::SetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, const wchar_t* xml)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    if (!xml)
        return OBSDK_RESULT_BAD_ARGUMENT;
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2i1StringMessage::CreateW(out, OBSDK_MSG_SET_PEN_TRAY_TOOL_XML, board, tool, xml);
    });
}

int COBSDKInternal::SetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, const char* xml)
{
    if (!xml)
        return OBSDK_RESULT_BAD_ARGUMENT;
    const std::unique_ptr<wchar_t[]> wide = Widened(xml);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return SetPenTrayToolXMLW(board, tool, wide.get());
}

int COBSDKInternal::SetPenTrayButtonAction(int board, int button, bool flag, OBSDK_BUTTON_ACTION action)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_PEN_TRAY_BUTTON_ACTION, 4, board, button, flag ? 1 : 0, action);
    });
}

int COBSDKInternal::SetToolModeSwitchThreshold(int first, int second, int third)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_TOOL_MODE_SWITCH_THRESHOLD, 3, first, second, third);
    });
}

int COBSDKInternal::PenFingerMode(int board, int mode)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { C2IntMessage::Create(out, OBSDK_MSG_PEN_FINGER_MODE, board, mode); });
}

int COBSDKInternal::StylusTipConfigChange(int board, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_STYLUS_TIP_CONFIG_CHANGE, board, value);
    });
}

int COBSDKInternal::GetStylusTipStateUpdate(int board)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_GET_STYLUS_TIP_STATE_UPDATE, board);
    });
}

int COBSDKInternal::GetSpearStateUpdate(int board)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_GET_SPEAR_STATE_UPDATE, board); });
}

int COBSDKInternal::GetBatteryStateUpdate(int board)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_GET_BATTERY_STATE_UPDATE, board); });
}

int COBSDKInternal::SetMarkerApp(bool on)
{
    m_markerApp = on;
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_SET_MARKER_APP, on ? 1 : 0); });
}

// --- Input, contacts and mouse ----------------------------------------------------

int COBSDKInternal::SetMouseState(OBSDK_MOUSE_STATE state)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_SET_MOUSE_STATE, state); });
}

int COBSDKInternal::SendMultiPointContacts(bool on)
{
    m_multiPointContacts = on;
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CIntMessage::Create(out, OBSDK_MSG_SEND_MULTI_POINT_CONTACTS, on ? 1 : 0);
    });
}

int COBSDKInternal::SetMultiPointerMode(int board, bool on)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_MULTI_POINTER_MODE, board, on ? 1 : 0);
    });
}

int COBSDKInternal::GetMultiPointerMode(int board)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_GET_MULTI_POINTER_MODE, board); });
}

int COBSDKInternal::GetBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_GET_BOARD_CAPABILITIES, 2, board, kind);
    });
}

int COBSDKInternal::CaptureContacts(int board, OBSDK_CAPTURE_FLAG flag, unsigned int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_CAPTURE_CONTACTS, 3, board, flag, static_cast<int>(value));
    });
}

int COBSDKInternal::SendRegisterDataMonitor()
{
    m_dataMonitor = true;
    return SendCommand(
        [](CSmartPointer<MessageIntf>* out) { CEmptyMessage::Create(out, OBSDK_MSG_REGISTER_DATA_MONITOR); });
}

int COBSDKInternal::SetHardwarePopupsOn(int board, bool on)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_HARDWARE_POPUPS_ON, 2, board, on ? 1 : 0);
    });
}

int COBSDKInternal::SetTouchHoldOn(int board, bool on)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_TOUCH_HOLD_ON, 2, board, on ? 1 : 0);
    });
}

int COBSDKInternal::SendRawInput(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4,
                                 int code)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SEND_RAW_INPUT, 6, board, b1, b2, b3, b4, code);
    });
}

int COBSDKInternal::SendRawInputSP2(int board, const unsigned char* data, int length, bool last)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    // Codes 6: four bytes; 5, 4, 3: three, two, one; 2: none left; 1: the end.
    if (!data)
        length = 0;
    int offset = 0;
    for (; length - offset >= 4; offset += 4)
        SendRawInput(board, data[offset], data[offset + 1], data[offset + 2], data[offset + 3], 6);
    const int left = length - offset;
    unsigned char rest[4] = {};
    for (int index = 0; index < left; ++index)
        rest[index] = data[offset + index];
    SendRawInput(board, rest[0], rest[1], rest[2], rest[3], left == 0 ? 2 : left + 2);
    if (last)
        SendRawInput(board, 0, 0, 0, 0, 1);
    return OBSDK_RESULT_OK;
}

// --- Board options ----------------------------------------------------------------

int COBSDKInternal::SetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board, unsigned int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C3IntMessage::Create(out, OBSDK_MSG_SET_BOARD_INT_SETTING, setting, board, static_cast<int>(value));
    });
}

int COBSDKInternal::SetBoardDoubleSetting(_OBSDK_SET_BOARD_DOUBLE_SETTING setting, int board, double value)
{
    const CVariableData data = CVariableData::Make(static_cast<int32_t>(setting), static_cast<int32_t>(board), value);
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableDataAsyncMessage::Create(out, OBSDK_MSG_SET_BOARD_DOUBLE_SETTING, &data);
    });
}

int COBSDKInternal::SetBoardIsTiledModeOn(int board, bool on)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_BOARD_IS_TILED_MODE_ON, board, on ? 1 : 0);
    });
}

int COBSDKInternal::NewTiledModeRecord(int board, int value)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_NEW_TILED_MODE_RECORD, board, value);
    });
}

int COBSDKInternal::SetBoardOrientAllow80Point(int board, bool allowed)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_BOARD_ORIENT_ALLOW_80_POINT, board, allowed ? 1 : 0);
    });
}

int COBSDKInternal::SetOrientDisplayRowsColumns(int rows, int columns)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_ORIENT_DISPLAY_ROWS_COLUMNS, 2, rows, columns);
    });
}

int COBSDKInternal::SetBoardDisplayOrientDataW(OBSDK_DISPLAY_INFO_W& display)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        COrientDataMessage::Create(out, OBSDK_MSG_SET_BOARD_DISPLAY_ORIENT_DATA, display);
    });
}

int COBSDKInternal::SetEdgeOrientPoints(int board, CEdgeOrientPoints& points)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CEdgeOrientPtsMessage::Create(out, OBSDK_MSG_SET_EDGE_ORIENT_POINTS, board, &points);
    });
}

int COBSDKInternal::SetBoardCalibrationRectangle(int board, int left, int top, int right, int bottom)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableIntMessage::Create(out, OBSDK_MSG_SET_BOARD_CALIBRATION_RECTANGLE, 5, board, left, top, right,
                                    bottom);
    });
}

int COBSDKInternal::SetProjectorState(int board, _OBSDK_PROJECTOR_STATE state)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { C2IntMessage::Create(out, OBSDK_MSG_SET_PROJECTOR_STATE, board,
            state); });
}

int COBSDKInternal::SetPDASetting(bool on)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CIntMessage::Create(out, OBSDK_MSG_SET_PDA_SETTING, on ? 1 : 0); });
}

int COBSDKInternal::SetBoardStripDimensionsW(int board, const wchar_t* strip, int d1, int d2, int d3, int d4, int d5)
{
    const CVariableData data = CVariableData::Make(static_cast<int32_t>(board), strip, static_cast<int32_t>(d1),
                                                   static_cast<int32_t>(d2), static_cast<int32_t>(d3),
                                                   static_cast<int32_t>(d4), static_cast<int32_t>(d5));
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableDataAsyncMessage::Create(out, OBSDK_MSG_SET_BOARD_STRIP_DIMENSIONS, &data);
    });
}

int COBSDKInternal::SetBoardStripButtonTypeW(int board, const wchar_t* strip, int button, const wchar_t* type)
{
    const CVariableData data =
        CVariableData::Make(static_cast<int32_t>(board), strip, static_cast<int32_t>(button), type);
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableDataAsyncMessage::Create(out, OBSDK_MSG_SET_BOARD_STRIP_BUTTON_TYPE, &data);
    });
}

int COBSDKInternal::SetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button,
                                                   const wchar_t* properties)
{
    const CVariableData data =
        CVariableData::Make(static_cast<int32_t>(board), strip, static_cast<int32_t>(button), properties);
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        CVariableDataAsyncMessage::Create(out, OBSDK_MSG_SET_BOARD_STRIP_BUTTON_PROPERTIES, &data);
    });
}

int COBSDKInternal::SetBoardStripDimensionsA(int board, const char* strip, int d1, int d2, int d3, int d4, int d5)
{
    const std::unique_ptr<wchar_t[]> wide = Widened(strip);
    if (!wide)
        return OBSDK_RESULT_FAILED;
    return SetBoardStripDimensionsW(board, wide.get(), d1, d2, d3, d4, d5);
}

int COBSDKInternal::SetBoardStripButtonTypeA(int board, const char* strip, int button, const char* type)
{
    const std::unique_ptr<wchar_t[]> wideStrip = Widened(strip);
    const std::unique_ptr<wchar_t[]> wideType = Widened(type);
    if (!wideStrip || !wideType)
        return OBSDK_RESULT_FAILED;
    return SetBoardStripButtonTypeW(board, wideStrip.get(), button, wideType.get());
}

int COBSDKInternal::SetBoardStripButtonPropertiesA(int board, const char* strip, int button, const char* properties)
{
    const std::unique_ptr<wchar_t[]> wideStrip = Widened(strip);
    const std::unique_ptr<wchar_t[]> wideProperties = Widened(properties);
    if (!wideStrip || !wideProperties)
        return OBSDK_RESULT_FAILED;
    return SetBoardStripButtonPropertiesW(board, wideStrip.get(), button, wideProperties.get());
}

// --- Product options --------------------------------------------------------------

int COBSDKInternal::SetTarnelPenAction(int board, OBSDK_TARNEL_PEN_ACTION action)
{
    const int result = SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_TARNEL_PEN_ACTION, board, action);
    });
    // This command has always answered -2 once sent; callers rely on it.
    return result == OBSDK_RESULT_OK ? OBSDK_RESULT_NO_ANSWER : result;
}

int COBSDKInternal::SetTarnelRoomControlBtnAppW(int board, const wchar_t* application)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C1i1StringMessage::CreateW(out, OBSDK_MSG_SET_TARNEL_ROOM_CONTROL_BTN_APP, board, application);
    });
}

int COBSDKInternal::SetTarnelRoomControlBtnAppA(int board, const char* application)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C1i1StringMessage::CreateA(out, OBSDK_MSG_SET_TARNEL_ROOM_CONTROL_BTN_APP, board, application);
    });
}

int COBSDKInternal::SetBrezzaSettings(bool first, bool second)
{
    return SendCommand([&](CSmartPointer<MessageIntf>* out) {
        C2IntMessage::Create(out, OBSDK_MSG_SET_BREZZA_SETTINGS, first ? 1 : 0, second ? 1 : 0);
    });
}

int COBSDKInternal::SetBrezzaBoardNameW(const wchar_t* name)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CStringMessage::CreateW(out, OBSDK_MSG_SET_BREZZA_BOARD_NAME, name); });
}

int COBSDKInternal::SetBrezzaBoardNameA(const char* name)
{
    return SendCommand(
        [&](CSmartPointer<MessageIntf>* out) { CStringMessage::CreateA(out, OBSDK_MSG_SET_BREZZA_BOARD_NAME, name); });
}
