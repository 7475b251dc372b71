// The curved-line tool: curved lines (object type 36) in a colour, width,
// transparency, dash style and line ends.
#pragma once

#include "DrawingTool.h"

class CCurvelineTool : public CDrawingTool
{
public:
    explicit CCurvelineTool(IAnnotation4Base* object);
    CCurvelineTool(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle, eSDLineCap startCap,
                 eSDLineCap endCap);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_CURVELINE; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(100, 41); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CCurvelineTool> CreateCopy() const;

private:
    COLORREF m_colour;
    LONG m_width;
    LONG m_transparency;
    eSDDashStyle m_dashStyle;
    eSDLineCap m_startCap;
    eSDLineCap m_endCap;
};
