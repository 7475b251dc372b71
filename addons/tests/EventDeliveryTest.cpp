/*
 * Checks how Events brings an event to widgets: pushed over a channel if the widget's page is
 * shown or it belongs to no page, or kept in a buffer for widgets that poll. The fixture tests
 * open a document, put a recorder in place of the sender and call the handler directly, so the
 * outcome can be compared at once. The last test uses a real server and raw sockets, with a client
 * thread that writes and reads while the main thread runs the event loop the routes depend on.
 */
#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "Events.h"

#include "IPageListModel.h"
#include "TallixTestFrames.h"
#include "TallixTestPeer.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Tallix::StringBuffer;
using TallixTest::Utf8;

class EventDelivery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.OpenDocument(2);
        events.reset(new v1_0_0::Events(server));
        // Records channel and text in the order of sending, so the tests can compare the order as
        // well as the content without any socket.
        events->setSender([this](int channel, StringBuffer text) { sent.emplace_back(channel, Utf8(text)); });
        // The tests must register widgets under the same id the handler derives for the open
        // document, or its events would pass them by.
        document = v1_0_0::Events::getDocumentId(app.document.get());
        ASSERT_FALSE(Utf8(document).empty());
        pages = app.document->GetPageListModel();
        shown = app.document->GetDocUIState()->GetCurrentPage();
        // Takes whichever of the first two pages is not the current one, so no test relies on
        // which page a new document shows. This is why the document needs at least two pages.
        other = pages->GetIDFromIndex(0) == shown ? pages->GetIDFromIndex(1) : pages->GetIDFromIndex(0);
    }

    // Sends a POST straight through the route, without a socket. The answer is written into the
    // same message, so the caller reads its StatusCode afterwards.
    boost::shared_ptr<Tallix::Message> Post(const std::string& path, const std::string& body)
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::POST, path, body);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    // Declared first and so destroyed last: the page list, the handler and the server let go
    // before the application does.
    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::Events> events;
    std::vector<std::pair<int, std::string>> sent;
    StringBuffer document;
    boost::shared_ptr<IPageListModel> pages;
    PAGE_ID shown, other;
};

TEST_F(EventDelivery, ConnectedWidgetsGetEventsOnlyWhileTheirPageIsShown)
{
    boost::shared_ptr<v1_0_0::WidgetChanndaDaruts> channels = events->channelsForDocument(document);
    channels->registerWidget(StringBuffer("annotation.here"), 1, shown);
    channels->registerWidget(StringBuffer("annotation.away"), 2, other);
    // An empty page id ties the widget to no page, so it is served whichever page is shown.
    channels->registerWidget(StringBuffer("com.example.addon"), 3, PAGE_ID());
    events->bufferEvent(StringBuffer("{\"eventName\":\"e\"}"), WidgetIdSet());
    // Channel 2 is missing because its widget sits on the page that is not shown.
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "{\"eventName\":\"e\"}"}, {3, "{\"eventName\":\"e\"}"}}),
              sent);
    sent.clear();
    // Naming a widget does not lift the page rule, and a name without a channel is passed over in
    // silence.
    events->bufferEvent(StringBuffer("{}"), WidgetIdSet{StringBuffer("annotation.away"), StringBuffer("annotation.nobody")});
    EXPECT_TRUE(sent.empty());
}

