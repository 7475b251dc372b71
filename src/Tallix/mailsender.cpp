#include "mailsender.h"

#include "address.h"
#include "bytebuffer.h"
#include "codecs.h"
#include "format.h"
#include "tags.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace Tallix {

namespace {

typedef std::chrono::steady_clock Clock;

// A reply longer than this is not an SMTP reply.
const size_t kLongestReply = 64 * 1024;

std::string Utf8(const unsigned short* text)
{
    const ByteBuffer bytes = UTF16to8(text);
    if (bytes.Length <= 0)
        return std::string();
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.Length));
}

bool HasLineBreak(const unsigned short* text)
{
    for (const unsigned short* at = SafeStringLiteral(text); *at; ++at)
        if (*at == '\r' || *at == '\n')
            return true;
    return false;
}

// The part after the last '/' or '\', or the whole path.
std::string FileNameOf(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A line of the body that starts with '.' gets a second one, so that no line
// of it can end the message early.
std::string DotStuffed(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 16);
    bool lineStart = true;
    for (char c : body) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left < 0x7fffffff ? left : 0x7fffffff) : 0;
}

Clock::time_point DeadlineAfter(double seconds)
{
    return Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

// True when the socket is ready for `events` before the deadline.
bool WaitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        struct pollfd entry = {socket, events, 0};
        const int ready = poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0)
            return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

MailSender::MailSender(const unsigned short* server, int port, double replySeconds)
    : server_(Utf8(server)), port_(port), replySeconds_(replySeconds > 0 ? replySeconds : DefaultReplySeconds)
{
}

int MailSender::Connect() const
{
    if (server_.empty())
        return -1;
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* found = nullptr;
    if (getaddrinfo(server_.c_str(), nullptr, &hints, &found) != 0 || !found)
        return -1;
    struct sockaddr_in target;
    std::memcpy(&target, found->ai_addr, sizeof target);
    freeaddrinfo(found);
    target.sin_port = htons(static_cast<uint16_t>(port_));

    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const int noDelay = 0;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    if (connect(fd, reinterpret_cast<struct sockaddr*>(&target), sizeof target) == 0)
        return fd;
    if (errno == EINPROGRESS || errno == EAGAIN) {
        int error = 0;
        socklen_t size = sizeof error;
        if (WaitFor(fd, POLLOUT, DeadlineAfter(replySeconds_)) &&
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return fd;
    }
    close(fd);
    return -1;
}

bool MailSender::SendAll(int socket, const std::string& bytes) const
{
    const Clock::time_point deadline = DeadlineAfter(replySeconds_);
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(socket, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

char MailSender::ReadReply(int socket)
{
    const Clock::time_point deadline = DeadlineAfter(replySeconds_);
    for (;;) {
        // Continuation lines are "ddd-text"; the last line is "ddd text".
        size_t end;
        while ((end = received_.find('\n')) != std::string::npos) {
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() < 3 || !isdigit(static_cast<unsigned char>(line[0])) ||
                !isdigit(static_cast<unsigned char>(line[1])) || !isdigit(static_cast<unsigned char>(line[2])))
                return 0;
            if (line.size() == 3 || line[3] == ' ')
                return line[0];
            if (line[3] != '-')
                return 0;
        }
        if (received_.size() > kLongestReply || !WaitFor(socket, POLLIN, deadline))
            return 0;
        char chunk[10000];
        const ssize_t n = recv(socket, chunk, sizeof chunk - 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return 0;
        received_.append(chunk, static_cast<size_t>(n));
    }
}

bool MailSender::Send(const unsigned short* fromAddress, const unsigned short* fromName,
                      const unsigned short* toAddress, const unsigned short* toName, const unsigned short* subject,
                      const unsigned short* body, const unsigned short* attachmentPath,
                      const unsigned short* attachmentContentType)
{
    const bool attach = !IsEmptyString(attachmentPath);
    // Each of these ends up on a command or header line of its own.
    for (const unsigned short* text :
         {fromAddress, fromName, toAddress, toName, subject, attachmentContentType, attachmentPath})
        if (HasLineBreak(text))
            return false;

    const std::string from = Utf8(fromAddress);
    const std::string to = Utf8(toAddress);
    const Address local(U16(u"localhost"), 0, nullptr);
    const std::string commands[] = {
        "HELO " + Utf8(local.Host) + "\r\n",
        "MAIL FROM:<" + from + ">\r\n",
        "RCPT TO:<" + to + ">\r\n",
    };

    const std::string boundary = Utf8(NewId(nullptr));
    std::string attachment;
    if (attach)
        attachment = Utf8(Encode64(BytesFromFile(attachmentPath), 0, -1, 998));
    const std::string text = DotStuffed(Utf8(body));

    std::string data;
    data.reserve(attachment.size() + text.size() + 1024);
    data += "MIME-Version: 1.0\r\n";
    data += attach ? "Content-Type: multipart/mixed; boundary=" + boundary : std::string("Content-Type: text/plain");
    data += "\r\nSubject: " + Utf8(subject);
    data += "\r\nFrom: " + Utf8(fromName) + " <" + from + ">";
    data += "\r\nTo: " + Utf8(toName) + " <" + to + ">";
    data += "\r\nDate: " + Utf8(CurrentTimestamp(0, TimestampFlags::HttpDate | TimestampFlags::LocalTime));
    data += attach ? "\r\n\r\n--" + boundary + "\r\nContent-Type: text/plain\r\n\r\n" : std::string("\r\n\r\n");
    data += text;
    if (attach) {
        data += "\r\n--" + boundary + "\r\nContent-Type: " + Utf8(attachmentContentType) +
                "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" +
                FileNameOf(Utf8(attachmentPath)) + "\"\r\n\r\n" + attachment + "\r\n--" + boundary + "--\r\n";
    } else {
        data += "\r\n";
    }
    data += ".\r\n";

    const int socket = Connect();
    if (socket < 0)
        return false;
    received_.clear();
    bool accepted = ReadReply(socket) == '2';
    for (const std::string& command : commands)
        accepted = accepted && SendAll(socket, command) && ReadReply(socket) == '2';
    accepted = accepted && SendAll(socket, "DATA\r\n") && ReadReply(socket) == '3';
    accepted = accepted && SendAll(socket, data) && ReadReply(socket) == '2';
    SendAll(socket, "QUIT\r\n");
    shutdown(socket, SHUT_WR);
    close(socket);
    return accepted;
}

} // namespace Tallix
