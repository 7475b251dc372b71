// The selection tool: draws nothing; a pointer without a tool uses one.
#pragma once

#include "DrawingTool.h"

class CSelectionTool : public CDrawingTool
{
public:
    CSelectionTool();

    // E_NOTIMPL for every number.
    HRESULT GetProperty(CAnnProp* property) const override;
    TOOL GetCurrentToolType() const override { return TOOL_SELECTION; }
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    // Nothing at all: the tool XML stays.
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(1, 1); }
    // The same as any tool of kind 0.
    bool IsSameTool(CDrawingTool* other) override;
    // "<no_tool />", stored as the tool XML.
    CAtlStringA CreateXmlForToolChanges() override;
};
