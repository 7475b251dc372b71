// Per-language texts of a gallery record (titles, keywords, string versions):
// entries of a language tag and a text, looked up by how well their tags
// match (CGallery::MatchLanguages) with a fall-back for display.
#pragma once

#include <boost/shared_array.hpp>

#include "GalleryStringPairs.h"

// How well two language tags match.
enum eGalleryLanguageMatchType {
    GLM_None = 0,
    GLM_SameLanguageOtherRegion = 1,
    GLM_Neutral = 2,
    GLM_Exact = 3
};

class CGalleryLanguageStringEnumerator : public CGalleryStringPairEnumerator
{
public:
    explicit CGalleryLanguageStringEnumerator(const wchar_t* buffer) : CGalleryStringPairEnumerator(buffer) {}
    // Yields only the entries whose tag matches language at level or better.
    CGalleryLanguageStringEnumerator(const wchar_t* buffer, const CAtlString& language,
                                     eGalleryLanguageMatchType level)
        : CGalleryStringPairEnumerator(buffer), m_filter(language), m_filtered(true), m_level(level)
    {
    }
    bool MoveNext();
    const wchar_t* GetCurrentLanguage() const { return CurrentFirst(); }
    const wchar_t* GetCurrentString() const { return CurrentSecond(); }

private:
    CAtlString m_filter;
    bool m_filtered = false;
    eGalleryLanguageMatchType m_level = GLM_None;
};

class CGalleryLanguageStringCollection : public CGalleryStringPairs
{
public:
    static HRESULT CreateInstance(CGalleryLanguageStringCollection** out) { return CreateCollection(out); }
    static void DeleteInstance(CGalleryLanguageStringCollection** collection) { DeleteCollection(collection); }

    // E_INVALIDARG for an empty language; a null text is stored empty.
    HRESULT Add(const wchar_t* language, const wchar_t* text) { return AddPair(language, text); }
    HRESULT AddRange(const CGalleryLanguageStringCollection* other);
    const wchar_t* GetLanguageAt(uint32_t i) const { return GetFirstAt(i); }
    CGalleryLanguageStringEnumerator GetEnumerator() const { return CGalleryLanguageStringEnumerator(m_pBuffer); }
    // An empty language means the current gallery language.
    CGalleryLanguageStringEnumerator GetEnumerator(const wchar_t* language, eGalleryLanguageMatchType level) const;

    // The first exact match, else (level 2 or less) the first neutral one,
    // else (level 1) the first of another region; -1 when none.
    int IndexOf(const wchar_t* language, eGalleryLanguageMatchType minimum) const;
    bool Contains(const wchar_t* language) const;
    // The text to show: the language's, else English, else the first
    // entry without a region, else the first.
    const wchar_t* GetString(const wchar_t* language) const;

    HRESULT ReplaceString(const wchar_t* language, const wchar_t* text);
    // Drops the language's entries (a neutral "zh" or "pt" entry is first
    // kept for both regions), then adds one entry per text.
    HRESULT ReplaceStrings(const wchar_t* language, const CAtlArray<CAtlString>& texts);
    HRESULT ReplaceStringAt(uint32_t i, const wchar_t* text);
    // Sorts the n indices and removes those entries.
    HRESULT RemoveStringsAt(const boost::shared_array<uint32_t>& indices, uint32_t n);
    void GetLanguages(CAtlArray<CAtlString>& languages) const;
    // The texts of every entry matching the language at level 2 or better.
    void GetAllStringsForLanguage(const wchar_t* language, CAtlArray<CAtlString>& texts) const;
    // Adds each word of the text, lower-cased, unless the language already
    // has it.
    HRESULT SplitAddUnique(const wchar_t* language, const wchar_t* text);

private:
    friend class CGalleryStringPairs;
    CGalleryLanguageStringCollection() = default;

    int FirstAtLevel(const wchar_t* language, int level) const;
};
