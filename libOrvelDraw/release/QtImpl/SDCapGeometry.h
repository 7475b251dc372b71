// Vector helpers behind the anchor caps that the library draws itself.
#pragma once

#include <cmath>

#include <QPointF>

// The length is taken from the squared length rounded to float, as the caps
// have always been laid out; a zero vector gives non-finite coordinates.
static inline QPointF unitVector(QPointF const& v)
{
    float const squared = float(v.x() * v.x() + v.y() * v.y());
    float const length = std::sqrt(squared);
    return QPointF(v.x() / length, v.y() / length);
}

// Perpendicular to v, of unit length, never pointing left (x >= 0).
static inline QPointF perpendicularVector(QPointF const& v)
{
    if (std::fabs(v.y()) < 0.00001)
        return QPointF(0.0, 1.0);
    return unitVector(QPointF(1.0, -v.x() / v.y()));
}
