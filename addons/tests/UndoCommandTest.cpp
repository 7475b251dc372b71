/*
 * Checks how changes made by routes are gathered into undo records. The fixture registers a route
 * with automatic undo; its callback adds an object under the caller's pointer and sets record
 * types, both as the request body asks. Tests send such requests and compare the undo queue before
 * and after, for single calls, batches and hosts that switched the feature off. The last tests use
 * the command object directly, where its scope marks the start and end of a record. The on/off
 * switch is static and kept per host name, so a test that turns it off turns it on again.
 */
#include "AddonTestSupport.h"
#include "RouteTestSupport.h"

#include "UndoCommand.h"
#include "UndoRedoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The request bodies below write these two types as the plain numbers 32 and 29.
const tagUNDOREDOTYPE kMove = tagUNDOREDOTYPE(32);
const tagUNDOREDOTYPE kResize = tagUNDOREDOTYPE(29);

// Routes that place an object under the caller's pointer and name the
// record as the request asks.
class UndoGrouping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.OpenDocument();
        undo = app.document->GetUndoRedoManager();
        ASSERT_TRUE(undo);
        routes.reset(new CTestRoutes(server));
        routes->internalRoute(Tallix::Methods::PUT, Tallix::StringBuffer("/object/[id]/"),
                              [this](const json::jobject&, RouteData& data) {
                                  if (data.body["change"].boolValue())
                                      Change(data.getPointerID());
                                  // The types are assigned one after another on purpose:
                                  // recordType combines them and does not simply keep the last, as
                                  // 32 followed by 29 ends as 0.
                                  for (int i = 0; i < data.body["types"].length(); ++i)
                                      data.recordType = tagUNDOREDOTYPE(data.body["types"][i].intValue());
                                  return RouteStatus(200, CAtlString());
                              },
                              kRouteJson | kRouteAutoUndo);
    }

    // The pointer ties the new object to the command that is open for the caller. The object has
    // to enter the master list first, since that call yields the id needed for the foreground.
    void Change(POINTER_ID pointer)
    {
        boost::shared_ptr<INotePageController> controller = FOMInterface::getCurrentPageControllerPtr();
        ASSERT_TRUE(controller);
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_SHAPE);
        kept.push_back(CComPtr<IAnnotation4Base>(object.p));
        const ANNOTATION_ID id = controller->AddToMasterList(object.p, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFEu, nullptr, pointer), S_OK);
    }

    // Every request comes from annotation.u1, the host whose switch is changed below. A failed
    // ASSERT here leaves this helper but not the test that called it.
    void Put(const std::string& path, const std::string& body)
    {
        boost::shared_ptr<Tallix::Message> message =
            MakeRequest(Tallix::Methods::PUT, path, body, "", server->IssueHostKey("annotation.u1"));
        CRect dirty(0, 0, 0, 0);
        ASSERT_TRUE(routes->doRouteForMessage(message, dirty));
        ASSERT_EQ(200, message->StatusCode) << ReplyBody(message);
    }

    std::vector<int> UndoTypes() { return UndoTypesOf(undo); }

    CTestApplication app;
    boost::shared_ptr<CAPIServer> server{new CAPIServer(0)};
    boost::shared_ptr<CTestRoutes> routes;
    CUndoRedoManager* undo = nullptr;
    // Holds a reference to each object made. Being the last member it is released first, while the
    // application still exists.
    std::vector<CComPtr<IAnnotation4Base>> kept;
};

