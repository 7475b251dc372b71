#include "PlugInHarness.h"

#include "ChannelTesting.h"
#include "Message.h"

#include <QElapsedTimer>

PlugInHarness::PlugInHarness() : m_serverName(ChannelTesting::uniqueServerName("pagerenderer-test"))
{
    QLocalServer::removeServer(m_serverName);
    m_server.listen(m_serverName);
    // Its diagnostics go to the test log; its output is read.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PlugInHarness::~PlugInHarness()
{
    closeConnection();
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PlugInHarness::start(const QStringList& arguments)
{
    m_process.start(PAGE_RENDERER, arguments);
    return m_process.waitForStarted(10000);
}

bool PlugInHarness::accept(int milliseconds)
{
    if (!m_server.waitForNewConnection(milliseconds))
        return false;
    m_socket = m_server.nextPendingConnection();
    return m_socket != nullptr;
}

void PlugInHarness::shutDown()
{
    send(Message::frame(Message::Shutdown()));
}

void PlugInHarness::send(const QByteArray& frame)
{
    m_socket->write(frame);
    m_socket->waitForBytesWritten(5000);
}

bool PlugInHarness::nextFrame(qint32& id, QByteArray& payload, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const FrameReader::Result result = m_reader.next(id, payload);
        if (result == FrameReader::FrameReady)
            return true;
        if (result == FrameReader::Malformed || !m_socket || timer.elapsed() > milliseconds)
            return false;
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(100) &&
            m_socket->state() != QLocalSocket::ConnectedState)
            return false;
        m_reader.append(m_socket->readAll());
    }
}

bool PlugInHarness::nextFrameWithId(qint32 id, QByteArray& payload, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    qint32 got = 0;
    while (timer.elapsed() < milliseconds) {
        if (!nextFrame(got, payload, milliseconds - static_cast<int>(timer.elapsed())))
            return false;
        if (got == id)
            return true;
    }
    return false;
}

QByteArray PlugInHarness::readRaw(int count, int milliseconds)
{
    return ChannelTesting::readBytes(m_socket, count, milliseconds);
}

bool PlugInHarness::waitForDisconnect(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (m_socket && m_socket->state() != QLocalSocket::UnconnectedState) {
        if (timer.elapsed() > milliseconds)
            return false;
        m_socket->waitForReadyRead(100);
        m_socket->readAll();
    }
    return true;
}

void PlugInHarness::closeConnection()
{
    if (m_socket)
        m_socket->abort();
}

bool PlugInHarness::waitForExit(int milliseconds)
{
    return m_process.waitForFinished(milliseconds);
}
