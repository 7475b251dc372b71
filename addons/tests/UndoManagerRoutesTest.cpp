/*
 * Posts messages to the undo-manager routes and checks the status code, the reply text and the
 * document's undo count. One fixture speaks for two made-up host names; the other puts a real
 * widget on a page, uses its id as the host and polls the event routes for what undo and redo send
 * back. A request is tied to its host by the key the server issues for that host. The
 * automatic-record switch is kept per host behind static calls and outlives a test, so both
 * fixtures turn it back on when they end.
 */
#include "ObjectRoutesFixture.h"

#include "Events.h"

#include "APIRoutes.h"
#include "UndoCommand.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        // Starting a record or posting autorecord false turns a host's switch off, and a later
        // test using the same name would inherit that. Any new host name used with this fixture
        // belongs in this list.
        for (const char* host : {"annotation.h1", "annotation.h2"})
            CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(host), true);
    }

    // Sends one request as the given host. The key must come from the same server object the
    // routes were built with, since that server issued it.
    boost::shared_ptr<Tallix::Message> Post(const std::string& host, const std::string& route,
                                            const std::string& body = "{}")
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(
            Tallix::Methods::POST, "/1.0.0/undomanager/" + route + "/", body, "", server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        // True means the route was recognised, not that it succeeded: refused requests with status
        // 500 pass this check as well. The outcome is in the message's StatusCode.
        EXPECT_TRUE(routes->doRouteForMessage(message, dirty)) << route;
        return message;
    }

    // The default text is the literal word null, the body a successful route answers with in these
    // tests. Refusals need their message passed in.
    void Expect(const std::string& host, const std::string& route, const std::string& body, int status,
                const std::string& text = "null")
    {
        boost::shared_ptr<Tallix::Message> reply = Post(host, route, body);
        EXPECT_EQ(status, reply->StatusCode) << host << " " << route << " " << body;
        EXPECT_EQ(text, ReplyBody(reply)) << host << " " << route << " " << body;
    }

    static bool Auto(const char* host) { return CAutoUndoCommandForSDK::isAutoUndoCommandEnable(CAtlString(host)); }

    unsigned UndoCount() { return app.document->GetUndoRedoManager()->GetUndoCount(); }

    // Members are destroyed in reverse order, so the routes go first, then this fixture's hold on
    // the server, and the application with its document last.
    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<v1_0_0::UndoManager> routes;
};

TEST_F(UndoManagerRoutes, RecordsAreOpenedClosedAndNamedByTheirHost)
{
    // The rows are one conversation with a single host, so each depends on the state left by those
    // before it. For example, the refused rename with a null enum leaves the record open, which is
    // why the next stoprecord answers 200. Reordering rows changes the expected answers.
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
    // Both records are open at once in the same document, and each start turns off the switch of
    // its own host only.
    Expect("annotation.h1", "startrecord", "{\"enum\":25}", 200);
    Expect("annotation.h2", "startrecord", "{\"enum\":25}", 200);
    EXPECT_FALSE(Auto("annotation.h1"));
    EXPECT_FALSE(Auto("annotation.h2"));
    // Stopping the first record while the second is still open must give back one switch and leave
    // the other off.
    Expect("annotation.h1", "stoprecord", "{}", 200);
    EXPECT_TRUE(Auto("annotation.h1"));
    EXPECT_FALSE(Auto("annotation.h2"));
    Expect("annotation.h2", "stoprecord", "{}", 200);
    EXPECT_TRUE(Auto("annotation.h2"));
}

