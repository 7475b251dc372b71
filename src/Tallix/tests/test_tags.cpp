/*
 * Tests tag lists, where semicolons separate tags and colons separate the parts of one tag, along
 * with helpers for tokens, URNs, ids, XML escaping, hashing and XQuery braces. Splitting drops
 * empty pieces and adds to the list it is given, while joining normalises the entries and puts the
 * separators back. Most inputs are UTF-8 literals that S converts on the way in, and Utf8 converts
 * results back for comparison.
 */
#include "tags.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::Utf8;

// Text that UTF-8 cannot express, such as a lone surrogate, does not go through here but is given
// as a UTF-16 array.
StringBuffer S(const char* utf8)
{
    return StringBuffer(utf8);
}

std::vector<std::string> Items(const StringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count; ++i)
        out.push_back(Utf8(StringBuffer(list[i])));
    return out;
}

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(Tags, NormalizeWhitespaceCases)
{
    // Adjacent separators become one, and a semicolon wins over a colon on either side: "a:;b" and
    // "a;:b" both give "a; b". With a space between them both semicolons stay. U+00A0 counts as
    // whitespace; its literal is cut before b, which would otherwise be read as another hex digit.
    const TextCase cases[] = {
        {"  a ;; b :c  ;", "a; b: c"},
        {"a:;b", "a; b"},
        {"a; ;b", "a;; b"},
        {";;", ""},
        {"x\t\ny", "x y"},
        {"a::b", "a: b"},
        {"a;:b", "a; b"},
        {": a :", "a"},
        {"science ;biology:cells;  term 1", "science; biology: cells; term 1"},
        {"a\xc2\xa0\xc2\xa0" "b", "a b"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, Utf8(Tags::NormalizeWhitespace(S(c.input)))) << c.input;
    EXPECT_EQ("", Utf8(Tags::NormalizeWhitespace(nullptr)));
}

TEST(Tags, PlainNormalizeWhitespaceIgnoresSeparators)
{
    // The function outside Tags only trims and collapses whitespace, so the space before the
    // semicolon stays.
    EXPECT_EQ("a ; b", Utf8(NormalizeWhitespace(S("\t a  ;\r\n b \n"))));
    EXPECT_EQ("", Utf8(NormalizeWhitespace(S("   "))));
    EXPECT_EQ("", Utf8(NormalizeWhitespace(nullptr)));
}

TEST(Tags, SplitBetweenTagsSortsWholeList)
{
    StringList tags;
    tags.Add(S("middle"));
    // The result 3 counts the tags added, not the four in the list. The sort ignores case and
    // takes in the entry that was there before, so middle ends up third.
    EXPECT_EQ(3, Tags::SplitBetweenTags(S("Zeta; alpha;; Beta"), tags));
    EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "middle", "Zeta"}), Items(tags));
    EXPECT_EQ(0, Tags::SplitBetweenTags(S(" ; ;"), tags));
}

TEST(Tags, SplitWithinTagKeepsOrder)
{
    StringList parts;
    // Unlike SplitBetweenTags this does not sort, so z stays before b.
    EXPECT_EQ(2, Tags::SplitWithinTag(S("z:  :b"), parts));
    EXPECT_EQ((std::vector<std::string>{"z", "b"}), Items(parts));
}

TEST(Tags, JoinNormalisesEachEntry)
{
    StringList tags;
    tags.Add(S(" a  b "));
    tags.Add(S(""));
    tags.Add(S("c;"));
    // Entries are normalised one at a time, so "c;" loses its semicolon, but the empty entry still
    // gets its separator. Splitting this text again would drop that entry.
    EXPECT_EQ("a b; ; c", Utf8(Tags::JoinBetweenTags(tags)));
    StringList parts;
    parts.Add(S("x"));
    parts.Add(S("y "));
    EXPECT_EQ("x: y", Utf8(Tags::JoinWithinTag(parts)));
    EXPECT_EQ("", Utf8(Tags::JoinWithinTag(StringList())));
}

