/*
 * Exercises the DOM helper functions of XmlSchema on small documents parsed from literals: casts
 * and walks, text and CDATA content, namespace prefixes, lookup, tree edits and import. Each test
 * parses its own document through the fixture, takes raw node pointers from it and compares
 * results as UTF-8 strings or by pointer identity. The nodes belong to the document, so the
 * document pointer has to stay in scope while they are used. Steps inside a test build on one
 * another, since elements and attributes added early are counted or searched for later.
 */
#include "namespaces.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Null turns into the text "(null)", so a comparison can tell a missing string, such as an absent
// namespace URI, from an empty one.
std::string Utf8(const XMLCh* text)
{
    return text ? Utf8(StringBuffer(AsUnits(text))) : std::string("(null)");
}

std::string Utf8(const unsigned short* text)
{
    return text ? Utf8(StringBuffer(text)) : std::string("(null)");
}

std::string Name(const DOMNode* node)
{
    return node ? Utf8(node->getNodeName()) : std::string("(null)");
}

// An owning string, so that it can be joined with literals when a test builds its document text.
std::u16string TallixUri()
{
    return std::u16string(AsUChar(Namespaces::Uri::Tallix));
}

class XmlHelpersTest : public ::testing::Test
{
protected:
    // Uses EXPECT because the ASSERT macros return void and cannot be used in a function that
    // returns a value. After a failed parse the test therefore goes on with a null document.
    XmlDocumentPtr Parse(const std::u16string& text)
    {
        XmlDocumentPtr doc = XmlSchema::NewDoc(U16(text.c_str()));
        EXPECT_TRUE(doc);
        return doc;
    }

    // Looks at direct children only and gives null when no child has the name; the null namespace
    // argument means the name is taken as written.
    DOMElement* Child(DOMNode* parent, const char16_t* name)
    {
        return XmlSchema::FindElement(parent, T(name), nullptr);
    }
};

