// The socket side of Tallix::Daemon: the listening socket of its server,
// accepting, connecting without blocking, receiving, and closing
// connections with their exceptions and diagnostic lines.
#include "daemon.h"

#include "message.h"
#include "security.h"
#include "server.h"
#include "websocketsupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace Tallix {

namespace {

// Seconds between two attempts of an outgoing connection.
const int kRetrySeconds = 7;
// A connection without traffic for longer is reported idle.
const std::chrono::seconds kIdleTime(60);

void SetNonBlockingIO(int socket)
{
    int on = 1;
    ioctl(socket, FIONBIO, &on);
    // Nagle's algorithm stays on.
    int off = 0;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &off, sizeof off);
}

// One descriptor the process holds back for the moment it runs out: an
// accept that fails for want of descriptors leaves the connection pending
// and the listening socket readable, so its daemon would wake for ever.
// Letting the spare go makes room to accept that connection and close it.
std::mutex spareLock;
int spareDescriptor = -1;

void ReserveSpareDescriptor()
{
    std::lock_guard<std::mutex> guard(spareLock);
    if (spareDescriptor == -1)
        spareDescriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// True when the pending connection was taken off the listening socket.
bool RefuseWithSpareDescriptor(int listeningSocket)
{
    std::lock_guard<std::mutex> guard(spareLock);
    if (spareDescriptor == -1)
        return false;
    close(spareDescriptor);
    const int s = accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (s >= 0)
        close(s);
    spareDescriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return s >= 0;
}

// The accept failed but the listening socket is sound: nothing was
// pending any more, or the one pending has gone.
bool PassingAcceptFailure(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED ||
           error == EPROTO;
}

std::string Utf8Of(const StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

boost::shared_ptr<Address> AddressOf(const SocketAddress& address)
{
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return boost::shared_ptr<Address>(
        new Address(StringBuffer(text), ntohs(address.sin_port), Address::NslookupOnlyIfNeeded));
}

// Empty when the end cannot be read.
boost::shared_ptr<Address> EndpointOf(int socket, bool peer)
{
    SocketAddress address;
    std::memset(&address, 0, sizeof address);
    socklen_t size = sizeof address;
    sockaddr* raw = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? getpeername(socket, raw, &size) : getsockname(socket, raw, &size)) != 0)
        return boost::shared_ptr<Address>();
    return AddressOf(address);
}

SocketExceptions::Enumeration ExceptionOf(int error)
{
    switch (error) {
    case 0:
        return SocketExceptions::None;
    case EADDRINUSE:
        return SocketExceptions::PortOccupied;
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
        return SocketExceptions::HostNotFound;
    case ECONNRESET:
    case ESHUTDOWN:
        return SocketExceptions::DataRefused;
    case ECONNREFUSED:
        return SocketExceptions::ConnectionRefused;
    default:
        return SocketExceptions::DefaultException(error);
    }
}

bool Pending(int error)
{
    return error == EAGAIN || error == EINPROGRESS;
}

// A send that never raises SIGPIPE on a connection the peer has closed.
ssize_t SendAll(int socket, const ByteBuffer& bytes)
{
    return send(socket, static_cast<const char*>(bytes), static_cast<size_t>(bytes.Length), MSG_NOSIGNAL);
}

void ReportLockError(const char* file, int line)
{
    std::fprintf(stderr, "boost::lock_error thrown at %s:%d\n", file, line);
}

} // namespace

int Daemon::closesock(int socket)
{
    return close(socket);
}

void Daemon::WriteLine(Server::Log::Enumeration level, const unsigned short* pattern,
                       std::initializer_list<icu::Formattable> arguments) const
{
    const std::vector<icu::Formattable> values(arguments);
    Server::Log::Write(level, pattern, values.data(), static_cast<int>(values.size()));
}

