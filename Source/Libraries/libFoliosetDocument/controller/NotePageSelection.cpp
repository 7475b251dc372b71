/*
 * Keeps a page's list of selected annotations and answers questions about it for menus, tools and
 * drawing code. Items carry the pointer that selected them, and a selection made for one pointer
 * sees its own items plus the ones marked -1. Requests to add or remove go to the controller,
 * while AddOwnSelection and RemoveOwnSelection are the steps that edit the list itself. The list
 * holds its lock and the zoom next to the items. Bulk operations switch notifications off, do
 * their work and then announce one change. Most queries walk the items through GetCount and GetAt,
 * skipping objects the page model cannot supply.
 */
#include "NotePageSelection.h"

#include "FoliosetNotifier.h"
#include "IAnnotation3D.h"
#include "IAnnotation4Parent.h"
#include "IFlashAnnotation.h"
#include "IToolManager.h"
#include "IFoliosetDocument.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

CNotePageSelection::CNotePageSelection(IFoliosetDocument* document, CNotePageController* controller,
                                       const boost::shared_ptr<CNotePageModel>& model, POINTER_ID pointer,
                                       bool inert, bool removeAsSet)
    : m_list(new SelectedAnnotationList()), m_pController(controller), m_pageModel(model), m_pDocument(document),
      m_pointerId(pointer), m_inert(inert), m_removeAsSet(removeAsSet)
{
}

CNotePageSelection::~CNotePageSelection() = default;

// Callers hold the result while they call the controller, so the object survives even if that call
// drops the last outside reference. An instance not owned by a shared_ptr yields an empty pointer
// instead of an exception, and then the caller must keep it alive.
boost::shared_ptr<CNotePageSelection> CNotePageSelection::KeepAlive()
{
    try {
        return shared_from_this();
    } catch (const boost::bad_weak_ptr&) {
        return boost::shared_ptr<CNotePageSelection>();
    }
}

bool CNotePageSelection::Belongs(const ListItem& item) const
{
    // The value -1 is a wildcard on both sides. A selection for pointer 3 sees items of 3 and -1
    // but not of 5; a selection for pointer -1 sees them all.
    return m_pointerId == -1 || item.pointer == m_pointerId || item.pointer == -1;
}

// Turns an index among the belonging items into a position in the full list. With item pointers 5,
// 3, -1 and a selection for pointer 3, index 0 gives 1, index 1 gives 2 and index 2 gives -1. It
// takes no lock, so the caller must hold it until the position has been used.
int CNotePageSelection::ItemPosition(unsigned index)
{
    unsigned seen = 0;
    for (size_t i = 0; i < m_list->items.size(); ++i) {
        if (!Belongs(m_list->items[i]))
            continue;
        if (seen++ == index)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns S_OK even when the overload below ignores the request, so the result does not prove that
// anything was selected.
HRESULT CNotePageSelection::AddSelection(IAnnotation4Base* object, SELECTION_ID set)
{
    AddSelection(PageObjects::IdOf(object), set);
    return S_OK;
}

void CNotePageSelection::AddSelection(ANNOTATION_ID id, SELECTION_ID set)
{
    // An inert selection ignores requests to add; the removal methods do not test this flag.
    if (m_inert || m_pController == nullptr)
        return;
    m_pController->AddSelection(id, m_pointerId, set, false);
}

HRESULT CNotePageSelection::RemoveSelection(ANNOTATION_ID id, SELECTION_ID set)
{
    // Declared before the guard and so destroyed after it: the lock is released while the object
    // still exists.
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    Guard guard(m_list->lock);
    if (m_pController != nullptr)
        m_pController->RemoveSelection(id, set);
    return S_OK;
}

bool CNotePageSelection::UnselectAll(bool)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_list->items.empty())
        return false;
    // The controller announces each removal; one change reaches listeners.
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(m_pDocument->GetNotifier());
    // The earlier state is saved rather than assumed to be on. SelectAll calls this with
    // notifications already off, and they must still be off on return.
    const bool notify = m_notificationsEnabled;
    m_notificationsEnabled = false;
    CAtlArray<ANNOTATION_ID> ids;
    {
        // The ids are copied out under the lock, and the controller is called after this block has
        // ended. Removals may change the list, so walking it by index during those calls would
        // miss items.
        Guard guard(m_list->lock);
        // The test compares before it decrements, so a count of 3 visits 2, 1, 0 and the unsigned
        // index never wraps inside the loop. The ids therefore come out last item first.
        for (unsigned i = GetCount(); i-- > 0;) {
            CComPtr<IAnnotation4Base> object = GetAt(i);
            if (CAnnotationManipulator::IsTableAnnotation(object) ||
                CAnnotationManipulator::IsGraphTableAnnotation(object)) {
                CComPtr<IAnnotation4Table> table = PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
                if (table != nullptr)
                    table->UnselectAll();
                m_selectedCells.RemoveAll();
                InvalidateAnnotation(PageObjects::IdOf(object));
            }
            ids.Add(GetIDAt(i));
        }
    }
    if (m_pController != nullptr) {
        // As a set, the ids go to the controller in a single call; otherwise each id is removed by
        // itself with -1 as its set.
        if (m_removeAsSet)
            m_pController->RemoveSelectionInTheSameSet(ids);
        else
            for (size_t i = 0; i < ids.GetCount(); ++i)
                m_pController->RemoveSelection(ids[i], -1);
    }
    if (IsTableSelection())
        m_table.Release();
    m_notificationsEnabled = notify;
    // Sends nothing if the caller had notifications off, which leaves the announcement to that
    // caller.
    SendSelectionNotification();
    return true;
}

