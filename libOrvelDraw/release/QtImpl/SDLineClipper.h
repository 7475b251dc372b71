// Cohen-Sutherland clipping of line segments to a rectangle, so that long
// polylines reach the painter only where they can be seen.
#pragma once

#include "SDTypes.h"

// Outcode bits: where a point lies outside the rectangle.
enum {
    SDOutcodeBeyondYMax = 1,
    SDOutcodeBeforeYMin = 2,
    SDOutcodeBeforeXMin = 4,
    SDOutcodeBeyondXMax = 8
};

// All four bounds belong to the rectangle: a point on the boundary gives 0.
int SDComputeOutcode(float xmin, float ymin, float xmax, float ymax, float x, float y);

// True when part of p0-p1 lies in the rectangle; that part's ends go to out0
// (on p0's side) and out1. When false, the outputs carry no meaning.
bool SDClipLine(float xmin, float ymin, float xmax, float ymax, PointF const* p0,
                PointF const* p1, PointF* out0, PointF* out1);
