// The end of a contact on selected objects: a tap changes the selection or
// opens the object menu; a resize, rotation or an interactive object's own
// interaction is put back on the objects and applied once more through the
// page controller, so that it becomes one undo record.
#include "SelectedAnnotationLayer.h"

#include <memory>

#include <boost/bind/bind.hpp>

#include "Annotation3DLayer.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Parent.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;
using namespace boost::placeholders;

namespace {

const unsigned long long kBody = 0x2;
const unsigned long long kResize = 0x10;
const unsigned long long kRotate = 0x20;
const unsigned long long kMenu = 0x40;
const unsigned long long kLink = 0x80;
const unsigned long long kInteractive = 0x200;
const unsigned long long kFlash = 0x400;
const unsigned long long kClonerDrag = 0x400000;

const unsigned kLeftButton = 0x1;
const unsigned kShift = 0x4;
const unsigned kToggle = 0x20;

const tagUNDOREDOTYPE kUndoResize = tagUNDOREDOTYPE(29);
const tagUNDOREDOTYPE kUndoRotate = tagUNDOREDOTYPE(30);
const tagUNDOREDOTYPE kUndoMove = tagUNDOREDOTYPE(32);
const tagUNDOREDOTYPE kUndoSetting141 = tagUNDOREDOTYPE(104);
const tagUNDOREDOTYPE kUndoSetting143 = tagUNDOREDOTYPE(106);
const tagUNDOREDOTYPE kUndoSetting142 = tagUNDOREDOTYPE(107);
const tagUNDOREDOTYPE kUndoSetting116 = tagUNDOREDOTYPE(108);

const PROPERTYID kLineEndDirection = 34;

// The page area that a finished resize repaints.
const CRect kWholePage(0, 0, 800, 6000);
// An object keeps at least this much of itself inside the page's width.
const float kPageWidth = 800.0f;
const float kKeepOnPage = 10.0f;

CComPtr<IAnnotation4ActiveContent> ActiveContentOf(IUnknown* object)
{
    return PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent);
}

} // namespace

HRESULT CSelectedAnnotationLayer::OnSingleContactUp(const Context& context, Contact const& contact)
{
    const POINTER_ID p = contact.pointerId;
    const PointF point(contact.x, contact.y);
    const unsigned flags = contact.flags;
    if (!m_host)
        return OnLButtonUp(p, context, flags | kLeftButton, point);

    m_dragPendingByPointer.RemoveKey(p);
    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(p) : nullptr;
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    if (controller)
        ClearManipulatingSelectionSet(controller->GetSelectionIDManipulatedBy(p));
    // Before the end of a widget resize, which finds its object by it.
    m_lastUpPointerID = p;

    boost::shared_ptr<INotePageSelection> objectSet =
        id != -1 ? m_host->GetSelPtrForAnnotation(id) : boost::shared_ptr<INotePageSelection>();
    CAnnotation3DLayer::OnSingleContactEvent(context, m_host, IAnnotation3D::InputUp, point, objectSet);

    CFoliosetNotifier* notifier = Notifier();
    if (m_widgetResizing && p == m_flashInputContact.pointerId) {
        if (CComPtr<IFlashAnnotation> movie = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation))
            OnWndDragResizeStop(movie->GetEnhancedFlashID());
        m_widgetResizing = false;
        m_snapCandidates.RemoveAll();
        m_alignmentSnapped = false;
        m_alignmentGuidesShown = false;
        if (notifier)
            notifier->RefreshScreen(PageId(), kWholePage);
    }

    CAtlArray<ANNOTATION_ID> ids;
    if (objectSet)
        objectSet->GetSelection(ids);

    unsigned long long hit = 0;
    if (!m_hitTestByPointer.Lookup(p, hit))
        return OnLButtonUp(p, context, flags | kLeftButton, point);
    m_hitTestByPointer.RemoveKey(p);

    auto tail = [&]() -> HRESULT {
        if (object && controller)
            controller->ClearAnnotationBeingManipulated(object);
        if (m_flashInputTarget && p == m_flashInputContact.pointerId)
            m_flashInputTarget.Release();
        return S_OK;
    };

    switch (hit) {
    case kMenu:
        OnLButtonUp(p, context, flags | kLeftButton, point);
        InvokeRightClickMenu(CPoint(int(point.X), int(point.Y)));
        return tail();
    case kResize:
        if (!object) {
            EndResize(p, point, flags, object, ids);
            return S_FALSE;
        }
        EndResize(p, point, flags, object, ids);
        return tail();
    case kRotate:
        if (object)
            EndRotation(p, point, object, ids);
        return tail();
    case kBody:
        if (object)
            TapOnBody(p, point, flags, object);
        break;
    case kLink:
        if (IsTapPending(p) && object && objectSet)
            objectSet->RemoveSelection(id, -1);
        break;
    case kClonerDrag:
        if (IsTapPending(p) && object && controller) {
            controller->DeselectNonMarqueeingOrManipulatedSets(controller->GetInputId(p));
            if (boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(p))
                selection->AddSelection(object, -1);
        }
        break;
    case kFlash:
        if (m_flashInputTarget && p == m_flashInputContact.pointerId) {
            if (CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(m_flashInputTarget))
                active->OnLButtonUp(flags, point, m_host->GetRawZoom());
            m_flashInputTarget.Release();
        }
        return tail();
    case kInteractive:
        if (object && EndInteraction(p, point, flags, object, ids) == E_NOTIMPL)
            return E_NOTIMPL;
        return tail();
    default:
        break;
    }
    // The contact has ended: the object is free for the next contact of
    // anyone, not only for this pointer's next one.
    if (object && controller)
        controller->ClearAnnotationBeingManipulated(object);
    return OnLButtonUp(p, context, flags | kLeftButton, point);
}

