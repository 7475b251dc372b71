/*
 * Adds, deletes, moves and restores pages while keeping the flat page list and the groups in step.
 * A typical operation finds the page's group through the document, changes both the list and the
 * group, refreshes the groups, and then notifies and settles the current page. Indexes are read
 * before a removal, because afterwards the page has none. The methods for several pages write into
 * their records what undoing needs, and the matching Restore methods go through those records
 * backwards.
 */
#include "PageListController.h"

#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "GroupHelper.h"
#include "IFoliosetThemeController.h"
#include "IFoliosetRdf.h"
#include "ITempFileManager.h"
#include "TallixPageAttr.h"
#include "TemplateInfo.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "NotePageModel.h"
#include "PageListModel.h"
#include "PageRecords.h"

namespace {

// The answer of GetDisplayIndex for a page that a group does not hold, also passed on as a
// position when no place in the group is known. It equals -1 cast to unsigned, which is how the
// move records carry it.
const unsigned kNone = 0xFFFFFFFFu;

} // namespace

CPageListController::CPageListController(CFoliosetDocument* document, const boost::shared_ptr<CPageListModel>& model)
    : m_pPageListModel(model), m_pDocument(document)
{
}

CPageListController::~CPageListController()
{
    m_pPageListModel.reset();
}

// The document is asked on each call and no pointer is kept, so a change of its group list is
// noticed. Without a group list the answer is null.
boost::shared_ptr<IGroupModel> CPageListController::Group(const tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    return groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
}

boost::shared_ptr<IGroupModel> CPageListController::AllPages()
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    return groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
}

// The named group wins when it really holds the page; otherwise all groups are searched. For a
// page in no group the result is a default id, which the callers test with IsEmpty.
tagGROUPID CPageListController::HoldingGroup(const PAGE_ID& page, const tagGROUPID& named)
{
    boost::shared_ptr<IGroupModel> model = Group(named);
    if (model && model->GetDisplayIndex(page) != kNone)
        return named;
    tagGROUPID now;
    PageIsInGroup(page, now);
    return now;
}

// True only if the group was gone and the last group took its place. Callers read true as a sign
// that an index remembered for the old group means nothing in the new one. When no group is left
// at all, the id is reset and the answer is false.
bool CPageListController::ReplaceGroupGone(tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (!groups || groups->GetGroupIndexFromID(group) != kNone)
        return false;
    return GetLastGroupId(group);
}

void CPageListController::RefreshAllGroups()
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (groups)
        groups->RefreshAllGroups();
}

void CPageListController::DeleteGroup(const tagGROUPID& group)
{
    boost::shared_ptr<IGroupListController> groups = m_pDocument->GetGroupListController();
    if (groups)
        groups->DeleteGroup(group);
}

unsigned CPageListController::PageCount()
{
    return m_pPageListModel ? m_pPageListModel->GetNumberOfPages() : 0;
}

boost::shared_ptr<INotePageController> CPageListController::GetPageController(PAGE_ID page)
{
    return m_pPageListModel ? m_pPageListModel->GetPageController(page) : boost::shared_ptr<INotePageController>();
}

// Writes group only when the page is found. HoldingGroup and others rely on this: they pass a
// default id and use it unchanged after a failed search.
bool CPageListController::PageIsInGroup(PAGE_ID page, tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (!groups)
        return false;
    CAtlArray<tagGROUPID> ids;
    groups->GetGroupIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> model = groups->GetGroup(ids[i]);
        if (model && model->GetDisplayIndex(page) != kNone) {
            group = ids[i];
            return true;
        }
    }
    return false;
}

// Unlike PageIsInGroup, this overwrites group with a default id when there is no group to give.
bool CPageListController::GetLastGroupId(tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    CAtlArray<tagGROUPID> ids;
    if (groups)
        groups->GetGroupIDs(ids);
    if (ids.GetCount() == 0) {
        group = tagGROUPID();
        return false;
    }
    group = ids[ids.GetCount() - 1];
    return true;
}

// "Last" means the only page left, not the one at the end: the test is a page count of 1. It has
// to be asked before the page is taken out of its group, since the count is 0 afterwards. An empty
// group id is first replaced by the group that holds the page.
bool CPageListController::IsLastPageInGroup(PAGE_ID page, tagGROUPID group)
{
    if (group.IsEmpty()) {
        tagGROUPID found;
        PageIsInGroup(page, found);
        group = found;
    }
    boost::shared_ptr<IGroupModel> model = Group(group);
    return model && model->GetNumberOfPages() == 1;
}

