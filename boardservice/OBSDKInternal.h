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
class CVariableData;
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
    void OnMessageReceived(MessageBufferIntf* message);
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
    void AddToolXMLW(int board, const wchar_t* xml);
    void AddToolXMLA(int board, const char* xml);
    void ClearToolXMLList();
    // The board's record, or the default record (model 133, status 4,
    // projected). The first lookup after a connection asks the service.
    tagOBSDK_BOARD_SETTINGS FindOBSDKBoardSettings(int board);
    void CheckForFirstUpdate();
    COBSDKWnd GetXYDestinationWnd() const { return m_xyDestination; }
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
    void Transmit(MessageIntf* message);
    // Sends the request and waits: 0 with the answer read into response,
    // -2 without an answer, -1 when it does not read.
    int Ask(MessageIntf* request, MessageIntf* response);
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

    MessageHandler* m_jumpTable = nullptr;
    int m_jumpTableLength = 0;

    CSmartPointer<ConnectedObjectIntf> m_clientObject;
    std::atomic<uint32_t> m_primaryWindow{0};
    bool m_orientAttached = false;
    std::atomic<bool> m_firstUpdateDone{false};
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
    std::atomic<int> m_toolChangeType{0};

    COBSDKWnd m_orientWindow;
    bool m_orientFlag = false;
    std::unique_ptr<COBSDKWnd[]> m_attachedWindows;
    int m_attachedWindowCount = 0;
};
