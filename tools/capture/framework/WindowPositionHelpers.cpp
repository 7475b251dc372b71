#include "WindowPositionHelpers.h"

#include "OrvelToolWindow.h"
#include "ScreenGrab.h"

#include <QGuiApplication>
#include <QScreen>

#include <QWidget>

#include <cstdlib>

namespace
{

// An edge within this distance of the screen's edge snaps to it.
constexpr int kSnapReach = 15;
// How far a released window jumps, out of snap reach.
constexpr int kPullOutJump = 15;

// A new snap of the edge starts from the mouse position; the snapped set
// becomes the edges found so far in this call.
void BeginSnap(WindowSnapState& state, int edge, int found, int distance, int mouseX, int mouseY)
{
    if (state.snappedEdges & edge)
        return;
    state.anchorX = mouseX;
    state.anchorY = mouseY;
    state.snappedEdges = found;
    state.distances[edge] = distance;
}

} // namespace

namespace windowpos
{

int SnapToScreen(WindowSnapState& state, const QRect& screen, const QSize& size, int& x, int& y,
                 int mouseX, int mouseY)
{
    int found = 0;
    int d = std::abs(x - screen.left());
    if (d <= kSnapReach)
    {
        found |= kWindowEdgeLeft;
        x = screen.left();
        BeginSnap(state, kWindowEdgeLeft, found, d, mouseX, mouseY);
    }
    // The right and bottom snaps leave the window one pixel short of the
    // screen's last column and row, as the toolbar always has.
    d = std::abs(x + size.width() - screen.right());
    if (d <= kSnapReach)
    {
        found |= kWindowEdgeRight;
        x = screen.right() - size.width();
        BeginSnap(state, kWindowEdgeRight, found, d, mouseX, mouseY);
    }
    d = std::abs(y - screen.top());
    if (d <= kSnapReach)
    {
        found |= kWindowEdgeTop;
        y = screen.top();
        BeginSnap(state, kWindowEdgeTop, found, d, mouseX, mouseY);
    }
    d = std::abs(y + size.height() - screen.bottom());
    if (d <= kSnapReach)
    {
        found |= kWindowEdgeBottom;
        y = screen.bottom() - size.height();
        BeginSnap(state, kWindowEdgeBottom, found, d, mouseX, mouseY);
    }
    return found;
}

bool PullApart(WindowSnapState& state, int& x, int& y, int mouseX, int mouseY)
{
    struct Release
    {
        int edge;
        int pull; // how far the mouse went away from that edge
        int* coordinate;
        int jump;
    };
    const Release releases[] = {
        {kWindowEdgeLeft, mouseX - state.anchorX, &x, kPullOutJump},
        {kWindowEdgeRight, state.anchorX - mouseX, &x, -kPullOutJump},
        {kWindowEdgeTop, mouseY - state.anchorY, &y, kPullOutJump},
        {kWindowEdgeBottom, state.anchorY - mouseY, &y, -kPullOutJump},
    };
    bool released = false;
    for (const Release& release : releases)
    {
        if (!(state.snappedEdges & release.edge)
            || release.pull <= kSnapReach + 1 - state.distances[release.edge])
            continue;
        *release.coordinate += release.jump;
        state.snappedEdges &= ~release.edge;
        released = true;
    }
    return released;
}

QPoint KeepInside(const QRect& area, const QSize& size, int x, int y)
{
    if (x < area.left())
        x = area.left();
    if (x + size.width() > area.right())
        x = area.right() - size.width();
    if (y < area.top())
        y = area.top();
    if (y + size.height() > area.bottom())
        y = area.bottom() - size.height();
    return QPoint(x, y);
}

} // namespace windowpos

namespace
{

// The geometry of the screen that holds the window; empty without one.
QRect ScreenOf(const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

WindowSnapState* SnapStateOf(QWidget* window)
{
    COrvelToolWindow* toolWindow = qobject_cast<COrvelToolWindow*>(window);
    return toolWindow ? &toolWindow->SnapState() : nullptr;
}

} // namespace

int HandleWindowPosChanging(QWidget* window, int x, int y, int mouseX, int mouseY)
{
    if (!window)
        return 0;
    const QRect screen = ScreenOf(window);
    if (screen.isEmpty())
        return 0;
    WindowSnapState* state = SnapStateOf(window);
    if (!state)
    {
        window->move(x, y);
        return 0;
    }
    const int found = windowpos::SnapToScreen(*state, screen, window->contentsRect().size(), x, y, mouseX, mouseY);
    window->move(x, y);
    return found;
}

void HandleWindowPosPullingApart(QWidget* window, int x, int y, int mouseX, int mouseY)
{
    WindowSnapState* state = window ? SnapStateOf(window) : nullptr;
    if (state && windowpos::PullApart(*state, x, y, mouseX, mouseY))
        window->move(x, y);
}

void HandleWindowBoundaries(const QWidget* window, int x, int y, int& outX, int& outY)
{
    outX = 0;
    outY = 0;
    if (!window)
        return;
    const QPoint inside =
        windowpos::KeepInside(GetAllDisplayGeometry(), window->contentsRect().size(), x, y);
    outX = inside.x();
    outY = inside.y();
}

void HandleWindowBoundaries(QWidget* window, int x, int y)
{
    if (!window)
        return;
    int insideX = 0;
    int insideY = 0;
    HandleWindowBoundaries(static_cast<const QWidget*>(window), x, y, insideX, insideY);
    window->move(insideX, insideY);
}
