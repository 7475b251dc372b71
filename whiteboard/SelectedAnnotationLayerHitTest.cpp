// Contact down on selected objects: which object, handle or part lies under
// the contact, and what the contact starts there.
#include "SelectedAnnotationLayer.h"

#include <cmath>

#include "Annotation3DLayer.h"
#include "AutoUndoCommand.h"
#include "DragDropLayer.h"
#include "IAnnotation4ActiveContent.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;

namespace {

// Bit 36, beyond what 32 bits can hold. It is asked for in the part masks and also comes back as a
// code of its own, kDisguise.
const unsigned long long kHigh10 = 0x10ULL << 32;
// The parts each hit test looks at.
const unsigned long long kAnyPart = kHigh10 | 0xCFFF6;
// Equals kAnyPart without the resize bit: 0xCFFF6 minus 0x10 is 0xCFFE6.
// CheckForHitOnSelectedAnnotations adds the bit back for a set that holds a single object.
const unsigned long long kSelectedParts = kHigh10 | 0xCFFE6;
const unsigned long long kDefaultParts = kHigh10 | 0x87E4;
const unsigned long long k3DParts = kHigh10 | 0x5C4;
const unsigned long long kLinkArea = 0x80;
const unsigned long long kBodyOnly = 0x2;

// A miss is reported as 1, not 0, so a code has to be compared with kNothing and not tested for
// zero.
const unsigned long long kNothing = 0x1;
const unsigned long long kBody = 0x2;
const unsigned long long kResize = 0x10;
const unsigned long long kRotate = 0x20;
const unsigned long long kMenu = 0x40;
const unsigned long long kLink = 0x80;
const unsigned long long kSound = 0x100;
const unsigned long long kInteractive = 0x200;
const unsigned long long kFlash = 0x400;
const unsigned long long kLearningObject = 0x8000;
const unsigned long long kConnectionLine = 0x20000;
// OnSingleContactDown puts this in place of kResize when the object is a cloner, so that its grip
// drags instead of resizing.
const unsigned long long kClonerDrag = 0x400000;
const unsigned long long kDisguise = kHigh10;

const tagUNDOREDOTYPE kUndoConnection = tagUNDOREDOTYPE(99);

unsigned long long ClickableParts(bool afterRightClick)
{
    return ((afterRightClick ? 0x18ULL : 0x10ULL) << 32) | 0x8584;
}

// These three codes end the search in the hit test, count even under a covering object and keep
// gestures away. Another kind of handle needs to be listed here to be treated the same way.
bool IsHandleOrMenu(unsigned long long code)
{
    return code == kRotate || code == kResize || code == kMenu;
}

// Codes that make an object a candidate. kNothing is not among them, and neither are 0x4, 0x800
// and 0x1000, although kSelectedParts asks for those three.
bool IsAccepted(unsigned long long code)
{
    switch (code) {
    case 0x2: case 0x10: case 0x20: case 0x40: case 0x80: case 0x100: case 0x200: case 0x400: case 0x2000:
    case 0x4000: case 0x8000: case 0x20000: case 0x40000: case 0x80000: case 0x400000: case kDisguise:
        return true;
    default:
        return false;
    }
}

// Gives null for a null set and for another implementation of the interface, so callers test the
// result before using it.
CNotePageSelection* Concrete(const boost::shared_ptr<INotePageSelection>& selection)
{
    return dynamic_cast<CNotePageSelection*>(selection.get());
}

// A missing set counts as unlocked. By their use below, mask 2 stops a drag, 4 a resize and 8 a
// rotation; 30 is 2 + 4 + 8 + 16.
bool Locked(const boost::shared_ptr<INotePageSelection>& selection, int mask)
{
    return selection && selection->IsLockedSelection(mask, false);
}

} // namespace

