// A button: a panel whose children (an image, a text, a preview) show on
// it. The pressed state and the view type live in memory only.
#pragma once

#include "OvlPanelModel.h"

enum enumButtonView {
    BUTTON_VIEW_BUTTON = 0,
    BUTTON_VIEW_CHECKBOX = 1,
};

class OvlButtonModel : public OvlPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;

    OvlButtonModel();
    ~OvlButtonModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual enumButtonView GetViewType() const;
    virtual void SetViewType(enumButtonView viewType);
    virtual void SetDown(bool down);
    bool IsDown() const;

private:
    bool m_down;
    enumButtonView m_viewType;
};
