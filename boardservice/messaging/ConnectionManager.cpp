/*
 * Builds connections and assigns them to I/O threads, and owns those threads, the incoming queue
 * and the listening thread. A client connection goes through ConnectClientSocket for the handshake
 * and then AddConnection, which joins object, socket and thread; RemoveConnection undoes the join
 * and retires threads left idle. m_lock guards the thread list, the join records and the creation
 * of the listening thread. Calls into the listening thread are made after that lock is released.
 */
#include "ConnectionManager.h"

#include "ErrorLogger.h"
#include "IncomingMessageQueue.h"
#include "MessagingSocket.h"
#include "ObjectIntf.h"
#include "ServerListeningThread.h"
#include "SocketIOThread.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

CConnectionManager::CConnectionManager()
{
    StartDebugTracer();
    ObjectModelStartup();
    m_incoming = new CIncomingMessageQueue(this);
    m_incoming->Start();
}

CConnectionManager::~CConnectionManager()
{
    // The listening thread goes first, as it could otherwise add connections while the rest is
    // taken down.
    delete m_listening;
    m_listening = nullptr;
    m_incoming->Stop();
    // Joined before the lock is taken, so an event that calls back into the manager can still
    // finish.
    m_incoming->Join();
    {
        CCriticalSectionProtectScope scope(&m_lock);
        for (CSocketIOThread* thread : m_ioThreads)
            delete thread;
        m_ioThreads.clear();
        m_joined.clear();
    }
    // Deleted after the I/O threads, because the sockets they serve were given this queue as their
    // event queue.
    delete m_incoming;
    ObjectModelShutdown();
    EndDebugTracer();
}

bool CConnectionManager::DoHandshakeStringsMatch(const unsigned char* received, const unsigned char* expected)
{
    // Compares exactly 16 raw bytes, zero bytes included, so both buffers must hold that many; a
    // null on either side counts as a mismatch.
    return received && expected && memcmp(received, expected, HANDSHAKE_LENGTH) == 0;
}

bool CConnectionManager::ConnectClientSocket(const char* host, unsigned short port, const unsigned char* handshake,
                                             bool noDelay, CSmartPointer<MessagingSocketIntf>* out)
{
    *out = nullptr;
    CSmartPointer<MessagingSocketIntf> socket;
    CMessagingSocket::CreateClient(&socket, host, port, AF_INET, SOCK_STREAM, IPPROTO_TCP, noDelay);
    if (!socket)
        return false;
    // The server speaks first: the client only reads here and sends nothing back. On a failed read
    // or a mismatch, out stays null and the local reference to the socket is dropped.
    if (handshake) {
        unsigned char received[HANDSHAKE_LENGTH];
        if (!socket->ReadFully(reinterpret_cast<char*>(received), HANDSHAKE_LENGTH, m_connectTimeout)) {
            LogError("CConnectionManager::ConnectClientObject: Client timed out waiting for server handshake string.");
            return false;
        }
        if (!DoHandshakeStringsMatch(received, handshake)) {
            LogError("CConnectionManager::ConnectClientObject: Handshake strings do not match.");
            return false;
        }
    }
    *out = socket;
    return true;
}

bool CConnectionManager::ConnectClientObject(ConnectedObjectIntf* object, const char* host, unsigned short port,
                                             const unsigned char* handshake, bool noDelay)
{
    if (!object)
        return false;
    // Keeps the object referenced through the connect and handshake, which can take as long as the
    // time-out.
    CSmartPointer<ConnectedObjectIntf> hold(object);
    CSmartPointer<MessagingSocketIntf> socket;
    if (!ConnectClientSocket(host, port, handshake, noDelay, &socket))
        return false;
    return AddConnection(object, socket);
}

