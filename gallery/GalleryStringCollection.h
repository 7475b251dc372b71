// A plain ordered list of string pointers (search terms, search history,
// the languages of an organization). The list keeps the caller's pointer;
// an owned string is freed when its item is removed or the list cleared.
#pragma once

#include <cstdint>

#include "Gallery.h"
#include "WinTypes.h"

class CGallerySerializationStream;

struct CGalleryStringCollectionItem {
    wchar_t* string;
    bool owned;
};

class CGalleryStringEnumerator
{
public:
    CGalleryStringEnumerator(const CGalleryStringCollectionItem* first, const CGalleryStringCollectionItem* end)
        : m_pFirst(first), m_pEnd(end)
    {
    }
    void Reset()
    {
        m_pCurrent = nullptr;
        m_started = false;
    }
    bool MoveNext();
    const wchar_t* GetCurrent() const;

private:
    const CGalleryStringCollectionItem* m_pFirst;
    const CGalleryStringCollectionItem* m_pEnd;
    const CGalleryStringCollectionItem* m_pCurrent = nullptr;
    bool m_started = false;
};

class CGalleryStringCollection
{
public:
    static HRESULT CreateInstance(CGalleryStringCollection** out);
    static void DeleteInstance(CGalleryStringCollection** collection);

    HRESULT Initialize();
    void Clear();
    void Finalize() { Clear(); }

    uint32_t GetCount() const { return m_nCount; }
    // The empty string for an index past the end.
    const wchar_t* GetAt(uint32_t i) const;
    // Null counts as the empty string.
    HRESULT Add(const wchar_t* string, bool owned);
    // Before item i; at or past the count it appends.
    HRESULT InsertAt(uint32_t i, const wchar_t* string, bool owned);
    // S_FALSE for an index past the end.
    HRESULT RemoveAt(uint32_t i);
    int IndexOf(const wchar_t* string) const;
    bool Contains(const wchar_t* string) const { return IndexOf(string) >= 0; }
    // Same count and every pair equal under CGallery::CompareStrings.
    bool Equals(const CGalleryStringCollection* other) const;
    void Sort();
    // Removes every later item equal to an earlier one; the new count.
    uint32_t FilterDuplicates();
    CGalleryStringEnumerator GetEnumerator() const
    {
        return CGalleryStringEnumerator(m_pItems, m_pItems ? m_pItems + m_nCount : nullptr);
    }

    // The record of a cache image: the array offset and the count, then
    // the item array (text offset, owned flag, three zero bytes) and the
    // texts in item order.
    HRESULT Serialize(CGallerySerializationStream* stream) const;
    // Fills the list from the record at offset with copies of its texts,
    // which it then owns; E_POINTER and an empty list for anything outside
    // the image.
    HRESULT Fixup(const unsigned char* base, uint32_t length, uint32_t offset);

private:
    CGalleryStringCollection() = default;
    ~CGalleryStringCollection() { Clear(); }
    CGalleryStringCollection(const CGalleryStringCollection&) = delete;
    CGalleryStringCollection& operator=(const CGalleryStringCollection&) = delete;

    CGalleryStringCollectionItem* m_pItems = nullptr;
    uint32_t m_nCount = 0;
};