// Goes through the objects of every set the controller lists, not just the pointer's own. The
// result comes with its code in hit and the ids of its set in ids; a null result leaves hit at
// kNothing. With takeOver the set may pass to this pointer. Without it, ownership and
// m_selectionIdByPointer stay untouched, which is what the drag and gesture queries rely on.
CComPtr<IAnnotation4Base> CSelectedAnnotationLayer::CheckForHitOnSelectedAnnotations(PointF point, HITTEST& hit,
                                                                                    POINTER_ID pointer,
                                                                                    CAtlArray<ANNOTATION_ID>& ids,
                                                                                    bool takeOver)
{
    if (pointer == -1)
        pointer = m_currentPointerID;
    // Both outputs are reset before the first return, so a caller never reads results left from an
    // earlier test.
    ids.RemoveAll();
    hit = HITTEST(kNothing);
    CNotePageController* controller = Editing();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    if (!controller || !model)
        return CComPtr<IAnnotation4Base>();

    const INPUT_ID input = controller->GetInputId(pointer);
    CAtlArray<SELECTION_ID> sets;
    controller->GetPerSelectionSetBinSelectionIDs(sets);
    const float rawZoom = m_host->GetRawZoom();
    const float renderZoom = m_host->GetRenderZoom();
    HITTEST ignored;
    // Both lookups cover the whole page, selected or not. The loop compares each selected object
    // with them to tell whether something else covers it.
    CComPtr<IAnnotation4Base> top = model->GetForegroundAnnotationByPoint(point, rawZoom, kAnyPart, &ignored, nullptr);
    CComPtr<IAnnotation4Base> topClickable =
        model->GetForegroundAnnotationByPoint(point, rawZoom, ClickableParts(m_rightClickHitTest), &ignored, nullptr);
    // The flag counts for one test only. Left set, it would make the next contact look for the
    // right-click part as well.
    m_rightClickHitTest = false;

    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    boost::shared_ptr<INotePageSelection> current = SetOf(GetSelectionID(pointer));
    CComPtr<IAnnotation4Base> candidate;
    unsigned long long candidateCode = kNothing;
    bool searching = true;
    for (size_t s = 0; searching && s < sets.GetCount(); ++s) {
        boost::shared_ptr<INotePageSelection> set = SetOf(sets[s]);
        const unsigned count = set ? set->GetCount() : 0;
        // A lone object has its resize grip tested, because 0x10 is added when count is 1. With
        // two or more objects the grip is not asked for.
        const unsigned long long parts = kSelectedParts | (count == 1 ? kResize : 0);
        for (unsigned i = 0; searching && i < count; ++i) {
            CComPtr<IAnnotation4Base> object = set->GetAt(i);
            if (!object)
                continue;
            CAtlString text;
            const unsigned long long code = object->HitTestAnnotationAgainstPoint(point, renderZoom, parts, text).Bits();
            // A selected object is passed over when the page finds another object here and this
            // one is not the clickable one either. With B lying over the selected A, a body hit of
            // 0x2 on A is dropped, while 0x20 on its rotate handle still counts.
            const bool covered = top && top.p != object.p && topClickable.p != object.p &&
                                 !IsHandleOrMenu(code) && code != kDisguise &&
                                 !(CAnnotationManipulator::IsFlashOrVideoAnnotation(object) && code == kBody);
            if (covered)
                continue;
            // A locked handle ends the whole test and discards any candidate found before it. The
            // lock is that of the pointer's own set, not of the set being searched.
            if ((Locked(current, 8) && code == kRotate) || (Locked(current, 4) && code == kResize))
                return CComPtr<IAnnotation4Base>();
            if (m_studentMode && !CAnnotationManipulator::IsStudentMoveableAnnotation(object))
                return CComPtr<IAnnotation4Base>();
            if (IsAccepted(code)) {
                candidate = object;
                candidateCode = code;
                // A body or link does not stop the loop, so a later hit replaces an earlier one. A
                // handle or menu is final; without the break, the body of an object further on
                // could take its place.
                if (IsHandleOrMenu(code)) {
                    searching = false;
                    break;
                }
            } else if (code != kNothing) {
                continue;
            }
            // A fully locked page selection is taken as it is hit.
            if (Locked(everyone, 62)) {
                candidate = object;
                candidateCode = code;
                searching = false;
            }
        }
    }
    if (!candidate)
        return candidate;

    hit = HITTEST(candidateCode);
    const ANNOTATION_ID id = PageObjects::IdOf(candidate);
    // Another input owns the set. It changes hands only while neither the object nor its set is
    // being manipulated. Otherwise ids stays empty, the pointer's entry is left alone, and
    // OnSingleContactDown turns the contact away.
    if (takeOver && controller->FindSelectionInputID(id) != input) {
        if (!controller->AnnotationIsBeingManipulated(candidate) &&
            !controller->SelectionIsBeingManipulated(controller->FindSelectionSetID(id))) {
            // The set id is looked up before the owner changes, while the object is still in its
            // old set.
            ClearManipulatingSelectionSet(controller->FindSelectionSetID(id));
            controller->SwitchSelectionOwner(ids, pointer, candidate);
            controller->ClearAnnotationBeingManipulated(candidate);
        }
    } else {
        // With the same owner, or for a mere query, ids receives the whole set, so that work begun
        // on one object can cover its companions.
        controller->GetSelSet(id, ids);
        if (!takeOver)
            return candidate;
    }
    // Looked up afresh, since a set id found before the switch may no longer be the object's.
    if (!ids.IsEmpty())
        m_selectionIdByPointer[pointer] = controller->FindSelectionSetID(ids[0]);
    return candidate;
}