// Compares as sets, ignoring order. Equal sizes plus every item found in ids is enough because ids
// in the list are unique: items 4, 7 match 7, 4 but not 7, 7, where 4 is missing. An empty
// selection matches nothing, not even an empty array.
bool CNotePageSelection::AreAnnotationsAlreadySelected(const CAtlArray<ANNOTATION_ID>& ids)
{
    // Deliberately counts every item, whoever selected it.
    if (m_list->items.empty() || m_list->items.size() != ids.GetCount())
        return false;
    for (const ListItem& item : m_list->items) {
        bool found = false;
        for (size_t i = 0; i < ids.GetCount() && !found; ++i)
            found = ids[i] == item.id;
        if (!found)
            return false;
    }
    return true;
}

// Inserts the item so that this selection's items stay in foreground order, which the two
// NotTopMost and NotBottomMost searches depend on.
void CNotePageSelection::AddOwnSelection(ANNOTATION_ID id, SELECTION_ID set)
{
    // IsSelected and GetCount take this lock again on the same thread, so it has to be one that
    // allows re-entry.
    Guard guard(m_list->lock);
    if (id == -1 || !m_pageModel || IsSelected(id))
        return;
    // An id outside the foreground has no place in the order and is refused without a
    // notification.
    const int index = m_pageModel->GetForegroundAnnotationIndex(id);
    if (index == -1)
        return;
    // Remove a stale item of another owner first so the id stays unique.
    for (size_t i = 0; i < m_list->items.size(); ++i)
        if (m_list->items[i].id == id) {
            // IsSelected has already ruled out an item visible to this selection, so a match here
            // belongs to another pointer. The id changes hands and is inserted again below under
            // this pointer.
            m_list->items.erase(m_list->items.begin() + static_cast<long>(i));
            break;
        }
    // Finds the insertion point, stepping over items of other pointers. With own items at
    // foreground 2 and 6 and a foreign one between them, a new object at 4 stops at the 6 and goes
    // to position 2, giving 2, foreign, 4, 6.
    size_t place = m_list->items.size();
    size_t lastBelonging = 0;
    bool anyBelonging = false;
    for (size_t i = 0; i < m_list->items.size(); ++i) {
        if (!Belongs(m_list->items[i]))
            continue;
        if (m_pageModel->GetForegroundAnnotationIndex(m_list->items[i].id) > index) {
            place = i;
            break;
        }
        lastBelonging = i;
        anyBelonging = true;
    }
    // No own item lies above the new one. It goes right behind the last own item rather than
    // behind foreign items that follow; with no own items at all it goes to the end.
    if (place == m_list->items.size() && anyBelonging)
        place = lastBelonging + 1;
    // Tested before the insert: the item that is about to stop being the only one is redrawn too.
    if (GetCount() == 1)
        InvalidateAnnotation(GetIDAt(0));
    m_list->items.insert(m_list->items.begin() + static_cast<long>(place), ListItem{id, m_pointerId});
    InvalidateAnnotation(id);
    CComPtr<IAnnotation4Base> object = m_pageModel->FindInMasterList(id);
    if (CAnnotationManipulator::IsConnected(object) || CAnnotationManipulator::IsConnectionAnnotation(object)) {
        InvalidateConnectionsOf(object);
        AddOrRemoveConnections(set, false);
    }
    SendSelectionNotification();
}

