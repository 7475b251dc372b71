/*
 * Tests a table of named values, lists of DOM nodes and a list of strings. The containers share
 * some habits: reading a position out of range gives an empty or null result, and a copy keeps its
 * entries when the source is changed. The table and string tests need only the containers, while
 * the DOM tests build a small document and have to run between the start and the end of the XML
 * platform.
 */
#include "xmllists.h"
#include "xpathvariables.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Goes by position with operator(), because operator[] takes a name. The text shows the order of
// the entries too, so a replaced value that changed its place would be noticed.
std::string Dump(const XPathVariables& table)
{
    std::string out;
    for (int i = 0; i < table.Count; ++i)
        out += Utf8(table(i).Name) + "=" + Utf8(table(i).Value) + ";";
    return out;
}

std::vector<std::string> Items(const StringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count; ++i)
        out.push_back(Utf8(StringBuffer(list[i])));
    return out;
}

TEST(XPathVariables, PairListStopsAtFirstNull)
{
    // The null value ends the list, so b is dropped with it and c is not taken either. In the next
    // table the null stands where a name would.
    XPathVariables table(T(u"a"), T(u"1"), T(u"b"), nullptr, T(u"c"), T(u"3"));
    EXPECT_EQ("a=1;", Dump(table));
    XPathVariables closed(T(u"a"), T(u"1"), T(u"b"), T(u"2"), nullptr);
    EXPECT_EQ("a=1;b=2;", Dump(closed));
    // Starts from the entries of closed; b exists already and gets 9 in its old place, while c is
    // appended.
    XPathVariables based(closed, T(u"b"), T(u"9"), T(u"c"), T(u"3"));
    EXPECT_EQ("a=1;b=9;c=3;", Dump(based));
    XPathVariables none(nullptr, T(u"x"));
    EXPECT_EQ(0, none.Count);
}

TEST(XPathVariables, SumKeepsOrderAndOverrides)
{
    XPathVariables left(T(u"a"), T(u"1"), T(u"b"), T(u"2"));
    XPathVariables right(T(u"b"), T(u"3"), T(u"c"), T(u"4"));
    // For a shared name the right side gives the value and the left side the position, so b
    // becomes 3 but stays second.
    EXPECT_EQ("a=1;b=3;c=4;", Dump(left + right));
    EXPECT_EQ("a=1;b=2;", Dump(left));
}

TEST(XPathVariables, LookupsAndWritableAccess)
{
    XPathVariables table(T(u"x"), T(u"1"));
    // The const reference selects the lookup that only reads: a missing name gives an empty string
    // and the count stays 1.
    const XPathVariables& view = table;
    EXPECT_TRUE(StringBuffer(view[T(u"x")]) == T(u"1"));
    EXPECT_TRUE(StringBuffer(view[T(u"missing")]) == T(u""));
    EXPECT_EQ(1, table.Count);

    EXPECT_EQ(0, table[T(u"y")].length()); // reading through the writable form adds
    EXPECT_EQ(2, table.Count);
    table[T(u"y")] = StringBuffer("2");
    table.SetValue(T(u"x"), T(u"10"));
    // A null name is stored as the empty name, which is why Contains(nullptr) holds afterwards.
    table.SetValue(nullptr, T(u"empty name"));
    EXPECT_EQ("x=10;y=2;=empty name;", Dump(table));

    EXPECT_TRUE(table.Contains(T(u"y")));
    EXPECT_TRUE(table.Contains(nullptr));
    EXPECT_FALSE(table.Contains(T(u"Y")));
    EXPECT_TRUE(table.GetValue(T(u"q"), T(u"dflt")) == T(u"dflt"));
    EXPECT_TRUE(table.GetValue(T(u"q"), nullptr) == T(u""));
    EXPECT_TRUE(table.GetValue(T(u"y"), T(u"dflt")) == T(u"2"));
    EXPECT_TRUE(table.GetKey(T(u"2")) == T(u"y"));
    // No entry has an empty value, so this is a miss. A miss and a hit on the entry with the empty
    // name both return an empty string and cannot be told apart.
    EXPECT_TRUE(table.GetKey(T(u"")) == T(u""));
    EXPECT_TRUE(table.GetKey(T(u"none")) == T(u""));

    EXPECT_EQ(0, table(-1).Name.length());
    EXPECT_EQ(0, table(table.Count).Value.length());

    XPathVariables copy;
    copy = table;
    table.Clear();
    EXPECT_EQ(0, table.Count);
    EXPECT_EQ(3, copy.Count);
    EXPECT_EQ(0, XPathVariables::Empty.Count);
}

