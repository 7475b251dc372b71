// Which pointers are down, as the whiteboard view records it for the mouse
// (pointer 0) and the board contacts. Entries are never removed: one per
// pointer ever seen.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ToolTypes.h"

struct COBDStatus {
    POINTER_ID pointer;
    bool down;
};

class CButtonsDownStatus
{
public:
    // The first entry of the pointer takes the flag; a new pointer is added.
    void SetButtonDownStatusByPointerID(POINTER_ID pointer, bool down);
    // The first entry of the pointer; null when it was never seen.
    boost::shared_ptr<COBDStatus> Find(POINTER_ID pointer) const;
    bool IsAnyPointerDown() const;

private:
    CAtlArray<boost::shared_ptr<COBDStatus>> m_entries;
};