void CNotePageSelection::RemoveOwnSelection(ANNOTATION_ID id, SELECTION_ID set)
{
    DeselectTable();
    {
        Guard guard(m_list->lock);
        // Runs backwards so that erasing an item does not shift the ones still to be visited.
        for (size_t i = m_list->items.size(); i-- > 0;) {
            if (!Belongs(m_list->items[i]) || m_list->items[i].id != id)
                continue;
            CComPtr<IAnnotation4Base> object = m_pageModel ? m_pageModel->FindInMasterList(id) : nullptr;
            if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
                CComPtr<IFlashAnnotation> flash = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation);
                // Told to deactivate while its item is still in the list, at the zoom the list
                // currently holds.
                if (flash != nullptr)
                    flash->OnActivate(false, PointF(0, 0), m_list->zoom);
            }
            m_list->items.erase(m_list->items.begin() + static_cast<long>(i));
            // Tested after the erase, the mirror of AddOwnSelection: an item that is now the only
            // one left needs redrawing.
            if (GetCount() == 1)
                InvalidateAnnotation(GetIDAt(0));
            InvalidateAnnotation(id);
            if (CAnnotationManipulator::IsConnected(object) || CAnnotationManipulator::IsConnectionAnnotation(object)) {
                InvalidateConnectionsOf(object);
                AddOrRemoveConnections(set, true);
            }
        }
    }
    // Announced even when nothing was removed.
    SendSelectionNotification();
}

// Appends to ids without clearing it, so callers that want just the selection must pass an empty
// array.
void CNotePageSelection::GetSelection(CAtlArray<ANNOTATION_ID>& ids)
{
    Guard guard(m_list->lock);
    for (const ListItem& item : m_list->items)
        if (Belongs(item))
            ids.Add(item.id);
}

// Counted afresh on each call because foreign items share the list; m_list->items.size() would be
// too high for a selection tied to one pointer.
unsigned CNotePageSelection::GetCount()
{
    Guard guard(m_list->lock);
    unsigned count = 0;
    for (const ListItem& item : m_list->items)
        count += Belongs(item) ? 1 : 0;
    return count;
}

// Returns -1 for an index past the end, so a loop whose count has gone stale gets no object
// instead of reading outside the list.
ANNOTATION_ID CNotePageSelection::GetIDAt(unsigned index)
{
    Guard guard(m_list->lock);
    const int at = ItemPosition(index);
    return at < 0 ? -1 : m_list->items[static_cast<size_t>(at)].id;
}

// The lock covers the id lookup but not the model lookup. The result can be null, for a bad index
// or without a model, which is why the loops below test it.
CComPtr<IAnnotation4Base> CNotePageSelection::GetAt(unsigned index)
{
    const ANNOTATION_ID id = GetIDAt(index);
    if (id == -1 || !m_pageModel)
        return CComPtr<IAnnotation4Base>();
    return m_pageModel->FindInMasterList(id);
}

