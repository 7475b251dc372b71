// The foreground layer's contacts: presses that become drags or select,
// releases that click, the cursor, right and double clicks and gestures
// over objects.
#include "ForegroundLayer.h"

#include "Annotation3DLayer.h"
#include "DragDropLayer.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPlatformServices.h"
#include "IToolManager.h"
#include "ITempFileManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;
using WhiteboardPage::ContactList;

namespace {

// Failure codes: a handler that returns one has not taken the contact for itself, while S_OK marks
// it as dealt with here.
const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
const HRESULT kPassOn = static_cast<HRESULT>(0x80004005);

// Bits of a contact's flags. Several can be set at once, so the order in which a method tests them
// decides which one wins.
const uint32_t kShift = 0x4;
const uint32_t kSecondModifier = 0x20;
const uint32_t kCopyDrag = 0x100;

// Parts of an object a hit test reports (low word; the disguise button is
// in the high word).
const DWORD kHitBody = 0x2;
const DWORD kHitActiveArea = 0x200;
const DWORD kHitFlashMovie = 0x400;
const DWORD kHitLink = 0x80;
const DWORD kHitSound = 0x100;
const DWORD kHitRowSeparator = 0x800;
const DWORD kHitColumnSeparator = 0x1000;
const DWORD kHitCell = 0x2000;
const DWORD kHitSelectedCell = 0x4000;
const DWORD kHitLearningObject = 0x8000;
const DWORD kHitInformation = 0x10000;
const DWORD kHighDisguise = 0x10;

// Packs the two words of a hit test mask into one value, the low word in bits 0 to 31 and the high
// word above it. Mask(0x8784, 0x10) gives 0x1000008784. The parameters are 64 bits wide, so
// shifting by 32 is well defined.
unsigned long long Mask(unsigned long long low, unsigned long long high)
{
    return low | (high << 32);
}

// 62 holds the bits of 30 and one more, 32, so a test against kAnyLock covers whatever bits
// kLockedAtAll covers.
const LONG kLockedAtAll = 30;
const LONG kAnyLock = 62;

// Press modes.
const int kPressPlain = 0;
const int kPressCopy = 1;
const int kPressShift = 2;

// Cursors of the platform services.
const PFCURSOR kHandCursor = 4;
const PFCURSOR kMoveCursor = 14;

// Answers -1 for a null object, and the same preset stands when GetProperty leaves the value
// alone. Callers therefore treat -1 as "no object" and need no null check of their own.
ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (object)
        object->GetProperty(&id);
    return static_cast<ANNOTATION_ID>(id.m_value);
}

LONG LongOf(IAnnotation4Base* object, PROPERTYID property, LONG preset)
{
    CLongProp value(property, preset);
    if (object)
        object->GetProperty(&value);
    return value.m_value;
}

// Takes out of the selection the selected objects whose parent is the object:
// a selected group does not keep its members selected as well.
void DeselectChildrenOf(IAnnotation4Base* object, INotePageSelection& selection)
{
    // The ids are gathered first and removed in a second pass, because removing while walking by
    // index would shift the members still to be visited. With group 7 just added and its member 8
    // already selected, 8 is collected here and taken out below, leaving 7.
    CAtlArray<ANNOTATION_ID> children;
    for (unsigned i = 0; i < selection.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = selection.GetAt(i);
        if (!member)
            continue;
        CComPtr<IAnnotation4Base> parent = member->GetAnnotationParent();
        if (parent && IdOf(parent) == IdOf(object))
            children.Add(IdOf(member));
    }
    for (size_t i = 0; i < children.GetCount(); ++i)
        selection.RemoveSelection(children[i], SELECTION_ID(-1));
}

} // namespace

// Gives the concrete controller, or null when there is no host, no controller, or a controller of
// another class. The pointer does not own the controller, so it is fetched anew in each handler
// and not stored. Callers test it, since most of the layer's work goes on without it.
CNotePageController* CForegroundLayer::Editing() const
{
    boost::shared_ptr<INotePageController> controller =
        m_host ? m_host->GetNotePageController() : boost::shared_ptr<INotePageController>();
    return dynamic_cast<CNotePageController*>(controller.get());
}

