/*
 * Turns contacts on table parts into cell selections, separator moves, cell drags and link taps. A
 * contact down hit-tests the page and sets up a selecting table, a separator table or an armed
 * press on selected cells; moves and the release follow whichever is set. S_OK keeps a contact
 * here, E_FAIL passes it on. Cell drags are kept per pointer in m_cellDrags, while selecting and
 * separator moves use single members shared by all pointers, so moves and releases first ask
 * whether their contact drags cells. The drag-and-drop layer carries the dragged copy.
 */
#include "TableLayer.h"

#include <algorithm>
#include <cmath>

#include <QtCore/qnamespace.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "DragDropLayer.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPlatformServices.h"
#include "ITempFileManager.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "MathUtilities.h"
#include "OrvelGeometry.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "TableLayerSupport.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

using namespace TableLayerSupport;

bool CTableLayer::m_bIsDragInPage = false;

CTableLayer::CTableLayer(boost::shared_ptr<IToolManager> const& tools, IWhiteboardPageLayerHost* host,
                         boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CTableLayer", host, next), m_pToolManager(tools), m_bCellDragPending(false)
{
}

CTableLayer::~CTableLayer()
{
    m_pSeparatorTable.Release();
    m_pSelectingTable.Release();
    m_pDropDestination.Release();
    m_cellDrags.clear();
    m_mapCellDragArmed.RemoveAll();
    m_mapPressedTable.RemoveAll();
    m_mapPressPoint.RemoveAll();
}

// --- Services of the host ------------------------------------------------------------

IFoliosetDocument* CTableLayer::Document() const
{
    // The raw pointer does not keep the document alive: callers rely on the host's hold on it and
    // should not store it.
    return m_host ? m_host->GetDocument().get() : nullptr;
}

boost::shared_ptr<INotePageModel> CTableLayer::Model() const
{
    return m_host ? m_host->GetNotePageModel() : boost::shared_ptr<INotePageModel>();
}

boost::shared_ptr<INotePageController> CTableLayer::Controller() const
{
    return m_host ? m_host->GetNotePageController() : boost::shared_ptr<INotePageController>();
}

boost::shared_ptr<INotePageSelection> CTableLayer::AllUsers() const
{
    return m_host ? m_host->GetAllUsersSelPtr() : boost::shared_ptr<INotePageSelection>();
}

CFoliosetNotifier* CTableLayer::Notifier() const
{
    IFoliosetDocument* document = Document();
    return document ? document->GetNotifier() : nullptr;
}

PAGE_ID CTableLayer::PageId() const
{
    boost::shared_ptr<INotePageModel> model = Model();
    return model ? model->GetUniquePageID() : PAGE_ID();
}

float CTableLayer::RawZoom() const
{
    // Without a host the zoom reads as 1, so callers that divide by it still get a usable value.
    return m_host ? m_host->GetRawZoom() : 1.0f;
}

CComPtr<IAnnotation4Base> CTableLayer::HitTest(PointF point, unsigned long long flags, unsigned long long& hit,
                                               const CAtlArray<ANNOTATION_ID>* exclude) const
{
    hit = HITTEST_NOTHING;
    boost::shared_ptr<INotePageModel> model = Model();
    if (!model)
        return CComPtr<IAnnotation4Base>();
    HITTEST code;
    CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByPoint(point, RawZoom(), flags, &code, exclude);
    // The code counts only together with an object; a miss reads as nothing, whatever the model
    // left in it.
    hit = object ? code.Bits() : HITTEST_NOTHING;
    return object;
}

void CTableLayer::FireRefresh(const CRect& area)
{
    // Without a host or a document there is no notifier, and the request is dropped.
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->RefreshScreen(PageId(), area);
}

void CTableLayer::FirePageInvalidated(CRect* area)
{
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->PageRectInvalidated(PageId(), area);
}

// --- Geometry -------------------------------------------------------------------------

RectF CTableLayer::GetTableSelectionRect() const
{
    // A sweep may run in any direction, so the corners are sorted: from (50, 40) to (20, 60) the
    // result starts at (20, 40) and is 30 wide and 20 high.
    return RectF(std::min(m_ptStart.X, m_ptCurrent.X), std::min(m_ptStart.Y, m_ptCurrent.Y),
                 std::fabs(m_ptCurrent.X - m_ptStart.X), std::fabs(m_ptCurrent.Y - m_ptStart.Y));
}

PointF CTableLayer::ConstrainToLimits(PointF point) const
{
    // The limits are those GetSeperatorLimits gave at the press, so this is meaningful only during
    // a separator move.
    return COrvelGeometry::ConstrainPointToLineSegment(point, m_ptLimitStart, m_ptLimitEnd);
}

// The result points into m_cellDrags. It stays valid while other entries come and go, as std::map
// does not move its elements, but not after its own entry is erased.
CTableLayer::CellDrag* CTableLayer::DragOf(POINTER_ID pointer)
{
    auto found = m_cellDrags.find(pointer);
    return found != m_cellDrags.end() ? &found->second : nullptr;
}

const CTableLayer::CellDrag* CTableLayer::DragOf(POINTER_ID pointer) const
{
    auto found = m_cellDrags.find(pointer);
    return found != m_cellDrags.end() ? &found->second : nullptr;
}

// The pointer's own drag is preferred, so that two pointers dragging from one table each get their
// own entry. Failing that, another pointer's drag from the same table is returned, the first in
// the map's order.
CTableLayer::CellDrag* CTableLayer::DragFrom(IAnnotation4Table* table, POINTER_ID pointer)
{
    CellDrag* own = DragOf(pointer);
    if (own && SameObject(own->source, table))
        return own;
    for (auto& entry : m_cellDrags)
        if (SameObject(entry.second.source, table))
            return &entry.second;
    return nullptr;
}

IAnnotation4Table* CTableLayer::GetDragSourceTable(POINTER_ID pointer) const
{
    const CellDrag* drag = DragOf(pointer);
    return drag ? drag->source.p : nullptr;
}

bool CTableLayer::IsMultiCellDrag(POINTER_ID pointer) const
{
    const CellDrag* drag = DragOf(pointer);
    return drag && drag->multi;
}

const CAtlArray<int>& CTableLayer::GetDraggedCells(POINTER_ID pointer) const
{
    // The result is a reference, so a static empty array stands in where there is no drag. A
    // reference to a drag's cells must not be kept past the drag's entry.
    static const CAtlArray<int> none;
    const CellDrag* drag = DragOf(pointer);
    return drag ? drag->cells : none;
}

bool CTableLayer::IsCellDragContact(POINTER_ID pointer) const
{
    // An entry outlives its contact: after the release it is still found, for the drop, but is no
    // longer live.
    const CellDrag* drag = DragOf(pointer);
    return drag && drag->live;
}

bool CTableLayer::HasPressedTable(POINTER_ID pointer) const
{
    CComPtr<IAnnotation4Table> table;
    return m_mapPressedTable.Lookup(pointer, table) && table;
}

bool CTableLayer::IsCellDragArmed(POINTER_ID pointer) const
{
    bool armed = false;
    return m_mapCellDragArmed.Lookup(pointer, armed) && armed;
}

// Forgets the pointer's press but leaves m_cellDrags alone, so a drag already under way keeps its
// source and cells.
void CTableLayer::ClearDragMapsForPointer(POINTER_ID pointer)
{
    m_mapCellDragArmed.RemoveKey(pointer);
    m_mapPressedTable.RemoveKey(pointer);
    m_mapPressPoint.RemoveKey(pointer);
}

void CTableLayer::AddMathControllerIfRequired(IAnnotation4Base*)
{
}

// --- Calls that end here -------------------------------------------------------------

HRESULT CTableLayer::OnLButtonDown(POINTER_ID, const Context&, unsigned, PointF, CURSORACTION&)
{
    return S_OK;
}

HRESULT CTableLayer::OnMouseMove(POINTER_ID, const Context&, unsigned, PointF)
{
    return S_OK;
}

HRESULT CTableLayer::OnLButtonUp(POINTER_ID, const Context&, unsigned, PointF)
{
    return S_OK;
}

void CTableLayer::OnCurrentToolChanged(TOOL, POINTER_ID)
{
    // A link tap armed before the change of tool must not be completed after it.
    m_CellLinkSetting.Clean();
}

// --- Contact down ---------------------------------------------------------------------

HRESULT CTableLayer::OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts)
{
    // A list handled while another goes through keeps its own.
    std::set<POINTER_ID> outer;
    outer.swap(m_liftedNow);
    // The lifted pointers are gathered before the list is handed on, so that a press handled early
    // already knows of a release further down. With pointer 2 down listed ahead of pointer 1 up,
    // pointer 1's cells are still kept for its drop.
    for (int i = 0; i < contacts.GetCount(); ++i)
        if (contacts.GetAt(i).state == WhiteboardPage::ContactUp)
            m_liftedNow.insert(contacts.GetAt(i).pointerId);
    const HRESULT result = CPageLayer::OnMultiPointContact(context, contacts);
    m_liftedNow.swap(outer);
    return result;
}

