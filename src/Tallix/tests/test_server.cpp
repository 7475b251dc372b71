/*
 * Drives a server through start, stop, restart, failure and destruction, mostly against a fake
 * daemon, and compares the exact order of what happened. A start asks the installed maker for a
 * daemon, gives it the server and the monitor and starts its thread, which reports Started or
 * Stopped back through ChangeState. The fake's calls and the server's state changes go into one
 * shared journal, and the tests take events out of it. The fake's thread ends once Exclude or
 * Abort has taken its server away, so a test may leave one running for the fixture to end. Further
 * tests cover the built-in daemon, the timed wait, outgoing connections and the client collection.
 */
#include "client.h"
#include "daemon.h"
#include "server.h"
#include "serverdaemon.h"
#include "TallixTestJournal.h"
#include "TallixTestListener.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

enum class Outcome { Listen, Fail };

// Stands in for the socket engine: its thread "listens" (a socket that is
// never bound) or fails to, as the socket engine reports either, then runs
// until it serves nothing.
class FakeDaemon : public ServerDaemon, public boost::enable_shared_from_this<FakeDaemon>
{
public:
    // The journal is kept by reference and has to outlive the daemon; the fixture finishes its
    // daemons before its own journal goes.
    FakeDaemon(Journal& journal, Outcome outcome)
        : journal_(journal), outcome_(outcome)
    {
    }
    ~FakeDaemon() override
    {
        // Destroying a std::thread that is still joinable ends the program. The last reference may
        // be the one Run holds, and then this destructor runs on the daemon's own thread, which
        // cannot join itself and so detaches.
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id())
                thread_.detach();
            else
                thread_.join();
        }
    }

    bool Include(ServerPtr& server) override
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The server is held weakly, so the daemon does not keep it alive. The plain pointer
        // beside it is for comparison alone: it still identifies a server whose destructor is
        // running, when the weak pointer can no longer be locked.
        server_ = server;
        served_ = server.get();
        journal_.Add("include");
        woken_.notify_all();
        return true;
    }
    void Exclude(Server* server) override
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A server this daemon does not serve changes nothing but is still journaled. Clearing
        // served_ is what lets Run return.
        if (server == served_) {
            served_ = nullptr;
            server_.reset();
        }
        journal_.Add("exclude");
        woken_.notify_all();
    }
    void ForgetListeningSocket(Server*) override { journal_.Add("forget socket"); }
    void MonitorPerformance(boost::shared_ptr<NetworkPerformanceMonitor>& monitor) override
    {
        monitor_ = monitor;
        journal_.Add("monitor");
    }
    void Start() override
    {
        journal_.Add("start");
        // The lock is held while the thread is made, so Run cannot get past its first step until
        // the wait below releases it. By then thread_ is assigned, and when Start returns the
        // thread has entered its id.
        std::unique_lock<std::mutex> guard(lock_);
        thread_ = std::thread(&FakeDaemon::Run, this, shared_from_this());
        woken_.wait(guard, [this] { return running_; });
    }
    void Abort() override
    {
        // Lets go of the server whichever it is and does not wait for the thread; that is left to
        // Join, Finish or the destructor.
        std::lock_guard<std::mutex> guard(lock_);
        served_ = nullptr;
        server_.reset();
        journal_.Add("abort");
        woken_.notify_all();
    }
    // False again after a join, which is how a second wait finds nothing left to join.
    bool HasThread() const override { return thread_.joinable(); }
    bool IsOwnThread() const override
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Before Run has entered its id, threadId_ matches no running thread, so the answer is
        // false.
        return threadId_ == std::this_thread::get_id();
    }
    void Join() override
    {
        // Taken without lock_, because Run needs that lock to reach its end. The server has to be
        // excluded or aborted first, or this waits for ever. The event is added afterwards, so
        // "join" in the journal means that the thread has ended.
        thread_.join();
        journal_.Add("join");
    }

    // As the socket engine does when it accepts a connection, and when it
    // closes one: a stop that waits for the last connection ends there.
    static void Accept(ServerPtr& server, ClientPtr client)
    {
        Lock guard(LockOf(*server));
        server->Clients.Add(client);
    }
    static void Close(ServerPtr& server, const ClientPtr& client)
    {
        // True only when this call removed the final connection while the server was Stopping. A
        // client that is not in the collection leaves it false, so closing the same one twice does
        // not raise Stopped again.
        bool last = false;
        {
            Lock guard(LockOf(*server));
            for (int i = 0; i < server->Clients.Count; ++i) {
                if (server->Clients[i] == client) {
                    server->Clients.RemoveAt(i);
                    last = server->Clients.Count == 0;
                    break;
                }
            }
            last = last && server->State == ServerStates::Stopping;
        }
        // Raised after the server's lock is released, so this function does not hold it while the
        // slots run.
        if (last)
            ChangeState(server, ServerStates::Stopped);
    }

    // Waits until the thread has reported and holds the server no more.
    void WaitSettled()
    {
        std::unique_lock<std::mutex> guard(lock_);
        woken_.wait(guard, [this] { return settled_; });
    }

    // Ends the thread whatever it serves; the fixture's clean-up.
    void Finish()
    {
        // Abort comes first, since the thread does not end while it serves a server. The join here
        // is not journaled, unlike the one in Join.
        Abort();
        if (thread_.joinable())
            thread_.join();
    }

    // The tests read these fields directly. The socket and the exclusive flag are written before
    // Started is raised, so they can be read once the server has reached that state.
    boost::shared_ptr<NetworkPerformanceMonitor> monitor_;
    int listeningSocket_ = -1;
    bool exclusive_ = false;