// Each widget of the targets (every widget for none) that has a channel
// and is shown, or belongs to no page, is sent the event; in id order,
// whatever order the widgets connected in.
TEST_F(EventDelivery, AnEventGoesToTheChannelsOfItsShownTargetsInIdOrder)
{
    boost::shared_ptr<v1_0_0::WidgetChanndaDaruts> channels = events->channelsForDocument(document);
    // The ids are out of order on purpose, and the channels count up as the widgets connect: d
    // gets 1, a gets 2, f gets 3 and so on to g with 7. A broadcast in id order must therefore
    // reach channels 2, 1, 7, 6, 3, which connecting order could not produce.
    const std::vector<std::pair<std::string, PAGE_ID>> widgets = {
        {"annotation.d", shown}, {"annotation.a", shown}, {"com.example.f", PAGE_ID()}, {"annotation.b", other},
        {"annotation.e", other}, {"com.example.c", PAGE_ID()}, {"annotation.g", shown}};
    for (size_t i = 0; i < widgets.size(); ++i)
        channels->registerWidget(StringBuffer(widgets[i].first.c_str()), static_cast<int>(i + 1), widgets[i].second);
    // The targets, and how many of them are sent the event.
    const std::vector<std::pair<std::vector<std::string>, size_t>> cases = {
        {{}, 5},
        {{"annotation.a"}, 1},
        {{"annotation.b"}, 0},
        {{"annotation.a", "annotation.d", "com.example.f"}, 3},
        {{"annotation.0", "annotation.a", "annotation.c", "com.example.c", "zzz"}, 2},
        {{"annotation.e", "annotation.g", "com.example.c"}, 2},
        {{"annotation.nobody"}, 0},
    };
    // The counts are written by hand beside the reference computed below, so a mistake shared by
    // the reference and the handler would still show.
    for (const auto& c : cases) {
        const std::vector<std::string>& names = c.first;
        WidgetIdSet targets;
        for (const std::string& name : names)
            targets.insert(StringBuffer(name.c_str()));
        // The delivery step as written: the table filled in for no targets,
        // then each target's page and channel looked up in turn.
        WidgetIdSet pushTo = targets;
        if (pushTo.empty())
            for (const auto& entry : channels->getWidgetsChannels())
                pushTo.insert(entry.first);
        // What the plain rule gives for this row, in the order of the id set. The vector
        // comparison at the end checks order and duplicates too.
        std::vector<std::pair<int, std::string>> wanted;
        for (const StringBuffer& widget : pushTo) {
            const PAGE_ID page = channels->getPageIdForWidget(widget);
            const int channel = channels->getChannelForWidget(widget);
            // A negative channel means that the widget has none, as for the targets that never
            // connected.
            if ((page.IsEmpty() || page == shown) && channel >= 0)
                wanted.emplace_back(channel, "{\"eventName\":\"e\"}");
        }
        sent.clear();
        events->bufferEvent(StringBuffer("{\"eventName\":\"e\"}"), targets);
        // The rows have no names of their own, so the label is built from the number of targets
        // and the first of them.
        const std::string label = std::to_string(names.size()) + " targets, first " + (names.empty() ? "-" : names[0]);
        EXPECT_EQ(c.second, wanted.size()) << label;
        EXPECT_EQ(wanted, sent) << label;
    }
}

TEST_F(EventDelivery, WidgetsThatOnlyPollGetBroadcastsBesideConnectedOnes)
{
    events->channelsForDocument(document)->registerWidget(StringBuffer("annotation.socket"), 1, shown);
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    // One broadcast has to take both roads: out at once over the channel, and into the buffer of
    // the widget that has no channel.
    events->bufferEvent(StringBuffer("{\"n\":1}"), WidgetIdSet());
    EXPECT_EQ(1u, sent.size());
    EXPECT_EQ("[{\"n\":1}]", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
    // Taking empties the buffer, and an emptied buffer answers with an empty text, not with "[]".
    EXPECT_EQ("", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
}

TEST_F(EventDelivery, WithoutADocumentAnEventReachesNobody)
{
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    // The id is plain text and outlives the document, so the buffer can still be asked below. The
    // event must be dropped, not kept for the document that was open before.
    app.CloseDocument();
    events->bufferEvent(StringBuffer("{}"), WidgetIdSet());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ("", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
}

TEST_F(EventDelivery, PostedEventsGoToEveryWidgetAsTheJsonLibraryWritesThem)
{
    events->channelsForDocument(document)->registerWidget(StringBuffer("annotation.sender"), 4, shown);
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    // The spaces in the body are gone from what is delivered: the text is parsed and written
    // again, not passed on as it came.
    boost::shared_ptr<Tallix::Message> reply = Post("/1.0.0/events/postevent", "{ \"eventName\" : \"hello\" }");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{4, "{\"eventName\":\"hello\"}"}}), sent);
    // The poller gets the same text as the connected widget, only wrapped in an array.
    EXPECT_EQ("[{\"eventName\":\"hello\"}]",
              Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
}

// Only the widget itself answers, and only while it is waited for: an
// answer nobody asked for is not kept.
TEST_F(EventDelivery, SuspendAcknowledgementsSetTheWidgetsFlag)
{
    // Acknowledges for one widget with the host key issued to another name, so that a mismatch can
    // be made. Post offers no choice of key.
    const auto ask = [&](const std::string& widget, const std::string& host) {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::POST, "/1.0.0/events/" + widget + "/finishedSuspending", "", std::string(),
                        server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty));
        return message->StatusCode;
    };
    // The widget answers for itself and gets 200, but nobody was waiting, so no flag may appear. A
    // kept flag could end a later wait too early.
    EXPECT_EQ(200, ask("annotation.never", "annotation.never"));
    EXPECT_TRUE(events->suspendFlags().empty());
    // A key issued to another host is refused, even for a widget that exists only by name.
    EXPECT_EQ(500, ask("annotation.asked", "annotation.other"));
    // The status is not looked at here; what matters is that this call leaves no flag behind
    // either.
    Post("/1.0.0/events/annotation.asked/finishedSuspending", "");
    EXPECT_TRUE(events->suspendFlags().empty());
}

