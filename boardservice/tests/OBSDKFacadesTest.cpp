// The facades over the client cores: which core each works on, how long the
// shared core lives, what they answer without a service, and events from a
// service reaching the handlers set through them.
#include "BoardServiceTestSupport.h"
#include "FakeBoardService.h"
#include "OBSDK2.h"
#include "OBSDK2Advanced.h"
#include "OBSDK2BoardSettings.h"
#include "OBSDK3.h"
#include "OBSDK3Advanced.h"
#include "OBSDK3AdvancedEventHandler.h"
#include "OBSDKInternal.h"
#include "StringMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace BoardServiceTest;

namespace {

class Log
{
public:
    void Add(const std::string& call) { calls.push_back(call); }
    std::vector<std::string> calls;
};

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

class Handler2 : public COBSDK2EventHandler
{
public:
    explicit Handler2(Log& log) : log(log) {}
    bool OnOBSDK2MessageReceived() override
    {
        ++notices;
        return true;
    }
    void OnXMLToolChangeW(int board, wchar_t* xml) override
    {
        log.Add("v2.W" + std::to_string(board) + Narrow(xml));
    }
    void OnXMLToolChangeA(int board, char* xml) override { log.Add("v2.A" + std::to_string(board) + xml); }
    Log& log;
    std::atomic<int> notices{0};
};

class Handler3 : public COBSDK3EventHandler, public COBSDK3MessageReceivedEventHandler
{
public:
    explicit Handler3(Log& log) : log(log) {}
    void OnMessageReceived() override { ++notices; }
    void OnXMLToolChangeW(int board, wchar_t* xml) override
    {
        log.Add("v3.W" + std::to_string(board) + Narrow(xml));
    }
    void OnXMLToolChangeA(int board, char* xml) override { log.Add("v3.A" + std::to_string(board) + xml); }
    Log& log;
    std::atomic<int> notices{0};
};

std::vector<char> ToolText(int board, const std::string& xml)
{
    return Concat({Ints({board}), Text(xml)});
}

} // namespace

TEST(Facades, ThePointerIdsLowByteIsTheBoard)
{
    COBSDK2 version2(true);
    COBSDK3 version3;
    for (auto row : {std::pair<int, int>{0x102, 2}, {-1, 255}, {0, 0}, {0x7FFFFF05, 5}}) {
        EXPECT_EQ(row.second, version2.OBSDKGetBoardNumberFromPointerID(row.first)) << row.first;
        EXPECT_EQ(row.second, version3.OBSDKGetBoardNumberFromPointerID(row.first)) << row.first;
    }
}

