/*
 * Runs XML through the reader and compares the calls it makes with expected lines of text.
 * RecordingHandler turns each call into such a line and decides what to answer; Read and Events
 * feed it a string, and InflationWatch also searches the temporary folder while a file is being
 * read. Event order and byte positions come first, then attributes, nesting, broken input and
 * early stops, then the decoding of slices, and last plain and gzip files.
 */
#include "ORVELSax.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Copies the bytes, so the result outlives the input block. Null data is swapped for an empty
// literal because std::string must not be built from a null pointer.
std::string Text(const ORVELSaxString& slice)
{
    return std::string(slice.data ? slice.data : "", slice.length);
}

// Writes down every call as a line: "start a text=hello at=10 x=1",
// "end a at=16".
struct RecordingHandler : ORVELSaxContentHandler
{
    int startDocument() override
    {
        events.push_back("document");
        return 0;
    }
    int endDocument() override
    {
        events.push_back("done");
        return endAnswer;
    }
    int startElement(const ORVELSaxString& uri, const ORVELSaxString& local, const ORVELSaxString& name,
                     const ORVELSaxAttributes& attributes, const ORVELSaxString& text, uint32_t position,
                     uint32_t length) override
    {
        // Prefixes are not resolved: the uri stays empty and lom:title is the local name as well
        // as the full one.
        EXPECT_FALSE(uri);
        EXPECT_TRUE(local == name);
        std::string line = "start " + Text(name);
        // White space alone before a child arrives as an empty slice, so the line then has no
        // text= part.
        if (text)
            line += " text=" + Text(text);
        line += " at=" + std::to_string(position);
        for (uint32_t i = 0; i < attributes.count; ++i)
            line += " " + Text(attributes.qNames[i]) + "=" + Text(attributes.values[i]);
        events.push_back(line);
        lengths.push_back(length);
        values.push_back(text.value());
        return stopAtStart == Text(name) ? 7 : 0;
    }
    int endElement(const ORVELSaxString&, const ORVELSaxString&, const ORVELSaxString& name, uint32_t position,
                   uint32_t) override
    {
        events.push_back("end " + Text(name) + " at=" + std::to_string(position));
        return 0;
    }

    std::vector<std::string> events;
    std::vector<uint32_t> lengths;
    std::vector<CAtlString> values;
    std::string stopAtStart;
    int endAnswer = 0;
};

// The bytes have no terminating zero, so the length alone marks the end. They are freed on return:
// whatever a handler keeps must be a copy.
HRESULT Read(const std::string& xml, RecordingHandler& handler)
{
    // An exact-size copy: a read past the end is one past this block.
    std::unique_ptr<char[]> bytes(new char[xml.size() ? xml.size() : 1]);
    std::memcpy(bytes.get(), xml.data(), xml.size());
    return ORVELSax::ReadXml(bytes.get(), static_cast<uint32_t>(xml.size()), &handler);
}

std::vector<std::string> Events(const std::string& xml, HRESULT expected = S_OK)
{
    RecordingHandler handler;
    EXPECT_EQ(expected, Read(xml, handler)) << xml;
    return handler.events;
}

// Lists written in place need parentheses around them in EXPECT_EQ, since the preprocessor splits
// macro arguments at commas inside braces.
typedef std::vector<std::string> Lines;

// A start is reported once its leading text is over, and its position is where that text stops:
// hello fills bytes 3 to 7, so the start says 8. An end tag gives the index of its own closing
// bracket, here 11.
TEST(ORVELSax, ElementsAreReportedWithTheirLeadingTextAndPositions)
{
    RecordingHandler handler;
    handler.endAnswer = 3;
    EXPECT_EQ(3, Read("<a>hello</a>", handler)); // the end of the document answers
    EXPECT_EQ((Lines{"document", "start a text=hello at=8", "end a at=11", "done"}), handler.events);
    EXPECT_EQ(12u, handler.lengths[0]);

    // A self-closed element reports start and end at one position, just past its bracket: b fills
    // bytes 6 to 9, so both say 10.
    EXPECT_EQ((Lines{"document", "start a at=6", "start b at=10", "end b at=10", "end a at=14", "done"}),
              Events("<a>\n  <b/>\n</a>"));
    // Only the text before the first child is reported.
    EXPECT_EQ((Lines{"document", "start a text=x at=4", "start b at=8", "end b at=8", "end a at=12", "done"}),
              Events("<a>x<b/>y</a>"));
}

