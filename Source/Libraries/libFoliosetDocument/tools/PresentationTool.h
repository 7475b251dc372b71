// The presentation pen: pen ink (object type 2) that fades; its reports
// carry the "magicpen" mark. It has no menu entry of its own.
#pragma once

#include "LineSettingsTool.h"

class CPresentationTool : public CLineSettingsTool
{
public:
    explicit CPresentationTool(IAnnotation4Base* object);
    CPresentationTool(COLORREF colour, LONG width, LONG fadeTime);

    TOOL GetCurrentToolType() const override { return TOOL_PRESENTATION; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    CSize GetMenuItemSize() override { return CSize(1, 1); }
    CAtlStringA CreateXmlForToolChanges() override;

    CAtlStringA GetPresentationXML() const { return ObjectXML(m_prototype); }
};
