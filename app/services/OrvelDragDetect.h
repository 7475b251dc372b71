// Whether a pressed pointer starts a drag, judged from the pointer's state
// on the X display; no event is taken from Qt.
#pragma once

#include <QPoint>

// True when the pointer pressed at point (in the receiving window's
// coordinates) moves more than 5 pixels before the button is released.
// Without an X display there is nothing to watch: false.
bool OrvelDragDetect(const QPoint& point);
