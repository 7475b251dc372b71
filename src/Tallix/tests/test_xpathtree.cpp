// Queries through the tree form of our own must answer exactly as Xalan's
// own wrapper of the same document does: the same nodes in the same order,
// from any context, and after any kind of edit.
#include "xmlschema.h"
#include "xpath.h"
#include "xpathdocumentview.h"
#include "xpathtree.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <xalanc/XalanDOM/XalanNamedNodeMap.hpp>
#include <xalanc/XalanDOM/XalanNodeList.hpp>
#include <xalanc/XPath/NodeRefList.hpp>
#include <xalanc/XPath/XPathEvaluator.hpp>
#include <xalanc/XercesParserLiaison/XercesDOMSupport.hpp>
#include <xalanc/XercesParserLiaison/XercesDocumentWrapper.hpp>
#include <xalanc/XercesParserLiaison/XercesParserLiaison.hpp>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

const char16_t kDocument[] =
    u"<?top first?><!-- before -->"
    u"<book xmlns='urn:default' xmlns:p='urn:p' xml:lang='en' id='b'>\n"
    u"  <title p:kind='main' lang='x'>Fractions &amp; ratios</title>\n"
    u"  <p:chapter n='1' xml:lang='fr'><para>One <em>two</em> three</para><![CDATA[cd <data>]]>"
    u"<?note inside?><!-- c1 --></p:chapter>\n"
    u"  <p:chapter n='2'><para n='3'/><para>  </para><p:x xmlns:q='urn:q' q:y='1' p:y='2'/></p:chapter>\n"
    u"  <plain xmlns=''><in a='1' b='2' c='3'>text</in></plain>\n"
    u"</book><!-- after --><?end last?>";

// Some entries earn their place through the edits made later: id('t') has nothing to find until
// the "id given" edit marks the title, and //@a loses its match when that attribute is renamed.
const char16_t* const kExpressions[] = {
    u"/",
    u"/node()",
    u"//node()",
    u"//@*",
    u"//*",
    u"//text()",
    u"//comment()",
    u"//processing-instruction()",
    u"//processing-instruction('note')",
    u"//*[@n]/@n/..",
    u"//@n/ancestor::*",
    u"//@*/node()",
    u"//@*//node()",
    u"//@*/parent::node()",
    u"//*[local-name() = 'chapter']",
    u"//p:chapter/para",
    u"//*[namespace-uri() = 'urn:p']",
    u"//*[name() = 'p:x']/@*",
    u"//@p:*",
    u"//*[lang('en')]",
    u"//*[lang('fr')]//node()",
    u"//*[. = 'One two three']",
    u"//text()[normalize-space()]",
    u"//text()[contains(., 'cd')]",
    u"//*[count(@*) = 3]",
    u"//*[starts-with(name(), 'p:')]",
    u"(//*)[3]/preceding-sibling::node()",
    u"(//*)[5]/following::node()",
    u"(//*)[last()]/preceding::node()",
    u"//*[position() mod 2 = 0]",
    u"//em/ancestor-or-self::node()",
    u"//comment()/..",
    u"//plain//* | //title | //@a",
    u"//*[@*][2]",
    u"descendant-or-self::node()[self::text() or self::comment()]",
    u"id('b') | id('t')",
    u"//in/@*[. > 1]",
    u"//namespace::*",
};

