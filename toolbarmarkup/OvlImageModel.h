// A picture: a file path, or "#" and the name of an image the controller
// supplies. The flip value is kept and saved but not applied here.
#pragma once

#include "OvlWidgetModel.h"

#include <cstdint>

class OvlImageModel : public OvlWidgetModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const SOURCE_ATTR_NAME;
    static const char* const FLIP_ATTR_NAME;

    OvlImageModel();
    ~OvlImageModel() override;

    // "source" and "flip" are always written.
    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    // A missing "source" clears the flag.
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual CAtlString GetSource() const;
    virtual void SetSource(const CAtlString& source);
    int32_t GetFlip() const;
    void SetFlip(int32_t flip);

private:
    CAtlString m_source;
    int32_t m_flip;
};
