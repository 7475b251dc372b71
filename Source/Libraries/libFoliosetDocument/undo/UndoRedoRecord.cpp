/*
 * Keeps one command as an ordered list of undo bits plus the selections before and after it, and
 * replays them. Undo runs the bits from last to first and Redo from first to last; both put back
 * the bits already run when the caller's refusal test answers true. The selection is restored only
 * after the bits have run, because the pages they report decide where the object ids are looked
 * up. Objects go through each page controller's selection, while table cells go through the
 * selection object stored with the record. Null bits may be held, and the loops allow for them.
 */
#include "UndoRedoRecord.h"

#include "FoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"

namespace {

const tagUNDOREDOTYPE kThemeApplied = tagUNDOREDOTYPE(83);

// The key is null when no controller was found for a page, so Deselect and Reselect test it before
// use.
typedef std::map<boost::shared_ptr<INotePageController>, std::vector<ANNOTATION_ID>> ControllerObjects;

boost::shared_ptr<INotePageModel> ModelOf(CFoliosetDocument* document, const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    return pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
}

} // namespace

CUndoRedoRecord::CUndoRedoRecord(tagUNDOREDOTYPE type, const boost::shared_ptr<INotePageSelection>& selection,
                                 CFoliosetDocument* document, CAtlString dynamicString)
    : m_Type(type), m_RedoQueueClass(EMPTY_UNDOREDO_QUEUE(0)), m_pSelectionBefore(selection),
      m_DynamicString(dynamicString), m_pDocument(document), m_nSequence(0)
{
    // Without a selection these fields stay empty, and Undo then stops after the bits.
    if (selection) {
        selection->GetSelection(m_SelectedBefore);
        selection->GetTableSelection(m_pTableBefore, m_CellsBefore);
    }
}

CUndoRedoRecord::CUndoRedoRecord(tagUNDOREDOTYPE type, const boost::shared_ptr<INotePageSelection>& selection,
                                 CFoliosetDocument* document, const CAtlArray<ANNOTATION_ID>& objects)
    : m_Type(type), m_RedoQueueClass(EMPTY_UNDOREDO_QUEUE(0)), m_pSelectionBefore(selection), m_pDocument(document),
      m_nSequence(0)
{
    if (selection) {
        // The ids replace only the object selection; the table and its cells still come from the
        // selection itself.
        m_SelectedBefore.Copy(objects);
        selection->GetTableSelection(m_pTableBefore, m_CellsBefore);
    }
}

// Reads the selection at the moment of the call, so it belongs after the command's last change. A
// null selection leaves the record without an end state, and Redo then only deselects the starting
// objects.
void CUndoRedoRecord::Finish(const boost::shared_ptr<INotePageSelection>& selection)
{
    m_pSelectionAfter = selection;
    if (selection) {
        selection->GetSelection(m_SelectedAfter);
        selection->GetTableSelection(m_pTableAfter, m_CellsAfter);
    }
}

// The order of adding is the order of Redo, so a bit that depends on another must be added after
// it.
void CUndoRedoRecord::AddUndoBit(boost::shared_ptr<CUndoBit> bit)
{
    m_Bits.Add(bit);
}

void CUndoRedoRecord::RemoveUndoBit(boost::shared_ptr<CUndoBit> bit)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i] == bit) {
            // Removal shifts the later bits down by one, which is harmless here because the loop
            // ends at once.
            m_Bits.RemoveAt(i);
            return;
        }
    }
}

// Replaces the object ids alone; the table selection taken by the constructor stays.
void CUndoRedoRecord::SetSelectionSet(const CAtlArray<ANNOTATION_ID>& objects)
{
    m_SelectedBefore.Copy(objects);
}

bool CUndoRedoRecord::Undo(const std::function<bool()>& refused)
{
    bool done = false;
    // The test comes before the decrement because the index is unsigned: three bits give 2, 1, 0,
    // and an empty record ends at once.
    for (size_t i = m_Bits.GetCount(); i-- > 0;) {
        if (!m_Bits[i])
            continue;
        if (m_Bits[i]->Undo())
            done = true;
        // Asked after each bit, whatever that bit returned.
        if (refused && refused()) {
            // The refused bit itself is not redone, only those undone before it, in their original
            // order. With four bits and a refusal at index 1, bits 2 and 3 are redone.
            for (size_t j = i + 1; j < m_Bits.GetCount(); ++j)
                if (m_Bits[j])
                    m_Bits[j]->Redo();
            return false;
        }
    }
    if (!m_pSelectionBefore)
        return done;
    if (!m_SelectedBefore.IsEmpty()) {
        CAtlArray<PAGE_ID> pages;
        // Asked only now, so that the bits report their pages as they stand after the undo.
        GetChangedPages(pages);
        Reselect(m_SelectedBefore, pages);
    }
    if (m_pTableBefore)
        m_pSelectionBefore->SetTableSelection(m_pTableBefore, m_CellsBefore);
    return done;
}

