#include "OvlTextModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlTextModel::ELEMENT_NAME("Text");
const char* const OvlTextModel::FONT_ATTR_NAME = "font";
const char* const OvlTextModel::SIZE_ATTR_NAME = "iSize";
const char* const OvlTextModel::COLOR_ATTR_NAME = "color";
const char* const OvlTextModel::BOLD_ATTR_NAME = "bBold";
const char* const OvlTextModel::ITALIC_ATTR_NAME = "bItalic";
const char* const OvlTextModel::UNDERLINE_ATTR_NAME = "bUnderline";
const CAtlString OvlTextModel::FONT_DEFAULT_VALUE(L"Tahoma");
const int OvlTextModel::SIZE_DEFAULT_VALUE = 12;
const CAtlString OvlTextModel::COLOR_DEFAULT_VALUE(L"#000000");

OvlTextModel::OvlTextModel()
    : m_font(L"Tahoma")
    , m_fontSize(SIZE_DEFAULT_VALUE)
    , m_color(L"#000000")
    , m_text()
    , m_bold(false)
    , m_underline(false)
    , m_italic(false)
{
}

OvlTextModel::~OvlTextModel() = default;

void OvlTextModel::SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    // The widget attributes again (same values, so each stays single), the
    // font attributes, then the text; the triggers are not written.
    OvlWidgetModel::SaveAttributesToXmlElement(element);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, FONT_ATTR_NAME, GetFont(),
                                                       FONT_DEFAULT_VALUE);
    if (GetFontSize() != SIZE_DEFAULT_VALUE)
        element->SetAttribute(SIZE_ATTR_NAME, GetFontSize());
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, COLOR_ATTR_NAME, GetColor(),
                                                       COLOR_DEFAULT_VALUE);
    element->LinkEndChild(new TiXmlText(GetText().GetString()));
}

void OvlTextModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok)
{
    using namespace TiXmlHelper;
    OvlWidgetModel::LoadAttributesFromXmlElement(element, ok);
    SetFont(
        LoadStringAttributeFromXmlElementWithDefault(element, FONT_ATTR_NAME, FONT_DEFAULT_VALUE));
    SetFontSize(
        LoadIntAttributeFromXmlElementWithDefault(element, SIZE_ATTR_NAME, SIZE_DEFAULT_VALUE));
    SetColor(LoadStringAttributeFromXmlElementWithDefault(element, COLOR_ATTR_NAME,
                                                          COLOR_DEFAULT_VALUE));
    const TiXmlNode* first = element ? element->FirstChild() : nullptr;
    if (first && first->ToText())
        SetText(CAtlStringA(first->Value()));
}

CAtlStringA OvlTextModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

CAtlStringA OvlTextModel::GetText() const
{
    return m_text;
}

void OvlTextModel::SetText(const CAtlStringA& text)
{
    m_text = text;
}

CAtlString OvlTextModel::GetFont() const
{
    return m_font;
}

void OvlTextModel::SetFont(const CAtlString& font)
{
    m_font = font;
}

int OvlTextModel::GetFontSize() const
{
    return m_fontSize;
}

void OvlTextModel::SetFontSize(int size)
{
    m_fontSize = size;
}

CAtlString OvlTextModel::GetColor() const
{
    return m_color;
}

void OvlTextModel::SetColor(const CAtlString& color)
{
    m_color = color;
}

bool OvlTextModel::IsBold() const
{
    return m_bold;
}

bool OvlTextModel::IsUnderline() const
{
    return m_underline;
}

bool OvlTextModel::IsItalic() const
{
    return m_italic;
}