private:
    // Locks the server's own recursive mutex, not this daemon's lock_.
    typedef boost::unique_lock<boost::recursive_mutex> Lock;

    // `self` keeps the daemon alive until its thread ends.
    void Run([[maybe_unused]] boost::shared_ptr<FakeDaemon> self)
    {
        ServerPtr server;
        {
            std::lock_guard<std::mutex> guard(lock_);
            running_ = true;
            threadId_ = std::this_thread::get_id();
            // A strong reference for the time of the report; it is empty when the server has
            // already gone, and then neither branch runs.
            server = server_.lock();
            woken_.notify_all();
        }
        if (server && outcome_ == Outcome::Listen) {
            {
                Lock guard(LockOf(*server));
                // A real descriptor, so that the tests can ask the system whether the server has
                // closed it. From the next line on, closing it is the server's task; the fake does
                // not do it.
                listeningSocket_ = socket(AF_INET, SOCK_STREAM, 0);
                ListeningSocketOf(*server) = listeningSocket_;
                exclusive_ = ExclusiveOf(*server);
                // Port 4321 differs from the ports in the URLs, so a test can tell the address the
                // daemon reported from the one that was asked for.
                server->Address.reset(new Tallix::Address(T(u"127.0.0.1"), 4321, Tallix::Address::NslookupOnlyIfNeeded));
            }
            // The slots run on this thread, which the journal marks with "on daemon".
            ChangeState(server, ServerStates::Started);
        } else if (server) {
            {
                Lock guard(LockOf(*server));
                // Set before Stopped is raised, so whoever that state wakes finds the reason in
                // place.
                server->Exception = SocketExceptions::PortOccupied;
            }
            ChangeState(server, ServerStates::Stopped);
        }
        // Given up before settled_ is set. Otherwise this thread could hold the last reference,
        // and a test that resets its pointer would not destroy the server at that point.
        server.reset();
        std::unique_lock<std::mutex> guard(lock_);
        settled_ = true;
        woken_.notify_all();
        // Keeps the thread alive as long as it serves a server, even after a failed listen, where
        // nothing has excluded the server yet.
        woken_.wait(guard, [this] { return served_ == nullptr; });
    }

    Journal& journal_;
    const Outcome outcome_;
    mutable std::mutex lock_;
    std::condition_variable woken_;
    boost::weak_ptr<Server> server_;
    Server* served_ = nullptr;
    bool running_ = false;
    bool settled_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

