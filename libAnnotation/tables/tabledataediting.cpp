// Which cells a table has: tests on sets of cells, merging, splitting and
// removing cells, and rebuilding the grid from the rectangles of the cells.
#include "tabledata.h"

#include <algorithm>
#include <cmath>

#include <boost/weak_ptr.hpp>

#include "SDBrush.h"

namespace {

bool Near(float a, float b)
{
    return TableCoordinatesNear(a, b);
}

bool OnRange(float value, float from, float to)
{
    return TableValueOnStretch(value, from, to);
}

template <class Edge>
bool EdgeLess(const Edge& a, const Edge& b)
{
    // The comparison is exact and not by Near, because sorting needs a strict order. With a
    // tolerance, a could equal b and b equal c while a is less than c, and the sort would no
    // longer be defined.
    if (a.position != b.position)
        return a.position < b.position;
    if (a.from != b.from)
        return a.from < b.from;
    return a.to < b.to;
}

// Sorts the edges and joins those on the same line whose stretches touch or
// overlap, each join widening the stretch; one new segment per stretch.
template <class Line, class Edge, class Less>
void SeperatorsFromEdges(std::vector<Edge>& edges, Less less, CAtlArray<boost::shared_ptr<Line>>& lines)
{
    // Among edges at the same position the sort puts the one that starts first in front, so a
    // chain of touching pieces is joined in a single pass. At one x, the edges 0-20, 20-40 and
    // 60-80 give two segments: 0-20 grows to 0-40, and 60-80 touches nothing and starts its own.
    std::stable_sort(edges.begin(), edges.end(), less);
    std::vector<bool> taken(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        if (taken[i])
            continue;
        taken[i] = true;
        const float position = edges[i].position;
        float from = edges[i].from, to = edges[i].to;
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& edge = edges[j];
            // The position is compared with that of the first edge, not of the one joined last, so
            // a row of small differences cannot add up and pull a distant line in.
            if (taken[j] || !Near(edge.position, position))
                continue;
            if (!OnRange(edge.from, from, to) && !OnRange(edge.to, from, to))
                continue;
            from = std::min(from, edge.from);
            to = std::max(to, edge.to);
            taken[j] = true;
        }
        boost::shared_ptr<Line> line(new Line(position));
        // The new segment has only an extent at this point; its links to crossing segments are set
        // later, in RebuildSeperators.
        line->SetExtent(from, to);
        lines.Add(line);
    }
}

// A search node of IsSingleBlock. The parent link does not own, so that the
// tree is freed with its root.
struct CIndexUnit {
    explicit CIndexUnit(int cell) : index(cell) {}
    int index;
    std::vector<boost::shared_ptr<CIndexUnit>> children;
    boost::weak_ptr<CIndexUnit> parent;
};

// A missing segment counts as position 0, so comparisons need no null test but treat such a side
// as lying at the origin.
template <class Line>
float PositionOf(const boost::shared_ptr<Line>& line)
{
    return line ? line->GetPosition() : 0.0f;
}

} // namespace

bool SEPCOORDVLESS::operator()(const SEPCOORDV& a, const SEPCOORDV& b) const
{
    return EdgeLess(a, b);
}

bool SEPCOORDHLESS::operator()(const SEPCOORDH& a, const SEPCOORDH& b) const
{
    return EdgeLess(a, b);
}

// An empty list passes, as it holds no bad index. Callers that need at least one cell test for
// that themselves.
bool CTableData::AreValidIndices(const CAtlArray<int>& cells) const
{
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        if (!IsValidIndex(cells[i]))
            return false;
    }
    return true;
}

void CTableData::RemoveCellAt(size_t index)
{
    // The cells and their two brush arrays share one index and must shrink together, or later
    // cells would be painted with a neighbour's fill. The brush arrays may be shorter and are
    // therefore checked, while the index must name an existing cell. Every cell behind it moves
    // down by one.
    if (index < m_cellBrushConfigs.GetCount())
        m_cellBrushConfigs.RemoveAt(index);
    if (index < m_cellBrushes.GetCount())
        m_cellBrushes.RemoveAt(index);
    m_cells.RemoveAt(index);
}

