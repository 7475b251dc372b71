// The table-cell selection of a page selection: which table's cells are
// selected, kept beside the table's own record of them, and the commands
// and queries on those cells.
#include "NotePageSelection.h"

#include <algorithm>

#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "TableShadeProp.h"
#include "annotationhelper.h"

namespace {

const tagUNDOREDOTYPE kShadeUndo = tagUNDOREDOTYPE(87);

// 1 and 2 pass; anything else, also "no cell selected", shows as mixed.
tagCONTEXT_MENU_TABLESHOW_SETTINGS MenuSetting(tagTABLE_SHOW_STATE state)
{
    if (state == TABLE_SHOW_ALL)
        return TABLESHOW_ALL_SHOWN;
    if (state == TABLE_SHOW_HIDDEN)
        return TABLESHOW_ALL_HIDDEN;
    return TABLESHOW_MIXED;
}

// Annotation ids are read through the base interface, so the table is queried for that first. The
// id, not the pointer, is what the page model, the notifier and InvalidateAnnotation work with
// here.
ANNOTATION_ID TableId(IAnnotation4Table* table)
{
    return PageObjects::IdOf(PageObjects::Query<IAnnotation4Base>(table, UUID_IAnnotation4Base));
}

// The counts are compared first, so std::equal cannot read past the end of b. Order counts: {1, 2}
// and {2, 1} differ, while two empty lists are equal.
bool SameCells(const CAtlArray<int>& a, const CAtlArray<int>& b)
{
    return a.GetCount() == b.GetCount() && std::equal(a.GetData(), a.GetData() + a.GetCount(), b.GetData());
}

}  // namespace

// A caller that wants just the table passes null for the cells. Otherwise the caller gets its own
// copy of the list, also when no table is selected and the returned pointer is null.
CComPtr<IAnnotation4Table> CNotePageSelection::GetTableSelection(CAtlArray<int>* cells)
{
    if (cells != nullptr)
        cells->Copy(m_selectedCells);
    return m_table;
}

void CNotePageSelection::GetTableSelection(CComPtr<IAnnotation4Table>& table, CAtlArray<int>& cells)
{
    table = GetTableSelection(&cells);
}

// A null table clears the selection and ends there. Both arguments are references that are read
// again after UnselectAll, so callers should pass their own copies and not members of this object.
void CNotePageSelection::SetTableSelection(const CComPtr<IAnnotation4Table>& table, const CAtlArray<int>& cells)
{
    // The same cells in the same order change nothing; another order does.
    if (table != nullptr && table == m_table && SameCells(cells, m_selectedCells))
        return;
    // Unselecting may empty this per-pointer selection, which the controller
    // then lets go while this call still needs it.
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    UnselectAll(true);
    m_table = table;
    if (m_table == nullptr)
        return;
    // The table's own record and m_selectedCells are set from the same list, which keeps the two
    // in step until the table changes its cells by itself; ResetTableSection then reads them back.
    m_table->SelectCells(cells);
    m_selectedCells.Copy(cells);
    const ANNOTATION_ID tableId = TableId(m_table);
    InvalidateAnnotation(tableId);
    if (m_pDocument == nullptr || !m_pageModel)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    // The cell change is announced whether or not selection notifications are enabled; that switch
    // governs just the general notification at the end.
    notifier->TableSelectionChanged(m_pageModel->GetUniquePageID(), m_selectedCells);
    CAtlArray<ANNOTATION_ID> ids;
    {
        // The list lock covers no more than the copying of the ids, so the notifier is not called
        // while this guard is held.
        Guard guard(m_list->lock);
        GetSelection(ids);
    }
    // If the table is itself among the selected objects, the general selection notification is
    // skipped and the cell notification above has to do.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (ids[i] == tableId)
            return;
    if (ShouldSendSelectionNotifications())
        notifier->NotifySelectionChanged(m_pageModel->GetUniquePageID());
}

// A negative cell selects the table with no cell: 4 gives the list {4}, -1 gives an empty one.
void CNotePageSelection::SetTableSelection(IAnnotation4Table* table, int cell)
{
    CAtlArray<int> cells;
    if (cell >= 0)
        cells.Add(cell);
    SetTableSelection(CComPtr<IAnnotation4Table>(table), cells);
}

// Takes the table's own record as the truth and overwrites the list kept here. Use it after the
// table may have changed its selected cells without going through SetTableSelection.
void CNotePageSelection::ResetTableSection()
{
    if (m_table == nullptr)
        return;
    m_selectedCells.RemoveAll();
    m_table->GetAllSelectCellsIndex(m_selectedCells);
}

void CNotePageSelection::DeselectTable()
{
    if (m_table == nullptr)
        return;
    // The pointer is released last, because both the table's own unselecting and the id for the
    // redraw still need it.
    m_table->UnselectAll();
    m_selectedCells.RemoveAll();
    InvalidateAnnotation(TableId(m_table));
    m_table.Release();
}

