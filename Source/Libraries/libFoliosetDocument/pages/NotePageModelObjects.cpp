// The page model's object lists: master list, GUID map, stacking order with
// the tool boundary, protected layer, download placeholders and content
// tests.
#include "NotePageModel.h"

#include <algorithm>
#include <set>

#include "AnnotationTypes.h"
#include "FoliosetNotifier.h"
#include "IdSet.h"
#include "IAnnotation4Table.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "PageObjectProperties.h"
#include "TemplateInfo.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

bool IsInkKind(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_PEN || type == ANNOTATION_FANCYPEN || type == ANNOTATION_CALLIGRAPHIC ||
           type == ANNOTATION_HILIGHTER;
}

// Groups, question choices, question objects and tables hold members that
// the page registers under their own ids.
bool HoldsMembers(IAnnotation4Base* object)
{
    return CAnnotationManipulator::IsCollectionAnnotation(object) ||
           CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object) ||
           CAnnotationManipulator::IsQuestionTextAnnotation(object) ||
           CAnnotationManipulator::IsTableAnnotation(object);
}

// A table's contents are gathered from its cells into a list, while the other holders answer with
// their own. The result may be null, which the loops over it test for.
CComPtr<IAnnotation4List> MembersOf(IAnnotation4Base* object)
{
    if (CAnnotationManipulator::IsTableAnnotation(object)) {
        CComPtr<IAnnotation4List> cells;
        CAnnotationManipulator::GetSubAnnotationInTable(object, cells);
        return cells;
    }
    return ListOf(object);
}

// Calls `visit` with each object the holder holds in its cells or among its
// members, at any depth (the holder itself left out), as the page's file
// holds them; false as soon as `visit` answers false.
template <typename Visit>
bool VisitHeld(IAnnotation4Base* holder, Visit&& visit)
{
    if (holder == nullptr)
        return true;
    // Asked before the member list, and for a table the answer ends here: its contents are reached
    // cell by cell, empty cells being passed over.
    CComPtr<IAnnotation4Table> table = Query<IAnnotation4Table>(holder, UUID_IAnnotation4Table);
    if (table != nullptr) {
        for (int i = 0; i < table->GetCellCount(); ++i) {
            IAnnotation4Base* content = nullptr;
            // Each object is visited before what it holds, and a false at any depth passes
            // straight up through the recursion, so nothing further is visited.
            if (table->GetCellContent(i, &content) && content != nullptr &&
                (!visit(content) || !VisitHeld(content, visit)))
                return false;
        }
        return true;
    }
    CComPtr<IAnnotation4List> members = ListOf(holder);
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        if (member != nullptr && (!visit(member.p) || !VisitHeld(member.p, visit)))
            return false;
    }
    return true;
}

// Every object the holder holds, at any depth, the holder itself left out.
void CollectHeld(IAnnotation4Base* holder, std::set<IAnnotation4Base*>& inside)
{
    // The visitor answers true each time, so the walk goes through to the end. The set holds plain
    // pointers and no references: it is good for comparing addresses while the objects are kept
    // alive elsewhere.
    VisitHeld(holder, [&](IAnnotation4Base* held) {
        inside.insert(held);
        return true;
    });
}

}  // namespace

// --- Adding, placing, removing ----------------------------------------------------

ANNOTATION_ID CNotePageModel::AddToMasterList(CComPtr<IAnnotation4Base> object, bool newId)
{
    // Registers an object under its id and its GUID without putting it on the page; the foreground
    // list is a separate step. With newId false an object keeps the id it carries and gets a fresh
    // one if it has none (-1); with newId true it gets a fresh one in any case. The id it ends up
    // with is returned.
    if (object == nullptr)
        return -1;
    ANNOTATION_ID id = newId ? -1 : IdOf(object);
    if (id == -1) {
        id = m_pDoc != nullptr ? m_pDoc->GetNextUniqueObjectID() : -1;
        // The id is written into the object as well as used as the key. Lookups from object to
        // list go through IdOf, so the two have to agree.
        PutId(object, id);
    }
    m_MasterList.SetAt(static_cast<ULONG>(id), object);
    CAtlString guid;
    if (ReadString(object, PROPID_GUID, guid))
        m_GuidMap.SetAt(guid, id);
    CComPtr<IThumbnailRedrawAdvisor> advisor = Query<IThumbnailRedrawAdvisor>(object, UUID_IThumbnailRedrawAdvisor);
    if (advisor != nullptr)
        advisor->SetThumbnailRedrawAdvise(this);
    if (HoldsMembers(object)) {
        CComPtr<IAnnotation4List> members = MembersOf(object);
        for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
            // Members without an id are registered too, at any depth through the recursion. A
            // member that already carries an id is left as it is, even with newId set;
            // RelistMembers is the way to list those again.
            CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
            if (member != nullptr && IdOf(member) == -1)
                AddToMasterList(member, newId);
        }
    }
    return id;
}

HRESULT CNotePageModel::AddToForeground(ANNOTATION_ID id, unsigned int index)
{
    // An exchange in which nothing leaves, so that a single object passes the same checks and the
    // same stroke count as a whole set.
    return ExchangeInForeground(CAtlArray<ANNOTATION_ID>(), {{id, index}});
}

HRESULT CNotePageModel::WeighExchange(const CAtlArray<ANNOTATION_ID>& off, const std::vector<CForegroundEntry>& on,
                                      bool take)
{
    // Every entry is checked before anything is counted, so one bad id refuses the whole exchange
    // and leaves page and budget untouched: -1 gives E_INVALIDARG, an id without an object E_FAIL.
    for (const CForegroundEntry& entry : on) {
        if (entry.id == -1)
            return E_INVALIDARG;
        if (FindInMasterList(entry.id) == nullptr)
            return E_FAIL;
    }
    if (!MayChangePage())
        return kKeptAsStored;
    // A page takes no more strokes than its file may hold to be read again,
    // counted as it stands once the change is made.
    size_t longest = 0;
    size_t adding = 0;
    // longest is handed from object to object, so that the budget can judge the longest coming
    // stroke as well as the sum of points.
    for (const CForegroundEntry& entry : on)
        adding += CPagePointBudget::StrokePointsOf(FindInMasterList(entry.id), longest);
    size_t leaving = 0;
    std::set<ANNOTATION_ID> counted;
    // An id named twice in off is counted off once, and one that is not on the page not at all;
    // otherwise the exchange would seem to free more room than it does. With off {4, 4, 8} and 8
    // not on the page, just the points of 4 are counted as leaving.
    for (size_t i = 0; i < off.GetCount(); ++i)
        if (counted.insert(off[i]).second && IsInForegroundList(off[i]))
            leaving += CPagePointBudget::StrokePointsOf(FindInMasterList(off[i]));
    // With take set the room is booked in the budget at once, so the caller has to go through with
    // the change. Without it the answer is a mere question, as CheckExchange asks it.
    return take ? TakeRoom(adding, leaving, longest) : RoomFor(adding, leaving, longest);
}

