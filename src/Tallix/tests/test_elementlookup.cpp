/*
 * Exercises the XmlSchema functions that sort elements, walk slash-separated paths, create missing
 * path steps, and pick or group elements by attribute value. ElementSortTest builds flat lists
 * whose i attribute remembers the starting position, so an expected order reads as a string of
 * digits. ElementPathTest parses one small document per test in SetUp and starts its lookups from
 * that root. The raw DOMElement pointers belong to their document, so the XmlDocumentPtr has to
 * stay in place for as long as they are used.
 */
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;
using xercesc::DOMElement;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Copies the URI into a std::u16string so that SetUp can join it to literals with +.
std::u16string TallixUri()
{
    return std::u16string(AsUChar(Namespaces::Uri::Tallix));
}

// getNodeName gives the qualified name, prefix included, as in "tallix:b". A null node becomes
// "(null)", so a failed lookup shows up as a text mismatch.
std::string Name(const xercesc::DOMNode* node)
{
    return node ? Utf8(StringBuffer(AsUnits(node->getNodeName()))) : std::string("(null)");
}

// Elements <e i='position' v='text'/> under one root.
class ElementSortTest : public ::testing::Test
{
protected:
    // Stores each text twice, as attribute v and as content, so one expected order serves both
    // sort functions. Another call replaces doc_, so lists from an earlier call should not be used
    // after it.
    XmlElementList Make(const std::vector<std::u16string>& texts)
    {
        doc_ = XmlSchema::NewDoc(T(u"<r/>"));
        DOMElement* root = XmlSchema::DocumentElement(doc_);
        XmlElementList list;
        for (size_t i = 0; i < texts.size(); ++i) {
            DOMElement* e = XmlSchema::CreateElement(root, T(u"e"), nullptr, true);
            // Order joins these positions without a separator, so the result stays unambiguous
            // only up to ten elements.
            XmlSchema::SetAttribute(e, T(u"i"), nullptr, StringBuffer(std::to_string(i).c_str()));
            // v lives in the namespace urn:v, and the attribute sort has to be given the same URI
            // to find it.
            XmlSchema::SetAttribute(e, T(u"v"), T(u"urn:v"), U16(texts[i].c_str()));
            XmlSchema::SetTextContent(e, U16(texts[i].c_str()));
            list.Add(e);
        }
        return list;
    }

    // The original positions, in the list's order.
    static std::string Order(const XmlElementList& list)
    {
        std::string out;
        for (int i = 0; i < list.Count; ++i)
            out += Utf8(StringBuffer(AsUnits(list[i]->getAttribute(u"i"))));
        return out;
    }

    XmlDocumentPtr doc_;
};

TEST_F(ElementSortTest, SortsByEveryFlagCombination)
{
    // Numeric ascending puts 9, 9, 10 first and then the texts that are not numbers in their
    // starting order: positions 1, 4, 0, 2, 3. Numeric descending is the exact reverse, ties
    // included. Text sorts differ: with SortCaseSensitive, equal texts keep their starting order
    // in both directions, as x at 0 and 2 in "1023". Without that flag b and B still have a fixed
    // order, B first when ascending and b first when descending.
    struct Case {
        std::vector<std::u16string> texts;
        int flags;
        std::string order;
    } cases[] = {
        {{u"10", u"9", u"", u"x", u"9"}, SortNumeric, "14023"},
        {{u"10", u"9", u"", u"x", u"9"}, SortNumeric | SortCaseSensitive, "14023"},
        {{u"10", u"9", u"", u"x", u"9"}, SortNumeric | SortDescending, "32041"},
        {{u"10", u"9", u"", u"x", u"9"}, SortNumeric | SortDescending | SortCaseSensitive, "32041"},
        {{u"b", u"B", u"a"}, 0, "210"},
        {{u"b", u"B", u"a", u"B"}, SortDescending, "0132"},
        {{u"b", u"B", u"a", u"b"}, SortCaseSensitive, "1203"},
        {{u"x", u"y", u"x", u"X"}, SortCaseSensitive | SortDescending, "1023"},
        {{}, 0, ""},
        {{u"only"}, SortNumeric | SortDescending, "0"},
    };
    for (const Case& c : cases) {
        XmlElementList byText = Make(c.texts);
        XmlSchema::SortElementsByTextContent(byText, c.flags);
        EXPECT_EQ(c.order, Order(byText)) << "text, flags " << c.flags;
        // Sorting reorders the list in place, so the second sort needs a fresh one in the starting
        // order.
        XmlElementList byAttribute = Make(c.texts);
        XmlSchema::SortElementsByAttributeValue(byAttribute, T(u"v"), T(u"urn:v"), c.flags);
        EXPECT_EQ(c.order, Order(byAttribute)) << "attribute, flags " << c.flags;
    }
}

