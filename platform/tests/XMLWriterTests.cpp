/*
 * Runs sequences of writer calls and compares the exact bytes that come out, in memory through
 * written() and in plain and compressed files in a temporary folder. A round-trip test sends the
 * same values through all three kinds of writer and reads them back with two independent parsers.
 * Disk trouble is produced for real, with /dev/full or with a forked child under a file-size
 * limit. Writers are counted objects: a test either hands the raw pointer to a CComPtr with Attach
 * or calls Release itself, and a written file is read only after Close or the last Release.
 */
#include "createorvelxmlwriter.h"
#include "DecompressedFileWrapper.h"
#include "createwriteablebufferstream.h"
#include "xmlgetfromnode.h"

#include "XmlStreamsTestSupport.h"

#include "WinBase.h"
#include "XMLHelper.h"

#include <QXmlStreamReader>

#include <tinyxml.h>

#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace xmlstreams_test;

namespace {

// The pointer from the factory carries a reference that already belongs to the caller, so Attach
// adopts it; plain assignment would count it twice and keep the writer alive for good.
CComPtr<IORVELXMLWriter> stringWriter()
{
    IORVELXMLWriter* raw = nullptr;
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    return writer;
}

// Returns what the writer holds after steps, unfinished tags included: starting a and then b
// leaves the tag of b without its closing bracket. The lambdas may capture by reference, since
// they run before this returns.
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
        // A write that would pass the limit is refused whole and stores nothing; one that ends
        // exactly on it is let through. With a limit of 5, five bytes fit and a sixth fails.
        if (GetSize() + static_cast<LONG>(count) > m_limit)
            return E_ACCESSDENIED;
        return CWriteableBufferStream::Write(bytes, count, written);
    }

private:
    LONG m_limit;
};

// One value of each kind the writer has to carry, with what a reader must
// get back: the same text, except that characters XML cannot hold at all
// are left out and ill-formed UTF-8 reads as U+FFFD.
struct RoundTrip {
    const char* what;
    std::string value;
    // What both readers must return for each of the four written forms.
    std::string readBack;
};

