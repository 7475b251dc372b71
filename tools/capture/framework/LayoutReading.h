// Attribute readers of the layout document: a missing or empty attribute
// keeps the default, numbers are read as strtol reads them.
#pragma once

#include "AtlString.h"

class TiXmlElement;

namespace layoutreading
{

int ReadInt(const TiXmlElement* element, const char* name, int defaultValue);
bool ReadBool(const TiXmlElement* element, const char* name, bool defaultValue);
// A present attribute, even empty, replaces the default.
CAtlString ReadText(const TiXmlElement* element, const char* name, const CAtlString& defaultValue);
bool HasAttribute(const TiXmlElement* element, const char* name);
// The element's name compared without case.
bool IsNamed(const TiXmlElement* element, const char* name);
// The XML of the first child element, else the element's text, else empty.
CAtlString ReadContent(const TiXmlElement* element);

} // namespace layoutreading
