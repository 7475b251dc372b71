#include "BridgeTestSupport.h"
#include "FakeFlashContainer.h"
#include "IWindowControlHostComponent.h"
#include "IWindowControlLibComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Sets;
typedef std::vector<std::string> Requests;

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

// Records every window request the host hears, as "name player values".
class CRequestRecorder {
public:
    explicit CRequestRecorder(IWindowControlHostComponent* host)
    {
        host->addonMoveListener([this](int p, int x, int y) { Add("onMove", p, N(x) + " " + N(y)); });
        host->addonDragStartListener([this](int p) { Add("onDragStart", p); });
        host->addonDragStopListener([this](int p) { Add("onDragStop", p); });
        host->addonSetSizeListener([this](int p, int w, int h) { Add("onSetSize", p, N(w) + " " + N(h)); });
        host->addonDragResizeStartListener([this](int p) { Add("onDragResizeStart", p); });
        host->addonDragResizeStopListener([this](int p) { Add("onDragResizeStop", p); });
        host->addshowTitleBarListener([this](int p, bool f) { Add("showTitleBar", p, Flag(f)); });
        host->addsetTitleListener(
            [this](int p, CAtlString const t) { Add("setTitle", p, "[" + CFakeFlashContainer::Narrow(t) + "]"); });
        host->addshowOptionsListener([this](int p, bool f) { Add("showOptions", p, Flag(f)); });
        host->addshowBorderListener([this](int p, bool f) { Add("showBorder", p, Flag(f)); });
        host->addonCloseListener([this](int p) { Add("onClose", p); });
        host->addonMinimizeListener([this](int p) { Add("onMinimize", p); });
        host->addonMaximizeListener([this](int p) { Add("onMaximize", p); });
        host->addonActivateListener([this](int p) { Add("onActivate", p); });
        host->addonDeactivateListener([this](int p) { Add("onDeactivate", p); });
        host->addonNormalListener([this](int p) { Add("onNormal", p); });
        host->addgetDesktopBoundsListener([this](int p) { Add("getDesktopBounds", p); });
        host->addgetZoomRatioListener([this](int p) { Add("getZoomRatio", p); });
        host->addonFullScreenListener([this](int p, bool f) { Add("onFullScreen", p, Flag(f)); });
        host->addiconifyListener([this](int p, bool f) { Add("iconify", p, Flag(f)); });
        host->addonTransparentListener(
            [this](int p, bool t, bool c) { Add("onTransparent", p, Flag(t) + " " + Flag(c)); });
        host->addonTransparentColorListener([this](int p, int r, int g, int b, bool c) {
            Add("onTransparentColor", p, N(r) + " " + N(g) + " " + N(b) + " " + Flag(c));
        });
        host->addonProtectedListener([this](int p, int x, int y, int w, int h, bool f) {
            Add("onProtected", p, N(x) + " " + N(y) + " " + N(w) + " " + N(h) + " " + Flag(f));
        });
        host->addsetScaleModeToNoScaleListener([this](int p, bool f) { Add("setScaleModeToNoScale", p, Flag(f)); });
        host->addOnSubscribeListener(
            [this](int p, CAtlString const n) { Add("OnSubscribe", p, "[" + CFakeFlashContainer::Narrow(n) + "]"); });
        host->addOnUnsubscribeListener([this](int p, CAtlString const n) {
            Add("OnUnsubscribe", p, "[" + CFakeFlashContainer::Narrow(n) + "]");
        });
    }

    Requests heard;

private:
    static std::string N(int value) { return std::to_string(value); }
    void Add(const char* name, int player, const std::string& values = std::string())
    {
        heard.push_back(std::string(name) + " " + std::to_string(player) + (values.empty() ? "" : " " + values));
    }
};

class WindowControlDomain : public RunningBridge {
protected:
    static IWindowControlHostComponent* Window()
    {
        return Host<IWindowControlHostComponent>(WINDOW_CONTROL_HOST_GUID);
    }
    static void Subscribe(CFakeFlashContainer& movie, const std::string& name)
    {
        movie.FSCommand(L"obj", "<OnSubscribe>" + name + "</OnSubscribe>");
    }
    static void Unsubscribe(CFakeFlashContainer& movie, const std::string& name)
    {
        movie.FSCommand(L"obj", "<OnUnsubscribe>" + name + "</OnUnsubscribe>");
    }
};

} // namespace

