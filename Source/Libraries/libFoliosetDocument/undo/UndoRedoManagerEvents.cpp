// The undo manager's listeners: every change the document announces becomes
// a bit of the command open for the change's pointer (or for -1), after the
// redo records that the change makes stale are dropped.
#include "UndoRedoManager.h"

#include <algorithm>

#include <boost/bind/bind.hpp>

#include "ActiveAnnotationGeneric.h"
#include "AddPageGroup.h"
#include "AnnProp.h"
#include "AnnotationAddedBit.h"
#include "AnnotationMovedBit.h"
#include "AnnotationsOrderedBit.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "FoliosetThemeApplied.h"
#include "IAnnotation4List.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "PageAddedUndoBit.h"
#include "PageListController.h"
#include "PageNameUndoBit.h"
#include "PageObjectProperties.h"
#include "PageRecords.h"
#include "UndoStartVote.h"
#include "UndoFSRdf.h"
#include "annotationhelper.h"

using namespace boost::placeholders;

namespace {

// Listeners whose event carries no pointer id look for the command open under -1. Cast to uint32_t
// this is 4294967295, so PointerOrder sorts it behind the other pointers in m_OpenCommands.
const POINTER_ID kAllPointers = -1;
const tagUNDOREDOTYPE kRotate = tagUNDOREDOTYPE(30);
const tagUNDOREDOTYPE kMove = tagUNDOREDOTYPE(32);
const tagUNDOREDOTYPE kDragAndDrop = tagUNDOREDOTYPE(38);
const tagUNDOREDOTYPE kActiveContent = tagUNDOREDOTYPE(116);
const PROPERTYID kLockFlags = 5;
const PROPERTYID kInfiniteCloner = 6;
// Put on the open record by the table listeners, and by a property change when the changed object
// is a table.
const EMPTY_UNDOREDO_QUEUE kTableClass = EMPTY_UNDOREDO_QUEUE(1);

} // namespace

// Subscribes one handler, heard through Hear, and keeps the way to take it
// off again.
#define FOLIOSET_LISTEN_AS(Event, Handler, ...)                                                              \
    do {                                                                                                     \
        auto& event = notifier->Event;                                                                       \
        const auto handle = boost::bind(&CUndoRedoManager::Handler, this, __VA_ARGS__);                     \
        const int id = event.addEventListener(                                                               \
            [this, handle](auto&&... args) { Hear([&] { handle(args...); }); }, ListenerPriority::Normal);    \
        m_Subscriptions.Add(id);                                                                             \
        m_Unsubscribers.push_back([&event, id]() { event.removeEventListener(id); });                        \
    } while (0)
// The handler's name is pasted together from On and the event's name, so a handler used here must
// be called exactly that; events whose handler is named differently go through FOLIOSET_LISTEN_AS.
#define FOLIOSET_LISTEN(Event, ...) FOLIOSET_LISTEN_AS(Event, On##Event, __VA_ARGS__)

