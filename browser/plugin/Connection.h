// One end of the framed local-socket channel between the browser plug-in
// and a renderer process, the same class on both sides: it writes messages
// as frames, reads whole frames back and hands each to a handler of its own
// table or, failing that, to whoever listens to its signals; it answers
// every synchronous request with a reply frame and keeps the replies that
// arrive for its own requests until a waiter takes them.
#pragma once

#include "FrameReader.h"
#include "Message.h"
#include "MessageHandler.h"

#include <QLocalSocket>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <list>
#include <map>

class Connection : public QObject
{
    Q_OBJECT

public:
    // A reply received, kept until a waiter takes it: the reply message's
    // fields without its id, followed by four zero bytes.
    struct SyncReply
    {
        qint32 replyId = 0;
        QByteArray* data = nullptr;
    };

    // The connecting side: makes its own socket; open() connects.
    explicit Connection(const QString& serverName);
    // The accepting side: the socket stays the server's.
    explicit Connection(QLocalSocket* socket);
    ~Connection() override;

    // false at once without a server name; otherwise waits up to 30 s.
    bool open();
    // Safe to ask from any thread.
    bool isConnected() const;
    QString identifier() const { return m_serverName; }

    // Not connected: false, nothing written. The frame is written by the
    // connection's own thread, whichever thread sends.
    template <class T>
    bool send(const T& message)
    {
        if (!isConnected())
            return false;
        emit writeToSocket(Message::frame(message));
        return true;
    }

    // Waits, without a time limit, while the connection stands, for the
    // oldest reply of R's id, and reads it into response. false when the
    // connection ended first (or the application is quitting); response
    // then keeps its defaults. Other events are served while it waits.
    template <class R>
    bool waitForReply(R& response)
    {
        QByteArray data;
        if (!waitForReplyData(R::id, data))
            return false;
        QDataStream stream(data);
        Message::setUpStream(stream);
        response.decode(stream);
        if (stream.status() == QDataStream::Ok)
            return true;
        response = R();
        return false;
    }

    // A synchronous request and the wait for its reply.
    template <class T, class R>
    bool sendSyncRequest(const T& request, R& response)
    {
        return send(request) && waitForReply(response);
    }

    void handleSyncReplyMessage(const Message::SyncReply& reply);
    // Replies received and not yet taken.
    int pendingReplyCount() const;

signals:
    // Wired to slotWriteToSocket by the connection itself: owners do not
    // wire it again.
    void writeToSocket(QByteArray frame);
    // An ordinary message that no handler of the connection takes; the
    // receiver owns the payload.
    void processIncomingMessage(int id, QByteArray* payload);
    // A synchronous request that no handler of the connection takes; the
    // receiver owns the payload and fills the reply before it returns.
    void processIncomingSyncMessage(int id, QByteArray* payload, Message::SyncReply& reply);
    void connectionDidClose();
    // A reply arrived, or the connection went down: waiters look again.
    void waitersShouldLook(QPrivateSignal);

public slots:
    void slotWriteToSocket(QByteArray frame);
    void messageRecieved();
    void displayError(QLocalSocket::LocalSocketError error);

private:
    void initConnections();
    void dispatch(qint32 id, QByteArray* payload);
    void answer(qint32 id, QByteArray* payload);
    bool waitForReplyData(qint32 replyId, QByteArray& data);
    bool takeReply(qint32 replyId, QByteArray& data);
    void closeMalformed();

    QPointer<QLocalSocket> m_socket;
    QString m_serverName;
    std::map<qint32, Message::MessageHandler*> m_handlers;
    std::map<qint32, Message::SyncMessageHandler*> m_syncHandlers;
    // Filled by the reading thread, taken by the waiting one.
    std::list<SyncReply*> m_replies;
    mutable QMutex m_repliesLock;
    FrameReader m_reader;
    std::atomic<bool> m_connected{false};
    bool m_wired = false;
};
