// Whole rows and columns of the table model. A row is not stored: it is a
// run of cells between one pair of horizontal segments from the left border
// to the right border (a column likewise turned). Insertion splits the
// listed cells and doubles the new band; deletion drops the band's first
// segment and lets the neighbouring band take its space.
#include "tabledata.h"

#include <algorithm>
#include <cmath>

namespace {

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
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const CTableCell& cell = *cells[size_t(list[i])];
        if (Sides::First(cell) != first || Sides::Second(cell) != second || Sides::Start(cell) != current)
            return false;
        current = Sides::End(cell);
    }
    return true;
}

template <class Sides>
using Bands = CAtlArray<boost::shared_ptr<typename Sides::Band>>;
template <class Sides>
using Chains = CAtlArray<boost::shared_ptr<typename Sides::Chain>>;

// The listed cells tile one band from border to border; the band is the
// selected cell's. A table of one band has none to spare.
template <class Sides>
bool IsWholeBand(const CAtlArray<boost::shared_ptr<CTableCell>>& cells, const CAtlArray<int>& list,
                 const Bands<Sides>& bands, const Chains<Sides>& chains, const boost::shared_ptr<CTableCell>& selected)
{
    if (bands.GetCount() == 2 || list.IsEmpty() || chains.IsEmpty() || !selected)
        return false;
    if (Sides::End(*cells[size_t(list[list.GetCount() - 1])]) != chains[chains.GetCount() - 1])
        return false;
    return ChainsThrough<Sides>(cells, list, Sides::First(*selected), Sides::Second(*selected), chains[0]);
}

// The listed cells follow each other within the first one's band.
template <class Sides>
bool IsRunInBand(const CAtlArray<boost::shared_ptr<CTableCell>>& cells, const CAtlArray<int>& list,
                 const Bands<Sides>& bands, const Chains<Sides>& chains)
{
    if (bands.GetCount() == 2 || list.IsEmpty() || chains.IsEmpty())
        return false;
    const CTableCell& first = *cells[size_t(list[0])];
    return ChainsThrough<Sides>(cells, list, Sides::First(first), Sides::Second(first), Sides::Start(first));
}

// The cells not listed, ascending.
void RestOf(size_t count, const CAtlArray<int>& listed, CAtlArray<int>& rest)
{
    for (size_t i = 0; i < count; ++i) {
        bool found = false;
        for (size_t k = 0; k < listed.GetCount() && !found; ++k)
            found = listed[k] == int(i);
        if (!found)
            rest.Add(int(i));
    }
}

enum { kRefused, kDeletable, kDeletableAsOneBlock };

// Whether the band of the listed cells may go: on each side that is not a
// border, the remaining cells across that line must reach both ends of the
// band. An inner band may then go; a border band only when the rest stays
// one block.
template <class Sides>
int BandDeletion(const CAtlArray<boost::shared_ptr<CTableCell>>& cells, const CAtlArray<int>& list,
                 const CAtlArray<int>& rest, const CAtlArray<boost::shared_ptr<typename Sides::Band>>& bands)
{
    const CTableCell& first = *cells[size_t(list[0])];
    const CTableCell& last = *cells[size_t(list[list.GetCount() - 1])];
    const float a = Sides::Start(first)->GetPosition();
    const float b = Sides::End(last)->GetPosition();
    // Across the line: the cells whose far side (near side) it is.
    const auto reachBoth = [&](const boost::shared_ptr<typename Sides::Band>& line, bool before) {
        bool coversA = false, coversB = false;
        for (size_t i = 0; i < rest.GetCount(); ++i) {
            const CTableCell& cell = *cells[size_t(rest[i])];
            if ((before ? Sides::Second(cell) : Sides::First(cell)) != line)
                continue;
            const float from = Sides::Start(cell)->GetPosition(), to = Sides::End(cell)->GetPosition();
            coversA = coversA || (from <= a && a <= to);
            coversB = coversB || (from <= b && b <= to);
        }
        return coversA && coversB;
    };
    const bool atStart = Sides::First(first) == bands[0];
    const bool atEnd = Sides::Second(first) == bands[bands.GetCount() - 1];
    if (!atStart && !reachBoth(Sides::First(first), true))
        return kRefused;
    if (!atEnd && !reachBoth(Sides::Second(first), false))
        return kRefused;
    return atStart || atEnd ? kDeletableAsOneBlock : kDeletable;
}

// The segments across a deleted band: those lying only within it go, the
// others that ended on its gone line end on the kept one.
template <class Line, class End>
void MoveEndsOff(CAtlArray<boost::shared_ptr<Line>>& lines, const boost::shared_ptr<End>& gone,
                 const boost::shared_ptr<End>& kept)
{
    for (size_t i = 0; i < lines.GetCount();) {
        Line& line = *lines[i];
        if (line.GetStartSeperator() == gone && line.GetEndSeperator() == kept) {
            lines.RemoveAt(i);
            continue;
        }
        if (line.GetEndSeperator() == gone)
            line.SetEndSeperator(kept);
        else if (line.GetStartSeperator() == gone)
            line.SetStartSeperator(kept);
        ++i;
    }
}

} // namespace

