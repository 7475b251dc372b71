/*
 * Scans the raw text of a page once, without building a tree, and reports the first limit it
 * exceeds as a piece of a sentence; an empty string means that no limit was exceeded. Run jumps
 * from one '<' to the next, Markup decides what kind of markup starts there, and StartTag walks
 * the attributes of an element. Each of them returns the position where scanning resumes. A filled
 * m_why ends the scan, while the depth and the page's point total carry over from tag to tag. The
 * size of the page file is checked separately, from its byte count alone.
 */
#include "PageShapeCheck.h"

#include <cstring>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c)
{
    // Whatever is not a delimiter counts as part of a name, bytes of multi-byte characters
    // included.
    return !IsSpace(c) && c != '=' && c != '>' && c != '/' && c != '"' && c != '\'' && c != '\0';
}

// Points of a "points" value: the runs of digits before a comma.
size_t CountPoints(const char* value, size_t length)
{
    // Commas are counted, not numbers: "10,20 30,40" gives 2, and a value without a comma gives 0.
    size_t points = 0;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] == ',')
            ++points;
    }
    return points;
}

class Scanner
{
public:
    // The text ends at its first NUL or at size, whichever comes first. The limits are held by
    // reference and must outlive the scanner.
    Scanner(const char* text, size_t size, const PageShapeLimits& limits)
        : m_text(text), m_end(text + strnlen(text, size)), m_limits(limits)
    {
    }

    std::string Run()
    {
        const char* at = m_text;
        while (at < m_end) {
            const char* open = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(m_end - at)));
            if (!open)
                break;
            // Lands beyond the '<' in every case, so the loop always advances.
            at = Markup(open);
            if (!m_why.empty())
                return m_why;
        }
        return std::string();
    }

