// UTF-8 / UTF-16 / UTF-32 conversions under the string classes, the
// Windows-shaped code-page converters, number text helpers and BSTRs.
#pragma once

#include "WinTypes.h"

#include <cstdint>

typedef uint32_t UTF32;
typedef uint16_t UTF16;
typedef uint8_t UTF8;

// Outcome of a converter; the caller's cursors point just after the last
// character converted (for targetExhausted the source cursor points at the
// character that did not fit).
enum ConversionResult {
    conversionOK = 0,    // the whole source was converted
    sourceExhausted = 1, // the source ends inside a sequence
    targetExhausted = 2, // no room in the target for the next character
    sourceIllegal = 3    // an illegal sequence or value was met
};

enum ConversionFlags { strictConversion = 0, lenientConversion = 1 };

// UTF-8 decoding looks at no flag; the parameter only keeps the family's shape.
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF32** targetStart, UTF32* targetEnd,
                                    ConversionFlags flags = strictConversion);
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd,
                                    ConversionFlags flags = strictConversion);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd,
                                     UTF32** targetStart, UTF32* targetEnd,
                                     ConversionFlags flags = strictConversion);
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd,
                                     UTF16** targetStart, UTF16* targetEnd,
                                     ConversionFlags flags = strictConversion);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd,
                                    ConversionFlags flags = strictConversion);
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd,
                                    ConversionFlags flags = strictConversion);

// Whether one sequence of 1 to 4 bytes is legal UTF-8 (surrogate encodings pass).
bool isLegalUTF8(const UTF8* source, int length);
// Whether the sequence at source is complete before sourceEnd and legal.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);

// Decodes n bytes of UTF-8 into at most n wide characters; no terminator.
// Returns the number of characters written.
int CAtoWCA32(const char* text, wchar_t* target, int n);
// Encodes the wide text (up to its terminator) as UTF-8 into at most n bytes,
// strictly; no terminator. Returns the number of bytes written.
int WCA32toCA(const wchar_t* text, char* target, int n);

// New heap C strings (free them with free()).
wchar_t* makeWCA32fromCA(const char* text);
// A text holding a surrogate value gives an empty C string.
char* makeCAfromWCA32(const wchar_t* text);

// Bytes of the UTF-8 form of text; 0 for null or empty, -1 when it holds a
// surrogate value.
int MultiByteLength(const wchar_t* text);

// Convert into a caller's buffer of n elements; the result is always
// terminated within those n elements (n of 1 or more).
char* AtlW2AHelper(char* target, const wchar_t* text, int n);
wchar_t* AtlA2WHelper(wchar_t* target, const char* text, int n);

#ifndef CP_ACP
#define CP_ACP 0
#endif
#ifndef CP_UTF8
#define CP_UTF8 65001
#endif

// Both ignore code page and flags: they convert in the character set of the
// process locale. MultiByteToWideChar reads exactly length bytes (a length
// of -1: the text with its terminator), never more.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                        LPWSTR target, int capacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length,
                        LPSTR target, int capacity, LPCSTR defaultChar,
                        BOOL* usedDefaultChar);

// Radix 8, 10 or 16 only; anything else (or a null buffer) gives null.
wchar_t* _itow(int value, wchar_t* buffer, int radix);
int _wtoi(const wchar_t* text);
float _wcstof(const wchar_t* text);

// All wide text kinds are the same UTF-32 string here.
#define USES_CONVERSION
inline const wchar_t* T2COLE(const wchar_t* p) { return p; }
inline const wchar_t* OLE2CT(const wchar_t* p) { return p; }
inline const wchar_t* W2COLE(const wchar_t* p) { return p; }
inline const wchar_t* OLE2CW(const wchar_t* p) { return p; }
inline const wchar_t* T2CW(const wchar_t* p) { return p; }
inline const wchar_t* W2CT(const wchar_t* p) { return p; }
inline wchar_t* T2OLE(wchar_t* p) { return p; }
inline wchar_t* OLE2T(wchar_t* p) { return p; }
inline wchar_t* W2OLE(wchar_t* p) { return p; }
inline wchar_t* OLE2W(wchar_t* p) { return p; }
inline wchar_t* T2W(wchar_t* p) { return p; }
inline wchar_t* W2T(wchar_t* p) { return p; }
inline const wchar_t* T2OLE(const wchar_t* p) { return p; }
inline const wchar_t* OLE2T(const wchar_t* p) { return p; }
inline const wchar_t* W2OLE(const wchar_t* p) { return p; }
inline const wchar_t* OLE2W(const wchar_t* p) { return p; }
inline const wchar_t* T2W(const wchar_t* p) { return p; }
inline const wchar_t* W2T(const wchar_t* p) { return p; }

// BSTR: wide characters preceded by their 32-bit byte length (4 per
// character) and followed by a terminator. Null counts as length 0.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT byteLength);
INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
