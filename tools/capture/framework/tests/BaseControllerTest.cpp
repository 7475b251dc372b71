// The controller's reactions to tool clicks and board reports, what it
// tells the board service, the messages it posts to other programs and
// the companion programs its commands start.
#include "BaseController.h"
#include "CommandButton.h"
#include "CommandToolModel.h"
#include "DrawToolModel.h"
#include "FrameworkResources.h"
#include "LayoutModel.h"
#include "PanelLevelModel.h"
#include "PointerToolModel.h"
#include "StateToolModel.h"

#include "BoardServiceTestSupport.h"
#include "BoardToolsLauncher.h"
#include "FakeBoardService.h"
#include "IPCChannel.h"
#include "ServerDiscovery.h"
#include "SocketBase.h"
#include "LayoutView.h"
#include "LanguageTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Every controller looks for a board service when it is made: the search
// stays on a loopback port where nothing answers, never the network's
// multicast group. The fake service moves it and puts this back.
class LoopbackDiscovery : public ::testing::Environment
{
public:
    void SetUp() override
    {
        int probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        unsigned short port = 9;
        if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (probe >= 0)
            close(probe);
        CServerDiscovery::SetDiscoveryAddress(CSocketBase::LOCALHOST_ADDRESS, port);
    }
};

::testing::Environment* const loopbackDiscovery = ::testing::AddGlobalTestEnvironment(new LoopbackDiscovery);

class FakeView : public CToolView
{
public:
    explicit FakeView(CToolModel* shown) { model = shown; }
    void SetDown(bool isDown) override { down = isDown; }
    void OnButtonToggle(bool on) override { toggles.push_back(on); }
    bool down = false;
    std::vector<bool> toggles;
};

// Command buttons and panel views are widgets: the application comes first.
struct ApplicationFirst
{
    ApplicationFirst() { EnsureApplication(); }
};

class FakePanelView : private ApplicationFirst, public CPanelView
{
public:
    explicit FakePanelView(int count) : buttons(count) {}
    void ShowWindow(int code) override { shown = code; }
    void ShowToolViews(int code) override { toolsShown = code; }
    int ButtonCount() override { return buttons; }
    void ClearToolSelections() override { ++cleared; }
    int buttons;
    int shown = -1;
    int toolsShown = -1;
    int cleared = 0;
};

class FakeCommandButton : private ApplicationFirst, public CCommandButton
{
public:
    explicit FakeCommandButton(CToolModel* shown) { model = shown; }
};

class TestController : public CBaseController
{
public:
    // Without facades nothing reaches a board service.
    void Unplug() { SetBoardFacades(nullptr, nullptr, nullptr, nullptr); }
};

struct Post {
    HWND target;
    unsigned int message;
    std::vector<int> values;
};

// Records every post of the window-message channel; answers delivered.
class RecordedPosts
{
public:
    explicit RecordedPosts(bool delivered = true)
    {
        CIPCClient::SetPoster([this, delivered](HWND target, unsigned int message, const int* data, int count) {
            posts.push_back({target, message, std::vector<int>(data, data + count)});
            return delivered;
        });
    }
    ~RecordedPosts() { CIPCClient::SetPoster(CIPCClient::Poster()); }
    std::vector<Post> posts;
};

struct Start {
    std::string program;
    std::vector<std::string> arguments;
};

class RecordedStarts
{
public:
    RecordedStarts()
    {
        CBoardToolsLauncher::SetStarter([this](const CAtlString& program, const std::vector<CAtlString>& arguments) {
            Start start{QString(program).toStdString(), {}};
            for (const CAtlString& argument : arguments)
                start.arguments.push_back(QString(argument).toStdString());
            starts.push_back(start);
            return true;
        });
    }
    ~RecordedStarts() { CBoardToolsLauncher::SetStarter(CBoardToolsLauncher::Starter()); }
    std::vector<Start> starts;
};

