#include "createorvelxmlwriter.h"

#include "base64helper.h"
#include "createwriteablebufferstream.h"
#include "orvelfileutils.h"
#include "StreamFactory.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

const char kXMLHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
const char kBase64Prefix[] = "data:;base64,";

// U+FFFD, written in place of every ill-formed UTF-8 sequence.
const char kReplacement[] = "\xEF\xBF\xBD";
const size_t kMaxUtf8Length = 4;

// The entity of a byte that must not stand as itself, or null. Besides the
// five markup characters, a carriage return is always a reference (readers
// turn it into a line feed), and in attribute values so are tab and line
// feed (readers turn those into spaces).
const char* entityOf(char c, bool inAttribute)
{
    switch (c) {
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '\t': return inAttribute ? "&#9;" : nullptr;
    case '\n': return inAttribute ? "&#10;" : nullptr;
    default: return nullptr;
    }
}

// What starts at p: one well-formed UTF-8 character, or the longest start
// of one that the bytes allow (an ill-formed sequence, replaced as a whole,
// as the Unicode standard recommends). `cut` tells that the bytes ran out
// before a sequence that was well-formed so far could end.
struct Utf8Sequence {
    size_t length;
    bool wellFormed;
    bool cut;
    uint32_t codePoint;
};

Utf8Sequence nextSequence(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = *p;
    if (lead < 0x80)
        return {1, true, false, lead};
    size_t trailing = 0;
    uint32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        codePoint = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        codePoint = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return {1, false, false, 0};
    }
    for (size_t i = 1; i <= trailing; ++i) {
        if (p + i >= end)
            return {i, false, true, 0};
        if (p[i] < low || p[i] > high)
            return {i, false, false, 0};
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {trailing + 1, true, false, codePoint};
}

// Characters that XML 1.0 does not allow anywhere in a document, not even
// as references: C0 controls other than tab, line feed and carriage return,
// U+FFFE and U+FFFF.
bool allowedInXml(uint32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// Characters that may start an XML name, and that may follow in one. A
// colon may stand inside a name but not at its start: XML would allow it
// there, our reader does not, and namespaces forbid it.
bool startsName(uint32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C || c == 0x200D ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool continuesName(uint32_t c)
{
    return startsName(c) || c == ':' || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// The name as XML can hold it. A well-formed name is given back as it is;
// otherwise an ill-formed UTF-8 sequence becomes U+FFFD (as in text), a
// character that cannot stand in a name is left out, a name that cannot
// start as it does gets a leading '_', and a name left empty becomes "_".
// A written name is well-formed, so that a name read back writes the same.
const char* wellFormedName(const char* name, std::string& scratch)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : "");
    const unsigned char* end = p + strlen(reinterpret_cast<const char*>(p));
    // Most names are plain ASCII ones, taken as they are.
    const unsigned char* plain = p;
    if (plain < end && *plain < 0x80 && startsName(*plain)) {
        while (++plain < end && *plain < 0x80 && continuesName(*plain)) {
        }
        if (plain == end)
            return name;
    }
    bool unchanged = true;
    scratch.clear();
    for (const unsigned char* at = p; at < end;) {
        Utf8Sequence sequence = nextSequence(at, end);
        const bool first = scratch.empty();
        if (!sequence.wellFormed) {
            scratch += kReplacement;
            unchanged = false;
        } else if (continuesName(sequence.codePoint)) {
            if (first && !startsName(sequence.codePoint)) {
                scratch += '_';
                unchanged = false;
            }
            scratch.append(reinterpret_cast<const char*>(at), sequence.length);
        } else {
            unchanged = false;
        }
        at += sequence.length;
    }
    if (scratch.empty()) {
        scratch = "_";
        unchanged = false;
    }
    return unchanged ? name : scratch.c_str();
}

// The attributes of a copied element that are written. A name that must be
// repaired may become the name another attribute of the element has as it
// stands ("\x7flabel" and "label"): that one is the element's own, so the
// repaired one gives way, where the writer would keep whichever came first.
std::vector<bool> attributesToCopy(const CAtlArray<const TiXmlAttribute*>& attributes)
{
    std::vector<bool> copied(attributes.GetCount(), true);
    std::unordered_set<std::string> exact;
    for (size_t i = 0; i < attributes.GetCount(); ++i)
        exact.insert(attributes[i]->Name());
    for (size_t i = 0; i < attributes.GetCount(); ++i) {
        std::string scratch;
        const char* name = attributes[i]->Name();
        const char* written = wellFormedName(name, scratch);
        copied[i] = written == name || exact.count(written) == 0;
    }
    return copied;
}

// Whether a text is still one once written and read back: the writer leaves
// out what XML cannot hold, and a reader drops a text of blanks only, so a
// text of only such characters and blanks comes back as none. An empty text
// is written as one (both tags).
bool writesText(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + strlen(text);
    if (p == end)
        return true;
    while (p < end) {
        Utf8Sequence sequence = nextSequence(p, end);
        if (!sequence.wellFormed)
            return true;
        const uint32_t c = sequence.codePoint;
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank && allowedInXml(c))
            return true;
        p += sequence.length;
    }
    return false;
}