// Looks up the foreground object at a point through the page model. The caller's hit is reset
// before anything can fail, so a null answer for want of a host or model never leaves flags of an
// earlier test behind. Objects listed in excluded are handed to the model to be passed over; a
// drag uses this for what it carries.
CComPtr<IAnnotation4Base> CForegroundLayer::HitTest(PointF point, float zoom, unsigned long long mask, HITTEST& hit,
                                                    const CAtlArray<ANNOTATION_ID>* excluded)
{
    hit = HITTEST();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model)
        return CComPtr<IAnnotation4Base>();
    return model->GetForegroundAnnotationByPoint(point, zoom, mask, &hit, excluded);
}

// True from a held press until its first move or its release. It looks up with find and not with
// [], so asking about an unknown pointer adds no entry.
bool CForegroundLayer::IsDragCandidate(POINTER_ID pointer) const
{
    auto found = m_dragCandidates.find(pointer);
    return found != m_dragCandidates.end() && found->second;
}

std::vector<ANNOTATION_ID> CForegroundLayer::GetClones(POINTER_ID pointer) const
{
    auto found = m_clones.find(pointer);
    return found == m_clones.end() ? std::vector<ANNOTATION_ID>() : found->second;
}

// Forgets what the pointer's earlier press left behind. m_clonesToSelect is not among these maps:
// OnMultiPointContact empties that one itself once the release has gone through the layers.
void CForegroundLayer::CleanUpMapsForPointerID(POINTER_ID pointer)
{
    m_dragCandidates.erase(pointer);
    m_downContacts.erase(pointer);
    m_downObjects.erase(pointer);
    m_clones.erase(pointer);
    m_draggedObjects.erase(pointer);
}

void CForegroundLayer::FireClicked(ANNOTATION_ID id)
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->AnnotationClicked(PageId(), id);
}

// Runs the contacts through the base class first and only then selects the copies that
// OnSingleContactUp left in m_clonesToSelect. The order matters: the copies are back on the page
// only after the drag-and-drop layer has had the release.
HRESULT CForegroundLayer::OnMultiPointContact(const Context& context, ContactList& contacts)
{
    const HRESULT answer = CPageLayer::OnMultiPointContact(context, contacts);
    std::map<POINTER_ID, std::vector<ANNOTATION_ID>> pending;
    // Swapping empties the member before any selection changes, so the same copies are not
    // selected again by the next batch of contacts.
    pending.swap(m_clonesToSelect);
    for (const auto& entry : pending) {
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : entry.second)
            ids.Add(id);
        if (boost::shared_ptr<INotePageSelection> own = m_host ? m_host->GetSelPtr(entry.first) : nullptr)
            own->AddSelection(ids, SELECTION_ID(-1), false);
    }
    return answer;
}

// --- Press ------------------------------------------------------------------------------

