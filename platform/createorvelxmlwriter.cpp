#include "createorvelxmlwriter.h"

#include "base64helper.h"
#include "createwriteablebufferstream.h"
#include "orvelfileutils.h"
#include "StreamFactory.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const char kXMLHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
const char kBase64Prefix[] = "data:;base64,";

// The entity of one of the five escaped bytes, or null.
const char* entityOf(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
    }
}

// Length of a character that XML 1.0 does not allow at p (C0 controls other
// than tab, line feed and carriage return; UTF-8 surrogates, U+FFFE, U+FFFF),
// or 0 when the byte at p may be written.
size_t forbiddenLength(const unsigned char* p, const unsigned char* end)
{
    if (*p < 0x20 && *p != '\t' && *p != '\n' && *p != '\r')
        return 1;
    if (end - p >= 3) {
        if (p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF)
            return 3;
        if (p[0] == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return 3;
    }
    return 0;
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
        size_t skip = forbiddenLength(p, end);
        if (skip == 0) {
            ++p;
            continue;
        }
        HRESULT hr = writeToStream(reinterpret_cast<const char*>(run), p - run);
        if (FAILED(hr))
            return hr;
        p += skip;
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

HRESULT CMyWriter::escapedcharacters(const char* text)
{
    if (!text || !*text)
        return FAILED(m_failure) ? m_failure : S_OK;
    const char* run = text;
    const char* p = text;
    for (; *p; ++p) {
        const char* entity = entityOf(*p);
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
    nonescapedcharacters("<");
    nonescapedcharacters(name);
    m_openStartTag = true;
    return FAILED(m_failure) ? m_failure : S_OK;
}

HRESULT CMyWriter::endElement(const char* name)
{
    if (m_openStartTag) {
        nonescapedcharacters("/>");
    } else {
        nonescapedcharacters("</");
        nonescapedcharacters(name);
        nonescapedcharacters(">");
    }
    m_openStartTag = false;
    return FAILED(m_failure) ? m_failure : S_OK;
}

HRESULT CMyWriter::WriteTextAttribute(const char* name, const char* value)
{
    nonescapedcharacters(" ");
    nonescapedcharacters(name);
    nonescapedcharacters("=\"");
    escapedcharacters(value);
    return nonescapedcharacters("\"");
}

HRESULT CMyWriter::WriteLongTextAttribute(const char* name, const char* value1,
                                          const char* value2, const char* value3)
{
    nonescapedcharacters(" ");
    nonescapedcharacters(name);
    nonescapedcharacters("=\"");
    escapedcharacters(value1);
    if (value2) {
        escapedcharacters(value2);
        if (value3)
            escapedcharacters(value3);
    }
    return nonescapedcharacters("\"");
}

void CMyWriter::WriteTextAttributeW(const char* name, const wchar_t* value)
{
    CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(CAtlString(value ? value : L""));
    WriteTextAttribute(name, utf8);
}

HRESULT CMyWriter::WriteTextAttributeBySingleQuotation(const char* name, const char* value)
{
    nonescapedcharacters(" ");
    nonescapedcharacters(name);
    nonescapedcharacters("='");
    escapedcharacters(value);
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
    return escapedcharacters(text);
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
    return writeFormattedAttribute(this, name, "#%02x%02x%02x", colour & 0xFF,
                                   (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

HRESULT IORVELXMLWriter::WriteBOOLAttribute(const char* name, bool flag)
{
    return writeFormattedAttribute(this, name, "%i", flag ? 1 : 0);
}

HRESULT IORVELXMLWriter::WriteLongAttribute(const char* name, LONG value)
{
    return writeFormattedAttribute(this, name, "%i", static_cast<int>(value));
}

HRESULT IORVELXMLWriter::WriteFloatAttribute(const char* name, float value)
{
    return writeFormattedAttribute(this, name, "%.2f", static_cast<double>(value));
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
    WriteElementContents("<![CDATA[");
    // "]]>" inside the text would end the section early: split it across two.
    const char* rest = text ? text : "";
    const char* close = nullptr;
    while ((close = strstr(rest, "]]>")) != nullptr) {
        CAtlStringA piece(rest, static_cast<int>(close - rest) + 2);
        WriteElementContents(piece);
        WriteElementContents("]]><![CDATA[");
        rest = close + 2;
    }
    WriteElementContents(rest);
    return WriteElementContents("]]>");
}

HRESULT IORVELXMLWriter::WriteEscapedCDATAElement(const char* text)
{
    WriteElementContents("<![CDATA[");
    WriteEscapedElementContents(text);
    return WriteElementContents("]]>");
}

HRESULT IORVELXMLWriter::CopyFileToXMLWriter(const COrvelFilePath& path)
{
    CComPtr<IStream> stream = CStreamFactory::CreateReadableStreamOnFile(path);
    if (!stream)
        return E_FAIL;
    const ULONG kChunk = 4096;
    char buffer[kChunk + 1];
    for (;;) {
        ULONG read = 0;
        HRESULT hr = stream->Read(buffer, kChunk, &read);
        if (FAILED(hr) || read == 0)
            return hr;
        buffer[read] = '\0';
        // A 0 byte cannot stand in XML: leave it out and keep what follows.
        for (const char* piece = buffer; piece <= buffer + read; piece += strlen(piece) + 1) {
            HRESULT written = WriteElementContents(piece);
            if (FAILED(written))
                return written;
        }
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
    for (size_t i = 0; i < attributes.GetCount(); ++i)
        WriteTextAttribute(attributes[i]->Name(), attributes[i]->Value());

    CAtlStringA text;
    if (SUCCEEDED(CXMLElementReader::GetElementValue(element, text))) {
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
