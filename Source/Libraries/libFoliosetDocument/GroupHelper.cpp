#include "GroupHelper.h"

#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "IPageListModel.h"

unsigned CGroupHelper::GetPageDisplayIndex(IFoliosetDocument* document, const tagGROUPID& group, const PAGE_ID& page)
{
    if (group.IsEmpty()) {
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
        boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
        return pages ? pages->GetNumberOfPages() : 0;
    }
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    boost::shared_ptr<IGroupModel> model = groups ? groups->GetGroup(group) : boost::shared_ptr<IGroupModel>();
    return model ? model->GetNumberOfPages() : 0;
}
