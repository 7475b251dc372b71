// The foreground layer's drags: what a held press drags on its first move
// (the object, its selection, copies, or a fresh copy of a cloner), and the
// gallery sounds dropped on objects.
#include "ForegroundLayer.h"

#include "ApplicationPointerData.h"
#include "AutoUndoCommand.h"
#include "DragDropLayer.h"
#include "FoliosetNotifier.h"
#include "GalleryItemFileHelper.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

using WhiteboardPage::Contact;

namespace {

// These flags, kLockedAtAll, Mask and IdOf are also defined in ForegroundLayerContacts.cpp. Each
// file has its own in an unnamed namespace, so a change to one must be repeated in the other.
const uint32_t kShift = 0x4;
const uint32_t kSecondModifier = 0x20;
const uint32_t kCopyDrag = 0x100;

unsigned long long Mask(unsigned long long low, unsigned long long high)
{
    return low | (high << 32);
}

// 30 is 2 + 4 + 8 + 16, so kLockedAtAll includes this bit. Starting a drag asks for this one bit,
// while a drop target is tested against all four.
const LONG kLockedInPlace = 2;
const LONG kLockedAtAll = 30;

const tagUNDOREDOTYPE kUndoClone = static_cast<tagUNDOREDOTYPE>(22);
const tagUNDOREDOTYPE kUndoDragAndDrop = static_cast<tagUNDOREDOTYPE>(38);
// StartCommand's answer when it opened a new command.
const int kOpenedCommand = 5;

// A gallery sound item: the only drag this layer takes.
const int kSoundDrag = 8;
const ANNOTATION_TYPE kCompass = ANNOTATION_TYPE(34);

ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (object)
        object->GetProperty(&id);
    return static_cast<ANNOTATION_ID>(id.m_value);
}

CAtlArray<ANNOTATION_ID> IdsOf(INotePageSelection& selection)
{
    CAtlArray<ANNOTATION_ID> ids;
    selection.GetSelection(ids);
    return ids;
}

// A null list counts as empty, so the host's list of dragged objects can be passed in unchecked.
bool Contains(const CAtlArray<ANNOTATION_ID>* ids, ANNOTATION_ID id)
{
    for (size_t i = 0; ids && i < ids->GetCount(); ++i) {
        if ((*ids)[i] == id)
            return true;
    }
    return false;
}

} // namespace

// --- Drag start ------------------------------------------------------------------------

bool CForegroundLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    // -1 stands for "pointer not given" and is replaced by the most recent one. Only the base
    // class needs it; this layer's own test goes by the point alone.
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    if (WantDragStartThisLayerOnly(point, CComPtr<IAnnotation4Base>(), 0))
        return true;
    return CPageLayer::WantDragStart(point, pointer);
}

bool CForegroundLayer::WantDragStartThisLayerOnly(tagPOINT point, CComPtr<IAnnotation4Base>, unsigned long)
{
    // Does its own hit test and ignores the object and hit flags passed in, which is why
    // WantDragStart can pass empty ones. It changes nothing, so it may be called at any time. It
    // does not look at locks either: a locked object is held like any other and sorted out in
    // StartDrag.
    if (!m_host)
        return false;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object =
        HitTest(PointF(float(point.x), float(point.y)), m_host->GetRawZoom(), Mask(0x18784, 0x10), hit);
    if (!object)
        return false;
    // Areas that take pointer input themselves, and browser control buttons.
    if ((hit.low & (0x400 | 0x200)) || (hit.high & (0x2000 | 0x1000 | 0x400)))
        return false;
    // With the layer flag set, only objects that students may move can be dragged.
    if (m_layerFlag && !CAnnotationManipulator::IsStudentMoveableAnnotation(object))
        return false;
    return true;
}

// Makes a copy that is ready to be dragged: no cloner, no locks, and marked as being manipulated
// by the pointer. The answer is null when cloning fails, and callers then leave that copy out.
CComPtr<IAnnotation4Base> CForegroundLayer::Copy(IAnnotation4Base* object, POINTER_ID pointer,
                                                 bool compassTakesPenColour)
{
    boost::shared_ptr<IFoliosetDocument> document = Document();
    CComPtr<IAnnotation4Base> copy =
        CAnnotationManipulator::CloneAnnotation(object, document ? document->GetTempFileManager() : nullptr);
    if (!copy)
        return copy;
    if (compassTakesPenColour && copy->GetAnnotationType() == kCompass && pGlobalToolManager) {
        // The preset is what gets written if the tool manager does not supply a colour.
        CColorProp colour(PROPID_LINECOLOR, 0xFFFFFFFEu);
        pGlobalToolManager->GetToolProperty(&colour, TOOL(1));
        copy->PutProperty(colour);
    }
    // Properties come over with the clone, so these two are reset. A copy still marked as a cloner
    // would give off another copy when dragged, and a lock could keep it from being dragged at
    // all.
    copy->PutProperty(CBoolProp(PROPID_CLONER, false));
    copy->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));
    if (CNotePageController* editing = Editing())
        editing->SetAnnotationIsBeingManipulated(pointer, copy);
    return copy;
}

