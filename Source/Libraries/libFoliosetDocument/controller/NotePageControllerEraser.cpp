// Erasing on a page: while the eraser moves, the unlocked objects record
// what it touched; when it is lifted, erased objects are replaced by the
// fragments that remain and groups are rebuilt from what is left, in one
// objects-erased event from which undo is built. Clearing a page's ink
// lives here too.
#include "NotePageController.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using PageObjects::IdOf;
using PageObjects::Query;

namespace {

const tagUNDOREDOTYPE kClearInkUndo = tagUNDOREDOTYPE(115);
// Tells groups from single objects in both clean-up paths. IsAllInk spells the same value out as
// case 5, so the two have to change together.
const ANNOTATION_TYPE kGroup = ANNOTATION_TYPE(5);

// The result of the read is not looked at. Because flags starts at 0, an object counts as unlocked
// unless the read stores something nonzero, and any set bit locks it.
bool IsUnlocked(IAnnotation4Base* object)
{
    LONG flags = 0;
    PageObjects::ReadLong(object, PROPID_LOCKFLAGS, flags);
    return flags == 0;
}

// The object's fragments after erasing; false when nothing was erased or
// the object could not say.
bool TakeFragments(IAnnotation4Base* object, CAnnotationArray& fragments)
{
    bool erased = false;
    const HRESULT hr = CAnnotationManipulator::TurnErasedAnnotationIntoFragments(object, fragments, &erased);
    // True with an empty array means the object was erased without remainder. Callers treat that
    // as a removal, so they must not take an empty array for "untouched".
    return SUCCEEDED(hr) && erased;
}

// An empty total stands for "nothing yet" and is replaced, not united. Starting from (0,0,0,0),
// the part (10,10,20,20) becomes the total, and adding (30,5,40,15) then gives (10,5,40,20).
void Accumulate(CRect& all, const CRect& part)
{
    if (part.IsRectEmpty())
        return;
    if (all.IsRectEmpty())
        all = part;
    else
        all.UnionRect(all, part);
}

}  // namespace

// Puts the first count children of source into target in the same order. The caller passes the
// index of the child it is looking at, so count stays below the number of children.
bool CreatePartialCollection(IAnnotation4List* target, IAnnotation4List* source, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        target->InsertAnnotation2(source->GetSubAnnotationByIndex(i), static_cast<int>(i));
    return true;
}

// Asks the model for ids, looks each up in the master list and runs erase on the unlocked ones.
// What it notes in m_Erasing is the only work list CleanupEraserMess has, so an erasing path that
// bypasses this method would leave its objects uncut.
void CNotePageController::HandToReachable(const CEraseReachIndex::CArea& area,
                                          const std::function<bool(IAnnotation4Base*)>& erase)
{
    if (!m_pModel)
        return;
    // Handing the area to each object the page says it cannot reach would
    // change nothing: it is left out, however many the page holds.
    std::vector<ANNOTATION_ID> reachable;
    m_pModel->GetObjectsTheEraserMayReach(area, reachable);
    for (ANNOTATION_ID id : reachable) {
        CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(id);
        if (object == nullptr || !IsUnlocked(object))
            continue;
        // The entry is made before erase runs, so an object is visited at clean-up even if it
        // reported no change. The flag only ever goes from false to true here: a later pass that
        // touches nothing does not undo an earlier hit.
        bool& reported = m_Erasing[id];
        if (erase(object))
            reported = true;
    }
}

HRESULT CNotePageController::DoEraseCircleInForegroundList(PointF centre, float radius)
{
    m_bDirty = true;
    CRect all(0, 0, 0, 0);
    // Both the centre and the radius lose their fractions: centre (10.9, 20.2) with radius 4.7
    // becomes (10, 20) with 4. The reach query and the erase use these same whole numbers, so they
    // speak of the same circle.
    const tagPOINT point = {static_cast<LONG>(centre.X), static_cast<LONG>(centre.Y)};
    const int size = static_cast<int>(radius);
    HandToReachable(CEraseReachIndex::CArea::Round(point, size), [&](IAnnotation4Base* object) {
        CRect changed(0, 0, 0, 0);
        if (FAILED(object->EraseCircle(point, size, &changed)))
            return false;
        Accumulate(all, changed);
        return !changed.IsRectEmpty();
    });
    // Only the union of the changed rectangles is redrawn, and nothing at all when no object
    // changed. A failing object is skipped, and the method still returns S_OK.
    if (!all.IsRectEmpty())
        FireRefresh(all);
    return S_OK;
}

