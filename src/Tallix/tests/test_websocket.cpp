#include "client.h"
#include "daemon.h"
#include "server.h"
#include "websocketsupport.h"
#include "websockettextframe.h"
#include "TallixTestFrames.h"
#include "TallixTestPeer.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Tallix;
using namespace TallixTest;

namespace {

typedef boost::shared_ptr<WSData> WSDataPtr;
typedef std::vector<WSDataPtr> Events;

std::string Describe(const Events& events)
{
    std::string out;
    for (const WSDataPtr& e : events) {
        if (!out.empty())
            out += " | ";
        out += std::to_string(e->Kind) + " " + std::to_string(e->Channel) + " " + Utf8(e->Url) + " [" +
               Utf8(e->Data) + "]";
    }
    return out;
}

// A support over one end of a socket pair; the test is the browser at the
// other end.
class WebSocketPair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends_));
        fcntl(ends_[0], F_SETFL, O_NONBLOCK);
        support_.reset(new WebSocketSupport(0, ends_[0]));
    }
    void TearDown() override
    {
        support_.reset();
        close(ends_[0]);
        close(ends_[1]);
    }
    WebSocketSupport::Offer Offer(const std::string& bytes, Events& events, int* consumed = nullptr)
    {
        int taken = -1;
        const WebSocketSupport::Offer offer = support_->Upgrade(
            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), taken, events);
        if (consumed)
            *consumed = taken;
        return offer;
    }
    // Upgrades and reads the answer.
    void Open(const std::string& target = "/events/ab12/")
    {
        Events events;
        ASSERT_EQ(WebSocketSupport::Taken, Offer(UpgradeRequest(target), events));
        const std::string answer = ReadUntil(ends_[1], "\r\n\r\n", 5, &pending_);
        ASSERT_EQ(0u, answer.find("HTTP/1.1 101 Switching Protocols\r\n")) << answer;
    }
    Events Feed(const std::string& bytes)
    {
        Events events;
        EXPECT_TRUE(support_->readWebSocket(events, ends_[0], bytes.data(), static_cast<int>(bytes.size())));
        return events;
    }
    // The next frame the support sent.
    ParsedFrame NextFrame()
    {
        for (int i = 0; i < 50; ++i) {
            ParsedFrame frame = TakeFrame(pending_);
            if (frame.opcode >= 0)
                return frame;
            const std::string more = ReadUntil(ends_[1], std::string(), 0.1);
            pending_ += more;
        }
        return ParsedFrame();
    }

    int ends_[2] = {-1, -1};
    boost::shared_ptr<WebSocketSupport> support_;
    std::string pending_;
};

} // namespace

TEST_F(WebSocketPair, UpgradeOpensChannelOne)
{
    Events events;
    int consumed = 0;
    const std::string request = UpgradeRequest("/events/ab12/");
    ASSERT_EQ(WebSocketSupport::Taken, Offer(request, events, &consumed));
    EXPECT_EQ(static_cast<int>(request.size()), consumed);
    EXPECT_EQ("5 1 /events/ab12/ []", Describe(events));
    EXPECT_EQ("http://127.0.0.1:8080", Utf8(events[0]->Origin));
    EXPECT_EQ("127.0.0.1:8080", Utf8(events[0]->Host));
    const std::map<int, StringBuffer> channels = support_->getChannels();
    ASSERT_EQ(1u, channels.size());
    EXPECT_EQ("/events/ab12/", Utf8(channels.at(1)));
    EXPECT_TRUE(support_->IsUpgraded());
    // The key of RFC 6455's own example.
    EXPECT_EQ("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
              ReadUntil(ends_[1], "\r\n\r\n", 5));
}

