/*
 * Checks the table of default namespaces and the QName class that splits names and resolves them
 * against such a table. Fields turns a name into one text, which lets the constructor tests
 * compare all four parts at once. The node tests parse a small document in which the same local
 * name occurs in the default namespace, under a prefix of its own and under a prefix bound to the
 * default. They show that comparing with a node follows different rules for names with and without
 * a URI.
 */
#include "namespaces.h"
#include "qname.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// The separators keep empty parts visible: a name without prefix and URI reads "answer|answer||".
std::string Fields(const QName& name)
{
    return Utf8(name.QualifiedName) + "|" + Utf8(name.LocalName) + "|" + Utf8(name.Prefix) + "|" +
           Utf8(name.NamespaceUri);
}

TEST(Namespaces, DefaultTableOrderAndValues)
{
    const XPathVariables& table = Namespaces::Defaults;
    const char* prefixes[] = {"", "tallix", "eyrovan", "xml", "xlink", "rdf", "dc", "vCard", "sparql", "xs", "fn"};
    ASSERT_EQ(11, table.Count);
    // Round brackets take a position and square brackets a prefix, so this loop also fixes the
    // order of the table.
    for (int i = 0; i < table.Count; ++i)
        EXPECT_EQ(prefixes[i], Utf8(table(i).Name)) << i;
    EXPECT_EQ("", Utf8(table(0).Value));
    EXPECT_EQ("http://www.w3.org/1999/02/22-rdf-syntax-ns#", Utf8(StringBuffer(table[T(u"rdf")])));
    EXPECT_EQ("http://purl.org/dc/elements/1.1/", Utf8(StringBuffer(table[T(u"dc")])));
    EXPECT_EQ("http://www.w3.org/XML/1998/namespace", Utf8(StringBuffer(table[Namespaces::Prefix::Xml])));
    EXPECT_TRUE(StringBuffer(table[Namespaces::Prefix::Tallix]) == Namespaces::Uri::Tallix);
    EXPECT_EQ(0u, Utf8(StringBuffer(Namespaces::Uri::Tallix)).find("http://"));
    EXPECT_EQ(0u, Utf8(StringBuffer(Namespaces::Uri::Eyrovan)).find("http://"));
    // The table has vCard, not vcard. A prefix that is not found yields an empty text.
    EXPECT_TRUE(StringBuffer(table[T(u"vcard")]).isEmpty()); // prefixes are exact
}

TEST(QNames, Constructors)
{
    const XPathVariables& table = Namespaces::Defaults;
    const std::string tallix = Utf8(StringBuffer(Namespaces::Uri::Tallix));
    // The second argument is a table, a URI or a prefix, depending on the constructor. Names split
    // at the first colon, so "a:b:c" gives prefix a and local name b:c. A prefix unknown to the
    // table is kept without a URI. A prefix inside the name wins over the one passed: "q:x" with p
    // stays q:x. With a URI and a table the search runs the other way, and the prefix is added
    // only if the URI is found.
    struct Case {
        QName name;
        std::string fields;
    } cases[] = {
        {QName(), "|||"},
        {QName(T(u"tallix:answer"), table), "tallix:answer|answer|tallix|" + tallix},
        {QName(T(u"answer"), table), "answer|answer||"},
        {QName(T(u"nope:answer"), table), "nope:answer|answer|nope|"},
        {QName(T(u"a:b:c"), table), "a:b:c|b:c|a|"},
        {QName(T(u"p:x"), T(u"urn:u")), "p:x|x|p|urn:u"},
        {QName(T(u"x"), nullptr), "x|x||"},
        {QName(nullptr, T(u"urn:u")), "|||urn:u"},
        {QName(T(u"x"), T(u"p"), T(u"urn:u")), "p:x|x|p|urn:u"},
        {QName(T(u"q:x"), T(u"p"), T(u"")), "q:x|x|q|"},
        {QName(T(u"x"), T(u""), nullptr), "x|x||"},
        {QName(T(u""), T(u"p"), nullptr), "p:||p|"},
        {QName(T(u"answer"), Namespaces::Uri::Tallix, table), "tallix:answer|answer|tallix|" + tallix},
        {QName(T(u"answer"), nullptr, table), "answer|answer||"},
        {QName(T(u"answer"), T(u"urn:unknown"), table), "answer|answer||urn:unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fields, Fields(c.name));

    QName copy = cases[1].name;
    EXPECT_EQ(cases[1].fields, Fields(copy));
}

TEST(QNames, CompareWithNames)
{
    // When both names have a URI, the URI and the local name decide and the prefixes do not
    // matter. When neither has one, the qualified names must be equal.
    EXPECT_TRUE(QName(T(u"a:x"), T(u"urn:u")) == QName(T(u"b:x"), T(u"urn:u")));
    EXPECT_FALSE(QName(T(u"a:x"), T(u"urn:u")) == QName(T(u"a:x"), T(u"urn:v")));
    EXPECT_TRUE(QName(T(u"a:x"), nullptr) == QName(T(u"a:x"), nullptr));
    EXPECT_FALSE(QName(T(u"a:x"), nullptr) == QName(T(u"b:x"), nullptr));
    // Only one side has a URI: qualified names decide.
    EXPECT_TRUE(QName(T(u"a:x"), T(u"urn:u")) == QName(T(u"a:x"), nullptr));
    EXPECT_TRUE(QName(T(u"a:x"), T(u"urn:u")) != QName(T(u"b:x"), nullptr));
}

class QNameNodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // There is no white space between the elements. A text node there would become a child or
        // sibling, and the casts below would turn it into a wrong element pointer.
        doc_ = XmlSchema::NewDoc(
            T(u"<root xmlns='urn:default' xmlns:p='urn:p' xmlns:d='urn:default'>"
              u"<item/><p:item/><d:item/><plain xmlns=''/></root>"));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with null
        // elements.
        ASSERT_TRUE(doc_);
        xercesc::DOMElement* root = XmlSchema::DocumentElement(doc_);
        unprefixed_ = static_cast<xercesc::DOMElement*>(root->getFirstChild());
        prefixed_ = static_cast<xercesc::DOMElement*>(unprefixed_->getNextSibling());
        prefixedDefault_ = static_cast<xercesc::DOMElement*>(prefixed_->getNextSibling());
        plain_ = static_cast<xercesc::DOMElement*>(prefixedDefault_->getNextSibling());
    }

    // The document owns its nodes; the element pointers below are plain references that hold only
    // as long as it lives.
    XmlDocumentPtr doc_;
    xercesc::DOMElement* unprefixed_ = nullptr;
    xercesc::DOMElement* prefixed_ = nullptr;
    xercesc::DOMElement* prefixedDefault_ = nullptr;
    xercesc::DOMElement* plain_ = nullptr;
};