HRESULT CNotePageModel::CheckExchange(const CAtlArray<ANNOTATION_ID>& off, const std::vector<CForegroundEntry>& on)
{
    return WeighExchange(off, on, false);
}

HRESULT CNotePageModel::ExchangeInForeground(const CAtlArray<ANNOTATION_ID>& off,
                                             const std::vector<CForegroundEntry>& on)
{
    // The room is taken for the exchange as a whole before the list is touched, so a refusal
    // leaves the page as it was. A swap on a nearly full page can pass this way where adding first
    // and removing later would not.
    const HRESULT room = WeighExchange(off, on, true);
    if (FAILED(room))
        return room;
    // New objects are placed while the old ones still stand, so their indexes count the old ones
    // in. With {1, 2, 3}, off {2} and 9 coming on at 1, the list becomes {1, 9, 2, 3} and then {1,
    // 9, 3}. Taking off first would shift the places behind.
    for (const CForegroundEntry& entry : on)
        PlaceInForeground(entry.id, entry.index);
    // Counted off already, with what came on.
    for (size_t i = 0; i < off.GetCount(); ++i)
        TakeOffForeground(off[i]);
    return S_OK;
}

HRESULT CNotePageModel::MoveInForeground(ANNOTATION_ID id, unsigned int index)
{
    // No room is weighed here, as the strokes on the page stay the same. The index is read after
    // the object has been taken out: moving 1 to index 1 in {1, 2, 3} passes through {2, 3} and
    // gives {2, 1, 3}. The object is deselected on the way, as with any object taken off. S_FALSE
    // tells that it was not on the page.
    if (!IsInForegroundList(id))
        return S_FALSE;
    if (!MayChangePage())
        return kKeptAsStored;
    TakeOffForeground(id);
    PlaceInForeground(id, index);
    return S_OK;
}

// Tells for each id the place to give PlaceInForeground when objects removed in the order of ids
// are put back in the reverse order. For A, B below the boundary and tool T above it, ids {B, A}
// give kAtToolBoundary twice: A goes back first, under T, then B at the boundary behind it, which
// restores A, B, T. An id not on the page, or named a second time, gets kAtToolBoundary.
std::vector<unsigned int> CNotePageModel::PlacesToComeBackTo(const CAtlArray<ANNOTATION_ID>& ids)
{
    // Positions in the list as it stands, less those that left before.
    std::vector<int> gone;
    size_t lower = static_cast<size_t>(m_nLowerLayerCount);
    size_t count = m_ForegroundList.GetCount();
    std::vector<unsigned int> places;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        const int found = GetForegroundAnnotationIndex(ids[i]);
        unsigned int place = kAtToolBoundary;
        if (found != -1 && std::find(gone.begin(), gone.end(), found) == gone.end()) {
            const bool ordinary = found < m_nLowerLayerCount;
            // found counts in the untouched list. Those gone from lower positions are taken off
            // it, since the list will be that much shorter when this object comes back.
            const size_t position =
                static_cast<size_t>(found - std::count_if(gone.begin(), gone.end(), [&](int at) { return at < found; }));
            gone.push_back(found);
            // count and lower now describe the list without this object, which is the list it will
            // be put back into. The two special cases below compare against that state.
            --count;
            if (ordinary)
                --lower;
            place = static_cast<unsigned int>(position);
            // Put back at its position, the topmost ordinary object under a
            // tool would stand above the boundary, and the only tool, at the
            // end, below it.
            if (ordinary && position == lower && lower < count)
                place = kAtToolBoundary;
            else if (!ordinary && position == lower && lower == count)
                place = kOnTop;
        }
        places.push_back(place);
    }
    return places;
}

// Inserts the id and keeps m_nLowerLayerCount, the number of ordinary objects below the tools, in
// step. It weighs no strokes, so room must have been taken by the caller or still be held for the
// object. The named places are tested before the plain indexes, as they arrive in the same
// parameter.
void CNotePageModel::PlaceInForeground(ANNOTATION_ID id, unsigned int index)
{
    CComPtr<IAnnotation4Base> object = FindInMasterList(id);
    const size_t count = m_ForegroundList.GetCount();
    const size_t boundary = static_cast<size_t>(m_nLowerLayerCount);
    if (index == kAtBottom) {
        m_ForegroundList.InsertAt(0, id);
        ++m_nLowerLayerCount;
    } else if (index == kAtToolBoundary) {
        m_ForegroundList.InsertAt(std::min(boundary, count), id);
        ++m_nLowerLayerCount;
    } else if (index == kOnTop) {
        m_ForegroundList.Add(id);
    } else if (index < count) {
        // An index equal to the boundary falls on the tool side. With five objects and the
        // boundary at 3, index 2 raises the boundary to 4, while index 3 inserts above it and
        // leaves it at 3. A caller that wants the object below the boundary there has to pass
        // kAtToolBoundary.
        m_ForegroundList.InsertAt(index, id);
        if (index < boundary)
            ++m_nLowerLayerCount;
    } else {
        // Past the end the object is appended. It counts as ordinary just where index equals the
        // boundary, which with all objects ordinary is the end of the list: five objects, boundary
        // 5 and index 5 give boundary 6.
        m_ForegroundList.Add(id);
        if (index == boundary)
            ++m_nLowerLayerCount;
    }
    NoteGeometryChanged(id);
    m_Changes.Note(CPageChanges::Kind::Entered, id);
    bool cloner = false;
    // An object marked as cloner loses that mark and its lock flags on being placed, so what
    // stands on the page is an ordinary, movable object.
    if (ReadBool(object, PROPID_CLONER, cloner) && cloner) {
        object->PutProperty(CBoolProp(PROPID_CLONER, false));
        object->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0));
    }
}

