/*
 * Checks the gallery metadata record in memory and in its binary cache image, from a fresh record
 * to a damaged image. The in-memory tests fill records through their setters and collections, then
 * ask them about dates, languages, program versions and copying. The image tests serialize a
 * record, look at the 32-bit words of the result to pin down the layout, and hand the bytes to
 * Fixup on a new record. The date test changes the time zone of the whole process and has to run
 * to its last lines to remove that setting.
 */
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryState.h"
#include "GalleryTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(GalleryMetadata, AFreshRecordHoldsEmptyTextsAndEmptyCollections)
{
    Metadata metadata;
    EXPECT_EQ(CGallery::EmptyString, metadata->GetIdentifier());
    EXPECT_EQ(CGallery::EmptyString, metadata->GetHideInLanguages());
    // The collections exist from the start, so a caller can add to them at once. After a failed
    // Fixup this no longer holds.
    ASSERT_NE(nullptr, metadata->GetTitle());
    EXPECT_EQ(0u, metadata->GetTitle()->GetCount());
    ASSERT_NE(nullptr, metadata->GetMaximumRequirements());
    EXPECT_EQ(0u, metadata->GetCreationDateTime());
    EXPECT_TRUE(metadata->PerformSanityChecks(true));
    // A date of 0 passed the check above; the largest 32-bit value does not.
    metadata->SetCreationDateTime(0xFFFFFFFFu);
    EXPECT_FALSE(metadata->PerformSanityChecks(false));
    // A borrowed pointer without a reference of its own, so there is nothing to release.
    // CreateInstance wants the address of a null pointer and refuses both an occupied one and a
    // null address.
    CGalleryMetadata* occupied = metadata.p;
    EXPECT_EQ(E_INVALIDARG, CGalleryMetadata::CreateInstance(&occupied));
    EXPECT_EQ(E_INVALIDARG, CGalleryMetadata::CreateInstance(nullptr));
}

TEST(GalleryMetadataDates, OnlyWholeDatesOf1971To2037Parse)
{
    ::setenv("TZ", "Europe/London", 1);
    ::tzset();
    // An expected 0 means that the text is refused. London was an hour ahead of UTC even in
    // January 1971, so 1971-01-01 is 31536000 - 3600 = 31532400 seconds. A time needs its seconds,
    // hour 24 is not taken, and the day must exist: 2000 and 2012 are leap years, 2011 is not, and
    // April has 30 days.
    const struct {
        const wchar_t* text;
        uint32_t seconds;
    } cases[] = {
        {L"2010-05-03", LocalTime(2010, 5, 3)},
        {L"2010-05-03T14:07:09", LocalTime(2010, 5, 3, 14, 7, 9)},
        {L"2010-05-03T14:07", 0},
        {L"1970-06-01", 0},
        {L"1971-01-01", LocalTime(1971, 1, 1)},
        {L"2038-01-01", 0},
        {L"2012-02-29", LocalTime(2012, 2, 29)},
        {L"2000-02-29", LocalTime(2000, 2, 29)},
        {L"2011-02-29", 0},
        {L"2010-04-31", 0},
        {L"2010-13-01", 0},
        {L"2010-05-03T24:00:00", 0},
        {L"soon", 0},
        {L"\uFEFF", 0},
        {nullptr, 0},
    };
    // EXPECT carries on after a mismatch, so a failing row does not keep the time zone from being
    // removed below.
    for (const auto& c : cases)
        EXPECT_EQ(c.seconds, CGalleryMetadata::ParseDateTime(c.text)) << (c.text ? CAtlStringA(c.text).GetString() : "");
    // Summer and winter times read back as written.
    for (uint32_t t : {LocalTime(2011, 3, 5, 12), LocalTime(2011, 7, 5, 23, 59, 59)}) {
        // The formatted string is a temporary that lives until this expression ends, long enough
        // for the parser. The July time is 22:59:59 in UTC, so an offset applied on one side only
        // would show as 3600 seconds.
        EXPECT_EQ(t, CGalleryMetadata::ParseDateTime(CGalleryMetadata::FormatDateTime(t, true)));
    }
    // The std::wstring makes this a comparison of text; two plain pointers would be compared by
    // address.
    EXPECT_EQ(std::wstring(L"2011-03-05"), CGalleryMetadata::FormatDateTime(LocalTime(2011, 3, 5, 12), false).GetString());
    EXPECT_EQ(std::wstring(L"2011-03-05T12:00:00"),
              CGalleryMetadata::FormatDateTime(LocalTime(2011, 3, 5, 12), true).GetString());
    ::unsetenv("TZ");
    ::tzset();
}

