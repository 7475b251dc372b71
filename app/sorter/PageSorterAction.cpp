/*
 * Answers whether commands on a list of pages are available and carries those commands out on the
 * open document. Pages are read through the page list model taken from the document, while changes
 * go through its page list controller. The changing commands, apart from the reset to the last
 * save, open a CAutoUndoCommand first and touch pages afterwards, so that the whole list forms one
 * undo step. Clearing and deletion run in passes, because what they record must be gathered while
 * the pages are still intact. The reset works on the undo manager directly and asks through the
 * virtual PromptMessage first.
 */
#include "PageSorterAction.h"

#include "AutoUndoCommand.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "PageListController.h"
#include "PageRecords.h"
#include "ResourceManagerFactory.h"
#include "UndoRedoManager.h"

#include <algorithm>
#include <map>

namespace {

const tagUNDOREDOTYPE kClearPagesUndo = tagUNDOREDOTYPE(14);
const tagUNDOREDOTYPE kInsertBlankPageUndo = tagUNDOREDOTYPE(48);
const tagUNDOREDOTYPE kDeletePagesUndo = tagUNDOREDOTYPE(50);
const tagUNDOREDOTYPE kScreenCurtainUndo = tagUNDOREDOTYPE(53);
const tagUNDOREDOTYPE kClearInkUndo = tagUNDOREDOTYPE(115);

// The shade a page gets when it has none: the page's width of 800 and its
// full height, drawn in style 15.
const LONG kCurtainWidth = 800;
const ULONG kCurtainStyle = 15;

// The English text is itself the lookup key, and it is shown as it stands when there is no
// resource manager.
CAtlString translated(const char* text)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources ? resources->GetTranslatedString(text, nullptr) : CAtlString(text);
}

} // namespace

PageSorterAction::PageSorterAction() = default;

PageSorterAction::PageSorterAction(const IFoliosetDocumentPtr& document) : m_document(document)
{
    if (m_document)
        m_pageListModel = m_document->GetPageListModel();
}

PageSorterAction::~PageSorterAction() = default;

void PageSorterAction::OnDocumentChanged(const IFoliosetDocumentPtr& document)
{
    m_document = document;
    if (m_document)
        m_pageListModel = m_document->GetPageListModel();
}

boost::shared_ptr<INotePageModel> PageSorterAction::GetCurrentPageModel()
{
    if (!m_pageListModel || !m_document || !m_document->GetDocUIState())
        return boost::shared_ptr<INotePageModel>();
    return m_pageListModel->GetPageModel(m_document->GetDocUIState()->GetCurrentPage());
}

// Gives an empty pointer when there is no list model, so callers test the result for each page
// instead of checking the model beforehand.
boost::shared_ptr<INotePageModel> PageSorterAction::pageModel(const PAGE_ID& page)
{
    return m_pageListModel ? m_pageListModel->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
}

// One page with content is enough, and pages without a model are passed over, so an empty list
// gives false. The flags given to IsEmpty differ from those in isSelectedPagesEmpty, so the two
// answers need not be opposites.
bool PageSorterAction::CanClearSelectedPages(const CAtlArray<PAGE_ID>& pages)
{
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pageModel(pages[i]);
        if (model && !model->IsEmpty(false, false, false))
            return true;
    }
    return false;
}

// Looks for a counterexample: the first inked page gives false. An empty list, or one whose pages
// have no models, therefore counts as not inked.
bool PageSorterAction::isSelectedPagesNonInked(const CAtlArray<PAGE_ID>& pages)
{
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pageModel(pages[i]);
        if (model && model->IsInked())
            return false;
    }
    return true;
}

bool PageSorterAction::isSelectedPagesEmpty(const CAtlArray<PAGE_ID>& pages)
{
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pageModel(pages[i]);
        if (model && !model->IsEmpty(true, true, false))
            return false;
    }
    return true;
}

bool PageSorterAction::isPageDeletable(const CAtlArray<PAGE_ID>& pages)
{
    if (pages.IsEmpty() || !m_document)
        return false;
    // With any page count but one the answer is yes, even if every page is listed, since
    // deletePagesInOneStep puts a blank page in first. Only for a single-page document does the
    // controller decide, and a controller of another type gives no.
    if (CGroupHelper::GetNumberOfPages(m_document.get(), tagGROUPID()) != 1)
        return true;
    boost::shared_ptr<CPageListController> list =
        boost::dynamic_pointer_cast<CPageListController>(m_document->GetPageListController());
    return list && list->IsPageDeletable(pages[0]);
}

