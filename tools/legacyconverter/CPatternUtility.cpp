/*
 * Repairs a pattern element in place and then writes it out. CheckPattern runs the height check
 * and the main-pattern check on the document's first element, so the caller's document is changed
 * too. Each check returns quietly when its conditions are not met, and the element is then written
 * without that repair.
 */
#include "CPatternUtility.h"

#include "IAnnotation4Base.h"
#include "LegacyElementCopy.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <cmath>

namespace {

// Old pages are 800 units wide: the main pattern's lines are drawn out that
// far.
const long kPageWidth = 800;

bool ReadLong(const TiXmlElement* element, const char* name, long& value)
{
    return SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, name, &value));
}

} // namespace

HRESULT CPatternUtility::CheckPattern(const boost::shared_ptr<TiXmlDocument>& document,
                                      IORVELXMLWriter* writer)
{
    TiXmlElement* pattern = document ? document->FirstChildElement() : nullptr;
    if (pattern) {
        CheckPatternHeight(pattern);
        // The rectangle the height check may have added has no x1 or x2, so it is not repeated
        // across the page.
        CheckForMainPattern(pattern);
    }
    return WriteFirstElementUnchanged(document, writer);
}

void CPatternUtility::CheckPatternHeight(TiXmlElement* pattern)
{
    long height = 0;
    TiXmlElement* group = pattern ? pattern->FirstChildElement("g") : nullptr;
    if (!group || !ReadLong(pattern, "height", height))
        return;
    // The object is built only to learn how tall the drawing is; it is dropped afterwards.
    CComPtr<IAnnotation4Base> object;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLNode(group, nullptr, &object, false,
                                                                 false)) ||
        !object)
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    object->get_RawPosition(&left, &top, &right, &bottom);
    // Differences of up to 2 units pass: for a height of 20, a drawing 18.5 tall is left alone and
    // one 15 tall gets the rectangle.
    if (std::fabs(static_cast<float>(height) - (bottom - top)) <= 2.0f)
        return;
    // Of width 0 and unfilled, it only makes the group span the whole tile.
    TiXmlElement rect("rect");
    rect.SetAttribute("x", 0);
    rect.SetAttribute("y", 0);
    rect.SetAttribute("style", "fill:none;fill-opacity:0.0;");
    rect.SetAttribute("height", static_cast<int>(height));
    rect.SetAttribute("width", 0);
    group->InsertEndChild(rect);
}

void CPatternUtility::CheckForMainPattern(TiXmlElement* pattern)
{
    const char* id = pattern ? pattern->Attribute("id") : nullptr;
    long width = 0;
    TiXmlElement* group = pattern ? pattern->FirstChildElement("g") : nullptr;
    if (!id || CAtlStringA(id).CompareNoCase("MainPattern") != 0 || !group ||
        !ReadLong(pattern, "width", width))
        return;
    FixMainPattern(group, width);
}

void CPatternUtility::FixMainPattern(TiXmlElement* group, long width)
{
    // A width of 0 or less would keep the loop below from ever reaching the page width.
    if (!group || width <= 1)
        return;
    // Listed before anything is added, so that copies are not copied again.
    CAtlArray<TiXmlElement*> children;
    CXMLElementReader::GetChildNodes(group, children);
    for (size_t i = 0; i < children.GetCount(); ++i) {
        float x1 = 0, x2 = 0;
        // Children without both x1 and x2 are not lines and stay single.
        if (FAILED(CXMLElementReader::GetFloatAttributeFromNode(children[i], "x1", &x1)) ||
            FAILED(CXMLElementReader::GetFloatAttributeFromNode(children[i], "x2", &x2)))
            continue;
        // Adding 0.5 before the cut rounds to the nearest whole unit. For x1 0.4, x2 20.2 and
        // width 20, length is 20 and start 0, so the copies run 20 to 40, 40 to 60 and on to 780
        // to 800.
        const long length = static_cast<long>(x2 - x1 + 0.5f);
        const long start = static_cast<long>(x1 + 0.5f);
        for (long offset = width; offset < kPageWidth; offset += width) {
            TiXmlElement copy(*children[i]);
            copy.SetDoubleAttribute("x1", static_cast<double>(start + offset));
            copy.SetDoubleAttribute("x2", static_cast<double>(start + offset + length));
            group->InsertEndChild(copy);
        }
    }
}
