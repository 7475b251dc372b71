/*
 * Tests how a client learns a server's port over UDP and how the server then admits it over TCP. A
 * finder sends a query with a 16-byte handshake, and the publisher of a listening thread answers
 * with the port of the server registered under it. Publishers also announce their servers unasked
 * when they start. A client that connects is sent the handshake and has to send a registration
 * message before it gets an endpoint. The discovery address is shared by the whole process, so the
 * fixture sets it for each test, and who binds that port first decides which side hears the
 * datagrams.
 */
#include "ConnectionManager.h"
#include "ExceptionBase.h"
#include "ServerDiscovery.h"
#include "ServerFinder.h"
#include "ServerListeningThread.h"
#include "ServerPortListener.h"
#include "ServerSocket.h"

#include "ConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <memory>

namespace {

using namespace ConnectionTest;
using MessagingTest::HexOf;
using MessagingTest::RecordingLogger;

// 15 letters and the closing zero make the 16 bytes of a handshake, which is why comparisons below
// can run over 16 bytes of the array.
const char kShake[] = "DiscoveryTest01";
const char kOther[] = "DiscoveryTest02";

// Prints raw bytes as hex text, the opposite direction to MessagingTest::Hex, so that a failed
// comparison can be read.
std::string Hex(const std::string& bytes)
{
    return HexOf(Bytes(bytes.begin(), bytes.end()));
}

// Discovery moved to a unicast loopback port of the test's own; whoever
// binds it first answers there.
class ServerDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A port of its own for each test keeps datagrams of other programs and of earlier tests
        // out.
        port = FreeUdpPort();
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", port);
    }
    // Without this the process-wide setting would still name this test's port after it ends.
    void TearDown() override { CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0); }

    unsigned short port = 0;
};

