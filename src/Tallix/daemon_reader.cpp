// The reader of Tallix::Daemon: the bytes received on a connection become
// requests (answered by the handlers inside the request signals and queued
// for the writer) and responses (completing the requests they answer).
#include "daemon.h"
#include "authorizationpackage.h"

#include "body.h"
#include "format.h"
#include "message.h"
#include "server.h"
#include "websocketsupport.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

namespace Tallix {

namespace {

typedef Message::Lock MessageLock;

const int kUnknownLength = -1;
// Content of unknown length grows in steps of this size.
const int kGrowthStep = 8192;
// Content of known length is not made whole before its bytes arrive: a
// peer that announces much and sends little holds little.
const int kFirstCapacity = 65536;

struct RequestLine {
    const char* word;
    int minimum;
    Methods::Enumeration method;
};

const RequestLine kRequestLines[] = {{"GET ", 14, Methods::GET},
                                     {"POST ", 15, Methods::POST},
                                     {"PUT ", 14, Methods::PUT},
                                     {"DELETE ", 17, Methods::DELETE},
                                     {"OPTIONS ", 18, Methods::OPTIONS}};

const char kVersion[] = " HTTP/1.1";
const int kVersionLength = 9;

// Not among the stack's status codes: a head beyond the limits.
const int RequestHeaderFieldsTooLarge = 431;

// True when the bytes begin with one of the five method words and its space.
bool StartsWithMethod(const unsigned char* bytes, int length)
{
    for (const RequestLine& candidate : kRequestLines) {
        const int word = static_cast<int>(std::strlen(candidate.word));
        if (length >= word && std::memcmp(bytes, candidate.word, static_cast<size_t>(word)) == 0)
            return true;
    }
    return false;
}

// The status that refuses a request line received by a server, 0 for a
// line it reads: 505 for another HTTP version, 400 for anything else
// malformed and for a target naming a zero byte, which would cut the path
// short wherever it becomes a file name.
int RequestLineRefusal(const char* line, int length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line);
    if (!StartsWithMethod(bytes, length))
        return length >= 9 && std::memcmp(line, "HTTP/1.1 ", 9) == 0 ? 0 : StatusCodes::BadRequest;
    if (std::memchr(line, 0, static_cast<size_t>(length)))
        return StatusCodes::BadRequest;
    const char* end = line + length;
    static const char kEncodedNul[] = "%00";
    if (std::search(line, end, kEncodedNul, kEncodedNul + 3) != end)
        return StatusCodes::BadRequest;
    const bool versioned = length > kVersionLength && std::memcmp(end - kVersionLength, " HTTP/", 6) == 0 &&
                           std::isdigit(static_cast<unsigned char>(end[-3])) && end[-2] == '.' &&
                           std::isdigit(static_cast<unsigned char>(end[-1]));
    if (!versioned)
        return StatusCodes::BadRequest;
    if (std::memcmp(end - kVersionLength, kVersion, kVersionLength) != 0)
        return StatusCodes::HTTPVersionNotSupported;
    for (const RequestLine& candidate : kRequestLines) {
        const int word = static_cast<int>(std::strlen(candidate.word));
        if (length >= candidate.minimum && std::memcmp(line, candidate.word, static_cast<size_t>(word)) == 0)
            return 0;
    }
    return StatusCodes::BadRequest;
}

const StringBuffer kTransferEncoding("Transfer-Encoding");

// Decimal digits only, at most `limit`; -2 for anything else (signs, hex,
// words, overflow) and -3 for a value above the limit.
long long ParseLength(const StringBuffer& text, long long limit)
{
    const int length = text.length();
    if (length == 0)
        return -2;
    long long value = 0;
    for (int i = 0; i < length; ++i) {
        const UChar unit = text.charAt(i);
        if (unit < u'0' || unit > u'9')
            return -2;
        value = value * 10 + (unit - u'0');
        if (value > limit)
            return -3;
    }
    return value;
}

// The status that refuses a request's framing, 0 when it can be read: a
// length that is no number, two lengths that differ, or a length beside
// chunks would each let a reader in front of this one see other requests
// in the same bytes (RFC 9112, 6.3).
int FramingRefusal(const Header::Collection& headers)
{
    const StringBuffer* length = nullptr;
    bool chunked = false;
    for (int i = 0; i < headers.Count; ++i) {
        const Header& header = headers(i);
        if (header.Name.caseCompare(Header::ContentLength, U_FOLD_CASE_DEFAULT) == 0) {
            if (ParseLength(header.Value, 0x7fffffffffffLL) == -2 || (length && *length != header.Value))
                return StatusCodes::BadRequest;
            length = &header.Value;
        } else if (header.Name.caseCompare(kTransferEncoding, U_FOLD_CASE_DEFAULT) == 0) {
            chunked = true;
        }
    }
    return length && chunked ? StatusCodes::BadRequest : 0;
}

int HexDigit(unsigned char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

bool IsMultipart(const StringBuffer& type)
{
    return type.length() >= 10 && type.compare(0, 10, icu::UnicodeString(u"multipart/")) == 0;
}

// The smallest index at or after `start` where the boundary starts and
// ends before the last byte; `size` when there is none.
int seekboundary(const unsigned char* bytes, int size, int start, const ByteBuffer& boundary)
{
    if (boundary.Length == 0)
        return start;
    const unsigned char* b = boundary;
    const unsigned char* end = bytes + size;
    const unsigned char* from = bytes + std::max(start, 0);
    if (from >= end)
        return size;
    const unsigned char* at =
        std::search(from, end, std::boyer_moore_horspool_searcher<const unsigned char*>(b, b + boundary.Length));
    if (at == end || (at - bytes) + boundary.Length >= size)
        return size;
    return static_cast<int>(at - bytes);
}

// The body that a message being read fills: the request of a message
// received on a server connection (Open), else the response.
boost::shared_ptr<Body>& BodyBeingRead(Message& message)
{
    boost::shared_ptr<Body>& body = message.ReadyState == ReadyStates::Open ? message.Request : message.Response;
    if (!body)
        body.reset(new Body);
    return body;
}

// The bytes a content holds: its length, when its buffer has them all.
int HeldBytes(const Content& content)
{
    if (content.Length >= 0 && content.Length <= content.Bytes.Length)
        return content.Length;
    return content.Bytes.Length;
}

std::string Utf8Of(const StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A content whose bytes are the file mapped writable over `length` bytes;
// empty, with the failure in the log, when it cannot be made.
boost::shared_ptr<Content> MapDownload(const StringBuffer& path, int length)
{
    boost::shared_ptr<Content> file(new Content());
    try {
        file->Bytes.MemoryMap(path, true, 0, length);
    } catch (const MemoryMapException& failure) {
        Server::Log::Start(U16(u"Tallix"), Server::Log::Error);
        Server::Log::Write(Server::Log::Error, StringBuffer(failure.Message()));
        Server::Log::Stop();
        return boost::shared_ptr<Content>();
    }
    file->Length = file->Bytes.Length;
    return file;
}

// Runs `raise` with the connection's lock released; false when the
// connection was reset meanwhile, so that nothing read before applies.
bool Unlocked(Client::ParseData& p, Daemon::Lock& clientLock, const std::function<void()>& raise)
{
    const unsigned resets = p.resets;
    clientLock.unlock();
    raise();
    clientLock.lock();
    return p.resets == resets;
}

} // namespace

MessageLock Daemon::LockMessage(Message& message, Lock& clientLock)
{
    MessageLock guard(message.lock_, boost::try_to_lock);
    if (guard.owns_lock())
        return guard;
    clientLock.unlock();
    guard.lock();
    clientLock.lock();
    return guard;
}

bool Daemon::LockFront(Client::ParseData& p, Lock& clientLock, boost::shared_ptr<Message>& message,
                       MessageLock& messageLock)
{
    message = p.in_messages.front();
    const unsigned resets = p.resets;
    messageLock = LockMessage(*message, clientLock);
    return p.resets == resets;
}

bool Daemon::ProcessIn(ClientPtr& client, Lock& clientLock, bool final)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    // Already under way, further up this thread or on another: that call
    // reads what has arrived.
    if (p.in_reading)
        return true;
    ScopedFlag busy(p.in_reading);
    const unsigned resets = p.resets;
    bool ok = true;
    while (ok && p.resets == resets) {
        if (p.in_refusing) {
            // What follows a refused request is not read.
            p.in_start = p.in_end;
            break;
        }
        if (c.webSocket_ && c.webSocket_->IsUpgraded()) {
            ReadFrames(client, clientLock);
            break;
        }
        bool more = false;
        switch (p.in_state) {
        case Client::ParseData::States::Waiting:
            if (p.in_start < p.in_end && p.in_headStarted == std::chrono::steady_clock::time_point())
                p.in_headStarted = GetCurrentTime();
            if (OfferUpgrade(client, clientLock, more, ok))
                break;
            ok = ReadStartLine(client, clientLock, more);
            break;
        case Client::ParseData::States::ReadingHeaders:
            ok = ReadHeaderLine(client, clientLock, more);
            break;
        case Client::ParseData::States::ReadingContent: {
            ok = ReadContent(client, clientLock, final, more);
            // With `final` the work ends after the first completed message.
            if (ok && final && p.in_state == Client::ParseData::States::Waiting)
                more = true;
            break;
        }
        case Client::ParseData::States::ReadingChunkSize:
        case Client::ParseData::States::ReadingChunkData:
        case Client::ParseData::States::ReadingChunkEnd:
            ok = ReadChunked(client, clientLock, more);
            break;
        default:
            ok = false;
            break;
        }
        if (more)
            break;
    }
    if (!ok)
        return false;
    if (p.resets != resets)
        return true;
    if (p.in_state == Client::ParseData::States::Waiting && p.in_start >= p.in_end)
        p.in_headStarted = std::chrono::steady_clock::time_point();
    // Compaction.
    unsigned char* buffer = p.in_octetStream;
    if (p.in_start >= p.in_end) {
        p.in_start = 0;
        p.in_end = 0;
        std::memset(buffer, 0, static_cast<size_t>(p.in_octetStreamSize));
    } else if (p.in_start > p.in_octetStreamSize / 2) {
        const int left = p.in_end - p.in_start;
        std::memmove(buffer, buffer + p.in_start, static_cast<size_t>(left));
        p.in_end = left;
        p.in_start = 0;
        std::memset(buffer + left, 0, static_cast<size_t>(p.in_octetStreamSize - left));
    }
    return true;
}

bool Daemon::Receive(ClientPtr& client, const unsigned char* bytes, int length, bool final)
{
    Lock clientLock(client->lock_);
    Client::ParseData& p = client->parseData_;
    const int room = p.in_octetStreamSize - p.in_end;
    const int count = std::max(0, std::min(length, room));
    if (count > 0)
        p.in_octetStream.Write(p.in_end, bytes, 0, count, false);
    p.in_end += count;
    const bool read = ProcessIn(client, clientLock, final);
    return read && count == length;
}

bool Daemon::ReadStartLine(ClientPtr& client, Lock& clientLock, bool& more)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    unsigned char* bytes = p.in_octetStream;
    const int cr = seekcrlf(p.in_octetStream, p.in_start, p.in_end);
    const bool serving = !c.server_.expired();
    if (cr < 0) {
        // A request line that cannot end within the limit is answered
        // before the connection ends, as is every refused request.
        if (serving && p.in_end - p.in_start > Client::ParseData::MaxRequestLine)
            return RefuseRequest(client, clientLock,
                                 StartsWithMethod(bytes + p.in_start, p.in_end - p.in_start)
                                     ? StatusCodes::RequestURITooLarge
                                     : StatusCodes::BadRequest);
        more = true;
        return true;
    }
    const int length = cr - p.in_start;
    const char* line = reinterpret_cast<const char*>(bytes + p.in_start);
    if (serving) {
        const int refusal = RequestLineRefusal(line, length);
        if (refusal != 0)
            return RefuseRequest(client, clientLock, refusal);
    }
    for (const RequestLine& candidate : kRequestLines) {
        const int word = static_cast<int>(std::strlen(candidate.word));
        if (length < candidate.minimum || std::memcmp(line, candidate.word, static_cast<size_t>(word)) != 0 ||
            std::memcmp(line + length - kVersionLength, kVersion, kVersionLength) != 0)
            continue;
        const StringBuffer target = UTF8to16(line, word, length - word - kVersionLength);
        boost::shared_ptr<Message> message(new Message);
        message->Open(candidate.method, target);
        p.in_state = Client::ParseData::States::ReadingHeaders;
        p.in_messages.push_front(message);
        p.in_headBytes = length + 2;
        p.in_headerLines = 0;
        p.in_start = cr + 2;
        return true;
    }
    if (length < 12 || std::memcmp(line, "HTTP/1.1 ", 9) != 0 || line[9] < '1' || line[9] > '5' ||
        line[10] < '0' || line[10] > '9' || line[11] < '0' || line[11] > '9')
        return false;
    // A status line answers the oldest request sent; with none sent there is
    // nothing it could answer.
    if (p.in_messages.empty())
        return serving && RefuseRequest(client, clientLock, StatusCodes::BadRequest);
    boost::shared_ptr<Message> message;
    MessageLock messageLock;
    if (!LockFront(p, clientLock, message, messageLock))
        return true;
    // The receive buffer may have moved while the lock was awaited.
    bytes = p.in_octetStream;
    line = reinterpret_cast<const char*>(bytes + p.in_start);
    const int status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    bytes[p.in_start + 12] = 0;
    message->statusCode_ = status;
    if (length > 13)
        message->reasonPhrase_ = UTF8to16(line, 13, length - 13);
    p.in_state = Client::ParseData::States::ReadingHeaders;
    p.in_headBytes = length + 2;
    p.in_headerLines = 0;
    p.in_start = cr + 2;
    return true;
}

