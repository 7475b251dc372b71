#include <gtest/gtest.h>

#include <memory>

#include "EnhancedFlashTestSupport.h"

using bridgefake::FakeBridge;
using Calls = std::vector<std::string>;

namespace {

class EnhancedFlashContainerTest : public ::testing::Test
{
protected:
    void SetUp() override { FakeBridge().RegisterAll(); }

    CTestFlashObject m_flash;
    CTestFlashContainer m_container{&m_flash};
};

} // namespace

TEST_F(EnhancedFlashContainerTest, AReadyMovieHearsThatItsHostIsAwareAndThenTheLibraryVersion)
{
    m_container.InitializeEnhancedFlash();
    EXPECT_EQ((Calls{"7 EnhancedFlashAwareHost=true", "7 EnhancedFlashAwareHostLibraryVersion=1.0.1"}),
              m_container.variables);
}

TEST_F(EnhancedFlashContainerTest, EveryCommandGoesToTheBridgeAndAPersistenceRegistrationRestoresTheState)
{
    m_flash.savedState = L"page=3";
    m_flash.savedResources = L"<resource id=\"a\"/>";
    struct Case {
        const char* command;
        const char* arguments;
        bool restores;
    };
    const Case cases[] = {
        {"register", "<register type=\"PersistenceDispatch\"/>", true},
        // The command is searched case-sensitively, as a part of the text.
        {"Register", "<register type=\"PersistenceDispatch\"/>", false},
        {"unregisterAll", "PersistenceDispatch", true},
        {"register", "<register type=\"XYListener\"/>", false},
        {"OnPenDown", "PersistenceDispatch", false},
    };
    for (const Case& c : cases) {
        FakeBridge().RegisterAll();
        EXPECT_EQ(1, m_container.FSCommandHandler(CAtlStringA(c.command), CAtlStringA(c.arguments))) << c.command;
        Calls expected{std::string("FSCommand 7 ") + c.command + " " + c.arguments};
        EXPECT_EQ(expected, FakeBridge().communication.calls) << c.command << " " << c.arguments;
        EXPECT_EQ(c.restores ? Calls{"SetState 7 page=3 <resource id=\"a\"/>"} : Calls{},
                  FakeBridge().persistence.calls)
            << c.command << " " << c.arguments;
    }
}

TEST_F(EnhancedFlashContainerTest, CommandTextsArriveDecodedFromUtf8AndAnObjectWithoutSavedStateRestoresNothing)
{
    m_container.FSCommandHandler(CAtlStringA("register"), CAtlStringA("PersistenceDispatch caf\xC3\xA9"));
    EXPECT_EQ((Calls{"FSCommand 7 register PersistenceDispatch caf\xC3\xA9"}), FakeBridge().communication.calls);
    EXPECT_EQ(1, m_flash.restoreRequests);
    EXPECT_TRUE(FakeBridge().persistence.calls.empty());
}

TEST_F(EnhancedFlashContainerTest, PenAndPenTrayEventsCarryTheirCodesTheBoardIdsAndNoPressure)
{
    m_container.OnPenDown(PointF(10.5f, 20), L"255", L"0", L"abc", L"3", 2, 5, 9);
    m_container.OnPenMove(PointF(11, 21), 2, 5, 9);
    m_container.OnPenUp(PointF(12, 22), 2, 5, 9);
    // Texts that are no numbers read as 0.
    m_container.OnPenSelect(L"0", L"128", L"255", L"x", L"50", 3, 6, 6);
    m_container.OnFlashNoTool(6, 6);
    m_container.OnFlashEraser(6, 6);
    EXPECT_EQ((Calls{"OnPenDown 7 10.5 20 0 (255,0,0) 3 [1 5 9 2]", "OnPenMove 7 11 21 0 [2 5 9 2]",
                     "OnPenUp 7 12 22 0 [3 5 9 2]"}),
              FakeBridge().pen.calls);
    // A pen fills with its own colour; the eraser is tool 1, no tool 0.
    EXPECT_EQ((Calls{"OnPenSelect 7 (0,128,255) 0 (0,128,255) 50 [4 6 6 3]", "OnNoTool 7 [5 6 6 0]",
                     "OnEraser 7 [6 6 6 1]"}),
              FakeBridge().penTray.calls);
}

TEST_F(EnhancedFlashContainerTest, AfterTheObjectIsGoneTheIdIsMinusOneAndPenEventsAreDropped)
{
    m_container.SetParentInvalid();
    EXPECT_EQ(-1, m_container.GetEnhancedFlashID());
    m_container.OnPenDown(PointF(1, 1), L"0", L"0", L"0", L"1", 2, 1, 1);
    m_container.OnPenMove(PointF(1, 1), 2, 1, 1);
    m_container.OnPenUp(PointF(1, 1), 2, 1, 1);
    m_container.OnPenSelect(L"0", L"0", L"0", L"1", L"1", 2, 1, 1);
    m_container.OnFlashNoTool(1, 1);
    m_container.OnFlashEraser(1, 1);
    m_container.HandlePersistSetState(7, L"s", L"r");
    m_container.OnWndTransparentColor(-1, 1, 2, 3, false);
    EXPECT_EQ(0, m_container.HandleInitialPersistenceState(CAtlStringA("PersistenceDispatch")));
    EXPECT_TRUE(FakeBridge().AllCalls().empty());
    EXPECT_FALSE(m_container.isTransparent());

    // Window and persistence calls still go out, for no movie.
    m_container.OnEnter();
    m_container.OnWriteState();
    EXPECT_EQ((Calls{"OnWriteState -1", "onEnter -1"}), FakeBridge().AllCalls());
}

