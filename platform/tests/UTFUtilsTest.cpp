// The UTF converter family, the allocate-and-convert helpers, the code-page
// converters, number text and BSTRs.
#include "UTFUtils.h"
#include "PageEndBytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Leaves out the terminator, so a converter that reads past the given end is not helped by a null
// there. Input with a null inside has to come as a string built with its length.
std::vector<UTF8> bytes(const std::string& s) { return std::vector<UTF8>(s.begin(), s.end()); }

struct DecodeCase {
    std::string input;
    int result;
    std::vector<UTF32> output;
    // How far the source pointer moves. After an error it stands at the start of the character
    // that failed, not inside it.
    size_t consumed;
};

TEST(ConvertUTF8toUTF32Test, DecodesAndStopsWhereItMust)
{
    // Characters before a bad one are still delivered: "x" and F4 90 80 80 give x with 1 byte
    // consumed, as F4 90 would pass 0x10FFFF. E2 82 counts as exhausted and not illegal, because a
    // third byte could still complete it.
    const DecodeCase cases[] = {
        {"a\xC3\xA9", conversionOK, {'a', 0xE9}, 3},
        {"\xF0\x9F\x98\x80", conversionOK, {0x1F600}, 4},
        {"\xED\xA0\x80", conversionOK, {0xD800}, 3}, // surrogate encodings pass
        {"\xF4\x8F\xBF\xBF", conversionOK, {0x10FFFF}, 4},
        {"\xC0\x80", sourceIllegal, {}, 0},
        {"x\xF4\x90\x80\x80", sourceIllegal, {'x'}, 1},
        {"\xE0\x80\x80", sourceIllegal, {}, 0},
        {"\xF8\x88\x80\x80\x80", sourceIllegal, {}, 0},
        {"\x80", sourceIllegal, {}, 0},
        {"a\xE2\x82", sourceExhausted, {'a'}, 1},
        {"", conversionOK, {}, 0},
    };
    for (const DecodeCase& c : cases) {
        std::vector<UTF8> in = bytes(c.input);
        std::vector<UTF32> out(8, 0xAAAA);
        const UTF8* src = in.data();
        UTF32* dst = out.data();
        int r = ConvertUTF8toUTF32(&src, in.data() + in.size(), &dst, out.data() + out.size());
        EXPECT_EQ(c.result, r) << c.input;
        EXPECT_EQ(c.consumed, static_cast<size_t>(src - in.data())) << c.input;
        // dst marks where the converter stopped, so just the part it wrote is compared.
        EXPECT_EQ(c.output, std::vector<UTF32>(out.data(), dst)) << c.input;
    }
}

TEST(ConvertUTF8toUTF32Test, FullTargetLeavesSourceOnTheCharacter)
{
    std::vector<UTF8> in = bytes("a\xC3\xA9");
    UTF32 out[1];
    const UTF8* src = in.data();
    UTF32* dst = out;
    // There is room for one value. The a takes it, and the source stays on byte 1, so a caller can
    // go on from there with a new buffer.
    EXPECT_EQ(targetExhausted, ConvertUTF8toUTF32(&src, in.data() + in.size(), &dst, out + 1));
    EXPECT_EQ(in.data() + 1, src);
    EXPECT_EQ(out + 1, dst);
}

struct EncodeCase {
    UTF32 value;
    ConversionFlags flags;
    int result;
    std::string output;
};

TEST(ConvertUTF32toUTF8Test, EncodesByLength)
{
    // Four bytes carry 21 bits, so 0x1FFFFF is the largest value encoded, even though it lies
    // beyond 0x10FFFF, and 0x200000 is refused. Surrogates depend on the flag: strict refuses them
    // and lenient encodes them in three bytes.
    const EncodeCase cases[] = {
        {0x41, strictConversion, conversionOK, "A"},
        {0x7FF, strictConversion, conversionOK, "\xDF\xBF"},
        {0x20AC, strictConversion, conversionOK, "\xE2\x82\xAC"},
        {0x1F600, strictConversion, conversionOK, "\xF0\x9F\x98\x80"},
        {0x10FFFF, strictConversion, conversionOK, "\xF4\x8F\xBF\xBF"},
        {0x1FFFFF, strictConversion, conversionOK, "\xF7\xBF\xBF\xBF"},
        {0xD800, strictConversion, sourceIllegal, ""},
        {0xDFFF, strictConversion, sourceIllegal, ""},
        {0xD800, lenientConversion, conversionOK, "\xED\xA0\x80"},
        {0x200000, strictConversion, sourceIllegal, ""},
    };
    for (const EncodeCase& c : cases) {
        UTF8 out[8];
        // The source is a range of one value, ending at the address just behind it.
        const UTF32* src = &c.value;
        UTF8* dst = out;
        EXPECT_EQ(c.result, ConvertUTF32toUTF8(&src, &c.value + 1, &dst, out + 8, c.flags)) << c.value;
        EXPECT_EQ(c.output, std::string(out, dst)) << c.value;
    }
}