std::vector<RoundTrip> roundTripValues()
{
    // The repeated piece is 16 bytes long, so the loop ends at exactly 100000 bytes. It mixes
    // markup characters, line ends, the CDATA end mark and a four-byte character, which spreads
    // them over the whole length.
    std::string longValue;
    while (longValue.size() < 100000)
        longValue += "x<&'\"\r\n\t]]>\xF0\x9F\x98\x80 ";
    // Some literals are split because a hex escape takes all hex digits that follow it: \x1f and b
    // written together would be one escape. In the ill-formed row 0xC3 is replaced alone and the
    // bracket after it survives.
    std::vector<RoundTrip> values = {
        {"plain", "abc", "abc"},
        {"markup", "<a href=\"x\">'&amp;'</a>", "<a href=\"x\">'&amp;'</a>"},
        {"tab", "a\tb", "a\tb"},
        {"line feed", "a\nb", "a\nb"},
        {"carriage return", "a\rb", "a\rb"},
        {"CR LF", "a\r\nb", "a\r\nb"},
        {"spaces at both ends", "  a  b  ", "  a  b  "},
        {"C0 controls", "a\x01\x1f" "b", "ab"},
        {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE\xEF\xBF\xBF" "b", "ab"},
        {"BMP text", "\xC3\xA9\xE4\xB8\xAD", "\xC3\xA9\xE4\xB8\xAD"},
        {"non-BMP text", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"ill-formed UTF-8", "a\xC3(\xFF", "a\xEF\xBF\xBD(\xEF\xBF\xBD"},
        {"CDATA end", "a]]>b", "a]]>b"},
        {"empty", "", ""},
        {"very long", longValue, longValue},
    };
    return values;
}

// Writes each value as a double- and a single-quoted attribute, as escaped
// text and as CDATA, one element per value.
void writeRoundTripDocument(IORVELXMLWriter* w, const std::vector<RoundTrip>& values)
{
    w->OutputXMLHeader();
    w->startElement("values");
    for (const RoundTrip& v : values) {
        w->startElement("v");
        // The child names text and persistence are looked up by readWithSuiteReader, and the order
        // used here, attribute d, attribute s, text, CDATA, is the order in which both readers
        // list their results.
        w->WriteTextAttribute("d", v.value.c_str());
        w->WriteTextAttributeBySingleQuotation("s", v.value.c_str());
        w->WriteEscapedSimpleTextElement("text", v.value.c_str());
        w->startElement("persistence");
        w->WriteCDATAElement(v.value.c_str());
        w->endElement("persistence");
        w->endElement("v");
    }
    w->endElement("values");
}

// The four texts of each value as the suite's reader gives them back.
std::vector<std::vector<std::string>> readWithSuiteReader(const COrvelFilePath& path)
{
    boost::shared_ptr<TiXmlDocument> doc(new TiXmlDocument());
    EXPECT_EQ(TiXmlHelper::InitializeTiXmlDocumentFromFile(doc, path), S_OK);
    std::vector<std::vector<std::string>> texts;
    // A parse error gives no rows, so the caller's check of the row count fails too instead of a
    // broken tree being read.
    if (doc->Error())
        return texts;
    CAtlArray<TiXmlElement*> elements;
    CXMLElementReader::GetChildNodes(doc->RootElement(), elements);
    for (size_t i = 0; i < elements.GetCount(); ++i) {
        // These have to be new for each row: GetElementValue fails on an element without text and
        // leaves its output alone, so the row with the empty value would otherwise show the text
        // of the row before.
        CAtlStringA d, s, text, data;
        CXMLElementReader::GetTextAttributeFromNode(elements[i], "d", d);
        CXMLElementReader::GetTextAttributeFromNode(elements[i], "s", s);
        CXMLElementReader::GetElementValue(CXMLElementReader::GetNamedChildNode(elements[i], "text"), text);
        CXMLElementReader::GetElementValue(
            CXMLElementReader::GetNamedChildNode(elements[i], "persistence"), data);
        texts.push_back({narrow(d), narrow(s), narrow(text), narrow(data)});
    }
    return texts;
}

// The same through a conforming reader, which also checks well-formedness
// and applies the attribute-value and line-end normalisation of XML 1.0.
std::vector<std::vector<std::string>> readWithConformingReader(const std::string& bytes)
{
    QXmlStreamReader reader(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    std::vector<std::vector<std::string>> texts;
    QString characters;
    // atEnd() is also true after an error, so malformed input ends the loop and is reported by
    // hasError() below.
    while (!reader.atEnd()) {
        reader.readNext();
        // Each v opens a new row with its two attributes; the texts of its children are added to
        // that row later.
        if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            texts.push_back({reader.attributes().value("d").toString().toStdString(),
                             reader.attributes().value("s").toString().toStdString()});
        } else if (reader.isStartElement()) {
            characters.clear();
        } else if (reader.isCharacters()) {
            // One text can arrive in several pieces, so it is collected until the end tag.
            characters += reader.text();
        } else if (reader.isEndElement() && reader.name() != QLatin1String("v") &&
                   reader.name() != QLatin1String("values")) {
            // Reached at the ends of text and persistence. The ends of v and values are left out,
            // as they would add an entry that belongs to no child and make a row longer than four.
            texts.back().push_back(characters.toStdString());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

// Runs steps in a child process whose files cannot grow beyond limit bytes
// (a write past it fails instead of raising SIGXFSZ); gives the child's
// exit status, which is what steps returns.
int exitStatusUnderFileSizeLimit(rlim_t limit, const std::function<int()>& steps)
{
    // The limit and the ignored signal apply to a whole process, and an ordinary process cannot
    // raise a hard limit again once it is lowered. A child takes both, and the test process stays
    // as it was.
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit bound = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
            _exit(100);
        // _exit leaves at once, without running the exit handlers or flushing the buffered output
        // copied from the parent. Expectations that fail in the child would be lost with it, so
        // steps reports through its return value.
        _exit(steps());
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child ended by a signal. It cannot be confused
    // with an exit status, which lies between 0 and 255.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(XMLWriter, WritesElementsAsTold)
{
    // A start tag stays open until something follows it. Ending it at once gives the short form,
    // whereas writing even empty content first gives separate start and end tags. Attribute calls
    // work without a start tag, which keeps the expected text short. WriteSimpleTextElement passes
    // markup through while its escaped counterpart does not, so the caller has to know which kind
    // of text it holds.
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
        {"escaped cdata keeps white space",
         [](IORVELXMLWriter* w) { w->WriteEscapedCDATAElement("a\r\t]]>"); }, "<![CDATA[a\r\t]]&gt;]]>"},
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
    // Colours hold red in the lowest byte: 0xFF123456 loses its top byte and comes out as 56, 34,
    // 12. The two highest values mean none and must be recognised before that byte is dropped.
    // 1.005f is stored slightly below 1.005, so two decimals give 1.00, and -0.001 rounds to zero
    // but keeps its sign.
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
             // Three bytes fill one group of four characters; the fourth byte needs a group of its
             // own, padded to ZA==.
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
             // An empty list writes nothing and does not use up the name x, so the call below can
             // still write it.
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
    // Each call hands over the text so far and empties the buffer, but the writer keeps its tag
    // state: endElement still knows that the start tag is open and writes only its short ending.
    EXPECT_EQ(narrow(writer->get_output()), "<a");
    writer->endElement("a");
    EXPECT_EQ(narrow(writer->get_output()), "/>");
    EXPECT_EQ(writer->QueryInterface(IID_IUnknown, nullptr), E_NOTIMPL);
}

TEST(XMLWriter, NeverWritesCharactersXmlForbids)
{
    // Tab, line feed and carriage return are written as character references, because a parser
    // turns the bare characters in an attribute into blanks. 0x01 and 0x1F may not occur in XML
    // 1.0 at all and are dropped; 0x7F is permitted and stays.
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteTextAttribute("t", "a\x01\x1f\tb\nc\rd\x7f"); }),
              " t=\"a&#9;b&#10;c&#13;d\x7f\"");
    // U+FFFF is dropped as a forbidden character, while U+FFFD is an ordinary one and stays.
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteElementContents("x\x0By\xef\xbf\xbfz\xef\xbf\xbd"); }),
              "xyz\xef\xbf\xbd");
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteCDATAElement("\x02" "a"); }), "<![CDATA[a]]>");
}

