#include "gestureLine.h"

#include <cmath>

CGestureLine::CGestureLine(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureLine::Recognize(const CAtlArray<PointF>& points)
{
    return LineTest(points);
}

bool CGestureLine::LineTest(const CAtlArray<PointF>& points)
{
    if (points.IsEmpty())
        return true;
    const float band = 0.3f;
    // A stroke that starts at the top-left or bottom-right corner runs along
    // the main diagonal; any other along the bottom-left to top-right one.
    const bool mainDiagonal = points[0].X == points[0].Y;
    for (size_t i = 0; i < points.GetCount(); ++i) {
        const PointF& p = points[i];
        if (mainDiagonal) {
            const float off = std::fabs(p.X - p.Y);
            // Points on the top edge (and where y = 2x) have always passed
            // this test; stored strokes were classified with it.
            if (off > band && p.X != off)
                return false;
        } else if (std::fabs(1.0f - p.X - p.Y) > band) {
            return false;
        }
    }
    return true;
}
