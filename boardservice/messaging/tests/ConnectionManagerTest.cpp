/*
 * Runs CConnectionManager over real loopback connections and socket pairs, covering handshakes,
 * message order, blocking requests, closes and the life of the I/O threads. Most client and server
 * tests start from ConnectedPair, while others hand sockets straight to AddConnection or script a
 * RawServer. I/O and queue threads do the work in the background, so the tests wait for a
 * condition with WaitUntil before checking what it implies. A check made without waiting asserts
 * that the effect is complete when the call returns.
 */
#include "ConnectionManager.h"
#include "MessagingSocket.h"
#include "SocketIOThread.h"

#include "ConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>

namespace {

using namespace ConnectionTest;
using MessagingTest::RecordingLogger;
using MessagingTest::SocketPair;

const char kShake[] = "ConnectionTest1";  // 15 letters and the zero byte

const char kTimedOut[] =
    "CConnectionManager::ConnectClientObject: Client timed out waiting for server handshake string.";
const char kMismatch[] = "CConnectionManager::ConnectClientObject: Handshake strings do not match.";

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A server on one manager and a client endpoint connected to it from another.
struct ConnectedPair {
    // Registers the server with port 0 and then asks the manager for the port to connect to, so no
    // fixed port is needed. A negative answerDelayMs leaves requests unanswered. Tests must check
    // connected first, because stub stays null when any step failed.
    explicit ConnectedPair(int answerDelayMs = -1) : server(Handshake(kShake), true, answerDelayMs)
    {
        serverSide.RegisterServer(&server, false, 0, "127.0.0.1", true, true);
        client = new RecordingEndpoint(true);
        connected = clientSide.ConnectClientObject(client, "127.0.0.1", serverSide.GetServerPort(Handshake(kShake)),
                                                   Handshake(kShake), true);
        // The client's connect can return before the server side has its endpoint ready, so that
        // endpoint is awaited before stub is taken from it.
        if (connected)
            connected = WaitUntil([this] { return server.Endpoint(0) && server.Endpoint(0)->IsConnected(); });
        if (connected)
            stub = server.Endpoint(0);
    }
    // The server is a member declared after the managers and so is destroyed before them; it has
    // to be unregistered while it still exists.
    ~ConnectedPair() { serverSide.UnregisterServer(&server); }

