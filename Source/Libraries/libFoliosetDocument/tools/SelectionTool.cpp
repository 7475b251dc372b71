/*
 * Fills in the drawing-tool interface for a tool with no settings and no object behind it: writes
 * are ignored and the prototype is null.
 */
#include "SelectionTool.h"

#include "ITempFileManager.h"

CSelectionTool::CSelectionTool() {}

HRESULT CSelectionTool::GetProperty(CAnnProp*) const
{
    return E_NOTIMPL;
}

void CSelectionTool::PutProperty(const CAnnProp&) {}

CComPtr<IAnnotation4Base> CSelectionTool::CreateToolPrototype(const boost::shared_ptr<ITempFileManager>&)
{
    return CComPtr<IAnnotation4Base>();
}

void CSelectionTool::UpdateFromPrototype(IAnnotation4Base*) {}

void CSelectionTool::DrawItem(const boost::shared_ptr<SDGraphicsContext>&, CRect, bool, bool) {}

bool CSelectionTool::IsSameTool(CDrawingTool* other)
{
    // With no settings to compare, the kind alone decides; null matches nothing.
    return other != nullptr && other->GetCurrentToolType() == TOOL_SELECTION;
}

CAtlStringA CSelectionTool::CreateXmlForToolChanges()
{
    m_toolXML = "<no_tool />";
    return m_toolXML;
}