TEST(XMLWriter, CDATAThatCannotHoldItsTextIsWrittenAsText)
{
    // A CDATA section ends at the first end mark inside it, so a text that has one is written as
    // escaped text instead. The value read back from the element is still the original.
    std::string text = written([](IORVELXMLWriter* w) {
        w->startElement("persistence");
        w->WriteCDATAElement("a]]>b]]>");
        w->endElement("persistence");
    });
    EXPECT_EQ(text, "<persistence>a]]&gt;b]]&gt;</persistence>");
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.Error());
    CAtlStringA content;
    ASSERT_EQ(CXMLElementReader::GetElementValue(doc.RootElement(), content), S_OK);
    EXPECT_EQ(narrow(content), "a]]>b]]>");

    // A carriage return rules out a section as well: a parser changes a bare CR LF to LF, and
    // inside a section no character reference can be written. As escaped text the CR becomes a
    // reference and survives.
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteCDATAElement("a\r\nb<"); }), "a&#13;\nb&lt;");
    // Here a letter separates the two brackets from the greater-than sign, so there is no end mark
    // and the section is kept.
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->WriteCDATAElement("a]]b>"); }), "<![CDATA[a]]b>]]>");
}

TEST(XMLWriter, IllFormedUtf8BecomesReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD";
    // One replacement stands for the longest valid start of a character: 0xE2 0x82 gives one, as
    // does 0xF0 0x9F 0x98. A byte that can neither begin nor continue one is replaced by itself.
    // After 0xE0 a byte of 0x80 is not allowed, so the overlong form gives three, and after 0xF4
    // nothing above 0x8F is, so the code for U+110000 gives four.
    struct { const char* what; std::string in; std::string out; } cases[] = {
        {"stray continuation byte", "a\x80" "b", "a" + r + "b"},
        {"lead byte at the end", "a\xC3", "a" + r},
        {"lead byte before markup", "\xE2\x82<", r + "&lt;"},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"cut four-byte character", "\xF0\x9F\x98x", r + "x"},
        {"bytes never in UTF-8", "\xFE\xFF", r + r},
        {"well-formed kept", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBD",
         "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written([&](IORVELXMLWriter* w) { w->WriteTextAttribute("t", c.in.c_str()); }),
                  " t=\"" + c.out + "\"") << c.what;
        // Element contents are written raw, so the less-than sign stays bare in the one row that
        // has it; for the other rows the result equals that of the attribute.
        EXPECT_EQ(written([&](IORVELXMLWriter* w) { w->WriteElementContents(c.in.c_str()); }),
                  c.in.find('<') == std::string::npos ? c.out : r + "<") << c.what;
    }
    // Wide text: a value that names no character costs only itself.
    const wchar_t wide[] = {L'a', 0xD800, L'b', 0x110000, 0x1F600, 0};
    // 0xD800 is half of a surrogate pair and 0x110000 lies past the last code point; each is
    // replaced alone and its neighbours stay. 0x1F600 is a single element of the array, which
    // needs a wchar_t of 32 bits.
    EXPECT_EQ(written([&](IORVELXMLWriter* w) { w->WriteTextAttributeW("w", wide); }),
              " w=\"a" + r + "b" + r + "\xF0\x9F\x98\x80\"");
    // Names and raw blocks go through the same check.
    EXPECT_EQ(written([](IORVELXMLWriter* w) { w->startElement("n\xFF"); w->endElement("n\xFF"); }),
              "<n" + r + "/>");
}

