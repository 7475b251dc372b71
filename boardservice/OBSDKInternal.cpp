#include "OBSDKInternal.h"

#include "ConnectionManager.h"
#include "EmptyMessage.h"
#include "ErrorLogger.h"
#include "ExceptionBase.h"
#include "MessageUtils.h"
#include "OBSDK2.h"
#include "OBSDK3.h"
#include "OBSDKClientObject.h"
#include "OBSDKMessageIds.h"
#include "OBSDKServiceSearch.h"
#include "PeerCredentials.h"
#include "SocketBase.h"
#include "StringUtils.h"

#include <QCoreApplication>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

// The service fixes this value; the client only compares it.
const unsigned char COBSDKInternal::OBSDKGUID[16] = {0x4F, 0x42, 0x53, 0x44, 0x4B, 0x32, 0x2D, 0x42,
                                                     0x6F, 0x61, 0x72, 0x64, 0x53, 0x76, 0x63, 0x01};

CConnectionManager* pConnManager_G = nullptr;
int iCMRefCount_G = 0;
CSCriticalSection CSCM_G;

COBSDKInternal* COBSDKInternal::m_pSingleInstance = nullptr;
namespace
{
COBSDKInternal::SingleInstanceFactory g_singleInstanceFactory = nullptr;
}
int COBSDKInternal::m_iRefCount = 0;

namespace {

// Where the fallback finder would look; nothing records the port there on
// this platform.
const wchar_t kServiceWindowName[] = L"OBSDKServiceWindow";
const wchar_t kDriversKeyPath[] = L"Software\\Orvel Technologies\\Board Drivers";
const wchar_t kSoftwareKeyPath[] = L"Software\\Orvel Technologies\\Board Software";
const wchar_t kPortValueName[] = L"ServicePort";

std::mutex& SingleInstanceLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<uint32_t> g_requestTimeout{COBSDKInternal::REQUEST_TIMEOUT_IN_MILLIS};

// The GUI thread must not wait for the service: its first search is left
// to the background.
bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

template <class Handler> void RemoveAll(std::vector<Handler*>& handlers, Handler* handler)
{
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
}

} // namespace

COBSDKInternal* COBSDKInternal::CreateSingleInstance(int registrationId)
{
    std::lock_guard<std::mutex> lock(SingleInstanceLock());
    if (m_pSingleInstance) {
        ++m_iRefCount;
        return m_pSingleInstance;
    }
    m_pSingleInstance = g_singleInstanceFactory ? g_singleInstanceFactory(registrationId)
                                                : new COBSDKInternal(registrationId);
    m_iRefCount = 1;
    return m_pSingleInstance;
}

void COBSDKInternal::SetSingleInstanceFactory(SingleInstanceFactory factory)
{
    std::lock_guard<std::mutex> lock(SingleInstanceLock());
    g_singleInstanceFactory = factory;
}

void COBSDKInternal::ReleaseSingleInstance()
{
    COBSDKInternal* last = nullptr;
    {
        std::lock_guard<std::mutex> lock(SingleInstanceLock());
        if (!m_pSingleInstance)
            return;
        if (--m_iRefCount <= 0) {
            last = m_pSingleInstance;
            m_pSingleInstance = nullptr;
            m_iRefCount = 0;
        }
    }
    delete last;
}

void COBSDKInternal::SetRequestTimeout(uint32_t milliseconds)
{
    g_requestTimeout = milliseconds;
}

uint32_t COBSDKInternal::GetRequestTimeout()
{
    return g_requestTimeout;
}

