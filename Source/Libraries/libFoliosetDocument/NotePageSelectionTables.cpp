// The table-cell selection of a page selection: which table's cells are
// selected, kept beside the table's own record of them.
#include "NotePageSelection.h"

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

// Goes through the base interface, since the id is read from IAnnotation4Base and not from the
// table interface.
ANNOTATION_ID TableId(IAnnotation4Table* table)
{
    return PageObjects::IdOf(PageObjects::Query<IAnnotation4Base>(table, UUID_IAnnotation4Base));
}

bool SameCells(const CAtlArray<int>& a, const CAtlArray<int>& b)
{
    // Comparing the counts first keeps the index valid for both arrays in the loop below.
    if (a.GetCount() != b.GetCount())
        return false;
    for (size_t i = 0; i < a.GetCount(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

CComPtr<IAnnotation4Table> CNotePageSelection::GetTableSelection(CAtlArray<int>* cells)
{
    // A null array means that the caller wants only the table. The cells come from the kept copy,
    // without asking the table.
    if (cells != nullptr)
        cells->Copy(m_selectedCells);
    return m_table;
}

void CNotePageSelection::GetTableSelection(CComPtr<IAnnotation4Table>& table, CAtlArray<int>& cells)
{
    table = GetTableSelection(&cells);
}

void CNotePageSelection::SetTableSelection(const CComPtr<IAnnotation4Table>& table, const CAtlArray<int>& cells)
{
    // The same cells in the same order change nothing; another order does.
    if (table != nullptr && table == m_table && SameCells(cells, m_selectedCells))
        return;
    // Unselecting may empty this per-pointer selection, which the controller
    // then lets go while this call still needs it.
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    // The old selection goes before the new table is stored, so a null table amounts to clearing
    // everything and ends just below.
    UnselectAll(true);
    m_table = table;
    if (m_table == nullptr)
        return;
    m_table->SelectCells(cells);
    m_selectedCells.Copy(cells);
    const ANNOTATION_ID tableId = TableId(m_table);
    // The id was read once above, as it serves both this redraw and the search through the
    // selected ids further down.
    InvalidateAnnotation(tableId);
    if (m_pDocument == nullptr || !m_pageModel)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->TableSelectionChanged(m_pageModel->GetUniquePageID(), m_selectedCells);
    CAtlArray<ANNOTATION_ID> ids;
    {
        // The lock covers only the reading of the ids. The inner block ends before
        // NotifySelectionChanged, so that call runs without this guard.
        Guard guard(m_list->lock);
        GetSelection(ids);
    }
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (ids[i] == tableId)
            return;
    if (ShouldSendSelectionNotifications())
        notifier->NotifySelectionChanged(m_pageModel->GetUniquePageID());
}

void CNotePageSelection::SetTableSelection(IAnnotation4Table* table, int cell)
{
    // A negative cell selects the table with no cells: 3 gives the array {3}, -1 gives an empty
    // one.
    CAtlArray<int> cells;
    if (cell >= 0)
        cells.Add(cell);
    SetTableSelection(CComPtr<IAnnotation4Table>(table), cells);
}

void CNotePageSelection::ResetTableSection()
{
    if (m_table == nullptr)
        return;
    // Takes the table's own record as the truth. The old copy is emptied first so that none of its
    // cells can remain.
    m_selectedCells.RemoveAll();
    m_table->GetAllSelectCellsIndex(m_selectedCells);
}

void CNotePageSelection::DeselectTable()
{
    if (m_table == nullptr)
        return;
    m_table->UnselectAll();
    m_selectedCells.RemoveAll();
    // Needs m_table for the id, so the pointer is released only after this.
    InvalidateAnnotation(TableId(m_table));
    m_table.Release();
}

void CNotePageSelection::EnsureTableSelection()
{
    // A table already chosen is kept. Otherwise the selected objects are searched, and only
    // m_table is set; m_selectedCells is left as it is.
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
