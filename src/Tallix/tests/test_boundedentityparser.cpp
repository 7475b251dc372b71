// The parser behind XmlSchema builds much of the tree itself; these tests
// hold its trees against the ones Xerces' own parser builds from the same
// text: every node, name, value and link, and the same again after edits.
#include "globals.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/XMLUni.hpp>

using namespace Tallix;
using namespace xercesc;

namespace {

using TallixTest::Bytes;

std::string Utf8Of(const XMLCh* text)
{
    if (!text)
        return "(null)";
    return TallixTest::Utf8(StringBuffer(AsUnits(text)));
}

// The tree as Xerces' own load-and-save parser builds it, with the same
// settings as XmlSchema's.
XmlDocumentPtr ReferenceDoc(const std::string& text)
{
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"LS");
    DOMLSParser* parser = impl->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
    DOMConfiguration* config = parser->getDomConfig();
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "reference", false);
    Wrapper4InputSource input(&source, false);
    DOMDocument* document = nullptr;
    try {
        document = parser->parse(&input);
    } catch (...) {
        document = nullptr;
    }
    if (!document) {
        parser->release();
        return XmlDocumentPtr();
    }
    return XmlDocumentPtr(new XmlDocument(document, parser, true));
}

void Dump(const DOMNode* node, std::string& out, int depth);

// Every child, walked forwards, with each link checked against the others;
// a broken link shows as "!" in the dump.
void DumpChildren(const DOMNode* node, std::string& out, int depth)
{
    const DOMNodeList* list = node->getChildNodes();
    const DOMNode* document =
        node->getNodeType() == DOMNode::DOCUMENT_NODE ? node : static_cast<const DOMNode*>(node->getOwnerDocument());
    const DOMNode* previous = nullptr;
    XMLSize_t count = 0;
    for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getParentNode() != node || child->getPreviousSibling() != previous ||
            (count < 64 && list->item(count) != child) ||
            child->getOwnerDocument() != document)
            out += "!link ";
        Dump(child, out, depth + 1);
        previous = child;
        ++count;
    }
    if (node->getLastChild() != previous || list->getLength() != count || node->hasChildNodes() != (count > 0))
        out += "!last ";
}

void Dump(const DOMNode* node, std::string& out, int depth)
{
    out += std::string(size_t(depth) * 2, ' ') + std::to_string(node->getNodeType()) + " " +
           Utf8Of(node->getNodeName()) + " {" + Utf8Of(node->getNamespaceURI()) + "} " +
           Utf8Of(node->getPrefix()) + ":" + Utf8Of(node->getLocalName()) + " = [" + Utf8Of(node->getNodeValue()) +
           "]\n";
    if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
        const DOMNamedNodeMap* attributes = node->getAttributes();
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            const DOMAttr* attr = static_cast<const DOMAttr*>(attributes->item(i));
            out += std::string(size_t(depth) * 2 + 1, ' ') + "@" + (attr->getSpecified() ? "s " : "d ") +
                   (attr->isId() ? "id " : "") + (attr->getOwnerElement() == node ? "" : "!owner ");
            Dump(attr, out, depth + 1);
        }
        out += "  text [" + Utf8Of(node->getTextContent()) + "]\n";
    }
    DumpChildren(node, out, depth);
}

std::string Dump(const XmlDocumentPtr& doc)
{
    std::string out;
    if (doc)
        Dump(XmlSchema::DocumentNode(doc), out, 0);
    return out;
}

bool InEntityReference(const DOMNode* node)
{
    for (; node; node = node->getParentNode())
        if (node->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE)
            return true;
    return false;
}

// Edits through the DOM's own calls, which follow the links the parse made:
// each element gains a last child and a text before it and loses its first
// child; each attribute's value is replaced for one in three.
void Edit(const XmlDocumentPtr& doc)
{
    DOMDocument* document = XmlSchema::DocumentNode(doc);
    DOMNodeList* elements = document->getElementsByTagName(u"*");
    std::vector<DOMElement*> all;
    // What an entity reference holds cannot be changed.
    for (XMLSize_t i = 0; i < elements->getLength(); ++i)
        if (!InEntityReference(elements->item(i)))
            all.push_back(static_cast<DOMElement*>(elements->item(i)));
    int n = 0;
    for (DOMElement* element : all) {
        DOMNode* last = element->appendChild(document->createElement(u"added"));
        element->insertBefore(document->createTextNode(u"before"), last);
        DOMNode* first = element->getFirstChild();
        if (first != last && first->getNodeType() != DOMNode::ENTITY_REFERENCE_NODE)
            element->removeChild(first)->release();
        DOMNamedNodeMap* attributes = element->getAttributes();
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
            if (++n % 3 == 0)
                static_cast<DOMAttr*>(attributes->item(i))->setValue(u"changed");
    }
}

