#include "client.h"
#include "daemon.h"
#include "message.h"
#include "security.h"
#include "server.h"
#include "serverdaemon.h"
#include "TallixTestJournal.h"
#include "TallixTestListener.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::Journal;
using TallixTest::T;
using TallixTest::Utf8;

typedef boost::shared_ptr<Server> ServerPtr;
typedef boost::shared_ptr<Client> ClientPtr;
typedef boost::shared_ptr<Message> MessagePtr;
typedef std::vector<std::string> Events;

// A plain blocking socket connected to 127.0.0.1:port; reads give up
// after 30 s instead of waiting for ever.
int RawConnect(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(s);
        return -1;
    }
    timeval limit = {30, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return s;
}

int PortOf(int socket)
{
    sockaddr_in address = {};
    socklen_t size = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

bool IsOpen(int descriptor)
{
    return fcntl(descriptor, F_GETFD) != -1;
}

// The daemons made for servers are kept here, so that tests can look at
// their ring; the clock can be made to run fast.
class DaemonTest : public TallixTest::LocalListener
{
protected:
    void SetUp() override
    {
        LocalListener::SetUp();
        testThread_ = std::this_thread::get_id();
        // Passes every 50 ms: retries and idle times come quickly.
        Daemon::SetClockRate(20);
        previous_ = ServerDaemon::SetMaker([this](boost::shared_ptr<DaemonMarshaller>& marshaller) {
            boost::shared_ptr<Daemon> daemon(new Daemon(marshaller, nullptr));
            std::lock_guard<std::mutex> guard(madeLock_);
            made_.push_back(daemon);
            return daemon;
        });
    }
    void TearDown() override
    {
        ServerDaemon::SetMaker(previous_);
        TransportLayerSecurity::SetMaker(TransportLayerSecurity::Maker());
        Daemon::SetClockRate(1.0);
        Server::Log::Start(nullptr, Server::Log::None);
        {
            std::lock_guard<std::mutex> guard(madeLock_);
            made_.clear();
        }
        for (int s : peers_)
            close(s);
        LocalListener::TearDown();
    }

    // "main" on the test's thread, else the name given to the raising
    // thread the first time it raises.
    std::string Where()
    {
        const std::thread::id id = std::this_thread::get_id();
        if (id == testThread_)
            return "main";
        std::lock_guard<std::mutex> guard(madeLock_);
        auto found = threads_.find(id);
        if (found == threads_.end())
            found = threads_.emplace(id, "thread " + std::to_string(threads_.size() + 1)).first;
        return found->second;
    }

    // A server whose state changes and connections go into the journal.
    ServerPtr MakeServer()
    {
        ServerPtr server = boost::make_shared<Server>(true, nullptr, nullptr);
        server->StateChanged.connect([this](ServerPtr& s) {
            journal_.Add("server " + Utf8(ServerStates::ToString(s->State)) + " on " + Where());
        });
        server->ClientConnected.connect([this](ServerPtr&, ClientPtr& c) {
            journal_.Add("connected " + Utf8(ClientStates::ToString(c->State)));
        });
        server->ClientDisconnected.connect([this](ServerPtr& s, ClientPtr& c) {
            journal_.Add("disconnected " + Utf8(SocketExceptions::ToString(c->Exception)) + " leaving " +
                         std::to_string(s->Clients.Count));
        });
        return server;
    }
    ServerPtr StartedServer(const char16_t* url = u"http://127.0.0.1:0/")
    {
        ServerPtr server = MakeServer();
        server->Start(T(url), true);
        EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
        journal_.Take();
        return server;
    }
    int Peer(const ServerPtr& server)
    {
        const int s = RawConnect(server->Address->Port);
        EXPECT_GE(s, 0);
        peers_.push_back(s);
        return s;
    }
    void ClosePeer(int s)
    {
        close(s);
        peers_.erase(std::remove(peers_.begin(), peers_.end(), s), peers_.end());
    }
    // An outgoing client whose states go into the journal.
    ClientPtr MakeClient()
    {
        ClientPtr client(new Client(true, nullptr, nullptr));
        client->StateChanged.connect([this](ClientPtr& c) {
            std::string event = "client " + Utf8(ClientStates::ToString(c->State));
            if (c->Exception != SocketExceptions::None)
                event += " " + Utf8(SocketExceptions::ToString(c->Exception));
            journal_.Add(event);
        });
        return client;
    }
    boost::shared_ptr<Daemon> ServerDaemonAt(size_t index)
    {
        std::lock_guard<std::mutex> guard(madeLock_);
        return index < made_.size() ? made_[index] : boost::shared_ptr<Daemon>();
    }

    Journal journal_;
    std::thread::id testThread_;
    ServerDaemon::Maker previous_;
    std::mutex madeLock_;
    std::vector<boost::shared_ptr<Daemon>> made_;
    std::map<std::thread::id, std::string> threads_;
    std::vector<int> peers_;
};

TEST_F(DaemonTest, BusyPortFallsBackToOneTheSystemChooses)
{
    ServerPtr server = MakeServer();
    // The listener of the fixture holds the port.
    server->Start(UrlText(), true);
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    EXPECT_EQ((Events{"server Starting on main", "server Started on thread 1"}),
              journal_.Take("server Started on thread 1"));
    ASSERT_TRUE(server->Address);
    EXPECT_NE(port_, server->Address->Port);
    EXPECT_NE(0, server->Address->Port);
    EXPECT_EQ(0, server->Url->Port);
    EXPECT_EQ(SocketExceptions::None, server->Exception);

    // And it accepts there.
    const int peer = Peer(server);
    EXPECT_TRUE(journal_.WaitFor("connected Connected"));
    ASSERT_EQ(1, server->Clients.Count);
    const ClientPtr accepted = server->Clients[0];
    ASSERT_TRUE(accepted->RemoteAddress && accepted->LocalAddress);
    EXPECT_EQ(PortOf(peer), accepted->RemoteAddress->Port);
    EXPECT_EQ(server->Address->Port, accepted->LocalAddress->Port);
    const Address::AddressList& remote = accepted->RemoteAddress->Addresses;
    EXPECT_EQ("127.0.0.1", Utf8(remote[remote.Count - 1]));
}

TEST_F(DaemonTest, ListeningAddressComesFromTheHost)
{
    struct Case {
        const char16_t* url;
        ServerStates::Enumeration state;
        SocketExceptions::Enumeration exception;
        const char* address;
    };
    const Case cases[] = {
        {u"http://127.0.0.1:0/", ServerStates::Started, SocketExceptions::None, "127.0.0.1"},
        {u"http://localhost:0/", ServerStates::Started, SocketExceptions::None, "127.0.0.1"},
        {u"http://*:0/", ServerStates::Started, SocketExceptions::None, "0.0.0.0"},
        // Neither port can be bound on an address this machine does not have.
        {u"http://0.0.0.1:0/", ServerStates::Stopped, SocketExceptions::PortOccupied, nullptr},
        // A host that does not resolve fails instead of listening everywhere.
        {u"http://no-such-host.invalid:0/", ServerStates::Stopped, SocketExceptions::HostNotFound, nullptr},
    };
    for (const Case& c : cases) {
        ServerPtr server = MakeServer();
        server->Start(T(c.url), true);
        EXPECT_EQ(c.state, server->BlockUntil(ServerStates::Started, 30)) << Utf8(StringBuffer(T(c.url)));
        EXPECT_EQ(c.exception, server->Exception);
        if (c.address) {
            ASSERT_TRUE(server->Address);
            const Address::AddressList& bound = server->Address->Addresses;
            EXPECT_EQ(c.address, Utf8(bound[bound.Count - 1]));
            const int peer = RawConnect(server->Address->Port);
            EXPECT_GE(peer, 0);
            close(peer);
        } else {
            EXPECT_FALSE(server->Address);
        }
    }
}

TEST_F(DaemonTest, RestartWithoutExclusiveUseBindsThePortAgain)
{
    ServerPtr server = MakeServer();
    server->Start(T(u"http://127.0.0.1:0/"), false);
    ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    const int port = server->Address->Port;
    // Closed on the server's side first, the connection leaves the port in
    // TIME_WAIT.
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    server->Stop(5);
    char byte = 0;
    EXPECT_EQ(0, recv(peer, &byte, 1, 0));
    ClosePeer(peer);

    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    server->Start(StringBuffer(url.c_str()), false);
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    EXPECT_EQ(port, server->Address->Port);
}

TEST_F(DaemonTest, PeerThatClosesLeavesTheCollection)
{
    ServerPtr server = StartedServer();
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    const ClientPtr accepted = server->Clients[0];
    accepted->StateChanged.connect(
        [this](ClientPtr& c) { journal_.Add("accepted " + Utf8(ClientStates::ToString(c->State))); });
    journal_.Take();
    ClosePeer(peer);
    EXPECT_EQ((Events{"accepted Disconnecting", "disconnected No more data leaving 0", "accepted Disconnected"}),
              journal_.Take("accepted Disconnected"));
    EXPECT_EQ(0, server->Clients.Count);
    EXPECT_EQ(SocketExceptions::NoMoreData, accepted->Exception);
}

TEST_F(DaemonTest, OrderlyStopEndsWithTheLastConnection)
{
    ServerPtr server = StartedServer();
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    journal_.Take();
    const int listening = ServerDaemonAt(0)->ListenSocket();
    ASSERT_NE(-1, listening);
    server->Stop(1);
    EXPECT_EQ(ServerStates::Stopping, server->State);
    // The listening socket is no longer watched; the connection stays.
    EXPECT_EQ(-1, ServerDaemonAt(0)->ListenSocket());
    EXPECT_EQ(1, server->Clients.Count);
    ClosePeer(peer);
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 30));
    EXPECT_EQ((Events{"server Stopping on main", "disconnected No more data leaving 0", "server Stopped on thread 1"}),
              journal_.Take("server Stopped on thread 1"));
    // Joined: the daemon's thread is gone.
    EXPECT_FALSE(ServerDaemonAt(0)->HasThread());
}

