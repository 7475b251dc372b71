/*
 * Holds the descriptive data of a gallery object: identifying texts, titles and keywords by
 * language, a creation time and the program versions it needs. From these it decides whether the
 * object suits the installed programs and a display language. Serialize writes the data as a fixed
 * record followed by its texts and collections, and Fixup rebuilds an object from such a record in
 * a loaded image. CreateInstance and Initialize supply the four collections that CopyTo and the
 * deep sanity check require, while Finalize releases everything.
 */
#include "GalleryMetadata.h"

#include "GalleryImage.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GallerySerializationStream.h"

#include <cstdio>
#include <ctime>
#include <cwchar>
#include <new>

namespace {

// Offsets of the fields in the record of a cache image.
enum : uint32_t {
    // Each field is one 32-bit word, so an offset divided by 4 is its index in the word arrays of
    // Serialize and Fixup: the creation time at 24 is word 6 of 12.
    kIdentifier = 0,
    kVersion = 4,
    kSortOverride = 8,
    kFormat = 12,
    kTitle = 16,
    kKeywords = 20,
    kCreation = 24,
    kOriginalId = 28,
    kShowIn = 32,
    kHideIn = 36,
    kMinimum = 40,
    kMaximum = 44,
    kRecordBytes = 48
};

// True as soon as one tag of the semicolon-separated list scores 2 or more against the language; a
// lower score does not count as a match.
bool AnyTagMatches(const wchar_t* list, const CAtlString& language)
{
    CAtlArray<CAtlString> tags;
    CGallery::Split(list, tags, L";");
    for (size_t i = 0; i < tags.GetCount(); ++i) {
        if (CGallery::MatchLanguages(tags[i], language) >= 2)
            return true;
    }
    return false;
}

// Appends the keys not yet in the array, comparing exactly. Names the caller already had there are
// kept and count as present.
void AddOnce(CAtlArray<CAtlString>& programs, const CGalleryKeyedStringCollection* requirements)
{
    if (!requirements)
        return;
    for (uint32_t i = 0; i < requirements->GetCount(); ++i) {
        const CAtlString name(requirements->GetKeyAt(i));
        bool present = false;
        for (size_t k = 0; k < programs.GetCount() && !present; ++k)
            present = programs[k] == name;
        if (!present)
            programs.Add(name);
    }
}

} // namespace

// The caller's pointer must be null on entry and is set only on success. If a collection cannot be
// made, Finalize releases those that were made before it.
HRESULT CGalleryMetadata::CreateInstance(CGalleryMetadata** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryMetadata* metadata = new (std::nothrow) CGalleryMetadata;
    if (!metadata)
        return E_OUTOFMEMORY;
    const HRESULT made = metadata->Initialize();
    if (FAILED(made)) {
        metadata->Finalize();
        delete metadata;
        return made;
    }
    *out = metadata;
    return S_OK;
}

void CGalleryMetadata::DeleteInstance(CGalleryMetadata** metadata)
{
    if (!metadata || !*metadata)
        return;
    (*metadata)->Finalize();
    // The contents are released in either case, but an object that itself lies in a listed memory
    // block belongs to that block and must not be deleted singly.
    if (!CGallery::IsManagedMemory(*metadata))
        delete *metadata;
    *metadata = nullptr;
}

// Releases the old contents first, because the collections' creation is handed the member pointers
// themselves. It stops at the first failure and leaves the collections made so far for the caller
// to release, as CreateInstance does.
HRESULT CGalleryMetadata::Initialize()
{
    Finalize();
    HRESULT result = CGalleryLanguageStringCollection::CreateInstance(&m_pTitle);
    if (SUCCEEDED(result))
        result = CGalleryLanguageStringCollection::CreateInstance(&m_pKeywords);
    if (SUCCEEDED(result))
        result = CGalleryKeyedStringCollection::CreateInstance(&m_pMinimumRequirements);
    if (SUCCEEDED(result))
        result = CGalleryKeyedStringCollection::CreateInstance(&m_pMaximumRequirements);
    return result;
}

// Releases texts and collections but leaves the creation time alone and reports no change;
// Finalize adds both.
void CGalleryMetadata::Reset()
{
    for (wchar_t** text : {&m_pwszIdentifier, &m_pwszVersion, &m_pwszSortOverride, &m_pwszFormat,
                           &m_pwszOriginalId, &m_pwszShowInLanguages, &m_pwszHideInLanguages})
        CGallery::FreeString(text);
    CGalleryLanguageStringCollection::DeleteInstance(&m_pTitle);
    CGalleryLanguageStringCollection::DeleteInstance(&m_pKeywords);
    CGalleryKeyedStringCollection::DeleteInstance(&m_pMinimumRequirements);
    CGalleryKeyedStringCollection::DeleteInstance(&m_pMaximumRequirements);
}

