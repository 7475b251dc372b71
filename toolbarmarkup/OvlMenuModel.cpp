#include "OvlMenuModel.h"

const CAtlStringA OvlMenuModel::ELEMENT_NAME("Menu");

OvlMenuModel::OvlMenuModel() : m_content(new OvlFlowPanelModel())
{
    m_content->SetDirection(OVL_DIRECTION_DOWN);
}

OvlMenuModel::~OvlMenuModel() = default;

void OvlMenuModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlWidgetModel::LoadAttributesFromXmlElement(element, ok);
    // The content takes the same attributes (its direction "right" when the
    // element has none) but always sits at the menu's origin.
    bool contentOk = true;
    m_content->LoadAttributesFromXmlElement(element, contentOk);
    m_content->SetPosition(0.0f, 0.0f);
}

void OvlMenuModel::SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    m_content->SaveChildrenToXmlElement(element);
}

void OvlMenuModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok)
{
    m_content->LoadChildrenFromXmlElement(element, ok);
}

CAtlStringA OvlMenuModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

boost::shared_ptr<OvlFlowPanelModel> OvlMenuModel::ContentPanelModel() const
{
    return m_content;
}