// The full removal: off the list and out of the stroke count. Callers that have settled the count
// already, as ExchangeInForeground has, or that keep the room for later, as HoldAside does, use
// TakeOffForeground instead; going through here would give the points back twice.
void CNotePageModel::RemoveFromForeground(ANNOTATION_ID id)
{
    if (!TakeOffForeground(id))
        return;
    // Its strokes leave the count with it: every time an object comes on,
    // its strokes are counted, so the count stays what the page's file holds.
    m_PointBudget.GiveBack(FindInMasterList(id));
}

// Takes the object off the list and out of the selection but leaves it in the master list and in
// the stroke count. False means that it was not on the page, and then nothing has changed.
bool CNotePageModel::TakeOffForeground(ANNOTATION_ID id)
{
    const int position = GetForegroundAnnotationIndex(id);
    if (position == -1)
        return false;
    // The side is noted while the boundary still includes the object. KeepSides reads the note
    // when an order brings the object back later.
    NoteSideLeft(id, position < m_nLowerLayerCount);
    if (position < m_nLowerLayerCount)
        --m_nLowerLayerCount;
    // Deselect first, so that listeners of the selection change still find
    // the object on the page.
    RemoveFromAllUsersSelection(id);
    // Uses the position found at the top, after listeners of the selection change have run. They
    // must leave the stacking order alone, or another object would be removed here.
    m_ForegroundList.RemoveAt(static_cast<size_t>(position));
    // An object read and taken off again before the page grew to it.
    if (m_nReadBottom > m_nPageHeight)
        ForgetBottoms();
    m_Changes.Note(CPageChanges::Kind::Left, id);
    return true;
}

void CNotePageModel::HoldAside(ANNOTATION_ID id)
{
    // Its strokes stay in the count while it is held, so that PutBackHeld can bring it back
    // without asking for room. An id that was not on the page is not held.
    if (TakeOffForeground(id))
        m_HeldAside.insert(id);
}

void CNotePageModel::GetHeldAsideAnnotations(CAnnotationArray& objects)
{
    for (ANNOTATION_ID id : m_HeldAside)
        if (CComPtr<IAnnotation4Base> object = FindInMasterList(id))
            objects.Add(object);
}

HRESULT CNotePageModel::PutBackHeld(ANNOTATION_ID id, unsigned int index)
{
    // Erasing the id ends the hold. An id that was not held has no room kept for it and takes the
    // way of a new object, which may be refused; a held one is placed directly, because its points
    // were never given back.
    if (m_HeldAside.erase(id) == 0 || FindInMasterList(id) == nullptr)
        return AddToForeground(id, index);
    PlaceInForeground(id, index);
    return S_OK;
}

void CNotePageModel::RemoveFromForeground(IAnnotation4Base* object)
{
    if (object != nullptr)
        RemoveFromForeground(IdOf(object));
}

boost::shared_ptr<INotePageSelection> CNotePageModel::AllUsersSelection()
{
    // Each step up the chain from document to page controller may be missing, and then the answer
    // is an empty pointer, which callers have to test for.
    boost::shared_ptr<IPageListController> pages =
        m_pDoc != nullptr ? m_pDoc->GetPageListController() : boost::shared_ptr<IPageListController>();
    if (pages == nullptr)
        return boost::shared_ptr<INotePageSelection>();
    boost::shared_ptr<INotePageController> controller = pages->GetPageController(GetUniquePageID());
    if (controller == nullptr)
        return boost::shared_ptr<INotePageSelection>();
    return controller->GetAllUsersPageSelection();
}

void CNotePageModel::RemoveFromAllUsersSelection(ANNOTATION_ID id)
{
    boost::shared_ptr<INotePageSelection> selection = AllUsersSelection();
    if (selection != nullptr && selection->IsSelected(id))
        selection->RemoveSelection(id, -1);
}

// Replaces a group by its members at the group's place in the stack. Room is taken before the
// first change; each member then gets its position from the group, listeners hear of its flips and
// turns, and it is placed on the page. The ids are added to children from the bottom up. S_FALSE
// means the group is unknown, E_INVALIDARG that it is not on the page or not a group.
HRESULT CNotePageModel::UngroupForegroundAnnotation(ANNOTATION_ID group, CAtlArray<ANNOTATION_ID>& children,
                                                    const POINTER_ID& pointer)
{
    CComPtr<IAnnotation4Base> groupObject = FindInMasterList(group);
    if (groupObject == nullptr)
        return S_FALSE;
    const int position = GetForegroundAnnotationIndex(groupObject);
    if (position == -1 || !CAnnotationManipulator::IsCollectionAnnotation(groupObject))
        return E_INVALIDARG;
    CComPtr<IAnnotation4List> members = ListOf(groupObject);
    if (members == nullptr)
        return E_INVALIDARG;
    // The members take the group's place: room for the whole exchange first.
    CAtlArray<ANNOTATION_ID> off;
    off.Add(group);
    std::vector<CForegroundEntry> on;
    for (unsigned i = 0; i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        if (member != nullptr)
            on.push_back({IdOf(member), static_cast<unsigned int>(position) + i});
    }
    const HRESULT room = WeighExchange(off, on, true);
    if (FAILED(room))
        return room;
    // The members take the group's place on its side of the tool boundary:
    // placed at the boundary itself, a member of the topmost ordinary group
    // would stand among the tools.
    const bool below = position < m_nLowerLayerCount;
    // Off the list, not removed through RemoveFromForeground: its strokes were counted off in the
    // exchange above. groupObject still keeps the object alive, which the loop needs to work out
    // the members' positions.
    TakeOffForeground(group);
    // The members are placed anew.
    ForgetBottoms();
    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = GetUniquePageID();
    for (unsigned i = 0; i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        if (member == nullptr)
            continue;
        const ANNOTATION_ID memberId = IdOf(member);
        // Flags and rectangle are read before PositionRelativeToParent is called, because the
        // notifications below report them as the old values.
        CBoolProp oldHorizontal(PROPID_FLIPHORIZONTAL);
        CBoolProp oldVertical(PROPID_FLIPVERTICAL);
        member->GetProperty(&oldHorizontal);
        member->GetProperty(&oldVertical);
        RectF oldRect;
        member->get_RawPosition(&oldRect);

        CAtlArray<CBoolProp> flags;
        float oldAngle = 0, newAngle = 0;
        RectF rect;
        CAnnotationManipulator::PositionRelativeToParent(groupObject, member, flags, oldAngle, newAngle, rect);

        bool moved = false;
        RectF from = oldRect;
        for (size_t f = 0; f < flags.GetCount(); ++f) {
            const CBoolProp& flag = flags[f];
            RectF to;
            const CBoolProp* before = nullptr;
            // A move with both flips is told as two steps. From (10, 20) to (50, 80) the
            // horizontal step goes to (50, 20) and the vertical one from there to (50, 80), so
            // each listener sees moves that join up. With the vertical flag alone the step is (10,
            // 20) to (10, 80).
            if (flag.m_propertyID == PROPID_FLIPHORIZONTAL) {
                from = oldRect;
                to = RectF(rect.X, oldRect.Y, rect.Width, rect.Height);
                before = &oldHorizontal;
            } else if (flag.m_propertyID == PROPID_FLIPVERTICAL) {
                // Starts where the horizontal move ended, if there was one.
                if (!moved)
                    from = oldRect;
                to = RectF(from.X, rect.Y, rect.Width, rect.Height);
                before = &oldVertical;
            } else {
                continue;
            }
            if (notifier != nullptr) {
                notifier->AnnotationMoved(page, memberId, from, to, pointer);
                notifier->PropertyChanged(page, memberId, before, &flag, pointer);
            }
            from = to;
            moved = true;
        }
        // The turn is reported around the centre of the group, not of the member. A straight line
        // is told with -newAngle as its old angle, other kinds with the angle they had.
        if (oldAngle != newAngle && notifier != nullptr) {
            PointF centre = CAnnotationManipulator::GetAnnotationCenter(groupObject);
            if (member->GetAnnotationType() == ANNOTATION_STRAIGHTLINE)
                notifier->AnnotationRotated(page, memberId, -newAngle, newAngle, pointer, &centre);
            else
                notifier->AnnotationRotated(page, memberId, oldAngle, newAngle, pointer, &centre);
        }
        children.Add(memberId);
        const unsigned int at = static_cast<unsigned int>(position) + i;
        // For A, group G and tool T with the boundary at 2, taking G off leaves A, T and boundary
        // 1. The first member would go to 1, the boundary itself, so it is placed with
        // kAtToolBoundary and raises it to 2; the second meets it at 2 in the same way. The result
        // is A, both members, T.
        const bool atBoundary = below && at == static_cast<unsigned int>(m_nLowerLayerCount);
        PlaceInForeground(memberId, atBoundary ? kAtToolBoundary : at);
    }
    return S_OK;
}