bool CConnectionManager::AddConnection(ConnectedObjectIntf* object, MessagingSocketIntf* socket)
{
    if (!object || !socket)
        return false;
    CSmartPointer<ConnectedObjectIntf> holdObject(object);
    CSmartPointer<MessagingSocketIntf> holdSocket(socket);
    // Held to the end, so the duplicate check, the choice of a thread and the join record are one
    // step, and RetireIdleThreads can't delete a chosen thread that has no socket yet. OnConnected
    // therefore runs with the manager lock held.
    CCriticalSectionProtectScope scope(&m_lock);
    CSocketIOThread* chosen = nullptr;
    // The scan goes on after a thread with room is found, because a later thread may already serve
    // this socket.
    for (CSocketIOThread* thread : m_ioThreads) {
        if (thread->IsContained(socket))
            return false;
        if (!chosen && thread->GetNumberOfSockets() < CSocketIOThread::MAX_SOCKETS)
            chosen = thread;
    }
    socket->SetEventQueue(m_incoming);
    socket->SetConnectedObject(object);
    if (!chosen) {
        chosen = new CSocketIOThread(this);
        m_ioThreads.push_back(chosen);
        chosen->Start();
    }
    // The object is joined before the I/O thread gets the socket, so data read at once already
    // finds a connected object.
    object->SetConnectionState(chosen, m_incoming, socket);
    if (chosen->AddSocket(socket)) {
        m_joined.push_back({holdSocket, chosen});
        return true;
    }
    // Undoes the join in full when the thread refuses the socket; the object has then seen
    // OnConnected followed by OnDisconnected. A thread started for this call stays in the list
    // until a later removal retires it.
    object->SetConnectionState(nullptr, nullptr, nullptr);
    socket->SetEventQueue(nullptr);
    socket->SetConnectedObject(nullptr);
    return false;
}

void CConnectionManager::RemoveConnection(ConnectedObjectIntf* object)
{
    if (!object)
        return;
    CSmartPointer<ConnectedObjectIntf> hold(object);
    CSmartPointer<MessagingSocketIntf> socket;
    // Fetched first, since the disconnect below clears the object's own reference. A second
    // removal finds no socket here and returns.
    object->GetSocket(&socket);
    if (!socket)
        return;
    // Done before the manager lock is taken, so OnDisconnected runs without it.
    object->SetConnectionState(nullptr, nullptr, nullptr);
    CCriticalSectionProtectScope scope(&m_lock);
    // The record must go before RetireIdleThreads runs, or it would keep the thread alive.
    m_joined.erase(std::remove_if(m_joined.begin(), m_joined.end(),
                                  [&socket](const Joined& joined) { return joined.socket.Get() == socket.Get(); }),
                   m_joined.end());
    for (CSocketIOThread* thread : m_ioThreads)
        if (thread->RemoveSocket(socket))
            break;
    RetireIdleThreads();
}

void CConnectionManager::RetireIdleThreads()
{
    for (auto it = m_ioThreads.begin(); it != m_ioThreads.end();) {
        CSocketIOThread* thread = *it;
        const bool joined = std::any_of(m_joined.begin(), m_joined.end(),
                                        [thread](const Joined& entry) { return entry.thread == thread; });
        // Both tests are needed: a joined object holds its thread as a plain pointer, so deleting
        // a thread that has merely lost its socket would leave that pointer dangling.
        if (!joined && thread->GetNumberOfSockets() == 0) {
            delete thread;
            it = m_ioThreads.erase(it);
        } else {
            ++it;
        }
    }
}

void CConnectionManager::RegisterServer(CServerBase* server, bool publish, unsigned short port, const char* address,
                                        bool exactPort, bool noDelay)
{
    CServerListeningThread* listening;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        if (!m_listening) {
            m_listening = new CServerListeningThread(this);
            m_listening->Start();
        }
        // The copied pointer stays valid outside the lock, because the listening thread is deleted
        // only in the destructor.
        listening = m_listening;
    }
    // Outside the manager lock: the listening thread adds connections (the
    // manager lock) after it has asked a server under its own lock.
    listening->RegisterServer(server, publish, port, address, exactPort, noDelay);
}

void CConnectionManager::UnregisterServer(CServerBase* server)
{
    CServerListeningThread* listening;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        listening = m_listening;
    }
    if (listening)
        listening->UnregisterServer(server);
}

void CConnectionManager::SetServerPublished(CServerBase* server, bool publish)
{
    CServerListeningThread* listening;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        listening = m_listening;
    }
    if (listening)
        listening->SetServerPublished(server, publish);
}

unsigned short CConnectionManager::GetServerPort(const unsigned char* handshake)
{
    CServerListeningThread* listening;
    {
        CCriticalSectionProtectScope scope(&m_lock);
        listening = m_listening;
    }
    return listening ? listening->GetServicePort(handshake) : 0;
}

unsigned CConnectionManager::GetNumberOfIOThreads()
{
    CCriticalSectionProtectScope scope(&m_lock);
    return static_cast<unsigned>(m_ioThreads.size());
}

CIncomingMessageQueueIntf* CConnectionManager::GetIncomingQueue()
{
    // Needs no lock: the pointer is set in the constructor and does not change until destruction.
    // The manager keeps ownership.
    return m_incoming;
}