TEST_F(ElementSortTest, MissingTextsSortAsEmpty)
{
    XmlElementList list = Make({u"b", u"a"});
    // This element has no v attribute. It counts as empty text and so moves ahead of a and b.
    DOMElement* bare = XmlSchema::CreateElement(XmlSchema::DocumentElement(doc_), T(u"bare"), nullptr, true);
    bare->setAttribute(u"i", u"2");
    list.Add(bare);
    XmlSchema::SortElementsByAttributeValue(list, T(u"v"), T(u"urn:v"), SortCaseSensitive);
    EXPECT_EQ("210", Order(list));
}

class ElementPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The document binds the namespace to t while the paths say tallix, so a match has to come
        // from the URI and not from the prefix. The d element adds a default namespace that inner
        // inherits.
        doc_ = XmlSchema::NewDoc(U16((u"<quiz xmlns:t='" + TallixUri() +
                                      u"'><t:items><t:item n='1'/><t:item n='2'/></t:items>"
                                      u"<plain/><d xmlns='urn:d'><inner/></d></quiz>")
                                         .c_str()));
        ASSERT_TRUE(doc_);
        root_ = XmlSchema::DocumentElement(doc_);
    }

    XmlDocumentPtr doc_;
    DOMElement* root_ = nullptr;
};

TEST_F(ElementPathTest, FindsByPrefixedPaths)
{
    const XPathVariables& table = Namespaces::Defaults;
    DOMElement* items = XmlSchema::FindElement(root_, T(u"tallix:items"), table);
    ASSERT_NE(nullptr, items);
    // Two items match this path; the first in document order wins, hence n is 1.
    DOMElement* item = XmlSchema::FindElement(root_, T(u"tallix:items/tallix:item"), table);
    EXPECT_EQ("1", Utf8(StringBuffer(AsUnits(item->getAttribute(u"n")))));
    // A leading slash restarts at the document, so the next step must name the root, quiz. Only
    // elements are returned: from item, "../../.." reaches the document and gives null, as does
    // climbing beyond it. A trailing slash is tolerated, but an empty step in the middle is not a
    // descendant search and finds nothing.
    struct Case {
        xercesc::DOMNode* from;
        const char16_t* path;
        DOMElement* expected;
    } cases[] = {
        {item, u"../..", root_},
        {item, u"./../.", items},
        {item, u"/quiz/tallix:items", items},
        {root_, u"/", nullptr},
        {root_, u"..", nullptr},
        {item, u"../../..", nullptr},
        {item, u"../../../..", nullptr},
        {root_, u"tallix:items/", items},
        {root_, u"tallix:items//tallix:item", nullptr},
        {root_, u"tallix:missing", nullptr},
        {root_, u"plain", XmlSchema::FindElement(root_, T(u"plain"), nullptr)},
        {root_, u"", nullptr},
        {nullptr, u"plain", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, XmlSchema::FindElement(c.from, T(c.path), table)) << Utf8(StringBuffer(T(c.path)));
    // Starting from the document behaves like starting from its root element, so the path does not
    // name quiz.
    EXPECT_EQ(items, XmlSchema::FindElement(doc_, T(u"tallix:items"), table));
    EXPECT_EQ(nullptr, XmlSchema::FindElement(root_, static_cast<const unsigned short*>(nullptr), table));
}

TEST_F(ElementPathTest, UnprefixedNamesAndDefaultNamespaces)
{
    // With a null third argument d is found in spite of its namespace urn:d; the last assertion
    // checks this.
    DOMElement* d = XmlSchema::FindElement(root_, T(u"d"), nullptr);
    // The default table binds the empty prefix, so the element's own default
    // namespace is accepted; a table without that binding wants no namespace.
    EXPECT_NE(nullptr, XmlSchema::FindElement(root_, T(u"d/inner"), Namespaces::Defaults));
    const XPathVariables bare(Namespaces::Prefix::Tallix, Namespaces::Uri::Tallix);
    EXPECT_EQ(nullptr, XmlSchema::FindElement(root_, T(u"d"), bare));
    EXPECT_NE(nullptr, XmlSchema::FindElement(root_, T(u"plain"), bare));
    EXPECT_NE(nullptr, d);
}

TEST_F(ElementPathTest, GetElementCreatesWhatIsMissingOnce)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<root/>"));
    DOMElement* root = XmlSchema::DocumentElement(doc);
    // None of the three steps exists yet, so the call builds root, tallix:a, tallix:b, c as a
    // chain and returns the innermost.
    DOMElement* inner = XmlSchema::GetElement(doc, T(u"tallix:a/tallix:b/c"), Namespaces::Defaults);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ("c", Name(inner));
    EXPECT_EQ("tallix:b", Name(inner->getParentNode()));
    EXPECT_EQ(Utf8(Namespaces::Uri::Tallix), Utf8(StringBuffer(AsUnits(inner->getParentNode()->getNamespaceURI()))));
    EXPECT_EQ(root, inner->getParentNode()->getParentNode()->getParentNode());
    EXPECT_EQ(inner, XmlSchema::GetElement(root, T(u"tallix:a/tallix:b/c"), Namespaces::Defaults));
    // Three descendants, one per step, show that the repeated call added no second chain.
    EXPECT_EQ(3, XmlSchema::GetElementsByTagName(root, T(u"*"), nullptr).Count);
    EXPECT_EQ(nullptr, XmlSchema::GetElement(root, T(u"x//y"), Namespaces::Defaults));
    EXPECT_EQ(nullptr, XmlSchema::GetElement(root, T(u"/"), Namespaces::Defaults));
}

