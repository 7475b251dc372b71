/*
 * Turns each corner separately about a given centre, which keeps sides and angles up to float
 * rounding; the inside test reads only corners 0 and 3.
 */
#include "FloatBox.h"

#include <algorithm>
#include <cmath>

namespace {

void RotateCorner(float& x, float& y, float cos, float sin, PointF const& centre)
{
    // Both offsets are taken before x is overwritten. About (0, 0), 90 degrees takes (1, 0) to (0,
    // 1).
    float const dx = x - centre.X;
    float const dy = y - centre.Y;
    x = centre.X + cos * dx - sin * dy;
    y = centre.Y + sin * dx + cos * dy;
}

} // namespace

void CFloatBox::RotateAroundArbitraryCenter(float degrees, PointF centre)
{
    float const radians = degrees * 3.1415927f / 180.0f;
    float sin, cos;
    ::sincosf(radians, &sin, &cos);
    RotateCorner(x0, y0, cos, sin, centre);
    RotateCorner(x1, y1, cos, sin, centre);
    RotateCorner(x2, y2, cos, sin, centre);
    RotateCorner(x3, y3, cos, sin, centre);
}

bool CFloatBox::IsInside(PointF p) const
{
    // Turning can swap which corner is lower, hence min and max.
    return std::min(x0, x3) <= p.X && p.X < std::max(x0, x3) && std::min(y0, y3) <= p.Y &&
           p.Y < std::max(y0, y3);
}
