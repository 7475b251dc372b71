#include "CommandToolModel.h"

#include "LayoutReading.h"

CCommandToolModel::CCommandToolModel(int size, int toolId, CAtlString text)
    : CToolModel(TOOL_COMMAND, size, 0), ToolID(toolId), content(text)
{
}

CCommandToolModel::CCommandToolModel(int size, int toolId, CAtlString text, CAtlString path)
    : CToolModel(TOOL_APPLICATION, size, 0), ToolID(toolId), content(text), applicationPath(path)
{
}

CCommandToolModel::CCommandToolModel(int size, int toolId, CAtlString text, CAtlString path, CAtlString icon)
    : CToolModel(TOOL_APPLICATION, size, 0), ToolID(toolId), content(text), applicationPath(path), iconPath(icon)
{
}

CCommandToolModel* CCommandToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    using namespace layoutreading;
    const Properties read = PropertiesOf(element);
    int toolId = ReadInt(element, "ToolID", 0);
    if (toolId != APPLICATION_TOOL_ID)
        return new CCommandToolModel(read.size, toolId, read.content);
    return new CCommandToolModel(read.size, toolId, read.content, ReadText(element, "Path", CAtlString()),
                                 ReadText(element, "IconPath", CAtlString()));
}

void CCommandToolModel::AddPropertiesToXML(CAtlString* out)
{
    CToolModel::AddPropertiesToXML(out);
    if (ToolID != 0)
        AppendAttribute(out, L"ToolID", static_cast<long>(ToolID));
    if (!applicationPath.IsEmpty())
        AppendAttribute(out, L"Path", applicationPath);
    if (!iconPath.IsEmpty() && ToolID == APPLICATION_TOOL_ID)
        AppendAttribute(out, L"IconPath", iconPath);
}
