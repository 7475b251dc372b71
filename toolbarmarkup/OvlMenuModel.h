// A menu: a widget wrapping a flow panel that holds its items. The element's
// attributes serve both; only the menu's own widget attributes are written.
#pragma once

#include "OvlFlowPanelModel.h"

class OvlMenuModel : public OvlWidgetModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    OvlMenuModel();
    ~OvlMenuModel() override;

    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    // The content panel's triggers and items.
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    boost::shared_ptr<OvlFlowPanelModel> ContentPanelModel() const;

private:
    boost::shared_ptr<OvlFlowPanelModel> m_content;
};