TEST_F(QNameNodes, FromNode)
{
    EXPECT_EQ("item|item||urn:default", Fields(QName(unprefixed_)));
    EXPECT_EQ("p:item|item|p|urn:p", Fields(QName(prefixed_)));
    EXPECT_EQ("plain|plain||", Fields(QName(plain_)));
    // The cast gives the null the node type and so selects the node constructor, which leaves all
    // four parts empty.
    EXPECT_EQ("|||", Fields(QName(static_cast<const xercesc::DOMNode*>(nullptr))));

    // A node made without namespace support has no local name.
    xercesc::DOMElement* level1 = doc_->Document->createElement(u"old");
    EXPECT_EQ("old|old||", Fields(QName(level1)));
}

TEST_F(QNameNodes, CompareWithNodes)
{
    const QName bare(T(u"item"), nullptr);
    EXPECT_TRUE(bare == unprefixed_);           // its own namespace is the default
    EXPECT_FALSE(bare == prefixed_);            // urn:p is not the default
    // For a name without a URI the two operators are not opposites: == looks at namespaces, while
    // != looks at the node name. Both hold for this node, so neither may be replaced by the
    // negation of the other.
    EXPECT_TRUE(bare == prefixedDefault_);      // d: is bound to the default namespace
    EXPECT_TRUE(bare != prefixedDefault_);      // and yet its node name is d:item
    EXPECT_FALSE(bare != unprefixed_);
    EXPECT_FALSE(bare == static_cast<const xercesc::DOMNode*>(nullptr));
    EXPECT_TRUE(bare != static_cast<const xercesc::DOMNode*>(nullptr));

    const QName withUri(T(u"x:item"), T(u"urn:p"));
    // With a URI the prefix is ignored: x:item equals p:item because both are item in urn:p.
    EXPECT_TRUE(withUri == prefixed_);
    EXPECT_FALSE(withUri != prefixed_);
    EXPECT_FALSE(withUri == unprefixed_);
    EXPECT_TRUE(withUri != unprefixed_);

    const QName withPrefix(T(u"p:item"), nullptr);
    EXPECT_TRUE(withPrefix == prefixed_);
    // d:item has the same local name, but its prefix is bound to urn:default and not to the
    // namespace of p.
    EXPECT_FALSE(withPrefix == prefixedDefault_);

    const QName plain(T(u"plain"), Namespaces::Defaults);
    // The table gives an unprefixed name no URI, and xmlns='' takes the element out of the default
    // namespace, so both operators agree here.
    EXPECT_TRUE(plain == plain_);
    EXPECT_FALSE(plain != plain_);
}

} // namespace
