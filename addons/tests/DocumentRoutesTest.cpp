/*
 * Checks the page routes against a real document. Most tests hand a request straight to the route
 * object and read the reply from the same message; the last one goes through a running server over
 * a socket. Two page orders are in play, that of the page list and that in which pages are shown,
 * and each test has to compare against the one its route follows.
 */
#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "APIRoutes.h"
#include "PageHelper.h"

#include "GroupHelper.h"
#include "IPageListModel.h"

#include "TallixTestPeer.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class PageListRoutes : public ::testing::Test
{
protected:
    // The document is opened first, since the routes refuse to run without one.
    void SetUp() override
    {
        app.OpenDocument(3);
        routes.reset(new v1_0_0::Document(server));
    }

    // The reply is written into the request message itself, so the returned pointer carries status
    // and body. It expects the route to run, so a test of a refused route must call
    // doRouteForMessage itself.
    boost::shared_ptr<Tallix::Message> Send(Tallix::Methods::Enumeration method, const std::string& path)
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(method, path);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    // The guid of the page at a place in the page list's own order, which the list routes follow.
    std::string Guid(unsigned index)
    {
        return json::jobject(v1_0_0::PageHelper::getGuidFromPageId(
                                 app.document->GetPageListModel()->GetIDFromIndex(index)))
            .stringValue();
    }
    // The page at a place in the order the pages are shown, which turning
    // follows; the page list may hold them in another order.
    std::string ShownGuid(unsigned index)
    {
        return json::jobject(v1_0_0::PageHelper::getGuidFromPageId(
                                 CGroupHelper::GetIDFromIndex(app.document.get(), tagGROUPID(), index)))
            .stringValue();
    }

    // The order of members matters: they are destroyed in reverse, so the routes go before the
    // server, and both go before the application and its document. The server is never started
    // here.
    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::Document> routes;
};

// "page7.svg" first loses its ending and then gets a dot after "page", giving "page.7". "new0.svg"
// only loses the ending, and an empty id stays empty.
TEST(PageGuids, SvgIsDroppedAndPageGetsADot)
{
    struct Case {
        const wchar_t* page;
        const wchar_t* guid;
    } cases[] = {{L"page7.svg", L"page.7"}, {L"page12.svg", L"page.12"}, {L"new0.svg", L"new0"}, {L"", L""}};
    for (const Case& c : cases)
        EXPECT_EQ(CAtlString(c.guid), v1_0_0::PageHelper::getGuidFromPageId(c.page)) << c.page;
}

TEST_F(PageListRoutes, IdsComeInPageOrder)
{
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, "/1.0.0/pages/list/ids");
    EXPECT_EQ(200, reply->StatusCode);
    const json::jobject ids = json::parse(ReplyBody(reply));
    ASSERT_EQ(3, ids.length());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(Guid(i), ids[static_cast<int>(i)].stringValue());
}

TEST_F(PageListRoutes, TheListDescribesEveryPageUnderItsGuid)
{
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, "/1.0.0/pages/list/");
    EXPECT_EQ(200, reply->StatusCode);
    const json::jobject list = json::parse(ReplyBody(reply));
    // The reply is an object keyed by guid, not an array, so the page order can only be seen in
    // the order of its names.
    std::vector<std::pair<std::string, int>> names;
    ASSERT_EQ(3, list.enumerate(names));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(Guid(i), names[i].first);
        const json::jobject page = list[names[i].first];
        EXPECT_EQ(Guid(i), page["guid"].stringValue());
        EXPECT_EQ(800, page["width"].intValue());
        EXPECT_EQ(static_cast<int>(i), page["index"].intValue());
        EXPECT_EQ(3, page["fill"]["color"].length());
    }
    // The order of the members within a page is checked as well, on the first page only.
    std::vector<std::pair<std::string, int>> members;
    list[names[0].first].enumerate(members);
    std::vector<std::string> order;
    for (const auto& member : members)
        order.push_back(member.first);
    EXPECT_EQ((std::vector<std::string>{"guid", "name", "height", "width", "usedHeight", "zoom", "fill", "index"}),
              order);
}