bool Daemon::ReadHeaderLine(ClientPtr& client, Lock& clientLock, bool& more)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    const int cr = seekcrlf(p.in_octetStream, p.in_start, p.in_end);
    if (p.in_messages.empty())
        return false;
    // A request's head beyond the limits is answered 431, a malformed line
    // 400; on an outgoing connection either ends the connection.
    const bool request = p.in_messages.front()->readyState_ == ReadyStates::Open;
    if (cr < 0) {
        // A line longer than half the receive buffer may never fit in it.
        if (p.in_headBytes + (p.in_end - p.in_start) > Client::ParseData::MaxHeadBytes ||
            p.in_end - p.in_start > Client::ParseData::MaxRequestLine)
            return request && RefuseRequest(client, clientLock, RequestHeaderFieldsTooLarge);
        more = true;
        return true;
    }
    if (cr == p.in_start)
        return EndOfHead(client, clientLock);
    const int length = cr - p.in_start;
    p.in_headBytes += length + 2;
    if (p.in_headBytes > Client::ParseData::MaxHeadBytes || ++p.in_headerLines > Client::ParseData::MaxHeaderLines)
        return request && RefuseRequest(client, clientLock, RequestHeaderFieldsTooLarge);
    const unsigned char* bytes = p.in_octetStream;
    const unsigned char* line = bytes + p.in_start;
    const unsigned char* colon = static_cast<const unsigned char*>(std::memchr(line, ':', static_cast<size_t>(length)));
    if (!colon || std::memchr(line, 0, static_cast<size_t>(length)))
        return request && RefuseRequest(client, clientLock, StatusCodes::BadRequest);
    Header header;
    header.Name = UTF8to16(line, 0, static_cast<int>(colon - line));
    header.Value = UTF8to16(colon, 1, static_cast<int>(line + length - colon - 1));
    header.Value.trim();
    boost::shared_ptr<Message> message;
    MessageLock messageLock;
    if (!LockFront(p, clientLock, message, messageLock))
        return true;
    BodyBeingRead(*message)->Headers.AddAnother(header);
    p.in_start = cr + 2;
    return true;
}

