// The gallery's search: canonical words, approximate comparison, the walk
// over the folders and the worker that runs it.
#include "GallerySearchResults.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMemory.h"
#include "GalleryMetadata.h"

#include <algorithm>
#include <memory>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cwchar>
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

CAtlString WideOf(const std::u32string& text)
{
    std::wstring wide(text.begin(), text.end());
    return CAtlString(wide.c_str());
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

// Canonical for a text of ASCII characters only: letters in lower case and
// digits kept, everything else dropped.
std::u32string CanonicalAscii(const std::u32string& text)
{
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c >= U'A' && c <= U'Z')
            out.push_back(c - U'A' + U'a');
        else if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'))
            out.push_back(c);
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

bool SameIgnoringCase(const CAtlString& a, const CAtlString& b)
{
    const int length = a.GetLength();
    if (length != b.GetLength())
        return false;
    const wchar_t* x = a.GetString();
    const wchar_t* y = b.GetString();
    for (int i = 0; i < length; ++i)
        if (x[i] != y[i] && Lower(x[i]) != Lower(y[i]))
            return false;
    return true;
}

} // namespace

// One search: its words, their kinds and the found flag of each word in the
// folder being searched, and where the results go.
struct CGallerySearchResults::SearchState {
    CAtlArray<CAtlString> words;
    std::vector<int> kinds;
    std::vector<bool> found;
    CAtlArray<CGalleryObject*>* exactFiles = nullptr;
    CAtlArray<CGalleryObject*>* nearFiles = nullptr;
    CAtlArray<CGalleryObject*>* activities = nullptr;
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
    if (!text)
        return;
    std::u32string token;
    auto flush = [&]() {
        if (token.empty())
            return;
        // Plain ASCII, the common case, decomposes to itself; the lookups of
        // the full path cost most of a search over a large collection.
        const bool ascii = std::all_of(token.begin(), token.end(), [](char32_t c) { return c < 0x80; });
        const std::u32string normalized =
            ascii ? token.substr(0, static_cast<size_t>(kMaxNormalizedLength)) : Decompose(token);
        const std::u32string canonical = ascii ? CanonicalAscii(normalized) : Canonical(normalized);
        words.Add(WideOf(canonical.empty() ? normalized : canonical));
        token.clear();
    };
    for (const wchar_t* p = text; *p; ++p) {
        if (IsWhiteSpace(*p))
            flush();
        else
            token.push_back(static_cast<char32_t>(*p));
    }
    flush();
}

bool CGallerySearchResults::ApproximateMatch(const CAtlString& t, const CAtlString& w)
{
    const int m = t.GetLength();
    const int n = w.GetLength();
    const wchar_t* tc = t.GetString();
    const wchar_t* wc = w.GetString();
    if (Lower(tc[0]) != Lower(wc[0]))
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
        switch (type) {
        case GMT_Exact:
            if (SameIgnoringCase(word, candidate))
                return true;
            break;
        case GMT_NearMiss:
            if (SameIgnoringCase(word, candidate))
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
    SearchState state;
    GetCanonicalWords(text, state.words);
    if (state.words.IsEmpty())
        return S_FALSE;
    for (size_t i = 0; i < state.words.GetCount(); ++i) {
        int kind = kNoKind;
        for (int row = 0; row < static_cast<int>(sizeof(kKindWords) / sizeof(kKindWords[0])); ++row)
            if (state.words[i] == kKindWords[row].word)
                kind = row;
        state.kinds.push_back(kind);
    }
    state.found.assign(state.words.GetCount(), false);
    state.exactFiles = exactFiles;
    state.nearFiles = nearFiles;
    state.activities = activities;

    CAtlArray<CGalleryActivity*> folders;
    if (!m_topLevelActivities.IsEmpty())
        folders.Copy(m_topLevelActivities);
    else
        CGallery::GetTopLevelActivities(folders);
    for (size_t i = 0; i < folders.GetCount() && !IsCancelled(); ++i)
        if (FAILED(SearchHelper(folders[i], state)))
            break;
    return S_OK;
}

bool CGallerySearchResults::ItemPasses(CGalleryFile* file, SearchState& state, bool& exact)
{
    exact = false;
    CGalleryMetadata* metadata = file->GetMetadata();
    const wchar_t* format = metadata ? metadata->GetFormat() : nullptr;
    bool passes = true;
    // The canonical words of each title and keyword string, made once per
    // item for all the search words and both kinds of match.
    std::vector<std::unique_ptr<CAtlArray<CAtlString>>> canonical[2];
    auto wordsOf = [&](int list, uint32_t s, const wchar_t* text) -> const CAtlArray<CAtlString>& {
        std::vector<std::unique_ptr<CAtlArray<CAtlString>>>& made = canonical[list];
        if (made.size() <= s)
            made.resize(s + 1);
        if (!made[s]) {
            made[s].reset(new CAtlArray<CAtlString>);
            GetCanonicalWords(text, *made[s]);
        }
        return *made[s];
    };
    // Every word is tried even after one failed: the folder's found flags
    // count words met by any of its items.
    for (size_t w = 0; w < state.words.GetCount(); ++w) {
        if (IsCancelled())
            return false;
        const int kind = state.kinds[w];
        if (kind != kNoKind && format && std::wcsstr(format, kKindWords[kind].pattern))
            continue;
        bool passed = false;
        const CGalleryLanguageStringCollection* lists[] = {metadata ? metadata->GetTitle() : nullptr,
                                                           metadata ? metadata->GetKeywords() : nullptr};
        for (int list = 0; list < 2; ++list) {
            const CGalleryLanguageStringCollection* strings = lists[list];
            for (uint32_t s = 0; strings && !passed && s < strings->GetCount(); ++s) {
                if (IsCancelled())
                    return false;
                const CAtlArray<CAtlString>& words = wordsOf(list, s, strings->GetStringAt(s));
                if (MatchWords(state.words[w], words, GMT_Exact)) {
                    passed = true;
                    exact = true;
                } else if (MatchWords(state.words[w], words, GMT_NearMiss)) {
                    passed = true;
                }
            }
            if (passed)
                break;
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
        CGalleryFile* file = files->GetAt(f);
        bool exact = false;
        if (!file || !ItemPasses(file, state, exact))
            continue;
        (exact ? state.exactFiles : state.nearFiles)->Add(file);
    }
    const CAtlString title = activity->GetDisplayTitle();
    bool all = true;
    for (size_t w = 0; w < state.words.GetCount(); ++w) {
        if (!state.found[w] && MatchText(state.words[w], title, GMT_Approximate))
            state.found[w] = true;
        all = all && state.found[w];
    }
    if (all)
        state.activities->Add(activity);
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
            m_list.Copy(exactFiles);
            m_list.Append(activities);
            CGalleryObject::SortRemoveDuplicates(m_list, nullptr);
            CGalleryObject::SortRemoveDuplicates(nearFiles, nullptr);
            m_list.Append(nearFiles);
            for (size_t i = m_list.GetCount(); i-- > 0;) {
                const CGalleryMetadata* metadata = m_list[i]->GetMetadata();
                if (metadata && !metadata->IsVisibleInLanguage(nullptr))
                    m_list.RemoveAt(i);
            }
            m_suggestions.Copy(suggestions);
        }
    }
    m_finished = true;
    CGallery::Unlock();
    CGallery::NotifyObservers(GN_SearchFinished, static_cast<CGalleryObject*>(nullptr));
    return result;
}