COBSDKInternal::COBSDKInternal(int registrationId)
{
    m_useMulticastDiscovery = !CWinServerFinder::UseWinServerFinder();
    CreateJumpTable();
    COBSDKClientObject::Create(&m_clientObject, this, registrationId);

    CCriticalSectionProtectScope scope(&CSCM_G);
    if (!pConnManager_G)
        pConnManager_G = new CConnectionManager;
    ++iCMRefCount_G;
    m_address = CWinServerFinder::GetClientIPAddressAsString();
    if (!m_address || !*m_address)
        m_address = CSocketBase::LOCALHOST_ADDRESS;

    unsigned short port = 0;
    if (m_useMulticastDiscovery && !OnGuiThread()) {
        try {
            port = CServerFinder::FindServerPort(m_address, OBSDKGUID, FIND_SERVICE_TIMEOUT_IN_MILLIS);
        } catch (CExceptionBase& error) {
            error.PrintDebugTrace();
            m_useMulticastDiscovery = false;
        }
    }
    if (port == 0)
        port = CWinServerFinder::FindServerPort(kServiceWindowName, kDriversKeyPath, kPortValueName, true);
    if (port == 0)
        port = CWinServerFinder::FindServerPort(kServiceWindowName, kSoftwareKeyPath, kPortValueName, true);
    if (port == 0) {
        StartDiscovery(0);
        return;
    }
    // No replay follows: nothing can have been registered yet. A failed
    // attempt is tried again by the search, after a wait.
    if (!ConnectClient(port))
        StartDiscovery(COBSDKServiceSearch::FIRST_RETRY_IN_MILLIS);
}

COBSDKInternal::~COBSDKInternal()
{
    StopServing();
    CCriticalSectionProtectScope scope(&CSCM_G);
    if (--iCMRefCount_G <= 0) {
        delete pConnManager_G;
        pConnManager_G = nullptr;
        iCMRefCount_G = 0;
    }
    DestroyJumpTable();
    ClearToolXMLList();
    m_clientObject = nullptr;
}

void COBSDKInternal::StopServing()
{
    if (m_shuttingDown.exchange(true))
        return;
    // The messaging threads read it while this thread lets it go.
    std::atomic_store(&m_alive, std::shared_ptr<COBSDKInternal*>());
    m_obsdk2EventHandler = nullptr;
    m_obsdk2AdvancedEventHandler = nullptr;
    m_obsdk2BoardSettingsEventHandler = nullptr;
    m_obsdk2DiagEventHandler = nullptr;
    m_obsdk2TestEventHandler = nullptr;
    m_messageReceivedHandler = nullptr;
    m_obsdk3EventHandlers.clear();
    m_obsdk3AdvancedEventHandlers.clear();
    m_obsdk3BoardSettingsEventHandlers.clear();
    m_obsdk3DiagEventHandlers.clear();
    m_obsdk3TestEventHandlers.clear();
    m_primaryWindow = 0;

    SendFlushMessage();
    {
        CCriticalSectionProtectScope scope(&m_registrationLock);
        m_registeredWindows.clear();
    }
    m_attachedWindows.reset();
    m_attachedWindowCount = 0;
    {
        std::unique_ptr<COBSDKServiceSearch> discovery;
        std::unique_ptr<CWinServerFinder> fallback;
        TakeFinders(&discovery, &fallback);
    }

    {
        CCriticalSectionProtectScope scope(&CSCM_G);
        if (pConnManager_G)
            pConnManager_G->RemoveConnection(m_clientObject);
    }
    if (auto* client = dynamic_cast<COBSDKClientObject*>(m_clientObject.Get()))
        client->DisconnectFromOBSDKInternal();
    CCriticalSectionProtectScope queue(&m_queueLock);
    m_incoming.clear();
}

// --- Connection ---------------------------------------------------------------

bool COBSDKInternal::IsConnected()
{
    return m_clientObject && m_clientObject->IsConnected();
}

bool COBSDKInternal::IsTrustedServiceOwner(uid_t owner, uid_t us)
{
    return owner == 0 || owner == us;
}

bool COBSDKInternal::ConnectClient(unsigned short port)
{
    CConnectionManager* manager = pConnManager_G;
    CSmartPointer<MessagingSocketIntf> socket;
    if (!manager || !manager->ConnectClientSocket(m_address, port, OBSDKGUID, true, &socket))
        return false;
    // Any local program can answer discovery with the service's public
    // identifier; only the system's or our own is taken for the service.
    uid_t owner = 0;
    if (!CPeerCredentials::GetPeerOwner(socket->GetNativeSocket(), &owner) ||
        !IsTrustedServiceOwner(owner, geteuid())) {
        LogError("COBSDKInternal: The board service at port %u belongs to another user.", port);
        return false;
    }
    // A connection's thread that cannot be started fails the connection,
    // not the caller.
    try {
        return manager->AddConnection(m_clientObject, socket);
    } catch (CExceptionBase& error) {
        error.PrintDebugTrace();
        return false;
    }
}