TEST(ORVELSax, AttributesKeepWhatTheyAreWritten)
{
    // Double quotes are stripped, a bare value is taken as it is and a name without a value gets
    // an empty one. Single quotes, in the next check, stay part of the value.
    EXPECT_EQ((Lines{"document", "start a at=16 x=1 y=2 z=", "end a at=16", "done"}),
              Events("<a x=\"1\" y=2 z/>"));
    EXPECT_EQ((Lines{"document", "start a at=11 q='v'", "end a at=11", "done"}), Events("<a q='v' />"));
    EXPECT_EQ((Lines{"document", "start lom:title at=28 xml:lang=en-US", "end lom:title at=39", "done"}),
              Events("<lom:title xml:lang=\"en-US\"></lom:title>"));

    RecordingHandler handler;
    struct Lookup : RecordingHandler {
        int startElement(const ORVELSaxString& uri, const ORVELSaxString& local, const ORVELSaxString& name,
                         const ORVELSaxAttributes& attributes, const ORVELSaxString& text, uint32_t position,
                         uint32_t length) override
        {
            found = Text(attributes.GetValue("y"));
            missing = attributes.IndexOf("w") == attributes.count && !attributes.GetValue("w");
            byNamespace = attributes.IndexOf(EmptyORVELSaxString, EmptyORVELSaxString);
            return RecordingHandler::startElement(uri, local, name, attributes, text, position, length);
        }
        std::string found;
        bool missing = false;
        // Two attributes can give an index of 2 at most, so 99 makes the later check for 0 fail if
        // the callback never ran.
        uint32_t byNamespace = 99;
    } lookup;
    EXPECT_EQ(S_OK, Read("<a x=\"1\" y=\"two words\"/>", lookup));
    EXPECT_EQ("two words", lookup.found);
    EXPECT_TRUE(lookup.missing);
    EXPECT_EQ(0u, lookup.byNamespace); // every attribute has an empty namespace and local name
}

TEST(ORVELSax, NineteenAttributesAreTheMost)
{
    std::string nineteen = "<a";
    for (int i = 0; i < 19; ++i)
        nineteen += " a" + std::to_string(i) + "=\"v\"";
    // The four events are document, start, end and done. A twentieth attribute is not dropped but
    // fails the whole read.
    EXPECT_EQ(4u, Events(nineteen + "/>").size());
    Events(nineteen + " a19=\"v\"/>", E_FAIL);
}

TEST(ORVELSax, NestingMustBalanceButEndTagNamesAreNotMatched)
{
    // Two opens and one close leave an element open at the end of the input, so the read fails and
    // done is missing. The end tag is reported under the name it carries, although b was the
    // innermost element.
    EXPECT_EQ((Lines{"document", "start a at=3", "start b at=6", "end a at=9"}), Events("<a><b></a>", E_FAIL));
    EXPECT_EQ((Lines{"document", "start a at=3", "end b at=6", "done"}), Events("<a></b>"));
    Events("<a></a></a>", E_FAIL);
}