void Daemon::AnnounceClientState(ClientPtr& client, Lock& clientLock)
{
    try {
        clientLock.unlock();
    } catch (const boost::lock_error&) {
        ReportLockError(__FILE__, __LINE__);
    }
    client->condition_.notify_all();
    ClientPtr raised = client;
    m_Marshaller->Marshal_Client(client->stateChanged_, raised);
    try {
        clientLock.lock();
    } catch (const boost::lock_error&) {
        ReportLockError(__FILE__, __LINE__);
    }
}

// The listening socket.

int Daemon::AllocateNewSocket(const ServerPtr& server, SocketAddress& address, bool* unresolved) const
{
    boost::shared_ptr<Tallix::Url> url;
    bool exclusive = false;
    {
        ServerLock guard(LockOf(*server));
        url = server->Url;
        exclusive = ExclusiveOf(*server);
    }
    if (!url)
        return -1;
    in_addr_t host = htonl(INADDR_ANY);
    if (url->HasHost && url->Host != U16(u"*")) {
        // Only "*" listens on every interface: a host that names no address
        // fails the start instead of exposing the server everywhere.
        Address resolved(url->Host, 0, Address::NslookupOnlyIfNeeded);
        if (resolved.IsLocal) {
            host = htonl(INADDR_LOOPBACK);
        } else if (resolved.Addresses.Count > 0) {
            in_addr first;
            if (inet_pton(AF_INET, Utf8Of(resolved.Addresses[0]).c_str(), &first) != 1) {
                if (unresolved)
                    *unresolved = true;
                return -1;
            }
            host = first.s_addr;
        } else {
            if (unresolved)
                *unresolved = true;
            return -1;
        }
    }
    // Close-on-exec: a program this process starts must not hold the port.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    SetNonBlockingIO(s);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(url->Port));
    address.sin_addr.s_addr = host;
    if (!exclusive) {
        int on = 1;
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    return s;
}

bool Daemon::UseSocket(int socket, const SocketAddress& address) const
{
    return bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           listen(socket, SOMAXCONN) == 0;
}

void Daemon::PrepareForRetryWithRandomPort(ServerPtr& server) const
{
    ServerLock guard(LockOf(*server));
    if (server->Url)
        server->Url->Port = 0;
}

void Daemon::ProcessServer(ServerPtr& server, Lock& daemonLock)
{
    if (!server)
        return;
    // The server's lock comes before the daemon's.
    daemonLock.unlock();
    {
        ServerLock guard(LockOf(*server));
        server->Cookies.CheckExpiry();
    }
    m_Marshaller->Marshal_Server(server->Heartbeat, server);
    bool starting = false;
    {
        ServerLock guard(LockOf(*server));
        starting = server->State == ServerStates::Starting;
    }
    if (starting)
        OpenListeningSocket(server);
    else
        ReserveSpareDescriptor(); // again, should it have been used up
    bool quiet = false;
    // A failed start may have let go of the server.
    if (server) {
        ServerLock guard(LockOf(*server));
        quiet = server->State == ServerStates::Started && !server->Cookies.HasExpiring() && server->Heartbeat.empty();
    }
    server.reset();
    daemonLock.lock();
    m_ServerQuiet = quiet;
}

void Daemon::OpenListeningSocket(ServerPtr& server)
{
    SocketAddress address;
    std::memset(&address, 0, sizeof address);
    bool unresolved = false;
    int s = AllocateNewSocket(server, address, &unresolved);
    if (s != -1 && UseSocket(s, address))
        return FinalizeNewConnection(s, address, server);
    if (s != -1)
        closesock(s);
    if (unresolved)
        return AbortConnection(-1, server, SocketExceptions::HostNotFound);
    // The port is taken: the system chooses one.
    PrepareForRetryWithRandomPort(server);
    std::memset(&address, 0, sizeof address);
    s = AllocateNewSocket(server, address);
    if (s != -1 && UseSocket(s, address))
        return FinalizeNewConnection(s, address, server);
    AbortConnection(s, server);
}

void Daemon::FinalizeNewConnection(int socket, SocketAddress& address, ServerPtr& server)
{
    SocketAddress bound = address;
    socklen_t size = sizeof bound;
    getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size);
    {
        ServerLock guard(LockOf(*server));
        bool served = false;
        {
            Lock daemonGuard(m_Mutex);
            served = m_ServerPtr == server.get();
        }
        // A stop or a new start came first: this socket is no one's.
        if (!served || server->State != ServerStates::Starting) {
            closesock(socket);
            return;
        }
        server->Address = AddressOf(bound);
        ReserveSpareDescriptor();
        ListeningSocketOf(*server) = socket;
        SetSocket(server, socket);
        server->State = ServerStates::Started;
    }
    AnnounceState(server);
}

