// One point of an ink stroke as ink objects hand it out.
#pragma once

#include <cstdint>

struct tagPenPointF {
    float x;
    float y;
    // Non-zero while the stroke goes on to the next point; 0 on its last point.
    uint8_t continues;
    // Ink objects set it to -1.
    int16_t pressure;
};
