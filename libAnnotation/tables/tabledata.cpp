#include "tabledata.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AnnProp.h"
#include "CellTextLayout.h"
#include "SDBrush.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "tablesnapshot.h"

namespace {

// Spacing within this counts as equal.
const float kSpacingTolerance = 0.011f;
// The smallest overlap of a cell and a rectangle that counts (2^-23).
const float kLeastOverlap = 1.1920929e-07f;
const PROPERTYID kPropTextModel = 25;

template <class Separator>
bool PositionLess(const boost::shared_ptr<Separator>& a, const boost::shared_ptr<Separator>& b)
{
    if (!a || !b)
        return false;
    return a->GetPosition() < b->GetPosition();
}

bool CellLess(const boost::shared_ptr<CTableCell>& a, const boost::shared_ptr<CTableCell>& b)
{
    if (!a || !b)
        return false;
    const RectF ra = a->GetBoundingBox(), rb = b->GetBoundingBox();
    if (ra.Y != rb.Y)
        return ra.Y < rb.Y;
    return ra.X < rb.X;
}

// A stable sort, so that a comparator that calls empty references equal to
// everything cannot lead the sort astray.
template <class Element, class Less>
void SortArray(CAtlArray<Element>& array, Less less)
{
    std::stable_sort(array.GetData(), array.GetData() + array.GetCount(), less);
}

// The segments' coordinates in array order, later repeats dropped.
template <class Separator>
std::vector<float> DistinctPositions(const CAtlArray<boost::shared_ptr<Separator>>& separators)
{
    std::vector<float> positions;
    for (size_t i = 0; i < separators.GetCount(); ++i) {
        const float position = separators[i]->GetPosition();
        if (std::find(positions.begin(), positions.end(), position) == positions.end())
            positions.push_back(position);
    }
    return positions;
}

template <class Separator>
int IndexOf(const CAtlArray<boost::shared_ptr<Separator>>& separators, const boost::shared_ptr<Separator>& separator)
{
    if (!separator)
        return -1;
    for (size_t i = 0; i < separators.GetCount(); ++i) {
        if (separators[i] == separator)
            return int(i);
    }
    return -1;
}

template <class Separator>
void ShiftFrom(CAtlArray<boost::shared_ptr<Separator>>& separators, const boost::shared_ptr<Separator>& separator,
               float distance)
{
    const int at = IndexOf(separators, separator);
    if (at < 0)
        return;
    for (size_t i = size_t(at); i < separators.GetCount(); ++i)
        separators[i]->Offset(distance);
}

template <class Separator>
void SpaceEvenly(CAtlArray<boost::shared_ptr<Separator>>& separators, float distance)
{
    for (size_t i = 1; i < separators.GetCount(); ++i)
        separators[i]->SetPosition(separators[i - 1]->GetPosition() + distance);
}

template <class Separator>
bool EvenlySpaced(const CAtlArray<boost::shared_ptr<Separator>>& separators, float extent)
{
    const size_t n = separators.GetCount();
    if (n == 0)
        return false;
    if (n <= 2)
        return true;
    const float distance = extent / float(n - 1);
    for (size_t i = 1; i < n; ++i) {
        if (!(std::fabs(separators[i]->GetPosition() - separators[i - 1]->GetPosition() - distance) <
              kSpacingTolerance))
            return false;
    }
    return true;
}

enum Side { kRight, kLeft, kLower, kUpper };

// Whether b lies across a's segment on that side, along a's stretch.
bool IsNeighbour(const CTableCell& a, const CTableCell& b, Side side)
{
    const RectF ra = a.GetBoundingBox(), rb = b.GetBoundingBox();
    switch (side) {
    case kRight:
        return a.GetRightSeperator() && b.GetLeftSeperator() == a.GetRightSeperator() &&
               TableSpansMeet(ra.Y, ra.Height, rb.Y, rb.Height);
    case kLeft:
        return a.GetLeftSeperator() && b.GetRightSeperator() == a.GetLeftSeperator() &&
               TableSpansMeet(ra.Y, ra.Height, rb.Y, rb.Height);
    case kLower:
        return a.GetBottomSeperator() && b.GetTopSeperator() == a.GetBottomSeperator() &&
               TableSpansMeet(ra.X, ra.Width, rb.X, rb.Width);
    case kUpper:
        return a.GetTopSeperator() && b.GetBottomSeperator() == a.GetTopSeperator() &&
               TableSpansMeet(ra.X, ra.Width, rb.X, rb.Width);
    }
    return false;
}

bool QueryNeighbours(const CAtlArray<boost::shared_ptr<CTableCell>>& cells, int index, Side side,
                     CAtlArray<int>& found)
{
    if (index < 0 || size_t(index) >= cells.GetCount())
        return false;
    bool any = false;
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        if (int(i) != index && IsNeighbour(*cells[size_t(index)], *cells[i], side)) {
            found.Add(int(i));
            any = true;
        }
    }
    return any;
}

