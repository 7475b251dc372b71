// Cells dragged out of tables as new tables, and page objects and files
// dropped into cells.
#include "TableLayer.h"

#include "AnnotationArray.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "ITempFileManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "TableLayerSupport.h"
#include "annotationhelper.h"

using namespace TableLayerSupport;

namespace {

// Outside drags of these kinds (page lists among them) never land in a cell.
bool NeverInCell(FSK_DRAG_TYPE type)
{
    return type == FSK_DRAG_TYPE(0) || type == FSK_DRAG_PAGES || type == FSK_DRAG_THEME;
}

bool AnyTable(const CAnnotationArray& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i] && objects[i]->GetAnnotationType() == ANNOTATION_TABLE)
            return true;
    return false;
}

} // namespace

// --- Starting drags -------------------------------------------------------------------

bool CTableLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    if (m_pSelectingTable || m_pSeparatorTable)
        return true;
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> object = HitTest(PointF(float(point.x), float(point.y)), HIT_TABLE_PARTS, hit);
    if (hit == HIT_HORIZONTAL_SEPARATOR || hit == HIT_VERTICAL_SEPARATOR || hit == HIT_CELL ||
        hit == HIT_SELECTED_CELL)
        return true;
    if (IsTableKind(object) && !CAnnotationManipulator::IsClonerAnnotation(object))
        return false;
    return CPageLayer::WantDragStart(point, pointer);
}

HRESULT CTableLayer::OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point)
{
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> object = HitTest(PointF(float(point.x), float(point.y)), HIT_DRAG_PARTS, hit);
    CComPtr<IAnnotation4Table> table = hit == HIT_SELECTED_CELL ? TableOf(object) : CComPtr<IAnnotation4Table>();
    if (!table)
        return CPageLayer::OnLButtonDragStart(pointer, context, flags, point);
    CComPtr<IAnnotation4Base> clone = CloneSelection(table);
    if (IsScatteredClone(clone))
        return E_FAIL;

    CAutoUndoCommand undo(Document(), UNDO_DRAGANDDROP, pointer, 1);
    if (!clone || !m_host)
        return S_OK;
    m_pDragSourceTable = table;
    m_cellDragPointer.reset();
    CAtlArray<int> cells;
    if (boost::shared_ptr<INotePageSelection> all = AllUsers())
        all->GetTableSelection(&cells);
    m_bMultiCellDrag = false;
    CAnnotationArray objects;
    objects.Add(clone);
    const DRAGANDDROPACTION action = m_host->InvokeDragAndDrop(objects, pointer);
    // One cell taken by another window leaves its table.
    if (action == DRAGANDDROPACTION_TAKEN && !m_bMultiCellDrag && cells.GetCount() == 1)
        if (boost::shared_ptr<INotePageController> controller = Controller())
            // Emptying a cell takes no room: only a page kept as stored
            // refuses it (told), and the cell keeps what it held.
            static_cast<void>(controller->ReplaceTableContent(IdOf(object), -1, cells[0], true, pointer));
    m_pDragSourceTable.Release();
    return S_OK;
}

// --- The drop target ------------------------------------------------------------------

void CTableLayer::SetDropDestination(IAnnotation4Base* object)
{
    if (m_pDropDestination) {
        if (CComPtr<IAnnotation4Table> table = TableOf(m_pDropDestination))
            table->HideDropFeedback();
        FireRefresh(m_pDropDestination->get_RedrawRect(false, RawZoom()));
        m_pDropDestination.Release();
    }
    m_pDropDestination = object;
    if (m_pDropDestination)
        FireRefresh(m_pDropDestination->get_RedrawRect(false, RawZoom()));
}