TEST_F(UndoManagerRoutes, AnActionIsRecordedOrRefusedAndUndoAndRedoAlwaysAnswerDone)
{
    // This turns the switch off without opening a record, the one state in which an action has
    // nowhere to go.
    Expect("annotation.h1", "autorecord", "{\"autorecord\":false}", 200);
    EXPECT_FALSE(Auto("annotation.h1"));
    // No automatic and no started record: the action would be lost.
    Expect("annotation.h1", "addaction", "{\"callbacks\":7}", 500, "No open record to add the action to");
    // The refused action must not leave an empty entry in the history.
    EXPECT_EQ(0u, UndoCount());
    // An empty history: the undo manager is asked all the same, and the
    // route answers that it ran.
    Expect("annotation.h1", "undo", "{}", 200);
    Expect("annotation.h1", "redo", "{}", 200);
    EXPECT_EQ(0u, UndoCount());

    // Two actions between start and stop form a single undo step, so the count goes from 0 to 1,
    // not to 2.
    Expect("annotation.h1", "startrecord", "{\"enum\":25}", 200);
    Expect("annotation.h1", "addaction", "{\"callbacks\":1}", 200);
    Expect("annotation.h1", "addaction", "{\"callbacks\":2}", 200);
    Expect("annotation.h1", "stoprecord", "{}", 200);
    EXPECT_EQ(1u, UndoCount());
    // Nothing has been undone yet, so this redo has no effect although it answers 200. After the
    // undo below takes the count to 0, the same request brings it back to 1.
    Expect("annotation.h1", "redo", "{}", 200);
    EXPECT_EQ(1u, UndoCount());
    Expect("annotation.h1", "undo", "{}", 200);
    EXPECT_EQ(0u, UndoCount());
    Expect("annotation.h1", "redo", "{}", 200);
    EXPECT_EQ(1u, UndoCount());

    // With the switch on, an action is a record of its own.
    Expect("annotation.h1", "autorecord", "{\"autorecord\":true}", 200);
    // No startrecord comes first, yet the count rises from 1 to 2.
    Expect("annotation.h1", "addaction", "{\"callbacks\":3}", 200);
    EXPECT_EQ(2u, UndoCount());
}

// Widgets on a page as hosts: their actions come back to them as events
// through the event routes, and deleting one takes its open record along.
class UndoManagerWidgets : public ObjectRoutes
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, because the handlers and the widget below use its
        // server and document.
        ObjectRoutes::SetUp();
        undo.reset(new v1_0_0::UndoManager(server));
        events.reset(new v1_0_0::Events(server));
        // The tests read events by polling, so whatever is pushed through the sender is dropped.
        events->setSender([](int, Tallix::StringBuffer) {});
        // Put returns the id of the new object, and that id serves both as the host name in
        // requests and as the GUID given to Delete.
        host = Put(0, CreateHtmlAnnotation(boost::shared_ptr<ITempFileManager>()));
    }
    void TearDown() override { CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(host.c_str()), true); }

    boost::shared_ptr<Tallix::Message> Post(const std::string& route, const std::string& body = "{}")
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(
            Tallix::Methods::POST, "/1.0.0/undomanager/" + route + "/", body, "", server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(undo->doRouteForMessage(message, dirty)) << route;
        return message;
    }

    int Status(const std::string& route, const std::string& body = "{}") { return Post(route, body)->StatusCode; }

    // What the host polls: each event as name and action number.
    std::vector<std::string> Polled()
    {
        boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, "/1.0.0/events/" + host + "/",
                                                                 "", std::string(), server->IssueHostKey(host));
        CRect dirty(0, 0, 0, 0);
        EXPECT_TRUE(events->doRouteForMessage(message, dirty));
        std::vector<std::string> got;
        // An empty reply and the word Registered both mean that no events are waiting. Neither is
        // a JSON list, so they have to be sorted out before parsing.
        const std::string text = Text(message);
        if (text.empty() || text == "Registered")
            return got;
        const json::jobject all = json::parse(text);
        // An entry with eventName undoEvent and an eventData id of 7 becomes "undoEvent 7". A poll
        // also uses the events up: the next one returns only what came later.
        for (int i = 0; i < all.length(); ++i)
            got.push_back(all[i]["eventName"].stringValue() + " " + all[i]["eventData"]["id"].stringValue());
        return got;
    }

    // Deleted by someone else, as a teacher would.
    void Delete(const std::string& guid)
    {
        CLongProp id(PROPID_ANNOTATIONID, -1);
        // The page controller removes by numeric annotation id, so the GUID is first turned into
        // one. The object must still be on the first page, as the lookup result is used unchecked.
        Model(0)->AnnotationForGUID(CAtlString(guid.c_str()))->GetProperty(&id);
        app.document->GetPageListController()->GetPageController(Page(0))->RemoveFromForeground(id.m_value,
                                                                                                 POINTER_ID(5));
    }

    boost::shared_ptr<v1_0_0::UndoManager> undo;
    boost::shared_ptr<v1_0_0::Events> events;
    std::string host;
};

