// Whole rows and columns of the table model. A row is not stored: it is a
// run of cells between one pair of horizontal segments from the left border
// to the right border (a column likewise turned). Insertion splits the
// listed cells and doubles the new band; deletion drops the band's first
// segment and lets the neighbouring band take its space.
#include "tabledata.h"

#include <algorithm>
#include <cmath>

namespace {

// Edges closer than this count as one line, because computed float positions may differ slightly.
const float kTolerance = 0.011f;

// Which of the cell's segments a direction uses: along a row the cells
// share top and bottom and chain left to right; along a column they share
// left and right and chain top to bottom.
struct RowSides {
    typedef CHorizontalSeperator Band;
    typedef CVerticalSeperator Chain;
    static boost::shared_ptr<Band> First(const CTableCell& c) { return c.GetTopSeperator(); }
    static boost::shared_ptr<Band> Second(const CTableCell& c) { return c.GetBottomSeperator(); }
    static boost::shared_ptr<Chain> Start(const CTableCell& c) { return c.GetLeftSeperator(); }
    static boost::shared_ptr<Chain> End(const CTableCell& c) { return c.GetRightSeperator(); }
};

// The turned counterpart of RowSides. Both must offer the same names, since ChainsThrough reaches
// the segments through them alone.
struct ColumnSides {
    typedef CVerticalSeperator Band;
    typedef CHorizontalSeperator Chain;
    static boost::shared_ptr<Band> First(const CTableCell& c) { return c.GetLeftSeperator(); }
    static boost::shared_ptr<Band> Second(const CTableCell& c) { return c.GetRightSeperator(); }
    static boost::shared_ptr<Chain> Start(const CTableCell& c) { return c.GetTopSeperator(); }
    static boost::shared_ptr<Chain> End(const CTableCell& c) { return c.GetBottomSeperator(); }
};

// Each listed cell lies in the band of the given pair and starts where the
// one before it ended.
template <class Sides>
bool ChainsThrough(const CAtlArray<boost::shared_ptr<CTableCell>>& cells, const CAtlArray<int>& list,
                   const boost::shared_ptr<typename Sides::Band>& first,
                   const boost::shared_ptr<typename Sides::Band>& second,
                   boost::shared_ptr<typename Sides::Chain> current)
{
    // Walks the list in its given order and compares segments by identity, not by position. For
    // cells 3, 4 and 5 the right segment of 3 must be the very object that is the left segment of
    // 4. The same cells in another order fail.
    for (size_t i = 0; i < list.GetCount(); ++i) {
        // The index is used unchecked, so callers have to run AreValidIndices first.
        const CTableCell& cell = *cells[size_t(list[i])];
        if (Sides::First(cell) != first || Sides::Second(cell) != second || Sides::Start(cell) != current)
            return false;
        current = Sides::End(cell);
    }
    return true;
}

// Some cell among those given covers each of the two values with its closed
// range along the band.
template <class Range>
bool CoverBoth(const std::vector<int>& cells, float a, float b, Range range)
{
    // The two values may be covered by different cells: ranges 0 to 40 and 40 to 100 together
    // cover 0 and 100. Just these two values are tested, not the stretch between them.
    bool first = false, second = false;
    for (int cell : cells) {
        float from = 0, to = 0;
        range(cell, from, to);
        first = first || (from <= a && a <= to);
        second = second || (from <= b && b <= to);
    }
    return first && second;
}

} // namespace

// True when the list runs from the left border to the right border within the band of the first
// selected cell. In a 3 by 3 table numbered row by row, with cell 4 selected, {3, 4, 5} is a row
// and {3, 4} is not.
bool CTableData::IsRow(const CAtlArray<int>& cells) const
{
    // Two horizontal segments are just the top and bottom borders; such a table has a single row,
    // and the answer is no.
    if (m_horizontalSeperators.GetCount() == 2 || cells.IsEmpty() || m_verticalSeperators.IsEmpty() ||
        !AreValidIndices(cells))
        return false;
    // Relies on the order of the array: the left border comes first and the right border last.
    if (m_cells[size_t(cells[cells.GetCount() - 1])]->GetRightSeperator() !=
        m_verticalSeperators[m_verticalSeperators.GetCount() - 1])
        return false;
    // The band comes from the selection and not from the list, so listed cells in another band are
    // refused.
    const boost::shared_ptr<CTableCell> selected = GetSelItem(0);
    if (!selected)
        return false;
    return ChainsThrough<RowSides>(m_cells, cells, selected->GetTopSeperator(), selected->GetBottomSeperator(),
                                   m_verticalSeperators[0]);
}

