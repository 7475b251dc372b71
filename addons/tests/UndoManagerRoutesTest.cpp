#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "APIRoutes.h"
#include "UndoCommand.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UndoManagerRoutes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.OpenDocument();
        routes.reset(new v1_0_0::UndoManager(server));
    }
    void TearDown() override
    {
        for (const char* host : {"annotation.h1", "annotation.h2"})
            CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(host), true);
    }

    boost::shared_ptr<Tallix::Message> Post(const std::string& host, const std::string& route,
                                            const std::string& body = "{}")
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(
            Tallix::Methods::POST, "/1.0.0/undomanager/" + route + "/", body, "", server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << route;
        return message;
    }

    void Expect(const std::string& host, const std::string& route, const std::string& body, int status,
                const std::string& text = "null")
    {
        boost::shared_ptr<Tallix::Message> reply = Post(host, route, body);
        EXPECT_EQ(status, reply->StatusCode) << host << " " << route << " " << body;
        EXPECT_EQ(text, ReplyBody(reply)) << host << " " << route << " " << body;
    }

    static bool Auto(const char* host) { return CAutoUndoCommandForSDK::isAutoUndoCommandEnable(CAtlString(host)); }

    unsigned UndoCount() { return app.document->GetUndoRedoManager()->GetUndoCount(); }

    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::UndoManager> routes;
};

TEST_F(UndoManagerRoutes, RecordsAreOpenedClosedAndNamedByTheirHost)
{
    struct Step {
        const char* route;
        const char* body;
        int status;
        const char* text;
    } steps[] = {
        {"stoprecord", "{}", 500, "No record found"},
        {"renamerecord", "{\"enum\":25}", 500, "No record found"},
        // Opened all the same, so the stop finds it.
        {"startrecord", "{}", 500, "No record type defined"},
        {"stoprecord", "{}", 200, "null"},
        {"stoprecord", "{}", 500, "No record found"},
        {"startrecord", "{\"enum\":25}", 200, "null"},
        {"renamerecord", "{\"string\":\"Tidy up\"}", 200, "null"},
        {"renamerecord", "{\"enum\":null}", 500, "No record type defined"},
        {"stoprecord", "{}", 200, "null"},
        {"autorecord", "{}", 500, "Auto record is undefined"},
        {"addaction", "{}", 500, "No callback defined"},
    };
    for (const Step& step : steps)
        Expect("annotation.h1", step.route, step.body, step.status, step.text);
}

TEST_F(UndoManagerRoutes, TwoHostsRecordingInOneDocumentEachGetTheirSwitchBack)
{
    Expect("annotation.h1", "startrecord", "{\"enum\":25}", 200);
    Expect("annotation.h2", "startrecord", "{\"enum\":25}", 200);
    EXPECT_FALSE(Auto("annotation.h1"));
    EXPECT_FALSE(Auto("annotation.h2"));
    Expect("annotation.h1", "stoprecord", "{}", 200);
    EXPECT_TRUE(Auto("annotation.h1"));
    EXPECT_FALSE(Auto("annotation.h2"));
    Expect("annotation.h2", "stoprecord", "{}", 200);
    EXPECT_TRUE(Auto("annotation.h2"));
}

TEST_F(UndoManagerRoutes, AnActionIsRecordedOrRefusedAndUndoReportsAnEmptyHistory)
{
    Expect("annotation.h1", "autorecord", "{\"autorecord\":false}", 200);
    EXPECT_FALSE(Auto("annotation.h1"));
    // No automatic and no started record: the action would be lost.
    Expect("annotation.h1", "addaction", "{\"callbacks\":7}", 500, "No open record to add the action to");
    EXPECT_EQ(0u, UndoCount());
    Expect("annotation.h1", "undo", "{}", 500, "Nothing to undo");

    Expect("annotation.h1", "startrecord", "{\"enum\":25}", 200);
    Expect("annotation.h1", "addaction", "{\"callbacks\":1}", 200);
    Expect("annotation.h1", "addaction", "{\"callbacks\":2}", 200);
    Expect("annotation.h1", "stoprecord", "{}", 200);
    EXPECT_EQ(1u, UndoCount());
    Expect("annotation.h1", "redo", "{}", 500, "Nothing to redo");
    Expect("annotation.h1", "undo", "{}", 200);
    EXPECT_EQ(0u, UndoCount());
    Expect("annotation.h1", "redo", "{}", 200);
    EXPECT_EQ(1u, UndoCount());

    // With the switch on, an action is a record of its own.
    Expect("annotation.h1", "autorecord", "{\"autorecord\":true}", 200);
    Expect("annotation.h1", "addaction", "{\"callbacks\":3}", 200);
    EXPECT_EQ(2u, UndoCount());
}

} // namespace
