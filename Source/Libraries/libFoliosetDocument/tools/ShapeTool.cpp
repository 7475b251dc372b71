/*
 * Gives a tool its outline from tool XML and its look from line settings plus a fill brush. The
 * base class handles colour, width and transparency through the settings table, while dash style
 * and brush are picked out here before a call is passed on to it. CreateToolPrototype turns the
 * members into an object and UpdateFromPrototype reads them back from one. The brush helpers at
 * the end of the file decide when a brush handed in replaces the one held.
 */
#include "ShapeTool.h"

#include <cstring>
#include <tinyxml.h>

#include "AnnotationGUIHelper.h"
#include "BrushProperties.h"
#include "ITempFileManager.h"
#include "XMLHelper.h"
#include "brushhelper.h"

using namespace ToolProperty;

namespace {

// The line part of a shape; its dash style is held too but never compared.
const LineSetting kShapeLineSettings[] = {
    {PROPID_LINECOLOR, TOOL_NO_COLOR}, {PROPID_LINETHICKNESS, 0}, {PROPID_TRANSPARENCY, 0}};

} // namespace

// The kinds are compared first, because a brush configuration holds a part for each kind and only
// the active one counts: two solid fills with different leftover hatch parts are still the same. A
// kind without a case, such as the transparent one, has no part to compare and matches by kind
// alone.
bool CShapeTool::IsSameFill(const SDBrushConfigure& a, const SDBrushConfigure& b)
{
    if (a.GetActiveBrushType() != b.GetActiveBrushType())
        return false;
    switch (a.GetActiveBrushType()) {
    case SDBrushTypeSolidColor:
        return a.m_SolidBrush.IsSame(b.m_SolidBrush);
    case SDBrushTypeTextureFill:
        return a.m_TextureBrush.IsSame(b.m_TextureBrush);
    case SDBrushTypeLinearGradient:
        return a.m_LinearGradientBrush.IsSame(b.m_LinearGradientBrush);
    case SDBrushTypeHatchFill:
        return a.m_HatchBrush.IsSame(b.m_HatchBrush);
    default:
        return true;
    }
}

bool CShapeTool::IsSameFillSetting(const SDBrushConfigure& a, const SDBrushConfigure& b)
{
    return a.m_Alpha == b.m_Alpha && IsSameFill(a, b);
}

namespace {

// An attribute that is present but empty counts as missing, so path data written as d="" does not
// stop the comparison from falling back to the shape name.
bool HasValue(TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr && *value != '\0';
}

bool IsCircleOrEllipseName(TiXmlElement* element)
{
    const char* name = element->Attribute("shapename");
    return name != nullptr && (std::strcmp(name, "0") == 0 || std::strcmp(name, "2") == 0);
}

} // namespace

CShapeTool::CShapeTool(IAnnotation4Base* object)
    : CLineSettingsTool(ANNOTATION_SHAPE, kShapeLineSettings, std::size(kShapeLineSettings))
{
    // A null object leaves the line settings and the brush at their initial values; StorePrototype
    // comes last because it works from what was read here.
    UpdateFromPrototype(object);
    StorePrototype();
}

CShapeTool::CShapeTool(COLORREF lineColour, LONG width, const SDBrushConfigure& brush, LONG transparency,
                       const CAtlStringA& xml, eSDDashStyle dashStyle)
    : CLineSettingsTool(ANNOTATION_SHAPE, kShapeLineSettings, std::size(kShapeLineSettings)), m_brush(brush)
{
    m_colour = lineColour;
    m_width = width;
    m_transparency = transparency;
    m_dashStyle = dashStyle;
    m_toolXML = xml;
    StorePrototype();
}

CShapeTool::CShapeTool(COLORREF lineColour, int width, COLORREF fillColour, int transparency,
                       const CAtlStringA& xml, eSDDashStyle dashStyle)
    : CShapeTool(lineColour, width, BrushOfColour(fillColour), transparency, xml, dashStyle)
{
}

// The solid colour is made fully opaque (255), since the tool keeps its transparency in a member
// of its own. For example 0x0000FF gives a solid brush of that colour, and 0xFFFFFFFF gives a
// brush that paints nothing.
SDBrushConfigure CShapeTool::BrushOfColour(COLORREF fillColour)
{
    SDBrushConfigure brush;
    if (fillColour == 0xFFFFFFFFu) {
        brush.m_eBrushType = SDBrushConfigure::BrushTypeTransparent;
    } else {
        brush.m_eBrushType = SDBrushTypeSolidColor;
        brush.m_SolidBrush.m_Color = Color::FromCOLORREF(fillColour, 255);
    }
    return brush;
}

HRESULT CShapeTool::GetProperty(CAnnProp* property) const
{
    // Dash style and brush are answered here because the settings table passed to the base class
    // does not list them. A null property skips both tests and is left to the base class.
    if (property != nullptr && property->m_propertyID == TOOLPROP_DASHSTYLE)
        return GiveDashStyle(property, m_dashStyle);
    if (property != nullptr && property->m_propertyID == TOOLPROP_BRUSH)
        return GiveBrush(property, m_brush);
    return CLineSettingsTool::GetProperty(property);
}

