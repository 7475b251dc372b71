/*
 * Keeps a cell's font and fill together and moves them to and from the attributes of an XML
 * element. A solid fill is written inline as a colour and an id, while a texture, gradient or
 * hatch fill becomes a url(#alias) style whose definition SaveBrushToXML writes separately.
 * Loading tries the inline colour first, then looks the style's id up through SDBrushHelper, and
 * falls back to solid white. The id counter and the record of saved brushes in SDBrushHelper are
 * shared between cells, so an id must not come to stand for two different fills.
 */
#include "BasicCellProperty.h"

#include <cstdlib>

#include "brushhelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

const CFontInfo FSDEFAULTFON(L"Times New Roman", 0, 20.0f, false, false, false, 0);

namespace {

const uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Red goes into the low byte and alpha is dropped: R 0x12, G 0x34, B 0x56 give 0x00563412.
COLORREF ColorRefOf(const Color& colour)
{
    return COLORREF(colour.GetR()) | (COLORREF(colour.GetG()) << 8) | (COLORREF(colour.GetB()) << 16);
}

bool IsWhite(const Color& colour)
{
    // The mask leaves alpha out, so a translucent white still counts as white.
    return (colour.GetValue() & 0x00FFFFFFu) == 0x00FFFFFFu;
}

// Stored ids stay clear of the top of the range, so that later fresh ids
// cannot overflow the counter.
const LONG kLargestStoredFillId = 0x7FFF0000;

// "opacity" is a fraction of 255, truncated; unreadable values count as
// opaque and others are held to the byte.
unsigned char AlphaOfOpacity(float opacity)
{
    // NaN is the one value unequal to itself. It must be caught here, as it would fail both range
    // tests below and reach the integer conversion, which is undefined for it.
    if (opacity != opacity)
        return 255;
    const float alpha = opacity * 255.0f;
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 255.0f)
        return 255;
    // 0.5 gives 127.5 and so 127.
    return (unsigned char)(int(alpha));
}

bool IsPatternKind(eSDBrushType kind)
{
    return kind == SDBrushTypeTextureFill || kind == SDBrushTypeLinearGradient || kind == SDBrushTypeHatchFill;
}

} // namespace

CBasicCellProperty::CBasicCellProperty() : m_font(FSDEFAULTFON)
{
    m_fill.m_eBrushType = SDBrushTypeSolidColor;
    m_fill.m_SolidBrush.m_Color = Color(kOpaqueWhite);
    m_fill.m_Alpha = 255;
    m_fill.ResetID();
}

CBasicCellProperty::CBasicCellProperty(const CBasicCellProperty& other) : m_font(other.m_font), m_fill(other.m_fill)
{
    // Construction clears the set-mask whereas operator= keeps it, so the result of Clone starts
    // with no attribute marked as set.
    m_font.m_dwValidFields = 0;
}

CBasicCellProperty::CBasicCellProperty(const CFontInfo& font, const SDBrushConfigure& fill) : m_font(font), m_fill(fill)
{
    m_font.m_dwValidFields = 0;
}

CBasicCellProperty* CBasicCellProperty::Clone() const
{
    return new CBasicCellProperty(*this);
}

void CBasicCellProperty::SetFont(const CFontInfo& font)
{
    // The masks are joined before the assignment overwrites the old one: 0x1 and 0x4 leave 0x5.
    const DWORD mask = m_font.m_dwValidFields | font.m_dwValidFields;
    m_font = font;
    m_font.m_dwValidFields = mask;
}

void CBasicCellProperty::SetBkBrush(const SDBrushConfigure& fill)
{
    // QueryBrushProperty hands out the address of m_fill itself, so a caller can pass that same
    // object back in.
    if (&fill != &m_fill)
        m_fill = fill;
}

void CBasicCellProperty::QueryBrushProperty(const SDBrushConfigure** out) const
{
    // The pointer is to the member, so it must not outlive this object, and it shows later changes
    // to the fill.
    if (out != nullptr)
        *out = &m_fill;
}

void CBasicCellProperty::SetSolidFillBackground(unsigned long colour)
{
    // The old kind and colour have to be compared before they are overwritten below. Setting the
    // same solid colour again keeps the id.
    if (m_fill.m_eBrushType != SDBrushTypeSolidColor ||
        (ColorRefOf(m_fill.m_SolidBrush.m_Color) & 0x00FFFFFFu) != (colour & 0x00FFFFFFu))
        m_fill.ResetID();
    m_fill.m_eBrushType = SDBrushTypeSolidColor;
    m_fill.m_SolidBrush.m_Color = Color::FromCOLORREF(COLORREF(colour), m_fill.m_Alpha);
}

CBasicCellProperty& CBasicCellProperty::operator=(const CBasicCellProperty& other)
{
    m_font = other.m_font;
    m_fill = other.m_fill;
    return *this;
}

