// The one display connection of this program's X tests, opened at first use
// and kept: a window made on it never takes the id of an earlier test's
// window, whose size the client may still hold for a moment.
#pragma once

#include <X11/Xlib.h>

inline Display* TestDisplay()
{
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}
