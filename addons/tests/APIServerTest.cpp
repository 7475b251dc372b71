#include "APIHandler.h"
#include "APIServer.h"
#include "FSSDKServer.h"
#include "HandlerFactory.h"
#include "WidgetHandler.h"
#include "WidgetRedirectHandler.h"
#include "annotationhelper.h"

#include "TallixTestDaemon.h"
#include "TallixTestFrames.h"
#include "TallixTestListener.h"
#include "TallixTestPeer.h"
#include "TallixTestText.h"

#include "message.h"
#include "server.h"
#include "serverdaemon.h"
#include "websocketsupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace TallixTest;

namespace {

// A handler under "/probe/.*" that records what reaches it.
class ProbeHandler : public CAPIHandler
{
public:
    ProbeHandler(const boost::shared_ptr<CAPIServer>& server, bool routes) : CAPIHandler(server), m_routes(routes) {}
    bool canRoute() override { return m_routes; }
    Tallix::StringBuffer Path() override { return Tallix::StringBuffer("/probe/.*"); }
    bool doRouteForMessage(boost::shared_ptr<Tallix::Message>& message, CRect&) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_requests;
        }
        if (Utf8(message->Url->Path).find("/throw") != std::string::npos)
            throw std::runtime_error("route failed");
        message->StatusCode = 200;
        return true;
    }

    bool doRouteForWebSocket(int channel, boost::shared_ptr<Tallix::WSData>& event, CRect&) override
    {
        std::function<void(int, int)> hook;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_events.emplace_back(event->Kind, channel);
            hook = m_hook;
        }
        if (hook)
            hook(event->Kind, channel);
        return true;
    }
    // Called with the kind and channel of each event routed here, on the
    // thread that routes it, before the server is done with the event.
    void OnEvent(const std::function<void(int, int)>& hook)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_hook = hook;
    }
    int Requests()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_requests;
    }
    std::vector<std::pair<int, int>> Events()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_events;
    }
    // Waits until `count` events have arrived.
    std::vector<std::pair<int, int>> WaitForEvents(size_t count)
    {
        for (int i = 0; i < 1000 && Events().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Events();
    }

private:
    bool m_routes;
    std::mutex m_lock;
    int m_requests = 0;
    std::vector<std::pair<int, int>> m_events;
    std::function<void(int, int)> m_hook;
};

// Whether an HTTP server answers on the port. A connection to a port that
// nobody listens on may connect to itself and read back what it sent, so
// only an HTTP answer counts.
bool Serves(int port)
{
    const int peer = RawConnect(port);
    if (peer < 0)
        return false;
    SendText(peer, "GET /crossdomain.xml HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    const std::string answer = ReadUntil(peer, "\r\n\r\n", 5);
    close(peer);
    return answer.compare(0, 9, "HTTP/1.1 ") == 0;
}

struct Reply {
    int status = 0;
    std::string head;
    std::string body;
    std::string Header(const std::string& name) const
    {
        const size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos)
            return "<missing>";
        const size_t from = at + name.size() + 4;
        return head.substr(from, head.find("\r\n", from) - from);
    }
};

class AddonServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server_.reset(new CAPIServer(0));
        ASSERT_TRUE(server_->Start());
        port_ = server_->GetPort();
        ASSERT_GT(port_, 0);
    }
    void TearDown() override
    {
        for (int s : peers_)
            close(s);
        server_->Stop();
    }

    std::string Own() const { return "127.0.0.1:" + std::to_string(port_); }

    boost::shared_ptr<ProbeHandler> AddProbe(bool routes)
    {
        boost::shared_ptr<ProbeHandler> probe(new ProbeHandler(server_, routes));
        HandlerFactory::Instance().AddHandler(Tallix::StringBuffer("1.0.0"), probe);
        return probe;
    }

    Reply Send(const std::string& method, const std::string& target, const std::string& extra = std::string())
    {
        return SendWithHost(method, target, Own(), extra);
    }
    Reply SendWithHost(const std::string& method, const std::string& target, const std::string& host,
                       const std::string& extra = std::string())
    {
        const int peer = RawConnect(port_);
        EXPECT_GE(peer, 0);
        Keep(peer);
        std::string request = method + " " + target + " HTTP/1.1\r\n";
        if (!host.empty())
            request += "Host: " + host + "\r\n";
        request += extra + "Content-Length: 0\r\n\r\n";
        SendText(peer, request);
        Reply reply;
        reply.head = ReadUntil(peer, "\r\n\r\n", 10, &reply.body);
        if (reply.head.size() > 12)
            reply.status = std::atoi(reply.head.substr(9, 3).c_str());
        const std::string length = reply.Header("Content-Length");
        ReadBytes(peer, reply.body, length == "<missing>" ? 0 : std::stoul(length));
        return reply;
    }

    // Asks for a WebSocket upgrade on the path; the status of the answer
    // (0 for none) and the socket.
    int Upgrade(const std::string& target, const std::string& origin, const std::string& host, int& peer)
    {
        peer = RawConnect(port_);
        Keep(peer);
        SendText(peer, "GET " + target + " HTTP/1.1\r\nHost: " + host +
                           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                           "Origin: " + origin + "\r\n\r\n");
        const std::string answer = ReadUntil(peer, "\r\n\r\n");
        return answer.size() > 12 ? std::atoi(answer.substr(9, 3).c_str()) : 0;
    }
    // Opens a WebSocket connection on the path with a key of ours; the
    // socket, or -1 when the upgrade was not answered with 101.
    int OpenWebSocket(const std::string& target)
    {
        int peer = -1;
        const std::string keyed = target + "?hostkey=" + server_->IssueHostKey("annotation.probe");
        return Upgrade(keyed, "http://" + Own(), Own(), peer) == 101 ? peer : -1;
    }

    // Sockets are closed at the end; callers may run on several threads.
    void Keep(int peer)
    {
        std::lock_guard<std::mutex> hold(peersLock_);
        peers_.push_back(peer);
    }

    boost::shared_ptr<CAPIServer> server_;
    int port_ = -1;
    std::mutex peersLock_;
    std::vector<int> peers_;
};

} // namespace

TEST_F(AddonServer, CrossDomainPolicyNamesLoopbackAndTheRealPort)
{
    const Reply policy = Send("GET", "/crossdomain.xml");
    EXPECT_EQ(200, policy.status);
    EXPECT_EQ("text/xml", policy.Header("Content-Type"));
    EXPECT_EQ(0u, policy.body.find("<?xml version=\"1.0\"?><!DOCTYPE cross-domain-policy SYSTEM "));
    EXPECT_NE(std::string::npos,
              policy.body.find("<cross-domain-policy>    <allow-access-from domain=\"127.0.0.1\" secure=\"false\" "
                               "to-ports=\"" + std::to_string(port_) + "\"/>"));
    EXPECT_EQ(std::string::npos, policy.body.find("domain=\"*\""));

    // Only GET answers the policy; nothing else takes the path.
    EXPECT_EQ(404, Send("POST", "/crossdomain.xml").status);
}

TEST_F(AddonServer, OptionsAnswersTheCorsHeadersForOurOriginOnly)
{
    const Reply options = Send("OPTIONS", "/1.0.0/object/abc/", "Origin: http://localhost:" + std::to_string(port_) + "\r\n");
    EXPECT_EQ(200, options.status);
    EXPECT_EQ("text/html", options.Header("Content-Type"));
    EXPECT_EQ("http://localhost:" + std::to_string(port_), options.Header("Access-Control-Allow-Origin"));
    EXPECT_EQ("POST, PUT, GET, OPTIONS, DELETE", options.Header("Access-Control-Allow-Methods"));
    EXPECT_EQ("1000", options.Header("Access-Control-Max-Age"));
    EXPECT_EQ("X-Requested-With, Content-Type, Accept", options.Header("Access-Control-Allow-Headers"));

    // Without an Origin of its own the answer names the server's origin.
    EXPECT_EQ("http://" + Own(), Send("OPTIONS", "/1.0.0/object/abc/").Header("Access-Control-Allow-Origin"));
}

TEST_F(AddonServer, RequestsThatNoRouteTakesEndAs404)
{
    for (const char* target : {"/object/abc/", "/2.0.0/object/abc/", "/1.0.0/unknown/", "/1.0.0/object/abc/",
                               "/1.0/object/abc/", "/"}) {
        SCOPED_TRACE(target);
        const Reply reply = Send("GET", target);
        EXPECT_EQ(404, reply.status);
        EXPECT_EQ("", reply.body);
    }
}

TEST_F(AddonServer, HandlerThatCannotRouteAnswers405ButOptions)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(false);
    for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(405, Send(method, "/1.0.0/probe/x").status);
    }
    const Reply options = Send("OPTIONS", "/1.0.0/probe/x");
    EXPECT_EQ(200, options.status);
    EXPECT_EQ("http://" + Own(), options.Header("Access-Control-Allow-Origin"));
    EXPECT_EQ(0, probe->Requests());
}

