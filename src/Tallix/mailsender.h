// Tallix::MailSender: sends one plain-text mail, optionally with one file
// attached in Base64, to an SMTP server, command by command, waiting a
// bounded time for each reply.
#pragma once

#include "stringbuffer.h"

#include <string>

namespace Tallix {

class MailSender
{
public:
    static const int SmtpPort = 25;
    // The longest wait for the connection and for each reply of the server.
    static constexpr double DefaultReplySeconds = 300.0;

    explicit MailSender(const unsigned short* server, int port = SmtpPort,
                        double replySeconds = DefaultReplySeconds);

    // True when the server accepted the message. Header texts holding a line
    // break are refused before anything is sent; the body is dot-stuffed.
    // A null or empty attachment path sends the body alone.
    bool Send(const unsigned short* fromAddress, const unsigned short* fromName, const unsigned short* toAddress,
              const unsigned short* toName, const unsigned short* subject, const unsigned short* body,
              const unsigned short* attachmentPath, const unsigned short* attachmentContentType);

private:
    int Connect() const;
    bool SendAll(int socket, const std::string& bytes) const;
    // The first digit of the server's next complete reply, or 0.
    char ReadReply(int socket);

    std::string server_;
    int port_;
    double replySeconds_;
    std::string received_;
};

} // namespace Tallix
