#include "StateToolModel.h"

#include "LayoutReading.h"

CStateToolModel::CStateToolModel(int size, int toolId, CAtlString text)
    : CToolModel(TOOL_STATE, size, 0), ToolID(toolId), content(text)
{
}

CStateToolModel* CStateToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    int size = 0;
    long tint = 0;
    CAtlString content;
    GetPropertiesFromNode(element, &size, &tint, &content);
    return new CStateToolModel(size, layoutreading::ReadInt(element, "ToolID", 0), content);
}

void CStateToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    AppendAttribute(out, L"ToolID", static_cast<long>(ToolID));
}