TEST_F(AddonServer, RouteAnswersAsPlainTextForOurOrigin)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(true);
    const Reply reply = Send("POST", "/1.0.0/probe/x?a=1", "Origin: http://" + Own() + "\r\n");
    EXPECT_EQ(200, reply.status);
    EXPECT_EQ("text/plain", reply.Header("Content-Type"));
    EXPECT_EQ("http://" + Own(), reply.Header("Access-Control-Allow-Origin"));
    EXPECT_EQ(1, probe->Requests());
}

TEST_F(AddonServer, RequestsNamingAnotherHostOrOriginAreRefused)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(true);
    const std::string port = std::to_string(port_);
    struct Case {
        std::string host;
        std::string origin;
        int status;
    };
    const Case cases[] = {
        {"evil.example:" + port, "", 403},          // a rebound name
        {"127.0.0.1:1", "", 403},                   // another port
        {Own(), "http://evil.example", 403},        // another site's page
        {Own(), "null", 403},                       // a file or sandboxed page
        {Own(), "https://127.0.0.1:" + port, 403},  // another scheme
        {"localhost:" + port, "http://LOCALHOST:" + port, 200},
        {Own(), "", 200},
        {"", "", 200},  // not a browser: nothing to rebind
    };
    int accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " / " + c.origin);
        const Reply reply =
            SendWithHost("GET", "/1.0.0/probe/x", c.host, c.origin.empty() ? "" : "Origin: " + c.origin + "\r\n");
        EXPECT_EQ(c.status, reply.status);
        accepted += c.status == 200;
        EXPECT_EQ(accepted, probe->Requests());
    }
    // The policy is refused to other hosts as well.
    EXPECT_EQ(403, SendWithHost("GET", "/crossdomain.xml", "evil.example:" + port).status);
}

TEST_F(AddonServer, WebSocketsGetChannelIdsInOrderNeverReused)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(true);
    // A connection on a path no handler serves gets no channel: its events
    // reach nothing.
    const int stray = OpenWebSocket("/1.0.0/nothing/here/");
    ASSERT_GE(stray, 0);
    SendText(stray, Frame(TextFrame, "dropped"));

    const int first = OpenWebSocket("/1.0.0/probe/a/");
    const int second = OpenWebSocket("/1.0.0/probe/b/");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    std::vector<std::pair<int, int>> events = probe->WaitForEvents(2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(std::make_pair(int(Tallix::WSData::Opened), 1), events[0]);
    EXPECT_EQ(std::make_pair(int(Tallix::WSData::Opened), 2), events[1]);

    server_->sendMessageThroughWebSocket(2, Tallix::StringBuffer("to the second"));
    std::string bytes;
    ReadBytes(second, bytes, 2 + std::string("to the second").size());
    const ParsedFrame frame = TakeFrame(bytes);
    EXPECT_EQ(TextFrame, frame.opcode);
    EXPECT_EQ("to the second", frame.payload);

    SendText(first, Frame(CloseFrame, std::string("\x03\xe8", 2)));
    events = probe->WaitForEvents(3);
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ(std::make_pair(int(Tallix::WSData::Closed), 1), events[2]);

    // A closed channel's number is not given again, and pushing to it sends
    // nothing and does not fail.
    server_->sendMessageThroughWebSocket(1, Tallix::StringBuffer("gone"));
    const int third = OpenWebSocket("/1.0.0/probe/c/");
    ASSERT_GE(third, 0);
    events = probe->WaitForEvents(4);
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(std::make_pair(int(Tallix::WSData::Opened), 3), events[3]);
}

namespace {

// The texts of the next `count` frames the socket is sent; fewer when it
// stays silent.
std::vector<std::string> NextTexts(int socket, size_t count)
{
    std::vector<std::string> texts;
    std::string bytes;
    while (texts.size() < count) {
        const ParsedFrame frame = TakeFrame(bytes);
        if (frame.opcode != -1) {
            texts.push_back(frame.opcode == TextFrame ? frame.payload : "<frame " + std::to_string(frame.opcode) + ">");
            continue;
        }
        const size_t before = bytes.size();
        ReadBytes(socket, bytes, before + 1);
        if (bytes.size() == before)
            break;
    }
    return texts;
}

} // namespace