TEST_F(EventDelivery, AClosedChannelAndADeletedWidgetGetNoMoreEvents)
{
    boost::shared_ptr<v1_0_0::WidgetChanndaDaruts> channels = events->channelsForDocument(document);
    channels->registerWidget(StringBuffer("annotation.closing"), 5, shown);
    channels->registerWidget(StringBuffer("annotation.deleted"), 6, shown);
    events->registerPollingWidget(StringBuffer("annotation.deleted"), document);
    const std::string key = server->IssueHostKey("annotation.closing");
    // The close event carries the widget's own key in its address, just as the connecting request
    // did.
    boost::shared_ptr<Tallix::WSData> close =
        MakeEvent(Tallix::WSData::Closed, "/1.0.0/events/annotation.closing/?hostkey=" + key);
    CRect dirty(0, 0, 0, 0);
    EXPECT_TRUE(events->doRouteForWebSocket(5, close, dirty));
    // -1 is the answer for a widget without a channel; the delivery leaves such widgets out.
    EXPECT_EQ(-1, channels->getChannelForWidget(StringBuffer("annotation.closing")));
    // Has to undo both registrations of the deleted widget, its channel and its polling buffer.
    // The two checks after the broadcast look at one each.
    events->deleteEventBufferIfNeed(StringBuffer("annotation.deleted"));
    events->bufferEvent(StringBuffer("{}"), WidgetIdSet());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ("", Utf8(events->takePendingEvents(StringBuffer("annotation.deleted"), document)));
}