// Exchanges the identities of two objects: afterwards a answers to b's id and GUID, and b to a's.
// The foreground list holds ids and is not touched, so each object now stands where the other
// stood. Neither pointer may be null.
void CNotePageModel::SwapAnnotations(CComPtr<IAnnotation4Base>& a, CComPtr<IAnnotation4Base>& b)
{
    // Both GUIDs, and further down both ids, are read before either is written; writing the first
    // would otherwise lose the value the second needs.
    const CAtlString guidA = StringOf(a, PROPID_GUID);
    const CAtlString guidB = StringOf(b, PROPID_GUID);
    a->PutProperty(CStringProp(PROPID_GUID, guidB));
    b->PutProperty(CStringProp(PROPID_GUID, guidA));
    const ANNOTATION_ID idA = IdOf(a);
    const ANNOTATION_ID idB = IdOf(b);
    PutId(a, idB);
    PutId(b, idA);
    m_GuidMap.SetAt(guidB, idB);
    m_MasterList.SetAt(static_cast<ULONG>(idB), a);
    m_GuidMap.SetAt(guidA, idA);
    m_MasterList.SetAt(static_cast<ULONG>(idA), b);
}

HRESULT CNotePageModel::CheckSubstitute(ANNOTATION_ID id, IAnnotation4Base* object)
{
    return CheckReplacement(FindInMasterList(id), object);
}

// Asks whether an object may take the place of another, without booking anything. The place counts
// as on the page if the holder, or without a holder the old object, is there; elsewhere nothing
// needs room. For 1200 points replacing 1000, 1200 come and 1000 leave.
HRESULT CNotePageModel::CheckReplacement(IAnnotation4Base* old, IAnnotation4Base* now, IAnnotation4Base* holder,
                                         IAnnotation4Base* moved)
{
    if (!MayChangePage())
        return kKeptAsStored;
    // What comes on in the place of an object on the page needs its room,
    // the object it replaces counted off.
    size_t longest = 0;
    const size_t adding = CPagePointBudget::StrokePointsOf(now, longest);
    IAnnotation4Base* where = holder != nullptr ? holder : old;
    if (adding == 0 || where == nullptr || !IsOnPage(where))
        return S_OK;
    const auto leavingPoints = [this](IAnnotation4Base* object) {
        return object != nullptr && IsOnPage(object) ? CPagePointBudget::StrokePointsOf(object) : 0;
    };
    // moved is a second object that leaves its place in the same change. If it is the old one
    // itself, its points are counted once.
    const size_t leaving = leavingPoints(old) + (moved != old ? leavingPoints(moved) : 0);
    return RoomFor(adding, leaving, longest);
}

// Puts another object under an existing id. Since the foreground list refers to ids, the newcomer
// takes over the old object's place in the stack and its side of the boundary with no change to
// the list.
HRESULT CNotePageModel::Substitute(ANNOTATION_ID id, CComPtr<IAnnotation4Base> object)
{
    const HRESULT room = CheckSubstitute(id, object);
    if (FAILED(room))
        return room;
    CComPtr<IAnnotation4Base> old = FindInMasterList(id);
    m_MasterList.SetAt(static_cast<ULONG>(id), object);
    CAtlString guid;
    const bool haveGuid = ReadString(object, PROPID_GUID, guid);
    CAtlString oldGuid;
    // The old key goes before the new one is set. If both objects carry the same GUID, the reverse
    // order would delete the entry just made.
    if (haveGuid && old != nullptr && ReadString(old, PROPID_GUID, oldGuid))
        m_GuidMap.RemoveKey(oldGuid);
    m_GuidMap.SetAt(haveGuid ? guid : CAtlString(), id);
    if (object != nullptr)
        PutId(object, id);
    return S_OK;
}

// --- Order ------------------------------------------------------------------------------