void COBSDKInternal::OnServerPortFound(unsigned short port)
{
    ConnectToServer(port);
}

void COBSDKInternal::OnWinServerPortFound(unsigned short port)
{
    ConnectToServer(port);
}

bool COBSDKInternal::ConnectToServer(unsigned short port)
{
    if (port == 0 || !pConnManager_G || !ConnectClient(port))
        return false;
    // What was registered before this connection is sent again on the
    // application's thread, through the queue like a message of the service.
    CSmartPointer<MessageIntf> notice;
    CEmptyMessage::Create(&notice, OBSDK_MSG_REREGISTER_WITH_SERVER);
    CSmartPointer<MessageBufferIntf> buffer;
    notice->Serialize(&buffer);
    OnMessageReceived(buffer);
    return true;
}

void COBSDKInternal::StartDiscovery(uint32_t firstDelayMs)
{
    CCriticalSectionProtectScope scope(&m_connectionLock);
    if (m_shuttingDown || m_discovery || m_fallbackFinder)
        return;
    if (m_useMulticastDiscovery) {
        try {
            m_discovery.reset(new COBSDKServiceSearch(this, m_address, firstDelayMs));
            m_discovery->Start();
            return;
        } catch (CExceptionBase& error) {
            error.PrintDebugTrace();
            m_discovery.reset();
            m_useMulticastDiscovery = false;
        }
    }
    StartWinServerFinder();
}

void COBSDKInternal::StartWinServerFinder()
{
    CCriticalSectionProtectScope scope(&m_connectionLock);
    if (m_fallbackFinder)
        return;
    const wchar_t* keyPaths[] = {kDriversKeyPath, kSoftwareKeyPath};
    m_fallbackFinder.reset(new CWinServerFinder(this, kServiceWindowName, keyPaths, 2, kPortValueName, true));
    m_fallbackFinder->Start();
}

void COBSDKInternal::TakeFinders(std::unique_ptr<COBSDKServiceSearch>* discovery,
                                 std::unique_ptr<CWinServerFinder>* fallback)
{
    CCriticalSectionProtectScope scope(&m_connectionLock);
    *discovery = std::move(m_discovery);
    *fallback = std::move(m_fallbackFinder);
}

void COBSDKInternal::OnDisconnected()
{
    bool onSearchThread = false;
    {
        std::unique_ptr<COBSDKServiceSearch> discovery;
        std::unique_ptr<CWinServerFinder> fallback;
        {
            CCriticalSectionProtectScope scope(&m_connectionLock);
            // A connection that the search could not complete: the search
            // goes on by itself.
            onSearchThread = m_discovery && m_discovery->IsSearchThread();
        }
        if (!onSearchThread)
            TakeFinders(&discovery, &fallback);
    }
    if (!onSearchThread)
        StartDiscovery(0);
    m_firstUpdateDone = false;
    m_firstUpdateTriedAt = kNeverTried;
    CCriticalSectionProtectScope scope(&m_boardSettingsLock);
    m_boardSettings.clear();
}

// --- Incoming messages ----------------------------------------------------------

void COBSDKInternal::OnMessageReceived(MessageBufferIntf* message)
{
    QueueData(message);
    if (m_primaryWindow == 0) {
        if (COBSDK3MessageReceivedEventHandler* handler = m_messageReceivedHandler) {
            handler->OnMessageReceived();
            return;
        }
        ProcessDataOnApplicationThread();
        return;
    }
    // With a window but no handler the messages wait for ProcessData.
    COBSDK2EventHandler* handler = m_obsdk2EventHandler;
    if (handler && !handler->OnOBSDK2MessageReceived())
        ProcessDataOnApplicationThread();
}