TEST(ORVELSax, CommentsCdataAndProcessingInstructionsArePassedOver)
{
    // The raw slice runs from x to z with the comment still inside; value() drops it and gives xz.
    // Elements within comments outside the root are not reported, but their bytes count: the
    // leading comment moves the root to byte 13.
    EXPECT_EQ((Lines{"document", "start a text=x<!-- c -->z at=28", "end a at=31", "done"}),
              Events("<!-- <b/> --><a>x<!-- c -->z</a><!-- <c/> -->"));
    RecordingHandler handler;
    ASSERT_EQ(S_OK, Read("<a>x<!-- c -->z</a>", handler));
    EXPECT_EQ(std::wstring(L"xz"), handler.values[0].GetString());

    RecordingHandler cdata;
    ASSERT_EQ(S_OK, Read("<a><![CDATA[<b>&lt;]]></a>", cdata));
    ASSERT_EQ(4u, cdata.events.size()); // no element b
    EXPECT_EQ(std::wstring(L"<b>&lt;"), cdata.values[0].GetString());

    // Positions count from the first byte of the input, prolog included: 21 bytes of declaration
    // and 4 of element give 25.
    EXPECT_EQ((Lines{"document", "start a at=25", "end a at=25", "done"}), Events("<?xml version=\"1.0\"?><a/>"));
    EXPECT_EQ((Lines{"document", "start a at=33", "end a at=33", "done"}),
              Events("<!DOCTYPE a [ <!ELEMENT a> ]><a/>"));
    EXPECT_EQ((Lines{"document", "start a at=15", "end a at=15", "done"}), Events("<?pi data?><a/>"));
    // A byte order mark is text before the declaration, which is then a
    // processing instruction.
    EXPECT_EQ((Lines{"document", "start a at=16", "end a at=16", "done"}), Events("\xEF\xBB\xBF<?xml ?>\n<a/>"));
}

TEST(ORVELSax, MalformedAndCutOffInputFails)
{
    // Each of these ends before any element is complete: blanks or a prolog alone, or a tag,
    // value, instruction or element cut off.
    for (const char* xml : {"", "  \n ", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"", "<!DOCTYPE a [>",
                            "<!DOCTYPE a>", "<a", "<a x=\"1", "<a x=1", "<a>text", "</", "<a/", "<?pi"}) {
        RecordingHandler handler;
        EXPECT_EQ(E_FAIL, Read(xml, handler)) << xml;
    }
    // Plain text with no markup is a document without elements.
    EXPECT_EQ((Lines{"document", "done"}), Events("just some text"));
    RecordingHandler none;
    EXPECT_EQ(E_INVALIDARG, ORVELSax::ReadXml("<a/>", 4, nullptr));
    EXPECT_EQ(E_INVALIDARG, ORVELSax::ReadXml(nullptr, 4, &none));
}

TEST(ORVELSax, AHandlerStopsTheRunWithItsAnswer)
{
    RecordingHandler handler;
    handler.stopAtStart = "b";
    // The 7 comes back unchanged and no further call is made: b gets no end although it is
    // self-closed, c is never reported and endDocument is not reached.
    EXPECT_EQ(7, Read("<a><b/><c/></a>", handler));
    EXPECT_EQ((Lines{"document", "start a at=3", "start b at=7"}), handler.events);
}

