/*
 * Keeps a fill colour, a transparency and a brush as three separate settings and writes them
 * together as the tool's XML. Properties are put one at a time, and only a brush put combines two
 * of them, by giving the brush the current transparency. The tool makes no object itself, but it
 * can take colour and transparency from an existing one. Sameness rests on these two and leaves
 * the brush out.
 */
#include "FillTool.h"

#include "AnnotationGUIHelper.h"
#include "ComPtr.h"
#include "ITempFileManager.h"
#include "ScopedCNumericLocale.h"
#include "ShapeTool.h"
#include "createorvelxmlwriter.h"

using namespace ToolProperty;

namespace {

// A gradient from the colour into grey, as the fill menu offers it.
SDBrushConfigure GreyGradient(uint32_t solidArgb)
{
    // The passed colour goes into the solid brush only, which is not the active type here; both
    // gradient colours are fixed greys.
    SDBrushConfigure brush;
    brush.m_eBrushType = SDBrushTypeLinearGradient;
    brush.m_SolidBrush.m_Color = Color(solidArgb);
    brush.m_LinearGradientBrush.m_Color1 = Color(0xFFC0C0C0u);
    brush.m_LinearGradientBrush.m_Color2 = Color(0xFF808080u);
    return brush;
}

// 0xAARRGGBB to 0x00BBGGRR; the alpha is dropped.
COLORREF ColourRefOf(const Color& colour)
{
    // For example 0xFF102030 has red 0x10, green 0x20 and blue 0x30 and becomes 0x00302010.
    return static_cast<COLORREF>(colour.GetR()) | (static_cast<COLORREF>(colour.GetG()) << 8) |
           (static_cast<COLORREF>(colour.GetB()) << 16);
}

} // namespace

// Starts as light grey with 255 as transparency; the same grey is given to the brush in its ARGB
// form.
CFillTool::CFillTool(const CAtlStringA& xml)
    : m_fillColour(0x00C0C0C0u), m_transparency(255), m_brush(GreyGradient(0xFFC0C0C0u))
{
    m_toolXML = xml;
}

// The brush colour gets the full alpha 255 whatever the transparency is, which is kept only in its
// own field.
CFillTool::CFillTool(COLORREF colour, int transparency, const CAtlStringA& xml)
    : m_fillColour(colour), m_transparency(transparency),
      m_brush(GreyGradient(Color::FromCOLORREF(colour, 255).GetValue()))
{
    m_toolXML = xml;
}

// Copies the brush as given, with its own alpha; later changes to the caller's brush do not reach
// the tool.
CFillTool::CFillTool(COLORREF colour, int transparency, SDBrushConfigure& brush, const CAtlStringA& xml)
    : m_fillColour(colour), m_transparency(transparency), m_brush(brush)
{
    m_toolXML = xml;
}

HRESULT CFillTool::GetProperty(CAnnProp* property) const
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_FILLCOLOR:
        return GiveColor(property, m_fillColour);
    case PROPID_TRANSPARENCY:
        return GiveLong(property, m_transparency);
    case TOOLPROP_BRUSH:
        return GiveBrush(property, m_brush);
    case TOOLPROP_TEXTUREPATH: {
        // The path exists only while a texture is the active brush; for other types the number
        // counts as not held and the record stays as it was.
        if (m_brush.GetActiveBrushType() != SDBrushTypeTextureFill)
            return E_NOTIMPL;
        CStringProp* path = PropAs<CStringProp>(property);
        if (path == nullptr)
            return E_INVALIDARG;
        path->m_value = m_brush.m_TextureBrush.GetPathToTempFile().GetFilePathString();
        return S_OK;
    }
    default:
        return E_NOTIMPL;
    }
}

void CFillTool::PutProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case PROPID_FILLCOLOR:
        // Changes the plain fill colour only; the colours inside the brush stay.
        TakeColor(property, m_fillColour);
        break;
    case PROPID_TRANSPARENCY:
        TakeLong(property, m_transparency);
        break;
    case TOOLPROP_BRUSH:
        // A brush that is taken loses its own alpha to the tool's transparency: with 128 stored,
        // its alpha becomes 128. A transparency put later does not reach the brush until the next
        // brush put, so the order of the two matters.
        if (TakeBrush(property, m_brush))
            m_brush.m_Alpha = static_cast<unsigned char>(m_transparency);
        break;
    // The texture path also ends here: it can be read, but it changes only with the brush.
    default:
        break;
    }
}

CComPtr<IAnnotation4Base> CFillTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>&)
{
    return CComPtr<IAnnotation4Base>();
}

