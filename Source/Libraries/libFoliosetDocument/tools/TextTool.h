// The text tool: text objects (type 1) in a font and transparency.
#pragma once

#include "DrawingTool.h"
#include "TextSpans.h"

class CTextTool : public CDrawingTool
{
public:
    explicit CTextTool(IAnnotation4Base* object);
    // No prototype is built.
    CTextTool(const CFontInfo& font, int transparency, const CAtlStringA& xml);

    // 1 (the font's colour), 4 and 28.
    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_TEXT; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(251, 55); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CTextTool> CreateCopy() const;
    const CFontInfo& GetFont() const { return m_font; }

    // Every field that decides how text looks; a size that is not a number
    // never matches.
    static bool IsSameFont(const CFontInfo& a, const CFontInfo& b);

private:
    CFontInfo m_font;
    LONG m_transparency;
};