// The text model of a text content, owned by the caller; null for others.
std::unique_ptr<CTextProperties> TextModelOf(IAnnotation4Base* content)
{
    CTextPropertiesPtr model(kPropTextModel, nullptr);
    if (content == nullptr || FAILED(content->GetProperty(&model)))
        return std::unique_ptr<CTextProperties>();
    return std::unique_ptr<CTextProperties>(model.m_value);
}

bool HoldsPlainText(const CTableCell& cell)
{
    return cell.IsTextContent() && !cell.IsTextInShapeContent();
}

} // namespace

CTableData::CTableData(ITempFileManager* manager, int width, int height, int rows, int columns)
    : m_pTempFileManager(manager), m_dropFeedbackCell(-1)
{
    if (rows <= 0 || columns <= 0)
        return;
    const int rowHeight = height / rows;
    const int columnWidth = width / columns;
    for (int k = 0; k <= rows; ++k)
        m_horizontalSeperators.Add(boost::shared_ptr<CHorizontalSeperator>(new CHorizontalSeperator()));
    for (int j = 0; j <= columns; ++j) {
        boost::shared_ptr<CVerticalSeperator> line(new CVerticalSeperator(float(j * columnWidth)));
        line->SetStartSeperator(m_horizontalSeperators[0]);
        line->SetEndSeperator(m_horizontalSeperators[size_t(rows)]);
        m_verticalSeperators.Add(line);
    }
    for (int k = 0; k <= rows; ++k) {
        CHorizontalSeperator& line = *m_horizontalSeperators[size_t(k)];
        line.SetPosition(float(k * rowHeight));
        line.SetStartSeperator(m_verticalSeperators[0]);
        line.SetEndSeperator(m_verticalSeperators[size_t(columns)]);
    }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            boost::shared_ptr<CTableCell> cell(
                new CTableCell(manager, m_verticalSeperators[size_t(c)], m_horizontalSeperators[size_t(r - 1)],
                               m_verticalSeperators[size_t(c + 1)], m_horizontalSeperators[size_t(r)]));
            m_cells.Add(cell);
            AppendCachedBrush(cell->GetFillBrush());
        }
    }
}

CTableData::~CTableData()
{
    DeleteEverything();
}

void CTableData::AppendCachedBrush(const SDBrushConfigure& fill)
{
    m_cellBrushConfigs.Add(fill);
    m_cellBrushes.Add(boost::shared_ptr<SDBrush>(fill.GetBrush(fill.m_Alpha, false, nullptr)));
}

// ---------------------------------------------------------------------------
// Lookups

RectF CTableData::GetCellRect(int index) const
{
    return m_cells[size_t(index)]->GetBoundingBox();
}

bool CTableData::GetCellBoundingBox(int index, float& x, float& y, float& width, float& height) const
{
    if (!IsValidIndex(index))
        return false;
    m_cells[size_t(index)]->QueryBoundingBox(x, y, width, height);
    return true;
}

boost::shared_ptr<CTableCell> CTableData::GetCell(int index) const
{
    return IsValidIndex(index) ? m_cells[size_t(index)] : boost::shared_ptr<CTableCell>();
}

int CTableData::FindCell(PointF point) const
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const RectF r = m_cells[i]->GetBoundingBox();
        if (r.X <= point.X && point.X < r.X + r.Width && r.Y <= point.Y && point.Y < r.Y + r.Height)
            return int(i);
    }
    return -1;
}

bool CTableData::GetCellFromPoint(PointF point, int& index) const
{
    index = FindCell(point);
    return !(GetSelCount() == 1 && IsValidIndex(index) && IsSelectedCell(index));
}