// Number of bytes at the end of bytes[0, count) that start a character
// whose remaining bytes have not arrived yet.
size_t unfinishedTail(const char* bytes, size_t count)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t start = count;
    while (start > 0 && count - start < kMaxUtf8Length - 1) {
        --start;
        if ((p[start] & 0xC0) != 0x80)
            break;
    }
    if (start == count)
        return 0;
    return nextSequence(p + start, p + count).cut ? count - start : 0;
}

// The UTF-8 form of wide text in which a value that names no character (a
// surrogate, or beyond U+10FFFF) becomes U+FFFD instead of costing the
// whole text.
std::string utf8Replacing(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        AppendUtf8(c, out);
    }
    return out;
}

HRESULT writeFormattedAttribute(IORVELXMLWriter* writer, const char* name, const char* format,
                                ...) __attribute__((format(printf, 3, 4)));

HRESULT writeFormattedAttribute(IORVELXMLWriter* writer, const char* name, const char* format,
                                ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return writer->WriteTextAttribute(name, text);
}

// Numbers are written with to_chars, bound to write what printf writes in
// the C locale, without printf's cost: a page writes a number for nearly
// every attribute.
template <typename... Format>
HRESULT writeNumberAttribute(IORVELXMLWriter* writer, const char* name, Format... format)
{
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text) - 1, format...);
    if (written.ec != std::errc())
        return E_FAIL;
    *written.ptr = '\0';
    return writer->WriteTextAttribute(name, text);
}

CAtlStringA joinStrings(const CAtlArray<CAtlStringA>& strings, const char* separator)
{
    CAtlStringA joined;
    for (size_t i = 0; i < strings.GetCount(); ++i) {
        if (i > 0)
            joined += separator;
        joined += strings[i];
    }
    return joined;
}

} // namespace

// ---- CMyWriter -------------------------------------------------------------

CMyWriter::CMyWriter(const CComPtr<IStream>& stream) : m_stream(stream) {}

HRESULT CMyWriter::QueryInterface(const _GUID&, void**)
{
    return E_NOTIMPL;
}

ULONG CMyWriter::AddRef()
{
    return static_cast<ULONG>(++m_refCount);
}

