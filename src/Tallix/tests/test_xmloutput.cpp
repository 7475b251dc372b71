// What the runtime writes as XML reads back as it was: printed documents,
// saved files and escaped text.
#include "tags.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Keeps the text as UTF-16 units, so comparisons are exact to the unit; null counts as empty.
std::u16string Units(const XMLCh* text)
{
    return text ? std::u16string(text) : std::u16string();
}

// One value of each kind the printer has to carry.
struct Value {
    // Names the case in failure messages.
    const char* what;
    std::u16string text;
};

std::vector<Value> Values()
{
    // Each round adds 14 units, the emoji counting as two, so the loop ends after 5000 rounds at
    // exactly 70000 units. Markup, line ends and surrogate pairs thus recur throughout the long
    // text.
    std::u16string longText;
    while (longText.size() < 70000)
        longText += u"x<&'\"\r\n\t]]>\U0001F600 ";
    return {
        {"plain", u"abc"},
        {"markup", u"<a href=\"x\">'&amp;'</a>"},
        {"tab, line feed, carriage return", u"a\tb\nc\rd"},
        {"CR LF", u"a\r\nb"},
        {"spaces at both ends", u"  a  b  "},
        {"BMP text", u"\u00e9\u4e2d"},
        {"non-BMP text", u"\U0001F600"},
        {"CDATA end", u"a]]>b"},
        {"CDATA ends at both ends and doubled", u"]]>a]]>]]>b]]]>"},
        {"brackets without the end", u"a]]b]>"},
        {"empty", u""},
        {"very long", longText},
    };
}

// A document with one element per value, holding it as an attribute, as
// text and as a CDATA section.
XmlDocumentPtr DocumentOf(const std::vector<Value>& values)
{
    // The values are put in through the DOM, not parsed. A parser would turn CR LF into a line
    // feed and could not read a CDATA section that contains its own end mark, so the tree would
    // not hold the exact values.
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<values/>"));
    xercesc::DOMElement* root = XmlSchema::DocumentElement(doc);
    for (const Value& v : values) {
        xercesc::DOMElement* e = doc->Document->createElement(u"v");
        e->setAttribute(u"a", v.text.c_str());
        xercesc::DOMElement* text = doc->Document->createElement(u"text");
        text->appendChild(doc->Document->createTextNode(v.text.c_str()));
        xercesc::DOMElement* data = doc->Document->createElement(u"data");
        // The DOM accepts "]]>" inside one section although XML has no way to write it there; the
        // printer has to split such a section.
        data->appendChild(doc->Document->createCDATASection(v.text.c_str()));
        e->appendChild(text);
        e->appendChild(data);
        root->appendChild(e);
    }
    return doc;
}

// Walks the elements in the order DocumentOf made them: attribute a, first child text, second
// child data. An ASSERT in here leaves only this helper, and the calling test goes on.
void ExpectSameValues(const XmlDocumentPtr& read, const std::vector<Value>& values, const char* how)
{
    ASSERT_TRUE(read) << how;
    xercesc::DOMElement* e = XmlSchema::DocumentElement(read)->getFirstElementChild();
    for (const Value& v : values) {
        ASSERT_NE(nullptr, e) << how;
        EXPECT_EQ(v.text, Units(e->getAttribute(u"a"))) << how << ": " << v.what << " as attribute";
        xercesc::DOMElement* text = e->getFirstElementChild();
        EXPECT_EQ(v.text, Units(text->getTextContent())) << how << ": " << v.what << " as text";
        // The text content joins neighbouring sections, so a value that was split for printing
        // still compares equal.
        EXPECT_EQ(v.text, Units(text->getNextElementSibling()->getTextContent()))
            << how << ": " << v.what << " as CDATA";
        e = e->getNextElementSibling();
    }
}

class XmlOutputFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tallix-out-XXXXXX";
        // Replaces the X characters in place, which is why the pattern is a writable array and not
        // a string literal.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { boost::filesystem::remove_all(folder_); }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};

