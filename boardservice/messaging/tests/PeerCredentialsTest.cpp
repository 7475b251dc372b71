/*
 * Checks how the user behind the other end of a loopback connection is found. FindSocketOwner is
 * tested alone on a fixed table of sockets, then IsPeerSameUser and GetPeerOwner run on a live
 * connection whose two ends both belong to this process.
 */
#include "PeerCredentials.h"

#include "ConnectionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using ConnectionTest::Loopback;

const char kTable[] =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 11 1 0\n"
    "   1: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        0 12 1 0\n"
    "   2: 0100007F:1F90 0100007F:C350 01 00000000:00000000 00:00000000 00000000     0        0 13 1 0\n"
    "   3: 0200007F:C351 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1001        0 14 1 0\n"
    "   4: garbage\n";

TEST(PeerCredentials, TheOwnerIsThatOfTheSocketBoundWhereOursIsConnected)
{
    struct Case {
        unsigned short localPort;
        unsigned short remotePort;
        in_addr_t localAddress;
        bool found;
        uid_t owner;
    } cases[] = {
        {50000, 8080, htonl(INADDR_LOOPBACK), true, 1000},
        {8080, 50000, htonl(INADDR_LOOPBACK), true, 0},
        {50001, 8080, htonl(0x7F000002), true, 1001},
        {50001, 8080, htonl(INADDR_LOOPBACK), false, 0},
        {50000, 8081, htonl(INADDR_LOOPBACK), false, 0},
    };
    for (const Case& c : cases) {
        sockaddr_in local = Loopback(c.localPort);
        local.sin_addr.s_addr = c.localAddress;
        // No row has owner 77, so a result that was not written shows up.
        uid_t owner = 77;
        EXPECT_EQ(c.found, CPeerCredentials::FindSocketOwner(kTable, local, Loopback(c.remotePort), &owner))
            << c.localPort << " to " << c.remotePort;
        if (c.found) {
            EXPECT_EQ(c.owner, owner);
        }
    }
}

TEST(PeerCredentials, BothEndsOfALoopbackConnectionAreThisUsersAndOtherSocketsAreNot)
{
    int accepted = -1;
    ConnectionTest::RawServer server([&](int connection) {
        accepted = connection;
        // Waiting for one byte keeps this end open until the checks are done; the client sends
        // that byte at the end.
        ConnectionTest::ReadRaw(connection, 1, 5000);
    });
    const int client = ConnectionTest::ConnectRaw(server.port);
    ASSERT_TRUE(ConnectionTest::WaitUntil([&] { return accepted != -1; }));
    EXPECT_TRUE(CPeerCredentials::IsPeerSameUser(client));
    EXPECT_TRUE(CPeerCredentials::IsPeerSameUser(accepted));
    uid_t owner = 77;
    ASSERT_TRUE(CPeerCredentials::GetPeerOwner(client, &owner));
    EXPECT_EQ(geteuid(), owner);
    send(client, "x", 1, 0);
    close(client);

    // Unix sockets have no TCP address to look up, so the answer is no, as it is for a descriptor
    // of -1.
    MessagingTest::SocketPair local;
    EXPECT_FALSE(CPeerCredentials::IsPeerSameUser(local.ends[0]));
    EXPECT_FALSE(CPeerCredentials::IsPeerSameUser(-1));
}

} // namespace