// Clears out stale drags first, then the pointer's old press, and only then acts on what was hit.
// The order matters: the checks for another pointer's drag further down must not meet entries
// whose drag is over.
HRESULT CTableLayer::OnSingleContactDown(const Context&, Contact const& contact)
{
    const POINTER_ID pointer = contact.pointerId;
    const PointF point(contact.x, contact.y);
    // The pointer's own drag of cells is over, and so is every drag whose
    // contact is up (gone off the page or called off, no drop came). Another
    // pointer's contact still dragging cells keeps them, and where they would
    // land; so does one lifted in this same list, whose drop is still to come.
    bool othersDrag = false;
    for (auto entry = m_cellDrags.begin(); entry != m_cellDrags.end();) {
        const bool dropToCome = m_liftedNow.count(entry->first) != 0;
        if (entry->first == pointer || (!entry->second.live && !dropToCome)) {
            // Erase returns the next entry, so the loop advances only in the other branch.
            entry = m_cellDrags.erase(entry);
        } else {
            othersDrag = true;
            ++entry;
        }
    }
    // The destination is one member for all pointers, so it may go only when no remaining drag
    // could land there.
    if (!othersDrag)
        m_pDropDestination.Release();
    ClearDragMapsForPointer(pointer);

    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> object = HitTest(point, HIT_TABLE_PARTS, hit);
    // Locked tables are left to the later layers, which treat them as one object.
    if (object && IsLocked(object))
        return E_FAIL;
    // A drag needs both this flag, shared by all pointers, and the pointer's own armed entry. A
    // new press therefore also calls off a drag that another pointer has armed but not begun.
    m_bCellDragPending = false;
    CComPtr<IAnnotation4Table> table = TableOf(object);

    if (hit == HIT_SELECTED_CELL && table) {
        // Noted before the checks below, because the release needs it even when no drag may start:
        // a press that never moves is a tap.
        m_mapPressedTable.SetAt(pointer, table);
        m_mapPressPoint.SetAt(pointer, point);
        // This clone only tests whether the selection can travel; the first move makes a fresh one
        // for the drag itself.
        CComPtr<IAnnotation4Base> clone = CloneSelection(table);
        // Cells that are not one block cannot travel as one table.
        if (IsScatteredClone(clone))
            return S_OK;
        // When every cell of a larger table is selected, the cells are not dragged out, and the
        // press falls through to E_FAIL. A table of one cell is exempt, as its only cell is by
        // nature all of it.
        const bool mayDrag = !(table->IsAllCellSelected() && table->GetCellCount() > 1);
        // With no usable selection, or a press beside it, the cell under the pointer becomes the
        // sole selection. The table and the shared selection are set alike, and the clone is taken
        // again to match. If no cell is found, the index stays -1 and the selection is left alone.
        if (!clone || !table->IsPointOnSelection(point)) {
            int cell = -1;
            table->GetCellFromPoint(point, &cell);
            if (cell >= 0) {
                CAtlArray<int> cells;
                cells.Add(cell);
                table->SelectCells(cells);
                if (boost::shared_ptr<INotePageSelection> all = AllUsers())
                    all->SetTableSelection(table, cells);
                clone = CloneSelection(table);
            }
        }
        // What another pointer drags out of these cells is that pointer's
        // to move: the press is taken, and nothing more.
        if (clone && mayDrag && SelectionDraggedByAnother(table, pointer))
            return S_OK;
        if (clone && mayDrag) {
            m_mapCellDragArmed.SetAt(pointer, true);
            m_bCellDragPending = true;
            return S_OK;
        }
    } else if ((hit == HIT_HORIZONTAL_SEPARATOR || hit == HIT_VERTICAL_SEPARATOR || hit == HIT_CELL) && table) {
        // Both points start equal, so the swept rectangle begins empty and the separator line
        // begins with no offset.
        m_ptStart = point;
        m_ptCurrent = point;
        if (hit == HIT_CELL) {
            m_pSelectingTable = table;
            // The pressed cell is selected at once, without waiting for a move.
            SelectInTable(point);
        } else {
            m_CellLinkSetting.Clean();
            m_pSeparatorTable = table;
            // Two lines come back: the separator itself, for painting, and the stretch along which
            // the pointer may carry it.
            table->GetSeperatorLimits(point, m_ptSeparatorStart, m_ptSeparatorEnd, m_ptLimitStart, m_ptLimitEnd);
        }
        return S_OK;
    }
    // A press this layer does not take also ends a half-made link gesture.
    m_CellLinkSetting.Clean();
    return E_FAIL;
}

