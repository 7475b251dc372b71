// The purges that keep the undo history consistent with the document, and
// the reset of one page to its state at the clean mark.
#include "UndoRedoManager.h"

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

const tagUNDOREDOTYPE kGroup = tagUNDOREDOTYPE(27);
const tagUNDOREDOTYPE kThemeApplied = tagUNDOREDOTYPE(83);

// The sets hold unsigned 32-bit ids, so the signed id is cast before the lookup; an id of -1 is
// therefore looked up as 4294967295.
bool Contains(const AnnIdSet& ids, ANNOTATION_ID id)
{
    return ids.count(static_cast<uint32_t>(id)) != 0;
}

// The children of a group object, null for anything else.
CComPtr<IAnnotation4List> ChildrenOf(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4List> list;
    // The null test has to come before the type test, and the interface is requested only for
    // collection annotations. If QueryInterface fails, the pointer stays null, so callers need
    // just one null check for all the negative cases.
    if (object && CAnnotationManipulator::IsCollectionAnnotation(object))
        object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
    return list;
}

} // namespace

// Matches by pointer identity, not by content, and stops at the first hit. A record that is no
// longer in the queue is not an error: the loop just ends, which the group purge relies on.
void CUndoRedoManager::RemoveRecord(RecordQueue& queue, const boost::shared_ptr<CUndoRedoRecord>& record)
{
    for (size_t i = 0; i < queue.GetCount(); ++i) {
        if (queue[i] == record) {
            queue.RemoveAt(i);
            return;
        }
    }
}

// Asks each page's master list in turn and returns the first match, so the cost grows with the
// number of pages. The result is null when there is no document or page list, when the id is -1
// (treated as "no object"), or when no page knows the object.
CComPtr<IAnnotation4Base> CUndoRedoManager::FindAnnotation(ANNOTATION_ID object)
{
    boost::shared_ptr<IPageListModel> pages =
        m_pDocument ? m_pDocument->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    if (!pages || object == -1)
        return CComPtr<IAnnotation4Base>();
    CAtlArray<PAGE_ID> ids;
    pages->GetPageIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(ids[i]);
        CComPtr<IAnnotation4Base> found = model ? model->FindInMasterList(object) : CComPtr<IAnnotation4Base>();
        if (found)
            return found;
    }
    return CComPtr<IAnnotation4Base>();
}

void CUndoRedoManager::EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<ANNOTATION_ID>& objects)
{
    EmptyUndoRedoQueue(queue, objects, std::set<tagUNDOREDOTYPE>());
}

// Drops each record whose metadata names at least one of the objects, unless its type is in
// keptTypes. The whole record goes, even if it also covers other objects. An empty object list
// removes nothing.
void CUndoRedoManager::EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<ANNOTATION_ID>& objects,
                                          const std::set<tagUNDOREDOTYPE>& keptTypes)
{
    // The index advances only when the record stays. After RemoveAt(i) the next record has moved
    // into slot i, and stepping on would skip it.
    for (size_t i = 0; i < queue.GetCount();) {
        if (keptTypes.count(queue[i]->GetType())) {
            ++i;
            continue;
        }
        AnnIdSet ids;
        queue[i]->GetMetadata(ids);
        bool hit = false;
        for (size_t o = 0; o < objects.GetCount() && !hit; ++o)
            hit = Contains(ids, objects[o]);
        if (hit)
            queue.RemoveAt(i);
        else
            ++i;
    }
}

// Drops records that concern any of the given pages. A record matches either because it carries
// the page's GUID or because it names an annotation that is on that page now, which catches
// records that refer to the page only through its objects. With skipMultiPage set, records holding
// multi-page bits are kept without being examined.
void CUndoRedoManager::EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<CAtlString>& pageGuids,
                                          bool skipMultiPage)
{
    boost::shared_ptr<IPageListModel> pages =
        m_pDocument ? m_pDocument->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    for (size_t i = 0; i < queue.GetCount();) {
        if (skipMultiPage && queue[i]->HasMultiPageBits()) {
            ++i;
            continue;
        }
        std::set<CAtlString> guids;
        AnnIdSet ids;
        queue[i]->GetMetadata(guids);
        queue[i]->GetMetadata(ids);
        bool hit = false;
        // The GUID test comes first because it is a plain set lookup; the page's annotations are
        // gathered only when it fails. A GUID that leads to no page model can still match by GUID,
        // but its object test is skipped.
        for (size_t g = 0; g < pageGuids.GetCount() && !hit; ++g) {
            if (guids.count(pageGuids[g])) {
                hit = true;
                break;
            }
            Tallix::StringBuffer guid(pageGuids[g]);
            const PAGE_ID page =
                m_pDocument ? m_pDocument->getPageID(Tallix::AsUnits(guid.getTerminatedBuffer())) : PAGE_ID();
            boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
            if (!model)
                continue;
            CAtlArray<CComPtr<IAnnotation4Base>> objects;
            model->GetAllAnnotations(objects);
            for (size_t o = 0; o < objects.GetCount() && !hit; ++o)
                hit = Contains(ids, PageObjects::IdOf(objects[o]));
        }
        if (hit)
            queue.RemoveAt(i);
        else
            ++i;
    }
}