// Two drawing tools (the default 106 and a 102), a state tool 108.
class Clicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller.Unplug();
        controller.AddToolMapping(&defaultModel, &defaultView);
        controller.AddToolMapping(&otherModel, &otherView);
        controller.AddToolMapping(&stateModel, &stateView);
        controller.SetDefaultTool(&defaultView);
        controller.SetCurrentTool(&defaultView);
        defaultView.down = true;
    }

    TestController controller;
    CDrawToolModel defaultModel{35, 106, CAtlString()};
    CDrawToolModel otherModel{35, 102, CAtlString()};
    CStateToolModel stateModel{35, 108, CAtlString()};
    FakeView defaultView{&defaultModel};
    FakeView otherView{&otherModel};
    FakeView stateView{&stateModel};
};

} // namespace

TEST_F(Clicks, ASecondClickOnADrawingToolFallsBackToTheDefault)
{
    controller.OnAnnotToolClick(&otherView);
    EXPECT_TRUE(otherView.down);
    EXPECT_FALSE(defaultView.down);
    EXPECT_EQ(&otherView, controller.GetCurrentTool());
    controller.OnAnnotToolClick(&otherView);
    EXPECT_FALSE(otherView.down);
    EXPECT_TRUE(defaultView.down);
    EXPECT_EQ(&defaultView, controller.GetCurrentTool());

    controller.SetDefaultTool(nullptr);
    controller.OnAnnotToolClick(&defaultView);
    EXPECT_FALSE(defaultView.down);
    EXPECT_EQ(nullptr, controller.GetCurrentTool());
}

TEST_F(Clicks, StateToolsToggleAndGiveWayToDrawingTools)
{
    controller.OnStateToolClick(&stateView);
    EXPECT_TRUE(stateView.down);
    EXPECT_EQ(&stateView, controller.GetCurrentStateTool());
    controller.OnStateToolClick(&stateView);
    EXPECT_FALSE(stateView.down);
    EXPECT_EQ(nullptr, controller.GetCurrentStateTool());
    EXPECT_EQ((std::vector<bool>{true, false}), stateView.toggles);

    controller.OnStateToolClick(&stateView);
    controller.OnAnnotToolClick(&otherView);
    EXPECT_FALSE(stateView.down);
    EXPECT_EQ(nullptr, controller.GetCurrentStateTool());
    EXPECT_TRUE(otherView.down);

    // Not a mouse-state tool: nothing happens.
    CStateToolModel odd(35, 110, CAtlString());
    FakeView oddView(&odd);
    controller.OnStateToolClick(&oddView);
    controller.OnStateToolClick(nullptr);
    EXPECT_EQ(nullptr, controller.GetCurrentStateTool());
}

TEST_F(Clicks, OnlyMouseState7ReleasesThePressedStateTool)
{
    const struct {
        int state;
        bool released;
    } cases[] = {{0, false}, {1, false}, {6, false}, {7, true}};
    for (const auto& c : cases) {
        if (!controller.GetCurrentStateTool())
            controller.OnStateToolClick(&stateView);
        controller.OnMouseStateChange(static_cast<OBSDK_MOUSE_STATE>(c.state));
        EXPECT_EQ(c.released, controller.GetCurrentStateTool() == nullptr) << c.state;
        EXPECT_EQ(!c.released, stateView.down) << c.state;
    }
}

TEST_F(Clicks, NoToolAndDoubleClicksPressWithoutTellingTheBoard)
{
    controller.OnAnnotToolDblClick(&otherView);
    EXPECT_TRUE(otherView.down);
    EXPECT_FALSE(defaultView.down);
    controller.OnNoTool(0);
    EXPECT_TRUE(defaultView.down);
    EXPECT_FALSE(otherView.down);
    EXPECT_EQ(&defaultView, controller.GetCurrentTool());
    EXPECT_FALSE(controller.IsPellorBoardConnected());
}