// The element whose scope answers for a context's prefixes, as for ours.
const xercesc::DOMNode* ScopeOf(xercesc::DOMDocument* document, const xercesc::DOMNode* context)
{
    // A document has no namespace declarations of its own, so the root element's stand in for it.
    if (context == document)
        return document->getDocumentElement();
    // The DOM gives an attribute no parent, so the climb below would end in null at once; its
    // owner element is asked for instead.
    if (context->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE)
        return static_cast<const xercesc::DOMAttr*>(context)->getOwnerElement();
    // Text climbs to the element around it. A node outside the root element, such as the leading
    // <?top first?>, passes the document and ends in null, which Reference hands on as having no
    // prefix scope.
    while (context && context->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        context = context->getParentNode();
    return context;
}

// The nodes Xalan's own wrapper finds, as DOM nodes.
std::vector<const xercesc::DOMNode*> Reference(xercesc::DOMDocument* document, const xercesc::DOMNode* context,
                                               const char16_t* expression)
{
    // Liaison and wrapper are made afresh for each query, so the reference reads the DOM as it
    // stands after an edit and can't hold a stale answer. They die on return, which is why DOM
    // nodes are collected and not wrapper nodes.
    xalanc::XercesParserLiaison liaison;
    xalanc::XercesDOMSupport support(liaison);
    // The last two flags build the whole wrapper at once, together with the maps that mapNode
    // needs to get from a DOM node to its wrapper node.
    xalanc::XercesDocumentWrapper* wrapper =
        liaison.mapDocumentToWrapper(liaison.createDocument(document, false, true, true));
    // The wrapper itself stands for the document, so a document context is taken directly and not
    // looked up; the loop below treats a found document the same way in reverse.
    xalanc::XalanNode* start = context == document ? wrapper : wrapper->mapNode(context);
    std::vector<const xercesc::DOMNode*> found;
    xalanc::XPathEvaluator evaluator;
    xalanc::NodeRefList list;
    try {
        const xercesc::DOMNode* scope = ScopeOf(document, context);
        const xalanc::XalanElement* prefixes =
            scope ? static_cast<const xalanc::XalanElement*>(wrapper->mapNode(scope)) : nullptr;
        evaluator.selectNodeList(list, support, start, AsUChar(T(expression)), prefixes);
        for (xalanc::NodeRefList::size_type i = 0; i < list.getLength(); ++i) {
            xalanc::XalanNode* item = list.item(i);
            found.push_back(item == wrapper ? document : wrapper->mapNode(item));
        }
    } catch (...) {
        // A failed query becomes a list of one null, and whatever was found before the failure is
        // dropped. Ours uses the same mark, so a failure on both sides compares equal, while a
        // failure against an empty answer does not.
        found.assign(1, nullptr);
    }
    return found;
}

// Returns the DOM nodes in the order the expression gives them, so the test compares identity and
// order, not names or text.
std::vector<const xercesc::DOMNode*> Ours(xercesc::DOMNode* context, const char16_t* expression)
{
    XPathExpression result(context, T(expression), XPathVariables::Empty, XPathVariables::Empty);
    std::vector<const xercesc::DOMNode*> found;
    for (int i = 0; i < result.Count; ++i)
        found.push_back(result[i]);
    if (!result.Succeeded)
        found.assign(1, nullptr);
    return found;
}

class XPathTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc_ = XmlSchema::NewDoc(T(kDocument));
        ASSERT_TRUE(doc_);
        document_ = XmlSchema::DocumentNode(doc_);
        root_ = document_->getDocumentElement();
        // The text has no document type that could declare an ID attribute, so the DOM must be
        // told that this one is an ID; otherwise id('b') would have nothing to find.
        root_->setIdAttribute(u"id", true);
        xercesc::DOMElement* title = root_->getFirstElementChild();
        xercesc::DOMElement* chapter = title->getNextElementSibling();
        // No white space stands between the chapter's start tag and its para, so the plain first
        // child is that element. Indenting the document text there would make it a text node.
        xercesc::DOMNode* para = chapter->getFirstChild();
        // One context for each kind of start: document, root, nested elements, the text "One ",
        // the attribute n and the instruction before the root. The list is filled once, so the
        // edits in the tests using it must leave these nodes in the document.
        contexts_ = {document_, root_, chapter, para, para->getFirstChild(), chapter->getAttributeNode(u"n"),
                     document_->getFirstChild()};
    }

    // Every expression from each context answers as the reference does.
    void ExpectSameAnswers(const std::string& when)
    {
        for (xercesc::DOMNode* context : contexts_) {
            for (const char16_t* expression : kExpressions) {
                const std::vector<const xercesc::DOMNode*> expected = Reference(document_, context, expression);
                // The message names the edit, the expression and the context, since one call runs
                // through all pairs of the two lists.
                EXPECT_EQ(expected, Ours(context, expression))
                    << when << ": " << Utf8(StringBuffer(T(expression))) << " from "
                    << Utf8(StringBuffer(AsUnits(context->getNodeName())));
            }
        }
    }

    // Holds the parsed document for as long as the plain pointers below are in use.
    XmlDocumentPtr doc_;
    xercesc::DOMDocument* document_ = nullptr;
    xercesc::DOMElement* root_ = nullptr;
    std::vector<xercesc::DOMNode*> contexts_;
};

