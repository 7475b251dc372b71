/*
 * Runs each change of the group order in the same sequence: the group list model first, then
 * RefreshAllGroups to rebuild the aggregate of all pages, then the notifier event, so that whoever
 * hears the event finds the aggregate up to date. A rename touches neither order nor pages and
 * skips the rebuild. The document is held by plain pointer and has to outlive the controller,
 * while the group list is shared.
 */
#include "GroupListController.h"

#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "PageRecords.h"

CGroupListController::CGroupListController(IFoliosetDocument* document,
                                           const boost::shared_ptr<IGroupListModel>& groups)
    : m_pDocument(document), m_pGroups(groups)
{
}

// The theme is put on the group after the event has gone out, so a listener sees the group before
// its theme. A document without a theme controller just skips that step.
tagGROUPID CGroupListController::AddGroup(CAtlString title, unsigned index)
{
    const tagGROUPID group = m_pGroups->AddGroup(index);
    boost::shared_ptr<IGroupModel> model = m_pGroups->GetGroup(group);
    if (model != nullptr)
        model->SetTitle(title);
    m_pGroups->RefreshAllGroups();
    // The event carries the index as asked, also past the end.
    m_pDocument->GetNotifier()->PageGroupAdded(group, static_cast<int>(index));
    boost::shared_ptr<IFoliosetThemeController> themes = m_pDocument->GetThemeController();
    if (themes != nullptr)
        themes->UseThemeOnNewGroup(group);
    return group;
}

// The last group in the order is never deleted. The thumbnails are refreshed even when nothing was
// removed.
void CGroupListController::DeleteGroup(tagGROUPID group)
{
    if (m_pGroups->GetGroupCount() > 1) {
        // Read before the deletion, because afterwards the model no longer finds the group and the
        // event could not tell where it stood.
        const unsigned index = m_pGroups->GetGroupIndexFromID(group);
        boost::shared_ptr<IGroupModel> model = m_pGroups->GetGroup(group);
        CAtlArray<PAGE_ID> pages;
        if (model != nullptr)
            model->GetPageIDs(pages);
        CAtlArray<boost::shared_ptr<PageDeleteRecord>> records;
        for (size_t i = 0; i < pages.GetCount(); ++i) {
            boost::shared_ptr<PageDeleteRecord> record(new PageDeleteRecord());
            record->group = group;
            record->page = pages[i];
            // The place within the group before any page goes: three pages get 0, 1 and 2, not the
            // places they would have as the earlier ones disappear.
            record->index = static_cast<uint32_t>(i);
            records.Add(record);
        }
        // The group that holds the document's only page stays.
        boost::shared_ptr<IPageListModel> pageList = m_pDocument->GetPageListModel();
        // With one page in the document and two groups, the group holding the page is kept, while
        // the empty one can still be deleted because its page count is 0.
        const bool onlyPage = pageList != nullptr && pageList->GetNumberOfPages() == 1 && pages.GetCount() > 0;
        if (!onlyPage) {
            boost::shared_ptr<IPageListController> controller = m_pDocument->GetPageListController();
            // The pages go while their group is still in the order; an empty group has no records
            // and skips this call.
            if (controller != nullptr && records.GetCount() > 0)
                controller->DeleteMultiplePages(records);
            m_pGroups->DeleteGroup(group);
            m_pGroups->RefreshAllGroups();
            m_pDocument->GetNotifier()->PageGroupDeleted(group, static_cast<int>(index));
        }
    }
    RefreshThumbnails();
}

void CGroupListController::MoveGroup(tagGROUPID group, unsigned index)
{
    // Taken before the move, since the model keeps no former place to ask for later.
    const unsigned former = m_pGroups->GetGroupIndexFromID(group);
    m_pGroups->MoveGroup(group, index);
    m_pGroups->RefreshAllGroups();
    m_pDocument->GetNotifier()->PageGroupReordered(group, static_cast<int>(former), static_cast<int>(index));
}

void CGroupListController::RestoreExistingGroup(tagGROUPID group, unsigned index)
{
    m_pGroups->RestoreExistingGroup(group, index);
    m_pGroups->RefreshAllGroups();
    m_pDocument->GetNotifier()->PageGroupAdded(group, static_cast<int>(index));
    RefreshThumbnails();
}

void CGroupListController::GetGroupIDs(CAtlArray<tagGROUPID>& groups)
{
    m_pGroups->GetGroupIDs(groups);
}

void CGroupListController::SetGroupTitle(CAtlString title, tagGROUPID group)
{
    boost::shared_ptr<IGroupModel> model = m_pGroups->GetGroup(group);
    if (model == nullptr)
        return;
    // Read before SetTitle overwrites it; the event needs both titles. An unknown group sends no
    // event.
    const CAtlString former = model->GetTitle();
    model->SetTitle(title);
    // The event carries the title as given, before it was cut.
    m_pDocument->GetNotifier()->GroupRenamed(group, former, title);
}

void CGroupListController::RefreshThumbnails()
{
    m_pDocument->GetNotifier()->InvalidateThumbnail(PAGE_ID());
}
