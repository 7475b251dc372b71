// UTF-8 conversions between the wide and the narrow string classes.
#pragma once

#include "AtlString.h"

// The UTF-8 form of the text up to its first terminator; a text that cannot
// be encoded (a surrogate or a value beyond U+10FFFF) gives an empty result.
CAtlStringA MakeUTF8StringFromUnicodeString(const CAtlString& text);

// The wide form of UTF-8 text up to its first terminator; ill-formed input
// gives the text decoded before its first invalid sequence.
CAtlString MakeWideStringFromUTF8String(const CAtlStringA& text);

// Narrow text in the system code page; UTF-8 on this platform.
CAtlString MakeWideStringFromASCIIString(const CAtlStringA& text);