// Puts the fake in place of the socket engine for one test and keeps the daemons it makes. The
// base class supplies a local listener for the tests that need an outgoing connection.
class ServerTest : public TallixTest::LocalListener
{
protected:
    void SetUp() override
    {
        LocalListener::SetUp();
        mainThread_ = std::this_thread::get_id();
        // The maker reads outcome_ when a daemon is made, so a test can change it between two
        // starts. The maker that was installed before is returned and kept for TearDown.
        previous_ = ServerDaemon::SetMaker([this](boost::shared_ptr<DaemonMarshaller>&) {
            boost::shared_ptr<FakeDaemon> daemon = boost::make_shared<FakeDaemon>(journal_, outcome_);
            daemons_.push_back(daemon);
            journal_.Add("make");
            return daemon;
        });
    }
    void TearDown() override
    {
        // Put back first, because the installed maker refers to this fixture.
        ServerDaemon::SetMaker(previous_);
        // Some tests leave a daemon that still serves its server; without this its thread would
        // wait on after the test.
        for (const boost::shared_ptr<FakeDaemon>& daemon : daemons_)
            daemon->Finish();
        daemons_.clear();
        // The outgoing connections' daemon ends by itself once they are gone.
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Server::Log::Start(nullptr, Server::Log::None);
        LocalListener::TearDown();
    }

    // A server whose state changes go into the journal, marked with the
    // thread that raised them when that is not the test's own.
    ServerPtr MakeServer()
    {
        // The first argument gives a direct marshaller: slots run on the thread that raises the
        // state, and that makes the mark in the journal meaningful.
        ServerPtr server = boost::make_shared<Server>(true, nullptr, nullptr);
        server->StateChanged.connect([this](ServerPtr& s) {
            std::string event = "state " + Utf8(ServerStates::ToString(s->State));
            if (std::this_thread::get_id() != mainThread_)
                event += " on daemon";
            journal_.Add(event);
        });
        return server;
    }

    // Starts and waits until the daemon reports the server Started.
    void StartListening(ServerPtr& server)
    {
        server->Start(T(u"http://127.0.0.1:25899/"), true);
        ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
        // Reaching Started is not enough: the daemon's thread may still hold its reference to the
        // server. Tests that reset their pointer need theirs to be the last.
        daemons_.back()->WaitSettled();
        // Drops the events of the start, so that a test sees only what it causes itself.
        journal_.Take();
    }

    // An outgoing connection to the listener, and the listener's end of it.
    ClientPtr Connected(int& peer)
    {
        ClientPtr client(new Client(true, nullptr, nullptr));
        client->Connect(UrlText());
        EXPECT_EQ(ClientStates::Connected, client->BlockUntil(ClientStates::Connected, 30));
        // The system completes the connection while it waits in the listener's queue, so the
        // client can be Connected before it is accepted here.
        peer = accept(listener_, nullptr, nullptr);
        EXPECT_GE(peer, 0);
        // A read that would wait for ever fails instead.
        timeval limit = {30, 0};
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        return client;
    }

    typedef std::vector<std::string> Events;

    Journal journal_;
    Outcome outcome_ = Outcome::Listen;
    std::vector<boost::shared_ptr<FakeDaemon>> daemons_;
    ServerDaemon::Maker previous_;
    std::thread::id mainThread_;
};

bool IsOpen(int descriptor)
{
    // Reading the descriptor's flags fails once it is closed. Numbers are used again by later
    // opens, so the answer is good just after the action under test.
    return fcntl(descriptor, F_GETFD) != -1;
}