bool CPageListController::FindPageById(PAGE_ID page, tagGROUPID& group, unsigned int& groupNumber,
                                       unsigned int& groupStart, unsigned int& indexInGroup)
{
    groupStart = 0;
    groupNumber = kNone;
    indexInGroup = kNone;
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (!groups)
        return false;
    CAtlArray<tagGROUPID> ids;
    groups->GetGroupIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> model = groups->GetGroup(ids[i]);
        if (!model)
            continue;
        indexInGroup = model->GetDisplayIndex(page);
        if (indexInGroup != kNone) {
            group = ids[i];
            groupNumber = static_cast<unsigned>(i);
            return true;
        }
        // Sums the pages of the groups passed so far. With groups of 3 and 4 pages, the second
        // page of the second group gives groupStart 3, groupNumber 1 and indexInGroup 1.
        groupStart += model->GetNumberOfPages();
    }
    groupNumber = kNone;
    indexInGroup = kNone;
    return false;
}

bool CPageListController::FindPageByIndex(unsigned int displayIndex, PAGE_ID& page, tagGROUPID& group,
                                          unsigned int& groupNumber, unsigned int& groupStart,
                                          unsigned int& indexInGroup)
{
    groupStart = 0;
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    CAtlArray<tagGROUPID> ids;
    if (groups)
        groups->GetGroupIDs(ids);
    // Without a group list ids is empty, so groups is not used while null.
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> model = groups->GetGroup(ids[i]);
        if (!model)
            continue;
        const unsigned count = model->GetNumberOfPages();
        // With groups of 3 and 4 pages, display index 5 fails 5 < 3, then passes 5 < 7 and becomes
        // place 2 in the second group. Index 7 passes no test and ends in the reset below. An
        // empty group can never match.
        if (displayIndex < groupStart + count) {
            indexInGroup = displayIndex - groupStart;
            groupNumber = static_cast<unsigned>(i);
            page = model->GetIDFromIndex(indexInGroup);
            group = model->GetUniqueGroupID();
            return true;
        }
        groupStart += count;
    }
    page = PAGE_ID();
    group = tagGROUPID();
    groupNumber = kNone;
    indexInGroup = kNone;
    return false;
}

PAGE_ID CPageListController::AddPageWithGroup(tagGROUPID group, unsigned int index, bool makeCurrent)
{
    if (!m_pPageListModel)
        return PAGE_ID();
    // The page enters the list before a group is known, which is why the failure below has to
    // delete it again.
    const PAGE_ID page = m_pPageListModel->AddPage(index);
    if (page.IsEmpty())
        return page;
    // Without a group the page follows the one before index, in that page's group. With groups of
    // 3 and 4 pages, index 5 looks up the page at 4, which has place 1 in the second group, so the
    // new page gets place 2 there.
    if (group.IsEmpty()) {
        boost::shared_ptr<IGroupModel> all = AllPages();
        // Index 0 wraps round to the document's last page.
        const PAGE_ID previous = all ? all->GetIDFromIndex(index - 1) : PAGE_ID();
        PageIsInGroup(previous, group);
        if (previous.IsEmpty() || group.IsEmpty()) {
            // No group to join: a page outside every group would be lost to
            // the user, so put it into the last group, or take it back.
            if (!GetLastGroupId(group)) {
                m_pPageListModel->DeletePage(page);
                return PAGE_ID();
            }
            index = kNone;
        } else {
            boost::shared_ptr<IGroupModel> model = Group(group);
            index = model->GetDisplayIndex(previous) + 1;
        }
    }
    boost::shared_ptr<IGroupModel> target = Group(group);
    if (target)
        target->AddPage(page, index);
    // The page is in its group and the groups are refreshed before the theme and the notifier hear
    // of it.
    RefreshAllGroups();
    if (!m_pDocument->GetThemeDesignMode()) {
        boost::shared_ptr<IFoliosetThemeController> themes = m_pDocument->GetThemeController();
        if (themes)
            themes->UseThemeOnNewPage(page, group);
        // By now index is a place within the group, or kNone if the page fell back to the last
        // group.
        m_pDocument->GetNotifier()->PageAdded(page, index);
        m_pDocument->GetNotifier()->InvalidateThumbnail(page);
    }
    if (makeCurrent)
        m_pDocument->SetCurrentPage(page);
    return page;
}

