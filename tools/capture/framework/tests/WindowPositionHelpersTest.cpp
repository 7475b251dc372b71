// Snapping a dragged tool window to its screen's edges, letting it go when
// pulled away, and keeping it on the displays, with screens of our own.
#include "WindowPositionHelpers.h"

#include "OrvelToolWindow.h"

#include "LanguageTestSupport.h"
#include "ScreenGrab.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{

using windowpos::KeepInside;
using windowpos::PullApart;
using windowpos::SnapToScreen;

const QRect kScreen(0, 0, 1024, 768); // right edge 1023, bottom edge 767
const QSize kWindow(100, 50);

TEST(WindowPositionSnap, EdgesWithinReachSnapAndRightAndBottomStopOnePixelShort)
{
    struct Case
    {
        const char* what;
        int x, y;
        int expectedX, expectedY, expectedEdges;
    };
    const Case cases[] = {
        {"near the left edge", 10, 300, 0, 300, kWindowEdgeLeft},
        {"just past reach of the left edge", 16, 300, 16, 300, 0},
        {"at reach of the left edge from outside", -15, 300, 0, 300, kWindowEdgeLeft},
        {"near the right edge", 915, 300, 923, 300, kWindowEdgeRight},
        {"near the top edge", 400, 15, 400, 0, kWindowEdgeTop},
        {"near the bottom edge", 400, 720, 400, 717, kWindowEdgeBottom},
        {"the top-left corner", 5, 5, 0, 0, kWindowEdgeLeft | kWindowEdgeTop},
        {"the bottom-right corner", 930, 710, 923, 717, kWindowEdgeRight | kWindowEdgeBottom},
        {"the middle", 400, 300, 400, 300, 0},
    };
    for (const Case& c : cases)
    {
        WindowSnapState state;
        int x = c.x;
        int y = c.y;
        EXPECT_EQ(SnapToScreen(state, kScreen, kWindow, x, y, 7, 9), c.expectedEdges) << c.what;
        EXPECT_EQ(QPoint(x, y), QPoint(c.expectedX, c.expectedY)) << c.what;
        EXPECT_EQ(state.snappedEdges, c.expectedEdges) << c.what;
        if (c.expectedEdges) {
            EXPECT_EQ(QPoint(state.anchorX, state.anchorY), QPoint(7, 9)) << c.what;
        }
    }
}

TEST(WindowPositionSnap, SnapsOnAScreenAwayFromTheOrigin)
{
    WindowSnapState state;
    const QRect second(1920, 0, 1280, 1024); // right edge 3199
    int x = 3090;
    int y = 500;
    EXPECT_EQ(SnapToScreen(state, second, kWindow, x, y, 0, 0), kWindowEdgeRight);
    EXPECT_EQ(x, 3099);
    x = 1925;
    EXPECT_EQ(SnapToScreen(state, second, kWindow, x, y, 0, 0), kWindowEdgeLeft);
    EXPECT_EQ(x, 1920);
}

TEST(WindowPositionSnap, AnEdgeStillSnappedKeepsItsAnchorAndDistance)
{
    WindowSnapState state;
    int x = 10;
    int y = 300;
    SnapToScreen(state, kScreen, kWindow, x, y, 500, 400);
    EXPECT_EQ(state.distances[kWindowEdgeLeft], 10);

    // Dragging along the edge: the left snap is not new, so nothing moves
    // the anchor or the distance.
    x = 3;
    y = 310;
    SnapToScreen(state, kScreen, kWindow, x, y, 503, 410);
    EXPECT_EQ(QPoint(state.anchorX, state.anchorY), QPoint(500, 400));
    EXPECT_EQ(state.distances[kWindowEdgeLeft], 10);

    // A new top snap shares one anchor and makes the set the edges found
    // in that call.
    x = 4;
    y = 8;
    EXPECT_EQ(SnapToScreen(state, kScreen, kWindow, x, y, 504, 108), kWindowEdgeLeft | kWindowEdgeTop);
    EXPECT_EQ(state.snappedEdges, kWindowEdgeLeft | kWindowEdgeTop);
    EXPECT_EQ(QPoint(state.anchorX, state.anchorY), QPoint(504, 108));
    EXPECT_EQ(state.distances[kWindowEdgeTop], 8);
}

TEST(WindowPositionPull, AnEdgeIsReleasedOncePulledPastItsReachAndJumpsOut)
{
    struct Case
    {
        const char* what;
        int edge;
        int mouseX, mouseY;
        bool released;
        QPoint expected;
    };
    // Snapped at distance 10 with the anchor at (500, 400); asked-for
    // position (200, 200).
    const Case cases[] = {
        {"left, pull 6 holds", kWindowEdgeLeft, 506, 400, false, QPoint(200, 200)},
        {"left, pull 7 releases", kWindowEdgeLeft, 507, 400, true, QPoint(215, 200)},
        {"left, pulling the other way holds", kWindowEdgeLeft, 400, 400, false, QPoint(200, 200)},
        {"right, pull 7 releases", kWindowEdgeRight, 493, 400, true, QPoint(185, 200)},
        {"right, pull 6 holds", kWindowEdgeRight, 494, 400, false, QPoint(200, 200)},
        {"top, pull 7 releases", kWindowEdgeTop, 500, 407, true, QPoint(200, 215)},
        {"bottom, pull 7 releases", kWindowEdgeBottom, 500, 393, true, QPoint(200, 185)},
        {"bottom, pull 6 holds", kWindowEdgeBottom, 500, 394, false, QPoint(200, 200)},
    };
    for (const Case& c : cases)
    {
        WindowSnapState state;
        state.anchorX = 500;
        state.anchorY = 400;
        state.snappedEdges = c.edge;
        state.distances[c.edge] = 10;
        int x = 200;
        int y = 200;
        EXPECT_EQ(PullApart(state, x, y, c.mouseX, c.mouseY), c.released) << c.what;
        EXPECT_EQ(QPoint(x, y), c.expected) << c.what;
        EXPECT_EQ(state.snappedEdges, c.released ? 0 : c.edge) << c.what;
    }
}

