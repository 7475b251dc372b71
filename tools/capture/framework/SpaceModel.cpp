#include "SpaceModel.h"

#include "LayoutReading.h"

CSpaceModel::CSpaceModel(int size, CAtlString text, unsigned int id) : CToolModel(TOOL_SPACE, size, 0), content(text), ID(id)
{
}

CSpaceModel* CSpaceModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    int size = 0;
    long tint = 0;
    CAtlString content;
    GetPropertiesFromNode(element, &size, &tint, &content);
    return new CSpaceModel(size, content, static_cast<unsigned int>(layoutreading::ReadInt(element, "ID", 0)));
}