bool Daemon::EndOfHead(ClientPtr& client, Lock& clientLock)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    boost::shared_ptr<Message> message;
    MessageLock messageLock;
    if (!LockFront(p, clientLock, message, messageLock))
        return true;
    const unsigned resets = p.resets;
    boost::shared_ptr<Body> body = BodyBeingRead(*message);
    p.in_state = Client::ParseData::States::ReadingContent;
    p.in_headStarted = std::chrono::steady_clock::time_point();
    if (p.in_bodyStarted == std::chrono::steady_clock::time_point())
        p.in_bodyStarted = GetCurrentTime();
    const StringBuffer* connection = FindHeaderAnyCase(body->Headers, Header::Connection);
    // Exactly "close": other spellings keep the connection as they always did.
    c.closeAnnounced_ = connection && *connection == U16(u"close");
    body->Cookies.Read(body->Headers);
    p.in_start += 2;
    p.in_contentReceived = 0;
    const bool request = message->readyState_ == ReadyStates::Open;

    if (request && !p.in_chunksDone) {
        const int refusal = FramingRefusal(body->Headers);
        if (refusal != 0) {
            messageLock.unlock();
            return Refuse(client, clientLock, message, refusal);
        }
    }
    if (!p.in_chunksDone && FindHeaderAnyCase(body->Headers, kTransferEncoding)) {
        p.in_state = Client::ParseData::States::ReadingChunkSize;
        body->Content.reset(new Content());
        body->Content->Bytes = ByteBuffer(1);
        body->Content->Length = 0;
        p.in_contentCapacity = 0;
        return true;
    }

    int length = 0;
    if (const StringBuffer* announced = FindHeaderAnyCase(body->Headers, Header::ContentLength)) {
        const long long value = ParseLength(*announced, 0x7fffffffLL);
        if (value == -2)
            return false;
        if (value == -3) {
            messageLock.unlock();
            return request ? Refuse(client, clientLock, message, StatusCodes::RequestEntityTooLarge) : false;
        }
        length = static_cast<int>(value);
    } else if (p.in_chunksDone && message->method_ == Methods::POST && request) {
        // Chunks announce no length.
        length = kUnknownLength;
    }
    // Without a length or chunks a request has no content (RFC 9112, 6.3):
    // it is answered at once rather than read until the peer closes.
    messageLock.unlock();
    if (!RaisePartSignals(client, clientLock, message, body, length))
        return true;
    messageLock = LockMessage(*message, clientLock);
    if (p.resets != resets)
        return true;
    // A slot may have replaced the body.
    body = BodyBeingRead(*message);

    if (length > 0) {
        if (body->Content && body->Content->Length == 0) {
            body->Content->Length = body->Content->Bytes.Length;
        } else if (!body->Content && message->downloadPath_.length() > 0) {
            StringBuffer path = message->downloadPath_;
            if (IsMultipart(body->Headers[Header::ContentType])) {
                boost::system::error_code error;
                boost::filesystem::create_directories(Utf8Of(path), error);
                path = path + StringBuffer("/_.download");
            }
            boost::system::error_code error;
            boost::filesystem::remove(Utf8Of(path), error);
            boost::shared_ptr<Content> file = MapDownload(path, length);
            if (!file)
                return false;
            body->Content = file;
        } else if (!body->Content) {
            if (length > Client::ParseData::MaxContentInMemory) {
                messageLock.unlock();
                return request ? Refuse(client, clientLock, message, StatusCodes::RequestEntityTooLarge) : false;
            }
            body->Content.reset(new Content());
            body->Content->Bytes = ByteBuffer(std::min(length, kFirstCapacity));
            body->Content->Length = length;
        }
    }
    if (!p.in_chunksDone)
        p.in_contentCapacity = body->Content ? body->Content->Bytes.Length : 0;
    return true;
}

