#include "client.h"

#include "daemon.h"
#include "format.h"
#include "message.h"
#include "security.h"
#include "server.h"
#include "serverdaemon.h"
#include "websocketsupport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Tallix {

namespace {

const int kReceiveBufferSize = 16384;

} // namespace

Client::ParseData::ParseData()
    : in_octetStream(kReceiveBufferSize), in_octetStreamSize(kReceiveBufferSize), in_reading(false),
      out_writing(false), resets(0)
{
    ResetAll();
}

void Client::ParseData::ResetAll()
{
    in_start = 0;
    in_end = 0;
    in_contentReceived = 0;
    in_contentCapacity = 0;
    in_chunkRemaining = 0;
    out_sent = 0;
    out_octetStreamSize = 0;
    in_chunksDone = false;
    in_state = States::Waiting;
    out_state = States::Waiting;
    in_messages.clear();
    out_octetStream = ByteBuffer();
    in_headBytes = 0;
    in_headerLines = 0;
    in_refusing = false;
    in_headStarted = std::chrono::steady_clock::time_point();
    in_bodyStarted = std::chrono::steady_clock::time_point();
    out_closed = false;
    out_closedAt = std::chrono::steady_clock::time_point();
    out_content.reset();
    out_sealed = ByteBuffer();
    ++resets;
}

StringBuffer Client::ParseData::States::ToString(Enumeration state)
{
    switch (state) {
    case Waiting:
        return StringBuffer("Waiting");
    case ReadingHeaders:
        return StringBuffer("ReadingHeaders");
    case ReadingContent:
        return StringBuffer("ReadingContent");
    case SendingContent:
        return StringBuffer("SendingContent");
    default:
        return StringBuffer("##invalid value##");
    }
}

Client::Client(bool direct, const unsigned short* certificateFile, const unsigned short* keyFile)
    : marshaller_(new DaemonMarshaller(direct)), socket_(-1), connectCountdown_(0), direct_(direct),
      autoReconnect_(false), disconnectRequested_(false), closeAnnounced_(false), aborting_(false),
      idleReported_(false), certificatePath_(certificateFile), privateKeyPath_(keyFile),
      state_(ClientStates::Disconnected), exception_(SocketExceptions::None), destroying_(false), State(state_),
      Tag(tag_), AutoReconnect(autoReconnect_), Url(url_), LocalAddress(localAddress_),
      RemoteAddress(remoteAddress_), Marshaller(marshaller_), Exception(exception_), Callbacks(callbacks_),
      StateChanged(stateChanged_), Idle(idle_), Heartbeat(heartbeat_), HeadersReceived(headersReceived_),
      ResponseReceived(responseReceived_), RequestReceived(requestReceived_), ResponseSent(responseSent_),
      CredentialsRequired(credentialsRequired_), CurrentPackage(currentPackage_)
{
}

Client::Client(int socket, boost::shared_ptr<Server>& server, boost::shared_ptr<Daemon>& daemon)
    : server_(server), socket_(socket), connectCountdown_(0), direct_(true), autoReconnect_(false),
      disconnectRequested_(true), closeAnnounced_(false), aborting_(false), idleReported_(false), daemon_(daemon),
      state_(ClientStates::Connected), exception_(SocketExceptions::None), url_(server->Url), destroying_(false),
      State(state_), Tag(tag_), AutoReconnect(autoReconnect_), Url(url_), LocalAddress(localAddress_),
      RemoteAddress(remoteAddress_), Marshaller(marshaller_), Exception(exception_), Callbacks(callbacks_),
      StateChanged(stateChanged_), Idle(idle_), Heartbeat(heartbeat_), HeadersReceived(headersReceived_),
      ResponseReceived(responseReceived_), RequestReceived(requestReceived_), ResponseSent(responseSent_),
      CredentialsRequired(credentialsRequired_), CurrentPackage(currentPackage_)
{
    if (url_ && url_->Scheme == Schemes::Https)
        tls_ = TransportLayerSecurity::CreateServer(server->CertificatePath, server->PrivateKeyPath);
    webSocket_.reset(new WebSocketSupport(url_ ? url_->Port : 0, socket));
    if (tls_)
        webSocket_->SetSender([this](const unsigned char* bytes, size_t length) { return SendFrames(bytes, length); });
}

long Client::SendFrames(const unsigned char* bytes, size_t length)
{
    if (socket_ == -1) {
        errno = EBADF;
        return -1;
    }
    if (!tls_)
        return static_cast<long>(send(socket_, bytes, length, MSG_NOSIGNAL));
    ByteBuffer encrypted;
    if (tls_->Encrypt(bytes, 0, static_cast<int>(length), encrypted) != 0) {
        errno = EPROTO;
        return -1;
    }
    // The records go out whole or the channel fails: a part of one could
    // not be taken back.
    const ssize_t sent =
        send(socket_, static_cast<const char*>(encrypted), static_cast<size_t>(encrypted.Length), MSG_NOSIGNAL);
    if (sent != encrypted.Length) {
        errno = EPIPE;
        return -1;
    }
    return static_cast<long>(length);
}

