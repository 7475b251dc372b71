// The arrays of node pointers in which gallery nodes hold their children,
// and the forward enumerator over such an array. Elements are not owned
// except through Dispose, which disposes and deletes each of them; arrays
// inside a loaded image are never freed (CGallery::IsManagedMemory).
#pragma once

#include <cstdint>
#include <new>

#include "Gallery.h"
#include "GalleryObject.h"
#include "WinTypes.h"

// Stands before the first element until the first MoveNext; once past the
// last one it stays finished until Reset. It walks the array as it was
// when made: the collection must not change meanwhile.
template <class T>
class CGalleryEnumerator
{
public:
    CGalleryEnumerator() = default;
    CGalleryEnumerator(T* const* first, uint32_t count) : m_ppFirst(first), m_nCount(first ? count : 0) {}

    CGalleryEnumerator& Reset()
    {
        m_nCurrent = -1;
        m_bFinished = false;
        return *this;
    }
    bool MoveNext()
    {
        if (m_bFinished)
            return false;
        if (++m_nCurrent < static_cast<int64_t>(m_nCount))
            return true;
        m_bFinished = true;
        return false;
    }
    // Null before the first MoveNext and once finished.
    T* GetCurrent() const
    {
        if (m_bFinished || m_nCurrent < 0 || m_nCurrent >= static_cast<int64_t>(m_nCount))
            return nullptr;
        return m_ppFirst[m_nCurrent];
    }

private:
    T* const* m_ppFirst = nullptr;
    uint32_t m_nCount = 0;
    int64_t m_nCurrent = -1;
    bool m_bFinished = false;
};

// How an array grows when it is full: by exactly one slot, or in the steps
// 16, 64, 256, 4096, 16384 and then 4096 more at a time (made for folders of
// thousands of items; any other full size, such as that of an array read
// from a cache, grows by 4096).
enum class eGalleryGrowth { OneSlot, Steps };

template <class T, eGalleryGrowth Growth>
class CGalleryCollection
{
public:
    typedef CGalleryEnumerator<T> Enumerator;

    HRESULT Initialize()
    {
        CGallery::ContentChanged();
        m_ppItems = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
        return S_OK;
    }
    // Releases the array; the elements are not touched.
    void Finalize()
    {
        CGallery::ContentChanged();
        CGallery::FreeMemory(&m_ppItems);
        m_nCount = 0;
        m_nCapacity = 0;
    }
    void RemoveAll() { Finalize(); }
    // Disposes and deletes every element, then releases the array.
    void Dispose()
    {
        for (uint32_t i = 0; i < m_nCount; ++i) {
            T* element = m_ppItems[i];
            if (!element)
                continue;
            element->Dispose();
            T::DeleteInstance(&element);
        }
        Finalize();
    }

    uint32_t GetCount() const { return m_nCount; }
    uint32_t GetCapacity() const { return m_nCapacity; }
    // Null for an index not below the count.
    T* GetAt(uint32_t index) const { return index < m_nCount ? m_ppItems[index] : nullptr; }

    HRESULT Add(T* element)
    {
        if (!element)
            return E_INVALIDARG;
        const HRESULT grown = MakeRoom();
        if (FAILED(grown))
            return grown;
        m_ppItems[m_nCount++] = element;
        CGallery::ContentChanged();
        return S_OK;
    }
    // Appends every element of the other collection in order, stopping at
    // the first failure; S_FALSE when it has none.
    HRESULT AddRange(const CGalleryCollection* other)
    {
        if (!other)
            return E_INVALIDARG;
        const uint32_t count = other->m_nCount;
        if (count == 0)
            return S_FALSE;
        // The other one may be this one: its array moves as it grows.
        for (uint32_t i = 0; i < count; ++i) {
            const HRESULT added = Add(other->m_ppItems[i]);
            if (FAILED(added))
                return added;
        }
        return S_OK;
    }
    // Later elements move down; the array is not shrunk, except that
    // removing the only element releases it. S_FALSE for an index not
    // below the count.
    HRESULT RemoveAt(uint32_t index)
    {
        const HRESULT removed = CGallery::RemoveListItem(index, &m_nCount, sizeof(T*), &m_ppItems);
        CGallery::ContentChanged();
        if (removed == S_OK && !m_ppItems)
            m_nCapacity = 0;
        return removed;
    }