bool PageSorterAction::CanClonePages(const CAtlArray<PAGE_ID>& pages)
{
    if (pages.GetCount() != 1)
        return false;
    boost::shared_ptr<INotePageModel> current = GetCurrentPageModel();
    return current && !current->IsEmpty(true, true, true);
}

bool PageSorterAction::CanSelectedPagesBeReverted(const CAtlArray<PAGE_ID>& pages)
{
    if (pages.IsEmpty())
        return false;
    if (!m_document || !m_document->GetUndoRedoManager())
        return true;
    if (!m_document->IsDirty())
        return false;
    return m_document->GetUndoRedoManager()->CanPagesBeReset(pages);
}

// No document, no UI state or no current page counts as empty, so callers need no test of their
// own.
bool PageSorterAction::isCurrentPageEmpty()
{
    boost::shared_ptr<INotePageModel> current = GetCurrentPageModel();
    return !current || current->IsEmpty(true, true, true);
}

void PageSorterAction::showOrHideScreenCurtain(const CAtlArray<PAGE_ID>& pages)
{
    toggleScreenCurtains(pages, kScreenCurtainUndo, true);
}

// Each page is judged by its own state, not by that of the first: with one covered page and one
// bare page in the list, the two swap. A page lacking a controller or a model is skipped and the
// rest still change.
void PageSorterAction::toggleScreenCurtains(const CAtlArray<PAGE_ID>& pages, tagUNDOREDOTYPE type, bool makeCurrent)
{
    if (!m_document)
        return;
    boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    if (!list)
        return;
    CAutoUndoCommand command(m_document.get(), type, POINTER_ID(-1), 0);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageController> controller = list->GetPageController(pages[i]);
        boost::shared_ptr<INotePageModel> model = pageModel(pages[i]);
        if (!controller || !model)
            continue;
        // Filled by GetScreenCurtain but not used afterwards; only the returned value decides. For
        // a bare page 600 high the new shade is the rectangle 0, 0, 800, 600.
        CRect shade;
        // A page kept as stored keeps its shade (told once); the others change.
        static_cast<void>(model->GetScreenCurtain(shade) != 0
                              ? controller->SetScreenCurtain(CRect(0, 0, 0, 0), 0, makeCurrent)
                              : controller->SetScreenCurtain(CRect(0, 0, kCurtainWidth, model->GetPageHeight()),
                                                             kCurtainStyle, makeCurrent));
    }
}

void PageSorterAction::insertBlankPage(const PAGE_ID& page)
{
    if (!m_document)
        return;
    boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    if (!list)
        return;
    CAutoUndoCommand command(m_document.get(), kInsertBlankPageUndo, POINTER_ID(-1), 0);
    // Filled in by PageIsInGroup, and needed before the index can be asked for, because the index
    // is the page's place within that group. A page at index 2 gets the blank page at index 3.
    tagGROUPID group;
    list->PageIsInGroup(page, group);
    const unsigned index = CGroupHelper::GetPageDisplayIndex(m_document.get(), group, page);
    list->AddPageWithGroup(group, index + 1, true);
}

void PageSorterAction::clearInkFromPage(const CAtlArray<PAGE_ID>& pages)
{
    clearPages(pages, true);
}

void PageSorterAction::clearSelectedPages(const CAtlArray<PAGE_ID>& pages)
{
    clearPages(pages, false);
}

// Shared by both clear commands; inkOnly picks the undo type and the controller call together, so
// the record matches what was removed. Returning early on an empty list keeps an empty step from
// being opened.
void PageSorterAction::clearPages(const CAtlArray<PAGE_ID>& pages, bool inkOnly)
{
    if (!m_document || pages.IsEmpty())
        return;
    boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    if (!list)
        return;
    // The selected objects go into the undo record, so that undoing brings
    // them back; the selections are dropped before the objects go.
    CAtlArray<ANNOTATION_ID> selected;
    // This has to be a pass of its own: the undo command takes the list of selected objects in its
    // constructor, so all pages must be gathered before it opens, and nothing may be cleared until
    // it has.
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageController> controller = list->GetPageController(pages[i]);
        if (!controller || !controller->GetAllUsersPageSelection())
            continue;
        controller->GetAllUsersPageSelection()->GetSelection(selected);
        controller->GetAllUsersPageSelection()->UnselectAll(true);
    }
    // The pages' own clear commands nest inside this one.
    CAutoUndoCommand command(m_document.get(), inkOnly ? kClearInkUndo : kClearPagesUndo, selected,
                             POINTER_ID(-1), 0);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageController> controller = list->GetPageController(pages[i]);
        if (!controller)
            continue;
        if (inkOnly)
            controller->ClearInk();
        else
            controller->ClearAllExceptTemplateAndLocked();
    }
}