TEST_F(XmlHelpersTest, CastsAndWalksAreNullSafe)
{
    // The root has six child nodes: text x, first, a comment, a CDATA section, last and text y.
    // Only two of them are elements, which is where the counts 6 and 2 below come from.
    XmlDocumentPtr doc = Parse(u"<r a='1' b='2'>x<first/><!--c--><![CDATA[d]]><last/>y</r>");
    xercesc::DOMDocument* document = XmlSchema::DocumentNode(doc);
    DOMElement* root = XmlSchema::DocumentElement(doc);
    EXPECT_EQ(root, XmlSchema::NodeAsElement(document));
    EXPECT_EQ(document, XmlSchema::NodeAsDocument(document));
    EXPECT_EQ(document, XmlSchema::OwnerDocument(document));
    EXPECT_EQ(document, XmlSchema::OwnerDocument(root));
    EXPECT_NE(nullptr, XmlSchema::NodeAsText(root->getFirstChild()));
    // The node just before last is the CDATA section. In the DOM a CDATA section is a kind of text
    // node, yet NodeAsText has to refuse it.
    DOMNode* cdata = XmlSchema::LastChildElement(root)->getPreviousSibling();
    EXPECT_EQ(nullptr, XmlSchema::NodeAsText(cdata));
    EXPECT_NE(nullptr, XmlSchema::NodeAsAttribute(root->getAttributeNode(u"a")));
    EXPECT_EQ(nullptr, XmlSchema::NodeAsAttribute(root));

    EXPECT_EQ("first", Name(XmlSchema::FirstChildElement(root)));
    EXPECT_EQ("last", Name(XmlSchema::LastChildElement(root)));
    // From first, the element walk has to step over the comment and the CDATA section to reach
    // last.
    EXPECT_EQ("last", Name(XmlSchema::NextElement(XmlSchema::FirstChildElement(root))));
    EXPECT_EQ("first", Name(XmlSchema::PreviousElement(XmlSchema::LastChildElement(root))));
    EXPECT_EQ(nullptr, XmlSchema::NextElement(XmlSchema::LastChildElement(root)));
    // The walk also accepts the document node, whose only element child is the root.
    EXPECT_EQ(root, XmlSchema::FirstChildElement(document));
    EXPECT_EQ(2, XmlSchema::GetAllChildElements(root).Count);
    EXPECT_EQ(6, XmlSchema::GetAllChildNodes(root).Count);
    EXPECT_EQ(2, XmlSchema::GetAttributes(root).Count);

    // From here on the arguments are null or empty. The helpers answer with null, false or an
    // empty list, so callers can chain them without a check at each step.
    EXPECT_EQ(nullptr, XmlSchema::NodeAsElement(nullptr));
    EXPECT_EQ(nullptr, XmlSchema::OwnerDocument(nullptr));
    EXPECT_EQ(nullptr, XmlSchema::Parent(nullptr));
    EXPECT_EQ(nullptr, XmlSchema::FirstChild(nullptr));
    EXPECT_EQ(nullptr, XmlSchema::NextSibling(nullptr));
    EXPECT_FALSE(XmlSchema::HasChildren(nullptr));
    EXPECT_EQ(nullptr, XmlSchema::FirstChildElement(nullptr));
    EXPECT_EQ(0, XmlSchema::GetAllChildNodes(nullptr).Count);
    EXPECT_EQ(0, XmlSchema::GetAttributes(nullptr).Count);
    // The cast picks the overload that takes a node; FindElement can also be called with a
    // document pointer, so a bare nullptr would not say which is meant.
    EXPECT_EQ(nullptr, XmlSchema::FindElement(static_cast<DOMNode*>(nullptr), T(u"a"), nullptr));
    EXPECT_EQ(nullptr, XmlSchema::CreateElement(static_cast<DOMNode*>(nullptr), T(u"a"), nullptr, true));
    // An empty name gives null here, not the DOMException that an undeclared prefix causes.
    EXPECT_EQ(nullptr, XmlSchema::CreateElement(root, T(u""), nullptr, true));
    EXPECT_EQ(nullptr, XmlSchema::SetAttribute(nullptr, T(u"a"), nullptr, T(u"v")));
    EXPECT_EQ(nullptr, XmlSchema::GetElementById(static_cast<DOMNode*>(nullptr), T(u"a")));
    EXPECT_EQ(0, XmlSchema::GetElementsByTagName(root, T(u""), nullptr).Count);
    // With neither a parent nor a reference node, or with no new node at all, there is nothing to
    // link and the result is null.
    EXPECT_EQ(nullptr, XmlSchema::InsertChild(nullptr, root, nullptr));
    EXPECT_EQ(nullptr, XmlSchema::AppendChild(root, nullptr, nullptr));
}

