/*
 * Adapts the shape tool to irregular polygons: construction is passed on to CShapeTool, and
 * reports are marked through ReportWithToolType.
 */
#include "IrregularPolygonTool.h"

CIrregularPolygonTool::CIrregularPolygonTool(IAnnotation4Base* object) : CShapeTool(object) {}

// Wraps the plain colour in a brush, so both value constructors reach the same CShapeTool
// constructor.
CIrregularPolygonTool::CIrregularPolygonTool(COLORREF lineColour, int width, COLORREF fillColour,
                                             int transparency, const CAtlStringA& xml, eSDDashStyle dashStyle)
    : CShapeTool(lineColour, width, BrushOfColour(fillColour), transparency, xml, dashStyle)
{
}

CIrregularPolygonTool::CIrregularPolygonTool(COLORREF lineColour, int width, const SDBrushConfigure& brush,
                                             int transparency, const CAtlStringA& xml, eSDDashStyle dashStyle)
    : CShapeTool(lineColour, width, brush, transparency, xml, dashStyle)
{
}

CAtlStringA CIrregularPolygonTool::CreateXmlForToolChanges()
{
    return ReportWithToolType(CAtlString(L"irregular"));
}

boost::shared_ptr<CIrregularPolygonTool> CIrregularPolygonTool::CreateCopy() const
{
    // Passing m_brush selects the brush constructor, so the copy gets the whole brush and not one
    // rebuilt from a single colour.
    boost::shared_ptr<CIrregularPolygonTool> copy(
        new CIrregularPolygonTool(m_colour, m_width, m_brush, m_transparency, m_toolXML, m_dashStyle));
    CopyBaseTo(*copy);
    return copy;
}
