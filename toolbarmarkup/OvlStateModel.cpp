#include "OvlStateModel.h"

#include "XMLHelper.h"
#include "utf8utils.h"

#include <tinyxml.h>

const CAtlStringA OvlStateModel::ELEMENT_NAME("State");
const char* const OvlStateModel::NEXT_STATE_ATTR_NAME = "nextState";

OvlStateModel::OvlStateModel() = default;

OvlStateModel::~OvlStateModel() = default;

void OvlStateModel::SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlPanelModel::SaveAttributesToXmlElement(element);
    if (element)
        element->SetAttribute(NEXT_STATE_ATTR_NAME,
                              MakeUTF8StringFromUnicodeString(GetNextStateId()).GetString());
}

void OvlStateModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlPanelModel::LoadAttributesFromXmlElement(element, ok);
    SetNextState(TiXmlHelper::LoadStringAttributeFromXmlElement(element, NEXT_STATE_ATTR_NAME, ok));
}

CAtlStringA OvlStateModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

CAtlString OvlStateModel::GetNextStateId() const
{
    return m_nextState;
}

void OvlStateModel::SetNextState(const CAtlString& id)
{
    m_nextState = id;
}