bool Daemon::RaisePartSignals(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message,
                              boost::shared_ptr<Part> part, int length)
{
    Client& c = *client;
    ServerPtr server = c.server_.lock();
    return Unlocked(c.parseData_, clientLock, [&] {
        if (server)
            m_Marshaller->Marshal_ServerClientMessagePartInt(server->HeadersReceived, server, client, message, part,
                                                             length);
        m_Marshaller->Marshal_ClientMessagePartInt(c.headersReceived_, client, message, part, length);
    });
}

bool Daemon::ReadContent(ClientPtr& client, Lock& clientLock, bool final, bool& more)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    if (p.in_messages.empty())
        return false;
    boost::shared_ptr<Message> message;
    MessageLock messageLock;
    if (!LockFront(p, clientLock, message, messageLock))
        return true;
    const unsigned resets = p.resets;
    boost::shared_ptr<Body> body = BodyBeingRead(*message);
    boost::shared_ptr<Content> content = body->Content;
    if (!content) {
        messageLock.unlock();
        return CompleteContent(client, clientLock);
    }
    if (content->Length != 0 && !message->progress_.empty() && p.in_end > p.in_start) {
        const int received = p.in_contentReceived;
        const int expected = content->Length;
        messageLock.unlock();
        if (!Unlocked(p, clientLock,
                      [&] { m_Marshaller->Marshal_MessageBoolIntInt(message->progress_, message, true, received,
                                                                    expected); }))
            return true;
        messageLock = LockMessage(*message, clientLock);
        if (p.resets != resets)
            return true;
    }
    const int available = p.in_end - p.in_start;
    const unsigned char* bytes = p.in_octetStream;
    if (content->Length == kUnknownLength) {
        if (available == 0) {
            if (final) {
                content->Length = p.in_contentReceived;
                content->Bytes.Resize(p.in_contentReceived);
                return true;
            }
            more = true;
            return true;
        }
        if (static_cast<long long>(p.in_contentReceived) + available > Client::ParseData::MaxContentInMemory) {
            const bool request = message->readyState_ == ReadyStates::Open;
            messageLock.unlock();
            return request ? Refuse(client, clientLock, message, StatusCodes::RequestEntityTooLarge) : false;
        }
        if (p.in_contentReceived + available >= p.in_contentCapacity) {
            const int capacity = p.in_contentCapacity +
                                 ((p.in_contentReceived + available - p.in_contentCapacity) / kGrowthStep) * kGrowthStep +
                                 kGrowthStep;
            content->Bytes.Resize(capacity);
            p.in_contentCapacity = capacity;
        }
        content->Bytes.Write(p.in_contentReceived, bytes, p.in_start, available, false);
        p.in_contentReceived += available;
        p.in_start += available;
        return true;
    }
    if (p.in_contentReceived >= content->Length || p.in_chunksDone) {
        messageLock.unlock();
        return CompleteContent(client, clientLock);
    }
    if (available == 0) {
        more = true;
        return true;
    }
    const int count = std::min(content->Length - p.in_contentReceived, available);
    // The buffer grows as the bytes come, up to the announced length.
    if (!content->Bytes.IsMapped() && p.in_contentReceived + count > content->Bytes.Length) {
        const long long doubled = std::max<long long>(2LL * content->Bytes.Length, p.in_contentReceived + count);
        content->Bytes.Resize(static_cast<int>(std::min<long long>(doubled, content->Length)));
        p.in_contentCapacity = content->Bytes.Length;
    }
    content->Bytes.Write(p.in_contentReceived, bytes, p.in_start, count, false);
    p.in_contentReceived += count;
    p.in_start += count;
    return true;
}

