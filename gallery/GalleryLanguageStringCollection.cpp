#include "GalleryLanguageStringCollection.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

bool CGalleryLanguageStringEnumerator::MoveNext()
{
    while (CGalleryStringPairEnumerator::MoveNext()) {
        if (!m_filtered || CGallery::MatchLanguages(m_filter, CurrentFirst()) >= m_level)
            return true;
    }
    return false;
}

HRESULT CGalleryLanguageStringCollection::AddRange(const CGalleryLanguageStringCollection* other)
{
    if (!other)
        return E_INVALIDARG;
    return AddPairs(other->m_pBuffer);
}

CGalleryLanguageStringEnumerator CGalleryLanguageStringCollection::GetEnumerator(const wchar_t* language,
                                                                                 eGalleryLanguageMatchType level) const
{
    const CAtlString filter = CGallery::IsEmptyString(language) ? CGallery::GetCurrentLanguage() : CAtlString(language);
    return CGalleryLanguageStringEnumerator(m_pBuffer, filter, level);
}

int CGalleryLanguageStringCollection::FirstAtLevel(const wchar_t* language, int level) const
{
    int index = 0;
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry), ++index) {
        if (CGallery::MatchLanguages(language, entry) == level)
            return index;
    }
    return -1;
}

int CGalleryLanguageStringCollection::IndexOf(const wchar_t* language, eGalleryLanguageMatchType minimum) const
{
    if (CGallery::IsEmptyString(language))
        return -1;
    for (int level = GLM_Exact; level >= GLM_SameLanguageOtherRegion && level >= minimum; --level) {
        const int index = FirstAtLevel(language, level);
        if (index >= 0)
            return index;
    }
    return -1;
}

bool CGalleryLanguageStringCollection::Contains(const wchar_t* language) const
{
    return language && IndexOf(language, GLM_SameLanguageOtherRegion) >= 0;
}

const wchar_t* CGalleryLanguageStringCollection::GetString(const wchar_t* language) const
{
    // A language given is used as it is; only the current one is copied.
    CAtlString current;
    const wchar_t* wanted = language;
    if (CGallery::IsEmptyString(language)) {
        current = CGallery::GetCurrentLanguage();
        wanted = current;
    }
    int index = IndexOf(wanted, GLM_SameLanguageOtherRegion);
    if (index < 0)
        index = IndexOf(CGallery::DefaultLanguage, GLM_SameLanguageOtherRegion);
    if (index < 0) {
        int at = 0;
        for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry), ++at) {
            if (!std::wcschr(entry, L'-')) {
                index = at;
                break;
            }
        }
    }
    return GetStringAt(index < 0 ? 0u : static_cast<uint32_t>(index));
}

HRESULT CGalleryLanguageStringCollection::ReplaceString(const wchar_t* language, const wchar_t* text)
{
    CAtlArray<CAtlString> texts;
    texts.Add(CAtlString(text ? text : L""));
    return ReplaceStrings(language, texts);
}

HRESULT CGalleryLanguageStringCollection::ReplaceStrings(const wchar_t* language, const CAtlArray<CAtlString>& texts)
{
    // The language may be a text of this collection, which changes below.
    const CAtlString tag(language ? language : L"");
    for (int found; (found = IndexOf(tag, GLM_Neutral)) >= 0;) {
        const CAtlString foundLanguage(GetLanguageAt(static_cast<uint32_t>(found)));
        const CAtlString foundText(GetStringAt(static_cast<uint32_t>(found)));
        const wchar_t* regions[2] = {nullptr, nullptr};
        if (foundLanguage.CompareNoCase(L"zh") == 0) {
            regions[0] = L"zh-CN";
            regions[1] = L"zh-TW";
        } else if (foundLanguage.CompareNoCase(L"pt") == 0) {
            regions[0] = L"pt-PT";
            regions[1] = L"pt-BR";
        }
        for (const wchar_t* region : regions) {
            if (!region)
                continue;
            const HRESULT kept = Add(region, foundText);
            if (FAILED(kept))
                return kept;
        }
        RemoveAt(static_cast<uint32_t>(found));
    }
    for (size_t i = 0; i < texts.GetCount(); ++i) {
        const HRESULT added = Add(tag, texts[i]);
        if (FAILED(added))
            return added;
    }
    return S_OK;
}

HRESULT CGalleryLanguageStringCollection::ReplaceStringAt(uint32_t i, const wchar_t* text)
{
    const CAtlString value(text ? text : L"");
    return Rebuild(std::vector<bool>(), i, value);
}

HRESULT CGalleryLanguageStringCollection::RemoveStringsAt(const boost::shared_array<uint32_t>& indices, uint32_t n)
{
    if (!indices || n == 0)
        return S_FALSE;
    std::sort(indices.get(), indices.get() + n);
    std::vector<bool> removed;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t index = indices[k];
        if (index >= GetCount())
            continue;
        if (removed.size() <= index)
            removed.resize(index + 1, false);
        removed[index] = true;
    }
    return Rebuild(removed, CGallery::MaxIndex, nullptr);
}

void CGalleryLanguageStringCollection::GetLanguages(CAtlArray<CAtlString>& languages) const
{
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry))
        languages.Add(CAtlString(entry));
}

void CGalleryLanguageStringCollection::GetAllStringsForLanguage(const wchar_t* language,
                                                                CAtlArray<CAtlString>& texts) const
{
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry)) {
        if (CGallery::MatchLanguages(language, entry) >= GLM_Neutral)
            texts.Add(CAtlString(entry + std::wcslen(entry) + 1));
    }
}

HRESULT CGalleryLanguageStringCollection::SplitAddUnique(const wchar_t* language, const wchar_t* text)
{
    CAtlArray<CAtlString> words;
    CGallery::Split(text, words);
    for (size_t i = 0; i < words.GetCount(); ++i) {
        CAtlString word(words[i]);
        word.MakeLower();
        bool present = false;
        for (const wchar_t* entry = m_pBuffer; entry && *entry && !present; entry = NextEntry(entry)) {
            present = CGallery::MatchLanguages(language, entry) == GLM_Exact &&
                      std::wcscmp(entry + std::wcslen(entry) + 1, word) == 0;
        }
        if (present)
            continue;
        const HRESULT added = Add(language, word);
        if (FAILED(added))
            return added;
    }
    return S_OK;
}
