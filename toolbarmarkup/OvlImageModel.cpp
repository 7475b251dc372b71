/*
 * Stores an image's source and flip value and carries them to and from XML attributes, after
 * OvlWidgetModel has handled its own. The source is required on load, while a missing flip becomes
 * 0.
 */
#include "OvlImageModel.h"

#include "XMLHelper.h"
#include "utf8utils.h"

#include <tinyxml.h>

const CAtlStringA OvlImageModel::ELEMENT_NAME("Image");
const char* const OvlImageModel::SOURCE_ATTR_NAME = "source";
const char* const OvlImageModel::FLIP_ATTR_NAME = "flip";

OvlImageModel::OvlImageModel() : m_flip(0) {}

OvlImageModel::~OvlImageModel() = default;

void OvlImageModel::SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlWidgetModel::SaveAttributesToXmlElement(element);
    if (!element)
        return;
    // TinyXML keeps narrow text, so the wide source is converted to UTF-8. The converted string is
    // a temporary that lives until the call ends, which is enough because SetAttribute copies it.
    element->SetAttribute(SOURCE_ATTR_NAME,
                          MakeUTF8StringFromUnicodeString(GetSource()).GetString());
    element->SetAttribute(FLIP_ATTR_NAME, int(GetFlip()));
}

void OvlImageModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlWidgetModel::LoadAttributesFromXmlElement(element, ok);
    SetSource(TiXmlHelper::LoadStringAttributeFromXmlElement(element, SOURCE_ATTR_NAME, ok));
    // Takes no flag, so an element without "flip" still loads as good.
    SetFlip(TiXmlHelper::LoadIntAttributeFromXmlElementWithDefault(element, FLIP_ATTR_NAME, 0));
}

CAtlStringA OvlImageModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

CAtlString OvlImageModel::GetSource() const
{
    return m_source;
}

void OvlImageModel::SetSource(const CAtlString& source)
{
    m_source = source;
}

int32_t OvlImageModel::GetFlip() const
{
    return m_flip;
}

void OvlImageModel::SetFlip(int32_t flip)
{
    m_flip = flip;
}