// Extends the sweep to the point and makes the cells it covers the selection. The old and the new
// rectangle are both refreshed, since a shrinking sweep must also wipe what it no longer covers.
// Returns false without a table or when the cells cannot be found; the current point has moved on
// even then.
bool CTableLayer::SelectInTable(PointF point)
{
    const RectF before = GetTableSelectionRect();
    m_ptCurrent = point;
    const RectF after = GetTableSelectionRect();
    const CRect oldArea = Truncated(before);
    const CRect newArea = Truncated(after);
    FireRefresh(oldArea);
    FireRefresh(newArea);
    CRect both;
    both.UnionRect(&oldArea, &newArea);
    FirePageInvalidated(&both);

    CAtlArray<int> cells;
    if (!m_pSelectingTable || FAILED(m_pSelectingTable->GetCells(m_ptStart, m_ptCurrent, cells)))
        return false;
    // The table and the shared selection must hold the same cells, because key handling and the
    // start of a drag read the shared one.
    m_pSelectingTable->SelectCells(cells);
    if (boost::shared_ptr<INotePageSelection> all = AllUsers())
        all->SetTableSelection(m_pSelectingTable, cells);
    FireRefresh(WHOLE_PAGE);
    return true;
}

// --- Contact move ---------------------------------------------------------------------

