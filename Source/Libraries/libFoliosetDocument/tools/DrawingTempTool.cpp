/*
 * Keeps one tool under a pointer and a colour and hands it back only for a matching key; a miss
 * answers the empty NULL_DRAWING_TOOL.
 */
#include "DrawingTempTool.h"

CDrawingTempTool::CDrawingTempTool(const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer,
                                   unsigned long colour)
    : m_pointer(pointer), m_colour(colour), m_tool(tool)
{
}

void CDrawingTempTool::PutTempTool(const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer,
                                   unsigned long colour)
{
    // Tool and key change together; a single entry is held, so the former tool is dropped.
    m_tool = tool;
    m_pointer = pointer;
    m_colour = colour;
}

boost::shared_ptr<CDrawingTool> CDrawingTempTool::GetTempTool(POINTER_ID pointer, unsigned long colour) const
{
    return isTempToolForCurrentTool(pointer, colour) ? m_tool : NULL_DRAWING_TOOL;
}

boost::shared_ptr<CDrawingTool> CDrawingTempTool::GetTempToolByPointerID(POINTER_ID pointer) const
{
    // The colour plays no part here, so SetToolColor does not affect this lookup.
    return pointer == m_pointer ? m_tool : NULL_DRAWING_TOOL;
}

bool CDrawingTempTool::isTempToolForCurrentTool(POINTER_ID pointer, unsigned long colour) const
{
    return pointer == m_pointer && colour == m_colour;
}