// ---------------------------------------------------------------------------
// The grid from cell rectangles

void CTableData::RebuildSeperators(std::vector<SEPCOORDV>& verticalEdges, std::vector<SEPCOORDH>& horizontalEdges)
{
    // The new segments are added to whatever the two arrays hold, so the caller has to empty them
    // first. The edge lists are sorted in place and are not in their old order afterwards.
    SeperatorsFromEdges(verticalEdges, SEPCOORDVLESS(), m_verticalSeperators);
    SeperatorsFromEdges(horizontalEdges, SEPCOORDHLESS(), m_horizontalSeperators);
    Sort();
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        const boost::shared_ptr<CVerticalSeperator>& v = m_verticalSeperators[i];
        for (size_t j = 0; j < m_horizontalSeperators.GetCount(); ++j) {
            const boost::shared_ptr<CHorizontalSeperator>& h = m_horizontalSeperators[j];
            // Two segments are linked when one ends on the other: the end must lie at the other's
            // position, and the other's stretch must reach that point. A vertical at x 50 from y 0
            // to 40 meets a horizontal at y 40 from x 0 to 100: 50 lies on 0-100 and the end 40
            // matches, so the horizontal becomes its end segment.
            const bool vOnH = OnRange(v->GetPosition(), h->GetExtentStart(), h->GetExtentEnd());
            if (Near(v->GetExtentStart(), h->GetPosition()) && vOnH)
                v->SetStartSeperator(h);
            else if (Near(v->GetExtentEnd(), h->GetPosition()) && vOnH)
                v->SetEndSeperator(h);
            // The same test with the roles exchanged. Where two segments meet in a corner, both
            // tests hold and each becomes an end of the other.
            const bool hOnV = OnRange(h->GetPosition(), v->GetExtentStart(), v->GetExtentEnd());
            if (Near(h->GetExtentStart(), v->GetPosition()) && hOnV)
                h->SetStartSeperator(v);
            else if (Near(h->GetExtentEnd(), v->GetPosition()) && hOnV)
                h->SetEndSeperator(v);
        }
    }
    // Until this call the cells still refer to the segments they had before the rebuild.
    AttachCells();
}

void CTableData::AttachCells()
{
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        for (size_t c = 0; c < m_cells.GetCount(); ++c) {
            // A segment that a cell takes as its left side is not offered as its right side, so
            // one segment does not become both. The horizontal pass below does the same with top
            // and bottom.
            if (!m_cells[c]->AttachLeftSeparator(m_verticalSeperators[i]))
                m_cells[c]->AttachRightSeparator(m_verticalSeperators[i]);
        }
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        for (size_t c = 0; c < m_cells.GetCount(); ++c) {
            if (!m_cells[c]->AttachTopSeparator(m_horizontalSeperators[i]))
                m_cells[c]->AttachBottomSeparator(m_horizontalSeperators[i]);
        }
    }
}

// ---------------------------------------------------------------------------
// Tests

int CTableData::FindSelectionBounds(boost::shared_ptr<CVerticalSeperator>* left,
                                    boost::shared_ptr<CHorizontalSeperator>* top,
                                    boost::shared_ptr<CVerticalSeperator>* right,
                                    boost::shared_ptr<CHorizontalSeperator>* bottom) const
{
    CAtlArray<int> selected;
    GetAllSelectCellsIndex(selected);
    if (!selected.IsEmpty())
        FindCellBounds(selected, left, top, right, bottom);
    // The result is the number of selected cells. When it is 0, the four pointers have not been
    // written, so callers test it before they use them.
    return int(selected.GetCount());
}