HRESULT CTableLayer::OnSingleContactMove(const Context& context, Contact const& contact)
{
    // The first move of an armed press starts the cell drag. After that, the move either extends a
    // sweep, shifts a separator, or returns E_FAIL, so that it goes on and carries the dragged
    // copy.
    const POINTER_ID pointer = contact.pointerId;
    const PointF point(contact.x, contact.y);
    CComPtr<IAnnotation4Table> pressed;
    m_mapPressedTable.Lookup(pointer, pressed);

    if (IsCellDragArmed(pointer) && pressed && m_bCellDragPending) {
        IFoliosetDocument* document = Document();
        CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
        // The record is opened before the drag so that it can span everything up to the drop. Only
        // when this call opened it does the code below see to its end: the drag-and-drop layer
        // finishes it on the drop, or it is finished here if no drag comes about.
        const int status = undo ? undo->StartCommand(UNDO_DRAGANDDROP, pointer, 1, CAtlString()) : -1;
        boost::shared_ptr<CDragDropLayer> dragDrop = m_host ? m_host->DragDropLayer() : nullptr;
        if (status == UNDO_OPENED_RECORD) {
            if (dragDrop)
                dragDrop->SetFinishUndoOnDrop(true, pointer);
        }
        // A press armed before another pointer took these cells up starts no drag.
        CComPtr<IAnnotation4Base> clone =
            SelectionDraggedByAnother(pressed, pointer) ? CComPtr<IAnnotation4Base>() : CloneSelection(pressed);
        if (!clone) {
            // No drag will end the record that was opened for it.
            if (status == UNDO_OPENED_RECORD && undo) {
                // The request to finish on drop is withdrawn first, so that a later drop by this
                // pointer does not finish a record already closed here.
                if (dragDrop)
                    dragDrop->SetFinishUndoOnDrop(false, pointer);
                undo->FinishCommand(status, pointer);
            }
            m_mapPressedTable.RemoveKey(pointer);
            return E_FAIL;
        }
        CellDrag& drag = m_cellDrags[pointer];
        // The pointer's entry may be left from an earlier drag; assigning a fresh one resets every
        // field before it is filled.
        drag = CellDrag();
        drag.source = pressed;
        drag.live = true;
        // The cells are copied into the drag, so later changes of the shared selection do not
        // change what it carries.
        if (boost::shared_ptr<INotePageSelection> all = AllUsers())
            all->GetTableSelection(&drag.cells);
        drag.NoteContent();
        CComPtr<IAnnotation4Base> copy =
            CAnnotationManipulator::CloneAnnotation(clone, document ? document->GetTempFileManager() : nullptr);
        CAnnotationArray objects;
        if (copy)
            objects.Add(copy);
        // The drag picks the copy up where the press was; this move, passed
        // on below, carries it on: the way to it is the drag's too.
        PointF pressPoint = point;
        // Lookup leaves the value untouched on a miss, so without a noted press the drag starts at
        // the current point.
        m_mapPressPoint.Lookup(pointer, pressPoint);
        const Contact atPress = CDragDropLayer::AtPress(contact, pressPoint);
        // A single cell's content moves: its copy stands for it until the
        // drop and takes no room of its own. Several cells, or a copy,
        // travel as a copy the page makes room for.
        const bool moves = drag.cells.GetCount() == 1 && (contact.flags & CONTACT_COPY_FLAG) == 0;
        // One cell without the copy flag goes the first way; two cells, or one with the flag, go
        // the second. Without a drag-and-drop layer no drop can end the undo record, so it is
        // finished at once.
        if (dragDrop && moves)
            dragDrop->StartDragWithStandIns(context, atPress, objects);
        else if (dragDrop)
            dragDrop->StartDragWithNewAnnotations(context, atPress, objects);
        else if (status == UNDO_OPENED_RECORD && undo)
            undo->FinishCommand(status, pointer);
        drag.multi = drag.cells.GetCount() > 1;
        // Cleared so that the next move carries this drag instead of starting another; the
        // pointer's armed entry remains set.
        m_bCellDragPending = false;
    }

    // Another pointer's cell selection or separator takes none of the
    // dragging contact's moves: they carry its cells.
    const bool dragsCells = IsCellDragContact(pointer);
    if (m_pSelectingTable && !dragsCells) {
        m_bCellDragPending = false;
        SelectInTable(point);
        return S_OK;
    }
    if (m_pSeparatorTable && !dragsCells) {
        // Only the painted line follows the pointer here. The table itself changes on the release,
        // in one step.
        m_ptCurrent = ConstrainToLimits(point);
        FireRefresh(WHOLE_PAGE);
        FirePageInvalidated(nullptr);
        return S_OK;
    }
    // The contact has moved, so its release is no tap: without this entry OnSingleContactUp
    // neither handles a link nor toggles the table.
    m_mapPressedTable.RemoveKey(pointer);
    return E_FAIL;
}

