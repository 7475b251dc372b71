// The fill tool: pours a fill colour or fill brush into the object clicked;
// it makes no object of its own.
#pragma once

#include "DrawingTool.h"
#include "brushconfig.h"

class CFillTool : public CDrawingTool
{
public:
    // Light grey fading into grey, opaque.
    explicit CFillTool(const CAtlStringA& xml);
    CFillTool(COLORREF colour, int transparency, const CAtlStringA& xml);
    CFillTool(COLORREF colour, int transparency, SDBrushConfigure& brush, const CAtlStringA& xml);

    // 2, 4 and 81; 82 (the texture picture's path) only for a texture fill.
    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_FILL; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(85, 36); }
    bool IsSameTool(CDrawingTool* other) override;
    // A "fill_tool" element describing the colour, opacity and brush.
    CAtlStringA CreateXmlForToolChanges() override;

    CAtlStringA GetShapeXML() const { return ObjectXML(m_prototype); }
    const SDBrushConfigure& GetBrush() const { return m_brush; }

private:
    COLORREF m_fillColour;
    LONG m_transparency;
    SDBrushConfigure m_brush;
};