TEST_F(EnhancedFlashContainerTest, WindowEventsGoToTheWindowControlAndAnswersOnlyForThisMovie)
{
    m_container.OnSendDesktopBounds(7, RectF(0, 0, 1024, 768), RectF(10, 20, 300, 200));
    m_container.OnSendDesktopBounds(8, RectF(0, 0, 1, 1), RectF(0, 0, 1, 1));
    m_container.OnSendZoomRatio(7, 1.5f);
    m_container.OnSendZoomRatio(3, 2.0f);
    m_container.OnEnter();
    m_container.OnLeave();
    m_container.OnSelected();
    m_container.OnUnselected();
    EXPECT_EQ((Calls{"sendDesktopBounds 7 0,0,1024,768 10,20,300,200", "sendZoomRatio 7 1.5", "onEnter 7",
                     "onLeave 7", "onSelected 7", "onUnselected 7"}),
              FakeBridge().window.calls);

    m_container.OnSendHostMessage(L"<hello/>");
    m_container.OnWriteState();
    m_container.OnRestoreInitialState();
    EXPECT_EQ((Calls{"onSendHostMessage 7 <hello/>"}), FakeBridge().message.calls);
    EXPECT_EQ((Calls{"OnWriteState 7", "OnRestoreInitial 7"}), FakeBridge().persistence.calls);
}

TEST_F(EnhancedFlashContainerTest, AComponentMissingFromTheRegistryIsLeftOutSilently)
{
    FakeBridge().Withdraw(PEN_HOST_GUID);
    FakeBridge().Withdraw(WINDOW_CONTROL_HOST_GUID);
    m_container.OnPenDown(PointF(1, 1), L"0", L"0", L"0", L"1", 2, 1, 1);
    m_container.OnEnter();
    m_container.addFlashListeners();
    m_container.OnFlashEraser(1, 1);
    EXPECT_TRUE(FakeBridge().pen.calls.empty());
    EXPECT_TRUE(FakeBridge().window.calls.empty());
    EXPECT_EQ(0, FakeBridge().window.onTransparentColorListeners.Live());
    EXPECT_EQ(1, FakeBridge().communication.SetVariableListeners.Live());
    EXPECT_EQ((Calls{"OnEraser 7 [6 1 1 1]"}), FakeBridge().penTray.calls);
}

TEST_F(EnhancedFlashContainerTest, ListenersServeTheBridgeUntilTheyAreTakenBack)
{
    bridgefake::CFakeBridge& bridge = FakeBridge();
    m_container.addFlashListeners();
    EXPECT_EQ(1, bridge.communication.SetVariableListeners.Live());
    EXPECT_EQ(1, bridge.text.OpenSessionListeners.Live());
    EXPECT_EQ(1, bridge.text.AddStrokeListeners.Live());
    EXPECT_EQ(1, bridge.text.GetTextListeners.Live());
    EXPECT_EQ(1, bridge.text.GetTextOptionsListeners.Live());
    EXPECT_EQ(1, bridge.persistence.OnSetStateListeners.Live());
    EXPECT_EQ(1, bridge.window.onTransparentColorListeners.Live());
    EXPECT_EQ(1, bridge.window.setScaleModeToNoScaleListeners.Live());

    // The bridge's XML reaches the player; the player picks its own.
    bridge.communication.SetVariable(7, L"obj:var", L"<OnPenDown/>");
    bridge.communication.SetVariable(9, L"other:var", L"<x/>");
    EXPECT_EQ((Calls{"7 obj:var=<OnPenDown/>", "9 other:var=<x/>"}), m_container.variables);

    // A state report of this movie is kept by the object, another's is not.
    bridge.persistence.OnSetStateListeners.Fire(7, CAtlString(L"s1"), CAtlString(L"<resource/>"));
    bridge.persistence.OnSetStateListeners.Fire(8, CAtlString(L"s2"), CAtlString(L""));
    EXPECT_EQ((Calls{"s1 | <resource/>"}), m_flash.stored);

    bridge.window.setScaleModeToNoScaleListeners.Fire(8, true);
    EXPECT_FALSE(m_container.IsScaleModeSetToNoScale());
    bridge.window.setScaleModeToNoScaleListeners.Fire(7, true);
    EXPECT_TRUE(m_container.IsScaleModeSetToNoScale());

    m_container.removeFlashListeners();
    EXPECT_EQ((std::vector<int>{0}), bridge.communication.SetVariableListeners.removed);
    EXPECT_EQ((std::vector<int>{0}), bridge.text.OpenSessionListeners.removed);
    EXPECT_EQ((std::vector<int>{0}), bridge.window.setScaleModeToNoScaleListeners.removed);
    EXPECT_EQ(0, bridge.persistence.OnSetStateListeners.Live());
    bridge.communication.SetVariable(7, L"obj:var", L"<late/>");
    EXPECT_EQ(2u, m_container.variables.size());

    // Taking them back twice gives nothing more back.
    m_container.removeFlashListeners();
    EXPECT_EQ(1u, bridge.communication.SetVariableListeners.removed.size());
}

