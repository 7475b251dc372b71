// CGallery's memory, string, identifier, conversion and version services:
// the primitives on which the gallery's records and their cache images rely.
#include "Gallery.h"

#include "ExclusiveFile.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryMemory.h"
#include "GalleryState.h"
#include "NormalizeUnicodeString.h"
#include "UTFUtils.h"
#include "utf8utils.h"

#include <tinyxml.h>
#include <uuid/uuid.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// The bytes EncodeFileURI copies unchanged. Colon and slash are among them, so folder separators
// survive; the percent sign is not, so text that is already encoded is encoded again and "%20"
// becomes "%2520".
const char ALLOWED[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_.!~*'():/";

struct XmlEntity {
    char character;
    const char* reference;
};
// Serves both directions of UTF8XML: writing looks up the character, reading looks up the
// reference.
const XmlEntity kXmlEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
};

const wchar_t kVersionSeparators[] = L".-/_,";

// Takes one wchar_t as one whole code point. It does not normalize, so callers that want
// normalized text do that first. Null gives an empty result.
std::string EncodeUTF8(const wchar_t* text)
{
    // Character by character: one that names no character (a surrogate,
    // or beyond U+10FFFF) is left out rather than costing the whole text.
    std::string out;
    for (const wchar_t* p = text; p && *p; ++p) {
        const UTF32 character = static_cast<UTF32>(*p);
        if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
            continue;
        // The converter moves both pointers, so the distance from bytes to the moved pointer is
        // the length written, at most four bytes.
        const UTF32* from = &character;
        UTF8 bytes[4];
        UTF8* to = bytes;
        if (ConvertUTF32toUTF8(&from, from + 1, &to, bytes + 4) == conversionOK)
            out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(to - bytes));
    }
    return out;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Decodes up to the first zero byte. A byte that starts no complete, valid
// sequence is dropped together with the continuation bytes after it.
CAtlString DecodeUTF8(const char* utf8)
{
    std::wstring out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*p) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++p;
            continue;
        }
        int extra = 0;
        uint32_t value = 0;
        uint32_t minimum = 0;
        // Stray continuation bytes and the leads C0, C1 and F5 upwards fall through the three
        // ranges, leave extra at 0 and so fail the validity test.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            value = lead & 0x1F;
            // The minimum rejects characters written with more bytes than they need: E0 80 AF
            // works out to 0x2F, which is below 0x800.
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            value = lead & 0x07;
            minimum = 0x10000;
        }
        int got = 0;
        // The terminating zero is not a continuation byte, so a sequence cut off by the end of the
        // text stops the loop there instead of reading past it.
        while (got < extra && IsContinuation(p[1 + got])) {
            value = (value << 6) | (p[1 + got] & 0x3F);
            ++got;
        }
        const bool valid = extra > 0 && got == extra && value >= minimum && value <= 0x10FFFF &&
                           !(value >= 0xD800 && value <= 0xDFFF);
        if (valid) {
            // For C3 A9 the lead gives 3, and 3 shifted by six bits joined with 0x29 gives 0xE9.
            out += static_cast<wchar_t>(value);
            p += 1 + extra;
            continue;
        }
        // In E2 82 41 the sequence breaks off after two bytes: E2 and 82 are dropped and decoding
        // resumes at 41, the letter A.
        ++p;
        while (IsContinuation(*p))
            ++p;
    }
    return CAtlString(out.c_str(), static_cast<int>(out.size()));
}

bool IsSeparator(wchar_t c, const wchar_t* separators)
{
    // wcschr also finds the terminator of the set, so without the test for zero the end of a text
    // would count as a separator.
    return c != 0 && std::wcschr(separators, c) != nullptr;
}

