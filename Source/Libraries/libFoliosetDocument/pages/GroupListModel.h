// The document's page groups: every group ever made, the live ones in
// order, and the all-pages aggregate rebuilt from them.
#pragma once

#include <map>
#include <string>

#include "GroupModel.h"
#include "IGroupListModel.h"

class IFoliosetDocument;

class CGroupListModel : public IGroupListModel
{
public:
    explicit CGroupListModel(IFoliosetDocument* document);
    // A group held on elsewhere no longer tells this list.
    ~CGroupListModel() override;

    CGroupListModel(const CGroupListModel&) = delete;
    CGroupListModel& operator=(const CGroupListModel&) = delete;

    tagGROUPID AddGroup(unsigned index) override;
    void DeleteGroup(tagGROUPID group) override;
    void MoveGroup(tagGROUPID group, unsigned index) override;
    void RestoreExistingGroup(tagGROUPID group, unsigned index) override;
    void GetGroupIDs(CAtlArray<tagGROUPID>& groups) override;
    boost::shared_ptr<IGroupModel> GetGroup(tagGROUPID group) override;
    tagGROUPID GetGroupFromIndex(unsigned index) override;
    void RefreshAllGroups() override;
    boost::shared_ptr<IGroupModel> GetAllGroups() override;
    unsigned GetGroupIndexFromID(tagGROUPID group) override;
    unsigned GetGroupCount() override;
    bool PageBelongtoGroup(PAGE_ID page, tagGROUPID& group) override;

private:
    // What the manifest lists changed: the document hears it.
    void Changed();

    std::map<std::wstring, boost::shared_ptr<CGroupModel>> m_Groups;
    CAtlArray<tagGROUPID> m_GroupOrder;
    IFoliosetDocument* m_pDocument;
    boost::shared_ptr<CGroupModel> m_pAllGroups;
};
