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

namespace {

// Converts with one of the C library's locale converters (mbstowcs, wcstombs).
template <typename To, typename From, typename Convert> void LocaleConvert(const From* text, To** out, Convert convert)
{
    *out = nullptr;
    if (!text)
        return;
    const size_t length = convert(nullptr, text, 0);
    if (length == static_cast<size_t>(-1))
        return;
    To* result = new To[length + 1];
    if (convert(result, text, length + 1) == static_cast<size_t>(-1)) {
        delete[] result;
        return;
    }
    result[length] = To(0);
    *out = result;
}

} // namespace

void MultiByteToUnicode(const char* text, wchar_t** out)
{
    LocaleConvert(text, out, [](wchar_t* to, const char* from, size_t n) { return mbstowcs(to, from, n); });
}

void UnicodeToMultiByte(const wchar_t* text, char** out)
{
    LocaleConvert(text, out, [](char* to, const wchar_t* from, size_t n) { return wcstombs(to, from, n); });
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