// Purges only the redo queue. It passes false for skipMultiPage, so a record that spans several
// pages goes too if it touches this one. Without a model there is no GUID to match, and the queue
// is left alone.
void CUndoRedoManager::EmptyRedoQueueForPage(const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages =
        m_pDocument ? m_pDocument->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    if (!pages || m_Redo.IsEmpty())
        return;
    boost::shared_ptr<INotePageModel> model = pages->GetPageModel(page);
    if (!model)
        return;
    CAtlArray<CAtlString> guids;
    guids.Add(model->GetXmlId());
    EmptyUndoRedoQueue(m_Redo, guids, false);
}

// A record that names one of the groups takes with it the records of all pages now in that group,
// and is then removed itself. Each hit removes at least that record, so restarting the scan at 0
// still ends.
void CUndoRedoManager::EmptyUndoRedoQueue(RecordQueue& queue, const CAtlArray<tagGROUPID>& groups)
{
    boost::shared_ptr<IGroupListModel> groupList =
        m_pDocument ? m_pDocument->GetGroupListModel() : boost::shared_ptr<IGroupListModel>();
    boost::shared_ptr<IPageListModel> pages =
        m_pDocument ? m_pDocument->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    for (size_t i = 0; i < queue.GetCount();) {
        // Held by shared pointer, not by index, because the page purge below may shift the queue,
        // and the record must still be identifiable for RemoveRecord.
        boost::shared_ptr<CUndoRedoRecord> record = queue[i];
        std::set<CAtlString> ids;
        record->GetGroupMetadata(ids);
        bool hit = false;
        for (size_t g = 0; g < groups.GetCount() && !hit; ++g) {
            if (!ids.count(groups[g]))
                continue;
            hit = true;
            // The page purge matches page GUIDs, so the group's page ids
            // are turned into theirs first.
            CAtlArray<PAGE_ID> groupPages;
            boost::shared_ptr<IGroupModel> group = groupList ? groupList->GetGroup(groups[g]) : boost::shared_ptr<IGroupModel>();
            if (group)
                group->GetPageIDs(groupPages);
            CAtlArray<CAtlString> guids;
            for (size_t p = 0; p < groupPages.GetCount(); ++p) {
                boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(groupPages[p]) : boost::shared_ptr<INotePageModel>();
                if (model)
                    guids.Add(model->GetXmlId());
            }
            EmptyUndoRedoQueue(queue, guids, false);
            // The page purge may have shifted or already taken the record.
            RemoveRecord(queue, record);
        }
        // Records passed over before still match no group, so a fresh scan
        // after a removal examines exactly the ones not yet seen.
        i = hit ? 0 : i + 1;
    }
}

// Looks only at records of type kGroup that mention the object and collects the group annotation
// ids they report. The set is not cleared here, so callers can gather results over several calls.
void CUndoRedoManager::FindDirectGroupAnnotationsFor(RecordQueue& queue, ANNOTATION_ID object, AnnIdSet& out)
{
    if (object == -1)
        return;
    for (size_t i = 0; i < queue.GetCount(); ++i) {
        if (queue[i]->GetType() != kGroup)
            continue;
        AnnIdSet ids;
        queue[i]->GetMetadata(ids);
        if (Contains(ids, object))
            queue[i]->GetGroupAnnIds(out);
    }
}

