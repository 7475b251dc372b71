/*
 * Checks the gallery's static helpers group by group: memory and strings, text, identifiers,
 * conversions, versions, and TinyXML lookups. The tests use no fixture and clean up their own
 * blocks. Many of them walk a table of inputs and expected answers, and the order of its rows has
 * no meaning. Two rules run through several groups: CGallery::EmptyString stands for a text
 * without a block of its own, and a single byte order mark counts as empty. The one state that
 * outlasts a test is the C locale, which the comparison test sets for the process.
 */
#include "Gallery.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryState.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads up to the first zero character, so anything after an embedded zero would not be compared.
std::wstring Wide(const CAtlString& text)
{
    return std::wstring(text.GetString());
}

// Takes the length from the string itself, so an embedded zero byte would be kept and show up as a
// difference.
std::string Narrow(const CAtlStringA& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// --- Memory ----------------------------------------------------------------

TEST(GalleryMemoryServices, AllocationRefusesAnOccupiedTargetAndGivesNothingForZeroBytes)
{
    uint32_t* block = nullptr;
    // A count of zero is not an error: S_FALSE says that nothing was allocated, and the pointer
    // stays null.
    EXPECT_EQ(S_FALSE, CGallery::AllocateMemory(0, 4, &block));
    EXPECT_EQ(nullptr, block);
    ASSERT_EQ(S_OK, CGallery::AllocateMemory(4, 4, &block));
    // The last of the four elements is read, to show that new memory is zeroed to its end.
    EXPECT_EQ(0u, block[3]);
    uint32_t* held = block;
    // A pointer that is not null is taken as a block still in use. Overwriting it would leak that
    // block, so the call fails and leaves the pointer alone.
    EXPECT_EQ(E_INVALIDARG, CGallery::AllocateMemory(8, 4, &block));
    EXPECT_EQ(held, block);
    EXPECT_EQ(E_INVALIDARG, CGallery::AllocateMemory(1, 1, nullptr));
    CGallery::FreeMemory(&block);
    EXPECT_EQ(nullptr, block);

    // The shared empty string counts as no block.
    wchar_t* text = CGallery::EmptyString;
    EXPECT_EQ(S_OK, CGallery::AllocateMemory(2, sizeof(wchar_t), &text));
    EXPECT_NE(CGallery::EmptyString, text);
    CGallery::FreeMemory(&text);
}

TEST(GalleryMemoryServices, GrowingKeepsTheOldElementsAndZeroesTheNewOnes)
{
    uint32_t* block = nullptr;
    ASSERT_EQ(S_OK, CGallery::AllocateMemory(16, 4, &block));
    for (uint32_t i = 0; i < 16; ++i)
        block[i] = i + 1;
    // The arguments are the old count, the new count and the element size. The old count tells
    // which part is kept (16 elements) and where zeroing begins.
    ASSERT_EQ(S_OK, CGallery::ReallocateMemory(16, 64, 4, &block));
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, block[i]);
    for (uint32_t i = 16; i < 64; ++i)
        EXPECT_EQ(0u, block[i]);
    ASSERT_EQ(S_OK, CGallery::ReallocateMemory(64, 2, 4, &block));
    EXPECT_EQ(2u, block[1]);
    // A new count of zero frees the block and sets the pointer to null, so no FreeMemory follows.
    EXPECT_EQ(S_OK, CGallery::ReallocateMemory(2, 0, 4, &block));
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(E_INVALIDARG, CGallery::ReallocateMemory(1, 2, 4, nullptr));
}

