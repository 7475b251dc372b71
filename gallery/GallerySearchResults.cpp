// The gallery's search: canonical words, approximate comparison, the walk
// over the folders and the worker that runs it.
#include "GallerySearchResults.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMemory.h"
#include "GalleryMetadata.h"
#include "GallerySearchIndex.h"

#include <algorithm>
#include <memory>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cwchar>
#include <iterator>
#include <new>
#include <vector>

namespace {

// A search word equal to a kind word is also met by an item whose format
// holds the pattern.
struct KindWord {
    const wchar_t* word;
    const wchar_t* pattern;
};

const KindWord kKindWords[] = {
    {L"flash", L"application/x-shockwave-flash"},
    {L"sound", L"x-folioset-sound-effect=yes"},
    {L"video", L"flv-application/octet-stream"},
    {L"lesson", L"x-folioset-lesson-activity=yes"},
    {L"activities", L"x-folioset-lesson-activity=yes"},
    {L"activity", L"x-folioset-lesson-activity=yes"},
    {L"lessonactivity", L"x-folioset-lesson-activity=yes"},
    {L"lessonactivities", L"x-folioset-lesson-activity=yes"},
    {L"3d", L"model/xml+collada"},
};

const int kNoKind = -1;
const int32_t kMaxNormalizedLength = 3200;

// The token in compatibility decomposition, at most 3200 characters of it.
std::u32string Decompose(const std::u32string& token)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    icu::UnicodeString source =
        icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(token.data()), static_cast<int32_t>(token.size()));
    icu::UnicodeString normalized;
    if (U_SUCCESS(status))
        normalized = nfkd->normalize(source, status);
    if (U_FAILURE(status))
        normalized = source;
    std::u32string out;
    for (int32_t i = 0; i < normalized.length() && static_cast<int32_t>(out.size()) < kMaxNormalizedLength;) {
        const UChar32 c = normalized.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        i += U16_LENGTH(c);
    }
    return out;
}

std::u32string Canonical(const std::u32string& normalized)
{
    std::u32string out;
    for (char32_t c : normalized) {
        const UChar32 code = static_cast<UChar32>(c);
        if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC)) {
            out.push_back(static_cast<char32_t>(u_tolower(code)));
        } else if (u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC)) {
            out.push_back(c);
        } else {
            const double value = u_getNumericValue(code);
            if (value == U_NO_NUMERIC_VALUE)
                continue;
            double digit = std::trunc(value);
            digit = digit < 0 ? 0 : (digit > 9 ? 9 : digit);
            out.push_back(static_cast<char32_t>(U'0' + static_cast<int>(digit)));
        }
    }
    return out;
}

// The Unicode white space; the ASCII part without a property lookup.
bool IsWhiteSpace(wchar_t c)
{
    if (c < 0x80)
        return c == L' ' || (c >= L'\t' && c <= L'\r');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

UChar32 Lower(wchar_t c)
{
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
    return u_tolower(static_cast<UChar32>(c));
}

// The canonical words of one or more texts, their characters back to back
// with where each begins and how long it is. A search keeps one to make
// words in and refills it, so that making them allocates next to nothing.
struct WordList {
    struct Span {
        uint32_t offset;
        uint32_t length;
    };
    std::vector<wchar_t> storage; // only grows; the words fill its first `used`
    size_t used = 0;
    std::vector<Span> words;

    void Clear()
    {
        used = 0;
        words.clear();
    }
    size_t Count() const { return words.size(); }
    const wchar_t* Data(size_t i) const { return storage.data() + words[i].offset; }
    int Length(size_t i) const { return static_cast<int>(words[i].length); }
    // Room for n more characters after the used ones.
    wchar_t* Room(size_t n)
    {
        if (storage.size() < used + n)
            storage.resize(std::max(used + n, storage.size() * 2));
        return storage.data() + used;
    }
    // The characters from offset up to the used ones are one word.
    void Close(size_t offset)
    {
        Span& span = words.emplace_back();
        span.offset = static_cast<uint32_t>(offset);
        span.length = static_cast<uint32_t>(used - offset);
    }
};

// What each ASCII character becomes in a word: letters in lower case,
// digits themselves, white space ends the token (-1), anything else is
// dropped (0).
struct AsciiTable {
    wchar_t map[0x80];
    AsciiTable()
    {
        for (int c = 0; c < 0x80; ++c) {
            if (c == ' ' || (c >= '\t' && c <= '\r'))
                map[c] = -1;
            else if (c >= 'A' && c <= 'Z')
                map[c] = static_cast<wchar_t>(c - 'A' + 'a');
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                map[c] = static_cast<wchar_t>(c);
            else
                map[c] = 0;
        }
    }
};
const AsciiTable kAscii;

bool IsAscii(wchar_t c) { return static_cast<char32_t>(c) < 0x80; }

void AddUnicodeWord(const wchar_t* token, size_t length, WordList& out)
{
    std::u32string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i)
        text.push_back(static_cast<char32_t>(token[i]));
    const std::u32string normalized = Decompose(text);
    const std::u32string canonical = Canonical(normalized);
    const std::u32string& word = canonical.empty() ? normalized : canonical;
    const size_t offset = out.used;
    wchar_t* to = out.Room(word.size());
    for (char32_t c : word)
        *to++ = static_cast<wchar_t>(c);
    out.used += word.size();
    out.Close(offset);
}