// Connects the document's events to the handlers. The placeholders pick the event's arguments by
// position, so their number and order must match the handler's parameters. Each connection also
// leaves a matching remover in m_Unsubscribers, which Unsubscribe runs.
void CUndoRedoManager::Subscribe()
{
    // Without a document or a notifier nothing is connected, and Unsubscribe later finds an empty
    // list.
    CFoliosetNotifier* notifier = m_pDocument ? m_pDocument->GetNotifier() : nullptr;
    if (!notifier)
        return;
    FOLIOSET_LISTEN(CurrentPageChanged, _1, _2);
    FOLIOSET_LISTEN(PageDeleted, _1, _2, _3);
    FOLIOSET_LISTEN(PageRenamed, _1, _2, _3);
    FOLIOSET_LISTEN(PageAdded, _1, _2);
    FOLIOSET_LISTEN(ScreenCurtainChanged, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationAdded, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationDeleted, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(PagesReordered, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationMoved, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationRotated, _1, _2, _3, _4, _5, _6);
    FOLIOSET_LISTEN(Annotation3DRotate, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationRotationPointMoved, _1, _2, _3, _4);
    FOLIOSET_LISTEN(WidgetActionAdded, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationsShuffled, _1, _2, _3, _4, _5, _6, _7);
    FOLIOSET_LISTEN(AnnotationsErased, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(PropertyChanged, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AnnotationReplaced, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(AttachmentAdded, _1, _2);
    FOLIOSET_LISTEN(AttachmentDeleted, _1, _2);
    FOLIOSET_LISTEN(PageBackgroundChanged, _1, _2, _3);
    FOLIOSET_LISTEN(PageRecordingChanged, _1, _2, _3);
    FOLIOSET_LISTEN(TableCellLayoutChanged, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(TableCellColorChanged, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(TableAnnotationReplaced, _1, _2, _3, _4, _5, _6, _7);
    // These five events need the handler spelled out, because their names and the handlers' names
    // differ by more than the On prefix.
    FOLIOSET_LISTEN_AS(PageGroupAdded, OnAddPageGroup, _1, _2);
    FOLIOSET_LISTEN_AS(PageGroupDeleted, OnDeletePageGroup, _1, _2);
    FOLIOSET_LISTEN_AS(PageGroupReordered, OnReorderPageGroup, _1, _2, _3);
    FOLIOSET_LISTEN_AS(MultiplePagesMoved, OnMoveMultiplePages, _1);
    FOLIOSET_LISTEN_AS(MultiplePagesDeleted, OnDeleteMultiplePages, _1);
    FOLIOSET_LISTEN(GroupRenamed, _1, _2, _3);
    FOLIOSET_LISTEN(FoliosetThemeApplied, _1);
    FOLIOSET_LISTEN(FoliosetThemeDeleted, _1);
    FOLIOSET_LISTEN(BackgroundBrushChanged, _1, _2, _3, _4);
    FOLIOSET_LISTEN(BackgroundAdded, _1, _2, _3);
    FOLIOSET_LISTEN(AddCurrentVote, _1, _2, _3);
    FOLIOSET_LISTEN(FinishVoting, _1, _2, _3);
    FOLIOSET_LISTEN(ClearVoteResults, _1, _2);
    FOLIOSET_LISTEN(FSRdfUpdated, _1, _2, _3, _4);
    FOLIOSET_LISTEN(PanelVariableChanged, _1, _2, _3, _4, _5);
    FOLIOSET_LISTEN(ResponseQuestionPropertyChanged, _1, _2, _3, _4);
    FOLIOSET_LISTEN(PageRdfDeleted, _1);
    FOLIOSET_LISTEN(PageRdfAdded, _1);
}

#undef FOLIOSET_LISTEN
#undef FOLIOSET_LISTEN_AS

// The removers hold references to the notifier's events, and the listeners hold this manager's
// address. So this has to run while both still exist, or a later event would call into a destroyed
// manager.
void CUndoRedoManager::Unsubscribe()
{
    for (const boost::function<void()>& remove : m_Unsubscribers)
        remove();
    // Once the list is emptied, a second call removes nothing, and a new Subscribe starts from a
    // clear list.
    m_Unsubscribers.clear();
}

// Finds the record a listener adds its bit to and, as a side effect, tells Hear which record the
// change belongs to. Handlers must call it before they purge, otherwise the dropped redo records
// are credited to no one. Passing null for testedPage skips the check for a page withdrawn from
// undo.
boost::shared_ptr<CUndoRedoRecord> CUndoRedoManager::RecordFor(const POINTER_ID& pointer, const PAGE_ID* testedPage)
{
    // Leaving before m_pHeardFor is set keeps it empty, so Hear treats the change as belonging to
    // no open record.
    if (testedPage && IsUndoRedoCancelledPage(*testedPage))
        return boost::shared_ptr<CUndoRedoRecord>();
    m_pHeardFor = GetUndoRedoRecord(pointer);
    return m_pHeardFor;
}

// Wraps a handler so that the redo records it purges can be restored if its command is given back.
// It compares the redo stack before and after the handler, and stores the difference under the
// record that RecordFor chose.
void CUndoRedoManager::Hear(const std::function<void()>& listener)
{
    // A listener may itself cause another event, which enters here again. Each level starts with
    // no record and hands the outer level's choice back at the end.
    const boost::shared_ptr<CUndoRedoRecord> outer = m_pHeardFor;
    m_pHeardFor.reset();
    // Just the outermost call that finds stale records lends them. A nested call sees m_Lent
    // filled and leaves both the lending and the taking back to the outer one.
    const bool lends = m_Lent.empty() && !m_StaleRedo.empty();
    if (lends)
        LendStaleRedo();
    // The copy is taken after the lending, so it includes the lent records on top. With no command
    // open it stays empty, and the comparison below then finds nothing to note.
    RecordQueue before;
    if (!m_OpenCommands.empty())
        before.Copy(m_Redo);
    listener();
    // Purges keep the order of what they leave.
    if (m_pHeardFor && before.GetCount() > m_Redo.GetCount()) {
        // Both stacks are walked in step. With A B C D before and A C after, A and C match while B
        // is noted with place 1 and D with place 3. Putting them back in that order rebuilds A B C
        // D.
        std::vector<CStaleRedo> dropped;
        for (size_t i = 0, left = 0; i < before.GetCount(); ++i) {
            // Lent records are passed over because a stale entry already holds them. They stand
            // above the real ones, so they don't shift the places noted here.
            if (left < m_Redo.GetCount() && m_Redo[left] == before[i])
                ++left;
            else if (m_Lent.count(before[i].get()) == 0)
                dropped.push_back({i, before[i]});
        }
        if (!dropped.empty())
            m_StaleRedo[m_pHeardFor.get()].push_back(dropped);
    }
    // This has to come after the comparison, which needs the lent records still in place and
    // m_Lent filled, and before m_pHeardFor is restored, since the taking back reads it.
    if (lends)
        TakeBackStaleRedo();
    m_pHeardFor = outer;
}

// Records set aside by open commands are out of m_Redo, so a purge would miss them. Adding them on
// top for the time of one change lets the handlers' ordinary purges judge them as well.
void CUndoRedoManager::LendStaleRedo()
{
    // One another record gave back already stands there.
    std::set<const CUndoRedoRecord*> standing;
    // Collects what is in the stack now, so that a record already there is not added a second
    // time.
    for (size_t i = 0; i < m_Redo.GetCount(); ++i)
        standing.insert(m_Redo[i].get());
    // The insert into m_Lent succeeds once per record, so a record set aside by two open commands
    // is still lent once. m_Lent keeps bare pointers; the stale entries hold the shared ownership
    // that keeps them valid.
    for (const auto& stale : m_StaleRedo)
        for (const std::vector<CStaleRedo>& purge : stale.second)
            for (const CStaleRedo& dropped : purge)
                if (standing.count(dropped.record.get()) == 0 && m_Lent.insert(dropped.record.get()).second)
                    m_Redo.Add(dropped.record);
}

// Removes the lent records from the redo stack and works out which of them the change purged.
// Those are then forgotten by the other open records, so that giving back one of those cannot
// revive a record that a different change made stale.
void CUndoRedoManager::TakeBackStaleRedo()
{
    // Starts as the whole lent set and loses each record still found in the stack; what remains
    // was dropped by the change. Walking from the top down keeps RemoveAt from shifting entries
    // not yet visited.
    std::set<const CUndoRedoRecord*> purged = m_Lent;
    for (size_t i = m_Redo.GetCount(); i-- > 0;)
        if (m_Lent.count(m_Redo[i].get()) != 0) {
            purged.erase(m_Redo[i].get());
            m_Redo.RemoveAt(i);
        }
    m_Lent.clear();
    // A change another record makes, or none, stands: what it purged is
    // stale for good.
    for (auto& stale : m_StaleRedo) {
        // The record the change went to keeps its entries, because giving it back undoes that
        // change too. When m_pHeardFor is empty no key equals it, and every open record loses the
        // purged entries.
        if (stale.first == m_pHeardFor.get())
            continue;
        const auto gone = [&](const CStaleRedo& dropped) { return purged.count(dropped.record.get()) != 0; };
        for (std::vector<CStaleRedo>& purge : stale.second)
            purge.erase(std::remove_if(purge.begin(), purge.end(), gone), purge.end());
    }
}

// Used to leave the redo history as the record found it. A record whose changes purged nothing has
// no entry, and the call does nothing.
void CUndoRedoManager::PutBackStaleRedo(const boost::shared_ptr<CUndoRedoRecord>& record)
{
    const auto stale = m_StaleRedo.find(record.get());
    if (stale == m_StaleRedo.end())
        return;
    PutBack(m_Redo, stale->second, nullptr);
    // Dropping the entry ends the lending of these records and keeps them from being put back
    // twice.
    m_StaleRedo.erase(stale);
}

// Reverses a series of purges. Each place was measured on the stack as it stood just before its
// purge, so the last purge has to be reversed first. If A B C D loses B at 1 and then C at 1,
// putting back C and then B gives A B C D; the other order would give A C B D.
void CUndoRedoManager::PutBack(RecordQueue& redo, StalePurges& purges,
                               const std::function<void(CStaleRedo&, size_t)>& placing)
{
    // The last purge first; within one, each at the place it had.
    for (auto purge = purges.rbegin(); purge != purges.rend(); ++purge)
        for (CStaleRedo& dropped : *purge) {
            // A record may already be back in the queue through another open record's entry. It is
            // then not inserted again, though placing still hears of it.
            bool there = false;
            for (size_t i = 0; i < redo.GetCount() && !there; ++i)
                there = redo[i] == dropped.record;
            // The queue can be shorter than it was at the time of the purge; a place past its end
            // means the top. The index is fixed before placing runs, so a callback that rewrites
            // dropped.place does not alter where the record goes.
            const size_t at = std::min(dropped.place, redo.GetCount());
            if (placing)
                placing(dropped, at);
            if (!there)
                redo.InsertAt(at, dropped.record);
        }
}

// Trims the oldest redo records while open commands still hold stale ones. Their stored places
// count from the bottom of the stack, so they would point too high after the trim unless lowered
// here first.
void CUndoRedoManager::EmptyRedoQueueWithStale(unsigned keep)
{
    // Nothing to trim, so the stored places stay valid as they are.
    if (m_Redo.GetCount() <= keep)
        return;
    // The oldest records of the stack go; what open records set aside
    // belongs to them and stays.
    std::set<const CUndoRedoRecord*> trimmed;
    // Written as a sum because the counts are unsigned and a subtraction could wrap. With five
    // records and keep 2, indexes 0, 1 and 2 are trimmed.
    for (size_t i = 0; i + keep < m_Redo.GetCount(); ++i)
        trimmed.insert(m_Redo[i].get());
    // What stays set aside goes back as many places lower as records that
    // stood beneath it are trimmed.
    RecordQueue whole;
    // The stale records are put back into a scratch copy, which shows what would stand beneath
    // each of them without touching m_Redo.
    whole.Copy(m_Redo);
    // The copy carries over from one open record to the next, so later ones are placed among those
    // already put back.
    for (auto& stale : m_StaleRedo)
        PutBack(whole, stale.second, [&](CStaleRedo& dropped, size_t at) {
            // Say the stack is A B C, X was purged at place 2, and keep is 1. A and B are trimmed
            // and both stood beneath X, so its place drops from 2 to 0, and giving it back yields
            // X C.
            size_t beneath = 0;
            for (size_t i = 0; i < at; ++i)
                beneath += trimmed.count(whole[i].get());
            dropped.place = at - beneath;
        });
    // A stale record can also be standing in the stack, put there by another record given back. If
    // it is trimmed there, its entry goes as well, or a later give-back would bring it back.
    const auto gone = [&](const CStaleRedo& dropped) { return trimmed.count(dropped.record.get()) != 0; };
    for (auto& stale : m_StaleRedo)
        for (std::vector<CStaleRedo>& purge : stale.second)
            purge.erase(std::remove_if(purge.begin(), purge.end(), gone), purge.end());
    // Done last, because the trimmed set and the scratch copy were both built from the untrimmed
    // stack.
    EmptyUndoRedoQueue(m_Redo, keep);
}

// Takes ownership of a bit made with new; the caller must not keep or delete it. The record must
// not be empty, which is why the handlers test it first.
void CUndoRedoManager::Add(const boost::shared_ptr<CUndoRedoRecord>& record, CUndoBit* bit)
{
    record->AddUndoBit(boost::shared_ptr<CUndoBit>(bit));
}

// The object itself goes in first, whether or not the document finds it, so callers can rely on
// the first entry added being the object. Children follow one level deep; a group inside the group
// is listed but not opened.
void CUndoRedoManager::AddWithChildren(ANNOTATION_ID object, CAtlArray<ANNOTATION_ID>& objects)
{
    objects.Add(object);
    CComPtr<IAnnotation4Base> found = m_pDocument ? m_pDocument->FindAnnotation(object) : nullptr;
    if (!found || !CAnnotationManipulator::IsCollectionAnnotation(found))
        return;
    CComPtr<IAnnotation4List> children = PageObjects::Query<IAnnotation4List>(found, UUID_IAnnotation4List);
    for (unsigned i = 0; children && i < children->GetCount(); ++i)
        objects.Add(PageObjects::IdOf(children->GetSubAnnotationByIndex(i)));
}

// Turns the page id into the page's GUID, which is what this purge compares. The model must still
// be reachable through the page list: if it is not, the redo stack is left untouched.
void CUndoRedoManager::EmptyRedoQueueForPageGuid(const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    if (!model)
        return;
    CAtlArray<CAtlString> guids;
    guids.Add(model->GetXmlId());
    EmptyUndoRedoQueue(m_Redo, guids, false);
}

// --- Objects -------------------------------------------------------------------

void CUndoRedoManager::OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID object, ULONG position, bool record,
                                         const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    // The parts of a group or table come with their whole and add nothing.
    if (!open || !record)
        return;
    // An added object purges no redo records, in contrast to a deleted one.
    Add(open, new CAnnotationAddedBit(m_pDocument, PageController(page), object, position));
}

// Before the bit is added, redo records that concern the object, its fellow choices in a yes/no or
// true/false question, or its direct children are purged, since redoing them would need objects
// that are now gone.
void CUndoRedoManager::OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID object, ULONG position, bool record,
                                           const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open || !record)
        return;
    CAtlArray<ANNOTATION_ID> objects;
    objects.Add(object);
    // The object is already in the list, so it is skipped here to avoid a duplicate.
    GetYnTfChoices(page, object, objects, true);
    CComPtr<IAnnotation4Base> found = m_pDocument->FindAnnotation(object);
    if (found && CAnnotationManipulator::IsCollectionAnnotation(found)) {
        CAtlArray<ANNOTATION_ID> whole;
        AddWithChildren(object, whole);
        // Starts at 1 because entry 0 is the object itself, added above.
        for (size_t i = 1; i < whole.GetCount(); ++i)
            objects.Add(whole[i]);
    }
    EmptyUndoRedoQueue(m_Redo, objects);
    Add(open, new CAnnotationDeletedBit(m_pDocument, PageController(page), object, position));
}

void CUndoRedoManager::OnAnnotationMoved(PAGE_ID page, ANNOTATION_ID object, RectF before, RectF after,
                                         const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open)
        return;
    // Purges by group rather than for this object alone, as the rotation handler does too, before
    // the move is recorded.
    EmptyGroupRedoQueue(m_Redo, object);
    Add(open, new CAnnotationMovedBit(PageController(page), object, before, after));
}

void CUndoRedoManager::OnAnnotationRotated(PAGE_ID page, ANNOTATION_ID object, float before, float after,
                                           const POINTER_ID& pointer, PointF* centre)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open)
        return;
    EmptyGroupRedoQueue(m_Redo, object);
    Add(open, new CAnnotationRotatedBit(PageController(page), object, before, after, pointer, centre));
}

