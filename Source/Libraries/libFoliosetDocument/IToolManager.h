// The process-wide tool manager as its tool memory and tool sets see it:
// which pointer and input were heard from last, and how pointer
// reassignment maps a pointer back to its source.
#pragma once

#include <boost/shared_ptr.hpp>

#include "ToolTypes.h"
#include "WinTypes.h"

class CAnnProp;

class CDrawingTool;

class IToolManager
{
public:
    virtual ~IToolManager() {}

    // The pointer of the last pointer event received; -1 before any.
    virtual POINTER_ID GetLastReceivedPointerID() = 0;
    // The input of the last pointer event received; -1 before any.
    virtual INPUT_ID GetLastReceivedInputID() = 0;
    // When reassignment is on and some pointer was reassigned to this one,
    // replaces it by that source pointer; otherwise leaves it as it is.
    virtual void ReversePointerReassignment(POINTER_ID& pointer) = 0;
    // The input last reported for the pointer; a pointer without one
    // answers its low byte with the undefined input type.
    virtual INPUT_ID GetInputID(POINTER_ID pointer)
    {
        return static_cast<INPUT_ID>((static_cast<uint32_t>(pointer) & 0xFFu) | (4u << 8));
    }
    // Fills the property from the current tool of that kind for the last
    // input; 0x8000FFFF when there is no such tool.
    virtual HRESULT GetToolProperty(CAnnProp* /*property*/, TOOL /*kind*/) { return HRESULT(0x8000FFFF); }

    // The pointer and input behind the last mouse event; false when unknown.
    virtual bool GetLastMouseEventInfo(POINTER_ID& /*pointer*/, INPUT_ID& /*input*/) { return false; }
    virtual boost::shared_ptr<CDrawingTool> CreateSelectionTool() { return boost::shared_ptr<CDrawingTool>(); }
    virtual void PutToolForInput(const boost::shared_ptr<CDrawingTool>& /*tool*/, INPUT_ID /*input*/) {}
    virtual void SwitchMainTool(TOOL /*kind*/, POINTER_ID /*pointer*/, INPUT_ID /*input*/) {}
    // The kind of the last received pointer's tool.
    virtual TOOL GetCurrentTool() { return TOOL_SELECTION; }
};

// The one tool manager, published by the view that makes it; empty until
// then.
extern boost::shared_ptr<IToolManager> pGlobalToolManager;
