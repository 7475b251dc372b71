// A web server on loopback for the tests and benchmarks of the browser: it
// answers each GET with the page that its function gives for the request
// line, over HTTP/1.0, and closes the connection.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <functional>

namespace ChannelTesting {

class LoopbackPageServer : public QTcpServer
{
public:
    // The page for a request, from its first bytes ("GET /path HTTP/1.1...").
    typedef std::function<QByteArray(const QByteArray& request)> Pages;
    explicit LoopbackPageServer(Pages pages);
    // "127.0.0.1:port" and the path.
    QString address(const QString& path) const;

private:
    Pages m_pages;
};

} // namespace ChannelTesting
