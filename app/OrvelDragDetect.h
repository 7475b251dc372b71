// Whether a pressed pointer starts a drag, judged on the X event queue
// without taking any event from it.
#pragma once

#include <QPoint>

// True when the pointer pressed at point (in the receiving window's
// coordinates) moves more than 5 pixels before the button is released.
// Without an X display there is nothing to watch: false.
bool OrvelDragDetect(const QPoint& point);
