/*
 * Holds a line format and converts it to and from SVG stroke attributes. The line-end kind is what
 * counts: CheckLineCap derives both cap objects from it after each change, so comparing and saving
 * need only the kind. On loading, a failed read leaves the member as it was, except that a missing
 * marker clears the line end.
 */
#include "BasicLineProperty.h"

#include <tinyxml.h>

#include "SDCustomLineCap.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

CBasicLineProperty::CBasicLineProperty()
    : m_lineThickness(3), m_dashStyle(SDDashStyleSolid), m_lineCap(SDLineCapNoAnchor), m_color(0)
{
}

CBasicLineProperty::CBasicLineProperty(const CBasicLineProperty& other)
    : m_lineThickness(other.m_lineThickness), m_dashStyle(other.m_dashStyle), m_lineCap(other.m_lineCap),
      m_color(other.m_color)
{
    // The initialiser list leaves both cap pointers empty, so they are built here.
    CheckLineCap();
}

CBasicLineProperty& CBasicLineProperty::operator=(const CBasicLineProperty& other)
{
    m_lineThickness = other.m_lineThickness;
    m_dashStyle = other.m_dashStyle;
    m_lineCap = other.m_lineCap;
    m_color = other.m_color;
    CheckLineCap();
    return *this;
}

void CBasicLineProperty::SetLineCap(eSDLineCap cap)
{
    m_lineCap = cap;
    CheckLineCap();
}

void CBasicLineProperty::CheckLineCap()
{
    // Only this object's hold on the old caps is dropped; a caller that copied the shared pointer
    // keeps its cap alive.
    m_startCap.reset(CreateLineCap(m_lineCap));
    m_endCap.reset(CreateLineCap(m_lineCap));
}

bool CBasicLineProperty::operator==(const CBasicLineProperty& other) const
{
    return m_lineThickness == other.m_lineThickness && m_dashStyle == other.m_dashStyle &&
           m_lineCap == other.m_lineCap && m_color == other.m_color;
}

HRESULT CBasicLineProperty::SavePropertyToXML(IORVELXMLWriter* writer) const
{
    if (writer == nullptr)
        return S_OK;
    writer->WriteColorAttribute("stroke", m_color);
    writer->WriteLongAttribute("stroke-width", m_lineThickness);
    // Follows from the dash style, not from the line-end kind, and is not read back by
    // LoadFromXML.
    writer->WriteTextAttribute("stroke-linecap", m_dashStyle != SDDashStyleSolid ? "round" : "butt");
    if (m_lineCap != SDLineCapNoAnchor) {
        // One marker is enough, since a single kind serves both ends and loading looks at
        // "marker-start" alone.
        CAtlStringA marker;
        CXMLAnnotationHelper::WriteMarkerAttribute(writer, "marker-start", m_lineCap, marker);
    }
    if (m_dashStyle != SDDashStyleSolid)
        CXMLAnnotationHelper::WriteDashStyleAttribute(writer, "stroke-dasharray", m_dashStyle, m_lineThickness);
    return S_OK;
}

HRESULT CBasicLineProperty::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return S_OK;
    LONG width = m_lineThickness;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "stroke-width", &width)))
        m_lineThickness = int32_t(width);
    DWORD colour = m_color;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(element, "stroke", &colour)))
        m_color = uint32_t(colour);
    // A missing marker means no line end, matching what saving leaves out. A marker that is
    // present but unreadable keeps the current kind.
    if (element->Attribute("marker-start") == nullptr) {
        m_lineCap = SDLineCapNoAnchor;
    } else {
        eSDLineCap cap = m_lineCap;
        if (SUCCEEDED(CXMLAnnotationHelper::GetLineCapFromNode(element, "marker-start", &cap)))
            m_lineCap = cap;
    }
    // Must follow the choice of kind above, or the caps would still belong to the old one.
    CheckLineCap();
    eSDDashStyle dash = m_dashStyle;
    if (SUCCEEDED(CXMLAnnotationHelper::GetDashStyleAttributeFromElement(element, "stroke-dasharray", &dash)))
        m_dashStyle = dash;
    return S_OK;
}
