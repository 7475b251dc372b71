// The gallery's own event-driven XML reader for its large files (manifests,
// install lists, language packs): one pass over a byte buffer, elements
// reported to a content handler as slices of the buffer, decoded only when
// a handler asks. Tolerant rather than validating: it reads the subset of
// XML the gallery's files use, passes over comments, CDATA sections,
// processing instructions and a document type declaration, and fails only
// on cut-off markup, too many attributes or unbalanced nesting. Every scan
// stops at the end of the buffer.
#pragma once

#include <boost/shared_array.hpp>

#include <cstdint>

#include "AtlString.h"
#include "WinTypes.h"

class COrvelFilePath;

// A slice of the input, valid only while the reader runs.
class ORVELSaxString
{
public:
    ORVELSaxString() = default;
    ORVELSaxString(const char* data, uint32_t length) : data(data), length(length) {}
    // The C string without its terminator (empty for null).
    ORVELSaxString(const char* text);

    bool operator==(const ORVELSaxString& other) const;
    bool operator!=(const ORVELSaxString& other) const { return !(*this == other); }
    bool operator==(const char* text) const { return *this == ORVELSaxString(text); }
    bool operator!=(const char* text) const { return !(*this == ORVELSaxString(text)); }
    bool operator!() const { return !data || length == 0; }
    explicit operator bool() const { return !!*this; }

    // The bytes as they stand.
    CAtlStringA text() const;
    // Entities and hexadecimal references resolved, comments dropped, CDATA
    // taken literally, UTF-8 decoded; an unknown entity or a decimal
    // reference empties the whole value.
    CAtlString value() const;

    const char* data = nullptr;
    uint32_t length = 0;
};

extern const ORVELSaxString EmptyORVELSaxString;

// The attributes of the start tag being reported; refilled for every tag,
// so a handler copies what it keeps.
class ORVELSaxAttributes
{
public:
    explicit ORVELSaxAttributes(uint32_t capacity);

    // The index of the first attribute of that name; the count when none.
    uint32_t IndexOf(const ORVELSaxString& qName) const;
    uint32_t IndexOf(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName) const;
    // The value of that attribute, or the empty slice.
    const ORVELSaxString& GetValue(const ORVELSaxString& qName) const;
    const ORVELSaxString& GetValue(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName) const;

    uint32_t count = 0;
    uint32_t capacity;
    boost::shared_array<ORVELSaxString> localNames;
    boost::shared_array<ORVELSaxString> qNames;
    boost::shared_array<ORVELSaxString> namespaceURIs;
    boost::shared_array<ORVELSaxString> values;
};

// What the reader reports. Each call answers 0 to go on; anything else
// stops the run with that value. namespaceURI is always empty and
// localName the same as qName; position is a byte index into the input of
// `length` bytes.
class ORVELSaxContentHandler
{
public:
    virtual ~ORVELSaxContentHandler() {}
    virtual int startDocument() { return 0; }
    virtual int endDocument() { return 0; }
    // text is the element's leading text, before its first child.
    virtual int startElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                             const ORVELSaxString& qName, const ORVELSaxAttributes& attributes,
                             const ORVELSaxString& text, uint32_t position, uint32_t length)
    {
        (void)namespaceURI, (void)localName, (void)qName, (void)attributes, (void)text, (void)position, (void)length;
        return 0;
    }
    virtual int endElement(const ORVELSaxString& namespaceURI, const ORVELSaxString& localName,
                           const ORVELSaxString& qName, uint32_t position, uint32_t length)
    {
        (void)namespaceURI, (void)localName, (void)qName, (void)position, (void)length;
        return 0;
    }
    // Never called by the reader.
    virtual int processingInstruction(const ORVELSaxString& target, const ORVELSaxString& data, uint32_t position,
                                      uint32_t length)
    {
        (void)target, (void)data, (void)position, (void)length;
        return 0;
    }
};

class ORVELSax
{
public:
    // 0 when the input was read to its end, E_FAIL for malformed or cut-off
    // markup, or the first non-zero answer of the handler.
    static HRESULT ReadXml(const char* data, uint32_t length, ORVELSaxContentHandler* handler);
    // A file (inflated first when its extension is ".gz") read with ReadXml.
    static HRESULT ReadXmlFile(const COrvelFilePath& file, ORVELSaxContentHandler* handler);
};
