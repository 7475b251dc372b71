// Limits on the shape of a page file, checked in one pass over its text
// before the XML parser sees it: a page past them is refused with a reason,
// so that no page can make the reader run for minutes, take gigabytes or
// overflow its stack (the parser's duplicate-attribute check is quadratic in
// the attributes of an element, and it and the object builders recurse once
// per level of nesting).
#pragma once

#include <cstddef>
#include <string>

struct PageShapeLimits
{
    size_t mostAttributeBytes = 32u << 20;     // one value (embedded pictures are the largest)
    size_t mostAttributesPerElement = 256;
    size_t mostDepth = 6000;                   // elements inside elements
    size_t mostPointsPerStroke = 100000;       // pairs in one "points" value
    size_t mostPointsPerPage = 500000;
    unsigned long long mostFileBytes = 256ull << 20; // the page file, checked before it is read
};

// Which limit a refused page passed.
enum class PageLimit { None, FileBytes, AttributeBytes, Attributes, Depth, StrokePoints, PagePoints };

// Empty when a page file of that many bytes may be read; otherwise why not.
std::string CheckPageFileSize(unsigned long long bytes, const PageShapeLimits& limits = PageShapeLimits());

// Empty when the text (up to its end or first zero byte) keeps to the
// limits; otherwise the first limit it passes, in plain words. points gets
// the most stroke points the page can hold once read (every "points" value
// counted, wherever it stands), or SIZE_MAX where the walk stopped short
// of the end, as it does where it takes the parser to fail.
std::string CheckPageShape(const char* text, size_t size, const PageShapeLimits& limits = PageShapeLimits(),
                           PageLimit* passed = nullptr, size_t* points = nullptr);
