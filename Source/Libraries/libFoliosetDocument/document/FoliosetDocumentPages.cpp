// Pages and page groups of the document: inserting relative to the current
// page, splitting groups, moving runs of pages and page identifiers.
#include "FoliosetDocument.h"

#include "ExternalDataConverter.h"
#include "GroupHelper.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IGroupListController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "LibFoliosetDocumentEmptyFileConverter.h"
#include "PageRecords.h"
#include "stringbuffer.h"

namespace {

// Largest unsigned value, used as a position meaning "at the end". MovePageGroup tests for it by
// value, so it has to reach that method unchanged.
const unsigned kAppend = 0xFFFFFFFFu;

// Gives 0 when there is no group list or the group is not in it, so a caller that uses the count
// as the end of a range gets an empty range.
unsigned PageCountOf(IFoliosetDocument* document, const tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
    return model ? model->GetNumberOfPages() : 0;
}

} // namespace

// The other insert-before and insert-after overloads all end up here. The position is a zero-based
// index within the group and is cast to unsigned, so it must not be negative. An empty id comes
// back when there is no page list controller or no page could be added.
PAGE_ID CFoliosetDocument::InsertNewPageBeforeCurrent(int position, const tagGROUPID& group)
{
    boost::shared_ptr<IPageListController> pages = GetPageListController();
    if (!pages)
        return PAGE_ID();
    const PAGE_ID page = pages->AddPageWithGroup(group, static_cast<unsigned>(position), true);
    // No page id was free: nothing to make current.
    if (page.IsEmpty())
        return page;
    // Without a UI state the page still exists and its id is returned; only the current page stays
    // as it was.
    boost::shared_ptr<IDocumentUIState> view = GetDocUIState();
    if (view)
        view->SetCurrentPage(page, true, false);
    return page;
}

PAGE_ID CFoliosetDocument::InsertNewPageAfterCurrent(int& position, const tagGROUPID& group)
{
    // The caller's variable itself advances, even if the insertion then fails. With position 2 the
    // new page goes to index 3 and the caller is left holding 3, so a second call inserts at 4,
    // behind the page just added.
    ++position;
    return InsertNewPageBeforeCurrent(position, group);
}

PAGE_ID CFoliosetDocument::InsertNewPageBeforeCurrent(tagGROUPID& group)
{
    boost::shared_ptr<IDocumentUIState> view = GetDocUIState();
    if (!view)
        return PAGE_ID();
    // This comes first because the index lookup and the insertion below both work on the same
    // group variable.
    const PAGE_ID current = view->GetCurrentPage(group);
    const int position = static_cast<int>(CGroupHelper::GetPageDisplayIndex(this, group, current));
    return InsertNewPageBeforeCurrent(position, group);
}

PAGE_ID CFoliosetDocument::InsertNewPageAfterCurrent(tagGROUPID& group)
{
    boost::shared_ptr<IDocumentUIState> view = GetDocUIState();
    if (!view)
        return PAGE_ID();
    const PAGE_ID current = view->GetCurrentPage(group);
    // Not const, because the overload called below takes it by reference and increments it; the
    // advanced value is dropped here.
    int position = static_cast<int>(CGroupHelper::GetPageDisplayIndex(this, group, current));
    return InsertNewPageAfterCurrent(position, group);
}

PAGE_ID CFoliosetDocument::InsertNewGroupAndPageAtEnd(const CAtlString& title, tagGROUPID& group)
{
    boost::shared_ptr<IGroupListController> groups = GetGroupListController();
    boost::shared_ptr<IPageListController> pages = GetPageListController();
    if (!groups || !pages)
        return PAGE_ID();
    // The caller's group is overwritten before the page is added. If the page then fails, the
    // result is empty but group already names the new, pageless group.
    group = groups->AddGroup(title, kAppend);
    const PAGE_ID page = pages->AddPageWithGroup(group, 0, true);
    if (page.IsEmpty())
        return page;
    boost::shared_ptr<IDocumentUIState> view = GetDocUIState();
    if (view)
        view->SetCurrentPage(page, true, false);
    return page;
}