HRESULT CNotePageController::DoErasePolygonInForegroundList(const PointF* polygon)
{
    m_bDirty = true;
    CRect all(0, 0, 0, 0);
    // The corners travel as a bare pointer without a count, so the reach area and ErasePolygon
    // must agree on how many there are.
    HandToReachable(CEraseReachIndex::CArea::Corners(polygon), [&](IAnnotation4Base* object) {
        CRect changed(0, 0, 0, 0);
        if (FAILED(object->ErasePolygon(polygon, &changed)))
            return false;
        Accumulate(all, changed);
        return !changed.IsRectEmpty();
    });
    if (!all.IsRectEmpty())
        FireRefresh(all);
    return S_OK;
}

HRESULT CNotePageController::DoEraseRegionInForegroundList(SDRegion& region)
{
    m_bDirty = true;
    bool any = false;
    HandToReachable(CEraseReachIndex::CArea::Region(region), [&](IAnnotation4Base* object) {
        CRect changed(0, 0, 0, 0);
        // The rectangle is looked at only after a successful call. Here it merely answers whether
        // something changed; it is not added up, since the whole page is refreshed below.
        const bool erased = SUCCEEDED(object->EraseRegion(region, &changed)) && !changed.IsRectEmpty();
        any = any || erased;
        return erased;
    });
    if (!any)
        return S_OK;
    FireWholePageRefresh();
    m_pDocument->GetNotifier()->PageRectInvalidated(GetUniquePageID(), nullptr);
    return S_OK;
}

// Appends to infos without emptying it, and lists direct children only. Null children are skipped,
// so a place in infos need not match a place in the list; the id in each record is what ties it to
// its object.
void CNotePageController::GetAnnotationInfo(CAtlArray<tagErasedAnnotationInfo>& infos,
                                             const CComPtr<IAnnotation4List>& list)
{
    for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i);
        if (child == nullptr)
            continue;
        RectF position;
        child->get_RawPosition(&position);
        tagErasedAnnotationInfo info = {child->get_Rotation(), position.X, position.Y,
                                        position.Width, position.Height, IdOf(child)};
        infos.Add(info);
    }
}

// Returns by how many the foreground grew: three fragments give 2, none gives -1. A result of 0
// can mean one fragment or no change, which is why changed is reported separately.
int CNotePageController::CleanUpSingleAnnotationEraserMess(CComPtr<IAnnotation4Base>& object, bool& changed,
                                                           CAtlArray<ANNOTATION_ID>& added)
{
    m_bDirty = true;
    changed = false;
    const ANNOTATION_ID id = IdOf(object);
    const int index = m_pModel->GetForegroundAnnotationIndex(id);
    CAnnotationArray fragments;
    // The index is tested first, so an object that is not directly in the foreground is never cut
    // up here.
    if (index < 0 || !TakeFragments(object, fragments))
        return 0;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    // The fragments take the stroke's place as one change, each going in at
    // the stroke's place ahead of the ones before. A page that refuses them
    // keeps the stroke whole.
    std::vector<CNotePageModel::CForegroundEntry> on;
    // Each fragment goes into the master list first, because the exchange entry needs the id that
    // gives back.
    for (size_t f = 0; f < fragments.GetCount(); ++f)
        on.push_back({AddToMasterList(fragments[f], true), static_cast<unsigned>(index)});
    CAtlArray<ANNOTATION_ID> off;
    off.Add(id);
    if (FAILED(m_pModel->ExchangeInForeground(off, on)))
        return 0;
    changed = true;
    // Listeners hear of the fragments and the lost stroke only after the exchange has succeeded,
    // so they never hear of a change the page refused.
    for (const CNotePageModel::CForegroundEntry& fragment : on) {
        added.Add(fragment.id);
        notifier->UserAnnotationCreated(page, fragment.id);
    }
    notifier->UserAnnotationDeleted(page, id);
    CAtlArray<ANNOTATION_ID> gone;
    gone.Add(id);
    notifier->AnnotationsRemoved(page, gone);
    FireWholePageRefresh();
    return static_cast<int>(fragments.GetCount()) - 1;
}