// Copies each member of the selection and drags the copies, while the originals stay put. It uses
// m_dragDropLayer unchecked, relying on StartDrag having tested it.
bool CForegroundLayer::DragCopies(const Context& context, Contact const& contact,
                                  boost::shared_ptr<INotePageSelection> const& selection)
{
    CAnnotationArray copies;
    for (unsigned i = 0; selection && i < selection->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = selection->GetAt(i);
        if (CComPtr<IAnnotation4Base> copy = object ? Copy(object, contact.pointerId, false) : nullptr)
            copies.Add(copy);
    }
    const HRESULT result = m_dragDropLayer->StartDragWithNewAnnotations(context, contact, copies);
    // The ids are read after the drag has started, and a copy without one is left out.
    // OnSingleContactUp later turns this list into the pointer's selection. It is added to and not
    // replaced, because the press has already emptied it.
    std::vector<ANNOTATION_ID>& clones = m_clones[contact.pointerId];
    for (size_t i = 0; i < copies.GetCount(); ++i) {
        const ANNOTATION_ID id = IdOf(copies[i]);
        if (id != -1)
            clones.push_back(id);
    }
    // A negative HRESULT is a failure: S_OK is 0 and gives true, while 0x80004005 is negative and
    // gives false.
    return result >= 0;
}

// Drags the selected objects themselves. Each one is marked for the pointer before the drag
// starts, so that other pointers find it busy; OnSingleContactUp takes the marks off.
bool CForegroundLayer::DragSelection(const Context& context, Contact const& contact,
                                     boost::shared_ptr<INotePageSelection> const& selection)
{
    CNotePageController* editing = Editing();
    CAtlArray<ANNOTATION_ID> ids;
    for (unsigned i = 0; selection && i < selection->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = selection->GetAt(i);
        if (!object)
            continue;
        if (editing)
            editing->SetAnnotationIsBeingManipulated(contact.pointerId, object);
        ids.Add(IdOf(object));
    }
    return m_dragDropLayer->StartDrag(context, contact, ids, false);
}

