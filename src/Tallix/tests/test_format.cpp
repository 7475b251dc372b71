/*
 * Pins the text and values that the message, number, boolean and time helpers produce and accept.
 * Timestamps are unsigned microseconds since the start of 1970 in UTC, and 0 is also what
 * ParseTimestamp returns for text it refuses. The expectations rest on an en_US default locale and
 * TZ set to UTC. Some tests change TZ or LC_NUMERIC for the whole process, so each must put the
 * setting back before it ends or later tests would see it.
 */
#include "format.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

TEST(MessageFormat, NumberedPlaceholders)
{
    icu::Formattable args[] = {icu::Formattable(200), icu::Formattable(icu::UnicodeString(u"OK"))};
    EXPECT_EQ("HTTP/1.1 200 OK\r\n", Utf8(MessageFormat(T(u"HTTP/1.1 {0} {1}\r\n"), args, 2)));
    icu::Formattable big[] = {icu::Formattable(1234567)};
    // The # pattern turns digit grouping off. The plain number form on the next line groups by the
    // default locale.
    EXPECT_EQ("Student #1234567", Utf8(MessageFormat(T(u"Student #{0,number,#}"), big, 1)));
    EXPECT_EQ("1,234,567", Utf8(MessageFormat(T(u"{0,number}"), big, 1)));
    EXPECT_EQ("", Utf8(MessageFormat(nullptr, nullptr, 0)));
}

TEST(MessageFormat, QuotedBracesAndApostrophes)
{
    icu::Formattable id[] = {icu::Formattable(icu::UnicodeString(u"abc"))};
    // In ICU patterns an apostrophe quotes a brace, so '{' is literal, while {0} between double
    // quotes is still replaced. A doubled apostrophe prints one, and '{0}' comes out as it stands.
    StringBuffer json = MessageFormat(
        T(u"'{' \"eventName\": \"undoEvent\", \"eventData\": '{' \"id\": \"{0}\" '}' '}'"), id, 1);
    EXPECT_EQ("{ \"eventName\": \"undoEvent\", \"eventData\": { \"id\": \"abc\" } }", Utf8(json));
    EXPECT_EQ("it's {0}", Utf8(MessageFormat(T(u"it''s '{0}'"), id, 1)));
}

TEST(MessageFormat, UnbalancedBraceIsBogus)
{
    icu::Formattable id[] = {icu::Formattable(1)};
    // A pattern that cannot be parsed gives a bogus string, which converts to a null pointer.
    // Callers can thus tell failure from an empty result.
    StringBuffer failed = MessageFormat(T(u"value {0"), id, 1);
    EXPECT_TRUE(failed.isBogus());
    EXPECT_EQ(nullptr, static_cast<const unsigned short*>(failed));
}

TEST(FormatNumbers, Integers)
{
    // Alternate writes hexadecimal after a #, using the bit pattern at the width of the type: -1
    // is eight f digits for 32 bits and sixteen for 64. An unknown style falls back to decimal.
    // The smallest values are included because their magnitude does not fit the signed type.
    EXPECT_EQ("-255", Utf8(FormatInteger(-255, FormattingStyles::Default)));
    EXPECT_EQ("#ff", Utf8(FormatInteger(255, FormattingStyles::Alternate)));
    EXPECT_EQ("255", Utf8(FormatInteger(255, FormattingStyles::Digits)));
    EXPECT_EQ("#ff", Utf8(FormatInteger64(255, FormattingStyles::Alternate)));
    EXPECT_EQ("-9223372036854775808",
              Utf8(FormatInteger64(std::numeric_limits<long long>::min(), FormattingStyles::Default)));
    EXPECT_EQ("1234567", Utf8(FormatInteger(1234567, static_cast<FormattingStyles::Enumeration>(7))));
    EXPECT_EQ("-2147483648", Utf8(FormatInteger(std::numeric_limits<int>::min(), FormattingStyles::Default)));
    EXPECT_EQ("#ffffffff", Utf8(FormatInteger(-1, FormattingStyles::Alternate)));
    EXPECT_EQ("#ffffffffffffffff", Utf8(FormatInteger64(-1, FormattingStyles::Alternate)));
}