void CGalleryMetadata::Finalize()
{
    Reset();
    m_creationDateTime = 0;
    CGallery::ContentChanged();
}

void CGalleryMetadata::Dispose()
{
    // The null tests matter because an Initialize that stopped early leaves some collections
    // missing.
    if (m_pTitle)
        m_pTitle->RemoveAll();
    if (m_pKeywords)
        m_pKeywords->RemoveAll();
    if (m_pMinimumRequirements)
        m_pMinimumRequirements->RemoveAll();
    if (m_pMaximumRequirements)
        m_pMaximumRequirements->RemoveAll();
    Finalize();
}

// The target must have all four collections, as it does after a successful Initialize; missing
// ones in the source are skipped. The copy is made step by step, so a failure midway leaves the
// target partly changed.
HRESULT CGalleryMetadata::CopyTo(CGalleryMetadata* target) const
{
    if (!target || !target->m_pTitle || !target->m_pKeywords || !target->m_pMinimumRequirements ||
        !target->m_pMaximumRequirements)
        return E_INVALIDARG;
    // Titles and keywords are emptied so that AddRange replaces them instead of adding to them.
    // This happens before the source is read, so the target must be a different object.
    target->m_pTitle->RemoveAll();
    target->m_pKeywords->RemoveAll();
    HRESULT result = m_pTitle ? target->m_pTitle->AddRange(m_pTitle) : S_OK;
    if (SUCCEEDED(result) && m_pKeywords)
        result = target->m_pKeywords->AddRange(m_pKeywords);
    if (SUCCEEDED(result))
        result = target->SetSortOverride(m_pwszSortOverride);
    if (SUCCEEDED(result))
        result = target->SetVersion(m_pwszVersion);
    if (SUCCEEDED(result))
        result = target->SetFormat(m_pwszFormat);
    if (SUCCEEDED(result))
        result = target->SetIdentifier(m_pwszIdentifier);
    if (FAILED(result))
        return result;
    // The time is written straight into the field, so the change is reported here.
    target->m_creationDateTime = m_creationDateTime;
    CGallery::ContentChanged();
    // The original id survives repeated copying. An object with identifier A and no original id
    // gives its copy the original id A; if that copy is then renamed B and copied again, the next
    // copy still gets A.
    result = target->SetOriginalId(CGallery::IsEmptyString(m_pwszOriginalId) ? m_pwszIdentifier : m_pwszOriginalId);
    if (SUCCEEDED(result))
        result = target->SetShowInLanguages(m_pwszShowInLanguages);
    if (SUCCEEDED(result))
        result = target->SetHideInLanguages(m_pwszHideInLanguages);
    if (SUCCEEDED(result) && m_pMinimumRequirements)
        result = target->m_pMinimumRequirements->AddRange(m_pMinimumRequirements);
    if (SUCCEEDED(result) && m_pMaximumRequirements)
        result = target->m_pMaximumRequirements->AddRange(m_pMaximumRequirements);
    // Turns any other success code into plain S_OK.
    return FAILED(result) ? result : S_OK;
}

// Every minimum and maximum must hold, and both bounds are inclusive. Without a table of program
// versions the answer is false, even for an object that requires nothing; with a table, such an
// object passes.
bool CGalleryMetadata::MeetsRequirements() const
{
    const CGalleryKeyedStringCollection* table = CGallery::GetProgramVersions();
    if (!table)
        return false;
    for (int bound = 0; bound < 2; ++bound) {
        const CGalleryKeyedStringCollection* requirements = bound == 0 ? m_pMinimumRequirements : m_pMaximumRequirements;
        for (uint32_t i = 0; requirements && i < requirements->GetCount(); ++i) {
            const wchar_t* program = requirements->GetKeyAt(i);
            // A program missing from the table fails the object under a maximum as well as under a
            // minimum.
            if (table->IndexOf(program) < 0)
                return false;
            const int comparison = CGallery::CompareProgramVersion(table->GetString(program), requirements->GetStringAt(i));
            // The comparison is negative when the table's version is lower than the required one.
            // A version equal to the bound gives 0 and passes either way.
            if (bound == 0 ? comparison < 0 : comparison > 0)
                return false;
        }
    }
    return true;
}

// Names from the minimums come first, then those that appear only among the maximums. A program
// with both bounds is listed once.
void CGalleryMetadata::GetDefinedRequirements(CAtlArray<CAtlString>& programs) const
{
    AddOnce(programs, m_pMinimumRequirements);
    AddOnce(programs, m_pMaximumRequirements);
}