void CSelectedAnnotationLayer::TapOnBody(POINTER_ID pointer, PointF point, unsigned flags,
                                         CComPtr<IAnnotation4Base> const& object)
{
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    if (IsTapPending(pointer)) {
        if (object->GetAnnotationType() == ANNOTATION_PROTRACTOR)
            object->OnLButtonUp(flags, point, m_host->GetRawZoom());
        // A tap with Shift on a selected object deselects it.
        if ((flags & (kToggle | kShift)) != 0) {
            if (boost::shared_ptr<INotePageSelection> set = m_host->GetSelPtrForAnnotation(id))
                set->RemoveSelection(id, -1);
        }
    }
    // After a copy drag the copies are selected instead of the originals.
    auto clones = m_cloneIdsByPointer.find(pointer);
    if (clones == m_cloneIdsByPointer.end() || clones->second.empty())
        return;
    if (boost::shared_ptr<INotePageSelection> set = m_host->GetSelPtrForAnnotation(id))
        set->UnselectAll(true);
    // The drag keeps the copies off the page until its drop, which comes
    // later in the chain: they are selected once this contact is through.
    std::vector<ANNOTATION_ID> copies;
    copies.swap(clones->second);
    m_host->performOnMainThread(boost::bind(&CSelectedAnnotationLayer::SelectCopies, this, pointer, copies),
                                IPerformOnMainThread::DontWaitUntilDone, getPerformOnMainThreadTarget());
}

void CSelectedAnnotationLayer::SelectCopies(POINTER_ID pointer, std::vector<ANNOTATION_ID> copies)
{
    CAtlArray<ANNOTATION_ID> ids;
    for (ANNOTATION_ID copy : copies)
        ids.Add(copy);
    boost::shared_ptr<INotePageSelection> selection =
        m_host ? m_host->GetSelPtr(pointer) : boost::shared_ptr<INotePageSelection>();
    if (selection && !ids.IsEmpty())
        selection->AddSelection(ids, -1, false);
}

