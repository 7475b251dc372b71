#include "client.h"

#include "format.h"
#include "server.h"
#include "serverdaemon.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/chrono.hpp>

namespace Tallix {

namespace {

// Failed attempts are spaced by this many seconds.
const int kRetrySeconds = 7;

boost::shared_ptr<Address> EndpointOf(int socket, bool peer)
{
    sockaddr_in address;
    socklen_t size = sizeof address;
    int result = peer ? getpeername(socket, reinterpret_cast<sockaddr*>(&address), &size)
                      : getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    if (result != 0)
        return boost::shared_ptr<Address>();
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return boost::shared_ptr<Address>(
        new Address(StringBuffer(text), ntohs(address.sin_port), Address::NslookupOnlyIfNeeded));
}

} // namespace

Client::Client(bool direct, const unsigned short* certificateFile, const unsigned short* keyFile)
    : marshaller_(new DaemonMarshaller(direct)), socket_(-1), connectCountdown_(0), autoReconnect_(false),
      disconnectRequested_(false), aborting_(false), destroying_(false), certificatePath_(certificateFile),
      privateKeyPath_(keyFile), state_(ClientStates::Disconnected), exception_(SocketExceptions::None),
      State(state_), Tag(tag_), AutoReconnect(autoReconnect_), Url(url_), LocalAddress(localAddress_),
      RemoteAddress(remoteAddress_), Marshaller(marshaller_), Exception(exception_), StateChanged(stateChanged_)
{
}

Client::~Client()
{
    {
        Lock guard(lock_);
        destroying_ = true;
        disconnectRequested_ = true;
        CloseSocket();
    }
    condition_.notify_all();
    if (connector_.joinable()) {
        // The last owner may be the connecting thread itself.
        if (connector_.get_id() == boost::this_thread::get_id())
            connector_.detach();
        else
            connector_.join();
    }
}

void Client::CloseSocket()
{
    if (socket_ != -1) {
        close(socket_);
        socket_ = -1;
    }
}

void Client::RaiseStateChanged()
{
    boost::shared_ptr<Client> self = shared_from_this();
    condition_.notify_all();
    marshaller_->Marshal_Client(stateChanged_, self);
}

void Client::SetState(ClientStates::Enumeration state, SocketExceptions::Enumeration exception)
{
    {
        Lock guard(lock_);
        state_ = state;
        exception_ = exception;
    }
    RaiseStateChanged();
}

void Client::Abort(bool dropSlots)
{
    bool announce = false;
    boost::thread previous;
    {
        Lock guard(lock_);
        if (aborting_)
            return;
        aborting_ = true;
        disconnectRequested_ = true;
        CloseSocket();
        if (state_ != ClientStates::Disconnected) {
            state_ = ClientStates::Disconnected;
            announce = !destroying_;
        }
        previous = std::move(connector_);
    }
    condition_.notify_all();
    if (previous.joinable()) {
        if (previous.get_id() == boost::this_thread::get_id())
            previous.detach();
        else
            previous.join();
    }
    if (announce)
        RaiseStateChanged();
    if (dropSlots)
        stateChanged_.disconnect_all_slots();
    Lock guard(lock_);
    aborting_ = false;
}

void Client::Connect(const unsigned short* url)
{
    Abort(false);
    {
        Lock guard(lock_);
        connectCountdown_ = 0;
        url_.reset(new Tallix::Url(url));
        disconnectRequested_ = false;
        state_ = ClientStates::Connecting;
    }
    RaiseStateChanged();
    Lock guard(lock_);
    if (state_ == ClientStates::Connecting && !connector_.joinable())
        connector_ = boost::thread(&Client::ConnectLoop, boost::weak_ptr<Client>(shared_from_this()));
}

void Client::ConnectLoop(boost::weak_ptr<Client> weak)
{
    for (;;) {
        boost::shared_ptr<Client> self = weak.lock();
        if (!self)
            return;
        bool wait = false;
        {
            Lock guard(self->lock_);
            if (self->disconnectRequested_ || self->state_ != ClientStates::Connecting)
                return;
            if (self->connectCountdown_ > 0) {
                --self->connectCountdown_;
                wait = true;
            }
        }
        if (wait) {
            // Hold no reference while waiting, so the owner can let go.
            self.reset();
            for (int slice = 0; slice < 10 && !weak.expired(); ++slice)
                boost::this_thread::sleep_for(boost::chrono::milliseconds(100));
            continue;
        }
        if (!self->TryConnect())
            return;
    }
}

bool Client::TryConnect()
{
    boost::shared_ptr<Tallix::Url> url;
    {
        Lock guard(lock_);
        url = url_;
    }
    boost::shared_ptr<Address> remote(new Address(url->Host, url->Port, Address::NslookupOnlyIfNeeded));
    if (remote->Addresses.Count == 0) {
        SetState(ClientStates::Disconnected, SocketExceptions::HostNotFound);
        return false;
    }
    StringBuffer chosen = remote->IsLocal ? StringBuffer("127.0.0.1")
                                          : remote->Addresses[std::rand() % remote->Addresses.Count];
    sockaddr_in target;
    std::memset(&target, 0, sizeof target);
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(url->Port));
    std::string dotted;
    chosen.toUTF8String(dotted);
    inet_pton(AF_INET, dotted.c_str(), &target.sin_addr);

    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) {
        Lock guard(lock_);
        connectCountdown_ = kRetrySeconds;
        return true;
    }
    fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
    int result = connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target);
    if (result != 0 && errno != EINPROGRESS && errno != EAGAIN) {
        // Failed at once: stay Connecting and try again later.
        close(s);
        Lock guard(lock_);
        connectCountdown_ = kRetrySeconds;
        return true;
    }
    {
        Lock guard(lock_);
        if (disconnectRequested_) {
            close(s);
            return false;
        }
        socket_ = s;
        remoteAddress_ = remote;
    }
    if (result != 0 && !WaitForPendingConnect(s))
        return false;
    {
        // A disconnect while the attempt was pending has closed the socket.
        Lock guard(lock_);
        if (socket_ != s || disconnectRequested_)
            return false;
    }

    boost::shared_ptr<Address> local = EndpointOf(s, false);
    boost::shared_ptr<Address> peer = EndpointOf(s, true);
    if (!peer) {
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size);
        {
            Lock guard(lock_);
            if (socket_ == s)
                CloseSocket();
        }
        // A pending connect that fails is refused, whatever the error.
        SetState(ClientStates::Disconnected, SocketExceptions::ConnectionRefused);
        return false;
    }
    {
        Lock guard(lock_);
        if (socket_ != s)
            return false;
        localAddress_ = local;
        remoteAddress_ = peer;
        state_ = ClientStates::Connected;
    }
    RaiseStateChanged();
    return false;
}

