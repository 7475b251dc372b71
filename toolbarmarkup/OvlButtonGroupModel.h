// A flow panel of buttons under its own element name.
#pragma once

#include "OvlFlowPanelModel.h"

class OvlButtonGroupModel : public OvlFlowPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    ~OvlButtonGroupModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;
};
