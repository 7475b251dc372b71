/*
 * Checks how multipart text is read and written: the Part constructor parses a head out of a
 * buffer, and FormatMultipartMessage joins the parts of a Body into one Content. The boundary is
 * not known in advance, so Boundary reads it back from the Content-Type header and the tests build
 * the expected bytes around it. Content and headers must be set before formatting, since that call
 * fills in missing types and replaces the body's content.
 */
#include "body.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

using namespace Tallix;
using TallixTest::Bytes;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

// A negative length takes the whole buffer. The length is passed on explicitly, so zero bytes do
// not cut the text short.
std::string Text(const ByteBuffer& bytes, int length = -1)
{
    const int n = length < 0 ? bytes.Length : length;
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(n));
}

// A wrong marker is only recorded as a failure and the function goes on; if the header is shorter
// than the marker, substr throws std::out_of_range.
std::string Boundary(const Body& body)
{
    const std::string type = Utf8(body.Headers[Header::ContentType]);
    const std::string marker = "multipart/mixed; boundary=";
    EXPECT_EQ(0u, type.find(marker));
    return type.substr(marker.size());
}

} // namespace

TEST(PartHeaders, ParsingStopsWhereTheHeadEnds)
{
    struct Case {
        const char* name;
        std::string bytes;
        int position;  // where parsing ends
        const char* headers;
    };
    // A line is consumed only if it is complete and has a colon. "A: 1" with its line end takes 6
    // bytes, so parsing stops at 6 before "none" and before the unfinished "B: 2". In the third
    // row the lines take 17 + 5 + 2 = 24 bytes, which leaves the position on "body".
    const Case cases[] = {
        {"empty line first", "\r\nA: 1\r\n", 2, ""},
        {"line without colon stops", "A: 1\r\nnone\r\nC: 3\r\n\r\n", 6, "A=1;"},
        {"names kept, values trimmed", "Name :  value  \r\nX:y\r\n\r\nbody", 24, "Name =value;X=y;"},
        {"no closing line", "A: 1\r\nB: 2", 6, "A=1;"},
        {"colon in the value", "Host: a:80\r\n\r\n", 14, "Host=a:80;"},
    };
    for (const Case& c : cases) {
        const ByteBuffer buffer = Bytes(c.bytes);
        int position = 0;
        // The position goes in as the start of the head and comes out as the place where parsing
        // ended. The constructor reads headers only; Content stays unset even when bytes follow.
        Part part(buffer, position, buffer.Length);
        std::string headers;
        for (int i = 0; i < part.Headers.Count; ++i)
            headers += Utf8(part.Headers(i).Name) + "=" + Utf8(part.Headers(i).Value) + ";";
        EXPECT_EQ(c.headers, headers) << c.name;
        EXPECT_EQ(c.position, position) << c.name;
        EXPECT_FALSE(part.Content) << c.name;
    }
}

TEST(PartCollections, EdgesOfTheIndex)
{
    Part::Collection parts;
    boost::shared_ptr<Part> part(new Part);
    // Add returns the index of the new entry, and the same part may be added repeatedly: the
    // fourth time gives 3.
    EXPECT_EQ(0, parts.Add(part));
    parts.Add(part);
    parts.Add(part);
    EXPECT_EQ(3, parts.Add(part));
    EXPECT_FALSE(parts[-1]);
    EXPECT_FALSE(parts[parts.Count]);
    // RemoveAt returns the number of entries left. With four entries, -1 and 4 are out of range
    // and remove nothing, while 0 leaves three.
    EXPECT_EQ(4, parts.RemoveAt(-1));
    EXPECT_EQ(4, parts.RemoveAt(4));
    EXPECT_EQ(3, parts.RemoveAt(0));
}