// Resets what is kept for the pointer, finds the part of a selected object under it, and gives the
// contact to the handler for that code. Contacts that no case claims go to DefaultHandling.
HRESULT CSelectedAnnotationLayer::OnSingleContactDown(const Context& context, Contact const& contact)
{
    if (!m_host)
        return CPageLayer::OnSingleContactDown(context, contact);
    const POINTER_ID p = contact.pointerId;
    const PointF point(contact.x, contact.y);
    // Has to come before the entries are written below, or it would remove the fresh values along
    // with the old ones.
    CleanUpMapsForPointerID(p);
    m_tapPendingByPointer.SetAt(p, true);
    m_protractorStateByPointer.erase(p);
    // The handlers pass m_currentPointerID to RecordManipulatingSelectionSet, so it must name this
    // contact before any of them runs.
    m_currentPointerID = p;
    m_selectionRotationsByPointer.SetAt(p, boost::shared_ptr<CAtlArray<float>>(new CAtlArray<float>()));
    m_selectionPositionsByPointer.SetAt(p, boost::shared_ptr<CAtlArray<PointF>>(new CAtlArray<PointF>()));
    m_hitTestByPointer.SetAt(p, kNothing);
    m_dragPendingByPointer.SetAt(p, false);
    m_pressPointByPointer.SetAt(p, point);
    m_lastDownPoint = point;

    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    CComPtr<IAnnotation4Base> object = CheckForHitOnSelectedAnnotations(point, hit, p, ids, true);
    unsigned long long code = hit.Bits();
    m_hitTestByPointer.SetAt(p, code);
    boost::shared_ptr<INotePageSelection> set = SetOf(GetSelectionID(p));

    // Another pointer holds the object or its set: this contact is inert.
    if (CNotePageController* controller = Editing()) {
        // This check must precede the handlers, which mark the object as manipulated. Made
        // afterwards, it would find the contact's own mark and turn it away.
        if (controller->AnnotationIsBeingManipulated(object) ||
            controller->SelectionIsBeingManipulated(controller->FindSelectionSetID(PageObjects::IdOf(object))))
            return S_OK;
    }
    // The stored code is changed together with the local one, 0x10 to 0x400000, so that later
    // events of this pointer see a drag and not a resize.
    if (CAnnotationManipulator::IsClonerAnnotation(object) && code == kResize) {
        code = kClonerDrag;
        m_hitTestByPointer.SetAt(p, code);
    }

    switch (code) {
    case kInteractive:
        PassToSelectedInteractiveAnnotation(context, contact, object, ids);
        return S_OK;
    case kBody:
    case kClonerDrag:
        return TakeSelectionForDrag(context, contact, point, object, set);
    case kResize:
        StartResize(p, point, object, ids);
        return S_OK;
    case kRotate:
        StartRotation(p, point, object, ids);
        return S_OK;
    // Nothing starts here; the code is already stored for the rest of the contact.
    case kMenu:
        return S_OK;
    case kLink: {
        boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
        HITTEST linkHit;
        // The link is looked for again among all objects on the page, with the link bit alone. If
        // none is reported at the point, the contact becomes an ordinary drag of the selection.
        if (!model || !model->GetForegroundAnnotationByPoint(point, m_host->GetRawZoom(), kLinkArea, &linkHit, nullptr))
            return TakeSelectionForDrag(context, contact, point, object, set);
        return DefaultHandling(context, contact, point, code, set);
    }
    case kFlash:
        StartFlashInput(contact, point, object);
        return S_OK;
    case kConnectionLine:
        if (!CAnnotationManipulator::IsConnectionAnnotation(object))
            return CPageLayer::OnSingleContactDown(context, contact);
        HandleConnection(object, set);
        return S_OK;
    case 0x40000:
    case 0x80000:
        return CPageLayer::OnSingleContactDown(context, contact);
    case kDisguise:
        RecordManipulatingSelectionSet(GetSelectionID(m_currentPointerID), m_currentPointerID);
        if (CNotePageController* controller = Editing())
            controller->SetAnnotationIsBeingManipulated(p, object);
        // The disguise action does not use up the contact. DefaultHandling still runs after it and
        // may reach an interactive object.
        CAnnotation3DLayer::CheckForDisguiseAction(object, m_host);
        return DefaultHandling(context, contact, point, code, set);
    default:
        return DefaultHandling(context, contact, point, code, set);
    }
}

