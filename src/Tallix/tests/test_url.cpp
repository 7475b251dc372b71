#include "url.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Every parameter as name=value, joined with '&'.
std::string ParametersOf(const Url& url)
{
    std::string out;
    for (int i = 0; i < url.Parameters.Count; ++i) {
        if (i)
            out += '&';
        out += Utf8(url.Parameters(i).Name) + "=" + Utf8(url.Parameters(i).Value);
    }
    return out;
}

TEST(UrlParsing, Cases)
{
    struct Case {
        const char16_t* text;
        bool hasScheme;
        Schemes::Enumeration scheme;
        const char* host;
        bool hasHost;
        int port;
        bool hasPort;
        const char* path;
        const char* resource;
        const char* parameters;
    };
    const Case cases[] = {
        {u"http://example.org:8080/a/b?x=1&y=2", true, Schemes::Http, "example.org", true, 8080, true, "/a/b",
         "/a/b?x=1&y=2", "x=1&y=2"},
        {u"https://host", true, Schemes::Https, "host", true, 443, false, "/", "/", ""},
        {u"/index.html", false, Schemes::Http, "", false, 0, false, "/index.html", "/index.html", ""},
        {u"index.html", false, Schemes::Http, "index.html", true, 0, false, "/", "/", ""},
        {u"", false, Schemes::Http, "", false, 0, false, "/", "/", ""},
        // Prefixes are case-sensitive: the scheme is read as a host with an
        // empty port.
        {u"HTTP://host/x", false, Schemes::Http, "HTTP", true, 0, true, "//host/x", "//host/x", ""},
        // '?' and '@' do not end a host; the host ends at the first ':'.
        {u"http://h?x=1/y", true, Schemes::Http, "h?x=1", true, 80, false, "/y", "/y", ""},
        {u"http://user:pw@host/p", true, Schemes::Http, "user", true, 0, true, "/p", "/p", ""},
        {u"http://h:81", true, Schemes::Http, "h", true, 81, true, "/", "/", ""},
        {u"http://h:80x/p?a=1", true, Schemes::Http, "h", true, 80, true, "/p", "/p?a=1", "a=1"},
        {u"http://h:8080?a=1", true, Schemes::Http, "h", true, 8080, true, "/", "/", ""},
        {u"http://:8080/p", true, Schemes::Http, "", false, 80, false, "/:8080/p", ":8080/p", ""},
        {u"http://h?a=1", true, Schemes::Http, "h?a=1", true, 80, false, "/", "/", ""},
        {u"http://h/?a=1", true, Schemes::Http, "h", true, 80, false, "/", "/?a=1", "a=1"},
        {u"http://h/a%20b?q=%41+c", true, Schemes::Http, "h", true, 80, false, "/a b", "/a%20b?q=%41+c", "q=A c"},
        // Ports: up to 65535; a larger number, however long, is no port.
        {u"http://h:65535/", true, Schemes::Http, "h", true, 65535, true, "/", "/", ""},
        {u"http://h:65536/", true, Schemes::Http, "h", true, 0, true, "/", "/", ""},
        {u"http://h:99999999999999999999999/p", true, Schemes::Http, "h", true, 0, true, "/p", "/p", ""},
        {u"https://h:/p", true, Schemes::Https, "h", true, 0, true, "/p", "/p", ""},
        {u"file:///tmp/a.txt", true, Schemes::File, "localhost", false, 0, false, "/tmp/a.txt", "/tmp/a.txt", ""},
        {u"file://server/share", true, Schemes::File, "", false, 0, false, "/server/share", "server/share", ""},
        {u"file://", true, Schemes::File, "", false, 0, false, "/", "/", ""},
        {u"urn:isbn:12345", true, Schemes::Urn, "isbn", true, 0, false, "12345", "12345", ""},
        {u"urn:x:a:b", true, Schemes::Urn, "x", true, 0, false, "a:b", "a:b", ""},
        // A urn that ends after its identifier has an empty path.
        {u"urn:isbn", true, Schemes::Urn, "isbn", true, 0, false, "", "", ""},
        {u"urn:", true, Schemes::Urn, "", true, 0, false, "", "", ""},
        {u"/p?&a=1&b&=x", false, Schemes::Http, "", false, 0, false, "/p", "/p?&a=1&b&=x", "=x&a=1&b="},
        // A repeated name keeps its first place and takes the last value.
        {u"/p?a=1&b=2&a=3", false, Schemes::Http, "", false, 0, false, "/p", "/p?a=1&b=2&a=3", "a=3&b=2"},
        {u"/p?a=1#top?b=2", false, Schemes::Http, "", false, 0, false, "/p", "/p?a=1#top?b=2", "a=1#top?b=2"},
    };
    for (const Case& c : cases) {
        const Url url(T(c.text));
        const std::string text = Utf8(StringBuffer(T(c.text)));
        EXPECT_EQ(text, Utf8(url.Text)) << text;
        EXPECT_EQ(c.hasScheme, url.HasScheme) << text;
        EXPECT_EQ(c.scheme, url.Scheme) << text;
        EXPECT_EQ(c.host, Utf8(url.Host)) << text;
        EXPECT_EQ(c.hasHost, url.HasHost) << text;
        EXPECT_EQ(c.port, url.Port) << text;
        EXPECT_EQ(c.hasPort, url.HasPort) << text;
        EXPECT_EQ(c.path, Utf8(url.Path)) << text;
        EXPECT_EQ(c.resource, Utf8(url.Resource)) << text;
        EXPECT_EQ(c.parameters, ParametersOf(url)) << text;
        EXPECT_EQ("", Utf8(url.Fragment)) << text;
    }
}