bool CTableData::GetCells(RectF rect, CAtlArray<int>& cells) const
{
    const float width = std::max(rect.Width, 1.0f);
    const float height = std::max(rect.Height, 1.0f);
    bool changes = false;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const RectF r = m_cells[i]->GetBoundingBox();
        const float overlapX = std::min(r.X + r.Width, rect.X + width) - std::max(rect.X, r.X);
        const float overlapY = std::min(r.Y + r.Height, rect.Y + height) - std::max(rect.Y, r.Y);
        const bool overlaps = overlapX > kLeastOverlap && overlapY > kLeastOverlap;
        if (overlaps)
            cells.Add(int(i));
        if (overlaps != m_cells[i]->IsSelected())
            changes = true;
    }
    return changes;
}

boost::shared_ptr<CSeperator> CTableData::HitTest(PointF point) const
{
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        if (m_verticalSeperators[i]->PointOnLine(point))
            return m_verticalSeperators[i];
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        if (m_horizontalSeperators[i]->PointOnLine(point))
            return m_horizontalSeperators[i];
    }
    return boost::shared_ptr<CSeperator>();
}

bool CTableData::QueryRightNeighbors(int index, CAtlArray<int>& cells) const
{
    return QueryNeighbours(m_cells, index, kRight, cells);
}

bool CTableData::QueryLeftNeighbors(int index, CAtlArray<int>& cells) const
{
    return QueryNeighbours(m_cells, index, kLeft, cells);
}

bool CTableData::QueryLowerNeighbors(int index, CAtlArray<int>& cells) const
{
    return QueryNeighbours(m_cells, index, kLower, cells);
}

bool CTableData::QueryUpperNeighbors(int index, CAtlArray<int>& cells) const
{
    return QueryNeighbours(m_cells, index, kUpper, cells);
}

bool CTableData::GetCellLeftTopSeparatorIndex(int cell, int& vertical, int& horizontal) const
{
    if (!IsValidIndex(cell))
        return false;
    vertical = IndexOf(m_verticalSeperators, m_cells[size_t(cell)]->GetLeftSeperator());
    horizontal = IndexOf(m_horizontalSeperators, m_cells[size_t(cell)]->GetTopSeperator());
    return vertical >= 0 && horizontal >= 0;
}

bool CTableData::GetCellRightBottomSeparatorIndex(int cell, int& vertical, int& horizontal) const
{
    if (!IsValidIndex(cell))
        return false;
    vertical = IndexOf(m_verticalSeperators, m_cells[size_t(cell)]->GetRightSeperator());
    horizontal = IndexOf(m_horizontalSeperators, m_cells[size_t(cell)]->GetBottomSeperator());
    return vertical >= 0 && horizontal >= 0;
}

int CTableData::CheckLeftTopPointInCell(int vertical, int horizontal) const
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        int left = -1, top = -1, right = -1, bottom = -1;
        if (!GetCellLeftTopSeparatorIndex(int(i), left, top) || !GetCellRightBottomSeparatorIndex(int(i), right, bottom))
            continue;
        if (left <= vertical && vertical < right && top <= horizontal && horizontal < bottom)
            return int(i);
    }
    return -1;
}

int CTableData::FindCellBySeparatorIndex(int vertical, int horizontal) const
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        int left = -1, top = -1;
        GetCellLeftTopSeparatorIndex(int(i), left, top);
        if (left == vertical && top == horizontal && left >= 0 && top >= 0)
            return int(i);
    }
    return -1;
}

int CTableData::GetRawRows()
{
    return int(DistinctPositions(m_horizontalSeperators).size()) - 1;
}

int CTableData::GetRawColumns()
{
    return int(DistinctPositions(m_verticalSeperators).size()) - 1;
}

bool CTableData::GetGridBoundingBox(int row, int column, float& x, float& y, float& width, float& height)
{
    const std::vector<float> ys = DistinctPositions(m_horizontalSeperators);
    const std::vector<float> xs = DistinctPositions(m_verticalSeperators);
    if (row < 0 || size_t(row) + 1 >= ys.size() || column < 0 || size_t(column) + 1 >= xs.size())
        return false;
    x = xs[size_t(column)];
    y = ys[size_t(row)];
    width = xs[size_t(column) + 1] - x;
    height = ys[size_t(row) + 1] - y;
    return true;
}