// Case-blind agreement of two runs over the shorter length.
bool EqualOverShorter(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength)
{
    // A run of length zero agrees with everything, which is why MatchStrings and MatchLanguages
    // deal with empty texts before calling this.
    const size_t n = std::min(aLength, bLength);
    for (size_t i = 0; i < n; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Points into the tag it was cut from and is not zero-terminated, so the tag must outlive it and
// the length must be used.
struct Subtag {
    const wchar_t* start;
    size_t length;
};

// Cuts at hyphens and underscores: "en-US" gives "en" and "US". The list has at least one entry,
// even for an empty tag, so MatchLanguages may read entry 0 unchecked. Adjacent separators give
// entries of length zero.
std::vector<Subtag> LanguageSubtags(const wchar_t* tag)
{
    std::vector<Subtag> subtags;
    const wchar_t* start = tag;
    for (const wchar_t* p = tag;; ++p) {
        if (*p == L'-' || *p == L'_' || *p == 0) {
            subtags.push_back({start, static_cast<size_t>(p - start)});
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return subtags;
}

// The leading decimal digits of a version part; 0 when there are none.
uint64_t LeadingNumber(const CAtlString& part)
{
    // "12b" gives 12. Capping after each digit keeps the next multiplication by ten well inside 64
    // bits, so a very long number ends at UINT32_MAX instead of wrapping round.
    uint64_t value = 0;
    for (int i = 0; i < part.GetLength() && part[i] >= L'0' && part[i] <= L'9'; ++i)
        value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(part[i] - L'0'), UINT32_MAX);
    return value;
}

// Goes down one level per name and takes the first child with that name. The names must be const
// char pointers ended by a null pointer, because nothing else stops the reading of arguments. With
// no names the element itself comes back; a null element gives null.
TiXmlElement* FollowChildElements(TiXmlElement* element, va_list names, bool create)
{
    while (element) {
        const char* name = va_arg(names, const char*);
        if (!name)
            break;
        TiXmlElement* child = element->FirstChildElement(name);
        if (!child && create) {
            // LinkEndChild hands the new element to the tree, which then owns it. Missing levels
            // are created one after another, so a path may be partly found and partly made.
            TiXmlNode* added = element->LinkEndChild(new TiXmlElement(name));
            child = added ? added->ToElement() : nullptr;
        }
        element = child;
    }
    return element;
}

} // namespace

// --- Memory and strings ----------------------------------------------------

HRESULT CGallery::AllocateMemory(uint32_t count, uint32_t size, void* p)
{
    // p is the address of the caller's pointer. A pointer that still refers to a block is refused,
    // since overwriting it would lose that block; null and EmptyString count as vacant.
    void** target = static_cast<void**>(p);
    if (!target || (*target && *target != EmptyString))
        return E_INVALIDARG;
    // The product is formed in 64 bits so that it cannot wrap to zero. An empty request succeeds
    // with S_FALSE and a null pointer.
    if (static_cast<uint64_t>(count) * size == 0) {
        *target = nullptr;
        return S_FALSE;
    }
    void* block = std::calloc(count, size);
    if (!block)
        return E_OUTOFMEMORY;
    *target = block;
    return S_OK;
}

void CGallery::FreeMemory(void* p)
{
    void** target = static_cast<void**>(p);
    if (!target)
        return;
    // Managed memory was not obtained from calloc one block at a time, so it must not reach free;
    // here just the pointer is cleared.
    if (!IsManagedMemory(*target))
        std::free(*target);
    *target = nullptr;
}

// Builds a new zeroed block instead of using realloc, since the old one may be managed memory and
// a grown tail must be zero. Going from 3 to 5 items of 8 bytes copies 24 bytes and leaves 16
// zero. If this allocation fails, the old block stays as it was.
HRESULT CGallery::ReallocateMemory(uint32_t oldCount, uint32_t newCount, uint32_t size, void* p)
{
    void** target = static_cast<void**>(p);
    if (!target)
        return E_INVALIDARG;
    const uint64_t newBytes = static_cast<uint64_t>(newCount) * size;
    const uint64_t oldBytes = static_cast<uint64_t>(oldCount) * size;
    if (newBytes == 0) {
        FreeMemory(p);
        return S_OK;
    }
    if (oldBytes == 0) {
        FreeMemory(p);
        return AllocateMemory(newCount, size, p);
    }
    void* block = std::calloc(newCount, size);
    if (!block)
        return E_OUTOFMEMORY;
    if (*target)
        std::memcpy(block, *target, static_cast<size_t>(std::min(oldBytes, newBytes)));
    FreeMemory(p);
    *target = block;
    return S_OK;
}

// Closes the gap in place and keeps the block's size. Removing index 1 of 4 items of 8 bytes moves
// 16 bytes from offset 16 to offset 8, then clears the last 8. Whatever the removed item owns must
// be released beforehand, because its bytes are simply overwritten.
HRESULT CGallery::RemoveListItem(uint32_t index, uint32_t* count, uint32_t size, void* p)
{
    void** target = static_cast<void**>(p);
    if (!target || !count)
        return E_INVALIDARG;
    if (index >= *count)
        return S_FALSE;
    if (*count == 1) {
        FreeMemory(p);
        *count = 0;
        return S_OK;
    }
    unsigned char* bytes = static_cast<unsigned char*>(*target);
    std::memmove(bytes + static_cast<size_t>(index) * size, bytes + static_cast<size_t>(index + 1) * size,
                 static_cast<size_t>(*count - index - 1) * size);
    --*count;
    std::memset(bytes + static_cast<size_t>(*count) * size, 0, size);
    return S_OK;
}

bool CGallery::IsManagedMemory(const void* block)
{
    return CGalleryMemory::IsManagedMemory(block);
}

HRESULT CGallery::AllocateString(const wchar_t* text, wchar_t** p)
{
    if (!p)
        return E_INVALIDARG;
    // The copy is made before the old text goes, so that a field can be set
    // from its own text.
    wchar_t* copy = EmptyString;
    if (text) {
        const size_t length = std::wcslen(text);
        // The length plus its terminator has to fit the 32-bit count of AllocateMemory. On this
        // and the next failure the caller's old text is untouched.
        if (length >= UINT32_MAX)
            return E_OUTOFMEMORY;
        copy = nullptr;
        const HRESULT made = AllocateMemory(static_cast<uint32_t>(length + 1), sizeof(wchar_t), &copy);
        if (FAILED(made))
            return made;
        // The terminator is not copied; it is the zero that calloc left in the last place.
        std::wmemcpy(copy, text, length);
    }
    if (*p && *p != EmptyString)
        FreeString(p);
    *p = copy;
    return S_OK;
}

// Leaves EmptyString behind rather than null, so the field can still be read as text afterwards.
void CGallery::FreeString(wchar_t** p)
{
    if (!p)
        return;
    FreeMemory(p);
    *p = EmptyString;
}

// --- Text ------------------------------------------------------------------

bool CGallery::IsEmptyString(const wchar_t* s)
{
    // A text that holds nothing but a byte order mark counts as empty too.
    return !s || !s[0] || (s[0] == 0xFEFF && !s[1]);
}

bool CGallery::CheckStringSanity(const wchar_t* s)
{
    if (!s)
        return false;
    (void)std::wcslen(s);
    return true;
}

const wchar_t* CGallery::FindFirstChar(const wchar_t* s, wchar_t c)
{
    // The result is not null: an absent character gives the position of the terminator, so callers
    // test what the pointer refers to.
    if (!s)
        return EmptyString;
    while (*s && *s != c)
        ++s;
    return s;
}

int32_t CGallery::GetHashFromString(const wchar_t* s)
{
    // Unsigned arithmetic makes the wrap-around well defined. "a" gives 5381 * 33 + 97 = 177670;
    // null and the empty text both give 5381. Case matters, unlike in MatchStrings.
    uint32_t hash = 5381;
    for (const wchar_t* p = s; p && *p; ++p)
        hash = hash * 33u + static_cast<uint32_t>(*p);
    return static_cast<int32_t>(hash);
}

// Compares over the shorter length, ignoring case, so "Photo" matches "photos". Two empty texts
// match, but an empty one does not match a filled one.
bool CGallery::MatchStrings(const wchar_t* a, const wchar_t* b)
{
    const bool aEmpty = IsEmptyString(a);
    const bool bEmpty = IsEmptyString(b);
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return EqualOverShorter(a, std::wcslen(a), b, std::wcslen(b));
}

// Empty texts sort behind filled ones. The rest is ordered by the current locale's collation of
// the lowered texts.
int CGallery::CompareStrings(const wchar_t* a, const wchar_t* b)
{
    const bool aEmpty = IsEmptyString(a);
    const bool bEmpty = IsEmptyString(b);
    if (aEmpty && bEmpty)
        return 0;
    if (aEmpty)
        return 1;
    if (bEmpty)
        return -1;
    std::wstring lowerA(a);
    std::wstring lowerB(b);
    for (wchar_t& c : lowerA)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    for (wchar_t& c : lowerB)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    const int collated = std::wcscoll(lowerA.c_str(), lowerB.c_str());
    // The original spelling breaks ties, so texts that differ just in case still have a fixed
    // order: "A" comes before "a".
    return collated != 0 ? collated : std::wcscmp(a, b);
}

// Grades the agreement from 0 for different languages to 3 for the best. "en" with "en-US" gives
// 2, "en-US" with "en-GB" gives 1, and "zh-Hant-TW" with "zh-TW" gives 3, because one later subtag
// in common is enough.
int CGallery::MatchLanguages(const wchar_t* a, const wchar_t* b)
{
    if (IsEmptyString(a) || IsEmptyString(b))
        return 0;
    // Two tags of one subtag each, the common case, need no lists: a title
    // is looked up by language for every object a large list sorts.
    if (!std::wcspbrk(a, L"-_") && !std::wcspbrk(b, L"-_"))
        return EqualOverShorter(a, std::wcslen(a), b, std::wcslen(b)) ? 3 : 0;
    const std::vector<Subtag> left = LanguageSubtags(a);
    const std::vector<Subtag> right = LanguageSubtags(b);
    if (!EqualOverShorter(left[0].start, left[0].length, right[0].start, right[0].length))
        return 0;
    const bool leftMore = left.size() > 1;
    const bool rightMore = right.size() > 1;
    if (!leftMore && !rightMore)
        return 3;
    if (leftMore != rightMore)
        return 2;
    for (size_t i = 1; i < left.size(); ++i) {
        for (size_t j = 1; j < right.size(); ++j) {
            if (EqualOverShorter(left[i].start, left[i].length, right[j].start, right[j].length))
                return 3;
        }
    }
    return 1;
}

// Runs of separators produce no empty parts, and null separators mean white space. A positive
// limit counts the single parts before the remainder: "a b c d " with limit 2 gives "a", "b" and
// "c d".
void CGallery::Split(const wchar_t* text, CAtlArray<CAtlString>& out, const wchar_t* separators, int limit)
{
    const wchar_t* set = separators ? separators : WhitespaceChars;
    const wchar_t* p = text ? text : L"";
    int taken = 0;
    while (*p) {
        if (IsSeparator(*p, set)) {
            ++p;
            continue;
        }
        if (limit > 0 && taken == limit) {
            const wchar_t* end = p + std::wcslen(p);
            while (end > p + 1 && IsSeparator(end[-1], set))
                --end;
            out.Add(CAtlString(p, static_cast<int>(end - p)));
            return;
        }
        const wchar_t* start = p;
        while (*p && !IsSeparator(*p, set))
            ++p;
        out.Add(CAtlString(start, static_cast<int>(p - start)));
        ++taken;
    }
}

CAtlString CGallery::Join(CAtlArray<CAtlString>& parts, const wchar_t* separator)
{
    CAtlString joined;
    for (size_t i = 0; i < parts.GetCount(); ++i) {
        if (i > 0 && separator)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

// Skips white space at the start; from the first other character on, the text is copied as it is.
// Text without such a character gives S_FALSE and EmptyString. The text may lie inside the old
// value of out, since AllocateString copies before it frees.
HRESULT CGallery::Trim(const wchar_t* text, wchar_t** out)
{
    if (!out)
        return E_INVALIDARG;
    const wchar_t* p = text ? text : L"";
    while (*p && std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    if (!*p) {
        FreeString(out);
        return S_FALSE;
    }
    return AllocateString(p, out);
}

CAtlString CGallery::Trim(const wchar_t* text)
{
    wchar_t* trimmed = EmptyString;
    const HRESULT result = Trim(text, &trimmed);
    CAtlString answer = SUCCEEDED(result) ? CAtlString(trimmed) : CAtlString();
    FreeString(&trimmed);
    return answer;
}

// Keeps ASCII letters, raised to capitals, and digits; a run of white space becomes one underscore
// and other characters vanish. A vanished character does not end the run, so "My - trip 2" gives
// "MY_TRIP_2". A title of nothing but vanishing characters gives an empty name.
CAtlString CGallery::GetFileNameFromTitle(const wchar_t* title)
{
    const wchar_t* source = IsEmptyString(title) ? UntitledForFilenames : title;
    const size_t limit = std::min<size_t>(std::wcslen(source), MaxTitleLengthForNewFile);
    std::wstring name;
    bool afterSpace = false;
    for (const wchar_t* p = source; *p && name.size() < limit; ++p) {
        const wchar_t c = *p;
        if (std::iswspace(static_cast<wint_t>(c))) {
            if (!afterSpace)
                name += L'_';
            afterSpace = true;
        } else if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) {
            name += c;
            afterSpace = false;
        } else if (c >= L'a' && c <= L'z') {
            name += static_cast<wchar_t>(c - L'a' + L'A');
            afterSpace = false;
        }
    }
    return CAtlString(name.c_str(), static_cast<int>(name.size()));
}

// --- Identifiers -----------------------------------------------------------

CAtlString CGallery::NewGuid()
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    // 36 characters of text and the terminator.
    char text[37];
    uuid_unparse_upper(uuid, text);
    return CAtlString(text);
}

CAtlString CGallery::NewIdentifier(const wchar_t* type)
{
    CAtlString identifier;
    identifier.Format(L"%s/uniqueid?type=%s&id=%s", g_wszIdentifierHost, IsEmptyString(type) ? L"unknown" : type,
                      NewGuid().GetString());
    return identifier;
}

CAtlString CGallery::NewIdentifier(const wchar_t* parent, const wchar_t* leaf)
{
    // An empty parent is replaced by a fresh identifier and an empty leaf by a new GUID, so two
    // calls without a leaf give different results under the same parent.
    const CAtlString parentText = IsEmptyString(parent) ? NewIdentifier(L"activity") : CAtlString(parent);
    const CAtlString leafText = IsEmptyString(leaf) ? NewGuid() : CAtlString(leaf);
    CAtlString identifier;
    identifier.Format(L"%s/%s", parentText.GetString(), leafText.GetString());
    return identifier;
}

// --- Conversions -----------------------------------------------------------

CAtlString CGallery::ConvertUTF8(const char* utf8)
{
    // Text is normalized in both directions, here after decoding and in the wide overload before
    // encoding, so a round trip need not return the same bytes.
    return NormalizeUnicodeString(DecodeUTF8(utf8));
}

CAtlString CGallery::ConvertUTF8(const CAtlStringA& utf8)
{
    return ConvertUTF8(utf8.GetString());
}

CAtlStringA CGallery::ConvertUTF8(const wchar_t* text)
{
    if (!text)
        return CAtlStringA();
    const std::string bytes = EncodeUTF8(NormalizeUnicodeString(CAtlString(text)));
    return CAtlStringA(bytes.c_str(), static_cast<int>(bytes.size()));
}

CAtlStringA CGallery::ConvertUTF8(const CAtlString& text)
{
    return ConvertUTF8(text.GetString());
}

CAtlStringA CGallery::UTF8XML(const wchar_t* text)
{
    if (IsEmptyString(text))
        return CAtlStringA();
    std::string escaped;
    // Escaping byte by byte works because the bytes of longer UTF-8 sequences are 0x80 or above
    // and cannot equal one of the five ASCII characters.
    for (char c : EncodeUTF8(text)) {
        const XmlEntity* entity = std::find_if(std::begin(kXmlEntities), std::end(kXmlEntities),
                                               [c](const XmlEntity& e) { return e.character == c; });
        if (entity != std::end(kXmlEntities))
            escaped += entity->reference;
        else
            escaped += c;
    }
    return CAtlStringA(escaped.c_str(), static_cast<int>(escaped.size()));
}

CAtlStringA CGallery::UTF8XML(const CAtlString& text)
{
    return UTF8XML(text.GetString());
}

CAtlString CGallery::UTF8XML(const char* utf8)
{
    if (!utf8 || !*utf8)
        return CAtlString();
    std::string plain;
    // One pass over the bytes, and the output is not scanned again: "&amp;lt;" becomes "&lt;", not
    // "<". References outside the table, numeric ones included, stay as written.
    for (const char* p = utf8; *p;) {
        const XmlEntity* entity = nullptr;
        if (*p == '&') {
            entity = std::find_if(std::begin(kXmlEntities), std::end(kXmlEntities), [p](const XmlEntity& e) {
                return std::strncmp(p, e.reference, std::strlen(e.reference)) == 0;
            });
        }
        if (entity && entity != std::end(kXmlEntities)) {
            plain += entity->character;
            p += std::strlen(entity->reference);
        } else {
            plain += *p++;
        }
    }
    return ConvertUTF8(plain.c_str());
}

CAtlString CGallery::EncodeFileURI(const wchar_t* path, const wchar_t* prefix, wchar_t space)
{
    const CAtlStringA utf8 = ConvertUTF8(path ? path : L"");
    CAtlString uri(prefix ? prefix : L"file://");
    for (int i = 0; i < utf8.GetLength(); ++i) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b == '\\') {
            uri += L'/';
        } else if (b == ' ') {
            if (space == L' ' || space == L'+')
                uri += space;
            else
                uri += L"%20";
        } else if (b != 0 && std::strchr(ALLOWED, b)) {
            uri += static_cast<wchar_t>(b);
        } else {
            uri.AppendFormat(L"%%%02X", b);
        }
    }
    return uri;
}

// --- Versions --------------------------------------------------------------

int CGallery::CompareProgramVersion(const wchar_t* current, const wchar_t* required)
{
    // The answer is -1 when current is older than required, 1 when newer and 0 otherwise. An empty
    // text on either side sets no condition and gives 0.
    if (IsEmptyString(current) || IsEmptyString(required))
        return 0;
    CAtlArray<CAtlString> currentParts;
    Split(current, currentParts, kVersionSeparators);

    CAtlString version(required);
    if (std::wcschr(required, L':') || std::wcschr(required, L';')) {
        CGalleryKeyedStringCollection* platforms = nullptr;
        if (FAILED(CGalleryKeyedStringCollection::CreateInstance(&platforms)))
            return 0;
        platforms->SplitAddUnique(required, L":;");
        // Read before the collection is deleted. A list of pairs that does not name unix sets no
        // condition here; if no pair was found, the whole text is used as the version.
        const bool anyPair = platforms->GetCount() > 0;
        const bool forUnix = platforms->Contains(L"unix");
        if (forUnix)
            version = platforms->GetString(L"unix");
        CGalleryKeyedStringCollection::DeleteInstance(&platforms);
        if (anyPair && !forUnix)
            return 0;
    }

    CAtlArray<CAtlString> requiredParts;
    Split(version, requiredParts, kVersionSeparators);
    for (size_t i = 0; i < requiredParts.GetCount(); ++i) {
        if (requiredParts[i] == L"*")
            continue;
        // A part that current lacks counts as older, even against a zero: "1.2" against "1.2.0"
        // gives -1. Surplus parts of current are ignored, so "1.2.5" meets "1.2".
        if (i >= currentParts.GetCount())
            return -1;
        if (currentParts[i] == L"*")
            continue;
        // Parts compare as numbers, not as text, so "1.10" is newer than "1.9".
        const uint64_t have = LeadingNumber(currentParts[i]);
        const uint64_t need = LeadingNumber(requiredParts[i]);
        if (have < need)
            return -1;
        if (have > need)
            return 1;
    }
    return 0;
}

CAtlString CGallery::GetExecutingProgramVersion()
{
    return CAtlString();
}

// --- TinyXML ---------------------------------------------------------------

TiXmlElement* CGallery::GetTiXmlChildElement(TiXmlElement* element, ...)
{
    // End the names with a null pointer of pointer type; a plain 0 may be narrower than what
    // FollowChildElements reads.
    va_list names;
    va_start(names, element);
    TiXmlElement* found = FollowChildElements(element, names, false);
    va_end(names);
    return found;
}

// Takes the same null-ended names as GetTiXmlChildElement but adds the levels that are missing, so
// a mere lookup through it can change the document.
TiXmlElement* CGallery::GetTiXmlChildElementCreate(TiXmlElement* element, ...)
{
    va_list names;
    va_start(names, element);
    TiXmlElement* found = FollowChildElements(element, names, true);
    va_end(names);
    return found;
}

// --- Platform points -------------------------------------------------------

CAtlString CGallery::StandardizePath(const COrvelFilePath& path, bool)
{
    return path.GetFilePathString();
}

CAtlString CGallery::StandardizePath(const COrvelDirectoryPath& path, bool)
{
    return path.GetDirectoryPathString();
}

int CGallery::CreateUniqueFile(const COrvelDirectoryPath& folder, const char* prefix, const char* extension,
                               COrvelFilePath& made)
{
    return CreateExclusiveFile(folder, prefix, extension, made);
}

HRESULT CGallery::ConvertFile(const COrvelFilePath&, const COrvelFilePath&)
{
    return E_NOTIMPL;
}