PAGE_ID CPageListController::AddPage(unsigned int displayIndex)
{
    const PAGE_ID current = m_pDocument->GetCurrentPage();
    tagGROUPID group;
    unsigned groupNumber = 0, groupStart = 0, indexInGroup = 0;
    if (!FindPageById(current, group, groupNumber, groupStart, indexInGroup))
        group = tagGROUPID();
    m_pDocument->GetNotifier()->InvalidateThumbnail(current);
    // Turns a whole-document index into a place in the current page's group: where that group
    // starts at 3, display index 5 becomes place 2. The new page becomes the current one.
    return AddPageWithGroup(group, displayIndex - groupStart, true);
}

HRESULT CPageListController::AddPageFromTemplateInfo(unsigned int displayIndex,
                                                     const boost::shared_ptr<CTemplateInfo>& form, bool replaceEmpty,
                                                     bool keepResponseData, bool loadOption)
{
    boost::shared_ptr<IDocumentUIState> view = m_pDocument->GetDocUIState();
    m_pDocument->GetNotifier()->InvalidateThumbnail(view ? view->GetCurrentPage() : PAGE_ID());
    // The empty group id makes the other overload read displayIndex as a position in the whole
    // document.
    return AddPageFromTemplateInfo(tagGROUPID(), displayIndex, form, replaceEmpty, keepResponseData, loadOption);
}

HRESULT CPageListController::AddPageFromTemplateInfo(tagGROUPID group, unsigned int index,
                                                     const boost::shared_ptr<CTemplateInfo>& form, bool replaceEmpty,
                                                     bool keepResponseData, bool loadOption)
{
    if (!m_pPageListModel)
        return E_FAIL;
    PAGE_ID oldPage;
    unsigned indexInGroup = index;
    if (group.IsEmpty()) {
        unsigned groupNumber = 0, groupStart = 0;
        // An index past the last page finds nothing: with 7 pages, index 7 appends to the last
        // group, at a place equal to its page count. oldPage then stays empty, so there is nothing
        // to replace further down.
        if (!FindPageByIndex(index, oldPage, group, groupNumber, groupStart, indexInGroup)) {
            GetLastGroupId(group);
            boost::shared_ptr<IGroupModel> last = Group(group);
            indexInGroup = last ? last->GetNumberOfPages() : 0;
            oldPage = PAGE_ID();
        }
    } else {
        boost::shared_ptr<IGroupModel> model = Group(group);
        // Remembers the page now standing at index before the new one is added there; replaceEmpty
        // is decided on it later.
        oldPage = model ? model->GetIDFromIndex(index) : PAGE_ID();
    }
    PAGE_ID page;
    const HRESULT result =
        m_pPageListModel->AddPageFromTemplateInfo(index, form, page, keepResponseData, loadOption);
    // Without an id there is no page: it must not join a group. A page that
    // failed to read is in the page list all the same and goes on below.
    if (page.IsEmpty())
        return FAILED(result) ? result : E_FAIL;
    boost::shared_ptr<IGroupModel> target = Group(group);
    if (target)
        target->AddPage(page, indexInGroup);
    ITempFileManager* folder = form ? form->m_pTempFileManager : nullptr;
    const bool hadRdf = folder != nullptr && folder->hadRdf();
    const bool fromClone = folder != nullptr && folder->fromClone();
    // Needs the page to be in its group already, because a cover page looks up its group and its
    // place there.
    SetResponseAttributes(page, hadRdf, fromClone, keepResponseData);
    RefreshAllGroups();
    m_pDocument->GetNotifier()->PageAdded(page, indexInGroup);
    // Only a page added at the very start of a group can replace the one that stood there, and
    // only if that one is empty. The old page goes after the new one has joined, so the group is
    // not left without pages in between.
    if (replaceEmpty && indexInGroup == 0 && !oldPage.IsEmpty()) {
        boost::shared_ptr<INotePageModel> old = m_pPageListModel->GetPageModel(oldPage);
        if (old && old->IsEmpty(true, true, true) && m_pPageListModel->IsValidPageID(oldPage) && target) {
            // Read before the removal, because the notifier needs the place the page had.
            const unsigned oldIndex = target->GetDisplayIndex(oldPage);
            m_pPageListModel->DeletePage(oldPage);
            target->RemovePage(oldPage);
            RefreshAllGroups();
            m_pDocument->GetNotifier()->PageDeleted(group, oldPage, oldIndex);
        }
    }
    // A page that failed to read stays in the list, but does not become the current one; the
    // caller still gets the failure as the result.
    if (!FAILED(result))
        m_pDocument->SetCurrentPage(page);
    boost::shared_ptr<INotePageModel> model = m_pPageListModel->GetPageModel(page);
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    // Page RDF is added when the template brought none, or when it was made from a clone. A
    // template that brought its own and is no clone is left as it came.
    if (rdf && model && (!hadRdf || fromClone))
        rdf->addPageRdf(model, GetPageController(page), hadRdf, hadRdf);
    const PAGE_ID id = model ? model->GetUniquePageID() : page;
    m_pDocument->GetNotifier()->PageRdfAdded(id);
    m_pDocument->GetNotifier()->InvalidateThumbnail(id);
    return result;
}