// A text for several channels goes to each of them that is open, past one
// that the table does not know and past one whose connection is closing
// while the table still names it.
TEST_F(AddonServer, ATextForSeveralChannelsReachesTheLaterOnesPastAMissingOrClosingOne)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(true);
    const int first = OpenWebSocket("/1.0.0/probe/a/");
    const int second = OpenWebSocket("/1.0.0/probe/b/");
    const int third = OpenWebSocket("/1.0.0/probe/c/");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_GE(third, 0);
    ASSERT_EQ(3u, probe->WaitForEvents(3).size());

    server_->sendMessageToChannels({1, 99, 3}, Tallix::StringBuffer("past a missing one"));
    // Sent while the second channel's close is being handled, before the
    // table lets go of it.
    const boost::shared_ptr<CAPIServer> server = server_;
    const auto pushed = std::make_shared<std::atomic<bool>>(false);
    probe->OnEvent([server, pushed](int kind, int channel) {
        if (kind != Tallix::WSData::Closed || channel != 2)
            return;
        server->sendMessageToChannels({1, 2, 3}, Tallix::StringBuffer("past a closing one"));
        *pushed = true;
    });
    SendText(second, Frame(CloseFrame, std::string("\x03\xe8", 2)));
    for (int i = 0; i < 3000 && !*pushed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    probe->OnEvent(nullptr);
    ASSERT_TRUE(*pushed) << "the second channel's close never reached the route";

    const std::vector<std::string> both = {"past a missing one", "past a closing one"};
    EXPECT_EQ(both, NextTexts(first, 2));
    EXPECT_EQ(both, NextTexts(third, 2));
    // The second was sent nothing but the answer to its close.
    EXPECT_EQ(std::vector<std::string>{"<frame 8>"}, NextTexts(second, 1));
}

TEST_F(AddonServer, WebSocketUpgradesOfOtherPagesOrWithoutAKeyAreRefusedBeforeTheSwitch)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(true);
    const std::string key = "?hostkey=" + server_->IssueHostKey("annotation.probe");
    const std::string own = "http://" + Own();
    struct Case {
        const char* name;
        std::string target;
        std::string origin;
        std::string host;
    };
    const Case cases[] = {
        {"another site's page", "/1.0.0/probe/a/" + key, "http://evil.example", Own()},
        {"a rebound name", "/1.0.0/probe/a/" + key, own, "evil.example:" + std::to_string(port_)},
        {"no key", "/1.0.0/probe/a/", own, Own()},
        {"a key we never issued", "/1.0.0/probe/a/?hostkey=0123456789abcdef0123456789abcdef", own, Own()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int peer = -1;
        EXPECT_EQ(403, Upgrade(c.target, c.origin, c.host, peer));
        // Nothing switched: the connection ends after the refusal.
        EXPECT_TRUE(ClosesWithin(peer));
    }
    EXPECT_TRUE(probe->Events().empty());
    // Ours, with the key, switches.
    int peer = -1;
    EXPECT_EQ(101, Upgrade("/1.0.0/probe/a/" + key, own, Own(), peer));
    EXPECT_EQ(1u, probe->WaitForEvents(1).size());
}

TEST_F(AddonServer, FailingRouteAnswers500AndTheServerGoesOn)
{
    const boost::shared_ptr<ProbeHandler> probe = AddProbe(true);
    const Reply failed = Send("GET", "/1.0.0/probe/throw");
    EXPECT_EQ(500, failed.status);
    EXPECT_EQ("Internal error", failed.body);
    EXPECT_EQ(200, Send("GET", "/1.0.0/probe/fine").status);
}

TEST_F(AddonServer, StoppedServerTakesNoConnectionsAndANewOneServes)
{
    server_->Stop();
    EXPECT_FALSE(Serves(port_));
    server_.reset(new CAPIServer(0));
    ASSERT_TRUE(server_->Start());
    port_ = server_->GetPort();
    EXPECT_EQ(200, Send("GET", "/crossdomain.xml").status);
}

class AddonServerPort : public LocalListener
{
};

TEST_F(AddonServerPort, TakenPortFallsBackToOneTheSystemChooses)
{
    const boost::shared_ptr<CAPIServer> server(new CAPIServer(port_));
    EXPECT_EQ(-1, server->GetPort());
    EXPECT_TRUE(server->Start());
    EXPECT_GT(server->GetPort(), 0);
    EXPECT_NE(port_, server->GetPort());
    server->Stop();
}