// Marks a drag as pending without moving anything yet. A set locked under mask 2 is released
// instead, and the contact goes on to the base class.
HRESULT CSelectedAnnotationLayer::TakeSelectionForDrag(const Context& context, Contact const& contact, PointF point,
                                                       CComPtr<IAnnotation4Base> const& object,
                                                       boost::shared_ptr<INotePageSelection> const& set)
{
    const POINTER_ID p = contact.pointerId;
    RecordManipulatingSelectionSet(GetSelectionID(m_currentPointerID), m_currentPointerID);
    if (Locked(set, 2)) {
        set->UnselectAll(true);
        return CPageLayer::OnSingleContactDown(context, contact);
    }
    CNotePageController* controller = Editing();
    HITTEST hit3D;
    CComPtr<IAnnotation4Base> under = CAnnotation3DLayer::OnSingleContactEvent(
        context, m_host, point, k3DParts, IAnnotation3D::InputDown, &hit3D);
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    // The object found must be a different one, hit on its body, and selected by nobody. Without
    // the last test a press could pull an object out of another user's selection.
    if (controller && under && under.p != object.p && hit3D.Bits() == kBody && everyone &&
        !everyone->IsSelected(PageObjects::IdOf(under))) {
        // The object lying on top of the selection becomes the selection.
        CNotePageSelection* concrete = Concrete(set);
        // Sending is switched off during the swap and restored on the resulting set, followed by
        // one explicit notification. The moment in between, with nothing selected, is thus not
        // announced.
        const bool notify = concrete ? concrete->ShouldSendSelectionNotifications() : true;
        if (concrete)
            concrete->SetSelectionNotificationsEnabled(false);
        if (set)
            set->UnselectAll(true);
        AddSelection(under, p);
        // The pointer's entry has to follow the object to its set before that set is fetched for
        // the pointer below.
        m_selectionIdByPointer[p] = controller->FindSelectionSetID(PageObjects::IdOf(under));
        boost::shared_ptr<INotePageSelection> taken = SetOf(GetSelectionID(p));
        if (CNotePageSelection* now = Concrete(taken)) {
            now->SetSelectionNotificationsEnabled(notify);
            now->SendSelectionNotification();
        }
    }
    m_dragPendingByPointer.SetAt(p, true);
    if (controller)
        controller->SetAnnotationIsBeingManipulated(p, object);
    return S_OK;
}

// Records what the resize is later measured against: press point, starting bounds, proportions and
// the objects to snap to. With a null object only the flags and the manipulation marks are set.
void CSelectedAnnotationLayer::StartResize(POINTER_ID pointer, PointF point, CComPtr<IAnnotation4Base> object,
                                           CAtlArray<ANNOTATION_ID>& ids)
{
    RecordManipulatingSelectionSet(GetSelectionID(m_currentPointerID), m_currentPointerID);
    m_resizeMovedFar = false;
    m_keepAspectRatio = false;
    if (CNotePageController* controller = Editing())
        controller->SetAnnotationIsBeingManipulated(pointer, object);
    if (!object)
        return;
    bool keep = false;
    // If the property cannot be read, the false set above stands and the proportions are free.
    if (PageObjects::ReadBool(object, PROPID_RESIZE, keep))
        m_keepAspectRatio = keep;
    m_manipulationStartPoint = point;
    RectF bounds;
    object->get_RawPosition(&bounds);
    m_startBoundsByPointer.SetAt(pointer, bounds);
    // An object 200 wide and 100 high gives 0.5. Zero width, as with a vertical line, cannot be
    // divided by and gives -1, which fabs keeps any real ratio from equalling.
    m_resizeAspectRatio = bounds.Width == 0.0f ? -1.0f : std::fabs(bounds.Height / bounds.Width);
    if (object->GetAnnotationType() == ANNOTATION_STRAIGHTLINE) {
        LONG direction = 0;
        if (PageObjects::ReadLong(object, 34, direction))
            m_savedLineEndDirection = direction;
    }
    // Rebuilt for each resize, so that objects from an earlier one are not kept. The resized
    // object is left out, or it could snap to itself.
    m_snapCandidates.RemoveAll();
    if (boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel()) {
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            CComPtr<IAnnotation4Base> other = model->GetForegroundAnnotationByIndex(i);
            if (other && other.p != object.p)
                m_snapCandidates.Add(other);
        }
    }
    CAnnotation3DLayer::CheckFor3DActionBegin(CAnnotation3DLayer::Action3DScale, ids, object, point, m_host);
}