// Works in one of two directions. A page already marked as a cover, whose template had no RDF, is
// set up as a cover page; a page that did bring RDF takes its kind from there. A page with neither
// is left alone.
void CPageListController::SetResponseAttributes(const PAGE_ID& page, bool hadRdf, bool fromClone,
                                                bool keepResponseData)
{
    boost::shared_ptr<INotePageModel> model = m_pPageListModel->GetPageModel(page);
    if (!model)
        return;
    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    if (attributes->m_nKind == CTallixPageAttr::QuizCoverPage && !hadRdf) {
        boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
        tagGROUPID group;
        if (groups)
            groups->PageBelongtoGroup(page, group);
        const CAtlString title = attributes->m_pTitlePage ? attributes->m_pTitlePage->m_strTitle : CAtlString();
        // The template goes on the page where it stands in its group: the
        // index given is a whole-document one when no group was named, and
        // past the end when the page was appended.
        CFoliosetDocument* document = m_pDocument;
        const int position = static_cast<int>(CGroupHelper::GetPageDisplayIndex(document, group, page));
        // The closure holds copies of the position and the group, so it does not depend on this
        // call's locals. The document is a plain pointer and must outlive it.
        boost::function<void()> setup = [document, position, group]() {
            SetupTitlePageTemplateLibFoliosetDocumentImpl(document, position, group);
        };
        AddQuizCoverPage(group, page, title, CAtlString(), CAtlString(), CAtlString(), setup);
        model->SynchronizeThumbnailBitmap();
        return;
    }
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    if (!hadRdf || !rdf)
        return;
    // Both conditions are needed. Without them the subject, topic and type are emptied below, and
    // only the title is read from the RDF.
    const bool kept = fromClone && keepResponseData;
    const CAtlString guid = model->getPageGuid();
    if (rdf->isTitlePage(guid, kept)) {
        attributes->m_nKind = CTallixPageAttr::QuizCoverPage;
        // A record already there is reused and its fields are overwritten.
        if (!attributes->m_pTitlePage)
            attributes->m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
        CTallixPageAttr::STitlePage& record = *attributes->m_pTitlePage;
        record.m_nHead = 1;
        record.m_nFirst = 0;
        record.m_nSecond = 0;
        const CAtlString urn = model->GetPageUrn();
        record.m_strTitle = rdf->getAssessmentInfoFromMasterGraph(0, urn, CAtlString(L"default title"), kept);
        if (kept) {
            record.m_strSubject = rdf->getAssessmentInfoFromMasterGraph(4, urn, CAtlString(), true);
            record.m_strTopic = rdf->getAssessmentInfoFromMasterGraph(1, urn, CAtlString(), true);
            record.m_strType = rdf->getAssessmentInfoFromMasterGraph(2, urn, CAtlString(), true);
        } else {
            record.m_strSubject.Empty();
            record.m_strTopic.Empty();
            record.m_strType.Empty();
        }
    } else if (rdf->isQuestionPage(guid, kept)) {
        // A question page needs only its kind set. A page that is neither keeps the kind it had.
        attributes->m_nKind = CTallixPageAttr::QuestionPage;
    }
}

HRESULT CPageListController::UpdatePageFromTemplateInfo(PAGE_ID page, const boost::shared_ptr<CTemplateInfo>& form)
{
    if (!m_pPageListModel)
        return E_FAIL;
    // Clears the page before the template is applied, so that earlier content does not mix with
    // it. Without a controller the template goes onto the page as it is. The page keeps its id and
    // its group, so only its thumbnail is invalidated.
    if (boost::shared_ptr<INotePageController> controller = m_pPageListModel->GetPageController(page))
        controller->ClearAllExceptTemplateAndLocked();
    const HRESULT result = m_pPageListModel->UpdatePageFromTemplateInfo(form, page);
    m_pDocument->GetNotifier()->InvalidateThumbnail(page);
    return result;
}