// Walks our tree beside the DOM: every node stands for its DOM node, in
// document order, with its children and attributes reachable both ways.
void ExpectSameShape(XPathTree& tree, xalanc::XalanNode* ours, const xercesc::DOMNode* dom,
                     xalanc::XalanNode::IndexType& last)
{
    // A failed ASSERT leaves this call alone; the callers further up go on with their next child,
    // so one fault may be reported more than once.
    ASSERT_EQ(dom, XPathTree::Unmap(ours));
    EXPECT_EQ(ours, tree.Map(dom));
    // last is shared by the whole recursion and holds the index of the node visited before.
    // Starting from 0, it demands an index of at least 1 for the document and a strict rise from
    // there, so two nodes with equal indexes fail as well.
    EXPECT_LT(last, ours->getIndex());
    last = ours->getIndex();
    // The attribute map is null for nodes other than elements. Attributes are checked before the
    // children because document order puts them between their element and its content.
    if (const xercesc::DOMNamedNodeMap* attributes = dom->getAttributes()) {
        const xalanc::XalanNamedNodeMap* mapped = ours->getAttributes();
        ASSERT_NE(nullptr, mapped);
        ASSERT_EQ(attributes->getLength(), mapped->getLength());
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            // Compared by position, so the tree must keep the attributes in the order of the DOM's
            // own map.
            EXPECT_EQ(attributes->item(i), XPathTree::Unmap(mapped->item(xalanc::XalanSize_t(i))));
            EXPECT_EQ(mapped->item(xalanc::XalanSize_t(i)), tree.Map(attributes->item(i)));
            EXPECT_LT(last, mapped->item(xalanc::XalanSize_t(i))->getIndex());
            last = mapped->item(xalanc::XalanSize_t(i))->getIndex();
        }
    }
    const xalanc::XalanNodeList* children = ours->getChildNodes();
    xalanc::XalanSize_t count = 0;
    xalanc::XalanNode* child = ours->getFirstChild();
    for (const xercesc::DOMNode* domChild = dom->getFirstChild(); domChild; domChild = domChild->getNextSibling()) {
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(child, children->item(count));
        EXPECT_EQ(ours, child->getParentNode());
        // The whole subtree is walked before the next sibling, so last has passed the deepest
        // descendant by the time that sibling is compared.
        ExpectSameShape(tree, child, domChild, last);
        xalanc::XalanNode* next = child->getNextSibling();
        // Checks the link back from the next sibling, or, at the end of the chain, that the parent
        // names this child as its last.
        if (next)
            EXPECT_EQ(child, next->getPreviousSibling());
        else
            EXPECT_EQ(child, ours->getLastChild());
        child = next;
        ++count;
    }
    // The loop follows the DOM's children, so a surplus child in our tree shows up only here. For
    // a leaf both sides start at null and the count stays 0.
    EXPECT_EQ(nullptr, child);
    EXPECT_EQ(count, children->getLength());
}

TEST_F(XPathTreeTest, StandsForEveryNodeInDocumentOrderAndMapsBothWays)
{
    // Each round changes the document for the next: the first removes the leading instruction, the
    // second the comment after it. A third round would find the root element as first child and
    // remove that.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<XPathTree> tree = XPathTree::Build(document_);
        ASSERT_TRUE(tree);
        xalanc::XalanNode::IndexType last = 0;
        ExpectSameShape(*tree, &tree->Document(), document_, last);
        // Built again in the nodes it had, after the tree grew and shrank.
        root_->appendChild(document_->createElement(u"more"))->appendChild(document_->createComment(u"c"));
        document_->removeChild(document_->getFirstChild());
        ASSERT_TRUE(tree->Rebuild(document_));
        // Indexes start again after a rebuild, so the old high mark would fail the first
        // comparison.
        last = 0;
        ExpectSameShape(*tree, &tree->Document(), document_, last);
    }
    EXPECT_EQ(nullptr, XPathTree::Unmap(nullptr));
    // An entity reference in the content makes Build give no tree at all.
    EXPECT_FALSE(XPathTree::Build(XmlSchema::DocumentNode(
        XmlSchema::NewDoc(T(u"<!DOCTYPE r [<!ENTITY e 'ent'>]><r>&e;</r>")))));
}

