/*
 * Checks which registered route a request or web socket event reaches, and which parameters it is
 * given on the way. Tests register callbacks made by Record, which note their name and parameters
 * in a shared list, then send a request and read that list. The list grows over all requests of a
 * test, so loops clear it before each case. Callers are identified by keys, which must come from
 * the same server object the handler was built on. A true result from the handler covers refused
 * requests too, so the list is what shows whether a route ran.
 */
#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One run of a callback, with its own copy of the parameters so that they can be checked after the
// request is over.
struct Call {
    std::string route;
    json::jobject parameters;
};

class RouteMatching : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.reset(new CAPIServer(0));
        routes.reset(new CTestRoutes(server));
        app.OpenDocument();
    }

    // The callback captures the fixture pointer and a copy of the name, so one function can stand
    // behind many routes and still be told apart in calls. It answers 200 and leaves the result
    // unset.
    CTestRoutes::RouteFunction Record(const std::string& name, unsigned long flags = 0)
    {
        (void)flags;
        return [this, name](const json::jobject& parameters, RouteData&) {
            calls.push_back(Call{name, parameters});
            return RouteStatus(200, CAtlString());
        };
    }

    // Returns the handler's own verdict: false when no route took the request. The message stays
    // in the fixture, replaced by the next Send, so that a test can read status and body
    // afterwards.
    bool Send(Tallix::Methods::Enumeration method, const std::string& path, const std::string& referer = "",
              const std::string& key = "")
    {
        message = MakeRequest(method, path, "", referer, key);
        CRect dirty(0, 0, 0, 0);
        return routes->doRouteForMessage(message, dirty);
    }

    CTestApplication app;
    boost::shared_ptr<CAPIServer> server;
    boost::shared_ptr<CTestRoutes> routes;
    boost::shared_ptr<Tallix::Message> message;
    std::vector<Call> calls;
};

// Each placeholder turns into a group that takes any run of characters except a slash, including
// none. The names are returned in the order of the groups, which is how a captured text finds its
// parameter name.
TEST(RoutePattern, PlaceholdersBecomeNamedGroupsWithoutSlashes)
{
    std::string regex;
    std::vector<std::string> names;
    CAPIHandler::setupURIPattern(Tallix::StringBuffer("/object/[id]/customProperty/[key]/"), regex, names);
    EXPECT_EQ("/object/([^\\/]*?)/customProperty/([^\\/]*?)/", regex);
    EXPECT_EQ((std::vector<std::string>{"id", "key"}), names);
}

// An empty segment is a valid, empty id. The path fails as a whole if the last slash is missing,
// if the id would need a slash ("4/2"), or if the prefix is not exactly /1.0.0.
TEST_F(RouteMatching, TheWholePathMustMatchAndPlaceholdersHoldNoSlash)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/object/[id]/"), Record("object"), 0);
    struct Case {
        const char* path;
        bool routed;
        const char* id;
    } cases[] = {
        {"/1.0.0/object/42/", true, "42"},
        {"/1.0.0/object//", true, ""},
        {"/1.0.0/object/42", false, ""},
        {"/1.0.0/object/4/2/", false, ""},
        {"/object/42/", false, ""},
        {"/1.0/object/42/", false, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(c.routed, Send(Tallix::Methods::GET, c.path)) << c.path;
        // Stops the test on a wrong count, because calls[0] below must exist.
        ASSERT_EQ(c.routed ? 1u : 0u, calls.size()) << c.path;
        if (c.routed) {
            EXPECT_EQ(c.id, calls[0].parameters["id"].stringValue()) << c.path;
        }
    }
}

// Both GET patterns match the same paths, as placeholder names play no part in matching, so
// registration order decides. PUT is looked up among its own routes, and DELETE, which has none
// here, is not routed at all.
TEST_F(RouteMatching, TheFirstRegisteredRouteOfTheMethodWins)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/object/[id]/"), Record("first"), 0);
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/object/[other]/"), Record("second"), 0);
    routes->internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/object/[id]/"), Record("put"), 0);
    ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/object/7/"));
    ASSERT_TRUE(Send(Tallix::Methods::PUT, "/1.0.0/object/7/"));
    EXPECT_FALSE(Send(Tallix::Methods::DELETE, "/1.0.0/object/7/"));
    // Two entries after three requests: the DELETE reached no callback.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("first", calls[0].route);
    EXPECT_EQ("put", calls[1].route);
}

