// The page controller's table edits: cells merged, split, inserted, deleted,
// resized and filled, objects put into cells and dropped on them. Each
// change is announced so that the undo manager can take it back through
// RestoreTableLayout, SetCellFillColor and ReplaceTableContent.
#include "NotePageController.h"

#include "FoliosetNotifier.h"
#include "IAnnotation4Table.h"
#include "IFoliosetDocument.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using PageObjects::IdOf;
using PageObjects::ListOf;
using PageObjects::Query;

namespace {

CComPtr<IAnnotation4Base> TableObject(IAnnotation4Table* table)
{
    return Query<IAnnotation4Base>(table, UUID_IAnnotation4Base);
}

// The table's snapshot, holding the reference it was handed out with.
CComPtr<IUnknown> Snapshot(IAnnotation4Table* table)
{
    CComPtr<IUnknown> snapshot;
    snapshot.Attach(table->GetTableSnapshot());
    return snapshot;
}

// The object, and the members it holds at any depth, listed by the page
// under their ids and GUIDs in place of whatever the page listed there.
void ListInPlace(CNotePageModel& model, IAnnotation4Base* object)
{
    model.AddToMasterList(object, false);
    CComPtr<IAnnotation4List> members = ListOf(object);
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        if (member != nullptr)
            ListInPlace(model, member);
    }
}

}  // namespace

void CNotePageController::ChangeTableLayout(IAnnotation4Table* table, const POINTER_ID& pointer,
                                            const std::function<void(IAnnotation4Table*)>& change)
{
    if (table == nullptr)
        return;
    CComPtr<IAnnotation4Base> object = TableObject(table);
    const ANNOTATION_ID id = IdOf(object);
    CComPtr<IUnknown> before = Snapshot(table);
    // A table that refuses still gives two snapshots, equal ones.
    change(table);
    CComPtr<IUnknown> after = Snapshot(table);
    m_pDocument->GetNotifier()->TableCellLayoutChanged(GetUniquePageID(), id, before, after, pointer);
    if (object != nullptr)
        AddPageHeightByObjectHeightChange(object);
    RedrawAnnotation(id);
}

void CNotePageController::MergeTableCells(IAnnotation4Table* table, CAtlArray<int>& cells)
{
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->MergeCells(cells); });
}

void CNotePageController::DeleteTableRow(IAnnotation4Table* table, CAtlArray<int>& cells)
{
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->DeleteRow(cells); });
}

void CNotePageController::DeleteTableColumn(IAnnotation4Table* table, CAtlArray<int>& cells)
{
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->DeleteColumn(cells); });
}

void CNotePageController::InsertTableColumn(IAnnotation4Table* table, CAtlArray<int>& cells)
{
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->InsertColumn(cells); });
}

void CNotePageController::RemoveTableCells(IAnnotation4Table* table, CAtlArray<int>& cells)
{
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->RemoveCells(cells); });
}

void CNotePageController::SplitTableCell(IAnnotation4Table* table, int cell, int first, int second)
{
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->SplitCell(cell, first, second); });
}

void CNotePageController::MakeAllCellsSameSize(IAnnotation4Table* table)
{
    ChangeTableLayout(table, POINTER_ID(-1), [](IAnnotation4Table* t) { t->MakeAllCellsSameSize(); });
}

void CNotePageController::MakeAllCellsSameWidth(IAnnotation4Table* table)
{
    ChangeTableLayout(table, POINTER_ID(-1), [](IAnnotation4Table* t) { t->MakeAllCellsSameWidth(); });
}

void CNotePageController::MakeAllCellsSameHeight(IAnnotation4Table* table, const POINTER_ID& pointer)
{
    ChangeTableLayout(table, pointer, [](IAnnotation4Table* t) { t->MakeAllCellsSameHeight(); });
}

void CNotePageController::MoveTableSeperator(IAnnotation4Table* table, PointF from, PointF to)
{
    if (table == nullptr)
        return;
    // The area the table covers before the move is repainted too.
    RedrawAnnotation(IdOf(TableObject(table)));
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->MoveSeperator(from, to); });
}

void CNotePageController::InsertTableRow(IAnnotation4Table* table, CAtlArray<int>& cells, bool keepObject)
{
    if (table == nullptr)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    const ANNOTATION_ID id = IdOf(TableObject(table));
    if (!keepObject)
        notifier->UserAnnotationDeleted(page, id);
    ChangeTableLayout(table, POINTER_ID(-1), [&](IAnnotation4Table* t) { t->InsertRow(cells); });
    if (keepObject || !m_pModel)
        return;
    CComPtr<IAnnotation4Base> copy =
        CAnnotationManipulator::CloneAnnotation(m_pModel->FindInMasterList(id), m_pDocument->GetTempFileManager());
    if (copy == nullptr)
        return;
    const ANNOTATION_ID copyId = AddToMasterList(copy, true);
    // The copy holds what the table holds; only a page that takes no change
    // at all refuses it, and the table keeps its place.
    if (FAILED(ReplaceAnnotation(id, copyId, -1, true, POINTER_ID(-1))))
        return;
    m_pAllUsersSelection->RemoveSelection(id, -1);
    m_pAllUsersSelection->AddSelection(copy, -1);
    notifier->UserAnnotationCreated(page, copyId);
}

void CNotePageController::ListCellContents(IAnnotation4Table* table)
{
    for (int i = 0; m_pModel && i < table->GetCellCount(); ++i) {
        IAnnotation4Base* content = nullptr;
        if (table->GetCellContent(i, &content) && content != nullptr)
            ListInPlace(*m_pModel, content);
    }
}

