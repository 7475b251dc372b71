#include "MathUtilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

TEST(MathUtilitiesRound, HalfAwayFromZero)
{
    EXPECT_EQ(-3, CMathUtilities::Round(-2.5f));
    EXPECT_EQ(3, CMathUtilities::Round(2.5f));
    EXPECT_EQ(2, CMathUtilities::Round(2.4999998f));
    EXPECT_EQ(0, CMathUtilities::Round(0.49999997f));
    EXPECT_EQ(0, CMathUtilities::Round(0.49999999999999994));
    EXPECT_EQ(0, CMathUtilities::Round(-0.49999999999999994));
    EXPECT_EQ(-2, CMathUtilities::Round(-1.5));
    EXPECT_EQ(1, CMathUtilities::Round(0.5));
    EXPECT_EQ(INT_MAX, CMathUtilities::Round(1e300));
}

TEST(MathUtilitiesRound, TruncateIsDefinedForEveryFloat)
{
    const struct {
        float x;
        int expected;
    } cases[] = {
        {2.9f, 2}, {-2.9f, -2}, {0.0f, 0}, {-0.5f, 0},
        {9.11124e+12f, INT_MAX}, {-9.11124e+12f, INT_MIN},
        {std::numeric_limits<float>::infinity(), INT_MAX}, {-std::numeric_limits<float>::infinity(), INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CMathUtilities::Truncate(c.x)) << c.x;
}

TEST(MathUtilitiesText, NumberToString)
{
    struct Case {
        double x;
        int decimals;
        bool trim;
        const wchar_t* text;
    } cases[] = {
        {2.50, 2, true, L"2.5"}, {2.0, 2, true, L"2"},     {-2.5, 0, false, L"-3"}, {2.5, 0, true, L"3"},
        {2.0, 2, false, L"2.00"}, {100.0, 1, true, L"100"}, {0.126, 2, false, L"0.13"}, {10.0, -1, true, L"10"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, CMathUtilities::NumberToString(c.x, c.decimals, c.trim).GetString())
            << c.x << " " << c.decimals;
    EXPECT_EQ(999, CMathUtilities::NumberToString(1e300, 700, false).GetLength());
}

TEST(MathUtilitiesText, LocaleNumbers)
{
    EXPECT_STREQ(L"1,234.568", CMathUtilities::NumberToStringBasedOnLocale(1234.5678, L"en_US").GetString());
    EXPECT_STREQ(L"1.234,5", CMathUtilities::NumberToStringBasedOnLocale(1234.5, L"de_DE").GetString());
    EXPECT_FALSE(CMathUtilities::NumberToStringBasedOnLocale(2.5).IsEmpty());
    double number = 7;
    EXPECT_FALSE(CMathUtilities::StringToNumberBasedOnLocale(L"12", number));
    EXPECT_FALSE(CMathUtilities::StringToNumberBasedOnLocale(L"12", number, L"en_US"));
    EXPECT_EQ(7, number);
    EXPECT_TRUE(CMathUtilities::GetCurrentDecimalSeparatorSymbol().IsEmpty());
    EXPECT_TRUE(CMathUtilities::GetCurrentGroupingSeparatorSymbol().IsEmpty());
}

TEST(MathUtilitiesText, RemoveSignForZero)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"-0", L"0"}, {L"-0.00", L"0"}, {L"abc", L"0"}, {L"-0.5", L"-0.5"}, {L"3", L"3"}};
    for (const Case& c : cases) {
        CAtlString text(c.in);
        CMathUtilities::RemoveSignForZero(text);
        EXPECT_STREQ(c.out, text.GetString()) << c.in;
    }
}

TEST(MathUtilitiesText, StringToFloats)
{
    float values[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(CMathUtilities::StringToFloats("1,2,3", values, 3));
    EXPECT_EQ(1, values[0]);
    EXPECT_EQ(2, values[1]);
    EXPECT_EQ(3, values[2]);

    float four[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(CMathUtilities::StringToFloats("1,2,3", four, 4));
    EXPECT_EQ(1, four[0]);
    EXPECT_EQ(2, four[1]);
    EXPECT_EQ(-1, four[2]);

    float two[3] = {-1, -1, -1};
    EXPECT_TRUE(CMathUtilities::StringToFloats("1.5,2.5,3.5,4.5", two, 2));
    EXPECT_EQ(1.5f, two[0]);
    EXPECT_EQ(2.5f, two[1]);
    EXPECT_EQ(-1, two[2]);
    EXPECT_FALSE(CMathUtilities::StringToFloats("1,2", nullptr, 2));
}

TEST(MathUtilitiesCells, NumericalStrings)
{
    struct Case {
        const wchar_t* text;
        bool numerical;
        int precision;
    } cases[] = {
        {L"-12", true, 0},  {L"012", false, -1}, {L"1.5", false, -1}, {L"", true, 0},     {L"-", true, 0},
        {L"0", true, 0},    {L"1 000", true, 0}, {L"1-2", false, -1}, {L"1,000", false, -1},
        {L" 42 ", true, 0}, {L"00", false, -1},  {L"x", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.numerical, CMathUtilities::IsNumericalString(c.text)) << c.text;
        EXPECT_EQ(c.precision, CMathUtilities::GetPrecision(c.text)) << c.text;
    }
    for (wchar_t c : {L'0', L'9', L'.', L',', L'-', L' ', L'\t'})
        EXPECT_TRUE(CMathUtilities::IsNumericalChar(c)) << c;
    for (wchar_t c : {L'a', L'+', L'e', L'/'})
        EXPECT_FALSE(CMathUtilities::IsNumericalChar(c)) << c;
}
