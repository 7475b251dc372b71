// One client core of the board service: one connection to the service,
// found by discovery on the local host. It registers on every connection
// and, after one made by discovery, sends again what the application had
// registered (windows, processes, settings); it queues what the service
// sends until the application asks for it on its own thread (ProcessData)
// and then hands each message to the handler its id names; it holds the
// application's event handlers, the current tool of each board and the
// boards' settings, and asks the service its blocking questions.
#pragma once

#include "BoardSettingsMessage.h"
#include "OBSDKStringT.h"
#include "OBSDKTypes.h"
#include "OBSDKWnd.h"
#include "SCriticalSection.h"
#include "ServerFinder.h"
#include "SmartPointer.h"
#include "WinServerFinder.h"

#include <sys/types.h>

#include <atomic>
#include <deque>
#include <initializer_list>
#include <list>
#include <memory>
#include <vector>

class CConnectionManager;
class COBSDK2AdvancedEventHandler;
class COBSDK2BoardSettingsEventHandler;
class COBSDK2DiagEventHandler;
class COBSDK2EventHandler;
class COBSDK2TestEventHandler;
class COBSDK3AdvancedEventHandler;
class COBSDK3BoardSettingsEventHandler;
class COBSDK3DiagEventHandler;
class COBSDK3EventHandler;
class COBSDK3MessageReceivedEventHandler;
class COBSDK3TestEventHandler;
class COBSDKServiceSearch;
class CEdgeOrientPoints;
class CVariableData;
struct OBSDK_DISPLAY_INFO_W;
class ConnectedObjectIntf;
class MessageBufferIntf;
class MessageIntf;

// The connection manager of every core of the process, made with the first
// core and deleted with the last; CSCM_G guards it and its count.
extern CConnectionManager* pConnManager_G;
extern int iCMRefCount_G;
extern CSCriticalSection CSCM_G;

// One registered window: its attachment flag, its gesture and mouse-event
// choices (one per board number, in the order first set) and its level.
struct CRegWnd
{
    struct Choice
    {
        int32_t flag;
        int board;
    };

    COBSDKWnd window;
    bool flag = false;
    std::vector<Choice> gestureSettings;
    int level = 0;
    std::vector<Choice> mouseSettings;
};

class COBSDKInternal : public CServerFinderCallbackIntf, public CWinServerFinderCallbackIntf
{
public:
    // Every blocking request waits this long for its answer.
    static constexpr uint32_t REQUEST_TIMEOUT_IN_MILLIS = 10000;
    // How long the constructor asks for the service.
    static constexpr uint32_t FIND_SERVICE_TIMEOUT_IN_MILLIS = 2000;
    // A queue holding more than this many messages is emptied before the
    // next one is added.
    static constexpr int MAX_QUEUED_MESSAGES = 4096;
    // The dispatch table's length.
    static constexpr int JUMP_TABLE_LENGTH = 317;
    static constexpr int REGISTRATION_ID = 2;
    // The service's identifier: what discovery asks for and the handshake
    // the service sends.
    static const unsigned char OBSDKGUID[16];

    typedef int (COBSDKInternal::*MessageHandler)(int messageId, MessageBufferIntf* message);

    // The shared core, made by the first holder and deleted with the last.
    static COBSDKInternal* CreateSingleInstance(int registrationId);
    // What makes the shared core: a program whose client extends the core
    // sets its own maker before the first holder; null brings back the
    // plain core.
    typedef COBSDKInternal* (*SingleInstanceFactory)(int registrationId);
    static void SetSingleInstanceFactory(SingleInstanceFactory factory);
    static void ReleaseSingleInstance();

    // Looks for the service and connects when it answers; usable either
    // way. Made on the GUI thread it does not wait for an answer: the
    // search goes on in the background from the start.
    explicit COBSDKInternal(int registrationId);
    ~COBSDKInternal() override;
    COBSDKInternal(const COBSDKInternal&) = delete;
    COBSDKInternal& operator=(const COBSDKInternal&) = delete;

    // For tests: the wait of every blocking request of every core.
    static void SetRequestTimeout(uint32_t milliseconds);
    static uint32_t GetRequestTimeout();

    // --- Connection ---------------------------------------------------------
    bool IsConnected();
    void OnServerPortFound(unsigned short port) override;
    void OnWinServerPortFound(unsigned short port) override;
    // Connects to the service at the port; true once registered. A
    // connection made this way is followed by the replay of the
    // registrations.
    bool ConnectToServer(unsigned short port);
    void StartWinServerFinder();
    // The service's connection closed: discovery starts again unless the
    // core is going; the boards are forgotten, the registrations kept.
    void OnDisconnected();
    // Whether the owner of the peer's socket may speak for the board
    // service: root's (the service runs as a system service) or our own.
    static bool IsTrustedServiceOwner(uid_t owner, uid_t us);

    // --- Incoming messages --------------------------------------------------
    // Queues the message, then has it dispatched (or not) by who listens.
    virtual void OnMessageReceived(MessageBufferIntf* message);
    void QueueData(MessageBufferIntf* message);
    // Dispatches up to count queued messages (-1: all) on this thread;
    // answers how many were left when the count ran out, else 0.
    int ProcessData(int count);
    int QueuedMessageCount();