TEST_F(UndoManagerWidgets, ActionsComeBackToTheirHostAsUndoAndRedoEvents)
{
    EXPECT_TRUE(Polled().empty());
    // The number given as callbacks is what returns as the event's id. No record is started here,
    // so the action becomes its own undo step.
    ASSERT_EQ(200, Status("addaction", "{\"callbacks\":7}"));
    ASSERT_EQ(200, Status("undo"));
    EXPECT_EQ(std::vector<std::string>{"undoEvent 7"}, Polled());
    ASSERT_EQ(200, Status("redo"));
    EXPECT_EQ(std::vector<std::string>{"redoEvent 7"}, Polled());

    // Two actions in one record: undone last first, redone in order.
    ASSERT_EQ(200, Status("startrecord", "{\"enum\":25}"));
    ASSERT_EQ(200, Status("addaction", "{\"callbacks\":1}"));
    ASSERT_EQ(200, Status("addaction", "{\"callbacks\":2}"));
    ASSERT_EQ(200, Status("stoprecord"));
    ASSERT_EQ(200, Status("undo"));
    EXPECT_EQ((std::vector<std::string>{"undoEvent 2", "undoEvent 1"}), Polled());
    ASSERT_EQ(200, Status("redo"));
    EXPECT_EQ((std::vector<std::string>{"redoEvent 1", "redoEvent 2"}), Polled());
}

TEST_F(UndoManagerWidgets, DeletingAWidgetCancelsItsHostsOpenRecord)
{
    // A plain ellipse that is no host and has no record of its own.
    const std::string other = Put(0, FromXml(kEllipse));
    ASSERT_EQ(200, Status("startrecord", "{\"enum\":25}"));
    ASSERT_EQ(200, Status("addaction", "{\"callbacks\":1}"));
    // Another object going leaves the record alone.
    Delete(other);
    // Renaming succeeds only while a record is open, so it probes the record without closing it.
    EXPECT_EQ(200, Status("renamerecord", "{\"string\":\"Still open\"}"));
    Delete(host);
    // The host's record was cancelled with the widget, so there is nothing left to stop.
    EXPECT_EQ(500, Status("stoprecord"));
}

TEST_F(UndoManagerWidgets, AClosingDocumentGivesPausedHostsTheirSwitchBackAndIsNoLongerWatched)
{
    ASSERT_EQ(200, Status("startrecord", "{\"enum\":25}"));
    ASSERT_EQ(200, Status("addaction", "{\"callbacks\":1}"));
    // Checked first so that the switch being on after the closing proves a change.
    ASSERT_FALSE(CAutoUndoCommandForSDK::isAutoUndoCommandEnable(CAtlString(host.c_str())));
    // The record went with the document: no stop would come.
    v1_0_0::Events::documentClosing(app.document.get());
    EXPECT_TRUE(CAutoUndoCommandForSDK::isAutoUndoCommandEnable(CAtlString(host.c_str())));
    // Once the document is no longer watched, deleting the widget does not cancel the record, so
    // the stop below answers 200 instead of the 500 seen in the test before.
    Delete(host);
    EXPECT_EQ(200, Status("stoprecord"));
}

TEST_F(UndoManagerWidgets, AWatchedDocumentOutlivesTheHandler)
{
    ASSERT_EQ(200, Status("startrecord", "{\"enum\":25}"));
    ASSERT_EQ(200, Status("addaction", "{\"callbacks\":1}"));
    // The new handler is built before the old one is destroyed. The document was being watched on
    // behalf of the old one, and the deletion that follows must cope with its absence. The final
    // 200 shows that the record itself does not live in the handler, since the new one can still
    // stop it.
    undo.reset(new v1_0_0::UndoManager(server));
    Delete(host);
    EXPECT_EQ(200, Status("stoprecord"));
}

} // namespace
