/*
 * Converts archive entry names between stored bytes and wide text through ICU, with UTF-16 as the
 * step between. Reading sorts the bytes into ASCII, UTF-8 or neither; in the last case the
 * thread's lookup callback picks a code page and OEMCPToWide decodes with it. One table of code
 * pages serves three uses: finding the converter, mapping a language to a page, and guessing a
 * page from expected names. Wide characters are handled as whole code points, so wchar_t must be
 * 32 bits wide.
 */
#include "ZipPlatform_icu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace {

// Also the page of the table's first row, so an unknown language and an unknown page number both
// end at 850.
const UINT kOEMCP = 850;
// The longest row has 25 codes; the slots left over are null, and the first null ends the search
// through a row.
const int kLanguagesPerRow = 80;

// A row with codePage 0 ends the table, so no real row may use 0.
struct CodePageRow {
    UINT codePage;
    const char* converter;
    const char* languages[kLanguagesPerRow];
};

// Row order is the order in which code pages are tried when guessing.
const CodePageRow kCodePages[] = {
    {850, "ibm-850_P100-1995",
     {"en", "da", "de", "es", "fi", "fr", "it", "nb", "no", "nl", "pt", "sv", "ca",
      "cy", "eu", "ga", "gd", "gl", "hi", "is", "mi", "ms", "ro", "sw", "va"}},
    {932, "ibm-943_P15A-2003", {"ja"}},
    {936, "windows-936-2000", {"zh_cn", "zh-cn"}},
    {950, "ibm-950_P110-1999", {"zh_tw", "zh-tw"}},
    {720, "ibm-720_P100-1997", {"ar", "fa"}},
    {737, "ibm-737_P100-1997", {"el"}},
    {852, "ibm-852_P100-1995", {"hu", "cs", "pl", "sl", "sq"}},
    {866, "ibm-866_P100-1995", {"ru", "kk", "mk", "uk"}},
    {949, "windows-949-2000", {"ko"}},
    {857, "ibm-857_P100-1995", {"tr"}},
    {775, "ibm-775_P100-1996", {"et", "lt", "lv"}},
    {862, "ibm-862_P100-1995", {"he"}},
    {874, "windows-874-2000", {"th"}},
    {0, nullptr, {nullptr}},
};

// Kept per thread: a callback installed on one thread has no effect on names decoded on another.
thread_local ZipPlatform::OEMCPLookupProc g_lookupProc = ZipPlatform::DefaultOEMCPLookupProc;
thread_local void* g_lookupContext = nullptr;

// A page that is not in the table gets the converter of 850 instead of an error, so 437, for
// example, is decoded as 850.
const char* converterName(UINT codePage)
{
    for (const CodePageRow* row = kCodePages; row->codePage != 0; ++row) {
        if (row->codePage == codePage)
            return row->converter;
    }
    return kCodePages[0].converter;
}

// Closes the converter however the conversion ends.
struct Converter {
    // Null when ICU could not open the converter; both conversions test this before they use it.
    UConverter* handle = nullptr;
    explicit Converter(UINT codePage)
    {
        UErrorCode error = U_ZERO_ERROR;
        handle = ucnv_open(converterName(codePage), &error);
        if (U_FAILURE(error) && handle) {
            ucnv_close(handle);
            handle = nullptr;
        }
    }
    ~Converter()
    {
        if (handle)
            ucnv_close(handle);
    }
};

// Overflow is the expected result of a call that only counts: ICU still reports the full length.
// Callers that pass a buffer must therefore compare lengths themselves to notice cut text.
bool countsAsSuccess(UErrorCode error)
{
    return U_SUCCESS(error) || error == U_BUFFER_OVERFLOW_ERROR ||
           error == U_STRING_NOT_TERMINATED_WARNING;
}

std::wstring toWide(const icu::UnicodeString& text)
{
    std::wstring wide;
    wide.reserve(text.length());
    // Steps by code point: U+1F600 takes two UTF-16 units but gives one wchar_t, so the result can
    // be shorter than text.length().
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        wide.push_back(static_cast<wchar_t>(text.char32At(i)));
    return wide;
}