bool CGalleryMetadata::IsVisibleInLanguage(const wchar_t* language) const
{
    // Most objects name no languages: they need no copy of the current one,
    // which a search over many results would make for each.
    if (CGallery::IsEmptyString(m_pwszHideInLanguages) && CGallery::IsEmptyString(m_pwszShowInLanguages))
        return true;
    const CAtlString wanted = CGallery::IsEmptyString(language) ? CGallery::GetCurrentLanguage() : CAtlString(language);
    // Hiding is tested first and wins: a language matched by both lists is not visible.
    if (!CGallery::IsEmptyString(m_pwszHideInLanguages) && AnyTagMatches(m_pwszHideInLanguages, wanted))
        return false;
    // With only a hide list, whatever it did not match is visible. Once a show list exists, a
    // language has to match it.
    if (CGallery::IsEmptyString(m_pwszShowInLanguages))
        return true;
    return AnyTagMatches(m_pwszShowInLanguages, wanted);
}

// The shallow check looks at the creation time alone and follows no pointers. The deep one also
// tests each text and demands that all four collections exist and pass their own checks.
bool CGalleryMetadata::PerformSanityChecks(bool deep) const
{
    if (m_creationDateTime == 0xFFFFFFFFu)
        return false;
    if (!deep)
        return true;
    for (const wchar_t* text : {m_pwszIdentifier, m_pwszVersion, m_pwszSortOverride, m_pwszFormat, m_pwszOriginalId,
                                m_pwszShowInLanguages, m_pwszHideInLanguages}) {
        if (!CGallery::CheckStringSanity(text))
            return false;
    }
    return m_pTitle && m_pTitle->PerformSanityChecks(deep) && m_pKeywords && m_pKeywords->PerformSanityChecks(deep) &&
           m_pMinimumRequirements && m_pMinimumRequirements->PerformSanityChecks(deep) && m_pMaximumRequirements &&
           m_pMaximumRequirements->PerformSanityChecks(deep);
}

uint32_t CGalleryMetadata::NowDateTime()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

