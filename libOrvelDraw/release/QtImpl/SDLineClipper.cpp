/*
 * Clips a segment by moving one outside end at a time onto a rectangle boundary and classing it
 * again, until both ends are inside or both lie beyond the same boundary. SDClipLine works on
 * copies of the coordinates and writes the outputs only on success, so they may be the input
 * points themselves.
 */
#include "SDLineClipper.h"

namespace {

// Each step settles one boundary; rounding can only nudge a point back over
// a boundary it has just been moved onto, so this is ample.
int const kMostClipSteps = 32;

} // namespace

int SDComputeOutcode(float xmin, float ymin, float xmax, float ymax, float x, float y)
{
    int code = 0;
    if (y > ymax)
        code |= SDOutcodeBeyondYMax;
    else if (y < ymin)
        code |= SDOutcodeBeforeYMin;
    if (x > xmax)
        code |= SDOutcodeBeyondXMax;
    else if (x < xmin)
        code |= SDOutcodeBeforeXMin;
    return code;
}

bool SDClipLine(float xmin, float ymin, float xmax, float ymax, PointF const* p0,
                PointF const* p1, PointF* out0, PointF* out1)
{
    float x0 = p0->X, y0 = p0->Y;
    float x1 = p1->X, y1 = p1->Y;
    int code0 = SDComputeOutcode(xmin, ymin, xmax, ymax, x0, y0);
    int code1 = SDComputeOutcode(xmin, ymin, xmax, ymax, x1, y1);
    for (int step = 0; step < kMostClipSteps; ++step) {
        if ((code0 | code1) == 0) {
            *out0 = PointF(x0, y0);
            *out1 = PointF(x1, y1);
            return true;
        }
        if (code0 & code1)
            return false;
        // At least one end is outside here; the first end is settled before the second.
        int const code = code0 ? code0 : code1;
        float x, y;
        // The other end does not share this bit, so the two y values differ and the divisor is not
        // zero. From (0, -10) to (10, 10) with ymin 0, x becomes 0 + 10 * 10 / 20 = 5.
        if (code & SDOutcodeBeforeYMin) {
            y = ymin;
            x = x0 + (x1 - x0) * (ymin - y0) / (y1 - y0);
        } else if (code & SDOutcodeBeyondYMax) {
            y = ymax;
            x = x0 + (x1 - x0) * (ymax - y0) / (y1 - y0);
        } else if (code & SDOutcodeBeyondXMax) {
            x = xmax;
            y = y0 + (y1 - y0) * (xmax - x0) / (x1 - x0);
        } else {
            x = xmin;
            y = y0 + (y1 - y0) * (xmin - x0) / (x1 - x0);
        }
        if (code == code0) {
            x0 = x;
            y0 = y;
            code0 = SDComputeOutcode(xmin, ymin, xmax, ymax, x0, y0);
        } else {
            x1 = x;
            y1 = y;
            code1 = SDComputeOutcode(xmin, ymin, xmax, ymax, x1, y1);
        }
    }
    // A segment still unsettled after the last step counts as not visible.
    return false;
}
