/*
 * Hands loading and saving of attributes unchanged to the flow panel model, so a group reads and
 * writes no attributes beyond those of a flow panel.
 */
#include "OvlButtonGroupModel.h"

const CAtlStringA OvlButtonGroupModel::ELEMENT_NAME("ButtonGroup");

OvlButtonGroupModel::~OvlButtonGroupModel() = default;

void OvlButtonGroupModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlFlowPanelModel::SaveAttributesToXmlElement(element);
}

void OvlButtonGroupModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlFlowPanelModel::LoadAttributesFromXmlElement(element, ok);
}

CAtlStringA OvlButtonGroupModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}
