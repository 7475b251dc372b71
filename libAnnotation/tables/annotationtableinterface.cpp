// The table interface of the table object: page points become grid points,
// the calls go to the model, and the object's rectangle follows the grid.
#include "annotationtable.h"

#include <algorithm>
#include <cmath>

#include "IAnnotation4List.h"
#include "IAnnotationChangeListener.h"
#include "tablesnapshot.h"

// The caller supplies the list; with none, or without a model, nothing is added and the result is
// still S_OK. Contents go in by cell index and empty cells are skipped, so a position in the list
// is not a cell index: contents in cells 0 and 3 give two entries.
HRESULT CoAnnotationTable::QuerySubAnnotations(IAnnotation4List** list)
{
    if (list == nullptr || *list == nullptr || !m_pTableData)
        return S_OK;
    for (unsigned i = 0; i < m_pTableData->GetCellCount(); ++i) {
        if (const CComPtr<IAnnotation4Base>& content = m_pTableData->GetCell(int(i))->GetContent())
            (*list)->InsertAnnotation(content, -1);
    }
    return S_OK;
}

void CoAnnotationTable::UnselectAll()
{
    m_pTableData->UnselectAll();
}

void CoAnnotationTable::GetAllSelectCellsIndex(CAtlArray<int>& cells)
{
    m_pTableData->GetAllSelectCellsIndex(cells);
}

int CoAnnotationTable::GetSelCount()
{
    return m_pTableData->GetSelCount();
}

int CoAnnotationTable::ReplaceAnnotation(CComPtr<IAnnotation4Base> oldObject, CComPtr<IAnnotation4Base> newObject)
{
    // The by-value pointers hold both objects for the time of the call. A
    // cell the page refuses the new object keeps the old one.
    int cell = -1;
    // The cell is looked up before anything changes, because PageTakes needs its index to name the
    // object that leaves. Objects are matched by interface pointer, not by annotation id, and the
    // first match ends the search.
    for (int i = 0; i < GetCellCount() && cell < 0; ++i) {
        IAnnotation4Base* held = nullptr;
        if (GetCellContent(i, &held) && held == oldObject.p)
            cell = i;
    }
    // -1 stands both for an object no cell holds and for a refusal by the page; the model is
    // untouched in either case.
    if (cell < 0 || !PageTakes(newObject, cell))
        return -1;
    const int replaced = m_pTableData->ReplaceAnnotation(oldObject, newObject);
    TellContentsChanged();
    return replaced;
}

// The result tells whether the selection would change, not whether a cell was hit; the index is
// handed out in both cases. The point is a copy, so turning it into grid coordinates does not
// alter the caller's.
HRESULT CoAnnotationTable::GetCellFromPoint(PointF point, int* cell)
{
    MakeTableCoordinate(point);
    int index = -1;
    const bool changes = m_pTableData->GetCellFromPoint(point, index);
    if (cell != nullptr)
        *cell = index;
    return changes ? S_OK : S_FALSE;
}

bool CoAnnotationTable::QueryShowStateAtPoint(PointF point, tagTABLE_SHOW_STATE& state) const
{
    return m_pTableData->QueryShowStateAtPoint(point, state);
}

void CoAnnotationTable::SetShowAtPoint(PointF point)
{
    m_pTableData->SetShowAtPoint(point);
}

bool CoAnnotationTable::IsTextContent(int cell) const
{
    return m_pTableData && m_pTableData->IsTextContent(cell);
}

bool CoAnnotationTable::IsTextInShapeContent(int cell) const
{
    return m_pTableData && m_pTableData->IsTextInShapeContent(cell);
}