TEST(GalleryMemoryServices, RemovingListItems)
{
    uint32_t* block = nullptr;
    uint32_t count = 5;
    ASSERT_EQ(S_OK, CGallery::AllocateMemory(count, 4, &block));
    for (uint32_t i = 0; i < count; ++i)
        block[i] = 10 + i;
    // Valid indexes are 0 to 4, so 5 is just past the end. The answer is S_FALSE and the count is
    // unchanged.
    EXPECT_EQ(S_FALSE, CGallery::RemoveListItem(5, &count, 4, &block));
    EXPECT_EQ(5u, count);
    // The list 10, 11, 12, 13, 14 becomes 10, 12, 13, 14. The later items move down by one place,
    // and the block keeps its room for five.
    EXPECT_EQ(S_OK, CGallery::RemoveListItem(1, &count, 4, &block));
    EXPECT_EQ(4u, count);
    EXPECT_EQ(12u, block[1]);
    EXPECT_EQ(14u, block[3]);
    EXPECT_EQ(0u, block[4]); // the freed place at the end is zeroed
    EXPECT_EQ(E_INVALIDARG, CGallery::RemoveListItem(0, nullptr, 4, &block));

    uint32_t one = 1;
    uint32_t* single = nullptr;
    ASSERT_EQ(S_OK, CGallery::AllocateMemory(1, 4, &single));
    // Removing the last remaining item releases the whole block, which is why single needs no
    // FreeMemory.
    EXPECT_EQ(S_OK, CGallery::RemoveListItem(0, &one, 4, &single));
    EXPECT_EQ(0u, one);
    EXPECT_EQ(nullptr, single);
    CGallery::FreeMemory(&block);
}

TEST(GalleryMemoryServices, StringsAreCopiesAndTheSharedEmptyStringIsNeverFreed)
{
    wchar_t* text = nullptr;
    // A null source gives the shared empty string instead of null, so the result can be read as
    // text without a check.
    ASSERT_EQ(S_OK, CGallery::AllocateString(nullptr, &text));
    EXPECT_EQ(CGallery::EmptyString, text);
    CGallery::FreeString(&text);
    EXPECT_EQ(CGallery::EmptyString, text);

    const wchar_t source[] = L"title";
    ASSERT_EQ(S_OK, CGallery::AllocateString(source, &text));
    EXPECT_NE(source, text);
    EXPECT_EQ(std::wstring(L"title"), text);
    // A field set from its own text keeps it.
    ASSERT_EQ(S_OK, CGallery::AllocateString(text, &text));
    EXPECT_EQ(std::wstring(L"title"), text);
    // Freeing a string puts the shared empty string in its place, whereas FreeMemory leaves null.
    CGallery::FreeString(&text);
    EXPECT_EQ(CGallery::EmptyString, text);
    EXPECT_EQ(E_INVALIDARG, CGallery::AllocateString(L"x", nullptr));
    EXPECT_TRUE(CGallery::IsManagedMemory(CGallery::EmptyString));
}

// --- Text ------------------------------------------------------------------

TEST(GalleryText, EmptyMeansNullNothingOrOneByteOrderMark)
{
    EXPECT_TRUE(CGallery::IsEmptyString(nullptr));
    EXPECT_TRUE(CGallery::IsEmptyString(L""));
    EXPECT_TRUE(CGallery::IsEmptyString(L"\uFEFF"));
    // Only a text made of exactly one mark is empty; two marks already count as content.
    EXPECT_FALSE(CGallery::IsEmptyString(L"\uFEFF\uFEFF"));
    EXPECT_FALSE(CGallery::IsEmptyString(L" "));
    EXPECT_FALSE(CGallery::CheckStringSanity(nullptr));
    EXPECT_TRUE(CGallery::CheckStringSanity(L""));
    const wchar_t text[] = L"a/b";
    EXPECT_EQ(text + 1, CGallery::FindFirstChar(text, L'/'));
    // When the character does not occur, the answer is the position of the terminating zero (text
    // + 3), not null.
    EXPECT_EQ(text + 3, CGallery::FindFirstChar(text, L'x'));
    EXPECT_EQ(5381, CGallery::GetHashFromString(L""));
    // The hash is a signed 32-bit number. The expected value has its top bit set, so it is
    // negative and needs the cast to be compared.
    EXPECT_EQ(static_cast<int32_t>(0xa228dbd4u), CGallery::GetHashFromString(L"/a/b/imsmanifest.xml"));
}

TEST(GalleryText, MatchingIsCaseBlindOverTheShorterText)
{
    // The first two characters are compared here, since the shorter text has two.
    EXPECT_TRUE(CGallery::MatchStrings(L"abc", L"AB"));
    EXPECT_TRUE(CGallery::MatchStrings(nullptr, L"\uFEFF"));
    // Empty matches only empty. Without that exception a length of zero would match every text.
    EXPECT_FALSE(CGallery::MatchStrings(L"", L"a"));
    EXPECT_FALSE(CGallery::MatchStrings(L"abc", L"abd"));
}