Client::~Client()
{
    destroying_ = true;
    Abort(false);
}

void Client::RaiseStateChanged()
{
    boost::shared_ptr<Client> self = shared_from_this();
    marshaller_->Marshal_Client(stateChanged_, self);
}

void Client::DropSlots()
{
    stateChanged_.disconnect_all_slots();
    idle_.disconnect_all_slots();
    heartbeat_.disconnect_all_slots();
    requestReceived_.disconnect_all_slots();
    responseReceived_.disconnect_all_slots();
    credentialsRequired_.disconnect_all_slots();
}

void Client::DropMessages(DaemonMarshaller* marshaller, const std::list<boost::shared_ptr<Message>>& messages)
{
    for (boost::shared_ptr<Message> message : messages) {
        Message::Lock guard(message->lock_);
        Message::UnlockAndNotifyReadyStateChanged(marshaller, message, ReadyStates::Uninitialized, guard);
    }
}

void Client::StartOwnDaemon()
{
    daemon_.reset(new Daemon(marshaller_, nullptr));
    // A fresh daemon is empty, so it always takes the client.
    boost::shared_ptr<Client> self = shared_from_this();
    daemon_->Include(self);
    daemon_->MonitorPerformance(monitor_);
    daemon_->Start();
}

void Client::Connect(const unsigned short* url)
{
    Abort(false);
    {
        Lock guard(lock_);
        connectCountdown_ = 0;
        lastActivity_ = Daemon::GetCurrentTime();
        url_.reset(new Tallix::Url(url));
        disconnectRequested_ = false;
        idleReported_ = false;
        state_ = ClientStates::Connecting;
    }
    RaiseStateChanged();
    condition_.notify_all();
    // A slot may have changed the state or connected already.
    Lock guard(lock_);
    if (state_ == ClientStates::Connecting && !daemon_)
        StartOwnDaemon();
}

void Client::Reconnect()
{
    Abort(false);
    {
        Lock guard(lock_);
        if (aborting_)
            return;
        connectCountdown_ = 0;
        lastActivity_ = TimePoint();
        state_ = ClientStates::Connecting;
        disconnectRequested_ = false;
        StartOwnDaemon();
    }
    RaiseStateChanged();
}

bool Client::Send(boost::shared_ptr<Message>& message)
{
    Message::Lock messageLock(message->lock_);
    {
        Lock guard(lock_);
        if (state_ != ClientStates::Connected)
            return false;
    }
    switch (message->readyState_) {
    case ReadyStates::Uninitialized:
        message->statusCode_ = 0;
        Message::UnlockAndNotifyReadyStateChanged(marshaller_.get(), message, ReadyStates::Uninitialized,
                                                  messageLock);
        return false;
    case ReadyStates::Sent:
    case ReadyStates::Receiving:
        // Goes out again once the current response is complete.
        message->resend_ = true;
        return true;
    default:
        break;
    }
    message->readyState_ = ReadyStates::Open;
    if (!message->response_)
        message->response_.reset(new Body);
    message->response_->Content.reset();
    message->response_->Parts.Clear();
    message->response_->Cookies.Clear();
    message->response_->Headers.Clear();
    if (!message->request_)
        message->request_.reset(new Body);
    Body& request = *message->request_;

    if (!request.Headers.Contains(Header::Host)) {
        boost::shared_ptr<Tallix::Url> base;
        {
            Lock guard(lock_);
            base = url_;
        }
        const Tallix::Url joined = message->url_ && base ? *base + *message->url_
                                   : base                ? Tallix::Url(*base)
                                   : message->url_       ? Tallix::Url(*message->url_)
                                                         : Tallix::Url();
        const int port = joined.HasPort ? joined.Port : Schemes::DefaultPort(joined.Scheme);
        // The port is always written, the default one too.
        icu::Formattable parts[] = {icu::Formattable(joined.Host),
                                    icu::Formattable(FormatInteger(port, FormattingStyles::Default))};
        request.Headers[Header::Host] = MessageFormat(U16(u"{0}:{1}"), parts, 2);
    }
    if (message->method_ == Methods::POST || message->method_ == Methods::PUT) {
        const boost::shared_ptr<Content> content = request.Content;
        if (content)
            SealWithContentType(request);
        const bool sized = content && content->Bytes.Length > 0 && content->Length >= 0;
        request.Headers[Header::ContentLength] =
            sized ? FormatInteger(content->Length, FormattingStyles::Default) : StringBuffer("0");
    }
    request.Cookies.Write(Header::Cookie, request.Headers);

    Lock guard(lock_);
    Client::ParseData& p = parseData_;
    const bool wasEmpty = p.out_messages.empty();
    p.out_messages.push_back(message);
    if (wasEmpty && daemon_ && (!tls_ || tls_->HandshakeComplete())) {
        boost::shared_ptr<Client> self = shared_from_this();
        boost::shared_ptr<Daemon> daemon = daemon_;
        daemon->ProcessOut(self, guard);
    }
    return true;
}