TEST(Server, ConstructionKeepsBothPathsOnlyWithACertificate)
{
    struct Case {
        const char16_t* certificate;
        const char16_t* key;
        const char* wantCertificate;
        const char* wantKey;
    };
    // A key path counts only beside a certificate: with a null or an empty certificate, "key.pem"
    // is dropped and both paths stay empty. A certificate without a key is kept, since its file
    // may hold the key too.
    const Case cases[] = {
        {nullptr, u"key.pem", "", ""},
        {u"", u"key.pem", "", ""},
        {u"cert.pem", u"key.pem", "cert.pem", "key.pem"},
        {u"cert.pem", nullptr, "cert.pem", ""},
    };
    for (const Case& c : cases) {
        Server server(false, T(c.certificate), T(c.key));
        EXPECT_EQ(c.wantCertificate, Utf8(StringBuffer(server.CertificatePath)));
        EXPECT_EQ(c.wantKey, Utf8(StringBuffer(server.PrivateKeyPath)));
        EXPECT_EQ(ServerStates::Stopped, server.State);
        EXPECT_EQ(SocketExceptions::None, server.Exception);
        EXPECT_FALSE(server.Marshaller->Direct());
        EXPECT_FALSE(server.Url);
        EXPECT_FALSE(server.Address);
        EXPECT_EQ(0, server.Clients.Count);
    }
    EXPECT_TRUE(Server(true, nullptr, nullptr).Marshaller->Direct());
}

TEST_F(ServerTest, StartsThroughItsDaemonAndAbortsOnStop)
{
    ServerPtr server = MakeServer();
    server->Start(T(u"http://127.0.0.1:25899/"), true);
    // The wait can end before the daemon's slot has written its event, so the journal is asked for
    // that last event by name below.
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    // Starting on the caller's thread before the daemon exists; Started
    // from the daemon's thread.
    EXPECT_EQ((Events{"state Starting", "make", "include", "monitor", "start", "state Started on daemon"}),
              journal_.Take("state Started on daemon"));
    ASSERT_TRUE(server->Url);
    // Url keeps the port that was asked for; Address holds the one the daemon reported, here 4321.
    EXPECT_EQ(25899, server->Url->Port);
    EXPECT_EQ("127.0.0.1", Utf8(server->Url->Host));
    ASSERT_TRUE(server->Address);
    EXPECT_EQ(4321, server->Address->Port);
    const boost::shared_ptr<FakeDaemon> daemon = daemons_.at(0);
    EXPECT_TRUE(daemon->exclusive_);
    ASSERT_TRUE(IsOpen(daemon->listeningSocket_));

    // 5 joins what 1 and 4 do apart in later tests: the server leaves its daemon (forget socket,
    // exclude) and aborts it. No join follows; the fake's thread ends by itself once it serves
    // nothing.
    server->Stop(5);
    EXPECT_EQ((Events{"forget socket", "exclude", "state Stopping", "abort", "state Stopped"}), journal_.Take());
    EXPECT_EQ(ServerStates::Stopped, server->State);
    // The server closes the listening socket during the stop, not at its destruction.
    EXPECT_FALSE(IsOpen(daemon->listeningSocket_));

    // Stopping a stopped server changes nothing and raises nothing.
    server->Stop(7);
    EXPECT_TRUE(journal_.Take().empty());
}

TEST_F(ServerTest, RestartAbortsTheRunningServerFirst)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    // Start on a running server goes through the same events as Stop(5) before its own begin. It
    // then makes a second daemon instead of using the first again, and passes the new exclusive
    // flag to it.
    server->Start(T(u"http://127.0.0.1:25900/"), false);
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    EXPECT_EQ((Events{"forget socket", "exclude", "state Stopping", "abort", "state Stopped", "state Starting", "make",
                      "include", "monitor", "start", "state Started on daemon"}),
              journal_.Take("state Started on daemon"));
    ASSERT_EQ(2u, daemons_.size());
    EXPECT_FALSE(daemons_[1]->exclusive_);
    EXPECT_EQ(25900, server->Url->Port);
}

