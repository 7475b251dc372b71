/*
 * Carries framed messages over a local socket: messageRecieved cuts the bytes read into frames,
 * and dispatch passes negative ids to answer, which writes a reply, and the rest to a handler or a
 * signal. Outgoing frames travel through the writeToSocket signal, so that the socket is written
 * in the connection's own thread. Replies to its own requests are queued by handleSyncReplyMessage
 * under a mutex, where waitForReplyData, perhaps in another thread, finds them by id. The
 * connecting side has to call open() first; the accepting side is wired by its constructor.
 */
#include "Connection.h"

#include <QEventLoop>
#include <QMetaMethod>
#include <QMutexLocker>

Connection::Connection(const QString& serverName) : m_socket(new QLocalSocket(this)), m_serverName(serverName)
{
    connect(this, &Connection::writeToSocket, this, &Connection::slotWriteToSocket);
}

Connection::Connection(QLocalSocket* socket) : m_socket(socket)
{
    connect(this, &Connection::writeToSocket, this, &Connection::slotWriteToSocket);
    initConnections();
}

Connection::~Connection()
{
    for (auto& entry : m_handlers)
        delete entry.second;
    for (auto& entry : m_syncHandlers)
        delete entry.second;
    // Replies nobody took still hold their data, which SyncReply does not free itself.
    for (SyncReply* reply : m_replies) {
        delete reply->data;
        delete reply;
    }
}

void Connection::initConnections()
{
    // A second wiring would run messageRecieved twice for one readyRead and overwrite the reply
    // handler without deleting it.
    if (m_wired || !m_socket)
        return;
    m_wired = true;
    connect(m_socket, &QLocalSocket::readyRead, this, &Connection::messageRecieved, Qt::DirectConnection);
    connect(m_socket, &QLocalSocket::disconnected, this, &Connection::connectionDidClose);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &Connection::displayError);
    // Mirrored for the threads that send and wait while the socket's own
    // thread reads.
    connect(
        m_socket, &QLocalSocket::stateChanged, this,
        [this](QLocalSocket::LocalSocketState state) {
            // Stored before the signal goes out, so that a woken waiter already sees the
            // connection as down.
            m_connected = state == QLocalSocket::ConnectedState;
            if (!m_connected)
                emit waitersShouldLook(QPrivateSignal());
        },
        Qt::DirectConnection);
    // An accepted socket connected before the lambda was attached, so its state is read here once.
    m_connected = m_socket->isValid();
    m_handlers[Message::SyncReplyID] = Message::makeHandler(Message::SyncReply(), this, &Connection::handleSyncReplyMessage);
}

bool Connection::open()
{
    if (m_serverName.isEmpty() || !m_socket)
        return false;
    m_socket->connectToServer(m_serverName, QIODevice::ReadWrite);
    initConnections();
    const bool connected = m_socket->waitForConnected(30000);
    m_connected = m_socket->state() == QLocalSocket::ConnectedState;
    return connected;
}

bool Connection::isConnected() const
{
    return m_connected;
}

void Connection::slotWriteToSocket(QByteArray frame)
{
    // The QPointer is null once the socket's owner has deleted it; the frame is then dropped.
    if (!m_socket)
        return;
    m_socket->write(frame);
    m_socket->flush();
}

void Connection::messageRecieved()
{
    const QPointer<Connection> alive(this);
    while (m_socket && m_socket->bytesAvailable() > 0) {
        m_reader.append(m_socket->readAll());
        // One read may hold several frames or part of one. With one and a half, the first is
        // dispatched and the rest waits in m_reader for more bytes.
        for (;;) {
            qint32 id = 0;
            QByteArray payload;
            const FrameReader::Result result = m_reader.next(id, payload);
            if (result == FrameReader::NeedMoreBytes)
                break;
            if (result == FrameReader::Malformed) {
                closeMalformed();
                return;
            }
            dispatch(id, new QByteArray(payload));
            // A handler may have closed and dropped the connection.
            if (!alive)
                return;
        }
    }
}

void Connection::dispatch(qint32 id, QByteArray* payload)
{
    // Negative ids are synchronous requests, whose sender waits for a reply; they never reach
    // m_handlers.
    if (id < 0) {
        answer(id, payload);
        return;
    }
    const auto handler = m_handlers.find(id);
    if (handler != m_handlers.end())
        handler->second->handleMessage(payload);
    else if (isSignalConnected(QMetaMethod::fromSignal(&Connection::processIncomingMessage)))
        emit processIncomingMessage(id, payload);
    else
        delete payload;
}

void Connection::answer(qint32 id, QByteArray* payload)
{
    const QPointer<Connection> alive(this);
    Message::SyncReply reply;
    const auto handler = m_syncHandlers.find(id);
    if (handler != m_syncHandlers.end())
        handler->second->handleMessage(payload, reply);
    else if (isSignalConnected(QMetaMethod::fromSignal(&Connection::processIncomingSyncMessage)))
        emit processIncomingSyncMessage(id, payload, reply);
    else
        delete payload;
    // Unanswered, the reply goes out with reply id 0 and no data. Emitted on
    // the reading thread, it is written before the next frame is read.
    if (alive && isConnected())
        emit writeToSocket(Message::frame(reply));
    // The frame is a byte array of its own, so the data can go now; null when nothing was
    // answered.
    delete reply.data;
}

void Connection::handleSyncReplyMessage(const Message::SyncReply& reply)
{
    // The empty reply answers nothing anyone can wait for.
    if (!reply.data)
        return;
    auto* received = new SyncReply;
    received->replyId = reply.replyId;
    // Takes over the data pointer; takeReply or the destructor frees it.
    received->data = reply.data;
    {
        QMutexLocker lock(&m_repliesLock);
        m_replies.push_back(received);
    }
    emit waitersShouldLook(QPrivateSignal());
}

int Connection::pendingReplyCount() const
{
    QMutexLocker lock(&m_repliesLock);
    return static_cast<int>(m_replies.size());
}

bool Connection::takeReply(qint32 replyId, QByteArray& data)
{
    QMutexLocker lock(&m_repliesLock);
    // Searched from the front, where the oldest is: of two replies with the same id, the first to
    // arrive is taken first.
    for (auto it = m_replies.begin(); it != m_replies.end(); ++it) {
        SyncReply* reply = *it;
        if (reply->replyId != replyId)
            continue;
        data = *reply->data;
        delete reply->data;
        delete reply;
        m_replies.erase(it);
        return true;
    }
    return false;
}

bool Connection::waitForReplyData(qint32 replyId, QByteArray& data)
{
    // Sleeps until a reply arrives or the connection goes down, instead of
    // spinning the event loop.
    QEventLoop loop;
    // Queued, so that a wake-up between takeReply and exec() is not lost: it stays posted and ends
    // the loop once that starts.
    connect(this, &Connection::waitersShouldLook, &loop, [&loop] { loop.exit(0); }, Qt::QueuedConnection);
    while (isConnected()) {
        if (takeReply(replyId, data))
            return true;
        // Not 0 once the application has been told to quit.
        if (loop.exec() != 0)
            break;
    }
    // A reply may have arrived just before the connection went down, so the queue is looked at
    // once more.
    return takeReply(replyId, data);
}

void Connection::closeMalformed()
{
    qWarning("Connection: a malformed frame arrived; closing the connection");
    // Drops the socket at once; the state change also wakes the waiters, whose reply can no longer
    // come.
    if (m_socket)
        m_socket->abort();
}

void Connection::displayError(QLocalSocket::LocalSocketError)
{
    // The end of the channel shows through connectionDidClose alone.
}
