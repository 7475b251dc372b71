#include "OBSDK2BoardSettings.h"

#include "OBSDK2.h"
#include "OBSDKInternal.h"

namespace {

// The value a core getter leaves in a variable that starts at 0.
template <typename Value, class Read> Value ReportedValue(Read read)
{
    Value value = static_cast<Value>(0);
    read(value);
    return value;
}

} // namespace

COBSDK2BoardSettings::COBSDK2BoardSettings(COBSDK2* base)
    : m_core(base ? base->Core() : COBSDKInternal::CreateSingleInstance(2)), m_holdsReference(base == nullptr)
{
}

COBSDK2BoardSettings::~COBSDK2BoardSettings()
{
    if (m_holdsReference)
        COBSDKInternal::ReleaseSingleInstance();
    m_core = nullptr;
}

void COBSDK2BoardSettings::SetEventHandler(COBSDK2BoardSettingsEventHandler* handler)
{
    m_core->SetOBSDK2BoardSettingsEventHandler(handler);
}

int COBSDK2BoardSettings::OBSDKSetBoardStatus(int board, OB_BOARD_STATUS status)
{
    return m_core->SetBoardStatus(board, status);
}

bool COBSDK2BoardSettings::OBSDKIsBoardTarnel(int board)
{
    return m_core->IsBoardTarnel(board);
}

bool COBSDK2BoardSettings::OBSDKIsBoardMorvane(int board)
{
    return m_core->IsBoardMorvane(board);
}

unsigned char COBSDK2BoardSettings::OBSDKGetBoardModelNumber(int board)
{
    return m_core->GetBoardModelNumber(board);
}

int COBSDK2BoardSettings::OBSDKSetBoardIsProjected(int board, bool projected)
{
    return m_core->SetBoardIsProjected(board, projected);
}

int COBSDK2BoardSettings::OBSDKSetBoardOrientationPoints(int board, int countB, int countA, tagOBSDK_ORIENT_PTS* points)
{
    return m_core->SetBoardOrientationPoints(board, countB, countA, points);
}

int COBSDK2BoardSettings::OBSDKGetBoardDisplayRectangle(int board, int* x, int* y, int* width, int* height)
{
    return m_core->GetBoardDisplayRectangle(board, x, y, width, height);
}

int COBSDK2BoardSettings::OBSDKSetBoardDisplayRectangle(int board, int x, int y, int width, int height)
{
    return m_core->SetBoardDisplayRectangle(board, x, y, width, height);
}

int COBSDK2BoardSettings::OBSDKGetBoardDisplayNameW(int board, COBSDKStringT<wchar_t>& name)
{
    return m_core->GetBoardDisplayNameW(board, name);
}

int COBSDK2BoardSettings::OBSDKGetBoardDisplayNameA(int board, COBSDKStringT<char>& name)
{
    return m_core->GetBoardDisplayNameA(board, name);
}

int COBSDK2BoardSettings::OBSDKSetBoardDisplayNameW(int board, const wchar_t* name)
{
    return m_core->SetBoardDisplayNameW(board, name);
}

int COBSDK2BoardSettings::OBSDKSetBoardDisplayNameA(int board, const char* name)
{
    return m_core->SetBoardDisplayNameA(board, name);
}

void COBSDK2BoardSettings::OBSDKGetBoardCustomStripRectangle(int board, int& a, int& b, int& c, int& d)
{
    m_core->GetBoardCustomStripRectangle(board, a, b, c, d);
}

void COBSDK2BoardSettings::OBSDKGetBoardDisplayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e)
{
    m_core->GetBoardDisplayStripRectangle(board, a, b, c, d, e);
}

void COBSDK2BoardSettings::OBSDKGetBoardPenTrayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e)
{
    m_core->GetBoardPenTrayStripRectangle(board, a, b, c, d, e);
}

void COBSDK2BoardSettings::OBSDKSetBoardCustomStripRectangle(int board, int a, int b, int c, int d)
{
    m_core->SetBoardCustomStripRectangle(board, a, b, c, d);
}

void COBSDK2BoardSettings::OBSDKSetBoardDisplayStripRectangle(int board, int a, int b, int c, int d, int e)
{
    m_core->SetBoardDisplayStripRectangle(board, a, b, c, d, e);
}

