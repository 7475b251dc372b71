// A scripted HTTP server on 127.0.0.1 for the gallery's transfer tests. It
// runs on a thread of its own, listens on a port the system picks, records
// every request and answers each with what the test's script returns. A
// reply may hold back its tail for a long time (a slow body); the server
// stops when it is destroyed.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

struct LoopbackRequest {
    QByteArray method;
    QByteArray target; // as sent: a path, or an absolute address through a proxy
    QMap<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
};

struct LoopbackReply {
    QByteArray raw;       // status line, headers and the first part of the body
    QByteArray slowTail;  // sent only after holdMilliseconds, then the connection closes
    int holdMilliseconds = 20000;

    // A complete response that closes the connection.
    static LoopbackReply Make(int status, const QByteArray& body, const QByteArray& extraHeaders = QByteArray())
    {
        LoopbackReply reply;
        reply.raw = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + extraHeaders +
                    "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        return reply;
    }
    static LoopbackReply Redirect(int status, const QByteArray& location, const QByteArray& body = "moved")
    {
        return Make(status, body, location.isNull() ? QByteArray() : "Location: " + location + "\r\n");
    }
};

class LoopbackHttpServer : public QThread
{
public:
    using Script = std::function<LoopbackReply(const LoopbackRequest&)>;

    explicit LoopbackHttpServer(Script script) : m_script(std::move(script))
    {
        start();
        std::unique_lock<std::mutex> hold(m_lock);
        m_ready.wait(hold, [this] { return m_port != 0; });
    }
    ~LoopbackHttpServer() override
    {
        quit();
        wait();
    }

    quint16 port() const { return m_port; }
    QByteArray url(const QByteArray& path) const
    {
        return "http://127.0.0.1:" + QByteArray::number(m_port) + path;
    }
    // How many held-back tails went out: none while every slow reader
    // stopped before its tail was due.
    int tailsSent() const { return m_tailsSent; }
    std::vector<LoopbackRequest> requests() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_requests;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_port = server.serverPort();
        }
        m_ready.notify_all();
        exec();
    }

private:
    void serve(QTcpSocket* socket)
    {
        auto* buffer = new QByteArray();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            LoopbackRequest request;
            while (take(*buffer, request))
                answer(socket, request);
        });
    }

    // One whole request off the front of the buffer.
    static bool take(QByteArray& buffer, LoopbackRequest& request)
    {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request = LoopbackRequest();
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const int length = request.headers.value("content-length").toInt();
        if (buffer.size() < end + 4 + length)
            return false;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        return true;
    }

    void answer(QTcpSocket* socket, const LoopbackRequest& request)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_requests.push_back(request);
        }
        const LoopbackReply reply = m_script(request);
        socket->write(reply.raw);
        if (reply.slowTail.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        socket->flush();
        const QByteArray tail = reply.slowTail;
        QTimer::singleShot(reply.holdMilliseconds, socket, [this, socket, tail] {
            ++m_tailsSent;
            socket->write(tail);
            socket->disconnectFromHost();
        });
    }

    Script m_script;
    mutable std::mutex m_lock;
    std::condition_variable m_ready;
    quint16 m_port = 0;
    std::atomic<int> m_tailsSent{0};
    std::vector<LoopbackRequest> m_requests;
};
