/*
 * Checks how cookies move between header lists and a collection, and how a jar ties a name and
 * value to an address and lets them expire. Read takes the cookie headers out of a
 * Header::Collection and turns them into cookies; Write replaces them with one Set-Cookie header
 * per cookie or a single joined Cookie header. Describe and HeaderList flatten either side into
 * one string, so one comparison covers both content and order. The jar test sleeps in real time to
 * let an entry expire.
 */
#include "address.h"
#include "cookie.h"
#include "cookiejar.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Tallix;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

// "name=value max-age discard" for each cookie, in name order.
std::string Describe(const Cookie::Collection& cookies)
{
    std::string out;
    for (int i = 0; i < cookies.Count; ++i) {
        // Round brackets take a position and give an empty pointer outside the range. Square
        // brackets take a name and add a cookie when none has it, so they would be wrong for
        // merely looking.
        const boost::shared_ptr<Cookie> c = cookies(i);
        if (!out.empty())
            out += " | ";
        out += Utf8(c->Name) + "=" + Utf8(c->Value) + " " + std::to_string(c->MaxAge) + (c->Discard ? " discard" : "");
    }
    return out;
}

std::string HeaderList(const Header::Collection& headers)
{
    std::string out;
    for (int i = 0; i < headers.Count; ++i)
        out += Utf8(headers(i).Name) + ": " + Utf8(headers(i).Value) + "\n";
    return out;
}

} // namespace

TEST(CookieReading, HeaderValues)
{
    struct Case {
        const char16_t* name;
        const char16_t* value;
        const char* cookies;
    };
    // The number after each value is MaxAge, -1 when the header sets none and 0 when its text is
    // not a number. Attributes apply to the cookie before them and never become cookies
    // themselves. " b" comes before "a" because a space sorts lower than a letter.
    const Case cases[] = {
        {u"Set-Cookie", u"A=1;Max-Age=60;Version=1", "A=1 60"},
        {u"Set-Cookie", u"x=1;Discard", "x=1 -1"},   // "Discard" without '=' is not seen
        {u"Set-Cookie", u"x=1;Discard=", "x=1 -1 discard"},
        {u"Cookie", u"a=1; b=2", " b=2 -1 | a=1 -1"}, // the space stays in the name
        {u"Cookie", u"Max-Age=5;a=1", "a=1 -1"},      // an attribute before any cookie
        {u"Cookie", u"novalue", ""},
        {u"Cookie", u"a=", "a= -1"},
        {u"Cookie", u"a=1,b=2", "a=1 -1 | b=2 -1"},   // ',' ends an item without ';'
        {u"Set-Cookie", u"a=1;max-age=abc", "a=1 0"},
        {u"Cookie", u"$Version=1;a=1;$Path=/", "a=1 -1"},
    };
    for (const Case& c : cases) {
        Header::Collection headers;
        headers.AddAnother(Header(T(u"Host"), T(u"h")));
        headers.AddAnother(Header(T(c.name), T(c.value)));
        Cookie::Collection cookies;
        cookies.Read(headers);
        EXPECT_EQ(c.cookies, Describe(cookies)) << Utf8(StringBuffer(T(c.value)));
        // Cookie headers are taken out; others stay.
        EXPECT_EQ("Host: h\n", HeaderList(headers)) << Utf8(StringBuffer(T(c.value)));
    }
}

// Headers are read from the last to the first: A=2 makes the cookie, then a=1 finds it regardless
// of case and replaces its value. The earliest header therefore wins.
TEST(CookieReading, NamesIgnoreCaseAndLaterHeadersComeFirst)
{
    Header::Collection headers;
    headers.AddAnother(Header(T(u"Cookie"), T(u"a=1")));
    headers.AddAnother(Header(T(u"cookie"), T(u"z=9"))); // not a cookie header: names are exact
    headers.AddAnother(Header(T(u"Cookie"), T(u"A=2")));
    Cookie::Collection cookies;
    cookies.Read(headers);
    EXPECT_EQ(1, cookies.Count);
    EXPECT_TRUE(cookies.Contains(T(u"A")));
    EXPECT_EQ("1", Utf8(cookies[T(u"a")]->Value));
    EXPECT_EQ("cookie: z=9\n", HeaderList(headers));
}

TEST(CookieWriting, ResponsesCarryOneSetCookieEach)
{
    Cookie::Collection cookies;
    cookies[T(u"id")]->Value = StringBuffer("a b");
    // Characters that would break the header's syntax become '_' one by one: "k=;," is written as
    // k___ and "v;1" as v_1.
    boost::shared_ptr<Cookie> second = cookies[T(u"k=;,")];
    second->Value = StringBuffer("v;1");
    second->MaxAge = 123456;
    second->Discard = true;
    Header::Collection headers;
    headers.AddAnother(Header(T(u"Set-Cookie"), T(u"old=1")));
    headers.AddAnother(Header(T(u"Host"), T(u"h")));
    // Existing headers of the name being written are removed first, so old=1 disappears while Host
    // stays.
    cookies.Write(Header::SetCookie, headers);
    // Plain digits for Max-Age, whatever the locale.
    EXPECT_EQ("Host: h\n"
              "Set-Cookie: id=a_b;Max-Age=-1;Version=1\n"
              "Set-Cookie: k___=v_1;Max-Age=123456;Discard;Version=1\n",
              HeaderList(headers));

    Header::Collection request;
    // The request form joins all cookies in one header and leaves out Max-Age and Discard.
    cookies.Write(Header::Cookie, request);
    EXPECT_EQ("Cookie: id=a_b;$Version=1; k___=v_1;$Version=1\n", HeaderList(request));
}