TEST(GalleryMetadata, LanguageListsShowAndHideByNeutralOrExactMatch)
{
    // An empty show list sets no limit. A neutral entry covers its regions and a regional entry
    // covers the neutral language, but en-US does not cover en-GB. When both lists match, hiding
    // wins, as in the last row.
    const struct {
        const wchar_t* show;
        const wchar_t* hide;
        const wchar_t* language;
        bool visible;
    } cases[] = {
        {L"", L"", L"de", true},
        {L"en", L"", L"en-US", true},
        {L"en", L"", L"en-GB", true},
        {L"en-US", L"", L"en-US", true},
        {L"en-US", L"", L"en", true},
        {L"en-US", L"", L"en-GB", false},
        {L"", L"en;fr", L"en-US", false},
        {L"", L"en-GB", L"en-US", true},
        {L"fr;de", L"", L"de-AT", true},
        {L"en", L"en", L"en", false},
    };
    for (const auto& c : cases) {
        Metadata metadata;
        metadata->SetShowInLanguages(c.show);
        metadata->SetHideInLanguages(c.hide);
        EXPECT_EQ(c.visible, metadata->IsVisibleInLanguage(c.language))
            << CAtlStringA(c.show).GetString() << " | " << CAtlStringA(c.hide).GetString() << " in "
            << CAtlStringA(c.language).GetString();
    }
    Metadata english;
    english->SetShowInLanguages(L"en");
    EXPECT_TRUE(english->IsVisibleInLanguage(nullptr)); // the current language, "en" when none is set
}

TEST(GalleryMetadata, RequirementsAreCheckedAgainstTheProgramVersions)
{
    Metadata metadata;
    // Even a record that asks for nothing fails while there are no program versions to compare
    // with.
    EXPECT_FALSE(metadata->MeetsRequirements()); // no table
    {
        ProgramVersions versions(L"10.0.0.0");
        EXPECT_TRUE(metadata->MeetsRequirements());
        metadata->GetMinimumRequirements()->Add(L"x-orveltech-folioset", L"9.5");
        EXPECT_TRUE(metadata->MeetsRequirements());
        // A maximum is inclusive, and the parts it leaves out do not count against the program:
        // 10.0 admits 10.0.0.0.
        metadata->GetMaximumRequirements()->Add(L"x-orveltech-folioset", L"10.0");
        EXPECT_TRUE(metadata->MeetsRequirements());
        metadata->GetMinimumRequirements()->ReplaceString(L"x-orveltech-folioset", L"ms-windows:9;unix:10.1");
        EXPECT_FALSE(metadata->MeetsRequirements());
        metadata->GetMinimumRequirements()->RemoveAll();
        metadata->GetMaximumRequirements()->ReplaceString(L"x-orveltech-folioset", L"9.9");
        EXPECT_FALSE(metadata->MeetsRequirements());
        metadata->GetMaximumRequirements()->RemoveAll();
        // A program the table does not list fails even as a maximum.
        metadata->GetMaximumRequirements()->Add(L"other-program", L"99");
        EXPECT_FALSE(metadata->MeetsRequirements());
    }
    metadata->GetMinimumRequirements()->Add(L"other-program", L"1");
    metadata->GetMinimumRequirements()->Add(L"third", L"1");
    CAtlArray<CAtlString> programs;
    programs.Add(CAtlString(L"third"));
    // The call appends to the caller's array and skips names already there. "third" is present,
    // and "other-program" is both a minimum and, from the block above, a maximum, yet it is added
    // once.
    metadata->GetDefinedRequirements(programs);
    ASSERT_EQ(2u, programs.GetCount());
    EXPECT_EQ(std::wstring(L"other-program"), programs[1].GetString());
}