bool CTableLayer::SetDropDestinationForPoint(tagPOINT point, FSK_DRAG_TYPE type)
{
    CAtlArray<ANNOTATION_ID>* dragged = m_host ? m_host->GetIDsOfDraggedAnnotations() : nullptr;
    const PointF at(float(point.x), float(point.y));
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> object = HitTest(at, HIT_DROP_PARTS, hit, dragged);
    CComPtr<IAnnotation4Table> table = TableOf(object);
    tagTABLE_SHOW_STATE state = TABLE_SHOW_NONE;
    bool takes = table && !(table->QueryShowStateAtPoint(at, state) && state == TABLE_SHOW_HIDDEN) &&
                 (hit == HIT_SELECTED_CELL || hit == HIT_CELL);
    const size_t count = dragged ? dragged->GetCount() : 0;
    if (takes && count == 0 && NeverInCell(type))
        takes = false;
    boost::shared_ptr<INotePageModel> model = Model();
    const bool graphTable = object && object->GetAnnotationType() == ANNOTATION_GRAPHTABLE;
    for (size_t i = 0; takes && i < count; ++i) {
        CComPtr<IAnnotation4Base> item = model ? model->FindInMasterList((*dragged)[i]) : nullptr;
        // A graph's table holds text only.
        if (!item || !item->CanBeDroppedIntoTable() || (graphTable && item->GetAnnotationType() != ANNOTATION_TEXT))
            takes = false;
    }
    if (!takes) {
        SetDropDestination(nullptr);
        return false;
    }
    if (m_pDropDestination != object)
        SetDropDestination(object);
    // Cells going back onto their own table show no target cell.
    if (m_bMultiCellDrag && SameObject(table, m_pDragSourceTable))
        return true;
    if (table->ShowDropFeedback(at) && m_host)
        m_host->InvalidateAnnotation(m_pDropDestination);
    return true;
}

// --- Drags over the page --------------------------------------------------------------

HRESULT CTableLayer::OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info)
{
    const tagPOINT point{LONG(contact.x), LONG(contact.y)};
    if (SetDropDestinationForPoint(point, FSK_DRAG_TYPE(0)) || m_pDragSourceTable)
        return S_OK;
    return CPageLayer::OnAnnotationsDragOver(contact, info);
}

void CTableLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                              bool flag2)
{
    m_bIsDragInPage = true;
    CPageLayer::OnDragEnter(type, image, flag, point, flag2);
}

bool CTableLayer::OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point)
{
    m_bIsDragInPage = true;
    if (SetDropDestinationForPoint(point, type))
        return true;
    return CPageLayer::OnDragOver(type, flag, point);
}

bool CTableLayer::IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point)
{
    if (SetDropDestinationForPoint(point, type))
        return true;
    return CPageLayer::IsDropOnContainer(type, point);
}

void CTableLayer::OnDragLeave(bool)
{
    m_bIsDragInPage = false;
    SetDropDestination(nullptr);
    CPageLayer::OnDragLeave(true);
}

// --- Dropping page objects ------------------------------------------------------------

void CTableLayer::EmptyDraggedSourceCell(POINTER_ID pointer)
{
    if (!m_pDragSourceTable || m_aDraggedCells.IsEmpty())
        return;
    const ANNOTATION_ID source = IdOf(ObjectOf(m_pDragSourceTable));
    boost::shared_ptr<INotePageController> controller = Controller();
    // Emptying a cell takes no room: only a page kept as stored refuses it.
    if (controller && FAILED(controller->ReplaceTableContent(source, -1, m_aDraggedCells[0], true, pointer)))
        return;
    ForgetDraggedSourceCell();
}

void CTableLayer::ForgetDraggedSourceCell()
{
    m_aDraggedCells.RemoveAll();
    if (boost::shared_ptr<INotePageSelection> all = AllUsers())
        all->RemoveSelection(IdOf(ObjectOf(m_pDragSourceTable)), SELECTION_ID(-1));
}

IAnnotation4Table* CTableLayer::CellTheDropMoves(IAnnotation4Table* table, bool copying, int& cell)
{
    cell = -1;
    if (!m_pDragSourceTable || !table)
        return nullptr;
    if (!SameObject(table, m_pDragSourceTable)) {
        if (copying || m_aDraggedCells.GetCount() != 1)
            return nullptr;
        cell = m_aDraggedCells[0];
        return m_pDragSourceTable;
    }
    CAtlArray<ANNOTATION_ID> ids;
    table->GetSelectedAnnotationIDs(ids);
    CAtlArray<int> selected;
    table->GetAllSelectCellsIndex(selected);
    for (size_t i = 0; ids.GetCount() == 1 && i < selected.GetCount(); ++i) {
        IAnnotation4Base* content = nullptr;
        if (table->GetCellContent(selected[i], &content) && IdOf(content) == ids[0]) {
            cell = selected[i];
            return table;
        }
    }
    return nullptr;
}

bool CTableLayer::IsAnotherPointersContact(POINTER_ID pointer) const
{
    return m_pDragSourceTable && m_cellDragPointer && *m_cellDragPointer != pointer;
}

bool CTableLayer::IsCellDragContact(POINTER_ID pointer) const
{
    return m_pDragSourceTable && m_cellDragPointer == pointer;
}

