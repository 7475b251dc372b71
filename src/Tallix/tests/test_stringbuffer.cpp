/*
 * Checks how StringBuffer, a string built on ICU's UnicodeString, is made from UTF-8, UTF-16, ICU
 * and ATL strings and how it converts back to a zero-terminated UTF-16 pointer. Two rules run
 * through the tests: null input counts as empty text, and ill-formed input gives an empty string,
 * never a part of it. Bogus is a separate state, reached here by setToBogus(), and differs from
 * empty in its pointer and its sort order. The free helpers apply the same null rule to plain
 * pointers. The ATL conversions come last, after their own include.
 */
#include "stringbuffer.h"

#include <gtest/gtest.h>


using Tallix::StringBuffer;
using Tallix::U16;

namespace {

TEST(StringBuffer, NullUtf8IsEmptyNotBogus)
{
    // The cast picks the UTF-8 constructor; a bare nullptr would be ambiguous between the pointer
    // overloads.
    StringBuffer s(static_cast<const char*>(nullptr));
    EXPECT_FALSE(s.isBogus());
    EXPECT_EQ(0, s.length());
    const unsigned short* p = s;
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, p[0]);
    // The pointer is valid, yet the object itself converts to false, so a truth test says nothing
    // about whether the pointer is null.
    EXPECT_FALSE(static_cast<bool>(s));
    EXPECT_TRUE(!s);
}

