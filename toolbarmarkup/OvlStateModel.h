// One look of a state group: its children are what the look shows, and it
// names the state that follows it.
#pragma once

#include "OvlPanelModel.h"

class OvlStateModel : public OvlPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const NEXT_STATE_ATTR_NAME;

    OvlStateModel();
    ~OvlStateModel() override;

    // "nextState" is always written.
    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    // A missing "nextState" clears the flag.
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual CAtlString GetNextStateId() const;
    virtual void SetNextState(const CAtlString& id);

private:
    CAtlString m_nextState;
};