bool Daemon::ReadChunked(ClientPtr& client, Lock& clientLock, bool& more)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    if (p.in_messages.empty())
        return false;
    boost::shared_ptr<Message> message;
    MessageLock messageLock;
    if (!LockFront(p, clientLock, message, messageLock))
        return true;
    boost::shared_ptr<Body> body = BodyBeingRead(*message);
    if (!body->Content)
        body->Content.reset(new Content());
    Content& content = *body->Content;
    const unsigned char* bytes = p.in_octetStream;
    switch (p.in_state) {
    case Client::ParseData::States::ReadingChunkSize: {
        const bool request = message->readyState_ == ReadyStates::Open;
        const int cr = seekcrlf(p.in_octetStream, p.in_start, p.in_end);
        if (cr < 0) {
            if (p.in_end - p.in_start > Client::ParseData::MaxHeadBytes) {
                messageLock.unlock();
                return request && Refuse(client, clientLock, message, StatusCodes::BadRequest);
            }
            more = true;
            return true;
        }
        long long size = 0;
        int i = p.in_start;
        for (; i < cr; ++i) {
            const int digit = HexDigit(bytes[i]);
            if (digit < 0)
                break;
            size = size * 16 + digit;
            if (size > Client::ParseData::MaxContentInMemory)
                break;
        }
        // A size line of no digits, or digits followed by anything but an
        // extension, would be read differently by every reader: refused.
        const bool digits = i > p.in_start || cr == p.in_start;
        const bool ending = i == cr || bytes[i] == ';' || bytes[i] == ' ' || bytes[i] == '\t' ||
                            size > Client::ParseData::MaxContentInMemory;
        if (request && (!digits || !ending)) {
            messageLock.unlock();
            return Refuse(client, clientLock, message, StatusCodes::BadRequest);
        }
        p.in_start = cr + 2;
        if (static_cast<long long>(p.in_contentReceived) + size > Client::ParseData::MaxContentInMemory) {
            const bool request = message->readyState_ == ReadyStates::Open;
            messageLock.unlock();
            return request ? Refuse(client, clientLock, message, StatusCodes::RequestEntityTooLarge) : false;
        }
        p.in_chunkRemaining = static_cast<int>(size);
        if (size > 0) {
            p.in_state = Client::ParseData::States::ReadingChunkData;
            p.in_contentCapacity += static_cast<int>(size);
            content.Bytes.Resize(p.in_contentCapacity);
        } else {
            p.in_state = Client::ParseData::States::ReadingHeaders;
            p.in_chunksDone = true;
            content.Length = p.in_contentReceived;
            content.Bytes.Resize(p.in_contentReceived);
        }
        return true;
    }
    case Client::ParseData::States::ReadingChunkData: {
        const int available = p.in_end - p.in_start;
        if (p.in_chunkRemaining > 0) {
            const int count = std::min(p.in_chunkRemaining, available);
            if (count == 0) {
                more = true;
                return true;
            }
            content.Bytes.Write(p.in_contentReceived, bytes, p.in_start, count, false);
            p.in_contentReceived += count;
            p.in_start += count;
            p.in_chunkRemaining -= count;
            if (p.in_chunkRemaining > 0) {
                more = true;
                return true;
            }
        }
        p.in_state = Client::ParseData::States::ReadingChunkEnd;
        return true;
    }
    default: {
        const int cr = seekcrlf(p.in_octetStream, p.in_start, p.in_end);
        if (cr < 0) {
            more = true;
            return true;
        }
        if (cr == p.in_start)
            p.in_start += 2;
        p.in_state = Client::ParseData::States::ReadingChunkSize;
        return true;
    }
    }
}

