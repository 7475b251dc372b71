/*
 * Keeps group models apart from their order: m_Groups holds them by id string, and m_GroupOrder
 * lists the ids in use. Deleting and restoring touch only the order, so a group comes back with
 * its title, theme and whatever pages it still holds. The aggregate does not follow by itself;
 * callers run RefreshAllGroups after changing the order or a group's pages. Changes to the order,
 * a group or the aggregate all reach the document through Changed.
 */
#include "GroupListModel.h"

#include "IFoliosetDocument.h"

CGroupListModel::CGroupListModel(IFoliosetDocument* document)
    : m_pDocument(document), m_pAllGroups(new CGroupModel(tagGROUPID()))
{
    m_pAllGroups->TellChangesTo([this] { Changed(); });
}

CGroupListModel::~CGroupListModel()
{
    m_pAllGroups->TellChangesTo(nullptr);
    for (auto& group : m_Groups)
        group.second->TellChangesTo(nullptr);
}

void CGroupListModel::Changed()
{
    if (m_pDocument != nullptr)
        m_pDocument->LessonListingChanged();
}

tagGROUPID CGroupListModel::AddGroup(unsigned index)
{
    const tagGROUPID group = m_pDocument != nullptr ? m_pDocument->GetNextUniqueGroupID() : tagGROUPID();
    boost::shared_ptr<CGroupModel> made(new CGroupModel(group));
    made->TellChangesTo([this] { Changed(); });
    // Stored before RestoreExistingGroup, whose call to Changed tells the document, so the new
    // group can already be found by then.
    m_Groups[group.GetString()] = made;
    RestoreExistingGroup(group, index);
    return group;
}

// Takes the id out of the order and leaves the model in m_Groups, where RestoreExistingGroup
// relies on it. An id not in the order changes nothing and tells nobody.
void CGroupListModel::DeleteGroup(tagGROUPID group)
{
    const unsigned index = GetGroupIndexFromID(group);
    if (index == 0xFFFFFFFFu)
        return;
    m_GroupOrder.RemoveAt(index);
    Changed();
}

// The index counts places after the group has been taken out: moving A to 1 in A, B, C gives B, A,
// C.
void CGroupListModel::MoveGroup(tagGROUPID group, unsigned index)
{
    DeleteGroup(group);
    RestoreExistingGroup(group, index);
}

// An index at or past the end appends: with two groups, 5 lands at place 2. The id must not be in
// the order already, as nothing here looks for it.
void CGroupListModel::RestoreExistingGroup(tagGROUPID group, unsigned index)
{
    if (index >= m_GroupOrder.GetCount())
        m_GroupOrder.Add(group);
    else
        m_GroupOrder.InsertAt(index, group);
    Changed();
}

void CGroupListModel::GetGroupIDs(CAtlArray<tagGROUPID>& groups)
{
    groups.RemoveAll();
    for (size_t i = 0; i < m_GroupOrder.GetCount(); ++i)
        groups.Add(m_GroupOrder[i]);
}

// Finds deleted groups too, since they stay in m_Groups; an id never made gives null.
boost::shared_ptr<IGroupModel> CGroupListModel::GetGroup(tagGROUPID group)
{
    std::map<std::wstring, boost::shared_ptr<CGroupModel>>::const_iterator found = m_Groups.find(group.GetString());
    return found == m_Groups.end() ? boost::shared_ptr<IGroupModel>() : found->second;
}

tagGROUPID CGroupListModel::GetGroupFromIndex(unsigned index)
{
    return index < m_GroupOrder.GetCount() ? m_GroupOrder[index] : tagGROUPID();
}

// Clearing and each non-empty page list announce a change of their own, so three groups with pages
// can tell the document up to four times.
void CGroupListModel::RefreshAllGroups()
{
    m_pAllGroups->Clear();
    for (size_t i = 0; i < m_GroupOrder.GetCount(); ++i) {
        boost::shared_ptr<IGroupModel> group = GetGroup(m_GroupOrder[i]);
        if (group == nullptr)
            continue;
        CAtlArray<PAGE_ID> pages;
        group->GetPageIDs(pages);
        m_pAllGroups->AddPageList(pages);
    }
}

boost::shared_ptr<IGroupModel> CGroupListModel::GetAllGroups()
{
    return m_pAllGroups;
}

unsigned CGroupListModel::GetGroupIndexFromID(tagGROUPID group)
{
    for (size_t i = 0; i < m_GroupOrder.GetCount(); ++i) {
        if (m_GroupOrder[i] == group)
            return static_cast<unsigned>(i);
    }
    return 0xFFFFFFFFu;
}

unsigned CGroupListModel::GetGroupCount()
{
    return static_cast<unsigned>(m_GroupOrder.GetCount());
}

// Asks the groups in the order of their id strings, not in display order, and writes to group only
// when it returns true.
bool CGroupListModel::PageBelongtoGroup(PAGE_ID page, tagGROUPID& group)
{
    for (std::map<std::wstring, boost::shared_ptr<CGroupModel>>::const_iterator it = m_Groups.begin();
         it != m_Groups.end(); ++it) {
        CAtlArray<PAGE_ID> pages;
        it->second->GetPageIDs(pages);
        for (size_t i = pages.GetCount(); i-- > 0;) {
            if (pages[i] == page) {
                group = it->second->GetUniqueGroupID();
                return true;
            }
        }
    }
    return false;
}
