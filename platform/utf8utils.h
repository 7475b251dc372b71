// UTF-8 conversions between the wide and the narrow string classes.
#pragma once

#include "AtlString.h"

#include <cstdint>
#include <string>

// The UTF-8 form of the text up to its first terminator; a text that cannot
// be encoded (a surrogate or a value beyond U+10FFFF) gives an empty result.
CAtlStringA MakeUTF8StringFromUnicodeString(const CAtlString& text);

// The wide form of UTF-8 text up to its first terminator; ill-formed input
// gives the text decoded before its first invalid sequence.
CAtlString MakeWideStringFromUTF8String(const CAtlStringA& text);

// Narrow text in the system code page; UTF-8 on this platform.
CAtlString MakeWideStringFromASCIIString(const CAtlStringA& text);

// Appends the UTF-8 form of one code point, which names a character (at
// most U+10FFFF, no surrogate).
void AppendUtf8(uint32_t code, std::string& out);
