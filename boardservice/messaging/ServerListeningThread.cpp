#include "ServerListeningThread.h"

#include "ConnectionManager.h"
#include "ErrorLogger.h"
#include "ExceptionBase.h"
#include "MessagingSocket.h"
#include "PeerCredentials.h"
#include "RegistrationMessage.h"
#include "Serializer.h"
#include "ServerSocket.h"

#include <algorithm>
#include <cstring>
#include <vector>

using Messaging::CSerializer;

CServerListeningThread::CServerListeningThread(CConnectionManager* manager) : m_manager(manager) {}

CServerListeningThread::~CServerListeningThread()
{
    StopListening();
    CCriticalSectionProtectScope scope(&m_lock);
    ClearRecordList(m_records);
    ClearRecordList(m_removed);
}

void CServerListeningThread::StopListening()
{
    Stop();
    Join();
    CCriticalSectionProtectScope scope(&m_lock);
    m_publisher.reset();
}

void CServerListeningThread::SetServerPublished(CServerBase* server, bool publish)
{
    {
        CCriticalSectionProtectScope scope(&m_lock);
        auto it = std::find_if(m_records.begin(), m_records.end(),
                               [server](const CServerRecord& record) { return record.GetServer() == server; });
        if (it == m_records.end())
            return;
        it->setPublished(publish);
    }
    // Withdrawing one server must not stop the thread that listens for all
    // of them: the rebuild removes the publisher once none is published.
    if (publish)
        Start();
    m_serversChanged.Set();
}

void CServerListeningThread::RegisterServer(CServerBase* server, bool publish, unsigned short port,
                                            const char* address, bool exactPort, bool noDelay)
{
    CCriticalSectionProtectScope scope(&m_lock);
    if (!server || IsRegistered(server) || m_records.size() >= MAX_SERVERS)
        throw CSocketLibException(0);
    std::unique_ptr<CServerSocket> socket(new CServerSocket(AF_INET, SOCK_STREAM, IPPROTO_TCP, noDelay));
    socket->ListenForIncomingConnectionsOnPort(port, address, exactPort);
    if (!socket->SetNonBlockingMode())
        return;
    CServerRecord record;
    record.Initialize(server, socket.release(), publish);
    m_records.push_back(record);
    m_serversChanged.Set();
}

void CServerListeningThread::UnregisterServer(CServerBase* server)
{
    CCriticalSectionProtectScope scope(&m_lock);
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [server](const CServerRecord& record) { return record.GetServer() == server; });
    if (it == m_records.end())
        return;
    // Its socket stays open until the next rebuild, as the thread's snapshot
    // may still wait on it.
    m_removed.push_back(*it);
    m_records.erase(it);
    m_serversChanged.Set();
}

bool CServerListeningThread::IsRegistered(CServerBase* server)
{
    CCriticalSectionProtectScope scope(&m_lock);
    return std::any_of(m_records.begin(), m_records.end(),
                       [server](const CServerRecord& record) { return record.GetServer() == server; });
}

unsigned short CServerListeningThread::GetServicePort(const unsigned char* handshake)
{
    if (!handshake)
        return 0;
    CCriticalSectionProtectScope scope(&m_lock);
    for (const CServerRecord& record : m_records) {
        const unsigned char* own = record.GetServer()->GetHandshakeString();
        if (own && memcmp(own, handshake, 16) == 0)
            return record.GetServerSocket()->GetBoundPort();
    }
    return 0;
}

void CServerListeningThread::StartServerPublisher()
{
    CCriticalSectionProtectScope scope(&m_lock);
    if (m_publisher)
        return;
    m_publisher.reset(new CServerPublisherSocket(this, CSocketBase::LOCALHOST_ADDRESS));
    for (const CServerRecord& record : m_records) {
        const unsigned char* handshake = record.GetServer()->GetHandshakeString();
        if (record.IsPublished() && handshake)
            m_publisher->BroadcastServerPort(handshake, record.GetServerSocket()->GetBoundPort());
    }
}

void CServerListeningThread::StopServerPublisher()
{
    CCriticalSectionProtectScope scope(&m_lock);
    m_publisher.reset();
}

void CServerListeningThread::RestartServerPublisher()
{
    CCriticalSectionProtectScope scope(&m_lock);
    StopServerPublisher();
    m_serversChanged.Set();
    StartServerPublisher();
}

void CServerListeningThread::ClearRecordList(std::vector<CServerRecord>& records)
{
    for (const CServerRecord& record : records)
        delete record.GetServerSocket();
    records.clear();
}

bool CServerListeningThread::RetryPublisher()
{
    try {
        StartServerPublisher();
        return true;
    } catch (CExceptionBase& error) {
        error.PrintDebugTrace();
        LogError("CServerListeningThread: Could not start the server publisher; trying again in %u ms.",
                 PUBLISHER_RETRY_INTERVAL_IN_MILLIS);
        return false;
    }
}

unsigned CServerListeningThread::Rebuild(tagLINUX_EVENT_HANDLE** handles, std::vector<CServerRecord>& snapshot)
{
    CCriticalSectionProtectScope scope(&m_lock);
    ClearRecordList(m_removed);
    snapshot = m_records;
    unsigned count = 2;
    for (const CServerRecord& record : snapshot)
        handles[count++] = record.GetServerSocket()->GetSocketEvent()->GetNativeEvent();
    m_publisherWanted = std::any_of(m_records.begin(), m_records.end(),
                                    [](const CServerRecord& record) { return record.IsPublished(); });
    if (!m_publisherWanted)
        StopServerPublisher();
    else if (!m_publisher)
        RetryPublisher();
    if (m_publisher)
        handles[count++] = m_publisher->GetSocketEvent()->GetNativeEvent();
    m_serversChanged.Reset();
    return count;
}