TEST(GalleryText, ComparingSortsEmptyTextsLastAndOnlyIdenticalTextsEqual)
{
    // Changes the locale of the whole process and does not restore it, so tests that run later see
    // it too.
    std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(0, CGallery::CompareStrings(L"", nullptr));
    EXPECT_EQ(1, CGallery::CompareStrings(L"", L"x"));
    EXPECT_EQ(-1, CGallery::CompareStrings(L"x", L"\uFEFF"));
    // Texts that differ only in case must not compare as equal, although the comparison looks past
    // the case at first.
    EXPECT_NE(0, CGallery::CompareStrings(L"abc", L"ABC"));
    EXPECT_EQ(0, CGallery::CompareStrings(L"abc", L"abc"));
    // Case-blind first: B comes after a whatever the case.
    EXPECT_LT(CGallery::CompareStrings(L"a", L"B"), 0);
    // In plain code order "B" (66) would come before "a" (97), which the check above rules out.
    // This one takes the pair with the cases swapped.
    EXPECT_GT(CGallery::CompareStrings(L"b", L"A"), 0);
}

TEST(GalleryText, LanguageTagsMatchByLevel)
{
    // The levels are 3 for a full match, 2 when just one side names a region, 1 for the same
    // language with different regions and 0 for different languages or an empty tag. Case and the
    // choice of "-" or "_" do not matter. The script in "zh-Hant-TW" is passed over, and "e"
    // against "en" counts as full.
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int level;
    } cases[] = {
        {L"en", L"en", 3},       {L"en", L"en-US", 2},    {L"en-US", L"en", 2},     {L"en-US", L"en_us", 3},
        {L"en-US", L"en-GB", 1}, {L"en", L"fr", 0},       {L"e", L"en", 3},         {L"", L"en", 0},
        {L"\uFEFF", L"en", 0},   {L"zh-Hant-TW", L"zh-TW", 3}, {L"zh-Hant-TW", L"zh-CN", 1}, {L"EN", L"en", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.level, CGallery::MatchLanguages(c.a, c.b)) << CAtlStringA(c.a).GetString() << " / "
                                                                << CAtlStringA(c.b).GetString();
}

TEST(GalleryText, SplittingDropsEmptyPiecesAndTheLimitKeepsTheRest)
{
    CAtlArray<CAtlString> pieces;
    CGallery::Split(L",a,,b,", pieces, L",");
    ASSERT_EQ(2u, pieces.GetCount());
    EXPECT_EQ(std::wstring(L"a"), Wide(pieces[0]));
    EXPECT_EQ(std::wstring(L"b"), Wide(pieces[1]));

    // The output is appended to.
    CGallery::Split(L"a b  c ", pieces, nullptr, 1);
    // Two pieces were there already and two are added. A null separator list splits at white
    // space.
    ASSERT_EQ(4u, pieces.GetCount());
    EXPECT_EQ(std::wstring(L"a"), Wide(pieces[2]));
    // A limit of 1 allows one cut, after "a". The rest stays in one piece with its inner double
    // space, but without the blank at the end.
    EXPECT_EQ(std::wstring(L"b  c"), Wide(pieces[3]));

    CAtlArray<CAtlString> words;
    // The ideographic space, the no-break space and the byte order mark all separate words when no
    // separators are given.
    CGallery::Split(L"\u3000one\u00A0two\uFEFF", words);
    ASSERT_EQ(2u, words.GetCount());
    EXPECT_EQ(std::wstring(L"two"), Wide(words[1]));
    CGallery::Split(nullptr, words);
    EXPECT_EQ(2u, words.GetCount());
    EXPECT_EQ(std::wstring(L"one+two"), Wide(CGallery::Join(words, L"+")));
    CAtlArray<CAtlString> none;
    EXPECT_EQ(std::wstring(), Wide(CGallery::Join(none, L"+")));
}