TEST(FormatNumbers, Booleans)
{
    EXPECT_EQ("1", Utf8(StringBuffer(FormatBoolean(true, FormattingStyles::Digits))));
    EXPECT_EQ("no", Utf8(StringBuffer(FormatBoolean(false, FormattingStyles::Alternate))));
    EXPECT_EQ("true", Utf8(StringBuffer(FormatBoolean(true, static_cast<FormattingStyles::Enumeration>(7)))));
    // Styles outside the enumeration, 7 and -1 here, give the same words as Default.
    struct Case {
        bool value;
        int style;
        const char* text;
    } cases[] = {
        {true, FormattingStyles::Default, "true"},    {false, FormattingStyles::Default, "false"},
        {true, FormattingStyles::Alternate, "yes"},   {false, FormattingStyles::Alternate, "no"},
        {true, FormattingStyles::Digits, "1"},        {false, FormattingStyles::Digits, "0"},
        {false, 7, "false"},                          {false, -1, "false"},
    };
    for (const Case& c : cases) {
        const unsigned short* text = FormatBoolean(c.value, static_cast<FormattingStyles::Enumeration>(c.style));
        EXPECT_EQ(c.text, Utf8(StringBuffer(text))) << c.value << " " << c.style;
    }
}

TEST(FormatNumbers, Doubles)
{
    // Values very close to a short decimal print short: 0.1 + 0.2 gives 0.3 and 2.0000001 gives 2,
    // while 2.00001 keeps its fifth decimal. The others get fifteen decimals with trailing zeros
    // kept, so 0.123456 is followed by nine zeros.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {0.123456, "0.123456000000000"},
        {1.0e-7, "0"},
        {0.1 + 0.2, "0.3"},
        {3000000000.0, "3000000000"},
        {-0.4, "-0.4"},
        {2.0000001, "2"},
        {2.00001, "2.00001"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Utf8(FormatDouble(c.value))) << c.value;
}

TEST(FormatNumbers, DoublesIgnoreProcessLocale)
{
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string saved = previous ? previous : "C";
    // setlocale returns null when the locale is not installed, and the checks are then skipped.
    // German uses a decimal comma, which must affect neither formatting nor parsing.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ("-2.5", Utf8(FormatDouble(-2.5)));
        EXPECT_EQ(1.5, ParseDouble(T(u"1.5")));
    }
    setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatNumbers, RoundDoubleTiesTowardZero)
{
    // 0.125 and 2.5 are exact in binary, so these are true ties, and they go toward zero for both
    // signs. A negative digit count acts like 0, turning 2.6 into 3, and 40 digits must leave the
    // value intact within the few units in the last place that the macro allows.
    EXPECT_DOUBLE_EQ(0.12, RoundDouble(0.125, 2));
    EXPECT_DOUBLE_EQ(-0.12, RoundDouble(-0.125, 2));
    EXPECT_DOUBLE_EQ(2.0, RoundDouble(2.5, 0));
    EXPECT_DOUBLE_EQ(3.0, RoundDouble(2.6, -4));
    EXPECT_DOUBLE_EQ(0.0, RoundDouble(0.0, 3));
    EXPECT_DOUBLE_EQ(1.234567890123457, RoundDouble(1.234567890123456789, 40));
}

TEST(ParseNumbers, Integers)
{
    // Both # and 0x start hexadecimal, and the words max and min work in any case. Parsing stops
    // at the first character that does not fit, so "  42abc" gives 42, and text without digits
    // gives 0. Eight f digits fill all 32 bits and wrap to -1. The minimum is written as a
    // subtraction because 2147483648 does not fit an int.
    struct Case {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"#1f", 31},     {u"0X1f", 31}, {u"0x1F", 31},           {u"0x", 0},
        {u"  42abc", 42}, {u"-17", -17}, {u"MAX", 2147483647},    {u"min", -2147483647 - 1},
        {u"abc", 0},      {u"", 0},      {u"#", 0},               {u"#ffffffff", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ParseInteger(T(c.text))) << Utf8(StringBuffer(T(c.text)));
    EXPECT_EQ(0, ParseInteger(nullptr));
    EXPECT_EQ(std::numeric_limits<long long>::max(), ParseInteger64(T(u"Max")));
    EXPECT_EQ(std::numeric_limits<long long>::min(), ParseInteger64(T(u"MIN")));
    // Nine hexadecimal digits need more than 32 bits, so parsing by way of int would lose the top
    // one.
    EXPECT_EQ(0x123456789LL, ParseInteger64(T(u"#123456789")));
    EXPECT_EQ(-9000000000LL, ParseInteger64(T(u"-9000000000")));
}

TEST(ParseNumbers, Booleans)
{
    EXPECT_TRUE(ParseBoolean(T(u"YES")));
    EXPECT_TRUE(ParseBoolean(T(u"True")));
    EXPECT_TRUE(ParseBoolean(T(u"1")));
    EXPECT_FALSE(ParseBoolean(T(u"0")));
    // Unrecognised text counts as false and is not reported as an error; null does the same.
    EXPECT_FALSE(ParseBoolean(T(u"maybe")));
    EXPECT_FALSE(ParseBoolean(nullptr));
}