TEST(ServerDiscovery, QueriesAndResponsesHaveTheirSizesAndBigEndianFields)
{
    // A query is a 4-byte id and the 16-byte handshake; a response adds a 2-byte port. The ids are
    // 0x64 and 0x65. Port 35000 is 88 B8, with its top bit set, so it also shows that the port is
    // not handled as a signed number.
    EXPECT_EQ(20, CServerDiscovery::SERVER_QUERY_MESSAGE_SIZE);
    EXPECT_EQ(22, CServerDiscovery::SERVER_QUERY_RESPONSE_MESSAGE_SIZE);
    EXPECT_EQ("00 00 00 64 44 69 73 63 6F 76 65 72 79 54 65 73 74 30 31 00",
              Hex(CServerDiscovery::BuildQuery(Handshake(kShake))));
    EXPECT_EQ("00 00 00 65 44 69 73 63 6F 76 65 72 79 54 65 73 74 30 31 00 88 B8",
              Hex(CServerDiscovery::BuildResponse(Handshake(kShake), 35000)));

    const std::string query = CServerDiscovery::BuildQuery(Handshake(kShake));
    const std::string response = CServerDiscovery::BuildResponse(Handshake(kShake), 4242);
    // The size and the id must both fit. One byte more or less spoils a datagram, and so does the
    // other kind's id at the right length, which is made by changing only byte 3, the low byte of
    // the id.
    struct Case {
        const char* name;
        std::string datagram;
        bool query;
        bool response;
    } cases[] = {
        {"query", query, true, false},
        {"response", response, false, true},
        {"query one short", query.substr(0, 19), false, false},
        {"query one long", query + "x", false, false},
        {"response one short", response.substr(0, 21), false, false},
        {"response one long", response + "x", false, false},
        {"response with the query's id", response.substr(0, 3) + "\x64" + response.substr(4), false, false},
        {"query with the response's id", query.substr(0, 3) + "\x65" + query.substr(4), false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        // Fresh outputs for each case, so a value left by an earlier one cannot pass for a result.
        unsigned char handshake[16] = {};
        unsigned short found = 0;
        const int length = static_cast<int>(c.datagram.size());
        EXPECT_EQ(c.query, CServerDiscovery::ReadQuery(c.datagram.data(), length, handshake)) << c.name;
        EXPECT_EQ(c.response, CServerDiscovery::ReadResponse(c.datagram.data(), length, handshake, &found)) << c.name;
        if (c.response) {
            EXPECT_EQ(4242, found);
            EXPECT_EQ(0, memcmp(handshake, kShake, 16));
        }
    }
}

TEST_F(ServerDiscoveryTest, AFinderSkipsOtherDatagramsAndTakesTheAnswerForItsHandshake)
{
    // Bound before the finder starts, so the query arrives here.
    UdpPeer peer(port);
    ASSERT_TRUE(peer.bound);
    // FindServerPort blocks until it has an answer or gives up, so the replies have to come from
    // another thread.
    std::thread answering([&] {
        std::string query;
        sockaddr_in finder{};
        if (!peer.Receive(&query, &finder) || !CServerDiscovery::ReadQuery(query.data(), int(query.size()),
                                                                             std::vector<unsigned char>(16).data()))
            return;
        peer.Send(query, finder);  // a query, not an answer
        // 21 of the 22 bytes: the right handshake, but not a whole response.
        peer.Send(CServerDiscovery::BuildResponse(Handshake(kShake), 1111).substr(0, 21), finder);
        // A complete response for another handshake. Had the finder taken it, the result would be
        // 2222.
        peer.Send(CServerDiscovery::BuildResponse(Handshake(kOther), 2222), finder);
        peer.Send(CServerDiscovery::BuildResponse(Handshake(kShake), 3333), finder);
    });
    EXPECT_EQ(3333, CServerFinder::FindServerPort("127.0.0.1", Handshake(kShake), 4500));
    answering.join();
}

TEST_F(ServerDiscoveryTest, AFindersSocketHearsOnlyDatagramsOfAResponsesSize)
{
    UdpPeer finder, sender;
    ASSERT_TRUE(finder.bound && sender.bound);
    // Set before anything is sent, since datagrams already queued would not have passed the
    // filter.
    ASSERT_TRUE(CServerFinder::HearOnlyResponses(finder.Native()));
    const std::string response = CServerDiscovery::BuildResponse(Handshake(kShake), 3333);
    const std::string other = CServerDiscovery::BuildResponse(Handshake(kOther), 2222);
    // Seven datagrams go out, of 20, 21, 23, 22, 20, 0 and 22 bytes. Only the two of 22 pass, in
    // the order sent. The one for the other handshake is among them: the filter goes by size and
    // leaves the handshake to the finder.
    for (const std::string& datagram :
         {CServerDiscovery::BuildQuery(Handshake(kShake)), response.substr(0, response.size() - 1), response + "x",
          other, CServerDiscovery::BuildQuery(Handshake(kOther)), std::string(), response})
        sender.Send(datagram, finder.port);
    std::vector<std::string> heard;
    std::string datagram;
    // Stops at two, so a correct run does not have to wait for a time-out.
    while (heard.size() < 2 && finder.Receive(&datagram))
        heard.push_back(datagram);
    // Missing entries are replaced by empty text, so a short result fails the comparison instead
    // of being indexed past its end.
    EXPECT_EQ((std::vector<std::string>{Hex(other), Hex(response)}),
              (std::vector<std::string>{heard.size() > 0 ? Hex(heard[0]) : "", heard.size() > 1 ? Hex(heard[1]) : ""}));
    // Loopback datagrams are queued as they are sent: nothing else is left.
    EXPECT_FALSE(finder.Receive(&datagram, nullptr, 0));
}

TEST_F(ServerDiscoveryTest, WithoutAnAnswerThreeQueriesGoOutAndTheResultIsZero)
{
    // Holds the port but never answers; the queries wait in its socket until they are counted
    // below.
    UdpPeer peer(port);
    ASSERT_TRUE(peer.bound);
    EXPECT_EQ(0, CServerFinder::FindServerPort("127.0.0.1", Handshake(kShake), 300));
    std::vector<std::string> queries;
    std::string datagram;
    while (peer.Receive(&datagram, nullptr, 100))
        queries.push_back(datagram);
    // Compares number and content together: a fourth query or a changed one fails as well.
    EXPECT_EQ(std::vector<std::string>(3, CServerDiscovery::BuildQuery(Handshake(kShake))), queries);
}

TEST_F(ServerDiscoveryTest, AProgramFindsItsOwnServerThroughItsPublisher)
{
    CConnectionManager manager;
    RecordingServer server(Handshake(kShake));
    RecordingServer hidden(Handshake(kOther));
    // The second argument decides whether the server is published, and port 0 leaves the choice of
    // a free port to the system.
    manager.RegisterServer(&server, true, 0, "127.0.0.1", true, true);
    manager.RegisterServer(&hidden, false, 0, "127.0.0.1", true, true);
    const unsigned short own = manager.GetServerPort(Handshake(kShake));
    ASSERT_NE(0, own);
    EXPECT_NE(own, manager.GetServerPort(Handshake(kOther)));
    // An unknown handshake gives 0, which is never a port that a server listens on.
    EXPECT_EQ(0, manager.GetServerPort(Handshake("DiscoveryTest03")));
    // The publisher took the discovery port first; the finder asks it.
    ASSERT_TRUE(WaitUntil([&] { return UdpLoopbackPortTaken(port); }));
    EXPECT_EQ(own, CServerFinder::FindServerPort("127.0.0.1", Handshake(kShake), 4500));
    // Locals are destroyed in reverse order, so the servers go before the manager and have to be
    // taken off it first.
    manager.UnregisterServer(&server);
    manager.UnregisterServer(&hidden);
}

TEST_F(ServerDiscoveryTest, APublisherAnswersOnlyWholeQueriesForItsServersThreeTimes)
{
    CConnectionManager manager;
    RecordingServer server(Handshake(kShake));
    manager.RegisterServer(&server, true, 0, "127.0.0.1", true, true);
    // The publisher starts on its own time, and datagrams sent before it has bound the port would
    // be lost.
    ASSERT_TRUE(WaitUntil([&] { return UdpLoopbackPortTaken(port); }));
    UdpPeer asker;
    const std::string query = CServerDiscovery::BuildQuery(Handshake(kShake));
    // The first four must stay unanswered: one byte short, one byte long, for a server that is not
    // registered, and a response instead of a query. An answer to any of them would add to the
    // three expected below.
    asker.Send(query.substr(0, 19), port);
    asker.Send(query + "x", port);
    asker.Send(CServerDiscovery::BuildQuery(Handshake(kOther)), port);
    asker.Send(CServerDiscovery::BuildResponse(Handshake(kShake), 9), port);
    asker.Send(query, port);
    const std::string answer = CServerDiscovery::BuildResponse(Handshake(kShake), manager.GetServerPort(Handshake(kShake)));
    std::vector<std::string> answers;
    std::string datagram;
    // The loop ends when nothing has arrived for a while, so surplus answers are collected too.
    while (asker.Receive(&datagram, nullptr, 300))
        answers.push_back(datagram);
    EXPECT_EQ(std::vector<std::string>(3, answer), answers);
    manager.UnregisterServer(&server);
}

TEST_F(ServerDiscoveryTest, StartingAndRestartingThePublisherAnnouncesEachPublishedServerThreeTimes)
{
    // Takes the discovery port before the publisher exists, so the announcements come here.
    UdpPeer peer(port);
    ASSERT_TRUE(peer.bound);
    CConnectionManager manager;
    // Not started: the test drives the publisher itself.
    CServerListeningThread listening(&manager);
    RecordingServer published(Handshake(kShake));
    RecordingServer quiet(Handshake(kOther));
    listening.RegisterServer(&published, true, 0, "127.0.0.1", true, true);
    listening.RegisterServer(&quiet, false, 0, "127.0.0.1", true, true);
    const std::string announcement =
        CServerDiscovery::BuildResponse(Handshake(kShake), listening.GetServicePort(Handshake(kShake)));
    // Empties the socket until it stays quiet, so each call returns only what was sent since the
    // one before.
    auto heard = [&] {
        std::vector<std::string> datagrams;
        std::string datagram;
        while (peer.Receive(&datagram, nullptr, 200))
            datagrams.push_back(datagram);
        return datagrams;
    };
    listening.StartServerPublisher();
    // Three datagrams in all: the server registered as not published is left out.
    EXPECT_EQ(std::vector<std::string>(3, announcement), heard());
    listening.StartServerPublisher();  // one exists: nothing more
    EXPECT_TRUE(heard().empty());
    // Unlike a second start, a restart announces again although a publisher was already there.
    listening.RestartServerPublisher();
    EXPECT_EQ(std::vector<std::string>(3, announcement), heard());
}

TEST_F(ServerDiscoveryTest, AFinderThatOnlyListensCatchesTheAnnouncementOfALaterServer)
{
    struct Found : CServerFinderCallbackIntf {
        void OnServerPortFound(unsigned short value) override { port = value; }
        // -1 means not called yet, which no port value can be mistaken for. Atomic, because the
        // callback may come on another thread while the test polls.
        std::atomic<int> port{-1};
    } found;
    // Created first, the finder holds the discovery port.
    CServerFinder finder("127.0.0.1", Handshake(kShake), &found);
    finder.Start();
    CConnectionManager manager;
    RecordingServer server(Handshake(kShake));
    // The finder already holds the port, so the publisher's announcement on starting is what
    // brings it the answer.
    manager.RegisterServer(&server, true, 0, "127.0.0.1", true, true);
    ASSERT_TRUE(WaitUntil([&] { return found.port >= 0; }));
    EXPECT_EQ(manager.GetServerPort(Handshake(kShake)), found.port.load());
    manager.UnregisterServer(&server);
}

TEST_F(ServerDiscoveryTest, APortListenerAsksAgainEachIntervalUntilAnswered)
{
    UdpPeer peer(port);
    ASSERT_TRUE(peer.bound);
    struct Found : CServerFinderCallbackIntf {
        void OnServerPortFound(unsigned short value) override { ports.push_back(value); }
        std::vector<unsigned short> ports;
    } found;
    int queries = 0;
    {
        // The last argument is the interval between queries, kept short so that three of them come
        // quickly.
        CServerPortListener listener("127.0.0.1", Handshake(kShake), &found, 50);
        listener.Start();
        std::string datagram;
        sockaddr_in from{};
        // Receives until the third query and leaves two unanswered. from then holds the address of
        // the latest sender, where the answer goes.
        while (peer.Receive(&datagram, &from) && ++queries < 3) {
        }
        peer.Send(CServerDiscovery::BuildResponse(Handshake(kShake), 4321), from);
        WaitUntil([&] { return !found.ports.empty(); });
    }
    EXPECT_EQ(3, queries);
    // Compared after the listener has been destroyed at the end of the scope above. One answer
    // must lead to exactly one callback.
    EXPECT_EQ(std::vector<unsigned short>{4321}, found.ports);
}

TEST_F(ServerDiscoveryTest, ServersAreRegisteredOnceAndAtMostFifty)
{
    CConnectionManager manager;
    CServerListeningThread listening(&manager);
    std::vector<std::unique_ptr<RecordingServer>> servers;
    // Servers may share a handshake: all of these are registered under the same one, up to the
    // limit.
    for (unsigned i = 0; i < CServerListeningThread::MAX_SERVERS; ++i) {
        servers.emplace_back(new RecordingServer(Handshake(kShake)));
        listening.RegisterServer(servers.back().get(), false, 0, "127.0.0.1", true, true);
    }
    RecordingServer last(Handshake(kOther));
    // Written out instead of using EXPECT_THROW so that the error code can be read; 0 means no
    // system error stands behind it.
    try {
        listening.RegisterServer(&last, false, 0, "127.0.0.1", true, true);
        ADD_FAILURE() << "a 51st server was registered";
    } catch (CSocketLibException& error) {
        EXPECT_EQ(0, error.GetErrorCode());
    }
    listening.UnregisterServer(&last);  // no record: nothing changes
    // Frees one place, which the next call fills again.
    listening.UnregisterServer(servers.front().get());
    listening.RegisterServer(&last, false, 0, "127.0.0.1", true, true);
    EXPECT_THROW(listening.RegisterServer(&last, false, 0, "127.0.0.1", true, true), CSocketLibException);
    // The first server of a handshake answers for it.
    EXPECT_NE(0, listening.GetServicePort(Handshake(kShake)));
    EXPECT_NE(0, listening.GetServicePort(Handshake(kOther)));

    // A port in use, asked for exactly, cannot be listened on.
    RecordingServer clash(Handshake(kShake));
    EXPECT_THROW(manager.RegisterServer(&clash, false, listening.GetServicePort(Handshake(kOther)), "127.0.0.1", true,
                                        true),
                 CSocketException);
}

// A server with a short connect time-out, and raw clients of it.
class AcceptPathTest : public ServerDiscoveryTest
{
protected:
    void SetUp() override
    {
        // The base moves discovery to a port of the test's own, and this must come before any
        // server is registered.
        ServerDiscoveryTest::SetUp();
        // Bounds how long a client may take to register. The silent client and the cut-short one
        // below wait this out, so it is kept small.
        manager.SetConnectTimeout(300);
        manager.RegisterServer(&server, false, 0, "127.0.0.1", true, true);
        manager.RegisterServer(&refusing, false, 0, "127.0.0.1", true, true);
    }
    void TearDown() override
    {
        manager.UnregisterServer(&server);
        manager.UnregisterServer(&refusing);
        ServerDiscoveryTest::TearDown();
    }
    unsigned short PortOf(const char* handshake) { return manager.GetServerPort(Handshake(handshake)); }

    // Declared before the servers, so it is destroyed after them.
    CConnectionManager manager;
    RecordingServer server{Handshake(kShake)};
    // Turns clients away even when their registration is well formed.
    RecordingServer refusing{Handshake(kOther), false};
};

TEST_F(AcceptPathTest, AClientThatRegistersGetsItsEndpoint)
{
    const int client = ConnectRaw(PortOf(kShake));
    // The server speaks first: its handshake arrives before the client has sent anything.
    const Bytes handshake = ReadRaw(client, 16);
    EXPECT_EQ(Bytes(kShake, kShake + 16), handshake);
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, 7);
    // Both frames go out in one send. The accept path must read only the registration and leave
    // the note for the endpoint; reading further would lose it.
    const std::string frames = FrameBytes(registration) + FrameBytes(Note(12));
    send(client, frames.data(), frames.size(), MSG_NOSIGNAL);
    // The count is tested first, so the endpoint is asked for only once it exists.
    ASSERT_TRUE(WaitUntil([&] { return server.Count() == 1 && server.Endpoint(0)->Notes().size() == 1; }));
    EXPECT_EQ(std::vector<int>{7}, server.registrations);
    // This reference keeps the endpoint alive, so its disconnect count can still be read after the
    // connection is gone.
    const CSmartPointer<RecordingEndpoint> endpoint = server.Endpoint(0);
    ASSERT_NE(nullptr, endpoint.Get());
    EXPECT_EQ(std::vector<int32_t>{12}, endpoint->Notes());
    close(client);
    EXPECT_TRUE(WaitUntil([&] { return endpoint->disconnects.load() == 1; }));
}

