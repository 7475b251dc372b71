// Widget windows: Flash movies that draw their own title bar, grip, close
// button and lock report the user's actions on them through the bridge. A
// report names the movie that sent it, and acts only on that movie's own
// object: one widget cannot move, resize, close or unlock another.
#include "SelectedAnnotationLayer.h"

#include <algorithm>
#include <cmath>

#include "AutoUndoCommand.h"
#include "DragDropLayer.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "PageObjectProperties.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"

namespace {

const unsigned long long kNothing = 0x1;
const LONG kFullyLocked = 62;
const int kMoveLock = 2;
const tagUNDOREDOTYPE kUndoMove = tagUNDOREDOTYPE(32);
// Page units added around a widget's old and new bounds when it moves itself.
const int kRepaintMargin = 40;

CComPtr<IFlashAnnotation> MovieOf(IAnnotation4Base* object)
{
    return PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
}

LONG LockBitsOf(IAnnotation4Base* object)
{
    LONG bits = 0;
    PageObjects::ReadLong(object, PROPID_LOCKFLAGS, bits);
    return bits;
}

} // namespace

int CSelectedAnnotationLayer::TargetOf(IAnnotation4Base* object)
{
    CComPtr<IFlashAnnotation> movie = MovieOf(object);
    return movie ? movie->GetEnhancedFlashID() : -1;
}

CComPtr<IAnnotation4Base> CSelectedAnnotationLayer::GetFlashAnnotationByTarget(int target)
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    // -1 is what a movie outside the bridge answers: it names no widget.
    if (!model || target < 0)
        return CComPtr<IAnnotation4Base>();
    // A holder of our own: the movie taking a contact's input keeps it.
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (object && TargetOf(object) == target)
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

void CSelectedAnnotationLayer::SelectTargetAnnotation(int target)
{
    boost::shared_ptr<INotePageSelection> selection =
        m_host ? m_host->GetSelPtr(m_currentPointerID) : boost::shared_ptr<INotePageSelection>();
    if (!selection)
        return;
    if (selection->GetCount() != 0)
        selection->UnselectAll(true);
    CComPtr<IAnnotation4Base> object = GetFlashAnnotationByTarget(target);
    if (!object)
        return;
    AddSelection(object, m_currentPointerID);
    if (CNotePageController* controller = Editing())
        m_selectionIdByPointer[m_currentPointerID] = controller->FindSelectionSetID(PageObjects::IdOf(object));
}

// --- Title-bar drags ------------------------------------------------------------------

void CSelectedAnnotationLayer::OnWndDragStart(int target)
{
    boost::shared_ptr<INotePageSelection> selection =
        m_host ? m_host->GetSelPtr(m_currentPointerID) : boost::shared_ptr<INotePageSelection>();
    if (selection && selection->IsLockedSelection(kMoveLock, false))
        return;
    m_widgetDragging = true;
    m_widgetDragTarget = target;
}

void CSelectedAnnotationLayer::OnWndDragStop(int target)
{
    // Another movie's stop leaves this drag alone.
    if (m_widgetDragTarget == -1 || m_widgetDragTarget == target) {
        m_widgetDragging = false;
        m_widgetDragTarget = -1;
    }
    SelectTargetAnnotation(target);
}

