/*
 * Turns TinyXML elements and attributes into typed values and reports the outcome as an HRESULT.
 * Attribute readers fetch the raw text through one lookup that tolerates null; the number, flag
 * and colour readers then test it for missing or empty text before converting. Those readers leave
 * the output alone on failure, so a caller may preset a default and ignore the result. Element
 * lookups return pointers into the TinyXML tree, which stay valid only as long as that tree does.
 * No state is kept between calls.
 */
#include "xmlgetfromnode.h"

#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kBase64Prefix[] = "data:;base64,";
const char kFlashPrefix[] = "data:application/x-shockwave-flash;base64,";

// The attribute's text, null when the element or the attribute is missing.
const char* attributeText(const TiXmlElement* element, const char* name)
{
    if (!element || !name)
        return nullptr;
    return element->Attribute(name);
}

// Missing gives E_INVALIDARG, empty E_FAIL, present S_OK.
HRESULT presentAndFilled(const char* text)
{
    if (!text)
        return E_INVALIDARG;
    return *text ? S_OK : E_FAIL;
}

// Removes every occurrence of what from text.
void removeAll(CAtlStringA& text, const char* what)
{
    text.Replace(what, "");
}

// The range is tested on the double, before the cast, because converting a double that no float
// can hold is undefined in C++. 1e39 lies above FLT_MAX (about 3.4e38) and becomes 0; infinities
// and NaN are caught by isfinite.
float finiteOrZero(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX))
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace

float FiniteFloatFromText(const char* text)
{
    if (!text)
        return 0.0f;
    return FiniteFloatFromRange(text, text + std::strlen(text));
}

// Reads as much of the range as forms a number and ignores the rest, so "12.5,7" gives 12.5. An
// empty or reversed range gives 0.
float FiniteFloatFromRange(const char* begin, const char* end)
{
    if (!begin || end <= begin)
        return 0.0f;
    // A stroke's points are millions of numbers in a large document, and
    // strtod is several times slower than from_chars. from_chars reads the
    // plain decimal numbers the program writes exactly as strtod does; what
    // it reads differently (white space or '+' in front, hexadecimal after
    // "0x", values beyond the double range) goes to strtod.
    const char first = *begin;
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') {
        double value = 0.0;
        const std::from_chars_result read = std::from_chars(begin, end, value);
        // A stop at 'x' means the text may be hexadecimal: for "0x10" from_chars reads just the 0,
        // so that result is dropped and strtod below reads 16. An error code, as for "1e999", also
        // falls through to strtod.
        if (read.ec == std::errc() && (read.ptr == end || (*read.ptr != 'x' && *read.ptr != 'X')))
            return finiteOrZero(value);
    }
    // strtod needs a terminator, and the range may end in the middle of a longer text. Without the
    // copy, the range "12" inside "123" would be read as 123.
    const std::string copy(begin, end);
    return finiteOrZero(strtod(copy.c_str(), nullptr));
}

// The array is not emptied first, unlike in GetChildNodes. The pointers still belong to the
// element.
HRESULT GetNodeAttributes(const TiXmlElement* element, CAtlArray<const TiXmlAttribute*>& attributes)
{
    if (!element)
        return E_INVALIDARG;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        attributes.Add(a);
    return S_OK;
}

HRESULT CXMLElementReader::GetNodeName(const TiXmlElement* element, CAtlStringA& name)
{
    if (!element)
        return E_INVALIDARG;
    name = element->Value();
    return S_OK;
}

// Looks at the first child alone. An element that is empty, or that begins with a comment or a
// child element, gives E_INVALIDARG even if text follows later, the same code as for a null
// element.
HRESULT CXMLElementReader::GetElementValue(const TiXmlElement* element, CAtlStringA& text)
{
    if (!element)
        return E_INVALIDARG;
    const TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText())
        return E_INVALIDARG;
    text = first->Value();
    return S_OK;
}

HRESULT CXMLElementReader::GetDataElementValue(const TiXmlElement* element, CAtlStringA& text)
{
    return GetElementValue(element, text);
}

// An element without text still gives S_OK and leaves the output as it was; only a null element is
// an error. Callers therefore can't tell from the result whether text was found.
HRESULT CXMLElementReader::GetElementValueW(const TiXmlElement* element, CAtlString& text)
{
    if (!element)
        return E_INVALIDARG;
    CAtlStringA narrow;
    if (SUCCEEDED(GetElementValue(element, narrow)))
        text = MakeWideStringFromUTF8String(narrow);
    return S_OK;
}

