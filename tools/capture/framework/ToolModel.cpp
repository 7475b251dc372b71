#include "ToolModel.h"

#include "LayoutReading.h"

CToolModel::CToolModel(int toolKind, int size, long tint) : Size(size), kind(toolKind), Tint(tint) {}

void CToolModel::AddPropertiesToXML(CAtlString* out)
{
    AppendAttribute(out, L"Size", Size);
    if (Tint != 0)
        AppendAttribute(out, L"Tint", Tint);
}

void CToolModel::GetPropertiesFromNode(TiXmlElement* element, int* size, long* tint, CAtlString* content)
{
    using namespace layoutreading;
    if (size)
        *size = ReadInt(element, "Size", 0);
    if (tint)
        *tint = ReadInt(element, "Tint", 0);
    if (content)
        *content = ReadContent(element);
}

CToolModel::Properties CToolModel::PropertiesOf(TiXmlElement* element)
{
    Properties properties;
    GetPropertiesFromNode(element, &properties.size, &properties.tint, &properties.content);
    return properties;
}
