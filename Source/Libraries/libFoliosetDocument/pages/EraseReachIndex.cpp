#include "EraseReachIndex.h"

#include <algorithm>
#include <cmath>

#include "AnnotationInkBased.h"
#include "SDRegion.h"

namespace {

const float kCell = 64.0f;
// An object filed in more cells than this is handed every eraser.
const long kMostCells = 256;
// A stroke stretched further than this is handed every round eraser.
const float kMostStretch = 16.0f;


int CellOf(float position)
{
    return static_cast<int>(std::floor(position / kCell));
}

bool Finite(const RectF& box)
{
    return std::isfinite(box.X) && std::isfinite(box.Y) && std::isfinite(box.Width) && std::isfinite(box.Height);
}

} // namespace

CEraseReachIndex::CArea CEraseReachIndex::CArea::Round(tagPOINT centre, int radius)
{
    return CArea(Kind::Round, float(centre.x), float(centre.y), float(std::max(radius, 0)), RectF());
}

CEraseReachIndex::CArea CEraseReachIndex::CArea::Corners(const PointF* corners)
{
    if (corners == nullptr)
        return CArea(Kind::Everything, 0, 0, 0, RectF());
    float left = corners[0].X, top = corners[0].Y, right = left, bottom = top;
    for (int k = 1; k < 4; ++k) {
        left = std::min(left, corners[k].X);
        top = std::min(top, corners[k].Y);
        right = std::max(right, corners[k].X);
        bottom = std::max(bottom, corners[k].Y);
    }
    return CArea(Kind::Corners, 0.5f * (left + right), 0.5f * (top + bottom),
                 0.5f * std::hypot(right - left, bottom - top), RectF());
}

CEraseReachIndex::CArea CEraseReachIndex::CArea::Region(const SDRegion& region)
{
    return CArea(Kind::Region, 0, 0, 0, region.GetHitBounds());
}

void CEraseReachIndex::Entered(ANNOTATION_ID id)
{
    if (m_Entries.emplace(id, CEntry()).second)
        m_Unmeasured.insert(id);
}

void CEraseReachIndex::Left(ANNOTATION_ID id)
{
    const auto found = m_Entries.find(id);
    if (found == m_Entries.end())
        return;
    Unfile(id, found->second);
    m_Unmeasured.erase(id);
    m_Entries.erase(found);
}

void CEraseReachIndex::Changed(ANNOTATION_ID id)
{
    const auto found = m_Entries.find(id);
    if (found == m_Entries.end())
        return;
    Unfile(id, found->second);
    m_Unmeasured.insert(id);
}

void CEraseReachIndex::Clear()
{
    m_Entries.clear();
    m_Unmeasured.clear();
    m_Everywhere.clear();
    m_Cells.clear();
    m_fMostStretch = 1.0f;
}

uint64_t CEraseReachIndex::Key(int column, int row)
{
    return (uint64_t(uint32_t(column)) << 32) | uint32_t(row);
}

void CEraseReachIndex::Measure(ANNOTATION_ID id, CEntry& entry, const Finder& find)
{
    CComPtr<IAnnotation4Base> object = find(id);
    // Only a stroke says how far the erasers reach it; a group or a
    // decorator hands them on to what it holds.
    auto* ink = dynamic_cast<CAnnotationInkbased*>(object.p);
    if (ink != nullptr && ink->GetEraseReach(entry.centre, entry.radius, entry.roundStretch) &&
        entry.roundStretch <= kMostStretch) {
        const float r = entry.radius;
        entry.left = CellOf(entry.centre.X - r);
        entry.right = CellOf(entry.centre.X + r);
        entry.top = CellOf(entry.centre.Y - r);
        entry.bottom = CellOf(entry.centre.Y + r);
        if (long(entry.right - entry.left + 1) * long(entry.bottom - entry.top + 1) <= kMostCells) {
            File(id, entry);
            return;
        }
    }
    m_Everywhere.insert(id);
}

void CEraseReachIndex::File(ANNOTATION_ID id, CEntry& entry)
{
    for (int column = entry.left; column <= entry.right; ++column)
        for (int row = entry.top; row <= entry.bottom; ++row)
            m_Cells[Key(column, row)].push_back(id);
    entry.filed = true;
    m_fMostStretch = std::max(m_fMostStretch, entry.roundStretch);
}

void CEraseReachIndex::Unfile(ANNOTATION_ID id, CEntry& entry)
{
    m_Everywhere.erase(id);
    if (!entry.filed)
        return;
    for (int column = entry.left; column <= entry.right; ++column) {
        for (int row = entry.top; row <= entry.bottom; ++row) {
            const auto cell = m_Cells.find(Key(column, row));
            if (cell == m_Cells.end())
                continue;
            std::vector<ANNOTATION_ID>& ids = cell->second;
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
            if (ids.empty())
                m_Cells.erase(cell);
        }
    }
    entry.filed = false;
}