const char* const kDocuments[] = {
    // Attribute values with entity and character references and whitespace.
    "<r><a x='x &amp; &lt;y&gt; &#65;&#x42;' y=\"&quot;q&apos;\" z='' w='\ttab\nline\r\nend  two'/>"
    "<a x='1' y='2'>t</a></r>",
    // Namespaces: default, prefixed, undeclared again, on attributes too.
    "<r xmlns='urn:d' xmlns:p='urn:p'><p:e p:a='1' a='2' xmlns:q='urn:q'><q:f q:g='3'/></p:e>"
    "<e2 xmlns=''><e3/></e2><p:e/></r>",
    // Text around CDATA, comments and instructions, split by references.
    "<r>a<![CDATA[b<>]]>c<!--d-->e<?pi f?>g<x/>h &amp; i&#x263A;j<![CDATA[]]><y>k</y>l</r>",
    // Whitespace only, nested and empty elements, many siblings.
    "<r>\n  <a/>\n  <b>  </b>\n  <c><d><e/></d></c>\n  <a/><a/><a/><a/>\n</r>\n<!--after-->",
    // Comments and instructions before the root and as first children.
    "<?xml version='1.0' encoding='UTF-8'?><!--first--><?top x?><r><!--c--><a/><?pi?>t</r>",
    // A document type: default and ID attributes, entities with markup.
    "<!DOCTYPE r [<!ENTITY e 'ent<i>x</i>more'><!ENTITY t 'plain'>"
    "<!ATTLIST i d CDATA 'def' id ID #IMPLIED>]>"
    "<r>&e;<i id='k'/>&t;<i d='own'>&t;&e;</i><j a='&t;'/></r>",
    // The root with attributes and text only.
    "<r a='1' b='2'>just text</r>",
};

class BoundedEntityParserTrees : public ::testing::Test
{
protected:
    Globals guard_;
};

TEST_F(BoundedEntityParserTrees, AreTheTreesXercesBuildsLinkForLink)
{
    for (const char* text : kDocuments) {
        XmlDocumentPtr ours = XmlSchema::NewDoc(Bytes(text));
        XmlDocumentPtr reference = ReferenceDoc(text);
        ASSERT_TRUE(ours) << text;
        ASSERT_TRUE(reference) << text;
        const std::string dump = Dump(ours);
        EXPECT_EQ(Dump(reference), dump) << text;
        EXPECT_EQ(std::string::npos, dump.find('!')) << dump;
        EXPECT_EQ(TallixTest::Utf8(XmlSchema::PrintDoc(reference, true)),
                  TallixTest::Utf8(XmlSchema::PrintDoc(ours, true)))
            << text;
    }
}

TEST_F(BoundedEntityParserTrees, StayTheSameAsXercesTreesThroughEdits)
{
    for (const char* text : kDocuments) {
        XmlDocumentPtr ours = XmlSchema::NewDoc(Bytes(text));
        XmlDocumentPtr reference = ReferenceDoc(text);
        ASSERT_TRUE(ours && reference) << text;
        Edit(ours);
        Edit(reference);
        const std::string dump = Dump(ours);
        EXPECT_EQ(Dump(reference), dump) << text;
        EXPECT_EQ(std::string::npos, dump.find('!')) << dump;
        // Nodes freed with their document: a node made by the parse and
        // one added later, both released in the middle of the tree.
        DOMElement* root = XmlSchema::DocumentElement(ours);
        root->removeChild(root->getLastChild())->release();
        for (DOMNode* child = root->getFirstChild(); child; child = child->getNextSibling())
            if (child->getNodeType() == DOMNode::ELEMENT_NODE) {
                root->removeChild(child)->release();
                break;
            }
        EXPECT_EQ(std::string::npos, Dump(ours).find('!')) << text;
    }
}

// A file larger than the parser's reading buffer, with text and attribute
// values that run across the buffer's ends and characters of several bytes.
std::string LargeDocument()
{
    std::string text = "<page xmlns:k='urn:k'>\n";
    for (int i = 0; i < 3000; ++i) {
        text += "  <k:line n='" + std::to_string(i) + "' points='";
        for (int j = 0; j < 12; ++j)
            text += std::to_string(i + j) + ".5," + std::to_string(j) + " ";
        text += "&amp;\xc3\xa9'>caf\xc3\xa9 \xe2\x82\xac" + std::to_string(i) + " &lt;\xf0\x9f\x98\x80&#x263A;</k:line>\n";
    }
    return text + "</page>\n";
}

TEST_F(BoundedEntityParserTrees, AFileReadInPiecesGivesTheTreeOfItsWholeText)
{
    char pattern[] = "/tmp/tallix-bounded-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/large.xml";
    const std::string text = LargeDocument();
    ASSERT_GT(text.size(), 200000u);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);

    XmlDocumentPtr fromFile = XmlSchema::DocFromFile(StringBuffer(path.c_str()));
    boost::filesystem::remove_all(pattern);
    XmlDocumentPtr reference = ReferenceDoc(text);
    ASSERT_TRUE(fromFile);
    ASSERT_TRUE(reference);
    const std::string dump = Dump(fromFile);
    EXPECT_EQ(Dump(reference), dump);
    EXPECT_EQ(Dump(XmlSchema::NewDoc(Bytes(text))), dump);
    EXPECT_EQ(3000u, XmlSchema::DocumentElement(fromFile)->getChildElementCount());
}

TEST_F(BoundedEntityParserTrees, AFileCutShortOfWellFormedDoesNotParse)
{
    char pattern[] = "/tmp/tallix-bounded-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/cut.xml";
    const std::string text = LargeDocument();
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fwrite(text.data(), 1, text.size() - 9, file); // ends inside "</page>"
    fclose(file);
    EXPECT_FALSE(XmlSchema::DocFromFile(StringBuffer(path.c_str())));
    boost::filesystem::remove_all(pattern);
}

} // namespace