bool CNotePageSelection::IsSelected(ANNOTATION_ID id)
{
    Guard guard(m_list->lock);
    for (const ListItem& item : m_list->items)
        if (Belongs(item) && item.id == id)
            return true;
    return false;
}

// A missing item gives 0, since -1 is a real value here: it marks an item visible to every
// pointer.
POINTER_ID CNotePageSelection::GetSelectedItemSelectorPointerID(unsigned index)
{
    Guard guard(m_list->lock);
    const int at = ItemPosition(index);
    return at < 0 ? 0 : m_list->items[static_cast<size_t>(at)].pointer;
}

void CNotePageSelection::SendSelectionNotification()
{
    if (m_notificationsEnabled && m_pDocument != nullptr && m_pageModel)
        m_pDocument->GetNotifier()->NotifySelectionChanged(m_pageModel->GetUniquePageID());
}

void CNotePageSelection::SetCurrentZoom(float zoom)
{
    // Redraw rectangles are computed from this value, so a stale zoom would invalidate the wrong
    // area.
    m_list->zoom = zoom;
}

float CNotePageSelection::GetCurrentZoom()
{
    return m_list->zoom;
}

// Asks for a redraw of the object's area at the current zoom. Does nothing when the object cannot
// be found, so it can be called with an id that has left the model.
void CNotePageSelection::InvalidateAnnotation(ANNOTATION_ID id)
{
    CComPtr<IAnnotation4Base> object = m_pageModel ? m_pageModel->FindInMasterList(id) : nullptr;
    if (object == nullptr || m_pDocument == nullptr)
        return;
    CRect rect = object->get_RedrawRect(true, m_list->zoom);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->RefreshScreen(m_pageModel->GetUniquePageID(), rect);
    notifier->PageRectInvalidated(m_pageModel->GetUniquePageID(), &rect);
}

void CNotePageSelection::AddSelection(const CAtlArray<ANNOTATION_ID>& ids, SELECTION_ID set, bool flag)
{
    if (m_inert || m_pController == nullptr)
        return;
    // With a set supplied, the caller opened it and has to close it. With -1, a set is opened here
    // around the call, so that the ids still go in under one set, and it is closed straight after.
    if (set != -1) {
        m_pController->AddSelection(ids, m_pointerId, set, flag);
        return;
    }
    const SELECTION_ID marquee = m_pController->MarqueeSelectBegin();
    m_pController->AddSelection(ids, m_pointerId, marquee, flag);
    m_pController->MarqueeSelectEnd(marquee);
}

void CNotePageSelection::RemoveSelection(IAnnotation4Base* object)
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (m_pController != nullptr)
        m_pController->RemoveSelection(PageObjects::IdOf(object), -1);
}

// Without a controller the result is -1, the value the array overload of AddSelection reads as no
// set given.
SELECTION_ID CNotePageSelection::MarqueeSelectBegin()
{
    return m_pController != nullptr ? m_pController->MarqueeSelectBegin() : -1;
}

void CNotePageSelection::MarqueeSelectEnd(SELECTION_ID set)
{
    if (m_pController != nullptr)
        m_pController->MarqueeSelectEnd(set);
}

// Selects the foreground objects whose lock state matches. Any nonzero lock flag counts as locked:
// an object with flags 16 is taken when locked is true and skipped when it is false. Returns
// whether there were matches, not whether the add was carried out.
bool CNotePageSelection::SelectMatching(bool locked)
{
    bool found = false;
    CAtlArray<ANNOTATION_ID> ids;
    const unsigned count = m_pageModel ? m_pageModel->GetForegroundAnnotationCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = m_pageModel->GetForegroundAnnotationByIndex(i);
        LONG flags = 0;
        PageObjects::ReadLong(object, PROPID_LOCKFLAGS, flags);
        if (object == nullptr || (flags != 0) != locked)
            continue;
        // Objects with a parent are left out of the unlocked search but kept in the locked one.
        if (!locked && object->HasAnnotationParent())
            continue;
        ids.Add(PageObjects::IdOf(object));
        found = true;
    }
    // Matches are gathered first and added in one set, so the foreground is not walked while the
    // selection changes.
    if (!ids.IsEmpty()) {
        const SELECTION_ID set = MarqueeSelectBegin();
        AddSelection(ids, set, false);
        MarqueeSelectEnd(set);
    }
    return found;
}

