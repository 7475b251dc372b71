// Needs a real X display (run under xvfb-run): a plug-in window drawing the
// stand-in player's picture through our pixmap, its transparency test and
// the X events it feeds the player.
#include "NSPluginHostWnd.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QX11Info>
#include <boost/make_shared.hpp>
#include <memory>

#include "NSPluginHostTestSupport.h"
#include "NSPluginHostWndImpl.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

// What the stand-in paints: this colour, with a red 10 by 10 square at the
// top left.
const QRgb kPainted = qRgb(0x33, 0x66, 0x99);
const QRgb kSquare = qRgb(0xFF, 0, 0);
// Red with red in the lowest byte.
const unsigned long kRedKey = 0x0000FF;

class NSPluginHostWndX11Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(QX11Info::isPlatformX11());
        ResetPluginHost();
        home.Install("player");
        // The window is handed the address of parent, so parent has to outlive it. Declaring
        // parent before window, and resetting the window in TearDown, keeps that order.
        window.reset(new NSPluginHostWnd(RectF(), movies.path(), "file://" + movies.path() + "/movie.swf", nullptr,
                                         &parent));
        ASSERT_EQ(NPERR_NO_ERROR, window->CreatePluginInstance(RectF(0, 0, 120, 80)));
    }
    void TearDown() override
    {
        // The window goes first, while the plug-in host it was created with is still up; the host
        // is reset afterwards.
        window.reset();
        ResetPluginHost();
    }

    // A null bitmap becomes a null QImage, so a missing snapshot shows up as a failed comparison
    // and not as a null dereference.
    static QImage Pixels(const boost::shared_ptr<SDBitmap>& bitmap)
    {
        return bitmap ? bitmap->GetRawImage()->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    }

    // The window drawn into a bitmap of the pixmap's size.
    QImage Drawn(unsigned long colour)
    {
        boost::shared_ptr<SDBitmap> target = boost::make_shared<SDBitmap>(120, 80);
        {
            // The context is released at the end of the block, before the target's pixels are
            // read.
            boost::shared_ptr<SDGraphicsContext> gc = boost::make_shared<SDGraphicsContext>(target);
            window->DrawBitmapIntoGraphics(gc, RectF(0, 0, 120, 80), colour);
        }
        return Pixels(target);
    }

    ScopedFakeFlashHome home;
    QTemporaryDir movies;
    CRecordingFlashParent parent;
    std::unique_ptr<NSPluginHostWnd> window;
};

TEST_F(NSPluginHostWndX11Test, TheInstanceGetsTheApplicationsDisplayAndAPixmapOfItsSize)
{
    const QStringList log = home.Log();
    // Creating the instance in SetUp is enough to produce one NPP_SetWindow and one expose event;
    // the test itself sends nothing.
    ASSERT_EQ(1, LinesStartingWith(log, "NPP_SetWindow").size());
    EXPECT_EQ("NPP_SetWindow 0,0 120x80 clip 0,0,120,80 type 2 display depth 24",
              LinesStartingWith(log, "NPP_SetWindow")[0])
        << "the depth of the test display";
    EXPECT_EQ(QStringList{"event GraphicsExpose 120x80"}, LinesStartingWith(log, "event"));
    EXPECT_EQ(QX11Info::display(), window->GetDisplay());
    EXPECT_NE(0u, window->Impl()->XPixmap());
    EXPECT_EQ(120, window->Impl()->PixmapWidth());
}

TEST_F(NSPluginHostWndX11Test, SizingAgainToTheSameSizeKeepsThePixmapButStillTellsThePlayer)
{
    const unsigned long pixmap = window->Impl()->XPixmap();
    // Deleting the log makes the counts below cover just the calls that follow.
    QFile::remove(home.LogPath());
    // The rectangle moves to 30,40 but the player is still told 0,0, because it draws into a
    // pixmap of its own size and not at a place on the page.
    EXPECT_EQ(NPERR_NO_ERROR, window->SizeToFitPluginInstance(RectF(30, 40, 120, 80)));
    EXPECT_EQ(pixmap, window->Impl()->XPixmap());
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_SetWindow 0,0 120x80").size());
    EXPECT_EQ(QStringList{"event GraphicsExpose 120x80"}, LinesStartingWith(home.Log(), "event"));

    window->SizeToFitPluginInstance(RectF(0, 0, 60, 50));
    EXPECT_EQ(60, window->Impl()->PixmapWidth());
    EXPECT_EQ(50, window->Impl()->PixmapHeight());
    EXPECT_EQ(QSize(60, 50), Pixels(window->GetFlashSnapshotAsSDBitmapPtr()).size());
}

