// Moves a floating tool window while its caption is dragged: snapping it
// to the edges of its screen, letting it go when pulled away, and keeping
// it on the displays.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Edge bits of the snap state.
enum WindowEdge
{
    kWindowEdgeLeft = 1,
    kWindowEdgeRight = 2,
    kWindowEdgeTop = 4,
    kWindowEdgeBottom = 8,
};

// What a tool window keeps of its snapping between drags.
struct WindowSnapState
{
    int anchorX = 0; // global mouse position at which the latest snap began
    int anchorY = 0;
    int snappedEdges = 0; // edge bits the window clings to
    int distances[16] = {}; // by edge bit: how far the edge was when it snapped
};

// Moves the tool window to (x, y), snapped to the edges of its screen that
// are within reach; returns those edges. A null window, or no screen, is
// left alone and gives 0; a window that is not a tool window keeps no snap
// state and is moved unsnapped.
int HandleWindowPosChanging(QWidget* window, int x, int y, int mouseX, int mouseY);
// Lets go of the snapped edges the mouse has been pulled far enough from,
// moving the window out of snap reach.
void HandleWindowPosPullingApart(QWidget* window, int x, int y, int mouseX, int mouseY);

// Keeps the window inside the area all displays cover; a null window
// gives 0, 0.
void HandleWindowBoundaries(const QWidget* window, int x, int y, int& outX, int& outY);
// The same, moving the window there; a null window is left alone.
void HandleWindowBoundaries(QWidget* window, int x, int y);

// The steps of the helpers on plain rectangles, so that any screen layout
// can be tried. Screens and areas use inclusive right and bottom edges.
namespace windowpos
{

// Snaps the asked-for position (x, y) of a window of the given size to the
// screen's edges within reach and updates the snap state; returns the edge
// bits within reach in this call.
int SnapToScreen(WindowSnapState& state, const QRect& screen, const QSize& size, int& x, int& y,
                 int mouseX, int mouseY);

// Releases the snapped edges the mouse has been pulled far enough from,
// each release jumping the position 15 pixels further away; true when any
// edge was released.
bool PullApart(WindowSnapState& state, int& x, int& y, int mouseX, int mouseY);

// The position of a window of the given size inside the area; the right
// and bottom limits win for a window larger than the area.
QPoint KeepInside(const QRect& area, const QSize& size, int x, int y);

} // namespace windowpos
