// The spotlight's cover: the hole at its first start, its move clamps and
// its resize floor, the ring only while not moving, the menu's square, and
// that only "Exit" keeps the hole for the next start.
#include "Spotlight.h"
#include "SpotlightDlg.h"

#include "LanguageTestSupport.h"
#include "ScreenToolsTestSupport.h"
#include "SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSettings>
#include <QMenu>

namespace
{

const QRect kScreen(0, 0, 1024, 768);

class SpotlightCover : public ::testing::Test
{
protected:
    // The sandbox is a member, so it stands before a test builds its first cover and outlives the
    // covers that are local to the test body. Covers therefore read and write the sandboxed
    // settings throughout.
    SpotlightCover() : sandbox(QStringLiteral("Orvel Technologies"), QStringLiteral("Screen Beam"))
    {
        EnsureApplication();
    }

    SettingsSandbox sandbox;
};

QRgb PixelAt(SpotlightDlg& cover, QPoint point)
{
    // grab() renders the cover even while it is hidden, so the colour tests need no shown window.
    return cover.grab().toImage().pixel(point);
}

TEST_F(SpotlightCover, FirstStartShowsAnEllipseWithItsRingAndTheMenuIconBelowRight)
{
    SpotlightDlg cover(kScreen, nullptr);
    EXPECT_EQ(cover.shape(), SpotlightDlg::Ellipse);
    // With nothing stored, the hole spans 300 to 499 on both axes and its centre is near (400,
    // 400). The points used in the tests below are chosen from these numbers.
    EXPECT_EQ(cover.hole(), QRect(300, 300, 200, 200));
    EXPECT_EQ(cover.windowTitle(), QStringLiteral("Screen Beam"));
    EXPECT_EQ(cover.geometry(), kScreen);

    // The ring is blue outside the hole, the rest of the cover black.
    EXPECT_EQ(PixelAt(cover, QPoint(295, 400)), QColor(Qt::blue).rgb());
    // This point lies 50 pixels left of the hole, beyond the ring; the blue one above is 5 pixels
    // left of it.
    EXPECT_EQ(PixelAt(cover, QPoint(250, 400)), QColor(Qt::black).rgb());
    // The icon starts 20 pixels past the hole's far corner: 300 + 200 + 20 = 520. Its hot square
    // starts 30 pixels right of that and 3 above, at (550, 517).
    EXPECT_EQ(cover.menuIconPosition(), QPoint(520, 520));
    EXPECT_EQ(cover.menuHotSquare(), QRect(550, 517, 21, 21));

    // The hole is cut out of the window: see-through and passing clicks on.
    EXPECT_FALSE(cover.mask().contains(QPoint(400, 400)));
    EXPECT_FALSE(cover.mask().contains(QPoint(490, 400)));
    // Inside the hole's bounding square but outside the ellipse: 98 pixels from the centre on both
    // axes is about 139 away, against a radius of 100.
    EXPECT_TRUE(cover.mask().contains(QPoint(302, 302)));
    EXPECT_TRUE(cover.mask().contains(QPoint(5, 5)));
}

TEST_F(SpotlightCover, RectangleShapeCutsTheHoleToItsCorners)
{
    SpotlightDlg cover(kScreen, nullptr);
    cover.setShapeToRectangle();
    // A hidden cover gets no paint events of its own, so grab() makes it paint with the new shape
    // before the mask is read.
    cover.grab();
    EXPECT_FALSE(cover.mask().contains(QPoint(302, 302)));
    // Two pixels left of the hole, so this point stays covered with either shape.
    EXPECT_TRUE(cover.mask().contains(QPoint(298, 302)));
    cover.setShapeToEllipse();
    cover.grab();
    EXPECT_TRUE(cover.mask().contains(QPoint(302, 302)));
}

struct MoveCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    QPoint to;
    QPoint holeCorner;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SpotlightMove : public SpotlightCover, public ::testing::WithParamInterface<MoveCase>
{
};

// Far drags stop with the hole's centre on the window's edge.
TEST_P(SpotlightMove, DragOfTheCoverMovesTheHoleAndKeepsItsCentreOnTheWindow)
{
    SpotlightDlg cover(kScreen, nullptr);
    // The drag starts at (100, 100), on the cover and well away from the ring. The hole shifts by
    // the difference to the target, so (130, 80) moves its corner from (300, 300) to (330, 280).
    Press(cover, QPoint(100, 100));
    EXPECT_EQ(cover.mode(), SpotlightDlg::MoveMode);
    MoveTo(cover, GetParam().to);
    EXPECT_EQ(cover.hole(), QRect(GetParam().holeCorner, QSize(200, 200)));
}

// The clamp acts on the centre, so half of the 200 pixel hole may leave the window. For farRight
// the centre stops at x = 1024 and the corner at 924; for farLeft the centre stops at 0 and the
// corner at -100.
INSTANTIATE_TEST_SUITE_P(Cover, SpotlightMove,
                         ::testing::Values(MoveCase{"small", QPoint(130, 80), QPoint(330, 280)},
                                           MoveCase{"farRight", QPoint(5000, 100), QPoint(1024 - 100, 300)},
                                           MoveCase{"farLeft", QPoint(-5000, 100), QPoint(-100, 300)},
                                           MoveCase{"farDown", QPoint(100, 5000), QPoint(300, 768 - 100)},
                                           MoveCase{"farUp", QPoint(100, -5000), QPoint(300, -100)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResizeCase
{
    const char* name;
    QPoint press; // on the ring, in the corner's quarter
    // The drag's distance, added to the press point, not a screen position.
    QPoint by;
    // 1 is top left, 2 top right, 3 bottom left and 4 bottom right.
    int corner;
    QRect hole;
};

class SpotlightResize : public SpotlightCover, public ::testing::WithParamInterface<ResizeCase>
{
};

// Inward drags stop at 10 × 10 with the opposite corner fixed; outward
// drags have no upper limit.
TEST_P(SpotlightResize, DragOfTheRingResizesFromItsCorner)
{
    SpotlightDlg cover(kScreen, nullptr);
    const ResizeCase& c = GetParam();
    Press(cover, c.press);
    // Stops here if the press missed the ring, because the drag would then move the hole and the
    // size check would say nothing about resizing.
    ASSERT_EQ(cover.mode(), SpotlightDlg::ResizeMode);
    EXPECT_EQ(cover.corner(), c.corner);
    MoveTo(cover, c.press + c.by);
    EXPECT_EQ(cover.hole(), c.hole);
}

// The presses lie 74 pixels from the centre on both axes, about 105 away and so just outside the
// ellipse's radius of 100. At the floor the far edge stays put: for topLeftFloor the right edge
// remains at 500, so a width of 10 puts x at 490. For topLeftGrows, 50 pixels to the left give x =
// 250 and width 250.
INSTANTIATE_TEST_SUITE_P(
    Cover, SpotlightResize,
    ::testing::Values(ResizeCase{"topLeftFloor", QPoint(326, 326), QPoint(500, 500), 1, QRect(490, 490, 10, 10)},
                      ResizeCase{"topRightFloor", QPoint(474, 326), QPoint(-500, 500), 2, QRect(300, 490, 10, 10)},
                      ResizeCase{"bottomLeftFloor", QPoint(326, 474), QPoint(500, -500), 3, QRect(490, 300, 10, 10)},
                      ResizeCase{"bottomRightFloor", QPoint(474, 474), QPoint(-500, -500), 4,
                                 QRect(300, 300, 10, 10)},
                      ResizeCase{"bottomRightNoLimit", QPoint(474, 474), QPoint(3000, 2000), 4,
                                 QRect(300, 300, 3200, 2200)},
                      ResizeCase{"topLeftGrows", QPoint(326, 326), QPoint(-50, -20), 1, QRect(250, 280, 250, 220)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotlightCover, PressInsideTheHoleDoesNothing)
{
    SpotlightDlg cover(kScreen, nullptr);
    Press(cover, QPoint(400, 400));
    EXPECT_EQ(cover.mode(), SpotlightDlg::NoMode);
    // With no mode set by the press, a move with the button held leaves the hole alone.
    MoveTo(cover, QPoint(600, 600));
    EXPECT_EQ(cover.hole(), QRect(300, 300, 200, 200));
}

TEST_F(SpotlightCover, RingIsHiddenWhileMovingAndBackAfterTheRelease)
{
    SpotlightDlg cover(kScreen, nullptr);
    Press(cover, QPoint(100, 100));
    EXPECT_TRUE(cover.moving());
    // The same pixel is blue at rest, so black here means that the ring is not drawn.
    EXPECT_EQ(PixelAt(cover, QPoint(295, 400)), QColor(Qt::black).rgb());
    // Released where it was pressed, so the hole has not moved and the same pixel can be tested
    // again.
    Release(cover, QPoint(100, 100));
    EXPECT_FALSE(cover.moving());
    EXPECT_EQ(cover.mode(), SpotlightDlg::NoMode);
    EXPECT_EQ(PixelAt(cover, QPoint(295, 400)), QColor(Qt::blue).rgb());
}

TEST_F(SpotlightCover, MenuOpensOnlyFromTheIconsSquare)
{
    SpotlightDlg cover(kScreen, nullptr);
    cover.show();
    cover.grab();
    // The square spans x 550 to 570 and y 517 to 537, so this press misses it on both axes and
    // counts as a press on the cover.
    Press(cover, QPoint(525, 560)); // on the icon, outside its square
    EXPECT_EQ(cover.mode(), SpotlightDlg::MoveMode);
    EXPECT_FALSE(cover.contextMenu()->isVisible());
    // Ends the move before the next press, without shifting the hole or the icon.
    Release(cover, QPoint(525, 560));
    // The centre of the hot square.
    Press(cover, QPoint(560, 527));
    // The press has returned with the menu still up, so the menu opens without waiting for a
    // choice.
    EXPECT_TRUE(cover.contextMenu()->isVisible());
    EXPECT_EQ(cover.mode(), SpotlightDlg::NoMode);
    cover.contextMenu()->hide();
}

TEST_F(SpotlightCover, MenuHoldsShapesThenExitWithEllipseFirst)
{
    SpotlightDlg cover(kScreen, nullptr);
    const QList<QAction*> items = cover.contextMenu()->actions();
    // The sizes are asserted because at() must not be given an index past the end.
    ASSERT_EQ(items.size(), 2);
    ASSERT_TRUE(items.at(0)->menu());
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Shapes"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Exit"));
    const QList<QAction*> shapes = items.at(0)->menu()->actions();
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes.at(0)->text(), QStringLiteral("Ellipse"));
    shapes.at(1)->trigger();
    EXPECT_EQ(cover.shape(), SpotlightDlg::Rectangle);
}

TEST_F(SpotlightCover, OnlyExitKeepsTheHoleForTheNextStart)
{
    {
        SpotlightDlg cover(kScreen, nullptr);
        cover.setShapeToRectangle();
        // The drag by (50, 20) puts the hole's corner at (350, 320); the resize that follows
        // starts from there.
        Press(cover, QPoint(100, 100));
        MoveTo(cover, QPoint(150, 120));
        Release(cover, QPoint(150, 120));
        // The hole now ends at (550, 520), so this point is 5 pixels below it and near the bottom
        // right corner. The drag by (40, 30) makes 200 × 200 into 240 × 230.
        Press(cover, QPoint(545, 525)); // the square ring's bottom edge, right half
        MoveTo(cover, QPoint(585, 555));
        Release(cover, QPoint(585, 555));
        ASSERT_EQ(cover.hole(), QRect(350, 320, 240, 230));
        cover.contextMenu()->actions().at(1)->trigger();
    }
    {
        // A new cover stands for the next start: it takes its shape and hole from what "Exit"
        // stored.
        SpotlightDlg cover(kScreen, nullptr);
        EXPECT_EQ(cover.shape(), SpotlightDlg::Rectangle);
        EXPECT_EQ(cover.hole(), QRect(350, 320, 240, 230));
        // Moves the hole by (50, 50), so there is a change that could be stored by mistake when
        // Escape closes the cover.
        Press(cover, QPoint(10, 10));
        MoveTo(cover, QPoint(60, 60));
        // The cover is sent a key release without a press before it.
        QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&cover, &escape);
    }
    SpotlightDlg cover(kScreen, nullptr);
    // Still the values from the first cover's "Exit"; the second cover's drag is gone.
    EXPECT_EQ(cover.hole(), QRect(350, 320, 240, 230));
}

// What "Exit" writes is the program's own settings file, read again at start.
TEST_F(SpotlightCover, ExitWritesTheFivePreferencesUnderTheProgramsName)
{
    {
        SpotlightDlg cover(kScreen, nullptr);
        Press(cover, QPoint(100, 100));
        // Ten pixels left and five up, so that X and Y are stored as 290 and 295 and cannot be
        // mistaken for each other or for the defaults.
        MoveTo(cover, QPoint(90, 95));
        cover.exitProgram();
    }
    // Opened after the cover is gone and while the sandbox still stands, with the keys spelled
    // out, so a renamed key fails here.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvel Technologies"),
                       QStringLiteral("Screen Beam"));
    // toInt() also gives 0 for a missing key, so this line by itself does not prove that the shape
    // was written.
    EXPECT_EQ(settings.value(QStringLiteral("Shape/value")).toInt(), 0);
    EXPECT_EQ(settings.value(QStringLiteral("WindowPosition/X")).toInt(), 290);
    EXPECT_EQ(settings.value(QStringLiteral("WindowPosition/Y")).toInt(), 295);
    EXPECT_EQ(settings.value(QStringLiteral("Size/width")).toInt(), 200);
    EXPECT_EQ(settings.value(QStringLiteral("Size/height")).toInt(), 200);
}

TEST_F(SpotlightCover, EscapeAndExitCloseTheCover)
{
    SpotlightDlg cover(kScreen, nullptr);
    int closed = 0;
    QObject::connect(&cover, &SpotlightDlg::Closed, [&closed] { ++closed; });
    cover.show();
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&cover, &escape);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(cover.isVisible());
    // Closing hides the cover without destroying it, so the same object can be shown and closed
    // again.
    cover.show();
    cover.exitProgram();
    EXPECT_EQ(closed, 2);
}

} // namespace
