// Tallix::Daemon: the socket engine under the HTTP server and client. Each
// daemon owns one thread that waits on up to 31 sockets (a server's
// listening socket and 30 connections) and, once a second, looks after its
// server and connections. The daemons of a server form a ring: accepted
// connections go to the first daemon with room, or to a new one.
#pragma once

#include "body.h"
#include "bytebuffer.h"
#include "client.h"
#include "enumerations.h"
#include "marshaller.h"
#include "server.h"
#include "serverdaemon.h"
#include "stringbuffer.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/weak_ptr.hpp>

#include <netinet/in.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Tallix {

class Server;
class Message;
class WSData;

// Sets a flag for as long as it lives.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

// The IPv4 socket address a daemon binds and reads back.
typedef sockaddr_in SocketAddress;

class Daemon : public ServerDaemon, public boost::enable_shared_from_this<Daemon>
{
public:
    typedef boost::shared_ptr<Client> ClientPtr;
    typedef boost::shared_ptr<Server> ServerPtr;
    typedef boost::unique_lock<boost::recursive_mutex> Lock;
    typedef std::chrono::steady_clock::time_point TimePoint;

    // Connections a daemon serves at most; its thread watches one socket
    // more, the listening socket of its server.
    static constexpr int MaxClientsPerDaemon = 30;
    static constexpr int MaxSockets = MaxClientsPerDaemon + 1;

    // Guards the ring links of all daemons, the identifiers and the choice
    // of a daemon with room.
    static boost::recursive_mutex& LinkListMutex;
    // For users of the byte-buffer store; the store's own operations take
    // a lock of their own.
    static boost::recursive_mutex& ByteBufferMutex;

    // Linked into the ring right after `parent`, or a ring of its own.
    Daemon(boost::shared_ptr<DaemonMarshaller>& marshaller, Daemon* parent);
    // Empty tables, no identifier and no ring.
    Daemon();
    // Neither stops the thread nor leaves the ring: the thread does both
    // when it ends.
    ~Daemon() override;

    // Null when the daemon cannot be made.
    static Daemon* GetInstance(boost::shared_ptr<DaemonMarshaller>& marshaller, Daemon* parent);
    static void Release(Daemon*& daemon);
    // Nothing to load on this platform.
    static void LoadSocketLibraries();

    void LinkToParent(Daemon* parent);
    void Unlink();
    // This daemon when it has room, else the next one of the ring that has,
    // else a new one linked after this (`isNew`; its caller starts it).
    boost::shared_ptr<Daemon> ChooseNextAvailableDaemon(bool& isNew);

    bool Include(ServerPtr& server) override;
    void Exclude(Server* server) override;
    void ForgetListeningSocket(Server* server) override;
    void MonitorPerformance(boost::shared_ptr<NetworkPerformanceMonitor>& monitor) override;
    void Start() override;
    void Abort() override;
    bool HasThread() const override;
    bool IsOwnThread() const override;
    void Join() override;

    // False when the daemon is full or its thread has ended.
    bool Include(ClientPtr& client);
    // Removes the connection, closing the socket the daemon serves for it.
    void Exclude(Client* client);
    // Registers (or, with -1, clears) the served server's listening socket.
    void SetSocket(ServerPtr& server, int socket);
    // Registers (or, with -1, clears) a connection's socket, keeping the
    // connections with a socket at the front of the tables.
    void SetSocket(ClientPtr& client, int socket);
    // Strong pointers to the connections that still exist, from the first
    // entry of `out` (MaxSockets entries); the caller holds the lock.
    int LockClients(ClientPtr* out);
    static void ReleaseAllClients(ClientPtr* snapshot);
    // Adds the connections with a socket to the wait, from entry `count`;
    // returns the highest descriptor added (0 for none). The connections are
    // watched weakly, so that an owner that lets go of one during the wait
    // ends it at once.
    int GenerateDescriptorSets(pollfd* wait, boost::weak_ptr<Client>* clients, int* sockets, int& count);

