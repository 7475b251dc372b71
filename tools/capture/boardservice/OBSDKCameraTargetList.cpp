/*
 * Keeps the targets in a heap array that both constructors allocate and nothing ever releases
 * early, so the other methods use m_targets without a null check. Copying fills the list's own
 * array instead of sharing the other's.
 */
#include "OBSDKCameraTargetList.h"

COBSDKCameraTargetList::COBSDKCameraTargetList() : m_targets(new CAtlArray<COBSDKCameraTarget>)
{
}

COBSDKCameraTargetList::~COBSDKCameraTargetList() = default;

COBSDKCameraTargetList::COBSDKCameraTargetList(const COBSDKCameraTargetList& other)
    : m_targets(new CAtlArray<COBSDKCameraTarget>)
{
    m_targets->Copy(*other.m_targets);
}

COBSDKCameraTargetList& COBSDKCameraTargetList::operator=(const COBSDKCameraTargetList& other)
{
    // Copying an array onto itself is avoided.
    if (this != &other)
        m_targets->Copy(*other.m_targets);
    return *this;
}

int COBSDKCameraTargetList::GetCount() const
{
    return static_cast<int>(m_targets->GetCount());
}

bool COBSDKCameraTargetList::GetAt(int index, COBSDKCameraTarget& target) const
{
    if (index < 0 || index >= GetCount())
        return false;
    target = (*m_targets)[static_cast<size_t>(index)];
    return true;
}

void COBSDKCameraTargetList::Add(COBSDKCameraTarget& target)
{
    m_targets->Add(target);
}