TEST(Text, TokenizeEdges)
{
    // Each character of delimiters separates on its own. Empty tokens at the start and in the
    // middle are kept, but a delimiter at the end adds none: "a,,b," gives a, an empty token and
    // b.
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a,,b,", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"", ",", {}},
        {"a b;c", " ;", {"a", "b", "c"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        StringList tokens;
        // An entry already present must survive and stay out of the returned count.
        tokens.Add(S("before"));
        EXPECT_EQ(static_cast<int>(c.tokens.size()), Tokenize(S(c.text), tokens, S(c.delimiters))) << c.text;
        std::vector<std::string> expected{"before"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(expected, Items(tokens)) << c.text;
    }
}

TEST(Text, SplitUrn)
{
    // The first field may be anything, even empty, and is not returned. The middle ends at the
    // second colon and rest takes what follows, further colons included. The middle may be empty
    // but rest may not, and on failure both outputs keep their old text.
    struct Case {
        const char* text;
        bool ok;
        const char* middle;
        const char* rest;
    } cases[] = {
        {"urn:x:y:z", true, "x", "y:z"},
        {"urn::y", true, "", "y"},
        {":a:b", true, "a", "b"},
        {"urn:x:", false, "old", "old"},
        {"urn:x", false, "old", "old"},
        {"", false, "old", "old"},
    };
    for (const Case& c : cases) {
        StringBuffer middle("old"), rest("old");
        EXPECT_EQ(c.ok, SplitUrn(S(c.text), middle, rest)) << c.text;
        EXPECT_EQ(c.middle, Utf8(middle)) << c.text;
        EXPECT_EQ(c.rest, Utf8(rest)) << c.text;
    }
    StringBuffer middle("old"), rest("old");
    EXPECT_FALSE(SplitUrn(nullptr, middle, rest));
    EXPECT_EQ("old", Utf8(middle));
}

TEST(Text, NewIdShapeAndUniqueness)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = Utf8(NewId(S("graph.")));
        // The prefix has 6 characters and the generated part 25, drawn from the 32 symbols 0 to 9
        // and A to V.
        ASSERT_EQ(31u, id.size());
        EXPECT_EQ("graph.", id.substr(0, 6));
        for (char c : id.substr(6))
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'V')) << id;
        seen.insert(id);
    }
    EXPECT_EQ(200u, seen.size());
    EXPECT_EQ(25, NewId(nullptr).length());
}

TEST(Text, SafeForXml)
{
    // Control characters and those beyond ASCII become hexadecimal references of at least four
    // digits. U+1F600 is a surrogate pair in UTF-16 and has to come out as one reference, not two.
    const TextCase cases[] = {
        {"a<b", "a&lt;b"},
        {"x\ny", "x&#x000A;y"},
        {"\xc3\xa9", "&#x00E9;"},
        {"\xf0\x9f\x98\x80", "&#x1F600;"},
        {"<>&'\"", "&lt;&gt;&amp;&apos;&quot;"},
        {"plain ASCII text 123", "plain ASCII text 123"},
        {"tab\t", "tab&#x0009;"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, Utf8(SafeForXml(S(c.input)))) << c.input;
    // A surrogate without its partner is replaced by U+FFFD. The final 0 ends the string, as the
    // array is passed without a length.
    const unsigned short lone[] = {'a', 0xD800, 'b', 0};
    EXPECT_EQ("a&#xFFFD;b", Utf8(SafeForXml(lone)));
    // Characters XML cannot hold even as references.
    const unsigned short forbidden[] = {1, 0x1F, 0xFFFE, 0xFFFF, 0xDC00, 0x0D, 0x7F, 0};
    EXPECT_EQ("&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#x000D;&#x007F;", Utf8(SafeForXml(forbidden)));
    EXPECT_EQ("", Utf8(SafeForXml(nullptr)));
}

TEST(Text, DJB2HashOfEscapedText)
{
    EXPECT_EQ(5381, DJB2Hash(S("")));
    EXPECT_EQ(5381, DJB2Hash(nullptr));
    // The hash starts at 5381 and takes hash * 33 + c for a character: 5381 * 33 + 97 = 177670.
    // Empty and null text therefore return the start value.
    EXPECT_EQ(177670, DJB2Hash(S("a")));
    EXPECT_EQ(static_cast<int>(0x7C73C086u), DJB2Hash(S("<"))); // the hash of "&lt;"
    // Wraps around in 32 bits rather than overflowing.
    EXPECT_EQ(static_cast<int>(0xA63756DDu), DJB2Hash(S("a long text to wrap the hash")));
}

TEST(Text, DoubleBracesForXQuery)
{
    // Braces already doubled are kept, so a second pass over a result changes nothing: "{{a}}"
    // stays, while the odd brace in "{{{" is doubled to make four. In XQuery element content a
    // doubled brace stands for a literal one.
    const TextCase cases[] = {
        {"{a}", "{{a}}"},
        {"{{a}}", "{{a}}"},
        {"{{{", "{{{{"},
        {"}{", "}}{{"},
        {"none", "none"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, Utf8(DoubleBracesForXQuery(S(c.input)))) << c.input;
}

} // namespace