void Daemon::AbortConnection(int socket, ServerPtr& server, SocketExceptions::Enumeration exception)
{
    if (socket != -1)
        closesock(socket);
    {
        ServerLock guard(LockOf(*server));
        if (server->State != ServerStates::Starting)
            return;
        server->State = ServerStates::Stopped;
        server->Exception = exception;
    }
    AnnounceState(server);
    server.reset();
}

// Accepting.

bool Daemon::ProcessFirstSocket(ServerPtr& server, int listeningSocket)
{
    if (!server)
        return false;
    Report(10, 1);
    ServerLock serverLock(LockOf(*server));
    // Closed by a stop since the wait began.
    if (ListeningSocketOf(*server) != listeningSocket)
        return false;
    const int s = accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0) {
        const int error = errno;
        if (PassingAcceptFailure(error))
            return false;
        if ((error == EMFILE || error == ENFILE) && RefuseWithSpareDescriptor(listeningSocket))
            return false;
        // Whatever is pending stays so until the next housekeeping pass,
        // rather than waking this thread again at once.
        m_AcceptPaused = true;
        return false;
    }
    bool isNew = false;
    boost::shared_ptr<Daemon> chosen = ChooseNextAvailableDaemon(isNew);
    ClientPtr client(new Client(s, server, chosen));
    if (client->url_ && client->url_->Scheme == Schemes::Https && !client->tls_) {
        // A secure server never serves a connection in the clear.
        WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}, no TLS engine"), {icu::Formattable(m_ThreadPos)});
        closesock(s);
        ReportClosed();
        return false;
    }
    const boost::shared_ptr<NetworkPerformanceMonitor> monitor = Monitor();
    if (monitor) {
        client->monitor_ = monitor;
        Report(14, 1);
        Report(12, 1);
    }
    // Everything the connection's daemon may read is set before the
    // connection is registered there.
    client->localAddress_ = EndpointOf(s, false);
    client->remoteAddress_ = EndpointOf(s, true);
    client->marshaller_ = server->Marshaller;
    client->parseData_.in_idleSince = GetCurrentTime();
    SetNonBlockingIO(s);
    // A daemon whose thread ended meanwhile refuses it: choose again.
    while (!chosen->Include(client)) {
        chosen = ChooseNextAvailableDaemon(isNew);
        client->daemon_ = chosen;
    }
    chosen->SetSocket(client, s);
    server->Clients.Add(client);
    // Raised with no lock held: the connection's lock comes before the
    // server's, and its daemon may already be closing it.
    serverLock.unlock();
    ClientPtr raised = client;
    m_Marshaller->Marshal_ServerClient(server->ClientConnected, server, raised);
    {
        Lock clientLock(client->lock_);
        if (client->tls_ && client->tls_->InitiatesHandshake() && !client->tls_->HandshakeComplete())
            chosen->StartHandshake(client, clientLock);
    }
    if (isNew)
        chosen->Start();
    return true;
}