TEST(CookieWriting, EmptyCollectionsAndOtherNames)
{
    Cookie::Collection cookies;
    Header::Collection headers;
    headers.AddAnother(Header(T(u"Cookie"), T(u"a=1")));
    headers.AddAnother(Header(T(u"Cookie"), T(u"b=1")));
    // Even an empty collection removes the old headers, so writing it clears all cookies from the
    // request.
    cookies.Write(Header::Cookie, headers);
    EXPECT_EQ(0, headers.Count);

    cookies[T(u"a")]->Value = StringBuffer("1");
    headers.AddAnother(Header(T(u"X-Cookie"), T(u"keep")));
    // A name that is neither of the two cookie headers adds nothing and removes nothing.
    cookies.Write(T(u"X-Cookie"), headers);
    EXPECT_EQ("X-Cookie: keep\n", HeaderList(headers));
}

TEST(CookieWriting, WrittenCookiesReadBack)
{
    Cookie::Collection written;
    written[T(u"session")]->Value = StringBuffer("42");
    // The second lookup finds the cookie made by the first, so value and age land on one object.
    written[T(u"session")]->MaxAge = 60;
    Header::Collection headers;
    written.Write(Header::SetCookie, headers);
    Cookie::Collection read;
    read.Read(headers);
    EXPECT_EQ("session=42 60", Describe(read));
}

TEST(CookieCollections, AccessAndCopies)
{
    Cookie::Collection cookies;
    EXPECT_FALSE(cookies(0));
    boost::shared_ptr<Cookie> b = cookies[T(u"b")];
    // The lookup alone adds the cookie. It then stands at position 0 although it came second,
    // since positions follow the names.
    cookies[T(u"A")];
    EXPECT_EQ(2, cookies.Count);
    EXPECT_EQ("A", Utf8(cookies(0)->Name));
    EXPECT_FALSE(cookies(2));
    EXPECT_FALSE(cookies(-1));
    Cookie::Collection copy(cookies);
    EXPECT_EQ(b, copy[T(u"B")]); // shares the cookie objects
    // Only the list was copied: removing here leaves the copy's entry, but a change to a shared
    // cookie would show in both.
    cookies.Remove(T(u"a"));
    EXPECT_EQ(1, cookies.Count);
    EXPECT_EQ(2, copy.Count);
    cookies.Clear();
    EXPECT_EQ(0, cookies.Count);

    Cookie plain(T(u"n"));
    plain.Value = StringBuffer("v");
    Cookie assigned;
    assigned = plain;
    EXPECT_EQ("n", Utf8(assigned.Name));
    EXPECT_EQ(Cookie::DefaultMaxAge, assigned.MaxAge);
}

// Reserved means '$' with at least one character after it, or a whole attribute name in any case.
// "Max" and "Paths" only resemble one.
TEST(CookieAttributes, Reserved)
{
    for (const char16_t* name : {u"$x", u"$Version", u"max-age", u"PATH", u"Comment", u"domain", u"Secure",
                                 u"version", u"Discard"})
        EXPECT_TRUE(Cookie::Attributes::Reserved(T(name))) << Utf8(StringBuffer(T(name)));
    for (const char16_t* name : {u"$", u"id", u"Max", u"", u"Paths"})
        EXPECT_FALSE(Cookie::Attributes::Reserved(T(name))) << Utf8(StringBuffer(T(name)));
}

TEST(CookieJars, ExpiryAndValidation)
{
    CookieJar jar;
    boost::shared_ptr<Address> peer(new Address(StringBuffer("127.0.0.1"), 5000, Address::NslookupOnlyIfNeeded));
    Address other(StringBuffer("127.0.0.2"), 5000, Address::NslookupOnlyIfNeeded);
    jar.Add(T(u"s"), T(u"1"), peer);
    jar.Add(T(u"s"), T(u"1"), peer); // replaces, does not add a second
    jar.Add(T(u"s"), T(u"2"), peer);
    EXPECT_TRUE(jar.Contains(T(u"s"), T(u"1")));
    // Unlike the names in a Cookie::Collection, those in a jar respect case.
    EXPECT_FALSE(jar.Contains(T(u"S"), T(u"1")));

    // Name and value are right, but the entry belongs to another address, so it does not validate.
    EXPECT_FALSE(jar.Validate(T(u"s"), T(u"1"), other));
    EXPECT_TRUE(jar.Validate(T(u"s"), T(u"1"), *peer));
    EXPECT_FALSE(jar.Validate(T(u"s"), T(u"9"), *peer));

    // Expired one second ago: the next check removes it; a validated entry
    // stays.
    jar.SetExpiry(T(u"s"), T(u"1"), 1);
    jar.SetExpiry(T(u"s"), T(u"2"), 1);
    // Validating after SetExpiry cancels the expiry. Value 1 was validated too, but before its
    // expiry was set, so it still runs out.
    EXPECT_TRUE(jar.Validate(T(u"s"), T(u"2"), *peer));
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    jar.CheckExpiry();
    EXPECT_FALSE(jar.Contains(T(u"s"), T(u"1")));
    EXPECT_TRUE(jar.Contains(T(u"s"), T(u"2")));

    jar.SetExpiry(T(u"s"), 30);
    jar.CheckExpiry();
    EXPECT_TRUE(jar.Contains(T(u"s"), T(u"2")));
    // Without a value the name alone selects the entry, and zero seconds removes it at once, with
    // no CheckExpiry in between.
    jar.SetExpiry(T(u"s"), 0);
    EXPECT_FALSE(jar.Contains(T(u"s"), T(u"2")));
    jar.Add(T(u"t"), T(u"1"), peer);
    jar.Clear();
    EXPECT_FALSE(jar.Contains(T(u"t"), T(u"1")));
}