    CConnectionManager serverSide;
    CConnectionManager clientSide;
    RecordingServer server;
    CSmartPointer<RecordingEndpoint> client;
    CSmartPointer<RecordingEndpoint> stub;
    bool connected = false;
};

TEST(ConnectionManager, HandshakesThatAreNotExactlyTheServersFailWithTheirTexts)
{
    struct Case {
        const char* name;
        // Built with explicit lengths, because the handshake's zero byte counts: 16 bytes of
        // kShake include it, while 15 bytes stop just before it and leave the handshake
        // incomplete.
        std::string sent;  // what the server sends before it closes
        bool stays;        // the server keeps the connection open, silent
        bool connects;
        const char* text;
    } cases[] = {
        {"exact", std::string(kShake, 16), false, true, nullptr},
        {"16th byte differs", std::string(kShake, 15) + "!", false, false, kMismatch},
        {"first byte differs", "D" + std::string(kShake + 1, 15), false, false, kMismatch},
        {"15 bytes, then closed", std::string(kShake, 15), false, false, kTimedOut},
        {"nothing, then closed", "", false, false, kTimedOut},
        {"15 bytes, then silence", std::string(kShake, 15), true, false, kTimedOut},
    };
    for (const Case& c : cases) {
        RecordingLogger logger;
        CConnectionManager manager;
        manager.SetConnectTimeout(300);
        // Declared before the server, whose handler reads it by reference, so that it outlives the
        // server.
        std::atomic<bool> done{false};
        RawServer server([&](int connection) {
            // With MSG_NOSIGNAL, a client that has already gone gives an error return instead of a
            // SIGPIPE that would end the test program.
            send(connection, c.sent.data(), c.sent.size(), MSG_NOSIGNAL);
            if (c.stays)
                WaitUntil([&] { return done.load(); });
            else
                ReadRaw(connection, 1, 2000);
        });
        CSmartPointer<RecordingEndpoint> client = new RecordingEndpoint;
        EXPECT_EQ(c.connects, manager.ConnectClientObject(client, "127.0.0.1", server.port, Handshake(kShake), true))
            << c.name;
        EXPECT_EQ(c.connects, client->IsConnected()) << c.name;
        // The object may be told of a connection only after the handshake matched, so a failed one
        // must leave the count at 0.
        EXPECT_EQ(c.connects ? 1 : 0, client->connects.load()) << c.name;
        if (c.text)
            EXPECT_TRUE(Contains(logger.Texts(), c.text)) << c.name;
        else
            EXPECT_TRUE(logger.Texts().empty()) << c.name;
        // Lets the handler of the silent case return; it has kept its connection open until the
        // client's result was checked.
        done = true;
        manager.RemoveConnection(client);
    }
}

TEST(ConnectionManager, ARefusedConnectionFailsWithoutConnectingTheObject)
{
    // Kept outside the block so that the number outlives the server that listened on it.
    unsigned short port;
    {
        RawServer gone([](int) {});
        port = gone.port;
        const int unblock = ConnectRaw(port);
        close(unblock);
    }
    CConnectionManager manager;
    CSmartPointer<RecordingEndpoint> client = new RecordingEndpoint;
    EXPECT_FALSE(manager.ConnectClientObject(client, "127.0.0.1", port, Handshake(kShake), true));
    EXPECT_FALSE(client->IsConnected());
    // A failed connect must not leave an I/O thread behind.
    EXPECT_EQ(0u, manager.GetNumberOfIOThreads());
}

TEST(ConnectionManager, MessagesFlowBothWaysAndArriveInOrderOnTheQueueThread)
{
    ConnectedPair pair;
    ASSERT_TRUE(pair.connected);
    EXPECT_EQ(std::vector<int>{1}, pair.server.registrations);
    EXPECT_EQ(1, pair.client->connects.load());
    EXPECT_EQ(1, pair.stub->connects.load());

    // Each sender transmits this many notes: the test thread sends 0 to 199 and the other one 1000
    // to 1199, so a value tells who sent it.
    const int count = 200;
    // Sent from two threads at once: each sender's own order holds.
    std::thread other([&] {
        for (int i = 0; i < count; ++i)
            pair.client->TransmitMessage(Note(1000 + i));
    });
    for (int i = 0; i < count; ++i)
        pair.client->TransmitMessage(Note(i));
    other.join();
    ASSERT_TRUE(WaitUntil([&] { return pair.stub->Notes().size() == 2u * count; }));
    std::vector<int32_t> mine, theirs;
    // Splits the mixed arrivals by sender and takes the offset off again: 1005 goes to theirs as
    // 5, and 5 goes to mine. How the two streams interleave is left open; only the order within
    // each is compared.
    for (int32_t value : pair.stub->Notes())
        (value >= 1000 ? theirs : mine).push_back(value - (value >= 1000 ? 1000 : 0));
    std::vector<int32_t> expected(count);
    for (int i = 0; i < count; ++i)
        expected[i] = i;
    EXPECT_EQ(expected, mine);
    EXPECT_EQ(expected, theirs);
    const std::vector<std::thread::id> threads = pair.stub->Threads();
    // Every recorded thread id equals the first one, so a single thread delivered all 400 notes.
    EXPECT_EQ(threads.size(), static_cast<size_t>(std::count(threads.begin(), threads.end(), threads.front())));
    EXPECT_NE(std::this_thread::get_id(), threads.front());

    pair.stub->TransmitMessage(Note(77));
    ASSERT_TRUE(WaitUntil([&] { return pair.client->Notes() == std::vector<int32_t>{77}; }));
}

TEST(ConnectionManager, APeerThatClosesIsToldOnTheQueueThreadAndItsIOThreadRetires)
{
    ConnectedPair pair;
    ASSERT_TRUE(pair.connected);
    // A note delivered before the close records the id of the client's queue thread, against which
    // the thread that reports the disconnect is compared below.
    pair.stub->TransmitMessage(Note(5));
    ASSERT_TRUE(WaitUntil([&] { return pair.client->Notes().size() == 1; }));
    EXPECT_EQ(1u, pair.clientSide.GetNumberOfIOThreads());
    const std::thread::id queueThread = pair.client->Threads().front();

    pair.serverSide.RemoveConnection(pair.stub);
    // Checked without waiting: RemoveConnection tells the object and retires its I/O thread before
    // it returns. The client at the other end learns of the close in the background and has to be
    // awaited.
    EXPECT_EQ(1, pair.stub->disconnects.load());
    EXPECT_EQ(0u, pair.serverSide.GetNumberOfIOThreads());
    ASSERT_TRUE(WaitUntil([&] { return pair.client->disconnects.load() == 1; }));
    EXPECT_EQ(queueThread, pair.client->disconnectThreads.front());
    EXPECT_FALSE(pair.client->IsConnected());
    EXPECT_TRUE(WaitUntil([&] { return pair.clientSide.GetNumberOfIOThreads() == 0; }));
    // Not connected: sent nowhere, and nothing is reported.
    pair.client->TransmitMessage(Note(6));
    CSmartPointer<MessageBufferIntf> response = nullptr;
    pair.client->TransmitBlockingMessage(Question(1), &response, 10000);
    EXPECT_FALSE(response);
}

TEST(ConnectionManager, ABlockingRequestGetsItsAnswerAndALateAnswerIsDropped)
{
    // The server answers after 300 ms: well within the first request's 10000 ms, but too late for
    // the second one's 50 ms.
    ConnectedPair pair(300);
    ASSERT_TRUE(pair.connected);
    CSmartPointer<MessageBufferIntf> response;
    pair.client->TransmitBlockingMessage(Question(21), &response, 10000);
    ASSERT_TRUE(response);
    CSmartPointer<CVariableDataResponseMessage> answer;
    // The id arguments and the null list only make an empty message to read into; the arguments
    // come from the response buffer.
    CVariableDataResponseMessage::Create(&answer, kAnswerId, 0, nullptr);
    ASSERT_TRUE(answer->Deserialize(response));
    int32_t doubled = 0;
    ASSERT_TRUE(answer->GetVariableData()->GetData(&doubled));
    // The server answers with twice the number asked: 21 gives 42.
    EXPECT_EQ(42, doubled);

    // This answer comes after the request gave up: it reaches nobody.
    CSmartPointer<MessageBufferIntf> late;
    pair.client->TransmitBlockingMessage(Question(1), &late, 50);
    EXPECT_FALSE(late);
    pair.stub->TransmitMessage(Note(9));
    ASSERT_TRUE(WaitUntil([&] { return pair.client->Notes().size() == 1; }));
    // The ids are read directly here, while the queue thread may still add to them, so the
    // endpoint's mutex is held. Only the note's id may appear: the first answer went to the
    // waiting request and not to the message handler.
    std::lock_guard<std::mutex> lock(pair.client->mutex);
    EXPECT_EQ(std::vector<int32_t>{kNoteId}, pair.client->ids);
}

TEST(ConnectionManager, AWaitingRequestDoesNotHoldUpTheCloseOfItsObject)
{
    ConnectedPair pair;  // the stub never answers
    ASSERT_TRUE(pair.connected);
    std::atomic<bool> returned{false};
    std::atomic<bool> closedFirst{false};
    // TransmitBlockingMessage holds its caller until an answer or the time limit, so it runs on a
    // thread of its own while the test closes the other end.
    std::thread asker([&] {
        CSmartPointer<MessageBufferIntf> response;
        pair.client->TransmitBlockingMessage(Question(1), &response, 4000);
        returned = true;
    });
    // The question counts among the stub's notes. Once it has arrived the request is under way, so
    // the close cannot come before it.
    ASSERT_TRUE(WaitUntil([&] { return pair.stub->Notes().size() == 1; }));
    pair.serverSide.RemoveConnection(pair.stub);
    // The close reaches the client on its queue thread while it still waits.
    ASSERT_TRUE(WaitUntil([&] { return pair.client->disconnects.load() == 1 || returned; }));
    // True when the disconnect was seen while the request had not returned; a close held up until
    // the 4000 ms limit would find returned already set.
    closedFirst = !returned;
    asker.join();
    EXPECT_TRUE(closedFirst);
}

TEST(ConnectionManager, A62ndConnectionStartsASecondIOThreadAndASocketIsServedOnce)
{
    CConnectionManager manager;
    // One more than an I/O thread serves, so the last pair needs a second thread.
    std::vector<SocketPair> pairs(CSocketIOThread::MAX_SOCKETS + 1);
    std::vector<CSmartPointer<MessagingSocketIntf>> sockets;
    std::vector<CSmartPointer<RecordingEndpoint>> objects;
    for (SocketPair& pair : pairs) {
        CSmartPointer<MessagingSocketIntf> socket;
        // The manager's side gets end 0; the test keeps end 1 to write as the peer.
        CMessagingSocket::CreateWrapper(&socket, pair.Take(0));
        CSmartPointer<RecordingEndpoint> object = new RecordingEndpoint;
        ASSERT_TRUE(manager.AddConnection(object, socket));
        sockets.push_back(socket);
        objects.push_back(object);
        // The socket has just been pushed, so the size counts it: up to MAX_SOCKETS one thread is
        // enough, and the next socket makes it two.
        EXPECT_EQ(sockets.size() <= CSocketIOThread::MAX_SOCKETS ? 1u : 2u, manager.GetNumberOfIOThreads());
    }
    CSmartPointer<RecordingEndpoint> another = new RecordingEndpoint;
    // A socket already served is refused whichever thread serves it: the front one is on the
    // first, the back one on the second. A null object or socket is refused too, and none of these
    // attempts may tell the object that it connected.
    EXPECT_FALSE(manager.AddConnection(another, sockets.front()));
    EXPECT_FALSE(manager.AddConnection(another, sockets.back()));
    EXPECT_FALSE(manager.AddConnection(nullptr, sockets.front()));
    EXPECT_FALSE(manager.AddConnection(another, nullptr));
    EXPECT_EQ(0, another->connects.load());

    // The last socket lives alone on the second thread, which goes with it.
    manager.RemoveConnection(objects.back());
    EXPECT_EQ(1u, manager.GetNumberOfIOThreads());
    // Every socket still carries what its peer writes.
    const std::string note = FrameBytes(Note(3));
    ASSERT_TRUE(MessagingTest::WriteAll(pairs[30].ends[1], Bytes(note.begin(), note.end())));
    EXPECT_TRUE(WaitUntil([&] { return objects[30]->Notes() == std::vector<int32_t>{3}; }));
    // Stops one short of the end, because the last object was removed above.
    for (size_t i = 0; i + 1 < objects.size(); ++i)
        manager.RemoveConnection(objects[i]);
    EXPECT_EQ(0u, manager.GetNumberOfIOThreads());
}

TEST(ConnectionManager, AResetConnectionIsClosedAndTheIOThreadServesTheOthersOn)
{
    CConnectionManager manager;
    SocketPair quiet;
    CSmartPointer<MessagingSocketIntf> quietSocket;
    CMessagingSocket::CreateWrapper(&quietSocket, quiet.Take(0));
    CSmartPointer<RecordingEndpoint> quietObject = new RecordingEndpoint;
    ASSERT_TRUE(manager.AddConnection(quietObject, quietSocket));

    // A TCP peer that sends a note, then resets its end: the socket then
    // reports an error rather than a close.
    RawServer server([&](int connection) {
        // Lingering switched on with a time of zero makes close on a TCP socket send a reset
        // instead of the usual orderly end.
        linger hard{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        const std::string note = FrameBytes(Note(1));
        send(connection, note.data(), note.size(), MSG_NOSIGNAL);
        // Gives the client time to read the note, since a reset may discard received data that has
        // not been read yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    CSmartPointer<RecordingEndpoint> resetObject = new RecordingEndpoint;
    // No handshake is passed, so the first bytes from the server are taken as a message.
    ASSERT_TRUE(manager.ConnectClientObject(resetObject, "127.0.0.1", server.port, nullptr, true));
    ASSERT_TRUE(WaitUntil([&] { return resetObject->disconnects.load() == 1; }));
    EXPECT_EQ(std::vector<int32_t>{1}, resetObject->Notes());

    const std::string note = FrameBytes(Note(8));
    ASSERT_TRUE(MessagingTest::WriteAll(quiet.ends[1], Bytes(note.begin(), note.end())));
    EXPECT_TRUE(WaitUntil([&] { return quietObject->Notes() == std::vector<int32_t>{8}; }));
    EXPECT_EQ(0, quietObject->disconnects.load());
    manager.RemoveConnection(quietObject);
}

// A socket that passes everything to a real one and records when its I/O
// thread let go of it.
class WatchedSocket : public MessagingSocketIntf
{
public:
    explicit WatchedSocket(int descriptor) { CMessagingSocket::CreateWrapper(&m_real, descriptor); }

    void SetConnectedObject(ConnectedObjectIntf* object) override { m_real->SetConnectedObject(object); }
    void SetEventQueue(CIncomingMessageQueueIntf* queue) override { m_real->SetEventQueue(queue); }
    CSocketEvent* GetSocketEvent() override { return m_real->GetSocketEvent(); }
    int GetNativeSocket() override { return m_real->GetNativeSocket(); }
    void ReadMoreData() override { m_real->ReadMoreData(); }
    void SendMoreData(MessageBufferIntf* buffer) override { m_real->SendMoreData(buffer); }
    void OnClosed() override
    {
        // The flag is set after the real socket has finished, so a test that sees closed knows
        // that the forwarded call is complete.
        m_real->OnClosed();
        closed = true;
    }
    bool ReadFully(char* buffer, uint32_t length, uint32_t timeoutMs) override
    {
        return m_real->ReadFully(buffer, length, timeoutMs);
    }
    bool WriteFully(const char* buffer, uint32_t length, uint32_t timeoutMs) override
    {
        return m_real->WriteFully(buffer, length, timeoutMs);
    }

    std::atomic<bool> closed{false};

private:
    CSmartPointer<MessagingSocketIntf> m_real;
};

// Holds the queue thread in its first message until it is let go.
class HoldingEndpoint : public RecordingEndpoint
{
public:
    void OnMessageReceived(MessageBufferIntf* buffer) override
    {
        // Records the message first and then raises held, so a test that sees held knows that the
        // queue thread is inside this call and can deliver nothing else until Open.
        RecordingEndpoint::OnMessageReceived(buffer);
        held = true;
        std::unique_lock<std::mutex> lock(m_gateLock);
        // The predicate covers an Open that came before the wait, as well as spurious wakeups. The
        // gate never closes again, so later messages pass straight through.
        m_gateChanged.wait(lock, [this] { return m_open; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_gateLock);
            // Changed under the lock, so it cannot slip in between the waiter's check and its
            // sleep, where the notification would be lost.
            m_open = true;
        }
        m_gateChanged.notify_all();
    }

    std::atomic<bool> held{false};

private:
    std::mutex m_gateLock;
    std::condition_variable m_gateChanged;
    bool m_open = false;
};

// Both peers hang up; the I/O thread drops both sockets at once, but the
// queue thread, busy, has told neither object yet. Closing the first one
// (as a client does on its way out) must not end the I/O thread that the
// second still sends through.
TEST(ConnectionManager, AnIOThreadOutlivesEveryObjectStillJoinedToIt)
{
    CConnectionManager manager;
    SocketPair firstPair, secondPair;
    CSmartPointer<WatchedSocket> firstSocket = new WatchedSocket(firstPair.Take(0));
    CSmartPointer<WatchedSocket> secondSocket = new WatchedSocket(secondPair.Take(0));
    CSmartPointer<HoldingEndpoint> first = new HoldingEndpoint;
    CSmartPointer<RecordingEndpoint> second = new RecordingEndpoint;
    // The queue thread goes on however the test ends: the manager joins it.
    struct Opener {
        HoldingEndpoint* endpoint;
        // The opener is declared after the manager and the endpoint, so it is destroyed before
        // both, also when an ASSERT returns early. Without it the manager would join a queue
        // thread that still waits at the gate.
        ~Opener() { endpoint->Open(); }
    } opener{first.Get()};
    ASSERT_TRUE(manager.AddConnection(first, firstSocket));
    ASSERT_TRUE(manager.AddConnection(second, secondSocket));
    ASSERT_EQ(1u, manager.GetNumberOfIOThreads());

    const std::string note = FrameBytes(Note(3));
    ASSERT_TRUE(MessagingTest::WriteAll(firstPair.ends[1], Bytes(note.begin(), note.end())));
    ASSERT_TRUE(WaitUntil([&] { return first->held.load(); }));
    firstPair.Close(1);
    secondPair.Close(1);
    ASSERT_TRUE(WaitUntil([&] { return firstSocket->closed && secondSocket->closed; }));
    // The second socket is already dropped, but its object still counts as connected, because the
    // held queue thread has not reported the close.
    ASSERT_TRUE(second->IsConnected());

    manager.RemoveConnection(first);
    // The first object is told by RemoveConnection itself, although the queue thread is still
    // inside its message handler.
    EXPECT_EQ(1, first->disconnects.load());
    EXPECT_EQ(1u, manager.GetNumberOfIOThreads());
    // Sent through the I/O thread the object still holds: dropped there,
    // the peer being gone.
    second->TransmitMessage(Note(4));

    first->Open();
    ASSERT_TRUE(WaitUntil([&] { return second->disconnects.load() == 1; }));
    EXPECT_FALSE(second->IsConnected());
    // Still 1: the close that was queued for the first object must not be reported to it a second
    // time once the queue thread goes on.
    EXPECT_EQ(1, first->disconnects.load());
    // With the last object gone the I/O thread retires.
    EXPECT_TRUE(WaitUntil([&] { return manager.GetNumberOfIOThreads() == 0; }));
}

TEST(ConnectionManager, DestroyingAManagerWithOpenConnectionsTellsNoObject)
{
    // Held outside the block, so the endpoints outlive the managers and their counts can be read
    // afterwards.
    CSmartPointer<RecordingEndpoint> client;
    CSmartPointer<RecordingEndpoint> stub;
    {
        ConnectedPair pair;
        ASSERT_TRUE(pair.connected);
        client = pair.client;
        stub = pair.stub;
        pair.client->TransmitMessage(Note(1));
        // Waiting for the note shows that the connection carried messages before the managers
        // went.
        ASSERT_TRUE(WaitUntil([&] { return pair.stub->Notes().size() == 1; }));
    }
    // Only RemoveConnection or a peer's close reports a disconnect; tearing down the managers with
    // the connection open must leave both counts at 0.
    EXPECT_EQ(0, client->disconnects.load());
    EXPECT_EQ(0, stub->disconnects.load());
}

} // namespace