// Derives the table from the selected objects when none is set. With tables A, B and C selected, A
// is taken, B clears the choice and C is taken; with A and B alone none remains. The cell list is
// not touched.
void CNotePageSelection::EnsureTableSelection()
{
    if (m_table != nullptr)
        return;
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (!CAnnotationManipulator::IsTableAnnotation(object))
            continue;
        CComPtr<IAnnotation4Table> table = PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
        if (table == nullptr)
            continue;
        // Each further table toggles the choice.
        if (m_table == nullptr)
            m_table = table;
        else
            m_table.Release();
    }
}

// --- Cell commands -----------------------------------------------------------
// Each hands the table and the selected cells to the controller and then
// empties the list; the table stays the cell selection.

void CNotePageSelection::MergeTableCells()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    // The list is cut down after the call and keeps its first entry: {3, 4, 8} loses two entries
    // from index 1 on and becomes {3}. A list of one cell or none stays as it is.
    m_pController->MergeTableCells(table, m_selectedCells);
    // The merged cell is the first of those selected.
    if (m_selectedCells.GetCount() > 1)
        m_selectedCells.RemoveAt(1, m_selectedCells.GetCount() - 1);
}

void CNotePageSelection::SplitTableCell(int first, int second)
{
    // Without a selected cell there is nothing to split.
    if (!IsTableSelection() || m_pController == nullptr || m_selectedCells.IsEmpty())
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    // Just the first cell in the list is split, so selection order decides which one; the rest of
    // the list is dropped with it afterwards.
    m_pController->SplitTableCell(table, m_selectedCells[0], first, second);
    m_selectedCells.RemoveAll();
}

void CNotePageSelection::InsertTableRow()
{
    if (!IsTableSelection() || m_pController == nullptr || !m_pageModel)
        return;
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    CComPtr<IAnnotation4Table> table = m_table;
    // The place is looked up before the insert because it is found by the old table's id, which
    // may no longer be on the page once the controller has put a copy there.
    const int place = m_pageModel->GetForegroundAnnotationIndex(TableId(table));
    m_pController->InsertTableRow(table, m_selectedCells, false);
    m_selectedCells.RemoveAll();
    // The controller replaced the table by a copy at its place: the cell
    // selection follows the copy, as after a deleted row.
    CComPtr<IAnnotation4Base> now =
        place < 0 ? nullptr : m_pageModel->GetForegroundAnnotationByIndex(static_cast<unsigned>(place));
    // If the object at that place is no table, or is still the same pointer, m_table is kept.
    CComPtr<IAnnotation4Table> copy = PageObjects::Query<IAnnotation4Table>(now, UUID_IAnnotation4Table);
    if (copy != nullptr && copy != table)
        m_table = copy;
}

// In contrast to InsertTableRow, no copy is looked up afterwards, so m_table stays as the
// controller call leaves it.
void CNotePageSelection::InsertTableColumn()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->InsertTableColumn(table, m_selectedCells);
    m_selectedCells.RemoveAll();
}

void CNotePageSelection::DeleteTableColumn()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->DeleteTableColumn(table, m_selectedCells);
    m_selectedCells.RemoveAll();
}

void CNotePageSelection::RemoveTableCells()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->RemoveTableCells(table, m_selectedCells);
    m_selectedCells.RemoveAll();
}

// The controller gets the table without the cell list, so the selected cells do not limit what is
// resized; the list is emptied all the same. The width and height variants work alike.
void CNotePageSelection::MakeAllCellsSameSize()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->MakeAllCellsSameSize(table);
    m_selectedCells.RemoveAll();
}

void CNotePageSelection::MakeAllCellsSameWidth()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->MakeAllCellsSameWidth(table);
    m_selectedCells.RemoveAll();
}

void CNotePageSelection::MakeAllCellsSameHeight()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->MakeAllCellsSameHeight(table, POINTER_ID(-1));
    m_selectedCells.RemoveAll();
}

void CNotePageSelection::DeleteTableRow()
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    // ReplaceTableByCopy takes the old table out of this selection before it adds the copy, so the
    // selection can be empty for a moment and must be held until the method is done.
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    CComPtr<IAnnotation4Table> table = m_table;
    m_pController->DeleteTableRow(table, m_selectedCells);
    m_selectedCells.RemoveAll();
    ReplaceTableByCopy();
}

// Swaps the table on the page for a clone of its master list entry and moves the selection to it.
// It checks the page model and the table but not m_pController, which the caller must have
// checked.
void CNotePageSelection::ReplaceTableByCopy()
{
    if (!m_pageModel || m_table == nullptr)
        return;
    const ANNOTATION_ID id = TableId(m_table);
    CComPtr<IAnnotation4Base> copy =
        CAnnotationManipulator::CloneAnnotation(m_pageModel->FindInMasterList(id), m_pDocument->GetTempFileManager());
    // Without a copy the table stays as it is rather than be replaced by nothing.
    if (copy == nullptr)
        return;
    // ReplaceAnnotation works with ids, so the copy has to be in the master list before it can
    // take the table's place.
    const ANNOTATION_ID copyId = m_pController->AddToMasterList(copy, true);
    // The copy holds what the table holds; a page that refuses it (told)
    // keeps the table.
    if (FAILED(m_pController->ReplaceAnnotation(id, copyId, -1, true, POINTER_ID(-1))))
        return;
    // The selection moves only after the page has accepted the copy; until then an early return
    // leaves the old table selected.
    RemoveSelection(id, -1);
    AddSelection(copy, -1);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = m_pageModel->GetUniquePageID();
    notifier->UserAnnotationDeleted(page, id);
    notifier->UserAnnotationCreated(page, copyId);
    // m_table is set after the selection has changed hands, so it ends on the copy whatever
    // removing the old object did to it.
    m_table = PageObjects::Query<IAnnotation4Table>(copy, UUID_IAnnotation4Table);
    CloneConnected(copy);
}

