// The straight-line tool: straight lines (object type 4) in a colour, width,
// transparency, dash style and line ends.
#pragma once

#include "LineSettingsTool.h"

class CConnectorTool : public CLineSettingsTool
{
public:
    explicit CConnectorTool(IAnnotation4Base* object);
    CConnectorTool(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle, eSDLineCap startCap,
                   eSDLineCap endCap);

    TOOL GetCurrentToolType() const override { return TOOL_STRAIGHTLINE; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;

    boost::shared_ptr<CConnectorTool> CreateCopy() const;
};