TiXmlElement* CXMLElementReader::GetNamedChildNode(const TiXmlElement* element, const char* name)
{
    if (!element || !name)
        return nullptr;
    // The const is cast away so that the caller may edit the child it gets; nothing is changed
    // here.
    return const_cast<TiXmlElement*>(element->FirstChildElement(name));
}

// Returns the first child that is an element, passing over text and comments. An element with no
// content of its own counts as well.
TiXmlElement* CXMLElementReader::GetFirstNonEmptyChild(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    return const_cast<TiXmlElement*>(element->FirstChildElement());
}

HRESULT CXMLElementReader::GetChildNodes(const TiXmlElement* element,
                                         CAtlArray<TiXmlElement*>& children)
{
    // Emptied before the null check, so a failed call never leaves children of an earlier element
    // in the array.
    children.RemoveAll();
    if (!element)
        return E_INVALIDARG;
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
        children.Add(const_cast<TiXmlElement*>(child));
    return S_OK;
}

// Walks the path one level at a time. For "/devices/device" the first pass collects the children
// of element named "devices", the second the "device" children of every one of those, so the
// result keeps document order across several parents. The names are compared with case. A null
// element or a name without a match gives S_OK and an empty list, while a path without '/' leaves
// found untouched.
HRESULT CXMLElementReader::GetNamedChildNodes(const TiXmlElement* element,
                                              CAtlArray<TiXmlElement*>& found, const char* path)
{
    if (!path)
        return E_INVALIDARG;
    // Whatever stands before the first '/' is not a name.
    const char* names = strchr(path, '/');
    if (!names)
        return E_INVALIDARG;

    std::vector<const TiXmlElement*> current;
    if (element)
        current.push_back(element);
    while (names) {
        const char* start = names + 1;
        const char* next = strchr(start, '/');
        std::string name = next ? std::string(start, next) : std::string(start);
        std::vector<const TiXmlElement*> matches;
        for (const TiXmlElement* parent : current) {
            for (const TiXmlElement* child = parent->FirstChildElement(); child;
                 child = child->NextSiblingElement()) {
                if (name == child->Value())
                    matches.push_back(child);
            }
        }
        // The matches of this level become the parents of the next one.
        current.swap(matches);
        names = next;
    }

    found.RemoveAll();
    for (const TiXmlElement* e : current)
        found.Add(const_cast<TiXmlElement*>(e));
    return S_OK;
}

HRESULT CXMLElementReader::GetNodeXML(const TiXmlElement* element, CAtlStringA& text)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter* raw = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw);
    // Attach takes over the reference in raw without adding another, so the writer is released
    // once, when the function ends.
    writer.Attach(raw);
    writer->CopyElementToXMLWriter(element);
    text = writer->get_output();
    return S_OK;
}

// An attribute that is present but empty succeeds here and gives an empty string, whereas
// GetTextAttributeFromNodeW answers E_FAIL and keeps the old value.
HRESULT CXMLElementReader::GetTextAttributeFromNode(const TiXmlElement* element, const char* name,
                                                    CAtlStringA& value, XMLReadDescription)
{
    const char* text = attributeText(element, name);
    if (!text)
        return E_INVALIDARG;
    value = text;
    return S_OK;
}

HRESULT CXMLElementReader::GetTextAttributeFromNodeW(const TiXmlElement* element,
                                                     const char* name, CAtlString& value,
                                                     XMLReadDescription)
{
    const char* text = attributeText(element, name);
    HRESULT hr = presentAndFilled(text);
    if (SUCCEEDED(hr))
        value = MakeWideStringFromUTF8String(CAtlStringA(text));
    return hr;
}

HRESULT CXMLElementReader::GetLongAttributeFromNode(const TiXmlElement* element, const char* name,
                                                    long* value, XMLReadDescription)
{
    const char* text = attributeText(element, name);
    HRESULT hr = presentAndFilled(text);
    // A null value is allowed and makes the call a mere test for a filled attribute. Text is read
    // up to the first character that is no digit: "12px" gives 12, and "px" gives 0 with S_OK.
    if (SUCCEEDED(hr) && value)
        *value = strtol(text, nullptr, 10);
    return hr;
}

// Exists because LONG and long are distinct types here. It reads into a long of its own, as the
// caller's variable may have another size.
HRESULT CXMLElementReader::GetLongAttributeFromNode(const TiXmlElement* element, const char* name,
                                                    LONG* value, XMLReadDescription description)
{
    long wide = 0;
    HRESULT hr = GetLongAttributeFromNode(element, name, &wide, description);
    if (SUCCEEDED(hr) && value)
        *value = static_cast<LONG>(wide);
    return hr;
}

