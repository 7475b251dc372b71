#include "InkPolyline.h"

#include <cmath>

namespace {

bool Finite(const RectF& r)
{
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// The mapping keeps the order of coordinates only when both boxes have a
// positive size and everything is finite.
bool KeepsOrder(const RectF& virtualRect, const RectF& box)
{
    return Finite(virtualRect) && Finite(box) && virtualRect.Width > 0.0f && virtualRect.Height > 0.0f &&
           box.Width > 0.0f && box.Height > 0.0f;
}

} // namespace

CInkPolyline::CInkPolyline(const CAtlArray<tagPenPointF>& points, int first, int count, const RectF& virtualRect,
                           const RectF& box, const CInkSegmentIndex* index)
    : m_points(points), m_first(first), m_count(count), m_virtual(virtualRect), m_box(box),
      m_index(index && KeepsOrder(virtualRect, box) ? index : nullptr)
{
}

int CInkPolyline::GetCount() const
{
    return m_count;
}

PointF CInkPolyline::GetPoint(int index) const
{
    const tagPenPointF& record = m_points[size_t(m_first + index)];
    return PointF(ToPage(record.x, m_virtual.X, m_virtual.Width, m_box.X, m_box.Width),
                  ToPage(record.y, m_virtual.Y, m_virtual.Height, m_box.Y, m_box.Height));
}

CInkSegmentIndex::Box CInkPolyline::BoxOnPage(const CInkSegmentIndex::Box& stored) const
{
    // Each step of the mapping is monotone, so the mapped corners still hold
    // every mapped point.
    return CInkSegmentIndex::Box{ToPage(stored.minX, m_virtual.X, m_virtual.Width, m_box.X, m_box.Width),
                                 ToPage(stored.minY, m_virtual.Y, m_virtual.Height, m_box.Y, m_box.Height),
                                 ToPage(stored.maxX, m_virtual.X, m_virtual.Width, m_box.X, m_box.Width),
                                 ToPage(stored.maxY, m_virtual.Y, m_virtual.Height, m_box.Y, m_box.Height),
                                 stored.bounded};
}

int CInkPolyline::SkipSegmentsOutside(int segment, SDLineWindow const& window) const
{
    if (!m_index)
        return segment;
    // The piece's own segments, numbered along the whole stroke.
    const int skipped = m_index->SkipOutside(m_first + segment, m_first + m_count, window,
                                             [this](const CInkSegmentIndex::Box& box) { return BoxOnPage(box); });
    return skipped - m_first;
}
