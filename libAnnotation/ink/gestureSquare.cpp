#include "gestureSquare.h"

CGestureSquare::CGestureSquare(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureSquare::Recognize(const CAtlArray<PointF>& points)
{
    return ShrinkTest(points);
}

bool CGestureSquare::ShrinkTest(const CAtlArray<PointF>& points)
{
    const float low = 0.175f;
    const float high = 0.825f;
    for (size_t i = 0; i < points.GetCount(); ++i) {
        const PointF& p = points[i];
        if (p.X >= low && p.X < high && p.Y >= low && p.Y < high)
            return false;
    }
    return true;
}
