/*
 * Sends in-memory requests through a route handler and checks what running a route does to the
 * reply: who may call it, how batches run, and how status and body are built. The fixture puts a
 * fake add-on registry into a server, builds the handler on that same server and opens a document.
 * Each test then registers callbacks, and Send turns a host name into a key issued by that server
 * and passes the message to the handler. The handler writes its answer into the same message, so
 * tests read status and body from what Send returns, while the callbacks report through captured
 * local variables. Two tests at the end call path and caller lookups on the handler directly,
 * without a route.
 */
#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "orvelfileutils.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

typedef FakeAddonRegistry FakeAddons;

class RouteExecution : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.reset(new CAPIServer(0));
        addons.reset(new FakeAddons);
        // Three kinds of add-on matter here: two with a level, one that is known but has level 0,
        // and, by being left out of this map, ids the registry does not know at all.
        addons->levels = {{"com.example.addon", 0x8000}, {"com.example.restricted", 0x8000000},
                          {"com.example.none", 0}};
        server->SetAddonRegistry(addons);
        routes.reset(new CTestRoutes(server));
        app.OpenDocument();
    }

    // An empty host sends no key at all, which is different from sending a wrong one. The
    // EXPECT_TRUE also holds for refused calls: true means that the handler answered the request,
    // not that a route ran, so callers must look at the status.
    boost::shared_ptr<Tallix::Message> Send(Tallix::Methods::Enumeration method, const std::string& path,
                                            const std::string& body = "", const std::string& host = "")
    {
        const std::string key = host.empty() ? std::string() : server->IssueHostKey(host);
        boost::shared_ptr<Tallix::Message> message = MakeRequest(method, path, body, "", key);
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << path;
        return message;
    }

    // Members are destroyed in reverse order, so the application declared first outlives the
    // handler, the registry and the server.
    CTestApplication app;
    boost::shared_ptr<CAPIServer> server;
    boost::shared_ptr<FakeAddons> addons;
    boost::shared_ptr<CTestRoutes> routes;
};

// A higher level opens lower routes although the numbers share no bit: 0x8000000 & 0x8000 is 0,
// yet com.example.restricted may call /addon/. Access therefore follows the order of the levels
// and is no plain bit test. Level 0, an unknown add-on, a widget and a caller without a key all
// reach just the open route.
TEST_F(RouteExecution, AccessLevelsOpenTheirOwnRoutesAndThoseBelow)
{
    int runs = 0;
    auto count = [&](const json::jobject&, RouteData&) {
        ++runs;
        return RouteStatus(200, CAtlString());
    };
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/open/"), count, kRouteJson);
    // 0x8001 is the level of com.example.addon, 0x8000, with the lowest bit added; 0x8000001 below
    // is built the same way from the restricted level.
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/addon/"), count, 0x8001);
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/restricted/"), count, 0x8000001);
    struct Case {
        const char* host;
        bool open, addon, restricted;
    } cases[] = {
        {"", true, false, false},
        {"annotation.widget1", true, false, false},
        {"com.example.none", true, false, false},
        {"com.example.unknown", true, false, false},
        {"com.example.addon", true, true, false},
        {"com.example.restricted", true, true, true},
    };
    for (const Case& c : cases) {
        const std::pair<const char*, bool> paths[] = {
            {"/1.0.0/open/", c.open}, {"/1.0.0/addon/", c.addon}, {"/1.0.0/restricted/", c.restricted}};
        for (const auto& path : paths) {
            // All three routes share one counter, so it starts again at zero for each path.
            runs = 0;
            boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, path.first, "", c.host);
            EXPECT_EQ(path.second ? 1 : 0, runs) << c.host << " " << path.first;
            if (!path.second) {
                EXPECT_EQ(500, reply->StatusCode);
                EXPECT_EQ("Cannot access API", ReplyBody(reply));
            }
        }
    }
}

// With "batch" in the place of [id], the keys of the JSON body are the ids and each value is the
// body for that one call. For "a" the callback sees {"value":1} and sets echo to 1, which comes
// back under the key "a".
TEST_F(RouteExecution, ABatchRunsOnceForEveryIdAndAnswersEachResult)
{
    std::vector<std::string> seen;
    routes->internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/object/[id]/"),
                          [&](const json::jobject& parameters, RouteData& data) {
                              seen.push_back(parameters["id"].stringValue());
                              data.result["echo"] = data.body["value"];
                              return RouteStatus(200, CAtlString());
                          },
                          kRouteJson);
    boost::shared_ptr<Tallix::Message> reply =
        Send(Tallix::Methods::PUT, "/1.0.0/object/batch/", "{\"a\":{\"value\":1},\"b\":{\"value\":2}}");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), seen);
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("{\"a\":{\"echo\":1},\"b\":{\"echo\":2}}", ReplyBody(reply));
}

// A failure does not stop the batch: "c" still runs after "missing". The whole reply takes the
// 404, and the failed id gets an object with status and message where the others have their own
// result.
TEST_F(RouteExecution, AFailingIdInABatchFailsTheRequestAndEveryIdIsReported)
{
    routes->internalRoute(Tallix::Methods::DELETE, Tallix::StringBuffer("/object/[id]/"),
                          [&](const json::jobject& parameters, RouteData& data) {
                              if (parameters["id"].stringValue() == "missing")
                                  return RouteStatus(404, CAtlString(L"Object not found"));
                              // Replaces the whole result, so the entry for this id is a bare true
                              // and not an object.
                              data.result = json::jobject(true);
                              return RouteStatus(200, CAtlString());
                          },
                          kRouteJson);
    boost::shared_ptr<Tallix::Message> reply =
        Send(Tallix::Methods::DELETE, "/1.0.0/object/batch/", "{\"a\":0,\"missing\":0,\"c\":0}");
    EXPECT_EQ(404, reply->StatusCode);
    EXPECT_EQ("{\"a\":true,\"missing\":{\"status\":404,\"message\":\"Object not found\"},\"c\":true}",
              ReplyBody(reply));
}