// Splits the group at the page: that page and all behind it move to a new group placed directly
// after the old one. In a group of five with the page at index 2, pages 2, 3 and 4 move and 0 and
// 1 stay. A page at index 0 would leave the old group empty, so no group is added then; the
// existing one is at most retitled.
void CFoliosetDocument::InsertNewGroupAfterCurrent(const CAtlString& title, PAGE_ID& page, tagGROUPID& group,
                                                   bool renameWhenFirst)
{
    boost::shared_ptr<IGroupListModel> groupModels = GetGroupListModel();
    boost::shared_ptr<IGroupListController> groups = GetGroupListController();
    if (!groupModels || !groups)
        return;
    groupModels->PageBelongtoGroup(page, group);
    const unsigned position = CGroupHelper::GetPageDisplayIndex(this, group, page);
    const unsigned count = PageCountOf(this, group);
    if (position != 0) {
        const unsigned groupIndex = groupModels->GetGroupIndexFromID(group);
        const tagGROUPID added = groups->AddGroup(title, groupIndex + 1);
        MovePageGroup(group, static_cast<int>(position), static_cast<int>(count), added, kAppend);
        // The page now lives in the new group, so the caller's group has to follow it.
        group = added;
    } else if (renameWhenFirst) {
        groups->SetGroupTitle(title, group);
    }
    SetCurrentPage(page);
}

// With splitGroup a new group takes the title, and renameGroup and atGroupStart have no effect.
// Without it, the title is used only if renameGroup is set. The result is whatever page is current
// at the end, which is the added page only if one was created.
PAGE_ID CFoliosetDocument::InsertNewGroupAndPageAfterCurrent(const CAtlString& title, PAGE_ID& page,
                                                             tagGROUPID& group, bool addPage, bool splitGroup,
                                                             bool renameGroup, bool atGroupStart)
{
    boost::shared_ptr<IGroupListModel> groupModels = GetGroupListModel();
    boost::shared_ptr<IGroupListController> groups = GetGroupListController();
    boost::shared_ptr<IPageListController> pages = GetPageListController();
    boost::shared_ptr<IDocumentUIState> view = GetDocUIState();
    if (!groupModels || !groups || !pages || !view)
        return PAGE_ID();
    unsigned position = CGroupHelper::GetPageDisplayIndex(this, group, page);
    if (splitGroup) {
        const unsigned groupIndex = groupModels->GetGroupIndexFromID(group);
        const tagGROUPID added = groups->AddGroup(title, groupIndex + 1);
        // With a page to add, the given page stays behind and only its followers move; otherwise
        // it moves too. For index 2 of five pages, that is 3 and 4 against 2, 3 and 4.
        if (addPage)
            ++position;
        const unsigned count = PageCountOf(this, group);
        // Equal when the given page is the last one and a page is to be added: nothing moves, and
        // the new group receives just the created page.
        if (position < count)
            MovePageGroup(group, static_cast<int>(position), static_cast<int>(count), added, kAppend);
        if (addPage) {
            // Index 0 puts the created page ahead of those just moved in.
            const PAGE_ID created = pages->AddPageWithGroup(added, 0, true);
            if (!created.IsEmpty())
                view->SetCurrentPage(created, true, false);
        }
    } else {
        if (renameGroup)
            groups->SetGroupTitle(title, group);
        if (addPage) {
            const PAGE_ID created = pages->AddPageWithGroup(group, atGroupStart ? 0 : position + 1, true);
            if (!created.IsEmpty())
                view->SetCurrentPage(created, true, false);
        }
    }
    return view->GetCurrentPage();
}

