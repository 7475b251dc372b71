#include "createorvelxmlwriter.h"
#include "DecompressedFileWrapper.h"
#include "createwriteablebufferstream.h"

#include "XmlStreamsTestSupport.h"

#include <tinyxml.h>

#include <cmath>
#include <functional>

using namespace xmlstreams_test;

namespace {

CComPtr<IORVELXMLWriter> stringWriter()
{
    IORVELXMLWriter* raw = nullptr;
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    return writer;
}

std::string written(const std::function<void(IORVELXMLWriter*)>& steps)
{
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    steps(writer);
    return narrow(writer->get_output());
}

// A memory stream that refuses every write past a byte limit.
class FailingStream : public CWriteableBufferStream
{
public:
    explicit FailingStream(LONG limit) : m_limit(limit) {}
    HRESULT Write(const void* bytes, ULONG count, ULONG* written) override
    {
        if (GetSize() + static_cast<LONG>(count) > m_limit)
            return E_ACCESSDENIED;
        return CWriteableBufferStream::Write(bytes, count, written);
    }

private:
    LONG m_limit;
};

} // namespace

TEST(XMLWriter, WritesElementsAsTold)
{
    struct { const char* what; std::function<void(IORVELXMLWriter*)> steps; const char* text; } cases[] = {
        {"empty element", [](IORVELXMLWriter* w) { w->startElement("a"); w->endElement("a"); }, "<a/>"},
        {"empty content",
         [](IORVELXMLWriter* w) { w->startElement("a"); w->WriteElementContents(""); w->endElement("a"); },
         "<a></a>"},
        {"nested", [](IORVELXMLWriter* w) { w->startElement("a"); w->startElement("b"); }, "<a><b"},
        {"attribute",
         [](IORVELXMLWriter* w) { w->startElement("a"); w->WriteTextAttribute("t", "x<y & 'z'"); },
         "<a t=\"x&lt;y &amp; &apos;z&apos;\""},
        {"quotes and gt",
         [](IORVELXMLWriter* w) { w->WriteTextAttribute("q", "\"a>b\""); },
         " q=\"&quot;a&gt;b&quot;\""},
        {"long attribute",
         [](IORVELXMLWriter* w) { w->WriteLongTextAttribute("d", "M0", " L<1", " Z"); },
         " d=\"M0 L&lt;1 Z\""},
        {"long attribute stops at null",
         [](IORVELXMLWriter* w) { w->WriteLongTextAttribute("d", "M0", nullptr, " Z"); },
         " d=\"M0\""},
        {"single quotes",
         [](IORVELXMLWriter* w) { w->WriteTextAttributeBySingleQuotation("s", "it's"); },
         " s='it&apos;s'"},
        {"wide attribute",
         [](IORVELXMLWriter* w) { w->WriteTextAttributeW("w", L"\u00e9\u4e2d"); },
         " w=\"\xc3\xa9\xe4\xb8\xad\""},
        {"simple element raw",
         [](IORVELXMLWriter* w) { w->WriteSimpleTextElement("p", "<b/>"); }, "<p><b/></p>"},
        {"simple element escaped",
         [](IORVELXMLWriter* w) { w->WriteEscapedSimpleTextElement("p", "<b/>"); },
         "<p>&lt;b/&gt;</p>"},
        {"escaped cdata",
         [](IORVELXMLWriter* w) { w->WriteEscapedCDATAElement("a&b"); }, "<![CDATA[a&amp;b]]>"},
        {"end tag after content",
         [](IORVELXMLWriter* w) { w->startElement("a"); w->WriteElementValue("1<2"); w->endElement("a"); },
         "<a>1&lt;2</a>"},
        {"header", [](IORVELXMLWriter* w) { w->OutputXMLHeader(); },
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"},
        {"export block leaves tag open",
         [](IORVELXMLWriter* w) { w->startElement("g"); w->OutputSVGBlockForExport("<x/>"); },
         "<g<x/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.steps), c.text) << c.what;
}

TEST(XMLWriter, WritesTypedAttributes)
{
    struct { const char* what; std::function<void(IORVELXMLWriter*)> steps; const char* text; } cases[] = {
        {"red", [](IORVELXMLWriter* w) { w->WriteColorAttribute("c", 0x000000FF); }, " c=\"#ff0000\""},
        {"no colour", [](IORVELXMLWriter* w) { w->WriteColorAttribute("c", 0xFFFFFFFE); }, " c=\"none\""},
        {"no colour 2", [](IORVELXMLWriter* w) { w->WriteColorAttribute("c", 0xFFFFFFFF); }, " c=\"none\""},
        {"top byte ignored", [](IORVELXMLWriter* w) { w->WriteColorAttribute("c", 0xFF123456); },
         " c=\"#563412\""},
        {"float rounding", [](IORVELXMLWriter* w) { w->WriteFloatAttribute("f", 1.005f); }, " f=\"1.00\""},
        {"negative zero", [](IORVELXMLWriter* w) { w->WriteFloatAttribute("f", -0.001f); }, " f=\"-0.00\""},
        {"whole float", [](IORVELXMLWriter* w) { w->WriteFloatAttribute("f", 12.0f); }, " f=\"12.00\""},
        {"bool", [](IORVELXMLWriter* w) { w->WriteBOOLAttribute("b", true); }, " b=\"1\""},
        {"long", [](IORVELXMLWriter* w) { w->WriteLongAttribute("l", -2147483647 - 1); },
         " l=\"-2147483648\""},
        {"base64", [](IORVELXMLWriter* w) {
             const unsigned char bytes[] = {'a', 'b', 'c', 'd'};
             w->WriteBase64Attribute("src", bytes, 4);
         }, " src=\"data:;base64,YWJjZA==\""},
        {"comma list", [](IORVELXMLWriter* w) {
             CAtlArray<CAtlStringA> list;
             list.Add(CAtlStringA("a&"));
             w->WriteCommaSeperatedArrayAttribute("x", list);
             list.Add(CAtlStringA("b"));
             w->WriteCommaSeperatedArrayAttribute("y", list);
         }, " x=\"a&amp;\" y=\"a&amp;,b\""},
        {"semicolon list", [](IORVELXMLWriter* w) {
             CAtlArray<CAtlStringA> list;
             w->WriteSemiColonSeperatedArrayAttribute("x", list);
             list.Add(CAtlStringA("a"));
             list.Add(CAtlStringA("b"));
             w->WriteSemiColonSeperatedArrayAttribute("x", list);
         }, " x='a;b'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.steps), c.text) << c.what;
}

TEST(XMLWriter, OutputIsTakenOutOnce)
{
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    EXPECT_EQ(narrow(writer->get_output()), "");
    writer->startElement("a");
    EXPECT_EQ(narrow(writer->get_output()), "<a");
    writer->endElement("a");
    EXPECT_EQ(narrow(writer->get_output()), "/>");
    EXPECT_EQ(writer->QueryInterface(IID_IUnknown, nullptr), E_NOTIMPL);
}

TEST(XMLWriter, NeverWritesCharactersXmlForbids)
{
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteTextAttribute("t", "a\x01\x1f\tb\nc\rd\x7f"); }),
              " t=\"a\tb\nc\rd\x7f\"");
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteElementContents("x\x0By\xef\xbf\xbfz\xef\xbf\xbd"); }),
              "xyz\xef\xbf\xbd");
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteCDATAElement("\x02" "a"); }), "<![CDATA[a]]>");
}