bool Daemon::CompleteContent(ClientPtr& client, Lock& clientLock)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    boost::shared_ptr<Message> message;
    MessageLock messageLock;
    if (!LockFront(p, clientLock, message, messageLock))
        return true;
    const unsigned resets = p.resets;
    boost::shared_ptr<Body> body = BodyBeingRead(*message);
    if (body->Content) {
        Content& content = *body->Content;
        // An owned buffer keeps exactly the bytes received.
        if (!content.Bytes.IsMapped() && content.Length >= 0 && content.Bytes.Length != content.Length)
            content.Bytes.Resize(content.Length);
        if (!body->Headers.Contains(Header::ContentType))
            body->Headers[Header::ContentType] = StringBuffer(content.GuessType());
        const StringBuffer type = body->Headers[Header::ContentType];
        if (!IsMultipart(type)) {
            content.Sealed(type);
            body->Type.SetTo(type);
        } else {
            messageLock.unlock();
            if (!SplitMultipart(client, clientLock, message, body))
                return false;
            if (p.resets != resets)
                return true;
            messageLock = LockMessage(*message, clientLock);
            if (p.resets != resets)
                return true;
        }
    }
    // The message is complete.
    p.in_state = Client::ParseData::States::Waiting;
    p.in_bodyStarted = std::chrono::steady_clock::time_point();
    p.in_chunksDone = false;
    p.in_contentCapacity = 0;
    p.in_messages.pop_front();
    const bool request = message->readyState_ == ReadyStates::Open;
    messageLock.unlock();
    return request ? CompleteRequest(client, clientLock, message) : CompleteResponse(client, clientLock, message);
}