TEST(ConvertUTF32toUTF8Test, TargetMayBeFilledExactly)
{
    const UTF32 text[] = {0xE9, 0xE9};
    UTF8 out[3];
    const UTF32* src = text;
    UTF8* dst = out;
    // Each character takes two bytes, so three leave one over. The second character is not begun,
    // and the source stays on it.
    EXPECT_EQ(targetExhausted, ConvertUTF32toUTF8(&src, text + 2, &dst, out + 3));
    EXPECT_EQ(text + 1, src);
    EXPECT_EQ(out + 2, dst);

    src = text;
    dst = out;
    // Room for exactly the two bytes needed is enough: a full target is an error only when more
    // has to be written.
    EXPECT_EQ(conversionOK, ConvertUTF32toUTF8(&src, text + 1, &dst, out + 2));
    EXPECT_EQ(out + 2, dst);
}

// ASCII among longer characters: a full target stops on the character that
// does not fit, ASCII or not, and the length counts each as it is written.
TEST(ConvertUTF32toUTF8Test, AsciiAmongLongerCharactersStopsWhereTheTargetIsFull)
{
    const UTF32 text[] = {'a', 0xE9, 'c', 'd'};
    UTF8 out[4];
    const UTF32* src = text;
    UTF8* dst = out;
    // The first three characters take 1 + 2 + 1 = 4 bytes and fill the target, so the source stops
    // on d.
    EXPECT_EQ(targetExhausted, ConvertUTF32toUTF8(&src, text + 4, &dst, out + 4));
    EXPECT_EQ(text + 3, src);
    EXPECT_EQ(std::string("a\xC3\xA9" "c"), std::string(out, dst));

    src = text;
    dst = out;
    // After a, one byte is left and the next character needs two, so dst stays behind a.
    EXPECT_EQ(targetExhausted, ConvertUTF32toUTF8(&src, text + 4, &dst, out + 2));
    EXPECT_EQ(text + 1, src);
    EXPECT_EQ(out + 1, dst);

    const wchar_t mixed[] = {L'a', 0xE9, L'c', 0x20AC, 0};
    // 1 + 2 + 1 + 3 bytes.
    EXPECT_EQ(MultiByteLength(mixed), 7);
    const wchar_t broken[] = {L'a', 0xD800, L'c', 0};
    // A surrogate cannot be encoded here, so the answer is -1 and not the length of the part
    // before it.
    EXPECT_EQ(MultiByteLength(broken), -1);
}

TEST(IsLegalUTF8Test, Rules)
{
    struct Case {
        std::string bytes;
        bool legal;
    };
    // C1 BF and E0 9F 80 are refused because they spell 0x7F and 0x7C0 in more bytes than needed,
    // and F4 90 because it passes 0x10FFFF. ED BF BF, a surrogate, is accepted, in line with the
    // decoder above.
    const Case cases[] = {
        {"A", true},          {"\x80", false},         {"\xC1\xBF", false},
        {"\xC2\x80", true},   {"\xC2\xC0", false},     {"\xE0\x9F\x80", false},
        {"\xE0\xA0\x80", true}, {"\xED\xBF\xBF", true}, {"\xF0\x8F\x80\x80", false},
        {"\xF0\x90\x80\x80", true}, {"\xF4\x8F\x80\x80", true}, {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false}, {"\xE1\x80\x7F", false},
        // After F4 the second byte must still be a continuation byte.
        {std::string("\xF4\x00\x80\x80", 4), false}, {"\xF4\x22\x80\x80", false}, {"\xF4\x7F\x80\x80", false},
    };
    for (const Case& c : cases) {
        std::vector<UTF8> b = bytes(c.bytes);
        EXPECT_EQ(c.legal, isLegalUTF8(b.data(), static_cast<int>(b.size()))) << c.bytes;
    }
    const UTF8 five[] = {0xF8, 0x88, 0x80, 0x80, 0x80};
    // Lengths outside 1 to 4 are refused, zero as well as five.
    EXPECT_FALSE(isLegalUTF8(five, 5));
    EXPECT_FALSE(isLegalUTF8(five, 0));

    std::vector<UTF8> cut = bytes("\xE2\x82");
    // This form takes a range and gets the length from the lead byte: E2 calls for three bytes,
    // and two are there.
    EXPECT_FALSE(isLegalUTF8Sequence(cut.data(), cut.data() + cut.size()));
    std::vector<UTF8> whole = bytes("\xE2\x82\xAC");
    EXPECT_TRUE(isLegalUTF8Sequence(whole.data(), whole.data() + whole.size()));
}

