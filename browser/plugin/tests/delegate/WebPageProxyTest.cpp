// The page proxy behind a delegate: size and buffer, the page's picture,
// paint notices, the remembered address and focus, page actions with the
// relaunch of a renderer that has gone, and touch batches.
#include "DelegateTestSupport.h"

#include "ChannelTesting.h"
#include "MemoryMappedFile.h"
#include "WebPageProxy.h"

#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>

#include <cstdlib>

using ChannelTesting::waitFor;

namespace {

// Adds access to the proxy's buffer, which appears only after a size has gone to the renderer and
// its announcement has come back; a test must call SetPosition first.
class WebPageProxyTest : public DelegateTest
{
protected:
    // The buffer the renderer announced, once the proxy has attached it.
    const MemoryMappedFile* attachedBuffer()
    {
        // Both the buffer object and its mapped data are awaited. The wait's result is dropped, so
        // after a timeout the caller gets whatever the proxy holds, possibly null. The pointer
        // remains the proxy's.
        waitFor([this] { return delegate->page()->buffer() && delegate->page()->buffer()->data(); });
        return delegate->page()->buffer();
    }
};

// The screen point starts at -1, -1, a value no conversion in these tests yields, so the log shows
// whether the window information replaced it.
AnnotationContact contact(int state, int id, float x, float y)
{
    AnnotationContact made;
    made.state = state;
    made.pointerId = id;
    made.x = x;
    made.y = y;
    made.screenX = -1;
    made.screenY = -1;
    return made;
}

} // namespace

// Width 30.5 is rounded up to 31. The second ResizeView must still carry the buffer's name
// although no file of that name exists any more: the name serves to identify a buffer both sides
// already have mapped.
TEST_F(WebPageProxyTest, ASizeBeforeAnyBufferGoesWithAnEmptyNameAndAfterwardsWithTheBuffersName)
{
    startConnected();
    delegate->SetPosition(RectF(0, 0, 30.5f, 20));
    ASSERT_TRUE(log.waitFor("ResizeView '' 31 20"));
    const MemoryMappedFile* buffer = attachedBuffer();
    ASSERT_NE(nullptr, buffer);
    // Attached, its name is gone from the folder.
    EXPECT_FALSE(QFileInfo::exists(buffer->name()));
    delegate->SetPosition(RectF(0, 0, 40, 20));
    EXPECT_TRUE(log.waitFor(QString("ResizeView '%1' 40 20").arg(buffer->name())));
}