void CTableLayer::ReplaceSelectedContentInTable(IAnnotation4Table* table, POINTER_ID pointer)
{
    boost::shared_ptr<INotePageController> controller = Controller();
    if (!table || !controller)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    table->GetSelectedAnnotationIDs(ids);
    // A lone content stays as it is: the controller's ReplaceInTable would
    // empty its cell for -1, as deleting the objects of cells needs.
    if (ids.GetCount() < 2)
        return;
    // Keeping what a cell holds takes no room: only a page kept as stored
    // refuses it, and it is told once.
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (FAILED(controller->ReplaceInTable(table, ids[i], ids[i], pointer)))
            return;
}

HRESULT CTableLayer::OnAnnotationsDragDropped(Contact const& contact, DraggingInfo const& info,
                                              DRAGANDDROPACTION& action)
{
    const POINTER_ID pointer = contact.pointerId;
    const bool copying = (contact.flags & CONTACT_COPY_FLAG) != 0;
    // Another pointer's drop is none of the dragged cells': they travel on.
    const bool othersDrop = IsAnotherPointersContact(pointer);
    if (!m_pDropDestination) {
        if (othersDrop)
            return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
        if (m_pDragSourceTable && !copying && m_aDraggedCells.GetCount() == 1)
            EmptyDraggedSourceCell(pointer);
        m_pDragSourceTable.Release();
        m_cellDragPointer.reset();
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
    }

    IFoliosetDocument* document = Document();
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    CComPtr<IAnnotation4List> group = CreateCollectionObject(folder);
    CComPtr<IAnnotation4Table> table = TableOf(m_pDropDestination);
    // The cells' copy is a table: other objects dropped on the table
    // meanwhile go into its cell as any others, and the cells travel on.
    const bool draggedTable = AnyTable(info.annotations);
    const bool cellsTravelOn = othersDrop || (m_bMultiCellDrag && m_pDragSourceTable && !draggedTable);
    const bool ontoSource =
        !cellsTravelOn && m_bMultiCellDrag && SameObject(table, m_pDragSourceTable) && draggedTable;
    // No table goes into a table.
    if (!ontoSource && draggedTable)
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);

    boost::shared_ptr<INotePageController> controller = Controller();
    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = PageId();
    const PointF point(contact.x, contact.y);
    CAtlArray<int> cells;
    const size_t count = std::min(info.annotations.GetCount(), info.ids.GetCount());
    CAnnotationArray dropped;
    for (size_t i = 0; controller && i < count; ++i) {
        CComPtr<IAnnotation4Base> object = info.annotations[i];
        const ANNOTATION_ID id = info.ids[i];
        CComPtr<IAnnotation4Base> copy;
        if (!ontoSource && count > 1) {
            copy = CAnnotationManipulator::CloneAnnotation(object, folder);
            if (copy && group) {
                group->InsertAnnotation2(copy, -1);
                controller->AddToMasterList(copy, true);
            }
        }
        auto start = info.startRects.find(id);
        if (notifier && object && start != info.startRects.end()) {
            RectF now;
            object->get_RawPosition(&now);
            notifier->AnnotationMoved(page, id, start->second, now, pointer);
        }
        controller->RemoveFromForeground(id, pointer);
        if (count == 1) {
            FireRefresh(CRect(-5000, 0, 800, 6000));
            if (!ontoSource) {
                copy = CAnnotationManipulator::CloneAnnotation(object, folder);
                if (copy) {
                    controller->AddToMasterList(copy, true);
                    dropped.Add(copy);
                }
            }
        }
    }
    if (controller && count > 1 && !ontoSource && group) {
        CComPtr<IAnnotation4Base> whole = ObjectOf(group);
        controller->AddToMasterList(whole, true);
        dropped.Add(whole);
    }
    // A cell's content dragged into another cell moves out of its own in
    // the drop's change, which the page weighs whole.
    int fromCell = -1;
    IAnnotation4Table* from = ontoSource || cellsTravelOn ? nullptr : CellTheDropMoves(table, copying, fromCell);
    HRESULT answer = S_OK;
    if (controller && !dropped.IsEmpty())
        answer = controller->DropOnTable(table, point, dropped, &cells, pointer, from, fromCell);
    // A refused drop leaves both cells, and the selection, as they were.
    if (answer == S_OK && from && !SameObject(from, table))
        ForgetDraggedSourceCell();
    else if (SUCCEEDED(answer) && !from && !cellsTravelOn && SameObject(table, m_pDragSourceTable))
        ReplaceSelectedContentInTable(table, pointer);

    boost::shared_ptr<INotePageSelection> all = AllUsers();
    if (all && SUCCEEDED(answer))
        all->SetTableSelection(table, cells);
    action = DRAGANDDROPACTION_TAKEN;
    if (!cellsTravelOn) {
        m_bMultiCellDrag = false;
        m_pDragSourceTable.Release();
        m_cellDragPointer.reset();
        m_aDraggedCells.RemoveAll();
    }
    SetDropDestination(nullptr);
    return S_OK;
}