void AddCanonicalWords(const wchar_t* text, WordList& out)
{
    if (!text)
        return;
    const wchar_t* p = text;
    for (;;) {
        while (*p && IsWhiteSpace(*p))
            ++p;
        if (!*p)
            return;
        // Plain ASCII, the common case, is mapped as it is read: it
        // decomposes to itself, and the Unicode lookups cost most of a
        // search over a large collection.
        const wchar_t* token = p;
        const size_t offset = out.used;
        size_t kept = 0;
        for (; IsAscii(*p) && *p; ++p) {
            const wchar_t c = kAscii.map[*p];
            if (c < 0)
                break;
            if (static_cast<size_t>(p - token) >= static_cast<size_t>(kMaxNormalizedLength))
                continue;
            if (c) {
                *out.Room(1) = c;
                ++out.used;
                ++kept;
            }
        }
        if (*p && !IsAscii(*p) && !IsWhiteSpace(*p)) {
            while (*p && !IsWhiteSpace(*p))
                ++p;
            out.used = offset;
            AddUnicodeWord(token, static_cast<size_t>(p - token), out);
            continue;
        }
        if (!kept) {
            // Punctuation alone stays as it is.
            const size_t length = std::min(static_cast<size_t>(p - token), static_cast<size_t>(kMaxNormalizedLength));
            std::copy(token, token + length, out.Room(length));
            out.used += length;
        }
        out.Close(offset);
    }
}

bool SameIgnoringCase(const wchar_t* x, int xLength, const wchar_t* y, int yLength)
{
    if (xLength != yLength)
        return false;
    for (int i = 0; i < xLength; ++i)
        if (x[i] != y[i] && Lower(x[i]) != Lower(y[i]))
            return false;
    return true;
}

bool Approximate(const wchar_t* tc, int m, const wchar_t* wc, int n)
{
    // An empty word compares by its terminating zero.
    if (Lower(m > 0 ? tc[0] : 0) != Lower(n > 0 ? wc[0] : 0))
        return false;
    int edits = 0;
    int i = 0;
    int k = 0;
    while (i < m) {
        const wchar_t x = tc[i];
        const wchar_t x1 = i + 1 < m ? tc[i + 1] : 0;
        const wchar_t y = k < n ? wc[k] : 0;
        const wchar_t y1 = k + 1 < n ? wc[k + 1] : 0;
        if (x == y) {
            ++i;
            ++k;
        } else if (y1 == x && y == x1) {
            ++edits;
            i += 2;
            k += 2;
        } else if (y1 == x) {
            ++edits;
            ++k;
        } else if (y == x1) {
            ++edits;
            ++i;
        } else if (y1 == x1) {
            ++edits;
            ++i;
            ++k;
        } else {
            return false;
        }
        if (k > n)
            k = n;
    }
    return edits <= (m > 5 ? 1 : 0);
}

// How one title or keyword string meets a search word: an equal word makes
// it exact; else a word that matches approximately makes it a near miss.
enum class StringMatch { None, NearMiss, Exact };

struct SearchWord {
    const wchar_t* chars;
    int length;
    UChar32 first; // lower case; a word whose first letter differs never matches
};

StringMatch MatchString(const SearchWord& word, const wchar_t* chars, const WordList::Span* begin,
                        const WordList::Span* end)
{
    bool approximate = false;
    for (const WordList::Span* span = begin; span != end; ++span) {
        const wchar_t* candidate = chars + span->offset;
        const int length = static_cast<int>(span->length);
        if (Lower(length > 0 ? candidate[0] : 0) != word.first)
            continue;
        if (SameIgnoringCase(word.chars, word.length, candidate, length))
            return StringMatch::Exact;
        if (!approximate)
            approximate = Approximate(word.chars, word.length, candidate, length);
    }
    return approximate ? StringMatch::NearMiss : StringMatch::None;
}

// The canonical words of every text of a title or keyword collection, in
// the order of the texts; kept with the collection until its texts change,
// so that repeated searches do not make them again. One block holds it all
// (for each text the index past its last word, the words, their
// characters), which keeps a walk over many items to few memory reads.
class CollectionWords final : public CGalleryStringPairs::Derived
{
public:
    static std::unique_ptr<CollectionWords> Make(const std::vector<uint32_t>& ends, const WordList& words)
    {
        const size_t textCount = ends.size();
        const size_t wordCount = words.words.size();
        const size_t bytes = sizeof(CollectionWords) + textCount * sizeof(uint32_t) +
                             wordCount * sizeof(WordList::Span) + words.used * sizeof(wchar_t);
        void* block = ::operator new(bytes);
        std::unique_ptr<CollectionWords> made(new (block) CollectionWords(textCount, wordCount));
        std::copy(ends.begin(), ends.end(), made->Ends());
        std::copy(words.words.begin(), words.words.end(), made->Words());
        std::copy(words.storage.data(), words.storage.data() + words.used, made->Chars());
        for (const WordList::Span& span : words.words)
            made->m_firstLetters |= LetterBit(Lower(span.length > 0 ? words.storage[span.offset] : 0));
        return made;
    }
    static void operator delete(void* block) { ::operator delete(block); }