// The same test turned by 90 degrees: the chain runs from the top border to the bottom border
// between the left and right segments of the first selected cell.
bool CTableData::IsColumn(const CAtlArray<int>& cells) const
{
    if (m_verticalSeperators.GetCount() == 2 || cells.IsEmpty() || m_horizontalSeperators.IsEmpty() ||
        !AreValidIndices(cells))
        return false;
    if (m_cells[size_t(cells[cells.GetCount() - 1])]->GetBottomSeperator() !=
        m_horizontalSeperators[m_horizontalSeperators.GetCount() - 1])
        return false;
    const boost::shared_ptr<CTableCell> selected = GetSelItem(0);
    if (!selected)
        return false;
    return ChainsThrough<ColumnSides>(m_cells, cells, selected->GetLeftSeperator(), selected->GetRightSeperator(),
                                      m_horizontalSeperators[0]);
}

// Looser than IsRow: no selection is needed and the chain starts at the first cell's own left
// segment, so part of a row such as {3, 4} is enough. The cells must still adjoin and share top
// and bottom.
bool CTableData::CanInsertRow(const CAtlArray<int>& cells) const
{
    if (m_horizontalSeperators.GetCount() == 2 || cells.IsEmpty() || m_verticalSeperators.IsEmpty() ||
        !AreValidIndices(cells))
        return false;
    const CTableCell& first = *m_cells[size_t(cells[0])];
    return ChainsThrough<RowSides>(m_cells, cells, first.GetTopSeperator(), first.GetBottomSeperator(),
                                   first.GetLeftSeperator());
}

// As CanInsertRow, with a chain of cells that touch from top to bottom.
bool CTableData::CanInsertColumn(const CAtlArray<int>& cells) const
{
    if (m_verticalSeperators.GetCount() == 2 || cells.IsEmpty() || m_horizontalSeperators.IsEmpty() ||
        !AreValidIndices(cells))
        return false;
    const CTableCell& first = *m_cells[size_t(cells[0])];
    return ChainsThrough<ColumnSides>(m_cells, cells, first.GetLeftSeperator(), first.GetRightSeperator(),
                                      first.GetTopSeperator());
}

void CTableData::InsertRow(const CAtlArray<int>& cells)
{
    if (cells.IsEmpty() || !AreValidIndices(cells))
        return;
    // Halves each cell into an upper and a lower one. The code below goes on using the listed
    // indices for the upper halves.
    for (size_t i = 0; i < cells.GetCount(); ++i)
        SplitCell(cells[i], 2, 1);
    UnselectAll();
    const int first = cells[0];
    const int last = cells[cells.GetCount() - 1];
    const auto bottomOf = [this](int index) {
        const RectF r = GetCellRect(index);
        return r.Y + r.Height;
    };
    // The new line continues a neighbour's line: the band stays halved.
    if (IsValidIndex(first - 1) && std::fabs(bottomOf(first - 1) - bottomOf(first)) < kTolerance)
        return;
    if (IsValidIndex(last + 1) && std::fabs(bottomOf(last + 1) - bottomOf(last)) < kTolerance)
        return;
    // The split alone would leave two rows of half the height. For a band of 20 the halves are 10
    // each, and doubling both gives the old row its 20 back and the new row the same. The table
    // grows by 20.
    DoubleCellHeight(first);
    // The lower half is looked up by moving down from the first cell, since its index depends on
    // how many cells the row has.
    DoubleCellHeight(GetMoveDownCell(first));
}

void CTableData::InsertColumn(const CAtlArray<int>& cells)
{
    if (cells.IsEmpty() || !AreValidIndices(cells))
        return;
    const size_t count = cells.GetCount();
    // Each split puts its right half just after the cell, so the i-th listed
    // cell has moved i places.
    for (size_t i = 0; i < count; ++i)
        SplitCell(cells[i] + int(i), 1, 2);
    UnselectAll();
    const auto rightOf = [this](int index) {
        const RectF r = GetCellRect(index);
        return r.X + r.Width;
    };
    const int first = cells[0];
    // The cells above and below the column are checked, as a column can be continued by them. A
    // matching right edge means the new line carries on theirs, and the halved widths stay.
    const int up = GetMoveUpCell(first);
    if (IsValidIndex(up) && IsValidIndex(first) && std::fabs(rightOf(up) - rightOf(first)) < kTolerance)
        return;
    // Index of the left half of the last cell after all the splits: 7 + 3 - 1 = 9 in the example
    // above.
    const int last = cells[count - 1] + int(count) - 1;
    const int down = GetMoveDownCell(last);
    if (IsValidIndex(down) && IsValidIndex(last) && std::fabs(rightOf(down) - rightOf(last)) < kTolerance)
        return;
    DoubleCellWidth(first);
    // The right half follows directly after the left one, so no search is needed.
    DoubleCellWidth(first + 1);
}

