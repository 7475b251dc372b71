/*
 * Checks how ZIP entry names pass between stored bytes and wide text, and how a code page is
 * chosen for names that are not UTF-8. Decoding takes plain ASCII and valid UTF-8 first and asks
 * the installed lookup callback only for what is left. That callback is process-wide state, so a
 * test that replaces it does so through a guard. The later tests call the language table, the code
 * page guess and the raw conversions directly.
 */
#include "ZipPlatform_icu.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The context must point to an int that stays alive while this is installed; it counts the
// lookups, so a test can prove that none took place.
void Cp866Lookup(void* context, const char*, int, UINT& codePage)
{
    *static_cast<int*>(context) += 1;
    codePage = 866;
}

// Restores the process-wide lookup however a test ends.
struct LookupGuard {
    ZipPlatform::OEMCPLookupProc proc;
    void* context;
    LookupGuard(ZipPlatform::OEMCPLookupProc p, void* c) : proc(p), context(c)
    {
        // The call swaps its arguments with the installed pair. Afterwards proc and context hold
        // the previous pair, and the same call in the destructor puts it back.
        ZipPlatform::SetOEMCPLookupProc(proc, context);
    }
    ~LookupGuard() { ZipPlatform::SetOEMCPLookupProc(proc, context); }
};

} // namespace

TEST(ZipPlatformNames, StoredBytesDecodeAsAsciiUtf8OrCodePage)
{
    struct Case {
        // A std::string, not a char pointer, so that a row can carry bytes behind an embedded NUL.
        std::string stored;
        std::wstring name;
    } cases[] = {
        {"", L""},
        {"AB", L"AB"},
        {"images/a.png", L"images/a.png"},
        {"\xC3\xA9", L"\u00E9"},
        {"e\xCC\x81", L"\u00E9"},            // decomposed UTF-8 comes back composed
        {"\xE9", L"\u00DA"},                 // not UTF-8: code page 850
        {std::string("ab\0\xE9", 4), L"ab"}, // the scan ends at a NUL byte
        {"\xC3", L"\u251C"},                 // truncated sequence is not UTF-8
        {"a\x01\xC3\xA9", L"a\x01\u251C\u00AE"}, // control byte: not UTF-8
    };
    for (const Case& c : cases) {
        // The old text shows that the result replaces what was there, even when the stored name is
        // empty.
        std::wstring name = L"junk";
        int length = ZipPlatform::SingleToWide(c.stored, name);
        EXPECT_EQ(c.name, name) << c.stored;
        // The result counts wide characters after composition: the three bytes of the decomposed
        // row give 1.
        EXPECT_EQ(static_cast<int>(c.name.size()), length) << c.stored;
    }
}

TEST(ZipPlatformNames, LookupCallbackChoosesCodePageAndIsRestored)
{
    int calls = 0;
    {
        LookupGuard guard(Cp866Lookup, &calls);
        std::wstring name;
        // 0x80 cannot start a UTF-8 sequence, so the callback is asked, once for the whole name
        // and not once per byte.
        EXPECT_EQ(2, ZipPlatform::SingleToWide("\x80\x81", name));
        EXPECT_EQ(L"\u0410\u0411", name);
        ZipPlatform::SingleToWide("plain", name); // ASCII never asks
        EXPECT_EQ(1, calls);
        // The guard swapped; handing back what it holds returns the default.
        EXPECT_EQ(ZipPlatform::DefaultOEMCPLookupProc, guard.proc);
        EXPECT_EQ(nullptr, guard.context);
    }
    std::wstring name;
    ZipPlatform::SingleToWide("\x80", name);
    EXPECT_EQ(L"\u00C7", name); // 850 again
    EXPECT_EQ(1, calls);
}

TEST(ZipPlatformNames, NullLookupMeansDefault)
{
    int calls = 0;
    LookupGuard first(Cp866Lookup, &calls);
    // Guards unwind in reverse: this one puts the counting callback back, then first restores what
    // was there before both.
    LookupGuard second(nullptr, nullptr);
    std::wstring name;
    ZipPlatform::SingleToWide("\x80", name);
    EXPECT_EQ(L"\u00C7", name);
    EXPECT_EQ(0, calls);
}

TEST(ZipPlatformNames, NewNamesAreStoredAsComposedUtf8)
{
    std::string stored = "junk";
    EXPECT_EQ(2, ZipPlatform::WideToSingle(L"e\u0301", stored));
    EXPECT_EQ("\xC3\xA9", stored);
    // The result counts bytes: 7 for "sounds/", 2 for U+00FC and 4 for U+1F600 make 13.
    EXPECT_EQ(13, ZipPlatform::WideToSingle(L"sounds/\u00FC\U0001F600", stored));
    EXPECT_EQ("sounds/\xC3\xBC\xF0\x9F\x98\x80", stored);
    EXPECT_EQ(0, ZipPlatform::WideToSingle(L"", stored));
    EXPECT_EQ("", stored);
}