bool CTableData::IsRow(const CAtlArray<int>& cells) const
{
    return AreValidIndices(cells) &&
           IsWholeBand<RowSides>(m_cells, cells, m_horizontalSeperators, m_verticalSeperators, GetSelItem(0));
}

bool CTableData::IsColumn(const CAtlArray<int>& cells) const
{
    return AreValidIndices(cells) &&
           IsWholeBand<ColumnSides>(m_cells, cells, m_verticalSeperators, m_horizontalSeperators, GetSelItem(0));
}

bool CTableData::CanInsertRow(const CAtlArray<int>& cells) const
{
    return AreValidIndices(cells) &&
           IsRunInBand<RowSides>(m_cells, cells, m_horizontalSeperators, m_verticalSeperators);
}

bool CTableData::CanInsertColumn(const CAtlArray<int>& cells) const
{
    return AreValidIndices(cells) &&
           IsRunInBand<ColumnSides>(m_cells, cells, m_verticalSeperators, m_horizontalSeperators);
}

void CTableData::InsertRow(const CAtlArray<int>& cells)
{
    if (cells.IsEmpty() || !AreValidIndices(cells))
        return;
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
    DoubleCellHeight(first);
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
    const int up = GetMoveUpCell(first);
    if (IsValidIndex(up) && IsValidIndex(first) && std::fabs(rightOf(up) - rightOf(first)) < kTolerance)
        return;
    const int last = cells[count - 1] + int(count) - 1;
    const int down = GetMoveDownCell(last);
    if (IsValidIndex(down) && IsValidIndex(last) && std::fabs(rightOf(down) - rightOf(last)) < kTolerance)
        return;
    DoubleCellWidth(first);
    DoubleCellWidth(first + 1);
}

void CTableData::DoubleCellHeight(int index)
{
    if (!IsValidIndex(index) || !m_cells[size_t(index)]->GetBottomSeperator())
        return;
    ShiftDown(m_cells[size_t(index)]->GetBottomSeperator(), GetCellRect(index).Height);
    AdjustCells();
}

void CTableData::DoubleCellWidth(int index)
{
    if (!IsValidIndex(index) || !m_cells[size_t(index)]->GetRightSeperator())
        return;
    ShiftRight(m_cells[size_t(index)]->GetRightSeperator(), GetCellRect(index).Width);
    AdjustCells();
}

bool CTableData::CanDeleteRow(const CAtlArray<int>& cells) const
{
    const bool row = IsRow(cells);
    CAtlArray<int> rest;
    RestOf(m_cells.GetCount(), cells, rest);
    if (m_cells.IsEmpty() || rest.IsEmpty() || !row)
        return false;
    const int verdict = BandDeletion<RowSides>(m_cells, cells, rest, m_horizontalSeperators);
    return verdict == kDeletable || (verdict == kDeletableAsOneBlock && IsSingleBlock(rest));
}

bool CTableData::CanDeleteColumn(const CAtlArray<int>& cells) const
{
    const bool column = IsColumn(cells);
    CAtlArray<int> rest;
    RestOf(m_cells.GetCount(), cells, rest);
    if (m_cells.IsEmpty() || rest.IsEmpty() || !column)
        return false;
    const int verdict = BandDeletion<ColumnSides>(m_cells, cells, rest, m_verticalSeperators);
    return verdict == kDeletable || (verdict == kDeletableAsOneBlock && IsSingleBlock(rest));
}

void CTableData::DeleteRow(const CAtlArray<int>& cells)
{
    if (!IsRow(cells))
        return;
    const float top0 = GetBoundingRect().Y;
    const boost::shared_ptr<CTableCell> selected = GetSelItem(0);
    const boost::shared_ptr<CHorizontalSeperator> T = selected->GetTopSeperator();
    const boost::shared_ptr<CHorizontalSeperator> B = selected->GetBottomSeperator();
    RemoveSeperator(T);
    for (size_t i = 0; i < m_cells.GetCount();) {
        if (m_cells[i]->IsSelected()) {
            RemoveCellAt(i);
            continue;
        }
        if (m_cells[i]->GetBottomSeperator() == T)
            m_cells[i]->SetBottomSeperator(B);
        ++i;
    }
    MoveEndsOff(m_verticalSeperators, T, B);
    if (!m_horizontalSeperators.IsEmpty() && m_horizontalSeperators[0]->GetPosition() > top0)
        m_horizontalSeperators[0]->SetPosition(top0);
    AdjustCells();
}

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
        if (m_cells[i]->GetRightSeperator() == L)
            m_cells[i]->SetRightSeperator(R);
        ++i;
    }
    MoveEndsOff(m_horizontalSeperators, L, R);
    AdjustCells();
}