    // The daemons' clock. Tests may make it run `rate` times as fast as
    // real time, so that the once-a-second pass, the retry and the idle
    // times pass quickly; 1 is real time.
    static TimePoint GetCurrentTime();
    static bool IsTimeToProcess(const TimePoint& now, const TimePoint& due);
    static void SetClockRate(double rate);

    // The process-wide store of named byte buffers.
    static void AddByteBuffer(StringBuffer name, ByteBuffer buffer);
    // A copy of the named buffer; an empty one is stored first when absent.
    static ByteBuffer FindOrInsertByteBuffer(StringBuffer name);
    static void RemoveByteBuffer(StringBuffer name);
    static void ClearByteBuffer();
    static int ByteBufferMapCount();

    // The reader and the writer of HTTP messages on one connection, entered
    // with the connection's lock held; false asks for the connection to be
    // closed as a protocol violation.
    bool ProcessIn(ClientPtr& client, Lock& clientLock, bool final);
    bool ProcessOut(ClientPtr& client, Lock& clientLock);
    // The receiving step without a socket: as many of the bytes as the
    // receive buffer has room for are added to it and read. False for a
    // violation, or when the bytes did not all fit.
    bool Receive(ClientPtr& client, const unsigned char* bytes, int length, bool final);
    // Appends the body's header block ("name: value" lines and the empty
    // line) to `text`.
    void ExtractHeaders(boost::shared_ptr<Body>& body, StringBuffer& text) const;

    static int closesock(int socket);

    // The number of daemon threads still running in the process.
    static int RunningThreads();

    // Views for the owner and tests.
    int Id() const { return m_Id; }
    int ClientCount() const { return m_ClientCount; }
    int SocketCount() const { return m_SocketCount; }
    Daemon* Next() const;
    Client* ClientAt(int index) const;
    int SocketAt(int index) const;
    // The listening socket the thread watches, -1 for none.
    int ListenSocket() const;
    // The once-a-second passes the thread has made so far.
    long long PassCount() const;

private:
    typedef boost::unique_lock<boost::recursive_mutex> ServerLock;

    void ThreadProc(boost::shared_ptr<Daemon> self);
    // Tells the thread that its tables changed: ends its condition wait, and
    // its socket wait through the wake-up descriptor.
    void WakeThread();
    void DrainWakeUps();
    // A listening server with no connection, no heartbeat slot and no
    // expiring cookie has nothing for the once-a-second pass to do: its
    // daemon then sleeps until a socket or a change of its tables wakes it.
    bool CanSleepWithoutPasses() const;
    // One turn of the thread; false once the daemon serves nothing.
    bool Pass(TimePoint& due, ClientPtr* snapshot, boost::weak_ptr<Client>* watched, int* sockets, pollfd* wait);
    void HandleReady(int count, bool listening, ServerPtr& server, ClientPtr* snapshot, int* sockets,
                     pollfd* wait);
    // The order in which the ready connections are served: the one read
    // longest ago first.
    static void ServingOrder(int count, bool listening, ClientPtr* snapshot, int* order);
    void ResetTables();