// A lead byte F4 must not swallow the ASCII byte after it (here a quote)
// into a character of its own.
TEST(ConvertUTF8toUTF32Test, LeadByteF4BeforeAsciiIsIllegal)
{
    const std::vector<UTF8> text = bytes("a\xF4\x22\x9F\x98\x22");
    UTF32 out[8];
    const UTF8* src = text.data();
    UTF32* dst = out;
    EXPECT_EQ(sourceIllegal, ConvertUTF8toUTF32(&src, text.data() + text.size(), &dst, out + 8));
    EXPECT_EQ(text.data() + 1, src);
    // Stops the test if nothing was written, since out[0] would then hold no value to look at.
    ASSERT_EQ(out + 1, dst);
    EXPECT_EQ(UTF32('a'), out[0]);
}

TEST(Utf16ConvertersTest, SurrogatePairsAndUnpairedHalves)
{
    const UTF32 text[] = {'a', 0x1F600};
    UTF16 u16[4];
    const UTF32* s32 = text;
    UTF16* d16 = u16;
    ASSERT_EQ(conversionOK, ConvertUTF32toUTF16(&s32, text + 2, &d16, u16 + 4));
    ASSERT_EQ(3, d16 - u16);
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits are 0x3D and its lower ten 0x200, which
    // added to D800 and DC00 give D83D and DE00.
    EXPECT_EQ(0xD83D, u16[1]);
    EXPECT_EQ(0xDE00, u16[2]);

    UTF32 back[4];
    const UTF16* s16 = u16;
    UTF32* d32 = back;
    ASSERT_EQ(conversionOK, ConvertUTF16toUTF32(&s16, u16 + 3, &d32, back + 4));
    EXPECT_EQ(2, d32 - back);
    EXPECT_EQ(0x1F600u, back[1]);

    UTF8 u8[8];
    s16 = u16;
    UTF8* d8 = u8;
    ASSERT_EQ(conversionOK, ConvertUTF16toUTF8(&s16, u16 + 3, &d8, u8 + 8));
    EXPECT_EQ(std::string("a\xF0\x9F\x98\x80"), std::string(u8, d8));

    UTF16 again[4];
    const UTF8* s8 = u8;
    d16 = again;
    ASSERT_EQ(conversionOK, ConvertUTF8toUTF16(&s8, d8, &d16, again + 4));
    // The way through UTF-8 and back has to give the same three units.
    EXPECT_EQ(0, memcmp(again, u16, 3 * sizeof(UTF16)));

    // A high half at the end of the source, a lone low half.
    s16 = u16;
    d32 = back;
    // The range ends between the two halves. The low half could still follow, so this is exhausted
    // and not illegal, and the source stays on the high half at index 1.
    EXPECT_EQ(sourceExhausted, ConvertUTF16toUTF32(&s16, u16 + 2, &d32, back + 4));
    EXPECT_EQ(u16 + 1, s16);
    const UTF16 lone[] = {0xDE00};
    s16 = lone;
    d32 = back;
    // Nothing can complete a low half that comes first, so strict refuses it; lenient lets it
    // through.
    EXPECT_EQ(sourceIllegal, ConvertUTF16toUTF32(&s16, lone + 1, &d32, back + 4, strictConversion));
    s16 = lone;
    d32 = back;
    EXPECT_EQ(conversionOK, ConvertUTF16toUTF32(&s16, lone + 1, &d32, back + 4, lenientConversion));
}