TEST(ControllerMessages, TwoCustomisationDialogsPostOnePair)
{
    RecordedPosts recorded;
    TestController controller;
    controller.Unplug();
    controller.OnCustomDlgOpen(nullptr);
    controller.OnCustomDlgClose(nullptr);
    EXPECT_TRUE(recorded.posts.empty()) << "without the notify flag nothing is announced";

    controller.SetNotifyCustomization(true);
    controller.OnCustomDlgClose(nullptr);
    EXPECT_TRUE(recorded.posts.empty());
    controller.OnCustomDlgOpen(nullptr);
    controller.OnCustomDlgOpen(nullptr);
    controller.OnCustomDlgClose(nullptr);
    controller.OnCustomDlgClose(nullptr);
    ASSERT_EQ(2u, recorded.posts.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(FindWindow(L"InkLayerWndClass"), recorded.posts[i].target);
        EXPECT_EQ(RegisterIPCMessage(L"UM_FT_CONFIGURE"), recorded.posts[i].message);
    }
    EXPECT_EQ((std::vector<int>{1, 0}), recorded.posts[0].values);
    EXPECT_EQ((std::vector<int>{0, 0}), recorded.posts[1].values);

    controller.StartApplication(110);
    ASSERT_EQ(3u, recorded.posts.size());
    EXPECT_EQ(RegisterIPCMessage(L"MARKER_CLEAR_RESTORE"), recorded.posts[2].message);
    EXPECT_TRUE(recorded.posts[2].values.empty());
}

TEST(ControllerMessages, PointerColoursComeFromTheTableOrTheDefault)
{
    const struct {
        long pointerNum;
        std::vector<int> rgb;
    } cases[] = {{2, {153, 0, 0}}, {0, {255, 255, 102}}, {8, {102, 0, 102}}, {9, {240, 240, 240}},
                 {-1, {240, 240, 240}}};
    TestController controller;
    controller.Unplug();
    for (const auto& c : cases) {
        RecordedPosts recorded;
        CPointerToolModel model(30, 212, c.pointerNum, CAtlString());
        FakeView view(&model);
        controller.OnPointerToolClick(&view);
        ASSERT_EQ(1u, recorded.posts.size()) << c.pointerNum;
        EXPECT_EQ(FindWindow(L"PointerWndClass"), recorded.posts[0].target);
        EXPECT_EQ(273u, recorded.posts[0].message);
        EXPECT_EQ(c.rgb, recorded.posts[0].values) << c.pointerNum;
    }
    RecordedPosts recorded;
    controller.StartApplication(212);
    ASSERT_EQ(1u, recorded.posts.size());
    EXPECT_EQ((std::vector<int>{240, 240, 240}), recorded.posts[0].values);
}

TEST(ControllerCommands, ANotRunningPointerProgramIsStartedWithTheColour)
{
    RecordedPosts undelivered(false);
    RecordedStarts started;
    TestController controller;
    controller.Unplug();
    CPointerToolModel model(30, 212, 2, CAtlString());
    FakeView view(&model);
    controller.OnPointerToolClick(&view);
    ASSERT_EQ(1u, started.starts.size());
    EXPECT_EQ("-r153", started.starts[0].arguments.at(0));
    EXPECT_EQ("-g0", started.starts[0].arguments.at(1));
}

TEST(ControllerCommands, AnApplicationPathWithABlankStartsAsOneProgram)
{
    RecordedStarts started;
    TestController controller;
    controller.Unplug();
    CCommandToolModel model(35, 199, CAtlString(), L"/opt/My Tools/run me", L"icon.png");
    FakeCommandButton button(&model);
    controller.OnCommandButton(&button);
    ASSERT_EQ(1u, started.starts.size());
    EXPECT_EQ("/opt/My Tools/run me", started.starts[0].program);
    EXPECT_TRUE(started.starts[0].arguments.empty());
    controller.OnCommandButton(nullptr);
    EXPECT_EQ(1u, started.starts.size());
}

