// Dragging grid lines, keeping the segment arrays in order, joining segments
// that continue each other, and putting a snapshot's grid back.
#include "tabledata.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tablesnapshot.h"

namespace {

// A line moves at most this far either way from where it was taken.
const float kDragRange = 300.0f;
// A dragged line stays this far from the lines running alongside it.
const float kMinimumGap = 20.0f;
// A horizontal line taken up to this far below still is that line.
const float kPickOffset = 5.0f;
// Segments closer than this across their length may be joined...
const float kJoinDistance = 5.0f;
// ...when one ends this close to where the other starts.
const float kJoinGap = 0.0001f;

// Whether the two segments run alongside each other over some stretch;
// touching at an end does not count.
bool RunAlongside(const CSeperator& a, const CSeperator& b)
{
    return a.GetEndPosition() > b.GetStartPosition() && b.GetEndPosition() > a.GetStartPosition();
}

// The drag limits along the segments' positions from the lines alongside.
template <class Line>
void LimitByNeighbours(const CAtlArray<boost::shared_ptr<Line>>& lines, const boost::shared_ptr<Line>& line,
                       float& lower, float& upper)
{
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        const boost::shared_ptr<Line>& other = lines[i];
        if (other == line || !RunAlongside(*line, *other))
            continue;
        if (other->GetPosition() > line->GetPosition())
            upper = std::min(upper, other->GetPosition() - kMinimumGap);
        else
            lower = std::max(lower, other->GetPosition() + kMinimumGap);
    }
}

template <class Line>
void InsertInOrder(CAtlArray<boost::shared_ptr<Line>>& lines, const boost::shared_ptr<Line>& line)
{
    if (!line)
        return;
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        if (lines[i]->GetPosition() > line->GetPosition()) {
            lines.InsertAt(i, line);
            return;
        }
    }
    lines.Add(line);
}

template <class Line>
bool RemoveFrom(CAtlArray<boost::shared_ptr<Line>>& lines, const boost::shared_ptr<Line>& line)
{
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        if (lines[i] == line) {
            lines.RemoveAt(i);
            return true;
        }
    }
    return false;
}

// Joins pairs on nearly the same line where one ends where the other
// starts; the later one in the array survives with its own position, and
// whatever referred to the earlier one takes the survivor.
template <class Line, class Replace>
void JoinContinuations(CAtlArray<boost::shared_ptr<Line>>& lines, Replace replace)
{
    for (size_t a = 0; a < lines.GetCount(); ++a) {
        for (size_t b = a + 1; b < lines.GetCount(); ++b) {
            if (!(std::fabs(lines[b]->GetPosition() - lines[a]->GetPosition()) < kJoinDistance))
                continue;
            if (std::fabs(lines[b]->GetStartPosition() - lines[a]->GetEndPosition()) < kJoinGap) {
                const boost::shared_ptr<Line> gone = lines[a];
                lines[b]->SetStartSeperator(gone->GetStartSeperator());
                replace(gone, lines[b]);
                lines.RemoveAt(a);
                // The entries now at a and b are tested for the other
                // continuation; when b was the last one there is none.
                if (b >= lines.GetCount())
                    break;
            }
            if (std::fabs(lines[b]->GetEndPosition() - lines[a]->GetStartPosition()) < kJoinGap) {
                const boost::shared_ptr<Line> gone = lines[a];
                lines[b]->SetEndSeperator(gone->GetEndSeperator());
                replace(gone, lines[b]);
                lines.RemoveAt(a);
            }
        }
    }
}

template <class Line>
bool Contains(const CAtlArray<boost::shared_ptr<Line>>& lines, const boost::shared_ptr<Line>& line)
{
    for (size_t i = 0; i < lines.GetCount(); ++i) {
        if (lines[i] == line)
            return true;
    }
    return false;
}

} // namespace

HRESULT CTableData::GetSeperatorLimits(PointF point, PointF& from, PointF& to, PointF& lower, PointF& upper)
{
    const boost::shared_ptr<CSeperator> hit = HitTest(point);
    if (!hit)
        return E_INVALIDARG;
    hit->GetPoints(from, to);
    if (hit->IsVertical()) {
        const boost::shared_ptr<CVerticalSeperator> line = boost::static_pointer_cast<CVerticalSeperator>(hit);
        lower = PointF(point.X - kDragRange, point.Y);
        upper = PointF(point.X + kDragRange, point.Y);
        LimitByNeighbours(m_verticalSeperators, line, lower.X, upper.X);
        return S_OK;
    }
    // Taken from below, the line limited is the first one under the point;
    // below the lowest line by more than the pick offset that is the line
    // under the point itself.
    boost::shared_ptr<CHorizontalSeperator> line = boost::static_pointer_cast<CHorizontalSeperator>(hit);
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        if (m_horizontalSeperators[i]->GetPosition() > point.Y - kPickOffset) {
            line = m_horizontalSeperators[i];
            break;
        }
    }
    lower = PointF(point.X, point.Y - kDragRange);
    upper = PointF(point.X, point.Y + kDragRange);
    LimitByNeighbours(m_horizontalSeperators, line, lower.Y, upper.Y);
    return S_OK;
}