TEST_F(ServerTest, FailedListenReportsPortOccupied)
{
    outcome_ = Outcome::Fail;
    ServerPtr server = MakeServer();
    server->Start(T(u"http://127.0.0.1:25899/"), true);
    // Stopped ends the wait for Started.
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Started, 1e12));
    EXPECT_EQ(SocketExceptions::PortOccupied, server->Exception);
    EXPECT_EQ((Events{"state Starting", "make", "include", "monitor", "start", "state Stopped on daemon"}),
              journal_.Take("state Stopped on daemon"));

    // The daemon still serves the server, so its thread cannot end: no wait
    // joins it, and Stop finds nothing to do.
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 0.01));
    // The state is already Stopped, so this call does not even exclude the server from its daemon.
    server->Stop(5);
    EXPECT_TRUE(journal_.Take().empty());

    // A new start leaves that daemon before it makes the next one.
    outcome_ = Outcome::Listen;
    server->Start(T(u"http://127.0.0.1:25899/"), true);
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    // Just "exclude" comes before the new start: no socket was listening that the daemon had to
    // forget, and the state was Stopped, so no stop is raised either.
    EXPECT_EQ((Events{"exclude", "state Starting", "make", "include", "monitor", "start", "state Started on daemon"}),
              journal_.Take("state Started on daemon"));
    EXPECT_EQ(SocketExceptions::PortOccupied, server->Exception); // nothing resets it
}

TEST_F(ServerTest, OrderlyStopWaitsForTheLastConnection)
{
    ServerPtr server = MakeServer();
    // Writes the states into the log as well, where their order against the lines written by the
    // closing connection can be checked.
    server->StateChanged.connect([](ServerPtr& s) {
        Server::Log::Write(Server::Log::Information, ServerStates::ToString(s->State));
    });
    StartListening(server);
    int peer = -1;
    ClientPtr client = Connected(peer);
    // Puts the outgoing connection into the server's collection as if it had been accepted, which
    // gives the stop something to wait for.
    FakeDaemon::Accept(server, client);

    Server::Log::Start(T(u"test"), Server::Log::Information);
    testing::internal::CaptureStderr();
    server->Stop(3);
    // The connection is shut down before Stopping is raised. The text is compared whole, number
    // included, so a change to that log line has to be made here too.
    EXPECT_EQ("test: Information: shutdown: Client::Disconnect, __LINE__ = 323\n"
              "test: Information: Stopping\n",
              testing::internal::GetCapturedStderr());
    Server::Log::Start(nullptr, Server::Log::None);
    // Neither "abort" nor "state Stopped" is here yet: the server remains Stopping while its
    // collection holds a connection.
    EXPECT_EQ((Events{"forget socket", "exclude", "state Stopping"}), journal_.Take());
    EXPECT_EQ(ServerStates::Stopping, server->State);
    // The connection was shut down for sending: the peer reads its end.
    char byte = 0;
    // Zero is the end of the stream. Without the shutdown the read would run into its time limit
    // and give -1.
    EXPECT_EQ(0, recv(peer, &byte, 1, 0));
    close(peer);

    // Removes the last connection, which raises Stopped on the test's thread, hence no "on daemon"
    // below. The "join" comes from the wait that follows, as Close itself joins nothing.
    FakeDaemon::Close(server, client);
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 30));
    EXPECT_EQ((Events{"state Stopped", "join"}), journal_.Take());
    // The daemon is gone: nothing is left to join.
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 0.01));
    EXPECT_TRUE(journal_.Take().empty());
}

TEST_F(ServerTest, OrderlyStopWithoutConnectionsJoinsTheDaemon)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    // With no connection to wait for, the stop reaches Stopped and joins the daemon within the one
    // call; no BlockUntil is needed.
    server->Stop(1);
    EXPECT_EQ((Events{"forget socket", "exclude", "state Stopping", "state Stopped", "join"}), journal_.Take());
}