// Widens the search step by step: groups recorded for the object, groups recorded for those
// groups, groups recorded for the children of everything found so far, and last, if the object is
// itself a group, the object and the groups recorded for its children.
void CUndoRedoManager::FindRelatedGroupAnnoationsFor(RecordQueue& queue, ANNOTATION_ID object, AnnIdSet& out)
{
    FindDirectGroupAnnotationsFor(queue, object, out);
    // Results go into a second set because inserting into the set being iterated could make the
    // loop visit the new ids as well. Say object 1 was grouped into 10, and 10 into 20: out starts
    // as {10}, this pass finds 20, and out becomes {10, 20}. A group made from 20 is not looked up
    // in this pass.
    AnnIdSet more;
    for (uint32_t id : out)
        FindDirectGroupAnnotationsFor(queue, static_cast<ANNOTATION_ID>(id), more);
    out.insert(more.begin(), more.end());
    more.clear();
    // This pass needs the live annotations, since children are read from the document and not from
    // the records. An id that is on no page any more yields a null list and adds nothing.
    for (uint32_t id : out) {
        CComPtr<IAnnotation4List> children = ChildrenOf(FindAnnotation(static_cast<ANNOTATION_ID>(id)));
        for (unsigned c = 0; children && c < children->GetCount(); ++c)
            FindDirectGroupAnnotationsFor(queue, PageObjects::IdOf(children->GetSubAnnotationByIndex(c)), more);
    }
    out.insert(more.begin(), more.end());
    more.clear();
    CComPtr<IAnnotation4Base> self = FindAnnotation(object);
    CComPtr<IAnnotation4List> children = ChildrenOf(self);
    if (children) {
        out.insert(static_cast<uint32_t>(object));
        for (unsigned c = 0; c < children->GetCount(); ++c)
            FindDirectGroupAnnotationsFor(queue, PageObjects::IdOf(children->GetSubAnnotationByIndex(c)), more);
        out.insert(more.begin(), more.end());
    }
}

// Purges the records of the object, its related groups and the children those groups have now. Ids
// may appear twice in the array, which is harmless because each is only looked up in a record's id
// set.
void CUndoRedoManager::EmptyGroupRedoQueue(RecordQueue& queue, ANNOTATION_ID object)
{
    AnnIdSet related;
    FindRelatedGroupAnnoationsFor(queue, object, related);
    CAtlArray<ANNOTATION_ID> objects;
    for (uint32_t id : related) {
        objects.Add(static_cast<ANNOTATION_ID>(id));
        CComPtr<IAnnotation4List> children = ChildrenOf(FindAnnotation(static_cast<ANNOTATION_ID>(id)));
        for (unsigned c = 0; children && c < children->GetCount(); ++c)
            objects.Add(PageObjects::IdOf(children->GetSubAnnotationByIndex(c)));
    }
    // Added whatever the search found, so an object that belongs to no group still has its own
    // records removed.
    objects.Add(object);
    EmptyUndoRedoQueue(queue, objects);
}

// Tests the lowest bit of the class, whereas EmptyRedoQueue compares the whole value. A record of
// class 3 is removed here, but there only when cls is 3. Going from the end keeps the remaining
// indexes valid after a removal.
void CUndoRedoManager::EmptyTableRedoQueue()
{
    for (size_t i = m_Redo.GetCount(); i-- > 0;) {
        if (m_Redo[i]->GetRedoQueueClass() & 1)
            m_Redo.RemoveAt(i);
    }
}

void CUndoRedoManager::EmptyRedoQueue(EMPTY_UNDOREDO_QUEUE cls)
{
    for (size_t i = m_Redo.GetCount(); i-- > 0;) {
        if (m_Redo[i]->GetRedoQueueClass() == cls)
            m_Redo.RemoveAt(i);
    }
}

void CUndoRedoManager::RefreshUndoRedoStackFromAnnotationIdRecords(const ANNOTATION_ID& object)
{
    RefreshUndoRedoQueueFromAnnotationIdRecords(m_Undo, object);
    RefreshUndoRedoQueueFromAnnotationIdRecords(m_Redo, object);
}

// Works on single bits instead of whole records: only the bits whose id set contains the object
// are taken out, and a record is dropped once it has none left. Other changes in the same record
// stay undoable.
void CUndoRedoManager::RefreshUndoRedoQueueFromAnnotationIdRecords(RecordQueue& queue, const ANNOTATION_ID& object)
{
    for (size_t i = 0; i < queue.GetCount();) {
        std::map<AnnIdSet, boost::shared_ptr<CUndoBit>> bits;
        queue[i]->GetMetadata(bits);
        bool removed = false;
        for (std::map<AnnIdSet, boost::shared_ptr<CUndoBit>>::const_iterator entry = bits.begin();
             entry != bits.end(); ++entry) {
            if (!Contains(entry->first, object))
                continue;
            queue[i]->RemoveUndoBit(entry->second);
            if (queue[i]->GetBitCount() == 0) {
                queue.RemoveAt(i);
                removed = true;
                // The break is required: after RemoveAt, queue[i] is a different record or past
                // the end, while the remaining entries of the map belong to the removed one.
                break;
            }
        }
        if (!removed)
            ++i;
    }
}