RectF CTableData::GetBoundingRect() const
{
    float left = 0, right = 0, top = 0, bottom = 0;
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        const float x = m_verticalSeperators[i]->GetPosition();
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        const float y = m_horizontalSeperators[i]->GetPosition();
        top = i == 0 ? y : std::min(top, y);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    return RectF(left, top, right - left, bottom - top);
}

// ---------------------------------------------------------------------------
// Whole-grid changes

void CTableData::SetBoundingRect(float left, float top, float right, float bottom)
{
    const RectF old = GetBoundingRect();
    if (old.Width == 0.0f || old.Height == 0.0f)
        return;
    const float sx = (right - left) / old.Width;
    const float sy = (bottom - top) / old.Height;
    Sort();
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i) {
        CVerticalSeperator& line = *m_verticalSeperators[i];
        line.SetPosition(i == 0 ? left : left + (line.GetPosition() - old.X) * sx);
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i) {
        CHorizontalSeperator& line = *m_horizontalSeperators[i];
        line.SetPosition(i == 0 ? top : top + (line.GetPosition() - old.Y) * sy);
    }
    AdjustCellContent();
}

void CTableData::OffsetAllParts(float dx, float dy)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (const CComPtr<IAnnotation4Base>& content = m_cells[i]->GetContent())
            content->OffsetBoundingRect(dx, dy);
    }
    for (size_t i = 0; i < m_horizontalSeperators.GetCount(); ++i)
        m_horizontalSeperators[i]->Offset(dy);
    for (size_t i = 0; i < m_verticalSeperators.GetCount(); ++i)
        m_verticalSeperators[i]->Offset(dx);
}

void CTableData::ShiftRight(const boost::shared_ptr<CVerticalSeperator>& separator, float dx)
{
    ShiftFrom(m_verticalSeperators, separator, dx);
}

void CTableData::ShiftDown(const boost::shared_ptr<CHorizontalSeperator>& separator, float dy)
{
    ShiftFrom(m_horizontalSeperators, separator, dy);
}

void CTableData::SetVerticalLineSameDistance(float distance, bool adjust)
{
    SpaceEvenly(m_verticalSeperators, distance);
    if (adjust)
        AdjustCells();
}

void CTableData::SetHorizontalLineSameDistance(float distance, bool adjust)
{
    SpaceEvenly(m_horizontalSeperators, distance);
    if (adjust)
        AdjustCells();
}

bool CTableData::IsAllCellsSameWidth() const
{
    return EvenlySpaced(m_verticalSeperators, GetBoundingRect().Width);
}

bool CTableData::IsAllCellsSameHeight() const
{
    return EvenlySpaced(m_horizontalSeperators, GetBoundingRect().Height);
}

void CTableData::MakeAllCellsSameWidth()
{
    const size_t n = m_verticalSeperators.GetCount();
    if (n > 2)
        SetVerticalLineSameDistance(GetBoundingRect().Width / float(n - 1), true);
}

void CTableData::MakeAllCellsSameHeight()
{
    const size_t n = m_horizontalSeperators.GetCount();
    if (n > 2)
        SetHorizontalLineSameDistance(GetBoundingRect().Height / float(n - 1), true);
}

void CTableData::MakeAllCellsSameSize()
{
    const size_t rows = m_horizontalSeperators.GetCount(), columns = m_verticalSeperators.GetCount();
    if (rows == 0 || columns == 0)
        return;
    const RectF bounds = GetBoundingRect();
    if (rows > 2)
        SetHorizontalLineSameDistance(bounds.Height / float(rows - 1), false);
    if (columns > 2)
        SetVerticalLineSameDistance(bounds.Width / float(columns - 1), false);
    if (rows > 2 || columns > 2)
        AdjustCells();
}

void CTableData::Sort()
{
    SortArray(m_verticalSeperators, PositionLess<CVerticalSeperator>);
    SortArray(m_horizontalSeperators, PositionLess<CHorizontalSeperator>);
    SortArray(m_cells, CellLess);
}

void CTableData::AdjustCellContent()
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->AdjustContentPosition();
}

void CTableData::AdjustCells()
{
    Sort();
    AdjustCellContent();
}

// ---------------------------------------------------------------------------
// Content

bool CTableData::GetCellContent(int index, IAnnotation4Base** content) const
{
    if (!IsValidIndex(index) || content == nullptr || !m_cells[size_t(index)]->GetContent())
        return false;
    *content = m_cells[size_t(index)]->GetContent().p;
    return true;
}

