/*
 * Runs the server side of WebSocket on one connection, with wslay doing the framing. Upgrade must
 * accept the HTTP request first; it queues the answer, opens the channel and passes on any bytes
 * that follow the head. Incoming bytes reach wslay through a borrowed input pointer, and finished
 * messages come back as events in the caller's list. Outgoing bytes collect in pending_ and leave
 * through the sender, so the answer and the frames keep their order. Once failed_ is set it stays
 * set, and sending stops.
 */
#include "websocketsupport.h"

#include "codecs.h"
#include "part.h"

#include <wslay/wslay.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace Tallix {

namespace {

// The mutex is recursive because locking methods call one another: Upgrade calls readWebSocket,
// which calls Flush. A plain mutex would deadlock there.
typedef std::lock_guard<std::recursive_mutex> Guard;

// Upgrade hashes this behind the client's key. The client computes the same value, so any change
// here makes it reject the handshake.
const char kAcceptSuffix[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// Bytes of frames taken from the library before the socket must take them.
const size_t kMostHeld = 64 * 1024;

// Returns the index of the first of the four closing bytes, so the head is that index plus 4 bytes
// long. Fewer than four bytes give -1.
int FindHeadEnd(const unsigned char* bytes, int length)
{
    for (int i = 0; i + 3 < length; ++i) {
        if (bytes[i] == '\r' && bytes[i + 1] == '\n' && bytes[i + 2] == '\r' && bytes[i + 3] == '\n')
            return i;
    }
    return -1;
}

std::string Utf8Of(const StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

// wslay calls these from inside methods that already hold the mutex, and data is the object given
// when the context was set up.
struct WebSocketCallbacks {
    static ssize_t Receive(wslay_event_context_ptr context, uint8_t* buffer, size_t length, int, void* data)
    {
        WebSocketSupport& self = *static_cast<WebSocketSupport*>(data);
        // Running out of input is no failure: this error ends the read quietly, and wslay keeps a
        // half-read frame until readWebSocket brings more bytes.
        if (self.inputLeft_ == 0) {
            wslay_event_set_error(context, WSLAY_ERR_WOULDBLOCK);
            return -1;
        }
        const size_t count = std::min(length, self.inputLeft_);
        std::memcpy(buffer, self.input_, count);
        self.input_ += count;
        self.inputLeft_ -= count;
        return static_cast<ssize_t>(count);
    }

    static ssize_t Send(wslay_event_context_ptr context, const uint8_t* bytes, size_t length, int flags, void* data)
    {
        WebSocketSupport& self = *static_cast<WebSocketSupport*>(data);
        // A frame's head waits for its payload, and both go out in one
        // write (with the upgrade answer, when that still waits): a head
        // sent alone would hold the payload back until the peer's delayed
        // acknowledgement. Past the bound, what waits must go first.
        if (self.pending_.size() >= kMostHeld && !self.SendPending()) {
            wslay_event_set_error(context, self.failed_ ? WSLAY_ERR_CALLBACK_FAILURE : WSLAY_ERR_WOULDBLOCK);
            return -1;
        }
        self.pending_.append(reinterpret_cast<const char*>(bytes), length);
        // A socket that can't take more now is no error either, since the bytes stay in pending_.
        // The full length is reported in that case, so wslay must not be asked for them again.
        if ((flags & WSLAY_MSG_MORE) == 0 && !self.SendPending() && self.failed_) {
            wslay_event_set_error(context, WSLAY_ERR_CALLBACK_FAILURE);
            return -1;
        }
        return static_cast<ssize_t>(length);
    }

    static void Message(wslay_event_context_ptr, const wslay_event_on_msg_recv_arg* message, void* data)
    {
        WebSocketSupport& self = *static_cast<WebSocketSupport*>(data);
        const bool text = message->opcode == WSLAY_TEXT_FRAME;
        // Binary messages and control frames other than a close make no event. After a close the
        // channel is gone, so later messages are dropped too.
        if ((!text && message->opcode != WSLAY_CONNECTION_CLOSE) || self.channels_.empty())
            return;
        // Upgrade succeeds at most once for an object, so the first channel is the one there is.
        const auto channel = self.channels_.begin();
        boost::shared_ptr<WSData> event(new WSData);
        event->Channel = channel->first;
        event->Url = channel->second;
        if (text) {
            event->Kind = WSData::TextReceived;
            event->Data = UTF8to16(message->msg, 0, static_cast<int>(message->msg_length));
        } else {
            event->Kind = WSData::Closed;
            // Erased after its number and URL were copied to the event. With the channel gone,
            // writes are refused and the destructor sends no close of its own.
            self.channels_.erase(channel);
        }
        if (self.events_)
            self.events_->push_back(event);
    }
};

WSData::WSData()
    : Channel(0), Kind(0)
{
}

WebSocketSupport::WebSocketSupport(int, int socket)
    : context_(nullptr), lastChannel_(0), events_(nullptr), socket_(socket), input_(nullptr), inputLeft_(0),
      upgraded_(false), failed_(false)
{
    // Without MSG_NOSIGNAL, writing to a connection the peer has dropped would raise SIGPIPE and
    // by default end the process. Any replacement sender must keep the contract SendPending reads:
    // a byte count, or a negative number with errno set.
    sender_ = [this](const unsigned char* bytes, size_t length) -> long {
        return static_cast<long>(send(socket_, bytes, length, MSG_NOSIGNAL));
    };
    // Filled by position, so the order must match wslay's struct. The mask generator may stay null
    // because a server sends its frames unmasked.
    wslay_event_callbacks callbacks = {&WebSocketCallbacks::Receive, &WebSocketCallbacks::Send, nullptr, nullptr,
                                       nullptr, nullptr, &WebSocketCallbacks::Message};
    if (wslay_event_context_server_init(&context_, &callbacks, this) != 0) {
        context_ = nullptr;
        return;
    }
    wslay_event_config_set_max_recv_msg_length(context_, MaxMessageLength);
}

WebSocketSupport::~WebSocketSupport()
{
    Guard guard(mutex_);
    if (!context_)
        return;
    // Says goodbye only on an open channel that is still ours; after TakeChannels or a received
    // close there is none. This is a single attempt, and what the socket doesn't take is lost.
    if (upgraded_ && !failed_ && !channels_.empty() && !wslay_event_get_close_sent(context_)) {
        events_ = nullptr;
        wslay_event_queue_close(context_, WSLAY_CODE_GOING_AWAY, nullptr, 0);
        if (SendPending() && wslay_event_send(context_) == 0)
            SendPending();
    }
    wslay_event_context_free(context_);
}

void WebSocketSupport::SetSender(Sender sender)
{
    Guard guard(mutex_);
    sender_ = sender;
}

// consumed tells the caller how much to drop: 0 for NotWebSocket and NeedMore, the head alone for
// Refused, the whole input for Taken.
WebSocketSupport::Offer WebSocketSupport::Upgrade(const unsigned char* bytes, int length, int& consumed,
                                                  std::vector<WSDataPtr>& events, const Check& check)
{
    Guard guard(mutex_);
    consumed = 0;
    if (!context_ || upgraded_ || !bytes || length <= 0)
        return NotWebSocket;
    // Compares as many bytes as have arrived: "GE" may still become a GET and goes on to NeedMore,
    // while "PO" is turned down at once.
    if (std::memcmp(bytes, "GET ", static_cast<size_t>(std::min(length, 4))) != 0)
        return NotWebSocket;
    const int headEnd = FindHeadEnd(bytes, std::min(length, MaxUpgradeHead));
    if (headEnd < 0)
        return length < MaxUpgradeHead ? NeedMore : NotWebSocket;

    const ByteBuffer head(bytes, 0, headEnd + 4);
    const int lineEnd = seekcrlf(head, 0, head.Length);
    static const char kVersion[] = " HTTP/1.1";
    // The shortest line that fits is "GET / HTTP/1.1" with 14 characters: 4 before the target, 1
    // for it and 9 for the version. The same sums cut out the URL below.
    if (lineEnd < 14 || std::memcmp(bytes + lineEnd - 9, kVersion, 9) != 0)
        return NotWebSocket;
    int position = lineEnd + 2;
    Part request(head, position, head.Length);
    const Header::Collection& headers = request.Headers;
    if (!HeaderListHasToken(FindHeaderAnyCase(headers, u"Upgrade"), u"websocket"))
        return NotWebSocket;
    // A malformed upgrade is left to the HTTP reader as a plain request.
    const StringBuffer* version = FindHeaderAnyCase(headers, u"Sec-WebSocket-Version");
    const StringBuffer* key = FindHeaderAnyCase(headers, u"Sec-WebSocket-Key");
    // A key is 16 bytes in base64, which makes 24 characters with the padding.
    if (!HeaderListHasToken(FindHeaderAnyCase(headers, u"Connection"), u"upgrade") || !version || *version != U16(u"13") || !key ||
        key->length() != 24 || Decode64(*key).Length != 16)
        return NotWebSocket;

    boost::shared_ptr<WSData> opened(new WSData);
    // The number is only proposed here; lastChannel_ moves on after the check has agreed, so a
    // refusal uses none up.
    opened->Channel = lastChannel_ + 1;
    opened->Kind = WSData::Opened;
    opened->Url = UTF8to16(bytes, 4, lineEnd - 4 - 9);
    if (const StringBuffer* origin = FindHeaderAnyCase(headers, u"Origin"))
        opened->Origin = *origin;
    if (const StringBuffer* host = FindHeaderAnyCase(headers, u"Host"))
        opened->Host = *host;
    // No answer is queued for a refusal and the object stays as it was; replying is up to the
    // caller.
    if (check && !check(*opened)) {
        consumed = headEnd + 4;
        return Refused;
    }

    const std::string seed = Utf8Of(*key) + kAcceptSuffix;
    const ByteBuffer digest = SHA1(reinterpret_cast<const unsigned char*>(seed.data()), 0, static_cast<int>(seed.size()));
    const std::string accept = Utf8Of(Encode64(digest, 0, -1, 0));
    pending_ += "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Accept: " +
                accept + "\r\n\r\n";
    upgraded_ = true;
    lastChannel_ = opened->Channel;
    // The channel and its Opened event must be in place before the bytes behind the head are read:
    // Message drops what arrives without a channel, and the caller must see Opened first.
    channels_[opened->Channel] = opened->Url;
    events.push_back(opened);

    consumed = headEnd + 4;
    // A client may send frames right behind its request. Reading them flushes too, so the answer
    // goes out on either path.
    if (consumed < length)
        readWebSocket(events, socket_, reinterpret_cast<const char*>(bytes + consumed), length - consumed);
    else
        Flush();
    consumed = length;
    return Taken;
}

bool WebSocketSupport::readWebSocket(std::vector<WSDataPtr>& events, int, const char* bytes, int length)
{
    Guard guard(mutex_);
    if (!context_ || !upgraded_ || !bytes)
        return false;
    // After a failure the bytes count as taken but are not read; Finished is what reports the end.
    if (failed_ || length <= 0)
        return true;
    events_ = &events;
    input_ = reinterpret_cast<const unsigned char*>(bytes);
    inputLeft_ = static_cast<size_t>(length);
    if (wslay_event_recv(context_) != 0)
        failed_ = true;
    // List and input belong to the caller and are lent for this call, so no pointer to them may
    // stay behind.
    events_ = nullptr;
    input_ = nullptr;
    inputLeft_ = 0;
    // Pongs and the answer to a close go out at once.
    Flush();
    return true;
}

bool WebSocketSupport::writeWebSocket(int channel, StringBuffer& text)
{
    return writeWebSocket(channel, WebSocketTextFrame(text));
}

bool WebSocketSupport::writeWebSocket(int channel, const WebSocketTextFrame& frame)
{
    Guard guard(mutex_);
    if (!context_ || failed_ || channels_.find(channel) == channels_.end())
        return false;
    // With nothing waiting and the channel open for writing, the frame goes
    // out as built, as the library would send it. Otherwise it queues
    // behind what waits, so that the peer gets frames in the order written.
    if (pending_.empty() && !wslay_event_want_write(context_)) {
        // wslay also wants no write once the channel is closing, so that alone doesn't prove that
        // a frame may still go out.
        if (!wslay_event_get_write_enabled(context_) || wslay_event_get_close_sent(context_))
            return false;
        pending_ = frame.Bytes();
        SendPending();
        // True means the frame was accepted, not that it was delivered; the unsent rest waits in
        // pending_ for a later Flush.
        return !failed_;
    }
    wslay_event_msg message = {WSLAY_TEXT_FRAME, frame.Payload(), frame.PayloadLength()};
    // wslay copies the message into its queue, so the frame need not outlive this call.
    if (wslay_event_queue_msg(context_, &message) != 0)
        return false;
    return Flush();
}

std::map<int, StringBuffer> WebSocketSupport::getChannels()
{
    Guard guard(mutex_);
    return channels_;
}

// Empties the map under the lock, so from here on writes fail, incoming messages make no events
// and the destructor sends no close.
std::map<int, StringBuffer> WebSocketSupport::TakeChannels()
{
    Guard guard(mutex_);
    std::map<int, StringBuffer> taken;
    taken.swap(channels_);
    return taken;
}

bool WebSocketSupport::IsUpgraded()
{
    Guard guard(mutex_);
    return upgraded_;
}

bool WebSocketSupport::WantsWrite()
{
    Guard guard(mutex_);
    return !failed_ && (!pending_.empty() || (context_ && wslay_event_want_write(context_)));
}

// The caller must hold the mutex. True means that nothing is left waiting; false means either a
// busy socket or a failure, and failed_ tells which.
bool WebSocketSupport::SendPending()
{
    while (!pending_.empty()) {
        const long sent = sender_(reinterpret_cast<const unsigned char*>(pending_.data()), pending_.size());
        if (sent < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                failed_ = true;
            return false;
        }
        // Nothing taken and no error: trying again at once could loop forever.
        if (sent == 0)
            return false;
        // A partial send keeps the rest in front, so the next attempt goes on at the right byte.
        pending_.erase(0, static_cast<size_t>(sent));
    }
    return true;
}

bool WebSocketSupport::Flush()
{
    Guard guard(mutex_);
    if (!context_ || failed_)
        return false;
    // Held bytes go before anything wslay still has queued, or frames would overtake one another.
    // A busy socket still gives true.
    if (!SendPending())
        return !failed_;
    if (wslay_event_send(context_) != 0)
        failed_ = true;
    // A head the library flagged as followed by more is out too.
    if (!failed_)
        SendPending();
    return !failed_;
}

bool WebSocketSupport::Finished()
{
    Guard guard(mutex_);
    if (failed_)
        return true;
    // True once wslay wants neither to read nor to write, as after a completed close. pending_ is
    // checked as well because wslay counts bytes as sent while they may still wait here.
    return upgraded_ && context_ && pending_.empty() && !wslay_event_want_read(context_) &&
           !wslay_event_want_write(context_);
}

} // namespace Tallix