bool CUndoRedoRecord::Redo(const std::function<bool()>& refused)
{
    bool done = false;
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (!m_Bits[i])
            continue;
        if (m_Bits[i]->Redo())
            done = true;
        if (refused && refused()) {
            // Mirror of the rollback in Undo: a refusal at index 2 undoes bit 1 and then bit 0.
            for (size_t j = i; j-- > 0;)
                if (m_Bits[j])
                    m_Bits[j]->Undo();
            return false;
        }
    }
    CAtlArray<PAGE_ID> pages;
    GetChangedPages(pages);
    // Reselect touches only the ids it is given, so the starting objects must be deselected first.
    // With 5 and 7 selected before and only 7 after, 5 would otherwise stay selected. This happens
    // even when no end selection was recorded.
    Deselect(m_SelectedBefore, pages);
    if (!m_pSelectionAfter)
        return done;
    if (!m_SelectedAfter.IsEmpty())
        Reselect(m_SelectedAfter, pages);
    if (m_pTableAfter)
        m_pSelectionAfter->SetTableSelection(m_pTableAfter, m_CellsAfter);
    return done;
}

void CUndoRedoRecord::Deselect(const CAtlArray<ANNOTATION_ID>& objects, const CAtlArray<PAGE_ID>& pages)
{
    ControllerObjects map;
    MapPagesWithAnnotationsOnIt(objects, pages, map);
    for (ControllerObjects::const_iterator entry = map.begin(); entry != map.end(); ++entry) {
        if (!entry->first)
            continue;
        boost::shared_ptr<INotePageSelection> all = entry->first->GetAllUsersPageSelection();
        if (!all)
            continue;
        for (ANNOTATION_ID id : entry->second)
            all->RemoveSelection(id, SELECTION_ID(-1));
    }
}

void CUndoRedoRecord::Reselect(const CAtlArray<ANNOTATION_ID>& objects, const CAtlArray<PAGE_ID>& pages)
{
    ControllerObjects map;
    MapPagesWithAnnotationsOnIt(objects, pages, map);
    for (ControllerObjects::const_iterator entry = map.begin(); entry != map.end(); ++entry) {
        if (!entry->first)
            continue;
        boost::shared_ptr<INotePageSelection> all = entry->first->GetAllUsersPageSelection();
        if (!all)
            continue;
        // Only the listed ids are taken out; nothing here clears the rest of the page's selection.
        for (ANNOTATION_ID id : entry->second)
            all->RemoveSelection(id, SELECTION_ID(-1));
        // The selection takes objects, so they are found on the page.
        boost::shared_ptr<INotePageModel> model = ModelOf(m_pDocument, entry->first->GetUniquePageID());
        const SELECTION_ID set = all->MarqueeSelectBegin();
        // An id that the page no longer holds is skipped, so the new set may be smaller than the
        // recorded one or even empty.
        for (ANNOTATION_ID id : entry->second) {
            CComPtr<IAnnotation4Base> object = model ? model->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
            if (object)
                all->AddSelection(object, set);
        }
        // Closes the set opened above; nothing in between leaves the loop body early, so begin and
        // end stay paired.
        all->MarqueeSelectEnd(set);
    }
}

// The resulting count matters to MapPagesWithAnnotationsOnIt, which treats a single page
// differently from several.
void CUndoRedoRecord::GetChangedPages(CAtlArray<PAGE_ID>& pages)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i])
            m_Bits[i]->GetChangedPages(pages);
    }
}

bool CUndoRedoRecord::IsDownloadInRecord(long downloadTag)
{
    bool found = false;
    // Runs through all bits even after a match, so each one is asked.
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i] && m_Bits[i]->IsDownloadInBit(downloadTag))
            found = true;
    }
    return found;
}

bool CUndoRedoRecord::ValidateUndoSequence(int mode, int recordIndex)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        // The position passed on counts null bits too, so it matches the index GetBit takes. An
        // empty record is valid.
        if (m_Bits[i] && !m_Bits[i]->ValidateUndoSequence(mode, recordIndex, static_cast<int>(i)))
            return false;
    }
    return true;
}

bool CUndoRedoRecord::IsThemeIdMatching(const CAtlString& theme)
{
    if (m_Type != kThemeApplied)
        return false;
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        // A dynamic_cast of a null pointer gives null, so empty bits need no test of their own.
        // The identifiers are compared without regard to case.
        IThemeUndoBit* applied = dynamic_cast<IThemeUndoBit*>(m_Bits[i].get());
        if (applied && applied->GetThemeID().CompareNoCase(theme) == 0)
            return true;
    }
    return false;
}

bool CUndoRedoRecord::HasMultiPageBits()
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        // A null bit counts as multi-page because nothing ties it to one page; a record without
        // bits answers false.
        if (!m_Bits[i] || !dynamic_cast<CUndoBitOnOnePage*>(m_Bits[i].get()))
            return true;
    }
    return false;
}

void CUndoRedoRecord::GetMetadata(std::set<CAtlString>& pageGuids)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i])
            m_Bits[i]->GetPageGuids(pageGuids);
    }
}

void CUndoRedoRecord::GetMetadata(AnnIdSet& objects)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i])
            m_Bits[i]->GetAnnIds(objects);
    }
}

