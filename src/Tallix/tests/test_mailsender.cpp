/*
 * Runs MailSender against a small SMTP server on the loopback address and checks both what travels
 * over the connection and what Send reports. SendTo starts the server's thread, sends one Mail and
 * joins the thread, so the recorded commands and data can be read afterwards without a lock.
 * Replies and the silent flag must be set before the thread starts, because it reads them
 * unguarded. Cases that need no conversation call MailSender directly and expect failure.
 */
#include "mailsender.h"

#include "bytebuffer.h"
#include "codecs.h"

#include "../../../platform/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Tallix;

namespace {

StringBuffer S(const std::string& utf8)
{
    return StringBuffer(utf8.c_str());
}

// The search resumes one character after each match, so overlapping matches count too: aa occurs
// twice in aaa.
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Between `after` and the next CR LF.
std::string ValueAfter(const std::string& text, const std::string& after)
{
    const size_t start = text.find(after);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + after.size();
    // If no CR LF follows, the count becomes very large and substr cuts it to the rest of the
    // text.
    return text.substr(from, text.find("\r\n", from) - from);
}

// A one-connection SMTP server on 127.0.0.1 at a port the system picks. It
// answers each command with the configured reply and records what it got;
// every wait is bounded, so it ends by itself.
class FakeSmtpServer
{
public:
    // Replies are sent exactly as written, so each has to bring its own CR LF. Several lines in
    // one string make a multi-line reply.
    std::string greeting = "220 fake.example ready\r\n";
    std::string rcptReply = "250 ok\r\n";
    std::string finalReply = "250 queued\r\n";
    // A silent server still accepts and reads but never answers, which lets the client's wait run
    // out.
    bool silent = false;

    // Commands are stored without their CR LF. The message text keeps its line ends and any
    // doubled dots, but not the dot line that closes it.
    std::vector<std::string> commands;
    std::string data;

    FakeSmtpServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Listening starts in the constructor, so the system queues a connection even before Serve
        // accepts it, or when Start is never called. The port was left at 0 for bind, and
        // getsockname then reads the one chosen.
        listen(listener_, 1);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }

    ~FakeSmtpServer()
    {
        // The thread may still be using the listener, so it must end before the socket is closed.
        // A second Join after the one in SendTo does nothing.
        Join();
        close(listener_);
    }

