/*
 * Reads one character reference at a given position and appends its value as UTF-8. Read tries the
 * named forms, then collects digits and asks IsXmlChar before it writes, so out is unchanged
 * whenever null is returned.
 */
#include "XmlReference.h"

#include "utf8utils.h"

#include <cstdint>
#include <cstring>

namespace XmlReference {

bool IsXmlChar(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

const char* Read(const char* at, const char* end, std::string& out, bool upperHexMark)
{
    static const struct
    {
        const char* text;
        size_t length;
        char value;
    } kNamed[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};
    for (const auto& named : kNamed) {
        if (static_cast<size_t>(end - at) >= named.length && std::memcmp(at, named.text, named.length) == 0) {
            out += named.value;
            return at + named.length;
        }
    }
    if (end - at < 3 || at[1] != '#')
        return nullptr;
    const bool hex = at[2] == 'x' || (upperHexMark && at[2] == 'X');
    const char* digit = at + (hex ? 3 : 2);
    unsigned long code = 0;
    const char* first = digit;
    for (; digit < end; ++digit) {
        const unsigned char c = static_cast<unsigned char>(*digit);
        int value = -1;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        if (value < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(value);
        // Checked after each digit, so a long run of them cannot overflow: code never exceeds
        // 0x10FFFF * 16 + 15.
        if (code > 0x10FFFF)
            return nullptr;
    }
    // "&#x41;" appends "A" and returns the position six bytes on. "&#;" fails for want of a digit,
    // "&#65" for its missing semicolon and "&#0;" at IsXmlChar.
    if (digit == first || digit >= end || *digit != ';' || !IsXmlChar(code))
        return nullptr;
    AppendUtf8(static_cast<uint32_t>(code), out);
    return digit + 1;
}

} // namespace XmlReference