TEST_F(WebSocketPair, WhatIsNoUpgrade)
{
    const std::string key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        WebSocketSupport::Offer offer;
    };
    const Case cases[] = {
        {"plain request", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", WebSocketSupport::NotWebSocket},
        {"another method", "POST / HTTP/1.1\r\nUpgrade: websocket\r\n\r\n", WebSocketSupport::NotWebSocket},
        {"part of a method", "GE", WebSocketSupport::NeedMore},
        {"head not complete", "GET /x HTTP/1.1\r\nUpgrade: web", WebSocketSupport::NeedMore},
        {"head too long", "GET /x HTTP/1.1\r\nX: " + std::string(9000, 'x'), WebSocketSupport::NotWebSocket},
        {"old version", "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + key +
                            "Sec-WebSocket-Version: 8\r\n\r\n",
         WebSocketSupport::NotWebSocket},
        {"no key", "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n\r\n",
         WebSocketSupport::NotWebSocket},
        {"short key", "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: abcd\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n",
         WebSocketSupport::NotWebSocket},
        {"no upgrade in Connection", "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive\r\n" + key +
                                         "Sec-WebSocket-Version: 13\r\n\r\n",
         WebSocketSupport::NotWebSocket},
        {"HTTP/1.0", "GET / HTTP/1.0\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + key +
                         "Sec-WebSocket-Version: 13\r\n\r\n",
         WebSocketSupport::NotWebSocket},
    };
    for (const Case& c : cases) {
        Events events;
        EXPECT_EQ(c.offer, Offer(c.bytes, events)) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
        EXPECT_FALSE(support_->IsUpgraded()) << c.name;
    }
    // Names and tokens in any case, among other tokens.
    Events events;
    EXPECT_EQ(WebSocketSupport::Taken,
              Offer("GET /w HTTP/1.1\r\nupgrade: WebSocket\r\nconnection: keep-alive, Upgrade\r\n"
                    "sec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\nsec-websocket-version: 13\r\n\r\n",
                    events));
    // Frames are read only once upgraded.
    WebSocketPair::TearDown();
    WebSocketPair::SetUp();
    Events none;
    EXPECT_FALSE(support_->readWebSocket(none, ends_[0], "x", 1));
}

TEST_F(WebSocketPair, EveryTextMessageIsOneEvent)
{
    Open();
    // Two in one chunk, a longer then a shorter one.
    EXPECT_EQ("7 1 /events/ab12/ [longer text] | 7 1 /events/ab12/ [short]",
              Describe(Feed(Frame(TextFrame, "longer text") + Frame(TextFrame, "short"))));
    // A frame in two pieces, a message in two fragments, UTF-8 text.
    const std::string split = Frame(TextFrame, "split");
    EXPECT_TRUE(Feed(split.substr(0, 4)).empty());
    EXPECT_EQ("7 1 /events/ab12/ [split]", Describe(Feed(split.substr(4))));
    EXPECT_EQ("7 1 /events/ab12/ [h\xC3\xA9llo]",
              Describe(Feed(Frame(TextFrame, "h\xC3\xA9", true, false) + Frame(0, "llo"))));
    // Binary messages and pings make no event; the ping is answered.
    EXPECT_TRUE(Feed(Frame(BinaryFrame, "\x01\x02") + Frame(PingFrame, "p")).empty());
    const ParsedFrame pong = NextFrame();
    EXPECT_EQ(PongFrame, pong.opcode);
    EXPECT_EQ("p", pong.payload);
}

TEST_F(WebSocketPair, UpgradeAndFramesInOneChunk)
{
    Events events;
    ASSERT_EQ(WebSocketSupport::Taken, Offer(UpgradeRequest("/x") + Frame(TextFrame, "early"), events));
    EXPECT_EQ("5 1 /x [] | 7 1 /x [early]", Describe(events));
}

TEST_F(WebSocketPair, TextsGoOutAsFrames)
{
    Open();
    StringBuffer text(UTF8to16("caf\xC3\xA9", 0, 5));
    EXPECT_TRUE(support_->writeWebSocket(1, text));
    const ParsedFrame frame = NextFrame();
    EXPECT_EQ(TextFrame, frame.opcode);
    EXPECT_EQ("caf\xC3\xA9", frame.payload);
    EXPECT_FALSE(support_->writeWebSocket(2, text));
}

// Over a packet socket every write arrives as one packet: a frame whose
// head went out alone would wait for the peer's delayed acknowledgement
// before its payload could follow.
TEST(WebSocketWrites, EachFrameGoesOutInOneWrite)
{
    int ends[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends));
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    {
        WebSocketSupport support(0, ends[0]);
        Events events;
        int consumed = 0;
        const std::string request = UpgradeRequest("/events/ab12/");
        ASSERT_EQ(WebSocketSupport::Taken,
                  support.Upgrade(reinterpret_cast<const unsigned char*>(request.data()),
                                  static_cast<int>(request.size()), consumed, events));
        char packet[65536];
        const ssize_t answer = recv(ends[1], packet, sizeof packet, 0);
        ASSERT_GT(answer, 0);
        EXPECT_EQ(0, std::string(packet, static_cast<size_t>(answer)).find("HTTP/1.1 101 "));
        for (const size_t length : {size_t(5), size_t(100), size_t(300), size_t(70000)}) {
            StringBuffer text(std::string(length, 't').c_str());
            ASSERT_TRUE(support.writeWebSocket(1, text));
            std::string frame(length + 16, '\0');
            const ssize_t got = recv(ends[1], &frame[0], frame.size(), 0);
            ASSERT_GT(got, 0) << length;
            frame.resize(static_cast<size_t>(got));
            const ParsedFrame parsed = TakeFrame(frame);
            EXPECT_EQ(TextFrame, parsed.opcode) << length;
            EXPECT_EQ(length, parsed.payload.size()) << length;
        }
    }
    close(ends[0]);
    close(ends[1]);
}

