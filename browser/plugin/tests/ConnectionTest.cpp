// The channel over a real local socket: an accepting side made from a
// local server's socket, a connecting side that opens by name, and a raw
// peer that writes and reads the bytes themselves.
#include "ChannelTesting.h"
#include "Connection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>

#include <time.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using ChannelTesting::hex;
using ChannelTesting::readBytes;
using ChannelTesting::waitFor;

QString uniqueServerName()
{
    return ChannelTesting::uniqueServerName("webhostchannel-test");
}

double threadCpuMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// A local server, a raw client connected to it, and the accepting side's
// Connection over the accepted socket, which records the ordinary messages
// it hands on.
struct AcceptedPair
{
    AcceptedPair()
    {
        const QString name = uniqueServerName();
        ok = server.listen(name);
        client.connectToServer(name);
        ok = ok && client.waitForConnected(5000) && server.waitForNewConnection(5000);
        accepted = ok ? server.nextPendingConnection() : nullptr;
        ok = ok && accepted;
        if (!ok)
            return;
        connection = std::make_unique<Connection>(accepted);
        QObject::connect(connection.get(), &Connection::processIncomingMessage, [this](int id, QByteArray* payload) {
            received.emplace_back(id, *payload);
            delete payload;
        });
    }

    void write(const QByteArray& bytes)
    {
        client.write(bytes);
        client.flush();
    }

    // One read on the accepting side: whatever arrived is dispatched in it.
    bool readOnce() { return accepted->waitForReadyRead(5000); }

    bool ok = false;
    QLocalServer server;
    QLocalSocket client;
    QLocalSocket* accepted = nullptr;
    std::unique_ptr<Connection> connection;
    std::vector<std::pair<int, QByteArray>> received;
};

TEST(AcceptingSideTest, TwoFramesInOneReadAreBothDispatchedInOrder)
{
    AcceptedPair pair;
    ASSERT_TRUE(pair.ok);
    Message::UrlChanged changed;
    changed.url = "a";
    Message::LoadProgress progress;
    progress.percent = 7;
    pair.write(Message::frame(changed) + Message::frame(progress));
    ASSERT_TRUE(pair.readOnce());
    ASSERT_EQ(2u, pair.received.size());
    EXPECT_EQ(Message::UrlChangedID, pair.received[0].first);
    EXPECT_EQ(hex("00000002 0061"), pair.received[0].second);
    EXPECT_EQ(Message::LoadProgressID, pair.received[1].first);
    EXPECT_EQ(hex("00000007"), pair.received[1].second);
}

TEST(AcceptingSideTest, APartialFrameWaitsForTheRestOfIt)
{
    AcceptedPair pair;
    ASSERT_TRUE(pair.ok);
    Message::LoadProgress progress;
    progress.percent = 99;
    const QByteArray frame = Message::frame(progress);
    pair.write(frame.left(6));
    ASSERT_TRUE(pair.readOnce());
    EXPECT_TRUE(pair.received.empty());
    pair.write(frame.mid(6));
    ASSERT_TRUE(pair.readOnce());
    ASSERT_EQ(1u, pair.received.size());
    EXPECT_EQ(hex("00000063"), pair.received[0].second);
}

TEST(AcceptingSideTest, ARequestIsAnsweredBeforeTheNextFrameIsRead)
{
    AcceptedPair pair;
    ASSERT_TRUE(pair.ok);
    std::vector<QString> order;
    QObject::connect(pair.connection.get(), &Connection::processIncomingSyncMessage,
                     [&order](int id, QByteArray* payload, Message::SyncReply& reply) {
                         Message::JavaScriptConfirm request;
                         ASSERT_TRUE(Message::decodePayload(payload, request));
                         order.push_back(QString::number(id) + " " + request.message);
                         Message::JavaScriptConfirmResponse no;
                         reply.replyId = no.id;
                         reply.data = new QByteArray(Message::encoded(no));
                     });
    QByteArray replyAtNextFrame;
    QObject::connect(pair.connection.get(), &Connection::processIncomingMessage,
                     [&pair, &order, &replyAtNextFrame](int id, QByteArray*) {
                         order.push_back(QString::number(id));
                         replyAtNextFrame = readBytes(&pair.client, 21, 2000);
                     });
    Message::JavaScriptConfirm confirm;
    confirm.message = "Leave?";
    pair.write(Message::frame(confirm) + Message::frame(Message::StillAlive()));
    ASSERT_TRUE(pair.readOnce());
    EXPECT_EQ((std::vector<QString>{"-3 Leave?", "26"}), order);
    EXPECT_EQ(hex("00000011 00000005 0000001E 00000005 0000001E 00"), replyAtNextFrame);
}