TEST_F(ServerTest, StopThatStaysInTheDaemonNeverWaitsForIt)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    const int listening = daemons_.at(0)->listeningSocket_;
    // Here the server does not leave its daemon: there is no "exclude", and the listening socket
    // stays open. The thread therefore cannot end, and a join in the wait below would hang.
    server->Stop(2);
    EXPECT_EQ((Events{"state Stopping", "state Stopped"}), journal_.Take());
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 0.01));
    EXPECT_TRUE(journal_.Take().empty());
    EXPECT_TRUE(IsOpen(listening));

    // Released, the server leaves the daemon and closes its socket.
    server.reset();
    EXPECT_EQ((Events{"forget socket", "exclude"}), journal_.Take());
    EXPECT_FALSE(IsOpen(listening));
}

TEST_F(ServerTest, DestroyingARunningServerStopsItSilently)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    // No state event is expected although the slot is still connected: the destructor leaves and
    // aborts the daemon without raising anything.
    server.reset();
    EXPECT_EQ((Events{"forget socket", "exclude", "abort"}), journal_.Take());
}

TEST_F(ServerTest, AbortTakesTheConnectionsOut)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    // These clients are not connected to anything; being in the collection is enough for this
    // test.
    ClientPtr first(new Client(true, nullptr, nullptr));
    ClientPtr second(new Client(true, nullptr, nullptr));
    FakeDaemon::Accept(server, first);
    FakeDaemon::Accept(server, second);
    server->Stop(5);
    EXPECT_EQ(0, server->Clients.Count);

    // So a later orderly stop does not wait for connections nobody serves.
    StartListening(server);
    // Reaches Stopped at once because the abort emptied the collection. Had the two clients stayed
    // in it, the server would remain Stopping with nobody to close them.
    server->Stop(3);
    EXPECT_EQ(ServerStates::Stopped, server->State);
    EXPECT_EQ((Events{"forget socket", "exclude", "state Stopping", "state Stopped", "join"}), journal_.Take());
}

TEST_F(ServerTest, AbortWithoutLeavingTheDaemonStillClosesTheSocket)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    const int listening = daemons_.at(0)->listeningSocket_;
    // Without "exclude" the thread still ends, because the fake's Abort takes the server away as
    // well.
    server->Stop(4);
    EXPECT_EQ((Events{"state Stopping", "abort", "state Stopped"}), journal_.Take());
    EXPECT_FALSE(IsOpen(listening));
}

TEST_F(ServerTest, UnownedServerThrowsBadWeakPtr)
{
    // On the stack no shared pointer owns the server, so it cannot hand its slots a reference to
    // itself. Start has entered Starting by the time it throws, while Stop throws with the state
    // unchanged. The empty journal shows that no daemon was made.
    Server server(true, nullptr, nullptr);
    EXPECT_THROW(server.Start(T(u"http://127.0.0.1:25899/"), true), boost::bad_weak_ptr);
    EXPECT_EQ(ServerStates::Starting, server.State);
    EXPECT_THROW(server.Stop(5), boost::bad_weak_ptr);
    EXPECT_EQ(ServerStates::Starting, server.State);
    EXPECT_TRUE(journal_.Take().empty());
}

TEST_F(ServerTest, SlotThatStopsTheStartKeepsItStopped)
{
    ServerPtr server = MakeServer();
// gcc 12 takes boost::function's copy of a lambda without captures for a
// read of uninitialised bytes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
    server->StateChanged.connect([](ServerPtr& s) {
        // Runs inside Start, before a daemon has been asked for. Start has to look at the state
        // again after the slots: the journal below has no "make", and the server stays Stopped.
        if (s->State == ServerStates::Starting)
            s->Stop(5);
    });
#pragma GCC diagnostic pop
    server->Start(T(u"http://127.0.0.1:25899/"), true);
    EXPECT_EQ(ServerStates::Stopped, server->State);
    EXPECT_EQ((Events{"state Starting", "state Stopping", "state Stopped"}), journal_.Take());
}

