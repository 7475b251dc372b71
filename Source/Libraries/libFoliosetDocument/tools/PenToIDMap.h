// The colour of the pen that the board reported for each pointer.
#pragma once

#include "AtlContainers.h"
#include "ToolTypes.h"

class CPenToIDMap
{
public:
    void SetPenIDAndColorMap(POINTER_ID pointer, unsigned long colour);
    // 0xFFFFFFFE when the pointer has no entry.
    unsigned long GetPenColorByID(POINTER_ID pointer) const;
    // Two pointers without entries count as the same pen.
    bool IsTwoIDPointToSamePen(POINTER_ID first, POINTER_ID second) const;

private:
    CAtlMap<POINTER_ID, unsigned long> m_colours;
};