bool CSelectedAnnotationLayer::DoFlashDragDrop(POINTER_ID pointer, PointF point)
{
    if (!m_widgetDragging || !m_host)
        return false;
    CComPtr<IAnnotation4Base> object = GetFlashAnnotationByTarget(m_widgetDragTarget);
    if (!object || LockBitsOf(object) == kFullyLocked)
        return false;
    MovieOf(object)->DoSaveData();

    const SELECTION_ID set = GetSelectionID(pointer);
    boost::shared_ptr<INotePageSelection> selection = set == -1 ? nullptr : SetOf(set);
    // Only the set that holds the reporting widget is dragged out.
    if (!selection || !selection->IsSelected(PageObjects::IdOf(object)))
        return false;
    CAtlArray<ANNOTATION_ID> ids;
    for (unsigned i = selection->GetCount(); i > 0; --i) {
        const ANNOTATION_ID id = PageObjects::IdOf(selection->GetAt(i - 1));
        if (id != -1)
            ids.Add(id);
    }
    selection->UnselectAll(true);
    // The widget stood still while the movie had the pointer: the drag picks
    // the set up where the pointer pressed the movie, so that it keeps the
    // pointer's whole way from there.
    const PointF press = m_flashInputTarget && m_flashInputContact.pointerId == pointer
                             ? PointF(m_flashInputContact.x, m_flashInputContact.y)
                             : point;
    const bool started = !ids.IsEmpty() && m_dragDropLayer;
    if (started)
        m_dragDropLayer->StartDragAndDrop(pointer, ids, CPoint(int(press.X), int(press.Y)), true, false);

    // The movie's own press ends here: the drag has taken the contact.
    if (CComPtr<IAnnotation4ActiveContent> active =
            PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent))
        active->OnLButtonUp(0, point, m_host->GetRawZoom());
    m_dragPendingByPointer.SetAt(pointer, false);
    m_hitTestByPointer.SetAt(pointer, kNothing);
    m_flashInputTarget.Release();
    if (CNotePageController* controller = Editing())
        controller->ClearAnnotationBeingManipulated(pointer);
    return started;
}

// --- Resizes by the grip ----------------------------------------------------------------

void CSelectedAnnotationLayer::OnWndDragResizeStart(int target)
{
    CNotePageController* controller = Editing();
    if (!m_host || !controller)
        return;
    boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(m_currentPointerID);
    if (selection && selection->IsLockedSelection(kFullyLocked, false))
        return;
    boost::shared_ptr<INotePageSelection> pointerSelection = controller->GetPageSelection(m_currentPointerID);
    if (!pointerSelection || !pointerSelection->HasFlashOrVideoAnnotations())
        return;
    CComPtr<IAnnotation4Base> object = GetFlashAnnotationByTarget(target);
    // The widget resizes only itself, and only while its pointer holds it.
    if (!object || !pointerSelection->IsSelected(PageObjects::IdOf(object)))
        return;

    m_snapCandidates.RemoveAll();
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    for (unsigned i = 0; model && i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> other = model->GetForegroundAnnotationByIndex(i);
        if (other && other.p != object.p)
            m_snapCandidates.Add(other);
    }
    m_widgetResizing = true;
    m_resizeMovedFar = false;
    m_keepAspectRatio = true;
    controller->SetAnnotationIsBeingManipulated(m_currentPointerID, object);
    m_manipulationStartPoint = PointF(float(m_flashDownPoint.x), float(m_flashDownPoint.y));
    CComPtr<IAnnotation4Base> held = controller->PointerIDIsManipulating(m_currentPointerID);
    if (!held)
        return;
    RectF bounds;
    held->get_RawPosition(&bounds);
    m_startBoundsByPointer.SetAt(m_currentPointerID, bounds);
    m_resizeAspectRatio = bounds.Width == 0.0f ? -1.0f : std::fabs(bounds.Height / bounds.Width);
}

void CSelectedAnnotationLayer::OnWndDragResizeStop(int target)
{
    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(m_lastUpPointerID) : nullptr;
    // The widget being resized: the released pointer's, or while no pointer
    // was released yet, the one the resize began with.
    CComPtr<IAnnotation4Base> resized =
        object ? object : (controller ? controller->PointerIDIsManipulating(m_currentPointerID) : nullptr);
    // Another movie's report neither records nor ends this resize.
    const bool own = resized && TargetOf(resized) == target && target >= 0;
    if (own && object && m_widgetResizing) {
        RectF now;
        object->get_RawPosition(&now);
        boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
        CAutoUndoCommand command(document.get(), kUndoMove, POINTER_ID(-1), 0);
        RectF start = now;
        m_startBoundsByPointer.Lookup(m_lastUpPointerID, start);
        object->put_RawPosition(start);
        controller->PutPosition(PageObjects::IdOf(object), now, POINTER_ID(-1));
    }
    if (!resized || own)
        m_widgetResizing = false;
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    for (unsigned i = 0; model && target >= 0 && i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> other = model->GetForegroundAnnotationByIndex(i);
        if (other && TargetOf(other) == target)
            MovieOf(other)->UpdateFlashBitmap();
    }
}