TEST(MultipartBodies, OnePartAssemblesByteForByte)
{
    Body body;
    boost::shared_ptr<Part> part(new Part);
    part->Content.reset(new Content(reinterpret_cast<const unsigned char*>("Hi"), 2));
    part->Headers[Header::ContentType] = StringBuffer("text/plain");
    body.Parts.Add(part);
    body.FormatMultipartMessage();

    const std::string b = Boundary(body);
    EXPECT_EQ(25u, b.size());
    ASSERT_TRUE(body.Content);
    const std::string expected =
        "\r\n--" + b + "\r\nContent-Type: text/plain\r\n\r\nHi\r\n--" + b + "--\r\n";
    EXPECT_EQ(expected, Text(body.Content->Bytes));
    // The fixed text is 44 bytes and the boundary appears twice, so 25 characters give 44 + 50 =
    // 94.
    EXPECT_EQ(static_cast<int>(44 + 2 * b.size()), body.Content->Bytes.Length);
    EXPECT_EQ("multipart", Utf8(body.Type.Type));
    EXPECT_EQ(1, body.Parts.Count); // the parts stay
}

TEST(MultipartBodies, PartsWithoutContentOrTypeAndAnExistingContentType)
{
    Body body;
    body.Headers[Header::Host] = StringBuffer("h");
    body.Headers[Header::ContentType] = StringBuffer("text/plain");
    body.Headers[Header::Accept] = StringBuffer("*/*");
    body.Content.reset(new Content(T(u"replaced")));
    boost::shared_ptr<Part> empty(new Part);
    boost::shared_ptr<Part> xml(new Part);
    xml->Content.reset(new Content(T(u"<?xml version=\"1.0\"?><a/>")));
    body.Parts.Add(empty);
    body.Parts.Add(xml);
    body.FormatMultipartMessage();

    // Formatting changes the parts themselves: one without content receives an empty Content and
    // the general binary type, and the XML part is given its type although the test never sealed
    // it.
    ASSERT_TRUE(empty->Content);
    EXPECT_EQ(0, empty->Content->Bytes.Length);
    EXPECT_EQ("application/octet-stream", Utf8(empty->Headers[Header::ContentType]));
    EXPECT_EQ("text/xml", Utf8(xml->Headers[Header::ContentType]));
    EXPECT_TRUE(xml->IsXml());
    // The header keeps its place; only its value changes.
    EXPECT_EQ("Content-Type", Utf8(body.Headers(1).Name));
    EXPECT_EQ(0u, Utf8(body.Headers(1).Value).find("multipart/mixed; boundary="));
    const std::string text = Text(body.Content->Bytes);
    // Once there are parts, the content set earlier is discarded and not sent along as another
    // part.
    EXPECT_EQ(std::string::npos, text.find("replaced"));
    const std::string b = Boundary(body);
    // The empty part still has its blank line after the head, followed at once by the line break
    // that belongs to the next boundary.
    EXPECT_EQ("\r\n--" + b + "\r\nContent-Type: application/octet-stream\r\n\r\n\r\n--" + b +
                  "\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?><a/>\r\n--" + b + "--\r\n",
              text);
}

TEST(MultipartBodies, WithoutPartsTheContentIsSealed)
{
    Body body;
    body.FormatMultipartMessage();
    // With neither parts nor content, nothing is made up: no empty Content and no header.
    EXPECT_FALSE(body.Content);
    EXPECT_FALSE(body.Headers.Contains(Header::ContentType));

    body.Content.reset(new Content(T(u"plain")));
    body.FormatMultipartMessage();
    EXPECT_EQ("text/plain", Utf8(body.Headers[Header::ContentType]));
    EXPECT_EQ("plain", Text(body.Content->Bytes));
    EXPECT_EQ("text/plain", Utf8(body.Type.Essence));
}

TEST(Parts, IsXmlNeedsADocumentWithARoot)
{
    Part part;
    EXPECT_FALSE(part.IsXml());
    part.Content.reset(new Content(T(u"<?xml version=\"1.0\"?><root/>")));
    part.Content->Sealed(Content::Types::TextXml);
    EXPECT_TRUE(part.IsXml());
    Part broken;
    // The root is never closed. Being sealed as text/xml is therefore not enough; the content must
    // also parse.
    broken.Content.reset(new Content(T(u"<?xml version=\"1.0\"?><root>")));
    broken.Content->Sealed(Content::Types::TextXml);
    EXPECT_FALSE(broken.IsXml());
}