bool Daemon::SplitMultipart(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message,
                            boost::shared_ptr<Body>& body)
{
    Client::ParseData& p = client->parseData_;
    const unsigned resets = p.resets;
    MessageLock messageLock = LockMessage(*message, clientLock);
    if (p.resets != resets)
        return true;
    const StringBuffer type = body->Headers[Header::ContentType];
    const int at = type.indexOf(icu::UnicodeString(u"boundary="));
    if (at <= 0)
        return true;
    const ByteBuffer boundary = UTF16to8(StringBuffer("--") + StringBuffer(type.tempSubString(at + 9)));
    // The parts are read from a copy: a slot may replace the body's content.
    const boost::shared_ptr<Content> whole = body->Content;
    const ByteBuffer& source = whole->Bytes;
    const int size = HeldBytes(*whole);
    const unsigned char* bytes = source;
    const int b = boundary.Length;
    long long pos = static_cast<long long>(seekboundary(bytes, size, 0, boundary)) + b + 2;
    while (pos >= 0 && pos < size) {
        const int next = seekboundary(bytes, size, static_cast<int>(pos), boundary);
        if (next > pos + 2) {
            const int end = next - 2;
            int from = static_cast<int>(pos);
            boost::shared_ptr<Part> part(new Part(source, from, end));
            body->Parts.Add(part);
            const int count = end - from;
            if (count > 0) {
                messageLock.unlock();
                if (!RaisePartSignals(client, clientLock, message, part, count))
                    return true;
                messageLock = LockMessage(*message, clientLock);
                if (p.resets != resets)
                    return true;
                if (!part->Content && message->downloadPath_.length() > 0) {
                    const StringBuffer path =
                        MediaType::SuggestFileName(part->Headers[Header::ContentDisposition],
                                                   part->Headers[Header::ContentType], message->downloadPath_);
                    part->Content = MapDownload(path, count);
                    if (!part->Content)
                        return false;
                }
                if (!part->Content) {
                    part->Content.reset(new Content());
                    part->Content->Bytes.Resize(count);
                    part->Content->Length = count;
                }
                part->Content->Bytes.Write(0, bytes, from, count, false);
                SealWithContentType(*part);
            }
        }
        // The close delimiter ends the body; what follows it is no part.
        const long long after = static_cast<long long>(next) + b;
        if (after + 4 <= size && bytes[after] == '-' && bytes[after + 1] == '-' && bytes[after + 2] == '\r' &&
            bytes[after + 3] == '\n')
            break;
        pos = after + 2;
    }
    return true;
}

bool Daemon::CompleteRequest(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    const unsigned resets = p.resets;
    ServerPtr server = c.server_.lock();
    StringBuffer path;
    {
        MessageLock messageLock = LockMessage(*message, clientLock);
        if (p.resets != resets)
            return true;
        if (message->url_)
            path = message->url_->Path;
    }
    if (server) {
        Server::RequestCallbacks::CallbackMapEntry* entry = nullptr;
        {
            ServerLock serverLock(LockOf(*server));
            StringBuffer key = path;
            const StringBuffer own = server->Url ? server->Url->Path : StringBuffer();
            // Every request under the server's own path reaches its entry.
            if (own != U16(u"/") && path.startsWith(own))
                key = StringBuffer(path.tempSubString(0, own.length()));
            entry = server->Callbacks.Find(key);
        }
        if (entry) {
            MessageLock messageLock = LockMessage(*message, clientLock);
            message->statusCode_ = StatusCodes::OK;
        }
        if (!Unlocked(p, clientLock, [&] {
                if (entry)
                    m_Marshaller->Marshal_ServerClientMessage(*entry, server, client, message);
                m_Marshaller->Marshal_ServerClientMessage(server->RequestReceived, server, client, message);
                m_Marshaller->Marshal_ClientMessage(c.requestReceived_, client, message);
            }))
            return true;
    } else {
        Client::RequestCallbacks::CallbackMapEntry* entry = c.callbacks_.Find(path);
        if (entry) {
            MessageLock messageLock = LockMessage(*message, clientLock);
            message->statusCode_ = StatusCodes::OK;
        }
        if (!Unlocked(p, clientLock, [&] {
                if (entry)
                    m_Marshaller->Marshal_ClientMessage(*entry, client, message);
                m_Marshaller->Marshal_ClientMessage(c.requestReceived_, client, message);
            }))
            return true;
    }
    if (c.monitor_)
        c.monitor_->Increment(16, 1);
    if (server && ClosingRequested(message, clientLock, p)) {
        // The peer asked for the connection to end with this answer: what
        // it sent after the request is not read.
        p.in_refusing = true;
    }
    return QueueResponse(client, clientLock, message);
}

bool Daemon::ClosingRequested(boost::shared_ptr<Message>& message, Lock& clientLock, Client::ParseData& p)
{
    const unsigned resets = p.resets;
    MessageLock messageLock = LockMessage(*message, clientLock);
    if (p.resets != resets || !message->request_)
        return false;
    return HeaderListHasToken(FindHeaderAnyCase(message->request_->Headers, Header::Connection), u"close");
}

