/*
 * Keeps a down flag for each pointer in an array searched from the front.
 */
#include "ButtonsDownStatus.h"

void CButtonsDownStatus::SetButtonDownStatusByPointerID(POINTER_ID pointer, bool down)
{
    boost::shared_ptr<COBDStatus> entry = Find(pointer);
    if (entry) {
        entry->down = down;
        return;
    }
    // Find came first, so a pointer gets one entry; an unseen pointer may also start as up.
    m_entries.Add(boost::shared_ptr<COBDStatus>(new COBDStatus{pointer, down}));
}

boost::shared_ptr<COBDStatus> CButtonsDownStatus::Find(POINTER_ID pointer) const
{
    for (size_t i = 0; i < m_entries.GetCount(); ++i) {
        if (m_entries[i]->pointer == pointer)
            return m_entries[i];
    }
    return {};
}

bool CButtonsDownStatus::IsAnyPointerDown() const
{
    for (size_t i = 0; i < m_entries.GetCount(); ++i) {
        // Released pointers keep their entries, so the flag decides, not the count.
        if (m_entries[i]->down)
            return true;
    }
    return false;
}
