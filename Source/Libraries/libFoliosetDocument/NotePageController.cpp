/*
 * Puts objects on one page, takes them off, swaps them and tracks who has them selected, keeping
 * model, notifier and selections in step. An object must be in the model's master list before it
 * can enter the foreground list, since the foreground methods look it up by id. Changes to the
 * foreground go to the model and are then announced through the document's notifier, with child
 * events following their holder's, and the affected area is redrawn. Selections are kept twice,
 * once per pointer and once in an all-users selection that also serves as the test for whether an
 * object is already taken.
 */
#include "NotePageController.h"

#include <cassert>

#include <QCoreApplication>
#include <QThread>

#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Parent.h"
#include "IAnnotation4Table.h"
#include "IFlashAnnotation.h"
#include "FoliosetDocument.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"

using namespace PageObjects;

namespace {

// Chooses the branch in FireChildEvents, which takes it as an int because this enum is local to
// the source file.
enum EventKind { kAdding, kAdded, kDeleted };

const tagRECT kWholePage = {0, 0, 800, 6000};

// A null object gives -1, so callers can compare types without a null check of their own.
ANNOTATION_TYPE TypeOf(IAnnotation4Base* object)
{
    return object != nullptr ? object->GetAnnotationType() : ANNOTATION_TYPE(-1);
}

// Null when the object does not offer the parent interface; callers use that as the test for
// whether there are children to bring along.
CComPtr<IAnnotation4Parent> ParentOf(IAnnotation4Base* object)
{
    return Query<IAnnotation4Parent>(object, UUID_IAnnotation4Parent);
}

// The objects that get events of their own beside their holder's: the
// members of a group, the objects in a table's cells.
CComPtr<IAnnotation4List> EventChildrenOf(IAnnotation4Base* object)
{
    const ANNOTATION_TYPE type = TypeOf(object);
    // Groups expose their members directly as a list, while a table has to be asked for the
    // objects in its cells.
    if (type == ANNOTATION_COLLECTION)
        return ListOf(object);
    if (type == ANNOTATION_TABLE) {
        CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
        CComPtr<IAnnotation4List> cells;
        if (table != nullptr)
            table->QuerySubAnnotations(&cells);
        return cells;
    }
    // Any other kind of object yields null, so only the object itself is announced, even if it has
    // a child list.
    return CComPtr<IAnnotation4List>();
}

// Asks for the parent interface first: an object that has a list but is no parent counts as
// childless here. EventChildrenOf decides by type instead, so the two can differ for the same
// object.
CComPtr<IAnnotation4List> ChildListOf(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4List> list = ParentOf(object) != nullptr ? ListOf(object) : CComPtr<IAnnotation4List>();
    return list;
}

// A failed read leaves the target's own value alone.
template <class Prop>
void CopyIfReadable(IAnnotation4Base* from, IAnnotation4Base* to, PROPERTYID id)
{
    Prop property(id);
    if (SUCCEEDED(from->GetProperty(&property)))
        to->PutProperty(property);
}

// Unlike CopyIfReadable, the result of the read is ignored: after a failed read the target is
// still given whatever the fresh property object holds, so its former value does not survive.
template <class Prop>
void CopyAlways(IAnnotation4Base* from, IAnnotation4Base* to, PROPERTYID id)
{
    Prop property(id);
    from->GetProperty(&property);
    to->PutProperty(property);
}

bool Contains(const CAtlArray<ANNOTATION_ID>& ids, ANNOTATION_ID id)
{
    for (size_t i = 0; i < ids.GetCount(); ++i)
        if (ids[i] == id)
            return true;
    return false;
}

}  // namespace

// The document is held as a plain pointer that is not owned here and is used without null checks,
// so it must outlive the controller. The page starts out dirty until ClearDirty is called.
CNotePageController::CNotePageController(IFoliosetDocument* document, const boost::shared_ptr<CNotePageModel>& model)
    : m_pDocument(document), m_pModel(model), m_bDirty(true)
{
    // Pointer -1 stands for all users. This selection is created once and never replaced, and the
    // selection methods use it without checking for null.
    m_pAllUsersSelection.reset(new CNotePageSelection(document, this, model, -1));
}

CNotePageController::~CNotePageController() = default;