HRESULT CSelectedAnnotationLayer::EndResize(POINTER_ID pointer, PointF point, unsigned flags,
                                            CComPtr<IAnnotation4Base> const& object,
                                            CAtlArray<ANNOTATION_ID> const& ids)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    CAutoUndoCommand command(document.get(), kUndoResize, ids, pointer, 0);
    OnResizeMouseMove(point, (flags & kShift) != 0, pointer);
    if (!object)
        return S_FALSE;
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    CNotePageController* controller = Editing();
    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = PageId();
    RectF final;
    object->get_RawPosition(&final);

    if (object->HasAnnotationParent()) {
        CComPtr<IAnnotation4Base> parentObject = object->GetAnnotationParent();
        if (CComPtr<IAnnotation4Parent> parent =
                PageObjects::Query<IAnnotation4Parent>(parentObject, UUID_IAnnotation4Parent)) {
            parent->highlightSnapLine(false);
            InvalidateAnnotation(object);
            InvalidateAnnotation(parentObject);
            if (!parent->EnclosesAnnotation(object))
                parent->RemoveAnnotation(object);
        }
    }
    if (object->GetAnnotationType() == ANNOTATION_STRAIGHTLINE) {
        LONG direction = 0;
        if (PageObjects::ReadLong(object, kLineEndDirection, direction) && controller) {
            object->PutProperty(CLongProp(kLineEndDirection, m_savedLineEndDirection));
            controller->PutAnnotationProperty(id, CLongProp(kLineEndDirection, direction), nullptr, pointer);
        }
    }
    RectF start = final;
    m_startBoundsByPointer.Lookup(pointer, start);
    if (object->GetAnnotationType() == ANNOTATION_MULTIPLECHOICE) {
        if (notifier)
            notifier->AnnotationMoved(page, id, start, final, pointer);
    } else {
        // Back to where it started, then the whole change once through the
        // controller, so that undo and other views see one change.
        object->put_RawPosition(start.X, start.Y, start.X + start.Width, start.Y + start.Height, false);
        if (controller)
            controller->PutPosition(id, final, pointer);
        object->OnLButtonUp(0xFFFFFFFFu, PointF(0.0f, 0.0f), 1.0f);
        if (CAnnotationManipulator::IsTextAnnotation(object) && notifier) {
            CComPtr<IAnnotation4Base> text = object;
            notifier->TextResized(text);
        }
    }
    m_snapCandidates.RemoveAll();
    m_alignmentSnapped = false;
    m_alignmentGuidesShown = false;
    if (notifier) {
        notifier->RefreshScreen(page, kWholePage);
        notifier->PageRectInvalidated(page, nullptr);
    }
    return S_OK;
}

void CSelectedAnnotationLayer::EndRotation(POINTER_ID pointer, PointF point, CComPtr<IAnnotation4Base> const& object,
                                           CAtlArray<ANNOTATION_ID> const& ids)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    CAutoUndoCommand command(document.get(), kUndoRotate, ids, pointer, 0);
    OnRotateMouseMove(point, pointer);
    CNotePageController* controller = Editing();
    const float angle = object->get_Rotation();
    float startAngle = angle;
    m_startRotationByPointer.Lookup(pointer, startAngle);
    boost::shared_ptr<CAtlArray<float>> rotations;
    boost::shared_ptr<CAtlArray<PointF>> positions;
    m_selectionRotationsByPointer.Lookup(pointer, rotations);
    m_selectionPositionsByPointer.Lookup(pointer, positions);
    boost::shared_ptr<INotePageSelection> set = m_host->GetSelPtrForAnnotation(PageObjects::IdOf(object));
    if (!set || !controller || !rotations || !positions)
        return;
    const float rawZoom = m_host->GetRawZoom();
    for (unsigned i = 0; i < set->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = set->GetAt(i);
        if (!member || member->GetAnnotationType() == ANNOTATION_3D)
            continue;
        // Objects are matched to what the contact down recorded by id: an
        // object that joined the set since has no start to go back to.
        const ANNOTATION_ID memberId = PageObjects::IdOf(member);
        size_t index = 0;
        if (!RecordedIndex(pointer, memberId, index) || index >= rotations->GetCount() ||
            index >= positions->GetCount())
            continue;
        const PointF centre = member->GetCenterPoint();
        RectF bounds;
        member->get_RawPosition(&bounds);
        if (member->GetAnnotationType() != ANNOTATION_STRAIGHTLINE) {
            const PointF start = (*positions)[index];
            member->OffsetBoundingRect(start.X - bounds.X, start.Y - bounds.Y);
        }
        member->PutAnnotationRotationPoint(centre);
        member->put_Rotation((*rotations)[index], nullptr);

        float dx = 0.0f;
        if (bounds.X + bounds.Width < kKeepOnPage)
            dx = kKeepOnPage - (bounds.X + bounds.Width);
        else if (bounds.X > kPageWidth - kKeepOnPage)
            dx = kPageWidth - kKeepOnPage - bounds.X;
        const float dy = bounds.Y + bounds.Height < kKeepOnPage ? kKeepOnPage - (bounds.Y + bounds.Height) : 0.0f;
        controller->DeltaRotation(memberId, angle - startAngle, pointer);
        if (dx != 0.0f || dy != 0.0f)
            controller->OffsetAnnotation(memberId, dx, dy, rawZoom, pointer);
    }
}