TEST(ControllerCommands, CommandsStartTheirCompanionPrograms)
{
    const struct {
        int command;
        const char* programPart;
        std::vector<std::string> arguments;
    } cases[] = {
        {100, "Screen Snapper", {"-area"}},  {102, "Screen Snapper", {"-screen"}},
        {103, "Screen Snapper", {"-window"}}, {117, "Screen Snapper", {"-freeHand"}},
        {936, "VoduvadaViziv", {"-nopentray"}},
        // Without a board of the Pellor kind the floating tools start plainly.
        {205, "", {}},
    };
    TestController controller;
    controller.Unplug();
    for (const auto& c : cases) {
        RecordedStarts started;
        controller.StartApplication(c.command);
        ASSERT_EQ(1u, started.starts.size()) << c.command;
        EXPECT_NE(std::string::npos, started.starts[0].program.find(c.programPart)) << started.starts[0].program;
        EXPECT_EQ(c.arguments, started.starts[0].arguments) << c.command;
    }
    RecordedStarts started;
    // No custom dialog in this controller, and numbers without a command.
    const int idle[] = {126, 413, 0, 999};
    for (int command : idle)
        controller.StartApplication(command);
    EXPECT_TRUE(started.starts.empty());
}

TEST(ControllerStrings, SharedTextsAreThereFromTheStart)
{
    TestController controller;
    controller.Unplug();
    EXPECT_EQ(CAtlString(L"Exit"), controller.LoadStringFromID(922));
    EXPECT_EQ(CAtlString(L"Help"), controller.LoadStringFromID(512));
    EXPECT_TRUE(controller.LoadStringFromID(100).IsEmpty());
    controller.AddString(100, L"Area");
    EXPECT_EQ(CAtlString(L"Area"), controller.LoadStringFromID(100));
}

TEST(ControllerLayoutFile, ABrokenLayoutIsReplacedByTheDefaultAndSavesGoWhereItWent)
{
    InitFrameworkResources();
    QTemporaryDir folder;
    TestController controller;
    controller.Unplug();
    // A folder cannot be opened as a file: the default goes to a temporary file.
    controller.SetLayoutFilePath(COrvelFilePath(CAtlString(folder.path())));
    EXPECT_TRUE(controller.LoadDefaultOVLFile(L":/defaultOVL"));
    COrvelFilePath used = controller.GetLayoutFilePath();
    EXPECT_EQ(CAtlString(L".ovl"), used.GetFileExtension());
    std::unique_ptr<CLayoutModel> layout(CLayoutModel::BuildModelFromFile(used, false));
    ASSERT_TRUE(layout);
    EXPECT_EQ(CAtlString(L"1.3"), layout->version);
    ASSERT_TRUE(layout->GetPanelLevelModel(0, 0));
    EXPECT_EQ(4u, layout->GetPanelLevelModel(0, 0)->tools.GetCount());

    layout->name = L"Saved \"<here>\"";
    EXPECT_EQ(0, controller.OutputToFile(layout.get()));
    std::unique_ptr<CLayoutModel> saved(CLayoutModel::BuildModelFromFile(used, false));
    ASSERT_TRUE(saved);
    EXPECT_EQ(layout->name, saved->name);
    QFile::remove(QString(used.GetFilePathString()));

    controller.SetLayoutFilePath(COrvelFilePath());
    EXPECT_EQ(1, controller.OutputToFile(layout.get()));
}