// The question comes before any change, and a refusal leaves selections and undo history alone. An
// empty list or a single page gets the singular title, two or more the plural.
void PageSorterAction::RevertPagestoSaved(const CAtlArray<PAGE_ID>& pages)
{
    const CAtlString message = translated(
        "This will reset the selected page or pages to the last saved state. You cannot undo this action.");
    const CAtlString title = translated(pages.GetCount() <= 1 ? "Reset Page" : "Reset Pages");
    if (!PromptMessage(message, title))
        return;
    if (!m_document || !m_document->GetUndoRedoManager())
        return;
    CUndoRedoManager* undo = m_document->GetUndoRedoManager();
    boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageController> controller =
            list ? list->GetPageController(pages[i]) : boost::shared_ptr<INotePageController>();
        // Objects are unselected before the undo manager takes the page back, as the reset may
        // remove objects the selection still refers to. A page without a controller is reset all
        // the same.
        if (controller && controller->GetAllUsersPageSelection())
            controller->GetAllUsersPageSelection()->UnselectAll(true);
        undo->UndoAllToSaveMark(pages[i]);
    }
    if (!undo->CanUndo() && !m_document->HasFileBeenSaved())
        m_document->SetDirty(false);
}

bool PageSorterAction::isAnyPageLinked(const CAtlArray<PAGE_ID>& pages)
{
    if (!m_pageListModel)
        return false;
    for (size_t i = 0; i < pages.GetCount(); ++i)
        if (m_pageListModel->IsPageLinkInDocument(pages[i]))
            return true;
    return false;
}

// Works in a fixed order: record the pages, add a blank page if none would remain, delete the
// pages, call afterPages, then delete the emptied groups. The command object lives until the
// method returns, so all of this, the callback included, falls within its scope.
void PageSorterAction::deletePagesInOneStep(const CAtlArray<PAGE_ID>& pages, const std::vector<unsigned>& rows,
                                            const std::function<void(bool)>& afterPages)
{
    if (!m_document || !m_document->GetPageListController())
        return;
    boost::shared_ptr<IPageListController> list = m_document->GetPageListController();
    boost::shared_ptr<IGroupListModel> groups = m_document->GetGroupListModel();
    CAutoUndoCommand command(m_document.get(), kDeletePagesUndo, POINTER_ID(-1), 0);

    CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
    std::map<tagGROUPID, unsigned> perGroup;
    std::vector<tagGROUPID> emptied;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord);
        record->page = pages[i];
        list->PageIsInGroup(record->page, record->group);
        // A list of rows shorter than the list of pages is accepted; the pages beyond its end get
        // row 0.
        record->index = i < rows.size() ? rows[i] : 0;
        records.Add(record);
        boost::shared_ptr<IGroupModel> group = groups ? groups->GetGroup(record->group) : boost::shared_ptr<IGroupModel>();
        // Counts the listed pages per group against the group's size, which must happen before
        // anything is deleted. With two pages in a group, the first listed page brings the count
        // to 1 and the second to 2, which marks the group as emptied. Testing for equality adds a
        // group once, not again for later pages.
        if (group && ++perGroup[record->group] == group->GetNumberOfPages())
            emptied.push_back(record->group);
    }

    const bool everyPage =
        m_pageListModel && !records.IsEmpty() && records.GetCount() >= size_t(m_pageListModel->GetNumberOfPages());
    if (everyPage) {
        const tagGROUPID keep = records[0]->group;
        // Added before the deletion, so the document is not without a page in between. The group's
        // present page count serves as the index, which is the place after its last page.
        list->AddPageWithGroup(keep, CGroupHelper::GetNumberOfPages(m_document.get(), keep), false);
        // The group now holds the blank page, so it must leave the list or the last loop would
        // delete it together with that page.
        emptied.erase(std::remove(emptied.begin(), emptied.end(), keep), emptied.end());
    }
    if (!records.IsEmpty())
        list->DeleteMultiplePages(records);
    if (afterPages)
        afterPages(everyPage);
    if (boost::shared_ptr<IGroupListController> groupList = m_document->GetGroupListController())
        for (const tagGROUPID& group : emptied)
            groupList->DeleteGroup(group);
}