void CServerListeningThread::ServeListeningSocket(const CServerRecord& record)
{
    CServerSocket* socket = record.GetServerSocket();
    const unsigned char mask = socket->GetSocketEvent()->GetEventMask();
    // A failed listening socket ends its server like a closed one.
    if (mask & (CSocketEvent::CLOSE_EVENT | CSocketEvent::ERROR_EVENT)) {
        UnregisterServer(record.GetServer());
        return;
    }
    if (mask & CSocketEvent::ACCEPT_EVENT) {
        const int descriptor = socket->Accept();
        if (descriptor != -1)
            OnNewConnection(record.GetServer(), descriptor);
    }
}

void CServerListeningThread::ServePublisher()
{
    const unsigned char mask = m_publisher->GetSocketEvent()->GetEventMask();
    try {
        if (mask & (CSocketEvent::ERROR_EVENT | CSocketEvent::CLOSE_EVENT)) {
            RestartServerPublisher();
            return;
        }
        if (!(mask & CSocketEvent::READ_EVENT))
            return;
        try {
            m_publisher->ProcessQuery();
        } catch (CExceptionBase& error) {
            error.PrintDebugTrace();
            RestartServerPublisher();
        }
    } catch (CExceptionBase& error) {
        // A publisher that cannot be made again is retried later.
        error.PrintDebugTrace();
        m_serversChanged.Set();
    }
}

void CServerListeningThread::OnNewConnection(CServerBase* server, int descriptor)
{
    CSmartPointer<MessagingSocketIntf> socket;
    CMessagingSocket::CreateWrapper(&socket, descriptor);
    if (!socket)
        return;
    // Any local program can connect: only this user's programs are served.
    if (!CPeerCredentials::IsPeerSameUser(descriptor)) {
        LogError("CServerListeningThread::OnNewConnection: Connection of another user refused.");
        return;
    }
    unsigned char handshake[16];
    bool hasHandshake = false;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        if (!IsRegistered(server))
            return;
        if (const unsigned char* own = server->GetHandshakeString()) {
            memcpy(handshake, own, sizeof handshake);
            hasHandshake = true;
        }
    }
    const uint32_t timeout = m_manager->GetConnectTimeout();
    if (hasHandshake && !socket->WriteFully(reinterpret_cast<const char*>(handshake), sizeof handshake, timeout)) {
        LogError("CServerListeningThread::OnNewConnection: Error writting handshake string.");
        return;
    }
    CSmartPointer<CRegistrationMessage> registration;
    CRegistrationMessage::Create(&registration, 0);
    const uint32_t size = static_cast<uint32_t>(registration->GetMessageSize());
    std::vector<char> frame(4 + size);
    if (!socket->ReadFully(frame.data(), static_cast<uint32_t>(frame.size()), timeout)) {
        LogError("CServerListeningThread::OnNewConnection: Error reading registration message.");
        return;
    }
    char* cursor = frame.data();
    if (CSerializer::DeserializeUnsignedInt(&cursor, frame.data() + 4) != size)
        return;
    char* bytes = new char[size];
    memcpy(bytes, frame.data() + 4, size);
    CSmartPointer<MessageBufferIntf> buffer;
    CMessageBuffer::Create(&buffer, size, bytes);
    if (!registration->Deserialize(buffer))
        return;
    CSmartPointer<ConnectedObjectIntf> object;
    {
        // Under the lock, so that a server being unregistered is not asked.
        CCriticalSectionProtectScope scope(&m_lock);
        if (!IsRegistered(server))
            return;
        server->OnCreateClientStub(registration->GetRegistrationID(), &object);
    }
    if (object)
        m_manager->AddConnection(object, socket);
}

void CServerListeningThread::Run()
{
    // The two events, up to MAX_SERVERS listening sockets and the publisher.
    tagLINUX_EVENT_HANDLE* handles[2 + MAX_SERVERS + 1] = {};
    handles[0] = GetStopEvent()->GetNativeEvent();
    handles[1] = m_serversChanged.GetNativeEvent();
    std::vector<CServerRecord> snapshot;
    unsigned count = 2;
    for (;;) {
        bool retry;
        {
            CCriticalSectionProtectScope scope(&m_lock);
            retry = m_publisherWanted && !m_publisher;
        }
        const int index = WaitForEvents(handles, count, retry ? PUBLISHER_RETRY_INTERVAL_IN_MILLIS : INFINITE_WAIT);
        if (index == WAIT_TIMEOUT_RESULT && retry) {
            count = Rebuild(handles, snapshot);
            continue;
        }
        if (index < 0) {
            LogError("CServerListeningThread::Run(): Timed out or an error occured in CThreadBase::WaitForEvents "
                     "(error %d).  Stopping thread.",
                     index);
            return;
        }
        if (index == 0)
            return;
        const unsigned socketIndex = static_cast<unsigned>(index - 2);
        if (index == 1) {
            count = Rebuild(handles, snapshot);
        } else if (socketIndex < snapshot.size()) {
            ServeListeningSocket(snapshot[socketIndex]);
        } else if (m_publisher) {
            const CServerPublisherSocket* served = m_publisher.get();
            ServePublisher();
            // The old publisher's handle is gone with it: wait on the new one.
            if (m_publisher.get() != served)
                count = Rebuild(handles, snapshot);
        }
    }
}