// Removes whole records that contain the download from both queues, including whatever else those
// records hold.
void CUndoRedoManager::PopUndoRedoRecordsForDownload(long downloadTag)
{
    RecordQueue* queues[] = {&m_Undo, &m_Redo};
    for (RecordQueue* queue : queues) {
        for (size_t i = 0; i < queue->GetCount();) {
            if ((*queue)[i]->IsDownloadInRecord(downloadTag))
                queue->RemoveAt(i);
            else
                ++i;
        }
    }
}

void CUndoRedoManager::RemoveAppliedThemeRecordFromUndoRedoQueue(tagTHEMEID theme)
{
    RemoveThemeRecordsets(m_Undo, theme);
    RemoveThemeRecordsets(m_Redo, theme);
}

// Removes at most one record per call, the match nearest the front of the queue, so each queue
// loses no more than one.
void CUndoRedoManager::RemoveThemeRecordsets(RecordQueue& queue, tagTHEMEID theme)
{
    for (size_t i = 0; i < queue.GetCount(); ++i) {
        if (queue[i]->GetType() == kThemeApplied && queue[i]->IsThemeIdMatching(theme)) {
            queue.RemoveAt(i);
            return;
        }
    }
}

// Searches from the end, where the newest records are, and removes only the first match. The redo
// queue is not touched. The result is false if no record has the type.
bool CUndoRedoManager::DeleteRecentlyUndoCommand(tagUNDOREDOTYPE type)
{
    for (size_t i = m_Undo.GetCount(); i-- > 0;) {
        if (m_Undo[i]->GetType() == type) {
            m_Undo.RemoveAt(i);
            return true;
        }
    }
    return false;
}

// Marks the page as cancelled and drops each record that changed it from both queues, even if the
// record changed other pages too. A second call for the same page returns at once.
void CUndoRedoManager::CancelPageUndoRedoOperation(PAGE_ID page)
{
    if (IsUndoRedoCancelledPage(page))
        return;
    m_CancelledPages.Add(page);
    RecordQueue* queues[] = {&m_Undo, &m_Redo};
    for (RecordQueue* queue : queues) {
        for (size_t i = queue->GetCount(); i-- > 0;) {
            CAtlArray<PAGE_ID> changed;
            (*queue)[i]->GetChangedPages(changed);
            for (size_t c = 0; c < changed.GetCount(); ++c) {
                if (changed[c] == page) {
                    queue->RemoveAt(i);
                    // Leaves the page loop as soon as the record is gone, so a page listed twice
                    // cannot cause a second removal at the same index.
                    break;
                }
            }
        }
    }
}

// True if at least one single-page record newer than the clean mark changed one of the given
// pages. Without a clean mark, the whole undo queue counts.
bool CUndoRedoManager::CanPagesBeReset(const CAtlArray<PAGE_ID>& pages) const
{
    bool markCounts = false;
    if (m_pCleanMark) {
        // A redo record numbered at or below the mark means the document has been undone past its
        // clean state, which undoing further cannot reach. With the mark at 8, a redo record
        // numbered 8 makes the answer false.
        for (size_t i = m_Redo.GetCount(); i-- > 0;) {
            if (m_Redo[i]->GetSequenceNumber() <= m_pCleanMark->GetSequenceNumber())
                return false;
        }
        markCounts = true;
    }
    if (m_Undo.IsEmpty())
        return false;
    const int32_t mark = markCounts ? m_pCleanMark->GetSequenceNumber() : 0;
    bool passed = false;
    for (size_t i = m_Undo.GetCount(); i-- > 0;) {
        const boost::shared_ptr<CUndoRedoRecord>& record = m_Undo[i];
        if (markCounts && record->GetSequenceNumber() == mark) {
            passed = true;
            continue;
        }
        // Being below the mark in the queue is not enough to be skipped; the number must be lower
        // too. If the mark record is not in the queue, passed stays false and all records are
        // considered.
        if (passed && record->GetSequenceNumber() < mark)
            continue;
        // Multi-page records do not count, in line with UndoAllToSaveMark, which keeps them
        // instead of undoing them.
        if (record->HasMultiPageBits())
            continue;
        CAtlArray<PAGE_ID> changed;
        record->GetChangedPages(changed);
        for (size_t c = 0; c < changed.GetCount(); ++c) {
            for (size_t p = 0; p < pages.GetCount(); ++p) {
                if (changed[c] == pages[p])
                    return true;
            }
        }
    }
    return false;
}