HRESULT CForegroundLayer::OnSingleContactDown(const Context& context, Contact const& contact)
{
    // A press takes one of two ways. If a drag could start here it is held back in the three maps,
    // and OnSingleContactMove or OnSingleContactUp settles what it was. Otherwise it is handled at
    // once: busy objects are left alone, other selections give way, and the object joins this
    // pointer's selection.
    const POINTER_ID pointer = contact.pointerId;
    const PointF point(contact.x, contact.y);
    // Must come before anything is stored for this press. Copies or a dragged object left from an
    // earlier press would otherwise be picked up by OnSingleContactUp at the end of this one.
    CleanUpMapsForPointerID(pointer);

    HITTEST hit;
    CComPtr<IAnnotation4Base> object = CAnnotation3DLayer::OnSingleContactEvent(
        context, m_host, point, Mask(0xD8784, 0x10), IAnnotation3D::InputDown, &hit);
    // The cast drops the fraction, so a press at 10.9 is tested for a drag at 10, while the other
    // hit tests here use the unrounded point.
    tagPOINT at;
    at.x = static_cast<LONG>(contact.x);
    at.y = static_cast<LONG>(contact.y);
    if (WantDragStartThisLayerOnly(at, object, hit.low)) {
        // Held back: the first move decides between a drag and a press.
        HITTEST heldHit;
        // This mask lacks the kHitInformation bit that WantDragStartThisLayerOnly includes, so the
        // two tests can differ. If nothing is found here, -1 is stored, and StartDrag takes that
        // as the signal to do a hit test of its own.
        CComPtr<IAnnotation4Base> held =
            HitTest(point, m_host->GetRawZoom(), Mask(0x8784, 0x10), heldHit);
        m_dragCandidates[pointer] = true;
        m_downContacts[pointer] = contact;
        m_downObjects[pointer] = held ? IdOf(held) : ANNOTATION_ID(-1);
        return S_OK;
    }

    // From here on the press is not a drag candidate, so its release cannot end in PerformClick.
    m_dragCandidates[pointer] = false;
    CNotePageController* editing = Editing();
    const INPUT_ID input = editing ? editing->GetInputId(pointer) : INPUT_ID(-1);
    // An object in the middle of being manipulated, by itself or through its selection set, takes
    // the press without effect. Going on would change a selection while a drag is working with it.
    if (object && editing) {
        if (editing->AnnotationIsBeingManipulated(object))
            return S_OK;
        const SELECTION_ID set = editing->FindSelectionSetID(IdOf(object));
        if (set != -1 && editing->SelectionIsBeingManipulated(set))
            return S_OK;
    }
    // The copy flag is tested first and wins over shift: flags 0x104 hold both and give
    // kPressCopy.
    m_pressMode = (contact.flags & kCopyDrag) ? kPressCopy : (contact.flags & kShift) ? kPressShift : kPressPlain;

    if (!object) {
        // With copy or shift held, a press on empty page keeps the selection, so a user who is
        // adding objects does not lose them by missing one.
        if (m_pressMode != kPressPlain)
            return kPassOn;
        if (editing) {
            // Pointer 0 passes -1 in place of its own input and also clears the selected table
            // cells. Other pointers pass their own input and leave the cells alone.
            if (pointer != 0) {
                editing->DeselectNonMarqueeingOrManipulatedSets(input);
            } else {
                editing->DeselectNonMarqueeingOrManipulatedSets(INPUT_ID(-1));
                editing->DeselectSelectedTableCells();
            }
        }
        return kPassOn;
    }

    const ANNOTATION_ID id = IdOf(object);
    // The other sets are dropped only when the pressed object is selected by nobody. A press on an
    // already selected object leaves the selection as it is at this step.
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    if (editing && !(everyone && everyone->IsSelected(id)))
        editing->DeselectNonMarqueeingOrManipulatedSets(input);
    // Buttons act at the release.
    if ((hit.low & (kHitSound | kHitLink | kHitLearningObject | kHitInformation)) || (hit.high & kHighDisguise))
        return S_OK;
    // Shift toggles at the release.
    if (m_pressMode == kPressShift)
        return kPassOn;
    // These objects are not selected at the press. The Flash or video rule applies to pointer 0
    // alone, and only in dual write mode.
    if (CAnnotationManipulator::IsLockedAnnotation(object, kLockedAtAll) ||
        (CAnnotationManipulator::IsFlashOrVideoAnnotation(object) && m_host->IsInDualWriteMode() && pointer == 0) ||
        CAnnotationManipulator::IsBrowserAnnotation(object))
        return kPassOn;
    const int type = static_cast<int>(object->GetAnnotationType());
    if (m_layerFlag && (type == 21 || type == 22))
        return kPassOn;

    // An object another pointer has selected moves over to this pointer.
    if (editing) {
        // Searches the pointers for the first one whose selection holds the object and clears that
        // whole selection, not just this object. It has to happen before the object is added to
        // this pointer's selection further down.
        CAtlArray<POINTER_ID> pointers;
        editing->GetPerPointerSelectionBinPointerIDs(pointers);
        for (size_t i = 0; i < pointers.GetCount(); ++i) {
            boost::shared_ptr<INotePageSelection> other = m_host->GetSelPtr(pointers[i]);
            if (other && other->IsSelected(id)) {
                other->UnselectAll(true);
                break;
            }
        }
    }
    // A selection kept by input type is also given up here, unless the copy flag is set or it is
    // empty already.
    if (boost::shared_ptr<INotePageSelection> byInput = m_host->GetInputTypeSelPtr(pointer)) {
        CAtlArray<ANNOTATION_ID> ids;
        byInput->GetSelection(ids);
        if (!ids.IsEmpty() && !(contact.flags & kCopyDrag) && editing)
            editing->RemoveSelectionByInputType(pointer);
    }
    boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer);
    if (!own)
        return kPassOn;
    if (own->IsSelected(id))
        return S_OK;
    if (editing && editing->AnnotationIsBeingManipulated(object))
        return kPassOn;
    // The object goes in first and its selected children come out afterwards, so a group and its
    // direct members do not stay selected together.
    own->AddSelection(object, SELECTION_ID(-1));
    DeselectChildrenOf(object, *own);
    return S_OK;
}