// The document owns its nodes and the tests keep plain pointers to them, which are valid until the
// release in TearDown. The platform is initialized once, before the first document is made, and
// terminated after the last one is released.
class DomLists : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { xercesc::XMLPlatformUtils::Terminate(); }
    void SetUp() override
    {
        xercesc::DOMImplementation* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
        doc_ = impl->createDocument(nullptr, u"root", nullptr);
        root_ = doc_->getDocumentElement();
    }
    void TearDown() override { doc_->release(); }
    // createElement leaves the element outside the tree; appendChild makes it the last child, so
    // the order of calls is document order.
    xercesc::DOMElement* Child(const char16_t* name)
    {
        xercesc::DOMElement* e = doc_->createElement(name);
        root_->appendChild(e);
        return e;
    }

    xercesc::DOMDocument* doc_ = nullptr;
    xercesc::DOMElement* root_ = nullptr;
};

TEST_F(DomLists, NodeListFilterKeepsKindInOrder)
{
    xercesc::DOMElement* a = Child(u"a");
    root_->appendChild(doc_->createTextNode(u"text"));
    root_->appendChild(doc_->createCDATASection(u"cdata"));
    xercesc::DOMElement* b = Child(u"b");
    root_->appendChild(doc_->createComment(u"comment"));

    XmlNodeList nodes;
    for (xercesc::DOMNode* n = root_->getFirstChild(); n; n = n->getNextSibling()) {
        const int before = nodes.Count;
        EXPECT_EQ(before, nodes.Add(n));
    }
    // Copied before filtering, because FilterToType removes entries from the list itself.
    XmlNodeList copy(nodes);
    nodes.FilterToType(XmlNodeType::Element);
    ASSERT_EQ(2, nodes.Count);
    EXPECT_EQ(a, nodes[0]);
    EXPECT_EQ(b, nodes[1]);
    EXPECT_EQ(nullptr, nodes[2]);
    EXPECT_EQ(nullptr, nodes[-1]);

    EXPECT_EQ(5, copy.Count);
    // A CDATA section counts as a type of its own, so only the plain text node remains of the two.
    copy.FilterToType(XmlNodeType::Text);
    EXPECT_EQ(1, copy.Count);
    copy.FilterToType(XmlNodeType::Attribute);
    EXPECT_EQ(0, copy.Count);
    // RemoveAt returns the number of entries left, here 1 of 2.
    EXPECT_EQ(1, nodes.RemoveAt(0));
    nodes.RemoveAll();
    EXPECT_EQ(0, nodes.Count);
}

TEST_F(DomLists, ElementListInsertAndCopy)
{
    xercesc::DOMElement* a = Child(u"a");
    xercesc::DOMElement* b = Child(u"b");
    xercesc::DOMElement* c = Child(u"c");
    XmlElementList list;
    list.Add(a);
    // Positions are clamped: -5 gives b, a, and a position past the end gives b, a, c. The insert
    // at 1 then makes b, c, a, c, so the same element may be listed twice.
    list.InsertAt(-5, b);
    list.InsertAt(list.Count + 3, c);
    list.InsertAt(1, c);
    ASSERT_EQ(4, list.Count);
    const XmlElementList& view = list;
    EXPECT_EQ(b, view[0]);
    EXPECT_EQ(c, view[1]);
    EXPECT_EQ(a, view[2]);
    EXPECT_EQ(c, view[3]);
    list[3] = b;
    XmlElementList other;
    other.Add(a);
    // CopyTo replaces what other held; appending would give 5 entries.
    list.CopyTo(other);
    EXPECT_EQ(4, other.Count);
    EXPECT_EQ(b, other[3]);
    list.RemoveAt(0);
    EXPECT_EQ(3, list.Count);
    EXPECT_EQ(4, other.Count);
}

