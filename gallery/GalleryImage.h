// Reading a gallery cache image: 32-bit little-endian words and zero-ended
// texts of 4-byte units, each read only when it lies wholly inside the image.
#pragma once

#include <cstdint>

#include "WinTypes.h"

namespace GalleryImage {

// The word at `at`; false when its four bytes are not all inside.
bool ReadWord(const unsigned char* base, uint32_t length, uint32_t at, uint32_t& value);
// A heap copy of the text at `at` (CGallery::FreeString frees it); E_POINTER
// when the text does not end inside the image.
HRESULT ReadText(const unsigned char* base, uint32_t length, uint32_t at, wchar_t** text);

} // namespace GalleryImage
