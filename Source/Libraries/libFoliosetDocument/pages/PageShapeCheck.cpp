#include "PageShapeCheck.h"

#include "TinyXmlCharacters.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include <tinyxml.h>

namespace {

// White space, letters and names as the parser reads them (its own tests,
// in the same locale), so that this pass sees the page as it will.
bool IsSpace(char c)
{
    return TinyXmlCharacters::IsSpace(static_cast<unsigned char>(c));
}

bool IsNameStart(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 127 || c == '_' || std::isalpha(byte);
}

bool IsNameChar(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool StartsNoCase(const char* at, const char* end, const char* word)
{
    for (; *word; ++at, ++word) {
        if (at >= end || std::tolower(static_cast<unsigned char>(*at)) != *word)
            return false;
    }
    return true;
}

// Points of a "points" value: its commas, and every character reference
// (one may stand for a comma).
size_t CountPoints(const char* value, size_t length)
{
    size_t points = 0;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] == ',' || value[i] == '&')
            ++points;
    }
    return points;
}

// Walks the text as the parser does (pages are parsed as UTF-8: in text and
// quoted values it steps over a character by the length its first byte
// names, a quote or a '<' included, and over a character reference to the
// end the parser finds for it), without building anything. Where the parser
// would fail, the walk stops: such a page is refused by the parser.
class Scanner
{
public:
    Scanner(const char* text, size_t size, const PageShapeLimits& limits)
        : m_text(text), m_end(text + strnlen(text, size)), m_limits(limits)
    {
    }

    // The limit the last run stopped at.
    PageLimit Passed() const { return m_passed; }
    // The points of every "points" value, when the run read the text to its
    // end; SIZE_MAX when it stopped short.
    size_t PagePoints() const { return m_whole && m_why.empty() ? m_pagePoints : SIZE_MAX; }

    std::string Run()
    {
        const char* at = m_text;
        while (at < m_end) {
            at = NextMarkup(at);
            if (at >= m_end)
                break;
            at = Markup(at);
            if (!m_why.empty())
                return m_why;
        }
        return std::string();
    }

private:
    // Where the parser would fail: the walk ends there, and what follows
    // goes uncounted.
    const char* Cut()
    {
        m_whole = false;
        return m_end;
    }