int CTableData::GetCellContentType(int index) const
{
    return IsValidIndex(index) ? m_cells[size_t(index)]->GetCellContentType() : -1;
}

bool CTableData::IsTextContent(int index) const
{
    return IsValidIndex(index) && m_cells[size_t(index)]->IsTextContent();
}

bool CTableData::IsTextInShapeContent(int index) const
{
    return IsValidIndex(index) && m_cells[size_t(index)]->IsTextInShapeContent();
}

bool CTableData::QueryCellLink(int index, CAtlString& link, CAtlString& sound, ANNOTATION_ID& id) const
{
    return IsValidIndex(index) && m_cells[size_t(index)]->QueryCellLink(link, sound, id);
}

int CTableData::ReplaceAnnotation(IAnnotation4Base* oldContent, IAnnotation4Base* newContent)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        CTableCell& cell = *m_cells[i];
        if (cell.GetContent().p != oldContent)
            continue;
        cell.SetContent(nullptr);
        cell.SetContent(newContent);
        cell.AdjustContentPosition();
        return int(i);
    }
    return -1;
}

void CTableData::GoingOutOfScope()
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (const CComPtr<IAnnotation4Base>& content = m_cells[i]->GetContent())
            content->GoingOutOfScope();
    }
}

bool CTableData::GetMaxRowHeightByTextContent(int index, float& height) const
{
    height = 0.0f;
    if (!IsValidIndex(index) || !m_cells[size_t(index)]->GetTopSeperator())
        return false;
    const float row = m_cells[size_t(index)]->GetTopSeperator()->GetPosition();
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[i];
        if (!cell.GetTopSeperator() || cell.GetTopSeperator()->GetPosition() != row || !HoldsPlainText(cell))
            continue;
        if (std::unique_ptr<CTextProperties> model = TextModelOf(cell.GetContent()))
            height = std::max(height, CCellTextLayout::Need(*model));
    }
    return true;
}

void CTableData::RewrapCellContent(int index, bool* changed)
{
    if (!IsValidIndex(index))
        return;
    if (m_rules.rewrapCell) {
        m_rules.rewrapCell(*this, index);
        return;
    }
    CTableCell& cell = *m_cells[size_t(index)];
    std::unique_ptr<CTextProperties> model = HoldsPlainText(cell) ? TextModelOf(cell.GetContent()) : nullptr;
    if (model) {
        const RectF box = cell.GetBoundingBox();
        std::unique_ptr<CTextProperties> rewrapped = CCellTextLayout::Rewrap(*model, box.Width);
        if (rewrapped) {
            cell.GetContent()->PutProperty(CTextPropertiesPtr(kPropTextModel, rewrapped.get()));
            const float need = CCellTextLayout::Need(*rewrapped);
            const boost::shared_ptr<CHorizontalSeperator> bottom = cell.GetBottomSeperator();
            const float lineWidth = bottom ? bottom->GetLineWidth() : 0.0f;
            if (changed != nullptr && int(need) != int(box.Height - lineWidth))
                *changed = true;
            if (need > box.Height && bottom) {
                ShiftDown(bottom, need - box.Height);
                for (size_t i = size_t(index); i < m_cells.GetCount(); ++i) {
                    if (m_cells[i]->GetContent())
                        m_cells[i]->AdjustContentPosition();
                }
            }
        }
    }
    cell.AdjustContentPosition();
}

void CTableData::MoveCellContents()
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (!m_cells[i]->GetContent())
            continue;
        RewrapCellContent(int(i));
        m_cells[i]->AdjustContentPosition();
    }
}

// ---------------------------------------------------------------------------
// Selection, show flags, drop feedback

int CTableData::GetSelCount() const
{
    int count = 0;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        count += m_cells[i]->IsSelected() ? 1 : 0;
    return count;
}

boost::shared_ptr<CTableCell> CTableData::GetSelItem(int n) const
{
    return GetCell(GetSelItemIndex(n));
}

int CTableData::GetSelItemIndex(int n) const
{
    for (size_t i = 0; i < m_cells.GetCount() && n >= 0; ++i) {
        if (m_cells[i]->IsSelected() && n-- == 0)
            return int(i);
    }
    return -1;
}

bool CTableData::IsSelectedCell(int index) const
{
    return IsValidIndex(index) && m_cells[size_t(index)]->IsSelected();
}