bool CTableData::FindCellBounds(const CAtlArray<int>& cells, boost::shared_ptr<CVerticalSeperator>* left,
                                boost::shared_ptr<CHorizontalSeperator>* top,
                                boost::shared_ptr<CVerticalSeperator>* right,
                                boost::shared_ptr<CHorizontalSeperator>* bottom) const
{
    // On any of these failures nothing is written, not even through the pointers that are valid.
    if (cells.IsEmpty() || !AreValidIndices(cells) || !left || !top || !right || !bottom)
        return false;
    const CTableCell& first = *m_cells[size_t(cells[0])];
    const CTableCell& last = *m_cells[size_t(cells[cells.GetCount() - 1])];
    *left = first.GetLeftSeperator();
    *top = first.GetTopSeperator();
    *right = last.GetRightSeperator();
    *bottom = last.GetBottomSeperator();
    // Cells are sorted by top: the first has the smallest.
    for (size_t i = 1; i < cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[size_t(cells[i])];
        if (PositionOf(cell.GetRightSeperator()) > PositionOf(*right))
            *right = cell.GetRightSeperator();
        if (PositionOf(cell.GetBottomSeperator()) > PositionOf(*bottom))
            *bottom = cell.GetBottomSeperator();
        // The first cell is the topmost but need not be the leftmost: with the first starting at x
        // 50 and a lower one at x 0, left ends up at 0.
        if (PositionOf(cell.GetLeftSeperator()) < PositionOf(*left))
            *left = cell.GetLeftSeperator();
    }
    return true;
}

bool CTableData::IsRectangularArea(const CAtlArray<int>& cells) const
{
    // A single cell is not an area here, so CanMergeCells refuses it as well.
    if (cells.GetCount() < 2 || !AreValidIndices(cells))
        return false;
    boost::shared_ptr<CVerticalSeperator> left, right;
    boost::shared_ptr<CHorizontalSeperator> top, bottom;
    if (FindSelectionBounds(&left, &top, &right, &bottom) == 0 || !left || !top || !right || !bottom)
        return false;
    const float L = left->GetPosition(), T = top->GetPosition(), R = right->GetPosition(),
                B = bottom->GetPosition();
    // Each bounding segment must reach both of its corners. For bounds 0,0 to 100,50 the top one
    // has to hold (0,0) and (100,0), the right one (100,0) and (100,50), and so on. A side whose
    // segment stops short would leave the merged cell without one continuous border.
    if (!left->PointOnLine(PointF(L, T)) || !left->PointOnLine(PointF(L, B)) || !top->PointOnLine(PointF(L, T)) ||
        !top->PointOnLine(PointF(R, T)) || !right->PointOnLine(PointF(R, T)) || !right->PointOnLine(PointF(R, B)) ||
        !bottom->PointOnLine(PointF(L, B)) || !bottom->PointOnLine(PointF(R, B)))
        return false;
    // Lying on the bounds counts as inside. A cell that lacks any of its four segments does not,
    // so a listed cell of that kind makes the test fail.
    auto inside = [&](const CTableCell& cell) {
        return cell.GetLeftSeperator() && cell.GetTopSeperator() && cell.GetRightSeperator() &&
               cell.GetBottomSeperator() && cell.GetLeftSeperator()->GetPosition() >= L &&
               cell.GetTopSeperator()->GetPosition() >= T && cell.GetRightSeperator()->GetPosition() <= R &&
               cell.GetBottomSeperator()->GetPosition() <= B;
    };
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        if (!inside(*m_cells[size_t(cells[i])]))
            return false;
    }
    // This catches cells inside the bounds that were not listed. Three cells of a two by two block
    // have the bounds of all four; four cells lie within, which is more than three, and the answer
    // is no.
    size_t within = 0;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        within += inside(*m_cells[i]) ? 1 : 0;
    return within <= cells.GetCount();
}