TEST(XMLWriter, CDATAHoldingItsOwnEndIsSplit)
{
    std::string text = written([](IORVELXMLWriter* w) {
        w->startElement("persistence");
        w->WriteCDATAElement("a]]>b]]>");
        w->endElement("persistence");
    });
    EXPECT_EQ(text, "<persistence><![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]></persistence>");
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.Error());
    std::string content;
    for (const TiXmlNode* n = doc.RootElement()->FirstChild(); n; n = n->NextSibling())
        content += n->Value();
    EXPECT_EQ(content, "a]]>b]]>");
}

TEST(XMLWriter, CopiesTinyXmlElements)
{
    TiXmlDocument doc;
    doc.Parse("<root a=\"1&amp;2\" b='x'>lead<c/>middle<d k=\"v\">inner</d>tail"
              "<persistence>a&lt;b</persistence><e>a&lt;b</e><!-- note --></root>");
    ASSERT_FALSE(doc.Error());
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    EXPECT_EQ(writer->CopyElementToXMLWriter(doc.RootElement()), S_OK);
    EXPECT_EQ(narrow(writer->get_output()),
              "<root a=\"1&amp;2\" b=\"x\">lead<c/><d k=\"v\">inner</d>"
              "<persistence><![CDATA[a<b]]></persistence><e>a&lt;b</e></root>");
    EXPECT_EQ(writer->CopyElementToXMLWriter(nullptr), E_INVALIDARG);
}

