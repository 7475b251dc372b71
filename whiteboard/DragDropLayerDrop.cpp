// The end of a drag: the release, putting the objects down, a taker's
// result, and the system drag a drag leaving the page turns into.
#include <boost/bind/bind.hpp>

#include "DragDropLayer.h"

#include "Alignment.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Parent.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

namespace {

const tagUNDOREDOTYPE kDragAndDropRecord = tagUNDOREDOTYPE(38);
// Statuses for a drag record: 5 means this call opened it and must close it. -1 means it belongs
// to someone else or there is no undo manager.
const int kOpenedRecord = 5;
const int kJoinedRecord = -1;
const unsigned kOnTopOfPage = 0xFFFFFFFFu;
// Page edges a dropped object keeps 10 units inside.
const float kLeftEdge = 10.0f;
const float kRightEdge = 790.0f;
const float kTopEdge = 10.0f;

} // namespace

// The record is tied to the selection set of the first dragged object when that set is not empty,
// otherwise it is opened without one. Without an undo manager the answer is the joined status, so
// the caller never takes itself for the opener. Each call needs a matching finish call with the
// status returned here.
int CDragDropLayer::OpenDragRecord(DraggingInfo& info, POINTER_ID pointer)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
    if (!undo)
        return kJoinedRecord;
    if (!info.ids.IsEmpty()) {
        CAtlArray<ANNOTATION_ID> set;
        m_host->GetSelSet(info.ids[0], set);
        if (!set.IsEmpty())
            return undo->StartCommand(kDragAndDropRecord, set, pointer, 0);
    }
    return undo->StartCommand(kDragAndDropRecord, pointer, 0, CAtlString());
}

void CDragDropLayer::FinishDragRecord(int status, POINTER_ID pointer)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    if (CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr)
        undo->FinishCommand(status, pointer);
}

// The mark is per pointer and setting it twice changes nothing. The pointer's next release, or the
// start of its system drag, takes it away.
void CDragDropLayer::SetFinishUndoOnDrop(bool finish, POINTER_ID pointer)
{
    if (finish)
        m_finishUndoOnDrop.insert(pointer);
    else
        m_finishUndoOnDrop.erase(pointer);
}

// The release closes the record when it opened it itself or when whoever
// opened it earlier left the closing to the pointer's release.
void CDragDropLayer::FinishReleaseRecord(int status, POINTER_ID pointer)
{
    // Erasing tests and clears the mark in one step, so it serves one release only. With the mark
    // set, a status of -1 is turned into 5 and the record closes; without it, -1 stays -1 and the
    // record is left to its opener.
    const bool leftToRelease = m_finishUndoOnDrop.erase(pointer) != 0;
    FinishDragRecord((leftToRelease || status == kOpenedRecord) ? kOpenedRecord : kJoinedRecord, pointer);
}

// --- The release --------------------------------------------------------------

HRESULT CDragDropLayer::OnSingleContactUp(const Context&, Contact const& contact)
{
    boost::shared_ptr<CPageLayer> top = m_host ? m_host->GetTopPageLayer() : nullptr;
    if (!top)
        return E_FAIL;
    const POINTER_ID pointer = contact.pointerId;
    DraggingInfo& info = GetDragContext(pointer);
    CleanUpMapsForPointerID(pointer);
    // OnDragLeave sets this flag once the drag has gone outside, and from then on the system drag
    // decides what happens to the objects. The test stands before OpenDragRecord, so this return
    // leaves no record to close.
    if (info.leftPage)
        return E_FAIL;

    const int status = OpenDragRecord(info, pointer);
    // A release with nothing dragged still goes through the record calls, because another layer
    // may have left its record for this pointer's release to close.
    if (info.ids.IsEmpty()) {
        FinishReleaseRecord(status, pointer);
        return E_FAIL;
    }

    if (info.guideAreaValid)
        FireRefresh(info.guideArea);
    // The objects get their normal look back before any layer is asked to take them, so neither a
    // target nor the page receives them in their drag transparency.
    RestoreDraggingAnnotationsTransparency(info);
    info.dragImage.reset();

    const CPoint point(int(contact.x), int(contact.y));
    // The chain must answer S_OK twice, first that a target lies under the pointer and then that
    // it took the drop. Any other answer puts the objects down on the page at the release point.
    if (top->OnAnnotationsDragOver(contact, info) != S_OK) {
        OnDropMoveMyAnnotations(point, info);
    } else {
        DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
        if (top->OnAnnotationsDragDropped(contact, info, action) != S_OK) {
            OnDropMoveMyAnnotations(point, info);
        } else {
            // FinishDragDrop reads the ids, the points and the moved flag, so the context may be
            // cleared only after it.
            FinishDragDrop(info, action, pointer);
            info.Clear();
            info.guidesActive = false;
            info.guideAreaValid = false;
            info.createdForDrag = false;
        }
    }
    FirePageChanged();
    FinishReleaseRecord(status, pointer);
    return S_OK;
}