bool CTableData::IsSingleBlock(const CAtlArray<int>& cells) const
{
    if (cells.IsEmpty() || !AreValidIndices(cells))
        return false;
    // A walk from neighbour to neighbour: rest holds the cells not reached yet, and each one found
    // is taken out of it. Whatever is left when the walk ends is cut off from the first cell. A
    // single cell leaves rest empty and is a block at once.
    std::vector<int> rest(cells.GetData(), cells.GetData() + cells.GetCount());
    boost::shared_ptr<CIndexUnit> root(new CIndexUnit(rest.front()));
    rest.erase(rest.begin());
    boost::shared_ptr<CIndexUnit> current = root;
    while (current && !rest.empty()) {
        const boost::shared_ptr<CTableCell>& cell = m_cells[size_t(current->index)];
        auto next = std::find_if(rest.begin(), rest.end(),
                                 [&](int index) { return cell->IsMyNeighbor(m_cells[size_t(index)]); });
        if (next == rest.end()) {
            // No unreached neighbour is left here, so the walk goes back one step. The root has no
            // parent, so lock gives null and ends the loop. For a row of cells 0, 1, 2 listed as
            // 1, 0, 2 it goes from 1 to 0, back to 1, then on to 2.
            current = current->parent.lock();
            continue;
        }
        boost::shared_ptr<CIndexUnit> child(new CIndexUnit(*next));
        child->parent = current;
        // The parent's list is what keeps a node alive once current has moved on; without it the
        // way back through the weak links would be lost.
        current->children.push_back(child);
        rest.erase(next);
        current = child;
    }
    return rest.empty();
}

bool CTableData::CanMergeCells(const CAtlArray<int>& cells) const
{
    return IsRectangularArea(cells) && IsSingleBlock(cells);
}

bool CTableData::IsCellUnited() const
{
    CAtlArray<int> all;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        all.Add(int(i));
    // A table without cells is not united, since IsSingleBlock refuses an empty list.
    return IsSingleBlock(all);
}

bool CTableData::CanRemoveCells(const CAtlArray<int>& cells) const
{
    if (cells.IsEmpty() || !AreValidIndices(cells))
        return false;
    const int* begin = cells.GetData();
    const int* end = begin + cells.GetCount();
    // What counts is the cells that stay: there must be at least one, and they must hang together.
    // In a row of three, removing the last leaves 0 and 1 side by side and is allowed; removing
    // the middle one leaves 0 and 2 apart and is not.
    CAtlArray<int> rest;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (std::find(begin, end, int(i)) == end)
            rest.Add(int(i));
    }
    return !rest.IsEmpty() && IsSingleBlock(rest);
}

// ---------------------------------------------------------------------------
// Changes

