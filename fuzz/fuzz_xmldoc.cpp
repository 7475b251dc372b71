// The Tallix XML document reader as manifests, metadata and add-on requests
// meet it: the bytes go to XmlSchema::NewDoc, the tree is walked through the
// node helpers, and a document that parsed is printed and must parse again.
// No file may be opened and no connection made on the input's behalf.
#include "FuzzSupport.h"

#include "globals.h"
#include "xmlschema.h"

#include <cstdio>
#include <memory>

using namespace Tallix;

namespace {

std::unique_ptr<Globals> runtime;

void Walk(xercesc::DOMNode* node, int depth)
{
    if (!node || depth > 200)
        return;
    XmlSchema::GetTextContent(node, nullptr);
    if (xercesc::DOMElement* element = XmlSchema::NodeAsElement(node)) {
        XmlSchema::GetCDATA(element);
        const XmlAttributeList attributes = XmlSchema::GetAttributes(element);
        (void)attributes;
        XmlSchema::GetAttribute(element, U16(u"id"), nullptr, nullptr);
    }
    for (xercesc::DOMNode* child = XmlSchema::FirstChild(node); child; child = XmlSchema::NextSibling(child))
        Walk(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Started once: what the runtime loads at start is not the input's doing.
    runtime.reset(new Globals);
    XmlSchema::NewDoc(ByteBuffer(reinterpret_cast<const unsigned char*>("<a b='c'>&amp;</a>"), 0, 18));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX))
        return 0;
    FuzzSupport::OutsideAccessWatch watch;
    const XmlDocumentPtr doc = XmlSchema::NewDoc(ByteBuffer(data, 0, static_cast<int>(size)));
    if (!doc)
        return 0;
    Walk(XmlSchema::DocumentNode(doc), 0);
    XmlSchema::GetElementById(doc, U16(u"x"));
    const ByteBuffer printed = XmlSchema::PrintDocUTF8(doc, true);
    if (printed.Length == 0)
        return 0; // no root, or a tree the printer refuses
    const XmlDocumentPtr again = XmlSchema::NewDoc(printed);
    if (!again)
        fprintf(stderr, "printed:\n%.*s\n", printed.Length, static_cast<const char*>(printed));
    FuzzSupport::Check(again != nullptr, "a document read and printed does not read again");
    return 0;
}
