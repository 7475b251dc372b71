// Notification subscriptions: polled ones that gather notifications and
// expire, pushed ones that post them over a connection, and the
// collection that a server keeps.
#include "TallixTestListener.h"
#include "TallixTestPeer.h"
#include "TallixTestText.h"

#include "client.h"
#include "content.h"
#include "daemon.h"
#include "message.h"
#include "secondsclock.h"
#include "server.h"
#include "subscription.h"
#include "xmlschema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace Tallix;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

typedef boost::shared_ptr<Message> MessagePtr;

// The XML without its declaration and without the printer's indentation.
std::string Compact(const std::string& xml)
{
    std::string out;
    size_t from = 0;
    const size_t declaration = xml.find("?>");
    // The declaration is skipped only when the text begins with one and it is closed; otherwise
    // copying starts at the first character.
    if (xml.compare(0, 5, "<?xml") == 0 && declaration != std::string::npos)
        from = declaration + 2;
    bool lineStart = false;
    for (size_t i = from; i < xml.size(); ++i) {
        const char c = xml[i];
        if (c == '\n') {
            lineStart = true;
            continue;
        }
        // Spaces are dropped only from a newline up to the next other character, so those inside
        // tags survive: "<a n='1'>", newline, two spaces, "<b/>" becomes "<a n='1'><b/>".
        if (lineStart && c == ' ')
            continue;
        lineStart = false;
        out += c;
    }
    return out;
}

// Gives the tests a clock they can move, a source document with three child elements to notify
// about, and a listener for pushed posts. Polls go straight to the collection through a message,
// without a connection.
class SubscriptionTest : public TallixTest::LocalListener
{
protected:
    void SetUp() override
    {
        LocalListener::SetUp();
        // Set() returns the clock source it replaces, kept for TearDown(). The lambda captures
        // this fixture, so it must not stay installed once the fixture is gone.
        previousClock_ = SecondsClock::Set([this] { return now_.load(); });
        source_ = XmlSchema::NewDoc(T(u"<source><a n=\"1\"/><b/><c/></source>"));
        ASSERT_TRUE(source_);
    }
    void TearDown() override
    {
        // The order matters. The client is aborted and released and the peer sockets closed so
        // that the connection threads can end; then the loop waits up to 30 seconds (3000 times 10
        // ms) for them. Only then is the clock put back, as a thread still running could call the
        // lambda, and the listener is torn down last.
        if (client_)
            client_->Abort(false);
        client_.reset();
        for (int s : peers_)
            close(s);
        for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SecondsClock::Set(previousClock_);
        LocalListener::TearDown();
    }
    xercesc::DOMElement* Element(int index) const
    {
        XmlElementList all = XmlSchema::GetAllChildElements(XmlSchema::DocumentElement(source_));
        // The element belongs to source_, not to the list, so the pointer stays good after the
        // list is gone. Index 0 is a, 1 is b and 2 is c.
        return all[index];
    }
    XmlElementList All() const { return XmlSchema::GetAllChildElements(XmlSchema::DocumentElement(source_)); }
    static std::string Poll(Subscription::Collection& subscriptions, const char16_t* subscriber, const char16_t* tag,
                            int* status = nullptr)
    {
        // Stands in for a request that a server would have received: the collection fills in the
        // status and the response of this message, and nothing is sent.
        MessagePtr m(new Message);
        m->Open(Methods::GET, T(u"/poll"));
        subscriptions.RespondWithXml(T(subscriber), T(tag), m);
        if (status)
            *status = m->StatusCode;
        // A refused poll leaves no content, so this marker keeps it apart from an empty root
        // element.
        if (!m->Response->Content || !m->Response->Content->Xml)
            return "<none>";
        return Compact(Utf8(XmlSchema::PrintDoc(m->Response->Content->Xml, false)));
    }
    // An outgoing connection to the fixture's listener; the peer's end is
    // returned.
    int Connect()
    {
        client_.reset(new Client(true, nullptr, nullptr));
        client_->Connect(UrlText());
        EXPECT_EQ(ClientStates::Connected, client_->BlockUntil(ClientStates::Connected, 30));
        // accept() can come after the client reports that it is connected, because the system
        // completes the handshake for a listening socket by itself.
        const int peer = accept(listener_, nullptr, nullptr);
        // Kept so that TearDown() closes the socket even when a test ignores the returned value.
        peers_.push_back(peer);
        return peer;
    }
    static std::string ReadPost(int peer)
    {
        std::string rest;
        const std::string head = TallixTest::ReadUntil(peer, "\r\n\r\n", 10, &rest);
        const size_t at = head.find("Content-Length: ");
        // Without a length there is no telling where the body ends, so the head is returned alone
        // and the caller's search for the body fails with it in the message.
        if (at == std::string::npos)
            return head;
        // 16 is the length of "Content-Length: ", and stoul() stops at the carriage return after
        // the digits. The same buffer goes to both reads, since body bytes may arrive together
        // with the head.
        TallixTest::ReadBytes(peer, rest, std::stoul(head.substr(at + 16)));
        return head + Compact(rest);
    }