    int Port() const { return port_; }
    void Start() { thread_ = std::thread([this] { Serve(); }); }
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // True when a client connected and is waiting to be accepted.
    bool HasPendingConnection() const
    {
        // A timeout of zero only looks and returns at once, and the connection stays in the queue.
        pollfd entry = {listener_, POLLIN, 0};
        return poll(&entry, 1, 0) > 0;
    }

private:
    // Returns false on a timeout, on an error and when the client has closed the connection. Serve
    // ends its loop in all three cases.
    bool ReadMore(int fd, std::string& buffer)
    {
        pollfd entry = {fd, POLLIN, 0};
        if (poll(&entry, 1, 10000) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }

    // MSG_NOSIGNAL keeps a client that has already hung up from ending the test process through
    // SIGPIPE.
    void Reply(int fd, const std::string& text)
    {
        if (!silent)
            send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }

    void Serve()
    {
        pollfd entry = {listener_, POLLIN, 0};
        if (poll(&entry, 1, 10000) <= 0)
            return;
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        Reply(fd, greeting);
        // The buffer holds bytes received but not yet used, and is shared by command and message
        // mode. Text split over several receives is thus put together, and several commands in one
        // receive are taken one by one.
        std::string buffer;
        bool inData = false;
        for (;;) {
            if (inData) {
                const size_t end = buffer.find("\r\n.\r\n");
                if (end == std::string::npos) {
                    if (!ReadMore(fd, buffer))
                        break;
                    continue;
                }
                // For Hi, CR LF, dot, CR LF the marker is found at 2. Keeping end + 2 characters
                // preserves the line end of Hi, and erasing end + 5 removes the whole terminator.
                data = buffer.substr(0, end + 2);
                buffer.erase(0, end + 5);
                inData = false;
                Reply(fd, finalReply);
                continue;
            }
            const size_t end = buffer.find("\r\n");
            if (end == std::string::npos) {
                if (!ReadMore(fd, buffer))
                    break;
                continue;
            }
            const std::string command = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            commands.push_back(command);
            if (command == "DATA") {
                Reply(fd, "354 go ahead\r\n");
                // From here on the bytes are message text, so a line that looks like a command is
                // not treated as one until the closing dot.
                inData = true;
            } else if (command == "QUIT") {
                Reply(fd, "221 bye\r\n");
                break;
            } else if (command.compare(0, 5, "RCPT ") == 0) {
                Reply(fd, rcptReply);
            } else {
                Reply(fd, "250 ok\r\n");
            }
        }
        close(fd);
    }

    int listener_;
    int port_;
    std::thread thread_;
};

// The defaults make a complete message without an attachment, so a case changes only the field it
// is about.
struct Mail {
    std::string from = "alice@example.org";
    std::string fromName = "Alice";
    std::string to = "bob@example.org";
    std::string toName = "Bob";
    std::string subject = "Results";
    std::string body = "Hello Bob,\r\nthe results are in.";
    std::string attachment;
    std::string contentType = "application/pdf";
};

bool SendTo(FakeSmtpServer& server, const Mail& mail, double replySeconds = 10)
{
    server.Start();
    MailSender sender(U16(u"127.0.0.1"), server.Port(), replySeconds);
    const bool sent = sender.Send(S(mail.from), S(mail.fromName), S(mail.to), S(mail.toName), S(mail.subject),
                                  S(mail.body), S(mail.attachment), S(mail.contentType));
    server.Join();
    return sent;
}

} // namespace

TEST(MailSender, PlainMessageGoesCommandByCommand)
{
    FakeSmtpServer server;
    ASSERT_TRUE(SendTo(server, Mail()));

    ASSERT_EQ(5u, server.commands.size());
    EXPECT_EQ(0u, server.commands[0].find("HELO "));
    // The name after HELO depends on the machine, so only its presence is checked.
    EXPECT_GT(server.commands[0].size(), 5u);
    EXPECT_EQ("MAIL FROM:<alice@example.org>", server.commands[1]);
    EXPECT_EQ("RCPT TO:<bob@example.org>", server.commands[2]);
    EXPECT_EQ("DATA", server.commands[3]);
    EXPECT_EQ("QUIT", server.commands[4]);

    const std::string& data = server.data;
    // The comparison stops before the date, which differs on every run.
    EXPECT_EQ(0u, data.find("MIME-Version: 1.0\r\nContent-Type: text/plain\r\nSubject: Results\r\n"
                            "From: Alice <alice@example.org>\r\nTo: Bob <bob@example.org>\r\nDate: "));
    EXPECT_EQ(1u, Count(data, "Content-Type: text/plain"));
    EXPECT_EQ(0u, Count(data, "\r\n--"));
    EXPECT_EQ(0u, Count(data, "boundary"));
    EXPECT_FALSE(ValueAfter(data, "\r\nDate: ").empty());
    EXPECT_NE(std::string::npos, data.find("\r\n\r\nHello Bob,\r\nthe results are in.\r\n"));
}