// --- Contact up -----------------------------------------------------------------------

HRESULT CTableLayer::OnSingleContactUp(const Context&, Contact const& contact)
{
    // Finishes whichever state the press set up. A sweep or separator move ends here with S_OK;
    // anything else returns E_FAIL, so that the release goes on and the drop can follow.
    const PointF point(contact.x, contact.y);
    const POINTER_ID pointer = contact.pointerId;
    // The dragging contact's release drops its cells, whatever another
    // pointer selects or moves meanwhile.
    const bool dragsCells = IsCellDragContact(pointer);
    if (m_pSelectingTable && !dragsCells) {
        SelectInTable(point);
        FireRefresh(WHOLE_PAGE);
        FirePageInvalidated(nullptr);
        // Cleaned before the tap is handled, so a tap that newly selects a cell counts as the
        // first and only arms the link. A second tap then hits a selected cell and comes through
        // the pressed-table branch below, which does not clean.
        m_CellLinkSetting.Clean();
        // A reference of its own holds the table until the tap is handled, independent of the
        // member.
        CComPtr<IAnnotation4Table> table = m_pSelectingTable;
        if (table->GetSelCount() == 1)
            HandleCellLinkAtPoint(table);
        m_pSelectingTable.Release();
        return S_OK;
    }
    if (m_pSeparatorTable && !dragsCells) {
        m_CellLinkSetting.Clean();
        IFoliosetDocument* document = Document();
        CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
        // Start and finish enclose the controller's call, so the whole move falls into one undo
        // record.
        const int status = undo ? undo->StartCommand(UNDO_MOVESEPERATOR, POINTER_ID(-1), 1, CAtlString()) : -1;
        // The release point is constrained like the moves were, so the separator ends where the
        // painted line showed it.
        if (boost::shared_ptr<INotePageController> controller = Controller())
            controller->MoveTableSeperator(m_pSeparatorTable, m_ptStart, ConstrainToLimits(point));
        m_pSeparatorTable.Release();
        FireRefresh(WHOLE_PAGE);
        FirePageInvalidated(nullptr);
        if (undo)
            undo->FinishCommand(status, POINTER_ID(-1));
        return S_OK;
    }

    CComPtr<IAnnotation4Table> pressed;
    if (m_mapPressedTable.Lookup(pointer, pressed) && pressed) {
        // The link gesture belongs to a single cell; with several selected, a tap sets off no
        // link.
        if (pressed->GetSelCount() == 1)
            HandleCellLinkAtPoint(pressed);
        // The press never became a drag: a tap toggles the table in the
        // pointer's own selection.
        CComPtr<IAnnotation4Base> object = ObjectOf(pressed);
        const ANNOTATION_ID id = IdOf(object);
        if (boost::shared_ptr<INotePageSelection> own = m_host ? m_host->GetSelPtr(pointer) : nullptr) {
            if (own->IsSelected(id))
                own->RemoveSelection(id, SELECTION_ID(-1));
            else
                own->AddSelection(object, SELECTION_ID(-1));
        }
        m_mapPressedTable.RemoveKey(pointer);
    }
    // Only the dragging contact's own release ends its cell drag. Its drop
    // follows within this release, if one comes at all (a drag gone off the
    // page or called off brings none): from here the cells are no longer a
    // contact's, so the next press of any pointer forgets them.
    if (CellDrag* drag = DragOf(pointer); drag && drag->live) {
        // The drag is still live while it is being ended. Its entry is kept afterwards, because
        // the drop needs the source and cells.
        EndCellDrag(contact, *drag);
        drag->live = false;
    }
    return E_FAIL;
}