// --- Putting the objects down ------------------------------------------------

void CDragDropLayer::ClampDropOffset(const RectF& r, float dx, float dy, float& ox, float& oy)
{
    // An object may hang over an edge but keeps a 10 unit strip inside. With X 700, width 100 and
    // dx 200 the left side would land at 900, so ox becomes 90 and it stops at 790. With X 50,
    // width 100 and dx -200, ox becomes -140 and the right side stops at 10. There is no limit
    // downwards.
    ox = dx;
    oy = dy;
    if (r.X + r.Width + dx < kLeftEdge)
        ox = kLeftEdge - (r.X + r.Width);
    else if (r.X + dx > kRightEdge)
        ox = kRightEdge - r.X;
    if (r.Y + r.Height + dy < kTopEdge)
        oy = kTopEdge - (r.Y + r.Height);
}

bool CDragDropLayer::OnDropMoveMyAnnotations(tagPOINT point)
{
    return OnDropMoveMyAnnotations(point, GetDragContext(0));
}

bool CDragDropLayer::OnDropMoveMyAnnotations(tagPOINT point, DraggingInfo& info)
{
    // False means there was nothing to drop. A missing model or controller below still gives true,
    // but leaves the context as it was.
    if (info.ids.IsEmpty())
        return false;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    if (!model || !controller)
        return true;

    // The objects go back to the start so that the controller records the
    // whole move once.
    info.reportEvents = false;
    dragToPoint(info, info.currentPoint, info.startPoint);

    // The group's corner goes to the pointer less the grab offset, and snapping may add a little.
    // With the pointer at x 300, a grab offset of 20, the group at 100 and a snap of 3, left is
    // 280 and dx is 183.
    const float w = info.groupRect.Width, h = info.groupRect.Height;
    const float left = point.x - info.grabOffset.X, top = point.y - info.grabOffset.Y;
    float sdx = 0.0f, sdy = 0.0f;
    SnapToAnnotations(info.partners, info.targets, false, true, true, true, info.guidesActive, left, top, left + w,
                      top + h, left + w / 2, top + h / 2, sdx, sdy, Snapping(), Guides(), Guides(), 400.0f,
                      PageCentreY());
    const float dx = left - info.groupPosition.X + sdx, dy = top - info.groupPosition.Y + sdy;

    // While a system drag runs, the move is made in the name of the pointer that started it, since
    // StartOSDragAndDrop opened the record under that pointer.
    const POINTER_ID mover = m_osDragPointer != -1 ? m_osDragPointer : info.pointerId;
    for (size_t i = 0; i < info.ids.GetCount(); ++i) {
        const ANNOTATION_ID id = info.ids[i];
        // An object that is no longer on the page gives a negative index and is skipped; the rest
        // of the group still moves.
        const int index = model->GetForegroundAnnotationIndex(id);
        if (index < 0)
            continue;
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(unsigned(index));
        if (!object)
            continue;
        float ox = dx, oy = dy;
        // Each object is limited by its own bounds, so a group dropped partly beyond an edge can
        // end up closer together than it was.
        ClampDropOffset(object->get_RedrawRectF(true), dx, dy, ox, oy);
        controller->OffsetAnnotation(id, ox, oy, m_host->GetRawZoom(), mover);
        // This follows the offset because LeaveParent clones the object, and it is the clone that
        // stays on the page.
        if (object->HasAnnotationParent())
            LeaveParent(object, id, mover);
    }

    // Runs once for the whole group, after the last object has its place. The answer is kept so
    // that the view scrolls only after the drop has been reported.
    const bool grew = controller->PositionObjectsAtEndOfMove(PointF(float(point.x), float(point.y)), info.ids);
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->DndDrop(PageId(), info.pointerId, CPoint(point), info.ids, false);
    if (grew)
        ScrollToGrownPage(m_uiState);

    // Cleared last, because the positioning and the notifier above still need the ids.
    info.Clear();
    info.guidesActive = false;
    info.guideAreaValid = false;
    info.createdForDrag = false;
    return true;
}

