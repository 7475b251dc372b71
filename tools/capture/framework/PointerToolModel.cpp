#include "PointerToolModel.h"

#include "LayoutReading.h"

CPointerToolModel::CPointerToolModel(int size, int toolId, long pointerNum, CAtlString text)
    : CToolModel(TOOL_POINTER, size, 0), ToolID(toolId), PointerNum(pointerNum), content(text)
{
}

CPointerToolModel* CPointerToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    const Properties read = PropertiesOf(element);
    return new CPointerToolModel(read.size, layoutreading::ReadInt(element, "ToolID", 0),
                                 layoutreading::ReadInt(element, "PointerNum", 0), read.content);
}

void CPointerToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    if (ToolID != 0)
        AppendAttribute(out, L"ToolID", static_cast<long>(ToolID));
    if (PointerNum != -1)
        AppendAttribute(out, L"PointerNum", PointerNum);
}