void Daemon::AcceptPending(ServerPtr& server, int listeningSocket)
{
    for (int taken = 0; taken < MaxClientsPerDaemon; ++taken)
        if (!ProcessFirstSocket(server, listeningSocket))
            return;
}

void Daemon::StartHandshake(ClientPtr& client, Lock& clientLock)
{
    ByteBuffer flight;
    if (client->tls_->Handshake(nullptr, 0, 0, flight) < 0) {
        WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}"), {icu::Formattable(m_ThreadPos)});
        // Closed as a connection, so that no daemon waits on its descriptor.
        CloseClient(client, clientLock, SocketExceptions::ProtocolViolation);
        return;
    }
    if (flight.Length <= 0)
        return;
    const ssize_t sent = SendAll(client->socket_, flight);
    if (sent > 0)
        Report(6, static_cast<int>(sent));
    if (sent < flight.Length) {
        WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}, n = {1}, N = {2}"),
                  {icu::Formattable(m_ThreadPos), icu::Formattable(static_cast<int>(sent)),
                   icu::Formattable(flight.Length)});
        CloseClient(client, clientLock, SocketExceptions::ProtocolViolation);
    }
}

// Once a second.

void Daemon::ProcessAllClients(int, ClientPtr* snapshot, Lock& daemonLock)
{
    if (m_ClientCount == 0)
        return;
    const int count = LockClients(snapshot);
    daemonLock.unlock();
    for (int i = 0; i < count; ++i) {
        ClientPtr client = snapshot[i];
        snapshot[i].reset();
        m_Marshaller->Marshal_Client(client->heartbeat_, client);
        ClientStates::Enumeration state;
        {
            Lock clientLock(client->lock_);
            state = client->state_;
        }
        if (state == ClientStates::Connecting)
            PrepareConnectingClient(client);
        else if (state == ClientStates::Connected)
            PrepareConnectedClient(client);
    }
    daemonLock.lock();
}

bool Daemon::PrepareConnectingClient(ClientPtr& client)
{
    Client& c = *client;
    boost::shared_ptr<Tallix::Url> url;
    {
        Lock clientLock(c.lock_);
        if (c.state_ != ClientStates::Connecting || c.socket_ != -1)
            return false;
        if (--c.connectCountdown_ > 0)
            return false;
        c.connectCountdown_ = kRetrySeconds;
        url = c.url_;
    }
    if (!url)
        return false;
    const int port = url->HasPort ? url->Port : Schemes::DefaultPort(url->Scheme);
    // Resolved without the lock: a lookup may take a while.
    boost::shared_ptr<Address> resolved(new Address(url->Host, port, Address::NslookupOnlyIfNeeded));

    Lock clientLock(c.lock_);
    if (c.state_ != ClientStates::Connecting || c.socket_ != -1 || c.disconnectRequested_)
        return false;
    if (resolved->Addresses.Count == 0) {
        c.state_ = ClientStates::Disconnected;
        c.exception_ = SocketExceptions::HostNotFound;
        AnnounceClientState(client, clientLock);
        return true;
    }
    if (url->Scheme == Schemes::Https) {
        c.tls_ = TransportLayerSecurity::CreateClient(url->Host, c.certificatePath_,
                                                      c.privateKeyPath_);
        // An https request never goes out in the clear.
        if (!c.tls_) {
            WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}, no TLS engine"),
                      {icu::Formattable(m_ThreadPos)});
            c.state_ = ClientStates::Disconnected;
            c.exception_ = SocketExceptions::ConnectionRefused;
            AnnounceClientState(client, clientLock);
            return true;
        }
    }
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return true;
    SetNonBlockingIO(s);
    SocketAddress peer;
    std::memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    const StringBuffer chosen = resolved->IsLocal ? StringBuffer("127.0.0.1")
                                                  : resolved->Addresses[std::rand() % resolved->Addresses.Count];
    inet_pton(AF_INET, Utf8Of(chosen).c_str(), &peer.sin_addr);
    const int result = connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    const int error = errno;
    Report(14, 1);
    if (result != 0 && !Pending(error)) {
        WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}"), {icu::Formattable(m_ThreadPos)});
        closesock(s);
        ReportClosed();
        return false;
    }
    c.socket_ = s;
    SetSocket(client, s);
    c.remoteAddress_.reset(new Address(*resolved));
    if (result != 0)
        return false;
    // Connected at once.
    if (c.tls_ && !c.tls_->HandshakeComplete()) {
        if (c.tls_->InitiatesHandshake())
            StartHandshake(client, clientLock);
        return false;
    }
    c.state_ = ClientStates::Connected;
    AnnounceClientState(client, clientLock);
    return false;
}