TEST(ParseNumbers, Doubles)
{
    // Null and empty text give 0, whereas text that cannot be read gives NaN, so callers can tell
    // the two apart.
    EXPECT_EQ(0.0, ParseDouble(nullptr));
    EXPECT_EQ(0.0, ParseDouble(T(u"")));
    EXPECT_EQ(1000.0, ParseDouble(T(u"1e3")));
    EXPECT_EQ(-0.25, ParseDouble(T(u"-.25")));
    // MIN is the smallest positive normal double, not the most negative value as it is for the
    // integers.
    EXPECT_EQ(2.2250738585072014e-308, ParseDouble(T(u"MIN")));
    EXPECT_EQ(1.7976931348623157e308, ParseDouble(T(u"max")));
    EXPECT_TRUE(std::isinf(ParseDouble(T(u"-infinity"))));
    EXPECT_LT(ParseDouble(T(u"-infinity")), 0);
    EXPECT_TRUE(std::isnan(ParseDouble(T(u"nan"))));
    // The whole text has to be a number: surrounding spaces, a decimal comma, an unfinished
    // exponent or a hexadecimal prefix each make it NaN. The no-break space checks that characters
    // beyond ASCII are not skipped either.
    const char16_t* unreadable[] = {u" 1.5", u"1.5 ", u"1,5", u"1e", u".", u"inf", u"0x10", u"1.5\u00A0"};
    for (const char16_t* text : unreadable)
        EXPECT_TRUE(std::isnan(ParseDouble(T(text)))) << Utf8(StringBuffer(T(text)));
}

TEST(Timestamps, FormatForms)
{
    // The second argument selects the form: 0 is ISO with microseconds, 1 the HTTP style, 2 and 3
    // the date alone in each style. Form 1 writes the day without a leading zero, form 3 with one.
    EXPECT_EQ("1970-01-01T00:00:00.000000Z", Utf8(FormatTimestamp(0, 0)));
    EXPECT_EQ("1970-01-01T00:00:01.500000Z", Utf8(FormatTimestamp(1500000, 0)));
    EXPECT_EQ("Thu, 1 Jan 1970 00:00:00.000000 GMT", Utf8(FormatTimestamp(0, 1)));
    EXPECT_EQ("Thu, 01 Jan 1970", Utf8(FormatTimestamp(0, 3)));
    EXPECT_EQ("1970-01-01", Utf8(FormatTimestamp(0, 2)));
    EXPECT_EQ("2010-06-15T12:00:30.250000Z", Utf8(FormatTimestamp(1276603230250000ULL, 0)));
    EXPECT_EQ("Tue, 15 Jun 2010 12:00:30.250000 GMT", Utf8(FormatTimestamp(1276603230250000ULL, 1)));
    // Beyond the 32-bit clock.
    EXPECT_EQ("2100-03-01", Utf8(FormatTimestamp(4107542400000000ULL, 2)));
}

TEST(Timestamps, LocalTimeCarriesOffset)
{
    // In POSIX notation CET-1 lies one hour ahead of UTC, the sign being reversed. There is no
    // tzset call before the first format, so the result depends on FormatTimestamp picking up the
    // new zone itself.
    setenv("TZ", "CET-1", 1);
    EXPECT_EQ("1970-01-01T01:00:00.000000+01:00", Utf8(FormatTimestamp(0, 4)));
    EXPECT_EQ("Thu, 1 Jan 1970 01:00:05.000000 +0100", Utf8(FormatTimestamp(5000000, 5)));
    // Restores the zone for later tests. The check after it shows that a local time with no offset
    // ends in Z and not in +00:00.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ("1970-01-01T00:00:00.000000Z", Utf8(FormatTimestamp(0, 4)));
}

TEST(Timestamps, LocaleForms)
{
    const unsigned long long t = 1276603230250000ULL;
    // The first two results are compared exactly and depend on the en_US locale. The last two
    // check only for some text and for the year.
    EXPECT_EQ("Jun 15", Utf8(FormatTimestamp(t, 0x46)));
    EXPECT_EQ("6/15/10", Utf8(FormatTimestamp(t, 0x12)));
    EXPECT_FALSE(FormatTimestamp(t, 0x20).isEmpty());
    EXPECT_NE(std::string::npos, Utf8(FormatTimestamp(t, 0x22)).find("2010"));
}

