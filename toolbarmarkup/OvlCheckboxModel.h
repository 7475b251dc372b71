// A check box: a toggle button whose constructor builds its look, a content
// row holding a small box and a text. The checked and pressed states go to
// the box, the label to the text.
#pragma once

#include "OvlToggleButtonModel.h"

class OvlFlowPanelModel;
class OvlTextModel;

class OvlCheckboxModel : public OvlToggleButtonModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const CAtlString CONTENT_ID;

    OvlCheckboxModel();
    ~OvlCheckboxModel() override;

    bool Initialize(const TiXmlElement* element) override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;
    void SetLabel(const CAtlString& label) override;
    void SetChecked(bool checked) override;
    void SetDown(bool down) override;

private:
    boost::shared_ptr<OvlFlowPanelModel> m_content;
    boost::shared_ptr<OvlToggleButtonModel> m_box;
    boost::shared_ptr<OvlTextModel> m_text;
};