const char16_t* Daemon::LimitPassed(ClientPtr& client, int& status)
{
    Client& c = *client;
    const Client::ParseData& p = c.parseData_;
    status = 0;
    const ServerPtr server = c.server_.lock();
    if (c.state_ != ClientStates::Connected || !server)
        return nullptr;
    const Server::ConnectionLimits limits = server->Limits();
    typedef std::chrono::duration<double> Seconds;
    const TimePoint none;
    const TimePoint now = GetCurrentTime();
    const auto since = [&](const TimePoint& then) { return Seconds(now - then).count(); };
    if (p.out_closed)
        return since(p.out_closedAt) > limits.LingerSeconds ? u"closed after its answer" : nullptr;
    // A peer gets so long to send a request's head, however slowly its
    // bytes come.
    if (p.in_headStarted != none && since(p.in_headStarted) > limits.HeadSeconds) {
        status = StatusCodes::RequestTimeOut;
        return u"head incomplete";
    }
    // A body must keep coming: after the grace, at least at the floor rate.
    const bool body = p.in_state != Client::ParseData::States::Waiting &&
                      p.in_state != Client::ParseData::States::ReadingHeaders;
    if (body && p.in_bodyStarted != none &&
        since(p.in_bodyStarted) > limits.BodyGraceSeconds + p.in_contentReceived / limits.BodyBytesPerSecond) {
        status = StatusCodes::RequestTimeOut;
        return u"body too slow";
    }
    const bool upgraded = c.webSocket_ && c.webSocket_->IsUpgraded();
    const bool quiet = p.in_state == Client::ParseData::States::Waiting && p.in_start >= p.in_end &&
                       p.out_messages.empty() && p.in_headStarted == none;
    const TimePoint last = std::max(c.lastActivity_, p.in_idleSince);
    if (!upgraded && quiet && last != none && since(last) > limits.KeepAliveSeconds)
        return u"idle";
    return nullptr;
}

void Daemon::PrepareConnectedClient(ClientPtr& client)
{
    Client& c = *client;
    {
        Lock clientLock(c.lock_);
        int status = 0;
        if (const char16_t* reason = LimitPassed(client, status)) {
            WriteLine(Server::Log::Information, U16(u"8 CloseClient: threadPos = {0}, {1}"),
                      {icu::Formattable(m_ThreadPos), icu::Formattable(icu::UnicodeString(reason))});
            // A request cut short is told why; the connection then closes
            // as after any refusal.
            if ((status == 0 || !RefuseRequest(client, clientLock, status)) && c.socket_ != -1)
                CloseClient(client, clientLock, SocketExceptions::DataRefused);
            return;
        }
        if (c.state_ != ClientStates::Connected || c.idleReported_ || c.lastActivity_ == Client::TimePoint())
            return;
        if (GetCurrentTime() - c.lastActivity_ <= kIdleTime)
            return;
        c.idleReported_ = true;
    }
    ServerPtr server = c.server_.lock();
    if (server)
        m_Marshaller->Marshal_ServerClient(server->ClientIdle, server, client);
    else
        m_Marshaller->Marshal_Client(c.idle_, client);
}

// Ready sockets.

