#include "OrvelDragDetect.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <X11/Xlib.h>

#include <cstdlib>
#include <time.h>

bool dragDetected = false;

namespace {

// Qt reads the X connection's events itself, so they never reach Xlib's
// queue; the pointer's state is asked of the server instead.
struct PointerState
{
    QPoint position;
    bool buttonDown;
};

bool queryPointer(Display* display, Window window, PointerState& state)
{
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask;
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    state.position = QPoint(x, y);
    state.buttonDown = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    return true;
}

// A release ends the wait; a move of more than 5 pixels in either
// direction is a drag.
bool check_for_mouse_move(const PointerState& state, const QPoint& pressed)
{
    if (!state.buttonDown)
        return true;
    if (std::abs(state.position.x() - pressed.x()) > 5 || std::abs(state.position.y() - pressed.y()) > 5) {
        dragDetected = true;
        return true;
    }
    return false;
}

} // namespace

bool OrvelDragDetect(const QPoint& point)
{
    dragDetected = false;
    if (!QX11Info::isPlatformX11() || !QX11Info::display())
        return false;
    QWindow* window = QGuiApplication::topLevelAt(QCursor::pos());
    if (!window)
        window = QGuiApplication::focusWindow();
    if (!window)
        return false;
    Display* display = QX11Info::display();
    const Window target = static_cast<Window>(window->winId());
    PointerState state;
    for (;;) {
        if (!queryPointer(display, target, state))
            return false;
        if (check_for_mouse_move(state, point))
            return dragDetected;
        const struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}
