/*
 * Holds colour, width and dash style as members and moves them between pen objects and the tool.
 * Both constructors fill the members first and then call StorePrototype; later changes come
 * through PutProperty one at a time, or through UpdateFromPrototype all at once. The menu drawing
 * works from the stored prototype, not from the members.
 */
#include "ShapeRecognitionTool.h"

#include "AnnotationFactory.h"
#include "AnnotationGUIHelper.h"
#include "ITempFileManager.h"

using namespace ToolProperty;

CShapeRecognitionTool::CShapeRecognitionTool(IAnnotation4Base* object, boost::shared_ptr<SDImage> image,
                                             eSDDashStyle dashStyle)
    : m_colour(TOOL_NO_COLOR), m_width(0), m_image(image), m_dashStyle(static_cast<eSDDashStyle>(5))
{
    UpdateFromPrototype(object);
    // Must follow UpdateFromPrototype, which has just set the object's dash style, and precede
    // StorePrototype, so that the prototype is made with the given one.
    m_dashStyle = dashStyle;
    StorePrototype();
}

CShapeRecognitionTool::CShapeRecognitionTool(COLORREF colour, LONG width, eSDDashStyle dashStyle,
                                             boost::shared_ptr<SDImage> image)
    : m_colour(colour), m_width(width), m_image(image), m_dashStyle(dashStyle)
{
    // No object is read here, so the arguments are the only source of the settings.
    StorePrototype();
}

HRESULT CShapeRecognitionTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_LINECOLOR:
        return GiveColor(property, m_colour);
    case PROPID_LINETHICKNESS:
        return GiveLong(property, m_width);
    case TOOLPROP_DASHSTYLE:
        return GiveDashStyle(property, m_dashStyle);
    default:
        // An id outside the three settings is reported as not implemented, while PutProperty drops
        // it without a word.
        return E_NOTIMPL;
    }
}

void CShapeRecognitionTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_LINECOLOR:
        // Changes the member only; this method does not itself renew the stored prototype.
        TakeColor(property, m_colour);
        break;
    case PROPID_LINETHICKNESS:
        TakeLong(property, m_width);
        break;
    case TOOLPROP_DASHSTYLE:
        TakeDashStyle(property, m_dashStyle);
        break;
    default:
        break;
    }
}

CComPtr<IAnnotation4Base>
CShapeRecognitionTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    // An ordinary pen object is made, so what sets this tool apart is not in the prototype but in
    // the attribute added by CreateXmlForToolChanges.
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_PEN, folder.get());
    if (!object)
        return object;
    object->PutProperty(CColorProp(PROPID_LINECOLOR, m_colour));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    object->PutProperty(CDashStyleProp(TOOLPROP_DASHSTYLE, m_dashStyle));
    return object;
}

void CShapeRecognitionTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    // A null object leaves the settings as they are. Unlike in the constructor, the dash style
    // read here stays in force.
    if (object != nullptr) {
        m_colour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 0);
        m_dashStyle = ReadDashStyle(object, TOOLPROP_DASHSTYLE, 5);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CShapeRecognitionTool::IsSameTool(CDrawingTool* other)
{
    // The fallbacks match those of UpdateFromPrototype and must change together with them, or a
    // tool lacking a property would compare differently from one read from such an object.
    return ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) == m_colour &&
           ReadLong(other, PROPID_LINETHICKNESS, 0) == m_width &&
           ReadDashStyle(other, TOOLPROP_DASHSTYLE, 5) == m_dashStyle;
}

void CShapeRecognitionTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                                     bool second)
{
    // The second flag gives the check mark and the first the selection, the reverse of their order
    // in the call.
    CAnnotationGUIHelper::DrawPenMenuItem(context, m_prototype, m_image, rect, DMICHECK(CheckMode(second)),
                                          DMISEL(SelectionMode(first)));
}

CAtlStringA CShapeRecognitionTool::CreateXmlForToolChanges()
{
    StoreXmlFromPrototype();
    // Added after the XML has been stored from the prototype, so the mark goes on the current
    // m_toolXML, which is also what is returned.
    AddNewAttributeToXMLNode(m_toolXML, "polyline", "shaperecognition", CAtlString(L"1"));
    return m_toolXML;
}
