// The screen shade on a screen away from (0, 0): which edge a drag opens,
// the anchor of every place, every fifth move only, the snap on release,
// the least size once painted, and the double click that covers all again.
#include "ScreenCurtain.h"
#include "ScreenCurtainDlg.h"

#include "LanguageTestSupport.h"
#include "ScreenToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>

namespace
{

// Columns 100 to 899 and rows 50 to 649. The offset makes a mix-up of window and screen
// coordinates show.
const QRect kScreen(100, 50, 800, 600);

class Shade : public ::testing::Test
{
protected:
    // Widgets need a QApplication, and each test builds its shade only after this constructor has
    // run.
    Shade() { EnsureApplication(); }
};

// Five moves to the point: only the fifth is handled.
void DragTo(ScreenCurtainDlg& shade, QPoint to)
{
    for (int i = 0; i < 5; ++i)
        MoveTo(shade, to);
}

QStringList GripNames(const ScreenCurtainDlg& shade)
{
    QStringList names;
    // Keeps the drawing order, so the comparisons check the order as well as the set.
    for (const auto& grip : shade.grips())
        names << grip.first;
    return names;
}

TEST_F(Shade, StartsOverTheWholeScreenWithAllGripsAndTheCloseButton)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    EXPECT_EQ(shade.geometry(), kScreen);
    EXPECT_EQ(shade.windowTitle(), QStringLiteral("ScreenCurtain"));
    EXPECT_EQ(shade.anchor(), ScreenCurtainDlg::NoAnchor);
    EXPECT_EQ(GripNames(shade), QStringList({":BottomGrip", ":TopGrip", ":RightGrip", ":LeftGrip"}));
    // Grips are in the shade's own coordinates: 67 wide around the middle column 400, and 43 high
    // against the bottom row.
    EXPECT_EQ(shade.grips().at(0).second, QRect(400 - 33, 600 - 43, 67, 43));
    EXPECT_EQ(shade.grips().at(3).second, QRect(0, 300 - 34, 43, 68));
    EXPECT_EQ(shade.closeButton()->geometry(), QRect(780, 0, 20, 20));
    EXPECT_EQ(shade.grab().toImage().pixel(200, 200), qRgb(128, 128, 128));
}

TEST_F(Shade, DragUpMovesTheBottomEdgeUpAndHidesTheTopGrip)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    Press(shade, QPoint(500, 400));
    // 100 up outweighs 10 to the left, so the drag is vertical. The top stays at 50 and the height
    // falls from 600 to 500.
    DragTo(shade, QPoint(490, 300));
    EXPECT_EQ(shade.movement(), ScreenCurtainDlg::North);
    EXPECT_EQ(shade.geometry(), QRect(100, 50, 800, 500));
    Release(shade, QPoint(490, 300));
    EXPECT_EQ(shade.geometry(), QRect(100, 50, 800, 500));
    EXPECT_EQ(shade.anchor(), ScreenCurtainDlg::NorthAnchor);
    EXPECT_EQ(GripNames(shade), QStringList({":BottomGrip", ":RightGrip", ":LeftGrip"}));
    // The button's place is relative to the shade, whose width and top have not changed.
    EXPECT_EQ(shade.closeButton()->geometry(), QRect(780, 0, 20, 20));
}

TEST_F(Shade, FourMovesDoNothing)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    Press(shade, QPoint(500, 400));
    for (int i = 0; i < 4; ++i)
        MoveTo(shade, QPoint(500, 100));
    EXPECT_EQ(shade.geometry(), kScreen);
    EXPECT_EQ(shade.movement(), ScreenCurtainDlg::NoMovement);
}

TEST_F(Shade, MovesWithoutAPressDoNothing)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    DragTo(shade, QPoint(500, 100));
    EXPECT_EQ(shade.geometry(), kScreen);
}

TEST_F(Shade, RightwardDragOpensTheLeftAndDraggingBackSnapsOverTheWholeWidth)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    Press(shade, QPoint(500, 400));
    // 100 right against 30 down makes the drag horizontal: the left edge goes from 100 to 200 and
    // the width from 800 to 700.
    DragTo(shade, QPoint(600, 430));
    EXPECT_EQ(shade.movement(), ScreenCurtainDlg::East);
    EXPECT_EQ(shade.geometry(), QRect(200, 50, 700, 600));
    EXPECT_EQ(shade.anchor(), ScreenCurtainDlg::EastAnchor);
    // Back to 10 pixels from the screen's left edge: the axis stays horizontal.
    DragTo(shade, QPoint(510, 300));
    // This step is 90 left and 130 up, so the larger distance would now give North. West shows
    // that the axis of the first step is kept for the whole drag.
    EXPECT_EQ(shade.movement(), ScreenCurtainDlg::West);
    EXPECT_EQ(shade.geometry(), QRect(110, 50, 790, 600));
    // The left edge is at 110, near enough to the screen's edge for the release to snap it back to
    // 100.
    Release(shade, QPoint(510, 300));
    EXPECT_EQ(shade.geometry(), kScreen);
    EXPECT_EQ(shade.anchor(), ScreenCurtainDlg::NoAnchor);
}