TEST(GalleryText, TrimmingRemovesLeadingWhiteSpaceOnly)
{
    const struct {
        const wchar_t* text;
        HRESULT result;
        const wchar_t* trimmed;
    } cases[] = {
        {L"  a", S_OK, L"a"}, {L"   ", S_FALSE, L""}, {L"a  ", S_OK, L"a  "}, {L"a", S_OK, L"a"}, {nullptr, S_FALSE, L""},
    };
    for (const auto& c : cases) {
        wchar_t* out = CGallery::EmptyString;
        EXPECT_EQ(c.result, CGallery::Trim(c.text, &out));
        EXPECT_EQ(std::wstring(c.trimmed), out);
        // Comparing addresses shows that an empty result is the shared string itself and not a new
        // block holding an empty text.
        if (c.result == S_FALSE) {
            EXPECT_EQ(CGallery::EmptyString, out);
        }
        CGallery::FreeString(&out);
        EXPECT_EQ(std::wstring(c.trimmed), Wide(CGallery::Trim(c.text)));
    }
    EXPECT_EQ(E_INVALIDARG, CGallery::Trim(L"a", nullptr));
}

TEST(GalleryText, FileNamesFromTitles)
{
    // A run of blanks and hyphens becomes one underscore, so "a - b" gives "A_B". Accented letters
    // and punctuation are dropped, which leaves "_T" of the second title. The long title stops
    // after 30 characters: 26 letters and four digits. With no title at all the name is
    // "UNTITLED".
    const struct {
        const wchar_t* title;
        const wchar_t* name;
    } cases[] = {
        {L"My picture 2", L"MY_PICTURE_2"},
        {L"  \u00E9t\u00E9!", L"_T"},
        {nullptr, L"UNTITLED"},
        {L"\uFEFF", L"UNTITLED"},
        {L"a - b", L"A_B"},
        {L"abcdefghijklmnopqrstuvwxyz0123456789", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {L"\u00E9\u00E9\u00E9\u00E9ab", L"AB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.name), Wide(CGallery::GetFileNameFromTitle(c.title)));
}

// --- Identifiers -----------------------------------------------------------

bool IsGuidText(const CAtlString& text)
{
    // The form is 32 upper-case hexadecimal digits with dashes at positions 8, 13, 18 and 23. The
    // length is checked first, so the loop never reads past the end; lower-case digits are
    // refused.
    if (text.GetLength() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const wchar_t c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != L'-')
                return false;
        } else if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'))) {
            return false;
        }
    }
    return true;
}

TEST(GalleryIdentifiers, AreUpperCaseGuidsOnTheIdentifierHost)
{
    const CAtlString a = CGallery::NewGuid();
    EXPECT_TRUE(IsGuidText(a)) << CAtlStringA(a).GetString();
    EXPECT_NE(Wide(a), Wide(CGallery::NewGuid()));

    const std::wstring host(g_wszIdentifierHost);
    const CAtlString manifest = CGallery::NewIdentifier(L"manifest");
    // A Find result of 0 means that the identifier begins with this text. The GUID is its last 36
    // characters.
    EXPECT_EQ(0, manifest.Find(CAtlString(host.c_str()) + L"/uniqueid?type=manifest&id="));
    EXPECT_TRUE(IsGuidText(manifest.Right(36)));
    EXPECT_EQ(0, CGallery::NewIdentifier(static_cast<const wchar_t*>(nullptr))
                     .Find(CAtlString(host.c_str()) + L"/uniqueid?type=unknown&id="));

    EXPECT_EQ(std::wstring(L"parent/leaf"), Wide(CGallery::NewIdentifier(L"parent", L"leaf")));
    // An empty leaf is replaced by a new GUID below the given parent.
    const CAtlString guided = CGallery::NewIdentifier(L"parent", L"");
    EXPECT_EQ(0, guided.Find(L"parent/"));
    EXPECT_TRUE(IsGuidText(guided.Right(36)));
    // Without a parent, a new activity identifier is made to take its place, and the leaf is
    // attached to that.
    const CAtlString orphan = CGallery::NewIdentifier(nullptr, L"leaf");
    EXPECT_EQ(0, orphan.Find(CAtlString(host.c_str()) + L"/uniqueid?type=activity&id="));
    // "/leaf" has five characters, so it has to begin five before the end.
    EXPECT_EQ(orphan.GetLength() - 5, orphan.Find(L"/leaf"));
}