    size_t TextCount() const { return m_textCount; }
    void AppendWords(std::vector<CGallerySearchIndex::Word>& out) const
    {
        const WordList::Span* spans = Words();
        for (uint32_t i = 0; i < m_wordCount; ++i)
            out.push_back({Chars() + spans[i].offset, static_cast<int>(spans[i].length)});
    }
    // Whether some word of the texts may match the search word: a word whose
    // first letter differs never does.
    bool MayMatch(const SearchWord& word) const { return (m_firstLetters & LetterBit(word.first)) != 0; }
    StringMatch Match(const SearchWord& word, size_t text) const
    {
        const uint32_t* ends = Ends();
        const WordList::Span* spans = Words();
        return MatchString(word, Chars(), spans + (text ? ends[text - 1] : 0), spans + ends[text]);
    }

private:
    CollectionWords(size_t textCount, size_t wordCount)
        : m_textCount(static_cast<uint32_t>(textCount)), m_wordCount(static_cast<uint32_t>(wordCount))
    {
    }
    uint32_t* Ends() const { return reinterpret_cast<uint32_t*>(const_cast<CollectionWords*>(this) + 1); }
    WordList::Span* Words() const { return reinterpret_cast<WordList::Span*>(Ends() + m_textCount); }
    wchar_t* Chars() const { return reinterpret_cast<wchar_t*>(Words() + m_wordCount); }

    // A bit for each first letter (lower case) of the words, by LetterBit.
    static uint64_t LetterBit(UChar32 letter) { return uint64_t(1) << (static_cast<uint32_t>(letter) & 63); }

    uint32_t m_textCount;
    uint32_t m_wordCount;
    uint64_t m_firstLetters = 0;
};

// The key the search keeps its words under.
const char kCollectionWordsKey = 0;

// The canonical words of a folder's title in one language, kept with its
// title collection until its texts change: a search reads every folder's
// title, and the same ones again at each search.
class TitleWords final : public CGalleryStringPairs::Derived
{
public:
    CAtlString language;
    bool empty = true; // the title in that language is empty
    WordList words;
};

const char kTitleWordsKey = 0;

// The words of the collection's texts; null when it has none.
const CollectionWords* WordsOfCollection(const CGalleryLanguageStringCollection& collection, WordList& scratch,
                                         std::vector<uint32_t>& ends)
{
    if (const CGalleryStringPairs::Derived* kept = collection.GetDerived(&kCollectionWordsKey))
        return static_cast<const CollectionWords*>(kept);
    CGalleryLanguageStringEnumerator strings = collection.GetEnumerator();
    if (!strings.MoveNext())
        return nullptr;
    scratch.Clear();
    ends.clear();
    do {
        AddCanonicalWords(strings.GetCurrentString(), scratch);
        ends.push_back(static_cast<uint32_t>(scratch.words.size()));
    } while (strings.MoveNext());
    std::unique_ptr<CollectionWords> made = CollectionWords::Make(ends, scratch);
    const CollectionWords* words = made.get();
    collection.SetDerived(&kCollectionWordsKey, std::move(made));
    return words;
}

// Asks for the memory of the items ahead of the one being tested, a step
// of the chain from an item to its words at each distance, so that the
// walk waits for several items' memory at once rather than for each of
// its reads in turn: over a large folder the walk spends most of its time
// waiting for those reads. Each step reads only what an earlier step asked
// for; a prefetch changes nothing, whatever the address. The compiler
// drops the calls of a function that only prefetches (it has no effect on
// the program), so these are inlined where they are called.
const uint32_t kFileAhead = 16;
const uint32_t kMetadataAhead = 12;
const uint32_t kCollectionsAhead = 8;
const uint32_t kWordsAhead = 4;

__attribute__((always_inline)) inline void PrefetchCollectionWords(const CGalleryLanguageStringCollection* collection)
{
    if (!collection)
        return;
    if (const CGalleryStringPairs::Derived* words = collection->GetDerived(&kCollectionWordsKey)) {
        __builtin_prefetch(words);
        __builtin_prefetch(reinterpret_cast<const char*>(words) + 64);
    }
}