TEST(UrlParsing, CopyAndSchemeNames)
{
    const Url url(T(u"https://h:8443/a?x=1"));
    const Url copy(url);
    EXPECT_EQ(Utf8(url.Text), Utf8(copy.Text));
    EXPECT_EQ(8443, copy.Port);
    EXPECT_EQ("x=1", ParametersOf(copy));
    EXPECT_EQ("/a?x=1", Utf8(copy.Resource));
    EXPECT_STREQ("HTTPS:", copy.GetScheme());

    EXPECT_STREQ("HTTP:", Url().GetScheme());
    EXPECT_STREQ("File:", Url(T(u"file:///x")).GetScheme());
    Url odd;
    odd.Scheme = static_cast<Schemes::Enumeration>(9);
    EXPECT_STREQ("**UNKNOWN**:", odd.GetScheme());
}

TEST(UrlJoining, Cases)
{
    struct Case {
        const char16_t* left;
        const char16_t* right;
        const char* text;
        const char* path;
        const char* resource;
        int port;
        bool hasPort;
    };
    const Case cases[] = {
        {u"http://host/dir/", u"/x", "http://host/dir/x", "/dir/x", "/dir/x", 80, false},
        {u"http://host/dir", u"/x", "http://host/dir/x", "/dir/x", "/dir/x", 80, false},
        // An empty right path adds nothing and takes nothing away.
        {u"http://host/dir/", nullptr, "http://host/dir/", "/dir/", "/dir/", 80, false},
        // The left scheme's default port wins over the right's port.
        {u"http://host", u"http://other:81/", "http://host:80/", "/", "/", 80, true},
        {u"/a", u"http://other:81/b", "http://other:81/a/b", "/a/b", "/a/b", 81, true},
        {u"/a?x=1&z=0", u"/b?y=2&x=3", "/a/b?x=3&z=0&y=2", "/a/b", "/a/b?x=3&z=0&y=2", 0, false},
        // The joined path is not encoded again; parameter values are.
        {u"http://host/", u"/x%20y?k=v%20w%26", "http://host/x y?k=v%20w%26", "/x y", "/x y?k=v%20w%26", 80, false},
        {u"urn:isbn", u"/x", "isbn/x", "/x", "/x", 0, false},
    };
    for (const Case& c : cases) {
        const Url left(T(c.left));
        const Url right = c.right ? Url(T(c.right)) : Url();
        const Url joined = left + right;
        const std::string name = Utf8(StringBuffer(T(c.left))) + " + " + Utf8(StringBuffer(T(c.right)));
        EXPECT_EQ(c.text, Utf8(joined.Text)) << name;
        EXPECT_EQ(c.path, Utf8(joined.Path)) << name;
        EXPECT_EQ(c.resource, Utf8(joined.Resource)) << name;
        EXPECT_EQ(c.port, joined.Port) << name;
        EXPECT_EQ(c.hasPort, joined.HasPort) << name;
    }
}

TEST(UrlJoining, FragmentsFollowTheResource)
{
    Url left(T(u"http://h/a"));
    Url right(T(u"/b"));
    right.Fragment = StringBuffer("right");
    EXPECT_EQ("/a/b#right", Utf8((left + right).Resource));
    left.Fragment = StringBuffer("left");
    const Url joined = left + right;
    EXPECT_EQ("/a/b#left", Utf8(joined.Resource));
    EXPECT_EQ("http://h/a/b#left", Utf8(joined.Text));
    EXPECT_EQ("", Utf8(joined.Fragment));
}

TEST(UrlCoding, Encode)
{
    struct Case {
        const char16_t* text;
        const char* encoded;
    };
    const Case cases[] = {
        {u"a b&c", "a%20b%26c"},
        {u"Az09-_.!~*'()", "Az09-_.!~*'()"},
        {u"\u00E9", "%C3%A9"},
        {u"\U0001F600", "%F0%9F%98%80"},
        {u"+/?#=%", "%2B%2F%3F%23%3D%25"},
        {u"", ""},
        // Not valid UTF-16: no bytes to encode.
        {u"a\xD800 b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encoded, Utf8(Url::Encode(T(c.text)))) << c.encoded;
    EXPECT_EQ("", Utf8(Url::Encode(nullptr)));
}

TEST(UrlCoding, Decode)
{
    struct Case {
        const char16_t* text;
        const char16_t* decoded;
    };
    const Case cases[] = {
        {u"a+b", u"a b"},
        {u"%41", u"A"},
        {u"%c3%A9", u"\u00E9"},
        {u"50%", u"50%"},
        {u"%4", u"%4"},
        {u"x%41%", u"xA%"},
        // Non-hexadecimal digits count as 0: the zero byte ends the text.
        {u"a%zzb", u"a"},
        {u"a%00b", u"a"},
        // A lone byte that is not UTF-8 empties the result...
        {u"%E9", u""},
        {u"\u00E9+", u""},
        // ...but a text with nothing to decode comes back as it is.
        {u"\u00E9", u"\u00E9"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(StringBuffer(T(c.decoded))), Utf8(Url::Decode(T(c.text)))) << Utf8(StringBuffer(T(c.text)));
}

TEST(UrlCoding, DecodeUndoesEncode)
{
    const char16_t* const texts[] = {u"a b&c=d+e", u"100% \u00E9t\u00E9", u"/path?q=\U0001F600#f", u"~'()*!"};
    for (const char16_t* text : texts) {
        const StringBuffer encoded = Url::Encode(T(text));
        EXPECT_EQ(Utf8(StringBuffer(T(text))), Utf8(Url::Decode(encoded))) << Utf8(encoded);
    }
}

} // namespace