// The object leaves its parent: copies of both take their places, and every
// pointer that had the object selected gets the copy.
void CDragDropLayer::LeaveParent(IAnnotation4Base* object, ANNOTATION_ID id, POINTER_ID pointer)
{
    CComPtr<IAnnotation4Base> parent = object->GetAnnotationParent();
    CComPtr<IAnnotation4Parent> holder = PageObjects::Query<IAnnotation4Parent>(parent, UUID_IAnnotation4Parent);
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    boost::shared_ptr<INotePageController> controller = m_host->GetNotePageController();
    if (!holder || !document)
        return;
    // The index is read before the removal, since afterwards the parent no longer knows the
    // object; putBack needs it to restore the old order.
    const unsigned place = holder->GetIndexForAnnotation(object);
    // The object is taken out before the parent is cloned, so the parent's copy is made without
    // it. From here on every failure must go through putBack, or the object would be lost from its
    // parent.
    holder->RemoveAnnotation(object);
    auto putBack = [&] { holder->InsertAnnotation(object, int(place)); };
    CComPtr<IAnnotation4Base> parentCopy =
        CAnnotationManipulator::CloneAnnotation(parent, document->GetTempFileManager());
    CComPtr<IAnnotation4Base> objectCopy =
        CAnnotationManipulator::CloneAnnotation(object, document->GetTempFileManager());
    if (!parentCopy || !objectCopy)
        return putBack();
    // The object's copy, the one change that may want room, comes first: a
    // page that refuses it (told) keeps the object in its parent.
    const ANNOTATION_ID copyId = controller->AddToMasterList(objectCopy, true);
    if (FAILED(controller->AddToForeground(copyId, kOnTopOfPage, nullptr, pointer)))
        return putBack();
    // If the parent cannot be replaced, the object's copy is taken off the page before the object
    // goes back, otherwise it would be there twice.
    if (FAILED(controller->ReplaceAnnotation(PageObjects::IdOf(parent), controller->AddToMasterList(parentCopy, true),
                                             -1, true, pointer))) {
        controller->RemoveFromForeground(copyId, pointer);
        return putBack();
    }

    CAtlArray<POINTER_ID> pointers;
    // Only the concrete controller can list the pointers with a selection. With another kind the
    // list stays empty and no selection is changed.
    if (CNotePageController* editing = dynamic_cast<CNotePageController*>(controller.get()))
        editing->GetPerPointerSelectionBinPointerIDs(pointers);
    for (size_t i = 0; i < pointers.GetCount(); ++i) {
        boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(pointers[i]);
        // The selection still names the object that was replaced, so the old id goes out and the
        // copy goes in. Pointers that had not selected it are left alone.
        if (selection && selection->IsSelected(id)) {
            selection->RemoveSelection(id, -1);
            selection->AddSelection(objectCopy, -1);
        }
    }
    CAnnotationManipulator::GetDataFromConnections(parentCopy);
}


// --- A taker's result ----------------------------------------------------------

void CDragDropLayer::FinishDragDrop(DraggingInfo& info, DRAGANDDROPACTION action, POINTER_ID pointer)
{
    const bool madeForDrag = bool(info.dragImage);
    CFoliosetNotifier* notifier = Notifier();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    // Both results are reported as an abort, but only a refusal moves the objects back to the
    // start of the drag.
    if (action == DRAGANDDROPACTION_NONE || action == DRAGANDDROPACTION_REFUSED) {
        for (size_t i = 0; madeForDrag && model && i < info.ids.GetCount(); ++i)
            if (CComPtr<IAnnotation4Base> object = model->FindInMasterList(info.ids[i]))
                model->RemoveFromForeground(object);
        if (action == DRAGANDDROPACTION_REFUSED)
            dragToPoint(info, info.currentPoint, info.startPoint);
        if (notifier)
            notifier->DndAbort(PageId(), info.pointerId, info.ids);
    } else if (action == DRAGANDDROPACTION_TAKEN) {
        // Objects that followed the drag inside the page go back to their start first, so they are
        // removed from the place where the drag began.
        if (info.movedInPage) {
            dragToPoint(info, info.currentPoint, info.startPoint);
            info.guidesActive = false;
            info.guideAreaValid = false;
        }
        RemoveTakenObjects(info, pointer);
        if (notifier)
            notifier->DndDrop(PageId(), info.pointerId, info.currentPoint, info.ids, true);
    }
    info.dragImage.reset();
}

