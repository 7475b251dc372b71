#include "RadioKeyToolModel.h"

#include "LayoutReading.h"

CRadioKeyToolModel::CRadioKeyToolModel(int size, CAtlString text, unsigned int id)
    : CToolModel(TOOL_RADIO_KEY, size, -1), content(text), ID(id)
{
}

CRadioKeyToolModel* CRadioKeyToolModel::BuildModelFromNode(TiXmlElement* element)
{
    if (!element)
        return nullptr;
    int size = 0;
    long tint = 0;
    CAtlString content;
    GetPropertiesFromNode(element, &size, &tint, &content);
    return new CRadioKeyToolModel(size, content, static_cast<unsigned int>(layoutreading::ReadInt(element, "ID", 0)));
}