void CUndoRedoManager::OnAnnotation3DRotate(PAGE_ID page, ANNOTATION_ID object, const CAtlStringA& before,
                                            const CAtlStringA& after, const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (open)
        Add(open, new CAnnotation3DRotateBit(PageController(page), object, before, after));
}

void CUndoRedoManager::OnAnnotationRotationPointMoved(PAGE_ID page, ANNOTATION_ID object, PointF before,
                                                      PointF after)
{
    // The event names no pointer, so the change goes to the command open for -1. If none is open,
    // it leaves no undo step.
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (open)
        Add(open, new CAnnotationRotationPointMovedBit(m_pDocument, PageController(page), object, before, after));
}

void CUndoRedoManager::OnWidgetActionAdded(PAGE_ID page, const POINTER_ID& pointer, const ANNOTATION_ID& object,
                                           const CAtlString& widget, int callback)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (open)
        Add(open, new CWidgetActionAddedBit(m_pDocument, page, object, widget, callback));
}

// Records a change of stacking order. The two unnamed lists, the objects that left and those that
// came, play no part here; the purge covers the objects of the order before the change.
void CUndoRedoManager::OnAnnotationsShuffled(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before,
                                             const CAtlArray<ANNOTATION_ID>& after, const CAtlArray<ANNOTATION_ID>&,
                                             const CAtlArray<ANNOTATION_ID>&,
                                             const CAtlArray<ANNOTATION_ID>& concerned, const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open)
        return;
    EmptyUndoRedoQueue(m_Redo, before);
    // Which objects stood below the tool boundary, before and after: the
    // undo and the redo give each its side back as well as its place.
    boost::shared_ptr<INotePageController> controller = PageController(page);
    int belowBefore = -1, belowAfter = -1;
    // If there is no controller or the call fails, both numbers are set back to -1, so the bit
    // gets either two answered values or the pair -1, -1, not a half-filled result.
    if (!controller || !controller->GetToolBoundariesOfShuffle(belowBefore, belowAfter))
        belowBefore = belowAfter = -1;
    Add(open, new CAnnotationsOrderedBit(m_pDocument, controller, before, after, concerned, open->GetType(),
                                         belowBefore, belowAfter));
}