void CNotePageModel::GetAnnotationIDArray(CAtlArray<ANNOTATION_ID>& ids)
{
    // Replaces what ids held before, whereas GetOrderingNumberArray appends.
    ids.Copy(m_ForegroundList);
}

HRESULT CNotePageModel::ApplyAnnotationIDArray(const CAtlArray<ANNOTATION_ID>& order)
{
    return ApplyOrder(order, false);
}

HRESULT CNotePageModel::ApplyAnnotationIDArrayKeepingSides(const CAtlArray<ANNOTATION_ID>& order)
{
    return ApplyOrder(order, true);
}

HRESULT CNotePageModel::ApplyAnnotationIDArrayKeepingSides(const CAtlArray<ANNOTATION_ID>& order,
                                                           const CAtlArray<ANNOTATION_ID>& stood, int below)
{
    return ApplyOrder(order, true, stood, below);
}

// Sorts order into those that belong below the tool boundary and those above, keeps the sequence
// within each side and returns the new boundary. With stood {5, 9}, below 1 and 7 on the page
// under the boundary, the order {9, 7, 5} becomes {7, 5, 9} and the answer is 2.
int CNotePageModel::KeepSides(CAtlArray<ANNOTATION_ID>& order, const CAtlArray<ANNOTATION_ID>& stood,
                              int below) const
{
    // Each object by the side it stood on in `stood`, else one on the page
    // by the side its first place is on, else by the side it left from.
    const size_t under = std::min(static_cast<size_t>(std::max(below, 0)), stood.GetCount());
    const CIdSet stoodBelow(stood.GetData(), stood.GetData() + under),
        stoodAbove(stood.GetData() + under, stood.GetData() + stood.GetCount());
    CIdSet there = CIdSet::RoomFor(m_ForegroundList), above = CIdSet::RoomFor(m_ForegroundList);
    // Insert answers true for a new id, so the first place of an id in the list decides its side.
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        if (there.Insert(m_ForegroundList[i]) && static_cast<int>(i) >= m_nLowerLayerCount)
            above.Insert(m_ForegroundList[i]);
    CAtlArray<ANNOTATION_ID> lower, upper;
    for (size_t i = 0; i < order.GetCount(); ++i) {
        const ANNOTATION_ID id = order[i];
        // The stored state goes before the present one, and the present one before the memory of
        // where an object left from. An id known to none of them comes out below.
        const bool up = stoodBelow.Contains(id)   ? false
                        : stoodAbove.Contains(id) ? true
                        : there.Contains(id)      ? above.Contains(id)
                                                  : m_LeftFromAbove.count(id) != 0;
        (up ? upper : lower).Add(id);
    }
    order.Copy(lower);
    order.Append(upper);
    return static_cast<int>(lower.GetCount());
}

// The set names those that left from above; whatever is not in it counts as having left from
// below. The erase matters for an object that once left from above and now leaves from below.
void CNotePageModel::NoteSideLeft(ANNOTATION_ID id, bool below)
{
    if (below)
        m_LeftFromAbove.erase(id);
    else
        m_LeftFromAbove.insert(id);
}

// Makes order the new foreground list. It works in three steps: reduce the order to what may stand
// on the page, take room for the difference, then switch list and boundary together. Up to the
// TakeRoom call nothing on the page is changed, so a refusal leaves it whole.
HRESULT CNotePageModel::ApplyOrder(const CAtlArray<ANNOTATION_ID>& order, bool keepSides,
                                   const CAtlArray<ANNOTATION_ID>& stood, int below)
{
    if (!MayChangePage())
        return kKeptAsStored;
    // An object stands on the page once: of an order naming one twice (a
    // script's list of GUIDs may) or naming one the page holds inside a
    // group or a table, only the first place of each object it may bring is
    // kept.
    const CIdSet there(m_ForegroundList);
    std::set<IAnnotation4Base*> inside;
    CIdSet named = CIdSet::RoomFor(order);
    // named is used here so that an id given twice has its contents collected once; it is rebuilt
    // below to hold what is kept.
    for (size_t i = 0; i < order.GetCount(); ++i)
        if (named.Insert(order[i]))
            CollectHeld(FindInMasterList(order[i]), inside);
    for (IAnnotation4Base* pattern : {m_pProtectedNonRepeatingPattern.p, m_pProtectedRepeatingPattern.p}) {
        if (pattern != nullptr)
            inside.insert(pattern);
        CollectHeld(pattern, inside);
    }
    CAtlArray<ANNOTATION_ID> kept;
    named = CIdSet::RoomFor(order);
    for (size_t i = 0; i < order.GetCount(); ++i) {
        const ANNOTATION_ID id = order[i];
        if (named.Contains(id))
            continue;
        // An object already on the page keeps its place even if some named holder contains it. One
        // that would come on anew is dropped if it sits inside a group, a table or a protected
        // pattern, since it would otherwise stand on the page twice.
        if (!there.Contains(id)) {
            CComPtr<IAnnotation4Base> object = FindInMasterList(id);
            if (object != nullptr && inside.count(object.p) != 0)
                continue;
        }
        named.Insert(id);
        kept.Add(id);
    }
    // The objects the order brings back onto the page need their room, those
    // it takes off counted off.
    size_t longest = 0;
    size_t adding = 0;
    for (size_t i = 0; i < kept.GetCount(); ++i)
        if (!there.Contains(kept[i]))
            adding += CPagePointBudget::StrokePointsOf(FindInMasterList(kept[i]), longest);
    size_t leaving = 0;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        if (!named.Contains(m_ForegroundList[i]))
            leaving += CPagePointBudget::StrokePointsOf(FindInMasterList(m_ForegroundList[i]));
    const HRESULT room = TakeRoom(adding, leaving, longest);
    if (FAILED(room))
        return room;
    const int oldCount = static_cast<int>(m_ForegroundList.GetCount());
    // Has to run while the old list and boundary are in place: KeepSides reads both to find the
    // side of each object. The same goes for the notes on leaving objects in the next loop.
    const int boundary = keepSides ? KeepSides(kept, stood, below) : -1;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        if (!named.Contains(m_ForegroundList[i]))
            NoteSideLeft(m_ForegroundList[i], static_cast<int>(i) < m_nLowerLayerCount);
    ForgetBottoms();
    m_ForegroundList.Copy(kept);
    const int newCount = static_cast<int>(m_ForegroundList.GetCount());
    if (keepSides)
        m_nLowerLayerCount = boundary;
    else if (newCount > oldCount)
        m_nLowerLayerCount += newCount - oldCount;
    else
        m_nLowerLayerCount = newCount;
    m_Changes.Note(CPageChanges::Kind::Order);
    return S_OK;
}