float CEraseReachIndex::Slack(const CArea& area) const
{
    // The erasers' own float arithmetic, at the size of the page positions.
    const RectF& box = area.box;
    return 2.0f + 1e-4f * (std::fabs(area.x) + std::fabs(area.y) + std::fabs(box.X) + std::fabs(box.Y) +
                           box.Width + box.Height + area.size * m_fMostStretch);
}

// The reach each stroke promises (see GetEraseReach).
bool CEraseReachIndex::Reaches(const CArea& area, const CEntry& entry, float slack)
{
    switch (area.kind) {
    case CArea::Kind::Round:
        return std::hypot(area.x - entry.centre.X, area.y - entry.centre.Y) <=
               entry.radius + area.size * entry.roundStretch + slack;
    case CArea::Kind::Corners:
        return std::hypot(area.x - entry.centre.X, area.y - entry.centre.Y) <=
               entry.radius + std::sqrt(2.0f) * area.size + slack;
    case CArea::Kind::Everything:
        return true;
    case CArea::Kind::Region: {
        const RectF& box = area.box;
        const float dx = std::max({box.X - entry.centre.X, 0.0f, entry.centre.X - box.X - box.Width});
        const float dy = std::max({box.Y - entry.centre.Y, 0.0f, entry.centre.Y - box.Y - box.Height});
        return std::hypot(dx, dy) <= entry.radius + 1.0f + slack;
    }
    }
    return true;
}

RectF CEraseReachIndex::Reach(const CArea& area, float slack) const
{
    float grow = 0;
    RectF box(area.x, area.y, 0, 0);
    switch (area.kind) {
    case CArea::Kind::Round:
        grow = area.size * m_fMostStretch;
        break;
    case CArea::Kind::Corners:
        grow = std::sqrt(2.0f) * area.size;
        break;
    case CArea::Kind::Region:
        box = area.box;
        grow = 1.0f;
        break;
    case CArea::Kind::Everything:
        return RectF(-INFINITY, -INFINITY, INFINITY, INFINITY);
    }
    grow += slack;
    return RectF(box.X - grow, box.Y - grow, box.Width + 2 * grow, box.Height + 2 * grow);
}

void CEraseReachIndex::Reachable(const CArea& area, const Finder& find, std::vector<ANNOTATION_ID>& ids)
{
    if (!m_Unmeasured.empty()) {
        for (ANNOTATION_ID id : m_Unmeasured)
            Measure(id, m_Entries[id], find);
        // Given up rather than emptied: emptying a set costs as many steps
        // as it once held, and the page's first look measures them all.
        std::unordered_set<ANNOTATION_ID>().swap(m_Unmeasured);
    }
    ids.assign(m_Everywhere.begin(), m_Everywhere.end());
    // A region that accepts no point reaches no stroke.
    if (area.kind == CArea::Kind::Region && !(area.box.Width > 0 && area.box.Height > 0))
        return;
    const float slack = Slack(area);
    const RectF reach = Reach(area, slack);
    std::vector<ANNOTATION_ID> filed;
    if (Finite(reach)) {
        // Each of the strokes' own reach is asked: they may share a cell
        // without the area reaching them all.
        const auto take = [&](const std::vector<ANNOTATION_ID>& cell) {
            for (ANNOTATION_ID id : cell)
                if (Reaches(area, m_Entries[id], slack))
                    filed.push_back(id);
        };
        const double columns = std::floor(double(reach.X + reach.Width) / kCell) - std::floor(reach.X / kCell) + 1;
        const double rows = std::floor(double(reach.Y + reach.Height) / kCell) - std::floor(reach.Y / kCell) + 1;
        if (columns * rows <= double(m_Cells.size())) {
            for (int column = CellOf(reach.X); column <= CellOf(reach.X + reach.Width); ++column) {
                for (int row = CellOf(reach.Y); row <= CellOf(reach.Y + reach.Height); ++row) {
                    const auto cell = m_Cells.find(Key(column, row));
                    if (cell != m_Cells.end())
                        take(cell->second);
                }
            }
        } else {
            for (const auto& cell : m_Cells)
                take(cell.second);
        }
    } else {
        for (const auto& entry : m_Entries)
            if (entry.second.filed)
                filed.push_back(entry.first);
    }
    // A stroke filed in several cells the area looks into is named once.
    std::sort(filed.begin(), filed.end());
    filed.erase(std::unique(filed.begin(), filed.end()), filed.end());
    ids.insert(ids.end(), filed.begin(), filed.end());
}
