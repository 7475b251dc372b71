// Text from outside (object GUIDs from lesson files and add-on requests, file
// paths) written into generated Ruby source: escaped so that it stays the
// contents of one double-quoted string literal and can never end it, start
// an interpolation or run as code.
#pragma once

#include "AtlString.h"

namespace Scripting {

// The UTF-8 text as the inside of a double-quoted Ruby literal: backslash,
// double quote and "#" are escaped, every other byte outside printable ASCII
// becomes "\xHH" (Ruby puts the bytes back as they were). Ordinary GUIDs and
// plain paths come out unchanged.
CAtlStringA EscapeForRubyString(const char* text);

// The same, between double quotes.
CAtlStringA RubyStringLiteral(const char* text);

} // namespace Scripting
