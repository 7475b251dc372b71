#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "Events.h"

#include "IPageListModel.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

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
        events->setSender([this](int channel, StringBuffer text) { sent.emplace_back(channel, Utf8(text)); });
        document = v1_0_0::Events::getDocumentId(app.document.get());
        ASSERT_FALSE(Utf8(document).empty());
        pages = app.document->GetPageListModel();
        shown = app.document->GetDocUIState()->GetCurrentPage();
        other = pages->GetIDFromIndex(0) == shown ? pages->GetIDFromIndex(1) : pages->GetIDFromIndex(0);
    }

    boost::shared_ptr<Tallix::Message> Post(const std::string& path, const std::string& body)
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::POST, path, body);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty)) << path;
        return message;
    }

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
    channels->registerWidget(StringBuffer("com.example.addon"), 3, PAGE_ID());
    events->bufferEvent(StringBuffer("{\"eventName\":\"e\"}"), WidgetIdSet());
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{1, "{\"eventName\":\"e\"}"}, {3, "{\"eventName\":\"e\"}"}}),
              sent);
    sent.clear();
    events->bufferEvent(StringBuffer("{}"), WidgetIdSet{StringBuffer("annotation.away"), StringBuffer("annotation.nobody")});
    EXPECT_TRUE(sent.empty());
}

TEST_F(EventDelivery, WidgetsThatOnlyPollGetBroadcastsBesideConnectedOnes)
{
    events->channelsForDocument(document)->registerWidget(StringBuffer("annotation.socket"), 1, shown);
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    events->bufferEvent(StringBuffer("{\"n\":1}"), WidgetIdSet());
    EXPECT_EQ(1u, sent.size());
    EXPECT_EQ("[{\"n\":1}]", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
    EXPECT_EQ("", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
}

TEST_F(EventDelivery, WithoutADocumentAnEventReachesNobody)
{
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    app.CloseDocument();
    events->bufferEvent(StringBuffer("{}"), WidgetIdSet());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ("", Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
}

TEST_F(EventDelivery, PostedEventsGoToEveryWidgetAsTheJsonLibraryWritesThem)
{
    events->channelsForDocument(document)->registerWidget(StringBuffer("annotation.sender"), 4, shown);
    events->registerPollingWidget(StringBuffer("annotation.poller"), document);
    boost::shared_ptr<Tallix::Message> reply = Post("/1.0.0/events/postevent", "{ \"eventName\" : \"hello\" }");
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{4, "{\"eventName\":\"hello\"}"}}), sent);
    EXPECT_EQ("[{\"eventName\":\"hello\"}]",
              Utf8(events->takePendingEvents(StringBuffer("annotation.poller"), document)));
}

// Only the widget itself answers, and only while it is waited for: an
// answer nobody asked for is not kept.
TEST_F(EventDelivery, SuspendAcknowledgementsSetTheWidgetsFlag)
{
    const auto ask = [&](const std::string& widget, const std::string& host) {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::POST, "/1.0.0/events/" + widget + "/finishedSuspending", "", std::string(),
                        server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty));
        return message->StatusCode;
    };
    EXPECT_EQ(200, ask("annotation.never", "annotation.never"));
    EXPECT_TRUE(events->suspendFlags().empty());
    EXPECT_EQ(500, ask("annotation.asked", "annotation.other"));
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
    boost::shared_ptr<Tallix::WSData> close =
        MakeEvent(Tallix::WSData::Closed, "/1.0.0/events/annotation.closing/?hostkey=" + key);
    CRect dirty(0, 0, 0, 0);
    EXPECT_TRUE(events->doRouteForWebSocket(5, close, dirty));
    EXPECT_EQ(-1, channels->getChannelForWidget(StringBuffer("annotation.closing")));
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
    events.reset();
    EXPECT_FALSE(v1_0_0::Events::bufferEventExternal(StringBuffer("{}")));
}

TEST_F(EventDelivery, TheHandlerKnowsTheDocumentsItServes)
{
    const StringBuffer widget("annotation.w");
    EXPECT_FALSE(events->isHandlerRegisteredForFoliosetEvents(widget, document));
    events->registerPollingWidget(widget, StringBuffer("other-document"));
    EXPECT_TRUE(events->isHandlerRegisteredForFoliosetEvents(widget, document));
    EXPECT_FALSE(events->isHandlerRegisteredForFoliosetEvents(StringBuffer("annotation.x"), document));
    events->addRegisteredDocument(document);
    EXPECT_TRUE(events->isHandlerRegisteredForFoliosetEvents(StringBuffer("annotation.x"), document));
    EXPECT_TRUE(v1_0_0::Events::getDocumentId(nullptr).isEmpty());
}

} // namespace