TEST(XMLWriter, NamesAreWrittenAsWellFormedNames)
{
    const std::string r = "\xEF\xBF\xBD";
    // Two steps, in this order: characters that no name may contain are left out, then an
    // underscore goes in front if the first one left cannot start a name. So a less-than sign
    // before 5 goes first, and the remaining 5 becomes _5. U+FFFD may start a name, which is why a
    // lone bad byte gets no underscore. A name with nothing left becomes just the underscore.
    struct { const char* what; std::string in; std::string out; } cases[] = {
        {"ASCII name characters", "a_Z-9.:b", "a_Z-9.:b"},
        {"letters beyond ASCII", "\xC3\xA9t\xC3\xA9\xE4\xB8\xAD", "\xC3\xA9t\xC3\xA9\xE4\xB8\xAD"},
        {"marks that only follow", "a\xC2\xB7\xCC\x80", "a\xC2\xB7\xCC\x80"},
        {"leading digit", "5x", "_5x"},
        {"leading hyphen", "-a", "_-a"},
        {"leading colon", ":a", "_:a"},
        {"leading combining mark", "\xCC\x80" "a", "_\xCC\x80" "a"},
        {"markup and spaces left out", "a b<c>=\"'&/d", "abcd"},
        {"controls left out", "a\x01\x7F" "b", "ab"},
        {"symbols that are no name characters", "a\xC3\x97\xEF\xBF\xBE" "b", "ab"},
        {"left out before a digit", "<5", "_5"},
        {"ill-formed byte kept as U+FFFD", "A\xDE", "A" + r},
        {"only an ill-formed byte", "\xB2", r},
        {"cut four-byte character", "\xF0\x9F\x98", r},
        {"nothing left", " <>", "_"},
        {"empty", "", "_"},
    };
    for (const auto& c : cases) {
        const std::string element = written([&](IORVELXMLWriter* w) {
            w->startElement(c.in.c_str());
            // With contents the end tag is written in full, so this also checks that both tags
            // repair the name alike; an empty element would end without repeating it.
            w->WriteEscapedElementContents("x");
            w->endElement(c.in.c_str());
        });
        EXPECT_EQ(element, "<" + c.out + ">x</" + c.out + ">") << c.what;
        const std::string attribute = written([&](IORVELXMLWriter* w) {
            w->startElement("e");
            w->WriteTextAttribute(c.in.c_str(), "v");
            w->endElement("e");
        });
        EXPECT_EQ(attribute, "<e " + c.out + "=\"v\"/>") << c.what;
        // Read back, each name writes as itself.
        TiXmlDocument doc;
        doc.Parse(element.c_str());
        ASSERT_FALSE(doc.Error()) << c.what << ": " << doc.ErrorDesc();
        EXPECT_EQ(doc.RootElement()->ValueStr(), c.out) << c.what;
        TiXmlDocument withAttribute;
        withAttribute.Parse(attribute.c_str());
        ASSERT_FALSE(withAttribute.Error()) << c.what << ": " << withAttribute.ErrorDesc();
        ASSERT_NE(withAttribute.RootElement()->FirstAttribute(), nullptr) << c.what;
        EXPECT_EQ(std::string(withAttribute.RootElement()->FirstAttribute()->Name()), c.out) << c.what;
        // Qt's reader keeps the older name rules, in which U+FFFD is no
        // name character; the others it must read as well-formed.
        if (c.out.find(r) != std::string::npos)
            continue;
        for (const std::string& bytes : {element, attribute}) {
            QXmlStreamReader conforming(QByteArray::fromStdString(bytes));
            // Otherwise a colon would be taken as the end of a namespace prefix, and the prefix in
            // a_Z-9.:b is not declared.
            conforming.setNamespaceProcessing(false);
            while (!conforming.atEnd())
                conforming.readNext();
            EXPECT_FALSE(conforming.hasError()) << c.what << ": " << conforming.errorString().toStdString();
        }
    }
    // A null name is treated like an empty one, for elements and attributes alike.
    EXPECT_EQ(written([](IORVELXMLWriter* w) {
                  w->startElement(nullptr);
                  w->WriteTextAttribute(nullptr, "v");
                  w->endElement(nullptr);
              }),
              "<_ _=\"v\"/>");
}

TEST(XMLWriter, StartTagNeverRepeatsAnAttribute)
{
    const std::string r = "\xEF\xBF\xBD";
    // The first attribute of a name wins and later ones leave nothing in the output. Names are
    // compared as they would be written: 0xB2 and 0xC0 both become U+FFFD, and an a in angle
    // brackets becomes plain a. The record starts over with each start tag, so both f elements may
    // carry an a.
    EXPECT_EQ(written([](IORVELXMLWriter* w) {
                  w->startElement("e");
                  w->WriteTextAttribute("a", "1");
                  w->WriteTextAttribute("a", "2");
                  w->WriteTextAttributeBySingleQuotation("\xB2", "3");
                  w->WriteLongTextAttribute("\xC0", "4", "5", nullptr);
                  w->WriteLongAttribute("<a>", 6);
                  w->WriteTextAttribute("b", "7");
                  w->startElement("f");
                  w->WriteTextAttribute("a", "8");
                  w->endElement("f");
                  w->startElement("f");
                  w->WriteTextAttribute("a", "9");
                  w->endElement("f");
                  w->endElement("e");
              }),
              "<e a=\"1\" " + r + "='3' b=\"7\"><f a=\"8\"/><f a=\"9\"/></e>");
}

TEST(XMLWriter, CopiedElementWithBrokenNamesReadsBackAndWritesTheSame)
{
    // Names whose bytes are no UTF-8, which become the same name when written.
    const std::string r = "\xEF\xBF\xBD";
    // 0xB2 and 0xC0 are two different names to TinyXML but one name once written. The copy must
    // drop the second, or the result would not be well-formed.
    struct { const char* in; std::string out; } cases[] = {
        {"<A\xDE \xB2=\"5\"\xC0=\"]FD\"/>", "<A" + r + " " + r + "=\"5\"/>"},
        {"<A\xDE><b\xFF x=\"1\" \xFEx=\"2\"/></A\xDE>",
         "<A" + r + "><b" + r + " x=\"1\" " + r + "x=\"2\"/></A" + r + ">"},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.in);
        ASSERT_FALSE(doc.Error()) << c.in << ": " << doc.ErrorDesc();
        CComPtr<IORVELXMLWriter> writer = stringWriter();
        EXPECT_EQ(writer->CopyElementToXMLWriter(doc.RootElement()), S_OK);
        // Kept in a string, because get_output gives the text away only once.
        const std::string once = narrow(writer->get_output());
        EXPECT_EQ(once, c.out);
        TiXmlDocument back;
        back.Parse(once.c_str());
        ASSERT_FALSE(back.Error()) << once << ": " << back.ErrorDesc();
        CComPtr<IORVELXMLWriter> again = stringWriter();
        // The repaired names are valid already, so copying them again must change nothing.
        EXPECT_EQ(again->CopyElementToXMLWriter(back.RootElement()), S_OK);
        EXPECT_EQ(narrow(again->get_output()), once);
    }
}

