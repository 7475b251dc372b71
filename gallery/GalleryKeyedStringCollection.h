// Name and value pairs of a gallery record: the program requirements of an
// object and the gallery's program-version table. Lookups are exact and
// case-sensitive and find the first entry of a name.
#pragma once

#include "GalleryStringPairs.h"

class CGalleryKeyedStringEnumerator : public CGalleryStringPairEnumerator
{
public:
    explicit CGalleryKeyedStringEnumerator(const wchar_t* buffer) : CGalleryStringPairEnumerator(buffer) {}
    const wchar_t* GetCurrentKey() const { return CurrentFirst(); }
    const wchar_t* GetCurrentString() const { return CurrentSecond(); }
};

class CGalleryKeyedStringCollection : public CGalleryStringPairs
{
public:
    static HRESULT CreateInstance(CGalleryKeyedStringCollection** out) { return CreateCollection(out); }
    static void DeleteInstance(CGalleryKeyedStringCollection** collection) { DeleteCollection(collection); }

    // E_INVALIDARG for an empty key; a null value is stored empty.
    HRESULT Add(const wchar_t* key, const wchar_t* value) { return AddPair(key, value); }
    // S_FALSE when the other collection is empty.
    HRESULT AddRange(const CGalleryKeyedStringCollection* other);
    const wchar_t* GetKeyAt(uint32_t i) const { return GetFirstAt(i); }
    CGalleryKeyedStringEnumerator GetEnumerator() const { return CGalleryKeyedStringEnumerator(m_pBuffer); }

    // -1 for an empty key or none.
    int IndexOf(const wchar_t* key) const;
    bool Contains(const wchar_t* key) const;
    const wchar_t* GetString(const wchar_t* key) const;
    // Drops the first entry of the key, then adds the pair at the end.
    HRESULT ReplaceString(const wchar_t* key, const wchar_t* value);
    void GetKeys(CAtlArray<CAtlString>& keys) const;
    // Splits the text at the delimiters and adds the pieces as pairs (a
    // last unpaired piece is dropped); S_FALSE when none was added.
    HRESULT SplitAddUnique(const wchar_t* text, const wchar_t* delimiters);

private:
    friend class CGalleryStringPairs;
    CGalleryKeyedStringCollection() = default;
};
