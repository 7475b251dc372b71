// The paired string buffer beneath the keyed and the language string
// collections: one block of wide texts holding the entries back to back
// (first text, its zero, second text, its zero, ...) closed by one more zero
// unit. The first text of an entry is never empty; an empty collection
// points at CGallery::EmptyString. Entries keep the order they were added in.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "Gallery.h"
#include "WinTypes.h"

class CGallerySerializationStream;

class CGalleryStringPairs
{
public:
    HRESULT Initialize();
    void Finalize();
    void Dispose();
    void RemoveAll();

    uint32_t GetCount() const;
    // The second text of entry i; the empty string past the end.
    const wchar_t* GetStringAt(uint32_t i) const;
    // Moves the later entries down; an index past the end changes nothing.
    void RemoveAt(uint32_t i);

    // The record of a cache image: the offset word of the pair list, which
    // follows it directly.
    HRESULT Serialize(CGallerySerializationStream* stream) const;
    // Fills the collection from the record at offset of an image of length
    // bytes: S_FALSE (empty) for a zero offset word, E_POINTER (empty) for
    // anything outside the image.
    HRESULT Fixup(const unsigned char* base, uint32_t length, uint32_t offset);
    bool PerformSanityChecks(bool deep) const;

    // What a reader makes of the texts and keeps beside them under a key of
    // its own (the search keeps each text's canonical words), so that it is
    // not made again for every use; any change of the texts drops it.
    struct Derived {
        virtual ~Derived() = default;
    };
    // Null when none is kept for the key.
    Derived* GetDerived(const void* key) const { return m_derivedKey == key ? m_derived.get() : nullptr; }
    void SetDerived(const void* key, std::unique_ptr<Derived> derived) const;

    // The record of a collection with the given buffer (the empty one for null).
    static HRESULT SerializeBuffer(CGallerySerializationStream* stream, const wchar_t* buffer);
    // The entry after this one (past its two texts).
    static const wchar_t* NextEntry(const wchar_t* entry);
    // Units of the buffer, the closing zero included.
    static uint32_t TotalUnits(const wchar_t* buffer);

protected:
    CGalleryStringPairs() = default;
    ~CGalleryStringPairs();
    CGalleryStringPairs(const CGalleryStringPairs&) = delete;
    CGalleryStringPairs& operator=(const CGalleryStringPairs&) = delete;

    template <class T>
    static HRESULT CreateCollection(T** out)
    {
        if (!out || *out)
            return E_INVALIDARG;
        *out = new (std::nothrow) T;
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    template <class T>
    static void DeleteCollection(T** collection)
    {
        if (!collection || !*collection)
            return;
        (*collection)->Finalize();
        if (!CGallery::IsManagedMemory(*collection))
            delete *collection;
        *collection = nullptr;
    }

    HRESULT AddPair(const wchar_t* first, const wchar_t* second);
    // Adds every entry of the other buffer; S_FALSE when it has none.
    HRESULT AddPairs(const wchar_t* buffer);
    const wchar_t* GetFirstAt(uint32_t i) const;
    // The first text of entry i, or null past the end.
    const wchar_t* EntryAt(uint32_t i) const;
    // Replaces the whole buffer by a new block without the entries marked
    // in removed (which may be shorter than the count), with the second
    // text of entry `replaced` set to value when value is given.
    HRESULT Rebuild(const std::vector<bool>& removed, uint32_t replaced, const wchar_t* value);

    // Called by every change of the buffer.
    void Changed();

    wchar_t* m_pBuffer = CGallery::EmptyString;

private:
    mutable const void* m_derivedKey = nullptr;
    mutable std::unique_ptr<Derived> m_derived;
};

// Walks the entries of a paired buffer: before the first entry, at one, or
// finished.
class CGalleryStringPairEnumerator
{
public:
    void Reset();
    bool MoveNext();

protected:
    explicit CGalleryStringPairEnumerator(const wchar_t* buffer);
    const wchar_t* CurrentFirst() const;
    const wchar_t* CurrentSecond() const;

    const wchar_t* m_pStart;
    const wchar_t* m_pCurrent = nullptr;
    bool m_started = false;
};