TEST_F(EnhancedFlashContainerTest, AContainerThatNeverListenedTakesNoOtherContainersListenerBack)
{
    m_container.addFlashListeners();
    CTestFlashObject otherFlash;
    otherFlash.playerId = 8;
    {
        CTestFlashContainer other(&otherFlash);
        other.removeFlashListeners();
    }
    EXPECT_TRUE(FakeBridge().communication.SetVariableListeners.removed.empty());
    EXPECT_EQ(1, FakeBridge().communication.SetVariableListeners.Live());
    EXPECT_EQ(1, FakeBridge().window.onTransparentColorListeners.Live());
}

TEST_F(EnhancedFlashContainerTest, ADeletedContainerIsNoLongerCalledByTheBridge)
{
    {
        CTestFlashObject flash;
        CTestFlashContainer container(&flash);
        container.addFlashListeners();
    }
    EXPECT_EQ(0, FakeBridge().communication.SetVariableListeners.Live());
    EXPECT_EQ(0, FakeBridge().text.GetTextListeners.Live());
    // Would reach freed memory if the listener had stayed.
    FakeBridge().communication.SetVariable(7, L"obj:var", L"<x/>");
    FakeBridge().text.GetTextListeners.Fire(7, 1);
}

TEST_F(EnhancedFlashContainerTest, TheTransparentColourOfThisMovieMakesItTransparent)
{
    EXPECT_FALSE(m_container.isTransparent());
    m_container.OnWndTransparentColor(8, 255, 0, 0, false);
    EXPECT_FALSE(m_container.isTransparent());
    EXPECT_EQ(0xFFFFFFu, m_container.GetTransparentColor());

    m_container.OnWndTransparentColor(7, 255, 0, 0, false);
    EXPECT_TRUE(m_container.isTransparent());
    EXPECT_EQ(0x0000FFu, m_container.GetTransparentColor());
    // Each component keeps its low byte.
    m_container.OnWndTransparentColor(7, 0x1FF, 0x102, 0x3, true);
    EXPECT_EQ(0x0302FFu, m_container.GetTransparentColor());

    CTestFlashObject seeThrough;
    seeThrough.transparent = true;
    CTestFlashContainer other(&seeThrough);
    EXPECT_TRUE(other.isTransparent());
}

TEST_F(EnhancedFlashContainerTest, APixelIsTransparentWhenTheSnapshotHasTheTransparentColourThere)
{
    EXPECT_FALSE(m_container.IsPixelTransparent(PointF(1, 1)));
    m_container.OnWndTransparentColor(7, 0x11, 0x22, 0x33, false);
    m_container.snapshot = boost::make_shared<SDBitmap>(4, 4);
    ASSERT_EQ(S_OK, m_container.snapshot->SetPixel(1, 2, Color(0xFF112233)));
    ASSERT_EQ(S_OK, m_container.snapshot->SetPixel(2, 2, Color(0x80112233)));
    struct Case {
        PointF point;
        bool transparent;
    };
    const Case cases[] = {
        {PointF(1, 2), true},
        // Coordinates are truncated toward zero.
        {PointF(1.9f, 2.7f), true},
        // The colour made opaque: a half-transparent pixel is not it.
        {PointF(2, 2), false},
        {PointF(0, 0), false},
        {PointF(10, 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.transparent, m_container.IsPixelTransparent(c.point)) << c.point.X << "," << c.point.Y;
}

TEST(EnhancedFlashPointsTest, PointsComeInPairsWithEmptyFieldsSkipped)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::pair<float, float>> points;
    };
    const Case cases[] = {
        {L"10,20,30", {{10, 20}, {30, 0}}},
        {L"10,,20", {{10, 20}}},
        {L",,5.5,-6,", {{5.5f, -6}}},
        {L"", {}},
        {L"a,2", {{0, 2}}},
    };
    for (const Case& c : cases) {
        CAtlArray<PointF> points;
        points.Add(PointF(-1, -1));
        CEnhancedFlashContainer::getPointsFromString(points, CAtlString(c.text), 0);
        ASSERT_EQ(c.points.size() + 1, points.GetCount()) << CAtlStringA(c.text).GetString();
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_FLOAT_EQ(c.points[i].first, points[i + 1].X);
            EXPECT_FLOAT_EQ(c.points[i].second, points[i + 1].Y);
        }
    }
}