bool CNotePageSelection::SelectAll()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    if (pGlobalToolManager) {
        // The input that asked selects from now on.
        POINTER_ID pointer = -1;
        INPUT_ID input = -1;
        pGlobalToolManager->GetLastMouseEventInfo(pointer, input);
        pGlobalToolManager->PutToolForInput(pGlobalToolManager->CreateSelectionTool(), input);
    }
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(m_pDocument->GetNotifier());
    const bool notify = m_notificationsEnabled;
    // Keeps UnselectAll and the add below from announcing their intermediate states.
    m_notificationsEnabled = false;
    bool result = UnselectAll(true);
    const bool hasObjects = m_pageModel && m_pageModel->GetForegroundAnnotationCount() != 0;
    // The call stands on the left of the || on purpose: with result first, a successful
    // UnselectAll would short-circuit it and nothing would be selected.
    if (hasObjects)
        result = SelectMatching(false) || result;
    m_notificationsEnabled = notify;
    if (result && notify) {
        if (hasObjects)
            SendSelectionNotification();
        else if (m_pDocument != nullptr)  // straight to the event, outside any batch
            m_pDocument->GetNotifier()->SelectionChanged(m_pageModel->GetUniquePageID());
    }
    return result;
}

bool CNotePageSelection::SelectAllLocked()
{
    const boost::shared_ptr<CNotePageSelection> keep = KeepAlive();
    CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(m_pDocument->GetNotifier());
    const bool notify = m_notificationsEnabled;
    m_notificationsEnabled = false;
    bool result = UnselectAll(true);
    // Called before result is tested, for the same reason as in SelectAll.
    result = SelectMatching(true) || result;
    m_notificationsEnabled = notify;
    // Sent whatever the result, unlike SelectAll, but still subject to the restored flag.
    SendSelectionNotification();
    return result;
}

// The background has no list item. Selecting it means having the selection tool active and nothing
// selected, which is what IsBackgroundSelected checks.
void CNotePageSelection::SelectBackground()
{
    if (pGlobalToolManager)
        pGlobalToolManager->SwitchMainTool(TOOL_SELECTION, POINTER_ID(-1), INPUT_ID(-1));
    UnselectAll(true);
}

bool CNotePageSelection::IsBackgroundSelected()
{
    return pGlobalToolManager && pGlobalToolManager->GetCurrentTool() == TOOL_SELECTION && GetCount() == 0 &&
           !IsTableSelection();
}

// Walks down from the top and expects the selected items to fill the highest foreground places.
// With five objects and selected places 1, 3, 4, the items at 4 and 3 fit, the next should be at 2
// but is at 1, so the result is 0. The value -1 means all are already on top, or nothing is
// selected.
int CNotePageSelection::IndexOfFirstSelectionNotTopMost()
{
    const int top = m_pageModel ? static_cast<int>(m_pageModel->GetForegroundAnnotationCount()) - 1 : -1;
    const int count = static_cast<int>(GetCount());
    for (int i = count - 1, expected = top; i >= 0; --i, --expected)
        if (m_pageModel->GetForegroundAnnotationIndex(GetIDAt(static_cast<unsigned>(i))) != expected)
            return i;
    return -1;
}

// The same test from the bottom: selected places 0, 1, 3 give 2, because the third item should be
// at place 2.
int CNotePageSelection::IndexOfFirstSelectionNotBottomMost()
{
    const unsigned count = GetCount();
    for (unsigned i = 0; i < count; ++i)
        if (m_pageModel->GetForegroundAnnotationIndex(GetIDAt(i)) != static_cast<int>(i))
            return static_cast<int>(i);
    return -1;
}