TEST_F(ServerTest, StopOnTheDaemonThreadLeavesTheJoinToTheOwner)
{
    ServerPtr server = MakeServer();
    server->StateChanged.connect([this](ServerPtr& s) {
        // This slot was connected after the journal's, so "state Started on daemon" is written
        // before the events of the stop.
        if (s->State == ServerStates::Started && std::this_thread::get_id() != mainThread_)
            s->Stop(1);
    });
    server->Start(T(u"http://127.0.0.1:25899/"), true);
    // Stop ran on the daemon's thread, which cannot join itself. The join is made by this wait, on
    // the thread of the test.
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, 30));
    EXPECT_EQ((Events{"state Starting", "make", "include", "monitor", "start", "state Started on daemon",
                      "forget socket", "exclude", "state Stopping on daemon", "state Stopped on daemon", "join"}),
              journal_.Take("join"));
}

TEST_F(ServerTest, MonitorIsMadeOnceAndHandedToEachStart)
{
    ServerPtr server = MakeServer();
    StartListening(server);
    // The first start hands over a null monitor, as none has been asked for yet.
    EXPECT_FALSE(daemons_.at(0)->monitor_);
    server->MonitorPerformance(T(u"first"));
    server->MonitorPerformance(T(u"second"));
    StartListening(server);
    // Each StartListening restarts the running server and makes a new daemon. Both get the same
    // monitor, so neither the second request nor the restart replaced it.
    StartListening(server);
    ASSERT_TRUE(daemons_.at(1)->monitor_);
    EXPECT_EQ(daemons_[1]->monitor_, daemons_.at(2)->monitor_);
}

TEST_F(ServerTest, CallbacksKeepOneSignalPerPath)
{
    ServerPtr server = MakeServer();
    int calls = 0;
    server->Callbacks[T(u"/a")].connect([&calls](ServerPtr&, ClientPtr&, boost::shared_ptr<Message>&) { ++calls; });
    ClientPtr client;
    boost::shared_ptr<Message> message;
    server->Callbacks[T(u"/a")](server, client, message);
    // Looking up a path that is not there yet adds a signal without slots, and calling that does
    // nothing. The count of 1 shows that the slot of "/a" is not reached through "/b".
    server->Callbacks[T(u"/b")](server, client, message);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0u, server->Callbacks[T(u"/b")].num_slots());
}

TEST(Server, WebSocketTextsNeedAConnectionWithWebSocketSupport)
{
    ServerPtr server = boost::make_shared<Server>(true, nullptr, nullptr);
    StringBuffer text(T(u"hello"));
    // Both a null connection and one that was never connected are answered with false.
    EXPECT_FALSE(server->WriteThroughWebSocket(ClientPtr(), 1, text));
    EXPECT_FALSE(server->WriteThroughWebSocket(ClientPtr(new Client(true, nullptr, nullptr)), 1, text));
}

TEST(Server, TheBuiltInMakerGivesTheSocketEngine)
{
    // An empty maker selects the built-in one. The maker is shared by the whole program, so the
    // old one is put back at the end.
    const ServerDaemon::Maker previous = ServerDaemon::SetMaker(ServerDaemon::Maker());
    ServerPtr server = boost::make_shared<Server>(true, nullptr, nullptr);
    server->Start(T(u"http://127.0.0.1:0/"), true);
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    ASSERT_TRUE(server->Address);
    EXPECT_NE(0, server->Address->Port);
    // A state already reached returns at once, however long the time-out.
    EXPECT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 1e12));
    server->Stop(5);
    EXPECT_EQ(ServerStates::Stopped, server->BlockUntil(ServerStates::Stopped, -1));
    ServerDaemon::SetMaker(previous);
}

