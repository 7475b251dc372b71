#include "gesture.h"

#include <algorithm>
#include <cmath>

#include "gestureArc.h"
#include "gestureCircle.h"
#include "gestureLine.h"
#include "gestureSquare.h"
#include "gestureTriangle.h"

namespace {

// A closed stroke's first and last unit points lie at most this far apart.
const float kEnclosedDistance = 0.8f;
// Closed strokes of no larger raw area are not shapes; open strokes less
// wide or high than this are lines.
const float kMinusculeArea = 20.0f;
const float kThinSide = 20.0f;
// Share of the larger side within which the end run is searched for the
// point nearest the start.
const float kCloseReach = 0.175f;

} // namespace

CShapeRecognizer::CShapeRecognizer(const CAtlArray<tagPenPointF>& points)
{
    for (size_t i = 0; i < points.GetCount(); ++i)
        m_arrShape.Add(PointF(points[i].x, points[i].y));
    Close();
    m_rcRaw = CalculateSize();
    Unitize();
}

CShapeRecognizer::~CShapeRecognizer() = default;

float CShapeRecognizer::Distance(const PointF& a, const PointF& b)
{
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

RectF CShapeRecognizer::CalculateSize() const
{
    if (m_arrShape.IsEmpty())
        return RectF();
    float minX = m_arrShape[0].X;
    float maxX = minX;
    float minY = m_arrShape[0].Y;
    float maxY = minY;
    for (size_t i = 1; i < m_arrShape.GetCount(); ++i) {
        minX = std::min(minX, m_arrShape[i].X);
        maxX = std::max(maxX, m_arrShape[i].X);
        minY = std::min(minY, m_arrShape[i].Y);
        maxY = std::max(maxY, m_arrShape[i].Y);
    }
    return RectF(minX, minY, maxX - minX, maxY - minY);
}

void CShapeRecognizer::Close()
{
    const RectF bounds = CalculateSize();
    const float reach = kCloseReach * (bounds.Width > bounds.Height ? bounds.Width : bounds.Height);
    const size_t n = m_arrShape.GetCount();
    if (n <= 2)
        return;

    const PointF start = m_arrShape[0];
    const PointF end = m_arrShape[n - 1];
    float best = Distance(start, end);
    size_t bestIndex = n - 1;
    // Walk back through the end run: the points within reach of the end.
    for (size_t i = n - 2;; --i) {
        const float d = Distance(start, m_arrShape[i]);
        if (d <= best) {
            best = d;
            bestIndex = i;
        }
        if (i == 1 || Distance(end, m_arrShape[i - 1]) > reach)
            break;
    }
    if (bestIndex < n - 1)
        m_arrShape.SetCount(bestIndex + 1);
}

void CShapeRecognizer::Unitize()
{
    const float width = m_rcRaw.Width == 0.0f ? 1.0f : m_rcRaw.Width;
    const float height = m_rcRaw.Height == 0.0f ? 1.0f : m_rcRaw.Height;
    for (size_t i = 0; i < m_arrShape.GetCount(); ++i) {
        PointF& p = m_arrShape[i];
        p = PointF((p.X - m_rcRaw.X) / width, (p.Y - m_rcRaw.Y) / height);
    }
}

bool CShapeRecognizer::IsEnclosed() const
{
    if (m_arrShape.IsEmpty())
        return false;
    return Distance(m_arrShape[0], m_arrShape[m_arrShape.GetCount() - 1]) <= kEnclosedDistance;
}

bool CShapeRecognizer::IsMinuscule() const
{
    return m_rcRaw.Width * m_rcRaw.Height <= kMinusculeArea;
}

RectF CShapeRecognizer::GetRawSize() const
{
    return m_rcRaw;
}

const CAtlArray<PointF>& CShapeRecognizer::ReturnShape() const
{
    return m_arrShape;
}

const CAtlArray<PointF>& CShapeRecognizer::GetCorners() const
{
    return m_arrCorners;
}

unsigned CShapeRecognizer::Recognize()
{
    // Callers never pass an empty stroke; it recognises as nothing.
    if (m_arrShape.IsEmpty())
        return SHAPE_RECOGNIZED_NOTHING;

    if (IsEnclosed()) {
        if (IsMinuscule())
            return SHAPE_RECOGNIZED_NOTHING;
        if (CGestureCircle(this).Recognize(m_arrShape))
            return SHAPE_RECOGNIZED_CIRCLE;
        if (CGestureSquare(this).Recognize(m_arrShape))
            return SHAPE_RECOGNIZED_SQUARE;
        if (CGestureTriangle(this).Recognize(m_arrShape))
            return SHAPE_RECOGNIZED_TRIANGLE;
        return SHAPE_RECOGNIZED_OTHER_CLOSED;
    }

    if (CGestureLine(this).Recognize(m_arrShape) || m_rcRaw.Height < kThinSide || m_rcRaw.Width < kThinSide)
        return SHAPE_RECOGNIZED_LINE;
    if (CGestureArcConvex(this).Recognize(m_arrShape))
        return SHAPE_RECOGNIZED_ARC_CONVEX;
    if (CGestureArcConcave(this).Recognize(m_arrShape))
        return SHAPE_RECOGNIZED_ARC_CONCAVE;
    if (CGestureArcLeft(this).Recognize(m_arrShape))
        return SHAPE_RECOGNIZED_ARC_LEFT;
    if (CGestureArcRight(this).Recognize(m_arrShape))
        return SHAPE_RECOGNIZED_ARC_RIGHT;
    return SHAPE_RECOGNIZED_NOTHING;
}