TEST_F(NSPluginHostWndX11Test, ASizeWithoutAreaMakesNoPixmapAndNothingToRead)
{
    for (RectF empty : {RectF(0, 0, 0, 50), RectF(0, 0, 50, 0), RectF(0, 0, -5, 20)}) {
        window->SizeToFitPluginInstance(empty);
        EXPECT_EQ(0u, window->Impl()->XPixmap());
        EXPECT_FALSE(window->GetFlashSnapshotAsSDBitmapPtr());
        // With a transparent container, a false answer has to come from the missing pixmap and not
        // from the container being opaque.
        parent.transparent = true;
        EXPECT_FALSE(window->IsPixelTransparent(PointF(0, 0)));
        EXPECT_TRUE(Drawn(kRedKey).pixel(5, 5) == 0) << "nothing drawn";
    }
}

TEST_F(NSPluginHostWndX11Test, DrawingAsksThePlayerToPaintAndCopiesItsPicture)
{
    QFile::remove(home.LogPath());
    const QImage drawn = Drawn(kRedKey);
    // One draw causes exactly one expose event, so the picture copied is one the player has just
    // been asked to paint.
    EXPECT_EQ(QStringList{"event GraphicsExpose 120x80"}, LinesStartingWith(home.Log(), "event"));
    EXPECT_EQ(kPainted, drawn.pixel(60, 40));
    EXPECT_EQ(kSquare, drawn.pixel(2, 2)) << "an opaque container keeps every colour";

    // The snapshot is the pixmap as it is, without a paint.
    QFile::remove(home.LogPath());
    const QImage snapshot = Pixels(window->GetFlashSnapshotAsSDBitmapPtr());
    EXPECT_TRUE(LinesStartingWith(home.Log(), "event").isEmpty());
    // (119,79) is the last pixel of the 120 x 80 pixmap and (9,9) the last one of the 10 x 10
    // square, so a picture that is shifted or cut short fails here.
    EXPECT_EQ(kPainted, snapshot.pixel(119, 79));
    EXPECT_EQ(kSquare, snapshot.pixel(9, 9));
}

TEST_F(NSPluginHostWndX11Test, ATransparentContainerLeavesOutThePixelsOfTheTransparencyColour)
{
    parent.transparent = true;
    const QImage drawn = Drawn(kRedKey);
    EXPECT_EQ(0, qAlpha(drawn.pixel(2, 2)));
    EXPECT_EQ(kPainted, drawn.pixel(60, 40));
}

struct TransparencyCase {
    bool transparent;
    float x;
    float y;
    bool expected;
};

TEST_F(NSPluginHostWndX11Test, APixelIsTransparentOnlyInATransparentContainerAndInsideThePixmap)
{
    // Coordinates are cut down to whole pixels: 9.9 reads pixel 9, inside the square, while 10 is
    // just past it. The values -1, 120 and 80 lie one step outside the pixmap, and those of a
    // million check that far points are refused without a read.
    const TransparencyCase cases[] = {
        {false, 2, 2, false},       {true, 2, 2, true},          {true, 9.9f, 9.9f, true},
        {true, 10, 10, false},      {true, 60, 40, false},       {true, -1, 2, false},
        {true, 2, -1, false},       {true, 120, 2, false},       {true, 2, 80, false},
        {true, 1e6f, 1e6f, false}, {true, -1e6f, -1e6f, false},
    };
    // The window compares against the colour of its latest draw, so one draw has to come before
    // the questions.
    Drawn(kRedKey);
    for (const TransparencyCase& c : cases) {
        parent.transparent = c.transparent;
        EXPECT_EQ(c.expected, window->IsPixelTransparent(PointF(c.x, c.y))) << c.x << "," << c.y;
    }
    // The colour last drawn with counts.
    Drawn(0x996633);
    // 0x996633 has red 0x33 in its lowest byte, then green 0x66 and blue 0x99, which is the colour
    // kPainted. The answers therefore swap: the red square is now solid and the rest is
    // see-through.
    parent.transparent = true;
    EXPECT_FALSE(window->IsPixelTransparent(PointF(2, 2)));
    EXPECT_TRUE(window->IsPixelTransparent(PointF(60, 40)));
}

