#include "gestureArc.h"

namespace {

bool StrictlyBetween(size_t middle, size_t a, size_t b)
{
    return (a < middle && middle < b) || (b < middle && middle < a);
}

bool Inside(float value, float low, float high)
{
    return low < value && value < high;
}

} // namespace

ArcExtremes FindArcExtremes(const CAtlArray<PointF>& points)
{
    ArcExtremes e = {0, 0, 0, 0};
    for (size_t i = 1; i < points.GetCount(); ++i) {
        const PointF& p = points[i];
        if (p.X < points[e.left].X)
            e.left = i;
        if (p.X > points[e.right].X)
            e.right = i;
        if (p.Y < points[e.top].Y)
            e.top = i;
        if (p.Y > points[e.bottom].Y)
            e.bottom = i;
    }
    return e;
}

CGestureArcConvex::CGestureArcConvex(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureArcConvex::Recognize(const CAtlArray<PointF>& points)
{
    if (points.GetCount() < 2)
        return false;
    const ArcExtremes e = FindArcExtremes(points);
    return StrictlyBetween(e.top, e.left, e.right) && Inside(points[e.top].X, 0.3f, 0.7f) &&
           points[e.left].Y > 0.5f && points[e.right].Y > 0.5f;
}

CGestureArcConcave::CGestureArcConcave(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureArcConcave::Recognize(const CAtlArray<PointF>& points)
{
    if (points.GetCount() < 2)
        return false;
    const ArcExtremes e = FindArcExtremes(points);
    return StrictlyBetween(e.bottom, e.left, e.right) && Inside(points[e.bottom].X, 0.3f, 0.7f) &&
           points[e.left].Y < 0.5f && points[e.right].Y < 0.5f;
}

CGestureArcLeft::CGestureArcLeft(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureArcLeft::Recognize(const CAtlArray<PointF>& points)
{
    if (points.GetCount() < 2)
        return false;
    const ArcExtremes e = FindArcExtremes(points);
    return e.top < e.left && e.left < e.bottom && Inside(points[e.left].Y, 0.3f, 0.7f) &&
           points[e.top].X > 0.5f && points[e.bottom].X > 0.5f;
}

CGestureArcRight::CGestureArcRight(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureArcRight::Recognize(const CAtlArray<PointF>& points)
{
    if (points.GetCount() < 2)
        return false;
    const ArcExtremes e = FindArcExtremes(points);
    return e.top < e.right && e.right < e.bottom && Inside(points[e.right].Y, 0.3f, 0.7f) &&
           points[e.top].X < 0.5f && points[e.bottom].X < 0.5f;
}
