/*
 * Tests the bytes a header collection writes and the order its headers keep. Block writes a
 * collection into an empty buffer and returns the text, so the cases compare whole blocks with the
 * closing blank line included. A line break in a name or value would start a header of its own on
 * the wire, which is why such a header is expected to be left out.
 */
#include "headers.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

std::string Block(const Header::Collection& headers)
{
    ByteBuffer bytes;
    // The last argument lets the buffer grow; written from offset 0, the returned count equals the
    // new length.
    const int written = headers.Write(bytes, 0, true);
    EXPECT_EQ(written, bytes.Length);
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.Length));
}

TEST(HeaderBlock, LineBreaksInANameOrValueLeaveTheHeaderOut)
{
    struct Case {
        const char16_t* name;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"Location", u"/next\r\nSet-Cookie: session=stolen"},
        {u"Location", u"/next\nX: y"},
        {u"Location", u"/next\r"},
        {u"X-Note\r\nSet-Cookie: a", u"1"},
        {u"X\n", u"1"},
    };
    for (const Case& c : cases) {
        Header::Collection headers;
        headers[Header::ContentType] = StringBuffer("text/plain");
        headers.AddAnother(Header(T(c.name), T(c.value)));
        headers[Header::ContentLength] = StringBuffer("5");
        // Kept in the collection, only not written.
        EXPECT_EQ(3, headers.Count);
        EXPECT_EQ("Content-Type: text/plain\r\nContent-Length: 5\r\n\r\n", Block(headers))
            << Utf8(StringBuffer(T(c.value)));
    }
}

TEST(HeaderBlock, ValuesGoOutAsTheyAre)
{
    Header::Collection headers;
    headers.AddAnother(Header(T(u"X-Pattern"), T(u"{0} {1} '{'")));
    // The accented letter goes out as its two UTF-8 bytes, C3 A9, and the tab unchanged.
    headers.AddAnother(Header(T(u"X-Text"), T(u"caf\u00E9\tend")));
    headers.AddAnother(Header(T(u"X-Empty"), nullptr));
    EXPECT_EQ("X-Pattern: {0} {1} '{'\r\nX-Text: caf\xC3\xA9\tend\r\nX-Empty: \r\n\r\n", Block(headers));
}

TEST(HeaderBlock, WritesAtAnOffsetAndCutsWhatDoesNotFit)
{
    Header::Collection headers;
    headers[Header::Host] = StringBuffer("h");
    ByteBuffer bytes(TallixTest::Bytes("GET / HTTP/1.1\r\n"));
    EXPECT_EQ(11, headers.Write(bytes, bytes.Length, true));
    EXPECT_EQ("GET / HTTP/1.1\r\nHost: h\r\n\r\n", std::string(static_cast<const char*>(bytes), bytes.Length));

    ByteBuffer small(4);
    EXPECT_EQ(4, headers.Write(small, 0, false));
    EXPECT_EQ("Host", std::string(static_cast<const char*>(small), small.Length));
    // Starting past the end of a buffer that may not grow writes nothing.
    ByteBuffer none(2);
    EXPECT_EQ(0, headers.Write(none, 5, false));
}

TEST(Headers, CopyAppendsAndRemoveKeepsTheOrder)
{
    Header::Collection headers;
    headers.AddAnother(Header(Header::Cookie, T(u"a")));
    headers.AddAnother(Header(Header::Host, T(u"h")));
    headers.AddAnother(Header(Header::Cookie, T(u"b")));
    headers.AddAnother(Header(Header::Accept, T(u"*/*")));
    Header::Collection more;
    more.AddAnother(Header(Header::Host, T(u"h")));
    more.Copy(headers);
    // One header of its own and four copied: the second Host is kept, not merged.
    ASSERT_EQ(5, more.Count);
    EXPECT_EQ("h", Utf8(more[Header::Host]));
    EXPECT_EQ("a", Utf8(more(1).Value));

    headers.Remove(Header::Cookie);
    ASSERT_EQ(2, headers.Count);
    EXPECT_EQ("Host", Utf8(headers(0).Name));
    EXPECT_EQ("Accept", Utf8(headers(1).Name));
    // The stored name is "Host", and the lower-case text does not match it.
    headers.Remove(T(u"host"));
    EXPECT_EQ(2, headers.Count);
}

} // namespace
