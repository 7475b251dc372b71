// Turns tool changes from the board service into drawing tools: reads the
// pointer, input and metadata a tool XML names, makes the drawing tool it
// describes through the tool manager, and makes a made tool a pointer's
// current tool while keeping the tool manager's memory of board tools.
// The reading and installing operations are virtual so that the view's
// tests can put in their own conversion.
#pragma once

#include "AtlString.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>

class CDrawingTool;
class COBSDK2;
class CToolManager;
class TiXmlElement;

// The result of reading one board tool change.
struct CreatedToolInfo_t {
    // Empty when none was made.
    boost::shared_ptr<CDrawingTool> tool;
    // The change was made in the middle of a stroke.
    bool midStream = false;
    // The "source" of the first "tool_meta_data" element, when present.
    CAtlStringA source;
    bool hasSource = false;
    // The change text exactly as received.
    CAtlString toolXml;
    // -1 after reading: the XML named no pointer.
    POINTER_ID pointerId = -1;
    INPUT_ID inputId = -1;
};

class CBoardToTool
{
public:
    // The board client is kept, never called. The tool manager is the
    // process-wide one unless one is given.
    explicit CBoardToTool(COBSDK2* sdk, const boost::shared_ptr<CToolManager>& tools = {});
    virtual ~CBoardToTool();

    // 0x80070057 when the text does not parse (info untouched); 0 with no
    // tool for a closing marker.
    virtual long CreateToolFromXml(POINTER_ID pointer, const wchar_t* xml, CreatedToolInfo_t& info);
    // Each false when the text does not parse or names no such value.
    virtual bool GetPointerIdFromXMLString(const wchar_t* xml, POINTER_ID& id);
    bool GetInputIDFromXMLString(const wchar_t* xml, INPUT_ID& id);
    bool GetTextValueFromXMLString(const wchar_t* xml, CAtlStringA element, CAtlStringA attribute,
                                   CAtlStringA& value);

    // Makes the created tool the pointer's current tool; 0x80004005 when
    // the info has no tool. The second flag has no effect.
    virtual long SetToolToStream(POINTER_ID pointer, CreatedToolInfo_t& info, bool updateMenuIndex, bool,
                                 bool notify);
    long SetToolToStreamFromXML(POINTER_ID pointer, const wchar_t* xml);

    // Node operations: each looks at the given element and the elements
    // after it at the same level.
    static bool GetTextValueFromXML(TiXmlElement* first, CAtlStringA element, CAtlStringA attribute,
                                    CAtlStringA& value);
    static bool GetPointerIdFromXMLNode(TiXmlElement* first, POINTER_ID& id);
    // Whether the input type was recognised.
    static bool GetInputIDFromXMLNode(TiXmlElement* first, INPUT_ID& id);
    static bool IsClosingMarker(TiXmlElement* first);
    static bool IsMidStreamToolChangeTag(TiXmlElement* first);
    void CheckMetaDataTag(TiXmlElement* first);
    static bool IsRememberableTool(CAtlStringA name);

    // The two rules that turn an "opacity" into an alpha.
    static int TruncatingAlpha(float opacity);
    static int ClampedAlpha(float opacity);

    // Tool creators, one per kind of tool element.
    boost::shared_ptr<CDrawingTool> CreateNoToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreatePenToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreatePresentationToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateShapeRecognitionToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateCalligraphicToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateHilighterToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateEraserToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateLineToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateConnectorToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateCurvelineToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateShapeToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateRegularPolygonToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateIrregularPolygonToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateFancyPenToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateFillToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateTextToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateEquationToolFromXML(TiXmlElement* element);
    boost::shared_ptr<CDrawingTool> CreateShapeToolFromXMLString(const char* xml);
    boost::shared_ptr<CDrawingTool> CreateRegularPolygonToolFromXMLString(const char* xml);
    boost::shared_ptr<CDrawingTool> CreateIrregularPolygonToolFromXMLString(const char* xml);

protected:
    CToolManager* Tools() const;

private:
    boost::shared_ptr<CDrawingTool> CreateToolByName(TiXmlElement* element, const CAtlStringA& name,
                                                     const CAtlStringA& text);

    [[maybe_unused]] COBSDK2* m_sdk;
    boost::shared_ptr<CToolManager> m_tools;
    // While the finger's own tool stands in for a change: its texture's
    // picture is taken where it lies, a board's only from the tool resources.
    bool m_readingOwnTool = false;
};