void CTableData::MergeCells(const CAtlArray<int>& cells)
{
    // The merge works on the selection; a list naming other cells would
    // leave listed cells overlapping the merged one.
    CAtlArray<int> selected;
    GetAllSelectCellsIndex(selected);
    // The list is sorted in a copy, so its order does not matter. A repeated index makes it longer
    // than the selection, and the merge is then refused without any change.
    std::vector<int> listed(cells.GetData(), cells.GetData() + cells.GetCount());
    std::sort(listed.begin(), listed.end());
    if (listed != std::vector<int>(selected.GetData(), selected.GetData() + selected.GetCount()))
        return;
    if (!IsRectangularArea(cells))
        return;
    boost::shared_ptr<CVerticalSeperator> left, right;
    boost::shared_ptr<CHorizontalSeperator> top, bottom;
    // The bounds have to be taken now, while all the cells are still selected; below, the
    // selection shrinks to one cell.
    FindSelectionBounds(&left, &top, &right, &bottom);
    const float L = left->GetPosition(), T = top->GetPosition(), R = right->GetPosition(),
                B = bottom->GetPosition();

    // Segments taken out stay alive until the merge ends: the links to them
    // of other segments taken out are still read.
    std::vector<boost::shared_ptr<CSeperator>> removed;
    // The first selected cell survives with its content and grows to the right and bottom bounds.
    // The other cells leave the table together with their contents.
    const boost::shared_ptr<CTableCell> merged = GetSelItem(0);
    merged->SetRightSeperator(right);
    merged->SetBottomSeperator(bottom);
    while (GetSelCount() > 1)
        RemoveCellAt(size_t(GetSelItemIndex(1)));

    // The counter is signed since a removal at position 0 takes it to -1 before the loop adds one
    // again.
    for (int i = 0; i < int(m_verticalSeperators.GetCount()); ++i) {
        // A copy of the pointer and not a reference, because the array loses and gains elements
        // while v is still in use.
        const boost::shared_ptr<CVerticalSeperator> v = m_verticalSeperators[size_t(i)];
        const float x = v->GetPosition();
        // Segments on the left and right bounds are left out, as they are the borders of the
        // merged cell.
        if (!(L < x && x < R))
            continue;
        const float s = v->GetStartPosition(), e = v->GetEndPosition();
        // Four cases, here for T = 20 and B = 60. A segment from 20 to 60 disappears; one from 30
        // to 100 now starts at the bottom bound; one from 0 to 40 now ends at the top bound; one
        // from 0 to 100 is cut into 0-20 and 60-100.
        const bool startIn = T <= s && s <= B, endIn = T <= e && e <= B;
        if (startIn && endIn) {
            removed.push_back(v);
            m_verticalSeperators.RemoveAt(size_t(i));
            --i;
        } else if (startIn) {
            v->SetStartSeperator(bottom);
        } else if (endIn) {
            v->SetEndSeperator(top);
        } else if (s < T && B < e) {
            // The old segment keeps the part above the area, so everything linked to it there
            // stays right, and the new one takes the part below. Its end must be copied from v
            // before v is cut at the top bound.
            boost::shared_ptr<CVerticalSeperator> lower(new CVerticalSeperator(x));
            lower->SetStartSeperator(bottom);
            lower->SetEndSeperator(v->GetEndSeperator());
            v->SetEndSeperator(top);
            for (size_t j = 0; j < m_horizontalSeperators.GetCount(); ++j) {
                CHorizontalSeperator& h = *m_horizontalSeperators[j];
                // Horizontals from the bottom bound downwards that ended on v now end on the lower
                // part. Those above B keep their link to v.
                if (h.GetPosition() < B)
                    continue;
                if (h.GetStartSeperator() == v)
                    h.SetStartSeperator(lower);
                if (h.GetEndSeperator() == v)
                    h.SetEndSeperator(lower);
            }
            for (size_t c = 0; c < m_cells.GetCount(); ++c) {
                CTableCell& cell = *m_cells[c];
                // The same for the cells: those that begin at or below B change over to the lower
                // part, or their sides would hang on a segment that now stops at T.
                if (PositionOf(cell.GetTopSeperator()) < B)
                    continue;
                if (cell.GetLeftSeperator() == v)
                    cell.SetLeftSeperator(lower);
                if (cell.GetRightSeperator() == v)
                    cell.SetRightSeperator(lower);
            }
            // If the loop comes to the new segment later, its start lies at B and it is only given
            // the bottom bound again, which changes nothing.
            InsertNewSeperator(lower);
        }
    }

    // The same work with the axes exchanged. For L = 20 and R = 80, a horizontal from 0 to 100
    // keeps 0-20, a new segment takes 80-100, and whatever lies from R onwards is linked to the
    // new one.
    for (int i = 0; i < int(m_horizontalSeperators.GetCount()); ++i) {
        const boost::shared_ptr<CHorizontalSeperator> h = m_horizontalSeperators[size_t(i)];
        const float y = h->GetPosition();
        if (!(T < y && y < B))
            continue;
        const float s = h->GetStartPosition(), e = h->GetEndPosition();
        const bool startIn = L <= s && s <= R, endIn = L <= e && e <= R;
        if (startIn && endIn) {
            removed.push_back(h);
            m_horizontalSeperators.RemoveAt(size_t(i));
            --i;
        } else if (startIn) {
            h->SetStartSeperator(right);
        } else if (endIn) {
            h->SetEndSeperator(left);
        } else if (s < L && R < e) {
            boost::shared_ptr<CHorizontalSeperator> after(new CHorizontalSeperator(y));
            after->SetStartSeperator(right);
            after->SetEndSeperator(h->GetEndSeperator());
            h->SetEndSeperator(left);
            for (size_t j = 0; j < m_verticalSeperators.GetCount(); ++j) {
                CVerticalSeperator& v = *m_verticalSeperators[j];
                if (v.GetPosition() < R)
                    continue;
                if (v.GetStartSeperator() == h)
                    v.SetStartSeperator(after);
                if (v.GetEndSeperator() == h)
                    v.SetEndSeperator(after);
            }
            for (size_t c = 0; c < m_cells.GetCount(); ++c) {
                CTableCell& cell = *m_cells[c];
                if (PositionOf(cell.GetLeftSeperator()) < R)
                    continue;
                if (cell.GetTopSeperator() == h)
                    cell.SetTopSeperator(after);
                if (cell.GetBottomSeperator() == h)
                    cell.SetBottomSeperator(after);
            }
            InsertNewSeperator(after);
        }
    }
    AdjustCells();
}