TEST_F(XmlHelpersTest, TextContentFallsBackWithoutOwnTextChild)
{
    XmlDocumentPtr doc =
        Parse(u"<r><cdata><![CDATA[hidden]]></cdata><mixed>a<b>b</b></mixed><empty/><blank a=''/></r>");
    DOMElement* root = XmlSchema::DocumentElement(doc);
    const unsigned short* fallback = T(u"default");
    // The fallback depends on the node's own text children. The document node has none, so the
    // text further down in the tree does not count.
    EXPECT_EQ("default", Utf8(XmlSchema::GetTextContent(XmlSchema::DocumentNode(doc), fallback)));
    // A CDATA section alone is not an own text child either, so its content stays out and the
    // default is returned.
    EXPECT_EQ("default", Utf8(XmlSchema::GetTextContent(Child(root, u"cdata"), fallback)));
    // One own text child is enough, and then the text of the whole subtree is returned: a from
    // mixed itself plus b from its child element gives ab.
    EXPECT_EQ("ab", Utf8(XmlSchema::GetTextContent(Child(root, u"mixed"), fallback)));
    EXPECT_EQ("default", Utf8(XmlSchema::GetTextContent(Child(root, u"empty"), fallback)));
    // Without a fallback the result is an empty string, not null.
    EXPECT_EQ("", Utf8(XmlSchema::GetTextContent(Child(root, u"empty"), nullptr)));
    EXPECT_EQ("default", Utf8(XmlSchema::GetTextContent(nullptr, fallback)));

    DOMElement* blank = Child(root, u"blank");
    // An attribute that is present but empty wins over the fallback; only a missing attribute
    // gives the default.
    EXPECT_EQ("", Utf8(XmlSchema::GetAttribute(blank, T(u"a"), nullptr, fallback)));
    EXPECT_EQ("default", Utf8(XmlSchema::GetAttribute(blank, T(u"missing"), nullptr, fallback)));
    EXPECT_EQ("", Utf8(XmlSchema::GetAttribute(blank, T(u"missing"), nullptr, nullptr)));
    EXPECT_TRUE(XmlSchema::HasAttribute(blank, T(u"a"), Namespaces::Defaults));

    // Setting null content still leaves exactly one child node, in place of the text and the
    // element that were there.
    XmlSchema::SetTextContent(Child(root, u"mixed"), nullptr);
    EXPECT_EQ(1, XmlSchema::GetAllChildNodes(Child(root, u"mixed")).Count);
    XmlSchema::CreateText(Child(root, u"mixed"), T(u"z"));
    // If any of the old content had survived, the result would hold a or b besides z.
    EXPECT_EQ("z", Utf8(XmlSchema::GetTextContent(Child(root, u"mixed"), nullptr)));
}

TEST_F(XmlHelpersTest, CDataCarriesBytesAndWideText)
{
    XmlDocumentPtr doc = Parse(u"<r><data>old<x/></data></r>");
    DOMElement* data = Child(XmlSchema::DocumentElement(doc), u"data");

    // Holds the values 1 to 255, so bytes[0] is 1 and bytes[254] is 255; the zero byte does not
    // occur.
    unsigned char bytes[255];
    for (int i = 0; i < 255; ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);
    // The old text and the element x are both replaced, which leaves the new section as the only
    // child.
    ASSERT_NE(nullptr, XmlSchema::SetCDATA(data, bytes, 255));
    EXPECT_EQ(1, XmlSchema::GetAllChildNodes(data).Count);
    ByteBuffer back = XmlSchema::GetCDATA(data);
    ASSERT_EQ(255, back.Length);
    // Bytes above 127 must come back as single bytes. Had they been encoded as UTF-8, the length
    // would exceed 255.
    EXPECT_EQ(0, memcmp(bytes, static_cast<const unsigned char*>(back), 255));

    // Zero bytes still make a section: the child count stays 1 while the content read back has
    // length 0.
    XmlSchema::SetCDATA(data, bytes, 0);
    EXPECT_EQ(1, XmlSchema::GetAllChildNodes(data).Count);
    EXPECT_EQ(0, XmlSchema::GetCDATA(data).Length);

    // A section holding a unit above 255 comes back as UTF-8, after the
    // bytes of the sections before it.
    XmlSchema::SetCDATA(data, StringBuffer(T(u"ab")));
    // Added through the DOM, so that data holds two sections. The first unit would fit in a byte,
    // but the second is above 255 and switches the whole section to UTF-8. That gives 2 bytes for
    // ab, 2 for U+00E9 and 3 for U+20AC, 7 in total.
    data->appendChild(XmlSchema::OwnerDocument(data)->createCDATASection(u"\u00e9\u20ac"));
    ByteBuffer mixed = XmlSchema::GetCDATA(data);
    ASSERT_EQ(7, mixed.Length);
    EXPECT_EQ("ab\xc3\xa9\xe2\x82\xac", std::string(static_cast<const char*>(mixed), 7));
    EXPECT_EQ(nullptr, XmlSchema::SetCDATA(nullptr, StringBuffer(T(u"x"))));
    EXPECT_EQ(0, XmlSchema::GetCDATA(nullptr).Length);
}

