/*
 * Adds a pressed state and a view type to the panel model. A new button is up and of type
 * BUTTON_VIEW_BUTTON. The setters store the value and do nothing else, so showing a change is up
 * to the caller.
 */
#include "OvlButtonModel.h"

const CAtlStringA OvlButtonModel::ELEMENT_NAME("Button");

OvlButtonModel::OvlButtonModel() : m_down(false), m_viewType(BUTTON_VIEW_BUTTON) {}

OvlButtonModel::~OvlButtonModel() = default;

void OvlButtonModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlPanelModel::SaveAttributesToXmlElement(element);
}

void OvlButtonModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlPanelModel::LoadAttributesFromXmlElement(element, ok);
}

CAtlStringA OvlButtonModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

enumButtonView OvlButtonModel::GetViewType() const
{
    return m_viewType;
}

void OvlButtonModel::SetViewType(enumButtonView viewType)
{
    m_viewType = viewType;
}

void OvlButtonModel::SetDown(bool down)
{
    m_down = down;
}

bool OvlButtonModel::IsDown() const
{
    return m_down;
}