bool CNotePageSelection::HasGroupedItems()
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        // A group locked with flag 16 is not counted; CanGroup leaves out objects with the same
        // flag.
        if (object != nullptr && object->GetAnnotationType() == ANNOTATION_COLLECTION &&
            !CAnnotationManipulator::IsLockedAnnotation(object, 16))
            return true;
    }
    return false;
}

bool CNotePageSelection::AnyOfType(ANNOTATION_TYPE type)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && object->GetAnnotationType() == type)
            return true;
    }
    return false;
}

// True for an empty selection, and objects that cannot be found are skipped, so callers that need
// at least one object must check GetCount as well.
bool CNotePageSelection::AllOfType(ANNOTATION_TYPE type)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && object->GetAnnotationType() != type)
            return false;
    }
    return true;
}

// One object must satisfy both conditions: a non-empty text property and a launch property equal
// to 1. A text on one object and a launch value on another do not add up to a match.
bool CNotePageSelection::AnyLaunchedByObject(PROPERTYID text, PROPERTYID launch)
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        CAtlString value;
        LONG how = 0;
        if (object != nullptr && PageObjects::ReadString(object, text, value) && !value.IsEmpty() &&
            PageObjects::ReadLong(object, launch, how) && how == 1)
            return true;
    }
    return false;
}

bool CNotePageSelection::IsAnimatedGif(unsigned index)
{
    bool animated = false;
    CComPtr<IAnnotation4Base> object = GetAt(index);
    return object != nullptr && PageObjects::ReadBool(object, PROPERTYID(36), animated) && animated;
}

// A negative index checks the whole selection, any other just that item. An index past the end
// gives false, because GetAt then returns null.
bool CNotePageSelection::IsPolygonShapeSelected(int index)
{
    const unsigned first = index < 0 ? 0 : static_cast<unsigned>(index);
    const unsigned last = index < 0 ? GetCount() : first + 1;
    for (unsigned i = first; i < last; ++i) {
        // The starting value 10 is neither 3 nor 9, so a null object cannot match.
        LONG kind = 10;
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr)
            PageObjects::ReadLong(object, PROPERTYID(148), kind);
        if (kind == 3 || kind == 9)
            return true;
    }
    return false;
}

bool CNotePageSelection::IsLockedSelection(int mask, bool exact)
{
    auto locked = [mask, exact](IAnnotation4Base* object) {
        LONG flags = 0;
        if (!PageObjects::ReadLong(object, PROPID_LOCKFLAGS, flags))
            return false;
        // With mask 6 and flags 4, the loose test succeeds because one bit is shared, while the
        // exact test fails because the values differ.
        return exact ? flags == mask : (flags & mask) > 0;
    };
    // With cells selected, the table alone counts.
    if (IsTableSelection()) {
        CComPtr<IAnnotation4Base> table = PageObjects::Query<IAnnotation4Base>(m_table, UUID_IAnnotation4Base);
        return table != nullptr && locked(table);
    }
    return AnySelected(locked);
}

// Adds one entry per object, so a type can appear several times, and does not clear the array
// first. With no items but selected cells, it reports a single table.
void CNotePageSelection::GetSelectedAnnotationTypes(CAtlArray<ANNOTATION_TYPE>& types)
{
    if (GetCount() == 0) {
        if (IsTableSelection() && m_table->GetSelCount() > 0)
            types.Add(ANNOTATION_TABLE);
        return;
    }
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr)
            types.Add(object->GetAnnotationType());
    }
}

CComPtr<IAnnotation4Base> CNotePageSelection::GetFirstSelectedTextAnnotations()
{
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && CAnnotationManipulator::IsTextAnnotation(object))
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

