// The streaming XML writer through which every page, object and manifest
// is written: bytes go out in the order given, markup characters (and the
// white space that readers would change) are escaped in values, and the
// only state is whether the last start tag is still open. What it writes is
// always well-formed UTF-8: an ill-formed sequence becomes U+FFFD and a
// character that XML 1.0 forbids is left out. Names are made well-formed
// names, and a start tag never repeats an attribute.
#pragma once

#include "WinTypes.h"
#include "AtlString.h"
#include "IStream.h"
#include "AtlContainers.h"

#include <string>
#include <vector>

class COrvelFilePath;
class TiXmlElement;

class IORVELXMLWriter : public IUnknown
{
public:
    virtual ~IORVELXMLWriter() {}

    virtual HRESULT OutputXMLHeader() = 0;
    virtual HRESULT OutputSVGBlockForExport(const char* text) = 0;
    virtual HRESULT startElement(const char* name) = 0;
    virtual HRESULT endElement(const char* name) = 0;
    virtual CAtlStringA get_output() = 0;
    virtual HRESULT WriteTextAttribute(const char* name, const char* value) = 0;
    virtual HRESULT WriteLongTextAttribute(const char* name, const char* value1,
                                           const char* value2, const char* value3) = 0;
    virtual void WriteTextAttributeW(const char* name, const wchar_t* value) = 0;
    virtual HRESULT WriteTextAttributeBySingleQuotation(const char* name, const char* value) = 0;
    virtual HRESULT WriteEscapedElementContents(const char* text) = 0;
    virtual HRESULT WriteElementContents(const char* text) = 0;
    // Finishes the output (a file is flushed and closed, a compressed file
    // stored) and reports whether all of it reached its target; the writer
    // writes nothing afterwards. Releasing a writer without closing it
    // finishes it too, but then a failure goes unreported.
    virtual HRESULT Close() = 0;

    HRESULT WriteElementValue(const char* text);
    HRESULT WriteColorAttribute(const char* name, COLORREF colour);
    HRESULT WriteBOOLAttribute(const char* name, bool flag);
    HRESULT WriteLongAttribute(const char* name, LONG value);
    HRESULT WriteFloatAttribute(const char* name, float value);
    HRESULT WriteBase64Attribute(const char* name, const unsigned char* bytes, unsigned count);
    HRESULT WriteCommaSeperatedArrayAttribute(const char* name,
                                              const CAtlArray<CAtlStringA>& strings);
    HRESULT WriteSemiColonSeperatedArrayAttribute(const char* name,
                                                  const CAtlArray<CAtlStringA>& strings);
    HRESULT WriteSimpleTextElement(const char* name, const char* text);
    HRESULT WriteEscapedSimpleTextElement(const char* name, const char* text);
    HRESULT WriteCDATAElement(const char* text);
    HRESULT WriteEscapedCDATAElement(const char* text);
    HRESULT CopyFileToXMLWriter(const COrvelFilePath& path);
    HRESULT CopyElementToXMLWriter(const TiXmlElement* element);

    static HRESULT CreateORVELXMLWriterOnString(IORVELXMLWriter** out);
    static HRESULT CreateORVELXMLWriter(IORVELXMLWriter** out, const COrvelFilePath& path);
    static HRESULT CreateORVELXMLWriterCompressed(IORVELXMLWriter** out,
                                                  const COrvelFilePath& path);
};

// The one implementation, writing into an IStream. A failed write of the
// stream is reported and every later write fails too, so that a short file
// never passes for a complete one.
class CMyWriter : public IORVELXMLWriter
{
public:
    explicit CMyWriter(const CComPtr<IStream>& stream);

    HRESULT QueryInterface(const _GUID& iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT OutputXMLHeader() override;
    HRESULT OutputSVGBlockForExport(const char* text) override;
    HRESULT startElement(const char* name) override;
    HRESULT endElement(const char* name) override;
    HRESULT WriteTextAttribute(const char* name, const char* value) override;
    HRESULT WriteLongTextAttribute(const char* name, const char* value1, const char* value2,
                                   const char* value3) override;
    void WriteTextAttributeW(const char* name, const wchar_t* value) override;
    HRESULT WriteTextAttributeBySingleQuotation(const char* name, const char* value) override;
    HRESULT WriteEscapedElementContents(const char* text) override;
    HRESULT WriteElementContents(const char* text) override;
    HRESULT Close() override;

    bool HasStream() const { return m_stream.p != nullptr; }

protected:
    void setStream(IStream* stream) { m_stream = stream; }
    HRESULT nonescapedcharacters(const char* text);
    HRESULT escapedcharacters(const char* text, bool inAttribute);
    HRESULT FinishOpenElement();

private:
    // Writes bytes as well-formed UTF-8 that XML 1.0 allows.
    HRESULT writeBytes(const char* bytes, size_t count);
    HRESULT writeToStream(const char* bytes, size_t count);
    // Writes " name" for an attribute of the open start tag, unless the tag
    // has one of that name already; scratch holds the name as written.
    bool startAttribute(const char* name, std::string& scratch);

    LONG m_refCount = 1;
    CComPtr<IStream> m_stream;
    bool m_openStartTag = false;
    std::vector<std::string> m_attributeNames; // of the open start tag
    HRESULT m_failure = S_OK;
};

// Writes into a growing memory buffer whose text get_output takes out.
class CMyStringWriter : public CMyWriter
{
public:
    CMyStringWriter();
    CAtlStringA get_output() override;

private:
    CComPtr<IStreamOnBuffer> m_buffer;
};

// Writes into a file, plain or compressed; complete once closed or released.
class CMyFileWriter : public CMyWriter
{
public:
    explicit CMyFileWriter(const CComPtr<IStream>& stream);
    CAtlStringA get_output() override;
};
