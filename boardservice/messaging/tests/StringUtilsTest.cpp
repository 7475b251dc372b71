#include "StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

std::wstring Wide(const char* utf8)
{
    wchar_t* out = reinterpret_cast<wchar_t*>(1);
    UTF8ToUnicode(utf8, &out);
    std::unique_ptr<wchar_t[]> owner(out);
    return out ? std::wstring(out) : std::wstring(L"<null>");
}

std::string Utf8(const wchar_t* text)
{
    char* out = reinterpret_cast<char*>(1);
    UnicodeToUTF8(text, &out);
    std::unique_ptr<char[]> owner(out);
    return out ? std::string(out) : std::string("<null>");
}

TEST(StringUtils, Utf8ConversionsEndBeforeWhatCannotBeConverted)
{
    struct Case {
        const char* utf8;
        const wchar_t* wide;
    } decodes[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", L"caf\u00e9 \u20ac \U0001F600"},
        {"ab\xFF" "cd", L"ab"},
        {"ab\xC3", L"ab"},
        {"\x80", L""},
        {"", L""},
    };
    for (const Case& c : decodes)
        EXPECT_EQ(std::wstring(c.wide), Wide(c.utf8)) << c.utf8;
    EXPECT_EQ(L"<null>", Wide(nullptr));

    EXPECT_EQ("caf\xC3\xA9 \xF0\x9F\x98\x80", Utf8(L"caf\u00e9 \U0001F600"));
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
    EXPECT_EQ("a", Utf8(surrogate));
    EXPECT_EQ("<null>", Utf8(nullptr));
}

TEST(StringUtils, MultiByteConversionsFollowTheLocaleAndGiveNullOnFailure)
{
    const std::string previous = setlocale(LC_ALL, nullptr);
    ASSERT_NE(nullptr, setlocale(LC_ALL, "C.UTF-8"));
    wchar_t* wide = nullptr;
    MultiByteToUnicode("\xC3\xA9t\xC3\xA9", &wide);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(std::wstring(L"\u00e9t\u00e9"), wide);
    char* narrow = nullptr;
    UnicodeToMultiByte(wide, &narrow);
    ASSERT_NE(nullptr, narrow);
    EXPECT_STREQ("\xC3\xA9t\xC3\xA9", narrow);
    delete[] wide;
    delete[] narrow;

    MultiByteToUnicode("bad \xFF", &wide);
    EXPECT_EQ(nullptr, wide);
    const wchar_t surrogate[] = {static_cast<wchar_t>(0xDC00), 0};
    UnicodeToMultiByte(surrogate, &narrow);
    EXPECT_EQ(nullptr, narrow);
    MultiByteToUnicode(nullptr, &wide);
    EXPECT_EQ(nullptr, wide);
    setlocale(LC_ALL, previous.c_str());
}

TEST(StringUtils, CopiesOfAnyTextTakeNullAsEmptyAndPadOrCutToTheCount)
{
    EXPECT_EQ(0u, StringLenAny(nullptr));
    EXPECT_EQ(0u, StringLenAny(L""));
    EXPECT_EQ(3u, StringLenAny(L"abc"));

    wchar_t target[6];
    std::fill(target, target + 6, L'#');
    StringCopyAny(target, nullptr);
    EXPECT_EQ(L'\0', target[0]);
    EXPECT_EQ(L'#', target[1]);

    struct Case {
        unsigned count;
        const wchar_t* expected; // six characters, '#' untouched
    } cases[] = {
        {3, L"abc###"},            // as long as the text: no terminator
        {5, L"abc\0\0#"},          // longer: padded with zeros
        {2, L"ab####"},
    };
    for (const Case& c : cases) {
        std::fill(target, target + 6, L'#');
        StringNCopyAny(target, L"abc", c.count);
        EXPECT_EQ(std::wstring(c.expected, 6), std::wstring(target, 6)) << c.count;
    }
    std::fill(target, target + 6, L'#');
    StringNCopyAny(target, nullptr, 2);
    EXPECT_EQ(std::wstring(L"\0\0####", 6), std::wstring(target, 6));
}

} // namespace
