// The text conversions at the librdf edge, shared by the RDF units: librdf
// takes and gives UTF-8 as unsigned char strings.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"

#include <string>

namespace Tallix {
namespace RdfText {

// Empty for null, empty or ill-formed text.
inline std::string Utf8(const StringBuffer& text)
{
    const ByteBuffer bytes = UTF16to8(text);
    const char* data = bytes;
    return data ? std::string(data, bytes.Length) : std::string();
}

inline const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.c_str());
}

} // namespace RdfText
} // namespace Tallix