// --- Move ---------------------------------------------------------------------------------

HRESULT CForegroundLayer::OnSingleContactMove(const Context& context, Contact const& contact)
{
    // Settles a held press at its first move. If StartDrag takes it, the drag begins at the press
    // position and is then moved here. If not, the press is replayed to the next layer and this
    // move is passed on after it. Later moves find nothing held and are simply passed on.
    const POINTER_ID pointer = contact.pointerId;
    auto candidate = m_dragCandidates.find(pointer);
    if (candidate != m_dragCandidates.end() && candidate->second) {
        // Cleared before StartDrag is tried, so the decision is made once for a press, whatever
        // StartDrag answers.
        candidate->second = false;
        // The drag picks the objects up where the press was, and this move
        // carries them on: the way to it is the drag's too.
        auto held = m_downContacts.find(pointer);
        // For a press at (100, 100) and a first move to (108, 100), the drag starts at (100, 100)
        // and FollowFirstMove then gets (108, 100). Starting at the move's position would lose
        // those 8 units. Without a stored press, the move itself serves as the start.
        const Contact press = held == m_downContacts.end()
                                  ? contact
                                  : CDragDropLayer::AtPress(contact, PointF(held->second.x, held->second.y));
        if (StartDrag(context, press)) {
            // The drag took the held press; it must not reach the layers
            // below on a later move.
            m_downContacts.erase(pointer);
            if (m_dragDropLayer)
                m_dragDropLayer->FollowFirstMove(context, contact);
            return S_OK;
        }
    }
    m_dragCandidates.erase(pointer);
    auto held = m_downContacts.find(pointer);
    if (held != m_downContacts.end()) {
        // Copied before the erase, which invalidates the iterator, and erased before the replay,
        // so the press can go down only once. The next layer thus sees a press ahead of the moves
        // that belong to it.
        Contact press = held->second;
        m_downContacts.erase(held);
        press.state = WhiteboardPage::ContactDown;
        ContactList replay;
        replay.Add(press);
        if (m_nextLayer)
            m_nextLayer->OnMultiPointContact(context, replay);
    }
    return kPassOn;
}

HRESULT CForegroundLayer::OnSingleContactHover(const Context&, Contact const&)
{
    return kPassOn;
}

// --- Release and click ------------------------------------------------------------------

HRESULT CForegroundLayer::OnSingleContactUp(const Context& context, Contact const& contact)
{
    // A release does one of three things: it clicks if the press was held and never moved, it
    // turns the copies of a finished copy drag into the selection, or it is just handed on.
    const POINTER_ID pointer = contact.pointerId;
    // Read before the flag is cleared below. OnSingleContactMove clears the flag at the first
    // move, so a flag still set here means press and release with no move between them, which is a
    // click.
    const bool wasCandidate = IsDragCandidate(pointer);
    // The release ends the press: when the pointer's next press goes to a
    // layer above, its moves must neither replay this one below nor start a
    // drag from it.
    m_dragCandidates[pointer] = false;
    m_downContacts.erase(pointer);
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = CAnnotation3DLayer::OnSingleContactEvent(
        context, m_host, PointF(contact.x, contact.y), Mask(0xDBD80, 0x10), IAnnotation3D::InputUp, &hit);
    CNotePageController* editing = Editing();
    // Ends the marks that the drag methods set with SetAnnotationIsBeingManipulated. Without this,
    // the objects would still count as busy at the next press and be refused.
    if (editing)
        editing->ClearAnnotationBeingManipulated(pointer);
    if (object && wasCandidate) {
        PerformClick(contact, object, hit);
        return S_OK;
    }
    // A copy drag of this pointer has ended: its copies become the selection.
    auto clones = m_clones.find(pointer);
    // Only DragCopies fills this list. A copy pulled off a cloner is not recorded there, so its
    // release does not come through here.
    if (clones != m_clones.end() && !clones->second.empty()) {
        // The originals are found through the object the drag began on. Their selection is cleared
        // first, so that the copies alone end up selected.
        auto dragged = m_draggedObjects.find(pointer);
        if (dragged != m_draggedObjects.end()) {
            if (boost::shared_ptr<INotePageSelection> original = m_host->GetSelPtrForAnnotation(dragged->second))
                original->UnselectAll(true);
        }
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : clones->second)
            ids.Add(id);
        if (boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer))
            own->AddSelection(ids, SELECTION_ID(-1), false);
        // The drag-and-drop layer below puts the copies back on the page only
        // when it gets this release; they are selected again after it.
        m_clonesToSelect[pointer] = clones->second;
        // Cleared only after the ids have been saved for OnMultiPointContact.
        clones->second.clear();
    }
    // Not S_OK, because the drag-and-drop layer below still has to get this release to finish its
    // drop.
    return kNotImplemented;
}