TEST(MailSender, AttachmentTravelsAsBase64Part)
{
    ScratchFolder folder;
    // The explicit length of 13 covers ten text characters and three bytes that are not plain
    // text, and the 3000 further characters make the encoded part long.
    const std::string content = std::string("quiz data \x01\x02\xff", 13) + std::string(3000, 'q');
    {
        std::ofstream out(folder.path("b.txt"), std::ios::binary);
        out << content;
    }
    FakeSmtpServer server;
    Mail mail;
    mail.attachment = folder.path("b.txt");
    mail.contentType = "text/plain";
    ASSERT_TRUE(SendTo(server, mail));

    const std::string& data = server.data;
    const std::string boundary = ValueAfter(data, "Content-Type: multipart/mixed; boundary=");
    ASSERT_EQ(25u, boundary.size());
    EXPECT_EQ(1u, Count(data, "\r\n\r\n--" + boundary + "\r\nContent-Type: text/plain\r\n\r\nHello Bob,"));
    EXPECT_EQ(1u, Count(data, "Content-Disposition: attachment; filename=\"b.txt\"\r\n\r\n"));
    EXPECT_EQ(1u, Count(data, "Content-Transfer-Encoding: base64\r\n"));
    // The search text is 20 characters long: 9 for filename=, 7 for the quoted name and 4 for two
    // CR LF pairs. Adding 20 lands on the first encoded character.
    const size_t start = data.find("filename=\"b.txt\"\r\n\r\n") + 20;
    const size_t end = data.find("\r\n--" + boundary + "--\r\n");
    ASSERT_NE(std::string::npos, end);
    // The closing boundary line must be the last thing in the message: 4 characters before the
    // boundary and 4 after it.
    EXPECT_EQ(end + 4 + boundary.size() + 4, data.size());
    std::string encoded;
    // The encoded text may be broken into lines, so the breaks are taken out before decoding.
    for (char c : data.substr(start, end - start))
        if (c != '\r' && c != '\n')
            encoded += c;
    const ByteBuffer decoded = Decode64(S(encoded));
    EXPECT_EQ(content, std::string(static_cast<const char*>(decoded), static_cast<size_t>(decoded.Length)));
}

// Both slash and backslash separate path parts, whatever the platform, and a path without either
// is used whole.
TEST(MailSender, AttachmentNameIsTheLastPathPart)
{
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\docs\\quiz.pdf", "quiz.pdf"},
        {"/tmp/a/b.txt", "b.txt"},
        {"plain.bin", "plain.bin"},
    };
    for (const Case& c : cases) {
        FakeSmtpServer server;
        Mail mail;
        mail.attachment = c.path;
        ASSERT_TRUE(SendTo(server, mail)) << c.path;
        EXPECT_EQ(std::string("\"") + c.name + "\"", ValueAfter(server.data, "attachment; filename=")) << c.path;
        // An unreadable file gives a part without data.
        const std::string boundary = ValueAfter(server.data, "boundary=");
        EXPECT_NE(std::string::npos,
                  server.data.find(std::string(c.name) + "\"\r\n\r\n\r\n--" + boundary + "--\r\n"));
    }
}

// A line holding only a dot ends an SMTP message, so the sender doubles a dot at the start of a
// line: a lone dot becomes two, and ..two becomes ...two. Five recorded commands prove that the
// RCPT line in the body was taken as text.
TEST(MailSender, BodyLinesCannotEndTheMessageEarly)
{
    FakeSmtpServer server;
    Mail mail;
    mail.body = ".first\r\nmiddle\r\n.\r\nRCPT TO:<eve@example.org>\r\n..two\nend";
    ASSERT_TRUE(SendTo(server, mail));
    ASSERT_EQ(5u, server.commands.size());
    EXPECT_EQ("RCPT TO:<bob@example.org>", server.commands[2]);
    EXPECT_NE(std::string::npos,
              server.data.find("\r\n\r\n..first\r\nmiddle\r\n..\r\nRCPT TO:<eve@example.org>\r\n...two\nend\r\n"));
}