// --- Cell links -----------------------------------------------------------------------

void CTableLayer::HandleCellLinkAtPoint(CComPtr<IAnnotation4Table>& table)
{
    // The first tap arms the table and cell; a further tap on the same cell opens its link or
    // plays its sound.
    if (!table)
        return;
    CAtlArray<int> cells;
    if (!m_CellLinkSetting.IsValid()) {
        m_CellLinkSetting.m_tableId = IdOf(ObjectOf(table));
        // An id of -1 leaves the setting invalid, and so does an empty selection below, where the
        // cell stays -1. The next tap then tries to arm again.
        if (m_CellLinkSetting.m_tableId == -1)
            return;
        table->GetAllSelectCellsIndex(cells);
        if (cells.IsEmpty())
            return;
        // Clean left the count at 0, so arming makes it 1, the odd value that selects the link on
        // the next tap.
        ++m_CellLinkSetting.m_clicks;
        m_CellLinkSetting.m_cell = cells[0];
        return;
    }
    table->GetAllSelectCellsIndex(cells);
    // A tap on another table or cell only disarms. It does not arm the new cell, which takes one
    // more tap.
    if (IdOf(ObjectOf(table)) != m_CellLinkSetting.m_tableId || cells.IsEmpty() ||
        cells[0] != m_CellLinkSetting.m_cell) {
        m_CellLinkSetting.Clean();
        return;
    }
    CAtlString link;
    CAtlString file;
    ANNOTATION_ID id = -1;
    if (FAILED(table->QueryCellLink(m_CellLinkSetting.m_cell, link, file, id)) || !m_host)
        return;
    if (!link.IsEmpty() && !file.IsEmpty()) {
        // Link and sound take turns, the link first.
        if (m_CellLinkSetting.m_clicks % 2 == 1)
            m_host->ActivateHyperlink(link);
        else
            PlayCellSound(id, file);
        ++m_CellLinkSetting.m_clicks;
    } else if (!link.IsEmpty()) {
        m_host->ActivateHyperlink(link);
    } else if (!file.IsEmpty()) {
        PlayCellSound(id, file);
    }
}