bool Daemon::QueueResponse(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    const unsigned resets = p.resets;
    {
        MessageLock messageLock = LockMessage(*message, clientLock);
        if (p.resets != resets)
            return true;
        if (!message->response_)
            message->response_.reset(new Body);
        Body& response = *message->response_;
        if (response.Content)
            SealWithContentType(response);
        else if (response.Parts.Count > 0)
            response.FormatMultipartMessage();
        if (message->statusCode_ < 100 || message->statusCode_ > 999)
            message->statusCode_ = StatusCodes::NotFound;
        const boost::shared_ptr<Content> content = response.Content;
        const bool empty = !content || content->Bytes.Length == 0 || content->Length < 0;
        response.Headers[Header::ContentLength] =
            empty ? StringBuffer("0") : FormatInteger(HeldBytes(*content), FormattingStyles::Default);
        if (!response.Headers.Contains(Header::CacheControl))
            response.Headers[Header::CacheControl] = StringBuffer("no-cache");
        // The connection ends with this answer (RFC 9112, 9.6).
        if (p.in_refusing)
            response.Headers[Header::Connection] = StringBuffer("close");
        if (message->reasonPhrase_.length() == 0)
            message->reasonPhrase_ = StatusCodes::DefaultReasonPhrase(message->statusCode_);
        response.Cookies.Write(Header::SetCookie, response.Headers);
        message->readyState_ = ReadyStates::Loaded;
    }
    const bool wasEmpty = p.out_messages.empty();
    p.out_messages.push_back(message);
    if (wasEmpty)
        return ProcessOut(client, clientLock);
    return true;
}

bool Daemon::Refuse(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message, int status)
{
    Client::ParseData& p = client->parseData_;
    {
        const unsigned resets = p.resets;
        MessageLock messageLock = LockMessage(*message, clientLock);
        if (p.resets != resets)
            return true;
        message->response_.reset(new Body);
        message->statusCode_ = status;
        message->reasonPhrase_ =
            status == RequestHeaderFieldsTooLarge ? StringBuffer("Request Header Fields Too Large") : StringBuffer();
    }
    p.in_messages.remove(message);
    p.in_state = Client::ParseData::States::Waiting;
    p.in_chunksDone = false;
    p.in_refusing = true;
    p.in_start = p.in_end;
    return QueueResponse(client, clientLock, message);
}

bool Daemon::RefuseRequest(ClientPtr& client, Lock& clientLock, int status)
{
    Client::ParseData& p = client->parseData_;
    boost::shared_ptr<Message> message;
    if (p.in_state != Client::ParseData::States::Waiting && !p.in_messages.empty() &&
        p.in_messages.front()->readyState_ == ReadyStates::Open) {
        message = p.in_messages.front();
    } else {
        // Refused before its request line could be read.
        message.reset(new Message);
        message->Open(Methods::GET, U16(u"/"));
    }
    return Refuse(client, clientLock, message, status);
}

bool Daemon::CompleteResponse(ClientPtr& client, Lock& clientLock, boost::shared_ptr<Message>& message)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    const unsigned resets = p.resets;
    clientLock.unlock();
    MessageLock messageLock(message->lock_);
    if (message->response_ && message->response_->Content)
        SealWithContentType(*message->response_);
    bool resend = message->resend_;
    // Answers to authorisation challenges (401) are the connection's
    // authorisation package's to give; a challenge it answers is not the
    // caller's response, the answered request goes out again instead.
    bool answered = false;
    if (message->statusCode_ == StatusCodes::Unauthorized) {
        c.Authorized(message);
        answered = message->resend_;
    } else if (message->statusCode_ == StatusCodes::OK && c.currentPackage_) {
        c.currentPackage_->OK();
    }
    if (answered) {
        messageLock.unlock();
        clientLock.lock();
    } else {
        if (c.monitor_)
            c.monitor_->Increment(StatusCodes::Success(message->statusCode_) ? 26 : 86, 1);
        Message::UnlockAndNotifyReadyStateChanged(m_Marshaller.get(), message, ReadyStates::Loaded, messageLock);
        messageLock.lock();
        clientLock.lock();
        resend = message->resend_ || resend;
        message->resend_ = false;
        messageLock.unlock();
        if (p.resets != resets)
            return true;
        ServerPtr server = c.server_.lock();
        if (!Unlocked(p, clientLock, [&] {
                if (server)
                    m_Marshaller->Marshal_ServerClientMessage(server->ResponseReceived, server, client, message);
                m_Marshaller->Marshal_ClientMessage(c.responseReceived_, client, message);
            }))
            return true;
        if (!resend)
            return true;
    }
    messageLock = LockMessage(*message, clientLock);
    if (p.resets != resets)
        return true;
    message->resend_ = false;
    message->readyState_ = ReadyStates::Open;
    messageLock.unlock();
    const bool wasEmpty = p.out_messages.empty();
    p.out_messages.push_back(message);
    if (wasEmpty && !c.closeAnnounced_)
        return ProcessOut(client, clientLock);
    return true;
}

} // namespace Tallix
