/*
 * Parses XML text into TinyXML documents and reads or writes attributes that may be left out when
 * they equal a default. The file loader reads the bytes and passes them to the text loader, which
 * tries CTiXmlTreeReader first and falls back on TinyXML's own parser. The Load functions accept a
 * null element and treat it like a missing attribute. The Save functions skip a null element as
 * well as a value equal to its default, so reader and writer must be given the same default for a
 * value to survive a round trip.
 */
#include "XMLHelper.h"

#include "FileManipulator.h"
#include "TiXmlTreeReader.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <strings.h>

namespace {

// Bytes of the longest UTF-8 character.
const size_t kUtf8Longest = 4;

} // namespace

namespace TiXmlHelper {

HRESULT InitializeTiXmlDocumentFromText(const boost::shared_ptr<TiXmlDocument>& document,
                                        const char* text)
{
    // Covers both an empty shared_ptr and a null text; an empty text passes on to the parsers.
    if (!document || !text)
        return E_INVALIDARG;
    // Written only when it changes: page files are parsed on several
    // threads at once, which all read this one setting of the process.
    if (TiXmlBase::IsWhiteSpaceCondensed())
        TiXmlBase::SetCondenseWhiteSpace(false);
    // Read in one pass where the text allows: TinyXML's own parse grows
    // with the square of the nesting. Its parse reads the rest, and gives
    // the error of text that is not sound.
    if (CTiXmlTreeReader::Read(text, *document))
        return S_OK;
    // TinyXML steps over a UTF-8 character by the length its first byte
    // names, even when the text ends sooner; zeros after the terminator keep
    // it inside the copy, where it stops at the next of them.
    const size_t length = strlen(text);
    // Five zeros follow the text. With 10 bytes of text and a four-byte lead as the last one, at
    // index 9, the parser steps to index 13, which is still a zero inside the 15 bytes.
    std::vector<char> padded(length + kUtf8Longest + 1, '\0');
    memcpy(padded.data(), text, length);
    // Naming the encoding keeps TinyXML from working it out from the text, so the bytes are taken
    // as UTF-8 whatever the XML declaration says.
    document->Parse(padded.data(), nullptr, TIXML_ENCODING_UTF8);
    return document->Error() ? E_INVALIDARG : S_OK;
}

// An unreadable file and malformed XML both give E_INVALIDARG, so the caller cannot tell them
// apart by the result.
HRESULT InitializeTiXmlDocumentFromFile(const boost::shared_ptr<TiXmlDocument>& document,
                                        const COrvelFilePath& path)
{
    CAtlStringA text;
    if (FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(path, text, nullptr)))
        return E_INVALIDARG;
    return InitializeTiXmlDocumentFromText(document, text);
}

CAtlString LoadStringAttributeFromXmlElement(const TiXmlElement* element, const char* name,
                                             bool& found)
{
    // An attribute that is present but empty gives a non-null pointer, so it counts as found and
    // returns the empty text.
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text) {
        found = false;
        return CAtlString();
    }
    return MakeWideStringFromUTF8String(CAtlStringA(text));
}

CAtlString LoadStringAttributeFromXmlElementWithDefault(const TiXmlElement* element,
                                                        const char* name,
                                                        const CAtlString& defaultValue)
{
    // Has to start as true, because the reader clears it for a missing attribute but does not set
    // it for a present one.
    bool found = true;
    CAtlString value = LoadStringAttributeFromXmlElement(element, name, found);
    return found ? value : defaultValue;
}

int LoadIntAttributeFromXmlElementWithDefault(const TiXmlElement* element, const char* name,
                                              int defaultValue)
{
    // Read like atoi: text that is not a number gives 0.
    const char* text = element ? element->Attribute(name) : nullptr;
    // The default stands in for a missing attribute only: an empty one gives 0, and "12px" gives
    // 12.
    return text ? atoi(text) : defaultValue;
}

float LoadFloatAttributeFromXmlElementWithDefault(const TiXmlElement* element, const char* name,
                                                  float defaultValue)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    // atof takes the decimal point from the C locale, as does the %f that writes doubles below, so
    // loading and saving need the same locale.
    return text ? static_cast<float>(atof(text)) : defaultValue;
}

bool LoadBoolAttributeFromXmlElementWithDefault(const TiXmlElement* element, const char* name,
                                                bool defaultValue)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return defaultValue;
    if (strcasecmp(text, TRUE_STRING) == 0)
        return true;
    if (strcasecmp(text, FALSE_STRING) == 0)
        return false;
    // Text such as "1" or "yes" ends here, unlike in the number readers, where unreadable text
    // gives 0.
    return defaultValue;
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, double value, double defaultValue)
{
    // An exact comparison: a value that differs from the default only in its last bits is still
    // written.
    if (!element || value == defaultValue)
        return;
    // Large enough for the longest finite double: a sign, 309 digits, the point and six decimals
    // make 317 characters. Six decimals are kept, so 0.1234567 is stored as 0.123457.
    char text[512];
    snprintf(text, sizeof(text), "%f", value);
    element->SetAttribute(name, text);
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, unsigned int value,
                                           unsigned int defaultValue)
{
    // TinyXML stores a signed number here, so 4294967295 is written as -1.
    if (element && value != defaultValue)
        element->SetAttribute(name, static_cast<int>(value));
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, bool value, bool defaultValue)
{
    if (element && value != defaultValue)
        element->SetAttribute(name, value ? TRUE_STRING : FALSE_STRING);
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, const CAtlString& value,
                                           const CAtlString& defaultValue)
{
    // A value that differs from the default only in case is not stored: with the default "Arial",
    // "ARIAL" is left out and loads as "Arial".
    if (element && value.CompareNoCase(defaultValue) != 0)
        element->SetAttribute(name, MakeUTF8StringFromUnicodeString(value).GetString());
}

} // namespace TiXmlHelper

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, double value, double defaultValue)
{
    // The namespace has to be named in this and the next three forwarders: a bare call would find
    // the global function itself and recurse without end.
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, name, value, defaultValue);
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, unsigned int value,
                                           unsigned int defaultValue)
{
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, name, value, defaultValue);
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, bool value, bool defaultValue)
{
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, name, value, defaultValue);
}

void SaveAttributeToXmlElementIfNotDefault(const boost::shared_ptr<TiXmlElement>& element,
                                           const char* name, const CAtlString& value,
                                           const CAtlString& defaultValue)
{
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, name, value, defaultValue);
}
