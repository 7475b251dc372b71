// The one-pass reader against TinyXML's own parse: the same nodes wherever
// it reads a text, the document untouched where it declines one, and deep
// nesting read without recursion.
#include "TiXmlTreeReader.h"
#include "TiXmlCondenseWhiteSpaceScope.h"
#include "TiXmlTreeCompare.h"
#include "XMLHelper.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <boost/make_shared.hpp>

#include <string>

namespace {

// Condensing white space is a setting of the whole TinyXML library, not of one document.
// GoogleTest makes a new fixture for each test, so the member's lifetime covers exactly one test.
class TiXmlTreeReaderTest : public ::testing::Test
{
protected:
    // The reader reads as TinyXML does with white space kept; other tests
    // get the mode back as it was.
    TiXmlCondenseWhiteSpaceScope m_keepWhiteSpace{false};
};

void ParseWithTinyXml(const std::string& text, TiXmlDocument& document)
{
    // The added nulls let a look a few bytes past the end of the text still find nulls inside the
    // buffer.
    const std::string padded = text + std::string(5, '\0');
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
}

// Every form the suite writes is read in one pass, into TinyXML's nodes.
TEST_F(TiXmlTreeReaderTest, ReadsTheNodesTinyXmlMakes)
{
    // Among these are forms where two parsers easily part ways: a lone carriage return, a byte
    // order mark inside text, number references with leading zeros, and attributes with no space
    // between them.
    const char* const cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg width=\"1024\">\n  <g id='a'/>\n</svg>\n",
        "<?xml version='1.0' standalone='no' ?><a/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><a/>",
        "<!-- before --><a><!--inside--><!----></a><!-- after -->",
        "<a>  leading and trailing  </a>",
        "<a>\n  <b/>\n  text\n  <c/>\n</a>",
        "<a> &#32; <b/>&#x9;&#10;</a>",
        "<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;</a>",
        "<a>&#x20AC;&#8364;&#x1F600;&#0000065;</a>",
        "<a>x<![CDATA[  ]]>  <![CDATA[<b>&amp;]]>y</a>",
        "<a>\xEF\xBB\xBF</a>",
        "<a> \xEF\xBB\xBF x</a>",
        "<a x='1\r\n2\t3' y=\"&quot;'&#10;\" z = 'a>b' w='<'/>",
        "<a>line\r\nline\rline</a >",
        "<a>1 > 0 ]]> done</a>",
        "<caf\xC3\xA9 na\xC3\xAFve='\xE2\x82\xAC'>\xE6\x97\xA5\xE6\x9C\xAC</caf\xC3\xA9>",
        "<a b='1'c='2'/>",
        "<_x.y-z:w/>",
        "<a><b><c>deep</c></b>tail</a>",
    };
    for (const char* text : cases) {
        TiXmlDocument expected, read;
        ParseWithTinyXml(text, expected);
        // TinyXML has to accept the text itself, or two failed parses would be compared.
        ASSERT_FALSE(expected.Error()) << text;
        ASSERT_TRUE(CTiXmlTreeReader::Read(text, read)) << text;
        EXPECT_FALSE(read.Error()) << text;
        EXPECT_EQ("", TiXmlTreeCompare::Difference(expected, read)) << text;
    }
}

TEST_F(TiXmlTreeReaderTest, DeclinesWhatTinyXmlReadsItsOwnWayAndLeavesTheDocumentAlone)
{
    // Declining is an answer, not a verdict on the text: TinyXML may still read some of these. One
    // literal is split in two because the hex escape would otherwise take in the letter a after
    // it.
    const char* const cases[] = {
        "",
        "   ",
        "<!DOCTYPE svg><svg/>",
        "<?xml-stylesheet href='a'?><a/>",
        "<?XML version='1.0'?><a/>",
        "<a><?pi data?></a>",
        "<a>&nbsp;</a>",
        "<a>&#0;</a>",
        "<a>&#x;</a>",
        "<a>&#xD800;</a>",
        "<a>&#65</a>",
        "<a>&#X43;</a>",
        "<a b='1' b='2'/>",
        "<a b=1/>",
        "<a><b></a>",
        "<a></ab>",
        "<a/><b/>",
        "<a/>junk",
        "junk<a/>",
        "<a/><!-- unterminated",
        "<a><!-- unterminated</a>",
        "<a><![CDATA[ unterminated</a>",
        "<a>text",
        "<a>\xC3</a>",
        "<a>\xED\xA0\x80</a>",
        "<a>\x01</a>",
        "< a/>",
        "<\xEF\xBB\xBF" "a/>",
        "<a/ >",
        "<a><!x></a>",
        "</a>",
    };
    for (const char* text : cases) {
        TiXmlDocument read;
        // A node put in first shows whether a declined text left anything behind: it must still be
        // there and still be alone. The document takes ownership of it.
        read.LinkEndChild(new TiXmlComment("kept"));
        EXPECT_FALSE(CTiXmlTreeReader::Read(text, read)) << text;
        ASSERT_NE(nullptr, read.FirstChild()) << text;
        EXPECT_EQ(nullptr, read.FirstChild()->NextSibling()) << text;
        EXPECT_EQ("kept", read.FirstChild()->ValueStr()) << text;
    }
}

