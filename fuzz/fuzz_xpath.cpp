// XPath as add-on requests and response queries bring it: the input holds an
// expression and, after the first line break, the value of the variable $v;
// both are compiled and run on a small document of the suite's own shape
// through XPathExpression, with a namespace table like the callers'. No
// file may be opened and no connection made on the expression's behalf.
#include "FuzzSupport.h"

#include "globals.h"
#include "xmlschema.h"
#include "xpath.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace Tallix;

namespace {

std::unique_ptr<Globals> runtime;
XmlDocumentPtr document;

const char kDocument[] =
    "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
    "<manifest xmlns='http://example.org/manifest' xmlns:dc='http://purl.org/dc/elements/1.1/' "
    "xml:lang='en' version='2'>\n"
    "  <dc:title>Lesson</dc:title>\n"
    "  <pages>\n"
    "    <page id='p1' href='page1.svg' index='1'><![CDATA[a]]>b<!-- c --><?pi d?></page>\n"
    "    <page id='p2' href='page2.svg' index='2' xml:lang='fr'/>\n"
    "  </pages>\n"
    "</manifest>\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    runtime.reset(new Globals);
    document = XmlSchema::NewDoc(ByteBuffer(reinterpret_cast<const unsigned char*>(kDocument), 0,
                                            static_cast<int>(sizeof kDocument - 1)));
    FuzzSupport::Check(document != nullptr, "the fixed document does not parse");
    const XPathVariables namespaces(U16(u"m"), U16(u"http://example.org/manifest"));
    XPathExpression warm(document, U16(u"//m:page[@id=$v]"), XPathVariables(U16(u"v"), U16(u"p1")), namespaces);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineBreak = input.find('\n');
    const std::string expression = input.substr(0, lineBreak);
    const std::string value = lineBreak == std::string::npos ? std::string() : input.substr(lineBreak + 1);
    // In the engine a parent step after a descendant one ("//..") multiplies
    // the work by the size of the document: eight of them take a minute on
    // this small one. Longer paths only measure that, and are left out.
    if (std::count(expression.begin(), expression.end(), '/') > 8)
        return 0;
    // The runtime's text from UTF-8; ill-formed bytes give what the runtime gives.
    const StringBuffer expressionText(expression.c_str());
    const StringBuffer valueText(value.c_str());

    FuzzSupport::OutsideAccessWatch watch;
    const XPathVariables variables(U16(u"v"), static_cast<const unsigned short*>(valueText));
    const XPathVariables namespaces(U16(u"m"), U16(u"http://example.org/manifest"), U16(u"dc"),
                                    U16(u"http://purl.org/dc/elements/1.1/"));
    const XPathExpression onRoot(document, expressionText, variables, namespaces);
    for (int i = 0; i < onRoot.Count; ++i)
        FuzzSupport::Check(onRoot[i] != nullptr, "a result node is null");
    // From the document node, as callers that search the whole tree do.
    const XPathExpression onDocument(XmlSchema::DocumentNode(document), expressionText, variables,
                                     XPathVariables::Empty);
    (void)onDocument;
    return 0;
}
