#include "OvlToggleButtonModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlToggleButtonModel::ELEMENT_NAME("ToggleButton");
const char* const OvlToggleButtonModel::CHECKED_ATTR_NAME = "bChecked";

OvlToggleButtonModel::OvlToggleButtonModel() : m_checked(false) {}

OvlToggleButtonModel::~OvlToggleButtonModel() = default;

void OvlToggleButtonModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlButtonModel::SaveAttributesToXmlElement(element);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, CHECKED_ATTR_NAME, IsChecked(),
                                                       false);
}

void OvlToggleButtonModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlButtonModel::LoadAttributesFromXmlElement(element, ok);
    SetChecked(
        TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(element, CHECKED_ATTR_NAME, false));
}

CAtlStringA OvlToggleButtonModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

bool OvlToggleButtonModel::IsChecked() const
{
    return m_checked;
}

void OvlToggleButtonModel::SetChecked(bool checked)
{
    m_checked = checked;
}

void OvlToggleButtonModel::Toggle()
{
    SetChecked(!IsChecked());
}