void CForegroundLayer::PerformClick(Contact const& contact, CComPtr<IAnnotation4Base> object, HITTEST hit)
{
    // The first matching part wins, and buttons are asked before the body. A hit of 0x82 is both
    // link and body: it opens the link and selects nothing.
    const PointF point(contact.x, contact.y);
    const float renderZoom = m_host->GetRenderZoom();
    CNotePageController* editing = Editing();
    if (hit.low & kHitLink) {
        CAtlString link;
        // Called again for the link text: the hit that was passed in only says that a link is
        // there, and this call fills the string.
        object->HitTestAnnotationAgainstPoint(point, renderZoom, kHitLink, link);
        // A text link launched by a single click waits for a possible double click.
        if (CAnnotationManipulator::IsTextAnnotation(object) && LongOf(object, PROPID_LINKLAUNCH, 0) == 1)
            m_host->ActivateHyperlinkOnTimer(link);
        else
            m_host->ActivateHyperlink(link);
    } else if (hit.low & kHitSound) {
        PlaySound(object, point);
    } else if (hit.low & kHitLearningObject) {
        OpenLearningObject(object, point);
    } else if (hit.low & kHitInformation) {
        m_host->ShowThemeInformationDialog();
    } else if ((hit.high & kHighDisguise) || (hit.low & kHitSelectedCell)) {
        // Handled by the layers that own these parts.
    } else if (hit.low & kHitBody) {
        ClickSelect(contact, object);
    } else if ((hit.low & (kHitRowSeparator | kHitColumnSeparator | kHitCell)) &&
               CAnnotationManipulator::IsLockedAnnotation(object, kAnyLock)) {
        ClickSelect(contact, object);
    } else if (editing) {
        editing->DeselectNonMarqueeingOrManipulatedSets(editing->GetInputId(contact.pointerId));
    }
}

// The object is taken by value because it may be replaced by a group member, and the id reported
// to the host must be that of the object whose button was hit.
void CForegroundLayer::PlaySound(CComPtr<IAnnotation4Base> object, PointF point)
{
    const float renderZoom = m_host->GetRenderZoom();
    CAtlString sound;
    object->HitTestAnnotationAgainstPoint(point, renderZoom, kHitSound, sound);
    // In a group the member whose sound button is under the point plays.
    if (CAnnotationManipulator::IsCollectionAnnotation(object)) {
        CComPtr<IAnnotation4List> list;
        object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
        // The first member in index order whose sound button is hit wins. If the interface could
        // not be had, list is null and the loop does not run, leaving the group's own sound in
        // place.
        for (unsigned i = 0; list && i < list->GetCount(); ++i) {
            CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i);
            CAtlString childSound;
            if (child && (child->HitTestAnnotationAgainstPoint(point, renderZoom, kHitSound, childSound).low &
                          kHitSound)) {
                object = child;
                sound = childSound;
                break;
            }
        }
    }
    // The view plays only files of the working folder.
    m_host->OnSoundClicked(IdOf(object), COrvelFilePath(sound));
}