TEST_F(AcceptPathTest, ClientsThatDoNotRegisterProperlyAreDropped)
{
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, 1);
    const std::string good = FrameBytes(registration);
    std::string longer = good;
    // Byte 3 is the low byte of the length in front. With the extra byte added below, the frame is
    // of a different size than a registration has.
    longer[3] = 10;
    longer += "x";
    std::string wrongId = good;
    // Byte 7 is the low byte of the message id that follows the length, so only the kind of
    // message changes.
    wrongId[7] = 2;
    // text is the one line expected in the log; null means that the client is dropped without a
    // log entry.
    struct Case {
        const char* name;
        const char* server;
        std::string sent;
        const char* text;
    } cases[] = {
        {"silent", kShake, "", "CServerListeningThread::OnNewConnection: Error reading registration message."},
        {"cut short", kShake, good.substr(0, 8), "CServerListeningThread::OnNewConnection: Error reading registration message."},
        {"wrong length", kShake, longer, nullptr},
        {"not a registration", kShake, wrongId, nullptr},
        {"refused by its server", kOther, good, nullptr},
    };
    for (const Case& c : cases) {
        // A new logger for each case, so that texts do not carry over from the one before.
        RecordingLogger logger;
        const int client = ConnectRaw(PortOf(c.server));
        // Even clients that are dropped later get the handshake, since it is sent before their
        // registration is read.
        EXPECT_EQ(16u, ReadRaw(client, 16).size()) << c.name;
        // For the silent client this sends nothing, and the server closes once the time-out has
        // passed.
        send(client, c.sent.data(), c.sent.size(), MSG_NOSIGNAL);
        EXPECT_TRUE(ClosedWithoutData(client)) << c.name;
        close(client);
        if (c.text)
            EXPECT_EQ(std::vector<std::string>{c.text}, logger.Texts()) << c.name;
        else
            EXPECT_TRUE(logger.Texts().empty()) << c.name;
    }
    EXPECT_EQ(0u, server.Count());
    // Only the well-formed registration got as far as asking a server, and that server refused it.
    EXPECT_EQ(std::vector<int>{1}, refusing.registrations);
}

