// The gesture library's points and vectors: x, y and two further
// components that every operation copies along.
#pragma once

#include <cmath>

struct GSPoint2
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    GSPoint2() = default;
    GSPoint2(float x_, float y_, float z_ = 0.0f, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
};

// Directions and trajectory points.
struct CGSVector2 : GSPoint2
{
    using GSPoint2::GSPoint2;
    CGSVector2() = default;
    CGSVector2(const GSPoint2& p) : GSPoint2(p) {}
};

// Length of the x, y part.
inline float GSLength(const GSPoint2& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}
