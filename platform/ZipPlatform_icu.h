// How ZIP entry names are read and written: stored bytes are decoded as
// ASCII, UTF-8 or a DOS code page, and new names are always stored as NFC
// UTF-8. Also the table of DOS code pages by language, for guessing the
// code page of archives written by old programs.
#pragma once

#include "WinTypes.h"

#include <string>
#include <unicode/umachine.h>

namespace ZipPlatform {

// Asked for the code page of a stored name that is neither ASCII nor UTF-8.
typedef void (*OEMCPLookupProc)(void* context, const char* bytes, int count, UINT& codePage);

// The lookup used when none is installed: always the platform's OEM code page.
void DefaultOEMCPLookupProc(void* context, const char* bytes, int count, UINT& codePage);

// Decodes stored name bytes (up to the first NUL) into text; the length of
// the text, or -1 with an empty text. The code page argument is not used.
int SingleToWide(const std::string& stored, std::wstring& name, UINT codePage = 0);

// Encodes a name for storing as UTF-8 in normal form C; the byte count, or -1
// with an empty buffer. The code page argument is not used.
int WideToSingle(const wchar_t* name, std::string& stored, UINT codePage = 0);

// Installs callback and context (a null callback means the default one) and
// hands the previous pair back through the same arguments.
void SetOEMCPLookupProc(OEMCPLookupProc& callback, void*& context);

UINT GetPlatformOEMCP();

// The usual DOS code page of a language code such as "ru" or "zh-TW".
UINT ISO639ToOEMCP(const char* language);
UINT ISO639ToOEMCP(const wchar_t* language);

// The code page under which the stored bytes match one of the expected names:
// preferred, then second, then the table in order; 850 when none does.
UINT SuggestOEMCP(const char* stored, int count, const wchar_t* const* names, int nameCount,
                  UINT preferred, UINT second);

// Code page conversions. A negative length means up to the terminator; no
// output buffer (or an output length of 0) only counts. -1 on failure.
// OEMCPToWide's output needs room for outLength + 1 characters.
int OEMCPToWide(const char* bytes, int count, UINT codePage, wchar_t* out, int outLength);
int WideToOEMCP(const wchar_t* text, int length, UINT codePage, char* out, int outLength);

} // namespace ZipPlatform

// New strings released by the caller with delete[]; null for null or empty input.
wchar_t* UCharStringToWCharString(const UChar* utf16);
UChar* WCharStringToUCharString(const wchar_t* wide);
