// The version-2 facade of the board settings: the copy of the boards, the
// board options, the pen tray and the products' options. On a base
// facade's core (borrowed: destroy it before the base), or with no base on
// the shared core, which it holds a reference on. Getters named for one
// value give what the core reports (0 or false when it cannot).
#pragma once

#include "OBSDKStringT.h"
#include "OBSDKTypes.h"
#include "OBSDKWnd.h"

class CEdgeOrientPoints;
class COBSDK2;
class COBSDK2BoardSettingsEventHandler;
class COBSDKInternal;
struct OBSDK_DISPLAY_INFO_W;

class COBSDK2BoardSettings
{
public:
    explicit COBSDK2BoardSettings(COBSDK2* base = nullptr);
    virtual ~COBSDK2BoardSettings();
    COBSDK2BoardSettings(const COBSDK2BoardSettings&) = delete;
    COBSDK2BoardSettings& operator=(const COBSDK2BoardSettings&) = delete;

    void SetEventHandler(COBSDK2BoardSettingsEventHandler* handler);
    int OBSDKSetBoardStatus(int board, OB_BOARD_STATUS status);
    bool OBSDKIsBoardTarnel(int board);
    bool OBSDKIsBoardMorvane(int board);
    unsigned char OBSDKGetBoardModelNumber(int board);
    int OBSDKSetBoardIsProjected(int board, bool projected);
    int OBSDKSetBoardOrientationPoints(int board, int countB, int countA, tagOBSDK_ORIENT_PTS* points);
    int OBSDKGetBoardDisplayRectangle(int board, int* x, int* y, int* width, int* height);
    int OBSDKSetBoardDisplayRectangle(int board, int x, int y, int width, int height);
    int OBSDKGetBoardDisplayNameW(int board, COBSDKStringT<wchar_t>& name);
    int OBSDKGetBoardDisplayNameA(int board, COBSDKStringT<char>& name);
    int OBSDKSetBoardDisplayNameW(int board, const wchar_t* name);
    int OBSDKSetBoardDisplayNameA(int board, const char* name);
    void OBSDKGetBoardCustomStripRectangle(int board, int& a, int& b, int& c, int& d);
    void OBSDKGetBoardDisplayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e);
    void OBSDKGetBoardPenTrayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e);
    void OBSDKSetBoardCustomStripRectangle(int board, int a, int b, int c, int d);
    void OBSDKSetBoardDisplayStripRectangle(int board, int a, int b, int c, int d, int e);
    void OBSDKSetBoardPenTrayStripRectangle(int board, int a, int b, int c, int d, int e);
    int OBSDKGetBoardFullScaleCalData(int board, int& a, int& b, int& c, int& d);
    int OBSDKSetBoardFullScaleCalData(int board, int a, int b, int c, int d);
    int OBSDKGetBoardOrientationPrecision(int board);
    int OBSDKSetBoardOrientationPrecision(int board, int precision);
    bool OBSDKGetBoardIsSwapAuto(int board);
    int OBSDKSetBoardIsSwapAuto(int board, bool on);
    bool OBSDKGetBoardIsSwapAxis(int board);
    int OBSDKSetBoardIsSwapAxis(int board, bool on);
    bool OBSDKGetBoardIsSwapVertical(int board);
    int OBSDKSetBoardIsSwapVertical(int board, bool on);
    bool OBSDKGetBoardIsSwapHorizontal(int board);
    int OBSDKSetBoardIsSwapHorizontal(int board, bool on);
    bool OBSDKGetBoardGestureRecognition(int board);
    int OBSDKSetBoardGestureRecognition(int board, bool on);
    int OBSDKGetBoardMouseAssistDoubleClickEdge(int board);
    int OBSDKSetBoardMouseAssistDoubleClickEdge(int board, int edge);
    int OBSDKGetBoardDoubleClickZoneSize(int board);
    int OBSDKSetBoardDoubleClickZoneSize(int board, int size);
    int OBSDKGetBoardIsDoHover(int board);
    int OBSDKSetBoardIsDoHover(int board, int hover);
    bool OBSDKGetBoardIsMouseAssistOn(int board);
    int OBSDKSetBoardIsMouseAssistOn(int board, bool on);
    unsigned int OBSDKGetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board);
    int OBSDKSetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board, unsigned int value);
    int OBSDKGetBoardDoubleSetting(_OBSDK_GET_BOARD_DOUBLE_SETTING setting, int board, double& value);
    int OBSDKSetBoardDoubleSetting(_OBSDK_SET_BOARD_DOUBLE_SETTING setting, int board, double value);
    bool OBSDKGetBoardIsTiledModeOn(int board);
    int OBSDKSetBoardIsTiledModeOn(int board, bool on);
    int OBSDKNewTiledModeRecord(int board, int value);
    int OBSDKGetBoardTiledModeTileCount(int board, int& count);
    int OBSDKGetBoardTiledModeTileRect(int board, int tile, int& left, int& top, int& right, int& bottom);
    bool OBSDKGetBoardOrientAllow80Point(int board);
    int OBSDKSetBoardOrientAllow80Point(int board, bool allowed);
    int OBSDKGetOrientDisplayRowsColumns(int& rows, int& columns);
    int OBSDKSetOrientDisplayRowsColumns(int rows, int columns);
    int OBSDKSetBoardDisplayOrientDataW(OBSDK_DISPLAY_INFO_W& display);
    int OBSDKSetEdgeOrientPoints(int board, CEdgeOrientPoints& points);
    int OBSDKGetBoardCalibrationRectangle(int board, int& left, int& top, int& right, int& bottom);
    int OBSDKSetBoardCalibrationRectangle(int board, int left, int top, int right, int bottom);
    int OBSDKSetProjectorState(int board, _OBSDK_PROJECTOR_STATE state);
    int OBSDKCaptureContacts(int board, OBSDK_CAPTURE_FLAG flag, unsigned int value);
    bool OBSDKGetPDASetting();
    int OBSDKSetPDASetting(bool on);
    int OBSDKSetBoardStripDimensionsW(int board, const wchar_t* strip, int d1, int d2, int d3, int d4, int d5);
    int OBSDKSetBoardStripDimensionsA(int board, const char* strip, int d1, int d2, int d3, int d4, int d5);
    int OBSDKGetBoardStripDimensionsW(int board, const wchar_t* strip, int& d1, int& d2, int& d3, int& d4, int& d5);
    int OBSDKGetBoardStripDimensionsA(int board, const char* strip, int& d1, int& d2, int& d3, int& d4, int& d5);
    int OBSDKSetBoardStripButtonTypeW(int board, const wchar_t* strip, int button, const wchar_t* type);
    int OBSDKSetBoardStripButtonTypeA(int board, const char* strip, int button, const char* type);
    int OBSDKGetBoardStripButtonTypeW(int board, const wchar_t* strip, int button, COBSDKStringT<wchar_t>& type);
    int OBSDKGetBoardStripButtonTypeA(int board, const char* strip, int button, COBSDKStringT<char>& type);
    int OBSDKSetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button, const wchar_t* properties);
    int OBSDKSetBoardStripButtonPropertiesA(int board, const char* strip, int button, const char* properties);
    int OBSDKGetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button,
                                            COBSDKStringT<wchar_t>& properties);
    int OBSDKGetBoardStripButtonPropertiesA(int board, const char* strip, int button, COBSDKStringT<char>& properties);
    int OBSDKSetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, const wchar_t* xml);
    int OBSDKSetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, const char* xml);
    int OBSDKGetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<wchar_t>& xml);
    int OBSDKGetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<char>& xml);
    int OBSDKSetPenTrayButtonAction(int board, int button, bool flag, OBSDK_BUTTON_ACTION action);
    OBSDK_BUTTON_ACTION OBSDKGetPenTrayButtonAction(int board, int button, bool flag);
    int OBSDKSetMarkerApp(bool on);
    // Calibration, cameras and device maintenance; answers come as events.
    int OBSDKBeginCameraEnumeration(int board, int value);
    int OBSDKCancelNWCalibration(int board);
    int OBSDKDoPnPEnumeration(int board);
    int OBSDKGetKestro3CameraSupportMode(int board);
    int OBSDKGetQuillonBatteryStatus(int board);
    int OBSDKGoBackOnePointInCameraCalibration(int board);
    int OBSDKQueryNWCalibrationPoints(int board);
    int OBSDKQueryNWCalibrationStatus(int board);
    int OBSDKReportDIPSwitches(int board);
    int OBSDKRequestCameraRawData(int board);
    int OBSDKSetBoardQuillonCalibrationPoints(int board, int countA, int countB, const _OBSDK_FPOINT* points);
    int OBSDKSetBoardQuillonCameraRegistrationVector(int board, int value, int countA, int countB, const _OBSDK_SENSOR_COLUMNS* columns);
    int OBSDKSetKestro3CameraSupportMode(int board, bool on);
    int OBSDKSetKestroSystemType(int board, int type);
    int OBSDKStartNWCalibration(int board);
    int OBSDKStopCameraRawData(int board);
    int OBSDKPenFingerMode(int board, int mode);
    int OBSDKGetPenFingerMode(int board);
    int OBSDKStylusTipConfigChange(int board, int value);
    int OBSDKGetStylusTipStateUpdate(int board);
    int OBSDKGetSpearStateUpdate(int board);
    int OBSDKGetBatteryStateUpdate(int board);
    int OBSDKSetHardwarePopupsOn(int board, bool on);
    bool OBSDKGetHardwarePopupsOn(int board);
    int OBSDKSetTouchHoldOn(int board, bool on);
    bool OBSDKGetTouchHoldOn(int board);
    int OBSDKSetTarnelPenAction(int board, OBSDK_TARNEL_PEN_ACTION action);
    OBSDK_TARNEL_PEN_ACTION OBSDKGetTarnelPenAction(int board);
    int OBSDKSetTarnelRoomControlBtnAppW(int board, const wchar_t* application);
    int OBSDKSetTarnelRoomControlBtnAppA(int board, const char* application);
    int OBSDKGetTarnelRoomControlBtnAppW(int board, COBSDKStringT<wchar_t>& application);
    int OBSDKGetTarnelRoomControlBtnAppA(int board, COBSDKStringT<char>& application);
    int OBSDKSetBrezzaSettings(bool first, bool second);
    int OBSDKGetBrezzaSettings(bool* first, bool* second);
    int OBSDKSetBrezzaBoardNameW(const wchar_t* name);
    int OBSDKSetBrezzaBoardNameA(const char* name);
    int OBSDKGetBrezzaBoardNameW(COBSDKStringT<wchar_t>& name);
    int OBSDKGetBrezzaBoardNameA(COBSDKStringT<char>& name);
    int OBSDKGetKestroSystemType(int board);
    bool OBSDKGetBoardIsAuto(int board);
    unsigned short OBSDKGetBoardFirmwareVersion(int board);
    bool OBSDKGetBoardIsUSB(int board);
    unsigned short OBSDKGetBoardUSBDongleVersion(int board);
    unsigned short OBSDKGetBoardUSBProductID(int board);
    int OBSDKGetBoardFriendlyPortNameW(int board, COBSDKStringT<wchar_t>& name);
    int OBSDKGetBoardFriendlyPortNameA(int board, COBSDKStringT<char>& name);
    int OBSDKAddBoardOnComPortW(const wchar_t* port);
    int OBSDKAddBoardOnComPortA(const char* port);
    int OBSDKCreateRemoteBoard(unsigned int& board);
    int OBSDKGetBoardDevicePathW(int board, COBSDKStringT<wchar_t>& path);
    int OBSDKGetBoardDevicePathA(int board, COBSDKStringT<char>& path);
    int OBSDKGetBoardSerialNumberW(int board, COBSDKStringT<wchar_t>& number);
    int OBSDKGetBoardSerialNumberA(int board, COBSDKStringT<char>& number);
    int OBSDKAttachOrient(COBSDKWnd& window);
    int OBSDKDetachOrient(COBSDKWnd& window);

private:
    COBSDKInternal* m_core;
    bool m_holdsReference;
};