__attribute__((always_inline)) inline void PrefetchAhead(const CGalleryFileCollection& files, uint32_t f)
{
    if (const CGalleryFile* file = files.GetAt(f + kFileAhead))
        __builtin_prefetch(file);
    if (const CGalleryFile* file = files.GetAt(f + kMetadataAhead))
        __builtin_prefetch(file->GetMetadata());
    if (const CGalleryFile* file = files.GetAt(f + kCollectionsAhead)) {
        if (const CGalleryMetadata* metadata = file->GetMetadata()) {
            __builtin_prefetch(metadata->GetTitle());
            __builtin_prefetch(metadata->GetKeywords());
        }
    }
    if (const CGalleryFile* file = files.GetAt(f + kWordsAhead)) {
        if (const CGalleryMetadata* metadata = file->GetMetadata()) {
            PrefetchCollectionWords(metadata->GetTitle());
            PrefetchCollectionWords(metadata->GetKeywords());
        }
    }
}

// Whether a word of an item's title or keywords meets the search word, by
// either of the ways a string can: equal or approximately.
bool WordPasses(const SearchWord& word, const wchar_t* chars, int length)
{
    if (Lower(length > 0 ? chars[0] : 0) != word.first)
        return false;
    return SameIgnoringCase(word.chars, word.length, chars, length) || Approximate(word.chars, word.length, chars, length);
}

bool IsEqual(const SearchWord& word, const wchar_t* chars, int length)
{
    return SameIgnoringCase(word.chars, word.length, chars, length);
}

