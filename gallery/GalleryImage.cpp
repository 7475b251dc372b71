/*
 * Reads words and texts out of a cache image with bounds checks, and writes metadata and
 * collections into a serialization stream. Reading rests on ReadWord, which decides whether four
 * bytes lie inside the image. Writing reserves a parent's field or slot first and fills it with
 * the stream's current position just before the child is written, because a child's offset is not
 * known any earlier.
 */
#include "GalleryImage.h"

#include "Gallery.h"
#include "GalleryMetadata.h"
#include "GallerySerializationStream.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace GalleryImage {

bool ReadWord(const unsigned char* base, uint32_t length, uint32_t at, uint32_t& value)
{
    // Written as a subtraction because at + 4 could wrap around. With length 10, offset 6 passes
    // (10 - 6 = 4) and offset 7 fails.
    if (!base || at >= length || length - at < 4)
        return false;
    std::memcpy(&value, base + at, sizeof value);
    return true;
}

HRESULT ReadText(const unsigned char* base, uint32_t length, uint32_t at, wchar_t** text)
{
    uint32_t units = 0;
    // The 64-bit position lets a step past UINT32_MAX be noticed instead of wrapping back to the
    // start of the image. units includes the ending zero.
    for (uint64_t position = at;; position += 4) {
        uint32_t unit = 0;
        if (position > UINT32_MAX || !ReadWord(base, length, static_cast<uint32_t>(position), unit))
            return E_POINTER;
        ++units;
        if (unit == 0)
            break;
    }
    wchar_t* copy = nullptr;
    const HRESULT made = CGallery::AllocateMemory(units, sizeof(wchar_t), &copy);
    if (FAILED(made))
        return made;
    std::memcpy(copy, base + at, static_cast<size_t>(units) * sizeof(wchar_t));
    // The old text is freed only once the copy exists, so a failure leaves it untouched.
    CGallery::FreeString(text);
    *text = copy;
    return S_OK;
}

} // namespace GalleryImage

namespace GalleryImage {

HRESULT WriteMetadata(CGallerySerializationStream* stream, uint32_t record, uint32_t field,
                      const CGalleryMetadata* metadata)
{
    HRESULT result = stream->Serialize(record, field, stream->GetPosition());
    if (FAILED(result) || metadata)
        return FAILED(result) ? result : metadata->Serialize(stream);
    CGalleryMetadata* empty = nullptr;
    result = CGalleryMetadata::CreateInstance(&empty);
    if (SUCCEEDED(result))
        result = empty->Serialize(stream);
    CGalleryMetadata::DeleteInstance(&empty);
    return result;
}

HRESULT WriteCollection(CGallerySerializationStream* stream, uint32_t count, bool withCapacity,
                        const std::function<HRESULT(uint32_t)>& writeElement)
{
    if (!stream)
        return E_INVALIDARG;
    // Keeps count * 4, the array's size in bytes, within 32 bits.
    if (count > UINT32_MAX / 4)
        return E_OUTOFMEMORY;
    const uint32_t record = stream->GetPosition();
    const uint32_t words[3] = {0, count, count};
    HRESULT result = stream->Write(words, withCapacity ? 12 : 8);
    if (FAILED(result) || count == 0)
        return result;
    const uint32_t array = stream->GetPosition();
    // Zero slots reserve the whole array before the first element; slot i is patched at byte 4 *
    // i.
    const std::vector<uint32_t> slots(count, 0);
    result = stream->Serialize(record, 0, slots.data(), count * 4);
    for (uint32_t i = 0; i < count && SUCCEEDED(result); ++i) {
        result = stream->Serialize(array, 4 * i, stream->GetPosition());
        if (SUCCEEDED(result))
            result = writeElement(i);
    }
    return result;
}

bool CTreeReader::ReadWords(uint32_t at, uint32_t* words, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t position = static_cast<uint64_t>(at) + 4u * i;
        if (position > UINT32_MAX || !ReadWord(m_base, m_length, static_cast<uint32_t>(position), words[i]))
            return false;
    }
    return true;
}

} // namespace GalleryImage
