// The targets of one camera list; copies copy the targets.
#pragma once

#include "AtlContainers.h"
#include "OBSDKCameraTarget.h"

#include <memory>

class COBSDKCameraTargetList
{
public:
    COBSDKCameraTargetList();
    virtual ~COBSDKCameraTargetList();
    COBSDKCameraTargetList(const COBSDKCameraTargetList& other);
    COBSDKCameraTargetList& operator=(const COBSDKCameraTargetList& other);

    int GetCount() const;
    // Copies the target at the index and gives true for 0 to count - 1;
    // otherwise false, leaving the target as it was.
    bool GetAt(int index, COBSDKCameraTarget& target) const;
    void Add(COBSDKCameraTarget& target);

private:
    std::unique_ptr<CAtlArray<COBSDKCameraTarget>> m_targets;
};
