#include "RegularPolygonTool.h"

CRegularPolygonTool::CRegularPolygonTool(IAnnotation4Base* object) : CShapeTool(object) {}

CRegularPolygonTool::CRegularPolygonTool(COLORREF lineColour, int width, COLORREF fillColour,
                                         int transparency, const CAtlStringA& xml, eSDDashStyle dashStyle)
    : CShapeTool(lineColour, width, BrushOfColour(fillColour), transparency, xml, dashStyle)
{
}

CRegularPolygonTool::CRegularPolygonTool(COLORREF lineColour, int width, const SDBrushConfigure& brush,
                                         int transparency, const CAtlStringA& xml, eSDDashStyle dashStyle)
    : CShapeTool(lineColour, width, brush, transparency, xml, dashStyle)
{
}

CAtlStringA CRegularPolygonTool::CreateXmlForToolChanges()
{
    return ReportWithToolType(CAtlString(L"regular"));
}

boost::shared_ptr<CRegularPolygonTool> CRegularPolygonTool::CreateCopy() const
{
    boost::shared_ptr<CRegularPolygonTool> copy(
        new CRegularPolygonTool(m_colour, m_width, m_brush, m_transparency, m_toolXML, m_dashStyle));
    CopyBaseTo(*copy);
    return copy;
}