TEST_F(AcceptPathTest, ProgramsOfOtherUsersAreRefusedBeforeTheHandshake)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    RecordingLogger logger;
    // Looked up before the fork, because the child may not call into the manager: another thread
    // could have held a lock at that moment, and nobody would release it in the child.
    const unsigned short port = PortOf(kShake);
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls here: the parent has threads.
        if (setuid(65534) != 0)
            _exit(2);
        const int client = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(port);
        if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(3);
        char byte;
        pollfd entry{client, POLLIN, 0};
        // Exit code 0 needs the stream to end with no byte read, so a handshake sent before the
        // refusal gives 4. The codes 2 and 3 tell a failed change of user and a failed connect
        // apart. _exit keeps the child from running the parent's clean-up.
        _exit(poll(&entry, 1, 10000) == 1 && recv(client, &byte, 1, 0) == 0 ? 0 : 4);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // WIFEXITED is checked too, because a child killed by a signal has no exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(std::vector<std::string>{"CServerListeningThread::OnNewConnection: Connection of another user refused."},
              logger.Texts());
    // This user's programs are still served.
    const int client = ConnectRaw(port);
    EXPECT_EQ(16u, ReadRaw(client, 16).size());
    close(client);
}

TEST_F(ServerDiscoveryTest, APublisherThatCannotBeMadeIsRetriedWhileTheServersAreServed)
{
    RecordingLogger logger;
    // With this address no publisher can be made, but the TCP side does not depend on it.
    CServerDiscovery::SetDiscoveryAddress("not-an-address", port);
    CConnectionManager manager;
    RecordingServer server(Handshake(kShake));
    manager.RegisterServer(&server, true, 0, "127.0.0.1", true, true);
    const unsigned short own = manager.GetServerPort(Handshake(kShake));
    // The first log entry shows that an attempt has failed, so the next lines test serving while
    // there is no publisher.
    ASSERT_TRUE(WaitUntil([&] { return !logger.Texts().empty(); }));
    const int client = ConnectRaw(own);
    EXPECT_EQ(16u, ReadRaw(client, 16).size());
    close(client);

    // Bound while the address is still unusable. Once it is valid the next retry announces at
    // once, and this socket must already be there to hear it.
    UdpPeer peer(port);
    ASSERT_TRUE(peer.bound);
    CServerDiscovery::SetDiscoveryAddress("127.0.0.1", port);
    std::string announcement;
    // Nothing calls the publisher from here: the announcement comes from the listening thread's
    // own retry.
    ASSERT_TRUE(peer.Receive(&announcement, nullptr, 5000));
    EXPECT_EQ(CServerDiscovery::BuildResponse(Handshake(kShake), own), announcement);
    manager.UnregisterServer(&server);
}

} // namespace