// A line break inside a header text would begin a header of its own, here a Bcc. Send has to
// refuse such a text in each of the seven fields before it opens a connection. The server thread
// is never started, since the listening socket alone would show a connection attempt.
TEST(MailSender, LineBreaksInHeaderTextsAreRefusedBeforeConnecting)
{
    const char* injected = "x\r\nBcc: eve@example.org";
    for (int field = 0; field < 7; ++field) {
        FakeSmtpServer server;
        Mail mail;
        // With an attachment set, its content type and file name belong to the message as well.
        // The last case puts a lone LF into the path, which is refused like a CR LF.
        mail.attachment = "/tmp/report.pdf";
        std::string* targets[] = {&mail.from,    &mail.fromName, &mail.to,        &mail.toName,
                                  &mail.subject, &mail.contentType, &mail.attachment};
        *targets[field] = field == 6 ? "/tmp/a\nb.pdf" : injected;
        MailSender sender(U16(u"127.0.0.1"), server.Port(), 10);
        EXPECT_FALSE(sender.Send(S(mail.from), S(mail.fromName), S(mail.to), S(mail.toName), S(mail.subject),
                                 S(mail.body), S(mail.attachment), S(mail.contentType)))
            << field;
        EXPECT_FALSE(server.HasPendingConnection()) << field;
    }
}

// Permanent refusals, temporary ones and a reply without a code all count as failure. The dataSent
// column tells how far the conversation gets: an early refusal must keep the message from being
// sent. QUIT still comes last in each case.
TEST(MailSender, FailureRepliesAreFailures)
{
    struct Case {
        const char* what;
        std::string greeting;
        std::string rcptReply;
        std::string finalReply;
        bool dataSent;
    } cases[] = {
        {"greeting refused", "554 go away\r\n", "250 ok\r\n", "250 ok\r\n", false},
        {"recipient refused", "220 hi\r\n", "550 no such user\r\n", "250 ok\r\n", false},
        {"message refused", "220 hi\r\n", "250 ok\r\n", "554 rejected\r\n", true},
        {"temporary failure", "220 hi\r\n", "250 ok\r\n", "451 try later\r\n", true},
        {"garbled reply", "220 hi\r\n", "ok\r\n", "250 ok\r\n", false},
    };
    for (const Case& c : cases) {
        FakeSmtpServer server;
        server.greeting = c.greeting;
        server.rcptReply = c.rcptReply;
        server.finalReply = c.finalReply;
        EXPECT_FALSE(SendTo(server, Mail())) << c.what;
        EXPECT_EQ(c.dataSent, !server.data.empty()) << c.what;
        ASSERT_FALSE(server.commands.empty()) << c.what;
        EXPECT_EQ("QUIT", server.commands.back()) << c.what;
    }
}

// A hyphen after the code announces a further line, and a space marks the last. Were only one line
// read, the next would be taken as the answer to the following command.
TEST(MailSender, MultiLineRepliesAreReadWhole)
{
    FakeSmtpServer server;
    server.greeting = "220-fake.example\r\n220-second line\r\n220 ready\r\n";
    server.rcptReply = "250-recipient\r\n250 ok\r\n";
    ASSERT_TRUE(SendTo(server, Mail()));
    EXPECT_EQ(5u, server.commands.size());
}

TEST(MailSender, EveryWaitIsBounded)
{
    FakeSmtpServer server;
    // Without even a greeting, Send must give up after its own 0.3 seconds. The limit of five
    // seconds lies below the server's ten-second wait, so a client that only ends when the server
    // does would fail the check.
    server.silent = true;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendTo(server, Mail(), 0.3));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(server.data.empty());
}

TEST(MailSender, UnreachableServersFail)
{
    MailSender nameless(U16(u""), MailSender::SmtpPort, 1);
    EXPECT_FALSE(nameless.Send(S("a@x"), S("A"), S("b@y"), S("B"), S("s"), S("b"), nullptr, nullptr));

    // A port with nothing listening refuses the connection.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is bound but never listens. That reserves the port, so no other program can take
    // it, and connections to it are refused. It therefore stays open until Send has returned.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    MailSender refused(U16(u"127.0.0.1"), ntohs(address.sin_port), 5);
    EXPECT_FALSE(refused.Send(S("a@x"), S("A"), S("b@y"), S("B"), S("s"), S("b"), nullptr, nullptr));
    close(fd);
}