    bool Contains(const T* element) const { return IndexOf(element) != CGallery::MaxIndex; }
    uint32_t IndexOf(const T* element) const
    {
        for (uint32_t i = 0; i < m_nCount; ++i) {
            if (m_ppItems[i] == element)
                return i;
        }
        return CGallery::MaxIndex;
    }
    // The first element whose identifier equals the given one under
    // CGallery::CompareStrings (all empty texts alike); a null identifier
    // finds nothing.
    uint32_t IndexOf(const wchar_t* identifier) const
    {
        if (!identifier)
            return CGallery::MaxIndex;
        for (uint32_t i = 0; i < m_nCount; ++i) {
            if (m_ppItems[i] && CGallery::CompareStrings(m_ppItems[i]->GetIdentifier(), identifier) == 0)
                return i;
        }
        return CGallery::MaxIndex;
    }
    bool Contains(const wchar_t* identifier) const { return IndexOf(identifier) != CGallery::MaxIndex; }
    T* GetByIdentifier(const wchar_t* identifier) const { return GetAt(IndexOf(identifier)); }

    Enumerator GetEnumerator() const { return Enumerator(m_ppItems, m_nCount); }

    // A null array with elements fails; deep: every element passes its own
    // deep check.
    bool PerformSanityChecks(bool deep) const
    {
        if (!m_ppItems && m_nCount != 0)
            return false;
        for (uint32_t i = 0; deep && i < m_nCount; ++i) {
            if (!m_ppItems[i] || !m_ppItems[i]->PerformSanityChecks(true))
                return false;
        }
        return true;
    }

protected:
    template <class Collection>
    static HRESULT CreateCollection(Collection** out)
    {
        if (!out || *out)
            return E_INVALIDARG;
        Collection* made = new (std::nothrow) Collection;
        if (!made)
            return E_OUTOFMEMORY;
        made->Initialize();
        *out = made;
        return S_OK;
    }
    template <class Collection>
    static void DeleteCollection(Collection** collection)
    {
        if (!collection || !*collection)
            return;
        (*collection)->Finalize();
        if (!CGallery::IsManagedMemory(*collection))
            delete *collection;
        *collection = nullptr;
    }

    CGalleryCollection() = default;
    ~CGalleryCollection() { Finalize(); }
    CGalleryCollection(const CGalleryCollection&) = delete;
    CGalleryCollection& operator=(const CGalleryCollection&) = delete;

    // Room for one more element; a failed allocation leaves the array as
    // it was.
    HRESULT MakeRoom()
    {
        if (Growth == eGalleryGrowth::Steps && m_nCount < m_nCapacity)
            return S_OK;
        uint32_t wanted = 0;
        if (Growth == eGalleryGrowth::OneSlot) {
            wanted = m_nCount + 1;
        } else {
            switch (m_nCapacity) {
            case 0: wanted = 16; break;
            case 16: wanted = 64; break;
            case 64: wanted = 256; break;
            case 256: wanted = 4096; break;
            case 4096: wanted = 16384; break;
            default: wanted = m_nCapacity + 4096; break;
            }
        }
        if (wanted <= m_nCount)
            return E_OUTOFMEMORY;
        // Held slots: the count for arrays grown one slot at a time.
        const uint32_t held = Growth == eGalleryGrowth::OneSlot ? m_nCount : m_nCapacity;
        const HRESULT grown = CGallery::ReallocateMemory(held, wanted, sizeof(T*), &m_ppItems);
        if (FAILED(grown))
            return grown;
        m_nCapacity = wanted;
        return S_OK;
    }

    T** m_ppItems = nullptr;
    uint32_t m_nCount = 0;
    uint32_t m_nCapacity = 0;
};