TEST(XMLWriter, CopiedAttributeWithItsOwnNameWinsOverOneRepairedIntoIt)
{
    // DEL may stand in a name TinyXML reads, never in one written.
    struct { const char* in; const char* out; } cases[] = {
        {"<q points=\"1\" \x7f\x7flabel\x7f=\"exact\" label=\"3\"/>", "<q points=\"1\" label=\"3\"/>"},
        {"<q label=\"3\" \x7flabel=\"exact\"/>", "<q label=\"3\"/>"},
        {"<q \x7flabel=\"exact\" format=\"choice\"/>", "<q label=\"exact\" format=\"choice\"/>"},
        {"<q \x7flabel=\"1\" label\x7f=\"2\"/>", "<q label=\"1\"/>"},
    };
    // In the first row the name with DEL characters comes before the exact label, yet the exact
    // one is kept, so the copy cannot simply let the first attribute win as direct calls do.
    // Without an exact rival the repaired name is kept, and between two repaired ones the first
    // wins.
    for (const auto& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.in);
        ASSERT_FALSE(doc.Error()) << c.in << ": " << doc.ErrorDesc();
        CComPtr<IORVELXMLWriter> writer = stringWriter();
        EXPECT_EQ(writer->CopyElementToXMLWriter(doc.RootElement()), S_OK);
        EXPECT_EQ(narrow(writer->get_output()), c.out) << c.in;
    }
}

TEST(XMLWriter, CopiesTinyXmlElements)
{
    TiXmlDocument doc;
    doc.Parse("<root a=\"1&amp;2\" b='x'>lead<c/>middle<d k=\"v\">inner</d>tail"
              "<persistence>a&lt;b</persistence><e>a&lt;b</e><!-- note --></root>");
    ASSERT_FALSE(doc.Error());
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    EXPECT_EQ(writer->CopyElementToXMLWriter(doc.RootElement()), S_OK);
    // Only text before the first child element is copied: lead stays, middle and tail do not, and
    // the comment is left out too. The name persistence decides that a text goes into a CDATA
    // section; the same text in e is escaped. Attributes come out in double quotes whatever they
    // had before.
    EXPECT_EQ(narrow(writer->get_output()),
              "<root a=\"1&amp;2\" b=\"x\">lead<c/><d k=\"v\">inner</d>"
              "<persistence><![CDATA[a<b]]></persistence><e>a&lt;b</e></root>");
    EXPECT_EQ(writer->CopyElementToXMLWriter(nullptr), E_INVALIDARG);

    // An empty section is an empty text, kept as one: a widget's stored
    // state that is empty is not the same as none.
    TiXmlDocument empty;
    empty.Parse("<w><persistence><![CDATA[]]></persistence><v><![CDATA[]]></v><n/></w>");
    ASSERT_FALSE(empty.Error());
    CComPtr<IORVELXMLWriter> copy = stringWriter();
    EXPECT_EQ(copy->CopyElementToXMLWriter(empty.RootElement()), S_OK);
    // Only persistence keeps its section. v gets separate start and end tags, which marks an empty
    // text, while n, which had no text, gets the short form.
    EXPECT_EQ(narrow(copy->get_output()), "<w><persistence><![CDATA[]]></persistence><v></v><n/></w>");
}

class XMLWriterFiles : public TempFolderTest {};

TEST_F(XMLWriterFiles, CopiesFileBytesRawKeepingTextAfterNulBytes)
{
    // The middle piece is given a length, since a std::string made from the bare literal would
    // stop at the zero byte.
    std::string content = std::string(5000, 'a') + std::string("<b/>\0c", 6) + std::string(100, 'd');
    write("script.txt", content);
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    writer->startElement("s");
    // A copied file is reported as S_FALSE, which SUCCEEDED() accepts but a comparison with S_OK
    // does not.
    EXPECT_EQ(writer->CopyFileToXMLWriter(file("script.txt")), S_FALSE);
    // The leading bracket is not from the file: copying closes the open start tag first. The
    // markup goes through raw, and just the zero byte is missing.
    std::string expected = ">" + std::string(5000, 'a') + "<b/>c" + std::string(100, 'd');
    EXPECT_EQ(narrow(writer->get_output()), "<s" + expected);
    EXPECT_EQ(writer->CopyFileToXMLWriter(file("none.txt")), E_FAIL);
}

