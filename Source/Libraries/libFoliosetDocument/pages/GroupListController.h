// The user-level group operations on the document's group list, each
// announced through the document's notifier for the undo history.
#pragma once

#include <boost/shared_ptr.hpp>

#include "IGroupListController.h"

class IFoliosetDocument;
class IGroupListModel;

class CGroupListController : public IGroupListController
{
public:
    CGroupListController(IFoliosetDocument* document, const boost::shared_ptr<IGroupListModel>& groups);

    tagGROUPID AddGroup(CAtlString title, unsigned index) override;
    void DeleteGroup(tagGROUPID group) override;
    void MoveGroup(tagGROUPID group, unsigned index) override;
    void RestoreExistingGroup(tagGROUPID group, unsigned index) override;
    void GetGroupIDs(CAtlArray<tagGROUPID>& groups) override;
    void SetGroupTitle(CAtlString title, tagGROUPID group) override;

private:
    void RefreshThumbnails();

    IFoliosetDocument* m_pDocument;
    boost::shared_ptr<IGroupListModel> m_pGroups;
};
