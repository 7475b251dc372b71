// The base of every drawing tool: how one pointer draws. A tool holds the
// settings of its kind, makes the prototype object from which each new
// stroke, line, shape or text is made, compares itself with other tools,
// paints its menu entry and writes the tool XML by which the board service
// learns of tool changes. Tools are shared through boost::shared_ptr.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationGUIHelper.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"
#include "ToolTypes.h"

class ITempFileManager;
class SDGraphicsContext;
class TiXmlElement;

class CDrawingTool;

// No tool at all; a pointer without one draws with a selection tool.
extern const boost::shared_ptr<CDrawingTool> NULL_DRAWING_TOOL;
extern const boost::shared_ptr<CDrawingTool> NO_TOOL;

// The colour values that mean "no colour".
const COLORREF TOOL_NO_COLOR = 0xFFFFFFFEu;
const COLORREF TOOL_NO_COLOR_ALT = 0xFFFFFFFFu;

// Property codes that tools speak beyond the common ones.
enum : PROPERTYID {
    TOOLPROP_LINESTART = 19,
    TOOLPROP_LINEEND = 20,
    TOOLPROP_DASHSTYLE = 21,
    TOOLPROP_FONT = 28,
    TOOLPROP_BRUSH = 81,
    TOOLPROP_TEXTUREPATH = 82,
    TOOLPROP_LANGUAGEDIRECTION = 122,
    TOOLPROP_FADETIME = 163,
    TOOLPROP_FADEENABLE = 168
};

class CDrawingTool
{
public:
    CDrawingTool();
    virtual ~CDrawingTool();
    CDrawingTool(const CDrawingTool&) = delete;
    CDrawingTool& operator=(const CDrawingTool&) = delete;

    virtual CAtlStringA GetName() const;
    virtual void SetName(const CAtlStringA& name);
    // S_OK for a number the tool holds; otherwise E_NOTIMPL with the record
    // left as it was.
    virtual HRESULT GetProperty(CAnnProp* property) const = 0;
    virtual TOOL GetCurrentToolType() const;
    // A new prototype bound to the working folder (which may be empty);
    // empty when no object can be made.
    virtual CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) = 0;
    // Takes the settings from the object; the tool XML becomes its XML.
    virtual void UpdateFromPrototype(IAnnotation4Base* object);
    // Stores a number the tool holds; others are ignored.
    virtual void PutProperty(const CAnnProp& property) = 0;
    // first: the entry is selected; second: the entry is checked.
    virtual void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                          bool second) = 0;
    virtual CSize GetMenuItemSize();
    virtual bool IsSameTool(CDrawingTool* other) = 0;
    virtual CAtlStringA GetToolXML();
    virtual CAtlStringA CreateXmlForToolChanges() = 0;

    // The stored prototype (empty for kinds without one).
    IAnnotation4Base* GetPrototype() const { return m_prototype.p; }

    // The element walk of the creative pen's sameness (see the source).
    static bool IsSameXmlElement(TiXmlElement* own, TiXmlElement* other,
                                 const CAtlArray<CAtlString>& exceptions);
    static bool HaveSameAttributeValue(TiXmlElement* own, TiXmlElement* other, const char* name);
    static bool isException(const CAtlString& name, const CAtlArray<CAtlString>& exceptions);
    // Sets the attribute on every top-level element of that name; the text
    // becomes the top-level elements only. False, text unchanged, when a name
    // or the value is empty; otherwise whether an element matched.
    static bool AddNewAttributeToXMLNode(CAtlStringA& xml, const CAtlStringA& elementName,
                                         const CAtlStringA& attributeName, const CAtlString& value);

    // The object's XML element in save mode 0, written in the C locale;
    // empty for a null object.
    static CAtlStringA ObjectXML(IAnnotation4Base* object);
    // The object of an XML text, read in the C locale; empty when the text
    // makes none.
    static CComPtr<IAnnotation4Base> ObjectFromXML(const CAtlStringA& xml, ITempFileManager* folder);

protected:
    // The check and selection modes of DrawItem's two flags.
    static DMICHECK CheckMode(bool second) { return second ? DMI_CHECKED : DMI_UNCHECKED; }
    static DMISEL SelectionMode(bool first) { return first ? DMI_SELECTED : DMI_UNSELECTED; }
    // Keeps a freshly built prototype without a working folder.
    void StorePrototype();
    // Builds a prototype, makes the tool XML its XML when one is made and
    // answers the tool XML.
    CAtlStringA StoreXmlFromPrototype();
    // Name, tool XML and prototype of a new copy of this tool.
    void CopyBaseTo(CDrawingTool& copy) const;

    CComPtr<IAnnotation4Base> m_prototype;
    CAtlStringA m_name;
    CAtlStringA m_toolXML;
};

// Reading settings of objects and tools: the record is filled with the probe
// first, which stays when the other side does not hold the number.
namespace ToolProperty {

template <class Source>
HRESULT Ask(Source* source, CAnnProp* record)
{
    return source == nullptr ? E_POINTER : source->GetProperty(record);
}

template <class Source>
COLORREF ReadColor(Source* source, PROPERTYID id, COLORREF probe)
{
    CColorProp record(id, probe);
    Ask(source, &record);
    return record.m_value;
}

template <class Source>
LONG ReadLong(Source* source, PROPERTYID id, LONG probe)
{
    CLongProp record(id, probe);
    Ask(source, &record);
    return record.m_value;
}

template <class Source>
bool ReadBool(Source* source, PROPERTYID id, bool probe)
{
    CBoolProp record(id, probe);
    Ask(source, &record);
    return record.m_value;
}

template <class Source>
eSDLineCap ReadLineCap(Source* source, PROPERTYID id, int probe)
{
    CLineCapProp record(id, static_cast<eSDLineCap>(probe));
    Ask(source, &record);
    return record.m_value;
}

template <class Source>
eSDDashStyle ReadDashStyle(Source* source, PROPERTYID id, int probe)
{
    CDashStyleProp record(id, static_cast<eSDDashStyle>(probe));
    Ask(source, &record);
    return record.m_value;
}

// Storing into a tool: the value of a record of the expected class.
bool TakeColor(const CAnnProp& property, COLORREF& value);
bool TakeLong(const CAnnProp& property, LONG& value);
bool TakeBool(const CAnnProp& property, bool& value);
bool TakeLineCap(const CAnnProp& property, eSDLineCap& value);
bool TakeDashStyle(const CAnnProp& property, eSDDashStyle& value);

// Answering from a tool: S_OK when the record is of the expected class.
HRESULT GiveColor(CAnnProp* property, COLORREF value);
HRESULT GiveLong(CAnnProp* property, LONG value);
HRESULT GiveBool(CAnnProp* property, bool value);
HRESULT GiveLineCap(CAnnProp* property, eSDLineCap value);
HRESULT GiveDashStyle(CAnnProp* property, eSDDashStyle value);

} // namespace ToolProperty