// With any page count other than 1 the answer is yes. The only page is refused just when it is
// empty and not renamed, as deleting it would merely bring another new page. If its model is null,
// the answer is yes.
bool CPageListController::IsPageDeletable(PAGE_ID page)
{
    if (!m_pPageListModel || m_pPageListModel->GetNumberOfPages() != 1)
        return true;
    boost::shared_ptr<INotePageModel> model = m_pPageListModel->GetPageModel(page);
    return !(model && model->IsEmpty(true, true, true) && !model->IsPageRenamed());
}

int CPageListController::DeletePage(PAGE_ID page)
{
    if (!m_pPageListModel)
        return 0;
    // The current page and the list index are taken before the deletion; the choice of the next
    // page below depends on both.
    const PAGE_ID current = m_pDocument->GetCurrentPage();
    const unsigned listIndex = m_pPageListModel->GetPageDisplayIndex(page);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    // Sent while the page is still in the list and in its group.
    notifier->PageRdfDeleted(page);
    m_pPageListModel->DeletePage(page);
    tagGROUPID group;
    unsigned indexInGroup = 0;
    unsigned displayIndex = 0;
    // Relies on the group still holding the page after the page list has let it go.
    const bool inGroup = PageIsInGroup(page, group);
    if (inGroup) {
        boost::shared_ptr<IGroupModel> model = Group(group);
        // Both places are read before RemovePage. The first picks the neighbour that becomes
        // current, the second goes to the notifier.
        indexInGroup = model->GetDisplayIndex(page);
        displayIndex = CGroupHelper::GetPageDisplayIndex(m_pDocument, group, page);
        model->RemovePage(page);
    }
    RefreshAllGroups();
    notifier->PageDeleted(group, page, displayIndex);
    if (!inGroup) {
        // A page outside all groups needs a successor only if it was the current one. That is the
        // page now at its list index, else the last one, else a new page: deleting index 4 of 5
        // leaves 4 pages, 4 < 4 fails, and index 3 is chosen.
        if (page == current) {
            const unsigned remaining = PageCount();
            if (listIndex < remaining)
                m_pDocument->SetCurrentPage(CGroupHelper::GetIDFromIndex(m_pDocument, tagGROUPID(), listIndex));
            else if (remaining > 0)
                m_pDocument->SetCurrentPage(CGroupHelper::GetIDFromIndex(m_pDocument, tagGROUPID(), remaining - 1));
            else
                AddPage(0);
        }
        notifier->InvalidateThumbnail(page);
        return 0;
    }
    notifier->InvalidateThumbnail(page);
    return DeletePageInGroup(group, page, indexInGroup, listIndex);
}

// Runs after the page has left the list and the group, and settles which page becomes current.
int CPageListController::DeletePageInGroup(tagGROUPID group, PAGE_ID page, unsigned int indexInGroup,
                                           unsigned int /*listIndex*/)
{
    boost::shared_ptr<IGroupModel> model = Group(group);
    const unsigned left = model ? model->GetNumberOfPages() : 0;
    PAGE_ID next;
    // The page that moved up into the gap comes first, then the last page of the group. In a group
    // of 3, deleting place 0 selects the new place 0, and deleting place 2 selects place 1. A
    // group left empty gets a new page.
    if (indexInGroup < left)
        next = model->GetIDFromIndex(indexInGroup);
    else if (left > 0)
        next = model->GetIDFromIndex(left - 1);
    else
        next = AddPageWithGroup(group, indexInGroup, true);
    if (!next.IsEmpty())
        m_pDocument->SetCurrentPage(next);
    m_pDocument->GetNotifier()->InvalidateThumbnail(page);
    return 0;
}

void CPageListController::DeleteMultiplePages(CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records)
{
    if (!m_pPageListModel)
        return;
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    for (size_t i = 0; i < records.GetCount(); ++i) {
        PageDeleteRecord& record = *records[i];
        // A redone deletion names the group the page was in then: the page
        // leaves the group it is in now, which the record takes for undoing.
        const tagGROUPID holder = HoldingGroup(record.page, record.group);
        if (!holder.IsEmpty())
            record.group = holder;
        boost::shared_ptr<IGroupModel> model = Group(record.group);
        notifier->PageRdfDeleted(record.page);
        // The document's only page goes through DeletePageInGroup, which adds a new page if the
        // group is left empty. When all of 3 pages are deleted, the first two take the other
        // branch and the third comes here.
        if (PageCount() == 1) {
            const unsigned listIndex = m_pPageListModel->GetPageDisplayIndex(record.page);
            m_pPageListModel->DeletePage(record.page);
            if (model)
                model->RemovePage(record.page);
            DeletePageInGroup(record.group, record.page, record.index, listIndex);
        } else {
            // The index is the one at this record's turn, with earlier pages already gone.
            // Deleting the first two pages of a group records 0 both times, so the order of the
            // records matters for undoing.
            record.index = CGroupHelper::GetPageDisplayIndex(m_pDocument, record.group, record.page);
            m_pPageListModel->DeletePage(record.page);
            if (model)
                model->RemovePage(record.page);
        }
    }
    // One refresh and one notice serve the whole batch, after the last page has gone.
    RefreshAllGroups();
    notifier->MultiplePagesDeleted(records);
    boost::shared_ptr<IDocumentUIState> view = m_pDocument->GetDocUIState();
    notifier->InvalidateThumbnail(view ? view->GetCurrentPage() : PAGE_ID());
}