void CTableData::SplitCell(int index, int rows, int columns)
{
    if (rows <= 0 || columns <= 0 || !IsValidIndex(index))
        return;
    // The pointer is copied because InsertNewCell shifts the array below, and a reference to this
    // element could then mean another cell.
    const boost::shared_ptr<CTableCell> cell = m_cells[size_t(index)];
    if (!cell->GetLeftSeperator() || !cell->GetTopSeperator() || !cell->GetRightSeperator() ||
        !cell->GetBottomSeperator())
        return;
    // After the split exactly the parts are selected, as each of them is selected when it is made.
    UnselectAll();
    // The rectangle has to be read before the cell is shrunk to the first part, since all the new
    // positions are measured from it.
    const RectF r = GetCellRect(index);
    const float columnWidth = r.Width / float(columns);
    const float rowHeight = r.Height / float(rows);

    // H and V hold the borders in ascending order, with the cell's own at the ends. For a cell at
    // x 10 of width 90 and three columns, V grows from 10, 100 to 10, 40, 70, 100.
    std::vector<boost::shared_ptr<CHorizontalSeperator>> H = {cell->GetTopSeperator(), cell->GetBottomSeperator()};
    std::vector<boost::shared_ptr<CVerticalSeperator>> V = {cell->GetLeftSeperator(), cell->GetRightSeperator()};
    for (int i = 1; i < columns; ++i) {
        boost::shared_ptr<CVerticalSeperator> line(new CVerticalSeperator(r.X + float(i) * columnWidth));
        line->SetStartSeperator(H[0]);
        line->SetEndSeperator(H.back());
        InsertNewSeperator(line);
        // Inserting at i puts each new line just before the right border, so V.back() stays that
        // border. H is filled in the same way.
        V.insert(V.begin() + i, line);
    }
    for (int i = 1; i < rows; ++i) {
        boost::shared_ptr<CHorizontalSeperator> line(new CHorizontalSeperator(r.Y + float(i) * rowHeight));
        // The row lines run from the cell's left border to its right one, across the new column
        // lines, which in turn run its full height.
        line->SetStartSeperator(V[0]);
        line->SetEndSeperator(V.back());
        InsertNewSeperator(line);
        H.insert(H.begin() + i, line);
    }
    for (int c = 0; c < columns; ++c) {
        // The part in column c and row k lies between V[c] and V[c + 1] and between H[k - 1] and
        // H[k]. With two rows and two columns, c = 1 and k = 2 is the lower right part.
        for (int k = 1; k <= rows; ++k) {
            // The original cell becomes the upper left part and so keeps its content, while the
            // others are given only its format. With one row and one column, V[1] and H[1] are its
            // old borders and nothing moves.
            if (c == 0 && k == 1) {
                cell->SetRightSeperator(V[1]);
                cell->SetBottomSeperator(H[1]);
                cell->SetSelected(true);
                continue;
            }
            boost::shared_ptr<CTableCell> part(
                new CTableCell(m_pTempFileManager, V[size_t(c)], H[size_t(k - 1)], V[size_t(c + 1)], H[size_t(k)]));
            part->PutProperty(cell->GetProperty(), false);
            // The parts keep the border the table gave the split cell.
            part->SetOutLineProperty(cell->GetOutLineProperty());
            InsertNewCell(part);
            part->SetSelected(true);
        }
    }
    CombineRelatedSeperators();
    AdjustCells();
}