TEST_F(XPathTreeTest, AnswersAsXalansOwnWrapperDoes)
{
    ExpectSameAnswers("as read");
    // Each answer above came from one kept tree.
    const unsigned long builds = XPathDocumentView::Builds();
    // The nodes found don't matter here; the document is unchanged since the last query, so the
    // count of builds must stand still.
    Ours(root_, u"//node()");
    EXPECT_EQ(builds, XPathDocumentView::Builds());
}

// Some edits are not counted as changes of the tree (attributes removed or
// set without a value, names and text changed in place); the next query must
// see them all the same.
TEST_F(XPathTreeTest, AnswersAsXalansOwnWrapperDoesAfterEachKindOfEdit)
{
    // The edits below work through these two pointers and build on one another: title is renamed,
    // then given an id, then moved. Reordering the cases changes what each of them tests.
    xercesc::DOMElement* title = root_->getFirstElementChild();
    xercesc::DOMElement* in = XmlSchema::NodeAsElement(root_->getElementsByTagName(u"in")->item(0));
    struct Case
    {
        const char* edit;
        std::function<void()> apply;
    };
    // The edits add up, with no reset between them, so a failure in one case may carry over into
    // those after it.
    const Case cases[] = {
        {"attribute removed", [&] { in->removeAttribute(u"b"); }},
        {"attribute without a value set", [&] { in->setAttributeNode(document_->createAttribute(u"z")); }},
        {"attribute set", [&] { title->setAttribute(u"n", u"9"); }},
        {"attribute renamed", [&] { document_->renameNode(in->getAttributeNode(u"a"), nullptr, u"aa"); }},
        {"attribute node replaced", [&] { in->getAttributes()->setNamedItem(document_->createAttribute(u"c")); }},
        {"text changed in place", [&] { static_cast<xercesc::DOMText*>(title->getFirstChild())->setData(u"cd"); }},
        {"element renamed", [&] { document_->renameNode(title, nullptr, u"heading"); }},
        {"id given", [&] { title->setAttribute(u"id", u"t"); title->setIdAttribute(u"id", true); }},
        {"element moved", [&] { root_->appendChild(title); }},
        {"comment removed", [&] { document_->removeChild(document_->getLastChild()->getPreviousSibling()); }},
        {"subtree added", [&] {
             xercesc::DOMElement* added = document_->createElementNS(u"urn:p", u"p:chapter");
             added->appendChild(document_->createTextNode(u"One two three"));
             root_->insertBefore(added, root_->getFirstChild());
         }},
    };
    for (const Case& c : cases) {
        // A tree from before the edit must be in place. Without this query the first edit could be
        // met by a first build, and a stale tree would go unnoticed.
        Ours(root_, u"//node()");
        c.apply();
        ExpectSameAnswers(c.edit);
    }
}

} // namespace

namespace {

// A document type brings entity references into the tree, which only
// Xalan's own wrapper reads; such a document must answer as before.
TEST(XPathTreeFallback, ADocumentWithADocumentTypeAnswersAsXalansOwnWrapperDoes)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<!DOCTYPE r [<!ENTITY e 'ent'>]><r a='1'>x&e;y<b n='2'/></r>"));
    ASSERT_TRUE(doc);
    xercesc::DOMDocument* document = XmlSchema::DocumentNode(doc);
    for (const char16_t* expression : {u"//node()", u"//@*", u"//b", u"/r/node()[last()]", u"//text()"}) {
        const std::vector<const xercesc::DOMNode*> expected = Reference(document, document, expression);
        // Two empty lists would compare equal as well, so each expression has to find something
        // for the comparison to mean anything.
        EXPECT_FALSE(expected.empty()) << Utf8(StringBuffer(T(expression)));
        EXPECT_EQ(expected, Ours(document, expression)) << Utf8(StringBuffer(T(expression)));
    }
}

} // namespace
