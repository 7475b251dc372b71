#include "GalleryKeyedStringCollection.h"

#include <cwchar>

HRESULT CGalleryKeyedStringCollection::AddRange(const CGalleryKeyedStringCollection* other)
{
    if (!other)
        return E_INVALIDARG;
    return AddPairs(other->m_pBuffer);
}

int CGalleryKeyedStringCollection::IndexOf(const wchar_t* key) const
{
    if (CGallery::IsEmptyString(key))
        return -1;
    int index = 0;
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry), ++index) {
        if (std::wcscmp(entry, key) == 0)
            return index;
    }
    return -1;
}

bool CGalleryKeyedStringCollection::Contains(const wchar_t* key) const
{
    return key && IndexOf(key) >= 0;
}

const wchar_t* CGalleryKeyedStringCollection::GetString(const wchar_t* key) const
{
    const int index = IndexOf(key);
    return index < 0 ? CGallery::EmptyString : GetStringAt(static_cast<uint32_t>(index));
}

HRESULT CGalleryKeyedStringCollection::ReplaceString(const wchar_t* key, const wchar_t* value)
{
    const int index = IndexOf(key);
    if (index >= 0) {
        // The new pair may be made of texts of the entry that goes.
        const CAtlString keyCopy(key);
        const CAtlString valueCopy(value ? value : L"");
        RemoveAt(static_cast<uint32_t>(index));
        return Add(keyCopy, valueCopy);
    }
    return Add(key, value);
}

void CGalleryKeyedStringCollection::GetKeys(CAtlArray<CAtlString>& keys) const
{
    for (const wchar_t* entry = m_pBuffer; entry && *entry; entry = NextEntry(entry))
        keys.Add(CAtlString(entry));
}

HRESULT CGalleryKeyedStringCollection::SplitAddUnique(const wchar_t* text, const wchar_t* delimiters)
{
    CAtlArray<CAtlString> pieces;
    CGallery::Split(text, pieces, delimiters);
    HRESULT result = S_FALSE;
    for (size_t i = 0; i + 1 < pieces.GetCount(); i += 2) {
        const HRESULT added = Add(pieces[i], pieces[i + 1]);
        if (FAILED(added))
            return added;
        result = S_OK;
    }
    return result;
}