TEST_F(XmlOutputFiles, PrintedAndSavedDocumentsReadBackExactly)
{
    const std::vector<Value> values = Values();
    XmlDocumentPtr doc = DocumentOf(values);
    // Each way of writing is paired with the matching way of reading, and the label tells which
    // pair failed.
    ExpectSameValues(XmlSchema::NewDoc(XmlSchema::PrintDoc(doc, true)), values, "PrintDoc");
    ExpectSameValues(XmlSchema::NewDoc(XmlSchema::PrintDocUTF8(doc, true)), values, "PrintDocUTF8");
    ExpectSameValues(XmlSchema::NewDoc(XmlSchema::PrintElement(XmlSchema::DocumentElement(doc), false)),
                     values, "PrintElement");
    const std::string path = Path("values.xml");
    ASSERT_TRUE(XmlSchema::DocToFile(doc, StringBuffer(path.c_str())));
    ExpectSameValues(XmlSchema::DocFromFile(StringBuffer(path.c_str())), values, "DocToFile");

    // Printing leaves the document as it was: one section per value.
    ExpectSameValues(doc, values, "the printed document");
    // The last child element of each v is data. Its single child shows that sections split during
    // printing were merged back into one.
    for (xercesc::DOMElement* e = XmlSchema::DocumentElement(doc)->getFirstElementChild(); e;
         e = e->getNextElementSibling())
        EXPECT_EQ(1u, e->getLastElementChild()->getChildNodes()->getLength());
}

TEST_F(XmlOutputFiles, TreesThatXmlCannotCarryAreNotWritten)
{
    // Character 1 is not allowed in XML 1.0, not even as a character reference.
    const XMLCh control[] = {'a', 1, 'b', 0};
    const XMLCh nonCharacter[] = {'a', 0xFFFE, 0};
    const XMLCh loneSurrogate[] = {'a', 0xDC00, 0};
    // A low surrogate with no high surrogate before it.
    const struct {
        const char* what;
        // The lambdas capture nothing and so convert to this plain function pointer. That
        // conversion needs the exact return type, hence the explicit DOMNode pointer on each of
        // them.
        xercesc::DOMNode* (*make)(xercesc::DOMDocument*, const XMLCh*);
        const XMLCh* text;
    } cases[] = {
        {"control in CDATA", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             return d->createCDATASection(t); }, control},
        {"U+FFFE in CDATA", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             return d->createCDATASection(t); }, nonCharacter},
        {"lone surrogate in CDATA", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             return d->createCDATASection(t); }, loneSurrogate},
        {"double hyphen in comment", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             // XML forbids two hyphens in a row inside a comment. A trailing hyphen is just as
             // bad, since it would run into the closing mark.
             return d->createComment(t); }, u"a--b"},
        {"comment ending in hyphen", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             return d->createComment(t); }, u"a-"},
        {"instruction end in instruction", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             // The mark "?>" would end the instruction early and leave b behind as text.
             return d->createProcessingInstruction(u"pi", t); }, u"a?>b"},
        {"control in instruction", [](xercesc::DOMDocument* d, const XMLCh* t) -> xercesc::DOMNode* {
             return d->createProcessingInstruction(u"pi", t); }, control},
    };
    for (const auto& c : cases) {
        XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<a><b/></a>"));
        ASSERT_TRUE(doc);
        xercesc::DOMElement* b = XmlSchema::DocumentElement(doc)->getFirstElementChild();
        // A section that can be written, but only after splitting, comes before the bad node. The
        // printer may thus have changed the tree by the time it fails, and the last two checks
        // show that it was put back.
        b->appendChild(doc->Document->createCDATASection(u"x]]>y\r"));
        b->appendChild(c.make(doc->Document, c.text));
        // A bogus string marks a failure, as opposed to an empty result. The UTF-8 variant reports
        // it through length 0.
        EXPECT_TRUE(XmlSchema::PrintDoc(doc, true).isBogus()) << c.what;
        EXPECT_EQ(0, XmlSchema::PrintDocUTF8(doc, true).Length) << c.what;
        EXPECT_TRUE(XmlSchema::PrintElement(b, false).isBogus()) << c.what;
        const std::string path = Path("never.xml");
        EXPECT_FALSE(XmlSchema::DocToFile(doc, StringBuffer(path.c_str()))) << c.what;
        // A failed save must not leave a partial file behind.
        EXPECT_FALSE(boost::filesystem::exists(path)) << c.what;
        // The sections split for printing were joined again.
        EXPECT_EQ(u"x]]>y\r", Units(b->getFirstChild()->getNodeValue())) << c.what;
        EXPECT_EQ(2u, b->getChildNodes()->getLength()) << c.what;
    }
}