// Registers the children before their holder and returns the holder's id, or -1 for a null object
// or a missing model. Only the direct children are walked here; the page counts as changed in
// every case.
ANNOTATION_ID CNotePageController::AddToMasterList(IAnnotation4Base* object, bool assignNewId)
{
    m_bDirty = true;
    if (object == nullptr || !m_pModel)
        return -1;
    CComPtr<IAnnotation4List> children = ChildListOf(object);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child != nullptr)
            m_pModel->AddToMasterList(child, assignNewId);
    }
    return m_pModel->AddToMasterList(CComPtr<IAnnotation4Base>(object), assignNewId);
}

// Puts a registered object on the page. The id must already be in the master list, otherwise
// E_FAIL is returned and nothing is announced or changed.
HRESULT CNotePageController::AddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp* property,
                                             const POINTER_ID& pointer)
{
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return E_FAIL;
    // Listeners hear of the coming object before its property is set and before the foreground
    // list changes.
    NotifyAnnotationAdding(object);
    if (property != nullptr)
        object->PutProperty(*property);
    // The holder enters the list before its children, which are then placed by
    // AddChildrenToForeground at the tool boundary and not at this index.
    m_pModel->AddToForeground(id, index);
    CComPtr<IAnnotation4Parent> parent = ParentOf(object);
    if (parent != nullptr)
        AddChildrenToForeground(parent);
    // A question object turns the whole page into a question page; RemoveFromForeground sets the
    // kind back when the question leaves.
    if (TypeOf(object) == ANNOTATION_QUESTION && m_pModel->GetTallixPageAttr() != nullptr)
        m_pModel->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    NotifyAnnotationAdded(object, index, true, pointer);
    m_bDirty = true;
    RedrawAnnotation(id);
    // OnPageSizeChanged is called on the concrete document class, so another implementation of the
    // interface simply gets no size event.
    CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(m_pDocument);
    // The recalculation stands first in the condition so that the model's height is updated even
    // when there is no concrete document to tell.
    if (m_pModel->RecalculatePageHeight() && document != nullptr)
        document->OnPageSizeChanged();
    return S_OK;
}

// Handles one level of children; they become foreground entries of their own beside the holder.
void CNotePageController::AddChildrenToForeground(IAnnotation4Parent* parent)
{
    CComPtr<IAnnotation4List> children = Query<IAnnotation4List>(parent, UUID_IAnnotation4List);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i)
        m_pModel->AddToForeground(IdOf(children->GetSubAnnotationByIndex(i)), CNotePageModel::kAtToolBoundary);
}

// Counterpart of AddChildrenToForeground. It changes the foreground list alone and sends no
// events; the caller announces the removal.
void CNotePageController::RemoveChildrenFromForeground(IAnnotation4Parent* parent)
{
    CComPtr<IAnnotation4List> children = Query<IAnnotation4List>(parent, UUID_IAnnotation4List);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i)
        m_pModel->RemoveFromForeground(IdOf(children->GetSubAnnotationByIndex(i)));
}

// Takes the object and its children off the page, then announces it. An id that is not in the
// foreground list produces no events, though the page is marked dirty all the same.
void CNotePageController::RemoveFromForeground(ANNOTATION_ID id, const POINTER_ID& pointer)
{
    m_bDirty = true;
    if (!m_pModel || !m_pModel->IsInForegroundList(id))
        return;
    // The index goes into the deletion event, so it has to be read while the object still has a
    // place in the list.
    const int index = m_pModel->GetForegroundAnnotationIndex(id);
    CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(id);
    const ANNOTATION_TYPE type = TypeOf(object);
    // Flash and video objects release their controls while they are still on the page.
    if (type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO) {
        CComPtr<IFlashAnnotation> flash = Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
        if (flash != nullptr)
            flash->UnhookControls();
    }
    CComPtr<IAnnotation4Parent> parent = ParentOf(object);
    if (parent != nullptr)
        RemoveChildrenFromForeground(parent);
    m_pModel->RemoveFromForeground(id);
    if (type == ANNOTATION_QUESTION && m_pModel->GetTallixPageAttr() != nullptr)
        m_pModel->GetTallixPageAttr()->m_nKind = CTallixPageAttr::OrdinaryPage;
    // The event and the redraw both look the object up in the master list again, so both depend on
    // it staying registered after it has left the foreground. If it is no longer found, each of
    // them does nothing.
    NotifyDeleted(m_pModel->FindInMasterList(id), static_cast<unsigned long>(index), true, pointer);
    RedrawAnnotation(id);
}