void COBSDKInternal::ProcessDataOnApplicationThread()
{
    // The handlers, the tool lists and the recorded settings have no lock:
    // in a program with a GUI thread only that thread may dispatch.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || OnGuiThread()) {
        ProcessData(-1);
        return;
    }
    std::weak_ptr<COBSDKInternal*> alive = std::atomic_load(&m_alive);
    QMetaObject::invokeMethod(
        application,
        [alive] {
            if (std::shared_ptr<COBSDKInternal*> core = alive.lock())
                (*core)->ProcessData(-1);
        },
        Qt::QueuedConnection);
}

void COBSDKInternal::QueueData(MessageBufferIntf* message)
{
    CCriticalSectionProtectScope scope(&m_queueLock);
    // An application that stopped taking its messages does not make the
    // queue grow without end.
    if (static_cast<int>(m_incoming.size()) > MAX_QUEUED_MESSAGES)
        m_incoming.clear();
    m_incoming.emplace_back(message);
}

int COBSDKInternal::ProcessData(int count)
{
    if (count == 0)
        return 0;
    CSmartPointer<MessageBufferIntf> message;
    for (;;) {
        int remaining = 0;
        {
            CCriticalSectionProtectScope scope(&m_queueLock);
            if (m_incoming.empty())
                return 0;
            message = m_incoming.front();
            m_incoming.pop_front();
            remaining = static_cast<int>(m_incoming.size());
            if (count > 0)
                --count;
        }
        const int32_t id = CMessageUtils::DecodeMessageID(message);
        if (id >= 0 && id < m_jumpTableLength && m_jumpTable[id])
            (this->*m_jumpTable[id])(id, message);
        if (count == 0)
            return remaining;
    }
}

int COBSDKInternal::QueuedMessageCount()
{
    CCriticalSectionProtectScope scope(&m_queueLock);
    return static_cast<int>(m_incoming.size());
}

// --- Event handlers -------------------------------------------------------------

void COBSDKInternal::SetOBSDK2EventHandler(COBSDK2EventHandler* handler)
{
    m_obsdk2EventHandler = handler;
}

void COBSDKInternal::SetOBSDK2AdvancedEventHandler(COBSDK2AdvancedEventHandler* handler)
{
    m_obsdk2AdvancedEventHandler = handler;
}

void COBSDKInternal::SetOBSDK2BoardSettingsEventHandler(COBSDK2BoardSettingsEventHandler* handler)
{
    m_obsdk2BoardSettingsEventHandler = handler;
}

void COBSDKInternal::SetOBSDK2DiagEventHandler(COBSDK2DiagEventHandler* handler)
{
    m_obsdk2DiagEventHandler = handler;
}

void COBSDKInternal::SetOBSDK2TestEventHandler(COBSDK2TestEventHandler* handler)
{
    m_obsdk2TestEventHandler = handler;
}

int COBSDKInternal::SetOBSDK3MessageReceivedEventHandler(COBSDK3MessageReceivedEventHandler* handler)
{
    m_messageReceivedHandler = handler;
    return 0;
}

int COBSDKInternal::AddOBSDK3EventHandler(COBSDK3EventHandler* handler)
{
    m_obsdk3EventHandlers.push_back(handler);
    return 0;
}

int COBSDKInternal::AddOBSDK3AdvancedEventHandler(COBSDK3AdvancedEventHandler* handler)
{
    m_obsdk3AdvancedEventHandlers.push_back(handler);
    return 0;
}

int COBSDKInternal::AddOBSDK3BoardSettingsEventHandler(COBSDK3BoardSettingsEventHandler* handler)
{
    m_obsdk3BoardSettingsEventHandlers.push_back(handler);
    return 0;
}

int COBSDKInternal::AddOBSDK3DiagEventHandler(COBSDK3DiagEventHandler* handler)
{
    m_obsdk3DiagEventHandlers.push_back(handler);
    return 0;
}

int COBSDKInternal::AddOBSDK3TestEventHandler(COBSDK3TestEventHandler* handler)
{
    m_obsdk3TestEventHandlers.push_back(handler);
    return 0;
}

int COBSDKInternal::RemoveOBSDK3EventHandler(COBSDK3EventHandler* handler)
{
    RemoveAll(m_obsdk3EventHandlers, handler);
    return 0;
}

int COBSDKInternal::RemoveOBSDK3AdvancedEventHandler(COBSDK3AdvancedEventHandler* handler)
{
    RemoveAll(m_obsdk3AdvancedEventHandlers, handler);
    return 0;
}