TEST(AcceptingSideTest, ARequestNobodyTakesGetsTheEmptyReply)
{
    AcceptedPair pair;
    ASSERT_TRUE(pair.ok);
    Message::TranslateString translate;
    translate.text = "Oops";
    pair.write(Message::frame(translate));
    ASSERT_TRUE(pair.readOnce());
    EXPECT_EQ(hex("0000000C 00000005 00000000 00000000"), readBytes(&pair.client, 16));
}

TEST(AcceptingSideTest, AMalformedFrameClosesTheConnection)
{
    const char* const tails[] = {
        "FFFFFFFF 00000002",                               // negative length
        "7FFFFFFF 00000002",                               // far beyond any frame
        "0000000F 00000005 0000001E 00000003 000000",      // a reply too short for its id
        "00000011 00000005 0000001E 00000009 0000001E 00", // a reply that announces more
    };
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        AcceptedPair pair;
        ASSERT_TRUE(pair.ok);
        bool closed = false;
        QObject::connect(pair.connection.get(), &Connection::connectionDidClose, [&closed] { closed = true; });
        pair.write(Message::frame(Message::LoadStarted()) + hex(tail));
        EXPECT_TRUE(waitFor([&closed] { return closed; }));
        EXPECT_FALSE(pair.connection->isConnected());
        // What came before the bad frame was handled.
        ASSERT_EQ(1u, pair.received.size());
        EXPECT_EQ(Message::LoadStartedID, pair.received[0].first);
        EXPECT_TRUE(waitFor([&pair] {
            pair.client.waitForReadyRead(10);
            return pair.client.state() == QLocalSocket::UnconnectedState;
        }));
    }
}

TEST(AcceptingSideTest, ThePeerClosingEndsTheConnection)
{
    AcceptedPair pair;
    ASSERT_TRUE(pair.ok);
    bool closed = false;
    QObject::connect(pair.connection.get(), &Connection::connectionDidClose, [&closed] { closed = true; });
    EXPECT_TRUE(pair.connection->isConnected());
    pair.client.disconnectFromServer();
    EXPECT_TRUE(waitFor([&closed] { return closed; }));
    EXPECT_FALSE(pair.connection->isConnected());
    EXPECT_FALSE(pair.connection->send(Message::StillAlive()));
}

TEST(ConnectionTest, WithoutAConnectionNothingIsSent)
{
    const QString name = uniqueServerName();
    QLocalServer server;
    ASSERT_TRUE(server.listen(name));
    Connection neverOpened(name);
    EXPECT_FALSE(neverOpened.isConnected());
    EXPECT_FALSE(neverOpened.send(Message::StillAlive()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.hasPendingConnections());

    // No name: refused before the socket is asked anything.
    Connection unnamed{QString()};
    EXPECT_FALSE(unnamed.open());
    EXPECT_EQ(QString(), unnamed.identifier());
    QLocalSocket* socket = unnamed.findChild<QLocalSocket*>();
    ASSERT_TRUE(socket);
    EXPECT_EQ(QLocalSocket::UnconnectedState, socket->state());
    EXPECT_EQ(QString(), socket->serverName());

    // A name nobody listens under.
    Connection nobody(uniqueServerName());
    EXPECT_FALSE(nobody.open());
    EXPECT_FALSE(nobody.send(Message::StillAlive()));
}

// The reply frame that carries the response.
template <class R>
QByteArray replyFrame(const R& response)
{
    QByteArray data = Message::encoded(response);
    Message::SyncReply reply;
    reply.replyId = R::id;
    reply.data = &data;
    return Message::frame(reply);
}

// The connecting side and a raw server that answers by hand.
class ConnectingSide : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString name = uniqueServerName();
        ASSERT_TRUE(server.listen(name));
        connection = std::make_unique<Connection>(name);
        ASSERT_TRUE(connection->open());
        EXPECT_EQ(name, connection->identifier());
        ASSERT_TRUE(server.waitForNewConnection(5000));
        peer = server.nextPendingConnection();
        ASSERT_TRUE(peer);
    }

    QLocalServer server;
    QLocalSocket* peer = nullptr;
    std::unique_ptr<Connection> connection;
};

TEST_F(ConnectingSide, SendWritesTheWholeFrame)
{
    Message::ResizeView resize;
    resize.width = 640;
    resize.height = 480;
    EXPECT_TRUE(connection->send(resize));
    const QByteArray expected = Message::frame(resize);
    EXPECT_EQ(expected, readBytes(peer, expected.size()));
}