// Fits a stored order to the page as it is now. The result holds the stored ids that still apply,
// with objects that have come since worked in at their page positions.
void CNotePageModel::MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& replaced,
                                                CAtlArray<ANNOTATION_ID>& target)
{
    // Nothing stored: the page's own order, less what was replaced.
    if (target.IsEmpty() && replaced.IsEmpty()) {
        target.Copy(m_ForegroundList);
        return;
    }
    // Looked up in sets: an order given back may name every object of a
    // page of many thousands.
    const CIdSet gone(replaced);
    const CIdSet there(m_ForegroundList);
    // Drop what has left the page since the stored ordering was taken.
    CAtlArray<ANNOTATION_ID> fitted;
    for (size_t i = 0; i < target.GetCount(); ++i) {
        // An id is dropped when it is among the replaced and also off the page; a replaced one
        // that is back on the page stays.
        if (!gone.Contains(target[i]) || there.Contains(target[i]))
            fitted.Add(target[i]);
    }
    target.Copy(fitted);
    const CIdSet known(target);
    // Objects that came since keep their own positions.
    for (size_t p = 0; p < m_ForegroundList.GetCount(); ++p) {
        const ANNOTATION_ID id = m_ForegroundList[p];
        if (known.Contains(id) || gone.Contains(id))
            continue;
        if (p < target.GetCount())
            target.InsertAt(p, id);
        else
            target.Add(id);
    }
}

void CNotePageModel::GetOrderingNumberArray(CAtlArray<ANNOTATION_ID>& ids)
{
    ids.Append(m_OrderingNumberArray);
}

// --- Lookups ----------------------------------------------------------------------------

CComPtr<IAnnotation4Base> CNotePageModel::FindInMasterList(ANNOTATION_ID id)
{
    // A failed lookup leaves the pointer null, which callers take as "no such object". The list
    // also knows members of groups and objects taken off the page, so an answer here does not mean
    // that the object stands on the page.
    CComPtr<IAnnotation4Base> object;
    m_MasterList.Lookup(static_cast<ULONG>(id), object);
    return object;
}

CComPtr<IAnnotation4Base> CNotePageModel::AnnotationForGUID(CAtlString guid)
{
    ANNOTATION_ID id = -1;
    // The map leads to an id, not to an object, so after Substitute or SwapAnnotations the object
    // now under that id is found.
    if (!m_GuidMap.Lookup(guid, id))
        return CComPtr<IAnnotation4Base>();
    return FindInMasterList(id);
}

unsigned CNotePageModel::GetForegroundAnnotationCount()
{
    return static_cast<unsigned>(m_ForegroundList.GetCount());
}

CComPtr<IAnnotation4Base> CNotePageModel::GetForegroundAnnotationByIndex(unsigned index)
{
    if (index >= m_ForegroundList.GetCount())
        return CComPtr<IAnnotation4Base>();
    return FindInMasterList(m_ForegroundList[index]);
}

int CNotePageModel::GetForegroundAnnotationIndex(IAnnotation4Base* object)
{
    return GetForegroundAnnotationIndex(IdOf(object));
}

int CNotePageModel::GetForegroundAnnotationIndex(ANNOTATION_ID id)
{
    return m_ForegroundList.IndexOf(id);
}

// Like GetForegroundAnnotationIndex, but an id held in a group is answered with the position of
// that group. The first match from the bottom counts, and -1 means neither.
int CNotePageModel::GetForegroundAnnotationIndex2(ANNOTATION_ID id)
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        if (m_ForegroundList[i] == id)
            return static_cast<int>(i);
        CComPtr<IAnnotation4List> list = ListOf(FindInMasterList(m_ForegroundList[i]));
        if (list != nullptr && list->HasAnnotation(id))
            return static_cast<int>(i);
    }
    return -1;
}

void CNotePageModel::GetObjectsTheEraserMayReach(const CEraseReachIndex::CArea& area,
                                                  std::vector<ANNOTATION_ID>& ids)
{
    // Hands the reach index an object just where this model is its change listener and its place
    // is not listed as untold; for others it answers null, so that the index does not take them
    // for objects whose moves are reported here.
    const auto heard = [this](ANNOTATION_ID id) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(id);
        const bool told = object != nullptr && object->GetChangeListener() == this &&
                          m_MasterList.PlacesNotTold().count(static_cast<ULONG>(id)) == 0;
        return told ? object : CComPtr<IAnnotation4Base>();
    };
    m_ForegroundList.Reach().Reachable(area, heard, ids);
}

bool CNotePageModel::IsInForegroundList(ANNOTATION_ID id)
{
    return m_ForegroundList.Holds(id);
}

void CNotePageModel::GetAnnotationArray(CAnnotationArray& objects)
{
    // Room for them all at once: a very full page is listed often, and an
    // array grown an object at a time moves them all again and again.
    size_t at = objects.GetCount();
    if (!objects.SetCount(at + m_ForegroundList.GetCount()))
        return;
    // Lookup writes straight into the next free slot, and at moves on when it succeeds. Three ids
    // of which one has no object thus fill two slots, and the final SetCount cuts the third off
    // again. Objects that were in the array before stay in front.
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        if (m_MasterList.Lookup(static_cast<ULONG>(m_ForegroundList[i]), objects[at]))
            ++at;
    objects.SetCount(at);
}

void CNotePageModel::GetAllAnnotations(CAtlArray<CComPtr<IAnnotation4Base>>& objects)
{
    // Goes through the whole master list, which includes group members and objects no longer on
    // the page, and follows the map's sequence rather than the stacking order.
    POSITION pos = m_MasterList.GetStartPosition();
    while (pos != nullptr)
        objects.Add(m_MasterList.GetNextValue(pos));
}

// --- Protected layer --------------------------------------------------------------------------

HRESULT CNotePageModel::TakeRoomForPattern(IAnnotation4Base* coming, IAnnotation4Base* leaving)
{
    // Weighs one pattern against the one it replaces and books the room. Both setters call it
    // before they assign, so a refused pattern leaves the old one in place.
    if (!MayChangePage())
        return kKeptAsStored;
    size_t longest = 0;
    const size_t adding = CPagePointBudget::StrokePointsOf(coming, longest);
    const size_t gone = CPagePointBudget::StrokePointsOf(leaving);
    return TakeRoom(adding, gone, longest);
}