void CPageListController::RestoreDeleteMultiplePages(const CAtlArray<boost::shared_ptr<PageDeleteRecord>>& records)
{
    if (!m_pPageListModel)
        return;
    // Goes backwards to undo the deletions in reverse. If pages A and B were both recorded at 0, B
    // is put back at 0 first and A then pushes it to 1. The test comes before the decrement, so an
    // empty array ends at once without wrapping.
    for (size_t i = records.GetCount(); i-- > 0;) {
        const PageDeleteRecord& record = *records[i];
        m_pPageListModel->RestoreExistingPage(record.page, record.index);
        boost::shared_ptr<IGroupModel> model = Group(record.group);
        if (model)
            model->AddPage(record.page, record.index);
    }
    RefreshAllGroups();
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    // The first record's page is restored last; it alone is announced and becomes the current
    // page.
    if (records.GetCount() > 0) {
        notifier->PageAdded(records[0]->page, records[0]->index);
        m_pDocument->SetCurrentPage(records[0]->page);
    }
    notifier->InvalidateThumbnail(PAGE_ID());
}

void CPageListController::RestoreExistingPage(tagGROUPID group, PAGE_ID page, unsigned int index)
{
    if (!m_pPageListModel)
        return;
    m_pPageListModel->RestoreExistingPage(page, index);
    // If the group is gone the page goes into the last group, where the old index has no meaning.
    // The page list and the notifier still get the index as it was.
    const unsigned indexInGroup = ReplaceGroupGone(group) ? kNone : index;
    boost::shared_ptr<IGroupModel> model = Group(group);
    if (model)
        model->AddPage(page, indexInGroup);
    RefreshAllGroups();
    m_pDocument->GetNotifier()->PageAdded(page, index);
    m_pDocument->SetCurrentPage(page);
}

void CPageListController::MovePage(PAGE_ID page, tagGROUPID from, tagGROUPID to, unsigned int index)
{
    if (!m_pPageListModel)
        return;
    // Asked before the page is removed, when the count still includes it.
    const bool wasOnly = IsLastPageInGroup(page, from);
    boost::shared_ptr<IGroupModel> source = Group(from);
    boost::shared_ptr<IGroupModel> target = Group(to);
    // kNone here means that the source group is gone or does not hold the page. Nothing is removed
    // then, and the page list further down restores the page where it would otherwise move it.
    const unsigned oldIndex = source ? source->GetDisplayIndex(page) : kNone;
    if (oldIndex != kNone)
        source->RemovePage(page);
    if (target)
        target->AddPage(page, index);
    // A group that loses its only page to another group is deleted. Moving that page within its
    // own group must not delete it, hence the comparison.
    if (wasOnly && !(from == to))
        DeleteGroup(from);
    else
        RefreshAllGroups();
    const unsigned count = target ? target->GetNumberOfPages() : 0;
    // The count already includes the moved page, so kNone with 4 pages in the target becomes 3,
    // the page's real place at the end.
    if (index > count)
        index = count - 1;
    m_pDocument->GetNotifier()->PagesReordered(page, from, oldIndex, to, index);
    if (oldIndex == kNone)
        m_pPageListModel->RestoreExistingPage(page, index);
    else
        m_pPageListModel->MovePage(page, index);
    m_pDocument->GetNotifier()->InvalidateThumbnail(page);
}