TEST_F(XMLWriterFiles, FileWriterCompletesOnRelease)
{
    // A nonsense pointer, so that the null written on failure can be seen. It is never
    // dereferenced.
    IORVELXMLWriter* raw = reinterpret_cast<IORVELXMLWriter*>(1);
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, file("no/such.xml")), E_FAIL);
    EXPECT_EQ(raw, nullptr);
    raw = reinterpret_cast<IORVELXMLWriter*>(1);
    EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriterCompressed(&raw, file("no/such.xml")), E_FAIL);
    EXPECT_EQ(raw, nullptr);

    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, file("page.xml")), S_OK);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    // The file is there from creation on, but its contents can be relied on only after the release
    // below.
    EXPECT_TRUE(exists("page.xml"));
    writer->OutputXMLHeader();
    writer->startElement("page");
    writer->WriteTextAttribute("id", "p1");
    writer->endElement("page");
    EXPECT_EQ(narrow(writer->get_output()), "");
    // Drops the last reference, which finishes the file, and clears the pointer, so the destructor
    // has nothing left to release. Reading has to come after this.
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
    // The unpacked copy lies in the tmp folder, under a name that has to be asked from the
    // wrapper.
    EXPECT_EQ(read("tmp/" + utf8(COrvelFilePath(wrapper.GetFileName()).GetFileName())),
              "<svg>x &amp; y</svg>");
}

TEST_F(XMLWriterFiles, WriteErrorsAreReportedAndStick)
{
    // The start tag without its closing bracket is exactly five bytes, so it just fits; the
    // attribute is the first write to fail.
    FailingStream* stream = new FailingStream(5);
    CComPtr<IStream> held;
    // held owns the stream's first reference, so stream can still be read near the end of the
    // test.
    held.Attach(stream);
    CMyFileWriter* writer = new CMyFileWriter(held);
    EXPECT_EQ(writer->startElement("root"), S_OK);
    EXPECT_EQ(writer->WriteTextAttribute("a", "b"), E_ACCESSDENIED);
    // The first error is kept and returned by the later calls, even the one with empty text. A
    // caller may write a whole document and check the result at the end.
    EXPECT_EQ(writer->endElement("root"), E_ACCESSDENIED);
    EXPECT_EQ(writer->WriteElementContents(""), E_ACCESSDENIED);
    EXPECT_EQ(writer->WriteSimpleTextElement("x", "y"), E_ACCESSDENIED);
    EXPECT_EQ(narrow(stream->DetachBufferAsString()), "<root");
    writer->Release();

    // A full disk shows when the file's buffer is flushed, and says so.
    IORVELXMLWriter* raw = nullptr;
    if (IORVELXMLWriter::CreateORVELXMLWriter(&raw, COrvelFilePath(L"/dev/full")) != S_OK)
        GTEST_SKIP() << "no /dev/full";
    // 65536 bytes are enough to make the file's buffer go to disk during the call, so the error
    // appears here and not at Close.
    std::string block(1 << 16, 'x');
    EXPECT_EQ(raw->WriteElementContents(block.c_str()), STG_E_MEDIUMFULL);
    EXPECT_EQ(raw->WriteElementContents("more"), STG_E_MEDIUMFULL);
    raw->Release();
}

TEST_F(XMLWriterFiles, EveryValueReadsBackExactly)
{
    const std::vector<RoundTrip> values = roundTripValues();
    for (const char* kind : {"string", "file", "compressed"}) {
        SCOPED_TRACE(kind);
        IORVELXMLWriter* raw = nullptr;
        std::string name = std::string(kind) + ".xml";
        if (std::string(kind) == "string")
            ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw), S_OK);
        else if (std::string(kind) == "file")
            ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, file(name)), S_OK);
        else
            ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterCompressed(&raw, file(name)), S_OK);
        writeRoundTripDocument(raw, values);
        // The string writer's text is saved by the test, so that all three kinds are read back
        // from a file by the same code below.
        if (std::string(kind) == "string")
            write(name, narrow(raw->get_output()));
        EXPECT_EQ(raw->Close(), S_OK);
        raw->Release();

        // For an uncompressed file the wrapper names the file itself, otherwise an unpacked copy
        // in tmp; the comparison of paths below picks the right one.
        CDecompressedFileWrapper plain(file(name));
        COrvelFilePath readable(plain.GetFileName());
        const std::string bytes = read(readable.GetFilePathString() == file(name).GetFilePathString()
                                           ? name
                                           : "tmp/" + utf8(readable.GetFileName()));
        const auto suite = readWithSuiteReader(readable);
        const auto conforming = readWithConformingReader(bytes);
        // Fatal checks, since the loops below index both results by position.
        ASSERT_EQ(suite.size(), values.size());
        ASSERT_EQ(conforming.size(), values.size());
        const char* forms[] = {"double-quoted attribute", "single-quoted attribute", "text", "CDATA"};
        for (size_t i = 0; i < values.size(); ++i) {
            ASSERT_EQ(suite[i].size(), 4u);
            ASSERT_EQ(conforming[i].size(), 4u);
            for (size_t form = 0; form < 4; ++form) {
                EXPECT_EQ(suite[i][form], values[i].readBack) << values[i].what << ", " << forms[form];
                EXPECT_EQ(conforming[i][form], values[i].readBack)
                    << values[i].what << ", " << forms[form] << " (conforming reader)";
            }
        }
    }
}