// A length of -1 reads up to the terminator. The cast relies on wchar_t having the size of
// UChar32.
icu::UnicodeString fromWide(const wchar_t* text, int32_t length)
{
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text), length);
}

bool normalizeNFC(const icu::UnicodeString& text, icu::UnicodeString& normalized)
{
    UErrorCode error = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
    if (U_FAILURE(error))
        return false;
    normalized = nfc->normalize(text, error);
    return U_SUCCESS(error);
}

enum class NameKind { Ascii, Utf8, Other };

// Lax UTF-8 check of stored names: lead bytes and continuation bytes only.
NameKind classifyName(const unsigned char* bytes, size_t count)
{
    bool multiByte = false;
    size_t i = 0;
    while (i < count) {
        unsigned char b = bytes[i];
        // Control bytes below 0x20 fail this test and the lead byte ranges below, so a name
        // holding one is classed as Other, even if the rest is ASCII.
        if (b >= 0x20 && b <= 0x7F) {
            ++i;
            continue;
        }
        size_t extra = 0;
        // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so none
        // of them counts as a lead byte.
        if (b >= 0xC2 && b <= 0xDF)
            extra = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            extra = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            extra = 3;
        else
            return NameKind::Other;
        // A sequence cut off by the end of the name is not UTF-8: with count 3 and C3 as the last
        // byte, i is 2 and 2 + 1 reaches count. The test also keeps the loop below inside the
        // buffer.
        if (i + extra >= count)
            return NameKind::Other;
        for (size_t k = 1; k <= extra; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return NameKind::Other;
        }
        multiByte = true;
        i += extra + 1;
    }
    return multiByte ? NameKind::Utf8 : NameKind::Ascii;
}

bool isSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// Separators are skipped and one text being the start of the other matches.
bool namesMatch(const std::wstring& decoded, const wchar_t* expected)
{
    // With no expected text, any name that decodes at all is a match.
    if (!expected || !*expected)
        return true;
    size_t i = 0;
    const wchar_t* e = expected;
    for (;;) {
        while (i < decoded.size() && isSeparator(decoded[i]))
            ++i;
        while (*e && isSeparator(*e))
            ++e;
        // Reached with all characters so far equal: "dir/a" matches "dir\a.txt", because the
        // decoded name runs out first. An empty decoded name matches too.
        if (i >= decoded.size() || !*e)
            return true;
        if (decoded[i] != *e)
            return false;
        ++i;
        ++e;
    }
}

// Decodes the stored bytes under one page and compares the text with each expected name. With a
// nameCount of 0 no page fits, however well the bytes decode.
bool codePageFits(UINT codePage, const char* stored, int count, const wchar_t* const* names,
                  int nameCount)
{
    if (static_cast<int>(codePage) <= 0)
        return false;
    int needed = ZipPlatform::OEMCPToWide(stored, count, codePage, nullptr, 0);
    if (needed <= 0)
        return false;
    // One more than needed, for the terminator that OEMCPToWide writes after the text.
    std::vector<wchar_t> buffer(needed + 1);
    int got = ZipPlatform::OEMCPToWide(stored, count, codePage, buffer.data(), needed);
    if (got <= 0)
        return false;
    std::wstring decoded(buffer.data(), std::min(got, needed));
    for (int n = 0; n < nameCount; ++n) {
        if (namesMatch(decoded, names ? names[n] : nullptr))
            return true;
    }
    return false;
}