void CUndoRedoManager::OnAnnotationsErased(PAGE_ID page, const CAtlArray<ANNOTATION_ID>& before,
                                           const CAtlArray<ANNOTATION_ID>& after,
                                           const CAtlArray<tagErasedAnnotationInfo>& geometryBefore,
                                           const CAtlArray<tagErasedAnnotationInfo>& geometryAfter)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (!open)
        return;
    EmptyUndoRedoQueue(m_Redo, before);
    // The page as the erase found it and as it left it, for the undo and
    // the redo to give back: an empty order fitted to the page is the
    // page's own.
    boost::shared_ptr<INotePageController> controller = PageController(page);
    // Both lists stay empty when the page has no controller; the bit is added all the same.
    CAtlArray<ANNOTATION_ID> found, left;
    if (controller) {
        controller->GetOrderBeforeErase(found);
        controller->MergeForegroundAnnotations(CAtlArray<ANNOTATION_ID>(), left);
    }
    // Mind the last two arguments: the order after the erase comes first and the one before it
    // second, the reverse of the before and after pairs ahead of them.
    Add(open, new CAnnotationsErasedBit(controller, before, after, geometryBefore, geometryAfter, left, found));
}

// Beyond recording the change, this decides which redo records the new value rules out. That
// depends on the property, and on whether the object is a table.
void CUndoRedoManager::OnPropertyChanged(PAGE_ID page, ANNOTATION_ID object, const CAnnProp* before,
                                         const CAnnProp* after, const POINTER_ID& pointer)
{
    if (IsUndoRedoCancelledPage(page))
        return;
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    CComPtr<IAnnotation4Base> found = model ? model->FindInMasterList(object) : CComPtr<IAnnotation4Base>();
    const bool table = found && CAnnotationManipulator::IsTableAnnotation(found);
    // The page was already tested at the top, hence the null.
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, nullptr);
    if (!open)
        return;
    // With no new value the id becomes -1, which matches none of the cases below. The lock branch
    // can therefore dereference after without a further test.
    const PROPERTYID property = after ? after->GetPropertyID() : PROPERTYID(-1);
    // The 116 here is a property id and has nothing to do with kActiveContent, a command type with
    // the same number.
    if (property == kInfiniteCloner || property == 116 || property == 141)
        EmptyGroupRedoQueue(m_Redo, object);
    if (table) {
        open->SetRedoQueueClass(kTableClass);
        EmptyTableRedoQueue();
    }
    if (property == kLockFlags) {
        const CLongProp* lock = PropAs<CLongProp>(*after);
        // A value that is not a CLongProp counts as 0, that is, as no lock, and keeps all three
        // command types.
        const LONG value = lock ? lock->m_value : 0;
        CAtlArray<ANNOTATION_ID> objects;
        AddWithChildren(object, objects);
        std::set<tagUNDOREDOTYPE> kept;
        // Locked in place: nothing of the object can be redone. Otherwise
        // what the lock still allows stays redoable.
        if (!(value & 2)) {
            // Value 0 keeps move, drag and drop, and rotate; value 8 keeps just move and drag and
            // drop; 2 or 10 keeps nothing, so the purge spares no type.
            kept.insert(kMove);
            kept.insert(kDragAndDrop);
            if (!(value & 8))
                kept.insert(kRotate);
        }
        EmptyUndoRedoQueue(m_Redo, objects, kept);
    }
    Add(open, new CPropertyChangedBit(PageController(page), object, before, after, pointer));
}