TEST_F(ConnectingSide, RepliesWaitForTheirWaiterOldestFirst)
{
    Message::JavaScriptConfirmResponse yes;
    yes.yes = true;
    Message::JavaScriptAlertResponse accepted;
    accepted.accepted = true;
    Message::JavaScriptConfirmResponse no;
    peer->write(replyFrame(yes) + hex("0000000C 00000005 00000000 00000000") + replyFrame(accepted) +
                replyFrame(no));
    peer->flush();
    ASSERT_TRUE(waitFor([this] { return connection->pendingReplyCount() == 3; }));

    Message::JavaScriptConfirmResponse first;
    ASSERT_TRUE(connection->waitForReply(first));
    EXPECT_TRUE(first.yes);
    Message::JavaScriptConfirmResponse second;
    second.yes = true;
    ASSERT_TRUE(connection->waitForReply(second));
    EXPECT_FALSE(second.yes);
    // The empty reply was never kept; the alert's still is.
    EXPECT_EQ(1, connection->pendingReplyCount());
    Message::JavaScriptAlertResponse alert;
    ASSERT_TRUE(connection->waitForReply(alert));
    EXPECT_TRUE(alert.accepted);
    EXPECT_EQ(0, connection->pendingReplyCount());
}

// The renderer's arrangement: the connection lives in a thread of its own
// and another thread sends the request and waits for the reply.
class ConnectionOnItsOwnThread : public QThread
{
public:
    explicit ConnectionOnItsOwnThread(const QString& name) : m_name(name) {}
    ~ConnectionOnItsOwnThread() override
    {
        quit();
        wait();
    }

    Connection* connection = nullptr;
    QSemaphore ready;

protected:
    void run() override
    {
        connection = new Connection(m_name);
        connection->open();
        ready.release();
        exec();
        delete connection;
    }

private:
    QString m_name;
};

// A plug-in that answers (or hangs up) by hand, with blocking calls only:
// run on a thread of its own.
void answerOnce(const QString& name, QSemaphore* listening, int requestSize, int delayMilliseconds,
                const QByteArray& answer, QByteArray* request)
{
    QLocalServer server;
    const bool listens = server.listen(name);
    listening->release();
    if (!listens || !server.waitForNewConnection(5000))
        return;
    QLocalSocket* socket = server.nextPendingConnection();
    *request = readBytes(socket, requestSize);
    QThread::msleep(static_cast<unsigned long>(delayMilliseconds));
    if (answer.isEmpty()) {
        socket->disconnectFromServer();
        return;
    }
    socket->write(answer);
    socket->waitForBytesWritten(5000);
    socket->waitForDisconnected(5000);
}

TEST(ConnectionThreadTest, AWaiterSleepsUntilTheReplyFromAnotherThreadArrives)
{
    const QString name = uniqueServerName();
    Message::JavaScriptConfirm confirm;
    confirm.message = "Go";
    Message::JavaScriptConfirmResponse no;
    QByteArray request;
    QSemaphore listening;
    const std::unique_ptr<QThread> plugIn(
        QThread::create(answerOnce, name, &listening, Message::frame(confirm).size(), 400, replyFrame(no), &request));
    plugIn->start();
    listening.acquire();
    ConnectionOnItsOwnThread thread(name);
    thread.start();
    thread.ready.acquire();
    ASSERT_TRUE(thread.connection->isConnected());

    Message::JavaScriptConfirmResponse response;
    response.yes = true;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = threadCpuMilliseconds();
    EXPECT_TRUE(thread.connection->sendSyncRequest(confirm, response));
    const double cpu = threadCpuMilliseconds() - cpuBefore;
    EXPECT_FALSE(response.yes);
    EXPECT_GE(wall.elapsed(), 350);
    // Asleep while waiting, not spinning the event loop.
    EXPECT_LT(cpu, 150.0);
    thread.quit();
    thread.wait();
    plugIn->wait();
    EXPECT_EQ(Message::frame(confirm), request);
}

TEST(ConnectionThreadTest, AWaiterGivesUpWhenTheConnectionEnds)
{
    const QString name = uniqueServerName();
    Message::JavaScriptPrompt prompt;
    prompt.message = "Name";
    QByteArray request;
    QSemaphore listening;
    const std::unique_ptr<QThread> plugIn(
        QThread::create(answerOnce, name, &listening, Message::frame(prompt).size(), 100, QByteArray(), &request));
    plugIn->start();
    listening.acquire();
    ConnectionOnItsOwnThread thread(name);
    thread.start();
    thread.ready.acquire();
    Message::JavaScriptPromptResponse response;
    EXPECT_FALSE(thread.connection->sendSyncRequest(prompt, response));
    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(thread.connection->isConnected());
    plugIn->wait();
}

} // namespace
