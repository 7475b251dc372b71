#include "AddonTestSupport.h"
#include "RouteData.h"

#include "message.h"

#include <gtest/gtest.h>

namespace {

json::jobject HostParameters(const char* host)
{
    json::jobject parameters;
    parameters["_HOSTGUID"] = json::jobject(host);
    return parameters;
}

TEST(PointerIds, HostsGetStepsOf256From480InTheOrderFirstSeen)
{
    const POINTER_ID first = PointerIdConverter::getPointerIdFromGUID(CAtlString(L"annotation.p1"));
    const POINTER_ID second = PointerIdConverter::getPointerIdFromGUID(CAtlString(L"annotation.p2"));
    const POINTER_ID third = PointerIdConverter::getPointerIdFromGUID(CAtlString(L"com.example.p3"));
    // Run alone (as ctest does) these are the process's first hosts.
    if (::testing::GTEST_FLAG(filter) == "PointerIds.*" || ::testing::UnitTest::GetInstance()->total_test_count() == 1) {
        EXPECT_EQ(480, first);
    }
    EXPECT_EQ(0, (first - 480) % 256);
    EXPECT_EQ(first + 256, second);
    EXPECT_EQ(first + 512, third);
    EXPECT_EQ(first, PointerIdConverter::getPointerIdFromGUID(CAtlString(L"annotation.p1")));
    // Host ids are compared with their case.
    EXPECT_EQ(first + 768, PointerIdConverter::getPointerIdFromGUID(CAtlString(L"ANNOTATION.p1")));
    EXPECT_EQ(CAtlString(L"annotation.p2"), PointerIdConverter::getGUIDFromPointerId(second));
    EXPECT_EQ(CAtlString(), PointerIdConverter::getGUIDFromPointerId(first + 1));
}

TEST(RouteDataMaking, AHostGivesAPointerANullResultAndTheUndoLink)
{
    CTestApplication app;
    app.OpenDocument();
    boost::shared_ptr<Tallix::Message> message(new Tallix::Message());
    boost::shared_ptr<CAutoUndoCommandForSDK> undo(new CAutoUndoCommandForSDK(CAtlString(L"annotation.r1"),
                                                                            tagUNDOREDOTYPE(0)));
    RouteData data(message, HostParameters("annotation.r1"), undo, kRouteJson | kRouteAutoUndo);
    EXPECT_EQ(PointerIdConverter::getPointerIdFromGUID(CAtlString(L"annotation.r1")), data.getPointerID());
    EXPECT_TRUE(data.result.isNull());
    EXPECT_TRUE(data.body.isUndefined());
    EXPECT_TRUE(data.dirtyRect.IsRectNull());
    EXPECT_FALSE(data.getRawMessage());
    data.recordType = tagUNDOREDOTYPE(32);
    EXPECT_EQ(32, undo->getRecordType());

    data.dirtyRect = CRect(1, 2, 3, 4);
    data.body = json::jobject(5);
    RouteData copy(data);
    EXPECT_EQ(-1, copy.getPointerID());
    EXPECT_TRUE(copy.dirtyRect.IsRectNull());
    EXPECT_TRUE(copy.body.isUndefined());
    EXPECT_TRUE(copy.result.isUndefined());
    // The copy still names the same record: a second kind makes it type 0.
    copy.recordType = tagUNDOREDOTYPE(29);
    EXPECT_EQ(0, undo->getRecordType());
}

TEST(RouteDataMaking, WithoutAHostThereIsNoPointerResultOrUndo)
{
    boost::shared_ptr<Tallix::Message> message(new Tallix::Message());
    boost::shared_ptr<CAutoUndoCommandForSDK> undo(new CAutoUndoCommandForSDK(POINTER_ID(-1), tagUNDOREDOTYPE(0)));
    json::jobject nullHost;
    nullHost["_HOSTGUID"].setNull();
    for (const json::jobject& parameters : {json::jobject(), nullHost}) {
        RouteData data(message, parameters, undo, kRouteRaw | kRouteAutoUndo);
        EXPECT_EQ(-1, data.getPointerID());
        EXPECT_TRUE(data.result.isUndefined());
        EXPECT_EQ(message, data.getRawMessage());
        data.recordType = tagUNDOREDOTYPE(32);
        EXPECT_EQ(0, undo->getRecordType());
    }
}

TEST(RouteDataMaking, TheRecordTypeLinkDoesNotKeepTheCommandAlive)
{
    boost::shared_ptr<Tallix::Message> message;
    RouteData data(message, HostParameters("annotation.r2"), boost::shared_ptr<CAutoUndoCommandForSDK>(),
                   kRouteAutoUndo);
    UndoRecordType link;
    {
        boost::shared_ptr<CAutoUndoCommandForSDK> undo(new CAutoUndoCommandForSDK(POINTER_ID(5), tagUNDOREDOTYPE(0)));
        link.link(undo);
    }
    link = tagUNDOREDOTYPE(7); // nothing to name, nothing happens
    data.recordType = tagUNDOREDOTYPE(7);
    SUCCEED();
}

} // namespace