// Uses pointer -1 and returns S_OK whether or not the object was on the page.
HRESULT CNotePageController::RemoveFromForeground(ANNOTATION_ID id, bool)
{
    RemoveFromForeground(id, POINTER_ID(-1));
    return S_OK;
}

// A parentId of -1 means the objects stand directly on the page and the foreground list is edited;
// otherwise the swap happens inside the parent's own list. Both objects must be in the master
// list.
void CNotePageController::ReplaceAnnotation(ANNOTATION_ID oldId, ANNOTATION_ID newId, ANNOTATION_ID parentId,
                                            bool, const POINTER_ID& pointer)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> oldObject = m_pModel ? m_pModel->FindInMasterList(oldId) : nullptr;
    if (oldObject == nullptr)
        return;
    CComPtr<IAnnotation4Base> newObject = m_pModel->FindInMasterList(newId);
    // A replacement the master list does not hold would only take the old
    // object off the page: change nothing.
    if (newObject == nullptr)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    if (parentId == -1) {
        int index = m_pModel->GetForegroundAnnotationIndex(oldId);
        // A text may be replaced by a text that is already on the page. In that case the new text
        // keeps its own position: its index is read, it is removed, and it is added again below at
        // that index.
        const bool textCase = TypeOf(oldObject) == ANNOTATION_TEXT && TypeOf(newObject) == ANNOTATION_TEXT &&
                              m_pModel->IsInForegroundList(newId);
        if (textCase) {
            index = m_pModel->GetForegroundAnnotationIndex(newId);
            m_pModel->RemoveFromForeground(newId);
        }
        // Refreshes the area of the old object before the swap; the new object's area follows at
        // the end, as the two may differ in size or place.
        RedrawAnnotation(oldId);
        // Without the text case the old object must be on the page, since its index is where the
        // new one goes.
        if (!m_pModel->IsInForegroundList(oldId) && !textCase)
            return;
        bool cloner = false;
        // Read before the new object is added and written back afterwards for a holder, so the
        // value it had on entry is the one it keeps.
        ReadBool(newObject, PROPID_CLONER, cloner);
        m_pModel->AddToForeground(newId, static_cast<unsigned>(index));
        CComPtr<IAnnotation4Parent> newParent = ParentOf(newObject);
        if (newParent != nullptr) {
            newObject->PutProperty(CBoolProp(PROPID_CLONER, cloner));
            AddChildrenToForeground(newParent);
        }
        CComPtr<IAnnotation4Parent> oldParent = ParentOf(oldObject);
        if (oldParent != nullptr)
            RemoveChildrenFromForeground(oldParent);
        // The old object leaves only after the new one is in, so the index read above is used on a
        // list that still contains the old one.
        m_pModel->RemoveFromForeground(oldId);
        FireWholePageRefresh();
        notifier->AnnotationReplaced(GetUniquePageID(), oldId, newId, -1, pointer);
        RedrawAnnotation(newId);
        return;
    }
    RedrawAnnotation(parentId);
    CComPtr<IAnnotation4Base> parent = m_pModel->FindInMasterList(parentId);
    if (parent == nullptr)
        return;
    if (TypeOf(parent) == ANNOTATION_TABLE)
        return;  // table cells are replaced by the table editing road
    CComPtr<IAnnotation4List> list = ListOf(parent);
    if (list == nullptr)
        return;
    // Inserting first keeps this position valid: with the old object at 2, the new one goes in at
    // 2 and the old one is then removed by identity, not by index.
    const unsigned at = list->GetIndexForAnnotation(oldObject);
    list->InsertAnnotation2(newObject, static_cast<int>(at));
    list->RemoveAnnotation(oldObject);
    notifier->AnnotationReplaced(GetUniquePageID(), oldId, newId, parentId, pointer);
    RedrawAnnotation(parentId);
}

// Exchanges the object behind an id while the id stays the same. Objects off the page are swapped
// without events.
HRESULT CNotePageController::SubstituteAnnotation(ANNOTATION_ID id, const CComPtr<IAnnotation4Base>& object)
{
    m_bDirty = true;
    if (!m_pModel)
        return E_FAIL;
    const bool inForeground = m_pModel->IsInForegroundList(id);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    // Sent before the exchange, while the id still leads to the former object; the matching added
    // event follows once it leads to the new one. Both go straight to the notifier as not
    // undoable, so no child events are fired.
    if (inForeground)
        notifier->AnnotationDeleted(GetUniquePageID(), id, 0, false, POINTER_ID(-1), true);
    m_pModel->Substitute(id, object);
    if (inForeground) {
        notifier->AnnotationAdded(GetUniquePageID(), id, 0, false, POINTER_ID(-1), true);
        RedrawAnnotation(id);
        FireWholePageRefresh();
    }
    return S_OK;
}

