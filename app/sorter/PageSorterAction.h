// The commands and enabling tests that act on a list of pages of the open
// document: clearing, ink removal, the screen shade, a blank page after a
// page and the reset to the last save. It knows no widgets; what needs the
// toolkit (clipboard, a question to the user, deletion with the page-link
// check) is left to a toolkit variant.
#pragma once

#include <functional>
#include <vector>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "FoliosetAppTypes.h"

class INotePageModel;
class IPageListModel;

class PageSorterAction
{
public:
    PageSorterAction();
    explicit PageSorterAction(const IFoliosetDocumentPtr& document);
    virtual ~PageSorterAction();

    // An empty document keeps the old page list model; the commands then
    // find no document and do nothing.
    void OnDocumentChanged(const IFoliosetDocumentPtr& document);
    boost::shared_ptr<INotePageModel> GetCurrentPageModel();

    bool CanClearSelectedPages(const CAtlArray<PAGE_ID>& pages);
    bool isSelectedPagesNonInked(const CAtlArray<PAGE_ID>& pages);
    bool isSelectedPagesEmpty(const CAtlArray<PAGE_ID>& pages);
    bool isPageDeletable(const CAtlArray<PAGE_ID>& pages);
    bool CanClonePages(const CAtlArray<PAGE_ID>& pages);
    bool CanSelectedPagesBeReverted(const CAtlArray<PAGE_ID>& pages);
    bool isCurrentPageEmpty();

    // Each is one undo step.
    void showOrHideScreenCurtain(const CAtlArray<PAGE_ID>& pages);
    // Takes each page's shade away, or covers a page without one, as one
    // undo step of the given type.
    void toggleScreenCurtains(const CAtlArray<PAGE_ID>& pages, tagUNDOREDOTYPE type, bool makeCurrent);
    void insertBlankPage(const PAGE_ID& page);
    void clearInkFromPage(const CAtlArray<PAGE_ID>& pages);
    void clearSelectedPages(const CAtlArray<PAGE_ID>& pages);

    // Deletes the pages (rows: their rows in the page sorter, one each) and
    // then every group left empty, as one undo step. A document keeps one
    // page: deleting them all puts a blank page at the end of the first
    // page's group, which therefore stays. afterPages runs between the pages
    // and the groups, told whether that blank page was added.
    void deletePagesInOneStep(const CAtlArray<PAGE_ID>& pages, const std::vector<unsigned>& rows,
                              const std::function<void(bool blankPageAdded)>& afterPages);
    // Whether other pages of the document link to one of the pages.
    bool isAnyPageLinked(const CAtlArray<PAGE_ID>& pages);

    // Not undoable: goes ahead only when PromptMessage agrees.
    virtual void RevertPagestoSaved(const CAtlArray<PAGE_ID>& pages);

    virtual bool copy(const CAtlArray<PAGE_ID>& pages) = 0;
    virtual bool paste(const boost::any& target) = 0;
    virtual void clonePage(const boost::any& target, const PAGE_ID& page) = 0;
    virtual bool deletePageWithPageLinkCheck(const boost::any& parent, const std::vector<PAGE_ID>& pages) = 0;
    virtual bool PromptMessage(const CAtlString& message, const CAtlString& title) = 0;

protected:
    IFoliosetDocumentPtr m_document;
    boost::shared_ptr<IPageListModel> m_pageListModel;

private:
    void clearPages(const CAtlArray<PAGE_ID>& pages, bool inkOnly);
    boost::shared_ptr<INotePageModel> pageModel(const PAGE_ID& page);
};