// Cutting one document at every byte puts the end of the input inside each construct in turn.
// Because Read uses a block of exact size, a memory checker can catch a read past the end at each
// cut.
TEST(ORVELSax, EveryPrefixOfAManifestEndsCleanlyOrFails)
{
    const std::string manifest =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE manifest [ <!ENTITY x \"y\"> ]>\n"
        "<manifest identifier=\"m\" xmlns:lom=\"http://ltsc.ieee.org/xsd/LOM\">\n"
        "  <!-- organizations -->\n"
        "  <organizations default=org ><organization identifier='o'>\n"
        "    <title>Sun &amp; Moon &#xE9;</title>\n"
        "    <item identifier=\"i\" isvisible/>\n"
        "    <lom:string language=\"en\"><![CDATA[a <b> & c]]></lom:string>\n"
        "  </organization></organizations>\n"
        "  <?pi x?>\n"
        "</manifest>\n";
    RecordingHandler whole;
    ASSERT_EQ(S_OK, Read(manifest, whole));
    // Values are numbered in the order of the starts: manifest 0, organizations 1, organization 2,
    // title 3, item 4, lom:string 5.
    EXPECT_EQ(std::wstring(L"Sun & Moon \u00E9"), whole.values[3].GetString());
    EXPECT_EQ(std::wstring(L"a <b> & c"), whole.values[5].GetString());
    for (size_t n = 0; n <= manifest.size(); ++n) {
        RecordingHandler handler;
        const HRESULT result = Read(manifest.substr(0, n), handler);
        EXPECT_TRUE(result == S_OK || result == E_FAIL) << n;
        for (const CAtlString& value : handler.values)
            (void)value.GetLength();
    }
}

// --- Values ----------------------------------------------------------------

TEST(ORVELSaxString, ValuesResolveTheFiveEntitiesAndHexadecimalReferencesOnly)
{
    // A reference that cannot be resolved empties the whole value, not just itself: nbsp between x
    // and y takes both letters with it. The same goes for decimal references and for amp without
    // its semicolon, while a hexadecimal reference may lack it. An e followed by a combining
    // accent comes back as one composed character.
    const struct {
        const char* bytes;
        const wchar_t* value;
    } cases[] = {
        {"&lt;", L"<"},
        {"&#x41;", L"A"},
        {"&#xe9;", L"\u00E9"},
        {"&#x1F600;", L"\U0001F600"},
        {"a&amp;b&quot;&apos;&gt;", L"a&b\"'>"},
        {"&#65;", L""},
        {"x&nbsp;y", L""},
        {"&amp", L""},
        {"&#x;", L""},
        {"&#x41", L"A"},
        {"<!-- c -->x<![CDATA[&amp;]]>", L"x&amp;"},
        {"e\xCC\x81", L"\u00E9"},
        {"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.value), ORVELSaxString(c.bytes).value().GetString()) << c.bytes;
    EXPECT_EQ(std::wstring(), ORVELSaxString().value().GetString());
}

TEST(ORVELSaxString, SlicesCompareByTheirBytes)
{
    const char text[] = "abcabc";
    // The slices point at different halves of the text, so equality has to come from the contents.
    // Length counts too: ab is a prefix of abc and still differs.
    const ORVELSaxString first(text, 3);
    const ORVELSaxString second(text + 3, 3);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == "abc");
    EXPECT_TRUE(first != "ABC");
    EXPECT_TRUE(first != "ab");
    EXPECT_TRUE(EmptyORVELSaxString == "");
    EXPECT_TRUE(!EmptyORVELSaxString);
    EXPECT_TRUE(static_cast<bool>(first));
    EXPECT_EQ(std::string("abc"), first.text().GetString());
}

// --- Files -----------------------------------------------------------------

void WriteGzip(const QString& path, const std::string& bytes)
{
    gzFile out = gzopen(path.toUtf8().constData(), "wb");
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(static_cast<int>(bytes.size()), gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())));
    // Closing writes out the buffered rest and the gzip trailer; until then the file is
    // incomplete.
    gzclose(out);
}

// While the document is read, finds the inflated copies in this user's
// private temporary folder by a marker only this test writes (other tests
// may inflate files there at the same time).
struct InflationWatch : RecordingHandler
{
    explicit InflationWatch(const std::string& marker) : marker(marker) {}
    // The copy exists only during the read, so the search has to happen inside a callback.
    int startDocument() override
    {
        const QString folder = QString(COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathString());
        for (const QString& name : QDir(folder).entryList(QStringList() << QStringLiteral("FSK-*.xml"), QDir::Files)) {
            const QString path = folder + QLatin1Char('/') + name;
            if (ReadBytes(path).find(marker) != std::string::npos) {
                copies << path;
                // The comparison is exact, so a permission for the group or for others makes it
                // false.
                privateCopy = QFileInfo(path).permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadUser | QFileDevice::WriteUser);
            }
        }
        return RecordingHandler::startDocument();
    }
    // True as well when no copy was ever found, which is why the test also checks the number of
    // copies.
    bool CopiesAreGone() const
    {
        for (const QString& path : copies) {
            if (QFileInfo::exists(path))
                return false;
        }
        return true;
    }
    std::string marker;
    QStringList copies;
    bool privateCopy = false;
};

