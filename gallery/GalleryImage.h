// Reading a gallery cache image: 32-bit little-endian words and zero-ended
// texts of 4-byte units, each read only when it lies wholly inside the image.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "Gallery.h"
#include "WinTypes.h"

class CGalleryMetadata;
class CGallerySerializationStream;

namespace GalleryImage {

// The word at `at`; false when its four bytes are not all inside.
bool ReadWord(const unsigned char* base, uint32_t length, uint32_t at, uint32_t& value);
// A heap copy of the text at `at` (CGallery::FreeString frees it); E_POINTER
// when the text does not end inside the image.
HRESULT ReadText(const unsigned char* base, uint32_t length, uint32_t at, wchar_t** text);

// An image whose tree of records (organizations, activities, files) is being
// read into heap objects. A writer lays out a tree, never a graph: each
// record may be read once, and activities nest at most kMostNesting deep,
// so that a damaged image can neither loop, nor multiply its records, nor
// exhaust the stack.
class CTreeReader
{
public:
    static constexpr uint32_t kMostNesting = 256;

    CTreeReader(const unsigned char* base, uint32_t length) : m_base(base), m_length(length) {}

    const unsigned char* Base() const { return m_base; }
    uint32_t Length() const { return m_length; }
    // The `count` words of a record at `at`; false when any is outside.
    bool ReadWords(uint32_t at, uint32_t* words, uint32_t count) const;
    // Takes the record at `at` for reading; false when it was taken before.
    bool Claim(uint32_t at) { return m_claimed.insert(at).second; }
    // One level deeper into nested activities; false past the limit.
    bool Enter()
    {
        if (m_depth >= kMostNesting)
            return false;
        ++m_depth;
        return true;
    }
    void Leave() { --m_depth; }

private:
    const unsigned char* m_base;
    uint32_t m_length;
    std::unordered_set<uint32_t> m_claimed;
    uint32_t m_depth = 0;
};

// A reference that may be empty: 0, or an offset inside the image.
inline bool IsInside(const CTreeReader& image, uint32_t at)
{
    return at < image.Length();
}
// A reference to a part every record has: a non-zero offset inside.
inline bool IsPart(const CTreeReader& image, uint32_t at)
{
    return at != 0 && at < image.Length();
}

// Stores the current position in the field of the record, then writes the
// metadata there (an empty one when there is none).
HRESULT WriteMetadata(CGallerySerializationStream* stream, uint32_t record, uint32_t field,
                      const CGalleryMetadata* metadata);

// The record of a collection of count elements (array offset and count,
// then the capacity written as the count when withCapacity), its array,
// and each element written by writeElement(i) at the position its slot
// names. Nothing follows the record of an empty collection.
HRESULT WriteCollection(CGallerySerializationStream* stream, uint32_t count, bool withCapacity,
                        const std::function<HRESULT(uint32_t)>& writeElement);

// Reads the collection record at offset (withCapacity: its third word
// too, which is not used) into a new array of heap elements of type T
// (made by T::CreateInstance, then filled by fix(element, offset of its
// record)); every element record is claimed. On failure every element made
// is disposed and deleted and the array left empty: E_POINTER for damage,
// or the allocator's error.
template <class T, class Fix>
HRESULT ReadCollection(CTreeReader& image, uint32_t offset, bool withCapacity, T**& items, uint32_t& count,
                       uint32_t& capacity, Fix fix)
{
    uint32_t words[3] = {};
    if (!image.ReadWords(offset, words, withCapacity ? 3 : 2))
        return E_POINTER;
    const uint32_t array = words[0];
    const uint32_t wanted = words[1];
    if (wanted == 0)
        return S_OK;
    if (!IsPart(image, array) || (image.Length() - array) / 4 < wanted)
        return E_POINTER;
    HRESULT result = CGallery::AllocateMemory(wanted, sizeof(T*), &items);
    if (SUCCEEDED(result))
        capacity = wanted;
    for (uint32_t i = 0; i < wanted && SUCCEEDED(result); ++i) {
        uint32_t at = 0;
        image.ReadWords(array + 4 * i, &at, 1);
        if (!IsPart(image, at) || !image.Claim(at)) {
            result = E_POINTER;
            break;
        }
        T* element = nullptr;
        result = T::CreateInstance(&element);
        if (SUCCEEDED(result))
            result = fix(element, at);
        if (SUCCEEDED(result)) {
            items[count++] = element;
        } else if (element) {
            element->Dispose();
            T::DeleteInstance(&element);
        }
    }
    if (FAILED(result)) {
        for (uint32_t i = 0; i < count; ++i) {
            items[i]->Dispose();
            T::DeleteInstance(&items[i]);
        }
        CGallery::FreeMemory(&items);
        count = 0;
        capacity = 0;
        return result == E_OUTOFMEMORY ? result : E_POINTER;
    }
    return S_OK;
}

} // namespace GalleryImage
