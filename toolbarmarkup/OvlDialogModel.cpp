/*
 * Supplies "Dialog" as the element name in place of the window's.
 */
#include "OvlDialogModel.h"

const CAtlStringA OvlDialogModel::ELEMENT_NAME("Dialog");

OvlDialogModel::~OvlDialogModel() = default;

CAtlStringA OvlDialogModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}
