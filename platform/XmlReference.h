// Character references as XML writes them: the five named ones and the
// decimal and hexadecimal numbers, read into UTF-8.
#pragma once

#include <string>

namespace XmlReference {

// Whether XML allows the character in a document.
bool IsXmlChar(unsigned long code);

// Past the reference at `at` (its value appended to `out`), or null where
// there is none XML allows: a name other than the five, a malformed number,
// a character XML does not allow. `upperHexMark` also takes "&#X...;" as
// hexadecimal, as HTML does.
const char* Read(const char* at, const char* end, std::string& out, bool upperHexMark = false);

} // namespace XmlReference
