// The owner of connections and their threads: the incoming queue (started
// with the manager), one socket I/O thread per 61 connections, and the
// listening thread of the servers registered with it.
#pragma once

#include "ConnectedObjectIntf.h"
#include "MessagingSocketIntf.h"
#include "SCriticalSection.h"
#include "SmartPointer.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CIncomingMessageQueue;
class CIncomingMessageQueueIntf;
class CServerBase;
class CServerListeningThread;
class CSocketIOThread;

class CConnectionManager
{
public:
    static constexpr int HANDSHAKE_LENGTH = 16;
    // How long the two sides of a new connection wait for the handshake and
    // for the registration.
    static constexpr uint32_t DEFAULT_CONNECT_TIMEOUT_IN_MILLIS = 10000;

    CConnectionManager();
    // Ends every thread of the manager; connected objects of connections
    // still open are not told.
    virtual ~CConnectionManager();
    CConnectionManager(const CConnectionManager&) = delete;
    CConnectionManager& operator=(const CConnectionManager&) = delete;

    // Connects, checks the server's handshake and adds the connection; true
    // when the object is connected (its OnConnected has run).
    bool ConnectClientObject(ConnectedObjectIntf* object, const char* host, unsigned short port,
                             const unsigned char* handshake, bool noDelay);
    // The first half of ConnectClientObject: a socket to a server that sent
    // the expected handshake (none is read for a null one), not yet added.
    bool ConnectClientSocket(const char* host, unsigned short port, const unsigned char* handshake, bool noDelay,
                             CSmartPointer<MessagingSocketIntf>* out);
    // Joins the object and an open socket and hands the socket to an I/O
    // thread; false for null arguments or a socket already served.
    bool AddConnection(ConnectedObjectIntf* object, MessagingSocketIntf* socket);
    // Disconnects the object, closes its socket and ends the I/O threads
    // that serve no socket and that no object is still joined to (one whose
    // closed socket its thread dropped, but whose close is still queued,
    // sends through its thread until it is told). Never called on an I/O
    // thread.
    void RemoveConnection(ConnectedObjectIntf* object);

    // Throw CSocketLibException or CSocketException when the server cannot
    // be registered.
    void RegisterServer(CServerBase* server, bool publish, unsigned short port, const char* address, bool exactPort,
                        bool noDelay);
    void UnregisterServer(CServerBase* server);
    // Publishes or withdraws a registered server; nothing without a
    // listening thread.
    void SetServerPublished(CServerBase* server, bool publish);
    // The listening port of the registered server with this handshake; 0
    // when none.
    unsigned short GetServerPort(const unsigned char* handshake);

    void Native_OnStartup() {}
    void Native_OnShutdown() {}

    static bool DoHandshakeStringsMatch(const unsigned char* received, const unsigned char* expected);

    // The handshake and registration time-out of this manager's connections.
    void SetConnectTimeout(uint32_t timeoutMs) { m_connectTimeout = timeoutMs; }
    uint32_t GetConnectTimeout() const { return m_connectTimeout; }
    unsigned GetNumberOfIOThreads();
    CIncomingMessageQueueIntf* GetIncomingQueue();

private:
    // A socket handed to an I/O thread, kept until its object is removed.
    struct Joined {
        CSmartPointer<MessagingSocketIntf> socket;
        CSocketIOThread* thread;
    };

    // With the lock held.
    void RetireIdleThreads();

    CIncomingMessageQueue* m_incoming;
    CServerListeningThread* m_listening = nullptr;
    CSCriticalSection m_lock;
    std::vector<CSocketIOThread*> m_ioThreads;
    std::vector<Joined> m_joined;
    std::atomic<uint32_t> m_connectTimeout{DEFAULT_CONNECT_TIMEOUT_IN_MILLIS};
};