TEST_F(XmlHelpersTest, AttributesInANamespaceGetAPrefixByTheRules)
{
    const std::u16string own = u"urn:own";
    // The default namespace and the prefix o are declared on the root, so the prefix for an
    // attribute on e has to be looked up through its ancestors.
    XmlDocumentPtr doc = Parse(u"<r xmlns='urn:default' xmlns:o='urn:own'><e/></r>");
    DOMElement* e = XmlSchema::FirstChildElement(XmlSchema::DocumentElement(doc));

    // Three sources of a prefix: urn:own takes o from the declaration in scope, the Tallix URI
    // takes tallix although the document does not declare it, and urn:default gives a name without
    // a prefix that still carries its namespace.
    XmlSchema::SetAttribute(e, T(u"declared"), T(own.c_str()), T(u"1"));
    XmlSchema::SetAttribute(e, T(u"known"), Namespaces::Uri::Tallix, T(u"2"));
    XmlSchema::SetAttribute(e, T(u"plain"), T(u"urn:default"), T(u"3"));
    EXPECT_EQ("1", Utf8(e->getAttribute(u"o:declared")));
    EXPECT_EQ("2", Utf8(e->getAttribute(u"tallix:known")));
    EXPECT_EQ("3", Utf8(e->getAttribute(u"plain")));
    EXPECT_EQ("urn:default", Utf8(e->getAttributeNode(u"plain")->getNamespaceURI()));
    EXPECT_EQ("2", Utf8(XmlSchema::GetAttribute(e, T(u"tallix:known"), Namespaces::Defaults, nullptr)));

    // A namespace nothing names gets a generated prefix that is a valid name.
    for (int i = 0; i < 40; ++i) {
        // Gives 40 different URIs: i = 0 ends in a0, 25 in z0, 26 in a1 and 39 in n1. The local
        // name is n each time, so only the namespace keeps the attributes apart.
        const std::u16string uri = u"urn:nobody:" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'0' + i / 26);
        xercesc::DOMAttr* before = nullptr;
        EXPECT_NO_THROW(before = XmlSchema::SetAttribute(e, T(u"n"), T(uri.c_str()), T(u"4")));
        // Null means that no earlier attribute was replaced, so a generated prefix did not collide
        // with one from a previous round.
        EXPECT_EQ(nullptr, before);
        xercesc::DOMAttr* made = XmlSchema::GetAttributeNode(e, T(u"n"), T(uri.c_str()));
        ASSERT_NE(nullptr, made);
        const std::string prefix = Utf8(made->getPrefix());
        ASSERT_FALSE(prefix.empty());
        // An XML name cannot begin with a digit, and a prefix that did would make the printed
        // document unreadable.
        EXPECT_FALSE(prefix[0] >= '0' && prefix[0] <= '9') << prefix;
    }
    const std::string printed = Utf8(XmlSchema::PrintDoc(doc, true));
    // Parsing the printed text again shows that the generated prefixes are also declared in the
    // output.
    EXPECT_TRUE(XmlSchema::NewDoc(XmlSchema::PrintDoc(doc, true))) << printed;

    // The same qualified name replaces the attribute and hands back the old one.
    xercesc::DOMAttr* first = XmlSchema::SetAttribute(e, T(u"v"), T(u"one"), Namespaces::Defaults);
    EXPECT_EQ(nullptr, first);
    xercesc::DOMAttr* old = e->getAttributeNode(u"v");
    // Compares pointers: the returned node is the very attribute that was on the element before
    // the call, now replaced by a new one.
    EXPECT_EQ(old, XmlSchema::SetAttribute(e, T(u"v"), nullptr, T(u"two")));
    EXPECT_EQ("two", Utf8(e->getAttribute(u"v")));

    XmlElementList list;
    list.Add(e);
    list.Add(XmlSchema::DocumentElement(doc));
    // The list overload sets the attribute on the listed elements, and a null value still creates
    // it.
    XmlSchema::SetAttribute(list, T(u"all"), nullptr, nullptr);
    EXPECT_TRUE(XmlSchema::HasAttribute(list[1], T(u"all"), nullptr));
    // The prefix p is declared nowhere and no namespace is given, so the DOM refuses the name.
    EXPECT_THROW(XmlSchema::SetAttribute(e, T(u"p:x"), nullptr, T(u"v")), xercesc::DOMException);
}

