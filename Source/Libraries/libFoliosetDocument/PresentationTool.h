// The presentation pen: pen ink (object type 2) that fades; its reports
// carry the "magicpen" mark. It has no menu entry of its own.
#pragma once

#include "DrawingTool.h"

class CPresentationTool : public CDrawingTool
{
public:
    explicit CPresentationTool(IAnnotation4Base* object);

    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_PRESENTATION; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(1, 1); }
    bool IsSameTool(CDrawingTool* other) override;
    CAtlStringA CreateXmlForToolChanges() override;

    CAtlStringA GetPresentationXML() const { return ObjectXML(m_prototype); }

private:
    COLORREF m_colour;
    LONG m_width;
    LONG m_fadeTime;
};