ULONG CMyWriter::Release()
{
    LONG count = --m_refCount;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT CMyWriter::writeToStream(const char* bytes, size_t count)
{
    if (count == 0)
        return S_OK;
    ULONG written = 0;
    HRESULT hr = m_stream->Write(bytes, static_cast<ULONG>(count), &written);
    if (FAILED(hr) || written != count) {
        m_failure = FAILED(hr) ? hr : E_FAIL;
        return m_failure;
    }
    return S_OK;
}

HRESULT CMyWriter::writeBytes(const char* bytes, size_t count)
{
    if (!m_stream)
        return E_FAIL;
    if (FAILED(m_failure))
        return m_failure;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + count;
    const unsigned char* run = p;
    while (p < end) {
        if (*p >= 0x20 && *p < 0x80) {
            ++p;
            continue;
        }
        Utf8Sequence sequence = nextSequence(p, end);
        if (sequence.wellFormed && allowedInXml(sequence.codePoint)) {
            p += sequence.length;
            continue;
        }
        HRESULT hr = writeToStream(reinterpret_cast<const char*>(run), p - run);
        if (SUCCEEDED(hr) && !sequence.wellFormed)
            hr = writeToStream(kReplacement, sizeof(kReplacement) - 1);
        if (FAILED(hr))
            return hr;
        p += sequence.length;
        run = p;
    }
    return writeToStream(reinterpret_cast<const char*>(run), end - run);
}

HRESULT CMyWriter::nonescapedcharacters(const char* text)
{
    if (!m_stream)
        return E_FAIL;
    return writeBytes(text, text ? strlen(text) : 0);
}

HRESULT CMyWriter::escapedcharacters(const char* text, bool inAttribute)
{
    if (!text || !*text)
        return FAILED(m_failure) ? m_failure : S_OK;
    const char* run = text;
    const char* p = text;
    for (; *p; ++p) {
        const char* entity = entityOf(*p, inAttribute);
        if (!entity)
            continue;
        HRESULT hr = writeBytes(run, p - run);
        if (SUCCEEDED(hr))
            hr = nonescapedcharacters(entity);
        if (FAILED(hr))
            return hr;
        run = p + 1;
    }
    return writeBytes(run, p - run);
}

HRESULT CMyWriter::FinishOpenElement()
{
    if (!m_openStartTag)
        return S_OK;
    m_openStartTag = false;
    return nonescapedcharacters(">");
}

HRESULT CMyWriter::OutputXMLHeader()
{
    nonescapedcharacters(kXMLHeader);
    return FAILED(m_failure) ? m_failure : S_OK;
}

HRESULT CMyWriter::OutputSVGBlockForExport(const char* text)
{
    nonescapedcharacters(text);
    return FAILED(m_failure) ? m_failure : S_OK;
}

HRESULT CMyWriter::startElement(const char* name)
{
    FinishOpenElement();
    std::string scratch;
    nonescapedcharacters("<");
    nonescapedcharacters(wellFormedName(name, scratch));
    m_openStartTag = true;
    m_attributeNames.clear();
    return FAILED(m_failure) ? m_failure : S_OK;
}

HRESULT CMyWriter::endElement(const char* name)
{
    if (m_openStartTag) {
        nonescapedcharacters("/>");
    } else {
        std::string scratch;
        nonescapedcharacters("</");
        nonescapedcharacters(wellFormedName(name, scratch));
        nonescapedcharacters(">");
    }
    m_openStartTag = false;
    m_attributeNames.clear();
    return FAILED(m_failure) ? m_failure : S_OK;
}

bool CMyWriter::startAttribute(const char* name, std::string& scratch)
{
    const char* written = wellFormedName(name, scratch);
    // A start tag holds one value per name: a repeated one is left out.
    for (const std::string& earlier : m_attributeNames) {
        if (earlier == written)
            return false;
    }
    m_attributeNames.emplace_back(written);
    nonescapedcharacters(" ");
    nonescapedcharacters(written);
    return true;
}

HRESULT CMyWriter::WriteTextAttribute(const char* name, const char* value)
{
    std::string scratch;
    if (!startAttribute(name, scratch))
        return FAILED(m_failure) ? m_failure : S_OK;
    nonescapedcharacters("=\"");
    escapedcharacters(value, true);
    return nonescapedcharacters("\"");
}

HRESULT CMyWriter::WriteLongTextAttribute(const char* name, const char* value1,
                                          const char* value2, const char* value3)
{
    std::string scratch;
    if (!startAttribute(name, scratch))
        return FAILED(m_failure) ? m_failure : S_OK;
    nonescapedcharacters("=\"");
    escapedcharacters(value1, true);
    if (value2) {
        escapedcharacters(value2, true);
        if (value3)
            escapedcharacters(value3, true);
    }
    return nonescapedcharacters("\"");
}

void CMyWriter::WriteTextAttributeW(const char* name, const wchar_t* value)
{
    WriteTextAttribute(name, utf8Replacing(value).c_str());
}

HRESULT CMyWriter::WriteTextAttributeBySingleQuotation(const char* name, const char* value)
{
    std::string scratch;
    if (!startAttribute(name, scratch))
        return FAILED(m_failure) ? m_failure : S_OK;
    nonescapedcharacters("='");
    escapedcharacters(value, true);
    return nonescapedcharacters("'");
}

HRESULT CMyWriter::WriteElementContents(const char* text)
{
    FinishOpenElement();
    return nonescapedcharacters(text);
}

HRESULT CMyWriter::WriteEscapedElementContents(const char* text)
{
    FinishOpenElement();
    return escapedcharacters(text, false);
}

HRESULT CMyWriter::Close()
{
    if (m_stream) {
        // A memory stream has nothing to flush and answers E_NOTIMPL.
        HRESULT hr = m_stream->Commit(0);
        if (FAILED(hr) && hr != E_NOTIMPL && SUCCEEDED(m_failure))
            m_failure = hr;
        m_stream.Release();
    }
    return FAILED(m_failure) ? m_failure : S_OK;
}

// ---- concrete writers ------------------------------------------------------

CMyStringWriter::CMyStringWriter() : CMyWriter(CComPtr<IStream>())
{
    IStreamOnBuffer* buffer = nullptr;
    CStreamFactory::CreateWritableBufferStream(&buffer);
    m_buffer.Attach(buffer);
    setStream(buffer);
}

CAtlStringA CMyStringWriter::get_output()
{
    if (!m_buffer)
        return CAtlStringA();
    return m_buffer->DetachBufferAsString();
}

CMyFileWriter::CMyFileWriter(const CComPtr<IStream>& stream) : CMyWriter(stream) {}

CAtlStringA CMyFileWriter::get_output()
{
    return CAtlStringA();
}

// ---- operations built on the primitives ------------------------------------

HRESULT IORVELXMLWriter::WriteElementValue(const char* text)
{
    return WriteEscapedElementContents(text);
}

HRESULT IORVELXMLWriter::WriteColorAttribute(const char* name, COLORREF colour)
{
    if (colour == 0xFFFFFFFEu || colour == 0xFFFFFFFFu)
        return WriteTextAttribute(name, "none");
    static const char digits[] = "0123456789abcdef";
    char text[8] = {'#'};
    for (int i = 0; i < 3; ++i) {
        const unsigned byte = (colour >> (8 * i)) & 0xFF;
        text[1 + 2 * i] = digits[byte >> 4];
        text[2 + 2 * i] = digits[byte & 0xF];
    }
    return WriteTextAttribute(name, text);
}

HRESULT IORVELXMLWriter::WriteBOOLAttribute(const char* name, bool flag)
{
    return WriteTextAttribute(name, flag ? "1" : "0");
}

HRESULT IORVELXMLWriter::WriteLongAttribute(const char* name, LONG value)
{
    return writeNumberAttribute(this, name, static_cast<int>(value));
}

HRESULT IORVELXMLWriter::WriteFloatAttribute(const char* name, float value)
{
    const double number = static_cast<double>(value);
    if (!std::isfinite(number))
        return writeFormattedAttribute(this, name, "%.2f", number);
    return writeNumberAttribute(this, name, number, std::chars_format::fixed, 2);
}

HRESULT IORVELXMLWriter::WriteBase64Attribute(const char* name, const unsigned char* bytes,
                                              unsigned count)
{
    CAtlStringA text = ConvertRawBytesIntoBase64String(bytes, count, kBase64Prefix);
    return WriteTextAttribute(name, text);
}

HRESULT IORVELXMLWriter::WriteCommaSeperatedArrayAttribute(const char* name,
                                                           const CAtlArray<CAtlStringA>& strings)
{
    if (strings.GetCount() == 0)
        return S_OK;
    return WriteTextAttribute(name, joinStrings(strings, ","));
}

HRESULT IORVELXMLWriter::WriteSemiColonSeperatedArrayAttribute(
    const char* name, const CAtlArray<CAtlStringA>& strings)
{
    if (strings.GetCount() == 0)
        return S_OK;
    return WriteTextAttributeBySingleQuotation(name, joinStrings(strings, ";"));
}

HRESULT IORVELXMLWriter::WriteSimpleTextElement(const char* name, const char* text)
{
    startElement(name);
    WriteElementContents(text);
    return endElement(name);
}

HRESULT IORVELXMLWriter::WriteEscapedSimpleTextElement(const char* name, const char* text)
{
    startElement(name);
    WriteEscapedElementContents(text);
    return endElement(name);
}

HRESULT IORVELXMLWriter::WriteCDATAElement(const char* text)
{
    const char* value = text ? text : "";
    // A section cannot hold its own end, and readers turn a carriage return
    // inside one into a line feed: such text goes out as escaped character
    // data instead, which every reader gives back unchanged as one text.
    if (strstr(value, "]]>") || strchr(value, '\r'))
        return WriteEscapedElementContents(value);
    WriteElementContents("<![CDATA[");
    WriteElementContents(value);
    return WriteElementContents("]]>");
}

HRESULT IORVELXMLWriter::WriteEscapedCDATAElement(const char* text)
{
    // Inside a section a reference is not read as one: only the five markup
    // characters are escaped, for the reader to undo.
    std::string escaped;
    for (const char* p = text ? text : ""; *p; ++p) {
        const char* entity = *p == '\r' || *p == '\t' || *p == '\n' ? nullptr : entityOf(*p, false);
        if (entity)
            escaped += entity;
        else
            escaped += *p;
    }
    WriteElementContents("<![CDATA[");
    WriteElementContents(escaped.c_str());
    return WriteElementContents("]]>");
}

namespace {

// Writes bytes[0, count) as raw contents. A 0 byte cannot stand in XML: it
// is left out and what follows it is kept. bytes[count] is overwritten.
HRESULT writeLeavingOutNulBytes(IORVELXMLWriter* writer, char* bytes, size_t count)
{
    bytes[count] = '\0';
    for (const char* piece = bytes; piece <= bytes + count; piece += strlen(piece) + 1) {
        HRESULT hr = writer->WriteElementContents(piece);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

HRESULT IORVELXMLWriter::CopyFileToXMLWriter(const COrvelFilePath& path)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(path);
    if (!stream)
        return E_FAIL;
    const ULONG kChunk = 4096;
    // Room for the start of a character cut off by the previous chunk's end,
    // which waits there for its remaining bytes, and for a 0 byte.
    char buffer[kMaxUtf8Length + kChunk + 1];
    size_t carried = 0;
    for (;;) {
        ULONG read = 0;
        HRESULT hr = stream->Read(buffer + carried, kChunk, &read);
        if (FAILED(hr) || read == 0) {
            // What waits is ill-formed now and is written as such.
            HRESULT written = carried > 0 ? writeLeavingOutNulBytes(this, buffer, carried) : S_OK;
            return FAILED(written) ? written : hr;
        }
        size_t count = carried + read;
        size_t tail = unfinishedTail(buffer, count);
        char kept[kMaxUtf8Length];
        memcpy(kept, buffer + count - tail, tail);
        HRESULT written = writeLeavingOutNulBytes(this, buffer, count - tail);
        if (FAILED(written))
            return written;
        memcpy(buffer, kept, tail);
        carried = tail;
    }
}

HRESULT IORVELXMLWriter::CopyElementToXMLWriter(const TiXmlElement* element)
{
    if (!element)
        return E_INVALIDARG;
    const char* name = element->Value();
    startElement(name);

    CAtlArray<const TiXmlAttribute*> attributes;
    GetNodeAttributes(element, attributes);
    const std::vector<bool> copied = attributesToCopy(attributes);
    for (size_t i = 0; i < attributes.GetCount(); ++i) {
        if (copied[i])
            WriteTextAttribute(attributes[i]->Name(), attributes[i]->Value());
    }

    // A text that writes nothing is left out with its end tag, as a reader
    // of the written element finds it: the copy stays the same once written.
    CAtlStringA text;
    if (SUCCEEDED(CXMLElementReader::GetElementValue(element, text)) && writesText(text)) {
        if (strcmp(name, "persistence") == 0)
            WriteCDATAElement(text);
        else
            WriteElementValue(text);
    }

    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        HRESULT hr = CopyElementToXMLWriter(child);
        if (FAILED(hr))
            return hr;
    }
    return endElement(name);
}

// ---- factories -------------------------------------------------------------

HRESULT IORVELXMLWriter::CreateORVELXMLWriterOnString(IORVELXMLWriter** out)
{
    if (!out)
        return E_POINTER;
    *out = new CMyStringWriter();
    return S_OK;
}

namespace {

HRESULT createFileWriter(IORVELXMLWriter** out, const CComPtr<IStream>& stream)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CMyFileWriter* writer = new CMyFileWriter(stream);
    if (!writer->HasStream()) {
        writer->Release();
        return E_FAIL;
    }
    *out = writer;
    return S_OK;
}

} // namespace

HRESULT IORVELXMLWriter::CreateORVELXMLWriter(IORVELXMLWriter** out, const COrvelFilePath& path)
{
    return createFileWriter(out, CStreamFactory::CreateWritableFileStream(path));
}

HRESULT IORVELXMLWriter::CreateORVELXMLWriterCompressed(IORVELXMLWriter** out,
                                                        const COrvelFilePath& path)
{
    return createFileWriter(out, CStreamFactory::CreateWritableCompressedFileStream(path));
}