TEST_F(Shade, ReleasedShadeKeepsTheTopGripsWidthOnceItHasBeenPainted)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    EXPECT_EQ(shade.minimumSide(), 50);
    // Painting is what raises the least side from 50 to 67, the top grip's width; grab() paints
    // without showing the window.
    shade.grab();
    EXPECT_EQ(shade.minimumSide(), 67);
    Press(shade, QPoint(500, 600));
    // 1500 pixels up is far more than the height of 600, so only the least side can stop the edge.
    DragTo(shade, QPoint(500, -900));
    Release(shade, QPoint(500, -900));
    EXPECT_EQ(shade.geometry(), QRect(100, 50, 800, 67));

    Press(shade, QPoint(500, 80));
    // The second drag starts from a shade that already hangs from the top, and checks only that
    // neither side falls below the minimum.
    DragTo(shade, QPoint(-3000, 80));
    Release(shade, QPoint(-3000, 80));
    EXPECT_GE(shade.width(), 67);
    EXPECT_GE(shade.height(), 67);
}

TEST_F(Shade, DoubleClickCoversTheWholeScreenAgain)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    Press(shade, QPoint(500, 400));
    DragTo(shade, QPoint(300, 390));
    Release(shade, QPoint(300, 390));
    // Without this a drag that did nothing would let the checks after the double click pass.
    ASSERT_NE(shade.geometry(), kScreen);
    SendMouse(shade, QEvent::MouseButtonDblClick, QPoint(150, 300), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(shade.geometry(), kScreen);
    EXPECT_EQ(shade.anchor(), ScreenCurtainDlg::NoAnchor);
    // The stored rectangle must return to the full screen along with the window's own.
    EXPECT_EQ(shade.stored(), kScreen);
}

// The shade's rectangle is in the same global coordinates as kScreen.
struct AnchorCase
{
    QRect shade;
    int anchor;
};

class ShadeAnchor : public ::testing::TestWithParam<AnchorCase>
{
};

TEST_P(ShadeAnchor, PlaceOnTheScreenGivesTheSideItHangsFrom)
{
    EXPECT_EQ(ScreenCurtainDlg::AnchorOf(GetParam().shade, kScreen), GetParam().anchor);
}

// A shade hangs from the screen edges it touches, and two opposite edges cancel out. QRect(100,
// 150, 800, 500) touches left, right and bottom, which leaves South; with a width of 400 it no
// longer reaches the right edge, which gives SouthWest.
INSTANTIATE_TEST_SUITE_P(Table, ShadeAnchor,
                         ::testing::Values(AnchorCase{QRect(100, 150, 800, 500), ScreenCurtainDlg::SouthAnchor},
                                           AnchorCase{QRect(100, 50, 800, 300), ScreenCurtainDlg::NorthAnchor},
                                           AnchorCase{QRect(100, 50, 800, 600), ScreenCurtainDlg::NoAnchor},
                                           AnchorCase{QRect(100, 150, 400, 500), ScreenCurtainDlg::SouthWestAnchor},
                                           AnchorCase{QRect(100, 50, 400, 300), ScreenCurtainDlg::NorthWestAnchor},
                                           AnchorCase{QRect(100, 50, 400, 600), ScreenCurtainDlg::WestAnchor},
                                           AnchorCase{QRect(300, 150, 600, 500), ScreenCurtainDlg::SouthEastAnchor},
                                           AnchorCase{QRect(300, 50, 600, 300), ScreenCurtainDlg::NorthEastAnchor},
                                           AnchorCase{QRect(300, 50, 600, 600), ScreenCurtainDlg::EastAnchor}));

TEST_F(Shade, CloseButtonAndEscapeCloseTheShade)
{
    ScreenCurtainDlg shade(kScreen, nullptr);
    int closed = 0;
    QObject::connect(&shade, &ScreenCurtainDlg::Closed, [&closed] { ++closed; });
    shade.show();
    shade.closeButton()->click();
    EXPECT_EQ(closed, 1);
    // The first close has hidden the shade, so it is shown again before Escape is tried.
    shade.show();
    // The shade handles Escape in keyReleaseEvent, so the test sends a release and no press.
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&shade, &escape);
    EXPECT_EQ(closed, 2);
}

} // namespace