// Moves the half-open range from first up to, but not including, end, keeping its order. With
// first 2, end 5 and position 4, the pages are sent to 4, 5 and 6.
void CFoliosetDocument::MovePageGroup(const tagGROUPID& fromGroup, int first, int end, const tagGROUPID& toGroup,
                                      unsigned int position)
{
    boost::shared_ptr<IPageListController> pages = GetPageListController();
    if (!pages)
        return;
    // Every page is looked up before any of them moves.
    CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> records;
    for (int i = first; i < end; ++i) {
        boost::shared_ptr<MoveMultiplePageRecord> record(new MoveMultiplePageRecord());
        record->sourceGroup = fromGroup;
        record->destinationGroup = toGroup;
        record->page = CGroupHelper::GetIDFromIndex(this, fromGroup, static_cast<unsigned>(i));
        record->sourceIndex = i;
        record->destinationIndex = static_cast<int32_t>(position);
        records.Add(record);
        // Incrementing kAppend would wrap to 0 and send the second page to the front of the group,
        // so each appended record keeps the same marker.
        if (position != kAppend)
            ++position;
    }
    pages->MoveMultiplePages(records);
}

// Appends to paths without clearing it, so paths[i] matches pages[i] only if the array came in
// empty. The result counts the pages asked for, not the entries in paths.
size_t CFoliosetDocument::GetPageFileNames(CAtlArray<COrvelFilePath>& paths, const CAtlArray<PAGE_ID>& pages) const
{
    CFoliosetDocument* self = const_cast<CFoliosetDocument*>(this);
    for (size_t i = 0; i < pages.GetCount(); ++i)
        paths.Add(self->GetNameOfPageFile(pages[i]));
    return pages.GetCount();
}

// Linear search over the whole page list; the first match wins, and pages without a model are
// skipped. An empty id means no match.
PAGE_ID CFoliosetDocument::getPageID(const unsigned short* guid)
{
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    if (!pages)
        return PAGE_ID();
    const Tallix::StringBuffer wanted = guid ? Tallix::StringBuffer(guid) : Tallix::StringBuffer();
    const unsigned count = pages->GetNumberOfPages();
    for (unsigned i = 0; i < count; ++i) {
        const PAGE_ID page = pages->GetIDFromIndex(i);
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(page);
        if (model && Tallix::StringBuffer(model->getPageGuid()) == wanted)
            return page;
    }
    return PAGE_ID();
}

boost::shared_ptr<INotePageModel> CFoliosetDocument::getPageModelPtr(const unsigned short* guid)
{
    const PAGE_ID page = getPageID(guid);
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    if (page.IsEmpty() || !pages)
        return boost::shared_ptr<INotePageModel>();
    return pages->GetPageModel(page);
}

// A negative position selects the current page, or index 0 when there is no UI state. Does nothing
// without a document or a temp file manager.
void SetupTitlePageTemplateLibFoliosetDocumentImpl(IFoliosetDocument* document, int position, tagGROUPID group)
{
    ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
    if (!folder)
        return;
    COrvelFilePath panel;
    folder->CreateFlashPanel(CAtlString(), panel);
    COrvelFilePathArray files;
    files.Add(panel);
    CExternalDataConverter converter(false, 0, 0);
    LibFoliosetDocumentEmptyFileConverter noConversion;
    CAnnotationArray objects;
    // The deleter does nothing because the folder was obtained as a raw pointer from the document;
    // an ordinary shared_ptr would delete it when the last copy goes.
    converter.InitializeToTempFileManager(boost::shared_ptr<ITempFileManager>(folder, [](ITempFileManager*) {}), files,
                                          &noConversion, nullptr, objects);
    // The template is a page template: it dresses the cover page itself
    // rather than arriving as a page of its own in front of it.
    converter.SetPageFormOntoTargetPage(true);
    // Also a non-owning wrapper, so the caller's document survives it. The document cannot be null
    // here, since a null one leaves folder null and returns above.
    const boost::shared_ptr<IFoliosetDocument> shared(document, [](IFoliosetDocument*) {});
    if (position < 0) {
        boost::shared_ptr<IDocumentUIState> view = document->GetDocUIState();
        position = view ? view->GetCurrentPageIndex() : 0;
    }
    CAtlArray<ANNOTATION_ID> added;
    converter.AddExternalDataToPage(PointF(0, 0), shared, position, false, false, added, group, false, false, true,
                                    false);
}
