// The regular-polygon tool: a shape tool whose reports mark their paths
// with the "tooltype" "regular".
#pragma once

#include "ShapeTool.h"

class CRegularPolygonTool : public CShapeTool
{
public:
    explicit CRegularPolygonTool(IAnnotation4Base* object);
    CRegularPolygonTool(COLORREF lineColour, int width, COLORREF fillColour, int transparency,
                        const CAtlStringA& xml, eSDDashStyle dashStyle);
    CRegularPolygonTool(COLORREF lineColour, int width, const SDBrushConfigure& brush, int transparency,
                        const CAtlStringA& xml, eSDDashStyle dashStyle);

    TOOL GetCurrentToolType() const override { return TOOL_REGULARPOLYGON; }
    // The shape's report with the mark on its top-level paths; the stored
    // tool XML goes without it.
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CRegularPolygonTool> CreateCopy() const;
};