// Fills newGroup, which must come in empty with started false, and returns its count. With
// children A, B, C, D and C cut into c1 and c2, start(2) copies A and B, c1 and c2 go in at 2 and
// 3, D at 4, and the result is 5. A result of 0 means untouched when started is false, and wholly
// erased when it is true.
int CNotePageController::CleanupCompoundAnnotationEraserMess(CComPtr<IAnnotation4Base>& group,
                                                             CComPtr<IAnnotation4List>& newGroup, bool& started)
{
    m_bDirty = true;
    CComPtr<IAnnotation4List> children = Query<IAnnotation4List>(group, UUID_IAnnotation4List);
    if (children == nullptr || newGroup == nullptr)
        return 0;
    int at = 0;
    // The new group is filled only once something inside was erased, so an
    // untouched group is never copied.
    auto start = [&](unsigned upTo) {
        // A second copy would insert the leading children again and set the insert position back.
        if (started)
            return;
        CreatePartialCollection(newGroup, children, upTo);
        at = static_cast<int>(upTo);
        started = true;
    };
    for (unsigned i = 0; i < children->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = children->GetSubAnnotationByIndex(i);
        if (child == nullptr)
            continue;
        if (child->GetAnnotationType() == kGroup) {
            CComPtr<IAnnotation4List> subGroup = CreateCollectionObject(m_pDocument->GetTempFileManager());
            bool subStarted = false;
            const int kept = CleanupCompoundAnnotationEraserMess(child, subGroup, subStarted);
            // A nested group with one survivor is dissolved: the survivor takes its place
            // directly. This holds for nested groups only; CleanupEraserMess keeps a top-level
            // group even with a single member.
            if (kept == 1) {
                start(i);
                newGroup->InsertAnnotation2(subGroup->GetSubAnnotationByIndex(0), at++);
            } else if (kept >= 2) {
                start(i);
                CComPtr<IAnnotation4Base> subBase = Query<IAnnotation4Base>(subGroup, UUID_IAnnotation4Base);
                AddToMasterList(subBase, true);
                newGroup->InsertAnnotation2(subBase, at++);
            } else if (subStarted) {
                // Everything in the nested group is gone. Nothing is inserted, but the copy must
                // start so that the parent counts as changed.
                start(i);
            } else if (started) {
                // An untouched child is inserted only once copying is under way. Before that it is
                // left alone, because a later start copies it with the other leading children.
                newGroup->InsertAnnotation2(child, at++);
            }
            continue;
        }
        CAnnotationArray fragments;
        if (TakeFragments(child, fragments)) {
            // This runs even when there are no fragments: the child is then simply absent from the
            // new group.
            start(i);
            for (size_t f = 0; f < fragments.GetCount(); ++f) {
                AddToMasterList(fragments[f], true);
                newGroup->InsertAnnotation2(fragments[f], at++);
            }
        } else if (started) {
            newGroup->InsertAnnotation2(child, at++);
        }
    }
    return static_cast<int>(newGroup->GetCount());
}

// Turns the ids noted in m_Erasing into the top-level objects to cut, in page order and each once.
// Ids are returned, not positions, because every exchange may shift the positions that follow.
std::vector<ANNOTATION_ID> CNotePageController::TakeObjectsToCleanUp(const CAtlArray<ANNOTATION_ID>& order)
{
    std::vector<std::pair<int, ANNOTATION_ID>> visits;
    std::map<ANNOTATION_ID, bool> away;
    const auto visit = [&](ANNOTATION_ID id) {
        int at = m_pModel->GetForegroundAnnotationIndex(id);
        // Grouped since it was handed the area: the group holding it is
        // rebuilt.
        if (at < 0)
            at = m_pModel->GetForegroundAnnotationIndex2(id);
        if (at < 0 || static_cast<size_t>(at) >= order.GetCount())
            return false;
        // The id is read from order, so a grouped object is replaced by its group. If objects 7
        // and 9 both sit in group 30 at position 2, both give (2, 30) and the group is visited
        // once.
        visits.emplace_back(at, order[static_cast<size_t>(at)]);
        return true;
    };
    for (const auto& noted : m_Erasing) {
        if (visit(noted.first))
            continue;
        // A group taken apart since: what it held is cut where it stands.
        CAtlArray<ANNOTATION_ID> one, held;
        one.Add(noted.first);
        RecursiveAddAllIds(m_pModel.get(), one, held);
        // The first entry is passed over as the noted object itself, which was already tried
        // above.
        for (size_t i = 1; i < held.GetCount(); ++i)
            visit(held[i]);
        if (noted.second)
            // Off the page with what it lost: a later clean-up cuts it when
            // it is back.
            away.insert(noted);
    }
    // Everything handled is forgotten here; only the objects set aside stay noted for the next
    // clean-up.
    m_Erasing.swap(away);
    std::sort(visits.begin(), visits.end());
    // Removing repeats this way works on neighbours only, so the sort has to come first.
    visits.erase(std::unique(visits.begin(), visits.end()), visits.end());
    std::vector<ANNOTATION_ID> ids;
    for (const auto& visit : visits)
        ids.push_back(visit.second);
    return ids;
}