bool Client::WaitForPendingConnect(int s)
{
    for (;;) {
        {
            Lock guard(lock_);
            if (socket_ != s || disconnectRequested_)
                return false;
        }
        // Only the connecting thread still holds the client: give up.
        if (weak_from_this().use_count() <= 1)
            return false;
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(s, &writable);
        // Short slices, so an abort is noticed promptly.
        timeval slice = {0, 100000};
        int ready = select(s + 1, nullptr, &writable, nullptr, &slice);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true;
    }
}

int Client::BlockUntilCheck(ClientStates::Enumeration state) const
{
    if (state_ == state)
        return 1;
    if (state_ == ClientStates::Disconnected)
        return -1;
    return 0;
}

ClientStates::Enumeration Client::BlockUntil(ClientStates::Enumeration state, double seconds)
{
    ServerDaemon::BlockUntil([this, state] { return BlockUntilCheck(state); }, seconds, lock_, condition_);
    return state_;
}

void Client::Disconnect(bool dropSlots)
{
    Lock guard(lock_);
    disconnectRequested_ = true;
    if (dropSlots)
        stateChanged_.disconnect_all_slots();
    if (state_ == ClientStates::Connected) {
        LogLine(U16(u"shutdown: Client::Disconnect, __LINE__ = {0,number}"), 323);
        if (socket_ != -1) {
            linger lingering = {1, 7};
            setsockopt(socket_, SOL_SOCKET, SO_LINGER, &lingering, sizeof lingering);
            shutdown(socket_, SHUT_WR);
        }
        return;
    }
    if (state_ != ClientStates::Connecting)
        return;
    state_ = ClientStates::Disconnected;
    LogLine(U16(u"closesock: Client::Disconnect, __LINE__ = {0,number}"), 351);
    CloseSocket();
    guard.unlock();
    RaiseStateChanged();
}

bool Client::WriteThroughWebSocket(int, StringBuffer&)
{
    Lock guard(lock_);
    return false;
}

void Client::LogLine(const unsigned short* pattern, int number)
{
    icu::Formattable argument(number);
    StringBuffer line = MessageFormat(pattern, &argument, 1);
    if (!line.isBogus())
        Server::Log::Write(Server::Log::Information, line);
}

Client::Collection::Collection()
    : Count(count_), count_(0)
{
}

Client::Collection::Collection(const Collection& other)
    : Count(count_), items_(other.items_), count_(other.count_)
{
}

Client::Collection& Client::Collection::operator=(const Collection& other)
{
    items_ = other.items_;
    count_ = other.count_;
    return *this;
}

void Client::Collection::Add(boost::shared_ptr<Client>& client)
{
    items_.push_back(client);
    count_ = static_cast<int>(items_.size());
}

void Client::Collection::RemoveAt(int index)
{
    if (index < 0 || index >= count_)
        return;
    items_.erase(items_.begin() + index);
    count_ = static_cast<int>(items_.size());
}

boost::shared_ptr<Client> Client::Collection::operator[](int index) const
{
    return items_[index];
}

} // namespace Tallix
