#include "OvlToolbarModel.h"

const CAtlStringA OvlToolbarModel::ELEMENT_NAME("Toolbar");

OvlToolbarModel::~OvlToolbarModel() = default;

CAtlStringA OvlToolbarModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}