// Colours each selected cell by its own controller call. The list is not emptied, so the same
// cells can be coloured again at once; with an empty list nothing happens.
void CNotePageSelection::SetTableCellColor(unsigned long colour)
{
    if (!IsTableSelection() || m_pController == nullptr)
        return;
    const ANNOTATION_ID id = TableId(m_table);
    // The loop runs over a copy, so a change to m_selectedCells during a controller call cannot
    // shift the indexes.
    CAtlArray<int> cells;
    cells.Copy(m_selectedCells);
    for (size_t i = 0; i < cells.GetCount(); ++i)
        m_pController->SetCellFillColor(id, cells[i], ULONG(colour));
}

// Shared by SetTableShow and SetTableSelCellsShow. The shade property is read before and after the
// change, because the notification carries both states.
void CNotePageSelection::ShadeTable(bool show, bool selectedOnly)
{
    if (!IsTableSelection() || !m_pageModel)
        return;
    CComPtr<IAnnotation4Table> table = m_table;
    CComPtr<IAnnotation4Base> object = PageObjects::Query<IAnnotation4Base>(table, UUID_IAnnotation4Base);
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    // The command object lives to the end of the method, so the change and its notification both
    // happen within its lifetime.
    CAutoUndoCommand command(m_pDocument, kShadeUndo, m_pointerId, 1);
    CTableShadeProp before, after;
    if (object != nullptr)
        object->GetProperty(&before);
    if (selectedOnly)
        table->SetSelCellsShow(show);
    else
        table->SetShow(show);
    InvalidateAnnotation(id);
    if (object != nullptr)
        object->GetProperty(&after);
    m_pDocument->GetNotifier()->PropertyChanged(m_pageModel->GetUniquePageID(), id, &before, &after, m_pointerId);
}

void CNotePageSelection::SetTableShow(bool show)
{
    ShadeTable(show, false);
}

void CNotePageSelection::SetTableSelCellsShow(bool show)
{
    ShadeTable(show, true);
}

// --- Queries -------------------------------------------------------------------

void CNotePageSelection::QueryTableShowState(tagCONTEXT_MENU_TABLESHOW_SETTINGS& setting)
{
    if (m_table == nullptr) {
        setting = TABLESHOW_NONE;
        return;
    }
    // The state starts as mixed, so if the table does not write one the menu shows mixed.
    tagTABLE_SHOW_STATE state = TABLE_SHOW_MIXED;
    m_table->QueryShowState(state);
    setting = MenuSetting(state);
}

bool CNotePageSelection::QueryTableSelCellsShowState(tagCONTEXT_MENU_TABLESHOW_SETTINGS& setting) const
{
    tagTABLE_SHOW_STATE state = TABLE_SHOW_NONE;
    // False means there is no table or the table's own query failed; the setting is then
    // TABLESHOW_NONE in both cases, so it is never left unset.
    if (m_table == nullptr || !m_table->QuerySelCellsShowState(state)) {
        setting = TABLESHOW_NONE;
        return false;
    }
    setting = MenuSetting(state);
    return true;
}

// The answers are the reverse of the table's: cells all of one height give heightsDiffer = false.
// Without a table the result is false and neither output is written, so callers must check it
// first.
bool CNotePageSelection::QueryTableAdjustableState(bool& heightsDiffer, bool& widthsDiffer) const
{
    if (m_table == nullptr)
        return false;
    heightsDiffer = !m_table->IsAllCellsSameHeight();
    widthsDiffer = !m_table->IsAllCellsSameWidth();
    return true;
}

bool CNotePageSelection::QuerySelectedCellsFlashContentState(bool& playing, bool& paused, bool& looping) const
{
    // Without a table the three outputs keep the values the caller gave them.
    if (m_table == nullptr)
        return false;
    return m_table->QuerySelectedCellsFlashContentState(playing, paused, looping);
}

// Some but not all cells must be selected: in a table of 6 cells, 1 to 5 selected cells qualify, 0
// and 6 do not.
bool CNotePageSelection::IsTableSelectionCopyable()
{
    CAtlArray<int> cells;
    CComPtr<IAnnotation4Table> table = GetTableSelection(&cells);
    return table != nullptr && !cells.IsEmpty() && static_cast<int>(cells.GetCount()) < table->GetCellCount();
}
