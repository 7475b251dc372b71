// One position of one pointer (the mouse, or a pen or finger on the board)
// in one state: the unit of pointer input that a page's layers consume.
#pragma once

#include <cstdint>

#include "ToolTypes.h"

namespace WhiteboardPage {

// What the pointer does.
enum ContactState : int32_t {
    ContactHover = 0, // moves without pressing
    ContactDown = 1,  // touches, or the button goes down
    ContactMove = 2,  // moves while down
    ContactUp = 3     // lifts, or the button goes up
};

struct Contact {
    constexpr Contact() : x(0.0f), y(0.0f), pointerId(-1), flags(0), time(0), state(ContactHover), data(nullptr), options(0)
    {
    }
    constexpr Contact(float x_, float y_, POINTER_ID pointerId_, uint32_t flags_, uint32_t time_,
                      ContactState state_, void* data_ = nullptr, uint32_t options_ = 0)
        : x(x_), y(y_), pointerId(pointerId_), flags(flags_), time(time_), state(state_), data(data_),
          options(options_)
    {
    }

    // Window coordinates of the view when made; the lens layer rewrites
    // them into document coordinates for the layers behind it.
    float x;
    float y;
    // 0 the mouse, any other value a board pointer, -1 none.
    POINTER_ID pointerId;
    // Mouse-message flags: 1 left button, 4 Shift, 8 Control.
    uint32_t flags;
    // Milliseconds: the tick count for the mouse, the board's own stamp.
    uint32_t time;
    ContactState state;
    // Opaque; every producer sets it null.
    void* data;
    // Bit 0 keeps a drag of objects moved by this contact inside the page.
    uint32_t options;
};

// Answered for an index outside a list: (-1, -1), no pointer, hover.
extern const Contact BAD_CONTACT;

} // namespace WhiteboardPage
