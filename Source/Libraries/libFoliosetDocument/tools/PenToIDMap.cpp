#include "PenToIDMap.h"

#include "DrawingTool.h"

void CPenToIDMap::SetPenIDAndColorMap(POINTER_ID pointer, unsigned long colour)
{
    m_colours.SetAt(pointer, colour);
}

unsigned long CPenToIDMap::GetPenColorByID(POINTER_ID pointer) const
{
    unsigned long colour = TOOL_NO_COLOR;
    return m_colours.Lookup(pointer, colour) ? colour : static_cast<unsigned long>(TOOL_NO_COLOR);
}

bool CPenToIDMap::IsTwoIDPointToSamePen(POINTER_ID first, POINTER_ID second) const
{
    return GetPenColorByID(first) == GetPenColorByID(second);
}