TEST_F(EventDelivery, ExternalEventsNeedTheHandler)
{
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    EXPECT_TRUE(v1_0_0::Events::bufferEventExternal(StringBuffer("{\"gallery\":1}")));
    EXPECT_EQ("[{\"gallery\":1}]", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
    // Once the handler is gone the static entry must know it, and report false instead of calling
    // into a dead object.
    events.reset();
    EXPECT_FALSE(v1_0_0::Events::bufferEventExternal(StringBuffer("{}")));
}

TEST_F(EventDelivery, TheHandlerKnowsTheDocumentsItServes)
{
    const StringBuffer widget("annotation.w");
    EXPECT_FALSE(events->isHandlerRegisteredForFoliosetEvents(widget, document));
    // Registered in another document, yet the next check asks about this one: a known widget is
    // enough.
    events->registerPollingWidget(widget, StringBuffer("other-document"));
    EXPECT_TRUE(events->isHandlerRegisteredForFoliosetEvents(widget, document));
    EXPECT_FALSE(events->isHandlerRegisteredForFoliosetEvents(StringBuffer("annotation.x"), document));
    // Now the document is known, so even a widget that never registered gets true. It is the same
    // either-or rule as in the event buffers.
    events->addRegisteredDocument(document);
    EXPECT_TRUE(events->isHandlerRegisteredForFoliosetEvents(StringBuffer("annotation.x"), document));
    EXPECT_TRUE(v1_0_0::Events::getDocumentId(nullptr).isEmpty());
}

// An add-on's socket on the event route of the real server: what it has
// been sent, frame by frame.
struct Listener {
    int socket = -1;
    // Received but not yet parsed. It may begin with frames that arrived together with the upgrade
    // answer, and it may end in the middle of a frame.
    std::string bytes;
    std::vector<std::string> names; // the eventName of each event, in order
    std::vector<int> numbers;       // the eventData "n" of each "e" event, in order

    void TakeFrames()
    {
        // An opcode of -1 means that no whole frame is left. The start of a split frame stays in
        // bytes and is completed by the next read.
        for (TallixTest::ParsedFrame frame = TallixTest::TakeFrame(bytes); frame.opcode != -1; frame = TallixTest::TakeFrame(bytes)) {
            const json::jobject event = json::parse(frame.payload);
            names.push_back(event["eventName"].stringValue());
            // Only these events carry an "n". The "ready" events are kept by name alone, so they
            // cannot disturb the numbers compared at the end.
            if (names.back() == "e")
                numbers.push_back(event["eventData"]["n"].intValue());
        }
    }
    // What has arrived by now, without waiting.
    void TakeWhatArrived()
    {
        char buffer[65536];
        // With MSG_DONTWAIT recv returns -1 as soon as nothing is waiting, which ends the loop; a
        // closed connection ends it with 0.
        for (ssize_t n; (n = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        TakeFrames();
    }
    // Reads until `count` "e" events are in, or the socket stays silent.
    void ReadEvents(size_t count)
    {
        while (numbers.size() < count) {
            // Asks for just one byte more than is held, so that the wait ends as soon as something
            // comes. If nothing was added the socket has gone quiet, and giving up here keeps the
            // loop from running forever.
            const size_t before = bytes.size();
            TallixTest::ReadBytes(socket, bytes, before + 1);
            if (bytes.size() == before)
                return;
            TakeFrames();
        }
    }
};

// The status of each answer on the connection, read in the order they come.
std::vector<int> ReadStatuses(int socket, size_t count, std::string& rest)
{
    // Bytes read beyond one answer stay in rest and are the start of the next, so the caller must
    // pass the same string for the whole life of the connection.
    std::vector<int> statuses;
    while (statuses.size() < count) {
        const std::string head = TallixTest::ReadUntil(socket, "\r\n\r\n", 10, &rest);
        // An unfinished head ends the reading. The caller then gets fewer statuses than it asked
        // for, which fails its comparison.
        if (head.size() < 12 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)
            break;
        // The three digits follow the nine characters of "HTTP/1.1 ".
        statuses.push_back(std::atoi(head.substr(9, 3).c_str()));
        const size_t at = head.find("\r\nContent-Length: ");
        // 18 is the length of the search text, line break and trailing space included. An answer
        // without the header counts as having no body.
        const size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 18));
        TallixTest::ReadBytes(socket, rest, length);
        // The body has to be taken off before the next head is looked for. The smaller of the two
        // lengths is used in case the body came short.
        rest.erase(0, std::min(length, rest.size()));
    }
    return statuses;
}

// The posts are later joined back to back, so Content-Length must be exact: it is what tells the
// server where the next request begins.
std::string PostRequest(const std::string& own, const std::string& key, const std::string& body)
{
    return "POST /1.0.0/events/postevent HTTP/1.1\r\nHost: " + own + "\r\nX-Host-Key: " + key +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The whole road of a posted event: add-ons listening on their sockets, a
// poster that writes many posts in one write on one keep-alive connection,
// the routes running on the main thread's event loop.
TEST(EventDeliveryOverTheServer, PostsWrittenTogetherAreAnsweredInOrderAndEveryListenerGetsEveryEventInOrder)
{
    CTestApplication app;
    app.OpenDocument(1);
    boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    ASSERT_TRUE(server->Start());
    const std::string own = "127.0.0.1:" + std::to_string(server->GetPort());
    const std::string posterKey = server->IssueHostKey("com.example.poster");
    // More than one read of the server's holds; every tenth is refused, so
    // that an answer out of its place shows.
    const int posts = 150;
    std::vector<Listener> listeners(3);
    std::vector<int> statuses;
    bool ready = false;
    std::atomic<bool> done{false};
    // The client blocks on its sockets, so it cannot share a thread with the event loop that has
    // to answer it. It fills the captured variables by reference, and the main thread reads them
    // only after the join.
    std::thread client([&] {
        for (size_t i = 0; i < listeners.size(); ++i) {
            const std::string id = "com.example.listener" + std::to_string(i);
            Listener& listener = listeners[i];
            listener.socket = TallixTest::RawConnect(server->GetPort());
            TallixTest::SendText(listener.socket, "GET /1.0.0/events/" + id + "/?hostkey=" + server->IssueHostKey(id) +
                                                      " HTTP/1.1\r\nHost: " + own + "\r\nOrigin: http://" + own +
                                                      "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                                      "Sec-WebSocket-Version: 13\r\n\r\n");
            // Bytes that come after the head go into the listener's own buffer, so an early event
            // is not lost.
            const std::string head = TallixTest::ReadUntil(listener.socket, "\r\n\r\n", 10, &listener.bytes);
            // A refused upgrade leaves this listener without events, so ready stays false and the
            // burst is never sent.
            if (head.compare(0, 12, "HTTP/1.1 101") != 0)
                break;
        }
        const int poster = TallixTest::RawConnect(server->GetPort());
        std::string rest;
        // A socket's channel is bound on the main thread after its upgrade
        // is answered: one "ready" at a time until every listener has one.
        // The event is sent before its post is answered.
        for (int attempt = 0; attempt < 200 && !ready; ++attempt) {
            TallixTest::SendText(poster, PostRequest(own, posterKey, "{\"eventName\":\"ready\"}"));
            // A single 200 must come back before the sockets are looked at; any other outcome ends
            // the attempts.
            if (ReadStatuses(poster, 1, rest) != std::vector<int>{200})
                break;
            ready = true;
            // The listeners are read in turn even when one is still silent. One that was bound
            // early simply collects several "ready" events.
            for (Listener& listener : listeners) {
                listener.TakeWhatArrived();
                ready = ready && !listener.names.empty();
            }
        }
        std::string burst;
        for (int n = 0; n < posts; ++n) {
            // Posts 9, 19 and so on up to 149 carry the refused name, 15 of the 150.
            const std::string name = n % 10 == 9 ? "__FS_Internal_refused" : "e";
            burst += PostRequest(own, posterKey, "{\"eventName\":\"" + name + "\",\"eventData\":{\"n\":" +
                                                     std::to_string(n) + "}}");
        }
        if (ready) {
            TallixTest::SendText(poster, burst);
            statuses = ReadStatuses(poster, posts, rest);
            // 135 of the 150 posts are accepted, so that many numbers are awaited on each socket.
            for (Listener& listener : listeners)
                listener.ReadEvents(posts - posts / 10);
        }
        close(poster);
        // Comes last and also after an early break, so that the main thread does not sit out its
        // full wait.
        done = true;
    });
    // The loop runs in slices of 10 ms so that done is looked at between them. 3000 slices bound
    // the wait at roughly 30 seconds.
    for (int i = 0; i < 3000 && !done; ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The client still uses the server for ports and keys, so the server may stop only after it
    // has ended. From here on the plain variables can be read without a lock.
    client.join();
    server->Stop();
    ASSERT_TRUE(ready) << "every listener got the ready event";
    // The statuses show 500 in every tenth place, and the numbers run 0 to 8, 10 to 18 and so on.
    // An answer or event that changed places would break the comparison.
    std::vector<int> wantedStatuses, wantedNumbers;
    for (int n = 0; n < posts; ++n) {
        wantedStatuses.push_back(n % 10 == 9 ? 500 : 200);
        if (n % 10 != 9)
            wantedNumbers.push_back(n);
    }
    EXPECT_EQ(wantedStatuses, statuses);
    for (size_t i = 0; i < listeners.size(); ++i) {
        EXPECT_EQ(wantedNumbers, listeners[i].numbers) << "listener " << i;
        close(listeners[i].socket);
    }
}

} // namespace
