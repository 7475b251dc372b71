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
    const Properties read = PropertiesOf(element);
    return new CStateToolModel(read.size, layoutreading::ReadInt(element, "ToolID", 0), read.content);
}

void CStateToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    AppendAttribute(out, L"ToolID", static_cast<long>(ToolID));
}