void CForegroundLayer::OpenLearningObject(CComPtr<IAnnotation4Base> const& object, PointF point)
{
    // Goes from token to managed path to unpacked addresses. Every way of failing, from no
    // document to an empty address list, ends in the same dialog.
    CAtlString token;
    object->HitTestAnnotationAgainstPoint(point, m_host->GetRenderZoom(), kHitLearningObject, token);
    boost::shared_ptr<IFoliosetDocument> document = Document();
    ITempFileManager* files = document ? document->GetTempFileManager() : nullptr;
    CAtlArray<CAtlString> addresses;
    // Only a file the working folder manages is unpacked.
    const COrvelFilePath package = files ? files->GetPathNameForToken(token) : COrvelFilePath();
    // Preset to failure, so that skipping the unpacking is handled exactly like an unpacking that
    // failed.
    HRESULT result = E_FAIL;
    if (files && !token.IsEmpty() && !package.GetFilePathString().IsEmpty())
        result = files->UnpackLearningObject(package, addresses);
    if (FAILED(result) || addresses.IsEmpty()) {
        m_host->ShowUnableToOpenLearningObjectDialog();
        return;
    }
    // Counts down with an unsigned index: the test happens before the decrement takes effect, so 0
    // is still visited and the loop ends without wrapping. Three addresses open in the order 2, 1,
    // 0, which makes the first one the last to open.
    for (size_t i = addresses.GetCount(); i-- > 0;)
        m_host->ActivateHyperlink(addresses[i]);
}

void CForegroundLayer::ClickSelect(Contact const& contact, CComPtr<IAnnotation4Base> const& object)
{
    // With shift or the second modifier a click toggles the object; a plain click makes it the
    // selection. The two never mix, as the modifier branch returns before the click is reported.
    const POINTER_ID pointer = contact.pointerId;
    const ANNOTATION_ID id = IdOf(object);
    CNotePageController* editing = Editing();
    SELECTION_ID best = editing ? editing->FindBestPossibleSelectionId(pointer) : SELECTION_ID(-1);
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    const bool selected = everyone && everyone->IsSelected(id);
    boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer);

    if (contact.flags & (kShift | kSecondModifier)) {
        // Removal goes through the selection of all users, so it works whichever pointer selected
        // the object. A locked object can be removed this way but not added.
        if (selected) {
            everyone->RemoveSelection(id, SELECTION_ID(-1));
        } else if (!CAnnotationManipulator::IsLockedAnnotation(object, kAnyLock)) {
            // Without a set to extend, the object goes into the pointer's own selection. Otherwise
            // it joins the set that was found.
            if (best == -1 || !editing) {
                if (own)
                    own->AddSelection(object, SELECTION_ID(-1));
            } else {
                editing->AddToExistingSelectionSet(best, pointer, id);
            }
        }
        return;
    }

    // Reported even when the object is already selected, since the return for that case comes
    // after it.
    FireClicked(id);
    if (selected)
        return;
    if (editing) {
        editing->DeselectNonMarqueeingOrManipulatedSets(editing->GetInputId(pointer));
        if (editing->AnnotationIsBeingManipulated(object) && editing->GetPointerManipulatingAnnotation(object) != pointer)
            return;
    }
    // An object that is part of a running drag must not be selected in the middle of it. The list
    // may be null when there is no drag list to compare with.
    if (CAtlArray<ANNOTATION_ID>* dragged = m_host->GetIDsOfDraggedAnnotations()) {
        for (size_t i = 0; i < dragged->GetCount(); ++i) {
            if ((*dragged)[i] == id)
                return;
        }
    }
    if (own)
        own->AddSelection(object, SELECTION_ID(-1));
}

// --- Right and double clicks ------------------------------------------------------------

HRESULT CForegroundLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    // The object is looked up before the selections are cleared, and the clearing happens even
    // when nothing was hit. The selection test further down therefore sees the state after the
    // clearing.
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(point, m_host->GetRawZoom(), Mask(0x8584, 0x10), hit);
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    if (everyone)
        everyone->UnselectAll(true);
    if (!object)
        return CPageLayer::OnRButtonDown(pointer, flags, point);
    // The menu is for the object under the pointer, selected for the pointer
    // that clicked last.
    if (!(everyone && everyone->IsSelected(IdOf(object)))) {
        if (boost::shared_ptr<INotePageSelection> recent = m_host->GetSelPtr(m_host->GetMostRecentPointerID()))
            recent->AddSelection(object, SELECTION_ID(-1));
    }
    return 1;
}