int COBSDKInternal::RemoveOBSDK3BoardSettingsEventHandler(COBSDK3BoardSettingsEventHandler* handler)
{
    RemoveAll(m_obsdk3BoardSettingsEventHandlers, handler);
    return 0;
}

int COBSDKInternal::RemoveOBSDK3DiagEventHandler(COBSDK3DiagEventHandler* handler)
{
    RemoveAll(m_obsdk3DiagEventHandlers, handler);
    return 0;
}

int COBSDKInternal::RemoveOBSDK3TestEventHandler(COBSDK3TestEventHandler* handler)
{
    RemoveAll(m_obsdk3TestEventHandlers, handler);
    return 0;
}

void COBSDKInternal::NotifyBoardStatusChange()
{
    if (COBSDK2EventHandler* handler = m_obsdk2EventHandler)
        handler->OnOBSDKBoardStatusChange();
    for (COBSDK3EventHandler* handler : m_obsdk3EventHandlers)
        handler->OnOBSDKBoardStatusChange();
}

// --- Caches ---------------------------------------------------------------------

tagOBSDK_TOOL COBSDKInternal::FindOBSDKTool(int board)
{
    tagOBSDK_TOOL found{board, 0, 1, 0, 0, 1.0f, 0.0f};
    for (const tagOBSDK_TOOL& tool : m_tools)
        if (tool.boardNumber == (board & 0xFF))
            found = tool;
    return found;
}

void COBSDKInternal::AddToolXMLW(int board, const wchar_t* xml)
{
    auto copy = [xml]() -> std::unique_ptr<wchar_t[]> {
        if (!xml)
            return nullptr;
        std::unique_ptr<wchar_t[]> text(new wchar_t[StringLenW(xml) + 1]);
        StringCopyW(text.get(), xml);
        return text;
    };
    bool found = false;
    for (ToolXML& entry : m_toolXML) {
        if (entry.board != board)
            continue;
        entry.xml = copy();
        found = true;
    }
    if (!found)
        m_toolXML.push_back(ToolXML{board, copy()});
}

void COBSDKInternal::AddToolXMLA(int board, const char* xml)
{
    wchar_t* wide = nullptr;
    MultiByteToUnicode(xml, &wide);
    AddToolXMLW(board, wide);
    delete[] wide;
}

void COBSDKInternal::ClearToolXMLList()
{
    m_toolXML.clear();
}

void COBSDKInternal::CheckForFirstUpdate()
{
    if (m_firstUpdateDone)
        return;
    // A silent service would otherwise hold every board query on the GUI
    // thread for a whole request wait.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const int64_t interval = 3 * static_cast<int64_t>(GetRequestTimeout());
    const int64_t tried = m_firstUpdateTriedAt;
    if (tried != kNeverTried && now - tried < interval)
        return;
    m_firstUpdateTriedAt = now;
    SendRequestBoardStatusUpdate();
}

tagOBSDK_BOARD_SETTINGS COBSDKInternal::FindOBSDKBoardSettings(int board)
{
    tagOBSDK_BOARD_SETTINGS found{};
    found.boardNumber = board;
    found.modelNumber = 133;
    found.status = static_cast<OB_BOARD_STATUS>(4);
    found.isProjected = true;
    CheckForFirstUpdate();
    CCriticalSectionProtectScope scope(&m_boardSettingsLock);
    for (const tagOBSDK_BOARD_SETTINGS& settings : m_boardSettings) {
        if (settings.boardNumber == board)
            return settings;
    }
    return found;
}

// --- Dispatch -------------------------------------------------------------------

