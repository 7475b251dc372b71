// Base64 coding (standard alphabet, '=' padding, no line breaks) of byte
// buffers and files; raw bytes travel inside XML this way.
#pragma once

#include "WinTypes.h"
#include "AtlString.h"

class COrvelFilePath;

// Encodes count bytes into out (no terminating 0). The encoded length is
// stored in outLength first; 0 when capacity is too small for it.
int encode64(const unsigned char* bytes, unsigned count, char* out, unsigned capacity,
             unsigned* outLength);

// Decodes length characters into out, which must hold 3 * (length / 4) bytes.
// A leading "+ " is skipped. 0 on any character outside the alphabet, and
// when nothing (or a 0 byte) follows the lead-in. No byte past length is read.
int decode64(const char* text, unsigned length, unsigned char* out, unsigned* outLength);

// Decodes into a new file; on bad text the half-written file is removed.
HRESULT decode64ToFile(const COrvelFilePath& path, const char* text, unsigned length);

CAtlStringA ConvertRawBytesIntoBase64String(const unsigned char* bytes, unsigned count,
                                            const char* prefix);
HRESULT ConvertBinaryFileToBase64String(const COrvelFilePath& path, CAtlStringA& text,
                                        const char* prefix);