// Announces the holder and then its children through FireChildEvents, which calls back into this
// method, so nested groups are covered at every depth.
void CNotePageController::NotifyAnnotationAdding(IAnnotation4Base* object)
{
    m_pDocument->GetNotifier()->AnnotationAdding(GetUniquePageID(), GetAnnotationIDForAnn(object));
    FireChildEvents(object, kAdding, 0, POINTER_ID(-1));
}

void CNotePageController::NotifyAnnotationAdded(IAnnotation4Base* object, unsigned long index, bool undoable,
                                                const POINTER_ID& pointer)
{
    m_pDocument->GetNotifier()->AnnotationAdded(GetUniquePageID(), GetAnnotationIDForAnn(object),
                                                static_cast<ULONG>(index), undoable, pointer, false);
    FireChildEvents(object, kAdded, index, pointer);
}

// A null object is dropped silently, which lets RemoveFromForeground pass on a lookup result
// unchecked.
void CNotePageController::NotifyDeleted(IAnnotation4Base* object, unsigned long index, bool undoable,
                                        const POINTER_ID& pointer)
{
    if (object == nullptr)
        return;
    m_pDocument->GetNotifier()->AnnotationDeleted(GetUniquePageID(), GetAnnotationIDForAnn(object),
                                                  static_cast<ULONG>(index), undoable, pointer, true);
    FireChildEvents(object, kDeleted, index, pointer);
}

// Children repeat their holder's index and pointer but are marked not undoable, leaving one
// undoable event per action. Group 10 with members 11 and 12, added at index 4 as undoable, gives
// added events for 10 (4, true), 11 (4, false) and 12 (4, false).
void CNotePageController::FireChildEvents(IAnnotation4Base* object, int kind, unsigned long index,
                                          const POINTER_ID& pointer)
{
    CComPtr<IAnnotation4List> children = EventChildrenOf(object);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child == nullptr)
            continue;
        if (kind == kAdding)
            NotifyAnnotationAdding(child);
        else if (kind == kAdded)
            NotifyAnnotationAdded(child, index, false, pointer);
        else
            NotifyDeleted(child, index, false, pointer);
    }
}

// Works from the master list, so an object that has already left the foreground can still have its
// area refreshed. An unknown id does nothing.
void CNotePageController::RedrawAnnotation(ANNOTATION_ID id)
{
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : nullptr;
    if (object == nullptr)
        return;
    CRect rect = object->get_RedrawRect(false, 1.0f);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->RefreshScreen(GetUniquePageID(), rect);
    notifier->PageRectInvalidated(GetUniquePageID(), &rect);
}

// Collects the objects into a local array first, so the notifications sent in the loop do not run
// while the model's own list is being walked.
void CNotePageController::redrawAnnotations()
{
    if (!m_pModel)
        return;
    CAtlArray<CComPtr<IAnnotation4Base>> objects;
    m_pModel->GetAllAnnotations(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i)
        RedrawAnnotation(GetAnnotationIDForAnn(objects[i]));
}

// Reports true even without a model, when there is nothing to synchronize.
bool CNotePageController::RedrawThumbnail()
{
    if (m_pModel)
        m_pModel->SynchronizeThumbnailBitmap();
    return true;
}

void CNotePageController::FireWholePageRefresh()
{
    m_pDocument->GetNotifier()->RefreshScreen(GetUniquePageID(), kWholePage);
}