// --- Conversions -----------------------------------------------------------

TEST(GalleryConversions, UTF8RoundTripsInNormalFormC)
{
    // Written as an array because one wchar_t holds the whole code point 0x1F600. This relies on a
    // wchar_t of more than 16 bits.
    const wchar_t astral[] = {L'a', static_cast<wchar_t>(0x1F600), L'z', 0};
    const CAtlStringA encoded = CGallery::ConvertUTF8(astral);
    EXPECT_EQ(std::string("a\xF0\x9F\x98\x80z"), Narrow(encoded));
    EXPECT_EQ(std::wstring(astral), Wide(CGallery::ConvertUTF8(encoded)));
    // A decomposed accent is composed in both directions.
    EXPECT_EQ(std::wstring(L"\u00E9"), Wide(CGallery::ConvertUTF8("e\xCC\x81")));
    EXPECT_EQ(std::string("\xC3\xA9"), Narrow(CGallery::ConvertUTF8(L"e\u0301")));
    // A lone surrogate and a value past U+10FFFF cannot be encoded, so both are left out and their
    // neighbours stay.
    const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'b', static_cast<wchar_t>(0x110000), 0};
    EXPECT_EQ(std::string("ab"), Narrow(CGallery::UTF8XML(unpaired)));
    // The casts choose between the overloads for wide and for narrow text, which a bare null would
    // leave ambiguous.
    EXPECT_EQ(std::string(), Narrow(CGallery::ConvertUTF8(static_cast<const wchar_t*>(nullptr))));
    EXPECT_EQ(std::wstring(), Wide(CGallery::ConvertUTF8(static_cast<const char*>(nullptr))));
}

