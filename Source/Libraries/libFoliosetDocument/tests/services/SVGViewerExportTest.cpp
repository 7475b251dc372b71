/*
 * Runs the SVG export's writers into an in-memory string and checks that awkward names survive it.
 * Written gathers what a writer call produces, and CParsedSvg puts that text through a real XML
 * parser, so markup hidden in a name would show up as an element instead of as text. The escaping
 * of script strings is compared directly, and the last test checks it again inside a whole
 * exported script.
 */
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "SVGViewerExport.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

namespace {

std::string Narrow(const XMLCh* text)
{
    // transcode allocates the buffer and goes through the local code page; release has to free it,
    // and only after the copy.
    char* bytes = xercesc::XMLString::transcode(text);
    std::string result(bytes ? bytes : "");
    xercesc::XMLString::release(&bytes);
    return result;
}

// The exported blocks inside an svg root, parsed; null when they do not parse.
class CParsedSvg
{
public:
    explicit CParsedSvg(const std::string& blocks)
    {
        xercesc::XMLPlatformUtils::Initialize();
        // The writers emit sibling blocks, and XML allows a single root element, hence the
        // wrapper.
        m_text = "<svg>" + blocks + "</svg>";
        m_parser.reset(new xercesc::XercesDOMParser());
        // The source reads the bytes of m_text in place, so the string must stay unchanged while
        // parse runs.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(m_text.data()), m_text.size(), "svg");
        m_parser->parse(source);
        // With no error handler set, malformed text shows only in this count. The document then
        // stays null, and Texts must not be called.
        if (m_parser->getErrorCount() == 0)
            m_document = m_parser->getDocument();
    }
    ~CParsedSvg()
    {
        // The parser owns the document and needs a live Xerces runtime. Left to the member's own
        // destructor, it would go after Terminate.
        m_parser.reset();
        xercesc::XMLPlatformUtils::Terminate();
    }
    bool Parsed() const { return m_document != nullptr; }
    std::vector<std::string> Texts(const char16_t* element)
    {
        std::vector<std::string> texts;
        xercesc::DOMNodeList* found = m_document->getElementsByTagName(reinterpret_cast<const XMLCh*>(element));
        for (XMLSize_t i = 0; i < found->getLength(); ++i)
            texts.push_back(Narrow(found->item(i)->getTextContent()));
        return texts;
    }

private:
    std::string m_text;
    std::unique_ptr<xercesc::XercesDOMParser> m_parser;
    xercesc::DOMDocument* m_document = nullptr;
};

std::string Written(const std::function<int(IORVELXMLWriter*)>& write)
{
    CComPtr<IORVELXMLWriter> writer;
    EXPECT_EQ(S_OK, CMyWriter::CreateORVELXMLWriterOnString(&writer));
    EXPECT_EQ(S_OK, write(writer));
    return std::string(writer->get_output().GetString());
}

CAtlString Wide(const char* utf8)
{
    return MakeWideStringFromUTF8String(CAtlStringA(utf8));
}

} // namespace

TEST(SVGViewerExport, AttachmentAndDocumentNamesComeBackAsText)
{
    const char* names[] = {"<a>&\"", "it's <b>bold</b>", "]]> </g>", "plain"};
    boost::shared_ptr<CListedAttachments> attachments(new CListedAttachments);
    for (const char* name : names)
        attachments->Add(ATTACHMENT_FILE, Wide(name));
    // Texts come back in document order: the four attachment names at 0 to 3, then the project
    // name at 4.
    const std::string blocks =
        Written([&](IORVELXMLWriter* w) { return WriteAllAttachmentNamesToSVG(w, attachments); }) +
        Written([&](IORVELXMLWriter* w) { return WriteProjectNameToSVG(w, Wide("<script>x</script>&amp;")); });

    CParsedSvg svg(blocks);
    ASSERT_TRUE(svg.Parsed()) << blocks;
    const std::vector<std::string> texts = svg.Texts(u"text");
    ASSERT_EQ(5u, texts.size());
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(names[i], texts[i]);
    // The name holds a literal &amp; that must come back as those five characters, not as a bare
    // ampersand.
    EXPECT_EQ("<script>x</script>&amp;", texts[4]);
    EXPECT_TRUE(svg.Texts(u"script").empty());
}

TEST(SVGViewerExport, ScriptStringsCannotLeaveTheirQuotesOrTheScript)
{
    struct Case
    {
        const char* raw;
        const char* escaped;
    };
    // A closing tag gets a backslash before its slash, while an opening one stays as it is. The
    // backslash in ]]\> breaks up the CDATA terminator, and control characters become two-digit
    // hex escapes, so a newline is \x0A.
    const Case cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\docs\\a.txt", "C:\\\\docs\\\\a.txt"},
        {"it's", "it\\'s"},
        {"a</script><script>alert(1)</script>", "a<\\/script><script>alert(1)<\\/script>"},
        {"end]]>here", "end]]\\>here"},
        {"two\nlines\r\ttab", "two\\x0Alines\\x0D\\x09tab"},
        {"<b> & é", "<b> & é"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.escaped, EscapeScriptString(CAtlStringA(c.raw)).GetString()) << c.raw;
}

TEST(SVGViewerExport, AHostileLinkNameStaysInsideTheOneScript)
{
    boost::shared_ptr<CListedAttachments> attachments(new CListedAttachments);
    attachments->Add(ATTACHMENT_URL, Wide("x\";alert(1);//]]></script><script>alert(2)</script>"));
    attachments->Add(ATTACHMENT_FILE, Wide("notes.txt"));
    CAtlArray<CAtlString> texts;
    for (const wchar_t* t : {L"Page", L"Normal", L"Slides", L"Attachments"})
        texts.Add(t);
    const std::string blocks = Written([&](IORVELXMLWriter* w) {
        return WriteDynamicECMAToSVGFile(w, boost::shared_ptr<IPageListModel>(), attachments, texts, L"doc");
    });

    CParsedSvg svg(blocks);
    ASSERT_TRUE(svg.Parsed()) << blocks;
    const std::vector<std::string> scripts = svg.Texts(u"script");
    ASSERT_EQ(1u, scripts.size());
    // The quote, the ]]> and both closing tags of the link name are each broken by a backslash, so
    // the whole name stays one string literal.
    EXPECT_NE(std::string::npos,
              scripts[0].find("gAttachLink[0] = \"x\\\";alert(1);//]]\\><\\/script><script>alert(2)<\\/script>\";"))
        << scripts[0];
    EXPECT_NE(std::string::npos, scripts[0].find("gAttachLink[1] = \"notes.txt\";"));
}
