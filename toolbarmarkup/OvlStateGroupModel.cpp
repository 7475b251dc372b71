#include "OvlStateGroupModel.h"

#include "OvlStateModel.h"

#include "XMLHelper.h"
#include "utf8utils.h"

#include <tinyxml.h>

const CAtlStringA OvlStateGroupModel::ELEMENT_NAME("StateGroup");
const char* const OvlStateGroupModel::START_ATTR_NAME = "start";

OvlStateGroupModel::OvlStateGroupModel() = default;

OvlStateGroupModel::~OvlStateGroupModel() = default;

void OvlStateGroupModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlPanelModel::SaveAttributesToXmlElement(element);
    if (element)
        element->SetAttribute(START_ATTR_NAME,
                              MakeUTF8StringFromUnicodeString(GetStart()).GetString());
}

void OvlStateGroupModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlPanelModel::LoadAttributesFromXmlElement(element, ok);
    SetStart(TiXmlHelper::LoadStringAttributeFromXmlElement(element, START_ATTR_NAME, ok));
}

void OvlStateGroupModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlPanelModel::LoadChildrenFromXmlElement(element, ok);
}

CAtlStringA OvlStateGroupModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

CAtlString OvlStateGroupModel::GetStart() const
{
    return m_start;
}

void OvlStateGroupModel::SetStart(const CAtlString& id)
{
    m_start = id;
}

void OvlStateGroupModel::AddState(const boost::shared_ptr<OvlStateModel>& state)
{
    AddWidget(state);
}
