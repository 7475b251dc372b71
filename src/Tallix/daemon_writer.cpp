// The writer of Tallix::Daemon: the queued responses and requests of a
// connection go out as a head and a content, in pieces, without blocking.
#include "daemon.h"

#include "body.h"
#include "format.h"
#include "message.h"
#include "security.h"
#include "server.h"
#include "websocketsupport.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <string>

namespace Tallix {

namespace {

typedef Message::Lock MessageLock;

// At most this many bytes go to one send. The socket never blocks, so a
// slow peer cannot hold the daemon's thread whatever the size; the bound
// only keeps one connection from filling the socket's buffer in one call.
const int kMostPerSend = 256 * 1024;


bool BreaksLine(const StringBuffer& text)
{
    return text.indexOf(u'\r') >= 0 || text.indexOf(u'\n') >= 0;
}

} // namespace

void Daemon::ExtractHeaders(boost::shared_ptr<Body>& body, StringBuffer& text) const
{
    ByteBuffer block;
    body->Headers.Write(block, 0, true);
    text.append(UTF8to16(block));
}

bool Daemon::SendStage(ClientPtr& client, bool& blocked)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    // The head goes out together with the content that follows it, so
    // that a small answer is one write and one segment: a head sent alone
    // would wait for the peer's delayed acknowledgement before the content
    // could follow.
    const bool head = p.out_state == Client::ParseData::States::SendingHead;
    const unsigned char* bytes = head ? static_cast<const unsigned char*>(p.out_octetStream) : ContentStage(p);
    iovec pieces[2];
    pieces[0].iov_base = const_cast<unsigned char*>(bytes + p.out_sent);
    pieces[0].iov_len = static_cast<size_t>(std::min(p.out_octetStreamSize - p.out_sent, kMostPerSend));
    int count = 1;
    const int following = head ? ContentStageSize(p) : 0;
    const int room = kMostPerSend - static_cast<int>(pieces[0].iov_len);
    if (following > 0 && room > 0) {
        pieces[1].iov_base = const_cast<unsigned char*>(ContentStage(p));
        pieces[1].iov_len = static_cast<size_t>(std::min(following, room));
        count = 2;
    }
    msghdr message = {};
    message.msg_iov = pieces;
    message.msg_iovlen = static_cast<size_t>(count);
    const ssize_t sent = sendmsg(c.socket_, &message, MSG_NOSIGNAL);
    const int error = errno;
    if (sent < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
        blocked = true;
        return true;
    }
    if (sent == 0) {
        blocked = true;
        return true;
    }
    if (sent < 0) {
        WriteLine(Server::Log::Error,
                  U16(u"send: threadPos = {0}, n = {1}, out_octetStreamSize = {2}, lastError = {3}"),
                  {icu::Formattable(3305), icu::Formattable(static_cast<int>(sent)),
                   icu::Formattable(p.out_octetStreamSize), icu::Formattable(error)});
        return false;
    }
    if (c.monitor_)
        c.monitor_->Increment(6, static_cast<int>(sent));
    const int first = static_cast<int>(pieces[0].iov_len);
    if (sent <= first) {
        p.out_sent += static_cast<int>(sent);
        return true;
    }
    // The head is out and part of the content with it.
    p.out_octetStream = ByteBuffer();
    p.out_octetStreamSize = following;
    p.out_sent = static_cast<int>(sent) - first;
    p.out_state = Client::ParseData::States::SendingContent;
    return true;
}

const unsigned char* Daemon::ContentStage(const Client::ParseData& p)
{
    if (p.out_content)
        return p.out_content->Bytes;
    return p.out_sealed;
}

int Daemon::ContentStageSize(const Client::ParseData& p)
{
    if (p.out_content)
        return std::min(p.out_content->Length, p.out_content->Bytes.Length);
    return p.out_sealed.Length;
}

bool Daemon::PrepareContentStage(ClientPtr& client, boost::shared_ptr<Body>& part)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    p.out_content.reset();
    p.out_sealed = ByteBuffer();
    const boost::shared_ptr<Content> content = part->Content;
    if (!content || content->Bytes.Length <= 0 || content->Length <= 0)
        return true;
    if (!c.tls_) {
        p.out_content = content;
        return true;
    }
    // Encrypted right after the head, so the records keep their order.
    const int length = std::min(content->Length, content->Bytes.Length);
    return c.tls_->Encrypt(content->Bytes, 0, length, p.out_sealed) == 0;
}

