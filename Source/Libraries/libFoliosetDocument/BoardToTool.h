// Converts tool descriptions between the board service and the drawing
// tools: reads the pointer a tool XML names, makes a drawing tool from a
// tool XML, and makes a made tool a pointer's current tool. Virtual, so
// that the view's tests can put in their own conversion.
#pragma once

#include "AtlString.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>

class CDrawingTool;
class COBSDK2;
class IToolManager;

// A tool made from board-service XML.
struct CreatedToolInfo_t {
    boost::shared_ptr<CDrawingTool> tool;
    bool flag = false;
    CAtlStringA toolXml;
    bool secondFlag = false;
    // Keys the tool manager's per-pointer cache of drawing tools.
    CAtlString drawingToolXml;
    // -1 when the XML names none.
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
};

class CBoardToTool
{
public:
    // The facade may be null; the tool manager is the process-wide one
    // unless one is given.
    explicit CBoardToTool(COBSDK2* sdk, const boost::shared_ptr<IToolManager>& tools = {});
    virtual ~CBoardToTool();

    // Fills the info with the tool made from the XML; negative on failure.
    virtual long CreateToolFromXml(POINTER_ID pointer, const wchar_t* xml, CreatedToolInfo_t& info);
    // Replaces pointer when the XML names one (pointer_id="n").
    virtual void GetPointerIdFromXMLString(const wchar_t* xml, POINTER_ID& pointer);
    // Makes the created tool the pointer's current tool; 0x80004005 when
    // the info has no tool.
    virtual long SetToolToStream(POINTER_ID pointer, CreatedToolInfo_t& info, bool updateMenuIndex, bool flag,
                                 bool notify);

protected:
    IToolManager* Tools() const;

    COBSDK2* m_sdk;
    boost::shared_ptr<IToolManager> m_tools;
};