// S_OK comes back whatever the model did with the list, so a caller that must know whether a merge
// is possible asks CanMergeCells first. SplitCell, RemoveCells and the row and column edits answer
// in the same way.
HRESULT CoAnnotationTable::MergeCells(const CAtlArray<int>& cells)
{
    m_pTableData->MergeCells(cells);
    RefreshBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationTable::SplitCell(int cell, int rows, int columns)
{
    m_pTableData->SplitCell(cell, rows, columns);
    RefreshBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationTable::RemoveCells(const CAtlArray<int>& cells)
{
    m_pTableData->RemoveCells(cells);
    RefreshBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationTable::MakeAllCellsSameSize()
{
    if (m_pTableData)
        m_pTableData->MakeAllCellsSameSize();
    return S_OK;
}

HRESULT CoAnnotationTable::MakeAllCellsSameHeight()
{
    if (m_pTableData)
        m_pTableData->MakeAllCellsSameHeight();
    return S_OK;
}

HRESULT CoAnnotationTable::MakeAllCellsSameWidth()
{
    if (m_pTableData)
        m_pTableData->MakeAllCellsSameWidth();
    return S_OK;
}

// Without a model there is nothing that could differ, so the answer is true, here and for the
// widths.
bool CoAnnotationTable::IsAllCellsSameHeight() const
{
    return !m_pTableData || m_pTableData->IsAllCellsSameHeight();
}

bool CoAnnotationTable::IsAllCellsSameWidth() const
{
    return !m_pTableData || m_pTableData->IsAllCellsSameWidth();
}

void CoAnnotationTable::MoveSeperator(PointF from, PointF to)
{
    // Both points are converted before the grid changes. The conversion depends on the object's
    // centre, which RefreshBoundingRect can shift, so converting after it could place the points
    // elsewhere in the grid.
    MakeTableCoordinate(from);
    MakeTableCoordinate(to);
    m_pTableData->MoveSeperator(from, to);
    RefreshBoundingRect();
}

int CoAnnotationTable::GetCellCount() const
{
    return int(m_pTableData->GetCellCount());
}

// ReplaceAnnotation and PageTakes read the content into a plain pointer and do not release it, so
// it counts as borrowed; whoever wants to keep it takes a reference of its own.
bool CoAnnotationTable::GetCellContent(int index, IAnnotation4Base** content) const
{
    return m_pTableData->GetCellContent(index, content);
}

HRESULT CoAnnotationTable::GetCellBoundingBox(int index, float& x, float& y, float& width, float& height) const
{
    // The outputs are cleared before the model is asked, so a caller that overlooks E_INVALIDARG
    // does not read uninitialised numbers.
    x = y = width = height = 0.0f;
    return m_pTableData->GetCellBoundingBox(index, x, y, width, height) ? S_OK : E_INVALIDARG;
}

IUnknown* CoAnnotationTable::GetTableSnapshot()
{
    return m_pTableData->GetTableSnapshot();
}

void CoAnnotationTable::RestoreTableSnapshot(IUnknown* snapshot)
{
    // A null snapshot or an object of another class gives null here, and the call ends before the
    // controls are unhooked or the cells touched.
    CTableSnapshot* copy = dynamic_cast<CTableSnapshot*>(snapshot);
    if (copy == nullptr)
        return;
    // The controls are let go while the cells still hold the objects they belong to; after the
    // restore the model could no longer reach those objects through its cells. Nothing here hooks
    // the restored contents up again.
    UnhookControls();
    m_pTableData->RestoreTableSnapshot(copy);
    RefreshBoundingRect();
    // The cells hold other objects now, or none: the page's answers on what
    // its holders hold follow.
    TellContentsChanged();
}

void CoAnnotationTable::SetShow(bool show)
{
    m_pTableData->SetShow(show);
}

void CoAnnotationTable::QueryShowState(tagTABLE_SHOW_STATE& state) const
{
    m_pTableData->QueryShowState(state);
}

bool CoAnnotationTable::IsCellUnited()
{
    return m_pTableData->IsCellUnited();
}

bool CoAnnotationTable::IsAllCellSelected()
{
    return m_pTableData->IsAllCellSelected();
}

bool CoAnnotationTable::IsPointOnSelection(PointF point)
{
    MakeTableCoordinate(point);
    const int index = m_pTableData->FindCell(point);
    // The index is tested first because FindCell gives a negative one for a point outside the
    // cells.
    return index >= 0 && m_pTableData->IsSelectedCell(index);
}

HRESULT CoAnnotationTable::GetCells(PointF from, PointF to, CAtlArray<int>& cells)
{
    if (from.X == to.X && from.Y == to.Y) {
        int index = -1;
        // The point goes on unconverted, since GetCellFromPoint converts it itself; doing it here
        // as well would apply the mirroring twice.
        const HRESULT result = GetCellFromPoint(from, &index);
        // The index is added even when it is -1, so a click beside the cells gives a list with one
        // entry of -1, not an empty list. Earlier entries of the list stay.
        cells.Add(index);
        return result;
    }
    MakeTableCoordinate(from);
    MakeTableCoordinate(to);
    // The drag may run in any direction, and mirroring can reverse it as well, so the corners are
    // sorted after the conversion. From (120, 80) to (40, 200) in grid coordinates gives X 40, Y
    // 80, width 80 and height 120.
    const RectF area(std::min(from.X, to.X), std::min(from.Y, to.Y), std::fabs(to.X - from.X),
                     std::fabs(to.Y - from.Y));
    return m_pTableData->GetCells(area, cells) ? S_OK : S_FALSE;
}

HRESULT CoAnnotationTable::GetSeperatorLimits(PointF point, PointF& start, PointF& end, PointF& limitStart,
                                              PointF& limitEnd)
{
    MakeTableCoordinate(point);
    const HRESULT result = m_pTableData->GetSeperatorLimits(point, start, end, limitStart, limitEnd);
    // Turned back into the page, but not mirrored: the table layer draws the
    // limits as given.
    const PointF centre = GetCenter();
    TransformAroundPoint(start, centre);
    TransformAroundPoint(end, centre);
    TransformAroundPoint(limitStart, centre);
    TransformAroundPoint(limitEnd, centre);
    return result;
}

// S_FALSE counts as success for the SUCCEEDED and FAILED macros. Callers compare with S_OK, here
// as with GetCellFromPoint and GetCells.
HRESULT CoAnnotationTable::QueryCellLink(int cell, CAtlString& link, CAtlString& file, ANNOTATION_ID& id) const
{
    return m_pTableData->QueryCellLink(cell, link, file, id) ? S_OK : S_FALSE;
}

bool CoAnnotationTable::MoveNext()
{
    return m_pTableData->MoveNext();
}

bool CoAnnotationTable::MovePrev()
{
    return m_pTableData->MovePrev();
}

bool CoAnnotationTable::CanMergeCells(const CAtlArray<int>& cells) const
{
    return m_pTableData->CanMergeCells(cells);
}

bool CoAnnotationTable::CanSplitCells(const CAtlArray<int>& cells) const
{
    return cells.GetCount() == 1;
}

bool CoAnnotationTable::CanRemoveCells(const CAtlArray<int>& cells) const
{
    return m_pTableData->CanRemoveCells(cells);
}

bool CoAnnotationTable::ShowDropFeedback(PointF point)
{
    MakeTableCoordinate(point);
    return m_pTableData->ShowDropFeedback(point);
}

void CoAnnotationTable::HideDropFeedback()
{
    m_pTableData->HideDropFeedback();
}

void CoAnnotationTable::SelfAdjust()
{
    m_pTableData->CombineRelatedSeperators();
}

// The point goes to the model as it is. A caller with a page point passes it through
// MakeTableCoordinate first, as IsPointOnSelection does; otherwise a mirrored table gives the cell
// on the opposite side.
int CoAnnotationTable::FindCell(PointF point) const
{
    return m_pTableData->FindCell(point);
}

bool CoAnnotationTable::IsRectangular(const CAtlArray<int>& cells)
{
    return m_pTableData->IsRectangularArea(cells);
}

bool CoAnnotationTable::IsRow(const CAtlArray<int>& cells)
{
    return m_pTableData->IsRow(cells);
}

bool CoAnnotationTable::IsColumn(const CAtlArray<int>& cells)
{
    return m_pTableData->IsColumn(cells);
}

int CoAnnotationTable::GetRawRows() const
{
    return m_pTableData->GetRawRows();
}

int CoAnnotationTable::GetRawColumns() const
{
    return m_pTableData->GetRawColumns();
}

HRESULT CoAnnotationTable::GetGridBoundingBox(int row, int column, float& x, float& y, float& width,
                                              float& height) const
{
    x = y = width = height = 0.0f;
    return m_pTableData->GetGridBoundingBox(row, column, x, y, width, height) ? S_OK : E_INVALIDARG;
}

// -1 without a model is also what a cell without content reports, so the two cases look the same
// to the caller.
int CoAnnotationTable::GetCellContentType(int cell) const
{
    return m_pTableData ? m_pTableData->GetCellContentType(cell) : -1;
}

HRESULT CoAnnotationTable::InsertRow(const CAtlArray<int>& cells)
{
    // The model decides whether the list allows the edit. The rectangle is refreshed in either
    // case, which makes no difference when the grid stayed as it was.
    m_pTableData->InsertRow(cells);
    RefreshBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationTable::InsertColumn(const CAtlArray<int>& cells)
{
    m_pTableData->InsertColumn(cells);
    RefreshBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationTable::DeleteRow(const CAtlArray<int>& cells)
{
    m_pTableData->DeleteRow(cells);
    RefreshBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationTable::DeleteColumn(const CAtlArray<int>& cells)
{
    m_pTableData->DeleteColumn(cells);
    RefreshBoundingRect();
    return S_OK;
}

bool CoAnnotationTable::CanInsertRow(const CAtlArray<int>& cells) const
{
    return m_pTableData->CanInsertRow(cells);
}

bool CoAnnotationTable::CanInsertColumn(const CAtlArray<int>& cells) const
{
    return m_pTableData->CanInsertColumn(cells);
}

bool CoAnnotationTable::CanDeleteRow(const CAtlArray<int>& cells) const
{
    return m_pTableData->CanDeleteRow(cells);
}

bool CoAnnotationTable::CanDeleteColumn(const CAtlArray<int>& cells) const
{
    return m_pTableData->CanDeleteColumn(cells);
}

void CoAnnotationTable::SelectCells(const CAtlArray<int>& cells)
{
    m_pTableData->SelectCells(cells);
}

bool CoAnnotationTable::PageTakes(IAnnotation4Base* object, int cell)
{
    IAnnotationChangeListener* page = ListenerToTell();
    // Off a page there is nobody to ask, and a null object brings nothing onto the page, so both
    // count as accepted.
    if (page == nullptr || object == nullptr)
        return true;
    CAnnotationArray coming, leaving;
    coming.Add(CComPtr<IAnnotation4Base>(object));
    IAnnotation4Base* held = nullptr;
    // An object put back into the cell that already holds it is not listed as leaving; otherwise
    // the page would see the same object go and come in one question.
    if (GetCellContent(cell, &held) && held != nullptr && held != object)
        leaving.Add(CComPtr<IAnnotation4Base>(held));
    // Any failure code is a refusal. This is asked before the change and TellContentsChanged is
    // called after it; both hand over the table as its CAnnotationBase, so the page sees the same
    // pointer each time.
    return SUCCEEDED(page->AnnotationContentsChanging(static_cast<CAnnotationBase*>(this), coming, leaving));
}

void CoAnnotationTable::TellContentsChanged()
{
    if (IAnnotationChangeListener* page = ListenerToTell())
        page->AnnotationContentsChanged(static_cast<CAnnotationBase*>(this));
}

ANNOTATION_ID CoAnnotationTable::SetCellContent(int cell, IAnnotation4Base* object)
{
    // A cell refused by the page keeps what it held.
    if (!PageTakes(object, cell))
        return -1;
    // The table names itself as the content's redraw sink, so requests come here and are passed on
    // as the table's own. The window last given to HookUpControls goes along, null if there is
    // none.
    const ANNOTATION_ID previous =
        m_pTableData->SetCellContent(cell, object, static_cast<IRedrawAdvise*>(this), m_pWindowInformation);
    // The page is told last, so that it finds both the new content and the new rectangle when it
    // looks at the table.
    RefreshBoundingRect();
    TellContentsChanged();
    return previous;
}

ULONG CoAnnotationTable::SetCellFillColor(int cell, ULONG colour)
{
    return ULONG(m_pTableData->SetCellFillColor(cell, colour));
}

void CoAnnotationTable::DropAnnotations(PointF point, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                                        CAtlArray<int>* cells)
{
    // The conversion comes first because both the FindCell below and the model's drop expect grid
    // coordinates.
    MakeTableCoordinate(point);
    // The emptiness test guards the access to the first object; an empty list goes to the model
    // without a question to the page. On refusal the undo records and the cell list stay as the
    // caller passed them, and the feedback is still taken down, or its mark would remain after the
    // drop.
    if (!objects.IsEmpty() && !PageTakes(objects[0], m_pTableData->FindCell(point))) {
        HideDropFeedback();
        return;
    }
    m_pTableData->DropAnnotations(point, objects, records, cells, static_cast<IRedrawAdvise*>(this),
                                  m_pWindowInformation);
    HideDropFeedback();
    RefreshBoundingRect();
    TellContentsChanged();
}

void CoAnnotationTable::DropAnnotationsAt(int cell, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                                          CAtlArray<int>* cells)
{
    // As in DropAnnotations, but the cell is already known, so no point has to be converted.
    if (!objects.IsEmpty() && !PageTakes(objects[0], cell)) {
        HideDropFeedback();
        return;
    }
    m_pTableData->DropAnnotationsAt(cell, objects, records, cells, static_cast<IRedrawAdvise*>(this),
                                    m_pWindowInformation);
    HideDropFeedback();
    RefreshBoundingRect();
    TellContentsChanged();
}

CComPtr<IAnnotation4Base> CoAnnotationTable::StartEditingText(RectF* cellRect, int* cell)
{
    // A local index is used because the code below needs to know whether a cell was found even
    // when the caller passes no cell pointer.
    int index = -1;
    CComPtr<IAnnotation4Base> content = m_pTableData->StartEditingText(cellRect, &index);
    if (cell != nullptr)
        *cell = index;
    if (index < 0 || cellRect == nullptr)
        return content;
    // The model gives the rectangle in grid coordinates. Mirroring turns the cell's left edge into
    // its right edge on the page, so the width is taken off again; the same goes for top and
    // height. In a table from 0 to 560 mirrored horizontally, a cell at X 100 with width 80 has
    // its corner at 460 and so starts at 380. An axis that is not mirrored keeps its value, as the
    // table is not rotated.
    PointF corner(cellRect->X, cellRect->Y);
    MakeDocumentCoordinate(corner);
    if (m_bFlipHorizontal)
        cellRect->X = corner.X - cellRect->Width;
    if (m_bFlipVertical)
        cellRect->Y = corner.Y - cellRect->Height;
    return content;
}

void CoAnnotationTable::GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& ids)
{
    m_pTableData->GetSelectedAnnotationIDs(ids);
}

HRESULT CoAnnotationTable::GetSelectedItemsProperty(CAnnProp* value)
{
    if (value == nullptr)
        return E_FAIL;
    const PROPERTYID id = value->GetPropertyID();
    // These ids are answered by the object itself. The qualified call goes straight to the base
    // class and passes by the table's own GetProperty.
    if ((id >= 5 && id <= 8) || id == 71 || id == 89 || id == 118)
        return CAnnotationBase::GetProperty(value);
    // These ids are answered from the selected cells. 68 lies within the range but is not listed,
    // so it goes on to the model's general GetProperty with the remaining ids.
    if ((id >= 65 && id <= 67) || id == 69 || id == 70)
        return m_pTableData->GetSelectedItemsProperty(value);
    return m_pTableData->GetProperty(value);
}

void CoAnnotationTable::SetSelCellsShow(bool show)
{
    m_pTableData->SetSelCellsShow(show);
}

bool CoAnnotationTable::QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const
{
    return m_pTableData->QuerySelCellsShowState(state);
}

HRESULT CoAnnotationTable::CloneSelectedAsTable(IAnnotation4Base** clone)
{
    return m_pTableData->CloneSelectedAsTable(clone, m_pTempFileManager);
}

bool CoAnnotationTable::MoveUp()
{
    return m_pTableData->MoveUp();
}

bool CoAnnotationTable::MoveDown()
{
    return m_pTableData->MoveDown();
}

void CoAnnotationTable::HookUpControls(IAppWindowInformation* window)
{
    // The window is kept, even when null, because contents set or dropped later are given it. The
    // old hooks are removed first, so a repeated call does not hook the same contents twice, and a
    // null window simply unhooks.
    m_pWindowInformation = window;
    m_pTableData->UnhookControls();
    if (window != nullptr)
        m_pTableData->HookUpControls(window);
}

void CoAnnotationTable::UnhookControls()
{
    // m_pWindowInformation keeps its value here, so a content set afterwards is still given the
    // window; HookUpControls with null is what clears it.
    m_pTableData->UnhookControls();
}

bool CoAnnotationTable::QuerySelectedCellsFlashContentState(bool& hasFlash, bool& playing, bool& looping) const
{
    return m_pTableData->QuerySelectedCellsFlashContentState(hasFlash, playing, looping);
}

void CoAnnotationTable::IssueFlashCommand(eFlashCmd command)
{
    m_pTableData->IssueFlashCommand(command);
}