// True means that the move has been taken, even where nothing is dragged. False makes
// OnSingleContactMove replay the held press to the next layer. The contact carries the position of
// the press, not of the move. The cases are tried in order: object busy, cloner, locked, nothing
// there, own selection, modifier, object alone.
bool CForegroundLayer::StartDrag(const Context& context, Contact const& contact)
{
    const POINTER_ID pointer = contact.pointerId;
    CNotePageController* editing = Editing();
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                     : boost::shared_ptr<INotePageModel>();
    if (!model || !m_dragDropLayer)
        return false;
    boost::shared_ptr<IFoliosetDocument> document = Document();
    CUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;

    CComPtr<IAnnotation4Base> object;
    // The object found at the press is preferred, so the drag takes what was under the pointer
    // then. It is looked up by id, so if it has left the page meanwhile the answer is null and the
    // case is treated as empty page.
    auto down = m_downObjects.find(pointer);
    if (down != m_downObjects.end() && down->second != -1) {
        object = model->FindInMasterList(down->second);
    } else {
        HITTEST hit;
        object = HitTest(PointF(contact.x, contact.y), m_host->GetRawZoom(), Mask(0x8584, 0x10), hit);
    }

    const ANNOTATION_ID id = IdOf(object);
    if (object) {
        // Another pointer's work on the object wins: the move is taken, nothing moves.
        if (editing) {
            // -1 means that no pointer is working on the object. The pointer's own mark does not
            // stand in its way.
            const POINTER_ID owner = editing->GetPointerManipulatingAnnotation(object);
            if (owner != -1 && owner != pointer)
                return true;
        }
        if (Contains(m_host->GetIDsOfDraggedAnnotations(), id))
            return true;
        if (editing && editing->SelectionIsBeingManipulated(editing->FindSelectionSetID(id)))
            return true;
        // Tested before the lock, so a locked cloner still gives off copies.
        if (CAnnotationManipulator::IsClonerAnnotation(object)) {
            // The cloner stays; a fresh copy of it is dragged.
            CAtlArray<ANNOTATION_ID> ids;
            // The drop layer is told to finish the undo command only if this call opened it. A
            // command that was already open is left to whoever opened it.
            ids.Add(id);
            if (undo && undo->StartCommand(kUndoDragAndDrop, ids, pointer, 0) == kOpenedCommand)
                m_dragDropLayer->SetFinishUndoOnDrop(true, pointer);
            CAnnotationArray copies;
            if (CComPtr<IAnnotation4Base> copy = Copy(object, pointer, true))
                copies.Add(copy);
            // The copy's id is not put into m_clones, so the selecting of copies at the release
            // does not apply to it.
            m_dragDropLayer->StartDragWithNewAnnotations(context, contact, copies);
            return true;
        }
        // Answering false here sends the press on to the next layer, so a stroke or marquee can
        // begin on top of an object that is locked in place.
        if (CAnnotationManipulator::IsLockedAnnotation(object, kLockedInPlace))
            return false;
    }

    boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer);
    // Nothing under the press: the pointer's own selection is cleared and the move still counts as
    // taken, so the press is not replayed below.
    if (!object) {
        if (own)
            own->UnselectAll(true);
        return true;
    }
    if (!own)
        return false;
    // Kept for OnSingleContactUp, which finds the originals' selection through this id after a
    // copy drag.
    m_draggedObjects[pointer] = id;

    // The pointer drags its own selection.
    if (own->IsSelected(id)) {
        boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtrForAnnotation(id);
        if (contact.flags & kCopyDrag) {
            CAtlArray<ANNOTATION_ID> ids = selection ? IdsOf(*selection) : CAtlArray<ANNOTATION_ID>();
            // The command is a local object: it is still alive while DragCopies runs in the return
            // statement and is destroyed afterwards. The modifier case below works differently and
            // leaves the finishing to the drop.
            CAutoUndoCommand command(document.get(), kUndoClone, ids, pointer, 0);
            return DragCopies(context, contact, selection);
        }
        return DragSelection(context, contact, selection);
    }

    // With a modifier the object joins the selection and the selection is dragged.
    if (contact.flags & (kShift | kSecondModifier | kCopyDrag)) {
        // The object joins the set found for the pointer, or its own selection when there is none.
        SELECTION_ID best = editing ? editing->FindBestPossibleSelectionId(pointer) : SELECTION_ID(-1);
        if (best == -1 || !editing)
            own->AddSelection(object, SELECTION_ID(-1));
        else
            editing->AddToExistingSelectionSet(best, pointer, id);
        // An object must not be selected along with its own group. With 5 the parent of 6 and 6
        // the parent of 7, dragging 6 while 5 and 7 are selected removes 5 here and 7 in the loops
        // below, which leaves 6.
        if (object->HasAnnotationParent()) {
            CComPtr<IAnnotation4Base> parent = object->GetAnnotationParent();
            const ANNOTATION_ID parentId = IdOf(parent);
            if (parent && own->IsSelected(parentId))
                own->RemoveSelection(parentId, SELECTION_ID(-1));
        }
        // Collected first and removed afterwards, so that the indices stay valid during the walk.
        CAtlArray<ANNOTATION_ID> children;
        for (unsigned i = 0; i < own->GetCount(); ++i) {
            CComPtr<IAnnotation4Base> member = own->GetAt(i);
            CComPtr<IAnnotation4Base> parent = member ? member->GetAnnotationParent() : nullptr;
            if (parent && IdOf(parent) == id)
                children.Add(IdOf(member));
        }
        for (size_t i = 0; i < children.GetCount(); ++i)
            own->RemoveSelection(children[i], SELECTION_ID(-1));

        // The selection is fetched only now, after the object has joined and its relatives have
        // left, so the copies match the final selection.
        if (contact.flags & kCopyDrag) {
            boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtrForAnnotation(id);
            CAtlArray<ANNOTATION_ID> ids = selection ? IdsOf(*selection) : CAtlArray<ANNOTATION_ID>();
            if (undo && undo->StartCommand(kUndoDragAndDrop, ids, pointer, 0) == kOpenedCommand)
                m_dragDropLayer->SetFinishUndoOnDrop(true, pointer);
            return DragCopies(context, contact, selection);
        }
        return DragSelection(context, contact, m_host->GetSelPtrForSet(best));
    }

    // Without a modifier the object is dragged alone; the selection stays.
    if (editing)
        editing->SetAnnotationIsBeingManipulated(pointer, object);
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(id);
    return m_dragDropLayer->StartDrag(context, contact, ids, false);
}