// displayIndex counts in the order before the move. kNone moves the page to the end of the last
// group; any other index past the last page is refused.
void CPageListController::MovePage(PAGE_ID page, unsigned int displayIndex, bool after)
{
    if (!m_pPageListModel)
        return;
    const unsigned n = PageCount();
    if (displayIndex != kNone && displayIndex >= n)
        return;
    boost::shared_ptr<IGroupModel> all = AllPages();
    const unsigned oldDisplay = all ? all->GetDisplayIndex(page) : kNone;
    tagGROUPID source;
    PageIsInGroup(page, source);
    const bool wasOnly = IsLastPageInGroup(page, source);
    const unsigned oldIndex = CGroupHelper::GetPageDisplayIndex(m_pDocument, source, page);
    tagGROUPID target;
    unsigned newIndex = 0;
    unsigned listTarget = displayIndex;
    if (displayIndex == kNone) {
        GetLastGroupId(target);
        boost::shared_ptr<IGroupModel> last = Group(target);
        newIndex = last ? last->GetNumberOfPages() : 0;
        listTarget = n;
    } else if (after) {
        if (displayIndex == 0)
            return;
        // Where two groups meet, after decides which one is meant. With groups of 3 and 4 pages,
        // index 3 with after set takes the page at 2 as reference and appends to the first group;
        // without it, the page at 3 is the reference and the target is place 0 of the second
        // group.
        const PAGE_ID ref = all ? all->GetIDFromIndex(displayIndex - 1) : PAGE_ID();
        PageIsInGroup(ref, target);
        boost::shared_ptr<IGroupModel> model = Group(target);
        newIndex = model ? model->GetNumberOfPages() : 0;
    } else {
        const PAGE_ID ref = all ? all->GetIDFromIndex(displayIndex) : PAGE_ID();
        PageIsInGroup(ref, target);
        boost::shared_ptr<IGroupModel> model = Group(target);
        newIndex = model ? model->GetDisplayIndex(ref) : 0;
    }
    // Taking the page out moves everything behind it down by one. In a single group, moving the
    // page at 1 to index 4 ends at 3, both in the list and in the group; moving from 4 to 1 needs
    // no correction. The place in the group shifts only when the page stays in its group.
    if (listTarget > oldDisplay) {
        --listTarget;
        if (source == target)
            --newIndex;
    }
    // This covers dropping a page before itself or before its follower, as the correction above
    // brings both back to the old place.
    if (source == target && newIndex == oldIndex)
        return;
    boost::shared_ptr<IGroupModel> from = Group(source);
    boost::shared_ptr<IGroupModel> to = Group(target);
    if (from)
        from->RemovePage(page);
    if (to)
        to->AddPage(page, newIndex);
    m_pPageListModel->MovePage(page, listTarget);
    // The two groups differ here: a group's only page moved within that group keeps place 0 and
    // has already returned above.
    if (wasOnly)
        DeleteGroup(source);
    RefreshAllGroups();
    m_pDocument->GetNotifier()->PagesReordered(page, source, oldIndex, target, newIndex);
    m_pDocument->GetNotifier()->InvalidateThumbnail(page);
}

void CPageListController::MoveMultiplePages(CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records)
{
    if (!m_pPageListModel)
        return;
    for (size_t i = 0; i < records.GetCount(); ++i) {
        MoveMultiplePageRecord& record = *records[i];
        // A redone move names the group the page was in then; the record
        // takes the one it leaves now, so that undoing puts it back there.
        const tagGROUPID holder = HoldingGroup(record.page, record.sourceGroup);
        if (!holder.IsEmpty())
            record.sourceGroup = holder;
        // The destination may have been deleted since the record was made. The last group then
        // takes the page, and -1 replaces an index that belonged to the old group.
        if (ReplaceGroupGone(record.destinationGroup))
            record.destinationIndex = -1;
        const bool wasOnly = IsLastPageInGroup(record.page, record.sourceGroup);
        boost::shared_ptr<IGroupModel> from = Group(record.sourceGroup);
        boost::shared_ptr<IGroupModel> to = Group(record.destinationGroup);
        // Written at this record's turn, so it reflects the moves before it; kNone becomes -1.
        // Moving the first two pages out of a group records 0 twice, which works out only if
        // undoing runs backwards.
        record.sourceIndex = from ? static_cast<int32_t>(from->GetDisplayIndex(record.page)) : -1;
        if (from)
            from->RemovePage(record.page);
        if (to)
            to->AddPage(record.page, static_cast<unsigned>(record.destinationIndex));
        if (wasOnly && !(record.sourceGroup == record.destinationGroup))
            DeleteGroup(record.sourceGroup);
        // The page list takes a real index, so a negative destination becomes the last one: 6 in a
        // document of 7 pages.
        const unsigned listIndex =
            record.destinationIndex < 0 ? PageCount() - 1 : static_cast<unsigned>(record.destinationIndex);
        // A page that is no longer valid in the list is restored there instead of moved.
        if (m_pPageListModel->IsValidPageID(record.page))
            m_pPageListModel->MovePage(record.page, listIndex);
        else
            m_pPageListModel->RestoreExistingPage(record.page, listIndex);
    }
    RefreshAllGroups();
    m_pDocument->GetNotifier()->MultiplePagesMoved(records);
}

