// Text conversions of the messaging library: UTF-8 and the wide (UTF-32)
// strings, the process locale's multibyte text, and wide string copies.
// Every produced text is made with new[] and freed by the caller with
// delete[]. The four conversions set their output to null first and give
// null for a null input.
#pragma once

// UTF-8 to wide; an illegal or cut sequence ends the text before it.
void UTF8ToUnicode(const char* text, wchar_t** out);
// Wide to UTF-8; a character that cannot be encoded ends the text before it.
void UnicodeToUTF8(const wchar_t* text, char** out);
// The locale's multibyte text to wide; null when it does not convert.
void MultiByteToUnicode(const char* text, wchar_t** out);
// Wide to the locale's multibyte text; null when it does not convert.
void UnicodeToMultiByte(const wchar_t* text, char** out);

unsigned StringLenW(const wchar_t* text);
wchar_t* StringCopyW(wchar_t* target, const wchar_t* source);
wchar_t* StringNCopyW(wchar_t* target, const wchar_t* source, unsigned count);

// The length; 0 for null.
unsigned StringLenAny(const wchar_t* text);
// Copies with the terminator; a null source gives an empty string.
void StringCopyAny(wchar_t* target, const wchar_t* source);
// Copies with the terminator and zeros up to count characters when the text
// is shorter than count; otherwise the first count characters, unterminated.
void StringNCopyAny(wchar_t* target, const wchar_t* source, unsigned count);
