/*
 * Rewrites UTF-16 text into regular forms: tidied, split, joined, escaped or hashed. The tag
 * functions all rest on Tags::NormalizeWhitespace: splitting cuts the text with Tokenize and
 * normalises each piece, and joining normalises each item before adding separators. DJB2Hash works
 * on the output of SafeForXml, so a change to the escaping also changes the hashes. No state is
 * kept between calls.
 */
#include "tags.h"

#include "bytebuffer.h"

#include <unicode/ustring.h>
#include <uuid/uuid.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tallix {

namespace {

typedef std::vector<unsigned short> Units;

StringBuffer FromUnits(const Units& units)
{
    return StringBuffer(units.data(), static_cast<int>(units.size()));
}

bool IsTagSpace(unsigned short c)
{
    // 160 is the no-break space; other Unicode spaces count as ordinary characters.
    return c == 9 || c == 10 || c == 13 || c == 32 || c == 160;
}

bool IsSeparator(unsigned short c)
{
    return c == ':' || c == ';';
}

StringBuffer JoinNormalized(const StringList& items, const char16_t* separator)
{
    StringBuffer result;
    for (int i = 0; i < items.Count; ++i) {
        // The separator depends on position alone, so an item that normalises to nothing keeps its
        // place: "a", "", "b" joined with "; " gives "a; ; b".
        if (i > 0)
            result.append(AsUChar(U16(separator)), -1);
        result.append(Tags::NormalizeWhitespace(items[i]));
    }
    return StringBuffer(result);
}

// Doubles every single occurrence of `brace`, passing pairs over whole.
Units DoubleBrace(const Units& in, unsigned short brace)
{
    Units out;
    out.reserve(in.size() * 2);
    for (size_t i = 0; i < in.size(); ++i) {
        out.push_back(in[i]);
        if (in[i] != brace)
            continue;
        // Consuming the second brace of a pair here keeps doubled text unchanged. Three in a row
        // are a pair and a single, so they become four.
        if (i + 1 < in.size() && in[i + 1] == brace)
            out.push_back(in[++i]);
        else
            out.push_back(brace);
    }
    return out;
}

void AppendAscii(Units& out, const char* text)
{
    while (*text)
        out.push_back(static_cast<unsigned char>(*text++));
}

bool NeedsEscape(unsigned short c)
{
    return c < 32 || c > 126 || c == '<' || c == '>' || c == '&' || c == '\'' || c == '"';
}

// C0 controls other than tab, line feed and carriage return, U+FFFE and
// U+FFFF are not allowed in XML 1.0, not even as character references.
bool AllowedInXml(uint32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

// ---- Tags ------------------------------------------------------------------

StringBuffer Tags::NormalizeWhitespace(const unsigned short* text)
{
    const int length = StringLength(text);
    Units out;
    out.reserve(length + 1);
    // Starting as if a space had just been read drops leading white space. Example: " a ;: b "
    // becomes "a; b", the space before ';' being overwritten and the ':' after it dropped.
    unsigned short previous = ' ';
    for (int i = 0; i < length; ++i) {
        const unsigned short c = text[i];
        if (IsTagSpace(c)) {
            if (!IsTagSpace(previous)) {
                out.push_back(' ');
                previous = ' ';
            }
        } else if (IsSeparator(c)) {
            if (out.empty())
                continue;
            unsigned short& last = out.back();
            if (last == ':') {
                // Of two adjacent separators ';' wins in either order, so "a:;b" and "a;:b" both
                // give "a; b".
                if (c == ';')
                    last = ';';
            } else if (last == ';') {
                // dropped
            } else if (last == ' ') {
                last = c;
                previous = c;
            } else {
                out.push_back(c);
                previous = c;
            }
        } else {
            // The space after a separator is added only once an ordinary character follows; a
            // space in the input has already set previous to ' ', so it is not doubled.
            if (IsSeparator(previous))
                out.push_back(' ');
            out.push_back(c);
            previous = c;
        }
    }
    // Both kinds are removed in one loop because the end can be a mixture, such as "; ".
    while (!out.empty() && (out.back() == ' ' || IsSeparator(out.back())))
        out.pop_back();
    return FromUnits(out);
}

int Tags::SplitAndNormalize(const unsigned short* text, StringList& parts, const unsigned short* delimiters)
{
    // The list may already hold entries, so the result is the growth, not the final count.
    const int before = parts.Count;
    StringList tokens;
    Tokenize(text, tokens, delimiters);
    for (int i = 0; i < tokens.Count; ++i) {
        StringBuffer part = Tags::NormalizeWhitespace(tokens[i]);
        // Tokenize reports empty tokens, and pieces of only spaces or separators normalise to
        // nothing; both are dropped here.
        if (part.length() > 0)
            parts.Add(part);
    }
    return parts.Count - before;
}

int Tags::SplitBetweenTags(const unsigned short* text, StringList& tags)
{
    const int appended = SplitAndNormalize(text, tags, U16(u";"));
    // Sorting mixes the new tags with entries that were there before, so the returned count does
    // not tell where the new ones are.
    tags.Sort(0);
    return appended;
}

int Tags::SplitWithinTag(const unsigned short* tag, StringList& parts)
{
    // Only ':' cuts here; a ';' stays inside its part, so "a;b:c" gives "a; b" and "c".
    return SplitAndNormalize(tag, parts, U16(u":"));
}

StringBuffer Tags::JoinBetweenTags(const StringList& tags)
{
    return JoinNormalized(tags, u"; ");
}

StringBuffer Tags::JoinWithinTag(const StringList& parts)
{
    return JoinNormalized(parts, u": ");
}

// ---- Plain text ------------------------------------------------------------

StringBuffer NormalizeWhitespace(const unsigned short* text)
{
    const int length = StringLength(text);
    Units out;
    out.reserve(length);
    bool pendingSpace = false;
    for (int i = 0; i < length; ++i) {
        if (IsTagSpace(text[i])) {
            // A space is only remembered here and written before the next visible character, so
            // trailing white space never reaches the output. The test for empty output does the
            // same for leading white space.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out.push_back(' ');
        pendingSpace = false;
        out.push_back(text[i]);
    }
    return FromUnits(out);
}

int Tokenize(const unsigned short* text, StringList& tokens, const unsigned short* delimiters)
{
    const UChar* set = AsUChar(SafeStringLiteral(delimiters));
    const unsigned short* at = SafeStringLiteral(text);
    int count = 0;
    while (*at) {
        const unsigned short* start = at;
        while (*at && !u_strchr(set, *at))
            ++at;
        tokens.Add(StringBuffer(start, static_cast<int>(at - start)));
        ++count;
        // Steps over a delimiter but not over the terminating zero, which must still end the outer
        // loop. With ';' as delimiter, "a;;b;" gives "a", "" and "b".
        if (*at)
            ++at;
    }
    return count;
}

bool SplitUrn(const unsigned short* text, StringBuffer& middle, StringBuffer& rest)
{
    const int length = StringLength(text);
    int first = -1;
    int second = -1;
    for (int i = 0; i < length && second < 0; ++i) {
        if (text[i] != ':')
            continue;
        if (first < 0)
            first = i;
        else
            second = i;
    }
    // The search stopped at the second colon, so later ones belong to the rest: "x:m:a:b" gives
    // "m" and "a:b". The middle may be empty, the rest may not.
    if (second < 0 || second + 1 >= length)
        return false;
    middle = StringBuffer(text, first + 1, second - first - 1);
    rest = StringBuffer(text, second + 1, length - second - 1);
    return true;
}

StringBuffer NewId(const unsigned short* prefix)
{
    uuid_t id;
    uuid_generate(id);
    StringBuffer result(prefix);
    // 128 bits read most significant first, in 25 groups of 5 bits.
    for (int group = 0; group < 25; ++group) {
        int value = 0;
        // Groups cross byte borders: group 1 takes bits 5 to 9, the low three of byte 0 and the
        // high two of byte 1. 25 groups use 125 bits, so the last three bits of byte 15 are left
        // out.
        for (int bit = group * 5; bit < group * 5 + 5; ++bit)
            value = (value << 1) | ((id[bit / 8] >> (7 - bit % 8)) & 1);
        result.append(static_cast<UChar>(value < 10 ? '0' + value : 'A' + value - 10));
    }
    return StringBuffer(result);
}

StringBuffer SafeForXml(const unsigned short* text)
{
    const int length = StringLength(text);
    bool plain = true;
    for (int i = 0; i < length && plain; ++i)
        plain = !NeedsEscape(text[i]);
    if (plain)
        return StringBuffer(text);

    Units out;
    out.reserve(length * 2);
    for (int i = 0; i < length; ++i) {
        uint32_t c = text[i];
        switch (c) {
        case '<': AppendAscii(out, "&lt;"); continue;
        case '>': AppendAscii(out, "&gt;"); continue;
        case '&': AppendAscii(out, "&amp;"); continue;
        case '\'': AppendAscii(out, "&apos;"); continue;
        case '"': AppendAscii(out, "&quot;"); continue;
        default: break;
        }
        if (c >= 32 && c <= 126) {
            out.push_back(static_cast<unsigned short>(c));
            continue;
        }
        // A surrogate pair must become one reference, and the increment consumes its second half:
        // D83D DE00 gives "&#x1F600;".
        if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, text[++i]);
        else if (U16_IS_SURROGATE(c) || !AllowedInXml(c))
            c = 0xFFFD; // no reference can name these in well-formed XML
        // The longest reference, "&#x10FFFF;", takes 10 characters and the terminator, so 16 is
        // enough.
        char reference[16];
        snprintf(reference, sizeof reference, "&#x%04X;", static_cast<unsigned>(c));
        AppendAscii(out, reference);
    }
    return FromUnits(out);
}

int DJB2Hash(const unsigned short* text)
{
    const ByteBuffer bytes = UTF16to8(SafeForXml(text));
    // Unsigned arithmetic wraps modulo 2^32, and the final cast may give a negative number. Texts
    // that differ only in characters escaped as U+FFFD hash alike.
    uint32_t hash = 5381;
    for (int i = 0; i < bytes.Length; ++i)
        hash = hash * 33 + static_cast<uint32_t>(bytes[i]);
    return static_cast<int>(hash);
}

StringBuffer DoubleBracesForXQuery(const unsigned short* text)
{
    const unsigned short* units = SafeStringLiteral(text);
    Units in(units, units + StringLength(text));
    // Each pass looks at one kind of brace only, so their order does not matter: "{a}" becomes
    // "{{a}}".
    return FromUnits(DoubleBrace(DoubleBrace(in, '{'), '}'));
}

} // namespace Tallix