// A type sent once or repeated names the record; different types, or none, give 0. The types alone
// make no record: without a change the queue stays as it was.
TEST_F(UndoGrouping, EachRequestLeavesOneRecordNamedAfterItsKindOfChange)
{
    struct Case {
        const char* body;
        std::vector<int> types;
    } cases[] = {
        {"{\"change\":true,\"types\":[32]}", {32}},
        {"{\"change\":true,\"types\":[32,32]}", {32}},
        {"{\"change\":true,\"types\":[32,29]}", {0}},
        // Once 0, the record stays 0.
        {"{\"change\":true,\"types\":[32,29,32]}", {0}},
        {"{\"change\":true,\"types\":[]}", {0}},
        // Nothing changed: nothing to undo.
        {"{\"change\":false,\"types\":[32]}", {}},
    };
    for (const Case& c : cases) {
        const std::vector<int> before = UndoTypes();
        Put("/1.0.0/object/o1/", c.body);
        // Records pile up over the cases, so each one expects the earlier queue plus its own
        // entry, or plus nothing for the last case.
        std::vector<int> expected = before;
        expected.insert(expected.end(), c.types.begin(), c.types.end());
        EXPECT_EQ(expected, UndoTypes()) << c.body;
    }
}

// The record spans the whole request and not each id: three changes give one record with three
// parts, and it keeps type 32 because all ids agree on it.
TEST_F(UndoGrouping, ABatchOverThreeObjectsIsOneRecord)
{
    Put("/1.0.0/object/batch/", "{\"a\":{\"change\":true,\"types\":[32]},\"b\":{\"change\":true,\"types\":[32]},"
                                "\"c\":{\"change\":true,\"types\":[32]}}");
    EXPECT_EQ((std::vector<int>{32}), UndoTypes());
    ASSERT_EQ(1u, undo->GetUndoQueue().GetCount());
    EXPECT_EQ(3u, undo->GetUndoQueue()[0]->GetBitCount());
}

TEST_F(UndoGrouping, AHostThatSwitchedAutomaticRecordsOffLeavesNone)
{
    CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(L"annotation.u1"), false);
    Put("/1.0.0/object/o1/", "{\"change\":true,\"types\":[32]}");
    // -1 means that no command is open for the pointer, which is derived from the same host name
    // that Put uses.
    EXPECT_EQ(-1, undo->GetStatusCommand(PointerIdConverter::getPointerIdFromGUID(CAtlString(L"annotation.u1"))));
    // Counted after the first Put, so the comparison below measures the second request alone.
    const size_t records = undo->GetUndoCount();
    CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(L"annotation.u1"), true);
    Put("/1.0.0/object/o1/", "{\"change\":true,\"types\":[29]}");
    EXPECT_EQ(records + 1, undo->GetUndoCount());
    EXPECT_EQ(29, UndoTypes().back());
}

// A command made from a pointer id has no host name, so the switch stored under the empty name
// governs it.
TEST_F(UndoGrouping, ACommandForAPointerIsOnUnlessTheEmptyHostIsOff)
{
    EXPECT_TRUE(CAutoUndoCommandForSDK::isAutoUndoCommandEnable(CAtlString()));
    {
        CAutoUndoCommandForSDK command(POINTER_ID(-1), kMove);
        // The status is 5 while the command lives and -1 once the block has ended. The change must
        // happen inside the block to become part of the record.
        EXPECT_EQ(5, undo->GetStatusCommand(POINTER_ID(-1)));
        Change(POINTER_ID(-1));
    }
    EXPECT_EQ(-1, undo->GetStatusCommand(POINTER_ID(-1)));
    EXPECT_EQ((std::vector<int>{32}), UndoTypes());
    CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(), false);
    {
        CAutoUndoCommandForSDK command(POINTER_ID(-1), kResize);
        EXPECT_EQ(-1, undo->GetStatusCommand(POINTER_ID(-1)));
    }
    // The setting outlives this test, and the first check above relies on it being on.
    CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString(), true);
}

// The application exists but no document is opened. The command can still be built and destroyed,
// and setRecordType has no effect, so the first type stays.
TEST(UndoWithoutDocument, ACommandWithoutADocumentDoesNothing)
{
    CTestApplication app;
    CAutoUndoCommandForSDK command(CAtlString(L"annotation.none"), kMove);
    command.setRecordType(kResize);
    EXPECT_EQ(kMove, command.getRecordType());
}

} // namespace