TEST(StringBuffer, DecodesWellFormedUtf8)
{
    StringBuffer s("gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
    EXPECT_EQ(7, s.length()); // g r ü ß space and a surrogate pair
    // U+1F600 lies above 0xFFFF: less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D
    // and lower ten bits 0x200 give 0xDE00. Eleven UTF-8 bytes thus become seven units.
    EXPECT_EQ(0xD83D, s.charAt(5));
    EXPECT_EQ(0xDE00, s.charAt(6));
}

TEST(StringBuffer, IllFormedUtf8GivesEmptyNeverPartial)
{
    // A stray continuation byte after good text, one by itself, and three-byte and two-byte
    // sequences cut short. The good letters in front are dropped as well.
    const char* cases[] = {"ab\xA0", "\xA0", "abc\xE2\x82", "ok\xC3"};
    for (const char* c : cases) {
        StringBuffer s(c);
        EXPECT_EQ(0, s.length()) << c;
        EXPECT_FALSE(s.isBogus());
    }
}

TEST(StringBuffer, Utf8to16RangesAndEmbeddedZero)
{
    const char five[] = {'a', 'b', 0, 'c', 'd'};
    // The range covers five bytes, but the text ends at the zero byte, so "cd" is not taken.
    EXPECT_TRUE(Tallix::UTF8to16(five, 0, 5) == U16(u"ab"));
    const char tail[] = {'x', 'y', 'a', 'b', 0};
    // A length of -1 means up to the terminating zero.
    EXPECT_TRUE(Tallix::UTF8to16(tail, 2, -1) == U16(u"ab"));
    const unsigned char bytes[] = {'h', 'i', '!'};
    // The last argument is a count, not an end index: two bytes from index 1 give "i!". The array
    // has no terminator, so nothing past the count may be read.
    EXPECT_TRUE(Tallix::UTF8to16(bytes, 1, 2) == U16(u"i!"));

    EXPECT_EQ(0, Tallix::UTF8to16(static_cast<const char*>(nullptr), 0, -1).length());
    EXPECT_EQ(0, Tallix::UTF8to16("abc", 0, 0).length());
    // Only -1 asks for the terminator here; -2 gives an empty string.
    EXPECT_EQ(0, Tallix::UTF8to16("abc", 0, -2).length());
    EXPECT_EQ(0, Tallix::UTF8to16("ab\xA0", 0, 3).length());
    // Ill-formed bytes after a zero byte still spoil the whole range.
    const char spoiled[] = {'a', 0, '\xA0'};
    EXPECT_EQ(0, Tallix::UTF8to16(spoiled, 0, 3).length());
}

TEST(StringBuffer, PointerConstructors)
{
    const unsigned short* text = U16(u"abcdef");
    EXPECT_TRUE(StringBuffer(text) == text);
    EXPECT_TRUE(StringBuffer(text, 3) == U16(u"abc"));
    EXPECT_TRUE(StringBuffer(text, -1) == text);
    // With two numbers the first is the start and the second the count, so 2 and 3 give "cde". A
    // single number is the count from the beginning.
    EXPECT_TRUE(StringBuffer(text, 2, 3) == U16(u"cde"));
    EXPECT_TRUE(StringBuffer(text, 2, -1) == U16(u"cdef"));
    const unsigned short* none = nullptr;
    EXPECT_EQ(0, StringBuffer(none).length());
    EXPECT_EQ(0, StringBuffer(none, 4).length());
    // The offset must not be applied to a null pointer; the result is simply empty.
    EXPECT_EQ(0, StringBuffer(none, 7, 4).length());
}

TEST(StringBuffer, EveryConstructionIsTerminatedWithoutSharing)
{
    // The length matters: ICU keeps short strings inside the object but can share one heap buffer
    // between copies of longer ones, so a short text could not show sharing.
    StringBuffer longText("a text that is clearly longer than the inline capacity of ICU");
    StringBuffer copy(longText);
    // Both own their buffers right after construction.
    EXPECT_NE(static_cast<const unsigned short*>(longText),
              static_cast<const unsigned short*>(copy));
    // Converting again without an edit in between gives the same address, so a pointer already
    // taken stays good.
    const unsigned short* before = copy;
    EXPECT_EQ(before, static_cast<const unsigned short*>(copy));
    copy.replace(0, 1, u'X');
    EXPECT_EQ(u'a', longText.charAt(0));
    EXPECT_EQ(u'X', copy.charAt(0));

    icu::UnicodeString base(u"base text long enough to be kept on the heap by icu");
    StringBuffer fromBase(base);
    EXPECT_NE(reinterpret_cast<const unsigned short*>(base.getBuffer()),
              static_cast<const unsigned short*>(fromBase));
}

TEST(StringBuffer, PointerConversionAfterBaseEdits)
{
    StringBuffer s("abc");
    // append() belongs to the ICU base, which does not promise a terminator after an edit. The
    // conversion has to supply one, or StringLength() would run past the six units.
    s.append(u"def", 3);
    const unsigned short* p = s;
    EXPECT_EQ(6, Tallix::StringLength(p));
    s.setToBogus();
    // Bogus converts to a null pointer, whereas an empty string gives a pointer to a zero.
    EXPECT_EQ(nullptr, static_cast<const unsigned short*>(s));
    EXPECT_EQ(0, s.length());
    EXPECT_TRUE(Tallix::IsEmptyString(s));
}

TEST(StringBuffer, Ordering)
{
    // Order goes by code unit, without regard to language or case: 'B' is 0x42 and 'a' is 0x61.
    EXPECT_TRUE(StringBuffer("B") < StringBuffer("a"));
    EXPECT_FALSE(StringBuffer("a") < StringBuffer("B"));
    EXPECT_TRUE(StringBuffer("") < StringBuffer("a"));
    EXPECT_TRUE(StringBuffer("ab") < StringBuffer("abc"));
    StringBuffer bogus;
    bogus.setToBogus();
    EXPECT_FALSE(StringBuffer("x") < bogus);
    // Bogus sorts before everything compared here, even the empty string.
    EXPECT_TRUE(bogus < StringBuffer(""));
}

TEST(StringBuffer, EqualityWithPointers)
{
    StringBuffer empty;
    const unsigned short* none = nullptr;
    EXPECT_TRUE(empty == none);
    EXPECT_FALSE(empty != none);
    EXPECT_TRUE(StringBuffer("abc") == U16(u"abc"));
    // A prefix is not equal, whichever side is the shorter one.
    EXPECT_FALSE(StringBuffer("abc") == U16(u"ab"));
    EXPECT_FALSE(StringBuffer("ab") == U16(u"abc"));
    EXPECT_TRUE(StringBuffer("abc") != U16(u"abd"));
    EXPECT_TRUE(StringBuffer("x") == StringBuffer("x"));
}

TEST(StringBuffer, Concatenation)
{
    StringBuffer joined = StringBuffer("ab") + StringBuffer("cd");
    EXPECT_TRUE(joined == U16(u"abcd"));
    EXPECT_EQ(4, Tallix::StringLength(joined));
}

TEST(StringBuffer, FreeHelpers)
{
    const unsigned short* none = nullptr;
    EXPECT_TRUE(Tallix::IsEmptyString(none));
    EXPECT_TRUE(Tallix::IsEmptyString(U16(u"")));
    EXPECT_FALSE(Tallix::IsEmptyString(U16(u"a")));
    EXPECT_EQ(0, Tallix::StringLength(none));
    EXPECT_EQ(3, Tallix::StringLength(U16(u"abc")));
    ASSERT_NE(nullptr, Tallix::SafeStringLiteral(none));
    EXPECT_EQ(0, Tallix::SafeStringLiteral(none)[0]);
    const unsigned short* text = U16(u"t");
    // A non-null pointer comes back as the same address, not a copy, so the caller's text must
    // outlive its use.
    EXPECT_EQ(text, Tallix::SafeStringLiteral(text));
    EXPECT_EQ(0, Tallix::EmptyString.length());
}

TEST(StringBuffer, CompareStringLiterals)
{
    const unsigned short* none = nullptr;
    EXPECT_TRUE(Tallix::CompareStringLiterals(none, U16(u""), false));
    EXPECT_TRUE(Tallix::CompareStringLiterals(none, none, true));
    // Ignoring case uses full folding, where the sharp s becomes "ss": six units match seven.
    // Comparing lengths first would therefore give a wrong answer.
    EXPECT_TRUE(Tallix::CompareStringLiterals(U16(u"stra\u00DFe"), U16(u"STRASSE"), true));
    EXPECT_FALSE(Tallix::CompareStringLiterals(U16(u"stra\u00DFe"), U16(u"STRASSE"), false));
    EXPECT_FALSE(Tallix::CompareStringLiterals(U16(u"abc"), U16(u"ABC"), false));
    EXPECT_TRUE(Tallix::CompareStringLiterals(U16(u"abc"), U16(u"ABC"), true));
}

} // namespace