TEST(FSSDKServer, StartsStopsAndReportsItsPort)
{
    FSSDK::Server::ResetForTesting();
    EXPECT_FALSE(FSSDK::Server::IsStarted());
    EXPECT_EQ(-1, FSSDK::Server::GetPort());

    FSSDK::Server::SetFirstPortForTesting(0);
    ASSERT_TRUE(FSSDK::Server::Start());
    const int first = FSSDK::Server::GetPort();
    EXPECT_GT(first, 0);
    // A second start replaces the server; the first one no longer listens.
    ASSERT_TRUE(FSSDK::Server::Start());
    EXPECT_GT(FSSDK::Server::GetPort(), 0);
    EXPECT_FALSE(Serves(first));
    EXPECT_TRUE(Serves(FSSDK::Server::GetPort()));

    FSSDK::Server::Stop();
    EXPECT_FALSE(Serves(FSSDK::Server::GetPort()));
    FSSDK::Server::ResetForTesting();
    EXPECT_EQ(-1, FSSDK::Server::GetPort());
    FSSDK::Server::SetFirstPortForTesting(CAPIServer::DefaultPort);
}

namespace {

// A daemon that cannot listen: the start ends as Stopped with the given
// reason, as the socket engine reports an unusable address.
class FailingDaemon : public TallixTestDaemon
{
public:
    explicit FailingDaemon(Tallix::SocketExceptions::Enumeration reason) : m_reason(reason) {}
    void Start() override
    {
        boost::shared_ptr<Tallix::Server> server = m_server;
        {
            boost::unique_lock<boost::recursive_mutex> hold(LockOf(*server));
            server->Exception = m_reason;
        }
        ChangeState(server, Tallix::ServerStates::Stopped);
    }

private:
    Tallix::SocketExceptions::Enumeration m_reason;
};

} // namespace

TEST(AddonServerStart, EveryFailedStartAnswersFalse)
{
    // Not only an occupied port: any end of the start wakes it.
    for (const auto reason : {Tallix::SocketExceptions::PortOccupied, Tallix::SocketExceptions::HostNotFound,
                              Tallix::SocketExceptions::Unknown}) {
        SCOPED_TRACE(reason);
        const Tallix::ServerDaemon::Maker previous = Tallix::ServerDaemon::SetMaker(
            [reason](boost::shared_ptr<Tallix::DaemonMarshaller>&) -> boost::shared_ptr<Tallix::ServerDaemon> {
                return boost::shared_ptr<Tallix::ServerDaemon>(new FailingDaemon(reason));
            });
        const boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
        EXPECT_FALSE(server->Start());
        EXPECT_EQ(-1, server->GetPort());
        server->Stop();
        Tallix::ServerDaemon::SetMaker(previous);
    }
}

namespace {

// A daemon that reports the end of its start only when the test says so.
class HeldDaemon : public TallixTestDaemon
{
public:
    void Start() override { m_asked = true; }

    bool asked() const { return m_asked; }
    void Report(Tallix::ServerStates::Enumeration state)
    {
        boost::shared_ptr<Tallix::Server> server = m_server;
        if (state == Tallix::ServerStates::Stopped) {
            boost::unique_lock<boost::recursive_mutex> hold(LockOf(*server));
            server->Exception = Tallix::SocketExceptions::PortOccupied;
        }
        ChangeState(server, state);
    }

private:
    std::atomic<bool> m_asked{false};
};

} // namespace