HRESULT CForegroundLayer::OnDoubleClick(tagPOINT point)
{
    if (CNotePageController* editing = Editing()) {
        // While any pointer is still in contact, only sets that are not in use are dropped and the
        // manipulation maps stay, because a drag may be relying on them. With no pointer down,
        // everything is cleared and the maps are reset.
        bool anyDown = false;
        if (pGlobalToolManager) {
            for (const auto& entry : pGlobalToolManager->GetPointerContactStateMap())
                anyDown = anyDown || entry.second == OBSDK_CONTACT_DOWN;
        }
        if (anyDown) {
            editing->DeselectNonMarqueeingOrManipulatedSets(INPUT_ID(-1));
        } else {
            if (boost::shared_ptr<INotePageSelection> everyone = editing->GetAllUsersPageSelection())
                everyone->UnselectAll(true);
            editing->ResetManipulationMaps();
        }
        editing->DeselectSelectedTableCells();
    }
    return CPageLayer::OnDoubleClick(point);
}

// --- Cursor and gestures ---------------------------------------------------------------

HRESULT CForegroundLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                    tagPOINT point)
{
    // The layer's own tool manager goes before the global one. While a tool other than 0 is
    // active, the base class decides the cursor.
    boost::shared_ptr<IToolManager> tools = m_toolManager ? m_toolManager : pGlobalToolManager;
    if (tools && tools->GetCursorTool() != TOOL(0))
        return CPageLayer::SetCursor(pointer, services, point);
    const PointF at(float(point.x), float(point.y));
    const float renderZoom = m_host->GetRenderZoom();
    // Used for both hit tests. Passing the temporary smart pointer in is fine, since it lives
    // until the whole condition has been evaluated.
    auto refused = [this](IAnnotation4Base* object) {
        return !object || (m_layerFlag && !CAnnotationManipulator::IsStudentMoveableAnnotation(object));
    };
    HITTEST first;
    // The first test leaves out the high word and only has to find an acceptable object. The
    // second includes the disguise bit, and its flags choose the cursor.
    if (refused(HitTest(at, renderZoom, Mask(0x8784, 0), first)))
        return CPageLayer::SetCursor(pointer, services, point);
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(at, renderZoom, Mask(0x8784, 0x10), hit);
    if (refused(object))
        return CPageLayer::SetCursor(pointer, services, point);

    if (hit.low & kHitActiveArea) {
        CComPtr<IAnnotation4ActiveContent> active;
        object->QueryInterface(UUID_IAnnotation4ActiveContent, reinterpret_cast<void**>(&active));
        // The active content is asked first, and the move cursor is set only if it answers true.
        if (active && active->SetCursor(point, renderZoom) && services)
            services->SetCursor(kMoveCursor);
    } else if (hit.low & (kHitLink | kHitSound | kHitLearningObject)) {
        if (services)
            services->SetCursor(kHandCursor);
    } else if ((hit.high & kHighDisguise) || (hit.low & kHitFlashMovie)) {
        // The object's own area keeps its cursor.
    } else if (services) {
        services->SetCursor(kMoveCursor);
    }
    return S_OK;
}

// An object with an active area under the contact can refuse the gesture but cannot force it: if
// it agrees, or there is none, the base class still decides. Without a host the zoom of 1.0 has no
// effect, as HitTest then finds nothing.
bool CForegroundLayer::WantGesture(Contact contact, POINTER_ID pointer)
{
    const float rawZoom = m_host ? m_host->GetRawZoom() : 1.0f;
    const PointF point(contact.x, contact.y);
    HITTEST hit;
    CComPtr<IAnnotation4Base> object = HitTest(point, rawZoom, Mask(kHitActiveArea, 0), hit);
    if (object && !object->GesturesWanted(point, rawZoom))
        return false;
    return CPageLayer::WantGesture(contact, pointer);
}