TEST(ORVELSaxFiles, GzipFilesAreInflatedFirstIntoAPrivateCopyThatIsRemoved)
{
    QTemporaryDir folder;
    const std::string marker = "m" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
    const QString packed = folder.path() + QStringLiteral("/i18n.xml.gz");
    // The marker sits in a comment behind the root, where it can be found in the inflated bytes
    // without adding an event.
    WriteGzip(packed, "<strings><s id=\"1\">Hallo</s></strings><!--" + marker + "-->");
    InflationWatch handler(marker);
    EXPECT_EQ(S_OK, ORVELSax::ReadXmlFile(PathOf(packed), &handler));
    // Positions refer to the inflated text: 9 bytes for the strings tag, 10 for the s tag and 5
    // for Hallo put the start of s at 24.
    EXPECT_EQ((Lines{"document", "start strings at=9", "start s text=Hallo at=24 id=1", "end s at=27",
                     "end strings at=37", "done"}),
              handler.events);
    ASSERT_EQ(1, handler.copies.size());
    EXPECT_TRUE(handler.privateCopy);
    EXPECT_TRUE(handler.CopiesAreGone());

    // Stopped by the handler or broken: the copy goes all the same.
    InflationWatch stopper(marker);
    stopper.stopAtStart = "s";
    EXPECT_EQ(7, ORVELSax::ReadXmlFile(PathOf(packed), &stopper));
    EXPECT_EQ(1, stopper.copies.size());
    EXPECT_TRUE(stopper.CopiesAreGone());
    // This archive inflates well but leaves two elements open, so the failure comes after the copy
    // was made.
    WriteGzip(packed, "<strings><s><!--" + marker + "-->");
    InflationWatch broken(marker);
    EXPECT_EQ(E_FAIL, ORVELSax::ReadXmlFile(PathOf(packed), &broken));
    EXPECT_EQ(1, broken.copies.size());
    EXPECT_TRUE(broken.CopiesAreGone());
}

TEST(ORVELSaxFiles, OnlyALowerCaseGzExtensionIsInflated)
{
    QTemporaryDir folder;
    const QString upper = folder.path() + QStringLiteral("/pack.GZ");
    WriteGzip(upper, "<a/>");
    RecordingHandler handler;
    // Read as it stands: the packed bytes never show the element.
    ORVELSax::ReadXmlFile(PathOf(upper), &handler);
    EXPECT_FALSE(handler.events.empty());
    // The four unpacked bytes would have given exactly this line.
    EXPECT_EQ(handler.events.end(), std::find(handler.events.begin(), handler.events.end(), "start a at=4"));

    const QString plain = folder.path() + QStringLiteral("/plain.xml");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<a b=\"c\"/>");
    file.close();
    RecordingHandler read;
    EXPECT_EQ(S_OK, ORVELSax::ReadXmlFile(PathOf(plain), &read));
    EXPECT_EQ(4u, read.events.size());

    const QString empty = folder.path() + QStringLiteral("/empty.xml");
    // Opening for writing creates the file without any bytes, and the temporary object closes it
    // at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    RecordingHandler none;
    EXPECT_EQ(E_FAIL, ORVELSax::ReadXmlFile(PathOf(empty), &none));
    EXPECT_EQ(E_FAIL, ORVELSax::ReadXmlFile(PathOf(folder.path() + QStringLiteral("/missing.xml")), &none));
    EXPECT_EQ(E_FAIL, ORVELSax::ReadXmlFile(PathOf(folder.path() + QStringLiteral("/missing.gz")), &none));
}

} // namespace