void CUndoRedoManager::OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID replaced, ANNOTATION_ID replacing,
                                            ANNOTATION_ID container, const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open)
        return;
    CAtlArray<ANNOTATION_ID> objects;
    // The purge covers the object that was replaced; redo records for the replacing one are not
    // looked for.
    objects.Add(replaced);
    EmptyUndoRedoQueue(m_Redo, objects);
    Add(open, new CAnnotationReplacedBit(PageController(page), replaced, replacing, container, pointer));
}

void CUndoRedoManager::OnTableCellColorChanged(PAGE_ID page, ANNOTATION_ID table, int cell, ULONG before,
                                               ULONG after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (!open)
        return;
    // The record gets the table class, but no table purge is run here, unlike in the two handlers
    // that follow.
    open->SetRedoQueueClass(kTableClass);
    Add(open, new CUndoCellColor(PageController(page), table, cell, before, after));
}

void CUndoRedoManager::OnTableCellLayoutChanged(PAGE_ID page, ANNOTATION_ID table, IUnknown* before, IUnknown* after,
                                                const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open)
        return;
    // The class is set on the record and the table purge runs before the bit is added. The purge
    // goes through Hear like any other, so giving the command back restores what it dropped.
    open->SetRedoQueueClass(kTableClass);
    EmptyTableRedoQueue();
    Add(open, new CUndoCellLayout(PageController(page), table, before, after));
}