void CTableData::DoubleCellHeight(int index)
{
    // An index without a cell is ignored, which lets InsertRow pass on the result of
    // GetMoveDownCell unchecked.
    if (!IsValidIndex(index) || !m_cells[size_t(index)]->GetBottomSeperator())
        return;
    // Moving the bottom segment down by the cell's present height doubles it. Cells that share the
    // segment grow too, so one call serves the whole row. AdjustCells then brings the cells in
    // line with the moved segments.
    ShiftDown(m_cells[size_t(index)]->GetBottomSeperator(), GetCellRect(index).Height);
    AdjustCells();
}

void CTableData::DoubleCellWidth(int index)
{
    if (!IsValidIndex(index) || !m_cells[size_t(index)]->GetRightSeperator())
        return;
    // Works on the right segment as DoubleCellHeight does on the bottom one.
    ShiftRight(m_cells[size_t(index)]->GetRightSeperator(), GetCellRect(index).Width);
    AdjustCells();
}

// Beyond being a row, the band needs neighbours that can close the gap: the cells directly above
// and directly below must reach both of its ends. A row on the top or bottom border has one such
// side, so the remaining cells must also form a single block.
bool CTableData::CanDeleteRow(const CAtlArray<int>& cells) const
{
    const bool row = IsRow(cells);
    CAtlArray<int> rest;
    std::vector<int> restList;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        bool listed = false;
        for (size_t k = 0; k < cells.GetCount() && !listed; ++k)
            listed = cells[k] == int(i);
        if (!listed) {
            rest.Add(int(i));
            restList.push_back(int(i));
        }
    }
    // Deleting the last remaining cells is refused, so a table cannot become empty this way.
    if (m_cells.IsEmpty() || rest.IsEmpty() || !row)
        return false;
    const CTableCell& first = *m_cells[size_t(cells[0])];
    const CTableCell& last = *m_cells[size_t(cells[cells.GetCount() - 1])];
    const float a = first.GetLeftSeperator()->GetPosition();
    const float b = last.GetRightSeperator()->GetPosition();
    const auto xRange = [this](int cell, float& from, float& to) {
        from = m_cells[size_t(cell)]->GetLeftSeperator()->GetPosition();
        to = m_cells[size_t(cell)]->GetRightSeperator()->GetPosition();
    };
    // Borders are recognised by identity with the first and last stored segment, so the array has
    // to stay ordered.
    const bool atTop = first.GetTopSeperator() == m_horizontalSeperators[0];
    const bool atBottom = first.GetBottomSeperator() == m_horizontalSeperators[m_horizontalSeperators.GetCount() - 1];
    if (!atTop) {
        std::vector<int> above;
        for (int cell : restList) {
            // Touching means sharing the very segment, not just lying at the same height.
            if (m_cells[size_t(cell)]->GetBottomSeperator() == first.GetTopSeperator())
                above.push_back(cell);
        }
        if (!CoverBoth(above, a, b, xRange))
            return false;
    }
    if (!atBottom) {
        std::vector<int> below;
        for (int cell : restList) {
            if (m_cells[size_t(cell)]->GetTopSeperator() == first.GetBottomSeperator())
                below.push_back(cell);
        }
        if (!CoverBoth(below, a, b, xRange))
            return false;
    }
    // For a row inside the table the two neighbour checks are enough.
    return (!atTop && !atBottom) || IsSingleBlock(rest);
}

// The turned form of CanDeleteRow: the neighbours to the left and right must reach the top and
// bottom ends of the column.
bool CTableData::CanDeleteColumn(const CAtlArray<int>& cells) const
{
    const bool column = IsColumn(cells);
    CAtlArray<int> rest;
    std::vector<int> restList;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        bool listed = false;
        for (size_t k = 0; k < cells.GetCount() && !listed; ++k)
            listed = cells[k] == int(i);
        if (!listed) {
            rest.Add(int(i));
            restList.push_back(int(i));
        }
    }
    // As with rows, some cell must remain.
    if (m_cells.IsEmpty() || rest.IsEmpty() || !column)
        return false;
    const CTableCell& first = *m_cells[size_t(cells[0])];
    const CTableCell& last = *m_cells[size_t(cells[cells.GetCount() - 1])];
    const float a = first.GetTopSeperator()->GetPosition();
    const float b = last.GetBottomSeperator()->GetPosition();
    const auto yRange = [this](int cell, float& from, float& to) {
        from = m_cells[size_t(cell)]->GetTopSeperator()->GetPosition();
        to = m_cells[size_t(cell)]->GetBottomSeperator()->GetPosition();
    };
    const bool atLeft = first.GetLeftSeperator() == m_verticalSeperators[0];
    const bool atRight = first.GetRightSeperator() == m_verticalSeperators[m_verticalSeperators.GetCount() - 1];
    if (!atLeft) {
        std::vector<int> before;
        for (int cell : restList) {
            if (m_cells[size_t(cell)]->GetRightSeperator() == first.GetLeftSeperator())
                before.push_back(cell);
        }
        if (!CoverBoth(before, a, b, yRange))
            return false;
    }
    if (!atRight) {
        std::vector<int> after;
        for (int cell : restList) {
            if (m_cells[size_t(cell)]->GetLeftSeperator() == first.GetRightSeperator())
                after.push_back(cell);
        }
        if (!CoverBoth(after, a, b, yRange))
            return false;
    }
    // A column on the left or right border has a neighbour on one side only, so the rest is tested
    // as a block.
    return (!atLeft && !atRight) || IsSingleBlock(rest);
}