TEST(HelpersTest, CAtoWCA32AndWCA32toCA)
{
    wchar_t w[8];
    wmemset(w, L'#', 8);
    // A room of zero writes nothing, as the untouched filler shows.
    EXPECT_EQ(0, CAtoWCA32("abc", w, 0));
    EXPECT_EQ(L'#', w[0]);
    EXPECT_EQ(2, CAtoWCA32("a\xC3\xA9", w, 3));
    EXPECT_EQ(L'\u00E9', w[1]);
    EXPECT_EQ(L'#', w[2]); // no terminator
    // FF cannot occur in UTF-8. Conversion ends there, and the two characters before it are kept
    // and counted.
    EXPECT_EQ(2, CAtoWCA32("ab\xFF" "cd", w, 5));

    char c[8];
    memset(c, '#', sizeof c);
    EXPECT_EQ(0, WCA32toCA(L"abc", c, -1));
    EXPECT_EQ(1, WCA32toCA(L"a\u00E9", c, 2)); // the next character does not fit
    EXPECT_EQ('#', c[1]);
    EXPECT_EQ(3, WCA32toCA(L"a\u00E9", c, 8));
    const wchar_t surrogate[] = {L'x', static_cast<wchar_t>(0xD800), L'y', 0};
    // In this direction too the result is the part before the character that cannot be converted.
    EXPECT_EQ(1, WCA32toCA(surrogate, c, 8));
}

TEST(HelpersTest, MakeAndMeasure)
{
    // The make helpers return a terminated string in memory that the caller releases with free.
    wchar_t* w = makeWCA32fromCA("\xC3\xA9");
    EXPECT_EQ(L'\u00E9', w[0]);
    EXPECT_EQ(L'\0', w[1]);
    free(w);
    // The two directions treat bad input differently: here the text before the bad byte is kept,
    // while makeCAfromWCA32 below gives an empty string for a surrogate, in line with the -1 of
    // MultiByteLength.
    w = makeWCA32fromCA("ok\xFF");
    EXPECT_STREQ(L"ok", w);
    free(w);

    char* c = makeCAfromWCA32(L"\u00E9\U0001F600");
    EXPECT_STREQ("\xC3\xA9\xF0\x9F\x98\x80", c);
    free(c);
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    c = makeCAfromWCA32(surrogate);
    EXPECT_STREQ("", c);
    free(c);

    struct Case {
        const wchar_t* text;
        int length;
    };
    // Lengths are UTF-8 bytes without the terminator, so the mixed text gives 1 + 2 + 3 + 4 = 10.
    // A null pointer counts as empty.
    const Case cases[] = {{nullptr, 0}, {L"", 0}, {L"a", 1}, {L"\u00E9", 2}, {L"\u20AC", 3},
                          {L"\U0001F600", 4}, {L"a\u00E9\u20AC\U0001F600", 10}, {surrogate, -1}};
    for (const Case& k : cases)
        EXPECT_EQ(k.length, MultiByteLength(k.text));
}

// Unlike CAtoWCA32 and WCA32toCA, these end their result with a null, and the size includes it: 3
// leaves room for "ab", and 1 for an empty string. The filler ensures that the null is really
// written.
TEST(HelpersTest, AtlHelpersTerminateTheirResult)
{
    char c[8];
    memset(c, '#', sizeof c);
    EXPECT_STREQ("a\xC3\xA9", AtlW2AHelper(c, L"a\u00E9", 8));
    memset(c, '#', sizeof c);
    EXPECT_STREQ("ab", AtlW2AHelper(c, L"abcdef", 3));
    EXPECT_STREQ("", AtlW2AHelper(c, L"abc", 1));

    wchar_t w[8];
    wmemset(w, L'#', 8);
    EXPECT_STREQ(L"a\u00E9", AtlA2WHelper(w, "a\xC3\xA9", 8));
    wmemset(w, L'#', 8);
    EXPECT_STREQ(L"ab", AtlA2WHelper(w, "abcdef", 3));
}

// The locale belongs to the whole process, so each test puts back the one it found.
class CodePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null argument only asks for the current locale. The answer is copied into a string
        // because a later setlocale may overwrite it.
        saved_ = setlocale(LC_CTYPE, nullptr);
        // The locale may be absent on a system, so the result is kept, and tests assert on it
        // before they go beyond ASCII.
        utf8_ = setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    void TearDown() override { setlocale(LC_CTYPE, saved_.c_str()); }
    std::string saved_;
    bool utf8_ = false;
};

