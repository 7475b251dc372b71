// Publishing and withdrawing a registered server after registration, and
// the stop of the listening thread, with discovery on a loopback port of
// the test's own.
#include "ConnectionManager.h"
#include "ServerDiscovery.h"
#include "ServerFinder.h"
#include "ServerListeningThread.h"

#include "ConnectionTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace ConnectionTest;

const char kShake[] = "PublishTest0001";
const char kOther[] = "PublishTest0002";

class ServerPublishingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        port = FreeUdpPort();
        CServerDiscovery::SetDiscoveryAddress("127.0.0.1", port);
    }
    void TearDown() override { CServerDiscovery::SetDiscoveryAddress("127.0.0.1", 0); }

    // Whether a publisher holds the discovery port.
    bool PublisherRuns() { return UdpLoopbackPortTaken(port); }
    // Whether the server's listening socket is served: a new connection
    // gets the server's handshake.
    static bool Accepts(unsigned short serverPort, const char* handshake, int timeoutMs = 5000)
    {
        const int client = ConnectRaw(serverPort);
        if (client < 0)
            return false;
        const Bytes received = ReadRaw(client, 16, timeoutMs);
        close(client);
        return received == Bytes(handshake, handshake + 16);
    }

    unsigned short port = 0;
};

} // namespace

TEST_F(ServerPublishingTest, PublishingARegisteredServerStartsThePublisherThatAnswersForIt)
{
    CConnectionManager manager;
    RecordingServer server(Handshake(kShake));
    manager.RegisterServer(&server, false, 0, "127.0.0.1", true, true);
    const unsigned short own = manager.GetServerPort(Handshake(kShake));
    ASSERT_NE(0, own);
    // Registered unpublished: no publisher takes the discovery port.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(PublisherRuns());

    manager.SetServerPublished(&server, true);
    ASSERT_TRUE(WaitUntil([&] { return PublisherRuns(); }));
    EXPECT_EQ(own, CServerFinder::FindServerPort("127.0.0.1", Handshake(kShake), 4500));
    manager.UnregisterServer(&server);
}

TEST_F(ServerPublishingTest, WithdrawingOneServerKeepsEveryServerListening)
{
    CConnectionManager manager;
    RecordingServer first(Handshake(kShake));
    RecordingServer second(Handshake(kOther));
    manager.RegisterServer(&first, true, 0, "127.0.0.1", true, true);
    manager.RegisterServer(&second, false, 0, "127.0.0.1", true, true);
    ASSERT_TRUE(WaitUntil([&] { return PublisherRuns(); }));

    manager.SetServerPublished(&first, false);
    // Nothing is published any more: the publisher goes at the next rebuild.
    ASSERT_TRUE(WaitUntil([&] { return !PublisherRuns(); }));
    // Both servers still take new connections.
    EXPECT_TRUE(Accepts(manager.GetServerPort(Handshake(kShake)), kShake));
    EXPECT_TRUE(Accepts(manager.GetServerPort(Handshake(kOther)), kOther));

    // And publishing again brings the publisher back.
    manager.SetServerPublished(&second, true);
    ASSERT_TRUE(WaitUntil([&] { return PublisherRuns(); }));
    EXPECT_EQ(manager.GetServerPort(Handshake(kOther)),
              CServerFinder::FindServerPort("127.0.0.1", Handshake(kOther), 4500));
    manager.UnregisterServer(&first);
    manager.UnregisterServer(&second);
}

TEST_F(ServerPublishingTest, UnknownServersAndManagersWithoutAListeningThreadChangeNothing)
{
    CConnectionManager idle;
    RecordingServer server(Handshake(kShake));
    idle.SetServerPublished(&server, true);
    EXPECT_EQ(0, idle.GetServerPort(Handshake(kShake)));

    CConnectionManager manager;
    RecordingServer registered(Handshake(kOther));
    manager.RegisterServer(&registered, false, 0, "127.0.0.1", true, true);
    manager.SetServerPublished(&server, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(PublisherRuns());
    manager.UnregisterServer(&registered);
}

TEST_F(ServerPublishingTest, AStoppedListeningThreadStaysStopped)
{
    CConnectionManager unused;
    CServerListeningThread listening(&unused);
    RecordingServer server(Handshake(kShake));
    listening.RegisterServer(&server, true, 0, "127.0.0.1", true, true);
    const unsigned short own = listening.GetServicePort(Handshake(kShake));
    listening.Start();
    ASSERT_TRUE(WaitUntil([&] { return PublisherRuns(); }));
    ASSERT_TRUE(Accepts(own, kShake));

    listening.StopListening();
    EXPECT_FALSE(PublisherRuns());
    EXPECT_FALSE(Accepts(own, kShake, 300));
    // The thread object ran once: publishing only sets the flag and the wake event.
    listening.SetServerPublished(&server, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(PublisherRuns());
    EXPECT_FALSE(Accepts(own, kShake, 300));
    listening.UnregisterServer(&server);
}