private:
    // Skips to just past the end marker, or to the end of the text.
    const char* SkipPast(const char* from, const char* marker)
    {
        const char* found = static_cast<const char*>(
            memmem(from, static_cast<size_t>(m_end - from), marker, std::strlen(marker)));
        return found ? found + std::strlen(marker) : m_end;
    }

    bool Starts(const char* at, const char* prefix) const
    {
        const size_t length = std::strlen(prefix);
        // The length test comes first so that the comparison can't read past the end of the text.
        return static_cast<size_t>(m_end - at) >= length && std::memcmp(at, prefix, length) == 0;
    }

    const char* Markup(const char* open)
    {
        // Comments and CDATA must be tested before the plain "<!", which they also begin with.
        // Otherwise they would end at their first '>', and tags written inside them would be
        // counted as elements.
        if (Starts(open, "<!--"))
            return SkipPast(open + 4, "-->");
        if (Starts(open, "<![CDATA["))
            return SkipPast(open + 9, "]]>");
        // Declarations and other markup end, for the parser, at the first '>'.
        if (Starts(open, "<?"))
            return SkipPast(open + 2, ">");
        if (Starts(open, "<!"))
            return SkipPast(open + 2, ">");
        if (Starts(open, "</")) {
            // The depth is unsigned, so a surplus end tag at depth 0 must not lower it.
            if (m_depth > 0)
                --m_depth;
            return SkipPast(open + 2, ">");
        }
        return StartTag(open + 1);
    }

    const char* StartTag(const char* at)
    {
        // Tested before it is known whether the element closes itself, so an empty element counts
        // at its own level too. With a limit of 3, a tag inside two open elements passes (2 + 1 =
        // 3) and one inside three is refused.
        if (m_depth + 1 > m_limits.mostDepth) {
            m_why = "its objects are nested more than " + std::to_string(m_limits.mostDepth) + " levels deep";
            return m_end;
        }
        while (at < m_end && IsNameChar(*at))
            ++at;
        size_t attributes = 0;
        while (at < m_end) {
            const char c = *at;
            if (c == '>') {
                // Only a tag ending in a plain '>' opens a level; "/>" below returns without one,
                // as no end tag will follow to take it back.
                Deeper();
                return at + 1;
            }
            if (c == '/' && at + 1 < m_end && at[1] == '>')
                return at + 2;
            // Steps over white space and stray characters one at a time, so the loop can't stall
            // on them.
            if (!IsNameChar(c)) {
                ++at;
                continue;
            }
            const char* name = at;
            while (at < m_end && IsNameChar(*at))
                ++at;
            const size_t nameLength = static_cast<size_t>(at - name);
            while (at < m_end && IsSpace(*at))
                ++at;
            // A name without '=' isn't counted as an attribute. Its characters are already
            // consumed, so the loop goes on with what follows.
            if (at >= m_end || *at != '=')
                continue;
            ++at;
            while (at < m_end && IsSpace(*at))
                ++at;
            if (++attributes > m_limits.mostAttributesPerElement) {
                m_why = "an element has more than " + std::to_string(m_limits.mostAttributesPerElement) +
                        " attributes";
                return m_end;
            }
            // Stays null when a closing quote is not found; the value is then taken to run to the
            // end of the text.
            const char* close = nullptr;
            if (at < m_end && (*at == '"' || *at == '\'')) {
                const char quote = *at++;
                close = static_cast<const char*>(std::memchr(at, quote, static_cast<size_t>(m_end - at)));
            } else {
                // The parser takes a value without quotes up to white space or the tag's end.
                close = at;
                while (close < m_end && !IsSpace(*close) && *close != '>' && !(*close == '/' && close + 1 < m_end &&
                                                                               close[1] == '>'))
                    ++close;
            }
            const char* valueEnd = close ? close : m_end;
            const size_t length = static_cast<size_t>(valueEnd - at);
            if (length > m_limits.mostAttributeBytes) {
                const size_t most = m_limits.mostAttributeBytes;
                // Limits from 1 MB up are given in whole megabytes, smaller ones in bytes: 2097152
                // reads "2 MB" and 4096 reads "4096 bytes".
                m_why = "an attribute value is larger than " +
                        (most >= (1u << 20) ? std::to_string(most >> 20) + " MB" : std::to_string(most) + " bytes");
                return m_end;
            }
            // Applies to an attribute named "points" on any element. Points has already set m_why
            // when it returns false.
            if (nameLength == 6 && std::memcmp(name, "points", 6) == 0 && !Points(CountPoints(at, length)))
                return m_end;
            // A closing quote is stepped over. An unquoted value stops on white space, '>' or
            // "/>", which is left in place for the loop to handle as the tag's end.
            at = !close ? m_end : close < m_end && (*close == '"' || *close == '\'') ? close + 1 : close;
        }
        return m_end;
    }

    void Deeper() { ++m_depth; }

    bool Points(size_t points)
    {
        if (points > m_limits.mostPointsPerStroke) {
            m_why = "a stroke has more than " + std::to_string(m_limits.mostPointsPerStroke) + " points";
            return false;
        }
        // Strokes add up over the whole page. With limits of 100 per stroke and 250 per page,
        // strokes of 100, 100 and 60 points each pass alone, but the third brings the total to 260
        // and fails.
        m_pagePoints += points;
        if (m_pagePoints > m_limits.mostPointsPerPage) {
            m_why = "its strokes have more than " + std::to_string(m_limits.mostPointsPerPage) + " points";
            return false;
        }
        return true;
    }

    const char* m_text;
    const char* m_end;
    const PageShapeLimits& m_limits;
    size_t m_depth = 0;
    size_t m_pagePoints = 0;
    std::string m_why;
};

} // namespace

std::string CheckPageShape(const char* text, size_t size, const PageShapeLimits& limits)
{
    if (!text)
        return std::string();
    return Scanner(text, size, limits).Run();
}

std::string CheckPageFileSize(unsigned long long bytes, const PageShapeLimits& limits)
{
    // A file of exactly the limit passes.
    if (bytes <= limits.mostFileBytes)
        return std::string();
    return "the page file is larger than " + std::to_string(limits.mostFileBytes >> 20) + " MB";
}
