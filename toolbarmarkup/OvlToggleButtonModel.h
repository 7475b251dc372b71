// A button that stays checked or unchecked.
#pragma once

#include "OvlButtonModel.h"

class OvlToggleButtonModel : public OvlButtonModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const CHECKED_ATTR_NAME;

    OvlToggleButtonModel();
    ~OvlToggleButtonModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual bool IsChecked() const;
    virtual void SetChecked(bool checked);
    virtual void Toggle();

private:
    bool m_checked;
};
