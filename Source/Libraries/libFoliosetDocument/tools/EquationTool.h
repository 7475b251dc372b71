// The equation tool: asks for an equation object, of which this system
// makes none; it holds no settings and is never the same as another tool.
#pragma once

#include "DrawingTool.h"

class CEquationTool : public CDrawingTool
{
public:
    explicit CEquationTool(const CAtlStringA& xml);

    // E_FAIL for every number.
    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_EQUATION; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(85, 36); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CEquationTool> CreateCopy() const;
};