void CBasicCellProperty::Set(const CBasicCellProperty& other)
{
    m_font = other.m_font;
    bool sameSetting = false;
    // True means that the ids match. If the settings match too, nothing is copied; if not, the
    // fill is copied and renumbered. Fills with different ids are taken over with their id.
    if (m_fill.IsSameSettingWithID(other.m_fill, sameSetting)) {
        if (sameSetting)
            return;
        m_fill = other.m_fill;
        m_fill.ResetID();
        return;
    }
    m_fill = other.m_fill;
}

bool CBasicCellProperty::operator==(const CBasicCellProperty& other) const
{
    return m_font == other.m_font && m_fill == other.m_fill;
}

HRESULT CBasicCellProperty::SavePropertyToXML(IORVELXMLWriter* writer) const
{
    // False puts the background under "st_cellfill", because LoadFontFromXML reads "fill" as the
    // text colour.
    SaveBackroundFillToXML(writer, false);
    SaveFontToXML(writer);
    return S_OK;
}

HRESULT CBasicCellProperty::SaveBackroundFillToXML(IORVELXMLWriter* writer, bool plainSVG) const
{
    if (writer == nullptr)
        return S_OK;
    const eSDBrushType kind = m_fill.m_eBrushType;
    const char* colourName = plainSVG ? "fill" : "st_cellfill";
    if (IsPatternKind(kind)) {
        CAtlStringA style;
        style.Format("fill:url(#%s)", MakeUTF8StringFromUnicodeString(m_fill.GetAlias()).GetString());
        writer->WriteTextAttribute("style", style.GetString());
    } else if (kind == SDBrushTypeSolidColor || kind == SDBrushConfigure::BrushTypeTransparent) {
        const Color colour = m_fill.m_SolidBrush.m_Color;
        if (kind == SDBrushConfigure::BrushTypeTransparent || IsWhite(colour))
            writer->WriteTextAttribute(colourName, "none");
        else
            writer->WriteColorAttribute(colourName, ColorRefOf(colour));
        CAtlStringA id;
        id.Format("%u", unsigned(m_fill.m_nID));
        writer->WriteTextAttribute("st_id", id.GetString());
    }
    // Written for pattern fills too. Full opacity is left out, which LoadBrushFromXML reads back
    // as 255.
    if (m_fill.m_Alpha != 255)
        writer->WriteFloatAttribute("opacity", float(m_fill.m_Alpha) / 255.0f);
    return S_OK;
}

HRESULT CBasicCellProperty::SaveFontToXML(IORVELXMLWriter* writer) const
{
    WriteFontAttributes(writer, m_font);
    return S_OK;
}

HRESULT CBasicCellProperty::SaveBrushToXML(IORVELXMLWriter* writer)
{
    // Cells whose fills share an id share one definition: the first to be saved writes it and the
    // others return here.
    if (writer == nullptr || !IsPatternKind(m_fill.m_eBrushType) || SDBrushHelper::IsBrushSaved(m_fill.m_nID))
        return S_OK;
    m_fill.GenerateSVG(writer);
    SDBrushHelper::AddSavedBrush(m_fill.m_nID);
    return S_OK;
}

HRESULT CBasicCellProperty::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return S_OK;
    if (SUCCEEDED(LoadBrushFromXML(element)))
        LoadFontFromXML(element);
    return S_OK;
}

HRESULT CBasicCellProperty::LoadBrushFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return S_OK;
    DWORD colour = 0;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(element, "st_cellfill", &colour))) {
        m_fill.m_eBrushType = SDBrushTypeSolidColor;
        m_fill.m_SolidBrush.m_Color = colour == 0xFFFFFFFFu ? Color(kOpaqueWhite) : Color::FromCOLORREF(colour);
        LONG id = 0;
        // An id from 1 up to the limit is kept, and the counter is raised to it so that later ids
        // do not collide: with the counter at 5, a stored 9 moves it to 9. Otherwise the fill
        // takes a new id.
        if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "st_id", &id)) && id > 0 &&
            id <= kLargestStoredFillId) {
            m_fill.m_nID = int(id);
            if (SDBrushHelper::m_IDCounter < int(id))
                SDBrushHelper::m_IDCounter = int(id);
        } else {
            m_fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
        }
    } else {
        CAtlString style;
        CAtlString id;
        if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNodeW(element, "style", style)))
            id = SDBrushHelper::GetSVGFillStyleID(style);
        if (id.IsEmpty() || !SDBrushHelper::QueryBrush(id, m_fill)) {
            m_fill.m_eBrushType = SDBrushTypeSolidColor;
            m_fill.m_SolidBrush.m_Color = Color(kOpaqueWhite);
            m_fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
        }
    }
    // Opacity comes last because QueryBrush may have filled in m_fill, alpha included. Without the
    // attribute, alpha returns to 255 instead of keeping its earlier value.
    float opacity = 1.0f;
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "opacity", &opacity)))
        m_fill.m_Alpha = AlphaOfOpacity(opacity);
    else
        m_fill.m_Alpha = 255;
    return S_OK;
}

HRESULT CBasicCellProperty::LoadFontFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return S_OK;
    ReadFontAttributes(element, m_font);
    DWORD colour = 0;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(element, "fill", &colour)))
        m_font.m_crColor = colour;
    return S_OK;
}