void CDragDropLayer::RemoveTakenObjects(DraggingInfo& info, POINTER_ID pointer)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    boost::shared_ptr<INotePageController> controller = m_host ? m_host->GetNotePageController() : nullptr;
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    if (!model || !controller)
        return;
    boost::shared_ptr<IFoliosetAssessmentXml> xml = document ? document->GetXml() : nullptr;
    CAtlArray<ANNOTATION_ID> ids;
    // The loop runs over its own copy of the ids, so changes to the drag's list during the
    // removals cannot disturb it.
    ids.Copy(info.ids);
    CComPtr<IAnnotation4Base> last;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        const int index = model->GetForegroundAnnotationIndex(ids[i]);
        CComPtr<IAnnotation4Base> object =
            index < 0 ? CComPtr<IAnnotation4Base>() : model->GetForegroundAnnotationByIndex(unsigned(index));
        if (!object)
            continue;
        // The reference keeps the object alive after its removal, so it can still be asked for its
        // parent after the loop.
        last = object;
        // A cloner stays: the target received a copy.
        if (IsClonerAnnotation(ids[i]))
            continue;
        controller->RemoveFromForeground(ids[i], pointer);
        if (xml)
            xml->deleteAnnotation(ids[i], model, document.get());
    }
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->AnnotationsRemoved(PageId(), ids);
    if (last && last->HasAnnotationParent())
        if (boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(pointer))
            selection->UnselectAll(true);
}

// --- Drags out of the page ---------------------------------------------------

void CDragDropLayer::HandToSystemDrag(DraggingInfo& info, POINTER_ID pointer)
{
    // System drags work on the mouse's context, so a touch drag is copied there and its own
    // context emptied; that pointer's release then finds no ids and puts nothing down. The address
    // of the mouse's context can wait for the later call because map elements do not move and
    // contexts are never removed.
    DraggingInfo& mouse = GetDragContext(0);
    if (pointer != 0) {
        mouse = info;
        info.Clear();
        info.createdForDrag = false;
    }
    // The system drag runs its own event loop: it must start after this
    // contact's handling has returned.
    m_host->performOnMainThread(
        boost::bind(&CDragDropLayer::PerformStartOSDragAndDropOnMainThread, this, &mouse, pointer),
        IPerformOnMainThread::DontWaitUntilDone, getPerformOnMainThreadTarget());
}

void CDragDropLayer::PerformStartOSDragAndDropOnMainThread(DraggingInfo* info, POINTER_ID pointer)
{
    StartOSDragAndDrop(*info, pointer);
}

void CDragDropLayer::StartOSDragAndDrop(DraggingInfo& info, POINTER_ID pointer)
{
    // The call was queued, so the drag may have ended before it runs. Returning here opens no
    // record.
    if (info.annotations.IsEmpty() || !m_host)
        return;
    const int status = OpenDragRecord(info, pointer);
    RestoreDraggingAnnotationsTransparency(info);
    // The mark is taken away before the system drag starts its event loop, so that a release
    // handled in that loop does not close the record on its account.
    m_finishUndoOnDrop.erase(pointer);
    m_osDragPointer = pointer;
    // Returns when the system drag is over. Until then the page's drag handlers can run on this
    // same context, so its contents may differ afterwards.
    const DRAGANDDROPACTION action = m_host->InvokeDragAndDrop(info.annotations, pointer);
    info.leftPage = false;
    // The result is applied while the record is still open, so the removal of taken objects falls
    // into it.
    FinishDragDrop(info, action, pointer);
    info.Clear();
    // A touch drag handed over lent the mouse context its pointer; later
    // mouse drags must move objects, and report, in the mouse's name.
    if (&info == &GetDragContext(0))
        info.pointerId = 0;
    FinishDragRecord(status, pointer);
    // Someone else opened the record, so the call above did not close it; the mark leaves that to
    // the pointer's release.
    if (status == kJoinedRecord)
        m_finishUndoOnDrop.insert(pointer);
    m_osDragPointer = -1;
}
