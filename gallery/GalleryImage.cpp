#include "GalleryImage.h"

#include "Gallery.h"

#include <cstring>
#include <cwchar>

namespace GalleryImage {

bool ReadWord(const unsigned char* base, uint32_t length, uint32_t at, uint32_t& value)
{
    if (!base || at >= length || length - at < 4)
        return false;
    std::memcpy(&value, base + at, sizeof value);
    return true;
}

HRESULT ReadText(const unsigned char* base, uint32_t length, uint32_t at, wchar_t** text)
{
    uint32_t units = 0;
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
    CGallery::FreeString(text);
    *text = copy;
    return S_OK;
}

} // namespace GalleryImage
