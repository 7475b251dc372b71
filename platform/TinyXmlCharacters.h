// Characters as TinyXML tests them reading UTF-8 text (its own tests, in the
// same locale), for the readers that must see a text just as it does.
#pragma once

#include <cctype>

namespace TinyXmlCharacters {

inline bool IsSpace(unsigned char c)
{
    return std::isspace(c) || c == '\n' || c == '\r';
}

// A byte-order mark, or one of the two non-characters after it, at `at`:
// TinyXML passes over these wherever it passes over white space. `at`
// holds three bytes, or a terminator before them.
inline bool IsSkippedMark(const char* at)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(at);
    return u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)));
}

} // namespace TinyXmlCharacters