// Each visited object ends in one of three ways: a stroke is exchanged for fragments, a group is
// exchanged for a rebuilt one, or an emptied group is taken off. An untouched object falls through
// all of them.
void CNotePageController::CleanupEraserMess(float)
{
    m_bDirty = true;
    if (!m_pModel)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    CAtlArray<ANNOTATION_ID> removed, added, takeOff;
    CAtlArray<tagErasedAnnotationInfo> before, after;
    // What undo gives back: the event names only what left and came.
    CAtlArray<ANNOTATION_ID> found;
    // Must be read before the first exchange: it resolves the noted objects and is also the order
    // handed out while the event runs.
    m_pModel->GetAnnotationIDArray(found);
    // Only an object handed an erased area holds erased parts; each is
    // found where the changes before it left it.
    for (ANNOTATION_ID visit : TakeObjectsToCleanUp(found)) {
        // Looked up afresh on each turn: when a stroke ahead of it is replaced by three fragments,
        // an object at 5 has moved to 7.
        const int i = m_pModel->GetForegroundAnnotationIndex(visit);
        CComPtr<IAnnotation4Base> object =
            i < 0 ? CComPtr<IAnnotation4Base>() : m_pModel->GetForegroundAnnotationByIndex(static_cast<unsigned>(i));
        if (object == nullptr)
            continue;
        const ANNOTATION_ID id = IdOf(object);
        if (object->GetAnnotationType() != kGroup) {
            bool changed = false;
            CleanUpSingleAnnotationEraserMess(object, changed, added);
            if (changed)
                removed.Add(id);
            continue;
        }
        CComPtr<IAnnotation4List> newGroup = CreateCollectionObject(m_pDocument->GetTempFileManager());
        bool started = false;
        const int kept = CleanupCompoundAnnotationEraserMess(object, newGroup, started);
        if (kept > 0) {
            CComPtr<IAnnotation4Base> rebuilt = Query<IAnnotation4Base>(newGroup, UUID_IAnnotation4Base);
            const ANNOTATION_ID newId = AddToMasterList(rebuilt, true);
            // The rebuilt group takes the old one's place as one change; the
            // page is asked before the members the two share are placed.
            CAtlArray<ANNOTATION_ID> off;
            off.Add(id);
            const std::vector<CNotePageModel::CForegroundEntry> on{{newId, static_cast<unsigned>(i)}};
            if (FAILED(m_pModel->CheckExchange(off, on)))
                continue;
            // Kept apart from before and after until the exchange succeeds, so a refused group
            // leaves no positions in the event.
            CAtlArray<tagErasedAnnotationInfo> placedBefore, placedAfter;
            GetAnnotationInfo(placedBefore, newGroup);
            CAnnotationManipulator::PositionRelativeToParent(object, rebuilt);
            GetAnnotationInfo(placedAfter, newGroup);
            if (FAILED(m_pModel->ExchangeInForeground(off, on)))
                continue;
            before.Append(placedBefore);
            after.Append(placedAfter);
            removed.Add(id);
            added.Add(newId);
            notifier->UserAnnotationCreated(page, newId);
            notifier->UserAnnotationDeleted(page, id);
        } else if (started) {
            // The emptied group stays in the foreground until the loop is over, though it is
            // already listed as removed.
            takeOff.Add(id);
            removed.Add(id);
            notifier->UserAnnotationDeleted(page, id);
        }
    }
    for (size_t i = 0; i < takeOff.GetCount(); ++i)
        m_pModel->RemoveFromForeground(takeOff[i]);
    CAtlArray<ANNOTATION_ID> gone, fresh;
    ListRemovedAndAddedIDs(m_pModel.get(), removed, added, gone, fresh);
    if (gone.IsEmpty() && fresh.IsEmpty())
        return;
    // Points at a local array, so it is valid only while AnnotationsErased runs. A listener that
    // wants the old order must fetch it through GetOrderBeforeErase during that call.
    m_pOrderBeforeErase = &found;
    notifier->AnnotationsErased(page, removed, added, before, after);
    m_pOrderBeforeErase = nullptr;
}