void CFillTool::UpdateFromPrototype(IAnnotation4Base* object)
{
    if (object != nullptr) {
        // An object that does not hold these numbers sets transparency 0 and no colour instead of
        // keeping the former values. The brush is not touched.
        m_transparency = ReadLong(object, PROPID_TRANSPARENCY, 0);
        m_fillColour = ReadColor(object, PROPID_FILLCOLOR, TOOL_NO_COLOR);
    }
    // Also called for a null object, which keeps the settings but empties the tool XML.
    CDrawingTool::UpdateFromPrototype(object);
}

bool CFillTool::IsSameTool(CDrawingTool* other)
{
    // A null tool, or one without these numbers, reads as no colour and transparency 0, so it
    // matches only a fill tool that holds just those values.
    return ReadColor(other, PROPID_FILLCOLOR, TOOL_NO_COLOR) == m_fillColour &&
           ReadLong(other, PROPID_TRANSPARENCY, 0) == m_transparency;
}

void CFillTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first, bool second)
{
    // There is no prototype to show, hence the null object.
    CAnnotationGUIHelper::DrawShapeMenuItem(context, nullptr, rect, CheckMode(second), SelectionMode(first));
}

CAtlStringA CFillTool::CreateXmlForToolChanges()
{
    CScopedCNumericLocale numbers;
    IORVELXMLWriter* raw = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    writer->startElement("fill_tool");
    // These three attributes are written for each brush type; the switch then adds those of the
    // active type to the same open element.
    writer->WriteColorAttribute("fill", m_fillColour);
    writer->WriteLongAttribute("opacity", m_transparency);
    writer->WriteLongAttribute("st_id", m_brush.m_nID);
    // Switched as an int, so that the separately cast BrushTypeTransparent can stand among the
    // other brush types.
    switch (static_cast<int>(m_brush.GetActiveBrushType())) {
    case SDBrushTypeSolidColor:
        writer->WriteTextAttribute("type", "eSDSolidBrush");
        // Taken from the brush, so it can differ from the fill attribute once the fill colour has
        // been put on its own.
        writer->WriteColorAttribute("solid_fill", ColourRefOf(m_brush.m_SolidBrush.m_Color));
        break;
    case SDBrushTypeTextureFill:
        writer->WriteTextAttribute("type", "eSDTextureBrush");
        // The path is used within this one statement, so a temporary string behind GetString still
        // lives during the call.
        writer->WriteTextAttribute("file_path",
                                   m_brush.m_TextureBrush.GetPathToTempFile().GetFilePathStringA_UTF8().GetString());
        break;
    case SDBrushTypeLinearGradient: {
        const SDLinearGradientBrushConfigure& gradient = m_brush.m_LinearGradientBrush;
        writer->WriteTextAttribute("type", "eSDLinearGradientBrush");
        // Our gradients always run across the whole area.
        writer->WriteFloatAttribute("offset1", 0.0f);
        writer->WriteFloatAttribute("offset2", 1.0f);
        writer->WriteLongAttribute("colors", gradient.m_nColors);
        // Brush colours are ARGB and are turned round to red-lowest order, the form in which the
        // fill colour is also written.
        writer->WriteColorAttribute("color1", ColourRefOf(gradient.m_Color1));
        writer->WriteColorAttribute("color2", ColourRefOf(gradient.m_Color2));
        writer->WriteLongAttribute("mode", static_cast<LONG>(gradient.m_Mode));
        break;
    }
    case SDBrushTypeHatchFill: {
        const SDHatchBrushConfigure& hatch = m_brush.m_HatchBrush;
        writer->WriteTextAttribute("type", "eSDHatchBrush");
        writer->WriteColorAttribute("st_hbbkcolor", ColourRefOf(hatch.m_BackColor));
        writer->WriteColorAttribute("st_hbfgcolor", ColourRefOf(hatch.m_ForeColor));
        writer->WriteLongAttribute("st_hbstyle", static_cast<LONG>(hatch.m_Style));
        // Hatches start at the area's corner.
        writer->WriteFloatAttribute("x", 0.0f);
        writer->WriteFloatAttribute("y", 0.0f);
        break;
    }
    case static_cast<int>(SDBrushConfigure::BrushTypeTransparent):
        writer->WriteTextAttribute("type", "eSDNoBrush");
        break;
    // A type not listed leaves the element without a type attribute, with only the three common
    // ones.
    default:
        break;
    }
    writer->endElement("fill_tool");
    // Fetched after the end tag, and stored so that GetToolXML and later copies see the same text.
    m_toolXML = writer->get_output();
    return m_toolXML;
}
