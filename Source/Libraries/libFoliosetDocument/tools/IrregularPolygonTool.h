// The irregular-polygon tool: a shape tool whose reports mark their paths
// with the "tooltype" "irregular".
#pragma once

#include "ShapeTool.h"

class CIrregularPolygonTool : public CShapeTool
{
public:
    explicit CIrregularPolygonTool(IAnnotation4Base* object);
    CIrregularPolygonTool(COLORREF lineColour, int width, COLORREF fillColour, int transparency,
                          const CAtlStringA& xml, eSDDashStyle dashStyle);
    CIrregularPolygonTool(COLORREF lineColour, int width, const SDBrushConfigure& brush, int transparency,
                          const CAtlStringA& xml, eSDDashStyle dashStyle);

    TOOL GetCurrentToolType() const override { return TOOL_IRREGULARPOLYGON; }
    // The shape's report with the mark on its top-level paths; the stored
    // tool XML goes without it.
    CAtlStringA CreateXmlForToolChanges() override;

    boost::shared_ptr<CIrregularPolygonTool> CreateCopy() const;
};