TEST(GalleryMetadata, CopiesPointAtTheFirstOriginal)
{
    Metadata source;
    source->SetIdentifier(L"id-1");
    source->SetVersion(L"2011-03-05");
    source->SetFormat(L"image/png");
    source->SetShowInLanguages(L"en");
    source->SetCreationDateTime(1234);
    source->GetTitle()->Add(L"en", L"Sun");
    source->GetKeywords()->Add(L"en", L"star");
    source->GetMinimumRequirements()->Add(L"p", L"1");

    Metadata copy;
    // The target starts with content of its own to tell replacing from merging: its German title
    // is gone after the copy, while its requirement "q" stays beside the copied "p".
    copy->GetTitle()->Add(L"de", L"Sonne");
    copy->GetMinimumRequirements()->Add(L"q", L"2");
    ASSERT_EQ(S_OK, source->CopyTo(copy.p));
    EXPECT_EQ(std::wstring(L"id-1"), copy->GetOriginalId());
    EXPECT_EQ(std::wstring(L"id-1"), copy->GetIdentifier());
    EXPECT_EQ(std::wstring(L"image/png"), copy->GetFormat());
    EXPECT_EQ(1234u, copy->GetCreationDateTime());
    EXPECT_EQ(1u, copy->GetTitle()->GetCount());
    EXPECT_EQ(std::wstring(L"Sun"), copy->GetTitle()->GetString(L"en"));
    EXPECT_EQ(2u, copy->GetMinimumRequirements()->GetCount()); // the target's own stay

    // The copy now has an identifier of its own, but its original is already id-1. Copying it
    // again must pass on id-1, not id-2, so a chain of copies leads back to its start.
    copy->SetIdentifier(L"id-2");
    Metadata second;
    ASSERT_EQ(S_OK, copy->CopyTo(second.p));
    EXPECT_EQ(std::wstring(L"id-1"), second->GetOriginalId());
    EXPECT_EQ(E_INVALIDARG, source->CopyTo(nullptr));
}

// --- Cache images ----------------------------------------------------------