TEST(WindowPositionPull, OnlyTheEdgesPulledFromAreReleased)
{
    WindowSnapState state;
    state.anchorX = 100;
    state.anchorY = 100;
    state.snappedEdges = kWindowEdgeLeft | kWindowEdgeTop;
    int x = 0;
    int y = 0;
    EXPECT_TRUE(PullApart(state, x, y, 120, 101));
    EXPECT_EQ(QPoint(x, y), QPoint(15, 0));
    EXPECT_EQ(state.snappedEdges, int(kWindowEdgeTop));
}

TEST(WindowPositionPull, ADragPastReachLeavesTheWindowOutOfSnapReach)
{
    // The caption's drag: snap, then pull apart with the same arguments.
    WindowSnapState state;
    int x = 10;
    int y = 300;
    SnapToScreen(state, kScreen, kWindow, x, y, 510, 400);
    PullApart(state, x, y, 510, 400);
    EXPECT_EQ(x, 0) << "a short pull stays on the edge";

    // The mouse 7 pixels on: the asked-for position is out of reach, but
    // the edge stays snapped until the pull releases it.
    x = 17;
    y = 300;
    EXPECT_EQ(SnapToScreen(state, kScreen, kWindow, x, y, 517, 400), 0);
    EXPECT_EQ(state.snappedEdges, int(kWindowEdgeLeft));
    PullApart(state, x, y, 517, 400);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(state.snappedEdges, 0);
}

TEST(WindowPositionBoundaries, AWindowStaysInsideTheUnionOfTheDisplays)
{
    const QRect area = screengrab::UniteDisplayRects({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    struct Case
    {
        const char* what;
        int x, y;
        QPoint expected;
    };
    const Case cases[] = {
        {"on the first display", 100, 100, QPoint(100, 100)},
        {"on the second display", 2500, 900, QPoint(2500, 900)},
        {"across the seam", 1880, 10, QPoint(1880, 10)},
        {"left of the union", -40, 10, QPoint(0, 10)},
        {"above the union", 10, -40, QPoint(10, 0)},
        {"right of the union", 3190, 10, QPoint(3099, 10)},
        {"below the union", 10, 1075, QPoint(10, 1029)},
        {"on a display that is gone", 5000, 2000, QPoint(3099, 1029)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepInside(area, kWindow, c.x, c.y), c.expected) << c.what;
}

TEST(WindowPositionBoundaries, AWindowLargerThanTheAreaEndsAtItsRightAndBottomLimits)
{
    EXPECT_EQ(KeepInside(QRect(0, 0, 100, 80), QSize(150, 120), 10, 10), QPoint(-51, -41));
}

TEST(WindowPositionBoundaries, TheWidgetFormsUseTheDisplaysAndTheWindowsContents)
{
    EnsureApplication();
    int x = 7;
    int y = 7;
    HandleWindowBoundaries(static_cast<const QWidget*>(nullptr), 50, 50, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
    HandleWindowBoundaries(static_cast<QWidget*>(nullptr), 50, 50);

    const QRect area = GetAllDisplayGeometry();
    ASSERT_FALSE(area.isEmpty());
    QWidget window;
    window.resize(120, 60);
    window.setContentsMargins(0, 0, 20, 10);
    HandleWindowBoundaries(static_cast<const QWidget*>(&window), area.right() + 500, area.top() - 30, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(area.right() - 100, area.top()));
    HandleWindowBoundaries(&window, area.left() - 30, area.bottom() + 500);
    EXPECT_EQ(window.pos(), QPoint(area.left(), area.bottom() - 50));
}

} // namespace

TEST(WindowPositionWidgets, AToolWindowSnapsToItsScreenAndIsPulledApartAgain)
{
    EnsureApplication();
    EXPECT_EQ(0, HandleWindowPosChanging(nullptr, 10, 10, 0, 0));
    HandleWindowPosPullingApart(nullptr, 10, 10, 0, 0);

    COrvelToolWindow window(nullptr, false);
    window.resize(100, 40);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int midY = screen.center().y();
    window.move(screen.center());
    // 10 from the left edge: snapped, and the snap starts at the mouse.
    EXPECT_EQ(kWindowEdgeLeft, HandleWindowPosChanging(&window, screen.left() + 10, midY, 500, 300));
    EXPECT_EQ(QPoint(screen.left(), midY), window.pos());
    EXPECT_EQ(500, window.SnapState().anchorX);
    EXPECT_EQ(10, window.SnapState().distances[kWindowEdgeLeft]);
    // A pull of 6 holds; 7 lets go and jumps 15 past the asked-for place.
    HandleWindowPosPullingApart(&window, screen.left() + 16, midY, 506, 300);
    EXPECT_EQ(QPoint(screen.left(), midY), window.pos());
    HandleWindowPosPullingApart(&window, screen.left() + 17, midY, 507, 300);
    EXPECT_EQ(QPoint(screen.left() + 32, midY), window.pos());
    EXPECT_EQ(0, window.SnapState().snappedEdges);

    // A window that keeps no snap state just moves.
    QWidget plain;
    plain.resize(100, 40);
    EXPECT_EQ(0, HandleWindowPosChanging(&plain, screen.left() + 3, midY, 0, 0));
    EXPECT_EQ(QPoint(screen.left() + 3, midY), plain.pos());
}