TEST(GalleryConversions, BrokenUTF8SequencesAreDropped)
{
    // The literals are split before "b" because a hex escape takes in every hex digit that
    // follows: "\xC3b" would be read as one escape.
    const struct {
        const char* bytes;
        const wchar_t* text;
    } cases[] = {
        {"a\xC3" "b", L"ab"},           // a two-byte lead alone
        {"a\x80\x81" "b", L"ab"},       // stray continuation bytes
        {"a\xE4\xB8" "b", L"ab"},       // a three-byte sequence cut short
        {"a\xC0\x80" "b", L"ab"},       // an overlong form
        {"a\xED\xA0\x80" "b", L"ab"},   // an encoded surrogate
        {"a\xF4\x90\x80\x80" "b", L"ab"}, // past U+10FFFF
        {"\xC3\xA9\xA9", L"\u00E9"},    // a complete sequence, then a stray byte
        {"x\xC3", L"x"},                // cut at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), Wide(CGallery::ConvertUTF8(c.bytes))) << c.bytes;
}

TEST(GalleryConversions, XmlEscapingBothWays)
{
    EXPECT_EQ(std::string("a&apos;b&lt;c"), Narrow(CGallery::UTF8XML(L"a'b<c")));
    EXPECT_EQ(std::string("&amp;&gt;&quot;\xC3\xA9"), Narrow(CGallery::UTF8XML(L"&>\"\u00E9")));
    EXPECT_EQ(std::string(), Narrow(CGallery::UTF8XML(L"\uFEFF")));
    // Entities are resolved once: "&amp;lt;" becomes "&lt;" and is not turned into "<" by a second
    // pass.
    EXPECT_EQ(std::wstring(L"&lt;"), Wide(CGallery::UTF8XML("&amp;lt;")));
    // A bare "&" that starts no entity is kept as it is.
    EXPECT_EQ(std::wstring(L"a<b & c\"'"), Wide(CGallery::UTF8XML("a&lt;b & c&quot;&apos;")));
    EXPECT_EQ(std::wstring(L"&nbsp;"), Wide(CGallery::UTF8XML("&nbsp;")));
    EXPECT_EQ(std::wstring(), Wide(CGallery::UTF8XML(static_cast<const char*>(nullptr))));
}

TEST(GalleryConversions, FileUrisEscapeWhatIsNotAllowed)
{
    EXPECT_EQ(std::wstring(L"file://C:/My%20Files/%C3%A4.png"),
              Wide(CGallery::EncodeFileURI(L"C:\\My Files\\\u00E4.png", nullptr, L'%')));
    EXPECT_EQ(std::wstring(L"x:/a+b%23"), Wide(CGallery::EncodeFileURI(L"/a b#", L"x:", L'+')));
    EXPECT_EQ(std::wstring(L"file:///a b"), Wide(CGallery::EncodeFileURI(L"/a b", nullptr, L' ')));
}

// --- Versions --------------------------------------------------------------

TEST(GalleryVersions, RequiredVersionsComparePartByPart)
{
    // The answer is -1 when current is too low, 1 when it is higher and 0 when it fits. Only the
    // parts named in required are compared, so 10.0.1 fits 10.0. A star accepts anything, but the
    // missing third part of 10.2 is below the 5 of 10.*.5. Of a list by platform, the "unix" entry
    // counts here: 10.0 against 11 gives -1.
    const struct {
        const wchar_t* current;
        const wchar_t* required;
        int answer;
    } cases[] = {
        {L"10.0.1", L"10.0", 0},
        {L"10.0", L"10.0.1", -1},
        {L"10.2", L"10.*.5", -1},
        {L"10.2.5", L"10.*.5", 0},
        {L"11.0", L"10.9", 1},
        {L"10.0", L"ms-windows:9.5;unix:11", -1},
        {L"12.0", L"ms-windows:9.5;unix:11", 1},
        {L"10.0", L"ms-windows:9.5;macos:9.5", 0}, // nothing asked of this platform
        {L"10.*", L"10.7", 0},
        {L"10b.3", L"10.4", -1},
        {L"", L"10", 0},
        {L"10", L"\uFEFF", 0},
        {L"10.0", L":;", 1}, // no pair: the whole text is the version (no digits: 0)
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, CGallery::CompareProgramVersion(c.current, c.required))
            << CAtlStringA(c.current).GetString() << " vs " << CAtlStringA(c.required).GetString();
    EXPECT_EQ(std::wstring(), Wide(CGallery::GetExecutingProgramVersion()));
}

// --- TinyXML and platform points --------------------------------------------

TEST(GalleryTinyXml, ChildElementsAreFollowedAndMadeWhenAsked)
{
    TiXmlElement root("lom");
    // The names end with a null pointer, which the variable argument list needs in order to stop.
    // A plain lookup answers null for a missing element and adds nothing.
    EXPECT_EQ(nullptr, CGallery::GetTiXmlChildElement(&root, "general", "title", nullptr));
    EXPECT_EQ(&root, CGallery::GetTiXmlChildElement(&root, nullptr));
    TiXmlElement* title = CGallery::GetTiXmlChildElementCreate(&root, "general", "title", nullptr);
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(std::string("title"), title->Value());
    EXPECT_EQ(title, CGallery::GetTiXmlChildElement(&root, "general", "title", nullptr));
    // Asking again returns the same element, so repeated calls do not pile up duplicates.
    EXPECT_EQ(title, CGallery::GetTiXmlChildElementCreate(&root, "general", "title", nullptr));
    EXPECT_EQ(nullptr, CGallery::GetTiXmlChildElementCreate(nullptr, "general", nullptr));
}

TEST(GalleryPlatformPoints, PathsStayAsTheyAreAndOlderCollectionsAreNotConverted)
{
    EXPECT_EQ(std::wstring(L"/a/B c/x.xml"), Wide(CGallery::StandardizePath(COrvelFilePath(L"/a/B c/x.xml"))));
    // Converting an older collection is answered with E_NOTIMPL, so a caller has to be ready for
    // that result.
    EXPECT_EQ(E_NOTIMPL, CGallery::ConvertFile(COrvelFilePath(L"/a.qvc"), COrvelFilePath(L"/b.xml")));
    EXPECT_FALSE(CGallery::IsRemoteFilesystem(L"/mnt/share"));
}

} // namespace