// Carries over display settings but not the content. Most properties are copied only if the source
// can supply them; the sound and theme text properties are written regardless. A null object on
// either side changes nothing.
void CNotePageController::PreserveAnnotationPropertiesAfterReplacement(CComPtr<IAnnotation4Base> from,
                                                                       CComPtr<IAnnotation4Base> to)
{
    if (from == nullptr || to == nullptr)
        return;
    CopyIfReadable<CLongProp>(from, to, PROPID_LINKLAUNCH);
    CopyIfReadable<CStringProp>(from, to, PROPID_LINK);
    CLongProp transparency(PROPID_TRANSPARENCY);
    // Stricter than the SUCCEEDED test in CopyIfReadable: a success code other than S_OK, such as
    // S_FALSE, leaves the target's transparency alone.
    if (from->GetProperty(&transparency) == S_OK)
        to->PutProperty(transparency);
    to->put_Rotation(from->get_Rotation(), nullptr);
    CopyAlways<CStringProp>(from, to, PROPID_SOUND);
    CopyAlways<CLongProp>(from, to, PROPID_SOUNDLAUNCH);
    CopyAlways<CBoolProp>(from, to, PROPID_THEMETEXT);
    CopyIfReadable<CBoolProp>(from, to, PROPID_FLIPHORIZONTAL);
    CopyIfReadable<CBoolProp>(from, to, PROPID_FLIPVERTICAL);
    CopyIfReadable<CStringProp>(from, to, PROPID_ANIMATIONTYPE);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONOCCURS);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONREPEATS);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONSPEED);
    CopyIfReadable<CLongProp>(from, to, PROPID_ANIMATIONOPTIONS);
}

PAGE_ID CNotePageController::GetUniquePageID()
{
    return m_pModel ? m_pModel->GetUniquePageID() : PAGE_ID();
}

CAtlString CNotePageController::GetXmlId()
{
    return m_pModel ? m_pModel->GetXmlId() : CAtlString();
}

// Without a model the output array is left as the caller passed it.
void CNotePageController::MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& ids,
                                                     CAtlArray<ANNOTATION_ID>& order)
{
    if (m_pModel)
        m_pModel->MergeForegroundAnnotations(ids, order);
}

// Falls back to 0, which is black as a COLORREF, when there is no model.
COLORREF CNotePageController::GetBackgroundColor()
{
    return m_pModel ? m_pModel->GetBackgroundColor() : COLORREF(0);
}

CAtlString CNotePageController::GetPageScript()
{
    return m_pModel ? m_pModel->GetPageScript() : CAtlString();
}

boost::shared_ptr<INotePageSelection> CNotePageController::GetAllUsersPageSelection()
{
    return m_pAllUsersSelection;
}

// The page is marked dirty before loading, so it counts as changed even when the load fails.
HRESULT CNotePageController::LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo> form)
{
    m_bDirty = true;
    return m_pModel ? m_pModel->ReadPageFromTemplateInfo(form) : E_FAIL;
}

bool CNotePageController::FindAnnotationsWithProperty(const CAnnProp&, CAtlArray<ANNOTATION_ID>&)
{
    return false;
}

ANNOTATION_ID GetAnnotationIDForAnn(IAnnotation4Base* object)
{
    return IdOf(object);
}

// Adds the object before descending, which puts parents ahead of their children. Apart from
// tables, whatever has a list is followed, not just groups as in EventChildrenOf.
void RecursiveAddAllIds(IAnnotation4Base* object, CAtlArray<ANNOTATION_ID>& out)
{
    out.Add(IdOf(object));
    CComPtr<IAnnotation4List> children;
    if (TypeOf(object) == ANNOTATION_TABLE)
        children = EventChildrenOf(object);
    else
        children = ListOf(object);
    for (unsigned i = 0; children != nullptr && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child != nullptr)
            RecursiveAddAllIds(child, out);
    }
}

// Ids the master list does not know are skipped, and a null model adds nothing.
void RecursiveAddAllIds(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& ids, CAtlArray<ANNOTATION_ID>& out)
{
    for (size_t i = 0; model != nullptr && i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]);
        if (object != nullptr)
            RecursiveAddAllIds(object, out);
    }
}

// Both lists are expanded from the model as it is now, so call this while the master list still
// holds the removed objects; otherwise they drop out of the result. If 5 is a group of 6 and 7,
// before {1, 5} expands to 1, 5, 6, 7 and after {1, 6} stays as it is, so 5 and 7 are appended.
void ListRemovedIDs(CNotePageModel* model, const CAtlArray<ANNOTATION_ID>& before,
                    const CAtlArray<ANNOTATION_ID>& after, CAtlArray<ANNOTATION_ID>& removed)
{
    CAtlArray<ANNOTATION_ID> expandedBefore, expandedAfter;
    RecursiveAddAllIds(model, before, expandedBefore);
    RecursiveAddAllIds(model, after, expandedAfter);
    for (size_t i = 0; i < expandedBefore.GetCount(); ++i)
        if (!Contains(expandedAfter, expandedBefore[i]))
            removed.Add(expandedBefore[i]);
}

