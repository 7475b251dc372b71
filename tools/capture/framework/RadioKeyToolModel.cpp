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
    const Properties read = PropertiesOf(element);
    return new CRadioKeyToolModel(read.size, read.content, static_cast<unsigned int>(layoutreading::ReadInt(element, "ID", 0)));
}