class XMLWriterFiles : public TempFolderTest {};

TEST_F(XMLWriterFiles, CopiesFileBytesRawKeepingTextAfterNulBytes)
{
    std::string content = std::string(5000, 'a') + std::string("<b/>\0c", 6) + std::string(100, 'd');
    write("script.txt", content);
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    writer->startElement("s");
    EXPECT_EQ(writer->CopyFileToXMLWriter(file("script.txt")), S_FALSE);
    std::string expected = ">" + std::string(5000, 'a') + "<b/>c" + std::string(100, 'd');
    EXPECT_EQ(narrow(writer->get_output()), "<s" + expected);
    EXPECT_EQ(writer->CopyFileToXMLWriter(file("none.txt")), E_FAIL);
}

TEST_F(XMLWriterFiles, FileWriterCompletesOnRelease)
{
    IORVELXMLWriter* raw = reinterpret_cast<IORVELXMLWriter*>(1);
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, file("no/such.xml")), E_FAIL);
    EXPECT_EQ(raw, nullptr);
    raw = reinterpret_cast<IORVELXMLWriter*>(1);
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterCompressed(&raw, file("no/such.xml")), E_FAIL);
    EXPECT_EQ(raw, nullptr);

    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, file("page.xml")), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    EXPECT_TRUE(exists("page.xml"));
    writer->OutputXMLHeader();
    writer->startElement("page");
    writer->WriteTextAttribute("id", "p1");
    writer->endElement("page");
    EXPECT_EQ(narrow(writer->get_output()), "");
    writer.Release();
    EXPECT_EQ(read("page.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><page id=\"p1\"/>");
}

TEST_F(XMLWriterFiles, CompressedWriterIsReadThroughTheWrapper)
{
    IORVELXMLWriter* raw = nullptr;
    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterCompressed(&raw, file("page.svg")), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    writer->startElement("svg");
    writer->WriteEscapedElementContents("x & y");
    writer->endElement("svg");
    writer.Release();

    CDecompressedFileWrapper wrapper(file("page.svg"));
    EXPECT_TRUE(wrapper.IsCompressed());
    EXPECT_EQ(read("tmp/" + utf8(COrvelFilePath(wrapper.GetFileName()).GetFileName())),
              "<svg>x &amp; y</svg>");
}

TEST_F(XMLWriterFiles, WriteErrorsAreReportedAndStick)
{
    FailingStream* stream = new FailingStream(5);
    CComPtr<IStream> held;
    held.Attach(stream);
    CMyFileWriter* writer = new CMyFileWriter(held);
    EXPECT_EQ(writer->startElement("root"), S_OK);
    EXPECT_EQ(writer->WriteTextAttribute("a", "b"), E_ACCESSDENIED);
    EXPECT_EQ(writer->endElement("root"), E_ACCESSDENIED);
    EXPECT_EQ(writer->WriteElementContents(""), E_ACCESSDENIED);
    EXPECT_EQ(writer->WriteSimpleTextElement("x", "y"), E_ACCESSDENIED);
    EXPECT_EQ(narrow(stream->DetachBufferAsString()), "<root");
    writer->Release();

    // A full disk shows when the file's buffer is flushed.
    IORVELXMLWriter* raw = nullptr;
    if (IORVELXMLWriter::CreateORVELXMLWriter(&raw, COrvelFilePath(L"/dev/full")) != S_OK)
        GTEST_SKIP() << "no /dev/full";
    std::string block(1 << 16, 'x');
    EXPECT_EQ(raw->WriteElementContents(block.c_str()), E_FAIL);
    EXPECT_EQ(raw->WriteElementContents("more"), E_FAIL);
    raw->Release();
}
