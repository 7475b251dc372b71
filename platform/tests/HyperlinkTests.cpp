/*
 * Checks how link text is classified by scheme and repaired into a usable link, and what generated
 * ids look like. Most tests run a table of inputs through one function, with the input text added
 * to the failure message.
 */
#include "genguid.h"
#include "makevalidhyperlink.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

std::string utf8(const CAtlString& text)
{
    return QString(text).toStdString();
}

} // namespace

TEST(UrlProtocol, ClassifiesBySchemeIgnoringCase)
{
    struct { const wchar_t* text; tagURLPROTOCOLS protocol; } cases[] = {
        {L"HTTPS://example.org", URLPROTOCOL_HTTPS},
        {L"http://example.org", URLPROTOCOL_HTTP},
        {L"mailto:a@b.org", URLPROTOCOL_MAILTO},
        {L"File:///tmp/x", URLPROTOCOL_FILE},
        {L"ftp://host", URLPROTOCOL_FTP},
        {L"news:comp.lang", URLPROTOCOL_NEWS},
        {L"prospero://x", URLPROTOCOL_PROSPERO},
        {L"www.example.org", URLPROTOCOL_UNKNOWN},
        {L"", URLPROTOCOL_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUrlProtocol(c.text), c.protocol) << utf8(c.text);
}

TEST(UrlProtocol, GivesSchemeTextOfEachClass)
{
    EXPECT_EQ(utf8(GetAppropriateProtocol(URLPROTOCOL_MAILTO)), "mailto://");
    EXPECT_EQ(utf8(GetAppropriateProtocol(URLPROTOCOL_NEWS)), "news:");
    EXPECT_EQ(utf8(GetAppropriateProtocol(URLPROTOCOL_UNKNOWN)), "http://");
    // A value outside the enumeration gets the same text as the unknown class.
    EXPECT_EQ(utf8(GetAppropriateProtocol(static_cast<tagURLPROTOCOLS>(42))), "http://");
}

TEST(MakeValidHyperlink, RepairsTypedText)
{
    struct { const wchar_t* text; bool valid; const char* result; } cases[] = {
        {L"  www.example.org  ", true, "http://www.example.org"},
        {L"WWW.EXAMPLE.ORG", true, "http://WWW.EXAMPLE.ORG"},
        {L"word", false, "word"},
        {L"http://", false, "http://"},
        {L"HTTP://", false, "HTTP://"},
        {L"docs\\page", true, "http://docs/page"},
        {L"ftp://host/file", true, "ftp://host/file"},
        {L"foo://host/x", false, "foo://host/x"},
        {L"", false, ""},
    };
    for (const auto& c : cases) {
        // The function edits its argument, so it works on a copy.
        CAtlString text(c.text);
        EXPECT_EQ(MakeValidHyperlink(text), c.valid) << utf8(c.text);
        EXPECT_EQ(utf8(text), c.result);
    }
}

TEST(MakeValidHyperlink, IsValidURLRejectsBareSchemes)
{
    EXPECT_TRUE(IsValidURL(L"mailto:"));
    EXPECT_TRUE(IsValidURL(L"http://x"));
    EXPECT_FALSE(IsValidURL(L"https://"));
    EXPECT_FALSE(IsValidURL(L"www.example.org"));
    EXPECT_FALSE(IsValidURL(L""));
}

TEST(GenUUID, MakesDistinctPrefixedBase32HexIds)
{
    CAtlString a = GenUUID::NewId(L"page.");
    CAtlString b = GenUUID::NewId(L"page.");
    // Five characters of prefix plus 25 digits of five bits each.
    EXPECT_EQ(a.GetLength(), 30);
    EXPECT_NE(utf8(a), utf8(b));
    EXPECT_EQ(a.Find(L"page."), 0);
    // Starts behind the prefix, whose lower-case letters and dot are not digits.
    for (int i = 5; i < a.GetLength(); ++i) {
        wchar_t c = a[i];
        EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'V')) << utf8(a);
    }
    EXPECT_EQ(GenUUID::NewId(L"").GetLength(), 25);
}