// None of these requests carries a key. Of the overrides tried, just POST to PUT takes effect; in
// the other cases the request keeps its real method and is still answered.
TEST_F(RouteMatching, APostMayBecomePutAndAKeyedGetDelete)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/x/"), Record("GET"), 0);
    routes->internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/x/"), Record("POST"), 0);
    routes->internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/x/"), Record("PUT"), 0);
    routes->internalRoute(Tallix::Methods::DELETE, Tallix::StringBuffer("/x/"), Record("DELETE"), 0);
    struct Case {
        Tallix::Methods::Enumeration method;
        const char* query;
        const char* route;
    } cases[] = {
        {Tallix::Methods::POST, "?__method=PUT", "PUT"},
        {Tallix::Methods::POST, "?__method=DEL", "POST"},
        {Tallix::Methods::POST, "?__method=GET", "POST"},
        // Without the key of a page we served, a link or an image deletes nothing.
        {Tallix::Methods::GET, "?__method=DEL", "GET"},
        {Tallix::Methods::GET, "?__method=PUT", "GET"},
        {Tallix::Methods::PUT, "?__method=DEL", "PUT"},
    };
    for (const Case& c : cases) {
        calls.clear();
        ASSERT_TRUE(Send(c.method, std::string("/1.0.0/x/") + c.query));
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.route, calls[0].route) << c.query;
        // "?__method=" has ten characters, so query + 10 is the bare value, such as "PUT". The
        // parameter reaches the route even where the override was ignored.
        EXPECT_EQ(c.query + 10, calls[0].parameters["_queryStringParams"]["__method"].stringValue());
    }
}

// The same GET with __method=DEL goes to the DELETE route with an issued key and to the GET route
// without one. The key counts equally as a header and as the hostkey parameter.
TEST_F(RouteMatching, AGetDeletesOnlyWithTheKeyOfAPageWeServed)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/x/"), Record("GET"), 0);
    routes->internalRoute(Tallix::Methods::DELETE, Tallix::StringBuffer("/x/"), Record("DELETE"), 0);
    const std::string key = server->IssueHostKey("annotation.k1");
    struct Case {
        std::string key;
        const char* route;
    } cases[] = {{key, "DELETE"}, {"", "GET"}};
    for (const Case& c : cases) {
        calls.clear();
        ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/x/?__method=DEL", "", c.key));
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.route, calls[0].route) << c.key;
    }
    calls.clear();
    ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/x/?__method=DEL&hostkey=" + key));
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("DELETE", calls[0].route);
}

// A key is the proof of who is calling. Without one, a request counts as annotation.0 unless its
// referer points to a widget or an add-on, or merely contains "annotation" in its query; those are
// refused.
TEST_F(RouteMatching, TheHostIsTheOneItsKeyWasIssuedTo)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/x/"), Record("x"), 0);
    const std::string widgetKey = server->IssueHostKey("annotation.k1");
    const std::string addonKey = server->IssueHostKey("com.example.tool");
    // Asking again for the same host gives the same key, so keys already handed out stay valid.
    EXPECT_EQ(widgetKey, server->IssueHostKey("annotation.k1"));
    EXPECT_NE(widgetKey, addonKey);
    EXPECT_EQ(32u, widgetKey.size());
    struct Case {
        const char* referer;
        std::string key;
        const char* host; // null: refused
    } cases[] = {
        {"", "", "annotation.0"},
        {"http://127.0.0.1/somewhere/else.html", "", "annotation.0"},
        {"http://127.0.0.1/widget/annotation.k1/index.html", widgetKey, "annotation.k1"},
        {"http://127.0.0.1/addon/com.example.tool/index.html", addonKey, "com.example.tool"},
        // A page that only claims to be a widget or an add-on.
        {"http://127.0.0.1/widget/annotation.k1/index.html", "", nullptr},
        {"http://127.0.0.1/addon/com.example.tool/index.html", "", nullptr},
        {"http://127.0.0.1/page?annotation", "", nullptr},
        {"", "0123456789abcdef0123456789abcdef", nullptr},
        // The key decides, whatever page the request says it comes from.
        {"http://127.0.0.1/widget/annotation.k1/index.html", addonKey, "com.example.tool"},
    };
    for (const Case& c : cases) {
        calls.clear();
        ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/x/", c.referer, c.key));
        // A refused request was still handled, hence the ASSERT_TRUE above, but no callback ran
        // and the reply is a 500.
        if (!c.host) {
            EXPECT_TRUE(calls.empty()) << c.referer;
            EXPECT_EQ(500, message->StatusCode);
            EXPECT_EQ("Cannot access API", ReplyBody(message));
            continue;
        }
        ASSERT_EQ(1u, calls.size()) << c.referer;
        EXPECT_EQ(c.host, calls[0].parameters["_HOSTGUID"].stringValue()) << c.referer;
        EXPECT_EQ(c.referer, calls[0].parameters["_REFERER"].stringValue());
        // The route learns the host's name but does not get the key under this parameter name.
        EXPECT_FALSE(calls[0].parameters.hasProperty("_HOSTKEY"));
    }
}

