// The page-file limits, read against the XML parser that the page readers
// use: a text the limits let through must, once parsed, keep to them (no
// element nested deeper, no element with more attributes, no value longer,
// no stroke or page with more points), so that nothing the check passes can
// reach the parser's quadratic or recursive paths beyond the bounds; and the
// points it counts are never fewer than the parsed page's.
#include "FuzzSupport.h"

#include "PageShapeCheck.h"
#include "XMLHelper.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

struct Walk
{
    const PageShapeLimits& limits;
    size_t pagePoints = 0;

    void Element(const TiXmlElement* element, size_t depth)
    {
        FuzzSupport::Check(depth <= limits.mostDepth, "an element deeper than the limit passed the check");
        size_t attributes = 0;
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            ++attributes;
            FuzzSupport::Check(std::strlen(a->Value()) <= limits.mostAttributeBytes,
                               "a value longer than the limit passed the check");
            if (std::strcmp(a->Name(), "points") == 0) {
                size_t points = 0;
                for (const char* c = a->Value(); *c; ++c)
                    points += *c == ',';
                FuzzSupport::Check(points <= limits.mostPointsPerStroke, "a stroke past the limit passed the check");
                pagePoints += points;
            }
        }
        FuzzSupport::Check(attributes <= limits.mostAttributesPerElement,
                           "an element with more attributes than the limit passed the check");
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            Element(child, depth + 1);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PageShapeLimits limits;
    limits.mostAttributeBytes = 64;
    limits.mostAttributesPerElement = 8;
    limits.mostDepth = 12;
    limits.mostPointsPerStroke = 16;
    limits.mostPointsPerPage = 40;
    size_t counted = 0;
    if (!CheckPageShape(text.c_str(), text.size(), limits, nullptr, &counted).empty())
        return 0;
    // The default limits let through whatever the small ones do.
    FuzzSupport::Check(CheckPageShape(text.c_str(), text.size()).empty(), "the default limits refused a small page");
    // Parsed as the page readers parse (as UTF-8, white space kept).
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())))
        return 0;
    Walk walk{limits};
    for (const TiXmlElement* root = document->FirstChildElement(); root; root = root->NextSiblingElement())
        walk.Element(root, 1);
    FuzzSupport::Check(walk.pagePoints <= limits.mostPointsPerPage, "a page past the point limit passed the check");
    FuzzSupport::Check(counted == SIZE_MAX || walk.pagePoints <= counted,
                       "the check counted fewer points than the parsed page holds");
    return 0;
}
