// The measurement tool: a ruler (kind 0), protractor (1) or compass (2)
// placed on the page; other kinds make nothing. It holds no settings and is
// never the same as another tool.
#pragma once

#include "DrawingTool.h"

class CMeasurementTool : public CDrawingTool
{
public:
    CMeasurementTool(int kind, const CAtlStringA& xml);

    // E_FAIL for every number.
    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_MEASUREMENT; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    // The object is ignored; the tool XML is emptied.
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(85, 36); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    int GetMeasurementKind() const { return m_kind; }
    boost::shared_ptr<CMeasurementTool> CreateCopy() const;

private:
    int m_kind;
};