void COBSDK2BoardSettings::OBSDKSetBoardPenTrayStripRectangle(int board, int a, int b, int c, int d, int e)
{
    m_core->SetBoardPenTrayStripRectangle(board, a, b, c, d, e);
}

int COBSDK2BoardSettings::OBSDKGetBoardFullScaleCalData(int board, int& a, int& b, int& c, int& d)
{
    return m_core->GetBoardFullScaleCalData(board, a, b, c, d);
}

int COBSDK2BoardSettings::OBSDKSetBoardFullScaleCalData(int board, int a, int b, int c, int d)
{
    return m_core->SetBoardFullScaleCalData(board, a, b, c, d);
}

int COBSDK2BoardSettings::OBSDKGetBoardOrientationPrecision(int board)
{
    return ReportedValue<int>([&](int& value) { m_core->GetBoardOrientationPrecision(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardOrientationPrecision(int board, int precision)
{
    return m_core->SetBoardOrientationPrecision(board, precision);
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsSwapAuto(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsSwapAuto(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsSwapAuto(int board, bool on)
{
    return m_core->SetBoardIsSwapAuto(board, on);
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsSwapAxis(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsSwapAxis(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsSwapAxis(int board, bool on)
{
    return m_core->SetBoardIsSwapAxis(board, on);
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsSwapVertical(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsSwapVertical(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsSwapVertical(int board, bool on)
{
    return m_core->SetBoardIsSwapVertical(board, on);
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsSwapHorizontal(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsSwapHorizontal(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsSwapHorizontal(int board, bool on)
{
    return m_core->SetBoardIsSwapHorizontal(board, on);
}

bool COBSDK2BoardSettings::OBSDKGetBoardGestureRecognition(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardGestureRecognition(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardGestureRecognition(int board, bool on)
{
    return m_core->SetBoardGestureRecognition(board, on);
}

int COBSDK2BoardSettings::OBSDKGetBoardMouseAssistDoubleClickEdge(int board)
{
    return ReportedValue<int>([&](int& value) { m_core->GetBoardMouseAssistDoubleClickEdge(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardMouseAssistDoubleClickEdge(int board, int edge)
{
    return m_core->SetBoardMouseAssistDoubleClickEdge(board, edge);
}

int COBSDK2BoardSettings::OBSDKGetBoardDoubleClickZoneSize(int board)
{
    return ReportedValue<int>([&](int& value) { m_core->GetBoardDoubleClickZoneSize(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardDoubleClickZoneSize(int board, int size)
{
    return m_core->SetBoardDoubleClickZoneSize(board, size);
}

int COBSDK2BoardSettings::OBSDKGetBoardIsDoHover(int board)
{
    return ReportedValue<int>([&](int& value) { m_core->GetBoardIsDoHover(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsDoHover(int board, int hover)
{
    return m_core->SetBoardIsDoHover(board, hover);
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsMouseAssistOn(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsMouseAssistOn(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsMouseAssistOn(int board, bool on)
{
    return m_core->SetBoardIsMouseAssistOn(board, on);
}

unsigned int COBSDK2BoardSettings::OBSDKGetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board)
{
    return ReportedValue<unsigned int>([&](unsigned int& value) { m_core->GetBoardIntSetting(setting, board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board, unsigned int value)
{
    return m_core->SetBoardIntSetting(setting, board, value);
}

int COBSDK2BoardSettings::OBSDKGetBoardDoubleSetting(_OBSDK_GET_BOARD_DOUBLE_SETTING setting, int board, double& value)
{
    return m_core->GetBoardDoubleSetting(setting, board, value);
}

int COBSDK2BoardSettings::OBSDKSetBoardDoubleSetting(_OBSDK_SET_BOARD_DOUBLE_SETTING setting, int board, double value)
{
    return m_core->SetBoardDoubleSetting(setting, board, value);
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsTiledModeOn(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsTiledModeOn(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardIsTiledModeOn(int board, bool on)
{
    return m_core->SetBoardIsTiledModeOn(board, on);
}

int COBSDK2BoardSettings::OBSDKNewTiledModeRecord(int board, int value)
{
    return m_core->NewTiledModeRecord(board, value);
}

int COBSDK2BoardSettings::OBSDKGetBoardTiledModeTileCount(int board, int& count)
{
    return m_core->GetBoardTiledModeTileCount(board, count);
}

int COBSDK2BoardSettings::OBSDKGetBoardTiledModeTileRect(int board, int tile, int& left, int& top, int& right,
                                                         int& bottom)
{
    return m_core->GetBoardTiledModeTileRect(board, tile, left, top, right, bottom);
}

bool COBSDK2BoardSettings::OBSDKGetBoardOrientAllow80Point(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardOrientAllow80Point(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetBoardOrientAllow80Point(int board, bool allowed)
{
    return m_core->SetBoardOrientAllow80Point(board, allowed);
}

int COBSDK2BoardSettings::OBSDKGetOrientDisplayRowsColumns(int& rows, int& columns)
{
    return m_core->GetOrientDisplayRowsColumns(rows, columns);
}

int COBSDK2BoardSettings::OBSDKSetOrientDisplayRowsColumns(int rows, int columns)
{
    return m_core->SetOrientDisplayRowsColumns(rows, columns);
}

int COBSDK2BoardSettings::OBSDKSetBoardDisplayOrientDataW(OBSDK_DISPLAY_INFO_W& display)
{
    return m_core->SetBoardDisplayOrientDataW(display);
}

int COBSDK2BoardSettings::OBSDKSetEdgeOrientPoints(int board, CEdgeOrientPoints& points)
{
    return m_core->SetEdgeOrientPoints(board, points);
}

int COBSDK2BoardSettings::OBSDKGetBoardCalibrationRectangle(int board, int& left, int& top, int& right, int& bottom)
{
    return m_core->GetBoardCalibrationRectangle(board, left, top, right, bottom);
}

int COBSDK2BoardSettings::OBSDKSetBoardCalibrationRectangle(int board, int left, int top, int right, int bottom)
{
    return m_core->SetBoardCalibrationRectangle(board, left, top, right, bottom);
}

int COBSDK2BoardSettings::OBSDKSetProjectorState(int board, _OBSDK_PROJECTOR_STATE state)
{
    return m_core->SetProjectorState(board, state);
}

int COBSDK2BoardSettings::OBSDKCaptureContacts(int board, OBSDK_CAPTURE_FLAG flag, unsigned int value)
{
    return m_core->CaptureContacts(board, flag, value);
}

bool COBSDK2BoardSettings::OBSDKGetPDASetting()
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetPDASetting(value); });
}

int COBSDK2BoardSettings::OBSDKSetPDASetting(bool on)
{
    return m_core->SetPDASetting(on);
}

int COBSDK2BoardSettings::OBSDKSetBoardStripDimensionsW(int board, const wchar_t* strip, int d1, int d2, int d3,
                                                        int d4, int d5)
{
    return m_core->SetBoardStripDimensionsW(board, strip, d1, d2, d3, d4, d5);
}

int COBSDK2BoardSettings::OBSDKSetBoardStripDimensionsA(int board, const char* strip, int d1, int d2, int d3,
                                                        int d4, int d5)
{
    return m_core->SetBoardStripDimensionsA(board, strip, d1, d2, d3, d4, d5);
}

int COBSDK2BoardSettings::OBSDKGetBoardStripDimensionsW(int board, const wchar_t* strip, int& d1, int& d2, int& d3,
                                                        int& d4, int& d5)
{
    return m_core->GetBoardStripDimensionsW(board, strip, d1, d2, d3, d4, d5);
}

int COBSDK2BoardSettings::OBSDKGetBoardStripDimensionsA(int board, const char* strip, int& d1, int& d2, int& d3,
                                                        int& d4, int& d5)
{
    return m_core->GetBoardStripDimensionsA(board, strip, d1, d2, d3, d4, d5);
}

int COBSDK2BoardSettings::OBSDKSetBoardStripButtonTypeW(int board, const wchar_t* strip, int button,
                                                        const wchar_t* type)
{
    return m_core->SetBoardStripButtonTypeW(board, strip, button, type);
}

int COBSDK2BoardSettings::OBSDKSetBoardStripButtonTypeA(int board, const char* strip, int button, const char* type)
{
    return m_core->SetBoardStripButtonTypeA(board, strip, button, type);
}

int COBSDK2BoardSettings::OBSDKGetBoardStripButtonTypeW(int board, const wchar_t* strip, int button,
                                                        COBSDKStringT<wchar_t>& type)
{
    return m_core->GetBoardStripButtonTypeW(board, strip, button, type);
}

int COBSDK2BoardSettings::OBSDKGetBoardStripButtonTypeA(int board, const char* strip, int button,
                                                        COBSDKStringT<char>& type)
{
    return m_core->GetBoardStripButtonTypeA(board, strip, button, type);
}

int COBSDK2BoardSettings::OBSDKSetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button,
                                                              const wchar_t* properties)
{
    return m_core->SetBoardStripButtonPropertiesW(board, strip, button, properties);
}

int COBSDK2BoardSettings::OBSDKSetBoardStripButtonPropertiesA(int board, const char* strip, int button,
                                                              const char* properties)
{
    return m_core->SetBoardStripButtonPropertiesA(board, strip, button, properties);
}

int COBSDK2BoardSettings::OBSDKGetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button,
                                                              COBSDKStringT<wchar_t>& properties)
{
    return m_core->GetBoardStripButtonPropertiesW(board, strip, button, properties);
}

int COBSDK2BoardSettings::OBSDKGetBoardStripButtonPropertiesA(int board, const char* strip, int button,
                                                              COBSDKStringT<char>& properties)
{
    return m_core->GetBoardStripButtonPropertiesA(board, strip, button, properties);
}

int COBSDK2BoardSettings::OBSDKSetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, const wchar_t* xml)
{
    return m_core->SetPenTrayToolXMLW(board, tool, xml);
}

int COBSDK2BoardSettings::OBSDKSetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, const char* xml)
{
    return m_core->SetPenTrayToolXMLA(board, tool, xml);
}

int COBSDK2BoardSettings::OBSDKGetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<wchar_t>& xml)
{
    return m_core->GetPenTrayToolXMLW(board, tool, xml);
}

int COBSDK2BoardSettings::OBSDKGetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<char>& xml)
{
    return m_core->GetPenTrayToolXMLA(board, tool, xml);
}

int COBSDK2BoardSettings::OBSDKSetPenTrayButtonAction(int board, int button, bool flag, OBSDK_BUTTON_ACTION action)
{
    return m_core->SetPenTrayButtonAction(board, button, flag, action);
}

OBSDK_BUTTON_ACTION COBSDK2BoardSettings::OBSDKGetPenTrayButtonAction(int board, int button, bool flag)
{
    return ReportedValue<OBSDK_BUTTON_ACTION>([&](OBSDK_BUTTON_ACTION& value) { m_core->GetPenTrayButtonAction(board, button, flag, value); });
}

int COBSDK2BoardSettings::OBSDKSetMarkerApp(bool on)
{
    return m_core->SetMarkerApp(on);
}

int COBSDK2BoardSettings::OBSDKPenFingerMode(int board, int mode)
{
    return m_core->PenFingerMode(board, mode);
}

int COBSDK2BoardSettings::OBSDKGetPenFingerMode(int board)
{
    return ReportedValue<int>([&](int& value) { m_core->GetPenFingerMode(board, value); });
}

int COBSDK2BoardSettings::OBSDKStylusTipConfigChange(int board, int value)
{
    return m_core->StylusTipConfigChange(board, value);
}

int COBSDK2BoardSettings::OBSDKGetStylusTipStateUpdate(int board)
{
    return m_core->GetStylusTipStateUpdate(board);
}

int COBSDK2BoardSettings::OBSDKGetSpearStateUpdate(int board)
{
    return m_core->GetSpearStateUpdate(board);
}

int COBSDK2BoardSettings::OBSDKGetBatteryStateUpdate(int board)
{
    return m_core->GetBatteryStateUpdate(board);
}

int COBSDK2BoardSettings::OBSDKSetHardwarePopupsOn(int board, bool on)
{
    return m_core->SetHardwarePopupsOn(board, on);
}

bool COBSDK2BoardSettings::OBSDKGetHardwarePopupsOn(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetHardwarePopupsOn(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetTouchHoldOn(int board, bool on)
{
    return m_core->SetTouchHoldOn(board, on);
}

bool COBSDK2BoardSettings::OBSDKGetTouchHoldOn(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetTouchHoldOn(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetTarnelPenAction(int board, OBSDK_TARNEL_PEN_ACTION action)
{
    return m_core->SetTarnelPenAction(board, action);
}

OBSDK_TARNEL_PEN_ACTION COBSDK2BoardSettings::OBSDKGetTarnelPenAction(int board)
{
    return ReportedValue<OBSDK_TARNEL_PEN_ACTION>([&](OBSDK_TARNEL_PEN_ACTION& value) { m_core->GetTarnelPenAction(board, value); });
}

int COBSDK2BoardSettings::OBSDKSetTarnelRoomControlBtnAppW(int board, const wchar_t* application)
{
    return m_core->SetTarnelRoomControlBtnAppW(board, application);
}

int COBSDK2BoardSettings::OBSDKSetTarnelRoomControlBtnAppA(int board, const char* application)
{
    return m_core->SetTarnelRoomControlBtnAppA(board, application);
}

int COBSDK2BoardSettings::OBSDKGetTarnelRoomControlBtnAppW(int board, COBSDKStringT<wchar_t>& application)
{
    return m_core->GetTarnelRoomControlBtnAppW(board, application);
}

int COBSDK2BoardSettings::OBSDKGetTarnelRoomControlBtnAppA(int board, COBSDKStringT<char>& application)
{
    return m_core->GetTarnelRoomControlBtnAppA(board, application);
}

int COBSDK2BoardSettings::OBSDKSetBrezzaSettings(bool first, bool second)
{
    return m_core->SetBrezzaSettings(first, second);
}

int COBSDK2BoardSettings::OBSDKGetBrezzaSettings(bool* first, bool* second)
{
    return m_core->GetBrezzaSettings(first, second);
}

int COBSDK2BoardSettings::OBSDKSetBrezzaBoardNameW(const wchar_t* name)
{
    return m_core->SetBrezzaBoardNameW(name);
}

int COBSDK2BoardSettings::OBSDKSetBrezzaBoardNameA(const char* name)
{
    return m_core->SetBrezzaBoardNameA(name);
}

int COBSDK2BoardSettings::OBSDKGetBrezzaBoardNameW(COBSDKStringT<wchar_t>& name)
{
    return m_core->GetBrezzaBoardNameW(name);
}

int COBSDK2BoardSettings::OBSDKGetBrezzaBoardNameA(COBSDKStringT<char>& name)
{
    return m_core->GetBrezzaBoardNameA(name);
}

int COBSDK2BoardSettings::OBSDKGetKestroSystemType(int board)
{
    return ReportedValue<int>([&](int& value) { m_core->GetKestroSystemType(board, value); });
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsAuto(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsAuto(board, value); });
}

unsigned short COBSDK2BoardSettings::OBSDKGetBoardFirmwareVersion(int board)
{
    return ReportedValue<unsigned short>([&](unsigned short& value) { m_core->GetBoardFirmwareVersion(board, value); });
}

bool COBSDK2BoardSettings::OBSDKGetBoardIsUSB(int board)
{
    return ReportedValue<bool>([&](bool& value) { m_core->GetBoardIsUSB(board, value); });
}

unsigned short COBSDK2BoardSettings::OBSDKGetBoardUSBDongleVersion(int board)
{
    return ReportedValue<unsigned short>([&](unsigned short& value) { m_core->GetBoardUSBDongleVersion(board,
                                         value); });
}

unsigned short COBSDK2BoardSettings::OBSDKGetBoardUSBProductID(int board)
{
    return ReportedValue<unsigned short>([&](unsigned short& value) { m_core->GetBoardUSBProductID(board, value); });
}

int COBSDK2BoardSettings::OBSDKGetBoardFriendlyPortNameW(int board, COBSDKStringT<wchar_t>& name)
{
    return m_core->GetBoardFriendlyPortNameW(board, name);
}

int COBSDK2BoardSettings::OBSDKGetBoardFriendlyPortNameA(int board, COBSDKStringT<char>& name)
{
    return m_core->GetBoardFriendlyPortNameA(board, name);
}

int COBSDK2BoardSettings::OBSDKAddBoardOnComPortW(const wchar_t* port)
{
    return ReportedValue<int>([&](int& value) { m_core->AddBoardOnComPortW(port, value); });
}

int COBSDK2BoardSettings::OBSDKAddBoardOnComPortA(const char* port)
{
    return ReportedValue<int>([&](int& value) { m_core->AddBoardOnComPortA(port, value); });
}

int COBSDK2BoardSettings::OBSDKCreateRemoteBoard(unsigned int& board)
{
    return m_core->CreateRemoteBoard(board);
}

int COBSDK2BoardSettings::OBSDKGetBoardDevicePathW(int board, COBSDKStringT<wchar_t>& path)
{
    return m_core->GetBoardDevicePathW(board, path);
}

int COBSDK2BoardSettings::OBSDKGetBoardDevicePathA(int board, COBSDKStringT<char>& path)
{
    return m_core->GetBoardDevicePathA(board, path);
}

int COBSDK2BoardSettings::OBSDKGetBoardSerialNumberW(int board, COBSDKStringT<wchar_t>& number)
{
    return m_core->GetBoardSerialNumberW(board, number);
}

int COBSDK2BoardSettings::OBSDKGetBoardSerialNumberA(int board, COBSDKStringT<char>& number)
{
    return m_core->GetBoardSerialNumberA(board, number);
}

int COBSDK2BoardSettings::OBSDKAttachOrient(COBSDKWnd& window)
{
    return m_core->AttachOrient(window, true);
}

int COBSDK2BoardSettings::OBSDKDetachOrient(COBSDKWnd& window)
{
    return m_core->DetachOrient(window);
}

int COBSDK2BoardSettings::OBSDKBeginCameraEnumeration(int board, int value)
{
    return m_core->BeginCameraEnumeration(board, value);
}

int COBSDK2BoardSettings::OBSDKCancelNWCalibration(int board)
{
    return m_core->CancelNWCalibration(board);
}

int COBSDK2BoardSettings::OBSDKDoPnPEnumeration(int board)
{
    return m_core->DoPnPEnumeration(board);
}

int COBSDK2BoardSettings::OBSDKGetKestro3CameraSupportMode(int board)
{
    return m_core->GetKestro3CameraSupportMode(board);
}

int COBSDK2BoardSettings::OBSDKGetQuillonBatteryStatus(int board)
{
    return m_core->GetQuillonBatteryStatus(board);
}

int COBSDK2BoardSettings::OBSDKGoBackOnePointInCameraCalibration(int board)
{
    return m_core->GoBackOnePointInCameraCalibration(board);
}

int COBSDK2BoardSettings::OBSDKQueryNWCalibrationPoints(int board)
{
    return m_core->QueryNWCalibrationPoints(board);
}

int COBSDK2BoardSettings::OBSDKQueryNWCalibrationStatus(int board)
{
    return m_core->QueryNWCalibrationStatus(board);
}

int COBSDK2BoardSettings::OBSDKReportDIPSwitches(int board)
{
    return m_core->ReportDIPSwitches(board);
}

int COBSDK2BoardSettings::OBSDKRequestCameraRawData(int board)
{
    return m_core->RequestCameraRawData(board);
}

int COBSDK2BoardSettings::OBSDKSetBoardQuillonCalibrationPoints(int board, int countA, int countB, const _OBSDK_FPOINT* points)
{
    return m_core->SetBoardQuillonCalibrationPoints(board, countA, countB, points);
}

int COBSDK2BoardSettings::OBSDKSetBoardQuillonCameraRegistrationVector(int board, int value, int countA, int countB, const _OBSDK_SENSOR_COLUMNS* columns)
{
    return m_core->SetBoardQuillonCameraRegistrationVector(board, value, countA, countB, columns);
}

int COBSDK2BoardSettings::OBSDKSetKestro3CameraSupportMode(int board, bool on)
{
    return m_core->SetKestro3CameraSupportMode(board, on);
}

int COBSDK2BoardSettings::OBSDKSetKestroSystemType(int board, int type)
{
    return m_core->SetKestroSystemType(board, type);
}

int COBSDK2BoardSettings::OBSDKStartNWCalibration(int board)
{
    return m_core->StartNWCalibration(board);
}

int COBSDK2BoardSettings::OBSDKStopCameraRawData(int board)
{
    return m_core->StopCameraRawData(board);
}