TEST_F(DaemonTest, UnreadInputThatFillsTheBufferIsRefused)
{
    ServerPtr server = StartedServer();
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    Server::Log::Start(T(u"test"), Server::Log::Error);
    testing::internal::CaptureStderr();
    // Nothing reads it yet, so the connection's buffer fills up.
    const std::string block(4096, 'x');
    for (int i = 0; i < 5; ++i)
        send(peer, block.data(), block.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(journal_.WaitFor("disconnected Data refused leaving 0"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find(", sockex = Data refused, n = -1, en = 12\n")) << log;
    EXPECT_NE(std::string::npos, log.find("test: Error: 7 CloseClient: threadPos = ")) << log;
}

TEST_F(DaemonTest, ConnectionsFillDaemonsOfThirtyInRingOrder)
{
    ServerPtr server = StartedServer();
    // Each connection's once-a-second signal comes from the daemon that
    // serves it.
    std::mutex lock;
    std::map<Client*, std::string> servedBy;
    server->ClientConnected.connect([&](ServerPtr&, ClientPtr& c) {
        Client* raw = c.get();
        c->Heartbeat.connect([&, raw](ClientPtr&) {
            const std::string where = Where();
            std::lock_guard<std::mutex> guard(lock);
            servedBy.emplace(raw, where);
        });
    });
    for (int i = 0; i < 61; ++i) {
        Peer(server);
        ASSERT_TRUE(journal_.WaitFor("connected Connected", i + 1));
    }
    ASSERT_EQ(61, server->Clients.Count);
    std::vector<Client*> order;
    for (int i = 0; i < 61; ++i)
        order.push_back(server->Clients[i].get());
    for (int tries = 0; tries < 3000; ++tries) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (servedBy.size() == 61u)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(61u, servedBy.size());
    const std::string first = servedBy[order[0]];
    const std::string second = servedBy[order[30]];
    const std::string third = servedBy[order[60]];
    EXPECT_EQ(3u, (std::set<std::string>{first, second, third}.size()));
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(i < 30 ? first : i < 60 ? second : third, servedBy[order[i]]) << i;

    // The third daemon went in right after the server's, before the second.
    const boost::shared_ptr<Daemon> own = ServerDaemonAt(0);
    ASSERT_TRUE(own);
    Daemon* next = own->Next();
    ASSERT_NE(own.get(), next);
    EXPECT_EQ(1, next->ClientCount());
    ASSERT_NE(own.get(), next->Next());
    EXPECT_EQ(30, next->Next()->ClientCount());
    EXPECT_EQ(own.get(), next->Next()->Next());
    EXPECT_EQ(30, own->ClientCount());
}

TEST_F(DaemonTest, EmptiedDaemonLeavesTheRing)
{
    ServerPtr server = StartedServer();
    std::vector<int> peers;
    for (int i = 0; i < 31; ++i) {
        peers.push_back(Peer(server));
        ASSERT_TRUE(journal_.WaitFor("connected Connected", i + 1));
    }
    const boost::shared_ptr<Daemon> own = ServerDaemonAt(0);
    ASSERT_NE(own.get(), own->Next());
    ClosePeer(peers.back());
    ASSERT_TRUE(journal_.WaitFor("disconnected No more data leaving 30"));
    for (int tries = 0; tries < 3000 && own->Next() != own.get(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(own.get(), own->Next());
    // A new connection that finds no room makes another daemon.
    Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected", 32));
    EXPECT_NE(own.get(), own->Next());
}

TEST(DaemonTables, RemovingKeepsTheOthersInOrder)
{
    boost::shared_ptr<DaemonMarshaller> marshaller(new DaemonMarshaller(true));
    boost::shared_ptr<Daemon> daemon(new Daemon(marshaller, nullptr));
    std::vector<ClientPtr> clients;
    int pairs[3][2];
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back(new Client(true, nullptr, nullptr));
        ASSERT_TRUE(daemon->Include(clients[i]));
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pairs[i]));
    }
    EXPECT_EQ(3, daemon->ClientCount());
    EXPECT_EQ(0, daemon->SocketCount());
    // The connections with a socket move to the front, in the order they got one.
    daemon->SetSocket(clients[2], pairs[2][0]);
    daemon->SetSocket(clients[0], pairs[0][0]);
    daemon->SetSocket(clients[1], pairs[1][0]);
    EXPECT_EQ(3, daemon->SocketCount());
    EXPECT_EQ((std::vector<Client*>{clients[2].get(), clients[0].get(), clients[1].get()}),
              (std::vector<Client*>{daemon->ClientAt(0), daemon->ClientAt(1), daemon->ClientAt(2)}));

    Server::Log::Start(T(u"test"), Server::Log::Information);
    testing::internal::CaptureStderr();
    daemon->Exclude(clients[2].get());
    EXPECT_EQ("test: Information: closesock: threadPos = 390\n", testing::internal::GetCapturedStderr());
    Server::Log::Start(nullptr, Server::Log::None);
    EXPECT_FALSE(IsOpen(pairs[2][0]));
    EXPECT_EQ(2, daemon->ClientCount());
    EXPECT_EQ(2, daemon->SocketCount());
    EXPECT_EQ(clients[0].get(), daemon->ClientAt(0));
    EXPECT_EQ(pairs[0][0], daemon->SocketAt(0));
    EXPECT_EQ(clients[1].get(), daemon->ClientAt(1));
    EXPECT_EQ(pairs[1][0], daemon->SocketAt(1));

    // Clearing a socket moves the connection behind the others, unclosed.
    daemon->SetSocket(clients[0], -1);
    EXPECT_EQ(1, daemon->SocketCount());
    EXPECT_EQ(clients[1].get(), daemon->ClientAt(0));
    EXPECT_EQ(clients[0].get(), daemon->ClientAt(1));
    EXPECT_EQ(-1, daemon->SocketAt(1));
    EXPECT_TRUE(IsOpen(pairs[0][0]));

    // Thirty at most.
    while (daemon->ClientCount() < Daemon::MaxClientsPerDaemon) {
        clients.emplace_back(new Client(true, nullptr, nullptr));
        ASSERT_TRUE(daemon->Include(clients.back()));
    }
    clients.emplace_back(new Client(true, nullptr, nullptr));
    EXPECT_FALSE(daemon->Include(clients.back()));
    EXPECT_EQ(Daemon::MaxClientsPerDaemon, daemon->ClientCount());

    daemon->Abort();
    EXPECT_EQ(0, daemon->ClientCount());
    EXPECT_EQ(0, daemon->SocketCount());
    EXPECT_TRUE(IsOpen(pairs[1][0])); // the owners close them
    for (auto& pair : pairs) {
        close(pair[0]);
        close(pair[1]);
    }
}

TEST(DaemonRing, LinksAfterTheParentAndUnlinks)
{
    boost::shared_ptr<DaemonMarshaller> marshaller(new DaemonMarshaller(true));
    Daemon first(marshaller, nullptr);
    EXPECT_EQ(&first, first.Next());
    Daemon second(marshaller, &first);
    Daemon third(marshaller, &first);
    EXPECT_EQ(&third, first.Next());
    EXPECT_EQ(&second, third.Next());
    EXPECT_EQ(&first, second.Next());
    EXPECT_LT(first.Id(), second.Id());
    EXPECT_LT(second.Id(), third.Id());
    third.Unlink();
    EXPECT_EQ(nullptr, third.Next());
    EXPECT_EQ(&second, first.Next());
    second.Unlink();
    EXPECT_EQ(&first, first.Next());
    first.Unlink(); // alone: unchanged
    EXPECT_EQ(&first, first.Next());
}

TEST(DaemonStatics, ByteBufferStoreAndClock)
{
    Daemon::ClearByteBuffer();
    Daemon::AddByteBuffer(StringBuffer("a"), TallixTest::Bytes("one"));
    Daemon::AddByteBuffer(StringBuffer("a"), TallixTest::Bytes("two"));
    EXPECT_EQ(1, Daemon::ByteBufferMapCount());
    EXPECT_EQ(3, Daemon::FindOrInsertByteBuffer(StringBuffer("a")).Length);
    EXPECT_EQ('t', Daemon::FindOrInsertByteBuffer(StringBuffer("a"))[0]);
    EXPECT_EQ(0, Daemon::FindOrInsertByteBuffer(StringBuffer("b")).Length);
    EXPECT_EQ(2, Daemon::ByteBufferMapCount());
    Daemon::RemoveByteBuffer(StringBuffer("a"));
    Daemon::RemoveByteBuffer(StringBuffer("missing"));
    EXPECT_EQ(1, Daemon::ByteBufferMapCount());
    Daemon::ClearByteBuffer();
    EXPECT_EQ(0, Daemon::ByteBufferMapCount());

    const Daemon::TimePoint now = Daemon::GetCurrentTime();
    EXPECT_TRUE(Daemon::IsTimeToProcess(now, now));
    EXPECT_FALSE(Daemon::IsTimeToProcess(now, now + std::chrono::nanoseconds(1)));
    // Changing the rate never turns the clock back.
    Daemon::SetClockRate(50);
    const Daemon::TimePoint fast = Daemon::GetCurrentTime();
    Daemon::SetClockRate(1);
    EXPECT_LE(now, fast);
    EXPECT_LE(fast, Daemon::GetCurrentTime());
}

TEST(ParseData, StateNamesAndReset)
{
    typedef Client::ParseData::States S;
    const std::pair<int, const char*> names[] = {
        {0, "Waiting"},           {1, "ReadingHeaders"},    {2, "ReadingContent"},    {3, "##invalid value##"},
        {4, "##invalid value##"}, {5, "##invalid value##"}, {6, "SendingContent"},    {7, "##invalid value##"},
        {8, "##invalid value##"}, {-1, "##invalid value##"},
    };
    for (const auto& name : names)
        EXPECT_EQ(name.second, Utf8(S::ToString(static_cast<S::Enumeration>(name.first)))) << name.first;

    Client::ParseData data;
    EXPECT_EQ(16384, data.in_octetStreamSize);
    EXPECT_EQ(16384, data.in_octetStream.Length);
    MessagePtr message(new Message);
    data.in_messages.push_back(message);
    data.out_messages.push_back(message);
    data.in_end = 10;
    data.out_state = S::SendingHead;
    data.ResetAll();
    EXPECT_EQ(0, data.in_end);
    EXPECT_EQ(S::Waiting, data.out_state);
    EXPECT_TRUE(data.in_messages.empty());
    EXPECT_EQ(1u, data.out_messages.size()); // kept for the writer
}

} // namespace
