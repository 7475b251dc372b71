// Page file text made in code, for tests and benchmarks that need pages of a
// given shape (long strokes, deep nesting, many objects).
#pragma once

#include <cstddef>
#include <string>

namespace GeneratedPageText {

inline std::string Repeat(const std::string& part, size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// A whole page file holding the given foreground objects.
inline std::string Page(const std::string& foreground)
{
    return "<?xml version=\"1.0\"?><svg width=\"800\" height=\"600\"><g class=\"foreground\">" + foreground +
           "</g></svg>";
}

inline std::string Stroke(size_t points)
{
    return "<polyline points=\"" + Repeat("12.500000,34.250000 ", points) + "\"/>";
}

inline const std::string& Shape()
{
    static const std::string shape = "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
    return shape;
}

// A shape inside that many groups, each inside the next.
inline std::string Nested(size_t levels)
{
    return Repeat("<g class=\"group\">", levels) + Shape() + Repeat("</g>", levels);
}

} // namespace GeneratedPageText
