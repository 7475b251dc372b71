// The curved-line tool: curved lines (object type 36) in a colour, width,
// transparency, dash style and line ends.
#pragma once

#include "LineSettingsTool.h"

class CCurvelineTool : public CLineSettingsTool
{
public:
    explicit CCurvelineTool(IAnnotation4Base* object);
    CCurvelineTool(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle, eSDLineCap startCap,
                   eSDLineCap endCap);

    TOOL GetCurrentToolType() const override { return TOOL_CURVELINE; }
    void DrawItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool first,
                  bool second) override;
    // The prototype's XML; unlike the other kinds the tool XML stays as it was.
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CCurvelineTool> CreateCopy() const;
};