// No key argument is given to Send, so the header is missing and the name can come from the query
// alone.
TEST_F(RouteMatching, AKeyInTheQueryWorksAsTheHeader)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/x/"), Record("x"), 0);
    const std::string key = server->IssueHostKey("annotation.q1");
    ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/x/?hostkey=" + key));
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("annotation.q1", calls[0].parameters["_HOSTGUID"].stringValue());
}

// "batch" is special only where the pattern has [id]. For /thing/[name]/ it is an ordinary value
// of the placeholder, so the route runs once, without an id parameter, and the ids in the query
// are not spread over calls.
TEST_F(RouteMatching, BatchCallsNeedThePlaceholderNamedId)
{
    std::vector<std::string> ids;
    auto collect = [&](const json::jobject& parameters, RouteData&) {
        ids.push_back(parameters.hasProperty("id") ? parameters["id"].stringValue() : "<none>");
        return RouteStatus(200, CAtlString());
    };
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/object/[id]/"), collect, kRouteJson);
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/thing/[name]/"), collect, kRouteJson);
    ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/object/batch/?ids=%7B%22a%22%3A1%2C%22b%22%3A2%7D"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ids);
    ids.clear();
    ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/thing/batch/?ids=%7B%22a%22%3A1%7D"));
    EXPECT_EQ((std::vector<std::string>{"<none>"}), ids);
}

// Events are matched by kind as requests are by method, so the text event finds no route and gives
// false. The handshake has its key in the URL, and the channel number, 3 here, arrives as _WSID.
TEST_F(RouteMatching, WebSocketEventsReachTheRouteOfTheirKindWithTheirChannel)
{
    routes->internalRoute(Tallix::WSData::Opened, Tallix::StringBuffer("/events/[id]/"), Record("opened"), 0);
    routes->internalRoute(Tallix::WSData::Closed, Tallix::StringBuffer("/events/[id]/"), Record("closed"),
                          kRouteServerThread);
    const std::string target = "/1.0.0/events/annotation.w1/?hostkey=" + server->IssueHostKey("annotation.w1");
    CRect dirty(0, 0, 0, 0);
    for (int kind : {int(Tallix::WSData::Opened), int(Tallix::WSData::TextReceived), int(Tallix::WSData::Closed)}) {
        boost::shared_ptr<Tallix::WSData> event = MakeEvent(kind, target);
        EXPECT_EQ(kind != Tallix::WSData::TextReceived, routes->doRouteForWebSocket(3, event, dirty)) << kind;
    }
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("opened", calls[0].route);
    EXPECT_EQ("closed", calls[1].route);
    for (const Call& call : calls) {
        EXPECT_EQ("annotation.w1", call.parameters["id"].stringValue());
        EXPECT_EQ("annotation.w1", call.parameters["_HOSTGUID"].stringValue());
        EXPECT_EQ(3, call.parameters["_WSID"].intValue());
    }
    // A handshake that only names the widget gets no route.
    calls.clear();
    boost::shared_ptr<Tallix::WSData> posing = MakeEvent(Tallix::WSData::Opened, "/1.0.0/events/annotation.w1/");
    // True although nothing ran: the event counts as handled, just as a refused request does.
    EXPECT_TRUE(routes->doRouteForWebSocket(4, posing, dirty));
    EXPECT_TRUE(calls.empty());
}

// A route without the server thread flag goes through the application's channel, which counts one
// call. Once the document is closed such a route is not run, Send gives false and the status stays
// 0, while the server thread route still answers.
TEST_F(RouteMatching, GuiThreadRoutesNeedADocumentServerThreadRoutesDoNot)
{
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/gui/"), Record("gui"), 0);
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/server/"), Record("server"),
                          kRouteServerThread);
    ASSERT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/gui/"));
    EXPECT_EQ(1, app.channel.calls);
    app.CloseDocument();
    EXPECT_FALSE(Send(Tallix::Methods::GET, "/1.0.0/gui/"));
    EXPECT_EQ(0, message->StatusCode);
    EXPECT_TRUE(Send(Tallix::Methods::GET, "/1.0.0/server/"));
    // One entry from the GUI route before closing and one from the server route; the request in
    // between added none.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("server", calls[1].route);
}

} // namespace