void CTableData::RemoveCells(const CAtlArray<int>& cells)
{
    // Removing from the last listed index down keeps the others valid only
    // when the list ascends.
    if (!AreValidIndices(cells))
        return;
    for (size_t i = 1; i < cells.GetCount(); ++i) {
        if (cells[i] <= cells[i - 1])
            return;
    }
    // For the list 1, 3 cell 3 goes first and then cell 1. The other way round, cell 3 would have
    // moved to index 2 and the wrong cell would be removed. Whether the cells that stay hang
    // together is not tested here; CanRemoveCells answers that.
    for (size_t i = cells.GetCount(); i-- > 0;)
        RemoveCellAt(size_t(cells[i]));

    std::vector<SEPCOORDV> verticalEdges;
    std::vector<SEPCOORDH> horizontalEdges;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        CTableCell& cell = *m_cells[i];
        // Each rectangle is taken from the old segments, so this has to come before these are
        // dropped and replaced.
        cell.SetBoundingBoxBySeperator();
        float x = 0, y = 0, width = 0, height = 0;
        cell.QueryBoundingBox(x, y, width, height);
        const float r = x + width, b = y + height;
        // Every cell gives its four sides. One at 10,20 of 30 by 40 adds verticals at x 10 and 40
        // from 20 to 60 and horizontals at y 20 and 60 from 10 to 40. A side shared by two cells
        // appears twice and is joined into one segment by the rebuild.
        verticalEdges.push_back({x, y, b});
        verticalEdges.push_back({r, y, b});
        horizontalEdges.push_back({y, x, r});
        horizontalEdges.push_back({b, x, r});
    }
    // RebuildSeperators only adds, so old segments left here would stay in the grid beside the new
    // ones.
    m_verticalSeperators.RemoveAll();
    m_horizontalSeperators.RemoveAll();
    RebuildSeperators(verticalEdges, horizontalEdges);
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SetContentProperty(false);
    AdjustCells();
}

void CTableData::InsertNewCell(const boost::shared_ptr<CTableCell>& cell)
{
    if (!cell)
        return;
    const RectF box = cell->GetBoundingBox();
    size_t at = 0;
    // Keeps the cells ordered by top, then by left, which FindCellBounds relies on. Among cells at
    // 0,0, then 0,20 and 80,20, a new one at 50,20 stops at the third and gets index 2. A cell at
    // the very same corner goes behind the one already there.
    for (; at < m_cells.GetCount(); ++at) {
        const RectF other = m_cells[at]->GetBoundingBox();
        if (other.Y > box.Y || (other.Y == box.Y && other.X > box.X))
            break;
    }
    const SDBrushConfigure fill = cell->GetFillBrush();
    m_cells.InsertAt(at, cell);
    // The fill and its brush go in at the same index as the cell, so that the three arrays stay in
    // step. If the brush arrays do not reach that far, both are left as they are.
    if (at <= m_cellBrushConfigs.GetCount() && at <= m_cellBrushes.GetCount()) {
        m_cellBrushConfigs.InsertAt(at, fill);
        m_cellBrushes.InsertAt(at, boost::shared_ptr<SDBrush>(fill.GetBrush(fill.m_Alpha, false, nullptr)));
    }
}

void CTableData::DeleteEverything()
{
    // The brush arrays are emptied with the cells, because an entry left over would be taken for
    // the fill of the next cell at that index.
    m_cells.RemoveAll();
    m_cellBrushConfigs.RemoveAll();
    m_cellBrushes.RemoveAll();
    m_verticalSeperators.RemoveAll();
    m_horizontalSeperators.RemoveAll();
}