void CUndoRedoManager::OnTableAnnotationReplaced(PAGE_ID page, int cell, bool flag, ANNOTATION_ID before,
                                                 ANNOTATION_ID after, ANNOTATION_ID table, const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, &page);
    if (!open)
        return;
    open->SetRedoQueueClass(kTableClass);
    EmptyTableRedoQueue();
    Add(open, new CTableAnnotationReplacedBit(PageController(page), cell, flag, before, after, table));
}

void CUndoRedoManager::OnBackgroundAdded(PAGE_ID page, CComPtr<IAnnotation4Base> before,
                                         CComPtr<IAnnotation4Base> after)
{
    // No page is passed for testing, so this change is recorded even on a page for which RecordFor
    // would otherwise return nothing.
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CUndoBackgroundAddedBit(PageController(page), before, after));
}

void CUndoRedoManager::OnPanelVariableChanged(PAGE_ID, ANNOTATION_ID, const CAtlString&, const CAtlString&,
                                              const CAtlString&)
{
    // Subscribed, but a panel variable's change is not made undoable: the
    // open command stays as it is.
}

// --- Pages -----------------------------------------------------------------------

void CUndoRedoManager::OnCurrentPageChanged(PAGE_ID previous, PAGE_ID next)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CCurrentPageChangedBit(m_pDocument, previous, next));
}

void CUndoRedoManager::OnPageAdded(PAGE_ID page, unsigned int index)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CPageAddedUndoBit(m_pDocument->GetRawPageListController(), page, index));
}