TEST_F(XMLWriterFiles, CloseReportsWhatNeverReachedTheDisk)
{
    // A small document sits in the file's buffer until the end: only the
    // final flush can find the disk full.
    IORVELXMLWriter* raw = nullptr;
    if (IORVELXMLWriter::CreateORVELXMLWriter(&raw, COrvelFilePath(L"/dev/full")) != S_OK)
        GTEST_SKIP() << "no /dev/full";
    // Success here only means that the text reached the buffer.
    EXPECT_EQ(raw->OutputXMLHeader(), S_OK);
    EXPECT_EQ(raw->WriteSimpleTextElement("page", "small"), S_OK);
    EXPECT_EQ(raw->Close(), STG_E_MEDIUMFULL);
    // After Close the writer takes no more text. A second Close repeats the first result, so
    // closing twice does not lose the failure.
    EXPECT_EQ(raw->WriteElementContents("more"), E_FAIL) << "closed";
    EXPECT_EQ(raw->Close(), STG_E_MEDIUMFULL);
    raw->Release();

    // Under a file-size limit, likewise for a regular file: a failure that
    // is no full disk.
    EXPECT_EQ(exitStatusUnderFileSizeLimit(16, [this] {
                  // The header is 55 bytes long and the limit 16, so the flush in Close must fail.
                  // Exit status 10 means that no writer was made, 1 that Close gave another result
                  // than expected.
                  IORVELXMLWriter* w = nullptr;
                  if (IORVELXMLWriter::CreateORVELXMLWriter(&w, file("limited.xml")) != S_OK)
                      return 10;
                  w->OutputXMLHeader();
                  HRESULT closed = w->Close();
                  w->Release();
                  return closed == STG_E_WRITEFAULT ? 0 : 1;
              }),
              0);

    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, file("fine.xml")), S_OK);
    raw->WriteSimpleTextElement("page", "small");
    EXPECT_EQ(raw->Close(), S_OK);
    EXPECT_EQ(read("fine.xml"), "<page>small</page>");
    raw->Release();
}

TEST_F(XMLWriterFiles, CompressedWriterReportsShortWritesAndKeepsTheOldFile)
{
    // A write larger than the file's buffer fails at once; a small document
    // fails only when the buffer is flushed. Either way the earlier page
    // stays and no scratch file is left behind.
    const struct { const char* what; size_t size; int status; } cases[] = {
        {"large write", 200000, 2}, // beyond the stream's 64 KB buffer
        {"small document", 200, 1},
    };
    for (const auto& c : cases) {
        // Written by the test process, outside the limit, and again for each row, so that a page
        // damaged in one cannot affect the next.
        write("page.svgz", "old page");
        int status = exitStatusUnderFileSizeLimit(100, [this, &c] {
            IORVELXMLWriter* w = nullptr;
            if (IORVELXMLWriter::CreateORVELXMLWriterCompressed(&w, file("page.svgz")) != S_OK)
                return 10;
            w->startElement("page");
            // 200000 bytes overflow the buffer and fail in this call, giving status 2. 200 bytes
            // stay in the buffer, so the call succeeds and Close runs into the limit of 100,
            // giving 1.
            HRESULT wrote = w->WriteEscapedElementContents(std::string(c.size, 'x').c_str());
            w->endElement("page");
            HRESULT closed = w->Close();
            w->Release();
            // Close is judged first: if it claimed success under the limit, the status would be 0,
            // which matches neither row.
            if (SUCCEEDED(closed))
                return 0;
            return FAILED(wrote) ? 2 : 1;
        });
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(read("page.svgz"), "old page") << c.what;
        EXPECT_TRUE(tempFiles().isEmpty()) << c.what;
    }

    IORVELXMLWriter* raw = nullptr;
    // The limit bound the children only, so the same path now works and the new page takes the
    // place of the old one.
    ASSERT_EQ(IORVELXMLWriter::CreateORVELXMLWriterCompressed(&raw, file("page.svgz")), S_OK);
    raw->WriteSimpleTextElement("page", "new");
    EXPECT_EQ(raw->Close(), S_OK);
    raw->Release();
    CDecompressedFileWrapper wrapper(file("page.svgz"));
    EXPECT_EQ(read("tmp/" + utf8(COrvelFilePath(wrapper.GetFileName()).GetFileName())),
              "<page>new</page>");
}

TEST_F(XMLWriterFiles, CopiedFileKeepsCharactersCutByItsChunks)
{
    const std::string euro = "\xE2\x82\xAC";
    // The first euro sign takes offsets 4095 to 4097 and so crosses the 4096 mark; checking each
    // piece of the file by itself could turn its parts into replacement characters. The file ends
    // inside a character, and those two bytes must come out as one U+FFFD rather than be held back
    // for more input.
    write("chunks.txt", std::string(4095, 'a') + euro + std::string(4094, 'b') + euro + "c\xE2\x82");
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    EXPECT_EQ(writer->CopyFileToXMLWriter(file("chunks.txt")), S_FALSE);
    EXPECT_EQ(narrow(writer->get_output()),
              std::string(4095, 'a') + euro + std::string(4094, 'b') + euro + "c\xEF\xBF\xBD");
}

