// A rectangle held as its four corners, so that it keeps its shape when turned
// about any centre (object geometry while resizing inside a group).
#pragma once

#include "SDTypes.h"

// Made from (x, y, width, height): corner 0 (x, y), corner 1 (x + width, y),
// corner 2 (x, y + height), corner 3 (x + width, y + height); 0 and 3 are
// diagonal. Whoever makes one fills all eight values.
class CFloatBox
{
public:
    // A positive angle turns clockwise on screen.
    void RotateAroundArbitraryCenter(float degrees, PointF centre);
    // Within the axis-parallel box spanned by corners 0 and 3, upper edges excluded.
    bool IsInside(PointF p) const;

    float x0, y0;
    float x1, y1;
    float x2, y2;
    float x3, y3;
};