TEST_F(DomLists, AttributeList)
{
    root_->setAttribute(u"x", u"1");
    root_->setAttribute(u"y", u"2");
    XmlAttributeList list;
    EXPECT_EQ(0, list.Add(root_->getAttributeNode(u"x")));
    EXPECT_EQ(1, list.Add(root_->getAttributeNode(u"y")));
    XmlAttributeList copy(list);
    EXPECT_EQ(1, list.RemoveAt(0));
    EXPECT_EQ(root_->getAttributeNode(u"y"), list[0]);
    EXPECT_EQ(2, copy.Count);
    copy.RemoveAll();
    EXPECT_EQ(0, copy.Count);
}

TEST(StringList, IndexingAndRemoval)
{
    StringList list;
    EXPECT_EQ(0, list.Add(T(u"one")));
    EXPECT_EQ(1, list.Add(StringBuffer("two")));
    // A null is stored as an entry and not skipped, so it takes index 2.
    EXPECT_EQ(2, list.Add(nullptr));
    const StringList& view = list;
    EXPECT_TRUE(StringBuffer(view[1]) == T(u"two"));
    EXPECT_TRUE(StringBuffer(view[7]) == T(u""));
    EXPECT_EQ(0, list[-1].length());
    list[0] = StringBuffer("uno");
    list.RemoveAt(2);
    StringList copy(list);
    list.RemoveAll();
    EXPECT_EQ((std::vector<std::string>{"uno", "two"}), Items(copy));
}

TEST(StringList, SortFlags)
{
    const char16_t* input[] = {u"b", u"10", u"A", u"", u"a", u"9", u"B", u"x1", u"1e1"};
    // Flag 1 reverses, 2 compares by code units, and 4 puts numbers first, after which 2 makes no
    // difference. As text "10" comes before "9"; as numbers 9 comes first, and "10" and "1e1" tie
    // at 10, so their code units decide. With flag 1 alone, b still precedes B, because equal
    // entries keep their input order in a reversed sort too.
    struct Case {
        int flags;
        std::vector<std::string> expected;
    } cases[] = {
        // Case-insensitive and stable: "b" before "B", "A" before "a".
        {0, {"", "10", "1e1", "9", "A", "a", "b", "B", "x1"}},
        {1, {"x1", "b", "B", "A", "a", "9", "1e1", "10", ""}},
        {2, {"", "10", "1e1", "9", "A", "B", "a", "b", "x1"}},
        {3, {"x1", "b", "a", "B", "A", "9", "1e1", "10", ""}},
        // Numbers first by value (ties by code units), then the rest by code units.
        {4, {"9", "10", "1e1", "", "A", "B", "a", "b", "x1"}},
        {6, {"9", "10", "1e1", "", "A", "B", "a", "b", "x1"}},
        {5, {"x1", "b", "a", "B", "A", "", "1e1", "10", "9"}},
        {8, {"", "10", "1e1", "9", "A", "a", "b", "B", "x1"}},
    };
    for (const Case& c : cases) {
        // Sort works in place and ties depend on the input order, so each case needs a freshly
        // filled list.
        StringList list;
        for (const char16_t* text : input)
            list.Add(T(text));
        list.Sort(c.flags);
        EXPECT_EQ(c.expected, Items(list)) << "flags " << c.flags;
    }
}

} // namespace
