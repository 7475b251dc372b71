// A line of text with its font, size and colour. The text is the element's
// text node; the font attributes travel in the children step together with
// the widget attributes, and the style flags are never stored.
#pragma once

#include "OvlWidgetModel.h"

class OvlTextModel : public OvlWidgetModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const FONT_ATTR_NAME;
    static const char* const SIZE_ATTR_NAME;
    static const char* const COLOR_ATTR_NAME;
    static const char* const BOLD_ATTR_NAME;
    static const char* const ITALIC_ATTR_NAME;
    static const char* const UNDERLINE_ATTR_NAME;
    static const CAtlString FONT_DEFAULT_VALUE;
    static const int SIZE_DEFAULT_VALUE;
    static const CAtlString COLOR_DEFAULT_VALUE;

    OvlTextModel();
    ~OvlTextModel() override;

    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    // UTF-8.
    CAtlStringA GetText() const;
    void SetText(const CAtlStringA& text);
    CAtlString GetFont() const;
    void SetFont(const CAtlString& font);
    int GetFontSize() const;
    void SetFontSize(int size);
    CAtlString GetColor() const;
    void SetColor(const CAtlString& color);
    bool IsBold() const;
    bool IsUnderline() const;
    bool IsItalic() const;

private:
    CAtlString m_font;
    int m_fontSize;
    CAtlString m_color;
    CAtlStringA m_text;
    bool m_bold;
    bool m_underline;
    bool m_italic;
};