TEST_F(XmlHelpersTest, ElementsInANamespaceGetAPrefixByTheRules)
{
    XmlDocumentPtr doc = Parse(u"<r xmlns='urn:default' xmlns:o='urn:own'/>");
    DOMElement* root = XmlSchema::DocumentElement(doc);
    // Each row gives the requested name and URI, then the qualified name and namespace expected.
    // For example b in urn:own becomes o:b, while c in an undeclared namespace keeps its bare
    // name. With a null URI, o:f finds its namespace through the declaration on the root, and the
    // unprefixed e gets none, not even the default one.
    struct Case {
        const char16_t* name;
        const char16_t* uri;
        std::string qualified;
        std::string namespaceUri;
    } cases[] = {
        {u"a", u"urn:default", "a", "urn:default"},
        {u"b", u"urn:own", "o:b", "urn:own"},
        {u"c", u"urn:unbound", "c", "urn:unbound"},
        {u"x:d", u"urn:unbound", "x:d", "urn:unbound"},
        {u"e", nullptr, "e", "(null)"},
        {u"o:f", nullptr, "o:f", "urn:own"},
    };
    for (const Case& c : cases) {
        DOMElement* made = XmlSchema::CreateElement(root, T(c.name), T(c.uri), true);
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(c.qualified, Name(made));
        EXPECT_EQ(c.namespaceUri, Utf8(made->getNamespaceURI()));
        EXPECT_EQ(root, made->getParentNode());
    }
    // With false as the last argument the element is created in the same document but not linked
    // into the tree.
    DOMElement* loose = XmlSchema::CreateElement(root, T(u"loose"), nullptr, false);
    EXPECT_EQ(nullptr, loose->getParentNode());

    // rdf: is known to the table only on the document node.
    XmlDocumentPtr empty = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    DOMElement* rdf = XmlSchema::CreateElement(empty, T(u"rdf:RDF"), nullptr, true);
    ASSERT_NE(nullptr, rdf);
    EXPECT_EQ(Utf8(Namespaces::Uri::RDF), Utf8(rdf->getNamespaceURI()));
    // An element created on an empty document becomes its document element.
    EXPECT_EQ(rdf, XmlSchema::DocumentElement(empty));
    EXPECT_THROW(XmlSchema::CreateElement(root, T(u"rdf:Description"), nullptr, true), xercesc::DOMException);

    DOMElement* tallix = XmlSchema::CreateElement(root, T(u"tallix:answer"), Namespaces::Defaults, true);
    EXPECT_EQ(Utf8(Namespaces::Uri::Tallix), Utf8(tallix->getNamespaceURI()));
    EXPECT_EQ("tallix:answer", Name(tallix));

    // Placed before the given sibling. A null reference node appends at the end, as o:last shows
    // below.
    DOMElement* inserted = XmlSchema::InsertNewElement(root, T(u"first"), nullptr, root->getFirstChild());
    EXPECT_EQ(inserted, root->getFirstChild());
    // Joining two tables gives one that knows the default prefixes and also o.
    const XPathVariables table = Namespaces::Defaults + XPathVariables(T(u"o"), T(u"urn:own"));
    DOMElement* last = XmlSchema::InsertNewElement(root, T(u"o:last"), table, nullptr);
    EXPECT_EQ(last, root->getLastChild());
}