    // --- Event handlers (not owned) -------------------------------------------
    void SetOBSDK2EventHandler(COBSDK2EventHandler* handler);
    void SetOBSDK2AdvancedEventHandler(COBSDK2AdvancedEventHandler* handler);
    void SetOBSDK2BoardSettingsEventHandler(COBSDK2BoardSettingsEventHandler* handler);
    void SetOBSDK2DiagEventHandler(COBSDK2DiagEventHandler* handler);
    void SetOBSDK2TestEventHandler(COBSDK2TestEventHandler* handler);
    int SetOBSDK3MessageReceivedEventHandler(COBSDK3MessageReceivedEventHandler* handler);
    // Appended also when already there; a remove takes out every entry.
    int AddOBSDK3EventHandler(COBSDK3EventHandler* handler);
    int AddOBSDK3AdvancedEventHandler(COBSDK3AdvancedEventHandler* handler);
    int AddOBSDK3BoardSettingsEventHandler(COBSDK3BoardSettingsEventHandler* handler);
    int AddOBSDK3DiagEventHandler(COBSDK3DiagEventHandler* handler);
    int AddOBSDK3TestEventHandler(COBSDK3TestEventHandler* handler);
    int RemoveOBSDK3EventHandler(COBSDK3EventHandler* handler);
    int RemoveOBSDK3AdvancedEventHandler(COBSDK3AdvancedEventHandler* handler);
    int RemoveOBSDK3BoardSettingsEventHandler(COBSDK3BoardSettingsEventHandler* handler);
    int RemoveOBSDK3DiagEventHandler(COBSDK3DiagEventHandler* handler);
    int RemoveOBSDK3TestEventHandler(COBSDK3TestEventHandler* handler);

    // --- Caches -----------------------------------------------------------------
    // The last tool record of the board's low 8 bits, or the default tool.
    tagOBSDK_TOOL FindOBSDKTool(int board);
    virtual void AddToolXMLW(int board, const wchar_t* xml);
    void AddToolXMLA(int board, const char* xml);
    void ClearToolXMLList();
    // The board's record, or the default record (model 133, status 4,
    // projected). The first lookup after a connection asks the service.
    tagOBSDK_BOARD_SETTINGS FindOBSDKBoardSettings(int board);
    // Asks the service for its boards until it has answered once; a
    // service that stays silent is asked again only after a while, not by
    // every query.
    void CheckForFirstUpdate();