// The window begins the start and builds on while the daemon comes up: the
// begin must not wait for the daemon's report (a begin that waited would sit
// out the whole start time-out here and find no report), and the finish
// answers what the daemon reported, whether before or while it waits.
TEST(AddonServerStart, ABegunStartReturnsAtOnceAndItsFinishAnswersTheDaemonsReport)
{
    struct Case {
        const char* name;
        Tallix::ServerStates::Enumeration reported;
        bool reportWhileFinishing;
        bool listens;
    };
    const Case cases[] = {
        {"started, reported before the finish", Tallix::ServerStates::Started, false, true},
        {"started, reported while finishing", Tallix::ServerStates::Started, true, true},
        {"failed, reported before the finish", Tallix::ServerStates::Stopped, false, false},
        {"failed, reported while finishing", Tallix::ServerStates::Stopped, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const boost::shared_ptr<HeldDaemon> daemon(new HeldDaemon);
        const Tallix::ServerDaemon::Maker previous = Tallix::ServerDaemon::SetMaker(
            [daemon](boost::shared_ptr<Tallix::DaemonMarshaller>&) -> boost::shared_ptr<Tallix::ServerDaemon> {
                return daemon;
            });
        const boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
        ASSERT_TRUE(server->BeginStart());
        EXPECT_TRUE(daemon->asked());
        std::thread reporter;
        if (c.reportWhileFinishing)
            reporter = std::thread([&] { daemon->Report(c.reported); });
        else
            daemon->Report(c.reported);
        EXPECT_EQ(c.listens, server->FinishStart());
        if (reporter.joinable())
            reporter.join();
        server->Stop();
        Tallix::ServerDaemon::SetMaker(previous);
    }
}

TEST(AddonServerStart, AFinishWithNoStartBegunAnswersAtOnce)
{
    const boost::shared_ptr<HeldDaemon> daemon(new HeldDaemon);
    const Tallix::ServerDaemon::Maker previous = Tallix::ServerDaemon::SetMaker(
        [daemon](boost::shared_ptr<Tallix::DaemonMarshaller>&) -> boost::shared_ptr<Tallix::ServerDaemon> {
            return daemon;
        });
    const boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    EXPECT_FALSE(server->FinishStart());
    EXPECT_FALSE(daemon->asked());
    Tallix::ServerDaemon::SetMaker(previous);

    FSSDK::Server::ResetForTesting();
    EXPECT_FALSE(FSSDK::Server::FinishStart());
}

TEST(FSSDKServer, ABegunStartIsTheServerAtOnceAndListensOnceFinished)
{
    FSSDK::Server::ResetForTesting();
    FSSDK::Server::SetFirstPortForTesting(0);
    FSSDK::Server::BeginStart();
    EXPECT_TRUE(FSSDK::Server::IsStarted());
    ASSERT_TRUE(FSSDK::Server::FinishStart());
    EXPECT_GT(FSSDK::Server::GetPort(), 0);
    EXPECT_TRUE(Serves(FSSDK::Server::GetPort()));
    // The finish of a start already ended answers the same again.
    EXPECT_TRUE(FSSDK::Server::FinishStart());
    FSSDK::Server::ResetForTesting();
    FSSDK::Server::SetFirstPortForTesting(CAPIServer::DefaultPort);
}

// Run on its own under a CTest resource lock (addons/CMakeLists.txt), since
// it needs the well-known port.
TEST(AddonServerDefaultPort, DISABLED_ListensOn25899WhenItIsFree)
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(CAPIServer::DefaultPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (!free)
        GTEST_SKIP() << "another program holds the port";
    FSSDK::Server::ResetForTesting();
    FSSDK::Server::SetFirstPortForTesting(CAPIServer::DefaultPort);
    ASSERT_TRUE(FSSDK::Server::Start());
    EXPECT_EQ(25899, FSSDK::Server::GetPort());
    EXPECT_TRUE(Serves(25899));
    FSSDK::Server::ResetForTesting();
}

TEST_F(AddonServer, WidgetFilesAreServedBeforeTheRoutesWithTheOwnOrigin)
{
    const boost::shared_ptr<CWidgetHandler> widgets = server_->GetWidgetHandler();
    ASSERT_TRUE(widgets);
    QTemporaryDir folder;
    std::ofstream(folder.path().toStdString() + "/index.html", std::ios::binary) << "<p>clock</p>";
    widgets->RememberWidgetFolder(L"annotation.abc", CAtlString(folder.path().toStdString().c_str()));
    const Reply page = Send("GET", "/widget/annotation.abc/index.html");
    EXPECT_EQ(200, page.status);
    EXPECT_EQ("text/html", page.Header("Content-Type"));
    EXPECT_EQ("http://" + Own(), page.Header("Access-Control-Allow-Origin"));
    EXPECT_EQ("<p>clock</p>", page.body);
    EXPECT_EQ(404, Send("GET", "/widget/annotation.abc/other.html").status);
    // The page of another site gets nothing, not even a file.
    EXPECT_EQ(403, Send("GET", "/widget/annotation.abc/index.html", "Origin: http://example.org\r\n").status);
    // The route layer finds the widget's own folder for its host id.
    EXPECT_TRUE(server_->GetHostFolder("annotation.abc", false).IsEqualPath(
        COrvelDirectoryPath(CAtlString(folder.path().toStdString().c_str()))));
    EXPECT_TRUE(server_->GetHostFolder("annotation.other", false).IsEmptyPath());
    // The widget objects reach this handler now.
    EXPECT_EQ(widgets.get(), CAnnotationManipulator::GetWidgetRedirectHandler()->GetRedirectHandler());
}
