#include "StringUtils.h"

#include "UTFUtils.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

void UTF8ToUnicode(const char* text, wchar_t** out)
{
    *out = nullptr;
    if (!text)
        return;
    const size_t length = strlen(text);
    wchar_t* result = new wchar_t[length + 1];
    const UTF8* source = reinterpret_cast<const UTF8*>(text);
    UTF32* target = reinterpret_cast<UTF32*>(result);
    ConvertUTF8toUTF32(&source, source + length, &target, target + length, strictConversion);
    *reinterpret_cast<wchar_t*>(target) = L'\0';
    *out = result;
}

void UnicodeToUTF8(const wchar_t* text, char** out)
{
    *out = nullptr;
    if (!text)
        return;
    const size_t length = wcslen(text);
    char* result = new char[5 * length + 1];
    const UTF32* source = reinterpret_cast<const UTF32*>(text);
    UTF8* target = reinterpret_cast<UTF8*>(result);
    ConvertUTF32toUTF8(&source, source + length, &target, target + 5 * length, strictConversion);
    *reinterpret_cast<char*>(target) = '\0';
    *out = result;
}

void MultiByteToUnicode(const char* text, wchar_t** out)
{
    *out = nullptr;
    if (!text)
        return;
    const size_t length = mbstowcs(nullptr, text, 0);
    if (length == static_cast<size_t>(-1))
        return;
    wchar_t* result = new wchar_t[length + 1];
    if (mbstowcs(result, text, length + 1) == static_cast<size_t>(-1)) {
        delete[] result;
        return;
    }
    result[length] = L'\0';
    *out = result;
}

void UnicodeToMultiByte(const wchar_t* text, char** out)
{
    *out = nullptr;
    if (!text)
        return;
    const size_t length = wcstombs(nullptr, text, 0);
    if (length == static_cast<size_t>(-1))
        return;
    char* result = new char[length + 1];
    if (wcstombs(result, text, length + 1) == static_cast<size_t>(-1)) {
        delete[] result;
        return;
    }
    result[length] = '\0';
    *out = result;
}

unsigned StringLenW(const wchar_t* text)
{
    return static_cast<unsigned>(wcslen(text));
}

wchar_t* StringCopyW(wchar_t* target, const wchar_t* source)
{
    return wcscpy(target, source);
}

wchar_t* StringNCopyW(wchar_t* target, const wchar_t* source, unsigned count)
{
    return wcsncpy(target, source, count);
}

unsigned StringLenAny(const wchar_t* text)
{
    return text ? StringLenW(text) : 0;
}

void StringCopyAny(wchar_t* target, const wchar_t* source)
{
    StringCopyW(target, source ? source : L"");
}

void StringNCopyAny(wchar_t* target, const wchar_t* source, unsigned count)
{
    StringNCopyW(target, source ? source : L"", count);
}