TEST_F(XmlHelpersTest, FindGetAndListElements)
{
    // The document binds the Tallix URI to t, not to the usual prefix tallix, and one q is nested
    // inside another.
    XmlDocumentPtr doc =
        Parse(u"<r xmlns:t='" + TallixUri() + u"'><a><deep/></a><t:q id='1'/><b/><t:q id='2'><t:q id='3'/></t:q></r>");
    DOMElement* root = XmlSchema::DocumentElement(doc);
    // Only direct children are searched, and deep is a grandchild.
    EXPECT_EQ(nullptr, XmlSchema::FindElement(root, T(u"deep"), nullptr));
    // Given a document, the search starts at the document node, so the root itself can be found.
    EXPECT_EQ(root, XmlSchema::FindElement(doc, T(u"r"), nullptr));
    // With a URI the match goes by namespace and local name: tallix:q finds an element written as
    // t:q. Without one, only the prefix used in the document works.
    EXPECT_EQ("1", Utf8(XmlSchema::FindElement(root, T(u"tallix:q"), Namespaces::Uri::Tallix)->getAttribute(u"id")));
    EXPECT_EQ(nullptr, XmlSchema::FindElement(root, T(u"tallix:q"), nullptr));
    EXPECT_NE(nullptr, XmlSchema::FindElement(root, T(u"t:q"), nullptr));

    const int before = XmlSchema::GetAllChildElements(root).Count;
    // The first call creates the missing child and the second finds it again, so the count grows
    // by one, not by two.
    DOMElement* made = XmlSchema::GetElement(root, T(u"c"), nullptr);
    EXPECT_EQ(made, XmlSchema::GetElement(root, T(u"c"), nullptr));
    EXPECT_EQ(before + 1, XmlSchema::GetAllChildElements(root).Count);
    // Unlike FindElement, GetElement on a document looks among the children of the root; otherwise
    // it would not return the c made above.
    EXPECT_EQ(made, XmlSchema::GetElement(doc, T(u"c"), nullptr));

    EXPECT_EQ(3, XmlSchema::GetElementsByTagName(root, T(u"tallix:q"), Namespaces::Defaults).Count);
    EXPECT_EQ(3, XmlSchema::GetElementsByTagName(root, T(u"t:q"), nullptr).Count);
    // Seven descendants: a, deep, three q, b and the c added above. The root is not its own
    // descendant, so it only counts when the search starts at the document node, which gives 8.
    EXPECT_EQ(7, XmlSchema::GetElementsByTagName(root, T(u"*"), nullptr).Count);
    EXPECT_EQ(8, XmlSchema::GetElementsByTagName(XmlSchema::DocumentNode(doc), T(u"*"), nullptr).Count);
    // An unprefixed name does not match elements that are in a namespace, even when a table is
    // passed.
    EXPECT_EQ(0, XmlSchema::GetElementsByTagName(root, T(u"q"), Namespaces::Defaults).Count);
}

TEST_F(XmlHelpersTest, ElementsById)
{
    XmlDocumentPtr doc = Parse(u"<r><a xml:id='x1'/><b><c xml:id=\"it's\"/></b></r>");
    DOMElement* root = XmlSchema::DocumentElement(doc);
    DOMElement* c = XmlSchema::FirstChildElement(XmlSchema::LastChildElement(root));
    EXPECT_EQ("a", Name(XmlSchema::GetElementById(doc, T(u"x1"))));
    // An apostrophe in the id is matched as a plain character, and the element the search starts
    // from can itself be the result.
    EXPECT_EQ(c, XmlSchema::GetElementById(c, T(u"it's")));
    // The search covers the whole document: a lies outside the subtree of c.
    EXPECT_EQ("a", Name(XmlSchema::GetElementById(c, T(u"x1"))));
    EXPECT_EQ(nullptr, XmlSchema::GetElementById(doc, T(u"missing")));
    EXPECT_EQ(nullptr, XmlSchema::GetElementById(doc, T(u"")));
}