#include "AtlString.h"

namespace {

TEST(StringBufferAtl, FromWideStrings)
{
    // These tests count on a 32-bit wchar_t: one wide character holds the whole code point and
    // becomes two UTF-16 units.
    CAtlString smiley(L"\U0001F600");
    StringBuffer s(smiley);
    EXPECT_EQ(2, s.length());
    EXPECT_EQ(0xD83D, s.charAt(0));

    // A surrogate on its own, and below it a value beyond the last code point 0x10FFFF, are not
    // valid characters. The leading 'a' is lost with them.
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(0, StringBuffer(CAtlString(surrogate)).length());
    const wchar_t tooHigh[] = {L'a', static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(0, StringBuffer(CAtlString(tooHigh)).length());
    EXPECT_EQ(0, StringBuffer(CAtlString()).length());
    EXPECT_TRUE(StringBuffer(CAtlString(L"gr\u00FC\u00DF")) == U16(u"gr\u00FC\u00DF"));
}

TEST(StringBufferAtl, FromNarrowStrings)
{
    // Narrow ATL strings are read as UTF-8, with the same empty result for bad bytes.
    EXPECT_TRUE(StringBuffer(CAtlStringA("gr\xC3\xBC\xC3\x9F")) == U16(u"gr\u00FC\u00DF"));
    EXPECT_EQ(0, StringBuffer(CAtlStringA("bad\xA0")).length());
    EXPECT_EQ(0, StringBuffer(CAtlStringA()).length());
}

TEST(StringBufferAtl, ToWideStrings)
{
    // Three UTF-16 units, since the second character is a surrogate pair, become two wide
    // characters. The implicit conversion gives the same length as the explicit call.
    StringBuffer text(U16(u"\u00E9\U0001F600"));
    CAtlString wide = text.CreateCAtlString();
    ASSERT_EQ(2, wide.GetLength());
    EXPECT_EQ(static_cast<wchar_t>(0xE9), wide.GetString()[0]);
    EXPECT_EQ(static_cast<wchar_t>(0x1F600), wide.GetString()[1]);
    CAtlString converted = text;
    EXPECT_EQ(2, converted.GetLength());

    // A low surrogate with no high one before it cannot be converted, so the wide string is empty,
    // as it is for a bogus buffer.
    const unsigned short lone[] = {0xDC00, 0};
    StringBuffer broken(lone);
    EXPECT_EQ(0, broken.CreateCAtlString().GetLength());
    StringBuffer bogus;
    bogus.setToBogus();
    EXPECT_EQ(0, bogus.CreateCAtlString().GetLength());
}

} // namespace
