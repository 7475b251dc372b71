// Text helpers the runtime's tests share: StringBuffer to UTF-8 for
// comparisons, UTF-16 literals as the runtime's text pointers, and bytes
// from a std::string.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"

#include <string>

namespace TallixTest {

inline std::string Utf8(const Tallix::StringBuffer& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

inline const unsigned short* T(const char16_t* text)
{
    return Tallix::U16(text);
}

inline Tallix::ByteBuffer Bytes(const std::string& text)
{
    return Tallix::ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), 0,
                              static_cast<int>(text.size()));
}

} // namespace TallixTest