TEST(ZipPlatformCodePages, LanguageTable)
{
    // Case and the kind of separator do not matter, Chinese needs its region (zh alone gives 850),
    // and an unknown or empty language gives 850.
    struct Case {
        const char* language;
        UINT codePage;
    } cases[] = {{"en_US", 850}, {"ru", 866},  {"xx", 850},    {"de_CH", 850}, {"zh-TW", 950},
                 {"ZH_CN", 936}, {"zh", 850},  {"ja_JP", 932}, {"he", 862},    {"", 850}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.codePage, ZipPlatform::ISO639ToOEMCP(c.language)) << c.language;
        std::wstring wide(c.language, c.language + std::char_traits<char>::length(c.language));
        EXPECT_EQ(c.codePage, ZipPlatform::ISO639ToOEMCP(wide.c_str())) << c.language;
    }
    // The cast picks the narrow overload; a bare nullptr would fit the wide one equally well.
    EXPECT_EQ(850u, ZipPlatform::ISO639ToOEMCP(static_cast<const char*>(nullptr)));
    EXPECT_EQ(850u, ZipPlatform::GetPlatformOEMCP());
}

TEST(ZipPlatformCodePages, SuggestFindsTheCodePageThatGivesAnExpectedName)
{
    const char cyrillic[] = "\x8F\xE0\xA8\xA2\xA5\xE2/a.txt"; // "Привет/a.txt" in 866
    // The backslash here matches the stored slash, so separators compare as equal.
    const wchar_t* expected[] = {L"other", L"\u041F\u0440\u0438\u0432\u0435\u0442\\a.txt"};
    EXPECT_EQ(866u, ZipPlatform::SuggestOEMCP(cyrillic, 12, expected, 2, 0, 0));
    // Preferred wins when it fits, even if a table row would too.
    const wchar_t* prefix[] = {L"\u041F\u0440"};
    // An expected name need only match the start of the decoded one: two letters are enough here.
    EXPECT_EQ(866u, ZipPlatform::SuggestOEMCP(cyrillic, 12, prefix, 1, 866, 850));
    const wchar_t* none[] = {L"zzz"};
    EXPECT_EQ(850u, ZipPlatform::SuggestOEMCP(cyrillic, 12, none, 1, 0, 0));
    // An empty expected name fits the first code page tried.
    const wchar_t* empty[] = {L""};
    EXPECT_EQ(737u, ZipPlatform::SuggestOEMCP(cyrillic, 12, empty, 1, 737, 0));
}

TEST(ZipPlatformCodePages, ConversionsCountAndConvert)
{
    EXPECT_EQ(0, ZipPlatform::OEMCPToWide("abc", 0, 850, nullptr, 0));
    EXPECT_EQ(3, ZipPlatform::OEMCPToWide("abc", -1, 850, nullptr, 0));
    wchar_t out[4] = {L'x', L'x', L'x', L'x'};
    // The capacity leaves out the terminator. With capacity 3 it lands in out[3], which held x, so
    // the buffer needs one element more than the capacity passed.
    EXPECT_EQ(3, ZipPlatform::OEMCPToWide("a\xE9z", 3, 850, out, 3));
    EXPECT_EQ(std::wstring(L"a\u00DAz"), std::wstring(out));
    // Too small an output still reports the full count and stays terminated.
    EXPECT_EQ(3, ZipPlatform::OEMCPToWide("abc", 3, 850, out, 2));
    EXPECT_EQ(std::wstring(L"ab"), std::wstring(out));
    // A code page outside the table decodes as 850.
    EXPECT_EQ(1, ZipPlatform::OEMCPToWide("\xE9", 1, 1252, out, 1));
    EXPECT_EQ(L'\u00DA', out[0]);

    char bytes[8] = {};
    EXPECT_EQ(2, ZipPlatform::WideToOEMCP(L"\u0410\u0411", -1, 866, bytes, 8));
    EXPECT_EQ(std::string("\x80\x81"), std::string(bytes, 2));
    // A null output only counts, which lets a caller size its buffer first.
    EXPECT_EQ(2, ZipPlatform::WideToOEMCP(L"\u0410\u0411", 2, 866, nullptr, 0));
    EXPECT_EQ(0, ZipPlatform::WideToOEMCP(L"abc", 0, 866, bytes, 8));
}

TEST(ZipPlatformCodePages, Utf16AndUtf32Copies)
{
    // Null and empty input both give null, so a caller must test the result before building a
    // string from it.
    EXPECT_EQ(nullptr, UCharStringToWCharString(nullptr));
    EXPECT_EQ(nullptr, UCharStringToWCharString(u""));
    EXPECT_EQ(nullptr, WCharStringToUCharString(nullptr));
    EXPECT_EQ(nullptr, WCharStringToUCharString(L""));
    // The caller owns the returned array and frees it with delete[].
    std::unique_ptr<UChar[]> utf16(WCharStringToUCharString(L"a\U0001F600"));
    EXPECT_EQ(std::u16string(u"a\U0001F600"), std::u16string(utf16.get()));
    std::unique_ptr<wchar_t[]> wide(UCharStringToWCharString(utf16.get()));
    EXPECT_EQ(std::wstring(L"a\U0001F600"), std::wstring(wide.get()));
}