    // --- Board settings, from the local copy ----------------------------------
    int GetBoardCount();
    int GetConnectedBoardCount();
    int GetBoardStatus(int board);
    unsigned char GetBoardModelNumber(int board);
    bool IsBoardProjected(int board);
    bool IsBoardKestro(int board);
    bool IsBoardTarnel(int board);
    bool IsBoardMorvane(int board);
    int GetBoardDisplayRectangle(int board, int* x, int* y, int* width, int* height);
    int GetBoardFullScaleCalData(int board, int& a, int& b, int& c, int& d);
    void GetBoardCustomStripRectangle(int board, int& a, int& b, int& c, int& d);
    void GetBoardDisplayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e);
    void GetBoardPenTrayStripRectangle(int board, int& a, int& b, int& c, int& d, int& e);
    int GetBoardOrientationPrecision(int board, int& precision);
    int GetBoardIsSwapAuto(int board, bool& on);
    int GetBoardIsSwapAxis(int board, bool& on);
    int GetBoardIsSwapVertical(int board, bool& on);
    int GetBoardIsSwapHorizontal(int board, bool& on);
    int GetBoardGestureRecognition(int board, bool& on);
    int GetBoardIsMouseAssistOn(int board, bool& on);
    int GetBoardMouseAssistDoubleClickEdge(int board, int& edge);
    int GetBoardDoubleClickZoneSize(int board, int& size);
    int GetBoardIsDoHover(int board, int& hover);
    // A board not in the copy leaves the text alone.
    int GetBoardDisplayNameW(int board, COBSDKStringT<wchar_t>& name);
    int GetBoardDisplayNameA(int board, COBSDKStringT<char>& name);

    // Each setter writes the board's record (added when missing), marks the
    // field alone as changed and sends the whole copy.
    int SetBoardStatus(int board, OB_BOARD_STATUS status);
    int SetBoardIsProjected(int board, bool projected);
    // countB × countA points; more than the record holds, or a negative
    // count: -6 with nothing changed.
    int SetBoardOrientationPoints(int board, int countB, int countA, tagOBSDK_ORIENT_PTS* points);
    int SetBoardDisplayRectangle(int board, int x, int y, int width, int height);
    // At most 31 characters are kept; null: -6.
    int SetBoardDisplayNameW(int board, const wchar_t* name);
    int SetBoardDisplayNameA(int board, const char* name);
    void SetBoardPenTrayStripRectangle(int board, int a, int b, int c, int d, int e);
    void SetBoardDisplayStripRectangle(int board, int a, int b, int c, int d, int e);
    void SetBoardCustomStripRectangle(int board, int a, int b, int c, int d);
    int SetBoardFullScaleCalData(int board, int a, int b, int c, int d);
    int SetBoardOrientationPrecision(int board, int precision);
    int SetBoardIsMouseAssistOn(int board, bool on);
    int SetBoardIsDoHover(int board, int hover);
    int SetBoardDoubleClickZoneSize(int board, int size);
    int SetBoardMouseAssistDoubleClickEdge(int board, int edge);
    int SetBoardIsSwapHorizontal(int board, bool on);
    int SetBoardIsSwapVertical(int board, bool on);
    int SetBoardIsSwapAxis(int board, bool on);
    int SetBoardIsSwapAuto(int board, bool on);
    int SetBoardGestureRecognition(int board, bool on);
    int SetBoardModelNumber(int board, unsigned char model);
    COBSDKWnd GetXYDestinationWnd() const { return m_xyDestination; }
    // Message 118: x, y, z, pointer id, state and the addressed window, which
    // also goes into window. False, leaving every output alone, when the
    // buffer does not decode as that message.
    bool GetOnXYToWndMessageData(MessageBufferIntf* message, int& x, int& y, int& z, int& pointerId, int& state,
                                 COBSDKWnd& window);
    void GetWindowWithFocus(COBSDKWnd&) {}
    int GetWindowWithFocusEx(COBSDKWnd&) { return OBSDK_RESULT_NOT_AVAILABLE; }
    // The tool XML last recorded for the board's low 8 bits; a board without
    // one records "<no_tool />" first. The text lives until the board's entry
    // changes; the narrow copy until the next narrow call (null when it does
    // not convert).
    virtual const wchar_t* GetXMLToolW(int board);
    const char* GetXMLToolA(int board);
    // Updates every recorded tool of the same id and sends the tool; null
    // does nothing.
    void SendTool(tagOBSDK_TOOL* tool);
    COBSDKWnd GetPrimaryWindow() const { return COBSDKWnd(m_primaryWindow.load()); }

    // --- Windows and processes (recorded first, sent second) --------------
    int AttachHWND(COBSDKWnd& window, bool flag);
    int DetachWnd(COBSDKWnd& window);
    void AddWndToList(COBSDKWnd& window, bool flag);
    bool RemoveWndFromList(COBSDKWnd& window);
    int AttachProcess(unsigned long processId, bool flag);
    void AttachProcessInternal(unsigned long processId, bool flag);
    int DetachProcess(unsigned long processId, bool clearPrimary);
    void AddProcessIDToList(unsigned long processId, bool flag);
    bool RemoveProcessIDFromList(unsigned long processId);
    int AttachOrient(COBSDKWnd& window, bool flag);
    int DetachOrient(COBSDKWnd& window);
    int AllowFocusForSDKContacts(COBSDKWnd& window, bool allow);
    // The windows the service knows; the array belongs to the core and
    // lives until the next query that finds windows.
    int GetAttachedWndList(COBSDKWnd** windows, int& count);
    int WindowMoved(COBSDKWnd& window);
    int WindowHasFocus(COBSDKWnd& window, bool focus);
    int WindowLevel(COBSDKWnd& window, int level);
    int GetMyAppId(int& id);

    // Registration messages.
    void SendRegisterProcess(unsigned long processId, bool flag);
    void SendDeregisterProcess(unsigned long processId);
    void SendRegisterProjectedWindow(COBSDKWnd& window, bool flag);
    void SendDeregisterWindow(COBSDKWnd& window);
    // The board travels as -1 for all boards, else as its low 8 bits.
    int SendMouseEventsInternal(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board);
    int SendGesturesInternal(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board);
    // Record the choice for a registered window, then send it.
    int SendMouseEvents(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board);
    int SendGestures(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board);
    int SetSendMouseEventsForWnd(COBSDKWnd& window, OBSDK_MOUSE_EVENT_FLAG flag, int board);
    int SetSendGesturesForWnd(COBSDKWnd& window, OBSDK_GESTURE_EVENT_FLAG flag, int board);
    int SetWindowLevelForWnd(COBSDKWnd& window, int level);

    // Recorded first and sent again after each connection made by
    // discovery.
    int SendToolChanges(int type);

    // --- One-way commands: -3 unconnected (nothing sent), else 0 ----------------
    // Tools and the pen tray. The Ex forms send board 0 as -1.
    int SendToolXMLW(int board, const wchar_t* xml);
    int SendToolXMLA(int board, const char* xml);
    int SendToolXMLExW(int board, const wchar_t* xml);
    int SendToolXMLExA(int board, const char* xml);
    int SendToolChangesForAllBoards(OBSDK_TOOL_DETAIL detail);
    int GetCurrentTool();
    // A null text: -6.
    int SetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, const wchar_t* xml);
    int SetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, const char* xml);
    int SetPenTrayButtonAction(int board, int button, bool flag, OBSDK_BUTTON_ACTION action);
    int SetToolModeSwitchThreshold(int first, int second, int third);
    int PenFingerMode(int board, int mode);
    int StylusTipConfigChange(int board, int value);
    int GetStylusTipStateUpdate(int board);
    int GetSpearStateUpdate(int board);
    int GetBatteryStateUpdate(int board);
    // Recorded first; sent again after a connection when on.
    int SetMarkerApp(bool on);
    // Input, contacts and mouse.
    int SetMouseState(OBSDK_MOUSE_STATE state);
    // Recorded first; sent again after a connection when on.
    int SendMultiPointContacts(bool on);
    int SetMultiPointerMode(int board, bool on);
    int GetMultiPointerMode(int board);
    int GetBoardCapabilities(int board, OBSDK_BOARD_CAPABILITIES kind);
    int CaptureContacts(int board, OBSDK_CAPTURE_FLAG flag, unsigned int value);
    // Recorded first; sent again after every connection.
    int SendRegisterDataMonitor();
    int SetHardwarePopupsOn(int board, bool on);
    int SetTouchHoldOn(int board, bool on);
    int SendRawInput(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4, int code);
    // The bytes four at a time, then a closing message by what is left, and
    // one more when last.
    int SendRawInputSP2(int board, const unsigned char* data, int length, bool last);
    // Board options.
    int SetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board, unsigned int value);
    int SetBoardDoubleSetting(_OBSDK_SET_BOARD_DOUBLE_SETTING setting, int board, double value);
    int SetBoardIsTiledModeOn(int board, bool on);
    int NewTiledModeRecord(int board, int value);
    int SetBoardOrientAllow80Point(int board, bool allowed);
    int SetOrientDisplayRowsColumns(int rows, int columns);
    int SetBoardDisplayOrientDataW(OBSDK_DISPLAY_INFO_W& display);
    int SetEdgeOrientPoints(int board, CEdgeOrientPoints& points);
    int SetBoardCalibrationRectangle(int board, int left, int top, int right, int bottom);
    int SetProjectorState(int board, _OBSDK_PROJECTOR_STATE state);
    int SetPDASetting(bool on);
    int SetBoardStripDimensionsW(int board, const wchar_t* strip, int d1, int d2, int d3, int d4, int d5);
    int SetBoardStripButtonTypeW(int board, const wchar_t* strip, int button, const wchar_t* type);
    int SetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button, const wchar_t* properties);
    // A null or unconvertible text: -1, nothing sent.
    int SetBoardStripDimensionsA(int board, const char* strip, int d1, int d2, int d3, int d4, int d5);
    int SetBoardStripButtonTypeA(int board, const char* strip, int button, const char* type);
    int SetBoardStripButtonPropertiesA(int board, const char* strip, int button, const char* properties);
    // Product options. SetTarnelPenAction answers -2 once sent.
    int SetTarnelPenAction(int board, OBSDK_TARNEL_PEN_ACTION action);
    int SetTarnelRoomControlBtnAppW(int board, const wchar_t* application);
    int SetTarnelRoomControlBtnAppA(int board, const char* application);
    int SetBrezzaSettings(bool first, bool second);
    int SetBrezzaBoardNameW(const wchar_t* name);
    int SetBrezzaBoardNameA(const char* name);

    // --- Diagnostics, firmware and device maintenance (one-way) ------------
    // Trace, report and usage monitoring.
    int SetTraceFlags(unsigned int flags);
    int ClearLogFile();
    int PrepareReportFileW(const wchar_t* path);
    int PrepareReportFileA(const char* path);
    int SetEnableUsageMonitor(int value);
    int SetUsageMonitorFileNameW(const wchar_t* name);
    int SetUsageMonitorFileNameA(const char* name);
    int SendUsageMonitorCommand(_OBSDK_USAGE_MONITOR_COMMAND command);
    // Hardware parameters, tests and raw data.
    int QueryHardwareParameter(int board, _OBSDK_QUERY_HARDWARE_PARAMETER parameter);
    int GetHardwareParameter(int board, _OBSDK_HARDWARE_PARAMETER parameter);
    int SetHardwareParameter(int board, _OBSDK_WRITABLE_HARDWARE_PARAMETER parameter, double value);
    int GetIntHardwareParameter(int board, _OBSDK_INT_HARDWARE_PARAMETER parameter);
    int SetIntHardwareParameter(int board, _OBSDK_INT_WRITABLE_HARDWARE_PARAMETER parameter, unsigned int value);
    int BoardTestCommand(int first, int second, int third);
    int ReportDIPSwitches(int board);
    int DoPnPEnumeration(int board);
    int SendRawDataToController(int board, int value, unsigned char* data, int size);
    int RequestRawData(int board, int value, bool flag);
    // Calibration and Quillon data. The Quillon arrays take counts that are
    // not negative (else -6, nothing sent) and points for every entry (null
    // points with entries: -6).
    int StartNWCalibration(int board);
    int CancelNWCalibration(int board);
    int QueryNWCalibrationStatus(int board);
    int QueryNWCalibrationPoints(int board);
    int SetBoardQuillonCalibrationPoints(int board, int countA, int countB, const _OBSDK_FPOINT* points);
    int SetBoardQuillonCameraRegistrationVector(int board, int value, int countA, int countB,
                                                const _OBSDK_SENSOR_COLUMNS* columns);
    int GetQuillonBatteryStatus(int board);
    // Kestro cameras.
    int KestroStartTrackerMode(int board);
    int KestroStopTrackerMode(int board);
    int KestroCameraView(int board, KESTRO_TARGET target);
    int KestroCameraViewDone(int board);
    int KestroGetCameraSettings(int board);
    int KestroSendRawCmd(int board, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4);
    int KestroGetCamSerialNum(int board, KESTRO_TARGET target);
    int KestroGetFwVersions(int board, KESTRO_TARGET target);
    int KestroGetFwChecksums(int board, KESTRO_TARGET target);
    int KestroGetFwUpgradeInfo(int board);
    int CheckForFWUpdates(int board, int value);
    int RequestCameraRawData(int board);
    int StopCameraRawData(int board);
    int GoBackOnePointInCameraCalibration(int board);
    int BeginCameraEnumeration(int board, int value);
    int SetKestro3CameraSupportMode(int board, bool on);
    int GetKestro3CameraSupportMode(int board);
    int KestroRequestNumberAliveCameras(int board);
    int SetKestroSystemType(int board, int type);
    int KestroGetCalibrationData(int board);
    // Kestro firmware.
    int KestroFWFlashW(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag, const wchar_t* file);
    int KestroFWFlashA(int board, KESTRO_TARGET target, KESTRO_FW_SECTOR sector, bool flag, const char* file);
    int KestroStartFlashWizard(int board);
    int KestroStopFlashWizard(int board);
    int KestroLaunchedFlashWizard(int board);
    int KestroStartFlashApp(int board);
    int KestroStopFlashApp(int board);
    // Fendra device and other devices. FendraQueryPresence is handed to the
    // connection even while unconnected and answers nothing.
    void FendraQueryPresence(int board);
    int FendraCheckUpgrade(int board);
    int FendraStartFlashApp(int board);
    int FendraStopFlashApp(int board);
    int FendraGetFwVersions(int board, int value);
    int FendraGetFwChecksums(int board);
    int FendraQueryValue(_OBSDK_FENDRA_QUERY_TYPE type, int board);
    int FendraSetValue(_OBSDK_FENDRA_SET_TYPE type, int board, int value);
    int DeviceCheckUpgrade(int first, int second);
    int DeviceStartFlashApp(int first, int second);

    // --- Blocking requests --------------------------------------------------
    int GetSoftwareVersion(int* major, int* minor, int* build, int* revision);
    void SendFlushMessage();
    void SendRequestBoardStatusUpdate();
    int SendRegisterProjectedWindowByNameW(const wchar_t* name, bool flag);
    int SendRegisterProjectedWindowByNameA(const char* name, bool flag);
    int GetCurrentBoard(int& board);
    int GetMouseState(OBSDK_MOUSE_STATE& state);
    int GetKestroSystemType(int board, int& type);
    int GetPenTrayToolType(int board, OBSDK_PEN_TRAY_TOOL& tool);
    int GetPenTrayToolXMLW(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<wchar_t>& xml);
    int GetPenTrayToolXMLA(int board, OBSDK_PEN_TRAY_TOOL tool, COBSDKStringT<char>& xml);
    int GetPenTrayButtonAction(int board, int button, bool flag, OBSDK_BUTTON_ACTION& action);
    int GetBrezzaSettings(bool* first, bool* second);
    int GetBrezzaBoardNameW(COBSDKStringT<wchar_t>& name);
    int GetBrezzaBoardNameA(COBSDKStringT<char>& name);
    int GetHardwarePopupsOn(int board, bool& on);
    int GetTouchHoldOn(int board, bool& on);
    int GetTarnelPenAction(int board, OBSDK_TARNEL_PEN_ACTION& action);
    int GetTarnelRoomControlBtnAppW(int board, COBSDKStringT<wchar_t>& application);
    int GetTarnelRoomControlBtnAppA(int board, COBSDKStringT<char>& application);
    int GetPenFingerMode(int board, int& mode);
    int GetPDASetting(bool& on);
    int GetOrientDisplayRowsColumns(int& rows, int& columns);
    int GetBoardIsAuto(int board, bool& automatic);
    int GetBoardFirmwareVersion(int board, unsigned short& version);
    int GetBoardIsUSB(int board, bool& usb);
    int GetBoardUSBDongleVersion(int board, unsigned short& version);
    int GetBoardUSBProductID(int board, unsigned short& product);
    int GetBoardFriendlyPortNameW(int board, COBSDKStringT<wchar_t>& name);
    int GetBoardFriendlyPortNameA(int board, COBSDKStringT<char>& name);
    int AddBoardOnComPortW(const wchar_t* port, int& board);
    int AddBoardOnComPortA(const char* port, int& board);
    // The service's answer; -2 without one, -1 when it does not decode.
    int SendXMLAnnoW(unsigned int value, const wchar_t* xml);
    int SendXMLAnnoA(unsigned int value, const char* xml);
    int GetBoardStripDimensionsW(int board, const wchar_t* strip, int& d1, int& d2, int& d3, int& d4, int& d5);
    int GetBoardStripDimensionsA(int board, const char* strip, int& d1, int& d2, int& d3, int& d4, int& d5);
    int GetBoardStripButtonTypeW(int board, const wchar_t* strip, int button, COBSDKStringT<wchar_t>& type);
    int GetBoardStripButtonTypeA(int board, const char* strip, int button, COBSDKStringT<char>& type);
    int GetBoardIsTiledModeOn(int board, bool& on);
    int GetBoardOrientAllow80Point(int board, bool& allowed);
    int GetBoardIntSetting(_OBSDK_BOARD_INT_SETTING setting, int board, unsigned int& value);
    int GetLogFilePathW(COBSDKStringT<wchar_t>& path);
    int GetLogFilePathA(COBSDKStringT<char>& path);
    int GetTraceFlags(unsigned int& flags);
    int FendraGetValue(_OBSDK_FENDRA_GET_TYPE type, int board, int& value);
    int GetEnableUsageMonitor(int& value);
    int GetUsageMonitorFileNameW(COBSDKStringT<wchar_t>& name);
    int GetUsageMonitorFileNameA(COBSDKStringT<char>& name);
    int GetBoardStripButtonPropertiesW(int board, const wchar_t* strip, int button,
                                       COBSDKStringT<wchar_t>& properties);
    int GetBoardStripButtonPropertiesA(int board, const char* strip, int button, COBSDKStringT<char>& properties);
    int CreateRemoteBoard(unsigned int& board);
    int GetUsageMetric(_OBSDK_USAGE_METRIC metric, double& value);
    int GetBoardDevicePathW(int board, COBSDKStringT<wchar_t>& path);
    int GetBoardDevicePathA(int board, COBSDKStringT<char>& path);
    int GetBoardSerialNumberW(int board, COBSDKStringT<wchar_t>& number);
    int GetBoardSerialNumberA(int board, COBSDKStringT<char>& number);
    int GetBoardTiledModeTileCount(int board, int& count);
    int GetBoardTiledModeTileRect(int board, int tile, int& left, int& top, int& right, int& bottom);
    int GetBoardDoubleSetting(_OBSDK_GET_BOARD_DOUBLE_SETTING setting, int board, double& value);
    int GetBoardCalibrationRectangle(int board, int& left, int& top, int& right, int& bottom);

    // --- Dispatch ---------------------------------------------------------------
    int CreateJumpTable();
    void DestroyJumpTable();
    // Id 222: sends the registrations again after a connection made by
    // discovery.
    int ProcessReregisterWithServer(int messageId, MessageBufferIntf* message);
    // The input and status events: each decodes its message and tells the
    // version-2 handler of its kind, then every version-3 handler in order.
    // A message of another id, or one that does not decode, does nothing.
    int ProcessOnXY(int messageId, MessageBufferIntf* message);
    int ProcessOnTool(int messageId, MessageBufferIntf* message);
    int ProcessOnButton(int messageId, MessageBufferIntf* message);
    int ProcessOnXYNonProj(int messageId, MessageBufferIntf* message);
    int ProcessBoardSettingsChange(int messageId, MessageBufferIntf* message);
    int ProcessOnXMLAnnot(int messageId, MessageBufferIntf* message);
    int ProcessToolChangeXML(int messageId, MessageBufferIntf* message);
    int ProcessKestroTrackerData(int messageId, MessageBufferIntf* message);
    int ProcessKestroRawWidthHeight(int messageId, MessageBufferIntf* message);
    int ProcessKestroAspectDelta(int messageId, MessageBufferIntf* message);
    int ProcessOnXYRaw(int messageId, MessageBufferIntf* message);
    int ProcessOnXYToWnd(int messageId, MessageBufferIntf* message);
    int ProcessKestroMultiPointerMode(int messageId, MessageBufferIntf* message);
    int ProcessMouseStateChange(int messageId, MessageBufferIntf* message);
    int ProcessRawDataMessage(int messageId, MessageBufferIntf* message);
    int ProcessMultiPointContact(int messageId, MessageBufferIntf* message);
    int ProcessSendGestureEvent(int messageId, MessageBufferIntf* message);
    int ProcessKestroCameraPositions(int messageId, MessageBufferIntf* message);
    int ProcessOnBoardCapabilities(int messageId, MessageBufferIntf* message);
    // Board settings, diagnostics and test events.
    int ProcessKestroCalibrateGotoNextPt(int messageId, MessageBufferIntf* message);
    int ProcessCalibrateTargetColorChange(int messageId, MessageBufferIntf* message);
    int ProcessKestroCameraEnumerationState(int messageId, MessageBufferIntf* message);
    int ProcessKestro3CameraSupportMode(int messageId, MessageBufferIntf* message);
    int ProcessOnNWCalibrationStarted(int messageId, MessageBufferIntf* message);
    int ProcessOnNWCalibrationCanceled(int messageId, MessageBufferIntf* message);
    int ProcessOnNWCalibrationFinished(int messageId, MessageBufferIntf* message);
    int ProcessOnNWCalibrationStatus(int messageId, MessageBufferIntf* message);
    int ProcessErrorLogChanged(int messageId, MessageBufferIntf* message);
    int ProcessBatteryStateUpdate(int messageId, MessageBufferIntf* message);
    int ProcessStylusTipStateUpdate(int messageId, MessageBufferIntf* message);
    int ProcessRightClickBubble(int messageId, MessageBufferIntf* message);
    int ProcessSpearStateUpdate(int messageId, MessageBufferIntf* message);
    int ProcessPenTrayExists(int messageId, MessageBufferIntf* message);
    int ProcessBubbleNotification(int messageId, MessageBufferIntf* message);
    int ProcessQuillonBatteryStatus(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWFlashCompletedPercentage(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWFlashTotalPercentage(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWFlashResult(int messageId, MessageBufferIntf* message);
    int ProcessKestroAllAliveCams(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWFlashWizardResult(int messageId, MessageBufferIntf* message);
    int ProcessKestroDeviceTargetSector(int messageId, MessageBufferIntf* message);
    int ProcessRowDelay(int messageId, MessageBufferIntf* message);
    int ProcessFrameDelay(int messageId, MessageBufferIntf* message);
    int ProcessStartCol(int messageId, MessageBufferIntf* message);
    int ProcessStartRow(int messageId, MessageBufferIntf* message);
    int ProcessAtodGain(int messageId, MessageBufferIntf* message);
    int ProcessIntegration(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWVersions(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWUpgradeInfo(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWChecksums(int messageId, MessageBufferIntf* message);
    int ProcessFendraFWVersions(int messageId, MessageBufferIntf* message);
    int ProcessFendraFWChecksums(int messageId, MessageBufferIntf* message);
    int ProcessFendraPresent(int messageId, MessageBufferIntf* message);
    int ProcessFendraCheckUpgrade(int messageId, MessageBufferIntf* message);
    int ProcessFendraFlashPecntage(int messageId, MessageBufferIntf* message);
    int ProcessFendraFlashStep(int messageId, MessageBufferIntf* message);
    int ProcessFendraFlashError(int messageId, MessageBufferIntf* message);
    int ProcessFendraButtonEvent(int messageId, MessageBufferIntf* message);
    int ProcessFendraQueryResult(int messageId, MessageBufferIntf* message);
    int ProcessDeviceCheckUpgrade(int messageId, MessageBufferIntf* message);
    int ProcessDeviceFlashPecntage(int messageId, MessageBufferIntf* message);
    int ProcessDeviceFlashStep(int messageId, MessageBufferIntf* message);
    int ProcessDeviceFlashError(int messageId, MessageBufferIntf* message);
    int ProcessBoardTest(int messageId, MessageBufferIntf* message);
    int ProcessBringUpAcetate(int messageId, MessageBufferIntf* message);
    int ProcessBoardMute(int messageId, MessageBufferIntf* message);
    int ProcessOnNWCalibrationPointQuery(int messageId, MessageBufferIntf* message);
    int ProcessGetHardwareParameter(int messageId, MessageBufferIntf* message);
    int ProcessGetIntHardwareParameter(int messageId, MessageBufferIntf* message);
    int ProcessKestroViewData(int messageId, MessageBufferIntf* message);
    int ProcessKestroCalibrationData(int messageId, MessageBufferIntf* message);
    int ProcessKestroFWFlashWizardFileName(int messageId, MessageBufferIntf* message);
    int ProcessKestroSerialNums(int messageId, MessageBufferIntf* message);
    int ProcessDeviceHardwareVerson(int messageId, MessageBufferIntf* message);
    int ProcessFirmwareChecksums(int messageId, MessageBufferIntf* message);
    // The handler the table holds for the id, or null.
    MessageHandler GetJumpTableEntry(int messageId) const;
    int GetJumpTableLength() const { return m_jumpTableLength; }

protected:
    // Ends the service of the core once: no handler is called, the search
    // and the connection end and the queue is emptied. An extended core
    // calls it first in its destructor, before its own state goes.
    void StopServing();
    // For cores that extend the client: a handler at an id, the table grown
    // to hold it.
    void SetJumpTableEntry(int messageId, MessageHandler handler);
    // Steps of the renewal on message 222 that an extended core adds: right
    // after the multi-point contact subscription, and at the very end.
    virtual void RenewAfterContactSubscription() {}
    virtual void RenewLastRegistrations() {}
    COBSDK2EventHandler* GetOBSDK2EventHandler() const { return m_obsdk2EventHandler; }
    COBSDK2AdvancedEventHandler* GetOBSDK2AdvancedEventHandler() const { return m_obsdk2AdvancedEventHandler; }
    COBSDK2BoardSettingsEventHandler* GetOBSDK2BoardSettingsEventHandler() const
    {
        return m_obsdk2BoardSettingsEventHandler;
    }
    COBSDK3MessageReceivedEventHandler* GetOBSDK3MessageReceivedEventHandler() const
    {
        return m_messageReceivedHandler;
    }
    const std::vector<COBSDK3AdvancedEventHandler*>& GetOBSDK3AdvancedEventHandlers() const
    {
        return m_obsdk3AdvancedEventHandlers;
    }
    const std::vector<COBSDK3BoardSettingsEventHandler*>& GetOBSDK3BoardSettingsEventHandlers() const
    {
        return m_obsdk3BoardSettingsEventHandlers;
    }
    void Transmit(MessageIntf* message);
    // Sends the request and waits: 0 with the answer read into response,
    // -2 without an answer, -1 when it does not read.
    int Ask(MessageIntf* request, MessageIntf* response);
    // Drains the queue on the application's GUI thread, through its event
    // loop; at once where there is no GUI thread or when already on it.
    void ProcessDataOnApplicationThread();
    // Checks the connection, then sends the message that make creates.
    template <class Make> int SendCommand(Make make);

private:
    struct ProcessEntry
    {
        unsigned long processId;
        bool flag;
    };
    struct ToolXML
    {
        int board;
        std::unique_ptr<wchar_t[]> xml;
    };

    // A socket to the service at the port whose owner may speak for it,
    // added to the manager.
    bool ConnectClient(unsigned short port);
    // Starts the background search unless the core is going.
    void StartDiscovery(uint32_t firstDelayMs);
    // Takes the search threads out under the connection lock; they are
    // joined outside it.
    void TakeFinders(std::unique_ptr<COBSDKServiceSearch>* discovery, std::unique_ptr<CWinServerFinder>* fallback);
    // A request of ints (none: an empty request) answered by count ints.
    int AskInts(int32_t requestId, std::initializer_list<int> arguments, int count, int32_t* answers);
    // A request of ints answered by a text; checks the connection.
    int AskText(int32_t requestId, std::initializer_list<int> arguments, COBSDKStringT<wchar_t>& text);
    template <typename Char>
    int AskTextAs(int32_t requestId, std::initializer_list<int> arguments, COBSDKStringT<Char>& text);
    // A request of ints answered by a text, read in the locale's encoding.
    int AskNarrowText(int32_t requestId, std::initializer_list<int> arguments, COBSDKStringT<char>& text);
    // A request of ints answered by four ints; checks the connection.
    int AskFourInts(int32_t requestId, std::initializer_list<int> arguments, int& first, int& second, int& third,
                    int& fourth);
    // A variable-data request answered by one wide text.
    int AskDataText(int32_t requestId, const CVariableData& arguments, COBSDKStringT<wchar_t>& text);
    // A request of ints answered by one int, handed to write; checks the
    // connection.
    template <class Write> int AskOneInt(int32_t requestId, std::initializer_list<int> arguments, Write write)
    {
        if (!IsConnected())
            return OBSDK_RESULT_NOT_CONNECTED;
        int32_t answer = 0;
        const int result = AskInts(requestId, arguments, 1, &answer);
        if (result == OBSDK_RESULT_OK)
            write(answer);
        return result;
    }
    void NotifyBoardStatusChange();
    // Writes the board's record under the settings lock, marks bit as its
    // only change (every other record's mask cleared) and sends the list.
    template <class Write> void ChangeBoardSettings(int board, int32_t bit, Write write);
    // A getter of one field that needs the connection.
    template <class Read> int ReadConnectedBoard(int board, Read read);
    void ReplayWindows();

    static COBSDKInternal* m_pSingleInstance;
    static int m_iRefCount;

    // Version-2 handler slots and the message-received handler.
    std::atomic<COBSDK2EventHandler*> m_obsdk2EventHandler{nullptr};
    std::atomic<COBSDK2AdvancedEventHandler*> m_obsdk2AdvancedEventHandler{nullptr};
    std::atomic<COBSDK2BoardSettingsEventHandler*> m_obsdk2BoardSettingsEventHandler{nullptr};
    std::atomic<COBSDK2DiagEventHandler*> m_obsdk2DiagEventHandler{nullptr};
    std::atomic<COBSDK2TestEventHandler*> m_obsdk2TestEventHandler{nullptr};
    std::atomic<COBSDK3MessageReceivedEventHandler*> m_messageReceivedHandler{nullptr};
    // Version-3 handler lists.
    std::vector<COBSDK3EventHandler*> m_obsdk3EventHandlers;
    std::vector<COBSDK3AdvancedEventHandler*> m_obsdk3AdvancedEventHandlers;
    std::vector<COBSDK3BoardSettingsEventHandler*> m_obsdk3BoardSettingsEventHandlers;
    std::vector<COBSDK3DiagEventHandler*> m_obsdk3DiagEventHandlers;
    std::vector<COBSDK3TestEventHandler*> m_obsdk3TestEventHandlers;

    // Held while the core lives, so that a drain posted to the GUI thread
    // finds out whether the core is still there. Read and let go only with
    // std::atomic_load and std::atomic_store: the messaging threads copy it
    // while the GUI thread stops the core.
    std::shared_ptr<COBSDKInternal*> m_alive{std::make_shared<COBSDKInternal*>(this)};

    MessageHandler* m_jumpTable = nullptr;
    int m_jumpTableLength = 0;

    CSmartPointer<ConnectedObjectIntf> m_clientObject;
    std::atomic<uint32_t> m_primaryWindow{0};
    bool m_orientAttached = false;
    std::atomic<bool> m_firstUpdateDone{false};
    // When the unanswered first update was last tried (steady clock, ms);
    // kNeverTried lets the next query try at once.
    static constexpr int64_t kNeverTried = INT64_MIN;
    std::atomic<int64_t> m_firstUpdateTriedAt{kNeverTried};
    std::atomic<bool> m_shuttingDown{false};
    bool m_useMulticastDiscovery = true;
    const char* m_address = nullptr;

    CSCriticalSection m_registrationLock;
    std::list<CRegWnd> m_registeredWindows;
    std::list<ProcessEntry> m_processes;

    CSCriticalSection m_queueLock;
    std::deque<CSmartPointer<MessageBufferIntf>> m_incoming;

    std::list<tagOBSDK_TOOL> m_tools;
    CSCriticalSection m_boardSettingsLock;
    OBSDKBoardSettingsList m_boardSettings;

    CSCriticalSection m_connectionLock;
    std::unique_ptr<COBSDKServiceSearch> m_discovery;
    std::unique_ptr<CWinServerFinder> m_fallbackFinder;

    COBSDKWnd m_xyDestination;
    std::list<ToolXML> m_toolXML;
    std::unique_ptr<char[]> m_toolXMLNarrow;
    std::atomic<int> m_toolChangeType{0};
    std::atomic<bool> m_multiPointContacts{false};
    std::atomic<bool> m_markerApp{false};
    std::atomic<bool> m_dataMonitor{false};

    COBSDKWnd m_orientWindow;
    bool m_orientFlag = false;
    std::unique_ptr<COBSDKWnd[]> m_attachedWindows;
    int m_attachedWindowCount = 0;
};

// Shared by the command units: -3 unconnected (nothing made or sent),
// else the message is made, handed on and released, and 0.
template <class Make> int COBSDKInternal::SendCommand(Make make)
{
    if (!IsConnected())
        return OBSDK_RESULT_NOT_CONNECTED;
    CSmartPointer<MessageIntf> message;
    make(&message);
    Transmit(message);
    return OBSDK_RESULT_OK;
}