    XmlDocumentPtr source_;
    // Tests add to this to let time pass, so expiry needs no waiting. It is atomic because threads
    // other than the test's may read the clock.
    std::atomic<std::int64_t> now_{2000000};
    SecondsClock::Source previousClock_;
    boost::shared_ptr<Client> client_;
    std::vector<int> peers_;
};

TEST_F(SubscriptionTest, PolledNotificationsGatherUntilPolled)
{
    Subscription::Collection subscriptions;
    subscriptions.Add(Subscription(T(u"ann"), T(u"events"), T(u"extra")));
    subscriptions.Notify(Element(0));
    subscriptions.Notify(Element(1));
    int status = 0;
    // The root is named after the tag and holds the pending elements in the order they were
    // notified. Polling empties the queue, so the next poll gets a bare root.
    EXPECT_EQ("<events><a n=\"1\"/><b/></events>", Poll(subscriptions, u"ann", u"events", &status));
    EXPECT_EQ(200, status);
    EXPECT_EQ("<events/>", Poll(subscriptions, u"ann", u"events"));
    // A list queues its first element only.
    subscriptions.Notify(All());
    EXPECT_EQ("<events><a n=\"1\"/></events>", Poll(subscriptions, u"ann", u"events"));
}

TEST_F(SubscriptionTest, PolledSubscriptionsExpireAndPollingDoesNotRenew)
{
    Subscription::Collection subscriptions;
    subscriptions.Add(Subscription(T(u"ann"), T(u"events"), nullptr));
    // At exactly PolledLifetime the subscription is still alive; it takes one more tick to expire.
    // The poll at this point would carry it past that tick if polling renewed it.
    now_ += Subscription::PolledLifetime;
    Poll(subscriptions, u"ann", u"events");
    subscriptions.Notify(Element(0));
    ASSERT_EQ(1, subscriptions.Count());
    now_ += 1;
    // Expired subscriptions are removed in the course of a notification, so the count drops after
    // this call and not when the clock moves.
    subscriptions.Notify(Element(1));
    EXPECT_EQ(0, subscriptions.Count());

    // An expired one also goes on a list notification; adding it anew
    // renews it.
    subscriptions.Add(Subscription(T(u"bob"), T(u"events"), nullptr));
    now_ += Subscription::PolledLifetime + 1;
    // The old entry is already past its lifetime, but no notification has removed it yet. Adding
    // the same subscriber and tag replaces it with a fresh one, so the count stays at 1 through
    // the next call.
    subscriptions.Add(Subscription(T(u"bob"), T(u"events"), nullptr));
    subscriptions.Notify(All());
    EXPECT_EQ(1, subscriptions.Count());
    now_ += Subscription::PolledLifetime + 1;
    subscriptions.Notify(All());
    EXPECT_EQ(0, subscriptions.Count());
}

TEST_F(SubscriptionTest, CollectionAddsRemovesAndAnswersPolls)
{
    Subscription::Collection subscriptions;
    subscriptions.Add(Subscription(T(u"ann"), T(u"events"), nullptr));
    subscriptions.Add(Subscription(T(u"ann"), T(u"news"), nullptr));
    subscriptions.Add(Subscription(T(u"bob"), T(u"events"), nullptr));
    // Queues c for all three subscriptions, so that the polls below can tell a kept queue from a
    // lost one.
    subscriptions.Notify(Element(2));
    // The same subscriber and tag replace the old one (its pending
    // notification is lost) and go to the end.
    subscriptions.Add(Subscription(T(u"ann"), T(u"events"), nullptr));
    // Still three, as the new entry took the place of the old: the order is now ann/news,
    // bob/events, ann/events.
    ASSERT_EQ(3, subscriptions.Count());
    EXPECT_EQ("ann", Utf8(subscriptions[2].Subscriber));
    EXPECT_EQ("events", Utf8(subscriptions[2].Tag));
    EXPECT_EQ("<events/>", Poll(subscriptions, u"ann", u"events"));
    EXPECT_EQ("<events><c/></events>", Poll(subscriptions, u"bob", u"events"));

    // No match, case included: 400 and the reason, nothing else.
    const char16_t* const misses[][2] = {{u"Ann", u"events"}, {u"ann", u"Events"}, {u"carl", u"events"}};
    for (const auto& miss : misses) {
        MessagePtr m(new Message);
        m->Open(Methods::GET, T(u"/poll"));
        subscriptions.RespondWithXml(T(miss[0]), T(miss[1]), m);
        EXPECT_EQ(400, m->StatusCode);
        EXPECT_EQ("No notification subscription with a matching tag found.", Utf8(m->ReasonPhrase));
        EXPECT_FALSE(m->Response->Content);
    }

    // A copy is a collection of its own.
    Subscription::Collection copy(subscriptions);
    // With a tag, one subscription goes; without one, whatever is left for that subscriber goes.
    // Here the count falls from 3 to 2, then to 1, while the copy made before keeps its three.
    subscriptions.Remove(T(u"ann"), T(u"news"));
    EXPECT_EQ(2, subscriptions.Count());
    subscriptions.Remove(T(u"ann"));
    ASSERT_EQ(1, subscriptions.Count());
    EXPECT_EQ("bob", Utf8(subscriptions[0].Subscriber));
    EXPECT_EQ(3, copy.Count());
    copy.Clear();
    EXPECT_EQ(0, copy.Count());
}