// The list serves the IsRow test, while the cells removed are the selected ones, so list and
// selection must name the same cells. The neighbour tests of CanDeleteRow are not repeated here.
void CTableData::DeleteRow(const CAtlArray<int>& cells)
{
    if (!IsRow(cells))
        return;
    // Read before anything is removed, because deleting the top row takes the top border with it.
    const float top0 = GetBoundingRect().Y;
    const boost::shared_ptr<CTableCell> selected = GetSelItem(0);
    // These copies keep both segments alive and comparable after the arrays and cells have let go
    // of them.
    const boost::shared_ptr<CHorizontalSeperator> T = selected->GetTopSeperator();
    const boost::shared_ptr<CHorizontalSeperator> B = selected->GetBottomSeperator();
    RemoveSeperator(T);
    for (size_t i = 0; i < m_cells.GetCount();) {
        if (m_cells[i]->IsSelected()) {
            // The next cell moves into place i, so the index is not advanced.
            RemoveCellAt(i);
            continue;
        }
        // Cells above the deleted row now end at its bottom segment. With T at 20 and B at 40, a
        // cell from 0 to 20 becomes one from 0 to 40.
        if (m_cells[i]->GetBottomSeperator() == T)
            m_cells[i]->SetBottomSeperator(B);
        ++i;
    }
    for (size_t i = 0; i < m_verticalSeperators.GetCount();) {
        CVerticalSeperator& line = *m_verticalSeperators[i];
        // A vertical segment that spans just the deleted row goes away with it. Those that ended
        // at T are lengthened to B, and those that began at T now begin at B, so none refers to
        // the removed segment.
        if (line.GetStartSeperator() == T && line.GetEndSeperator() == B) {
            m_verticalSeperators.RemoveAt(i);
            continue;
        }
        if (line.GetEndSeperator() == T)
            line.SetEndSeperator(B);
        else if (line.GetStartSeperator() == T)
            line.SetStartSeperator(B);
        ++i;
    }
    // After the top row is gone, the former B is the first segment and lies too low. Moving it up
    // keeps the table in place: with T at 10 and B at 30 it goes back to 10, and the row below
    // takes over the space.
    if (!m_horizontalSeperators.IsEmpty() && m_horizontalSeperators[0]->GetPosition() > top0)
        m_horizontalSeperators[0]->SetPosition(top0);
    // Comes last, when cells and segments all refer to segments that still exist.
    AdjustCells();
}

// Works like DeleteRow along the other axis: L is dropped, the selected cells go, and R takes the
// place of L in what remains.
void CTableData::DeleteColumn(const CAtlArray<int>& cells)
{
    if (!IsColumn(cells))
        return;
    const boost::shared_ptr<CTableCell> selected = GetSelItem(0);
    const boost::shared_ptr<CVerticalSeperator> L = selected->GetLeftSeperator();
    const boost::shared_ptr<CVerticalSeperator> R = selected->GetRightSeperator();
    RemoveSeperator(L);
    for (size_t i = 0; i < m_cells.GetCount();) {
        if (m_cells[i]->IsSelected()) {
            RemoveCellAt(i);
            continue;
        }
        // Cells to the left of the column widen up to its right segment.
        if (m_cells[i]->GetRightSeperator() == L)
            m_cells[i]->SetRightSeperator(R);
        ++i;
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount();) {
        CHorizontalSeperator& line = *m_horizontalSeperators[i];
        // Horizontal segments as wide as the column disappear; the others that touched L are tied
        // to R instead, at whichever end it was.
        if (line.GetStartSeperator() == L && line.GetEndSeperator() == R) {
            m_horizontalSeperators.RemoveAt(i);
            continue;
        }
        if (line.GetEndSeperator() == L)
            line.SetEndSeperator(R);
        else if (line.GetStartSeperator() == L)
            line.SetStartSeperator(R);
        ++i;
    }
    AdjustCells();
}
