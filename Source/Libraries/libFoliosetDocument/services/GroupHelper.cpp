/*
 * Translates between page IDs and display positions, for one group or, when the group id is empty,
 * for the whole document. Whole-document lookups by position, by page and for the page list first
 * try the combined group order from shownOrder and fall back to the flat page list, so the three
 * agree on one order. A named group is looked up in the group list and its model answers. Nothing
 * is cached: each call fetches the models from the document again, and a missing model gives a
 * neutral result instead of a failure. The document pointer itself is not tested and must not be
 * null.
 */
#include "GroupHelper.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IPageListModel.h"

namespace {

// The pages as shown: every group's pages, the groups in their order. Null
// while some page is in no group (the flat page list then stands in).
boost::shared_ptr<IGroupModel> shownOrder(IFoliosetDocument* document)
{
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    // Only the counts are compared: with 5 pages in the list and 4 in the groups, one page is
    // ungrouped and the group order would lose it. Without a page list there is nothing to
    // compare, and the group order is used.
    if (!all || (pages && all->GetNumberOfPages() != pages->GetNumberOfPages()))
        return boost::shared_ptr<IGroupModel>();
    return all;
}

} // namespace

unsigned CGroupHelper::GetPageDisplayIndex(IFoliosetDocument* document, const tagGROUPID& group, const PAGE_ID& page)
{
    if (group.IsEmpty()) {
        if (boost::shared_ptr<IGroupModel> all = shownOrder(document))
            return all->GetDisplayIndex(page);
        boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
        return pages ? pages->GetPageDisplayIndex(page) : 0xFFFFFFFFu;
    }
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
    return model ? model->GetDisplayIndex(page) : 0xFFFFFFFFu;
}

PAGE_ID CGroupHelper::GetIDFromIndex(IFoliosetDocument* document, const tagGROUPID& group, unsigned index)
{
    if (group.IsEmpty()) {
        if (boost::shared_ptr<IGroupModel> all = shownOrder(document))
            return all->GetIDFromIndex(index);
        boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
        return pages ? pages->GetIDFromIndex(index) : PAGE_ID();
    }
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
    return model ? model->GetIDFromIndex(index) : PAGE_ID();
}

unsigned CGroupHelper::GetNumberOfPages(IFoliosetDocument* document, const tagGROUPID& group)
{
    if (group.IsEmpty()) {
        // The flat list serves here without shownOrder, since that order is only used when its
        // count equals the list's.
        boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
        return pages ? pages->GetNumberOfPages() : 0;
    }
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
    return model ? model->GetNumberOfPages() : 0;
}

void CGroupHelper::GetPageIDs(IFoliosetDocument* document, const tagGROUPID& group, CAtlArray<PAGE_ID>& pages)
{
    if (group.IsEmpty()) {
        if (boost::shared_ptr<IGroupModel> all = shownOrder(document)) {
            CAtlArray<PAGE_ID> shown;
            all->GetPageIDs(shown);
            // Append keeps the entries the caller's array already holds.
            pages.Append(shown);
            return;
        }
        boost::shared_ptr<IPageListModel> list = document->GetPageListModel();
        if (list)
            list->GetPageIDs(pages);
        return;
    }
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
    if (model)
        model->GetPageIDs(pages);
}

PAGE_ID CGroupHelper::GetMaxDisplayIndexPageID(IFoliosetDocument* document, const CAtlArray<PAGE_ID>& pages)
{
    if (pages.GetCount() < 2) {
        boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
        return state ? state->GetCurrentPage() : PAGE_ID();
    }
    PAGE_ID last;
    // The comparison below is strict and starts from 0: indexes 3, 7, 7 give the second page,
    // while 0, 0 leave the result an empty id.
    unsigned best = 0;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        // The empty group id asks for the position in the whole document, so pages of different
        // groups can be compared.
        const unsigned index = GetPageDisplayIndex(document, tagGROUPID(), pages[i]);
        if (index > best) {
            best = index;
            last = pages[i];
        }
    }
    return last;
}