void CPageListController::RestoreMoveMultiplePages(const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>& records)
{
    // The last move is undone first, so each sourceIndex meets the group as it was when it was
    // recorded.
    for (size_t i = records.GetCount(); i-- > 0;) {
        const MoveMultiplePageRecord& record = *records[i];
        // The roles are swapped here: it is the destination that may be left empty, and it must be
        // asked before the page leaves it.
        const bool wasOnly = IsLastPageInGroup(record.page, record.destinationGroup);
        boost::shared_ptr<IGroupModel> to = Group(record.destinationGroup);
        boost::shared_ptr<IGroupModel> from = Group(record.sourceGroup);
        // Removing comes before adding, because both records may name the same group, which would
        // otherwise hold the page twice for a moment.
        if (to)
            to->RemovePage(record.page);
        if (from)
            from->AddPage(record.page, static_cast<unsigned>(record.sourceIndex));
        // Deletes a destination group that held nothing but this page, unless the page goes back
        // into that same group.
        if (wasOnly && !(record.sourceGroup == record.destinationGroup))
            DeleteGroup(record.destinationGroup);
    }
    RefreshAllGroups();
    m_pDocument->GetNotifier()->MultiplePagesMoved(records);
}

bool CPageListController::HandleDownloadCancellationConfirmation(PAGE_ID page)
{
    boost::shared_ptr<INotePageModel> model =
        m_pPageListModel ? m_pPageListModel->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    // A missing page list and a missing model both answer false.
    return model && model->HandleDownloadCancellationConfirmation();
}

bool CPageListController::HandleRedoDownload(PAGE_ID page)
{
    boost::shared_ptr<INotePageModel> model =
        m_pPageListModel ? m_pPageListModel->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    return model && model->HandleRedoDownload();
}

PAGE_ID CPageListController::FindQuizTitlePage()
{
    if (!m_pPageListModel)
        return PAGE_ID();
    CAtlArray<PAGE_ID> ids;
    m_pPageListModel->GetPageIDs(ids);
    // The first match in the order of the page list wins, whatever the groups are. Models that are
    // not a CNotePageModel are passed over, and an empty id is returned when nothing matches.
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(ids[i]));
        if (model && model->HasQuestionCoverPage())
            return model->GetUniquePageID();
    }
    return PAGE_ID();
}

// Numbers the questions group by group. The result does not tell whether anything was renumbered,
// but whether a vote is running on one of the question pages.
bool CPageListController::RenumberQuestions()
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    CAtlArray<tagGROUPID> ids;
    if (groups)
        groups->GetGroupIDs(ids);
    // An id list with entries also means that groups is not null in the loop below.
    if (ids.GetCount() == 0 || !m_pPageListModel)
        return false;
    boost::shared_ptr<IDocumentUIState> view = m_pDocument->GetDocUIState();
    bool voting = false;
    for (size_t g = 0; g < ids.GetCount(); ++g) {
        boost::shared_ptr<IGroupModel> group = groups->GetGroup(ids[g]);
        if (!group)
            continue;
        // Numbering starts at 1 in each group and again after a cover page: question, question,
        // cover, question gives 1, 2, 1.
        int counter = 1;
        for (unsigned i = 0; i < group->GetNumberOfPages(); ++i) {
            const PAGE_ID page = group->GetIDFromIndex(i);
            boost::shared_ptr<CNotePageModel> model =
                boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(page));
            if (!model)
                continue;
            if (model->HasQuestionCoverPage()) {
                counter = 1;
                continue;
            }
            if (!model->HasQuestion())
                continue;
            // An unsupported question shows a dash and uses up no number: supported, unsupported,
            // supported gives 1, -, 2.
            CAtlString number(L"-");
            if (model->IsQuestionSupported())
                number.Format(L"%i", counter++);
            boost::shared_ptr<INotePageController> controller = GetPageController(page);
            if (controller)
                controller->RenumberQuestions(number);
            // A running vote is only noted; the remaining pages are still numbered.
            if (view && view->IsVoting(page))
                voting = true;
            m_pDocument->GetNotifier()->InvalidateThumbnail(page);
        }
    }
    return voting;
}
