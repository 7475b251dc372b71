// The document's ordered list of page groups, with the all-pages aggregate
// that holds the pages of all groups in display order.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "DocumentTypes.h"

class IGroupModel;

class IGroupListModel
{
public:
    virtual ~IGroupListModel() {}

    // A new untitled group at the index (-1 or past the end appends).
    virtual tagGROUPID AddGroup(unsigned index) = 0;
    // Out of the order; the group is kept for restoring.
    virtual void DeleteGroup(tagGROUPID group) = 0;
    virtual void MoveGroup(tagGROUPID group, unsigned index) = 0;
    virtual void RestoreExistingGroup(tagGROUPID group, unsigned index) = 0;
    virtual void GetGroupIDs(CAtlArray<tagGROUPID>& groups) = 0;
    // Also a group out of the order; null for an unknown id.
    virtual boost::shared_ptr<IGroupModel> GetGroup(tagGROUPID group) = 0;
    // Empty past the end.
    virtual tagGROUPID GetGroupFromIndex(unsigned index) = 0;
    // Rebuilds the aggregate from the groups in order.
    virtual void RefreshAllGroups() = 0;
    virtual boost::shared_ptr<IGroupModel> GetAllGroups() = 0;
    // -1 when the group is not in the order.
    virtual unsigned GetGroupIndexFromID(tagGROUPID group) = 0;
    virtual unsigned GetGroupCount() = 0;
    // False, the group left as it was, when no group holds the page.
    virtual bool PageBelongtoGroup(PAGE_ID page, tagGROUPID& group) = 0;
};