void CNotePageController::RestoreTableLayout(ANNOTATION_ID id, IUnknown* snapshot)
{
    RedrawAnnotation(id);
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : nullptr;
    CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
    if (table == nullptr)
        return;
    table->RestoreTableSnapshot(snapshot);
    // The cells hold copies rebuilt from the snapshot under the ids of the
    // objects they stand for.
    ListCellContents(table);
    CAnnotationManipulator::DistributeDataToConnections(object, false);
    RedrawAnnotation(id);
}

void CNotePageController::SetCellFillColor(ANNOTATION_ID id, int cell, ULONG colour)
{
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : nullptr;
    CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
    if (table == nullptr)
        return;
    const ULONG old = table->SetCellFillColor(cell, colour);
    if (old == colour)
        return;
    m_pDocument->GetNotifier()->TableCellColorChanged(GetUniquePageID(), id, cell, old, colour);
    RedrawAnnotation(id);
}

HRESULT CNotePageController::ReplaceTableContent(ANNOTATION_ID tableId, ANNOTATION_ID newContent, int cell, bool,
                                                 const POINTER_ID& pointer)
{
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(tableId) : nullptr;
    CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
    if (table == nullptr)
        return E_INVALIDARG;
    RectF first;
    object->get_RawPosition(&first);
    CComPtr<IUnknown> before = Snapshot(table);
    CComPtr<IAnnotation4Base> fresh;
    if (newContent != -1) {
        fresh = m_pModel->FindInMasterList(newContent);
        if (fresh == nullptr)
            return E_INVALIDARG;
    }
    // Asked before anything changes, what the cell holds counted off; the
    // table takes the room. Emptying takes none, but a page kept as stored
    // refuses it too.
    IAnnotation4Base* held = nullptr;
    table->GetCellContent(cell, &held);
    const HRESULT room = m_pModel->CheckReplacement(held, fresh, object);
    if (FAILED(room))
        return room;
    const ANNOTATION_ID old = table->SetCellContent(cell, fresh);
    if (old == newContent && old != -1)
        return S_FALSE;
    RectF second;
    object->get_RawPosition(&second);
    bool text = false;
    if (old != -1) {
        CComPtr<IAnnotation4Base> previous = m_pModel->FindInMasterList(old);
        if (previous == nullptr)
            return S_OK;
        text = CAnnotationManipulator::IsTextAnnotation(previous);
    }
    if (newContent != -1) {
        fresh = m_pModel->FindInMasterList(newContent);
        if (fresh == nullptr)
            return S_OK;
        text = text || CAnnotationManipulator::IsTextAnnotation(fresh);
    }
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    if (first.Width != second.Width || first.Height != second.Height || text) {
        CComPtr<IUnknown> after = Snapshot(table);
        notifier->TableCellLayoutChanged(page, tableId, before, after, pointer);
        AddPageHeightByObjectHeightChange(object);
        notifier->RefreshScreen(page, object->get_RedrawRect(true, 1.0f));
    } else {
        notifier->TableAnnotationReplaced(page, cell, true, old, newContent, tableId, pointer);
    }
    RedrawAnnotation(tableId);
    if (old != -1)
        notifier->UserAnnotationDeleted(page, old);
    notifier->UserAnnotationCreated(page, newContent);
    return S_OK;
}

HRESULT CNotePageController::DropOnTable(IAnnotation4Table* table, PointF point, CAnnotationArray& objects,
                                         CAtlArray<int>* cells, const POINTER_ID& pointer, IAnnotation4Table* from,
                                         int fromCell)
{
    if (table == nullptr)
        return S_FALSE;
    if (m_pDocument->GetThemeDesignMode())
        for (size_t i = 0; i < objects.GetCount(); ++i)
            if (CAnnotationManipulator::IsFlashOrVideoAnnotation(objects[i]) ||
                CAnnotationManipulator::IsBrowserAnnotation(objects[i]))
                return S_FALSE;
    CComPtr<IAnnotation4Base> object = TableObject(table);
    int cell = -1;
    table->GetCellFromPoint(point, &cell);
    IAnnotation4Base* moved = nullptr;
    if (from != nullptr && !objects.IsEmpty())
        from->GetCellContent(fromCell, &moved);
    // Nowhere to go, what would move stays where it is.
    if (moved != nullptr && cell < 0)
        return S_FALSE;
    // Asked before anything changes, what the cell holds and what the drop
    // moves counted off; the table takes the room.
    if (!objects.IsEmpty()) {
        IAnnotation4Base* held = nullptr;
        table->GetCellContent(cell, &held);
        const HRESULT room = m_pModel->CheckReplacement(held, objects[0], object, moved);
        if (FAILED(room))
            return room;
    }
    // The moved object leaves its cell first, so that the cell it goes to
    // finds its room.
    if (moved != nullptr) {
        const HRESULT emptied = ReplaceTableContent(IdOf(TableObject(from)), -1, fromCell, true, pointer);
        if (FAILED(emptied))
            return emptied;
    }
    const ANNOTATION_ID id = IdOf(object);
    CComPtr<IUnknown> before = Snapshot(table);
    CAtlArray<CTableDropUndo> records;
    table->DropAnnotations(point, objects, records, cells);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    for (size_t i = 0; i < records.GetCount(); ++i) {
        const CTableDropUndo& record = records[i];
        if (record.text) {
            // Every re-flowed cell is undone back to the layout before the drop.
            CComPtr<IUnknown> after = Snapshot(table);
            notifier->TableCellLayoutChanged(page, id, before, after, pointer);
            if (object != nullptr)
                AddPageHeightByObjectHeightChange(object);
        } else {
            notifier->TableAnnotationReplaced(page, record.cell, false, record.previous, record.dropped, id,
                                              pointer);
        }
    }
    return S_OK;
}