// The helper gives what TinyXML gives, the tree or the error, either way.
TEST_F(TiXmlTreeReaderTest, HelperAnswersAsTinyXml)
{
    const char* const cases[] = {
        "<a><b x='1'>t</b></a>", "<a>&nbsp;</a>", "<a><b></a>", "<a b='1' b='2'/>", "", "<a/>junk",
        "<!DOCTYPE a><a/>",
    };
    for (const char* text : cases) {
        TiXmlDocument expected;
        ParseWithTinyXml(text, expected);
        const boost::shared_ptr<TiXmlDocument> read = boost::make_shared<TiXmlDocument>();
        const HRESULT result = TiXmlHelper::InitializeTiXmlDocumentFromText(read, text);
        // A TinyXML error has to go with a failing result. The trees are compared in that case
        // too, since a failed parse may leave nodes behind.
        EXPECT_EQ(expected.Error(), FAILED(result)) << text;
        EXPECT_EQ(expected.ErrorId(), read->ErrorId()) << text;
        EXPECT_EQ(expected.ErrorRow(), read->ErrorRow()) << text;
        EXPECT_EQ("", TiXmlTreeCompare::Difference(expected, *read)) << text;
    }
}

TEST_F(TiXmlTreeReaderTest, AppendsAfterWhatTheDocumentHoldsAndClearsItsError)
{
    TiXmlDocument expected, read;
    ParseWithTinyXml("<a/>", expected);
    // Parse adds to what a document holds, so expected ends up with a and b side by side.
    ParseWithTinyXml("<b><c/></b>", expected);
    ParseWithTinyXml("<a/>", read);
    // Fails on the end tag that does not match, which leaves the error set and a partial x behind
    // a. Once the reader has added b, the children are a, x and b, and the second is the one to
    // drop.
    ParseWithTinyXml("<x><y></x>", read);
    ASSERT_TRUE(read.Error());
    ASSERT_TRUE(CTiXmlTreeReader::Read("<b><c/></b>", read));
    EXPECT_FALSE(read.Error());
    // TinyXML keeps what a failed parse read; drop it to compare the rest.
    read.RemoveChild(read.FirstChild()->NextSibling());
    EXPECT_EQ("", TiXmlTreeCompare::Difference(expected, read));
}

TEST_F(TiXmlTreeReaderTest, ReadsDeepNestingWithoutRecursion)
{
    // As deep as a page may nest.
    const int depth = 6000;
    std::string text;
    // Each element carries its depth as its id, so the walk below notices a level that is lost or
    // out of order.
    for (int i = 0; i < depth; ++i)
        text += "<g id='" + std::to_string(i) + "'>";
    text += "leaf";
    for (int i = 0; i < depth; ++i)
        text += "</g>";
    // Deleted by hand at the end, so that taking down the deep tree is part of the test.
    TiXmlDocument* read = new TiXmlDocument();
    ASSERT_TRUE(CTiXmlTreeReader::Read(text.c_str(), *read));
    int levels = 0;
    const TiXmlNode* node = read->FirstChildElement();
    // Goes down by first children and stops at the text, which is not an element. Each element
    // must have no sibling, so the tree is a single chain.
    for (; node && node->ToElement(); node = node->FirstChild()) {
        ASSERT_EQ(std::to_string(levels), node->ToElement()->Attribute("id"));
        ASSERT_EQ(nullptr, node->NextSibling());
        ++levels;
    }
    EXPECT_EQ(depth, levels);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("leaf", node->ValueStr());
    delete read;
}

} // namespace
