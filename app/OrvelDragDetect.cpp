/*
 * Blocks until the X queue shows a button release or a motion far enough from the press, and
 * reports which came first.
 */
#include "OrvelDragDetect.h"

#include <QX11Info>

#include <X11/Xlib.h>

#include <cstdlib>

bool dragDetected = false;

namespace {

Bool check_for_mouse_move(Display*, XEvent* event, XPointer argument)
{
    const QPoint* pressed = reinterpret_cast<const QPoint*>(argument);
    if (event->type == ButtonRelease)
        return True;
    if (event->type != MotionNotify)
        return False;
    // Each axis is judged alone, and exactly 5 is not enough: from (10, 10), a move to (15, 15)
    // keeps waiting, (16, 10) is a drag.
    if (std::abs(event->xmotion.x - pressed->x()) > 5 || std::abs(event->xmotion.y - pressed->y()) > 5) {
        dragDetected = true;
        return True;
    }
    return False;
}

} // namespace

bool OrvelDragDetect(const QPoint& point)
{
    dragDetected = false;
    if (!QX11Info::isPlatformX11() || !QX11Info::display())
        return false;
    QPoint pressed = point;
    XEvent event;
    XPeekIfEvent(QX11Info::display(), &event, check_for_mouse_move, reinterpret_cast<XPointer>(&pressed));
    return event.type == MotionNotify;
}