// Flags are stored as numbers: "0" is false, "1" or "-1" true. A word has no digits, reads as 0
// and so gives false.
HRESULT CXMLElementReader::GetBOOLAttributeFromNode(const TiXmlElement* element, const char* name,
                                                    bool* value, XMLReadDescription description)
{
    long number = 0;
    HRESULT hr = GetLongAttributeFromNode(element, name, &number, description);
    if (SUCCEEDED(hr) && value)
        *value = number != 0;
    return hr;
}

HRESULT CXMLElementReader::GetFloatAttributeFromNode(const TiXmlElement* element,
                                                     const char* name, float* value,
                                                     XMLReadDescription)
{
    const char* text = attributeText(element, name);
    HRESULT hr = presentAndFilled(text);
    if (SUCCEEDED(hr) && value)
        *value = FiniteFloatFromText(text);
    return hr;
}

HRESULT CXMLElementReader::GetColorAttributeFromNode(const TiXmlElement* element,
                                                     const char* name, unsigned long* value,
                                                     XMLReadDescription)
{
    const char* text = attributeText(element, name);
    HRESULT hr = presentAndFilled(text);
    if (FAILED(hr) || !value)
        return hr;
    // The marker cannot collide with a colour, since the largest value computed below is
    // 0x00FFFFFF.
    if (strcmp(text, "none") == 0) {
        *value = 0xFFFFFFFFul;
        return S_OK;
    }
    // Components that the text does not supply count as 0.
    unsigned red = 0, green = 0, blue = 0;
    // Each component takes at most two hexadecimal digits. "#FF8000" gives 255 + 128 * 256 + 0 =
    // 33023, which is 0x000080FF; "#12" sets red alone, and text without '#' gives 0.
    sscanf(text, "#%02x%02x%02x", &red, &green, &blue);
    *value = red + green * 256ul + blue * 65536ul;
    return S_OK;
}

HRESULT CXMLElementReader::GetColorAttributeFromNode(const TiXmlElement* element,
                                                     const char* name, DWORD* value,
                                                     XMLReadDescription description)
{
    unsigned long colour = 0;
    HRESULT hr = GetColorAttributeFromNode(element, name, &colour, description);
    if (SUCCEEDED(hr) && value)
        *value = static_cast<DWORD>(colour);
    return hr;
}

HRESULT CXMLElementReader::GetBase64AttributeFromNode(const TiXmlElement* element,
                                                      const char* name, CAtlStringA& text,
                                                      XMLReadDescription)
{
    const char* raw = attributeText(element, name);
    if (!raw)
        return E_INVALIDARG;
    // The prefix may stand anywhere in the text, but must have no media type:
    // "data:image/png;base64,AAAA" does not contain it and gives E_FAIL.
    if (!strstr(raw, kBase64Prefix))
        return E_FAIL;
    text = raw;
    removeAll(text, kBase64Prefix);
    return S_OK;
}

HRESULT CXMLElementReader::GetBase64FlashDataFromNode(const TiXmlElement* element,
                                                      const char* name, CAtlStringA& text,
                                                      XMLReadDescription)
{
    const char* raw = attributeText(element, name);
    if (!raw)
        return E_INVALIDARG;
    // Assigned before the prefix is tested, so on E_FAIL the caller holds the whole attribute
    // unchanged. Here the prefix must open the text, unlike in GetBase64AttributeFromNode.
    text = raw;
    if (strncmp(raw, kFlashPrefix, strlen(kFlashPrefix)) != 0)
        return E_FAIL;
    removeAll(text, kFlashPrefix);
    text.Remove(' ');
    return S_OK;
}

// Splits at every comma without trimming or dropping anything: "a,,b" gives "a", "" and "b", and
// an empty attribute gives one empty item. A missing attribute leaves the array as it was.
HRESULT CXMLElementReader::GetCommaSeperatedArrayAttribute(const TiXmlElement* element,
                                                           const char* name,
                                                           CAtlArray<CAtlStringA>& values,
                                                           XMLReadDescription)
{
    const char* text = attributeText(element, name);
    if (!text)
        return E_INVALIDARG;
    values.RemoveAll();
    const char* start = text;
    for (;;) {
        const char* comma = strchr(start, ',');
        if (!comma) {
            values.Add(CAtlStringA(start));
            break;
        }
        values.Add(CAtlStringA(start, static_cast<int>(comma - start)));
        start = comma + 1;
    }
    return S_OK;
}