TEST_F(CodePageTest, MultiByteToWideChar)
{
    // Without a buffer the call measures, and the count includes the terminator: 2 + 1. A null
    // text, a length of zero or below -1, and an empty text all give 0.
    EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0));
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, nullptr, 0));
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "ab", 0, nullptr, 0));
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "ab", -2, nullptr, 0));
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "", -1, nullptr, 0));

    wchar_t w[8];
    wmemset(w, L'#', 8);
    // At most length characters are written: the terminator is not.
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "ab", -1, w, 8));
    EXPECT_EQ(std::wstring(L"ab#"), std::wstring(w, 3));
    wmemset(w, L'#', 8);
    // Exactly three wide characters fit, with none left for a terminator, so the caller cannot
    // count on one.
    EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, "abc", -1, w, 3));
    EXPECT_EQ(1, MultiByteToWideChar(CP_UTF8, 0, "abc", -1, w, 1));
    wmemset(w, L'#', 8);
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "abcd", 2, w, 8));
    EXPECT_EQ(L'#', w[2]);

    ASSERT_TRUE(utf8_);
    // One character and its terminator, not the two bytes of the input.
    EXPECT_EQ(2, MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9", -1, nullptr, 0));
    EXPECT_EQ(1, MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, w, 8));
    EXPECT_EQ(L'\u00E9', w[0]);
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "a\xFF", -1, nullptr, 0));
    // The same bad text gives 0 when measured but -1 when converted, so a caller has to be ready
    // for both.
    EXPECT_EQ(-1, MultiByteToWideChar(CP_UTF8, 0, "a\xFF", -1, w, 8));
}

TEST_F(CodePageTest, MultiByteToWideCharDecodesExactlyTheGivenBytes)
{
    ASSERT_TRUE(utf8_);
    // No terminator behind the bytes: only the length says where they end.
    PageEndBytes ascii("abc");
    // Measuring adds one for a terminator even though the given bytes have none.
    EXPECT_EQ(4, MultiByteToWideChar(CP_UTF8, 0, ascii.data(), 3, nullptr, 0));
    wchar_t w[8];
    wmemset(w, L'#', 8);
    EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, ascii.data(), 3, w, 8));
    EXPECT_EQ(std::wstring(L"abc#"), std::wstring(w, 4));
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, ascii.data(), 3, w, 2));

    PageEndBytes accented("a\xC3\xA9");
    wmemset(w, L'#', 8);
    EXPECT_EQ(3, MultiByteToWideChar(CP_UTF8, 0, accented.data(), 3, nullptr, 0));
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, accented.data(), 3, w, 8));
    EXPECT_EQ(std::wstring(L"a\u00E9#"), std::wstring(w, 3));
    // A length that cuts a character in two cuts it off, reading no further.
    wmemset(w, L'#', 8);
    // Two bytes are a and the first half of the accented character, so the text is bad: -1 when
    // converted and 0 when measured.
    EXPECT_EQ(-1, MultiByteToWideChar(CP_UTF8, 0, accented.data(), 2, w, 8));
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, accented.data(), 2, nullptr, 0));

    // The bytes decoded are the bytes given, even with more text behind them.
    wmemset(w, L'#', 8);
    EXPECT_EQ(1, MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9xyz", 2, w, 8));
    EXPECT_EQ(std::wstring(L"\u00E9#"), std::wstring(w, 2));
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9xyz", 2, nullptr, 0));
    // A terminator inside the length ends the text and is written when there is room.
    wmemset(w, L'#', 8);
    // The count covers just the a in front of the terminator, although two characters are written;
    // the b behind it is not reached.
    EXPECT_EQ(1, MultiByteToWideChar(CP_UTF8, 0, "a\0b", 3, w, 8));
    EXPECT_EQ(std::wstring(L"a\0#", 3), std::wstring(w, 3));
}