// Gives local time, which ParseDateTime also assumes, so a text is read back correctly only under
// the same time zone rules. The struct counts years from 1900 and months from 0, hence the
// additions: 124 and 1 become 2024-02.
CAtlString CGalleryMetadata::FormatDateTime(uint32_t seconds, bool withTime)
{
    const time_t when = static_cast<time_t>(seconds);
    struct tm local = {};
    localtime_r(&when, &local);
    CAtlString text;
    if (withTime)
        text.Format(L"%d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour, local.tm_min, local.tm_sec);
    else
        text.Format(L"%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

CAtlString CGalleryMetadata::NewVersion(bool withTime)
{
    return FormatDateTime(NowDateTime(), withTime);
}

// Returns 0 for empty, malformed or out-of-range text, so callers cannot tell these cases apart.
// "2024-02-29" is read as local midnight, while "2023-02-29" gives 0.
uint32_t CGalleryMetadata::ParseDateTime(const wchar_t* text)
{
    if (CGallery::IsEmptyString(text))
        return 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int fields =
        std::swscanf(text, L"%d-%02d-%02dT%02d:%02d:%02d", &year, &month, &day, &hour, &minute, &second);
    // Only a full date or a date with full time is accepted. "2024-02-29T10:15" fills five fields
    // and is refused.
    if (fields != 6 && fields != 3)
        return 0;
    if (fields == 3)
        hour = minute = second = 0;
    // These years keep the result within a signed 32-bit count of seconds from 1970, which ends in
    // January 2038.
    if (year < 1971 || year > 2037 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return 0;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
        return 0;
    // Division by 4 is a sufficient leap year test here, as the only century year in the accepted
    // range, 2000, is a leap year.
    if (month == 2 && day > 28 && !(day == 29 && year % 4 == 0))
        return 0;
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving time applied on that date; 0
    // would shift summer times by an hour where it did.
    local.tm_isdst = -1;
    const time_t when = std::mktime(&local);
    if (when == static_cast<time_t>(-1) || when < 0 || when > static_cast<time_t>(UINT32_MAX))
        return 0;
    return static_cast<uint32_t>(when);
}

// The record goes out first with every word zero except the creation time, because the places of
// the texts and collections are not known yet. Each of these is then written with the record's
// position and its field offset, so the field can be filled in. The first failure stops all later
// writes.
HRESULT CGalleryMetadata::Serialize(CGallerySerializationStream* stream) const
{
    if (!stream)
        return E_INVALIDARG;
    const uint32_t record = stream->GetPosition();
    uint32_t words[kRecordBytes / 4] = {};
    words[kCreation / 4] = m_creationDateTime;
    HRESULT result = stream->Write(words, kRecordBytes);
    const struct {
        uint32_t field;
        const wchar_t* text;
    } texts[] = {{kIdentifier, m_pwszIdentifier}, {kVersion, m_pwszVersion},       {kSortOverride, m_pwszSortOverride},
                 {kFormat, m_pwszFormat},         {kOriginalId, m_pwszOriginalId}, {kShowIn, m_pwszShowInLanguages},
                 {kHideIn, m_pwszHideInLanguages}};
    for (const auto& text : texts) {
        if (SUCCEEDED(result))
            result = stream->Serialize(record, text.field, text.text);
    }
    const struct {
        uint32_t field;
        const CGalleryStringPairs* pairs;
    } collections[] = {{kMaximum, m_pMaximumRequirements},
                       {kMinimum, m_pMinimumRequirements},
                       {kTitle, m_pTitle},
                       {kKeywords, m_pKeywords}};
    for (const auto& collection : collections) {
        // The position has to be stored before the collection is written, as it is the
        // collection's start that Fixup looks for.
        if (SUCCEEDED(result))
            result = stream->Serialize(record, collection.field, stream->GetPosition());
        // A missing collection is still written, as an empty one, because Fixup refuses a record
        // whose collection offset is 0.
        if (SUCCEEDED(result))
            result = collection.pairs ? collection.pairs->Serialize(stream)
                                      : CGalleryStringPairs::SerializeBuffer(stream, nullptr);
    }
    return result;
}

// Offsets in the record count from the start of the image, and the offset argument says where the
// record lies. Old contents are dropped before anything is read, so a failed call leaves the
// object empty and not as it was.
HRESULT CGalleryMetadata::Fixup(const unsigned char* base, uint32_t length, uint32_t offset)
{
    Finalize();
    uint32_t words[kRecordBytes / 4] = {};
    bool readable = true;
    // The limit keeps offset plus field from wrapping past 32 bits. For a record at 100, the
    // creation time is read from 124.
    for (uint32_t i = 0; i < kRecordBytes / 4 && readable; ++i)
        readable = offset <= UINT32_MAX - kRecordBytes && GalleryImage::ReadWord(base, length, offset + 4 * i, words[i]);
    HRESULT result = readable ? S_OK : E_POINTER;

    // An offset of 0 means the text was not set and is no error. After an earlier failure this
    // does nothing, so the calls below need no checks between them.
    auto text = [&](uint32_t field, wchar_t** target) {
        const uint32_t at = words[field / 4];
        if (SUCCEEDED(result) && at != 0)
            result = GalleryImage::ReadText(base, length, at, target);
    };
    auto pairs = [&](uint32_t field, auto** target, auto create) {
        const uint32_t at = words[field / 4];
        if (FAILED(result))
            return;
        // Unlike a text, a collection must be there: 0 is refused, and so is an offset at or
        // beyond the image's end.
        if (at == 0 || at >= length) {
            result = E_POINTER;
            return;
        }
        result = create(target);
        if (SUCCEEDED(result))
            result = (*target)->Fixup(base, length, at);
    };
    text(kIdentifier, &m_pwszIdentifier);
    text(kVersion, &m_pwszVersion);
    text(kSortOverride, &m_pwszSortOverride);
    text(kFormat, &m_pwszFormat);
    pairs(kTitle, &m_pTitle, CGalleryLanguageStringCollection::CreateInstance);
    pairs(kKeywords, &m_pKeywords, CGalleryLanguageStringCollection::CreateInstance);
    text(kOriginalId, &m_pwszOriginalId);
    text(kShowIn, &m_pwszShowInLanguages);
    text(kHideIn, &m_pwszHideInLanguages);
    pairs(kMaximum, &m_pMaximumRequirements, CGalleryKeyedStringCollection::CreateInstance);
    pairs(kMinimum, &m_pMinimumRequirements, CGalleryKeyedStringCollection::CreateInstance);

    // Collections made before the failure are released here. Any failure but lack of memory is
    // reported as E_POINTER, so callers see one code for a bad image.
    if (FAILED(result)) {
        Reset();
        return result == E_OUTOFMEMORY ? result : E_POINTER;
    }
    // Set last, so after a failure the time stays at the 0 that Finalize gave it.
    m_creationDateTime = words[kCreation / 4];
    CGallery::ContentChanged();
    return S_OK;
}