void CSelectedAnnotationLayer::StartRotation(POINTER_ID pointer, PointF point, CComPtr<IAnnotation4Base> object,
                                             CAtlArray<ANNOTATION_ID>& ids)
{
    RecordManipulatingSelectionSet(GetSelectionID(m_currentPointerID), m_currentPointerID);
    if (CNotePageController* controller = Editing())
        controller->SetAnnotationIsBeingManipulated(pointer, object);
    if (!object)
        return;
    m_startRotationByPointer.SetAt(pointer, object->get_Rotation());
    boost::shared_ptr<CAtlArray<float>> rotations(new CAtlArray<float>());
    boost::shared_ptr<CAtlArray<PointF>> positions(new CAtlArray<PointF>());
    std::vector<ANNOTATION_ID> recorded;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    // The three lists are filled in step, and an id unknown to the model is skipped in all of
    // them, so one index means the same object throughout. For ids A, B and C with B unknown,
    // entry 1 is C in each list.
    for (size_t i = 0; model && i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = model->FindInMasterList(ids[i]);
        if (!member)
            continue;
        RectF bounds;
        member->get_RawPosition(&bounds);
        rotations->Add(member->get_Rotation());
        positions->Add(PointF(bounds.X, bounds.Y));
        recorded.push_back(ids[i]);
    }
    // Replaces the empty arrays that OnSingleContactDown stored for this pointer.
    m_selectionRotationsByPointer.SetAt(pointer, rotations);
    m_selectionPositionsByPointer.SetAt(pointer, positions);
    RecordRotationIds(pointer, recorded);
    CAnnotation3DLayer::CheckFor3DActionBegin(CAnnotation3DLayer::Action3DRotate, ids, object, point, m_host);
    m_manipulationStartPoint = point;
}

// One movie holds the input at a time: while m_flashInputTarget is set, other contacts return at
// once and leave the recorded contact alone. An object without IFlashAnnotation leaves the target
// null, so the next contact can try.
void CSelectedAnnotationLayer::StartFlashInput(Contact const& contact, PointF point, IAnnotation4Base* object)
{
    if (m_flashInputTarget)
        return;
    m_flashInputContact = contact;
    m_flashInputTarget = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
    if (!m_flashInputTarget)
        return;
    // Where a widget's grip resize, reported later, takes its first step from.
    m_flashDownPoint.x = static_cast<LONG>(point.X);
    m_flashDownPoint.y = static_cast<LONG>(point.Y);
    const float zoom = m_host->GetRawZoom();
    // The movie is activated, then told where the pointer is, and only then gets the press.
    m_flashInputTarget->OnActivate(true, point, zoom);
    if (CComPtr<IAnnotation4ActiveContent> active =
            PageObjects::Query<IAnnotation4ActiveContent>(object, UUID_IAnnotation4ActiveContent)) {
        active->OnMouseMove(0, point, zoom);
        active->OnLButtonDown(contact.flags, point, zoom);
    }
}