TEST_F(CodePageTest, WideCharToMultiByte)
{
    // Starts as TRUE so that the call itself has to clear it.
    BOOL used = TRUE;
    EXPECT_EQ(3, WideCharToMultiByte(CP_UTF8, 0, L"ab", -1, nullptr, 0, "?", &used));
    EXPECT_FALSE(used);
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, L"", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, L"ab", 0, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, nullptr, -1, nullptr, 0, nullptr, nullptr));

    char c[8];
    memset(c, '#', sizeof c);
    // A positive length does not shorten the text.
    EXPECT_EQ(3, WideCharToMultiByte(CP_UTF8, 0, L"abc", 1, c, 8, nullptr, nullptr));
    EXPECT_STREQ("abc", c);

    ASSERT_TRUE(utf8_);
    // Measured, the two bytes and a terminator make 3. The conversion below returns 2, leaving the
    // terminator out of the count although it writes one.
    EXPECT_EQ(3, WideCharToMultiByte(CP_UTF8, 0, L"\u00E9", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(2, WideCharToMultiByte(CP_UTF8, 0, L"\u00E9", -1, c, 8, nullptr, nullptr));
    EXPECT_STREQ("\xC3\xA9", c);
}

TEST(NumbersTest, ItowRadixes)
{
    struct Case {
        int value, radix;
        const wchar_t* text;
    };
    // INT_MIN has no positive counterpart in an int, so it cannot simply be negated before its
    // digits are taken.
    const Case cases[] = {{255, 16, L"ff"}, {255, 10, L"255"}, {8, 8, L"10"}, {-5, 10, L"-5"},
                          {INT_MIN, 10, L"-2147483648"}, {0, 16, L"0"}};
    for (const Case& c : cases) {
        // Just enough for the longest case: the 11 characters of -2147483648 and the terminator.
        wchar_t buffer[12];
        EXPECT_EQ(buffer, _itow(c.value, buffer, c.radix));
        EXPECT_STREQ(c.text, buffer);
    }
    wchar_t untouched[4] = L"abc";
    // A radix of 2 is refused with null, and the buffer keeps its old text.
    EXPECT_EQ(nullptr, _itow(5, untouched, 2));
    EXPECT_STREQ(L"abc", untouched);
    EXPECT_EQ(nullptr, _itow(5, nullptr, 10));
}

TEST(NumbersTest, WtoiFollowsWcstolBaseZero)
{
    struct Case {
        const wchar_t* text;
        int value;
    };
    // Base zero takes the radix from the prefix: 010 is octal and gives 8, and 0x1A is hexadecimal
    // and gives 26. In 08 the 8 is no octal digit, so reading stops after the 0. Text without
    // leading digits gives 0.
    const Case cases[] = {{L"10", 10}, {L"010", 8}, {L"0x1A", 26}, {L"0X1a", 26}, {L"08", 0},
                          {L"12abc", 12}, {L"  -7", -7}, {L"+3", 3}, {L"", 0}, {L"abc", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, _wtoi(c.text)) << c.text;
    EXPECT_FLOAT_EQ(1.5f, _wcstof(L"1.5"));
    EXPECT_FLOAT_EQ(0.0f, _wcstof(L"x"));
}

// A BSTR points at its text, and the four bytes before that hold the length in bytes. A wchar_t
// takes four bytes here, so "abc" stores 12 while its length in characters is 3.
TEST(BstrTest, LayoutAndLengths)
{
    BSTR s = SysAllocString(L"abc");
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(3u, SysStringLen(s));
    EXPECT_EQ(12u, SysStringByteLen(s));
    uint32_t stored;
    memcpy(&stored, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(12u, stored);
    EXPECT_STREQ(L"abc", s);

    // The string may move when it is resized, so the call takes the address of the pointer and
    // updates it. The length cuts the source: 2 of "wxyz" gives "wx".
    EXPECT_TRUE(SysReAllocStringLen(&s, L"wxyz", 2));
    EXPECT_STREQ(L"wx", s);
    EXPECT_EQ(2u, SysStringLen(s));
    EXPECT_TRUE(SysReAllocString(&s, L"long text"));
    EXPECT_EQ(9u, SysStringLen(s));
    SysFreeString(s);

    // The length is given in bytes here, and four bytes make one wide character.
    BSTR b = SysAllocStringByteLen("abcd", 4);
    EXPECT_EQ(4u, SysStringByteLen(b));
    EXPECT_EQ(1u, SysStringLen(b));
    SysFreeString(b);

    // A null source reserves room for three characters, and the terminator behind them is still
    // set.
    BSTR blank = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(3u, SysStringLen(blank));
    EXPECT_EQ(L'\0', blank[3]);
    SysFreeString(blank);

    // Null passes through the family: it allocates nothing, has length 0 and may be freed.
    EXPECT_EQ(nullptr, SysAllocString(nullptr));
    EXPECT_EQ(0u, SysStringLen(nullptr));
    EXPECT_EQ(0u, SysStringByteLen(nullptr));
    SysFreeString(nullptr);
}

} // namespace
