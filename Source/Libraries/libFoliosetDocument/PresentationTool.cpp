/*
 * Keeps colour, width and fade time as plain members and converts them to and from pen objects.
 * UpdateFromPrototype reads them from an object, CreateToolPrototype writes them into a new one,
 * and GetProperty and PutProperty reach them one by one by property id. The change report is the
 * tool XML with one attribute added.
 */
#include "PresentationTool.h"

#include "AnnotationFactory.h"
#include "ITempFileManager.h"

using namespace ToolProperty;

CPresentationTool::CPresentationTool(IAnnotation4Base* object)
    : m_colour(TOOL_NO_COLOR), m_width(0), m_fadeTime(0)
{
    // Virtual calls in a constructor stop at this class, so its own version runs. With a null
    // object the initial values above remain.
    UpdateFromPrototype(object);
    StorePrototype();
}

HRESULT CPresentationTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_colour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    case TOOLPROP_FADETIME:
        return GiveLong(property, m_fadeTime);
    default:
        // Tells the caller that this tool lacks the property; PutProperty ignores the same ids
        // silently.
        return E_NOTIMPL;
    }
}

void CPresentationTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        TakeColor(property, m_colour);
        break;
    case PROPID_LINETHICKNESS:
        TakeLong(property, m_width);
        break;
    case TOOLPROP_FADETIME:
        TakeLong(property, m_fadeTime);
        break;
    default:
        break;
    }
}

CComPtr<IAnnotation4Base> CPresentationTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_PEN, folder.get());
    // Without an object there is nothing to fill, and the caller gets the null pointer.
    if (!object)
        return object;
    object->PutProperty(CColorProp(PROPID_LINECOLOR, m_colour));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    object->PutProperty(CLongProp(TOOLPROP_FADETIME, m_fadeTime));
    return object;
}

void CPresentationTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    if (object != nullptr) {
        m_colour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 0);
        m_fadeTime = ReadLong(object, TOOLPROP_FADETIME, 0);
    }
    // The base class gets the object even when it is null, after the members have been read.
    CDrawingTool::UpdateFromPrototype(object);
}

bool CPresentationTool::IsSameTool(CDrawingTool* other)
{
    // Reads the other tool by property, with the same fallbacks as UpdateFromPrototype, so both
    // sides treat a missing value alike.
    return ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) == m_colour &&
           ReadLong(other, PROPID_LINETHICKNESS, 0) == m_width &&
           ReadLong(other, TOOLPROP_FADETIME, 0) == m_fadeTime;
}

void CPresentationTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>&, CRect, bool, bool) {}

CAtlStringA CPresentationTool::CreateXmlForToolChanges()
{
    StoreXmlFromPrototype();
    // The mark is added after StoreXmlFromPrototype, to the XML held in m_toolXML.
    AddNewAttributeToXMLNode(m_toolXML, "polyline", "magicpen", CAtlString(L"1"));
    return m_toolXML;
}
