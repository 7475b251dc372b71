#include "ParseText.h"

#include "IWBAttributeText.h"
#include "MathUtilities.h"
#include "ParseIWBFile.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

COLORREF FromHex(const char* text)
{
    unsigned red = 0, green = 0, blue = 0;
    // Each part reads two digits; parts the text lacks stay 0.
    std::sscanf(text, "#%2x%2x%2x", &red, &green, &blue);
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The names of the format: the SVG colour keywords as Qt knows them, with
// the format's own differences.
const std::map<std::string, std::string>& ColourNames()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> names;
        for (const QString& name : QColor::colorNames()) {
            if (name == QLatin1String("transparent") || name == QLatin1String("lightgray") ||
                name.contains(QLatin1String("grey")))
                continue;
            names[name.toStdString()] = QColor(name).name().toStdString();
        }
        names["lightgrey"] = "#d3d3d3";
        names.erase("indianred");
        names.erase("indigo");
        names["indianred "] = "#cd5c5c";
        names["indigo "] = "#4b0082";
        names["feldspar"] = "#d19275";
        names["lightslateblue"] = "#8470ff";
        names["violetred"] = "#d02090";
        names["mediumpurple"] = "#9370d8";
        names["palevioletred"] = "#d87093";
        names["none"] = "#ffffffff";
        return names;
    }();
    return table;
}

} // namespace

COLORREF ColorRefFromString(const CAtlStringA& text)
{
    const std::string value(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (value == "none")
        return static_cast<COLORREF>(-1);
    std::string start = value.substr(0, 3);
    for (char& c : start)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (start == "rgb") {
        unsigned red = 0, green = 0, blue = 0;
        std::sscanf(value.c_str() + 3, "(%u,%u,%u)", &red, &green, &blue);
        return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
    }
    if (!value.empty() && value[0] == '#')
        return FromHex(value.c_str());
    std::string lower = value;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const auto found = ColourNames().find(lower);
    return FromHex(found != ColourNames().end() ? found->second.c_str() : "#cccccc");
}

using iwbtext::Is;
using iwbtext::Real;
using iwbtext::Utf8;

CParseText::CParseText(float scaleX, float scaleY, COLORREF colour, float rotation, PointF centre)
    : m_scaleX(scaleX), m_scaleY(scaleY), m_rotation(rotation), m_centre(centre), m_colour(colour),
      m_baseFont(new CFontInfo(CAtlString(L"Arial"), 0, 16, false, false, false, colour))
{
}

CParseText::~CParseText()
{
    // Runs left open by a broken element are freed as well.
    while (!m_runFonts.IsEmpty()) {
        CFontInfo* font = m_runFonts.RemoveHead();
        if (font != m_baseFont)
            delete font;
    }
    delete m_baseFont;
}

bool CParseText::ReadJustification(const CAtlStringA& name, const CAtlStringA& value)
{
    if (!Is(name, "text-align"))
        return false;
    if (Is(value, "center"))
        m_justification = LINEJUSTIFICATION_CENTER;
    else if (Is(value, "right") || Is(value, "end"))
        m_justification = LINEJUSTIFICATION_RIGHT;
    else if (Is(value, "left") || Is(value, "start"))
        m_justification = LINEJUSTIFICATION_LEFT;
    return true;
}

void CParseText::ParseText(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (ReadJustification(name, value))
            continue;
        if (Is(name, "x"))
            m_x = static_cast<float>(CMathUtilities::Round(Real(value) * m_scaleX));
        else if (Is(name, "y"))
            m_y = static_cast<float>(CMathUtilities::Round(Real(value) * m_scaleY));
        else if (Is(name, "width"))
            m_width = static_cast<float>(CMathUtilities::Round(Real(value) * m_scaleX));
        else if (Is(name, "height"))
            m_height = static_cast<float>(CMathUtilities::Round(Real(value) * m_scaleY));
        else if (Is(name, "fill"))
            m_colour = ColorRefFromString(value);
        else if (Is(name, "font-size"))
            m_fontSize = Real(value) * m_scaleY * 72 / 96;
        else if (Is(name, "font-family"))
            m_face = value;
        else if (Is(name, "font-weight"))
            m_bold = m_bold || Is(value, "bold");
        else if (Is(name, "font-style"))
            m_italic = m_italic || Is(value, "italic");
        else if (Is(name, "text-decoration"))
            m_underline = m_underline || Is(value, "underline");
        else if (Is(name, "id"))
            m_id = value;
        else if (Is(name, "transform")) {
            PointF shift;
            ParseTraslationInfo(value, shift, m_scaleX, m_scaleY);
            m_x += shift.X;
            m_y += shift.Y;
            ParseRotationInfo(value, m_rotation, m_centre, m_scaleX, m_scaleY);
        }
    }
    *m_baseFont = CFontInfo(CAtlString(Utf8(m_face)), 0, m_fontSize, m_bold, m_italic, m_underline, m_colour);
    m_runFonts.AddHead(m_baseFont);
}

void CParseText::CreateNewTSpan(CAtlArray<CAtlStringA>& names, CAtlArray<CAtlStringA>& values)
{
    CFontInfo* font = new CFontInfo(*GetFontInfo());
    for (size_t i = 0; i < names.GetCount() && i < values.GetCount(); ++i) {
        const CAtlStringA& name = names[i];
        const CAtlStringA& value = values[i];
        if (ReadJustification(name, value))
            continue;
        if (Is(name, "fill")) {
            font->m_crColor = ColorRefFromString(value);
        } else if (Is(name, "font-size")) {
            const float size = Real(value) * m_scaleY;
            font->m_fSize = std::fabs(size) < 1e9f ? static_cast<float>(static_cast<long>(size)) : 0.0f;
        } else if (Is(name, "font-family")) {
            font->m_strFace = CAtlString(Utf8(value));
        } else if (Is(name, "font-weight")) {
            font->m_bBold = font->m_bBold || Is(value, "bold");
        } else if (Is(name, "font-style")) {
            font->m_bItalic = font->m_bItalic || Is(value, "italic");
        } else if (Is(name, "text-decoration")) {
            if (Is(value, "underline"))
                font->m_bUnderline = true;
            else if (Is(value, "line-through"))
                font->m_bStrikeOut = true;
        }
    }
    m_runFonts.AddHead(font);
}

void CParseText::EndTSpan()
{
    if (m_runFonts.IsEmpty() || m_runFonts.GetHead() == m_baseFont)
        return;
    delete m_runFonts.RemoveHead();
}

CFontInfo* CParseText::GetFontInfo()
{
    return m_runFonts.IsEmpty() ? m_baseFont : m_runFonts.GetHead();
}