void CUndoRedoManager::OnPageDeleted(tagGROUPID group, PAGE_ID page, unsigned int index)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (!open)
        return;
    // Redo records touching the page go before the deletion is recorded. The lookup needs the
    // page's model, so this depends on the event arriving while the page list can still supply it.
    EmptyRedoQueueForPageGuid(page);
    Add(open, new CPageDeletedUndoBit(m_pDocument->GetRawPageListController(), group, page, index));
}

void CUndoRedoManager::OnPagesReordered(PAGE_ID page, tagGROUPID sourceGroup, unsigned int sourceIndex,
                                        tagGROUPID destinationGroup, unsigned int destinationIndex)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CPageReorderedBit(m_pDocument->GetRawPageListController(), page, sourceGroup, sourceIndex,
                                        destinationGroup, destinationIndex));
}

void CUndoRedoManager::OnPageRenamed(PAGE_ID page, const CAtlString& before, const CAtlString& after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CPageNameUndoBit(PageController(page), before, after));
}

void CUndoRedoManager::OnScreenCurtainChanged(PAGE_ID page, tagRECT before, ULONG beforeType, tagRECT after,
                                              ULONG afterType)
{
    // Page-tested, like the background and recording changes below: on a cancelled page no bit is
    // made.
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (open)
        Add(open, new CScreenCurtainUndoBit(PageController(page), CRect(before), beforeType, CRect(after), afterType));
}

void CUndoRedoManager::OnPageBackgroundChanged(PAGE_ID page, ULONG before, ULONG after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (open)
        Add(open, new CUndoPageBackgroundChangeBit(PageController(page), before, after));
}

void CUndoRedoManager::OnPageRecordingChanged(PAGE_ID page, CAtlString before, CAtlString after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (open)
        Add(open, new CUndoPageRecordingChangeBit(PageController(page), before, after));
}

void CUndoRedoManager::OnBackgroundBrushChanged(PAGE_ID page, const SDBrushConfigure& before,
                                                const SDBrushConfigure& after, const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, nullptr);
    if (open)
        Add(open, new CUndoPageBackgroundBrushChangeBit(PageController(page), before, after));
}

void CUndoRedoManager::OnMoveMultiplePages(const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CMoveMultiplePages(m_pDocument->GetPageListController(), records));
}

void CUndoRedoManager::OnDeleteMultiplePages(const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (!open)
        return;
    // Each deleted page purges its own redo records. Empty entries are skipped for the purge, but
    // the bit still receives the whole list unchanged.
    for (size_t i = 0; i < records.GetCount(); ++i) {
        if (records[i])
            EmptyRedoQueueForPageGuid(records[i]->page);
    }
    Add(open, new CDeleteMultiplePages(m_pDocument->GetPageListController(), records));
}

// --- Groups and attachments ----------------------------------------------------

void CUndoRedoManager::OnAddPageGroup(tagGROUPID group, int index)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CAddPageGroup(m_pDocument->GetGroupListController(), group, index));
}

void CUndoRedoManager::OnDeletePageGroup(tagGROUPID group, int index)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (!open)
        return;
    // Redo records that involve the deleted group are dropped first, as redoing them would need a
    // group that no longer exists.
    CAtlArray<tagGROUPID> groups;
    groups.Add(group);
    EmptyUndoRedoQueue(m_Redo, groups);
    Add(open, new CDeletePageGroup(m_pDocument->GetGroupListController(), group, index));
}

void CUndoRedoManager::OnReorderPageGroup(tagGROUPID group, int before, int after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CReorderPageGroup(m_pDocument->GetGroupListController(), group, before, after));
}

void CUndoRedoManager::OnGroupRenamed(tagGROUPID group, const CAtlString& before, const CAtlString& after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CGroupNameUndoBit(m_pDocument->GetGroupListController(), group, before, after));
}

void CUndoRedoManager::OnAttachmentAdded(tagATTACHMENT_ID attachment, const POINTER_ID& pointer)
{
    // Attachments belong to no page here, so there is none to test; the change goes to the command
    // of the pointer that made it.
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, nullptr);
    if (open)
        Add(open, new CAttachmentAddedBit(m_pDocument->GetAttachmentsController(), attachment));
}

void CUndoRedoManager::OnAttachmentDeleted(tagATTACHMENT_ID attachment, const POINTER_ID& pointer)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(pointer, nullptr);
    if (open)
        Add(open, new CAttachmentDeletedBit(m_pDocument->GetAttachmentsController(), attachment));
}

// --- Themes ----------------------------------------------------------------------

void CUndoRedoManager::OnFoliosetThemeApplied(CUndoRedoThemeInfo& info)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CFoliosetThemeApplied(m_pDocument, info));
}

void CUndoRedoManager::OnFoliosetThemeDeleted(CUndoRedoThemeInfo& info)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CFoliosetThemeDeleted(m_pDocument, info));
}

