// UTF-8 and wide text conversions, and the gradebook's attribute reading,
// shared by the response-results units.
#pragma once

#include <QString>

#include "AtlString.h"
#include "namespaces.h"
#include "stringbuffer.h"
#include "xmlhelpers.h"

namespace TallixText {

inline CAtlStringA Utf8(const CAtlString& text)
{
    return CAtlStringA(QString::fromWCharArray(text.GetString(), text.GetLength()).toUtf8().constData());
}

inline CAtlString Wide(const char* utf8)
{
    return CAtlString(QString::fromUtf8(utf8 ? utf8 : ""));
}

// A prefixed attribute of the gradebook; empty when missing or without an element.
inline Tallix::StringBuffer Attribute(xercesc::DOMElement* element, const char16_t* name)
{
    const unsigned short* value = element ? Tallix::XmlNodeHelpers::GetAttribute(element, Tallix::U16(name),
                                                                                 Tallix::Namespaces::Defaults, nullptr)
                                          : nullptr;
    return value ? Tallix::StringBuffer(value) : Tallix::StringBuffer();
}

} // namespace TallixText