namespace {

// Copies the element read from text, reads the copy back and copies that:
// the second copy must be the first.
void expectCopySettles(const char* in)
{
    TiXmlDocument doc;
    doc.Parse(in);
    // A failing ASSERT leaves only this function, which therefore has to return void; the caller
    // goes on with its next text.
    ASSERT_FALSE(doc.Error()) << in << ": " << doc.ErrorDesc();
    CComPtr<IORVELXMLWriter> writer = stringWriter();
    EXPECT_EQ(writer->CopyElementToXMLWriter(doc.RootElement()), S_OK);
    const std::string once = narrow(writer->get_output());
    TiXmlDocument back;
    back.Parse(once.c_str());
    ASSERT_FALSE(back.Error()) << once << ": " << back.ErrorDesc();
    CComPtr<IORVELXMLWriter> again = stringWriter();
    EXPECT_EQ(again->CopyElementToXMLWriter(back.RootElement()), S_OK);
    // If the two differed, a document would change again each time it was read and saved.
    EXPECT_EQ(narrow(again->get_output()), once) << in;
}

} // namespace

TEST(XMLWriter, CopiedTextThatXmlCannotHoldSettlesAfterTheFirstWrite)
{
    // A reader drops a text of blanks only (and, condensing, blanks around
    // a text), the writer what XML cannot hold: a text of only those left
    // out, not written as an empty one. Both ways of reading blanks, as the
    // program reads pages without condensing them.
    const char* cases[] = {"<v>\x07\n</v>", "<v>\x07</v>", "<v>\n\x07</v>", "<v>a\x01\x02 b</v>",
                           "<v> \x07 </v>", "<v>\t\x07\r\n\x01 </v>", "<persistence>\x07</persistence>",
                           "<persistence> \x07 </persistence>", "<v>\xEF\xBF\xBF</v>"};
    // The setting is global to TinyXML, so the old value is kept and put back at the end; left
    // changed, it would alter how later tests read blanks.
    const bool condensing = TiXmlBase::IsWhiteSpaceCondensed();
    for (bool condense : {true, false}) {
        TiXmlBase::SetCondenseWhiteSpace(condense);
        SCOPED_TRACE(condense ? "condensing blanks" : "keeping blanks");
        for (const char* in : cases)
            expectCopySettles(in);
    }
    TiXmlBase::SetCondenseWhiteSpace(condensing);
}

// Numbers, colours and flags read as printf writes them in the C locale,
// which every saved page so far was written with: halves that round to
// even, values just below a rounding edge, the smallest and largest
// floats, negative zero, and every colour byte.
TEST(XMLWriter, NumbersAndColoursAreWrittenAsPrintfWritesThem)
{
    std::vector<float> floats = {0.0f,     -0.0f,     0.005f,    0.015f,   0.125f,   0.375f,    2.675f,
                                 -0.005f,  -0.004999f, 1.005f,  1.995f,   99.995f,  1e7f + 0.5f, 16777215.0f,
                                 1e-40f,   -1e-45f,   3.4028235e38f, -3.4028235e38f, 123456.785f, 0.5f, 9.999f};
    // The fixed seed makes each run check the same numbers. The product overflows, which for an
    // unsigned type is a defined wrap modulo 2 to the power of 32.
    uint32_t bits = 12345u;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value;
        // Taking the bits as a float reaches very large and very small exponents. Bit patterns
        // that are infinities or NaNs are skipped.
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            floats.push_back(value);
        // Multiples of 1/64 are exact in a float at this size and include true halves at the third
        // decimal: 8/64 is 0.125, which is written as 0.12.
        floats.push_back(float(int(bits % 200000u) - 100000) / 64.0f);
        // Steps of 0.001 between -1000 and 999.999 often lie close to a rounding edge without
        // being exactly on it.
        floats.push_back(float(int(bits % 2000000u) - 1000000) * 0.001f);
    }
    for (float value : floats) {
        // The largest float has 39 digits before the point, so with sign, decimals, name and
        // quotes the text stays under 50 characters.
        char expected[128];
        std::snprintf(expected, sizeof expected, " f=\"%.2f\"", static_cast<double>(value));
        // Fatal, so that one wrong rule does not print thousands of failures; hexfloat shows the
        // exact value.
        ASSERT_EQ(expected, written([value](IORVELXMLWriter* w) { w->WriteFloatAttribute("f", value); }))
            << std::hexfloat << value;
    }
    // -2147483648 has no positive counterpart in 32 bits, so digits made from the negated value
    // would go wrong there.
    for (long value : {0L, 1L, -1L, 2147483647L, -2147483648L, 305419896L}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, " l=\"%i\"", static_cast<int>(value));
        EXPECT_EQ(expected, written([value](IORVELXMLWriter* w) { w->WriteLongAttribute("l", LONG(value)); }));
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Each channel runs through all 256 values in its own order, as 7 is odd, so swapped
        // channels show up. For byte 2 the colour is red 02, green fd, blue 0e.
        const COLORREF colour = byte | ((255 - byte) << 8) | (((byte * 7) & 0xFF) << 16);
        char expected[64];
        std::snprintf(expected, sizeof expected, " c=\"#%02x%02x%02x\"", colour & 0xFF, (colour >> 8) & 0xFF,
                      (colour >> 16) & 0xFF);
        EXPECT_EQ(expected, written([colour](IORVELXMLWriter* w) { w->WriteColorAttribute("c", colour); }));
    }
    EXPECT_EQ(" a=\"1\" b=\"0\"", written([](IORVELXMLWriter* w) {
                  w->WriteBOOLAttribute("a", true);
                  w->WriteBOOLAttribute("b", false);
              }));
}