// The cell names its sound by the file's full path; the view plays only
// files of the document's working folder.
void CTableLayer::PlayCellSound(ANNOTATION_ID id, const CAtlString& file)
{
    if (m_host)
        m_host->OnSoundClicked(id, COrvelFilePath(file));
}

// --- Keys, cursor, gestures -----------------------------------------------------------

HRESULT CTableLayer::OnKeyUp(unsigned key, unsigned flags)
{
    boost::shared_ptr<INotePageSelection> all = AllUsers();
    CAtlArray<int> cells;
    CComPtr<IAnnotation4Table> table = all ? all->GetTableSelection(&cells) : CComPtr<IAnnotation4Table>();
    // The keys move a cell selection, so without one they belong to the next layers.
    if (!table || cells.IsEmpty())
        return CPageLayer::OnKeyUp(key, flags);

    bool moved = false;
    switch (key) {
    // Tab walks forward and Shift with Tab back, as the right and left arrows do; Return acts like
    // the down arrow.
    case Qt::Key_Tab:
        moved = (flags & KEY_FLAG_SHIFT) ? table->MovePrev() : table->MoveNext();
        break;
    case Qt::Key_Return:
    case Qt::Key_Down:
        moved = table->MoveDown();
        break;
    case Qt::Key_Left:
        moved = table->MovePrev();
        break;
    case Qt::Key_Up:
        moved = table->MoveUp();
        break;
    case Qt::Key_Right:
        moved = table->MoveNext();
        break;
    default:
        return CPageLayer::OnKeyUp(key, flags);
    }
    if (moved) {
        all->ResetTableSection();
        RectF raw;
        if (CComPtr<IAnnotation4Base> object = ObjectOf(table))
            object->get_RawPosition(&raw);
        // The edges are rounded, not the size: x 10.4 with width 5.4 ends at 15.8, so the right
        // edge is 16, where rounding the width alone would give 15.
        FireRefresh(CRect(CMathUtilities::Round(raw.X), CMathUtilities::Round(raw.Y),
                          CMathUtilities::Round(raw.X + raw.Width), CMathUtilities::Round(raw.Y + raw.Height)));
    }
    // The key is taken even when the table could not move the selection, so an arrow at the
    // table's edge does not act elsewhere.
    return S_OK;
}