TEST_F(SubscriptionTest, PushedNotificationsArePostedToTheCallback)
{
    // The connection has to exist first, since the subscription is given the client that will
    // carry its posts.
    const int peer = Connect();
    Subscription::Collection subscriptions;
    subscriptions.Add(Subscription(T(u"ann"), T(u"events"), nullptr, T(u"/callback"), client_));

    // One element: posted at once, in a document of its own.
    subscriptions.Notify(Element(1));
    std::string post = ReadPost(peer);
    EXPECT_EQ(0u, post.find("POST /callback HTTP/1.1\r\n")) << post;
    EXPECT_NE(std::string::npos, post.find("Content-Type: text/xml")) << post;
    EXPECT_NE(std::string::npos, post.find("<events><b/></events>")) << post;
    // The reply completes the exchange, so the connection is free for the next post.
    TallixTest::SendText(peer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");

    // A list of three queues only its first; an empty list flushes it.
    subscriptions.Notify(All());
    subscriptions.Notify(XmlElementList());
    post = ReadPost(peer);
    EXPECT_NE(std::string::npos, post.find("<events><a n=\"1\"/></events>")) << post;
    TallixTest::SendText(peer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    // Nothing is left to flush; a pushed subscription answers a poll
    // with an empty root.
    subscriptions.Notify(XmlElementList());
    EXPECT_EQ("<events/>", Poll(subscriptions, u"ann", u"events"));
    EXPECT_EQ(1, subscriptions.Count());
}

TEST_F(SubscriptionTest, PushedSubscriptionsWithoutTheirConnectionAreDropped)
{
    Connect();
    Subscription::Collection subscriptions;
    // Three different tags, since equal ones would replace each other. With several entries
    // failing in one pass, a removal that skipped the next entry would leave some behind.
    subscriptions.Add(Subscription(T(u"ann"), T(u"one"), nullptr, T(u"/cb"), client_));
    subscriptions.Add(Subscription(T(u"ann"), T(u"two"), nullptr, T(u"/cb"), client_));
    subscriptions.Add(Subscription(T(u"ann"), T(u"three"), nullptr, T(u"/cb"), client_));
    client_->Abort(false);
    client_.reset();
    // Waits until the connection's threads have ended, so that none of them is still using the
    // client when the flush tries to post.
    for (int tries = 0; tries < 3000 && Daemon::RunningThreads() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // A non-empty list still queues; the flush then fails and drops all.
    subscriptions.Notify(All());
    // Queuing does not touch the connection, so its loss goes unnoticed until something has to be
    // sent.
    EXPECT_EQ(3, subscriptions.Count());
    subscriptions.Notify(XmlElementList());
    EXPECT_EQ(0, subscriptions.Count());

    boost::shared_ptr<Client> gone(new Client(true, nullptr, nullptr));
    subscriptions.Add(Subscription(T(u"bob"), T(u"one"), nullptr, T(u"/cb"), gone));
    // The subscription does not keep its client usable: once this last reference is released, a
    // single element is enough to have the subscription dropped.
    gone.reset();
    subscriptions.Notify(Element(0));
    EXPECT_EQ(0, subscriptions.Count());

    // A connection that is not connected refuses the post: dropped too.
    boost::shared_ptr<Client> idle(new Client(true, nullptr, nullptr));
    subscriptions.Add(Subscription(T(u"carl"), T(u"one"), nullptr, T(u"/cb"), idle));
    subscriptions.Notify(Element(0));
    EXPECT_EQ(0, subscriptions.Count());
}

TEST_F(SubscriptionTest, AnOrderlyStopEmptiesTheServersSubscriptions)
{
    boost::shared_ptr<Server> server(new Server(true, nullptr, nullptr));
    // Port 0 lets the system pick a free port, so the test cannot clash with another listener.
    server->Start(T(u"http://127.0.0.1:0/"), true);
    ASSERT_EQ(ServerStates::Started, server->BlockUntil(ServerStates::Started, 30));
    server->Subscriptions.Add(Subscription(T(u"ann"), T(u"events"), nullptr));
    ASSERT_EQ(1, server->Subscriptions.Count());
    server->Stop(1);
    // Stop() may return before the server has stopped, so the count is read after this wait. The
    // shared pointer keeps the server object, and with it the collection, alive for that check.
    server->BlockUntil(ServerStates::Stopped, 30);
    EXPECT_EQ(0, server->Subscriptions.Count());
}

} // namespace