HRESULT CSelectedAnnotationLayer::EndInteraction(POINTER_ID pointer, PointF point, unsigned flags,
                                                 CComPtr<IAnnotation4Base> const& object,
                                                 CAtlArray<ANNOTATION_ID> const& ids)
{
    const float rawZoom = m_host->GetRawZoom();
    object->OnLButtonUp(flags, point, rawZoom);
    if (CComPtr<IAnnotation4ActiveContent> active = ActiveContentOf(object))
        active->OnLButtonUp(flags, point, rawZoom);

    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    const ANNOTATION_ID id = PageObjects::IdOf(object);
    const bool protractor = object->GetAnnotationType() == ANNOTATION_PROTRACTOR;
    CAtlArray<ANNOTATION_ID> list;
    list.Copy(ids);
    if (list.IsEmpty() && protractor)
        list.Add(id);

    switch (GetInteractionType(pointer)) {
    case INTERACTION_TYPE_ROTATE: {
        CAutoUndoCommand command(document.get(), kUndoRotate, pointer, 0);
        const float rotation = object->get_Rotation();
        float startAngle = rotation;
        m_startRotationByPointer.Lookup(pointer, startAngle);
        boost::shared_ptr<CAtlArray<float>> rotations;
        m_selectionRotationsByPointer.Lookup(pointer, rotations);
        for (size_t i = 0; model && controller && rotations && i < list.GetCount(); ++i) {
            CComPtr<IAnnotation4Base> member = model->FindInMasterList(list[i]);
            size_t index = 0;
            if (!member || !RecordedIndex(pointer, list[i], index) || index >= rotations->GetCount())
                continue;
            member->put_Rotation((*rotations)[index], nullptr);
            controller->DeltaRotation(list[i], rotation - startAngle, pointer);
        }
        return S_OK;
    }
    case INTERACTION_TYPE_RESIZE: {
        CAutoUndoCommand command(document.get(), kUndoResize, pointer, 0);
        RectF final;
        object->get_RawPosition(&final);
        RectF start = final;
        m_startBoundsByPointer.Lookup(pointer, start);
        object->put_RawPosition(start);
        if (controller)
            controller->PutPosition(id, final, pointer);
        return S_OK;
    }
    case INTERACTION_TYPE_MOVE: {
        RectF bounds;
        object->get_RawPosition(&bounds);
        RectF start;
        if (protractor && m_startBoundsByAnnotation.Lookup(id, start) && start.X == bounds.X && start.Y == bounds.Y)
            return S_OK;
        std::unique_ptr<CAutoUndoCommand> command(
            list.IsEmpty() ? new CAutoUndoCommand(document.get(), kUndoMove, pointer, 0)
                           : new CAutoUndoCommand(document.get(), kUndoMove, list, pointer, 0));
        CFoliosetNotifier* notifier = Notifier();
        for (size_t i = 0; notifier && i < list.GetCount(); ++i) {
            if (m_startBoundsByAnnotation.Lookup(list[i], start))
                notifier->AnnotationMoved(PageId(), list[i], start, bounds, pointer);
        }
        return S_OK;
    }
    case INTERACTION_TYPE_SETTINGS:
        EndPropertyInteraction(pointer, object, 142, m_savedPropertyByPointer, kUndoSetting142);
        return S_OK;
    case INTERACTION_TYPE_TOGGLE_143:
        EndPropertyInteraction(pointer, object, 143, m_savedSecondPropertyByPointer, kUndoSetting143);
        return S_OK;
    case INTERACTION_TYPE_SETTING_141:
        EndPropertyInteraction(pointer, object, 141, m_savedPropertyByPointer, kUndoSetting141);
        return S_OK;
    case INTERACTION_TYPE_SETTING_116:
        EndPropertyInteraction(pointer, object, 116, m_savedPropertyByPointer, kUndoSetting116);
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

void CSelectedAnnotationLayer::EndPropertyInteraction(POINTER_ID pointer, IAnnotation4Base* object,
                                                      PROPERTYID property,
                                                      std::map<POINTER_ID, CLongProp> const& saved,
                                                      tagUNDOREDOTYPE type)
{
    m_host->AddTransparentBackgroundRedrawLock();
    CLongProp now(property);
    if (SUCCEEDED(object->GetProperty(&now))) {
        boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
        CAutoUndoCommand command(document.get(), type, pointer, 0);
        auto before = saved.find(pointer);
        if (before != saved.end())
            object->PutProperty(before->second);
        if (CNotePageController* controller = Editing())
            controller->PutAnnotationProperty(PageObjects::IdOf(object), now, nullptr, pointer);
    }
    m_host->RemoveTransparentBackgroundRedrawLock();
}