TEST_F(PageListRoutes, TurningStopsAtEitherEndAndAlwaysAnswers200)
{
    // Asks the route anew at each call, so the checks see the page the document holds at that
    // moment.
    auto current = [&] { return json::parse(ReplyBody(Send(Tallix::Methods::GET, "/1.0.0/pages/current/id"))); };
    // Puts the document on the first shown page, which the steps below take as their start.
    app.document->GetDocUIState()->SetCurrentPage(CGroupHelper::GetIDFromIndex(app.document.get(), tagGROUPID(), 0),
                                                  true, false);
    EXPECT_EQ(ShownGuid(0), current().stringValue());
    // Starting at 0, "previous" stays at 0, two "next" reach 2, a third stays at 2, and "previous"
    // goes back to 1. A turn that cannot happen answers just like one that did.
    struct Step {
        const char* path;
        unsigned page;
    } steps[] = {
        {"/1.0.0/pages/view/previous", 0}, {"/1.0.0/pages/view/next", 1}, {"/1.0.0/pages/view/next", 2},
        {"/1.0.0/pages/view/next", 2},     {"/1.0.0/pages/view/previous", 1},
    };
    for (const Step& step : steps) {
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::PUT, step.path);
        EXPECT_EQ(200, reply->StatusCode);
        EXPECT_EQ("null", ReplyBody(reply));
        EXPECT_EQ(ShownGuid(step.page), current().stringValue()) << step.path;
    }
}

TEST_F(PageListRoutes, WithoutADocumentTheRoutesDoNotRun)
{
    app.CloseDocument();
    boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, "/1.0.0/pages/list/ids");
    CRect dirty(0, 0, 0, 0);
    EXPECT_FALSE(routes->doRouteForMessage(message, dirty));
    // The request is turned away before it reaches the handler, so the handler is called directly
    // to see the error it gives by itself.
    RouteData data(message, json::jobject(), boost::shared_ptr<CAutoUndoCommandForSDK>(), kRouteJson);
    const RouteStatus status = v1_0_0::Document::getPagesList(json::jobject(), data);
    EXPECT_EQ(500, status.code);
    EXPECT_EQ(CAtlString(L"Unable to get the document"), status.text);
}

// The whole road: a client thread asks the real server while the main
// thread runs the event loop on which the routes run.
TEST(PageListOverTheServer, ARequestRunsItsRouteOnTheMainThread)
{
    CTestApplication app;
    app.OpenDocument(2);
    boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    ASSERT_TRUE(server->Start());
    std::atomic<bool> done{false};
    std::string answer;
    // The client needs a thread of its own: it blocks while it waits for the answer, and the route
    // can only run while the main thread is free to handle events.
    std::thread client([&] {
        const int peer = TallixTest::RawConnect(server->GetPort());
        TallixTest::SendText(peer, "GET /1.0.0/pages/list/ids HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
        answer = TallixTest::ReadUntil(peer, "]", 10);
        close(peer);
        done = true;
    });
    // Runs the event loop in slices of about 10 ms, up to 1000 of them, so the main thread serves
    // the queued route but gives up after some ten seconds if no answer comes.
    for (int i = 0; i < 1000 && !done; ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Joining comes before the answer is read, because the string is written by the client thread
    // without a lock.
    client.join();
    server->Stop();
    EXPECT_EQ(0u, answer.find("HTTP/1.1 200"));
    // The search text opens with the bracket and quote, so the first page's guid must be the first
    // entry in the array.
    EXPECT_NE(std::string::npos, answer.find("[\"" + json::jobject(v1_0_0::PageHelper::getGuidFromPageId(
                                                                   app.document->GetPageListModel()->GetIDFromIndex(0)))
                                                          .stringValue()));
    // Shows that the route went through the perform channel and was not run directly on a server
    // thread.
    EXPECT_GE(app.channel.calls, 1);
}

} // namespace