// Undoes one page's changes since the clean mark and leaves those of other pages in the undo
// queue. Newer records are taken out and sorted into ones to undo and ones to keep; the kept ones
// go back before anything is undone.
void CUndoRedoManager::UndoAllToSaveMark(PAGE_ID page)
{
    boost::shared_ptr<INotePageController> controller = PageController(page);
    if (!controller)
        return;
    // Runs before the undo queue is read, so any record that finishing the writing adds is sorted
    // along with the rest.
    controller->ForceGroupableWritingFinish(0);

    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    const CAtlString pageGuid = model ? model->GetXmlId() : CAtlString();
    const bool markCounts = static_cast<bool>(m_pCleanMark);
    const int32_t mark = markCounts ? m_pCleanMark->GetSequenceNumber() : 0;

    // Both lists are filled from the newest record to the oldest. The loops after the scan depend
    // on that order.
    RecordQueue toUndo, toKeep;
    bool passed = false;
    for (size_t i = m_Undo.GetCount(); i-- > 0;) {
        boost::shared_ptr<CUndoRedoRecord> record = m_Undo[i];
        // The mark record itself stays in the queue, so it can be recognised at the end when
        // deciding whether the document is clean.
        if (markCounts && record->GetSequenceNumber() == mark) {
            passed = true;
            continue;
        }
        if (passed && record->GetSequenceNumber() < mark)
            continue;
        m_Undo.RemoveAt(i);
        if (record->HasMultiPageBits()) {
            toKeep.Add(record);
            continue;
        }
        CAtlArray<PAGE_ID> changed;
        record->GetChangedPages(changed);
        if (changed.IsEmpty()) {
            // Bits that name no changed page (page metadata) belong to the
            // page whose GUID they carry.
            std::set<CAtlString> guids;
            // A record that carries no GUID at all is undone as well; it is kept only if it names
            // GUIDs and this page is not among them.
            record->GetMetadata(guids);
            (guids.empty() || guids.count(pageGuid) ? toUndo : toKeep).Add(record);
        } else if (changed.GetCount() == 1) {
            (changed[0] == page ? toUndo : toKeep).Add(record);
        } else {
            // A record that changed several pages is split in two. If number 12 changed pages A
            // and B and A is reset, A's bits are undone and B's go back into the queue.
            boost::shared_ptr<CUndoRedoRecord> forPage(
                new CUndoRedoRecord(record->GetType(), record->GetSelectionBefore(), m_pDocument, CAtlString()));
            boost::shared_ptr<CUndoRedoRecord> rest(
                new CUndoRedoRecord(record->GetType(), record->GetSelectionBefore(), m_pDocument, CAtlString()));
            // Both halves take over the original number, because later comparisons with the clean
            // mark rely on it.
            forPage->SetSequenceNumber(record->GetSequenceNumber());
            rest->SetSequenceNumber(record->GetSequenceNumber());
            record->SplitUndoRecordForPage(page, forPage, rest);
            if (forPage->GetBitCount())
                toUndo.Add(forPage);
            if (rest->GetBitCount())
                toKeep.Add(rest);
        }
    }
    // Walking backwards restores the original order. With mark 8 and records 9 (A), 10 (B), 11
    // (A), 12 (B), resetting A collects 12, 10 to keep, and the queue becomes 8, 10, 12.
    for (size_t i = toKeep.GetCount(); i-- > 0;)
        m_Undo.Add(toKeep[i]);
    // Walking forwards undoes the newest first, 11 before 9 in that example, so each undo meets
    // the state its record left behind. This method puts the undone records in neither queue.
    for (size_t i = 0; i < toUndo.GetCount(); ++i)
        toUndo[i]->Undo();

    // Redo records of this page were made against the state just undone, so they are dropped.
    // Multi-page records are spared here as they were above.
    if (pages && !m_Redo.IsEmpty() && model) {
        CAtlArray<CAtlString> guids;
        guids.Add(pageGuid);
        EmptyUndoRedoQueue(m_Redo, guids, true);
    }
    // The document is clean again only if the mark record is now the last one. A kept record of
    // another page, such as 12 above, ends up after it and leaves the dirty flag unchanged.
    if (markCounts && !m_Undo.IsEmpty() && m_Undo[m_Undo.GetCount() - 1]->GetSequenceNumber() == mark)
        m_pDocument->SetDirty(false);
    m_pDocument->GetNotifier()->InvalidateThumbnail(page);
}
