#include "client.h"
#include "daemon.h"
#include "message.h"
#include "security.h"
#include "server.h"
#include "serverdaemon.h"
#include "TallixTestJournal.h"
#include "TallixTestListener.h"
#include "TallixTestPeer.h"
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

using TallixTest::RawConnect;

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
        // Slots report into this fixture from daemon threads: wait until
        // the last of them has ended before the fixture goes.
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(0, Daemon::RunningThreads());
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
    // The outgoing client's own events: the server's end runs on a daemon
    // of its own, so its events come in any order with them.
    Events TakeClientEvents()
    {
        return journal_.TakeStartingWith("client ");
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

TEST_F(DaemonTest, InputThatCannotBecomeALineIsAnsweredAndDropped)
{
    ServerPtr server = StartedServer();
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    // More than the receive buffer holds, and never a line end: answered
    // before the close, and the rest is read and dropped instead of filling
    // the buffer.
    const std::string block(4096, 'x');
    for (int i = 0; i < 5; ++i)
        send(peer, block.data(), block.size(), MSG_NOSIGNAL);
    const std::string answer = TallixTest::ReadUntil(peer, "\r\n\r\n");
    EXPECT_EQ(0u, answer.find("HTTP/1.1 400 Bad Request\r\n")) << answer;
    EXPECT_NE(std::string::npos, answer.find("\r\nConnection: close\r\n")) << answer;
    EXPECT_TRUE(TallixTest::ClosesWithin(peer));
    ClosePeer(peer);
    EXPECT_TRUE(journal_.WaitFor("disconnected No more data leaving 0"));
}

TEST_F(DaemonTest, ConnectionsFillDaemonsOfThirtyInRingOrder)
{
    // Each connection's once-a-second signal comes from the daemon that
    // serves it.
    struct Served {
        std::mutex lock;
        std::map<Client*, std::string> by;
    };
    const std::shared_ptr<Served> served = std::make_shared<Served>();
    std::mutex& lock = served->lock;
    std::map<Client*, std::string>& servedBy = served->by;
    ServerPtr server = StartedServer();
    server->ClientConnected.connect([this, served](ServerPtr&, ClientPtr& c) {
        Client* raw = c.get();
        c->Heartbeat.connect([this, served, raw](ClientPtr&) {
            const std::string where = Where();
            std::lock_guard<std::mutex> guard(served->lock);
            served->by.emplace(raw, where);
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

// Connections that the client makes.

std::string LocalUrl(int port)
{
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

TEST_F(DaemonTest, ClientConnectsToAServerAndClosesInOrder)
{
    ServerPtr server = StartedServer();
    ClientPtr client = MakeClient();
    client->Heartbeat.connect([this](ClientPtr&) { journal_.Add("client heartbeat on " + Where()); });
    client->Connect(StringBuffer(LocalUrl(server->Address->Port).c_str()));
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    ASSERT_TRUE(client->LocalAddress && client->RemoteAddress);
    EXPECT_EQ(server->Address->Port, client->RemoteAddress->Port);
    ASSERT_EQ(1, server->Clients.Count);
    EXPECT_EQ(client->LocalAddress->Port, server->Clients[0]->RemoteAddress->Port);

    // Shut down for sending: the server's end sees the close and closes,
    // which in turn ends the client's connection.
    client->Disconnect(false);
    EXPECT_EQ(ClientStates::Disconnected, client->BlockUntil(ClientStates::Disconnected, 30));
    EXPECT_EQ(SocketExceptions::NoMoreData, client->Exception);
    EXPECT_FALSE(client->AutoReconnect); // the peer did not announce the close
    EXPECT_TRUE(journal_.WaitFor("disconnected No more data leaving 0"));
    // The two ends run on daemons of their own: only each end's order is
    // fixed.
    Events events = journal_.Take();
    Events clientEvents;
    for (const std::string& e : events) {
        if (e.compare(0, 7, "client ") == 0 && e.find("heartbeat") == std::string::npos)
            clientEvents.push_back(e);
    }
    EXPECT_EQ((Events{"client Connecting", "client Connected", "client Disconnecting No more data",
                      "client Disconnected No more data"}),
              clientEvents);
    EXPECT_EQ(1, std::count(events.begin(), events.end(), "disconnected No more data leaving 0"));
}

TEST_F(DaemonTest, RefusedConnectionRetriesSevenPassesLaterWhenASlotAsks)
{
    // The fixture's listener is closed: nothing listens on its port.
    const StringBuffer url = UrlText();
    close(listener_);
    listener_ = -1;
    const std::shared_ptr<int> refusals = std::make_shared<int>(0);
    ClientPtr client = MakeClient();
    client->StateChanged.connect([refusals](ClientPtr& c) {
        if (c->State == ClientStates::Disconnected && ++*refusals == 1)
            c->AutoReconnect = true;
    });
    client->Heartbeat.connect([this](ClientPtr&) { journal_.Add("pass"); });
    client->Connect(url);
    ASSERT_TRUE(journal_.WaitFor("client Disconnected Connection refused", 2));
    Events events = journal_.Take();
    // Connecting, refused, back to Connecting at the slot's wish, then
    // refused again after the seven passes of the retry.
    Events states;
    int passesBetween = 0;
    int seenRefusals = 0;
    for (const std::string& e : events) {
        if (e == "pass") {
            passesBetween += seenRefusals == 1 ? 1 : 0;
            continue;
        }
        if (e == "client Disconnected Connection refused")
            ++seenRefusals;
        states.push_back(e);
    }
    EXPECT_EQ((Events{"client Connecting", "client Disconnected Connection refused", "client Connecting",
                      "client Disconnected Connection refused"}),
              states);
    // Seven passes at least; a busy machine may fit one more pass in before
    // the refusal is read.
    EXPECT_GE(passesBetween, 7);
    EXPECT_LT(passesBetween, 14);
    // Left as it is: Disconnected, refused, and no wish to reconnect.
    EXPECT_EQ(ClientStates::Disconnected, client->BlockUntil(ClientStates::Disconnected, 30));
    EXPECT_EQ(SocketExceptions::ConnectionRefused, client->Exception);
    EXPECT_FALSE(client->AutoReconnect);
}

TEST_F(DaemonTest, ConnectAgainEndsTheOldConnectionFirst)
{
    ServerPtr server = StartedServer();
    ClientPtr client = MakeClient();
    const StringBuffer url(LocalUrl(server->Address->Port).c_str());
    client->Connect(url);
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    ASSERT_TRUE(journal_.WaitFor("client Connected"));
    MessagePtr queued(new Message);
    queued->Open(Methods::GET, T(u"/a"));
    std::vector<ReadyStates::Enumeration> announced;
    queued->ReadyStateChanged.connect([&announced](MessagePtr& m) { announced.push_back(m->ReadyState); });
    EXPECT_TRUE(client->Send(queued));
    journal_.Take();

    client->Connect(url);
    EXPECT_EQ((Events{"client Disconnected", "client Connecting"}), TakeClientEvents());
    // It went out at once; the server's answer may or may not have come
    // before the new Connect, which drops it if not.
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(ReadyStates::Sent, announced.front());
    EXPECT_TRUE(announced.back() == ReadyStates::Uninitialized || announced.back() == ReadyStates::Loaded);
    // A new daemon makes the new connection; the old socket is gone, so
    // the server's end of it closes (before or after the new accept).
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    EXPECT_TRUE(journal_.WaitFor("connected Connected"));
    Events closed;
    // Closed by the peer, or reset when the answer reached a closed socket.
    for (int tries = 0; tries < 3000 && closed.empty(); ++tries) {
        closed = journal_.TakeStartingWith("disconnected ");
        if (closed.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(1u, closed.size());
}

// An idle program is not woken once a second by a server nobody talks to:
// without connections, heartbeat slots or expiring cookies its daemon
// sleeps until a peer comes, and its passes resume for the connection.
TEST_F(DaemonTest, AListeningServerWithNothingToDoSleepsUntilAPeerComes)
{
    Daemon::SetClockRate(200);
    ServerPtr server = StartedServer();
    const boost::shared_ptr<Daemon> daemon = ServerDaemonAt(0);
    ASSERT_TRUE(daemon);
    // The pass after the start finds the server quiet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long long settled = daemon->PassCount();
    // Sixty passes' worth of the daemons' clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(daemon->PassCount() - settled, 1);

    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    const long long woken = daemon->PassCount();
    for (int tries = 0; tries < 3000 && daemon->PassCount() < woken + 3; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(daemon->PassCount(), woken + 3);
    ClosePeer(peer);
    server->Stop(1);
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 30));
}

TEST_F(DaemonTest, AServerWithAHeartbeatSlotKeepsItsPasses)
{
    Daemon::SetClockRate(200);
    ServerPtr server = MakeServer();
    server->Heartbeat.connect([this](ServerPtr&) { journal_.Add("server pass"); });
    server->Start(T(u"http://127.0.0.1:0/"), true);
    ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    ASSERT_TRUE(journal_.WaitFor("server pass", journal_.Count("server pass") + 20));
    server->Stop(1);
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 30));
}

TEST_F(DaemonTest, IdleConnectionsAreReportedOnce)
{
    Daemon::SetClockRate(200);
    ServerPtr server = StartedServer();
    server->ClientIdle.connect([this](ServerPtr&, ClientPtr&) { journal_.Add("server idle"); });
    server->Heartbeat.connect([this](ServerPtr&) { journal_.Add("server pass"); });
    ClientPtr client = MakeClient();
    client->Idle.connect([this](ClientPtr&) { journal_.Add("client idle"); });
    client->Connect(StringBuffer(LocalUrl(server->Address->Port).c_str()));
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    // The outgoing end counts from its connect; the accepted end has had no
    // traffic yet, so it is never idle.
    ASSERT_TRUE(journal_.WaitFor("client idle"));
    ASSERT_TRUE(journal_.WaitFor("server pass", journal_.Count("server pass") + 130));
    EXPECT_EQ(1, journal_.Count("client idle"));
    EXPECT_EQ(0, journal_.Count("server idle"));
}

TEST_F(DaemonTest, AcceptedConnectionWithTrafficIsReportedIdleOnce)
{
    Daemon::SetClockRate(200);
    ServerPtr server = StartedServer();
    server->ClientIdle.connect([this](ServerPtr&, ClientPtr&) { journal_.Add("server idle"); });
    server->Heartbeat.connect([this](ServerPtr&) { journal_.Add("pass"); });
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    // A whole request: a head left unfinished would end the connection
    // before it could become idle.
    const char request[] = "GET / HTTP/1.1\r\n\r\n";
    send(peer, request, sizeof request - 1, MSG_NOSIGNAL);
    ASSERT_TRUE(journal_.WaitFor("server idle"));
    ASSERT_TRUE(journal_.WaitFor("pass", journal_.Count("pass") + 130));
    EXPECT_EQ(1, journal_.Count("server idle"));
}

TEST_F(DaemonTest, SendQueuesOnlyOnAConnectedClient)
{
    // A peer that never answers, so that each request stays Sent.
    ClientPtr client = MakeClient();
    MessagePtr early(new Message);
    early->Open(Methods::GET, T(u"/"));
    // Not connected yet: refused, left as it was.
    EXPECT_FALSE(client->Send(early));
    EXPECT_EQ(ReadyStates::Open, early->ReadyState);

    client->Connect(UrlText());
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));

    struct Case {
        const char* name;
        Methods::Enumeration method;
        const char16_t* url;      // the client's own URL for this send
        const char16_t* content;  // null for none
        const char* host;
        const char* length;       // null: no Content-Length
    };
    const std::string port = std::to_string(port_);
    const std::string explicitHost = "127.0.0.1:" + port;
    const Case cases[] = {
        {"get", Methods::GET, nullptr, nullptr, explicitHost.c_str(), nullptr},
        {"post without content", Methods::POST, nullptr, nullptr, explicitHost.c_str(), "0"},
        {"put with text", Methods::PUT, nullptr, u"hello", explicitHost.c_str(), "5"},
        {"default port written out", Methods::GET, u"http://127.0.0.1/", nullptr, "127.0.0.1:80", nullptr},
    };
    const boost::shared_ptr<Tallix::Url> connected = client->Url;
    for (const Case& c : cases) {
        client->Url = c.url ? boost::shared_ptr<Tallix::Url>(new Tallix::Url(T(c.url))) : connected;
        MessagePtr message(new Message);
        message->Open(c.method, T(u"/x"));
        if (c.content)
            message->Request->Content.reset(new Content(T(c.content)));
        message->Response->Headers[Header::Connection] = StringBuffer("stale");
        EXPECT_TRUE(client->Send(message)) << c.name;
        // The connection was idle: written at once.
        EXPECT_EQ(ReadyStates::Sent, message->ReadyState) << c.name;
        EXPECT_EQ(c.host, Utf8(message->Request->Headers[Header::Host])) << c.name;
        EXPECT_EQ(c.length != nullptr, message->Request->Headers.Contains(Header::ContentLength)) << c.name;
        if (c.length) {
            EXPECT_EQ(c.length, Utf8(message->Request->Headers[Header::ContentLength])) << c.name;
        }
        EXPECT_EQ(0, message->Response->Headers.Count) << c.name;
    }
    client->Url = connected;

    // Never opened: announced Uninitialized again, status 0, not queued.
    MessagePtr unopened(new Message);
    unopened->StatusCode = 500;
    int announced = 0;
    unopened->ReadyStateChanged.connect([&announced](MessagePtr&) { ++announced; });
    EXPECT_FALSE(client->Send(unopened));
    EXPECT_EQ(1, announced);
    EXPECT_EQ(0, unopened->StatusCode);

    // On its way already: marked to go out again, not queued twice.
    MessagePtr sent(new Message);
    sent->Open(Methods::GET, T(u"/"));
    sent->ReadyState = ReadyStates::Sent;
    EXPECT_TRUE(client->Send(sent));
    EXPECT_EQ(ReadyStates::Sent, sent->ReadyState);

    // An abort returns every message sent or queued to Uninitialized.
    std::vector<ReadyStates::Enumeration> dropped;
    early->ReadyStateChanged.connect([&dropped](MessagePtr& m) { dropped.push_back(m->ReadyState); });
    EXPECT_TRUE(client->Send(early));
    client->Abort(false);
    EXPECT_EQ((std::vector<ReadyStates::Enumeration>{ReadyStates::Sent, ReadyStates::Uninitialized}), dropped);
    EXPECT_EQ(ClientStates::Disconnected, client->State);
}

TEST_F(DaemonTest, DestroyingAConnectedClientRaisesNothingButDropsItsMessages)
{
    // A peer that reads the request and never answers it.
    ClientPtr client = MakeClient();
    client->Connect(UrlText());
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    ASSERT_TRUE(journal_.WaitFor("client Connected"));
    const int peer = accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    peers_.push_back(peer);
    MessagePtr message(new Message);
    message->Open(Methods::GET, T(u"/"));
    ASSERT_TRUE(client->Send(message));
    EXPECT_NE(std::string::npos, TallixTest::ReadUntil(peer, "\r\n\r\n").find("GET / HTTP/1.1\r\n"));
    journal_.Take();
    // Its daemon may be working on it still, and destroys it then.
    client.reset();
    EXPECT_EQ(ReadyStates::Uninitialized, message->BlockUntil(ReadyStates::Uninitialized, 30));
    // The peer sees the close, and the client raised nothing.
    EXPECT_TRUE(TallixTest::ClosesWithin(peer));
    EXPECT_EQ(Events{}, journal_.Take());
}

TEST_F(DaemonTest, AbortFromAStateSlotDuringAnAbortDoesNothing)
{
    ServerPtr server = StartedServer();
    ClientPtr client = MakeClient();
    client->Connect(StringBuffer(LocalUrl(server->Address->Port).c_str()));
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    ASSERT_TRUE(journal_.WaitFor("client Connected"));
    client->StateChanged.connect([](ClientPtr& c) {
        if (c->State == ClientStates::Disconnected)
            c->Abort(true);
    });
    journal_.Take();
    client->Abort(false);
    EXPECT_EQ(Events{"client Disconnected"}, TakeClientEvents());
    // The nested Abort dropped no slots either.
    EXPECT_EQ(2u, client->StateChanged.num_slots());
}

TEST_F(DaemonTest, PeerCloseWithoutAnnouncementDropsTheQueuedMessages)
{
    ClientPtr client = MakeClient();
    client->Connect(UrlText());
    ASSERT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
    const int peer = accept(listener_, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    MessagePtr message(new Message);
    message->Open(Methods::GET, T(u"/"));
    ASSERT_TRUE(client->Send(message));
    // Read first: a close with unread bytes would reset the connection.
    TallixTest::ReadUntil(peer, "\r\n\r\n");
    close(peer);
    // No reconnection: the message awaiting its answer returns to Uninitialized and the
    // connection leaves its daemon.
    EXPECT_EQ(ReadyStates::Uninitialized, message->BlockUntil(ReadyStates::Uninitialized, 30));
    EXPECT_EQ(ClientStates::Disconnected, client->BlockUntil(ClientStates::Disconnected, 30));
    EXPECT_FALSE(client->AutoReconnect);
    EXPECT_TRUE(journal_.WaitFor("client Disconnected No more data"));
    const Events events = TakeClientEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ("client Disconnecting No more data", events[events.size() - 2]);
}

TEST(DaemonWait, TimeOutsAreBounded)
{
    boost::recursive_mutex mutex;
    std::condition_variable_any condition;
    // Each ends: a wait shorter than a millisecond becomes one.
    for (double seconds : {0.0, -5.0, std::nan(""), -HUGE_VAL, 0.0005})
        EXPECT_FALSE(ServerDaemon::BlockUntil([] { return 0; }, seconds, mutex, condition)) << seconds;
    // Longer than the bound is the bound, and a change still ends it.
    for (double seconds : {1e9, 1e12, HUGE_VAL}) {
        int answer = 0;
        std::thread setter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                boost::unique_lock<boost::recursive_mutex> guard(mutex);
                answer = 1;
            }
            condition.notify_all();
        });
        EXPECT_TRUE(ServerDaemon::BlockUntil([&answer] { return answer; }, seconds, mutex, condition)) << seconds;
        setter.join();
    }
}

TEST(ClientSlots, DisconnectKeepsTheHeaderAndSentSlots)
{
    ClientPtr client(new Client(true, nullptr, nullptr));
    client->StateChanged.connect([](ClientPtr&) {});
    client->Idle.connect([](ClientPtr&) {});
    client->Heartbeat.connect([](ClientPtr&) {});
    client->RequestReceived.connect([](ClientPtr&, MessagePtr&) {});
    client->ResponseReceived.connect([](ClientPtr&, MessagePtr&) {});
    client->CredentialsRequired.connect([](ClientPtr&, MessagePtr&, StringBuffer&, StringBuffer&) {});
    client->HeadersReceived.connect([](ClientPtr&, MessagePtr&, boost::shared_ptr<Part>&, int) {});
    client->ResponseSent.connect([](ClientPtr&, MessagePtr&) {});
    client->Disconnect(true);
    EXPECT_EQ(ClientStates::Disconnected, client->State);
    EXPECT_EQ(0u, client->StateChanged.num_slots() + client->Idle.num_slots() + client->Heartbeat.num_slots() +
                      client->RequestReceived.num_slots() + client->ResponseReceived.num_slots() +
                      client->CredentialsRequired.num_slots());
    EXPECT_EQ(1u, client->HeadersReceived.num_slots());
    EXPECT_EQ(1u, client->ResponseSent.num_slots());
    // Nothing to wait for: every time-out returns the state as it is.
    for (double seconds : {0.0, -5.0, std::nan(""), 1e12})
        EXPECT_EQ(ClientStates::Disconnected, client->BlockUntil(ClientStates::Connected, seconds)) << seconds;
}

// A TLS engine that the test drives: the side that starts the handshake
// fails at once or not at all; the other completes when it reads "hello".
class FakeSecurity : public TransportLayerSecurity
{
public:
    FakeSecurity(bool initiates, bool failsAtOnce)
        : initiates_(initiates), failsAtOnce_(failsAtOnce)
    {
    }
    bool InitiatesHandshake() const override { return initiates_; }
    bool HandshakeComplete() const override { return complete_; }
    int Handshake(const unsigned char* bytes, int offset, int length, ByteBuffer& output) override
    {
        output = ByteBuffer();
        if (length == 0)
            return failsAtOnce_ ? -1 : 2;
        const std::string got(reinterpret_cast<const char*>(bytes) + offset, static_cast<size_t>(length));
        if (got == "bad")
            return -1;
        if (got != "hello")
            return 2;
        complete_ = true;
        output = TallixTest::Bytes("welcome");
        return 0;
    }
    int GetExtraDataAfterHandshakeComplete(ByteBuffer& output) override
    {
        output = ByteBuffer();
        return 0;
    }
    int RoundUpToBlockSize(int count) const override { return count; }
    void Renegotiate() override {}
    void InitiateShutdown(ByteBuffer& output) override { output = TallixTest::Bytes("bye"); }
    int Encrypt(const unsigned char*, int, int, ByteBuffer& output) override
    {
        output = ByteBuffer();
        return 0;
    }
    int Decrypt(const unsigned char* bytes, int offset, int length, ByteBuffer& output) override
    {
        output = ByteBuffer(bytes, offset, length);
        return 0;
    }

private:
    const bool initiates_;
    const bool failsAtOnce_;
    bool complete_ = false;
};

TEST_F(DaemonTest, SecureConnectionIsAnnouncedAgainWhenItsHandshakeCompletes)
{
    TransportLayerSecurity::SetMaker([](const unsigned short*, const unsigned short*, const unsigned short*) {
        return boost::shared_ptr<TransportLayerSecurity>(new FakeSecurity(false, false));
    });
    ServerPtr server = StartedServer(u"https://127.0.0.1:0/");
    const int peer = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected"));
    send(peer, "hello", 5, MSG_NOSIGNAL);
    ASSERT_TRUE(journal_.WaitFor("connected Connected", 2));
    char reply[16] = {0};
    EXPECT_EQ(7, recv(peer, reply, sizeof reply, 0));
    EXPECT_EQ("welcome", std::string(reply));
    ASSERT_EQ(1, server->Clients.Count);

    // Disconnecting sends the engine's closing alert.
    server->Clients[0]->Disconnect(false);
    char alert[16] = {0};
    EXPECT_EQ(3, recv(peer, alert, sizeof alert, 0));
    EXPECT_EQ("bye", std::string(alert));

    // A failed handshake step closes the connection.
    const int second = Peer(server);
    ASSERT_TRUE(journal_.WaitFor("connected Connected", 3));
    send(second, "bad", 3, MSG_NOSIGNAL);
    EXPECT_TRUE(journal_.WaitFor("disconnected HTTP Protocol violation leaving 1"));
}

TEST_F(DaemonTest, FailedFirstHandshakeStepClosesTheAcceptedConnection)
{
    // The server's side starts the handshake here and fails at once.
    TransportLayerSecurity::SetMaker([](const unsigned short*, const unsigned short*, const unsigned short*) {
        return boost::shared_ptr<TransportLayerSecurity>(new FakeSecurity(true, true));
    });
    ServerPtr server = StartedServer(u"https://127.0.0.1:0/");
    Server::Log::Start(T(u"test"), Server::Log::Error);
    testing::internal::CaptureStderr();
    const int peer = Peer(server);
    // Closed as a connection: it leaves the collection, and the peer sees
    // the close; no daemon keeps waiting on its descriptor.
    EXPECT_TRUE(journal_.WaitFor("disconnected HTTP Protocol violation leaving 0"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("test: Error: closesock: threadPos = ")) << log;
    char byte = 0;
    EXPECT_EQ(0, recv(peer, &byte, 1, 0));
    EXPECT_EQ(0, server->Clients.Count);
    for (int tries = 0; tries < 3000 && ServerDaemonAt(0)->ClientCount() != 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(0, ServerDaemonAt(0)->ClientCount());
}

// Ready states.

TEST(MessageStates, StatesSetWhileAnnouncingFollowInOrder)
{
    MessagePtr message(new Message);
    std::vector<std::string> seen;
    int depth = 0;
    int deepest = 0;
    message->ReadyStateChanged.connect([&](MessagePtr& m) {
        deepest = std::max(deepest, ++depth);
        seen.push_back(Utf8(ReadyStates::ToString(m->ReadyState)) + " " + Utf8(Methods::ToString(m->Method)));
        if (seen.size() == 1) {
            // Another thread opens it again while this listener runs: its
            // state is announced by this thread, after this listener.
            std::thread other([&m] { m->Open(Methods::POST, T(u"/b")); });
            other.join();
        }
        --depth;
    });
    message->Open(Methods::GET, T(u"/a"));
    EXPECT_EQ((std::vector<std::string>{"Open GET", "Open POST"}), seen);
    EXPECT_EQ(1, deepest);
    EXPECT_EQ(ReadyStates::Open, message->BlockUntil(ReadyStates::Open, 0));
    EXPECT_EQ(ReadyStates::Open, message->BlockUntil(ReadyStates::Loaded, 0));
}

} // namespace