// --- Votes, results and response metadata ----------------------------------------

void CUndoRedoManager::OnAddCurrentVote(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page)
{
    // Starting and finishing a vote are tied to a page and respect its cancelled state; clearing
    // results names no page and is not tested.
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (open)
        Add(open, new CUndoStartVote(manager, vote, page));
}

void CUndoRedoManager::OnFinishVoting(ITallixFSManager* manager, const CAtlStringA& vote, const PAGE_ID& page)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, &page);
    if (open)
        Add(open, new CUndoFinishVote(manager, vote, page));
}

void CUndoRedoManager::OnClearVoteResults(const CAtlString& assessment, const CAtlString& submissions)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CUndoTFSClearResults(m_pDocument, assessment, submissions));
}

void CUndoRedoManager::OnResponseQuestionPropertyChanged(PAGE_ID page, ANNOTATION_ID object,
                                                         const boost::shared_ptr<const CQuestionAttributes>& before,
                                                         const boost::shared_ptr<const CQuestionAttributes>& after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (!open)
        return;
    // The question must be present in the page's master list; otherwise the change is left out of
    // the history, although a command is open.
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    if (!model || !model->FindInMasterList(object))
        return;
    Add(open, new CResponseQuestionPropertyChanged(m_pDocument, page, object, before, after));
}

void CUndoRedoManager::OnFSRdfUpdated(int kind, const unsigned short* const& pageGuid,
                                      const Tallix::StringList& before, const Tallix::StringList& after)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CUndoFSRdf(kind, m_pDocument, pageGuid, before, after));
}

void CUndoRedoManager::OnPageRdfDeleted(PAGE_ID page)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (!open)
        return;
    // Deleting a page's metadata purges the redo records of that page, just as deleting the page
    // does; adding metadata purges nothing.
    EmptyRedoQueueForPageGuid(page);
    Add(open, new CUndoDeleteRdf(m_pDocument, page));
}

void CUndoRedoManager::OnPageRdfAdded(PAGE_ID page)
{
    boost::shared_ptr<CUndoRedoRecord> open = RecordFor(kAllPointers, nullptr);
    if (open)
        Add(open, new CUndoAddRdf(m_pDocument, page));
}

// --- Callers' own undo data and question parts ---------------------------------

void CUndoRedoManager::AddFullUndo(tagUNDOREDOTYPE type, ANNOTATION_ID object, boost::any data, unsigned flags,
                                   CAtlString text)
{
    // Callers' own data is accepted for this one command type; a call with another type returns
    // without opening a command.
    if (type != kActiveContent)
        return;
    // A complete command is opened, filled and finished in one go, so the data becomes a step of
    // its own. The status from StartCommand must be passed on to FinishCommand.
    const int status = StartCommand(kActiveContent, kAllPointers, flags, text);
    // Fetched directly instead of through RecordFor, because no event is being heard here and
    // m_pHeardFor must not change.
    boost::shared_ptr<CUndoRedoRecord> open = GetUndoRedoRecord(kAllPointers);
    if (open)
        Add(open, new CActiveAnnotationGeneric(m_pDocument, object, data));
    FinishCommand(status, kAllPointers);
}

// The ids are appended, so entries already in the list stay. A missing page, a model of another
// class, an object that is no choice, or a question of another kind adds nothing.
void CUndoRedoManager::GetYnTfChoices(const PAGE_ID& page, const ANNOTATION_ID& object,
                                      CAtlArray<ANNOTATION_ID>& choices, bool skipObject)
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument ? m_pDocument->GetPageListModel()
                                                          : boost::shared_ptr<IPageListModel>();
    if (!pages)
        return;
    // The cast gives an empty pointer both for a page that is not found and for a model of a
    // different class, so one test covers the two.
    boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(pages->GetPageModel(page));
    if (!model)
        return;
    CComPtr<IAnnotation4Base> found = model->FindInMasterList(object);
    if (!found || !CAnnotationManipulator::IsChoiceOrSelectionAnnotation(found))
        return;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray parts;
    // The parts are asked of the page, not of the object, so they belong to the question the page
    // model reports.
    model->GetQuestionParts(question, parts);
    if (!question ||
        !(CAnnotationManipulator::IsYesNoQuestion(question) || CAnnotationManipulator::IsTrueFalseQuestion(question)))
        return;
    for (size_t i = 0; i < parts.GetCount(); ++i) {
        // An empty part is listed with the id -1 instead of being dropped. With parts 7 and 8 and
        // object 7, skipObject adds 8 alone; without it both are added.
        const ANNOTATION_ID id = parts[i] ? PageObjects::IdOf(parts[i]) : ANNOTATION_ID(-1);
        if (!(skipObject && id == object))
            choices.Add(id);
    }
}