// The reader lets an element take the reserved prefix xmlns; written, it
// would declare that prefix, which no reader accepts.
TEST_F(XmlOutputFiles, ElementsWithTheReservedPrefixAreNotWritten)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<a><xmlns:b/></a>"));
    ASSERT_TRUE(doc);
    xercesc::DOMElement* b = XmlSchema::DocumentElement(doc)->getFirstElementChild();
    ASSERT_TRUE(b);
    EXPECT_TRUE(XmlSchema::PrintDoc(doc, true).isBogus());
    EXPECT_EQ(0, XmlSchema::PrintDocUTF8(doc, true).Length);
    EXPECT_TRUE(XmlSchema::PrintElement(b, false).isBogus());
    EXPECT_FALSE(XmlSchema::DocToFile(doc, StringBuffer(Path("never.xml").c_str())));

    // Declaring other prefixes stays as it was.
    XmlDocumentPtr plain = XmlSchema::NewDoc(T(u"<a xmlns:x='urn:x'><x:b xmlns:y='urn:y'/></a>"));
    ASSERT_TRUE(plain);
    // Both the root and a nested element declare a prefix here, and the output has to parse again.
    const ByteBuffer printed = XmlSchema::PrintDocUTF8(plain, true);
    EXPECT_TRUE(XmlSchema::NewDoc(printed));
}

TEST_F(XmlOutputFiles, SavingToAFullDiskFails)
{
    if (!boost::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Small enough to sit in the file's buffer until it is closed.
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<a>small</a>"));
    // Writing to this device reports a full disk. As the text may still be buffered, the error can
    // first show when the file is flushed or closed, and DocToFile has to pass it on.
    EXPECT_FALSE(XmlSchema::DocToFile(doc, T(u"/dev/full")));
}

TEST(XmlSafeText, EscapedTextReadsBackAsAttributeAndText)
{
    // Five units here are not allowed in XML: 1, 0x1F, 0xFFFE, 0xFFFF and 0xD800, which is
    // unpaired because b follows it. Each is replaced by one U+FFFD, so five of them stand between
    // a and b in the expected text.
    const XMLCh forbidden[] = {'a', 1, 0x1F, 0xFFFE, 0xFFFF, 0xD800, 'b', 0};
    const struct {
        const char* what;
        std::u16string text;
        std::u16string readBack;
    } cases[] = {
        {"markup", u"<a href=\"x\">'&'</a>", u"<a href=\"x\">'&'</a>"},
        {"white space", u" a\tb\nc\rd\r\n ", u" a\tb\nc\rd\r\n "},
        {"non-ASCII", u"\u00e9\u4e2d\U0001F600", u"\u00e9\u4e2d\U0001F600"},
        {"forbidden characters", forbidden, u"a\ufffd\ufffd\ufffd\ufffd\ufffdb"},
        {"empty", u"", u""},
    };
    for (const auto& c : cases) {
        const StringBuffer escaped = SafeForXml(U16(c.text.c_str()));
        // Copies by the reported length, not up to a terminator.
        const std::u16string safe(escaped.getBuffer(), static_cast<size_t>(escaped.length()));
        // The same escaped string goes into a quoted attribute and into element text, so it has to
        // suit both. A raw tab or line feed would become a space in the attribute, and a raw
        // carriage return would become a line feed in the text.
        const std::u16string text = u"<v a=\"" + safe + u"\">" + safe + u"</v>";
        XmlDocumentPtr doc = XmlSchema::NewDoc(U16(text.c_str()));
        ASSERT_TRUE(doc) << c.what;
        EXPECT_EQ(c.readBack, Units(XmlSchema::DocumentElement(doc)->getAttribute(u"a"))) << c.what;
        EXPECT_EQ(c.readBack, Units(XmlSchema::DocumentElement(doc)->getTextContent())) << c.what;
    }
}

} // namespace