bool CTableData::IsAllCellSelected() const
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (!m_cells[i]->IsSelected())
            return false;
    }
    return true;
}

void CTableData::UnselectAll()
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SetSelected(false);
}

void CTableData::GetAllSelectCellsIndex(CAtlArray<int>& cells) const
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        if (m_cells[i]->IsSelected())
            cells.Add(int(i));
    }
}

bool CTableData::CanSplit() const
{
    return GetSelCount() == 1;
}

bool CTableData::MovePrev()
{
    const int selected = GetSelCount();
    if (selected == 0)
        return false;
    const int count = int(m_cells.GetCount());
    const int first = GetSelItemIndex(0);
    const int target = first == 0 ? count - 1 : first - 1;
    UnselectAll();
    m_cells[size_t(target)]->SetSelected(true);
    return true;
}

bool CTableData::MoveNext()
{
    const int selected = GetSelCount();
    if (selected == 0)
        return false;
    const int count = int(m_cells.GetCount());
    const int last = GetSelItemIndex(selected - 1);
    const int target = last + 1 >= count ? 0 : last + 1;
    UnselectAll();
    m_cells[size_t(target)]->SetSelected(true);
    return true;
}

void CTableData::SetShow(bool show)
{
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SetShow(show);
}

void CTableData::SetShowAtPoint(PointF point)
{
    const int index = FindCell(point);
    if (IsValidIndex(index))
        m_cells[size_t(index)]->SetShow(true);
}

void CTableData::QueryShowState(tagTABLE_SHOW_STATE& state) const
{
    bool shown = false, hidden = false;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        (m_cells[i]->GetShow() ? shown : hidden) = true;
    state = shown && hidden ? TABLE_SHOW_MIXED : (shown ? TABLE_SHOW_ALL : TABLE_SHOW_HIDDEN);
}

bool CTableData::QueryShowStateAtPoint(PointF point, tagTABLE_SHOW_STATE& state) const
{
    const int index = FindCell(point);
    if (!IsValidIndex(index)) {
        state = TABLE_SHOW_NONE;
        return false;
    }
    state = m_cells[size_t(index)]->GetShow() ? TABLE_SHOW_ALL : TABLE_SHOW_HIDDEN;
    return true;
}

bool CTableData::ShowDropFeedback(PointF point)
{
    const int index = FindCell(point);
    const bool changed = index != m_dropFeedbackCell;
    m_dropFeedbackCell = index;
    return changed;
}

// ---------------------------------------------------------------------------
// Snapshots, brushes, segment replacement

CTableSnapshot* CTableData::GetTableSnapshot() const
{
    if (m_rules.copyCell)
        return new CTableSnapshot(m_cells, m_horizontalSeperators, m_verticalSeperators, m_rules.copyCell);
    return new CTableSnapshot(m_cells, m_horizontalSeperators, m_verticalSeperators, m_cellBrushConfigs,
                              m_cellBrushes);
}

void CTableData::UpdateCachedBrush(int index)
{
    if (index < 0 || size_t(index) >= m_cells.GetCount() || size_t(index) > m_cellBrushConfigs.GetCount())
        return;
    const CBasicCellProperty& format = *m_cells[size_t(index)]->GetProperty();
    const SDBrushConfigure* fill = nullptr;
    format.QueryBrushProperty(&fill);
    if (size_t(index) == m_cellBrushConfigs.GetCount()) {
        AppendCachedBrush(*fill);
        return;
    }
    if (m_cellBrushes[size_t(index)] && m_cellBrushConfigs[size_t(index)].IsSame(*fill))
        return;
    SDBrushConfigure& cached = m_cellBrushConfigs[size_t(index)];
    cached = *fill;
    m_cellBrushes[size_t(index)].reset(cached.GetBrush(cached.m_Alpha, false, nullptr));
}

void CTableData::ReplaceHorizontalLine(const boost::shared_ptr<CHorizontalSeperator>& oldLine,
                                       const boost::shared_ptr<CHorizontalSeperator>& newLine)
{
    RelinkHorizontalSeperator(m_cells, m_verticalSeperators, oldLine, newLine);
}

void CTableData::ReplaceVerticalLine(const boost::shared_ptr<CVerticalSeperator>& oldLine,
                                     const boost::shared_ptr<CVerticalSeperator>& newLine)
{
    RelinkVerticalSeperator(m_cells, m_horizontalSeperators, oldLine, newLine);
}