void Daemon::HandleConnectingClient(ClientPtr& client, int slot, int, Lock& clientLock, ClientPtr* snapshot)
{
    Client& c = *client;
    const int s = c.socket_;
    boost::shared_ptr<Address> local = EndpointOf(s, false);
    if (local)
        c.localAddress_ = local;
    boost::shared_ptr<Address> remote = EndpointOf(s, true);
    const int error = errno;
    if (!local || !remote) {
        // Whatever the error, a pending connect that fails is refused.
        CloseClient(snapshot, slot, clientLock, ExceptionOf(error));
        return;
    }
    c.remoteAddress_ = remote;
    c.state_ = ClientStates::Connected;
    // With TLS the end of the handshake announces the connection.
    if (!c.tls_)
        AnnounceClientState(client, clientLock);
    if (c.socket_ != s)
        return;
    if (!ProcessOut(client, clientLock))
        CloseClient(snapshot, slot, clientLock, SocketExceptions::ProtocolViolation);
}

void Daemon::HandleConnectedClient(ClientPtr& client, int slot, Lock& clientLock, ClientPtr* snapshot)
{
    if (!ProcessOut(client, clientLock)) {
        CloseClient(snapshot, slot, clientLock, SocketExceptions::ProtocolViolation);
        return;
    }
    FlushWebSocket(client, clientLock);
}

bool Daemon::ProcessSocketReadable(int slot, int* sockets, ClientPtr* snapshot)
{
    Report(10, 1);
    ClientPtr client = snapshot[slot];
    if (!client)
        return true;
    Client& c = *client;
    Lock clientLock(c.lock_);
    // Closed or replaced since the wait began: the descriptor may be
    // someone else's by now.
    if (c.socket_ != sockets[slot] || c.socket_ == -1)
        return true;
    c.lastActivity_ = GetCurrentTime();
    c.lastRead_ = ++m_Reads;
    Client::ParseData& p = c.parseData_;

    SocketExceptions::Enumeration exception = SocketExceptions::None;
    int received = -1;
    int error = ENOMEM;
    if (p.in_end >= p.in_octetStreamSize) {
        exception = SocketExceptions::DataRefused;
    } else {
        received = static_cast<int>(recv(c.socket_, static_cast<unsigned char*>(p.in_octetStream) + p.in_end,
                                         static_cast<size_t>(p.in_octetStreamSize - p.in_end), 0));
        error = errno;
        if (received == 0 && !Pending(error)) {
            exception = SocketExceptions::NoMoreData;
        } else {
            exception = ExceptionOf(error);
            if (received < 1) {
                if (!Pending(error) && received < 0) {
                    // A receive error: closed below.
                } else if (received == 0) {
                    // The peer closed while errno still held an earlier
                    // call's EAGAIN or EINPROGRESS.
                    ProcessIn(client, clientLock, true);
                    WriteLine(Server::Log::Information, U16(u"2 CloseCLient: threadPos = {0}, n = {1}, en = {2}"),
                              {icu::Formattable(m_ThreadPos), icu::Formattable(0), icu::Formattable(error)});
                    CloseClient(client, clientLock, SocketExceptions::NoMoreData);
                    return true;
                } else {
                    return true;
                }
            } else {
                Report(4, received);
                int added = received;
                if (!c.tls_)
                    p.in_end += received;
                else if ((added = ReceiveThroughSecurity(client, clientLock, received)) < 0)
                    return true;
                if (!ProcessIn(client, clientLock, false)) {
                    WriteLine(Server::Log::Error, U16(u"3 CloseClient: threadPos = {0}, ex = ProtocolViolation, n = {1}"),
                              {icu::Formattable(m_ThreadPos), icu::Formattable(added)});
                    CloseClient(client, clientLock, SocketExceptions::ProtocolViolation);
                    return true;
                }
                // A channel whose closing handshake is over, or that
                // failed, ends its connection.
                if (c.socket_ == sockets[slot])
                    FlushWebSocket(client, clientLock);
                return true;
            }
        }
    }
    ProcessIn(client, clientLock, true);
    WriteLine(Server::Log::Error, U16(u"7 CloseClient: threadPos = {0}, sockex = {1}, n = {2}, en = {3}"),
              {icu::Formattable(m_ThreadPos), icu::Formattable(SocketExceptions::ToString(exception)),
               icu::Formattable(received), icu::Formattable(error)});
    CloseClient(client, clientLock, exception);
    return false;
}