// --- Selection ownership ----------------------------------------------------

void CNotePageController::AssertGuiThread() const
{
    // The list lock and this controller's lock are taken in opposite orders
    // on the add and remove roads; that is safe only while membership
    // changes on the GUI thread alone.
    assert(QCoreApplication::instance() == nullptr ||
           QThread::currentThread() == QCoreApplication::instance()->thread());
}

// Creates a pointer's selection on first use. Pointer -1 is answered with the all-users selection
// and never gets an entry in the map.
boost::shared_ptr<CNotePageSelection> CNotePageController::PointerSelection(POINTER_ID pointer)
{
    if (pointer == -1)
        return m_pAllUsersSelection;
    // The reference is to the map slot itself, so the reset below stores the new selection without
    // a second lookup.
    boost::shared_ptr<CNotePageSelection>& selection = m_PointerSelections[static_cast<uint32_t>(pointer)];
    if (!selection) {
        selection.reset(new CNotePageSelection(m_pDocument, this, m_pModel, pointer));
        // A new selection starts at the zoom the all-users selection has at that moment.
        selection->SetCurrentZoom(m_pAllUsersSelection->GetCurrentZoom());
    }
    return selection;
}

// An object is recorded twice, for its pointer and for all users; with pointer -1 only the
// all-users entry is made.
void CNotePageController::AddSelection(ANNOTATION_ID id, const POINTER_ID& pointer, SELECTION_ID set, bool)
{
    AssertGuiThread();
    std::lock_guard<boost::recursive_mutex> guard(m_SelectionLock);
    // The all-users selection sees every item: an object any pointer holds
    // is never taken again.
    if (id == -1 || m_pAllUsersSelection->IsSelected(id))
        return;
    if (pointer != -1)
        PointerSelection(pointer)->AddOwnSelection(id, set);
    m_pAllUsersSelection->AddOwnSelection(id, set);
}

// The batch object lives until the method returns, so the selection changes of the whole loop fall
// within one batch.
void CNotePageController::AddSelection(const CAtlArray<ANNOTATION_ID>& ids, const POINTER_ID& pointer,
                                       SELECTION_ID set, bool flag)
{
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(m_pDocument->GetNotifier());
    for (size_t i = 0; i < ids.GetCount(); ++i)
        AddSelection(ids[i], pointer, set, flag);
}

// Clears the pointer selections as well as the all-users one; an entry left in only one of them
// would make the two records disagree about who holds the object.
void CNotePageController::RemoveSelection(ANNOTATION_ID id, SELECTION_ID set)
{
    AssertGuiThread();
    std::lock_guard<boost::recursive_mutex> guard(m_SelectionLock);
    for (auto& entry : m_PointerSelections)
        if (entry.second->IsSelected(id))
            entry.second->RemoveOwnSelection(id, set);
    // Announces even when the object was not selected.
    m_pAllUsersSelection->RemoveOwnSelection(id, set);
}

// Each listed id is removed with set -1, within one event batch.
void CNotePageController::RemoveSelectionInTheSameSet(const CAtlArray<ANNOTATION_ID>& ids)
{
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(m_pDocument->GetNotifier());
    for (size_t i = 0; i < ids.GetCount(); ++i)
        RemoveSelection(ids[i], -1);
}

// Looks up without creating: find() adds no map entry, and the selection made for an unknown
// pointer is not stored, so two such calls return two different objects.
boost::shared_ptr<INotePageSelection> CNotePageController::GetPageSelection(POINTER_ID pointer)
{
    if (pointer == -1)
        return m_pAllUsersSelection;
    auto found = m_PointerSelections.find(static_cast<uint32_t>(pointer));
    if (found != m_PointerSelections.end())
        return found->second;
    return boost::shared_ptr<INotePageSelection>(new CNotePageSelection(m_pDocument, this, m_pModel, pointer, true));
}

// The first call returns 0, the next 1, and so on; MarqueeSelectEnd does not give an id back.
SELECTION_ID CNotePageController::MarqueeSelectBegin()
{
    return m_NextSelectionId++;
}

void CNotePageController::MarqueeSelectEnd(SELECTION_ID)
{
}
