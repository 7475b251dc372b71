#include "ChannelTesting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace ChannelTesting {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QString uniqueServerName(const char* stem)
{
    static int counter = 0;
    return QString("%1-%2-%3").arg(stem).arg(getpid()).arg(++counter);
}

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QByteArray readBytes(QLocalSocket* socket, int count, int milliseconds)
{
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    while (socket && bytes.size() < count && timer.elapsed() < milliseconds) {
        if (socket->bytesAvailable() == 0)
            socket->waitForReadyRead(50);
        bytes += socket->read(count - bytes.size());
    }
    return bytes;
}

} // namespace ChannelTesting