HRESULT CNotePageModel::CheckProtectedPatterns(IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating)
{
    if (!MayChangePage())
        return kKeptAsStored;
    size_t longest = 0;
    // The two patterns are weighed together against the two in place, so a pair can pass that
    // would fail if set one at a time. Nothing is booked. The longest stroke of the leaving
    // patterns plays no part, hence the separate variable.
    const size_t adding = CPagePointBudget::ProtectedPointsOf(nonRepeating, repeating, longest);
    size_t unused = 0;
    const size_t leaving =
        CPagePointBudget::ProtectedPointsOf(m_pProtectedNonRepeatingPattern, m_pProtectedRepeatingPattern, unused);
    return RoomFor(adding, leaving, longest);
}

HRESULT CNotePageModel::SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> object)
{
    const HRESULT room = TakeRoomForPattern(object, m_pProtectedNonRepeatingPattern);
    if (FAILED(room))
        return room;
    m_pProtectedNonRepeatingPattern = object;
    // Giving a pattern has the page height worked out anew; clearing it with null does not. The
    // repeating pattern leaves the height alone in either case.
    if (object != nullptr)
        RecalculatePageHeight();
    m_Changes.Note(CPageChanges::Kind::Protected);
    UpdateThemeController();
    return S_OK;
}

HRESULT CNotePageModel::SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> object)
{
    const HRESULT room = TakeRoomForPattern(object, m_pProtectedRepeatingPattern);
    if (FAILED(room))
        return room;
    m_pProtectedRepeatingPattern = object;
    m_Changes.Note(CPageChanges::Kind::Protected);
    UpdateThemeController();
    return S_OK;
}

CComPtr<IAnnotation4Base> CNotePageModel::GetProtectedNonRepeatingPattern()
{
    return m_pProtectedNonRepeatingPattern;
}

CComPtr<IAnnotation4Base> CNotePageModel::GetProtectedRepeatingPattern()
{
    return m_pProtectedRepeatingPattern;
}

// Lets the template do the move and then reads the page back from it, instead of moving objects
// within the model. Ids and pointers taken from the page earlier must not be relied on afterwards.
HRESULT CNotePageModel::MoveAnnotationsToProtectedLayer()
{
    if (!MayChangePage())
        return kKeptAsStored;
    boost::shared_ptr<CTemplateInfo> form;
    HRESULT result = GetTemplateInfoFromPage(&form);
    if (FAILED(result))
        return result;
    if (form == nullptr)
        return E_FAIL;
    result = form->MoveAnnotationsToProtectedLayer();
    if (FAILED(result))
        return result;
    // Reached after the template has succeeded; each failure above returns with the model intact.
    // Lists, boundary, maps and stroke count are emptied together, because reading the page fills
    // them again and leftovers of any one would no longer fit the others.
    m_pProtectedNonRepeatingPattern.Release();
    m_pProtectedRepeatingPattern.Release();
    m_ForegroundList.RemoveAll();
    m_HeldAside.clear();
    m_LeftFromAbove.clear();
    m_nLowerLayerCount = 0;
    m_MasterList.RemoveAll();
    m_GuidMap.RemoveAll();
    m_PointBudget.Forget();
    result = ReadPageFromTemplateInfo(form);
    return FAILED(result) ? result : S_OK;
}

// --- Download placeholders ----------------------------------------------------------------------

bool CNotePageModel::IsActiveDownloadOnPage()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && CAnnotationManipulator::IsDownloadAnnotation(object))
            return true;
    }
    return false;
}

bool CNotePageModel::IsDownloadCancelConfirmationRequired()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && CAnnotationManipulator::IsDownloadAnnotation(object) &&
            CAnnotationManipulator::GetDownloadRefCount(object) <= 1)
            return true;
    }
    return false;
}

bool CNotePageModel::CancelDownloadsIfNecessary()
{
    // Acts on every placeholder on the page, whatever its reference count, and notes each as
    // changed. The answer tells whether there was one.
    bool found = false;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && CAnnotationManipulator::IsDownloadAnnotation(object)) {
            CAnnotationManipulator::PerformDownloadAnnotationDelete(object);
            NotePropertyChanged(m_ForegroundList[i]);
            found = true;
        }
    }
    return found;
}

// Asks the user about the first placeholder with a single reference. A refusal gives false and
// cancels nothing; consent cancels all placeholders of the page, not just the one asked about.
// With none to ask about, the answer is true and nothing is cancelled.
bool CNotePageModel::HandleDownloadCancellationConfirmation()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object == nullptr || !CAnnotationManipulator::IsDownloadAnnotation(object) ||
            CAnnotationManipulator::GetDownloadRefCount(object) != 1)
            continue;
        if (!CAnnotationManipulator::ConfirmDownloadCancellationForPage(object))
            return false;
        CancelDownloadsIfNecessary();
        return true;
    }
    return true;
}

bool CNotePageModel::HandleRedoDownload()
{
    bool found = false;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && CAnnotationManipulator::IsDownloadAnnotation(object)) {
            CAnnotationManipulator::HandleRedoDownload(object);
            NotePropertyChanged(m_ForegroundList[i]);
            found = true;
        }
    }
    return found;
}

void CNotePageModel::ClearDownloadAnnotations(bool remove)
{
    // Ids are gathered first and removed in a second loop, as removing shifts the list under the
    // index: with placeholders at 1 and 2, taking off the first would move the second to 1 while
    // the loop went on to 2.
    CAtlArray<ANNOTATION_ID> cleared;
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && CAnnotationManipulator::IsDownloadAnnotation(object)) {
            cleared.Add(m_ForegroundList[i]);
            CAnnotationManipulator::ClearDownloadProperties(object);
            NotePropertyChanged(m_ForegroundList[i]);
        }
    }
    for (size_t i = 0; remove && i < cleared.GetCount(); ++i)
        RemoveFromForeground(cleared[i]);
}

// --- Content tests ------------------------------------------------------------------------------

