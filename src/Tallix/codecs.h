// Byte and text codecs of the Tallix runtime: Base64, MD5 digests as hex,
// whole-text regular-expression matches and whole text files.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"
#include "xmllists.h"

namespace Tallix {

// A length of -1 means up to the end; a line length of 0 means one line.
StringBuffer Encode64(const ByteBuffer& bytes, int offset, int length, int lineLength);
// Stops at the first unit outside the Base64 alphabet ('=' and line breaks
// included).
ByteBuffer Decode64(const unsigned short* text);
// The 20 bytes of the SHA-1 digest; empty when it cannot be made.
ByteBuffer SHA1(const unsigned char* bytes, int offset, int length);
// 32 lower-case hex digits.
StringBuffer MD5(const unsigned char* bytes, int offset, int length);
// True when the whole text matches; the match and its groups are appended.
bool Regex(const unsigned short* text, const unsigned short* pattern, StringList& groups);
bool Regex(StringBuffer text, StringBuffer pattern);
// The file decoded as UTF-8 without a leading byte-order mark; empty when
// it cannot be read.
StringBuffer StringFromFile(const unsigned short* path);

} // namespace Tallix