    // One character of text or of a quoted value; null where the parser fails.
    const char* Step(const char* at) const
    {
        const int length = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(*at)];
        if (length > 1)
            return std::min(at + length, m_end);
        return *at == '&' ? Reference(at) : at + 1;
    }

    // Past a '&' as the parser reads it. "&#" or "&#x" runs to the next ';'
    // wherever that is, a quote or a '<' between them included, and holds
    // only digits from the last '#' (or 'x') before that ';'; anything else
    // after a '&' is an entity of a few letters or the '&' alone.
    const char* Reference(const char* at) const
    {
        if (m_end - at < 3 || at[1] != '#')
            return at + 1;
        const bool hex = at[2] == 'x';
        const char* digits = at + (hex ? 3 : 2);
        if (digits >= m_end)
            return nullptr;
        const char* end =
            static_cast<const char*>(std::memchr(digits, ';', static_cast<size_t>(m_end - digits)));
        if (!end)
            return nullptr;
        const char stop = hex ? 'x' : '#';
        for (const char* q = end - 1; *q != stop; --q) {
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(*q)) : std::isdigit(static_cast<unsigned char>(*q))))
                return nullptr;
        }
        return end + 1;
    }

    // The next '<' the parser takes for markup, reading text from at.
    const char* NextMarkup(const char* at)
    {
        while (at < m_end && *at != '<') {
            at = Step(at);
            if (!at)
                return Cut();
        }
        return at;
    }

    // White space with the marks the parser passes over as white space.
    const char* SkipSpace(const char* at) const
    {
        while (at < m_end) {
            if (m_end - at >= 3 && TinyXmlCharacters::IsSkippedMark(at))
                at += 3;
            else if (IsSpace(*at))
                ++at;
            else
                break;
        }
        return at;
    }

    // Skips to just past the end marker, or to the end of the text.
    const char* SkipPast(const char* from, const char* marker)
    {
        const char* found = static_cast<const char*>(
            memmem(from, static_cast<size_t>(m_end - from), marker, std::strlen(marker)));
        return found ? found + std::strlen(marker) : Cut();
    }

    bool Starts(const char* at, const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        return static_cast<size_t>(m_end - at) >= length && std::memcmp(at, prefix, length) == 0;
    }

    const char* Markup(const char* open)
    {
        if (StartsNoCase(open, m_end, "<?xml"))
            return Declaration(open + 5);
        if (Starts(open, "<!--"))
            return SkipPast(open + 4, "-->");
        if (Starts(open, "<![CDATA["))
            return SkipPast(open + 9, "]]>");
        if (Starts(open, "</")) {
            if (m_depth > 0)
                --m_depth;
            return SkipPast(open + 2, ">");
        }
        // Anything but an element is markup the parser reads to its first '>'.
        if (open + 1 >= m_end || !IsNameStart(open[1]))
            return SkipPast(open + 1, ">");
        return StartTag(open + 1);
    }

    // One attribute from its name: the end of its value, or the end of the
    // text where the parser would fail. value and length get the value.
    const char* Attribute(const char* at, const char*& value, size_t& length)
    {
        if (at >= m_end || !IsNameStart(*at))
            return Cut();
        while (at < m_end && IsNameChar(*at))
            ++at;
        at = SkipSpace(at);
        if (at >= m_end || *at != '=')
            return Cut();
        at = SkipSpace(at + 1);
        if (at >= m_end)
            return Cut();
        if (*at == '"' || *at == '\'') {
            const char quote = *at++;
            value = at;
            while (at < m_end && *at != quote) {
                at = Step(at);
                if (!at)
                    return Cut();
            }
            length = static_cast<size_t>(at - value);
            return at < m_end ? at + 1 : Cut();
        }
        value = at;
        while (at < m_end && !IsSpace(*at) && *at != '/' && *at != '>') {
            if (*at == '"' || *at == '\'')
                return Cut();
            ++at;
        }
        length = static_cast<size_t>(at - value);
        return at;
    }

    // The declaration's own words and values, to its first '>' outside them.
    const char* Declaration(const char* at)
    {
        while (at < m_end) {
            if (*at == '>')
                return at + 1;
            at = SkipSpace(at);
            if (StartsNoCase(at, m_end, "version") || StartsNoCase(at, m_end, "encoding") ||
                StartsNoCase(at, m_end, "standalone")) {
                const char* value = nullptr;
                size_t length = 0;
                at = Attribute(at, value, length);
                continue;
            }
            while (at < m_end && *at != '>' && !IsSpace(*at))
                ++at;
        }
        return Cut();
    }

    const char* StartTag(const char* at)
    {
        if (m_depth + 1 > m_limits.mostDepth) {
            m_why = "its objects are nested more than " + std::to_string(m_limits.mostDepth) + " levels deep";
            m_passed = PageLimit::Depth;
            return m_end;
        }
        while (at < m_end && IsNameChar(*at))
            ++at;
        size_t attributes = 0;
        for (;;) {
            at = SkipSpace(at);
            if (at >= m_end)
                return Cut();
            if (*at == '/')
                return at + 1 < m_end && at[1] == '>' ? at + 2 : Cut();
            if (*at == '>') {
                ++m_depth;
                return at + 1;
            }
            const char* name = at;
            const char* value = nullptr;
            size_t length = 0;
            at = Attribute(at, value, length);
            if (!value)
                return Cut();
            if (++attributes > m_limits.mostAttributesPerElement) {
                m_why = "an element has more than " + std::to_string(m_limits.mostAttributesPerElement) +
                        " attributes";
                m_passed = PageLimit::Attributes;
                return m_end;
            }
            if (length > m_limits.mostAttributeBytes) {
                const size_t most = m_limits.mostAttributeBytes;
                m_why = "an attribute value is larger than " +
                        (most >= (1u << 20) ? std::to_string(most >> 20) + " MB" : std::to_string(most) + " bytes");
                m_passed = PageLimit::AttributeBytes;
                return m_end;
            }
            const char* nameEnd = name;
            while (nameEnd < m_end && IsNameChar(*nameEnd))
                ++nameEnd;
            if (nameEnd - name == 6 && std::memcmp(name, "points", 6) == 0 && !Points(CountPoints(value, length)))
                return m_end;
        }
    }

    bool Points(size_t points)
    {
        if (points > m_limits.mostPointsPerStroke) {
            m_why = "a stroke has more than " + std::to_string(m_limits.mostPointsPerStroke) + " points";
            m_passed = PageLimit::StrokePoints;
            return false;
        }
        m_pagePoints += points;
        if (m_pagePoints > m_limits.mostPointsPerPage) {
            m_why = "its strokes have more than " + std::to_string(m_limits.mostPointsPerPage) + " points";
            m_passed = PageLimit::PagePoints;
            return false;
        }
        return true;
    }

    const char* m_text;
    const char* m_end;
    const PageShapeLimits& m_limits;
    size_t m_depth = 0;
    size_t m_pagePoints = 0;
    bool m_whole = true;
    std::string m_why;
    PageLimit m_passed = PageLimit::None;
};

} // namespace

std::string CheckPageShape(const char* text, size_t size, const PageShapeLimits& limits, PageLimit* passed,
                           size_t* points)
{
    if (passed)
        *passed = PageLimit::None;
    if (!text) {
        if (points)
            *points = 0;
        return std::string();
    }
    Scanner scanner(text, size, limits);
    const std::string why = scanner.Run();
    if (passed)
        *passed = scanner.Passed();
    if (points)
        *points = scanner.PagePoints();
    return why;
}

std::string CheckPageFileSize(unsigned long long bytes, const PageShapeLimits& limits)
{
    if (bytes <= limits.mostFileBytes)
        return std::string();
    return "the page file is larger than " + std::to_string(limits.mostFileBytes >> 20) + " MB";
}