// A text is framed once and may go straight to the socket, but only when
// nothing waits before it: frames written while the socket takes nothing
// follow, in order, and those the library framed are byte for byte the
// frames built once (the lengths cross each size of length field).
TEST(WebSocketWrites, FramesWrittenWhileTheSocketIsFullFollowWhatWaitsInOrder)
{
    std::string wire;
    bool full = false;
    // Made after what its sender writes to: its close at the end still goes there.
    WebSocketSupport support(0, -1);
    support.SetSender([&](const unsigned char* bytes, size_t length) -> long {
        if (full) {
            errno = EAGAIN;
            return -1;
        }
        wire.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<long>(length);
    });
    Events events;
    int consumed = 0;
    const std::string request = UpgradeRequest("/events/ab12/");
    ASSERT_EQ(WebSocketSupport::Taken, support.Upgrade(reinterpret_cast<const unsigned char*>(request.data()),
                                                       static_cast<int>(request.size()), consumed, events));
    ASSERT_EQ(0u, wire.find("HTTP/1.1 101 "));
    wire.clear();

    std::string expected;
    full = true;
    for (const size_t length : {size_t(5), size_t(125), size_t(126), size_t(65535), size_t(65536), size_t(0)}) {
        StringBuffer text(std::string(length, static_cast<char>('a' + length % 26)).c_str());
        EXPECT_TRUE(support.writeWebSocket(1, text)) << length;
        expected += WebSocketTextFrame(text).Bytes();
    }
    EXPECT_EQ("", wire);
    EXPECT_TRUE(support.WantsWrite());
    full = false;
    EXPECT_TRUE(support.Flush());
    StringBuffer last(UTF8to16("caf\xC3\xA9", 0, 5));
    EXPECT_TRUE(support.writeWebSocket(1, last));
    expected += "\x81\x05"
                "caf\xC3\xA9";
    EXPECT_EQ(expected.size(), wire.size());
    EXPECT_TRUE(expected == wire) << "the frames differ or are out of order";
    EXPECT_FALSE(support.WantsWrite());
}

TEST_F(WebSocketPair, ACloseFrameClosesTheChannel)
{
    Open();
    EXPECT_EQ("6 1 /events/ab12/ []", Describe(Feed(Frame(CloseFrame, std::string("\x03\xe8", 2)))));
    EXPECT_TRUE(support_->getChannels().empty());
    StringBuffer text("late");
    EXPECT_FALSE(support_->writeWebSocket(1, text));
    const ParsedFrame reply = NextFrame();
    EXPECT_EQ(CloseFrame, reply.opcode);
    EXPECT_TRUE(support_->Finished());
}

TEST_F(WebSocketPair, BrokenAndOversizedFramesAreRefused)
{
    struct Case {
        const char* name;
        std::string frame;
        int code; // of the close frame sent back; 0: the channel just fails
    };
    const Case cases[] = {
        {"unmasked", Frame(TextFrame, "plain", false), 1002},
        {"reserved opcode", Frame(3, "x"), 1002},
        {"too large", Frame(TextFrame, "abc", true, true, 2 * 1024 * 1024), 1009},
        {"fragmented ping", Frame(PingFrame, "p", true, false), 0},
    };
    for (const Case& c : cases) {
        WebSocketPair::TearDown();
        WebSocketPair::SetUp();
        pending_.clear();
        Open();
        EXPECT_TRUE(Feed(c.frame).empty()) << c.name;
        // Either way the connection may close now.
        EXPECT_TRUE(support_->Finished()) << c.name;
        if (!c.code)
            continue;
        const ParsedFrame reply = NextFrame();
        EXPECT_EQ(CloseFrame, reply.opcode) << c.name;
        EXPECT_EQ(c.code, CloseCode(reply)) << c.name;
    }
}

TEST_F(WebSocketPair, DestroyingSaysGoingAwayAndLeavesTheSocket)
{
    Open();
    support_.reset();
    const ParsedFrame reply = NextFrame();
    EXPECT_EQ(CloseFrame, reply.opcode);
    EXPECT_EQ(1001, CloseCode(reply));
    EXPECT_NE(-1, fcntl(ends_[0], F_GETFD));
}