void Client::Disconnect(bool dropSlots)
{
    Lock guard(lock_);
    disconnectRequested_ = true;
    if (dropSlots)
        DropSlots();
    if (state_ == ClientStates::Connected) {
        if (tls_) {
            ByteBuffer alert;
            tls_->InitiateShutdown(alert);
            if (alert.Length > 0) {
                if (socket_ != -1)
                    send(socket_, static_cast<const char*>(alert), static_cast<size_t>(alert.Length), MSG_NOSIGNAL);
                return;
            }
        }
        icu::Formattable line(323);
        Server::Log::Write(Server::Log::Information, U16(u"shutdown: Client::Disconnect, __LINE__ = {0,number}"),
                           &line, 1);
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
    icu::Formattable line(351);
    Server::Log::Write(Server::Log::Information, U16(u"closesock: Client::Disconnect, __LINE__ = {0,number}"),
                       &line, 1);
    if (socket_ != -1) {
        // Cleared in the daemon first, so that it stops waiting on it.
        if (daemon_) {
            boost::shared_ptr<Client> self = shared_from_this();
            daemon_->SetSocket(self, -1);
        }
        Daemon::closesock(socket_);
        socket_ = -1;
    }
    if (monitor_)
        monitor_->Decrement(14);
    guard.unlock();
    RaiseStateChanged();
    condition_.notify_all();
}

void Client::Abort(bool dropSlots)
{
    std::list<boost::shared_ptr<Message>> awaited;
    std::list<boost::shared_ptr<Message>> queued;
    {
        Lock guard(lock_);
        if (aborting_)
            return;
        if (dropSlots)
            DropSlots();
        aborting_ = true;
        disconnectRequested_ = true;
        idleReported_ = false;
        tls_.reset();
        awaited = parseData_.in_messages;
        queued.swap(parseData_.out_messages);
        parseData_.ResetAll();
    }
    if (monitor_ && !(awaited.empty() && queued.empty()))
        monitor_->Increment(86, static_cast<int>(awaited.size() + queued.size()));
    DropMessages(marshaller_.get(), awaited);
    DropMessages(marshaller_.get(), queued);

    Lock guard(lock_);
    if (daemon_) {
        boost::shared_ptr<Daemon> daemon;
        daemon.swap(daemon_);
        // Closes the socket the daemon serves for this client.
        daemon->Exclude(this);
        socket_ = -1;
        if (state_ != ClientStates::Disconnected) {
            state_ = ClientStates::Disconnected;
            guard.unlock();
            if (!destroying_ && marshaller_)
                RaiseStateChanged();
            condition_.notify_all();
            guard.lock();
        }
    }
    aborting_ = false;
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
    Lock guard(lock_);
    if (state != ClientStates::Disconnected || state_ != ClientStates::Disconnected)
        return state_;
    if (!server_.expired() || !daemon_ || !daemon_->HasThread() || daemon_->IsOwnThread()) {
        daemon_.reset();
        return state_;
    }
    boost::shared_ptr<Daemon> daemon;
    daemon.swap(daemon_);
    daemon->Exclude(this);
    socket_ = -1;
    const bool join = direct_;
    guard.unlock();
    // Left without connections, its thread ends at its next pass.
    if (join)
        daemon->Join();
    guard.lock();
    return state_;
}

bool Client::WriteThroughWebSocket(int channel, StringBuffer& text)
{
    return WriteThroughWebSocket(channel, WebSocketTextFrame(text));
}

bool Client::WriteThroughWebSocket(int channel, const WebSocketTextFrame& frame)
{
    Lock guard(lock_);
    if (!webSocket_ || socket_ == -1)
        return false;
    return webSocket_->writeWebSocket(channel, frame);
}

boost::shared_ptr<WebSocketSupport> Client::WebSocket() const
{
    return webSocket_;
}

void Client::MonitorPerformance(const unsigned short* name)
{
    Lock guard(lock_);
    if (!monitor_)
        monitor_.reset(new NetworkPerformanceMonitor(name));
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