void CShapeTool::PutProperty(const CAnnProp& property)
{
    if (property.m_propertyID == TOOLPROP_DASHSTYLE)
        TakeDashStyle(property, m_dashStyle);
    else if (property.m_propertyID == TOOLPROP_BRUSH)
        TakeBrush(property, m_brush);
    else
        CLineSettingsTool::PutProperty(property);
}

CComPtr<IAnnotation4Base> CShapeTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder)
{
    CComPtr<IAnnotation4Base> object = ObjectFromXML(m_toolXML, folder.get());
    // XML that yields no object ends the work here, before the tool's brush is touched.
    if (!object)
        return object;
    PutSettings(object);
    // The picture has to be moved before the brush is put on the object below; otherwise the
    // object would receive the brush with the picture's former place. Without a folder the picture
    // stays where it is.
    if (folder && m_brush.GetActiveBrushType() == SDBrushTypeTextureFill)
        SDBrushHelper::RelocateBrushImageResource(folder.get(), m_brush);
    m_brush.AttachTempFileManager(folder.get());
    object->PutProperty(CBrushProperties(TOOLPROP_BRUSH, m_brush));
    object->PutProperty(CDashStyleProp(TOOLPROP_DASHSTYLE, m_dashStyle));
    return object;
}

void CShapeTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    if (object != nullptr) {
        ReadSettings(object);
        CBrushProperties brush(TOOLPROP_BRUSH);
        object->GetProperty(&brush);
        m_brush = brush.m_value;
        // Dash style is read separately, as ReadSettings only knows the table's three settings.
        m_dashStyle = ReadDashStyle(object, TOOLPROP_DASHSTYLE, 5);
    }
    CDrawingTool::UpdateFromPrototype(object);
}

bool CShapeTool::IsSameTool(CDrawingTool* other)
{
    if (other == nullptr)
        return false;
    // The cheap comparisons of line and fill run first, so the XML is parsed only for tools that
    // agree in both.
    if (!HasSameSettings(other))
        return false;
    CBrushProperties brush(TOOLPROP_BRUSH);
    other->GetProperty(&brush);
    if (!IsSameFill(m_brush, brush.m_value))
        return false;
    const CAtlStringA theirs = other->GetToolXML();
    if (theirs.IsEmpty())
        return false;

    boost::shared_ptr<TiXmlDocument> own(new TiXmlDocument);
    boost::shared_ptr<TiXmlDocument> their(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(own, m_toolXML.GetString());
    TiXmlHelper::InitializeTiXmlDocumentFromText(their, theirs.GetString());
    TiXmlElement* a = own->FirstChildElement();
    TiXmlElement* b = their->FirstChildElement();
    // Top-level elements are compared in pairs, first with first, second with second. If either
    // one has path data, the data must agree; only when neither has any does the shape name "0" or
    // "2" come into play.
    for (; a != nullptr && b != nullptr; a = a->NextSiblingElement(), b = b->NextSiblingElement()) {
        if (HasValue(a, "d") || HasValue(b, "d")) {
            if (!HaveSameAttributeValue(a, b, "d"))
                return false;
        } else if (IsCircleOrEllipseName(b)) {
            if (!HaveSameAttributeValue(a, b, "shapename"))
                return false;
        }
    }
    return true;
}

void CShapeTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first, bool second)
{
    CAnnotationGUIHelper::DrawShapeMenuItem(context, m_prototype, rect, CheckMode(second), SelectionMode(first));
}

CAtlStringA CShapeTool::ReportWithToolType(const CAtlString& toolType)
{
    CAtlStringA report = StoreXmlFromPrototype();
    AddNewAttributeToXMLNode(report, "path", "tooltype", toolType);
    return report;
}

boost::shared_ptr<CShapeTool> CShapeTool::CreateCopy() const
{
    // The members are LONG and SDBrushConfigure, which selects the protected constructor and keeps
    // gradients, hatches and textures that a single fill colour could not carry. The result is a
    // plain CShapeTool even when called on a polygon tool.
    boost::shared_ptr<CShapeTool> copy(
        new CShapeTool(m_colour, m_width, m_brush, m_transparency, m_toolXML, m_dashStyle));
    CopyBaseTo(*copy);
    return copy;
}

namespace ToolProperty {

HRESULT GiveBrush(CAnnProp* property, const SDBrushConfigure& brush)
{
    CBrushProperties* record = PropAs<CBrushProperties>(property);
    if (record == nullptr)
        return E_INVALIDARG;
    record->m_value = brush;
    return S_OK;
}

// Three outcomes are possible for a matching record: different settings are copied with the
// record's identity, equal settings with another m_nID are copied and then given a new identity,
// and equal settings with the same m_nID change nothing. True only says that the record had the
// right class, not that the brush changed.
bool TakeBrush(const CAnnProp& property, SDBrushConfigure& brush)
{
    const CBrushProperties* record = PropAs<CBrushProperties>(property);
    if (record == nullptr)
        return false;
    if (!CShapeTool::IsSameFillSetting(brush, record->m_value)) {
        brush = record->m_value;
    } else if (brush.m_nID != record->m_value.m_nID) {
        brush = record->m_value;
        brush.ResetID();
    }
    return true;
}

} // namespace ToolProperty