TEST(GalleryMetadataImages, TheRecordComesFirstThenTextsThenCollectionsInTheirOrder)
{
    QTemporaryDir folder;
    Metadata metadata;
    metadata->SetIdentifier(L"id");
    metadata->SetFormat(L"image/png");
    metadata->SetCreationDateTime(0x01020304);
    metadata->GetTitle()->Add(L"en", L"Sun");
    metadata->GetMaximumRequirements()->Add(L"p", L"9");
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* s) { return metadata->Serialize(s); });
    // The record starts 8 bytes into the image, so its field n is at 8 + n.
    const uint32_t record = 8;
    EXPECT_EQ(0x01020304u, WordAt(image, record + 24));
    // The identifier's text follows the 48-byte record.
    EXPECT_EQ(record + 48, WordAt(image, record + 0));
    // Offsets count from the start of the image, not of the record: the identifier is at 56, and
    // its three units of 4 bytes put the version at 68.
    EXPECT_EQ(record + 48 + 12, WordAt(image, record + 4)); // "id" is 3 units, the version 1
    // The texts in order, then the maximum, minimum, title and keyword records.
    const uint32_t texts[] = {0, 4, 8, 12, 28, 32, 36};
    // Strictly rising offsets mean that empty texts are stored one by one, each with its
    // terminator, and do not share a place.
    for (size_t i = 1; i < sizeof texts / sizeof texts[0]; ++i)
        EXPECT_LT(WordAt(image, record + texts[i - 1]), WordAt(image, record + texts[i]));
    EXPECT_LT(WordAt(image, record + 36), WordAt(image, record + 44));
    EXPECT_LT(WordAt(image, record + 44), WordAt(image, record + 40));
    EXPECT_LT(WordAt(image, record + 40), WordAt(image, record + 16));
    EXPECT_LT(WordAt(image, record + 16), WordAt(image, record + 20));
    EXPECT_EQ(image.size() - 8, WordAt(image, record + 20)); // the last: keywords, empty
    // The date at 24 goes through the same check and passes because 0x01020304 is a multiple of 4;
    // another date could fail here.
    for (uint32_t field = 0; field < 48; field += 4)
        EXPECT_EQ(0u, WordAt(image, record + field) % 4);

    Metadata read;
    ASSERT_EQ(S_OK, read->Fixup(Bytes(image), static_cast<uint32_t>(image.size()), record));
    EXPECT_EQ(std::wstring(L"id"), read->GetIdentifier());
    EXPECT_EQ(std::wstring(L"image/png"), read->GetFormat());
    EXPECT_EQ(std::wstring(), read->GetVersion());
    EXPECT_EQ(0x01020304u, read->GetCreationDateTime());
    EXPECT_EQ(std::wstring(L"Sun"), read->GetTitle()->GetString(L"en"));
    EXPECT_EQ(std::wstring(L"9"), read->GetMaximumRequirements()->GetString(L"p"));
    EXPECT_EQ(0u, read->GetKeywords()->GetCount());
    EXPECT_TRUE(read->PerformSanityChecks(true));
}

TEST(GalleryMetadataImages, AnyOffsetOutsideOrAMissingCollectionResetsTheRecord)
{
    QTemporaryDir folder;
    Metadata metadata;
    metadata->SetIdentifier(L"id");
    metadata->GetTitle()->Add(L"en", L"Sun");
    const std::string image = WriteImage(folder, [&](CGallerySerializationStream* s) { return metadata->Serialize(s); });
    const uint32_t length = static_cast<uint32_t>(image.size());
    for (uint32_t field = 0; field < 48; field += 4) {
        // This word is the creation date, not an offset, so the image length is an ordinary value
        // for it.
        if (field == 24)
            continue;
        std::string broken = image;
        // An offset equal to the length is the first one outside the image, the tightest case the
        // bounds check has to refuse.
        SetWordAt(broken, 8 + field, length);
        Metadata read;
        EXPECT_EQ(E_POINTER, read->Fixup(Bytes(broken), length, 8)) << field;
        EXPECT_EQ(CGallery::EmptyString, read->GetIdentifier());
        // A failed Fixup leaves null collections, unlike a fresh record, so its result must be
        // checked before they are used.
        EXPECT_EQ(nullptr, read->GetTitle());
        EXPECT_EQ(nullptr, read->GetMinimumRequirements());
    }
    // Title, keywords, minimum and maximum requirements. Even an empty collection has a record in
    // the image, so offset 0 is refused here.
    for (uint32_t field : {16u, 20u, 40u, 44u}) {
        std::string missing = image;
        SetWordAt(missing, 8 + field, 0);
        Metadata read;
        EXPECT_EQ(E_POINTER, read->Fixup(Bytes(missing), length, 8)) << field;
    }
    // A zero text offset is the empty text.
    std::string noIdentifier = image;
    SetWordAt(noIdentifier, 8, 0);
    Metadata read;
    EXPECT_EQ(S_OK, read->Fixup(Bytes(noIdentifier), length, 8));
    EXPECT_EQ(std::wstring(), read->GetIdentifier());
    // The record alone ends at 8 + 48 = 56, past the 40 bytes given.
    EXPECT_EQ(E_POINTER, read->Fixup(Bytes(image), 40, 8)); // the record itself cut off
}

} // namespace