void CTableData::MoveSeperator(PointF from, PointF to)
{
    const boost::shared_ptr<CSeperator> hit = HitTest(from);
    if (!hit)
        return;
    if (hit->IsVertical()) {
        const boost::shared_ptr<CVerticalSeperator> line = boost::static_pointer_cast<CVerticalSeperator>(hit);
        line->SetPosition(to.X);
        CombineRelatedSeperators();
        Sort();
        RecalculateCellHeightsAfterSeperatorMove(line);
        MoveCellContents();
        return;
    }
    boost::shared_ptr<CHorizontalSeperator> line = boost::static_pointer_cast<CHorizontalSeperator>(hit);
    const float distance = to.Y - line->GetPosition();
    CombineRelatedSeperators();
    // The join may have taken the line under the pen into the one it
    // continues: that one is moved instead.
    if (!Contains(m_horizontalSeperators, line)) {
        line.reset();
        for (size_t i = 0; i < m_horizontalSeperators.GetCount() && !line; ++i) {
            if (m_horizontalSeperators[i]->PointOnLine(from))
                line = m_horizontalSeperators[i];
        }
    }
    if (line)
        ShiftDown(line, distance);
    Sort();
    MoveCellContents();
}

void CTableData::RecalculateCellHeightsAfterSeperatorMove(const boost::shared_ptr<CVerticalSeperator>& separator)
{
    if (!separator)
        return;
    std::set<int> changed;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[i];
        if (cell.GetLeftSeperator() != separator && cell.GetRightSeperator() != separator)
            continue;
        bool differs = false;
        RewrapCellContent(int(i), &differs);
        if (differs)
            changed.insert(int(i));
    }
    for (int index : changed) {
        const boost::shared_ptr<CHorizontalSeperator> bottom = m_cells[size_t(index)]->GetBottomSeperator();
        if (!bottom)
            continue;
        float need = 0.0f;
        GetMaxRowHeightByTextContent(index, need);
        need += bottom->GetLineWidth();
        ShiftDown(bottom, need - GetCellRect(index).Height);
    }
}

void CTableData::InsertNewSeperator(const boost::shared_ptr<CVerticalSeperator>& separator)
{
    InsertInOrder(m_verticalSeperators, separator);
}

void CTableData::InsertNewSeperator(const boost::shared_ptr<CHorizontalSeperator>& separator)
{
    InsertInOrder(m_horizontalSeperators, separator);
}

void CTableData::RemoveSeperator(const boost::shared_ptr<CVerticalSeperator>& separator)
{
    if (RemoveFrom(m_verticalSeperators, separator))
        Sort();
}

void CTableData::RemoveSeperator(const boost::shared_ptr<CHorizontalSeperator>& separator)
{
    if (RemoveFrom(m_horizontalSeperators, separator))
        Sort();
}

void CTableData::CombineRelatedSeperators()
{
    JoinContinuations(m_horizontalSeperators,
                      [this](const boost::shared_ptr<CHorizontalSeperator>& gone,
                             const boost::shared_ptr<CHorizontalSeperator>& survivor) {
                          ReplaceHorizontalLine(gone, survivor);
                      });
    JoinContinuations(m_verticalSeperators, [this](const boost::shared_ptr<CVerticalSeperator>& gone,
                                                   const boost::shared_ptr<CVerticalSeperator>& survivor) {
        ReplaceVerticalLine(gone, survivor);
    });
}

void CTableData::RestoreTableSnapshot(CTableSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    DeleteEverything();
    // Copies, not the snapshot's own segments: the snapshot may be restored
    // again (redo after undo) and must still hold the grid it was taken of.
    if (m_rules.copyCell) {
        CopyTableGrid(snapshot->GetCells(), snapshot->GetHorizontalSeperators(), snapshot->GetVerticalSeperators(),
                      m_cells, m_horizontalSeperators, m_verticalSeperators, m_rules.copyCell);
    } else {
        CopyTableGrid(snapshot->GetCells(), snapshot->GetHorizontalSeperators(), snapshot->GetVerticalSeperators(),
                      m_cells, m_horizontalSeperators, m_verticalSeperators);
    }
    const CAtlArray<boost::shared_ptr<SDBrush>>& brushes = snapshot->GetCellBrushes();
    const CAtlArray<SDBrushConfigure>& fills = snapshot->GetCellBrushConfigs();
    for (size_t i = 0; i < brushes.GetCount(); ++i)
        m_cellBrushes.Add(brushes[i]);
    for (size_t i = 0; i < fills.GetCount(); ++i)
        m_cellBrushConfigs.Add(fills[i]);
    MoveCellContents();
}