// --- Drop target -----------------------------------------------------------------------

bool CForegroundLayer::IsValidAnnotationForDnd(IAnnotation4Base* object)
{
    // Accepts only unlocked objects of the listed types. A type that is not listed is refused,
    // such as 34, the compass, so a new type has to be added here before it can take a drop.
    if (!object || CAnnotationManipulator::IsLockedAnnotation(object, kLockedAtAll))
        return false;
    switch (static_cast<int>(object->GetAnnotationType())) {
    case 1:  // text
    case 2:  // pen ink
    case 3:  // shape
    case 4:  // line
    case 5:  // group
    case 6:  // picture
    case 7:  // vector group
    case 9:  // highlighter ink
    case 10: // creative-pen ink
    case 39: // 3D model
    case 40: // calligraphic ink
        return true;
    default:
        return false;
    }
}

CComPtr<IAnnotation4Base> CForegroundLayer::FindDropAnnotationAtPoint(tagPOINT point)
{
    if (!m_host)
        return CComPtr<IAnnotation4Base>();
    // The objects being dragged are excluded from the hit test. They lie under the pointer and
    // would otherwise be found as their own target.
    const CAtlArray<ANNOTATION_ID>* dragged = m_dragDropLayer ? m_dragDropLayer->GetIDsOfDraggedAnnotations() : nullptr;
    HITTEST hit;
    CComPtr<IAnnotation4Base> object =
        HitTest(PointF(float(point.x), float(point.y)), m_host->GetRawZoom(), Mask(0x8584, 0x10), hit, dragged);
    return IsValidAnnotationForDnd(object) ? object : CComPtr<IAnnotation4Base>();
}

void CForegroundLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                                   tagPOINT point, bool flag2)
{
    // No target is chosen yet; that happens in OnDragOver.
    CPageLayer::OnDragEnter(type, image, flag, point, flag2);
}

bool CForegroundLayer::OnDragOver(FSK_DRAG_TYPE type, bool copy, tagPOINT point)
{
    // Keeps m_dropTarget on the object under the pointer, for sound drags only, and repaints what
    // changed. IsDropOnContainer and HandleDropOnContainer rely on the target set here.
    const float rawZoom = m_host ? m_host->GetRawZoom() : 1.0f;
    // This second reference keeps the old target alive after m_dropTarget is replaced or released,
    // because its rectangle is still needed below.
    CComPtr<IAnnotation4Base> old = m_dropTarget;
    CComPtr<IAnnotation4Base> found = FindDropAnnotationAtPoint(point);
    CRect dirty(0, 0, 0, 0);
    if (found && static_cast<int>(type) == kSoundDrag) {
        m_dropTarget = found;
        dirty = found->get_RedrawRect(true, rawZoom);
    } else {
        m_dropTarget.Release();
    }
    // The old target loses its highlight.
    if (old && old != m_dropTarget) {
        // One refresh covers both objects. With a new target at (0, 0, 10, 10) and the old one at
        // (20, 0, 30, 10), the union is (0, 0, 30, 10). When there is no new target, the old
        // rectangle is used alone.
        const CRect before = old->get_RedrawRect(true, rawZoom);
        if (dirty.IsRectEmpty())
            dirty = before;
        else
            dirty.UnionRect(&dirty, &before);
    }
    // The height stays 0 when there was no target before and there is none now, so plain dragging
    // across the page causes no refresh from here.
    if (dirty.Height() > 0) {
        boost::shared_ptr<IFoliosetDocument> document = Document();
        if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
            notifier->RefreshScreen(PageId(), dirty);
    }
    return CPageLayer::OnDragOver(type, copy, point);
}

void CForegroundLayer::OnDragLeave(bool flag)
{
    // The object is invalidated before the reference is given up, since the call needs it.
    // Forgetting the target also keeps a later drop from landing on it.
    if (m_dropTarget) {
        m_host->InvalidateAnnotation(m_dropTarget);
        m_dropTarget.Release();
    }
    CPageLayer::OnDragLeave(flag);
}