TEST(Timestamps, ParseIsoAndHttpForms)
{
    // An offset is subtracted to reach UTC: 12:00:30+02:00 is 10:00:30, which is 7200 seconds
    // less. Text without a designator is read as UTC, a bare date means midnight, and month names
    // ignore case.
    EXPECT_EQ(1276603230250000ULL, ParseTimestamp(T(u"2010-06-15T12:00:30.25Z"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(1276596030250000ULL, ParseTimestamp(T(u"2010-06-15T12:00:30.25+02:00"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(1276610430000000ULL, ParseTimestamp(T(u"2010-06-15T12:00:30-02:00"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(1276603230000000ULL, ParseTimestamp(T(u"2010-06-15T12:00:30"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(1276560000000000ULL, ParseTimestamp(T(u"2010-06-15"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(1276603230000000ULL, ParseTimestamp(T(u"Tue, 15 Jun 2010 12:00:30 GMT"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(1276596030000000ULL, ParseTimestamp(T(u"Tue, 15 jun 2010 12:00:30 +0200"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(31536000000000ULL, ParseTimestamp(T(u"Fri, 01 Jan 1971"), DateTimeConversions::FromDesignator));
}

TEST(Timestamps, ParseRoundTripsFormat)
{
    // The last sample uses all six fraction digits, so rounding to milliseconds on either side
    // would show. The first lies just after the start of 1971 because ParseTimestamp refuses dates
    // in 1970.
    const unsigned long long samples[] = {31536001500000ULL, 1276603230250000ULL, 4107542400123456ULL};
    for (unsigned long long t : samples)
        EXPECT_EQ(t, ParseTimestamp(FormatTimestamp(t, 0), DateTimeConversions::FromDesignator));
}

TEST(Timestamps, ParseRefusesInvalidFields)
{
    // Besides fields out of range, a time without seconds is refused, and so is an instant before
    // 1970: 00:30 at +01:00 falls on the previous day in UTC. Valid dates within 1970 give 0 as
    // well, even though FormatTimestamp can print them.
    const char16_t* refused[] = {
        u"2010-02-29", u"2010-04-31", u"2010-13-01", u"2010-00-10", u"2010-06-00",
        u"2010-06-15T24:00:00Z", u"2010-06-15T12:60:00Z", u"2010-06-15T12:00:60Z",
        u"2010-06-15T12:00", u"1969-12-31", u"Tue, 15 Jux 2010", u"garbage", u"",
        u"1970-01-01T00:30:00+01:00", u"1970-05-01", u"Fri, 02 Jan 1970",
    };
    for (const char16_t* text : refused)
        EXPECT_EQ(0ULL, ParseTimestamp(T(text), DateTimeConversions::FromDesignator)) << Utf8(StringBuffer(T(text)));
    EXPECT_EQ(0ULL, ParseTimestamp(nullptr, DateTimeConversions::FromDesignator));
    // 2000 is a leap year because it is divisible by 400, 2012 because it is divisible by 4.
    EXPECT_NE(0ULL, ParseTimestamp(T(u"2000-02-29"), DateTimeConversions::FromDesignator));
    EXPECT_NE(0ULL, ParseTimestamp(T(u"2012-02-29"), DateTimeConversions::FromDesignator));
}

TEST(Timestamps, ParseAcceptsYearsOutsideThe32BitClock)
{
    // 2100 is not a leap year, so 1 March directly follows 28 February; counting a leap day would
    // shift the result by 24 hours.
    EXPECT_EQ(4107542400000000ULL, ParseTimestamp(T(u"2100-03-01"), DateTimeConversions::FromDesignator));
    EXPECT_EQ(2208988800000000ULL, ParseTimestamp(T(u"2040-01-01T00:00:00Z"), DateTimeConversions::FromDesignator));
}

TEST(Timestamps, LocalConversions)
{
    setenv("TZ", "CET-1", 1);
    tzset();
    const unsigned short* text = T(u"2010-01-15T12:00:00Z");
    const unsigned long long utc = ParseTimestamp(text, DateTimeConversions::FromDesignator);
    EXPECT_EQ(utc - 3600000000ULL * 2, ParseTimestamp(text, DateTimeConversions::LocalToUtc));
    EXPECT_EQ(utc, ParseTimestamp(text, DateTimeConversions::UtcToLocal));
    // Back in UTC the local conversion has nothing to shift, and later tests get their expected
    // zone again.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(utc, ParseTimestamp(text, DateTimeConversions::LocalToUtc));
}

TEST(Timestamps, CurrentTime)
{
    // The argument is an offset in seconds. Each call reads the clock anew, so the gap is 10
    // seconds plus the time between calls, and the upper bound of 20 seconds leaves room for a
    // slow run.
    const unsigned long long now = CurrentTimeValue(0);
    const unsigned long long later = CurrentTimeValue(10);
    const unsigned long long earlier = CurrentTimeValue(-10);
    EXPECT_GE(later - now, 10000000ULL);
    EXPECT_LT(later - now, 20000000ULL);
    EXPECT_LE(earlier + 10000000ULL, CurrentTimeValue(0));
    StringBuffer stamp = CurrentTimestamp(0, 0);
    // Ten characters of date, a T, eight of time, a dot, six digits and the Z make 27, which puts
    // the Z at index 26.
    EXPECT_EQ(27, stamp.length());
    EXPECT_EQ(u'Z', stamp.charAt(26));
}

} // namespace
