#include "SpaceModel.h"

#include "LayoutReading.h"

CSpaceModel::CSpaceModel(int size, CAtlString text, unsigned int id) : CToolModel(TOOL_SPACE, size, 0), content(text), ID(id)
{
}

CSpaceModel* CSpaceModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    const Properties read = PropertiesOf(element);
    return new CSpaceModel(read.size, read.content, static_cast<unsigned int>(layoutreading::ReadInt(element, "ID", 0)));
}
