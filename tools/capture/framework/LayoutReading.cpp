#include "LayoutReading.h"

#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <strings.h>
#include <tinyxml.h>

namespace layoutreading
{

int ReadInt(const TiXmlElement* element, const char* name, int defaultValue)
{
    long value = defaultValue;
    CXMLElementReader::GetLongAttributeFromNode(element, name, &value);
    return static_cast<int>(value);
}

bool ReadBool(const TiXmlElement* element, const char* name, bool defaultValue)
{
    bool value = defaultValue;
    CXMLElementReader::GetBOOLAttributeFromNode(element, name, &value);
    return value;
}

CAtlString ReadText(const TiXmlElement* element, const char* name, const CAtlString& defaultValue)
{
    CAtlStringA value;
    if (FAILED(CXMLElementReader::GetTextAttributeFromNode(element, name, value)))
        return defaultValue;
    return MakeWideStringFromUTF8String(value);
}

bool HasAttribute(const TiXmlElement* element, const char* name)
{
    return element && element->Attribute(name) != nullptr;
}

bool IsNamed(const TiXmlElement* element, const char* name)
{
    return element && strcasecmp(element->Value(), name) == 0;
}

CAtlString ReadContent(const TiXmlElement* element)
{
    if (!element)
        return CAtlString();
    if (const TiXmlElement* child = element->FirstChildElement()) {
        CAtlStringA xml;
        CXMLElementReader::GetNodeXML(child, xml);
        return MakeWideStringFromUTF8String(xml);
    }
    const char* text = element->GetText();
    return text ? MakeWideStringFromUTF8String(CAtlStringA(text)) : CAtlString();
}

} // namespace layoutreading
