// The listening thread of a connection manager: one listening socket per
// registered server, the accept path of every new connection (peer check,
// handshake out, registration in, the server's endpoint added to the
// manager) and the publisher that announces the servers' ports.
#pragma once

#include "ServerBase.h"
#include "ServerPublisherSocket.h"
#include "ThreadBase.h"

#include <memory>
#include <vector>

class CConnectionManager;

class CServerListeningThread : public CThreadBase, public CServerPublisherCallbackIntf
{
public:
    static constexpr unsigned MAX_SERVERS = 50;
    // How long the thread waits before it tries again to make a publisher
    // that could not be made.
    static constexpr uint32_t PUBLISHER_RETRY_INTERVAL_IN_MILLIS = 1000;

    explicit CServerListeningThread(CConnectionManager* manager);
    // Stops and joins the thread, deletes the publisher and closes every
    // listening socket.
    ~CServerListeningThread() override;

    // Listens for the server. Throws CSocketLibException(0) for a server
    // already registered or past MAX_SERVERS, CSocketException when the
    // socket cannot be made, bound or set listening.
    void RegisterServer(CServerBase* server, bool publish, unsigned short port, const char* address, bool exactPort,
                        bool noDelay);
    // Nothing for a server without a record. Once it returns, the thread
    // calls the server no more.
    void UnregisterServer(CServerBase* server);
    unsigned short GetServicePort(const unsigned char* handshake) override;
    // Publishes or withdraws one registered server (nothing for a server
    // without a record); the loop starts or removes the publisher at its
    // next rebuild. Publishing also starts a thread never started before.
    // Withdrawing leaves the other servers listening.
    void SetServerPublished(CServerBase* server, bool publish);
    // Stops the thread, waits for its end and removes the publisher.
    void StopListening();

    // Each throws CSocketException when a new publisher cannot be made.
    void StartServerPublisher();
    void StopServerPublisher();
    void RestartServerPublisher();
    // Serves one accepted connection on this thread.
    void OnNewConnection(CServerBase* server, int descriptor);
    // Closes the records' sockets and empties the list.
    void ClearRecordList(std::vector<CServerRecord>& records);
    void Run() override;

private:
    // The wait list after the two events; the number of handles in all.
    unsigned Rebuild(tagLINUX_EVENT_HANDLE** handles, std::vector<CServerRecord>& snapshot);
    bool IsRegistered(CServerBase* server);
    void ServeListeningSocket(const CServerRecord& record);
    void ServePublisher();
    bool RetryPublisher();

    CConnectionManager* const m_manager;
    std::unique_ptr<CServerPublisherSocket> m_publisher;
    bool m_publisherWanted = false;
    CWaitEvent m_serversChanged{false};
    CSCriticalSection m_lock;
    std::vector<CServerRecord> m_records;
    std::vector<CServerRecord> m_removed;
};
