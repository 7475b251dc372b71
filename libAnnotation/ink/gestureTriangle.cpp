#include "gestureTriangle.h"

#include <cmath>

#include "WhittlePointFilter.h"

namespace {

const float kCosThreshold = -0.4f;
const float kSizeShare = 0.5f;
// 5 degrees.
const float kCornerTurn = 0.08726646f;
const float kCornerSeparation = 0.2f;

} // namespace

CGestureTriangle::CGestureTriangle(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

CGestureTriangle::~CGestureTriangle() = default;

float CGestureTriangle::CalculateDistance(const PointF& a, const PointF& b)
{
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool CGestureTriangle::Recognize(const CAtlArray<PointF>& points)
{
    DetectCorners(points);
    m_pRecognizer->m_arrCorners.RemoveAll();
    m_pRecognizer->m_arrCorners.Append(m_arrCorners);
    return m_arrCorners.GetCount() == 3;
}

void CGestureTriangle::DetectCorners(const CAtlArray<PointF>& points)
{
    m_arrCorners.RemoveAll();
    if (points.GetCount() <= 2)
        return;

    // The reference size is the raw stroke's, in page units, so the
    // tolerance box covers the whole unit square: only real turns count.
    const RectF raw = m_pRecognizer->GetRawSize();
    CAtlArray<PointF> simple;
    CWhittlePointFilter filter;
    filter.FilterPoints(points, simple, SizeF(raw.Width, raw.Height), kCosThreshold, kSizeShare);
    if (simple.IsEmpty())
        return;

    m_arrCorners.Add(simple[0]);
    // The first side is compared with 0, not with its own direction.
    float reference = 0.0f;
    for (size_t i = 1; i + 1 < simple.GetCount(); ++i) {
        const float angle = std::atan2(simple[i + 1].Y - simple[i].Y, simple[i + 1].X - simple[i].X);
        if (std::fabs(angle - reference) < kCornerTurn)
            continue;
        bool separate = true;
        for (size_t c = 0; c < m_arrCorners.GetCount() && separate; ++c)
            separate = CalculateDistance(simple[i], m_arrCorners[c]) > kCornerSeparation;
        if (separate) {
            m_arrCorners.Add(simple[i]);
            reference = angle;
        }
    }
}