// Clears ids first, unlike GetSelection. The net is wide: tables, question and choice parts, and
// collections that contain text count as well as plain text objects.
void CNotePageSelection::GetSelectedTextAnnotations(CAtlArray<ANNOTATION_ID>& ids)
{
    ids.RemoveAll();
    for (unsigned i = 0, count = GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object == nullptr)
            continue;
        const bool text = object->GetAnnotationType() == ANNOTATION_TEXT ||
                          CAnnotationManipulator::IsQuestionTextAnnotation(object) ||
                          CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) ||
                          (CAnnotationManipulator::IsCollectionAnnotation(object) &&
                           CAnnotationManipulator::CollectionHasTextAnnotations(object)) ||
                          CAnnotationManipulator::IsTableAnnotation(object) ||
                          CAnnotationManipulator::IsGraphTableAnnotation(object);
        if (text)
            ids.Add(PageObjects::IdOf(object));
    }
}

bool CNotePageSelection::HasTextAnnotations()
{
    CAtlArray<ANNOTATION_ID> ids;
    GetSelectedTextAnnotations(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pageModel->FindInMasterList(ids[i]);
        // GetSelectedTextAnnotations includes tables, so they are filtered out here; a selection
        // of plain tables alone gives false.
        if (object != nullptr && !CAnnotationManipulator::IsTableAnnotation(object))
            return true;
    }
    return false;
}

namespace {
// Stops at the first object that passes. Null objects are skipped before the test runs, so a test
// may use its argument directly; an empty selection gives false.
template <class Test>
bool AnyOf(CNotePageSelection& selection, Test test)
{
    for (unsigned i = 0, count = selection.GetCount(); i < count; ++i) {
        CComPtr<IAnnotation4Base> object = selection.GetAt(i);
        if (object != nullptr && test(object))
            return true;
    }
    return false;
}
}  // namespace

bool CNotePageSelection::HasRasterImageAnnotations()
{
    return AnyOf(*this, [](IAnnotation4Base* o) { return CAnnotationManipulator::IsRasterImageAnnotation(o); });
}

bool CNotePageSelection::HasDownloadAnns()
{
    return AnyOf(*this, [](IAnnotation4Base* o) { return CAnnotationManipulator::IsDownloadAnnotation(o); });
}

bool CNotePageSelection::HasLearningObjectAnns()
{
    return AnyOf(*this, [](IAnnotation4Base* o) { return CAnnotationManipulator::IsLearningObjectAnnotation(o); });
}

bool CNotePageSelection::IsNo3DAnn()
{
    // Decided by whether an object offers the 3D interface, not by its annotation type.
    return !AnySelected(
        [](IAnnotation4Base* o) { return PageObjects::Query<IAnnotation3D>(o, UUID_IAnnotation3D) != nullptr; });
}

bool CNotePageSelection::IsOnlyAnimatable3DAnn()
{
    // Two animatable models together give false: exactly one object must be selected.
    if (GetCount() != 1)
        return false;
    CComPtr<IAnnotation3D> model = PageObjects::Query<IAnnotation3D>(GetAt(0), UUID_IAnnotation3D);
    return model != nullptr && model->IsAnimatable();
}

bool CNotePageSelection::HasFlashOrVideoAnnotations()
{
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::IsFlashOrVideoAnnotation(o); });
}

bool CNotePageSelection::IsOnlyNoPropertyAnns()
{
    return AllSelected([](IAnnotation4Base* o) {
        bool animated = false;
        // One of these kinds is enough for an object to qualify. Property 36 is the same flag that
        // IsAnimatedGif reads.
        return CAnnotationManipulator::IsFlashOrVideoAnnotation(o) ||
               (PageObjects::ReadBool(o, PROPERTYID(36), animated) && animated) ||
               CAnnotationManipulator::IsDownloadAnnotation(o) || CAnnotationManipulator::IsLearningObjectAnnotation(o);
    });
}

bool CNotePageSelection::HasMathToolAnnotation()
{
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::HasMathToolAnnotation(o); });
}

bool CNotePageSelection::IsVertexDisplayAllowed()
{
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::IsVertexDisplayAllowed(o); });
}