int Daemon::ReceiveThroughSecurity(ClientPtr& client, Lock& clientLock, int received)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    boost::shared_ptr<TransportLayerSecurity> tls = c.tls_;
    if (!tls->HandshakeComplete()) {
        ByteBuffer reply;
        if (tls->Handshake(p.in_octetStream, p.in_end, received, reply) < 0) {
            WriteLine(Server::Log::Error, U16(u"3 CloseClient: threadPos = {0}, ex = ProtocolViolation, n = {1}"),
                      {icu::Formattable(m_ThreadPos), icu::Formattable(-1)});
            CloseClient(client, clientLock, SocketExceptions::ProtocolViolation);
            return -1;
        }
        if (reply.Length > 0) {
            const ssize_t sent = SendAll(c.socket_, reply);
            if (sent > 0)
                Report(6, static_cast<int>(sent));
        }
        if (!tls->HandshakeComplete())
            return -1;
        ByteBuffer extra;
        tls->GetExtraDataAfterHandshakeComplete(extra);
        const int length = std::min(extra.Length, p.in_octetStreamSize);
        if (length > 0)
            p.in_octetStream.Write(0, extra, 0, length, false);
        p.in_start = 0;
        p.in_end = length;
        c.state_ = ClientStates::Connected;
        AnnounceClientState(client, clientLock);
        ServerPtr server = c.server_.lock();
        if (server) {
            clientLock.unlock();
            ClientPtr raised = client;
            m_Marshaller->Marshal_ServerClient(server->ClientConnected, server, raised);
            clientLock.lock();
        }
        return length > 0 ? length : -1;
    }
    ByteBuffer plain;
    const int decrypted = tls->Decrypt(p.in_octetStream, p.in_end, received, plain);
    if (plain.Length > 0) {
        p.in_octetStream.Write(p.in_end, plain, 0, plain.Length, true);
        p.in_end += plain.Length;
    }
    if (decrypted != 0) {
        // A closed session ends like a closed socket; a broken record or a
        // fatal alert is never taken for data.
        const bool closed = decrypted == 3;
        if (closed)
            ProcessIn(client, clientLock, true);
        WriteLine(Server::Log::Error, U16(u"3 CloseClient: threadPos = {0}, ex = {1}, n = {2}"),
                  {icu::Formattable(m_ThreadPos), icu::Formattable(closed ? "NoMoreData" : "ProtocolViolation"),
                   icu::Formattable(decrypted)});
        CloseClient(client, clientLock, closed ? SocketExceptions::NoMoreData : SocketExceptions::ProtocolViolation);
        return -1;
    }
    if (plain.Length <= 0)
        return -1;
    return plain.Length;
}

void Daemon::ProcessSocketException(int slot, int* sockets, ClientPtr* snapshot)
{
    int pending = 0;
    socklen_t size = sizeof pending;
    getsockopt(sockets[slot], SOL_SOCKET, SO_ERROR, &pending, &size);
    ClientPtr client = snapshot[slot];
    if (!client)
        return;
    Lock clientLock(client->lock_);
    if (client->socket_ != sockets[slot])
        return;
    CloseClient(client, clientLock, SocketExceptions::Unknown);
}

// Closing.