struct InputCase {
    unsigned int message;
    unsigned int wParam;
    long lParam;
    bool sent;
    const char* event;
};

TEST_F(NSPluginHostWndX11Test, InputMessagesBecomeTheXEventsThePlayerExpects)
{
    // Coordinates are packed as x in the low word and y in the high word: 0x00280014 gives 20,40.
    // For keys, 0x00040026 gives keycode 0x26 = 38 and state 4. In the focus rows 0x10002 acts
    // like 2, so the high word of wParam plays no part.
    const InputCase cases[] = {
        {6, 2, 0, true, "event FocusIn"},
        {6, 6, 0, true, "event FocusIn"},
        {6, 0x10002, 0, true, "event FocusIn"},
        {6, 1, 0, true, "event FocusOut"},
        {6, 0, 0, true, "event FocusOut"},
        {256, 0, 0x00040026, true, "event KeyPress keycode 38 state 4 window root"},
        {258, 0, 0x00000041, true, "event KeyPress keycode 65 state 0 window root"},
        {257, 0, 0x00000026, true, "event KeyRelease keycode 38 state 0 window root"},
        {512, 0, 0x00280014, true, "event MotionNotify 20,40 root 20,40"},
        {513, 1, 0x00050003, true, "event ButtonPress 3,5 button 1"},
        {514, 0, 0x00050003, true, "event ButtonRelease 3,5 button 1"},
        {516, 2, 0x00050003, false, nullptr},
        {517, 0, 0x00050003, false, nullptr},
        {522, 0x00780000, 0x00050003, false, nullptr},
        {0, 0, 0, false, nullptr},
    };
    for (const InputCase& c : cases) {
        // A fresh log for each case keeps an earlier event from passing for the one expected now.
        QFile::remove(home.LogPath());
        EXPECT_EQ(c.sent, window->OnFlashWindowMessage(c.message, c.wParam, c.lParam)) << c.message;
        const QStringList events = LinesStartingWith(home.Log(), "event");
        if (c.event)
            EXPECT_EQ(QStringList{c.event}, events) << c.message;
        else
            EXPECT_TRUE(events.isEmpty()) << c.message;
    }
    EXPECT_TRUE(window->sendFakeEvent(nullptr));
}

TEST_F(NSPluginHostWndX11Test, ScrollingMovesThePlugInByHowFarTheCornerMoved)
{
    window->ResizeInternalFlashControlToScreenPixels(RectF(0, 0, 120, 80));
    // The first call sets the corner that the next one is measured against, so the plug-in's
    // position is read after it.
    window->OnVisibleDocumentChanged(CRect(100, 100, 900, 700));
    const float x = window->PluginX();
    const float y = window->PluginY();
    QFile::remove(home.LogPath());
    // The corner goes from (100,100) to (90,80). The plug-in moves the opposite way, by +10 and
    // +20.
    window->OnVisibleDocumentChanged(CRect(90, 80, 890, 680));
    EXPECT_EQ(x + 10, window->PluginX());
    EXPECT_EQ(y + 20, window->PluginY());
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_SetWindow 0,0 120x80").size());

    // Just the far edges change here and the corner stays at (90,80). The log was not deleted in
    // between, so a count still at 1 shows that the player was not told again.
    window->OnVisibleDocumentChanged(CRect(90, 80, 500, 500));
    EXPECT_EQ(x + 10, window->PluginX());
    EXPECT_EQ(1, LinesStartingWith(home.Log(), "NPP_SetWindow").size());
}

} // namespace