bool CNotePageSelection::IsShapeDivisionAllowed()
{
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::IsShapeDivisionAllowed(o); });
}

bool CNotePageSelection::CanDisguiseSelection()
{
    return AnySelected([](IAnnotation4Base* o) { return o->CanDisguise(); });
}

bool CNotePageSelection::IsDisguisedSelection()
{
    return AnySelected([](IAnnotation4Base* o) { return o->IsDisguised(); });
}

bool CNotePageSelection::HasThemeTextAnnotation()
{
    // On other pages the answer is false whatever the objects' own theme flag says.
    if (!m_pageModel || !m_pageModel->IsThemeDesignPage())
        return false;
    return AnySelected([](IAnnotation4Base* o) {
        bool themed = false;
        return o->GetAnnotationType() == ANNOTATION_TEXT && PageObjects::ReadBool(o, PROPID_THEMETEXT, themed) &&
               themed;
    });
}

bool CNotePageSelection::CanGroup()
{
    if (!WholeConnectionsInSelection())
        return false;
    unsigned groupable = 0;
    // Stops at two, since more cannot change the answer. Of three objects with one locked by flag
    // 16, the other two still suffice if both can be grouped.
    for (unsigned i = GetCount(); i-- > 0 && groupable < 2;) {
        CComPtr<IAnnotation4Base> object = GetAt(i);
        if (object != nullptr && !CAnnotationManipulator::IsLockedAnnotation(object, 16) &&
            CAnnotationManipulator::CanGroupAnnotation(object))
            ++groupable;
    }
    return groupable >= 2;
}

bool CNotePageSelection::IsClonerSelection()
{
    // As the selection's property 6 reads: selected cells answer for their
    // table, differing objects give the mixed value.
    CBoolProp cloner(PROPID_CLONER, false);
    GetSelectedItemsProperty(&cloner);
    return cloner.m_value;
}

bool CNotePageSelection::HasUnsupportedQuestionPartAnns()
{
    // The document is asked only when the page has a question and that question is unsupported; in
    // other cases the answer is false without collecting ids.
    if (GetCount() == 0 || !m_pageModel || m_pDocument == nullptr || !m_pageModel->HasQuestion() ||
        m_pageModel->IsQuestionSupported())
        return false;
    CAtlArray<ANNOTATION_ID> ids;
    GetSelection(ids);
    return m_pDocument->HasQuestionRelatedAnnotation(ids, m_pageModel->GetUniquePageID());
}

bool CNotePageSelection::CanDuplicateQuestionParts()
{
    if (HasUnsupportedQuestionPartAnns())
        return false;
    return !AnySelected([](IAnnotation4Base* o) {
        return CAnnotationManipulator::IsQuestionTextAnnotation(o) ||
               CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(o);
    });
}

bool CNotePageSelection::HasQuestionPartAnns()
{
    return AnySelected([](IAnnotation4Base* o) {
        return CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(o) ||
               CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation(o);
    });
}

// True means the deletion may go ahead. Only download annotations ask for confirmation, so other
// objects pass at once.
bool CNotePageSelection::ConfirmDeleteIfNecessary(ANNOTATION_ID id)
{
    CComPtr<IAnnotation4Base> object = m_pageModel ? m_pageModel->FindInMasterList(id) : nullptr;
    if (!CAnnotationManipulator::IsDownloadAnnotation(object))
        return true;
    return CAnnotationManipulator::ConfirmDownloadAnnotationDelete(object);
}

// Registers the direct children of a parent with the page model, so that lookups by id through
// FindInMasterList can reach them. A parent that offers no list interface is left alone.
void CNotePageSelection::AddChildrenToMasterList(IAnnotation4Parent* parent)
{
    CComPtr<IAnnotation4List> children = PageObjects::Query<IAnnotation4List>(parent, UUID_IAnnotation4List);
    for (unsigned i = 0; children != nullptr && m_pageModel && i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child != nullptr)
            m_pageModel->AddToMasterList(child, true);
    }
}