// Folds A to Z by hand, so the process locale cannot change which language codes match.
bool startsWithIgnoringCase(const std::string& text, const char* prefix)
{
    size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

namespace ZipPlatform {

void DefaultOEMCPLookupProc(void*, const char*, int, UINT& codePage)
{
    codePage = kOEMCP;
}

int SingleToWide(const std::string& stored, std::wstring& name, UINT)
{
    name.clear();
    // The name ends at the first NUL or at the end of the string, whichever comes first.
    size_t count = ::strnlen(stored.data(), stored.size());
    if (count == 0)
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(stored.data());
    switch (classifyName(bytes, count)) {
    case NameKind::Ascii:
        name.assign(bytes, bytes + count);
        return static_cast<int>(name.size());
    case NameKind::Utf8: {
        icu::UnicodeString text =
            icu::UnicodeString::fromUTF8(icu::StringPiece(stored.data(), static_cast<int32_t>(count)));
        icu::UnicodeString normalized;
        // Composing can shorten the name: the bytes 65 CC 81 are an e and a combining accent, and
        // become the single character U+00E9. The length returned is the one after this step.
        if (!normalizeNFC(text, normalized))
            return -1;
        name = toWide(normalized);
        return static_cast<int>(name.size());
    }
    case NameKind::Other:
        break;
    }
    // Set before the call, so a callback that leaves codePage alone gets 850.
    UINT codePage = kOEMCP;
    g_lookupProc(g_lookupContext, stored.data(), static_cast<int>(count), codePage);
    // The first call only counts; the second decodes into a buffer of that size.
    int announced = OEMCPToWide(stored.data(), static_cast<int>(count), codePage, nullptr, 0);
    if (announced <= 0)
        return -1;
    std::vector<wchar_t> buffer(announced + 1);
    int got = OEMCPToWide(stored.data(), static_cast<int>(count), codePage, buffer.data(), announced);
    if (got < announced)
        return -1;
    icu::UnicodeString normalized;
    if (!normalizeNFC(fromWide(buffer.data(), announced), normalized))
        return -1;
    name = toWide(normalized);
    return static_cast<int>(name.size());
}

int WideToSingle(const wchar_t* name, std::string& stored, UINT)
{
    stored.clear();
    if (!name)
        return 0;
    icu::UnicodeString normalized;
    if (!normalizeNFC(fromWide(name, -1), normalized))
        return -1;
    UErrorCode error = U_ZERO_ERROR;
    int32_t needed = 0;
    // This call has no buffer and is made for the length alone, so an overflow error is its normal
    // outcome.
    u_strToUTF8(nullptr, 0, &needed, normalized.getBuffer(), normalized.length(), &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error))
        return -1;
    stored.resize(needed);
    // ICU functions return at once when handed a failed status, so the overflow from counting must
    // be cleared before the real call.
    error = U_ZERO_ERROR;
    // The buffer has exactly the needed size, which leaves no room for a terminator; ICU reports
    // that as a warning, not a failure.
    u_strToUTF8(&stored[0], needed, nullptr, normalized.getBuffer(), normalized.length(), &error);
    if (U_FAILURE(error)) {
        stored.clear();
        return -1;
    }
    return needed;
}

void SetOEMCPLookupProc(OEMCPLookupProc& callback, void*& context)
{
    // Both arguments are references that are overwritten below, so the old pair is saved first.
    // Calling again with the same two variables restores it.
    OEMCPLookupProc previousProc = g_lookupProc;
    void* previousContext = g_lookupContext;
    g_lookupProc = callback ? callback : DefaultOEMCPLookupProc;
    g_lookupContext = context;
    callback = previousProc;
    context = previousContext;
}

UINT GetPlatformOEMCP()
{
    return kOEMCP;
}

UINT ISO639ToOEMCP(const char* language)
{
    if (!language)
        return kOEMCP;
    std::string text(language);
    for (const CodePageRow* row = kCodePages; row->codePage != 0; ++row) {
        for (int i = 0; i < kLanguagesPerRow && row->languages[i]; ++i) {
            // The table's code need only begin the given text: "ru_RU" finds 866 and "zh-TW" finds
            // 950, while a bare "zh" matches no row and ends at 850.
            if (startsWithIgnoringCase(text, row->languages[i]))
                return row->codePage;
        }
    }
    return kOEMCP;
}

UINT ISO639ToOEMCP(const wchar_t* language)
{
    if (!language)
        return kOEMCP;
    std::string narrow;
    // No code in the table contains '?', so a replaced character cannot produce a match by itself.
    for (const wchar_t* p = language; *p; ++p)
        narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    return ISO639ToOEMCP(narrow.c_str());
}

UINT SuggestOEMCP(const char* stored, int count, const wchar_t* const* names, int nameCount,
                  UINT preferred, UINT second)
{
    if (codePageFits(preferred, stored, count, names, nameCount))
        return preferred;
    if (codePageFits(second, stored, count, names, nameCount))
        return second;
    // The first page that fits wins, and plain ASCII letters fit many pages, so moving a row can
    // change the guess.
    for (const CodePageRow* row = kCodePages; row->codePage != 0; ++row) {
        if (row->codePage == preferred || row->codePage == second)
            continue;
        if (codePageFits(row->codePage, stored, count, names, nameCount))
            return row->codePage;
    }
    return kOEMCP;
}

int OEMCPToWide(const char* bytes, int count, UINT codePage, wchar_t* out, int outLength)
{
    // Tested before the null check: no bytes is an empty name, not a failure, even with a null
    // pointer.
    if (count == 0)
        return 0;
    if (!bytes)
        return -1;
    Converter converter(codePage);
    if (!converter.handle)
        return -1;
    UErrorCode error = U_ZERO_ERROR;
    if (!out || outLength <= 0) {
        // Counts UTF-16 units, not wide characters.
        int32_t needed = ucnv_toUChars(converter.handle, nullptr, 0, bytes, count, &error);
        return countsAsSuccess(error) ? needed : -1;
    }
    std::vector<UChar> utf16(static_cast<size_t>(outLength) + 1);
    int32_t decoded = ucnv_toUChars(converter.handle, utf16.data(), outLength + 1, bytes, count, &error);
    if (!countsAsSuccess(error))
        return -1;
    int32_t units = std::min<int32_t>(decoded, outLength);
    int32_t written = 0;
    UErrorCode widen = U_ZERO_ERROR;
    u_strToUTF32(reinterpret_cast<UChar32*>(out), outLength, &written, utf16.data(), units, &widen);
    if (!countsAsSuccess(widen))
        return -1;
    // The index can equal outLength, hence the extra character of room that the output needs.
    out[std::min(written, outLength)] = 0;
    // The full length even when the text was cut: a 12-unit name with an outLength of 5 stores 5
    // characters and returns 12.
    return decoded;
}

int WideToOEMCP(const wchar_t* text, int length, UINT codePage, char* out, int outLength)
{
    if (length == 0)
        return 0;
    if (!text)
        return -1;
    Converter converter(codePage);
    if (!converter.handle)
        return -1;
    icu::UnicodeString utf16 = fromWide(text, length < 0 ? -1 : length);
    UErrorCode error = U_ZERO_ERROR;
    // Counting and converting share this call. The result is the number of bytes needed, which may
    // exceed outLength.
    int32_t bytes = ucnv_fromUChars(converter.handle, (out && outLength > 0) ? out : nullptr,
                                    (out && outLength > 0) ? outLength : 0, utf16.getBuffer(),
                                    utf16.length(), &error);
    return countsAsSuccess(error) ? bytes : -1;
}

} // namespace ZipPlatform

wchar_t* UCharStringToWCharString(const UChar* utf16)
{
    if (!utf16 || !*utf16)
        return nullptr;
    icu::UnicodeString text(utf16);
    std::wstring wide = toWide(text);
    wchar_t* result = new wchar_t[wide.size() + 1];
    // The extra character copies the terminator as well.
    std::memcpy(result, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return result;
}

UChar* WCharStringToUCharString(const wchar_t* wide)
{
    if (!wide || !*wide)
        return nullptr;
    icu::UnicodeString text = fromWide(wide, -1);
    // Sized in UTF-16 units, since a character above U+FFFF takes two of them.
    UChar* result = new UChar[text.length() + 1];
    std::memcpy(result, text.getBuffer(), text.length() * sizeof(UChar));
    result[text.length()] = 0;
    return result;
}
