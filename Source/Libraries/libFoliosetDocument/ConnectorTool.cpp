/*
 * Keeps the settings of a line tool as fields: colour, width, transparency, dash style and the
 * caps at both ends. UpdateFromPrototype fills them from an annotation object, and
 * CreateToolPrototype writes them into a new straight-line object. Each constructor ends with
 * StorePrototype, so the fields must be set by then. Adding a setting means touching the
 * constructors, both property switches, both prototype methods, the comparison and the copy.
 */
#include "ConnectorTool.h"

#include "AnnotationFactory.h"
#include "AnnotationGUIHelper.h"
#include "ITempFileManager.h"

using namespace ToolProperty;

// The initial values, including 5 for the dash style and 255 for the caps, are the same fallbacks
// that UpdateFromPrototype and IsSameTool use. They have to change together, or a tool made
// without an object would stop matching one whose properties are missing.
CConnectorTool::CConnectorTool(IAnnotation4Base* object)
    : m_colour(TOOL_NO_COLOR), m_width(0), m_transparency(1), m_dashStyle(static_cast<eSDDashStyle>(5)),
      m_startCap(static_cast<eSDLineCap>(255)), m_endCap(static_cast<eSDLineCap>(255))
{
    UpdateFromPrototype(object);
    StorePrototype();
}

CConnectorTool::CConnectorTool(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle,
                           eSDLineCap startCap, eSDLineCap endCap)
    : m_colour(colour), m_width(width), m_transparency(transparency), m_dashStyle(dashStyle),
      m_startCap(startCap), m_endCap(endCap)
{
    StorePrototype();
}

HRESULT CConnectorTool::GetProperty(CAnnProp* property) const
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
    case TOOLPROP_LINESTART:
        return GiveLineCap(property, m_startCap);
    case TOOLPROP_LINEEND:
        return GiveLineCap(property, m_endCap);
    case TOOLPROP_DASHSTYLE:
        return GiveDashStyle(property, m_dashStyle);
    default:
        // Callers can tell an unsupported property from a supported one by this result;
        // PutProperty gives no such sign.
        return E_NOTIMPL;
    }
}

void CConnectorTool::PutProperty(const CAnnProp& property)
{
    // Only the field changes here. The stored prototype, which DrawItem paints from, is not
    // touched by this method.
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
    case TOOLPROP_LINESTART:
        TakeLineCap(property, m_startCap);
        break;
    case TOOLPROP_LINEEND:
        TakeLineCap(property, m_endCap);
        break;
    case TOOLPROP_DASHSTYLE:
        TakeDashStyle(property, m_dashStyle);
        break;
    default:
        break;
    }
}

CComPtr<IAnnotation4Base> CConnectorTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = CreateAnnotationObject(ANNOTATION_STRAIGHTLINE, folder.get());
    // Without an object from the factory there is nothing to fill, and the null pointer goes back
    // to the caller.
    if (!object)
        return object;
    object->PutProperty(CColorProp(PROPID_LINECOLOR, m_colour));
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, m_width));
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, m_transparency));
    object->PutProperty(CDashStyleProp(TOOLPROP_DASHSTYLE, m_dashStyle));
    object->PutProperty(CLineCapProp(TOOLPROP_LINEEND, m_endCap));
    object->PutProperty(CLineCapProp(TOOLPROP_LINESTART, m_startCap));
    return object;
}

void CConnectorTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    // A null object keeps the current settings but is still passed on to the base class. For any
    // other object, each property it lacks falls back to its default instead of keeping the old
    // value.
    if (object != nullptr) {
        m_colour = ReadColor(object, PROPID_LINECOLOR, TOOL_NO_COLOR);
        m_width = ReadLong(object, PROPID_LINETHICKNESS, 0);
        m_transparency = ReadLong(object, PROPID_TRANSPARENCY, 1);
        m_dashStyle = ReadDashStyle(object, TOOLPROP_DASHSTYLE, 5);
        m_endCap = ReadLineCap(object, TOOLPROP_LINEEND, 255);
        m_startCap = ReadLineCap(object, TOOLPROP_LINESTART, 255);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CConnectorTool::IsSameTool(CDrawingTool* other)
{
    // Two tools are the same when all six settings agree. A property the other tool lacks reads as
    // the fallback, so a missing width equals a width of 0 here.
    return ReadColor(other, PROPID_LINECOLOR, TOOL_NO_COLOR) == m_colour &&
           ReadLong(other, PROPID_LINETHICKNESS, 0) == m_width &&
           ReadLong(other, PROPID_TRANSPARENCY, 1) == m_transparency &&
           ReadDashStyle(other, TOOLPROP_DASHSTYLE, 5) == m_dashStyle &&
           ReadLineCap(other, TOOLPROP_LINEEND, 255) == m_endCap &&
           ReadLineCap(other, TOOLPROP_LINESTART, 255) == m_startCap;
}

void CConnectorTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                            bool second)
{
    // The second flag gives the check mode and the first the selection mode, in the order the
    // helper expects.
    CAnnotationGUIHelper::DrawStraightLineMenuItem(context, m_prototype, rect, DMICHECK(CheckMode(second)),
                                  DMISEL(SelectionMode(first)));
}

boost::shared_ptr<CConnectorTool> CConnectorTool::CreateCopy() const
{
    boost::shared_ptr<CConnectorTool> copy(
        new CConnectorTool(m_colour, m_width, m_transparency, m_dashStyle, m_startCap, m_endCap));
    // The constructor passes on the six settings only; state held by the base class needs this
    // separate step.
    CopyBaseTo(*copy);
    return copy;
}

CAtlStringA CConnectorTool::CreateXmlForToolChanges()
{
    return StoreXmlFromPrototype();
}