// The same through a server and its daemon.
class WebSocketServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server_ = boost::make_shared<Server>(true, nullptr, nullptr);
        server_->WSDataReceived.connect(
            [this](boost::shared_ptr<Server>&, boost::shared_ptr<Client>& client, WSDataPtr& data) {
                std::lock_guard<std::mutex> guard(lock_);
                events_.push_back(data);
                client_ = client;
            });
        server_->Start(T(u"http://127.0.0.1:0/"), true);
        ASSERT_EQ(ServerStates::Started, server_->BlockUntil(ServerStates::Started, 30));
    }
    void TearDown() override
    {
        if (peer_ >= 0)
            close(peer_);
        {
            std::lock_guard<std::mutex> guard(lock_);
            client_.reset();
        }
        server_->Stop(5);
        server_->BlockUntil(ServerStates::Stopped, 30);
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Daemon::SetClockRate(1.0);
    }
    // Waits until `count` events have come; returns them.
    Events WaitForEvents(size_t count, int tries = 3000)
    {
        for (int i = 0; i < tries; ++i) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                if (events_.size() >= count)
                    return events_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::lock_guard<std::mutex> guard(lock_);
        return events_;
    }
    void Open()
    {
        peer_ = RawConnect(server_->Address->Port);
        ASSERT_GE(peer_, 0);
        SendText(peer_, UpgradeRequest("/events/ab12/?x=1"));
        ASSERT_EQ(0u, ReadUntil(peer_, "\r\n\r\n", 10, &pending_).find("HTTP/1.1 101 "));
    }
    ParsedFrame NextFrame()
    {
        for (int i = 0; i < 100; ++i) {
            ParsedFrame frame = TakeFrame(pending_);
            if (frame.opcode >= 0)
                return frame;
            pending_ += ReadUntil(peer_, std::string(), 0.1);
        }
        return ParsedFrame();
    }

    boost::shared_ptr<Client> LastClient()
    {
        std::lock_guard<std::mutex> guard(lock_);
        return client_;
    }

    boost::shared_ptr<Server> server_;
    std::mutex lock_;
    Events events_;
    boost::shared_ptr<Client> client_;
    int peer_ = -1;
    std::string pending_;
};