int COBSDKInternal::CreateJumpTable()
{
    DestroyJumpTable();
    m_jumpTableLength = JUMP_TABLE_LENGTH;
    m_jumpTable = new MessageHandler[m_jumpTableLength]();
    auto place = [this](int32_t id, MessageHandler handler) {
        if (id < m_jumpTableLength)
            m_jumpTable[id] = handler;
    };
    place(10, &COBSDKInternal::ProcessOnXY);
    place(11, &COBSDKInternal::ProcessOnTool);
    place(12, &COBSDKInternal::ProcessOnButton);
    place(13, &COBSDKInternal::ProcessOnXYNonProj);
    place(15, &COBSDKInternal::ProcessBoardSettingsChange);
    place(20, &COBSDKInternal::ProcessOnXMLAnnot);
    place(25, &COBSDKInternal::ProcessToolChangeXML);
    place(57, &COBSDKInternal::ProcessKestroTrackerData);
    place(58, &COBSDKInternal::ProcessKestroRawWidthHeight);
    place(59, &COBSDKInternal::ProcessKestroAspectDelta);
    place(93, &COBSDKInternal::ProcessOnXYRaw);
    place(118, &COBSDKInternal::ProcessOnXYToWnd);
    place(129, &COBSDKInternal::ProcessKestroMultiPointerMode);
    place(160, &COBSDKInternal::ProcessMouseStateChange);
    place(162, &COBSDKInternal::ProcessRawDataMessage);
    place(OBSDK_MSG_REREGISTER_WITH_SERVER, &COBSDKInternal::ProcessReregisterWithServer);
    place(285, &COBSDKInternal::ProcessMultiPointContact);
    place(296, &COBSDKInternal::ProcessSendGestureEvent);
    place(298, &COBSDKInternal::ProcessKestroCameraPositions);
    place(104, &COBSDKInternal::ProcessKestroCalibrateGotoNextPt);
    place(314, &COBSDKInternal::ProcessCalibrateTargetColorChange);
    place(107, &COBSDKInternal::ProcessKestroCameraEnumerationState);
    place(112, &COBSDKInternal::ProcessKestro3CameraSupportMode);
    place(309, &COBSDKInternal::ProcessOnNWCalibrationStarted);
    place(310, &COBSDKInternal::ProcessOnNWCalibrationCanceled);
    place(311, &COBSDKInternal::ProcessOnNWCalibrationFinished);
    place(312, &COBSDKInternal::ProcessOnNWCalibrationStatus);
    place(79, &COBSDKInternal::ProcessErrorLogChanged);
    place(163, &COBSDKInternal::ProcessBatteryStateUpdate);
    place(167, &COBSDKInternal::ProcessStylusTipStateUpdate);
    place(183, &COBSDKInternal::ProcessRightClickBubble);
    place(226, &COBSDKInternal::ProcessSpearStateUpdate);
    place(261, &COBSDKInternal::ProcessPenTrayExists);
    place(269, &COBSDKInternal::ProcessBubbleNotification);
    place(279, &COBSDKInternal::ProcessQuillonBatteryStatus);
    place(61, &COBSDKInternal::ProcessKestroFWFlashCompletedPercentage);
    place(62, &COBSDKInternal::ProcessKestroFWFlashTotalPercentage);
    place(63, &COBSDKInternal::ProcessKestroFWFlashResult);
    place(123, &COBSDKInternal::ProcessKestroAllAliveCams);
    place(67, &COBSDKInternal::ProcessKestroFWFlashWizardResult);
    place(66, &COBSDKInternal::ProcessKestroDeviceTargetSector);
    place(72, &COBSDKInternal::ProcessRowDelay);
    place(73, &COBSDKInternal::ProcessFrameDelay);
    place(74, &COBSDKInternal::ProcessStartCol);
    place(75, &COBSDKInternal::ProcessStartRow);
    place(76, &COBSDKInternal::ProcessAtodGain);
    place(77, &COBSDKInternal::ProcessIntegration);
    place(83, &COBSDKInternal::ProcessKestroFWVersions);
    place(87, &COBSDKInternal::ProcessKestroFWUpgradeInfo);
    place(85, &COBSDKInternal::ProcessKestroFWChecksums);
    place(89, &COBSDKInternal::ProcessFendraFWVersions);
    place(91, &COBSDKInternal::ProcessFendraFWChecksums);
    place(131, &COBSDKInternal::ProcessFendraPresent);
    place(132, &COBSDKInternal::ProcessFendraCheckUpgrade);
    place(135, &COBSDKInternal::ProcessFendraFlashPecntage);
    place(136, &COBSDKInternal::ProcessFendraFlashStep);
    place(137, &COBSDKInternal::ProcessFendraFlashError);
    place(243, &COBSDKInternal::ProcessFendraButtonEvent);
    place(272, &COBSDKInternal::ProcessFendraQueryResult);
    place(138, &COBSDKInternal::ProcessDeviceCheckUpgrade);
    place(140, &COBSDKInternal::ProcessDeviceFlashPecntage);
    place(141, &COBSDKInternal::ProcessDeviceFlashStep);
    place(142, &COBSDKInternal::ProcessDeviceFlashError);
    place(143, &COBSDKInternal::ProcessBoardTest);
    place(117, &COBSDKInternal::ProcessBringUpAcetate);
    place(256, &COBSDKInternal::ProcessBoardMute);
    place(313, &COBSDKInternal::ProcessOnNWCalibrationPointQuery);
    place(264, &COBSDKInternal::ProcessGetHardwareParameter);
    place(315, &COBSDKInternal::ProcessGetIntHardwareParameter);
    place(69, &COBSDKInternal::ProcessKestroViewData);
    place(126, &COBSDKInternal::ProcessKestroCalibrationData);
    place(113, &COBSDKInternal::ProcessKestroFWFlashWizardFileName);
    place(81, &COBSDKInternal::ProcessKestroSerialNums);
    place(147, &COBSDKInternal::ProcessDeviceHardwareVerson);
    place(303, &COBSDKInternal::ProcessFirmwareChecksums);
    place(302, &COBSDKInternal::ProcessOnBoardCapabilities);
    return m_jumpTableLength;
}