void CNotePageModel::RelistMembers(IAnnotation4Base* holder)
{
    // Lists members again that still carry an id but have dropped out of the master list, under
    // the id they have. AddToMasterList does the opposite case, members without an id. A member
    // that is listed already is skipped together with what it holds.
    if (!HoldsMembers(holder))
        return;
    CComPtr<IAnnotation4List> members = MembersOf(holder);
    for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        const ANNOTATION_ID id = member != nullptr ? IdOf(member) : -1;
        if (id == -1 || FindInMasterList(id) != nullptr)
            continue;
        m_MasterList.SetAt(static_cast<ULONG>(id), member);
        CAtlString guid;
        if (ReadString(member, PROPID_GUID, guid))
            m_GuidMap.SetAt(guid, id);
        RelistMembers(member);
    }
}

bool CNotePageModel::IsOnPage(IAnnotation4Base* object)
{
    // On the page means either standing in the foreground list, tested by id, or being a protected
    // pattern or held by something on the page, tested by address.
    if (object == nullptr)
        return false;
    return IsInForegroundList(IdOf(object)) || HeldOnPage().count(object) != 0;
}

// Kept from one look to the next change that can alter it, as the page's
// list of changes tells: an object put on the page brings what it holds;
// anything else that may change what holders hold has the page looked at
// anew. Undo putting back every object of a page, one after another, so
// looks at each once.
const std::set<IAnnotation4Base*>& CNotePageModel::HeldOnPage()
{
    using Kind = CPageChanges::Kind;
    bool anew = !m_bHeldKnown;
    const auto follow = [&](const CPageChanges::Change& change) {
        if (anew)
            return;
        switch (change.kind) {
        case Kind::Entered:
            // The set can simply grow here, since an object coming on takes nothing away from what
            // others hold.
            CollectHeld(FindInMasterList(change.id), m_HeldOnPage);
            break;
        case Kind::Left:
            // A leaving object may take held ones with it, and the set does not tell whose they
            // were. If it is empty there is nothing to take out, so a page of plain strokes is not
            // gone through again.
            anew = anew || !m_HeldOnPage.empty();
            break;
        case Kind::Replaced:
        case Kind::Contents:
        case Kind::Protected:
        case Kind::Order:
        case Kind::All:
            anew = true;
            break;
        default:
            break;
        }
    };
    // Since calls follow for the changes after the stored revision and may set anew while it runs,
    // so anew is read after the call. A false from Since also leads to a full rebuild.
    if (!anew && m_Changes.Revision() != m_nHeldRevision)
        anew = !m_Changes.Since(m_nHeldRevision, follow) || anew;
    if (anew) {
        // Starts from nothing, so whatever the changes above have added in part does no harm. The
        // patterns themselves go in along with what they hold; foreground objects do not, as
        // IsOnPage finds them by id.
        m_HeldOnPage.clear();
        for (IAnnotation4Base* pattern : {m_pProtectedNonRepeatingPattern.p, m_pProtectedRepeatingPattern.p}) {
            if (pattern != nullptr)
                m_HeldOnPage.insert(pattern);
            CollectHeld(pattern, m_HeldOnPage);
        }
        for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
            CollectHeld(FindInMasterList(m_ForegroundList[i]), m_HeldOnPage);
        m_bHeldKnown = true;
    }
    m_nHeldRevision = m_Changes.Revision();
    return m_HeldOnPage;
}

// A group is ink if every member is, through nested groups too. One picture among the strokes
// makes it false, and a group without members counts as ink.
bool CNotePageModel::IsItemInk(CComPtr<IAnnotation4Base> object)
{
    if (object == nullptr)
        return false;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (IsInkKind(type))
        return true;
    if (type != ANNOTATION_COLLECTION)
        return false;
    CComPtr<IAnnotation4List> members = ListOf(object);
    if (members == nullptr)
        return false;
    for (unsigned i = 0; i < members->GetCount(); ++i) {
        if (!IsItemInk(members->GetSubAnnotationByIndex(i)))
            return false;
    }
    return true;
}

bool CNotePageModel::IsItemLocked(ANNOTATION_ID id)
{
    LONG flags = 0;
    // An object without lock flags, or with flags of 0, is not locked.
    return ReadLong(FindInMasterList(id), PROPID_LOCKFLAGS, flags) && flags > 0;
}

// The three switches widen what counts as content. With countLocked false locked objects are
// overlooked; with it true any object at all makes the page non-empty. Protected patterns and
// background matter just when asked for.
bool CNotePageModel::IsEmpty(bool countLocked, bool countProtected, bool countBackground)
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        if (countLocked || !IsItemLocked(m_ForegroundList[i]))
            return false;
    }
    if (countProtected && (m_pProtectedNonRepeatingPattern != nullptr || m_pProtectedRepeatingPattern != nullptr))
        return false;
    if (!countBackground)
        return true;
    // Of the brushes that are not a solid colour, the transparent one alone counts as empty. A
    // solid one must be pure white: (255, 255, 254) already makes the page non-empty.
    if (m_BackgroundBrush.m_eBrushType != SDBrushTypeSolidColor)
        return m_BackgroundBrush.m_eBrushType == SDBrushConfigure::BrushTypeTransparent;
    const Color colour = m_BackgroundBrush.m_SolidBrush.m_Color;
    return colour.GetR() == 255 && colour.GetG() == 255 && colour.GetB() == 255;
}

bool CNotePageModel::IsInked()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        // Locked objects are left out, so a page whose ink is all locked is not inked. One
        // unlocked stroke, or one unlocked group made up of ink, is enough for true.
        if (IsItemLocked(m_ForegroundList[i]))
            continue;
        if (IsItemInk(FindInMasterList(m_ForegroundList[i])))
            return true;
    }
    return false;
}

// Looks at the foreground objects themselves; groups are not opened, and the protected patterns
// are not asked, as they are in HasFlashOrVideo.
bool CNotePageModel::Has3DObject()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && object->GetAnnotationType() == ANNOTATION_3D)
            return true;
    }
    return false;
}

bool CNotePageModel::HasFlashOrVideo()
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = FindInMasterList(m_ForegroundList[i]);
        if (object != nullptr && CAnnotationManipulator::HasFlashOrVideoAnnotation(object))
            return true;
    }
    return CAnnotationManipulator::HasFlashOrVideoAnnotation(m_pProtectedNonRepeatingPattern) ||
           CAnnotationManipulator::HasFlashOrVideoAnnotation(m_pProtectedRepeatingPattern);
}