TEST_F(ElementPathTest, FindsByAttributeValue)
{
    DOMElement* items = XmlSchema::FindElement(root_, T(u"tallix:items"), Namespaces::Defaults);
    // This item has tallix:n but no plain n. Searches for n with an empty or null value therefore
    // land on it, while tallix:n with a null value lands on the first item, which lacks that
    // attribute.
    DOMElement* third = XmlSchema::CreateElement(items, T(u"tallix:item"), Namespaces::Defaults, true);
    XmlSchema::SetAttribute(third, T(u"tallix:n"), T(u"2"), Namespaces::Defaults);
    struct Case {
        const char16_t* tag;
        const char16_t* attribute;
        const char16_t* value;
        std::string expected;
    } cases[] = {
        {u"tallix:item", u"n", u"2", "2"},
        {u"tallix:item", u"n", u"", "third"},
        {u"tallix:item", u"n", nullptr, "third"},
        {u"tallix:item", u"tallix:n", u"2", "third"},
        {u"tallix:item", u"tallix:n", nullptr, "1"},
        {u"*", u"n", u"1", "1"},
        {u"t:item", u"n", u"1", "1"},
        {u"tallix:item", u"n", u"9", "(null)"},
        {u"", u"n", u"1", "(null)"},
        {u"tallix:item", u"", u"1", "(null)"},
    };
    for (const Case& c : cases) {
        DOMElement* found =
            XmlSchema::FindElementWithAttributeValue(root_, T(c.tag), T(c.attribute), T(c.value), Namespaces::Defaults);
        // third is recognised by its pointer, since it has no n attribute to print.
        std::string got = "(null)";
        if (found == third)
            got = "third";
        else if (found)
            got = Utf8(StringBuffer(AsUnits(found->getAttribute(u"n"))));
        EXPECT_EQ(c.expected, got) << Utf8(StringBuffer(T(c.tag))) << " " << Utf8(StringBuffer(T(c.attribute)));
    }
}

TEST_F(ElementPathTest, GroupsByAttributeValue)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<r><s k='b'/><s/><s k='a'/><s k='b'/>text<s k=''/></r>"));
    DOMElement* root = XmlSchema::DocumentElement(doc);
    XmlSchema::ElementGroups groups;
    // The group for "a" already holds root. Mapping must append to it, giving root first and a
    // count of 2.
    groups[StringBuffer("a")].reset(new XmlElementList());
    groups[StringBuffer("a")]->Add(root);
    XmlSchema::MapElementsByAttributeValue(XmlSchema::GetAllChildElements(root), T(u"k"), groups, Namespaces::Defaults);
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ("", Utf8(groups.begin()->first));
    EXPECT_EQ(2, groups[StringBuffer("")]->Count);
    EXPECT_EQ(2, groups[StringBuffer("a")]->Count);
    EXPECT_EQ(root, (*groups[StringBuffer("a")])[0]);
    EXPECT_EQ(2, groups[StringBuffer("b")]->Count);

    XmlSchema::ElementGroups fromExpression;
    // node() also selects the text node, hence 6. Mapping leaves it out, so the groups add up to 2
    // for "", 1 for "a" and 2 for "b".
    XPathExpression expression(root, T(u"node()"), XPathVariables::Empty, Namespaces::Defaults);
    ASSERT_EQ(6, expression.Count);
    XmlSchema::MapElementsByAttributeValue(expression, T(u"k"), fromExpression, Namespaces::Defaults);
    int total = 0;
    for (const auto& group : fromExpression)
        total += group.second->Count;
    EXPECT_EQ(5, total);
}

} // namespace