bool CNotePageController::GetOrderBeforeErase(CAtlArray<ANNOTATION_ID>& order)
{
    if (m_pOrderBeforeErase == nullptr)
        return false;
    // The caller gets its own copy because the array behind the pointer ends with
    // CleanupEraserMess. On false, order is left as it was.
    order.Copy(*m_pOrderBeforeErase);
    return true;
}

HRESULT CNotePageController::PutAnnotationsErased(const CAtlArray<ANNOTATION_ID>& order,
                                                  const CAtlArray<tagErasedAnnotationInfo>& infos)
{
    m_bDirty = true;
    if (!m_pModel)
        return E_FAIL;
    CAtlArray<ANNOTATION_ID> before, after, added, removed;
    // The order is restored first; if that fails, no object has been moved and no event is sent.
    const HRESULT shuffled = ShuffleAnnotations(order, before, after, added, removed, true);
    if (FAILED(shuffled))
        return shuffled;
    for (size_t i = 0; i < infos.GetCount(); ++i) {
        // Searching the master list also finds members of groups, which have no foreground
        // position of their own. Ids that are not found are skipped.
        CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(infos[i].id);
        if (object == nullptr)
            continue;
        object->put_RawPosition(RectF(infos[i].x, infos[i].y, infos[i].width, infos[i].height));
        object->put_Rotation(infos[i].rotation, nullptr);
    }
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    // The earlier positions are not collected here, so that array goes out empty and infos stands
    // for the state after the change.
    notifier->AnnotationsErased(GetUniquePageID(), before, after, CAtlArray<tagErasedAnnotationInfo>(), infos);
    FireWholePageRefresh();
    notifier->PageRectInvalidated(GetUniquePageID(), nullptr);
    return S_OK;
}

// A group is ink only if everything in it is, at any depth. One other object or a null child makes
// it false, while a group without children counts as ink.
bool CNotePageController::IsAllInk(CComPtr<IAnnotation4Base> object) const
{
    if (object == nullptr)
        return false;
    switch (static_cast<int>(object->GetAnnotationType())) {
    case 2:   // pen
    case 9:   // highlighter
    case 10:  // creative pen
    case 40:  // calligraphic pen
        return true;
    case 5: {
        CComPtr<IAnnotation4List> children = Query<IAnnotation4List>(object, UUID_IAnnotation4List);
        if (children == nullptr)
            return false;
        for (unsigned i = 0; i < children->GetCount(); ++i)
            if (!IsAllInk(children->GetSubAnnotationByIndex(i)))
                return false;
        return true;
    }
    default:
        return false;
    }
}

void CNotePageController::ClearInk()
{
    if (!m_pModel)
        return;
    // The ids are gathered before anything is removed, since removing during the walk would shift
    // the indexes. A group that mixes ink with other objects stays whole.
    CAtlArray<ANNOTATION_ID> ink;
    for (unsigned i = 0; i < m_pModel->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel->GetForegroundAnnotationByIndex(i);
        const ANNOTATION_ID id = IdOf(object);
        if (IsAllInk(object) && !m_pModel->IsItemLocked(id))
            ink.Add(id);
    }
    // Leaving here keeps a page without clearable ink from being marked dirty or getting an undo
    // command.
    if (ink.IsEmpty())
        return;
    m_bDirty = true;
    CAtlArray<ANNOTATION_ID> selected;
    // Read before the removals, so the undo command receives the selection as it stood with the
    // ink still present.
    m_pAllUsersSelection->GetSelection(selected);
    CAutoUndoCommand command(m_pDocument, kClearInkUndo, selected, POINTER_ID(-1), 0);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    const PAGE_ID page = GetUniquePageID();
    notifier->PageRdfDeleted(page);
    for (size_t i = 0; i < ink.GetCount(); ++i)
        RemoveFromForeground(ink[i], POINTER_ID(-1));
    notifier->AnnotationsRemoved(page, ink);
    ClearAllAutoGroups();
}