void CUndoRedoRecord::GetGroupMetadata(std::set<CAtlString>& groups)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i])
            m_Bits[i]->GetGroupIds(groups);
    }
}

void CUndoRedoRecord::GetGroupAnnIds(AnnIdSet& objects)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (m_Bits[i])
            m_Bits[i]->GetGroupAnnIds(objects);
    }
}

void CUndoRedoRecord::GetMetadata(std::map<AnnIdSet, boost::shared_ptr<CUndoBit>>& bits)
{
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (!m_Bits[i])
            continue;
        AnnIdSet ids;
        m_Bits[i]->GetAnnIds(ids);
        // insert leaves an existing key alone, which is what keeps the earlier of two bits with
        // equal id sets; assigning through the index operator would keep the later one.
        if (!ids.empty())
            bits.insert(std::make_pair(ids, m_Bits[i]));
    }
}

void CUndoRedoRecord::MapPagesWithAnnotationsOnIt(const CAtlArray<ANNOTATION_ID>& objects,
                                                  const CAtlArray<PAGE_ID>& pages, ControllerObjects& out)
{
    boost::shared_ptr<IPageListController> controllers =
        m_pDocument ? m_pDocument->GetPageListController() : boost::shared_ptr<IPageListController>();
    // With one page all the objects are given to it without a lookup, so ids its model cannot find
    // still reach the caller.
    if (pages.GetCount() == 1) {
        boost::shared_ptr<INotePageController> page =
            controllers ? controllers->GetPageController(pages[0]) : boost::shared_ptr<INotePageController>();
        out[page] = std::vector<ANNOTATION_ID>(objects.GetData(), objects.GetData() + objects.GetCount());
        return;
    }
    // Each id goes to the first page that holds it. For ids 1, 2, 3 with page A holding 1 and page
    // B holding 1 and 3, A gets 1, B gets 3, and 2 is left out of the result.
    std::vector<ANNOTATION_ID> unplaced(objects.GetData(), objects.GetData() + objects.GetCount());
    for (size_t p = 0; p < pages.GetCount() && !unplaced.empty(); ++p) {
        boost::shared_ptr<INotePageModel> model = ModelOf(m_pDocument, pages[p]);
        boost::shared_ptr<INotePageController> page =
            controllers ? controllers->GetPageController(pages[p]) : boost::shared_ptr<INotePageController>();
        std::vector<ANNOTATION_ID> here, rest;
        // Without a model no id can be placed here, so all of them move on to the next page.
        for (ANNOTATION_ID id : unplaced)
            (model && model->FindInMasterList(id) ? here : rest).push_back(id);
        out[page] = here;
        unplaced.swap(rest);
    }
}

// Both target records must exist, since they are used without a test. The bits are the same
// objects as in this record, not copies, and keep their relative order in each target.
void CUndoRedoRecord::SplitUndoRecordForPage(const PAGE_ID& page, boost::shared_ptr<CUndoRedoRecord>& forPage,
                                             boost::shared_ptr<CUndoRedoRecord>& rest)
{
    boost::shared_ptr<INotePageModel> model = ModelOf(m_pDocument, page);
    const CAtlString pageGuid = model ? model->GetXmlId() : CAtlString();
    for (size_t i = 0; i < m_Bits.GetCount(); ++i) {
        if (!m_Bits[i])
            continue;
        CAtlArray<PAGE_ID> changed;
        m_Bits[i]->GetChangedPages(changed);
        bool onPage = false;
        if (changed.IsEmpty()) {
            // A bit that reports no page (page metadata) goes with the page
            // its GUIDs name, and with any page when it names none.
            std::set<CAtlString> guids;
            m_Bits[i]->GetPageGuids(guids);
            onPage = guids.empty() || guids.count(pageGuid) != 0;
        }
        // One matching page is enough: a bit that changes this page and others goes whole to
        // forPage.
        for (size_t c = 0; c < changed.GetCount() && !onPage; ++c)
            onPage = changed[c] == page;
        (onPage ? forPage : rest)->AddUndoBit(m_Bits[i]);
    }
    // Must be read after the bits are dealt out. When rest holds none, objects found elsewhere are
    // dropped and rest keeps its selection as it was.
    const bool restHasBits = rest->GetBitCount() != 0;
    CAtlArray<ANNOTATION_ID> pageObjects, otherObjects;
    for (size_t i = 0; i < m_SelectedBefore.GetCount(); ++i) {
        // With objects 1 and 2 selected before and only 1 on the page, forPage gets 1 and rest, if
        // it has bits, gets 2.
        if (model && model->FindInMasterList(m_SelectedBefore[i]))
            pageObjects.Add(m_SelectedBefore[i]);
        else if (restHasBits)
            otherObjects.Add(m_SelectedBefore[i]);
    }
    forPage->SetSelectionSet(pageObjects);
    if (restHasBits) {
        rest->SetSelectionSet(otherObjects);
        // Only rest receives an end selection here; forPage is left for the caller to finish.
        rest->Finish(m_pSelectionAfter);
    }
}