// The picture has the object's size, 31 by 20, whatever capacity the buffer has, and its last
// pixel (30, 19) must already hold the colour the renderer fills with.
TEST_F(WebPageProxyTest, EachRenderReadsTheBufferAfreshAndOlderPicturesStayValid)
{
    startConnected();
    EXPECT_FALSE(delegate->Render(RectF(), false, 1, false));
    delegate->SetPosition(RectF(5, 5, 31, 20));
    ASSERT_NE(nullptr, attachedBuffer());
    const boost::shared_ptr<QPixmap> first = delegate->Render(RectF(), false, 1, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(QSize(31, 20), first->size());
    EXPECT_EQ(qRgb(0x33, 0x66, 0x99), first->toImage().pixel(30, 19));
    const boost::shared_ptr<QPixmap> second = delegate->Render(RectF(), false, 1, false);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(QSize(31, 20), first->size());
}

// For a 31 by 42 page the renderer reports x 1, y 2, width 31 - 1 = 30 and height 42 - 2 = 40.
// Each resize also brings exactly one redraw of the whole object besides that area.
TEST_F(WebPageProxyTest, PaintNoticesReachTheRedrawTargetInPagePixelsAndTheSameBufferIsKept)
{
    startConnected();
    delegate->RegisterAppRequest(&redraw);
    delegate->SetPosition(RectF(200, 100, 31, 42));
    ASSERT_TRUE(waitFor([this] { return redraw.areas.size() == 1; }));
    // The renderer painted (1, 2) to (30, 41): not moved by the object's place.
    EXPECT_EQ(1, redraw.areas[0].X);
    EXPECT_EQ(2, redraw.areas[0].Y);
    EXPECT_EQ(30, redraw.areas[0].Width);
    EXPECT_EQ(40, redraw.areas[0].Height);
    EXPECT_EQ(1, redraw.whole);

    const MemoryMappedFile* buffer = attachedBuffer();
    delegate->SetPosition(RectF(200, 100, 35, 42));
    ASSERT_TRUE(waitFor([this] { return redraw.areas.size() == 2; }));
    // The renderer announces its buffer after every paint, also when it is the old one. The proxy
    // must recognise the name and keep its mapping, since an attached buffer's name can no longer
    // be opened from the folder.
    EXPECT_EQ(buffer, delegate->page()->buffer());
    EXPECT_EQ(2, redraw.whole);
}

TEST_F(WebPageProxyTest, WhileTheRendererStartsTheAddressAndSizeAreKeptAndSentOnceItConnects)
{
    // The renderer inherits the environment when it is started, so the delay has to be set before
    // Initialize and is removed straight after, to keep it from renderers started later.
    setenv("WEBHOST_FAKE_RENDERER_DELAY", "800", 1);
    make();
    ASSERT_TRUE(delegate->Initialize());
    unsetenv("WEBHOST_FAKE_RENDERER_DELAY");
    delegate->SetPosition(RectF(10, 10, 100.2f, 50));
    // No scheme: the page still gets the text as it was given.
    delegate->NavigateTo("example.org/x");
    delegate->SetFocus(true);
    EXPECT_EQ("example.org/x", delegate->CurrentUrl());
    EXPECT_TRUE(delegate->GetFocus());
    EXPECT_FALSE(log.contains("connected"));

    ASSERT_TRUE(log.waitFor("LoadUrl 'example.org/x' 0 '' 0"));
    const int resized = log.indexOf("ResizeView '' 101 50");
    ASSERT_GE(resized, 0);
    EXPECT_LT(resized, log.indexOf("LoadUrl 'example.org/x' 0 '' 0"));
    // Focus is remembered on this side only: GetFocus() already answers true, but unlike size and
    // address it is not sent on connecting. The size goes first, so that the page is loaded at its
    // final size.
    EXPECT_FALSE(log.contains("Focus 1"));
}

// No size is set here, so the renderer paints nothing and any redraw counted would come from the
// address change itself. CurrentUrl first holds what was asked for, then what the renderer
// reports.
TEST_F(WebPageProxyTest, TheRenderersAddressBecomesTheCurrentOneWithoutARedraw)
{
    startConnected();
    delegate->RegisterAppRequest(&redraw);
    delegate->NavigateTo("fake:load");
    EXPECT_EQ("fake:load", delegate->CurrentUrl());
    ASSERT_TRUE(waitFor([this] { return delegate->CurrentUrl() == "http://loaded.example/page"; }));
    EXPECT_EQ(0, redraw.whole);
    EXPECT_TRUE(redraw.areas.empty());
}

// Names are matched with their case, so "Back" counts as unknown. "home" gives the same 0 as an
// unknown name, "load" and "refresh" share 11, and "debug" is a message of its own that the fake
// logs by number.
TEST_F(WebPageProxyTest, ActionsBecomeTheirWebActionsAndAnythingElseActionZero)
{
    startConnected();
    const std::vector<std::pair<std::string, QString>> table = {
        {"back", "PerformWebAction 8"},    {"forward", "PerformWebAction 9"}, {"refresh", "PerformWebAction 11"},
        {"home", "PerformWebAction 0"},    {"debug", "Message 20"},           {"load", "PerformWebAction 11"},
        {"stop", "PerformWebAction 10"},   {"Back", "PerformWebAction 0"},    {"", "PerformWebAction 0"},
        {"reload", "PerformWebAction 0"},
    };
    mark(1000);
    QStringList expected;
    for (const auto& row : table) {
        delegate->Action(row.first);
        expected << row.second;
    }
    mark(1001);
    EXPECT_EQ(expected, between(1000, 1001));
}

// Both renderers write to the same log, so each count of 2 means one line from the old process and
// one from the new. Action 11 must be absent: with no renderer alive, refresh sends the remembered
// address instead.
TEST_F(WebPageProxyTest, RefreshStartsANewRendererWhenTheOldOneHasGoneAndItGetsSizeAndAddressAgain)
{
    startConnected();
    delegate->SetPosition(RectF(0, 0, 50, 40));
    delegate->NavigateTo("http://pages.example/a");
    ASSERT_TRUE(log.waitFor("LoadUrl 'http://pages.example/a' 0 '' 0"));
    delegate->process()->rendererProcess()->kill();
    ASSERT_TRUE(waitFor([this] { return delegate->ShouldShowOopsScreen(); }));

    delegate->Action("refresh");
    EXPECT_FALSE(delegate->ShouldShowOopsScreen());
    ASSERT_TRUE(waitFor([this] { return log.count("LoadUrl 'http://pages.example/a' 0 '' 0") == 2; }));
    EXPECT_EQ(2, log.count("connected"));
    EXPECT_EQ(2, log.events().filter(QRegularExpression("^ResizeView '.*' 50 40$")).size());
    EXPECT_FALSE(log.contains("PerformWebAction 11"));
}

// Each point is logged as state, id, screen x, screen y, page x, page y. Contact (110, 60) gives
// screen 1110 2060 with the origin added and page 10 10 with the object's corner taken off. The
// primary bit is 16, so a pressed point reads 17 when first in its message and 1 otherwise. A
// batch of releases alone ends the touch (196); a release beside a press or a move is only an
// update (195).
TEST_F(WebPageProxyTest, TouchBatchesBecomeOneMessagePerPhaseWithThePrimaryBitOnEachPhasesFirstContact)
{
    startConnected();
    delegate->SetWindowInformation(&window);
    window.screenOffset = PointF(1000, 2000);
    delegate->SetPosition(RectF(100, 50, 300, 200));
    struct Case
    {
        AnnotationContactList contacts;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{contact(3, 7, 110, 60)}, {"TouchEvent 196 24,7,1110,2060,10,10"}},
        {{contact(1, 1, 110, 60), contact(3, 2, 120, 70)},
         {"TouchEvent 194 17,1,1110,2060,10,10", "Focus 1", "TouchEvent 195 24,2,1120,2070,20,20"}},
        {{contact(1, 1, 110, 60), contact(1, 2, 130, 80)}, {"TouchEvent 194 17,1,1110,2060,10,10 1,2,1130,2080,30,30", "Focus 1"}},
        {{contact(2, 4, 101, 51), contact(3, 5, 102, 52)},
         {"TouchEvent 195 18,4,1101,2051,1,1", "TouchEvent 195 24,5,1102,2052,2,2"}},
        // Hovering contacts are no touch.
        {{contact(0, 1, 110, 60)}, {}},
    };
    unsigned key = 2000;
    // Every case gets its own pair of marks, 2000 and 2001, then 2002 and 2003, so between()
    // cannot pick up lines of an earlier case; the key also names the case when it fails.
    for (const Case& row : cases) {
        mark(key);
        delegate->OnMultiPointContact(row.contacts);
        mark(key + 1);
        EXPECT_EQ(row.expected, between(key, key + 1)) << key;
        key += 2;
    }
    EXPECT_TRUE(delegate->GetFocus());

    // Without window information the screen points stay as given.
    delegate->SetWindowInformation(nullptr);
    mark(3000);
    delegate->OnMultiPointContact({contact(3, 7, 110, 60)});
    mark(3001);
    EXPECT_EQ(QStringList{"TouchEvent 196 24,7,-1,-1,10,10"}, between(3000, 3001));
}