// Takes a connection apart. If exactly one end is a 2D graph, the graph is disconnected from the
// other object; otherwise the line itself is removed from the foreground.
void CSelectedAnnotationLayer::HandleConnection(CComPtr<IAnnotation4Base> object,
                                                boost::shared_ptr<INotePageSelection> const& set)
{
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    CNotePageSelection* concrete = Concrete(set);
    const POINTER_ID owner = concrete ? concrete->GetSelectionPointerID() : POINTER_ID(-1);
    // Lives until the function returns, so either way of removing falls inside this one command.
    CAutoUndoCommand command(document.get(), kUndoConnection, owner, 0);
    CAnnotationArray ends;
    // The ends are fetched and invalidated while the line still exists, because they are found
    // through it.
    CAnnotationManipulator::GetEndPoints(object, ends, true);
    for (size_t i = 0; i < ends.GetCount(); ++i)
        InvalidateAnnotation(ends[i]);
    InvalidateAnnotation(object);
    CComPtr<IAnnotation4Base> graph;
    CComPtr<IAnnotation4Base> other;
    if (ends.GetCount() == 2) {
        const bool firstIsGraph = ends[0] && ends[0]->GetAnnotationType() == ANNOTATION_GRAPH2D;
        const bool secondIsGraph = ends[1] && ends[1]->GetAnnotationType() == ANNOTATION_GRAPH2D;
        // Unequal means exactly one graph. Two graphs, or none, leave graph null and lead to the
        // plain removal.
        if (firstIsGraph != secondIsGraph) {
            graph = firstIsGraph ? ends[0] : ends[1];
            other = firstIsGraph ? ends[1] : ends[0];
        }
    }
    if (graph && other && concrete) {
        concrete->DisconnectGraphFrom(graph, other);
    } else if (CNotePageController* controller = Editing()) {
        controller->RemoveFromForeground(PageObjects::IdOf(object), owner);
    }
}

HRESULT CSelectedAnnotationLayer::DefaultHandling(const Context& context, Contact const& contact, PointF point,
                                                  unsigned long long hit,
                                                  boost::shared_ptr<INotePageSelection> const& set)
{
    const POINTER_ID p = contact.pointerId;
    CNotePageController* controller = Editing();
    // Only a plain tap on nothing skips the lock test, so a locked selection does not swallow it.
    // With flags 0x1 and hit 0x1 the selection is let go; with flags 0x5 the lock decides.
    if ((contact.flags & (0x4 | 0x20 | 0x100)) == 0 && hit == kNothing) {
        // A plain tap beside the selection lets it go.
        if (controller)
            controller->RemoveSelectionByInputType(p);
    } else if (Locked(GetSelPtr(), 30)) {
        return S_OK;
    }
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    HITTEST topHit;
    CComPtr<IAnnotation4Base> top =
        model ? model->GetForegroundAnnotationByPoint(point, m_host->GetRawZoom(), kDefaultParts, &topHit, nullptr)
              : CComPtr<IAnnotation4Base>();
    if (!top)
        return CPageLayer::OnSingleContactDown(context, contact);

    const unsigned long long code = topHit.Bits();
    const bool protractor = code == kBody && top->GetAnnotationType() == ANNOTATION_PROTRACTOR &&
                            !CAnnotationManipulator::IsClonerAnnotation(top) &&
                            !CAnnotationManipulator::IsLockedAnnotation(top, 30);
    if (code == kInteractive || code == kFlash || protractor) {
        HITTEST again;
        CAtlArray<ANNOTATION_ID> ids;
        // Asked again because the selection may just have been released. A selected object's
        // handle or menu at this point goes before the interactive object.
        CheckForHitOnSelectedAnnotations(point, again, p, ids, true);
        if (!IsHandleOrMenu(again.Bits())) {
            CURSORACTION cursor = 0;
            if (PassToInteractiveAnnotation(context, contact, cursor, top) == S_OK) {
                // The map entry owns the state, and the pointer's next contact down erases it.
                if (top->GetAnnotationType() == ANNOTATION_PROTRACTOR)
                    m_protractorStateByPointer[p].reset(new stAnnState{point, PageObjects::IdOf(top)});
                return S_OK;
            }
        }
    } else if (top->HasAnnotationParent()) {
        // For an object with a parent, the body search supplies a condition and the new stored
        // code. What gets selected is top, not body, and only if no user has it selected yet.
        HITTEST bodyHit;
        CComPtr<IAnnotation4Base> body =
            model->GetForegroundAnnotationByPoint(point, m_host->GetRawZoom(), kBodyOnly, &bodyHit, nullptr);
        m_hitTestByPointer.SetAt(p, bodyHit.Bits());
        boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
        if (body && (bodyHit.Bits() & kBody) != 0 && everyone && !everyone->IsSelected(PageObjects::IdOf(top))) {
            if (set)
                set->UnselectAll(true);
            AddSelection(top, p);
        }
    }
    return CPageLayer::OnSingleContactDown(context, contact);
}