// The items of the first ascending list not in the second.
std::vector<uint32_t> Without(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    std::vector<uint32_t> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Whether an item that passes every search word is an exact find, from the
// items holding an equal word (equalIn) and those holding a passing word
// that is not equal (nearIn) for each search word. A search word meets a
// string exactly when the first of the item's strings holding a passing
// word also holds an equal one: so an item with only equal passing words
// for some search word is exact, an item with no equal word for any is
// not, and only an item with both kinds for a search word, and none of
// the first sort, needs its strings read in order. The cursors follow
// the items, which come in ascending order.
enum class Exactness { Exact, Near, Unknown };

bool Holds(const std::vector<uint32_t>& items, size_t& at, uint32_t item)
{
    while (at < items.size() && items[at] < item)
        ++at;
    return at < items.size() && items[at] == item;
}

Exactness KnownExactness(uint32_t item, const std::vector<std::vector<uint32_t>>& equalIn,
                         const std::vector<std::vector<uint32_t>>& nearIn, std::vector<size_t>& equalAt,
                         std::vector<size_t>& nearAt)
{
    Exactness known = Exactness::Near;
    for (size_t w = 0; w < equalIn.size(); ++w) {
        const bool equal = Holds(equalIn[w], equalAt[w], item);
        const bool near = Holds(nearIn[w], nearAt[w], item);
        if (equal && !near)
            known = Exactness::Exact;
        else if (equal && known == Exactness::Near)
            known = Exactness::Unknown;
    }
    return known;
}

// Adds to a collection made room in beforehand for at most `most` more, and
// leaves it at what was added when it goes: the finds of a search are
// added with one allocation, not with the collection's many small steps.
class Filling
{
public:
    Filling(CAtlArray<CGalleryObject*>& array, size_t most) : m_array(array), m_used(array.GetCount())
    {
        m_sized = array.SetCount(m_used + most);
    }
    ~Filling()
    {
        if (m_sized)
            m_array.SetCount(m_used);
    }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;
    void Add(CGalleryObject* object)
    {
        if (m_sized)
            m_array[m_used++] = object;
        else
            m_array.Add(object);
    }

private:
    CAtlArray<CGalleryObject*>& m_array;
    size_t m_used;
    bool m_sized;
};

// The items in both ascending lists.
std::vector<uint32_t> Both(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    std::vector<uint32_t> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// An object found through the index, with its place in the index's order
// and the number of its identifier.
struct Placed {
    uint32_t place;
    uint32_t identity;
    CGalleryObject* object;
};

// CGalleryObject::SortRemoveDuplicates of the objects from their places:
// the same list, without comparing titles again for every search.
void AppendInOrder(std::vector<Placed>& placed, CAtlArray<CGalleryObject*>& list)
{
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
    Filling filling(list, placed.size());
    for (size_t i = 0; i < placed.size(); ++i)
        if (i == 0 || placed[i].identity != placed[i - 1].identity)
            filling.Add(placed[i].object);
}

// Asks for the memory the test of each item the index gives will read, one
// step of the chain from an item to its words for all of them before the
// next step: the items lie anywhere in memory, and the reads of one step
// do not wait for each other. A prefetch changes nothing.
void PrefetchCandidates(const std::vector<CGalleryFile*>& files, const std::vector<uint32_t>& candidates)
{
    for (uint32_t c : candidates)
        __builtin_prefetch(files[c]);
    for (uint32_t c : candidates)
        __builtin_prefetch(files[c]->GetMetadata());
    for (uint32_t c : candidates) {
        if (const CGalleryMetadata* metadata = files[c]->GetMetadata()) {
            __builtin_prefetch(metadata->GetTitle());
            __builtin_prefetch(metadata->GetKeywords());
        }
    }
    for (uint32_t c : candidates) {
        if (const CGalleryMetadata* metadata = files[c]->GetMetadata()) {
            PrefetchCollectionWords(metadata->GetTitle());
            PrefetchCollectionWords(metadata->GetKeywords());
        }
    }
}

// The folder's own title: any word matching approximately.
bool MatchesApproximately(const SearchWord& word, const WordList& words)
{
    for (size_t i = 0; i < words.Count(); ++i)
        if (Approximate(word.chars, word.length, words.Data(i), words.Length(i)))
            return true;
    return false;
}

} // namespace

// One search: its words, their kinds and the found flag of each word in the
// folder being searched, where the results go, and room for making words.
struct CGallerySearchResults::SearchState {
    CAtlArray<CAtlString> words;
    std::vector<SearchWord> searchWords;
    std::vector<int> kinds;
    std::vector<bool> found;
    CAtlArray<CGalleryObject*>* exactFiles = nullptr;
    CAtlArray<CGalleryObject*>* nearFiles = nullptr;
    CAtlArray<CGalleryObject*>* activities = nullptr;

    WordList scratch;
    std::vector<uint32_t> ends;
    WordList folderTitle;
    CAtlString language; // the current one, read once a search
};

HRESULT CGallerySearchResults::CreateInstance(CGallerySearchResults** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGallerySearchResults* results = new (std::nothrow) CGallerySearchResults;
    if (!results)
        return E_OUTOFMEMORY;
    *out = results;
    return S_OK;
}

void CGallerySearchResults::DeleteInstance(CGallerySearchResults** results)
{
    if (!results || !*results)
        return;
    CGalleryMetadata* metadata = (*results)->GetMetadata();
    CGalleryMetadata::DeleteInstance(&metadata);
    (*results)->SetMetadata(nullptr);
    if (!CGalleryMemory::IsManagedMemory(*results))
        delete *results;
    *results = nullptr;
}

CGallerySearchResults::~CGallerySearchResults()
{
    // The search uses this object's lists: it must be over before they go.
    Cancel();
    Join();
}

HRESULT CGallerySearchResults::SetSearchText(const wchar_t* text, bool synchronous)
{
    if (!m_finished)
        return E_FAIL;
    m_finished = false;
    ClearCancel();
    m_strSearchText = text ? text : L"";
    m_list.RemoveAll();
    m_suggestions.RemoveAll();
    if (CGallery::IsEmptyString(text)) {
        m_finished = true;
        return E_FAIL;
    }
    const HRESULT started = Start(synchronous);
    // A worker that could not start (an observer of the last search may ask
    // again before that worker has left) must not leave the results busy
    // for ever.
    if (FAILED(started))
        m_finished = true;
    return started;
}

void CGallerySearchResults::SetTopLevelActivitiesToSearch(const CAtlArray<CGalleryActivity*>& activities)
{
    m_topLevelActivities.Copy(activities);
}

void CGallerySearchResults::QuoteSuggestion(CAtlString& suggestion)
{
    if (suggestion.FindOneOf(CGallery::WhitespaceChars) < 0)
        return;
    suggestion = L"\"" + suggestion + L"\"";
}

void CGallerySearchResults::GetCanonicalWords(const wchar_t* text, CAtlArray<CAtlString>& words)
{
    WordList list;
    AddCanonicalWords(text, list);
    for (size_t i = 0; i < list.Count(); ++i)
        words.Add(CAtlString(list.Data(i), list.Length(i)));
}

bool CGallerySearchResults::ApproximateMatch(const CAtlString& t, const CAtlString& w)
{
    return Approximate(t.GetString(), t.GetLength(), w.GetString(), w.GetLength());
}

bool CGallerySearchResults::MatchText(const CAtlString& word, const wchar_t* text, eGalleryMatchType type)
{
    CAtlArray<CAtlString> words;
    GetCanonicalWords(text, words);
    return MatchWords(word, words, type);
}

bool CGallerySearchResults::MatchWords(const CAtlString& word, const CAtlArray<CAtlString>& words,
                                       eGalleryMatchType type)
{
    for (size_t i = 0; i < words.GetCount(); ++i) {
        const CAtlString& candidate = words[i];
        const bool same =
            SameIgnoringCase(word.GetString(), word.GetLength(), candidate.GetString(), candidate.GetLength());
        switch (type) {
        case GMT_Exact:
            if (same)
                return true;
            break;
        case GMT_NearMiss:
            if (same)
                return false;
            if (ApproximateMatch(word, candidate))
                return true;
            break;
        case GMT_Approximate:
            if (ApproximateMatch(word, candidate))
                return true;
            break;
        }
    }
    return false;
}

HRESULT CGallerySearchResults::Search(const wchar_t* text, CAtlArray<CGalleryObject*>* exactFiles,
                                      CAtlArray<CGalleryObject*>* nearFiles, CAtlArray<CGalleryObject*>* activities,
                                      CAtlArray<CAtlString>* suggestions)
{
    (void)suggestions; // no spelling suggestions are made
    if (!exactFiles || !nearFiles || !activities)
        return E_INVALIDARG;
    m_index.reset();
    m_positions = Positions();
    SearchState state;
    GetCanonicalWords(text, state.words);
    if (state.words.IsEmpty())
        return S_FALSE;
    for (size_t i = 0; i < state.words.GetCount(); ++i) {
        const CAtlString& word = state.words[i];
        int kind = kNoKind;
        for (int row = 0; row < static_cast<int>(sizeof(kKindWords) / sizeof(kKindWords[0])); ++row)
            if (word == kKindWords[row].word)
                kind = row;
        state.kinds.push_back(kind);
        state.searchWords.push_back(
            {word.GetString(), word.GetLength(), Lower(word.GetLength() > 0 ? word.GetString()[0] : 0)});
    }
    state.found.assign(state.words.GetCount(), false);
    state.language = CGallery::GetCurrentLanguage();
    state.exactFiles = exactFiles;
    state.nearFiles = nearFiles;
    state.activities = activities;

    CAtlArray<CGalleryActivity*> folders;
    if (!m_topLevelActivities.IsEmpty())
        folders.Copy(m_topLevelActivities);
    else
        CGallery::GetTopLevelActivities(folders);
    if (SearchIndexed(folders, state))
        return S_OK;
    for (size_t i = 0; i < folders.GetCount() && !IsCancelled(); ++i)
        if (FAILED(SearchHelper(folders[i], state)))
            break;
    return S_OK;
}

void CGallerySearchResults::KeptWordsOfFile(const CGalleryFile& file, SearchState& state,
                                            std::vector<CGallerySearchIndex::Word>& out)
{
    const CGalleryMetadata* metadata = file.GetMetadata();
    if (!metadata)
        return;
    for (const CGalleryLanguageStringCollection* strings : {metadata->GetTitle(), metadata->GetKeywords()})
        if (const CollectionWords* words = strings ? WordsOfCollection(*strings, state.scratch, state.ends) : nullptr)
            words->AppendWords(out);
}

// The same search as the walk's, over the items the index gives for the
// words, in the same order: an item can pass only if each word meets a
// word of its titles or keywords (or, for a kind word, its format), and the
// walk's own test decides for those. A folder's found flags come from the
// index. False when there is no index (the first search since a change, or
// memory ran out): then the search walks.
bool CGallerySearchResults::SearchIndexed(const CAtlArray<CGalleryActivity*>& roots, SearchState& state)
{
    if (IsCancelled())
        return true;
    const std::shared_ptr<const CGallerySearchIndex> index = CGallerySearchIndex::Get(
        roots, [&](const CGalleryFile& file, std::vector<CGallerySearchIndex::Word>& out) {
            KeptWordsOfFile(file, state, out);
        });
    if (!index)
        return false;
    m_index = index;
    const std::vector<CGalleryFile*>& files = index->Files();
    const size_t count = state.searchWords.size();
    // For each word the items it is found in by title or keyword (an item
    // met by its format leaves the word's flag as it is); the items that
    // may pass every word.
    std::vector<std::vector<uint32_t>> foundIn(count);
    // Of those, the items holding a word equal to the search word, and the
    // items holding one that passes without being equal.
    std::vector<std::vector<uint32_t>> equalIn(count), nearIn(count);
    std::vector<uint32_t> candidates;
    for (size_t w = 0; w < count; ++w) {
        const SearchWord& word = state.searchWords[w];
        index->FilesWith(static_cast<uint32_t>(word.first),
                         [&](const wchar_t* chars, int length) { return IsEqual(word, chars, length); }, equalIn[w]);
        index->FilesWith(
            static_cast<uint32_t>(word.first),
            [&](const wchar_t* chars, int length) { return WordPasses(word, chars, length) && !IsEqual(word, chars, length); },
            nearIn[w]);
        std::set_union(equalIn[w].begin(), equalIn[w].end(), nearIn[w].begin(), nearIn[w].end(),
                       std::back_inserter(foundIn[w]));
        std::vector<uint32_t> passing;
        if (state.kinds[w] == kNoKind) {
            passing = foundIn[w];
        } else {
            std::vector<uint32_t> byFormat;
            for (uint32_t i = 0; i < files.size(); ++i) {
                const CGalleryMetadata* metadata = files[i]->GetMetadata();
                const wchar_t* format = metadata ? metadata->GetFormat() : nullptr;
                if (format && std::wcsstr(format, kKindWords[state.kinds[w]].pattern))
                    byFormat.push_back(i);
            }
            std::set_union(foundIn[w].begin(), foundIn[w].end(), byFormat.begin(), byFormat.end(),
                           std::back_inserter(passing));
            foundIn[w] = Without(foundIn[w], byFormat);
            // An item its format meets is not tested on its words for this
            // one, so an equal word of it makes nothing exact.
            equalIn[w] = Without(equalIn[w], byFormat);
        }
        candidates = w == 0 ? std::move(passing) : Both(candidates, passing);
    }
    PrefetchCandidates(files, candidates);
    Filling exactFiles(*state.exactFiles, candidates.size());
    Filling nearFiles(*state.nearFiles, candidates.size());
    m_positions.exact.reserve(candidates.size());
    m_positions.nearFiles.reserve(candidates.size());
    size_t next = 0;
    std::vector<size_t> cursors(count, 0);
    std::vector<size_t> equalAt(count, 0), nearAt(count, 0);
    const std::vector<CGallerySearchIndex::Folder>& folders = index->Folders();
    for (uint32_t f = 0; f < folders.size(); ++f) {
        const CGallerySearchIndex::Folder& folder = folders[f];
        if (IsCancelled())
            return true;
        state.found.assign(count, false);
        for (; next < candidates.size() && candidates[next] < folder.end; ++next) {
            if (IsCancelled())
                return true;
            CGalleryFile* file = files[candidates[next]];
            bool exact = false;
            const Exactness known = KnownExactness(candidates[next], equalIn, nearIn, equalAt, nearAt);
            if (known == Exactness::Unknown) {
                if (!ItemPasses(file, state, exact))
                    continue;
            } else {
                exact = known == Exactness::Exact;
            }
            (exact ? exactFiles : nearFiles).Add(file);
            (exact ? m_positions.exact : m_positions.nearFiles).push_back(candidates[next]);
        }
        for (size_t w = 0; w < count; ++w) {
            const std::vector<uint32_t>& in = foundIn[w];
            size_t& at = cursors[w];
            while (at < in.size() && in[at] < folder.begin)
                ++at;
            if (at < in.size() && in[at] < folder.end)
                state.found[w] = true;
        }
        if (FinishFolder(folder.activity, state))
            m_positions.folders.push_back(f);
    }
    return true;
}

bool CGallerySearchResults::ItemPasses(CGalleryFile* file, SearchState& state, bool& exact)
{
    exact = false;
    CGalleryMetadata* metadata = file->GetMetadata();
    const wchar_t* format = metadata ? metadata->GetFormat() : nullptr;
    bool passes = true;
    // The words of the titles and the keywords, found when first needed.
    const CollectionWords* lists[2] = {nullptr, nullptr};
    bool listed = false;
    // Every word is tried even after one failed: the folder's found flags
    // count words met by any of its items.
    for (size_t w = 0; w < state.searchWords.size(); ++w) {
        if (IsCancelled())
            return false;
        const int kind = state.kinds[w];
        if (kind != kNoKind && format && std::wcsstr(format, kKindWords[kind].pattern))
            continue;
        if (!listed) {
            const CGalleryLanguageStringCollection* titles = metadata ? metadata->GetTitle() : nullptr;
            const CGalleryLanguageStringCollection* keywords = metadata ? metadata->GetKeywords() : nullptr;
            lists[0] = titles ? WordsOfCollection(*titles, state.scratch, state.ends) : nullptr;
            lists[1] = keywords ? WordsOfCollection(*keywords, state.scratch, state.ends) : nullptr;
            listed = true;
        }
        bool passed = false;
        for (int list = 0; list < 2 && !passed; ++list) {
            if (lists[list] && !lists[list]->MayMatch(state.searchWords[w]))
                continue;
            for (size_t s = 0; lists[list] && !passed && s < lists[list]->TextCount(); ++s) {
                if (IsCancelled())
                    return false;
                const StringMatch match = lists[list]->Match(state.searchWords[w], s);
                if (match == StringMatch::Exact)
                    exact = true;
                passed = match != StringMatch::None;
            }
        }
        if (passed)
            state.found[w] = true;
        else
            passes = false;
    }
    return passes;
}

HRESULT CGallerySearchResults::SearchHelper(CGalleryActivity* activity, SearchState& state)
{
    if (!activity)
        return S_OK;
    state.found.assign(state.words.GetCount(), false);
    const CGalleryFileCollection* files = activity->GetFiles();
    for (uint32_t f = 0; files && f < files->GetCount(); ++f) {
        if (IsCancelled())
            return S_OK;
        PrefetchAhead(*files, f);
        CGalleryFile* file = files->GetAt(f);
        bool exact = false;
        if (!file || !ItemPasses(file, state, exact))
            continue;
        (exact ? state.exactFiles : state.nearFiles)->Add(file);
    }
    FinishFolder(activity, state);
    const CGalleryActivityCollection* children = activity->GetActivities();
    for (uint32_t c = 0; children && c < children->GetCount(); ++c) {
        if (IsCancelled())
            return S_OK;
        const HRESULT hr = SearchHelper(children->GetAt(c), state);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

namespace {

// The words of the folder's display title: those kept with its titles when
// the title is theirs in the current language, else made afresh.
const WordList& FolderTitleWords(const CGalleryActivity& activity, const CAtlString& language, WordList& scratch)
{
    if (const CGalleryLanguageStringCollection* titles = activity.GetDisplayTitleStrings()) {
        const TitleWords* kept = static_cast<const TitleWords*>(titles->GetDerived(&kTitleWordsKey));
        if (!kept || kept->language != language) {
            std::unique_ptr<TitleWords> made(new TitleWords);
            made->language = language;
            const wchar_t* title = titles->GetString(language);
            made->empty = CGallery::IsEmptyString(title);
            AddCanonicalWords(title, made->words);
            kept = made.get();
            titles->SetDerived(&kTitleWordsKey, std::move(made));
        }
        if (!kept->empty)
            return kept->words;
    }
    scratch.Clear();
    AddCanonicalWords(activity.GetDisplayTitle(), scratch);
    return scratch;
}

} // namespace

bool CGallerySearchResults::FinishFolder(CGalleryActivity* activity, SearchState& state)
{
    const WordList& title = FolderTitleWords(*activity, state.language, state.folderTitle);
    bool all = true;
    for (size_t w = 0; w < state.searchWords.size(); ++w) {
        if (!state.found[w] && MatchesApproximately(state.searchWords[w], title))
            state.found[w] = true;
        all = all && state.found[w];
    }
    if (all)
        state.activities->Add(activity);
    return all;
}

bool CGallerySearchResults::ListInOrder(const CAtlArray<CGalleryObject*>& exactFiles,
                                        const CAtlArray<CGalleryObject*>& activities,
                                        const CAtlArray<CGalleryObject*>& nearFiles)
{
    // The order costs a sort of everything the index holds: the first
    // search through a new index sorts what it found, the next one makes
    // the order.
    if (!m_index || m_index->GetUses() < 2 || exactFiles.GetCount() != m_positions.exact.size() ||
        activities.GetCount() != m_positions.folders.size() || nearFiles.GetCount() != m_positions.nearFiles.size())
        return false;
    const std::shared_ptr<const CGallerySearchIndex::Order> order = m_index->GetOrder();
    if (!order)
        return false;
    std::vector<Placed> first, second;
    first.reserve(exactFiles.GetCount() + activities.GetCount());
    second.reserve(nearFiles.GetCount());
    const auto place = [](std::vector<Placed>& out, CGalleryObject* object, uint32_t at, uint32_t identity) {
        out.push_back({at, identity, object});
        return at != CGallerySearchIndex::Order::Unplaced;
    };
    bool placed = true;
    for (size_t i = 0; placed && i < exactFiles.GetCount(); ++i) {
        const uint32_t at = m_positions.exact[i];
        placed = place(first, exactFiles[i], order->filePlaces[at], order->fileIdentities[at]);
    }
    for (size_t i = 0; placed && i < activities.GetCount(); ++i) {
        const uint32_t at = m_positions.folders[i];
        placed = place(first, activities[i], order->folderPlaces[at], order->folderIdentities[at]);
    }
    for (size_t i = 0; placed && i < nearFiles.GetCount(); ++i) {
        const uint32_t at = m_positions.nearFiles[i];
        placed = place(second, nearFiles[i], order->filePlaces[at], order->fileIdentities[at]);
    }
    if (!placed)
        return false;
    m_list.RemoveAll();
    AppendInOrder(first, m_list);
    AppendInOrder(second, m_list);
    return true;
}

int32_t CGallerySearchResults::ThreadProc()
{
    CGallery::Lock();
    HRESULT result = S_OK;
    if (!CGallery::IsEmptyString(m_strSearchText)) {
        CAtlArray<CGalleryObject*> exactFiles;
        CAtlArray<CGalleryObject*> nearFiles;
        CAtlArray<CGalleryObject*> activities;
        CAtlArray<CAtlString> suggestions;
        result = Search(m_strSearchText, &exactFiles, &nearFiles, &activities, &suggestions);
        if (SUCCEEDED(result)) {
            if (!ListInOrder(exactFiles, activities, nearFiles)) {
                m_list.Copy(exactFiles);
                m_list.Append(activities);
                CGalleryObject::SortRemoveDuplicates(m_list, nullptr);
                CGalleryObject::SortRemoveDuplicates(nearFiles, nullptr);
                m_list.Append(nearFiles);
            }
            // The hidden ones left out in one pass, the rest in order.
            size_t kept = 0;
            for (size_t i = 0; i < m_list.GetCount(); ++i) {
                const CGalleryMetadata* metadata = m_list[i]->GetMetadata();
                if (!metadata || metadata->IsVisibleInLanguage(nullptr))
                    m_list[kept++] = m_list[i];
            }
            m_list.SetCount(kept);
            m_suggestions.Copy(suggestions);
        }
    }
    m_finished = true;
    CGallery::Unlock();
    CGallery::NotifyObservers(GN_SearchFinished, static_cast<CGalleryObject*>(nullptr));
    return result;
}
