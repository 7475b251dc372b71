#include "LoopbackPageServer.h"

#include <QTcpSocket>

namespace ChannelTesting {

LoopbackPageServer::LoopbackPageServer(Pages pages) : m_pages(std::move(pages))
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                if (!request.startsWith("GET "))
                    return;
                const QByteArray body = m_pages(request);
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    listen(QHostAddress::LocalHost);
}

QString LoopbackPageServer::address(const QString& path) const
{
    return QString("127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

} // namespace ChannelTesting