HRESULT CTableLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                               tagPOINT point)
{
    // A tool with a cursor of its own takes precedence over the table's cursors.
    if (m_pToolManager && m_pToolManager->GetCursorTool() != TOOL(0))
        return CPageLayer::SetCursor(pointer, services, point);
    unsigned long long hit = HITTEST_NOTHING;
    CComPtr<IAnnotation4Base> object = HitTest(PointF(float(point.x), float(point.y)), HIT_TABLE_PARTS, hit);
    if (!IsTableKind(object))
        return CPageLayer::SetCursor(pointer, services, point);
    int cursor = -1;
    // The move cursor over selected cells shows that they can be dragged; during a sweep the arrow
    // stays, as the cells under the pointer are only being selected. A hit not listed keeps -1 and
    // leaves the cursor as it is.
    if (hit == HIT_VERTICAL_SEPARATOR)
        cursor = CURSOR_VERTICAL_SEPARATOR;
    else if (hit == HIT_HORIZONTAL_SEPARATOR)
        cursor = CURSOR_HORIZONTAL_SEPARATOR;
    else if (hit == HIT_CELL || hit == HITTEST_BODY)
        cursor = CURSOR_ARROW;
    else if (hit == HIT_SELECTED_CELL)
        cursor = m_pSelectingTable ? CURSOR_ARROW : CURSOR_MOVE;
    if (cursor >= 0 && services)
        services->SetCursor(PFCURSOR(cursor));
    return S_OK;
}

bool CTableLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    unsigned long long hit = HITTEST_NOTHING;
    // Only the hit code matters here; the returned object is dropped.
    HitTest(PointF(contact.x, contact.y), HIT_TABLE_PARTS, hit);
    // Separators refuse the gesture, which would compete with the drag that moves them.
    if (hit == HIT_HORIZONTAL_SEPARATOR || hit == HIT_VERTICAL_SEPARATOR)
        return false;
    return CPageLayer::WantGesture(contact, pointer);
}

// --- Painting ---------------------------------------------------------------------------

void CTableLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    // The base class paints first, so the separator line or the swept area lies on top.
    CPageLayer::RefreshBackingStore(context, rect);
    if (!context)
        return;
    if (m_pSeparatorTable) {
        // The line found at the press is shifted by the pointer's travel: a separator at x 100,
        // pressed at 102 and dragged to 112, is drawn at 110. The table's real separator stays put
        // meanwhile.
        const float dx = m_ptCurrent.X - m_ptStart.X;
        const float dy = m_ptCurrent.Y - m_ptStart.Y;
        SDPen pen(Color(0xFFFF0000u), 4.0f);
        context->DrawLine(&pen, PointF(m_ptSeparatorStart.X + dx, m_ptSeparatorStart.Y + dy),
                          PointF(m_ptSeparatorEnd.X + dx, m_ptSeparatorEnd.Y + dy));
    } else if (m_pSelectingTable) {
        const RectF area = GetTableSelectionRect();
        const float zoom = RawZoom();
        // One screen pixel in page units, 0.5 at zoom 2, so the outline looks equally thin at any
        // zoom. A zoom of 0 or less falls back to 1 to avoid the division.
        const float unit = zoom > 0.0f ? 1.0f / zoom : 1.0f;
        SDSolidBrush fill(Color(0x1900FF00u));
        context->FillRectangle(&fill, area);
        SDPen outline(Color(0xFF00FF00u), unit);
        context->DrawRectangle(&outline, RectF(area.X - unit, area.Y - unit, area.Width + unit, area.Height + unit));
    }
}