TEST_F(WindowControlDomain, EveryCommandRaisesItsRequestWithTheValuesRead)
{
    const struct {
        std::string command;
        const char* heard; // null: no request
    } cases[] = {
        {"<onMove><x>12</x><y>-4</y></onMove>", "onMove 50 12 -4"},
        {"<ONMOVE><y>3</y></ONMOVE>", "onMove 50 0 3"},
        {"<onMove><x>12px</x><y> 7</y></onMove>", "onMove 50 12 7"},
        {"<onMove><x>abc</x><y></y></onMove>", "onMove 50 0 0"},
        {"<onMove x=\"5\" y=\"6\"/>", "onMove 50 0 0"},
        {"<onDragStart/>", "onDragStart 50"},
        {"<onDragStop/>", "onDragStop 50"},
        {"<onSetSize><width>320</width><height>240</height></onSetSize>", "onSetSize 50 320 240"},
        {"<onDragResizeStart/>", "onDragResizeStart 50"},
        {"<onDragResizeStop/>", "onDragResizeStop 50"},
        {"<showTitleBar>true</showTitleBar>", "showTitleBar 50 true"},
        {"<setTitle>Fractions \xc2\xbd</setTitle>", "setTitle 50 [Fractions \xc2\xbd]"},
        {"<setTitle/>", "setTitle 50 []"},
        {"<setTitle>  two  words </setTitle>", "setTitle 50 [  two  words ]"},
        {"<showOptions>false</showOptions>", "showOptions 50 false"},
        {"<showBorder>TRUE</showBorder>", "showBorder 50 true"},
        {"<showBorder>1</showBorder>", "showBorder 50 false"},
        {"<showBorder/>", "showBorder 50 false"},
        {"<onClose/>", "onClose 50"},
        {"<onMinimize/>", "onMinimize 50"},
        {"<onMaximize/>", "onMaximize 50"},
        {"<onActivate/>", "onActivate 50"},
        {"<onDeactivate/>", "onDeactivate 50"},
        {"<onNormal/>", "onNormal 50"},
        {"<getDesktopBounds/>", "getDesktopBounds 50"},
        {"<getZoomRatio/>", "getZoomRatio 50"},
        {"<onFullScreen>True</onFullScreen>", "onFullScreen 50 true"},
        {"<iconify>yes</iconify>", "iconify 50 false"},
        {"<onTransparent><transparent>true</transparent><clickthrough>true</clickthrough></onTransparent>",
         "onTransparent 50 true true"},
        {"<onTransparent><transparent>true</transparent></onTransparent>", "onTransparent 50 true false"},
        {"<onTransparentColor><r>255</r><g>0</g><b>128</b><clickthrough>true</clickthrough></onTransparentColor>",
         "onTransparentColor 50 255 0 128 true"},
        {"<onProtected><x>1</x><y>2</y><width>3</width><height>4</height><protected>true</protected></onProtected>",
         "onProtected 50 1 2 3 4 true"},
        {"<onProtected><x>1</x></onProtected>", "onProtected 50 1 0 0 0 false"},
        {"<setNoScale>true</setNoScale>", "setScaleModeToNoScale 50 true"},
        {"<setScaleModeToNoScale>true</setScaleModeToNoScale>", nullptr},
        {"<OnSubscribe>onEnter</OnSubscribe>", "OnSubscribe 50 [onEnter]"},
        {"<onunsubscribe>onLeave</onunsubscribe>", "OnUnsubscribe 50 [onLeave]"},
        {"<sendZoomRatio/>", nullptr},
        {"<onSelected/>", nullptr},
        {"<somethingElse/>", nullptr},
        {"not XML", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EnhancedFlash::Shutdown();
        EnhancedFlash::Initialize();
        CRequestRecorder host(Window());
        CFakeFlashContainer movie(50);
        movie.Register("WindowListener");
        movie.FSCommand(L"obj", c.command);
        EXPECT_EQ(c.heard ? Requests{c.heard} : Requests(), host.heard);
        EXPECT_TRUE(movie.set.empty());
    }
}

TEST_F(WindowControlDomain, CommandsOfAnotherObjectOrPlayerAreIgnoredAndTwoRegistrationsRaiseTwice)
{
    CRequestRecorder host(Window());
    CFakeFlashContainer movie(51), other(52);
    movie.Register("windowlistener");
    movie.FSCommand(L"OBJ", "<onClose/>");
    movie.FSCommand(L"other", "<onClose/>");
    other.FSCommand(L"obj", "<onClose/>");
    EXPECT_EQ((Requests{"onClose 51"}), host.heard);

    host.heard.clear();
    movie.Register("WindowListener");
    movie.FSCommand(L"obj", "<onClose/>");
    EXPECT_EQ((Requests{"onClose 51", "onClose 51"}), host.heard);
}

TEST_F(WindowControlDomain, TheAnswersAreSentWithoutSubscriptionAsExactXml)
{
    CFakeFlashContainer movie(53);
    movie.Register("WindowListener", "win", "ctl");
    Window()->sendDesktopBounds(53, RectF(0, 0, 800, 1000), RectF(100, 50, 320, 240));
    Window()->sendZoomRatio(53, 1.5f);
    Window()->sendZoomRatio(54, 2.0f);
    const Sets expected = {
        {"win:ctl", "<sendDesktopBounds><id>22</id>"
                    "<desktop><x>0.0000</x><y>0.0000</y><width>800.0000</width><height>1000.0000</height></desktop>"
                    "<movie><left>100.0000</left><top>50.0000</top><right>420.0000</right><bottom>290.0000</bottom>"
                    "</movie></sendDesktopBounds>"},
        {"win:ctl", "<sendZoomRatio><id>32</id><zoomratio>1.500000</zoomratio></sendZoomRatio>"},
    };
    EXPECT_EQ(expected, movie.set);
}

TEST_F(WindowControlDomain, NotificationsNeedASubscriptionAndCarryTheirIds)
{
    CFakeFlashContainer movie(55);
    movie.Register("WindowListener");
    IWindowControlHostComponent* host = Window();
    host->onEnter(55);
    host->onLeave(55);
    host->onSelected(55);
    host->onUnselected(55);
    EXPECT_TRUE(movie.set.empty());

    for (const char* name : {"onenter", "ONLEAVE", "onSelected", "onUnselected"})
        Subscribe(movie, name);
    host->onEnter(55);
    host->onLeave(55);
    host->onSelected(55);
    host->onUnselected(55);
    const Sets expected = {
        {"obj:var", "<onEnter><id>23</id></onEnter>"},
        {"obj:var", "<onLeave><id>24</id></onLeave>"},
        {"obj:var", "<onSelected><id>29</id></onSelected>"},
        {"obj:var", "<onUnselected><id>29</id></onUnselected>"},
    };
    EXPECT_EQ(expected, movie.set);
}

TEST_F(WindowControlDomain, SubscriptionNamesWithWhiteSpaceOrOfAnswersSubscribeNothing)
{
    CFakeFlashContainer movie(56);
    movie.Register("WindowListener");
    Subscribe(movie, "\nonEnter\n");
    Subscribe(movie, "sendZoomRatio");
    Window()->onEnter(56);
    EXPECT_TRUE(movie.set.empty());
}

TEST_F(WindowControlDomain, OneMoviesSubscriptionSubscribesEveryMovieButEachHearsOnlyItsOwn)
{
    CFakeFlashContainer first(57), second(58);
    first.Register("WindowListener");
    second.Register("WindowListener");
    Subscribe(first, "onSelected");
    Window()->onSelected(58);
    EXPECT_TRUE(first.set.empty());
    EXPECT_EQ((Sets{{"obj:var", "<onSelected><id>29</id></onSelected>"}}), second.set);
}

TEST_F(WindowControlDomain, AResubscriptionDoublesAndUnsubscriptionsEndOnlyTheNewer)
{
    CFakeFlashContainer movie(59);
    movie.Register("WindowListener");
    Unsubscribe(movie, "onUnselected"); // before any subscription: nothing
    Subscribe(movie, "onUnselected");
    Subscribe(movie, "onUnselected");
    Subscribe(movie, "onSelected");
    Window()->onUnselected(59);
    EXPECT_EQ(2u, movie.set.size());

    movie.set.clear();
    Unsubscribe(movie, "onUnselected");
    Unsubscribe(movie, "onUnselected");
    Window()->onUnselected(59);
    Window()->onSelected(59);
    EXPECT_EQ((Sets{{"obj:var", "<onUnselected><id>29</id></onUnselected>"},
                    {"obj:var", "<onSelected><id>29</id></onSelected>"}}),
              movie.set);
}

TEST_F(WindowControlDomain, IdsAreCountedPerMessageAndUnknownIdsAreIgnored)
{
    IWindowControlHostComponent* host = Window();
    int moves = 0;
    EXPECT_EQ(0, host->addonMoveListener([&moves](int, int, int) { ++moves; }));
    EXPECT_EQ(0, host->addsetTitleListener([](int, CAtlString const) {}));
    host->removeonMoveListener(7);
    host->blockonMove(-1);
    IWindowControlLibComponent* lib = Host<IWindowControlLibComponent>(WINDOW_CONTROL_LIB_GUID);
    ASSERT_NE(nullptr, lib);
    lib->onMove(1, 2, 3);
    EXPECT_EQ(1, moves);
    host->blockonMove(0);
    lib->onMove(1, 2, 3);
    EXPECT_EQ(1, moves);
    lib->onClose(1); // no listener: nothing happens
}

TEST_F(WindowControlDomain, NoNotificationReachesAMovieOnceTheBridgeIsGone)
{
    CFakeFlashContainer movie(60);
    movie.Register("WindowListener");
    Subscribe(movie, "onEnter");
    EnhancedFlash::Shutdown();
    EXPECT_EQ(nullptr, Window());
    EnhancedFlash::Initialize();
    Window()->onEnter(60);
    EXPECT_TRUE(movie.set.empty());
}