bool Daemon::ProcessOut(ClientPtr& client, Lock& clientLock)
{
    Client& c = *client;
    Client::ParseData& p = c.parseData_;
    // Already under way, further up this thread or on another: that call
    // sends what is queued.
    if (p.out_writing)
        return true;
    ScopedFlag busy(p.out_writing);
    if (c.socket_ == -1)
        return true;

    if (c.tls_ && !c.tls_->HandshakeComplete() && c.tls_->InitiatesHandshake()) {
        ByteBuffer flight;
        if (c.tls_->Handshake(nullptr, 0, 0, flight) < 0) {
            WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}"), {icu::Formattable(m_ThreadPos)});
            return false;
        }
        if (flight.Length > 0) {
            const ssize_t sent =
                send(c.socket_, static_cast<const char*>(flight), static_cast<size_t>(flight.Length), MSG_NOSIGNAL);
            if (sent < flight.Length) {
                WriteLine(Server::Log::Error, U16(u"closesock: threadPos = {0}, n = {1}, N = {2}"),
                          {icu::Formattable(m_ThreadPos), icu::Formattable(static_cast<int>(sent)),
                           icu::Formattable(flight.Length)});
                return false;
            }
            return true;
        }
        if (!c.tls_->HandshakeComplete())
            return true;
    }

    const unsigned resets = p.resets;
    for (;;) {
        if (p.resets != resets || c.socket_ == -1)
            return true;
        if (p.out_messages.empty())
            return true;
        boost::shared_ptr<Message> message = p.out_messages.front();
        MessageLock messageLock = LockMessage(*message, clientLock);
        if (p.resets != resets || p.out_messages.empty() || p.out_messages.front() != message)
            continue;
        const bool response = message->readyState_ == ReadyStates::Loaded;
        boost::shared_ptr<Body>& part = response ? message->response_ : message->request_;
        if (!part)
            part.reset(new Body);

        if (p.out_state == Client::ParseData::States::Waiting) {
            StringBuffer head;
            std::string statusLine;
            if (response) {
                // A reason that would break the status line gives way to the
                // default one.
                const StringBuffer reason = BreaksLine(message->reasonPhrase_)
                                                ? StatusCodes::DefaultReasonPhrase(message->statusCode_)
                                                : message->reasonPhrase_;
                // "HTTP/1.1 {0} {1}\r\n" written straight as bytes, as is the
                // header block below: an answer's head is made once per
                // request, and formatting it through UTF-16 twice cost more
                // than sending it.
                statusLine = "HTTP/1.1 " + std::to_string(message->statusCode_) + " ";
                reason.toUTF8String(statusLine);
                statusLine += "\r\n";
            } else {
                const StringBuffer target = message->url_ ? message->url_->Resource : StringBuffer("/");
                // A target with a line break would smuggle a request of its
                // own.
                if (BreaksLine(target))
                    return false;
                icu::Formattable parts[] = {icu::Formattable(Methods::ToString(message->method_)),
                                            icu::Formattable(target)};
                head = MessageFormat(U16(u"{0} {1} HTTP/1.1\r\n"), parts, 2);
            }
            if (part->Content) {
                if (!part->Headers.Contains(Header::ContentType))
                    part->Headers[Header::ContentType] = StringBuffer(part->Content->GuessType());
            } else if (part->Parts.Count > 0) {
                part->FormatMultipartMessage();
            }
            ByteBuffer bytes;
            if (response) {
                ByteBuffer block;
                part->Headers.Write(block, 0, true);
                bytes = ByteBuffer(static_cast<int>(statusLine.size()) + block.Length);
                bytes.Write(0, reinterpret_cast<const unsigned char*>(statusLine.data()), 0,
                            static_cast<int>(statusLine.size()), false);
                bytes.Write(static_cast<int>(statusLine.size()), block, 0, block.Length, false);
            } else {
                ExtractHeaders(part, head);
                bytes = UTF16to8(head);
            }
            if (c.tls_) {
                ByteBuffer encrypted;
                if (c.tls_->Encrypt(bytes, 0, bytes.Length, encrypted) != 0)
                    return false;
                bytes = encrypted;
            }
            p.out_octetStream = bytes;
            p.out_octetStreamSize = bytes.Length;
            p.out_sent = 0;
            p.out_state = Client::ParseData::States::SendingHead;
            if (!PrepareContentStage(client, part))
                return false;
        }

        if (p.out_sent < p.out_octetStreamSize) {
            bool blocked = false;
            if (!SendStage(client, blocked))
                return false;
            if (blocked)
                return true;
            continue;
        }

        if (p.out_state == Client::ParseData::States::SendingHead) {
            p.out_octetStream = ByteBuffer();
            p.out_octetStreamSize = ContentStageSize(p);
            p.out_sent = 0;
            p.out_state = Client::ParseData::States::SendingContent;
            continue;
        }

        // The whole message is out.
        p.out_messages.pop_front();
        p.out_state = Client::ParseData::States::Waiting;
        p.out_octetStream = ByteBuffer();
        p.out_octetStreamSize = 0;
        p.out_sent = 0;
        p.out_content.reset();
        p.out_sealed = ByteBuffer();
        if (!response) {
            const bool awaited = !p.in_messages.empty();
            p.in_messages.push_back(message);
            // The message's lock stays held until Sent is set, so that its
            // response cannot be announced before it.
            clientLock.unlock();
            Message::UnlockAndNotifyReadyStateChanged(m_Marshaller.get(), message, ReadyStates::Sent, messageLock);
            clientLock.lock();
            if (p.resets != resets)
                return true;
            // The response may be buffered already.
            if (!awaited && !ProcessIn(client, clientLock, false))
                return false;
            continue;
        }
        messageLock.unlock();
        ServerPtr server = c.server_.lock();
        clientLock.unlock();
        if (server)
            m_Marshaller->Marshal_ServerClientMessage(server->ResponseSent, server, client, message);
        m_Marshaller->Marshal_ClientMessage(c.responseSent_, client, message);
        clientLock.lock();
        if (p.resets != resets)
            return true;
        // The answer to a refused request, or to one that asked for the
        // close, was the last thing to go. The sending side ends now; the
        // socket closes when the peer has read it and closed, or after a
        // while, so that what the peer still sends cannot reset the
        // connection before the answer is read.
        if (p.in_refusing && p.out_messages.empty() && !p.out_closed) {
            shutdown(c.socket_, SHUT_WR);
            p.out_closed = true;
            p.out_closedAt = GetCurrentTime();
            return true;
        }
    }
}

} // namespace Tallix