TEST(ControllerBoardService, ToolsAndMouseStatesReachTheBoardService)
{
    using namespace BoardServiceTest;
    FakeBoardService service;
    TestController controller;
    ASSERT_TRUE(service.WaitForRegistrations(1, kWait));
    service.WaitForMessages(3, std::chrono::milliseconds(300));
    service.ClearMessages();

    CDrawToolModel cursor(35, 102, CAtlString());
    CDrawToolModel object(35, 104, L"<pen stroke=\"#ff0000\"/>");
    CStateToolModel state(35, 108, CAtlString());
    FakeView cursorView(&cursor), objectView(&object), stateView(&state);
    controller.AddToolMapping(&cursor, &cursorView);
    controller.AddToolMapping(&object, &objectView);

    auto textOf = [](const FakeBoardService::Message& message) {
        std::string text;
        for (char ch : message.content)
            if (ch)
                text += ch;
        return text;
    };
    controller.OnAnnotToolClick(&cursorView);
    auto sent = service.WaitForMessagesOfId(25, 1, kWait);
    ASSERT_EQ(1u, sent.size());
    EXPECT_NE(std::string::npos, textOf(sent[0]).find("<no_tool />"));
    service.ClearMessages();
    controller.OnAnnotToolClick(&objectView);
    sent = service.WaitForMessagesOfId(25, 1, kWait);
    ASSERT_EQ(1u, sent.size());
    EXPECT_NE(std::string::npos, textOf(sent[0]).find("<pen stroke=\"#ff0000\"/>"));

    service.ClearMessages();
    controller.OnStateToolClick(&stateView);
    auto states = service.WaitForMessagesOfId(96, 1, kWait);
    ASSERT_EQ(1u, states.size());
    EXPECT_EQ(1, states[0].Int32At(0));
    service.ClearMessages();
    controller.OnStateToolClick(&stateView);
    EXPECT_TRUE(service.WaitForMessagesOfId(96, 1, std::chrono::milliseconds(300)).empty());
    EXPECT_FALSE(controller.IsPellorBoardConnected());
}

TEST(ControllerMappings, TheActiveLayoutViewIsShownAndTheOthersHidden)
{
    TestController controller;
    controller.Unplug();
    CLayoutModel* first = new CLayoutModel;
    CLayoutModel* second = new CLayoutModel;
    CLayoutView* firstView = new CLayoutView;
    CLayoutView* secondView = new CLayoutView;
    FakePanelView a(3), b(2), c(5);
    firstView->panelViews.Add(&a);
    firstView->panelViews.Add(&b);
    secondView->panelViews.Add(&c);
    controller.AddLayoutMapping(first, firstView);
    controller.AddLayoutMapping(second, secondView);
    EXPECT_EQ(0, controller.GetNumberOfTools());

    controller.SetActiveLayoutView(firstView);
    EXPECT_EQ(first, controller.GetActiveLayoutModel());
    EXPECT_EQ(5, a.shown);
    EXPECT_EQ(5, b.toolsShown);
    EXPECT_EQ(0, c.shown);
    EXPECT_EQ(0, c.toolsShown);
    EXPECT_EQ(5, controller.GetNumberOfTools());
    controller.UnselectAllTools();
    EXPECT_EQ(1, a.cleared);
    EXPECT_EQ(0, c.cleared);

    controller.SetActiveLayoutView(nullptr);
    EXPECT_EQ(first, controller.GetActiveLayoutModel());
    // The view goes, the model stays with its owner.
    controller.RemoveLayoutMapping(second);
    delete second;
    // Deletes the first model and its view.
    controller.DestroyAllTools();
    EXPECT_EQ(nullptr, controller.GetActiveLayoutModel());
    EXPECT_EQ(0, controller.GetNumberOfTools());
}

TEST(ControllerMessages, TheBoardToolsCommandPostsWithoutData)
{
    RecordedPosts recorded;
    TestController controller;
    controller.Unplug();
    controller.StartApplication(206);
    ASSERT_EQ(1u, recorded.posts.size());
    EXPECT_EQ(FindWindow(L"BoardKitWndClass"), recorded.posts[0].target);
    EXPECT_EQ(273u, recorded.posts[0].message);
    EXPECT_TRUE(recorded.posts[0].values.empty());
}
