// Cells dragged out of tables as new tables, and page objects and files
// dropped into cells.
#include "TableLayer.h"

#include "AnnotationArray.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "DragDropLayer.h"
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
    // Another pointer moves these cells' content: it is not taken up again.
    if (SelectionDraggedByAnother(table, pointer))
        return S_OK;

    CAutoUndoCommand undo(Document(), UNDO_DRAGANDDROP, pointer, 1);
    if (!clone || !m_host)
        return S_OK;
    CAtlArray<int> cells;
    if (boost::shared_ptr<INotePageSelection> all = AllUsers())
        all->GetTableSelection(&cells);
    CellDrag& drag = m_cellDrags[pointer];
    drag = CellDrag();
    drag.source = table;
    drag.cells.Copy(cells);
    drag.NoteContent();
    // The system drag runs its own event loop until it ends.
    drag.live = true;
    CAnnotationArray objects;
    objects.Add(clone);
    const DRAGANDDROPACTION action = m_host->InvokeDragAndDrop(objects, pointer);
    // One cell taken by another window leaves its table, if it still holds
    // what the window took. A refusal is told, and the cell keeps its content.
    CellDrag* after = DragOf(pointer);
    if (action == DRAGANDDROPACTION_TAKEN && after && !after->multi && cells.GetCount() == 1)
        static_cast<void>(EmptyDraggedSourceCell(*after, pointer));
    m_cellDrags.erase(pointer);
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
    // From outside: cells this page handed to the system may come back.
    return SetDropDestinationForPoint(point, type, m_host ? m_host->GetIDsOfDraggedAnnotations() : nullptr, nullptr,
                                      true);
}

bool CTableLayer::SetDropDestinationForPoint(tagPOINT point, FSK_DRAG_TYPE type,
                                             const CAtlArray<ANNOTATION_ID>* dragged, const CellDrag* drag,
                                             bool anyDrag)
{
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
    const auto goesBack = [&table](const CellDrag& cells) { return cells.multi && SameObject(table, cells.source); };
    if (drag && goesBack(*drag))
        return true;
    for (auto entry = m_cellDrags.begin(); anyDrag && entry != m_cellDrags.end(); ++entry)
        if (goesBack(entry->second))
            return true;
    if (table->ShowDropFeedback(at) && m_host)
        m_host->InvalidateAnnotation(m_pDropDestination);
    return true;
}

// --- Drags over the page --------------------------------------------------------------