TEST_F(WebSocketServer, TextsBothWaysAndAnOrderlyClose)
{
    Open();
    SendText(peer_, Frame(TextFrame, "first") + Frame(TextFrame, "second"));
    const Events events = WaitForEvents(3);
    EXPECT_EQ("5 1 /events/ab12/?x=1 [] | 7 1 /events/ab12/?x=1 [first] | 7 1 /events/ab12/?x=1 [second]",
              Describe(events));
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ("http://127.0.0.1:8080", Utf8(events[0]->Origin));

    boost::shared_ptr<Client> client;
    {
        std::lock_guard<std::mutex> guard(lock_);
        client = client_;
    }
    StringBuffer reply("answer");
    // From a thread of the owner's.
    bool written = false;
    std::thread writer([&] { written = server_->WriteThroughWebSocket(client, 1, reply); });
    writer.join();
    EXPECT_TRUE(written);
    const ParsedFrame frame = NextFrame();
    EXPECT_EQ(TextFrame, frame.opcode);
    EXPECT_EQ("answer", frame.payload);

    SendText(peer_, Frame(CloseFrame, std::string("\x03\xe8", 2)));
    EXPECT_EQ(CloseFrame, NextFrame().opcode);
    // The server ends the connection once the closing handshake is over,
    // and the channel is announced closed once.
    EXPECT_TRUE(ClosesWithin(peer_));
    for (int i = 0; i < 200 && server_->Clients.Count > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Events all = WaitForEvents(4);
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ("6 1 /events/ab12/?x=1 []", Describe(Events(all.begin() + 3, all.end())));
    EXPECT_EQ(4u, WaitForEvents(5, 20).size());
    EXPECT_FALSE(server_->WriteThroughWebSocket(client, 1, reply));
}

TEST_F(WebSocketServer, ADroppedConnectionClosesItsChannel)
{
    Open();
    ASSERT_EQ(1u, WaitForEvents(1).size());
    close(peer_);
    peer_ = -1;
    const Events events = WaitForEvents(2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("6 1 /events/ab12/?x=1 []", Describe(Events(events.begin() + 1, events.end())));
    // Once only.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(2u, WaitForEvents(3, 20).size());
}

TEST_F(WebSocketServer, PlainRequestsAreStillServed)
{
    peer_ = RawConnect(server_->Address->Port);
    SendText(peer_, "GET /events/ab12/ HTTP/1.1\r\nUpgrade: websocket\r\n\r\n");
    EXPECT_EQ(0u, ReadUntil(peer_, "\r\n\r\n").find("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(WaitForEvents(1, 20).empty());
}

// The owner's check is asked with each valid upgrade's target, Origin and
// Host before it is answered: one it turns down is answered 403 and the
// connection ends, with no channel opened; one it takes switches.
TEST_F(WebSocketServer, UpgradesTheOwnersCheckTurnsDownAreRefusedBeforeTheSwitch)
{
    // Shared with the check, which the server keeps after the test's end.
    const auto asked = std::make_shared<std::vector<std::string>>();
    const auto askedLock = std::make_shared<std::mutex>();
    server_->SetUpgradeCheck([asked, askedLock](const WSData& opening) {
        std::lock_guard<std::mutex> guard(*askedLock);
        asked->push_back(Utf8(opening.Url) + " " + Utf8(opening.Origin) + " " + Utf8(opening.Host));
        return Utf8(opening.Url).rfind("/taken/", 0) == 0;
    });
    struct Case {
        const char* target;
        bool taken;
    };
    const Case cases[] = {{"/refused/", false}, {"/taken/a?b=1", true}, {"/refused/taken/", false}};
    std::vector<int> peers;
    for (const Case& c : cases) {
        const int peer = RawConnect(server_->Address->Port);
        ASSERT_GE(peer, 0);
        peers.push_back(peer);
        SendText(peer, UpgradeRequest(c.target));
        std::string rest;
        const std::string answer = ReadUntil(peer, "\r\n\r\n", 10, &rest);
        if (!c.taken) {
            EXPECT_EQ(0u, answer.find("HTTP/1.1 403 ")) << c.target << ": " << answer;
            EXPECT_NE(std::string::npos, answer.find("\r\nConnection: close\r\n")) << c.target;
            EXPECT_TRUE(ClosesWithin(peer)) << c.target;
            continue;
        }
        EXPECT_EQ(0u, answer.find("HTTP/1.1 101 Switching Protocols\r\n")) << c.target << ": " << answer;
        SendText(peer, Frame(TextFrame, "over the channel"));
        EXPECT_EQ(2u, WaitForEvents(2).size()) << c.target;
    }
    EXPECT_EQ("5 1 /taken/a?b=1 [] | 7 1 /taken/a?b=1 [over the channel]", Describe(WaitForEvents(2)));
    EXPECT_EQ(2u, WaitForEvents(3, 20).size());
    {
        std::lock_guard<std::mutex> guard(*askedLock);
        const std::string where = " http://127.0.0.1:8080 127.0.0.1:8080";
        EXPECT_EQ((std::vector<std::string>{"/refused/" + where, "/taken/a?b=1" + where, "/refused/taken/" + where}),
                  *asked);
    }
    for (int peer : peers)
        close(peer);
}

// A WebSocket carries no requests, so the keep-alive limit of a quiet HTTP
// connection does not end it, however long it stays quiet.
TEST_F(WebSocketServer, AQuietChannelOutlivesTheKeepAliveTime)
{
    // The daemons' passes come twenty times a second.
    Daemon::SetClockRate(20);
    Server::ConnectionLimits limits;
    limits.KeepAliveSeconds = 2;
    server_->SetLimits(limits);
    const auto passes = std::make_shared<std::atomic<int>>(0);
    server_->Heartbeat.connect([passes](boost::shared_ptr<Server>&) { ++*passes; });
    Open();
    ASSERT_EQ(1u, WaitForEvents(1).size());
    // A plain connection whose last traffic came after the channel's: once
    // the limit has closed it, the channel has been quiet for longer.
    const int plain = RawConnect(server_->Address->Port);
    ASSERT_GE(plain, 0);
    SendText(plain, "GET / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(0u, ReadUntil(plain, "\r\n\r\n").find("HTTP/1.1 404 "));
    EXPECT_TRUE(ClosesWithin(plain, 30)) << "the keep-alive limit never closed the plain connection";
    close(plain);
    // Two passes more, so that one has looked at the channel since.
    const int seen = passes->load();
    for (int i = 0; i < 3000 && passes->load() < seen + 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(passes->load(), seen + 2);

    SendText(peer_, Frame(TextFrame, "still here"));
    EXPECT_EQ("5 1 /events/ab12/?x=1 [] | 7 1 /events/ab12/?x=1 [still here]", Describe(WaitForEvents(2)));
    StringBuffer reply("and here");
    EXPECT_TRUE(server_->WriteThroughWebSocket(LastClient(), 1, reply));
    const ParsedFrame frame = NextFrame();
    EXPECT_EQ(TextFrame, frame.opcode);
    EXPECT_EQ("and here", frame.payload);
}
