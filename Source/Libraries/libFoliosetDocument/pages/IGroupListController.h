// The user-level group operations, each announced through the document's
// notifier.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"

class IGroupListController
{
public:
    virtual ~IGroupListController() {}

    virtual tagGROUPID AddGroup(CAtlString title, unsigned index) = 0;
    // Refused for the only group and for the group of the only page.
    virtual void DeleteGroup(tagGROUPID group) = 0;
    virtual void MoveGroup(tagGROUPID group, unsigned index) = 0;
    virtual void RestoreExistingGroup(tagGROUPID group, unsigned index) = 0;
    virtual void GetGroupIDs(CAtlArray<tagGROUPID>& groups) = 0;
    virtual void SetGroupTitle(CAtlString title, tagGROUPID group) = 0;
};
