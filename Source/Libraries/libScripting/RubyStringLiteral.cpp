/*
 * Escapes text byte by byte for a double-quoted Ruby literal and adds the quotes; null text gives
 * an empty literal.
 */
#include "RubyStringLiteral.h"

#include <cstdio>

namespace Scripting {

CAtlStringA EscapeForRubyString(const char* text)
{
    CAtlStringA out;
    if (!text)
        return out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '\\' || *c == '"' || *c == '#') {
            out.Append('\\');
            out.Append(static_cast<char>(*c));
        } else if (*c < 0x20 || *c >= 0x7F) {
            char escaped[5];
            // Two digits are the most Ruby reads after \x, so a digit that follows stays separate:
            // a newline and then 7 become \x0A7. Four characters and the terminator fill the
            // buffer.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", *c);
            out.Append(escaped);
        } else {
            out.Append(static_cast<char>(*c));
        }
    }
    return out;
}

CAtlStringA RubyStringLiteral(const char* text)
{
    CAtlStringA out("\"");
    out.Append(EscapeForRubyString(text));
    out.Append('"');
    return out;
}

} // namespace Scripting