bool CForegroundLayer::IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point)
{
    // Goes by the target from the last OnDragOver and does not test the point again.
    if (m_dropTarget && static_cast<int>(type) == kSoundDrag)
        return true;
    return CPageLayer::IsDropOnContainer(type, point);
}

HRESULT CForegroundLayer::HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files,
                                                bool copy, POINTER_ID pointer)
{
    // Takes a sound only if there is a target and at least one file, and uses only the first file.
    // A failed extraction or an empty token falls through to the base class, with the object's
    // sound left untouched.
    if (m_dropTarget && static_cast<int>(type) == kSoundDrag && files.GetCount() > 0) {
        // The sound comes out of the gallery item into the working folder;
        // the object keeps only its token.
        boost::shared_ptr<IFoliosetDocument> document = Document();
        CAtlString token;
        const HRESULT extracted = CGalleryItemFileHelper::ExtractSoundFromFile(
            files[0], token, document ? document->GetTempFileManager() : nullptr);
        // An item without a sound answers success with no token: that must
        // not wipe a sound the object already has.
        if (SUCCEEDED(extracted) && !token.IsEmpty()) {
            // The old value has to be read before the new one is written, because the notifier is
            // given both.
            CStringProp before(PROPID_SOUND);
            m_dropTarget->GetProperty(&before);
            const CStringProp after(PROPID_SOUND, token);
            m_dropTarget->PutProperty(after);
            // Told like any property change, so the recovery copy takes it.
            if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
                notifier->PropertyChanged(PageId(), IdOf(m_dropTarget), &before, &after, POINTER_ID(-1));
            m_host->InvalidateAnnotation(m_dropTarget);
            // The target is given up only after the last use of it. The early return keeps the
            // base class from handling the same drop again.
            m_dropTarget.Release();
            return S_OK;
        }
    }
    // Reached when the sound was not applied. The highlight is cleared here too, so no target
    // outlives its drag.
    if (m_dropTarget) {
        m_host->InvalidateAnnotation(m_dropTarget);
        m_dropTarget.Release();
    }
    return CPageLayer::HandleDropOnContainer(type, point, files, copy, pointer);
}

// --- Drag sources ------------------------------------------------------------------------

namespace {

// The drag source's pointer, when the value holds one whole.
const WhiteboardPageLayers::ApplicationPointerData* PointerOf(const boost::any& data)
{
    // The pointer form of any_cast gives null for a value of another type or an empty one, where
    // the other form would throw. The result points into data, so it is valid only as long as that
    // value lives.
    const auto* pointer = boost::any_cast<WhiteboardPageLayers::ApplicationPointerData>(&data);
    return pointer && pointer->context && pointer->contact ? pointer : nullptr;
}

} // namespace

void CForegroundLayer::annotDND_StartDragWithNewAnnotations(CAnnotationArray& objects, PointF, boost::any data)
{
    // Data without a whole pointer is ignored without a sign to the caller. The objects are passed
    // on as they are, without the changes Copy makes.
    if (const WhiteboardPageLayers::ApplicationPointerData* pointer = PointerOf(data))
        if (m_dragDropLayer)
            m_dragDropLayer->StartDragWithNewAnnotations(*pointer->context, *pointer->contact, objects);
}

void CForegroundLayer::annotDND_SourceDrag(PointF, boost::any data)
{
    // Goes straight to the drag-and-drop layer. It bypasses this layer's own move handler, so no
    // held press is looked at or replayed.
    if (const WhiteboardPageLayers::ApplicationPointerData* pointer = PointerOf(data))
        if (m_dragDropLayer)
            m_dragDropLayer->OnSingleContactMove(*pointer->context, *pointer->contact);
}

void CForegroundLayer::annotDND_SourceDrop(PointF, boost::any data)
{
    // Likewise bypasses OnSingleContactUp here, so a drop from such a source neither clicks nor
    // selects copies.
    if (const WhiteboardPageLayers::ApplicationPointerData* pointer = PointerOf(data))
        if (m_dragDropLayer)
            m_dragDropLayer->OnSingleContactUp(*pointer->context, *pointer->contact);
}

void CForegroundLayer::annotDND_SourceCancel(boost::any data)
{
    // Cancelling uses the contact alone, yet PointerOf also asks for a context, so data without
    // one cancels nothing.
    if (const WhiteboardPageLayers::ApplicationPointerData* pointer = PointerOf(data))
        if (m_dragDropLayer)
            m_dragDropLayer->CancelDragAndDrop(*pointer->contact);
}