void Daemon::CloseClient(ClientPtr* snapshot, int slot, Lock& clientLock, SocketExceptions::Enumeration reason)
{
    ClientPtr client = snapshot[slot];
    if (client)
        CloseClient(client, clientLock, reason);
}

void Daemon::CloseClient(ClientPtr& client, Lock& clientLock, SocketExceptions::Enumeration reason)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    if (c.socket_ != -1) {
        closesock(c.socket_);
        ReportClosed();
        c.socket_ = -1;
    }
    SetSocket(client, -1);

    if (c.state_ == ClientStates::Connecting) {
        // The attempt failed: refused, whatever the reason.
        c.autoReconnect_ = false;
        c.state_ = ClientStates::Disconnected;
        c.exception_ = SocketExceptions::ConnectionRefused;
        AnnounceClientState(client, clientLock);
        if (c.autoReconnect_ && !c.disconnectRequested_) {
            c.connectCountdown_ = kRetrySeconds;
            c.state_ = ClientStates::Connecting;
            c.exception_ = SocketExceptions::None;
            AnnounceClientState(client, clientLock);
        }
        return;
    }

    c.exception_ = reason;
    if (c.state_ != ClientStates::Disconnecting) {
        c.state_ = ClientStates::Disconnecting;
        AnnounceClientState(client, clientLock);
    }
    c.state_ = ClientStates::Disconnected;
    c.tls_.reset();
    // Requests sent and still awaiting their answers will get none.
    std::list<boost::shared_ptr<Message>> awaited;
    awaited.swap(p.in_messages);
    p.ResetAll();
    if (!awaited.empty()) {
        clientLock.unlock();
        Client::DropMessages(m_Marshaller.get(), awaited);
        clientLock.lock();
    }

    ServerPtr server = c.server_.lock();
    if (server)
        return CloseAccepted(client, server, clientLock);

    const bool announced = c.closeAnnounced_;
    c.autoReconnect_ = announced;
    c.closeAnnounced_ = false;
    AnnounceClientState(client, clientLock);
    if (c.autoReconnect_ && !c.disconnectRequested_) {
        // The next pass tries at once after a close the peer announced.
        c.connectCountdown_ = announced ? 0 : kRetrySeconds;
        c.state_ = ClientStates::Connecting;
        c.exception_ = SocketExceptions::None;
        AnnounceClientState(client, clientLock);
        return;
    }
    DropQueuedAndLeave(client, clientLock);
}

void Daemon::CloseAccepted(ClientPtr& client, ServerPtr& server, Lock& clientLock)
{
    Client& c = *client;
    DropQueuedAndLeave(client, clientLock);
    bool emptied = false;
    {
        ServerLock serverLock(LockOf(*server));
        for (int i = 0; i < server->Clients.Count; ++i) {
            if (server->Clients[i] == client) {
                server->Clients.RemoveAt(i);
                emptied = server->Clients.Count == 0;
                break;
            }
        }
    }
    clientLock.unlock();
    ClientPtr raised = client;
    m_Marshaller->Marshal_ServerClient(server->ClientDisconnected, server, raised);
    c.condition_.notify_all();
    m_Marshaller->Marshal_Client(c.stateChanged_, raised);
    bool stopped = false;
    {
        // The stop that waited for its last connection ends here.
        ServerLock serverLock(LockOf(*server));
        if (emptied && server->State == ServerStates::Stopping) {
            server->State = ServerStates::Stopped;
            stopped = true;
        }
    }
    if (stopped)
        AnnounceState(server);
    clientLock.lock();
}

void Daemon::DropQueuedAndLeave(ClientPtr& client, Lock& clientLock)
{
    // Announced with the connection's lock released: a message's lock
    // comes before it.
    std::list<boost::shared_ptr<Message>> queued;
    queued.swap(client->parseData_.out_messages);
    clientLock.unlock();
    Client::DropMessages(m_Marshaller.get(), queued);
    clientLock.lock();
    Exclude(client.get());
}

} // namespace Tallix
