// A tool remembered for a pointer and a colour: the board-tool converter
// keeps the last tools of pens and the tools selected on the board this way.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DrawingTool.h"

class CDrawingTempTool
{
public:
    CDrawingTempTool(const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer, unsigned long colour);

    void PutTempTool(const boost::shared_ptr<CDrawingTool>& tool, POINTER_ID pointer, unsigned long colour);
    // The tool when both pointer and colour are the stored ones; else none.
    boost::shared_ptr<CDrawingTool> GetTempTool(POINTER_ID pointer, unsigned long colour) const;
    boost::shared_ptr<CDrawingTool> GetTempToolByPointerID(POINTER_ID pointer) const;
    bool isTempToolForCurrentTool(POINTER_ID pointer, unsigned long colour) const;

    unsigned long GetToolColor() const { return m_colour; }
    void SetToolColor(unsigned long colour) { m_colour = colour; }
    POINTER_ID GetToolPointerID() const { return m_pointer; }

private:
    POINTER_ID m_pointer = -1;
    unsigned long m_colour;
    boost::shared_ptr<CDrawingTool> m_tool;
};