TEST_F(XmlHelpersTest, TreeEdits)
{
    XmlDocumentPtr doc = Parse(u"<r a='1'><one/><two/><three/></r>");
    DOMElement* root = XmlSchema::DocumentElement(doc);
    DOMElement* one = Child(root, u"one");
    DOMElement* two = Child(root, u"two");
    DOMElement* three = Child(root, u"three");
    xercesc::DOMDocument* document = XmlSchema::DocumentNode(doc);

    DOMElement* zero = document->createElement(u"zero");
    // Without a reference node, InsertChild puts the new node first under the given parent.
    EXPECT_EQ(zero, XmlSchema::InsertChild(zero, root, nullptr));
    EXPECT_EQ(zero, root->getFirstChild());
    DOMElement* half = document->createElement(u"half");
    // With a null parent, the parent is taken from the reference node. AppendChild links directly
    // after that node and InsertChild directly before it.
    XmlSchema::AppendChild(half, nullptr, one);
    EXPECT_EQ(half, one->getNextSibling());
    DOMElement* end = document->createElement(u"end");
    XmlSchema::AppendChild(end, nullptr, three);
    EXPECT_EQ(end, root->getLastChild());
    DOMElement* before = document->createElement(u"before");
    XmlSchema::InsertChild(before, nullptr, two);
    EXPECT_EQ(before, two->getPreviousSibling());

    DOMElement* replacement = document->createElement(u"new");
    // Returns the node that was taken out. It has no parent any more but still belongs to its
    // document.
    EXPECT_EQ(two, XmlSchema::ReplaceChild(replacement, two));
    EXPECT_EQ(nullptr, two->getParentNode());
    // A null replacement simply removes the old node.
    EXPECT_EQ(replacement, XmlSchema::ReplaceChild(nullptr, replacement));
    EXPECT_EQ(nullptr, replacement->getParentNode());
    XmlSchema::RemoveChild(zero);
    // Removing a node that has already been detached does nothing.
    XmlSchema::RemoveChild(zero);
    EXPECT_EQ(one, root->getFirstChild());

    // The checks use the returned node, because a DOM rename is allowed to hand back a new node in
    // place of the old one.
    DOMNode* renamed = XmlSchema::RenameNode(one, T(u"t:uno"), Namespaces::Uri::Tallix);
    EXPECT_EQ("t:uno", Name(renamed));
    EXPECT_EQ(Utf8(Namespaces::Uri::Tallix), Utf8(renamed->getNamespaceURI()));

    XmlSchema::RemoveAllChildrenAndAttributes(root);
    EXPECT_FALSE(XmlSchema::HasChildren(root));
    EXPECT_EQ(0, XmlSchema::GetAttributes(root).Count);
}

TEST_F(XmlHelpersTest, ImportCopiesIntoAnotherDocument)
{
    XmlDocumentPtr source = Parse(u"<s><item n='1'><sub/></item><item n='2'/></s>");
    XmlDocumentPtr target = Parse(u"<t/>");
    DOMElement* root = XmlSchema::DocumentElement(target);
    XmlElementList list = XmlSchema::GetAllChildElements(XmlSchema::DocumentElement(source));
    // The list is now item 1, null, item 2. Import has to drop the null entry, which leaves a
    // count of 2.
    list.InsertAt(1, nullptr);
    XmlSchema::Import(root, list);
    ASSERT_EQ(2, list.Count);
    for (int i = 0; i < list.Count; ++i) {
        // Import overwrites the list entries with the copies, so after the call they point into
        // the target document and no longer into the source.
        EXPECT_EQ(root, list[i]->getParentNode());
        EXPECT_EQ(XmlSchema::DocumentNode(target), list[i]->getOwnerDocument());
    }
    // The second item has moved up into the place of the null entry, so the order is kept.
    EXPECT_EQ("2", Utf8(list[1]->getAttribute(u"n")));
    EXPECT_TRUE(XmlSchema::HasChildren(list[0]));
    EXPECT_EQ(nullptr, XmlSchema::Import(static_cast<DOMNode*>(nullptr), list[0]));
}

} // namespace