void COBSDKInternal::DestroyJumpTable()
{
    delete[] m_jumpTable;
    m_jumpTable = nullptr;
    m_jumpTableLength = 0;
}

void COBSDKInternal::SetJumpTableEntry(int messageId, MessageHandler handler)
{
    if (messageId < 0)
        return;
    if (messageId >= m_jumpTableLength) {
        MessageHandler* grown = new MessageHandler[messageId + 1]();
        std::copy(m_jumpTable, m_jumpTable + m_jumpTableLength, grown);
        delete[] m_jumpTable;
        m_jumpTable = grown;
        m_jumpTableLength = messageId + 1;
    }
    m_jumpTable[messageId] = handler;
}

int COBSDKInternal::ProcessReregisterWithServer(int messageId, MessageBufferIntf*)
{
    if (messageId != OBSDK_MSG_REREGISTER_WITH_SERVER || m_shuttingDown)
        return 0;
    m_firstUpdateDone = false;
    m_firstUpdateTriedAt = kNeverTried;
    CheckForFirstUpdate();
    if (const int type = m_toolChangeType)
        SendToolChanges(type);
    if (m_multiPointContacts)
        SendMultiPointContacts(true);
    RenewAfterContactSubscription();
    if (m_orientAttached) {
        if (!m_orientWindow.IsEmpty())
            AttachOrient(m_orientWindow, m_orientFlag);
    } else {
        ReplayWindows();
    }
    {
        CCriticalSectionProtectScope scope(&m_registrationLock);
        for (const ProcessEntry& process : m_processes)
            AttachProcessInternal(process.processId, process.flag);
    }
    if (m_dataMonitor)
        SendRegisterDataMonitor();
    RenewLastRegistrations();
    return 0;
}

void COBSDKInternal::ReplayWindows()
{
    CCriticalSectionProtectScope scope(&m_registrationLock);
    if (m_markerApp)
        SetMarkerApp(true);
    for (CRegWnd& registered : m_registeredWindows) {
        SendRegisterProjectedWindow(registered.window, registered.flag);
        for (const CRegWnd::Choice& choice : registered.gestureSettings)
            SendGesturesInternal(registered.window, static_cast<OBSDK_GESTURE_EVENT_FLAG>(choice.flag),
                                 choice.board);
        if (registered.level != 0)
            WindowLevel(registered.window, registered.level);
        for (const CRegWnd::Choice& choice : registered.mouseSettings)
            SendMouseEventsInternal(registered.window, static_cast<OBSDK_MOUSE_EVENT_FLAG>(choice.flag),
                                    choice.board);
    }
}
