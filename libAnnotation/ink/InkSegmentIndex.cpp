#include "InkSegmentIndex.h"

#include <cmath>
#include <limits>

namespace {

CInkSegmentIndex::Box EmptyBox()
{
    const float inf = std::numeric_limits<float>::infinity();
    return CInkSegmentIndex::Box{inf, inf, -inf, -inf, true};
}

} // namespace

CInkSegmentIndex::CInkSegmentIndex() : m_count(0), m_usable(true) {}

void CInkSegmentIndex::Clear()
{
    m_blocks.clear();
    m_groups.clear();
    m_count = 0;
    m_usable = true;
}

void CInkSegmentIndex::Invalidate()
{
    m_usable = false;
}

bool CInkSegmentIndex::IsUsable() const
{
    return m_usable;
}

int CInkSegmentIndex::GetCount() const
{
    return m_count;
}

void CInkSegmentIndex::Grow(Box& box, float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        box.bounded = false;
        return;
    }
    box.minX = std::fmin(box.minX, x);
    box.minY = std::fmin(box.minY, y);
    box.maxX = std::fmax(box.maxX, x);
    box.maxY = std::fmax(box.maxY, y);
}

void CInkSegmentIndex::GrowBlock(size_t block, float x, float y)
{
    if (block >= m_blocks.size())
        m_blocks.resize(block + 1, EmptyBox());
    Grow(m_blocks[block], x, y);
    const size_t group = block / kFanOut;
    if (group >= m_groups.size())
        m_groups.resize(group + 1, EmptyBox());
    Grow(m_groups[group], x, y);
}

void CInkSegmentIndex::Append(float x, float y)
{
    // A point ends the segment before it and starts the one after it; the
    // two lie in different blocks when the point sits on a block boundary.
    const int n = m_count++;
    GrowBlock(size_t(n) / kFanOut, x, y);
    if (n > 0 && n % kFanOut == 0)
        GrowBlock(size_t(n) / kFanOut - 1, x, y);
}

bool CInkSegmentIndex::Misses(Box const& page, SDLineWindow const& window)
{
    // Strictly beyond one edge, as the line clip rejects a segment; an
    // unbounded or unordered box is never passed over.
    if (!page.bounded)
        return false;
    return page.maxX < window.xmin || page.minX > window.xmax || page.maxY < window.ymin ||
           page.minY > window.ymax;
}