// --- Drags and gestures --------------------------------------------------------------

bool CSelectedAnnotationLayer::WantDragStartThisLayerOnly(tagPOINT point, POINTER_ID pointer)
{
    if (pointer == -1)
        pointer = m_currentPointerID;
    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    CComPtr<IAnnotation4Base> object =
        CheckForHitOnSelectedAnnotations(PointF(float(point.x), float(point.y)), hit, pointer, ids, false);
    // ids is filled only when a selected object was hit, so an empty array means the press missed
    // the selection.
    if (ids.IsEmpty() || !m_host)
        return false;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    HITTEST topHit;
    CComPtr<IAnnotation4Base> top =
        model ? model->GetForegroundAnnotationByPoint(PointF(float(point.x), float(point.y)), m_host->GetRawZoom(),
                                                      ClickableParts(false), &topHit, nullptr)
              : CComPtr<IAnnotation4Base>();
    if (top && top.p != object.p && topHit.Bits() == kBody)
        return true;
    boost::shared_ptr<INotePageSelection> selection = GetSelPtr();
    const bool allowed =
        !selection || selection->IsClonerSelection() || !Locked(selection, 2) || !Locked(selection, 8);
    const unsigned long long code = hit.Bits();
    return allowed && (code == kSound || code == kBody || code == kLink || code == kLearningObject || code == kResize);
}

// Asks this layer first and then, for some codes, the next one. Rotate, menu and Flash hits give
// false, since a drag from a lower layer would compete with what they do here.
bool CSelectedAnnotationLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    if (pointer == -1)
        pointer = m_currentPointerID;
    if (WantDragStartThisLayerOnly(point, pointer))
        return true;
    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    CComPtr<IAnnotation4Base> object =
        CheckForHitOnSelectedAnnotations(PointF(float(point.x), float(point.y)), hit, pointer, ids, false);
    const unsigned long long code = hit.Bits();
    // The body of a selected table is a yes even where this layer's own answer was no.
    // OnLButtonDragStart then tries DragAndDropSelfSelectedTable.
    if (code == kBody && object && object->GetAnnotationType() == ANNOTATION_GRAPHTABLE)
        return true;
    switch (code) {
    case kNothing: case kBody: case kSound: case kLink: case kLearningObject: case kInteractive: case kResize:
        return m_nextLayer ? m_nextLayer->WantDragStart(point, pointer) : false;
    default:
        return false;
    }
}

HRESULT CSelectedAnnotationLayer::OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags,
                                                     tagPOINT point)
{
    if (!WantDragStartThisLayerOnly(point, pointer)) {
        if (DragAndDropSelfSelectedTable(point, pointer))
            return S_OK;
        return CPageLayer::OnLButtonDragStart(pointer, context, flags, point);
    }
    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    // WantDragStartThisLayerOnly made the same test but does not hand out its ids. Ownership is
    // left as it is.
    CheckForHitOnSelectedAnnotations(PointF(float(point.x), float(point.y)), hit, pointer, ids, false);
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    for (size_t i = 0; model && i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]);
        if (!object || !CAnnotationManipulator::IsFlashOrVideoAnnotation(object))
            continue;
        // A holder of its own: the movie taking a contact's input keeps it.
        CComPtr<IFlashAnnotation> movie = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
        if (movie)
            movie->DoSaveData();
    }
    // Runs after the movies have saved, so that their data is current when the drag begins.
    if (m_dragDropLayer)
        m_dragDropLayer->StartDragAndDrop(ids, CPoint(point.x, point.y));
    return S_OK;
}

// A contact on a handle or menu belongs to a single manipulation, so no gesture is wanted there.
// Elsewhere the next layer decides, and without one the answer is yes.
bool CSelectedAnnotationLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    CheckForHitOnSelectedAnnotations(PointF(contact.x, contact.y), hit, pointer, ids, false);
    if (IsHandleOrMenu(hit.Bits()))
        return false;
    return m_nextLayer ? m_nextLayer->WantGesture(contact, pointer) : true;
}