// --- Close and lock -----------------------------------------------------------------------

HRESULT CSelectedAnnotationLayer::OnWndClose(int target)
{
    SelectTargetAnnotation(target);
    boost::shared_ptr<INotePageSelection> selection =
        m_host ? m_host->GetSelPtr(m_currentPointerID) : boost::shared_ptr<INotePageSelection>();
    CComPtr<IAnnotation4Base> object = GetFlashAnnotationByTarget(target);
    // Only the closing widget itself is deleted.
    if (!selection || !object || selection->GetCount() != 1 || !selection->IsSelected(PageObjects::IdOf(object)))
        return S_FALSE;
    return selection->DoDelete();
}

void CSelectedAnnotationLayer::OnWndProtected(int target, int x, int y, int width, int height, bool protect)
{
    CComPtr<IAnnotation4Base> object = GetFlashAnnotationByTarget(target);
    const float zoom = m_host ? m_host->GetRawZoom() : 0.0f;
    if (!object || zoom <= 0.0f)
        return;
    float l = 0, t = 0, r = 0, b = 0;
    object->get_RawPosition(&l, &t, &r, &b);
    // The movie reports screen units: all four values are unzoomed alike.
    const float margin = -4.0f / zoom;
    const float left = float(x) / zoom + margin;
    const float top = float(y) / zoom + margin;
    const float right = left + float(width) / zoom;
    const float bottom = top + float(height) / zoom;
    object->put_RawPosition(left, top, right, bottom, true);

    CRect area(int(std::min(l, left)) - kRepaintMargin, int(std::min(t, top)) - kRepaintMargin,
               int(std::max(r, right)) + kRepaintMargin, int(std::max(b, bottom)) + kRepaintMargin);
    CFoliosetNotifier* notifier = Notifier();
    if (notifier != nullptr)
        notifier->RefreshScreen(PageId(), area);

    // The widget's own lock control locks it fully or not at all. That is
    // the movie's state, not a step of the user's to undo.
    CLongProp before(PROPID_LOCKFLAGS, 0);
    object->GetProperty(&before);
    const CLongProp after(PROPID_LOCKFLAGS, protect ? kFullyLocked : 0);
    object->PutProperty(after);
    // Told as any move and property change are, so the recovery copy takes
    // them; still no undo step.
    if (notifier != nullptr) {
        const ANNOTATION_ID id = PageObjects::IdOf(object);
        notifier->AnnotationMoved(PageId(), id, RectF(l, t, r - l, b - t), RectF(left, top, right - left, bottom - top),
                                  POINTER_ID(-1));
        notifier->PropertyChanged(PageId(), id, &before, &after, POINTER_ID(-1));
    }
}

// --- Drags the movie starts ------------------------------------------------------------------

void CSelectedAnnotationLayer::doDragDrop(int target, CAtlString, CAtlString)
{
    // Only the movie taking the contact's input may end that input.
    if (!m_flashInputTarget || target < 0 || m_flashInputTarget->GetEnhancedFlashID() != target)
        return;
    const POINTER_ID pointer = m_flashInputContact.pointerId;
    m_dragPendingByPointer.SetAt(pointer, false);
    m_hitTestByPointer.SetAt(pointer, kNothing);
    if (CNotePageController* controller = Editing())
        controller->SetAnnotationIsBeingManipulated(pointer, CComPtr<IAnnotation4Base>());
    m_flashInputTarget.Release();
}