    // The socket side, on the daemon's thread.
    // -1 on failure; `unresolved` tells that the server's host named no
    // address, so that no port would help.
    int AllocateNewSocket(const ServerPtr& server, SocketAddress& address, bool* unresolved = nullptr) const;
    bool UseSocket(int socket, const SocketAddress& address) const;
    void PrepareForRetryWithRandomPort(ServerPtr& server) const;
    // Entered with the daemon's lock held; releases it for the server's
    // work, which takes the server's lock, and takes it again.
    // Notes in m_ServerQuiet whether the server needs the next pass.
    void ProcessServer(ServerPtr& server, Lock& daemonLock);
    void OpenListeningSocket(ServerPtr& server);
    void FinalizeNewConnection(int socket, SocketAddress& address, ServerPtr& server);
    void AbortConnection(int socket, ServerPtr& server,
                         SocketExceptions::Enumeration exception = SocketExceptions::PortOccupied);
    // Accepts one pending connection; false when none was taken.
    bool ProcessFirstSocket(ServerPtr& server, int listeningSocket);
    // Accepts the connections that arrived together, up to a daemon's
    // worth, before the ready connections are read: one a wake would leave
    // the last of a burst waiting behind many rounds of the others' requests.
    void AcceptPending(ServerPtr& server, int listeningSocket);
    void ProcessAllClients(int, ClientPtr* snapshot, Lock& daemonLock);
    bool PrepareConnectingClient(ClientPtr& client);
    void PrepareConnectedClient(ClientPtr& client);
    // Why an accepted connection has passed one of its server's time
    // limits, null when it has not; `status` is the answer a request cut
    // short gets (0 for none). The connection's lock is held.
    const char16_t* LimitPassed(ClientPtr& client, int& status);
    void HandleConnectingClient(ClientPtr& client, int slot, int ready, Lock& clientLock, ClientPtr* snapshot);
    void HandleConnectedClient(ClientPtr& client, int slot, Lock& clientLock, ClientPtr* snapshot);
    // Sends the first handshake flight of a new connection; a failure
    // closes the connection.
    void StartHandshake(ClientPtr& client, Lock& clientLock);
    bool ProcessSocketReadable(int slot, int* sockets, ClientPtr* snapshot);
    // Passes `received` bytes at the fill through the TLS layer; the count
    // of plain bytes added to the fill, or -1 when there is nothing to read.
    int ReceiveThroughSecurity(ClientPtr& client, Lock& clientLock, int received);
    void ProcessSocketException(int slot, int* sockets, ClientPtr* snapshot);
    void CloseClient(ClientPtr* snapshot, int slot, Lock& clientLock, SocketExceptions::Enumeration reason);
    void CloseClient(ClientPtr& client, Lock& clientLock, SocketExceptions::Enumeration reason);
    // The end of a close of an accepted connection: it leaves its server,
    // which completes a stop that waited for it.
    void CloseAccepted(ClientPtr& client, ServerPtr& server, Lock& clientLock);
    // Returns the queued messages to Uninitialized and leaves the daemon.
    void DropQueuedAndLeave(ClientPtr& client, Lock& clientLock);
    // Wakes the connection's waiters and raises its StateChanged with its
    // lock released.
    void AnnounceClientState(ClientPtr& client, Lock& clientLock);
    // The reader's steps, entered with the connection's lock held; each
    // returns false for a violation, and sets `more` when it needs bytes
    // that have not arrived.
    bool ReadStartLine(ClientPtr& client, Lock& clientLock, bool& more);
    bool ReadHeaderLine(ClientPtr& client, Lock& clientLock, bool& more);
    bool EndOfHead(ClientPtr& client, Lock& clientLock);
    bool ReadContent(ClientPtr& client, Lock& clientLock, bool final, bool& more);
    bool ReadChunked(ClientPtr& client, Lock& clientLock, bool& more);
    // The content is complete: it is sealed or split into its parts.
    bool CompleteContent(ClientPtr& client, Lock& clientLock);
    bool SplitMultipart(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message,
                        boost::shared_ptr<Body>& body);
    bool CompleteRequest(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message);
    bool CompleteResponse(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message);
    // Completes the response's headers and queues it for the writer.
    bool QueueResponse(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message);
    // Answers a request that is refused before its content (too large, or
    // not to be read) and ignores what the peer sends after it; the
    // connection closes once the answer is out.
    bool Refuse(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message, int status);
    // Refuses the request being read, or one whose request line could not
    // be read.
    bool RefuseRequest(ClientPtr& client, Lock& clientLock, int status);
    // The request asks for the connection to end after its answer.
    static bool ClosingRequested(boost::shared_ptr<Message>& message, Lock& clientLock, Client::ParseData& p);
    // Raises the part signals of the server and the client with no lock
    // held; false when the message is no longer the one being read.
    bool RaisePartSignals(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message,
                          boost::shared_ptr<Part> part, int length);
    // Hands the start of a request to the WebSocket support; true when it
    // was an upgrade (or waits for the rest of one), so the HTTP reader
    // must leave the bytes alone.
    // A refused upgrade is answered 403; `result` turns false when that
    // answer could not be queued.
    bool OfferUpgrade(ClientPtr& client, Lock& clientLock, bool& more, bool& result);
    // Gives the received frames to the connection's WebSocket support and
    // raises the events they make.
    void ReadFrames(ClientPtr& client, Lock& clientLock);
    void RaiseWebSocketEvents(ClientPtr& client, Lock& clientLock,
                              std::vector<boost::shared_ptr<WSData>>& events);
    // Sends the frames that wait; closes the connection once the closing
    // handshake is over or the channel failed.
    void FlushWebSocket(ClientPtr& client, Lock& clientLock);
    // The channels of a connection that leaves, announced as closed.
    void AnnounceChannelsClosed(Client* client);
    // The writer's send of the current stage; false on a send error,
    // `blocked` when the socket takes no more for now.
    bool SendStage(ClientPtr& client, bool& blocked);
    // Makes the content stage of the message whose head was just built;
    // false when its encryption failed.
    bool PrepareContentStage(ClientPtr& client, boost::shared_ptr<Body>& part);
    static const unsigned char* ContentStage(const Client::ParseData& p);
    static int ContentStageSize(const Client::ParseData& p);
    // Takes the message's lock in the stack's order, message before
    // connection: the connection's lock is let go while waiting for it.
    static boost::unique_lock<boost::recursive_mutex> LockMessage(Message& message, Lock& clientLock);
    // The message being read (the first awaiting), locked that way; false
    // when the connection was reset while the lock was awaited.
    static bool LockFront(Client::ParseData& p, Lock& clientLock, boost::shared_ptr<Message>& message,
                          boost::unique_lock<boost::recursive_mutex>& messageLock);