// The ids of a batch GET are a JSON object in the query, percent-encoded; here it decodes to
// {"q":0}. Had the body been used, the callback would have seen the id "body".
TEST_F(RouteExecution, ABatchGetTakesItsIdsFromTheQueryAndIgnoresTheBody)
{
    std::vector<std::string> seen;
    routes->internalRoute(Tallix::Methods::GET, Tallix::StringBuffer("/object/[id]/"),
                          [&](const json::jobject& parameters, RouteData&) {
                              seen.push_back(parameters["id"].stringValue());
                              return RouteStatus(200, CAtlString());
                          },
                          kRouteJson);
    Send(Tallix::Methods::GET, "/1.0.0/object/batch/?ids=%7B%22q%22%3A0%7D", "{\"body\":0}");
    EXPECT_EQ((std::vector<std::string>{"q"}), seen);
    // Without this, the id from the first request would hide whether the second one ran the route.
    seen.clear();
    // No ids is not an error: the route is not called and the reply is 200 with an empty object.
    boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::GET, "/1.0.0/object/batch/");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(200, reply->StatusCode);
    EXPECT_EQ("{}", ReplyBody(reply));
}

// For a JSON route the result becomes the body just with status 200, and an unset result is
// written as null. With 201 or 500 the status text "made" takes its place, even though the result
// was set. A route without flags sends neither, so its body is empty.
TEST_F(RouteExecution, StatusAndBodyFollowTheRouteAndItsFlags)
{
    struct Case {
        const char* path;
        unsigned long flags;
        int code;
        bool setResult;
        int status;
        const char* body;
    } cases[] = {
        {"/1.0.0/json/", kRouteJson, 200, true, 200, "{\"x\":1}"},
        {"/1.0.0/null/", kRouteJson, 200, false, 200, "null"},
        {"/1.0.0/created/", kRouteJson, 201, true, 201, "made"},
        {"/1.0.0/failed/", kRouteJson, 500, true, 500, "made"},
        {"/1.0.0/plain/", 0, 200, true, 200, ""},
    };
    for (const Case& c : cases) {
        // Registered patterns leave out the "/1.0.0" prefix. It is six characters long, so path +
        // 6 turns "/1.0.0/json/" into "/json/".
        routes->internalRoute(Tallix::Methods::POST, Tallix::StringBuffer(c.path + 6),
                              [c](const json::jobject&, RouteData& data) {
                                  if (c.setResult)
                                      data.result["x"] = json::jobject(1);
                                  return RouteStatus(c.code, CAtlString(L"made"));
                              },
                              c.flags);
        boost::shared_ptr<Tallix::Message> reply = Send(Tallix::Methods::POST, c.path);
        EXPECT_EQ(c.status, reply->StatusCode) << c.path;
        EXPECT_EQ(c.body, ReplyBody(reply)) << c.path;
    }
}

// A JSON route finds the request in data.body and has no raw message; a raw route has the message,
// here even for a request without a body.
TEST_F(RouteExecution, JsonRoutesGetTheParsedBodyRawRoutesTheMessage)
{
    json::jobject body;
    bool raw = false;
    routes->internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/json/"),
                          [&](const json::jobject&, RouteData& data) {
                              body = data.body;
                              raw = bool(data.getRawMessage());
                              return RouteStatus(200, CAtlString());
                          },
                          kRouteJson);
    routes->internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/raw/"),
                          [&](const json::jobject&, RouteData& data) {
                              raw = bool(data.getRawMessage());
                              return RouteStatus(200, CAtlString());
                          },
                          kRouteRaw);
    Send(Tallix::Methods::POST, "/1.0.0/json/", "{\"name\":\"x\"}");
    // This also proves that the callback ran; raw starts as false, so the next check alone would
    // pass without it.
    EXPECT_EQ("x", body["name"].stringValue());
    EXPECT_FALSE(raw);
    Send(Tallix::Methods::POST, "/1.0.0/raw/");
    EXPECT_TRUE(raw);
}

// The default host gets the temporary directory whichever of the two flags is set. For the unknown
// id the path is empty, which is also what the fake registry returns for every id.
TEST_F(RouteExecution, HostFoldersOfTheDefaultHostAndOfUnknownHosts)
{
    const COrvelDirectoryPath temp = COrvelDirectoryPath::GetTempFileDirectoryPath();
    EXPECT_TRUE(routes->GetHostPath("annotation.0", true, false).IsEqualPath(temp));
    EXPECT_TRUE(routes->GetHostPath("annotation.0", false, true).IsEqualPath(temp));
    EXPECT_TRUE(routes->GetHostPath("com.example.unknown", true, false).IsEmptyPath());
}

// The id comes from the guid parameter, from what follows "annotation." in a widget path, or from
// the segment after /annotation/. That segment counts only when a slash follows it:
// "/annotation/abc/more" gives abc, "/annotation/abc" gives an empty string.
TEST_F(RouteExecution, TheCallingWidgetIsNamedByQueryOrPath)
{
    struct Case {
        const char* target;
        const wchar_t* guid;
    } cases[] = {
        {"/1.0.0/x/?guid=given", L"given"},
        {"/widget/annotation.k12ab/index.html", L"k12ab"},
        {"/1.0.0/annotation/abc/more", L"abc"},
        {"/1.0.0/annotation/abc", L""},
        {"/1.0.0/other/", L""},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, c.target);
        EXPECT_EQ(CAtlString(c.guid), routes->getAnnotationGuid(message)) << c.target;
    }
}

} // namespace
