// One point of an ink stroke as ink objects hand it out.
#pragma once

#include <cstdint>

struct tagPenPointF {
    float x;
    float y;
    // A drawn segment joins this point to the next one; false ends a piece
    // of the stroke.
    bool bConnected;
    // Ink objects set it to -1.
    int16_t sReserved;
};