    void WriteLine(Server::Log::Enumeration level, const unsigned short* pattern,
                   std::initializer_list<icu::Formattable> arguments) const;

    // The process-wide monitor (empty for none) and reports to it.
    static boost::shared_ptr<NetworkPerformanceMonitor> Monitor();
    static void Report(int counter, int amount);
    static void ReportClosed();

    boost::shared_ptr<DaemonMarshaller> m_Marshaller;
    std::vector<boost::weak_ptr<Client>> m_Clients;
    std::vector<Client*> m_ClientPtrs;
    std::vector<int> m_Sockets;
    // Read without the lock when a daemon with room is chosen.
    std::atomic<int> m_ClientCount;
    std::atomic<int> m_SocketCount;
    int m_Id;
    boost::weak_ptr<Server> m_Server;
    Server* m_ServerPtr;
    int m_ListenSocket;
    // Set by an accept that failed for want of descriptors or memory: the
    // listening socket is left out of the wait until the next housekeeping
    // pass. The daemon's thread alone uses it.
    bool m_AcceptPaused;
    Daemon* m_Next;
    mutable boost::recursive_mutex m_Mutex;
    std::condition_variable_any m_Condition;
    // Watched beside the sockets, so that a connection handed to the
    // daemon while its thread waits on the others is served at once,
    // not after the wait's second. -1 when it could not be made.
    int m_WakeFd;
    // Set once the thread has decided to end; no connection joins it then.
    bool m_Ended;
    bool m_Running;
    mutable std::mutex m_ThreadLock;
    std::thread m_Thread;
    int m_ThreadPos;
    // Set by the last pass: the server needs no pass until something changes.
    bool m_ServerQuiet = false;
    std::atomic<long long> m_PassCount{0};
    // Reads made by the thread; a connection keeps the count of its last.
    unsigned long long m_Reads = 0;
};

} // namespace Tallix
