// UTF-8 conversions between the wide and the narrow string classes,
// independent of the process locale.
#include "utf8utils.h"
#include "UTFUtils.h"

#include <cwchar>
#include <cstring>

namespace {

bool encodable(wchar_t ch)
{
    UTF32 value = static_cast<UTF32>(ch);
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

} // namespace

CAtlStringA MakeUTF8StringFromUnicodeString(const CAtlString& text)
{
    const wchar_t* chars = text.GetString();
    int length = static_cast<int>(wcslen(chars));
    for (int i = 0; i < length; ++i)
        if (!encodable(chars[i]))
            return CAtlStringA();
    int bytes = MultiByteLength(chars);
    CAtlStringA result;
    if (bytes <= 0)
        return result;
    char* out = result.GetBuffer(bytes);
    int written = WCA32toCA(chars, out, bytes);
    result.ReleaseBuffer(written);
    return result;
}

CAtlString MakeWideStringFromUTF8String(const CAtlStringA& text)
{
    const char* bytes = text.GetString();
    int length = static_cast<int>(strlen(bytes));
    CAtlString result;
    if (length == 0)
        return result;
    wchar_t* out = result.GetBuffer(length);
    int count = CAtoWCA32(bytes, out, length);
    // Surrogate values are not characters: the text ends before the first.
    for (int i = 0; i < count; ++i) {
        if (!encodable(out[i])) {
            count = i;
            break;
        }
    }
    result.ReleaseBuffer(count);
    return result;
}

CAtlString MakeWideStringFromASCIIString(const CAtlStringA& text)
{
    return MakeWideStringFromUTF8String(text);
}

void AppendUtf8(uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