HRESULT CTableLayer::OnAnnotationsDragOver(Contact const& contact, DraggingInfo const& info)
{
    const tagPOINT point{LONG(contact.x), LONG(contact.y)};
    const CellDrag* drag = DragOf(contact.pointerId);
    // The objects this pointer drags, whatever another pointer drags.
    if (SetDropDestinationForPoint(point, FSK_DRAG_TYPE(0), &info.ids, drag, false) || drag)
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

namespace {

ANNOTATION_ID IdOfCellContent(IAnnotation4Table* table, const CAtlArray<int>& cells)
{
    IAnnotation4Base* held = nullptr;
    if (!table || cells.GetCount() != 1 || !table->GetCellContent(cells[0], &held))
        return -1;
    return IdOf(held);
}

bool CellContentBeingEdited(IAnnotation4Table* table, const CAtlArray<int>& cells)
{
    IAnnotation4Base* held = nullptr;
    if (!table || cells.GetCount() != 1 || !table->GetCellContent(cells[0], &held) || !held)
        return false;
    CBoolProp editing(PROPID_BEINGEDITED, false);
    return SUCCEEDED(held->GetProperty(&editing)) && editing.m_value;
}

} // namespace

void CTableLayer::CellDrag::NoteContent()
{
    content = IdOfCellContent(source, cells);
    where = Content::InCell;
}

bool CTableLayer::CellDrag::CellHoldsContent() const
{
    return source && cells.GetCount() == 1 && IdOfCellContent(source, cells) == content;
}

bool CTableLayer::CellDrag::StillHoldsContent() const
{
    // Words being edited go back into their cell when the edit ends: the
    // drag does not take them out meanwhile.
    return where != Content::TakenOut && CellHoldsContent() && !CellContentBeingEdited(source, cells);
}

bool CTableLayer::CellDrag::ContentIsOut() const
{
    return where == Content::TakenOut || (where == Content::PutOut && !CellHoldsContent());
}

bool CTableLayer::EmptyDraggedSourceCell(CellDrag& drag, POINTER_ID pointer)
{
    if (drag.ContentIsOut())
        return true;
    if (!drag.StillHoldsContent())
        return false;
    const ANNOTATION_ID source = IdOf(ObjectOf(drag.source));
    boost::shared_ptr<INotePageController> controller = Controller();
    // Emptying a cell takes no room: only a page kept as stored refuses it.
    if (!controller || FAILED(controller->ReplaceTableContent(source, -1, drag.cells[0], true, pointer)))
        return false;
    drag.where = CellDrag::Content::TakenOut;
    return true;
}

bool CTableLayer::DropMovesNothing(const CellDrag* drag, bool copying)
{
    return drag && drag->source && !copying && drag->cells.GetCount() == 1 && !drag->ContentIsOut() &&
           !drag->StillHoldsContent();
}

bool CTableLayer::SelectionDraggedByAnother(IAnnotation4Table* table, POINTER_ID pointer) const
{
    CAtlArray<int> selected;
    if (table)
        table->GetAllSelectCellsIndex(selected);
    for (const auto& entry : m_cellDrags) {
        if (entry.first == pointer || !SameObject(entry.second.source, table))
            continue;
        const CAtlArray<int>& dragged = entry.second.cells;
        for (size_t i = 0; i < dragged.GetCount(); ++i)
            for (size_t j = 0; j < selected.GetCount(); ++j)
                if (dragged[i] == selected[j])
                    return true;
    }
    return false;
}

HRESULT CTableLayer::DropIntoCells(IAnnotation4Table* table, PointF point, CAnnotationArray& dropped,
                                   CAtlArray<int>& cells, POINTER_ID pointer, IAnnotation4Table* from, int fromCell)
{
    boost::shared_ptr<INotePageController> controller = Controller();
    if (!controller)
        return E_FAIL;
    const HRESULT answer = controller->DropOnTable(table, point, dropped, &cells, pointer, from, fromCell);
    if (answer != S_OK)
        return answer;
    for (auto& entry : m_cellDrags) {
        CellDrag& drag = entry.second;
        if (entry.first == pointer || drag.ContentIsOut() || drag.cells.GetCount() != 1 ||
            !SameObject(drag.source, table))
            continue;
        for (size_t i = 0; i < cells.GetCount(); ++i)
            if (cells[i] == drag.cells[0])
                drag.where = CellDrag::Content::PutOut;
    }
    return answer;
}

bool CTableLayer::DropFollows(POINTER_ID pointer) const
{
    boost::shared_ptr<CDragDropLayer> dragDrop = m_host ? m_host->DragDropLayer() : nullptr;
    if (!dragDrop)
        return false;
    const DraggingInfo& info = dragDrop->GetDragContext(pointer);
    return !info.ids.IsEmpty() && !info.leftPage;
}

void CTableLayer::ForgetDraggedSourceCell(CellDrag& drag)
{
    drag.cells.RemoveAll();
    if (boost::shared_ptr<INotePageSelection> all = AllUsers())
        all->RemoveSelection(IdOf(ObjectOf(drag.source)), SELECTION_ID(-1));
}

void CTableLayer::MoveOutOfCell(CellDrag* drag, DraggingInfo const& info, bool copying, POINTER_ID pointer)
{
    const bool moving = drag && drag->source && !copying && drag->cells.GetCount() == 1;
    const int cell = moving ? drag->cells[0] : -1;
    CComPtr<IAnnotation4Table> source = moving ? drag->source : nullptr;
    const bool emptied = moving && EmptyDraggedSourceCell(*drag, pointer);
    // What the cell has back if the page refuses the content its place:
    // what this drag took out of it, not what another drop put out.
    const ANNOTATION_ID contentId = emptied && drag->where == CellDrag::Content::TakenOut ? drag->content : -1;
    if (emptied)
        ForgetDraggedSourceCell(*drag);
    boost::shared_ptr<INotePageController> controller = Controller();
    // A cell the page keeps as it is (told) keeps its content, and its
    // stand-in stays off the page; a copy comes on weighed as any object.
    if (!info.standsIn || !controller || !(emptied || copying))
        return;
    for (size_t i = 0; i < info.ids.GetCount(); ++i) {
        if (SUCCEEDED(controller->AddToForeground(info.ids[i], 0xFFFFFFFFu, nullptr, pointer)) || !emptied)
            continue;
        // The content's room is its stand-in's: only a page that changed
        // meanwhile refuses it (told), and the cell has its content back.
        if (contentId != -1)
            static_cast<void>(controller->ReplaceTableContent(IdOf(ObjectOf(source)), contentId, cell, true, pointer));
        return;
    }
}

IAnnotation4Table* CTableLayer::CellTheDropMoves(const CellDrag* drag, bool copying, int& cell)
{
    cell = -1;
    if (!drag || !drag->source || copying || drag->cells.GetCount() != 1 || !drag->StillHoldsContent())
        return nullptr;
    // The cell the drag took, whatever is selected since: the release
    // unselects the source table's cells before the drop comes.
    cell = drag->cells[0];
    return drag->source;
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
    // The pointer's own drag of cells, if it drags any: another pointer's
    // drop is none of its cells'.
    CellDrag* drag = DragOf(pointer);
    if (!m_pDropDestination) {
        MoveOutOfCell(drag, info, copying, pointer);
        m_cellDrags.erase(pointer);
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
    }

    IFoliosetDocument* document = Document();
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    CComPtr<IAnnotation4List> group = CreateCollectionObject(folder);
    CComPtr<IAnnotation4Table> table = TableOf(m_pDropDestination);
    // Several cells travel as a table: other objects the pointer drops on
    // the table meanwhile go into its cell as any others, and the cells
    // travel on.
    const bool draggedTable = AnyTable(info.annotations);
    const bool cellsTravelOn = drag && drag->multi && !draggedTable;
    const bool ontoSource = drag && !cellsTravelOn && drag->multi && SameObject(table, drag->source) && draggedTable;
    // No table goes into a table.
    if (!ontoSource && draggedTable)
        return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
    // The cell holds another content now than the drag took (an edit of it
    // committed meanwhile), or an edit of it is still open: nothing is
    // dropped, and the cell keeps it.
    if (!ontoSource && !cellsTravelOn && DropMovesNothing(drag, copying)) {
        action = DRAGANDDROPACTION_NONE;
        m_cellDrags.erase(pointer);
        SetDropDestination(nullptr);
        return S_OK;
    }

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
            // Where it was dragged to; the tables the drop changes repaint
            // themselves. The rest of the page stays as it is shown.
            if (object)
                FireRefresh(object->get_RedrawRect(true, RawZoom()));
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
    IAnnotation4Table* from = ontoSource || cellsTravelOn ? nullptr : CellTheDropMoves(drag, copying, fromCell);
    HRESULT answer = S_OK;
    if (controller && !dropped.IsEmpty())
        answer = DropIntoCells(table, point, dropped, cells, pointer, from, fromCell);
    // A refused drop leaves both cells, and the selection, as they were.
    if (answer == S_OK && from) {
        drag->where = CellDrag::Content::TakenOut;
        if (!SameObject(from, table))
            ForgetDraggedSourceCell(*drag);
    } else if (SUCCEEDED(answer) && !from && drag && !cellsTravelOn && SameObject(table, drag->source)) {
        ReplaceSelectedContentInTable(table, pointer);
    }

    boost::shared_ptr<INotePageSelection> all = AllUsers();
    if (all && SUCCEEDED(answer))
        all->SetTableSelection(table, cells);
    action = DRAGANDDROPACTION_TAKEN;
    if (!cellsTravelOn)
        m_cellDrags.erase(pointer);
    SetDropDestination(nullptr);
    return S_OK;
}

// --- The end of a cell drag by contact ----------------------------------------------

void CTableLayer::EndCellDrag(Contact const& contact, CellDrag& drag)
{
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> under = HitTest(PointF(contact.x, contact.y), HIT_TABLE_PARTS, hit);
    const bool multi =
        drag.multi || (under && under->GetAnnotationType() == ANNOTATION_TABLE && SameObject(under, drag.source));

    // The cells the drag took, not the selection for all users: another
    // pointer may have selected other cells since.
    const CAtlArray<int>& cells = drag.cells;
    const bool backOntoSource = SameObject(m_pDropDestination, drag.source) && !multi;
    const bool outOfPage = !under && !m_pDropDestination && m_bIsDragInPage;
    // Only while the drop that puts the content down follows: a drag handed
    // to the system drag would take it out of the lesson. A refusal is told,
    // and the cell keeps what it holds.
    if (cells.GetCount() == 1 && (backOntoSource || outOfPage) && drag.source &&
        (contact.flags & CONTACT_COPY_FLAG) == 0 && m_host && m_host->GetDropOnSelf() &&
        DropFollows(contact.pointerId))
        static_cast<void>(EmptyDraggedSourceCell(drag, contact.pointerId));
    if (drag.source) {
        drag.source->HideDropFeedback();
        drag.source->UnselectAll();
        if (boost::shared_ptr<INotePageSelection> all = AllUsers())
            all->ResetTableSection();
    }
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
    // Cells handed to the system that come back onto their own table.
    if (CellDrag* drag = flag ? DragFrom(table, pointer) : nullptr) {
        ReplaceSelectedContentInTable(table, pointer);
        drag->multi = true;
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
    const HRESULT answer = DropIntoCells(table, PointF(float(point.x), float(point.y)), dropped, cells, pointer);
    boost::shared_ptr<INotePageSelection> all = AllUsers();
    if (all && SUCCEEDED(answer))
        all->SetTableSelection(table, cells);
    SetDropDestination(nullptr);
    return S_OK;
}
