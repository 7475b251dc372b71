// A group of states shown one at a time, starting with the named one.
#pragma once

#include "OvlPanelModel.h"

class OvlStateModel;

class OvlStateGroupModel : public OvlPanelModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const START_ATTR_NAME;

    OvlStateGroupModel();
    ~OvlStateGroupModel() override;

    // "start" is always written.
    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    // A missing "start" clears the flag.
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual CAtlString GetStart() const;
    virtual void SetStart(const CAtlString& id);
    virtual void AddState(const boost::shared_ptr<OvlStateModel>& state);

private:
    CAtlString m_start;
};
