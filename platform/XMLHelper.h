// TinyXML helpers: parsing documents from text or files, and attribute
// readers and writers with defaults for formats that store an attribute
// only when it differs from its default.
#pragma once

#include "WinTypes.h"
#include "AtlString.h"

#include <boost/shared_ptr.hpp>

class COrvelFilePath;
class TiXmlDocument;
class TiXmlElement;

namespace TiXmlHelper {

// Each including unit gets its own copies.
static const CAtlStringA TRUE_STRING("true");
static const CAtlStringA FALSE_STRING("false");

// Parse without condensing white space; E_INVALIDARG when TinyXML fails.
HRESULT InitializeTiXmlDocumentFromText(const boost::shared_ptr<TiXmlDocument>& document,
                                        const char* text);
HRESULT InitializeTiXmlDocumentFromFile(const boost::shared_ptr<TiXmlDocument>& document,
                                        const COrvelFilePath& path);

// A missing attribute gives the empty text and clears found.
CAtlString LoadStringAttributeFromXmlElement(const TiXmlElement* element, const char* name,
                                             bool& found);
CAtlString LoadStringAttributeFromXmlElementWithDefault(const TiXmlElement* element,
                                                        const char* name,
                                                        const CAtlString& defaultValue);
int LoadIntAttributeFromXmlElementWithDefault(const TiXmlElement* element, const char* name,
                                              int defaultValue);
float LoadFloatAttributeFromXmlElementWithDefault(const TiXmlElement* element, const char* name,
                                                  float defaultValue);
// "true" and "false" in any case; anything else gives the default.
bool LoadBoolAttributeFromXmlElementWithDefault(const TiXmlElement* element, const char* name,
                                                bool defaultValue);

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, double value, double defaultValue);
void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, unsigned int value,
                                           unsigned int defaultValue);
void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, bool value, bool defaultValue);
// Strings equal ignoring case count as the default.
void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, const CAtlString& value,
                                           const CAtlString& defaultValue);

} // namespace TiXmlHelper

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, double value, double defaultValue);
void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, unsigned int value,
                                           unsigned int defaultValue);
void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, bool value, bool defaultValue);
void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, const CAtlString& value,
                                           const CAtlString& defaultValue);
