/*
 * Keeps a pen tool as three plain values (colour, width, transparency) beside the XML and
 * prototype object that carry its look. A pen starts either from an existing object, whose
 * properties are read into the fields, or from XML with the width and transparency handed in; both
 * constructors end by storing a prototype. Later property calls read and write the fields alone,
 * while drawing uses the stored prototype and comparison builds a fresh one from the XML.
 */
#include "FancyPenTool.h"

#include <tinyxml.h>

#include "AnnotationGUIHelper.h"
#include "ITempFileManager.h"
#include "XMLHelper.h"

using namespace ToolProperty;

CFancyPenTool::CFancyPenTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image)
    : m_colour(TOOL_NO_COLOR), m_width(3), m_transparency(0), m_image(image)
{
    // Runs before StorePrototype so that the fields are read first; with a null object the initial
    // values stand: no colour, width 3, transparency 0.
    UpdateFromPrototype(object);
    StorePrototype();
}

CFancyPenTool::CFancyPenTool(const CAtlStringA& xml, LONG width, LONG transparency,
                             boost::shared_ptr<SDImage> image)
    : m_colour(TOOL_NO_COLOR), m_width(width), m_transparency(transparency), m_image(image)
{
    m_toolXML = xml;
    StorePrototype();
}

HRESULT CFancyPenTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_colour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    case PROPID_TRANSPARENCY:
        return GiveLong(property, m_transparency);
    default:
        return E_NOTIMPL;
    }
}

// Unlike GetProperty, which answers E_NOTIMPL, an unknown property is ignored without a report.
// Neither the XML nor the prototype is touched here.
void CFancyPenTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        TakeColor(property, m_colour);
        break;
    case PROPID_LINETHICKNESS:
        TakeLong(property, m_width);
        break;
    case PROPID_TRANSPARENCY:
        TakeLong(property, m_transparency);
        break;
    default:
        break;
    }
}

CComPtr<IAnnotation4Base> CFancyPenTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = ObjectFromXML(m_toolXML, folder.get());
    // The tool's width overrides the one in the XML: XML saying 3 on a tool set to 8 gives an
    // object of width 8. The result is null when no object came from the XML.
    if (object)
        object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    return object;
}

void CFancyPenTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    if (object != nullptr) {
        m_colour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 3);
        m_transparency = ReadLong(object, PROPID_TRANSPARENCY, 0);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CFancyPenTool::IsSameTool(CDrawingTool* other)
{
    if (other == nullptr)
        return false;
    const CAtlStringA theirs = other->GetToolXML();
    if (theirs.IsEmpty())
        return false;
    const CAtlStringA mine = ObjectXML(CreateToolPrototype(boost::shared_ptr<ITempFileManager>()));

    boost::shared_ptr<TiXmlDocument> own(new TiXmlDocument);
    boost::shared_ptr<TiXmlDocument> their(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(own, mine.GetString());
    TiXmlHelper::InitializeTiXmlDocumentFromText(their, theirs.GetString());

    // Names that may differ between two pens of the same look, such as position, id and points;
    // comparing them would make nearly every pair unequal.
    static const wchar_t* const kExceptions[] = {L"transform", L"RotationPoint", L"points",
                                                 L"xml:id",    L"visible",       L"ellipse",
                                                 L"slscaler",  L"shapename",     L"st_id"};
    CAtlArray<CAtlString> exceptions;
    for (const wchar_t* name : kExceptions)
        exceptions.Add(CAtlString(name));
    return IsSameXmlElement(own->FirstChildElement(), their->FirstChildElement(), exceptions);
}

void CFancyPenTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                             bool second)
{
    // The two flags cross over: second sets the check state and first the selection state.
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, DMICHECK(CheckMode(second)),
                                          DMISEL(SelectionMode(first)));
}

CAtlStringA CFancyPenTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}

boost::shared_ptr<CFancyPenTool> CFancyPenTool::CreateCopy() const
{
    boost::shared_ptr<CFancyPenTool> copy(new CFancyPenTool(m_toolXML, m_width, m_transparency, m_image));
    // This constructor takes no colour, so the field is copied separately below.
    copy->m_colour = m_colour;
    CopyBaseTo(*copy);
    return copy;
}