TEST(Facades, WithoutAServiceTheyAnswerFromTheDefaults)
{
    COBSDK2 version2(true);
    COBSDK2Advanced advanced(&version2);
    COBSDK2BoardSettings settings(&version2);
    EXPECT_TRUE(version2.OBSDKIsBoardProjected(0));
    EXPECT_FALSE(version2.OBSDKIsABoardConnected());
    EXPECT_EQ(0, version2.OBSDKGetBoardCount());
    EXPECT_EQ(4, advanced.OBSDKGetBoardStatus(0));
    EXPECT_FALSE(advanced.OBSDKIsConnected());
    EXPECT_FALSE(advanced.OBSDKIsBoardKestro(0));
    EXPECT_EQ(133, settings.OBSDKGetBoardModelNumber(0));
    EXPECT_EQ(1, version2.OBSDKGetToolWidth(0));
    EXPECT_FLOAT_EQ(1.0f, version2.OBSDKGetToolOpacity(0));
    EXPECT_STREQ(L"<no_tool />", version2.OBSDKGetXMLToolW(0));
    EXPECT_STREQ("<no_tool />", version2.OBSDKGetXMLToolA(0));
    EXPECT_EQ(0, version2.OBSDKGetCurrentBoard());
    EXPECT_FALSE(version2.OBSDKGetSoftwareVersion(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(-3, version2.OBSDKSendToolChanges(static_cast<OBSDK_TOOL_CHANGE_TYPE>(1)));
    EXPECT_EQ(-3, advanced.OBSDKSetBoardToolXMLW(1, L"<pen/>"));
    EXPECT_EQ(-3, advanced.OBSDKSendMultiPointContacts(true));
    EXPECT_EQ(0, advanced.OBSDKSendXMLAnnoW(1, L"<a/>"));
    EXPECT_EQ(0, advanced.OBSDKFlush());
    EXPECT_EQ(0, advanced.OBSDKGetAttachedWndList(nullptr));
    EXPECT_EQ(-3, settings.OBSDKSetBoardDoubleClickZoneSize(0, 3));
    EXPECT_EQ(0, settings.OBSDKGetBoardDoubleClickZoneSize(0));

    COBSDK3 version3;
    COBSDK3Advanced advanced3(version3);
    bool projected = false;
    EXPECT_EQ(0, version3.OBSDKIsBoardProjected(0, projected));
    EXPECT_TRUE(projected);
    int count = 5;
    EXPECT_EQ(0, version3.OBSDKGetBoardCount(count));
    EXPECT_EQ(0, count);
    COBSDKStringT<wchar_t> text;
    EXPECT_EQ(0, version3.OBSDKGetXMLToolW(3, text));
    EXPECT_STREQ(L"<no_tool />", text.GetString());
    COBSDKWnd window(4);
    EXPECT_EQ(-4, version3.OBSDKWindowMoved(window));
    EXPECT_EQ(-4, advanced3.OBSDKGetWindowWithFocusEx(window));
    unsigned char model = 0;
    EXPECT_EQ(0, advanced3.OBSDKGetBoardModelNumber(0, model));
    EXPECT_EQ(133, model);
    // The list is emptied also when the question cannot be asked.
    COBSDKWndList list;
    list.Add(COBSDKWnd(9));
    EXPECT_EQ(-3, advanced3.OBSDKGetAttachedWndList(list));
    EXPECT_EQ(0, list.GetCount());
}

TEST(Facades, EachFacadeWorksOnTheCoreItWasGivenAndTheSharedCoreLivesWithItsHolders)
{
    auto own = std::make_unique<COBSDK2>(true);
    auto shared = std::make_unique<COBSDK2>(false);
    EXPECT_NE(own->Core(), shared->Core());
    auto onOwn = std::make_unique<COBSDK2Advanced>(own.get());
    EXPECT_EQ(own->Core(), own->GetOBSDKInternal());

    // A facade with no base holds the shared core on its own; the cores
    // alive are counted by their connection manager's holders.
    const int cores = iCMRefCount_G;
    auto holder = std::make_unique<COBSDK2Advanced>();
    auto settings = std::make_unique<COBSDK2BoardSettings>();
    COBSDKInternal* core = shared->Core();
    shared.reset();
    EXPECT_EQ(cores, iCMRefCount_G);
    EXPECT_EQ(core, COBSDKInternal::CreateSingleInstance(2));
    COBSDKInternal::ReleaseSingleInstance();
    holder.reset();
    EXPECT_EQ(cores, iCMRefCount_G);
    settings.reset();
    EXPECT_EQ(cores - 1, iCMRefCount_G);
    // One made on a base leaves the base's core alone.
    onOwn.reset();
    EXPECT_EQ(cores - 1, iCMRefCount_G);
    EXPECT_EQ(0, own->OBSDKProcessData());

    COBSDK3 first;
    COBSDK3 second;
    EXPECT_NE(first.GetOBSDKInternal(), second.GetOBSDKInternal());
}

TEST(Facades, EventsFromTheServiceReachVersionTwoThenVersionThreeWideBeforeNarrow)
{
    FakeBoardService service;
    Log log;
    Handler2 version2Handler(log);
    Handler3 version3Handler(log);
    COBSDK2 version2(true);
    COBSDK3 version3;
    // One core with both kinds of handler, as the view's shared core.
    version2.SetEventHandler(&version2Handler);
    version2.Core()->AddOBSDK3EventHandler(&version3Handler);
    COBSDKWnd window(0x61);
    version2.OBSDKAttach(window, true);
    version3.SetMessageReceivedEventHandler(&version3Handler);
    version3.AddEventHandler(&version3Handler);
    ASSERT_TRUE(WaitUntil([&] { return version2.Core()->IsConnected() && version3.GetOBSDKInternal()->IsConnected(); }));
    ASSERT_TRUE(service.WaitForRegistrations(2, kWait));
    ASSERT_TRUE(WaitUntil([&] { return service.Messages().size() >= 4; }));

    ASSERT_TRUE(service.Send(25, ToolText(2, "<pen/>")));
    ASSERT_TRUE(WaitUntil([&] { return version2Handler.notices >= 1 && version3Handler.notices >= 1; }));
    version2.OBSDKProcessData();
    version3.OBSDKProcessData(-1);
    EXPECT_EQ((std::vector<std::string>{"v2.W2<pen/>", "v3.W2<pen/>", "v2.A2<pen/>", "v3.A2<pen/>", "v3.W2<pen/>",
                                        "v3.A2<pen/>"}),
              log.calls);
    EXPECT_STREQ(L"<pen/>", version2.OBSDKGetXMLToolW(2));
    version2.SetEventHandler(nullptr);
    version3.SetMessageReceivedEventHandler(nullptr);
}