TEST(ServerDaemon, BlockUntilEndsOnAnyAnswerButZero)
{
    boost::recursive_mutex mutex;
    std::condition_variable_any condition;
    // The function's answer steers the wait: 1 ends it with true, another number but zero ends it
    // with false, and zero goes on waiting. With the huge time-outs, these lines return soon only
    // if the answer is what ends the wait.
    EXPECT_TRUE(ServerDaemon::BlockUntil([] { return 1; }, 1e12, mutex, condition));
    EXPECT_FALSE(ServerDaemon::BlockUntil([] { return 2; }, 1e12, mutex, condition));
    EXPECT_FALSE(ServerDaemon::BlockUntil([] { return -1; }, 1e12, mutex, condition));
    // Zero with no time left: the wait gives up and reports false.
    EXPECT_FALSE(ServerDaemon::BlockUntil([] { return 0; }, 0, mutex, condition));

    int answer = 0;
    std::thread setter([&] {
        // The delay makes it likely that the wait has begun. If it has not, the first look at
        // `answer` already finds 1, and the test passes either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        {
            // The answer changes under the mutex handed to the wait, so the change cannot slip in
            // between the look at it and the falling asleep, where the notification would be lost.
            boost::unique_lock<boost::recursive_mutex> guard(mutex);
            answer = 1;
        }
        condition.notify_all();
    });
    EXPECT_TRUE(ServerDaemon::BlockUntil([&answer] { return answer; }, 1e12, mutex, condition));
    // The thread uses locals of this test by reference, so it has to end before they do.
    setter.join();
}

TEST_F(ServerTest, DisconnectWhileConnectingEndsTheAttempt)
{
    ClientPtr client(new Client(true, nullptr, nullptr));
    std::vector<ClientStates::Enumeration> seen;
    client->StateChanged.connect([&seen](ClientPtr& c) {
        seen.push_back(c->State);
        // Disconnects from inside Connect, while the attempt is being announced. The check keeps
        // the slot from doing it again when it is called for Disconnected.
        if (c->State == ClientStates::Connecting)
            c->Disconnect(false);
    });
    Server::Log::Start(T(u"test"), Server::Log::Information);
    testing::internal::CaptureStderr();
    client->Connect(UrlText());
    // An attempt that is still connecting is closed at once ("closesock"), not shut down for
    // sending as an established connection is in the orderly stop.
    EXPECT_EQ("test: Information: closesock: Client::Disconnect, __LINE__ = 351\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(ClientStates::Disconnected, client->State);
    EXPECT_EQ((std::vector<ClientStates::Enumeration>{ClientStates::Connecting, ClientStates::Disconnected}), seen);

    // Disconnected already: nothing more happens and nothing is written.
    testing::internal::CaptureStderr();
    client->Disconnect(true);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    // The disconnected client has let go of its slots, and with them of what they hold on to.
    EXPECT_EQ(0u, client->StateChanged.num_slots());
}

TEST(ClientCollection, AddsInOrderAndRemovesInRange)
{
    Client::Collection clients;
    ClientPtr a(new Client(true, nullptr, nullptr));
    ClientPtr b(new Client(true, nullptr, nullptr));
    clients.Add(a);
    // The same client twice: the collection does not look for duplicates, so the count becomes 3.
    clients.Add(a);
    clients.Add(b);
    EXPECT_EQ(3, clients.Count);
    // Count is one past the last index. This and -1 are ignored without an error, and the count
    // stays 3.
    clients.RemoveAt(clients.Count);
    clients.RemoveAt(-1);
    EXPECT_EQ(3, clients.Count);
    // Removes by position and not by value: of a, a, b the second a stays, and what follows moves
    // up by one.
    clients.RemoveAt(0);
    ASSERT_EQ(2, clients.Count);
    EXPECT_EQ(a, clients[0]);
    EXPECT_EQ(b, clients[1]);
}

} // namespace