// --- The end of a cell drag by contact ----------------------------------------------

void CTableLayer::EndCellDrag(Contact const& contact)
{
    const bool wasMultiCell = m_bMultiCellDrag;
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> under = HitTest(PointF(contact.x, contact.y), HIT_TABLE_PARTS, hit);
    if (under && under->GetAnnotationType() == ANNOTATION_TABLE && SameObject(under, m_pDragSourceTable))
        m_bMultiCellDrag = true;

    // The cells the drag took, not the selection for all users: another
    // pointer may have selected other cells since.
    const CAtlArray<int>& cells = m_aDraggedCells;
    const bool backOntoSource = SameObject(m_pDropDestination, m_pDragSourceTable) && !m_bMultiCellDrag;
    const bool outOfPage = !under && !m_pDropDestination && m_bIsDragInPage;
    if (cells.GetCount() == 1 && (backOntoSource || outOfPage) && m_pDragSourceTable &&
        (contact.flags & CONTACT_COPY_FLAG) == 0 && m_host && m_host->GetDropOnSelf()) {
        if (boost::shared_ptr<INotePageController> controller = Controller())
            // Emptying a cell takes no room: only a page kept as stored
            // refuses it (told), and the cell keeps what it held.
            static_cast<void>(controller->ReplaceTableContent(IdOf(ObjectOf(m_pDragSourceTable)), -1, cells[0],
                                                              true, contact.pointerId));
    }
    if (m_pDragSourceTable) {
        m_pDragSourceTable->HideDropFeedback();
        m_pDragSourceTable->UnselectAll();
        if (boost::shared_ptr<INotePageSelection> all = AllUsers())
            all->ResetTableSection();
    }
    m_bMultiCellDrag = wasMultiCell;
}

// --- Dropping files -------------------------------------------------------------------

HRESULT CTableLayer::HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files,
                                           bool flag, POINTER_ID pointer)
{
    if (!m_pDropDestination)
        return CPageLayer::HandleDropOnContainer(type, point, files, flag, pointer);
    IFoliosetDocument* document = Document();
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    boost::shared_ptr<INotePageController> controller = Controller();
    CAnnotationArray objects;
    if (folder)
        folder->CreateAnnotationsOnFiles(files, objects);
    // Nothing to put in the cell, or a table that may not go into one.
    if (!controller || objects.IsEmpty() || AnyTable(objects))
        return CPageLayer::HandleDropOnContainer(type, point, files, flag, pointer);

    CComPtr<IAnnotation4Table> table = TableOf(m_pDropDestination);
    CComPtr<IAnnotation4List> group = objects.GetCount() > 1 ? CreateCollectionObject(folder) : nullptr;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        controller->AddToMasterList(objects[i], true);
        if (group)
            group->InsertAnnotation2(objects[i], -1);
    }
    if (flag && m_pDragSourceTable && SameObject(table, m_pDragSourceTable)) {
        ReplaceSelectedContentInTable(table, pointer);
        m_bMultiCellDrag = true;
    } else if (flag && !m_pDragSourceTable) {
        m_bMultiCellDrag = false;
    }
    CAnnotationArray dropped;
    if (group) {
        CComPtr<IAnnotation4Base> whole = ObjectOf(group);
        controller->AddToMasterList(whole, true);
        dropped.Add(whole);
    } else {
        dropped.Add(objects[0]);
    }
    CAtlArray<int> cells;
    // A refused drop leaves the selection as it was.
    const HRESULT answer = controller->DropOnTable(table, PointF(float(point.x), float(point.y)), dropped, &cells,
                                                   pointer);
    boost::shared_ptr<INotePageSelection> all = AllUsers();
    if (all && SUCCEEDED(answer))
        all->SetTableSelection(table, cells);
    SetDropDestination(nullptr);
    return S_OK;
}
