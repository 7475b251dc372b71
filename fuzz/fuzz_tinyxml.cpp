// The platform's TinyXML helpers and the typed element reader, as the page,
// manifest, settings and toolbar readers use them: the bytes are parsed as a
// document, then every element is read through every reader, with each of
// its attribute names and a few names the formats use. Base64 attributes are
// decoded as the object readers decode them. No file may be opened.
#include "FuzzSupport.h"

#include "XMLHelper.h"
#include "base64helper.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace {

const char* const kKnownNames[] = {"x", "y", "width", "height", "fill", "stroke", "xlink:href", "data", "points",
                                   "transform", "visible", "id"};

void ReadAttribute(const TiXmlElement* element, const char* name)
{
    CAtlStringA narrow;
    CAtlString wide;
    long number = 0;
    LONG fixed = 0;
    bool flag = false;
    float real = 0;
    unsigned long colour = 0;
    DWORD colourWord = 0;
    CAtlArray<CAtlStringA> values;
    CXMLElementReader::GetTextAttributeFromNode(element, name, narrow);
    CXMLElementReader::GetTextAttributeFromNodeW(element, name, wide);
    CXMLElementReader::GetLongAttributeFromNode(element, name, &number);
    CXMLElementReader::GetLongAttributeFromNode(element, name, &fixed);
    CXMLElementReader::GetBOOLAttributeFromNode(element, name, &flag);
    CXMLElementReader::GetFloatAttributeFromNode(element, name, &real);
    CXMLElementReader::GetColorAttributeFromNode(element, name, &colour);
    CXMLElementReader::GetColorAttributeFromNode(element, name, &colourWord);
    CXMLElementReader::GetCommaSeperatedArrayAttribute(element, name, values);
    TiXmlHelper::LoadStringAttributeFromXmlElementWithDefault(element, name, CAtlString(L"default"));
    TiXmlHelper::LoadIntAttributeFromXmlElementWithDefault(element, name, 7);
    TiXmlHelper::LoadFloatAttributeFromXmlElementWithDefault(element, name, 7.0f);
    TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(element, name, true);

    // Decoded into a block of exactly the size the decoder asks for.
    for (int flash = 0; flash < 2; ++flash) {
        CAtlStringA encoded;
        const HRESULT found = flash ? CXMLElementReader::GetBase64FlashDataFromNode(element, name, encoded)
                                    : CXMLElementReader::GetBase64AttributeFromNode(element, name, encoded);
        if (FAILED(found))
            continue;
        const unsigned length = static_cast<unsigned>(encoded.GetLength());
        std::vector<unsigned char> out(3 * (length / 4) + 1);
        unsigned written = 0;
        decode64(encoded.GetString(), length, out.data(), &written);
        FuzzSupport::Check(written <= 3 * (length / 4), "decode64 wrote more than it may");
    }
}

void ReadElement(const TiXmlElement* element, int depth)
{
    CAtlStringA text;
    CAtlString wide;
    CXMLElementReader::GetNodeName(element, text);
    CXMLElementReader::GetElementValue(element, text);
    CXMLElementReader::GetDataElementValue(element, text);
    CXMLElementReader::GetElementValueW(element, wide);
    CXMLElementReader::GetNodeXML(element, text);
    CXMLElementReader::GetFirstNonEmptyChild(element);
    CXMLElementReader::GetNamedChildNode(element, "page");
    CAtlArray<TiXmlElement*> found;
    CXMLElementReader::GetNamedChildNodes(element, found, "/devices/device");
    CXMLElementReader::GetNamedChildNodes(element, found, "//");
    CXMLElementReader::GetNamedChildNodes(element, found, "");

    CAtlArray<const TiXmlAttribute*> attributes;
    GetNodeAttributes(element, attributes);
    for (size_t i = 0; i < attributes.GetCount(); ++i)
        ReadAttribute(element, attributes[i]->Name());
    for (const char* name : kKnownNames)
        ReadAttribute(element, name);
    ReadAttribute(element, "");

    // Deep enough for every real format; the walk itself is not under test.
    if (depth > 200)
        return;
    CAtlArray<TiXmlElement*> children;
    CXMLElementReader::GetChildNodes(element, children);
    for (size_t i = 0; i < children.GetCount(); ++i)
        ReadElement(children[i], depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The readers take text that ends at its terminator.
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzSupport::OutsideAccessWatch watch;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())))
        return 0;
    for (const TiXmlElement* element = document->FirstChildElement(); element;
         element = element->NextSiblingElement())
        ReadElement(element, 0);
    return 0;
}
