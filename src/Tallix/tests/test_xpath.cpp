/*
 * Checks XPathExpression against small in-memory Xerces documents. Building an expression from a
 * context, an XPath text, a variable table and a prefix table runs the query, and the tests then
 * read its success flag, count, nodes and error texts. The fixture parses one quiz document per
 * test, so edits to it end with that test. Later tests turn to what outlives a single query: they
 * repeat texts, edit the tree between queries, use several threads and free documents, expecting
 * each answer to fit the tree and bindings of its own moment.
 */
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"
#include "xpathdocumentview.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>
#include <xercesc/dom/DOM.hpp>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

// Tells two kinds of absence apart: a node that is not an element gives "(none)", while an element
// without the attribute gives an empty string, because getAttribute returns one in that case.
std::string Attr(xercesc::DOMNode* node, const char16_t* name)
{
    xercesc::DOMElement* element = XmlSchema::NodeAsElement(node);
    return element ? Utf8(StringBuffer(AsUnits(element->getAttribute(name)))) : std::string("(none)");
}

class XPathTest : public ::testing::Test
{
protected:
    // GoogleTest calls this before each test on a new fixture object. A failed assertion here is
    // fatal, so the test body does not run with root_ still null.
    void SetUp() override
    {
        // The Tallix namespace is bound to "t" here, not to the "tallix" of the default table, so
        // a test can tell which source resolved a prefix. There is no white space between the
        // elements: the root has exactly four child nodes and no text, and several counts below
        // depend on that.
        const std::u16string text = u"<quiz xmlns:t='" + std::u16string(AsUChar(Namespaces::Uri::Tallix)) +
                                    u"' xmlns:own='urn:own'>"
                                    u"<t:submission t:studentid='s1' n='1'/>"
                                    u"<t:submission t:studentid='s2' n='2'/>"
                                    u"<t:submission t:studentid='s1' n='3'/>"
                                    u"<own:item n='4'/>"
                                    u"</quiz>";
        doc_ = XmlSchema::NewDoc(U16(text.c_str()));
        ASSERT_TRUE(doc_);
        root_ = XmlSchema::DocumentElement(doc_);
    }

    XmlDocumentPtr doc_;
    // Points into the tree of doc_ and owns nothing, so it is valid only as long as that document
    // lives.
    xercesc::DOMElement* root_ = nullptr;
};

// $ID becomes s1, which the first and third submissions carry, so the results are n=1 and n=3. An
// index outside 0 to Count - 1, here 2 and -1, gives null. Converting the expression to an element
// gives its first result.
TEST_F(XPathTest, SelectsWithVariablesAndTheDefaultPrefixTable)
{
    const XPathVariables variables(T(u"ID"), T(u"s1"));
    XPathExpression expression(root_, T(u"./tallix:submission[@tallix:studentid = $ID]"), variables,
                               Namespaces::Defaults);
    EXPECT_TRUE(expression.Succeeded);
    ASSERT_EQ(2, expression.Count);
    EXPECT_EQ("1", Attr(expression[0], u"n"));
    EXPECT_EQ("3", Attr(expression[1], u"n"));
    EXPECT_EQ("./tallix:submission[@tallix:studentid = $ID]", Utf8(expression.Expression));
    EXPECT_TRUE(expression.ErrorCode.isEmpty());
    EXPECT_EQ(nullptr, expression[2]);
    EXPECT_EQ(nullptr, expression[-1]);
    EXPECT_EQ(expression[0], static_cast<xercesc::DOMElement*>(expression));
}

// The cases vary the white space around "::" and ":" and put a further step after the wildcard,
// since XPath allows spaces between these tokens. The last two are near misses that must still
// run: a plain wildcard with a name test, and the same characters inside a string literal.
TEST_F(XPathTest, ThePrefixedWildcardOnTheNamespaceAxisSelectsNothing)
{
    // The engine itself would follow a null pointer on "prefix:*" there.
    const struct {
        const char16_t* expression;
        int count;
    } cases[] = {
        {u"//*/namespace::own:*", 0},
        {u"namespace :: t:*", 0},
        {u"//*/namespace::own: *", 0},
        {u"namespace::t:\t\t*/*", 0},
        {u"//*/namespace::*[name() = 'own']", 1},
        {u"//*[. = 'namespace::own:*'] | //own:item", 1},
    };
    for (const auto& c : cases) {
        // Only "own" is in the table; "t" has to come from the declarations in scope at root_.
        XPathExpression expression(root_, T(c.expression), XPathVariables::Empty,
                                   XPathVariables(T(u"own"), T(u"urn:own")));
        // Selecting nothing is a success with a count of 0, not an error.
        EXPECT_TRUE(expression.Succeeded) << Utf8(T(c.expression));
        EXPECT_EQ(c.count, expression.Count) << Utf8(T(c.expression));
        EXPECT_EQ(Utf8(T(c.expression)), Utf8(expression.Expression));
    }
}

TEST_F(XPathTest, MissingContextFailsWithTheFixedMessage)
{
    // The cast chooses the overload that takes character text. A null text gives a document that
    // exists but has no root element, which is different from the empty pointer used below.
    XmlDocumentPtr empty = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    XPathExpression fromNull(static_cast<xercesc::DOMNode*>(nullptr), T(u"*"), XPathVariables::Empty,
                             Namespaces::Defaults);
    XPathExpression fromEmptyPointer(XmlDocumentPtr(), T(u"*"), XPathVariables::Empty, Namespaces::Defaults);
    XPathExpression fromRootless(empty, T(u"*"), XPathVariables::Empty, Namespaces::Defaults);
    // The document node itself, and an element not yet placed in it.
    XPathExpression fromRootlessNode(XmlSchema::DocumentNode(empty), T(u"*"), XPathVariables::Empty,
                                     Namespaces::Defaults);
    // The document owns this element from its creation, but it has no parent. Ownership alone is
    // therefore not enough for a context.
    XPathExpression fromUnplaced(XmlSchema::DocumentNode(empty)->createElement(u"loose"), T(u"*"),
                                 XPathVariables::Empty, Namespaces::Defaults);
    // All five contexts end in the same state, and the expression text is kept even though nothing
    // was evaluated.
    for (const XPathExpression* e : {&fromNull, &fromEmptyPointer, &fromRootless, &fromRootlessNode, &fromUnplaced}) {
        EXPECT_FALSE(e->Succeeded);
        EXPECT_EQ(0, e->Count);
        EXPECT_EQ("##unknown error##", Utf8(e->ErrorCode));
        EXPECT_EQ("Context node provided is null or not owned by a document.", Utf8(e->ErrorMessage));
        EXPECT_EQ("*", Utf8(e->Expression));
    }
    // Looking an identifier up in a document without elements finds nothing.
    EXPECT_EQ(nullptr, XmlSchema::GetElementById(XmlSchema::DocumentNode(empty), T(u"x")));
    EXPECT_EQ(nullptr, XmlSchema::GetElementById(XmlSchema::NewDoc(ByteBuffer()), T(u"x")));
}

// Each text fails for a different reason, yet all must end alike: no success, no results, a code
// that names the exception type and a message that is not empty. The last one is valid XPath but
// yields a number, which cannot be given back as nodes.
TEST_F(XPathTest, ErrorsAreReportedAsXPathExceptions)
{
    const char16_t* bad[] = {
        u"./t:submission[",       // syntax
        u"./nobody:submission",   // undeclared prefix
        u"//*[@n = $undefined]",  // unbound variable
        u"for $x in * return $x", // XPath 2 only
        u"count(*)",              // not a node set
    };
    for (const char16_t* text : bad) {
        XPathExpression expression(root_, T(text), XPathVariables::Empty, Namespaces::Defaults);
        EXPECT_FALSE(expression.Succeeded) << Utf8(StringBuffer(T(text)));
        EXPECT_EQ(0, expression.Count);
        const std::string code = Utf8(expression.ErrorCode);
        EXPECT_NE(std::string::npos, code.find(" (DOMXPathException)")) << code;
        EXPECT_FALSE(expression.ErrorMessage.isEmpty());
        // With no first result, the conversion to an element gives null.
        EXPECT_EQ(nullptr, static_cast<xercesc::DOMElement*>(expression));
    }
}

// Numbers of any size become text as XPath gives it: a long literal, or a
// large value that string() writes, is no longer a crash.
TEST_F(XPathTest, NumbersOfAnySizeBecomeText)
{
    // The loop adds nine more factors, so the product is 2222222222 to the tenth power, about
    // 2.94e93, and its text has 94 digits.
    const std::u16string ten(u"2222222222");
    std::u16string product = ten;
    for (int i = 1; i < 10; ++i)
        product += u"*" + ten;
    // A literal of 96 digits, larger than the product, is read as a number and compared with each
    // @n.
    const std::u16string longLiteral(96, u'2');
    const struct {
        std::u16string expression;
        int count;
    } cases[] = {
        {u"./*[string(@n * 0.5) = '1.5']", 1},
        {u"./*[string(@n div 1) = '3']", 1},
        {u"./*[string(0 - @n) = '-2']", 1},
        {u"./*[string(@n div 0) = 'Infinity']", 4},
        {u"./*[string(0 div 0) = 'NaN']", 4},
        {u"./*[string(" + product + u") = '" +
             u"2936803315634656775295128404563625711025961383853488805890066127642837962698206317876827127808']",
         4},
        {u"./*[string(0 - " + product + u") = '-" +
             u"2936803315634656775295128404563625711025961383853488805890066127642837962698206317876827127808']",
         4},
        {u"./*[@n < " + longLiteral + u"]", 4},
    };
    for (const auto& c : cases) {
        XPathExpression expression(root_, T(c.expression.c_str()), XPathVariables::Empty, Namespaces::Defaults);
        EXPECT_TRUE(expression.Succeeded) << Utf8(expression.Expression) << " " << Utf8(expression.ErrorMessage);
        EXPECT_EQ(c.count, expression.Count) << Utf8(expression.Expression);
    }
}

// An XPath 1.0 string literal has no escape for its own quote, so a value holding both kinds
// cannot be written as one literal. The value "$other" must stay as it is, although a variable of
// that name exists with the value "plain".
TEST_F(XPathTest, VariableValuesMatchExactlyWhateverQuotesTheyHold)
{
    const char16_t* values[] = {
        u"", u"plain", u"it's", u"say \"hi\"", u"it's \"both\"", u"'\"", u"x' or '1'='1", u"$other",
    };
    for (const char16_t* value : values) {
        // Each round has its own target and removes it again, so one match means that this value
        // was compared exactly. The empty value has to match an attribute that is present but
        // empty.
        xercesc::DOMElement* target = XmlSchema::CreateElement(root_, T(u"target"), nullptr, true);
        target->setAttribute(u"v", value);
        const XPathVariables variables(T(u"v"), T(value), T(u"other"), T(u"plain"));
        XPathExpression expression(root_, T(u"//target[@v = $v]"), variables, Namespaces::Defaults);
        EXPECT_TRUE(expression.Succeeded) << Utf8(StringBuffer(T(value))) << " " << Utf8(expression.ErrorMessage);
        ASSERT_EQ(1, expression.Count) << Utf8(StringBuffer(T(value)));
        EXPECT_EQ(target, expression[0]);
        root_->removeChild(target);
    }
}

// The element holds id=1, identifier=2 and raw=$id. Replacing $id first would turn $identifier
// into the value 1 followed by "entifier", and replacing inside quotes would change the literal
// that raw is compared with.
TEST_F(XPathTest, WholeVariableNamesAreReplacedOnceOutsideLiterals)
{
    xercesc::DOMElement* a = XmlSchema::CreateElement(root_, T(u"pair"), nullptr, true);
    a->setAttribute(u"id", u"1");
    a->setAttribute(u"identifier", u"2");
    a->setAttribute(u"raw", u"$id");
    // A value that looks like another variable is not scanned again, and
    // $id does not eat the start of $identifier, whatever the table order.
    const XPathVariables orders[] = {
        XPathVariables(T(u"id"), T(u"1"), T(u"identifier"), T(u"2"), T(u"x"), T(u"$id")),
        XPathVariables(T(u"x"), T(u"$id"), T(u"identifier"), T(u"2"), T(u"id"), T(u"1")),
    };
    for (const XPathVariables& variables : orders) {
        XPathExpression expression(root_, T(u"//pair[@id = $id and @identifier = $identifier and @raw = '$id']"),
                                   variables, Namespaces::Defaults);
        EXPECT_TRUE(expression.Succeeded) << Utf8(expression.ErrorMessage);
        EXPECT_EQ(1, expression.Count);
        // $x has the value "$id" and must match raw as those three characters. A second pass over
        // the replaced text would look for 1 instead and find nothing.
        XPathExpression literal(root_, T(u"//pair[@raw = $x]"), variables, Namespaces::Defaults);
        EXPECT_EQ(1, literal.Count);
    }
}

TEST_F(XPathTest, PrefixesComeFromTheTableAndFromTheContextScope)
{
    // "tallix" is declared as "t" in the document: only the table knows it.
    XPathExpression fromTable(root_, T(u"tallix:submission"), XPathVariables::Empty, Namespaces::Defaults);
    EXPECT_EQ(3, fromTable.Count);
    // With an empty table both prefixes come from the root's declarations: one own:item and three
    // t:submission make 4.
    XPathExpression fromScope(root_, T(u"own:item | t:submission"), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_TRUE(fromScope.Succeeded) << Utf8(fromScope.ErrorMessage);
    EXPECT_EQ(4, fromScope.Count);
    // The table wins over the document's own binding of a prefix.
    const XPathVariables remap(T(u"own"), Namespaces::Uri::Tallix);
    XPathExpression remapped(root_, T(u"own:submission"), XPathVariables::Empty, remap);
    // Under the document's own binding of "own" the count would be 0, since no submission is in
    // urn:own.
    EXPECT_EQ(3, remapped.Count);
}

// Every check runs for two rounds, so that the second meets whatever the first left behind for the
// same text.
TEST_F(XPathTest, OneTextEvaluatedAgainFollowsEachEvaluationsBindingsAndDocument)
{
    // The same text under other bindings selects other nodes.
    const XPathVariables first(T(u"p"), Namespaces::Uri::Tallix);
    const XPathVariables second(T(u"p"), T(u"urn:own"));
    for (int round = 0; round < 2; ++round) {
        // With p bound to the Tallix namespace the three submissions match and no item does; with
        // urn:own it is the one item and no submission.
        EXPECT_EQ(3, XPathExpression(root_, T(u"p:submission | p:item"), XPathVariables::Empty, first).Count);
        EXPECT_EQ(1, XPathExpression(root_, T(u"p:submission | p:item"), XPathVariables::Empty, second).Count);
    }
    // An unprefixed text on documents with and without a default namespace.
    XmlDocumentPtr plain = XmlSchema::NewDoc(T(u"<r><a/><a/></r>"));
    XmlDocumentPtr spaced = XmlSchema::NewDoc(T(u"<r xmlns='urn:d'><a/><a/></r>"));
    ASSERT_TRUE(plain && spaced);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(2, XPathExpression(plain, T(u"//a"), XPathVariables::Empty, XPathVariables::Empty).Count);
        // In XPath 1.0 a name without a prefix means no namespace, so the default namespace of
        // this document keeps its elements from matching.
        EXPECT_EQ(0, XPathExpression(spaced, T(u"//a"), XPathVariables::Empty, XPathVariables::Empty).Count);
    }
    // A text that fails fails every time, and a good one after it still works.
    for (int round = 0; round < 2; ++round) {
        XPathExpression broken(root_, T(u"submission[["), XPathVariables::Empty, XPathVariables::Empty);
        EXPECT_FALSE(broken.Succeeded);
        EXPECT_EQ(4, XPathExpression(root_, T(u"*"), XPathVariables::Empty, XPathVariables::Empty).Count);
    }
}

// The threads only read the shared document. Each text contains i, and for the same i the three
// offsets give different values of n, so none of the 1800 texts is used twice.
TEST_F(XPathTest, ManyDifferentTextsAndSeveralThreadsGetTheirOwnAnswers)
{
    // More texts than are kept at once, on several threads at a time.
    auto work = [this](int offset, int* wrong) {
        for (int i = 0; i < 600; ++i) {
            // For offset 1 and i = 5, n is 1 + 6 % 4 = 3 and the text is "*[@n = 3] | *[@n = 3 + 5
            // * 0]". The second half adds zero, so both halves select the same element and the
            // union holds it once.
            const int n = 1 + (i + offset) % 4;
            const std::string ascii = "*[@n = " + std::to_string(n) + "] | *[@n = " + std::to_string(n) + " + " +
                                      std::to_string(i) + " * 0]";
            const std::u16string text(ascii.begin(), ascii.end());
            XPathExpression found(root_, U16(text.c_str()), XPathVariables::Empty, XPathVariables::Empty);
            // The count is tested first, so found[0] is read only when there is exactly one
            // result.
            if (found.Count != 1 || Attr(found[0], u"n") != std::to_string(n))
                ++*wrong;
        }
    };
    // Each thread counts in its own element, and the sum is read only after both joins, so no lock
    // is needed.
    int wrong[3] = {0, 0, 0};
    std::thread a(work, 0, &wrong[0]), b(work, 1, &wrong[1]);
    work(2, &wrong[2]);
    a.join();
    b.join();
    EXPECT_EQ(0, wrong[0] + wrong[1] + wrong[2]);
}

TEST_F(XPathTest, TheXmlPrefixIsBoundWithoutAnyDeclaration)
{
    XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<r><p xml:lang='fr'/><p xml:lang='de'/><p lang='en'/></r>"));
    ASSERT_TRUE(doc);
    XPathExpression langs(doc, T(u"//@xml:lang"), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_TRUE(langs.Succeeded) << Utf8(langs.ErrorMessage);
    // The third p has a plain lang attribute, which is in no namespace and is not counted.
    EXPECT_EQ(2, langs.Count);
    XPathExpression french(doc, T(u"//p[@xml:lang = 'fr']"), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_EQ(1, french.Count);
}

TEST_F(XPathTest, ResultsKeepDocumentOrderAndMapAllNodeKinds)
{
    XPathExpression mixed(doc_, T(u"//@n | //text() | //own:item"), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_TRUE(mixed.Succeeded);
    // Four n attributes, no text nodes and one own:item. In document order the first is the
    // attribute of the first submission, whatever the order of the union's parts.
    EXPECT_EQ(5, mixed.Count);
    for (int i = 0; i < mixed.Count; ++i)
        EXPECT_NE(nullptr, mixed[i]);
    EXPECT_NE(nullptr, XmlSchema::NodeAsAttribute(mixed[0]));

    xercesc::DOMText* text = XmlSchema::CreateText(root_, T(u"tail"));
    // The text is already a child of root_, and insertBefore moves it to the front instead of
    // copying it.
    root_->insertBefore(text, root_->getFirstChild());
    XPathExpression textFirst(root_, T(u"node()"), XPathVariables::Empty, XPathVariables::Empty);
    ASSERT_EQ(5, textFirst.Count);
    EXPECT_EQ(text, textFirst[0]);
    // Elements follow the text, but the conversion looks at the first result only and does not
    // search for a later element.
    EXPECT_EQ(nullptr, static_cast<xercesc::DOMElement*>(textFirst));

    XPathExpression fromDocument(XmlSchema::DocumentNode(doc_), T(u"/"), XPathVariables::Empty, XPathVariables::Empty);
    ASSERT_EQ(1, fromDocument.Count) << Utf8(fromDocument.ErrorCode) << Utf8(fromDocument.ErrorMessage);
    // The single result is the document node, which converts to the document's root element.
    EXPECT_EQ(root_, static_cast<xercesc::DOMElement*>(fromDocument));
}

TEST_F(XPathTest, EditsAreSeenByLaterExpressions)
{
    XPathExpression before(root_, T(u"*"), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_EQ(4, before.Count);
    xercesc::DOMElement* added = XmlSchema::CreateElement(root_, T(u"added"), nullptr, true);
    root_->removeChild(root_->getFirstChild());
    XPathExpression after(root_, T(u"*"), XPathVariables::Empty, XPathVariables::Empty);
    ASSERT_EQ(4, after.Count);
    // One element added and one removed leave the count at 4, so the count alone could not show
    // that the edits were seen. The new element in last place does.
    EXPECT_EQ(added, after[3]);

    // A node taken out of the tree has no place in it to evaluate from.
    root_->removeChild(added);
    XPathExpression detached(added, T(u"."), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_FALSE(detached.Succeeded);
    EXPECT_EQ("##unknown error##", Utf8(detached.ErrorCode));
}

TEST_F(XPathTest, CopiesShareTheResults)
{
    XPathExpression original(root_, T(u"*"), XPathVariables::Empty, XPathVariables::Empty);
    XPathExpression copy(original);
    // Starts out failed, so that the assignment must replace the success flag and the error texts
    // as well as the results.
    XPathExpression assigned(root_, T(u"bad["), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_FALSE(assigned.Succeeded);
    assigned = original;
    for (const XPathExpression* e : {&copy, &assigned}) {
        EXPECT_TRUE(e->Succeeded);
        EXPECT_EQ(original.Count, e->Count);
        EXPECT_EQ(original[3], (*e)[3]);
        EXPECT_EQ("*", Utf8(e->Expression));
        EXPECT_TRUE(e->ErrorCode.isEmpty());
    }
}

// The wrapped tree is kept between evaluations; each kind of edit made in
// between must still be seen, whether the document counts it as a change of
// its tree or the wrapper reads it live.
TEST_F(XPathTest, EveryKindOfEditIsSeenByTheNextEvaluation)
{
    xercesc::DOMDocument* document = XmlSchema::DocumentNode(doc_);
    xercesc::DOMElement* item = XmlSchema::NodeAsElement(root_->getLastChild());
    xercesc::DOMElement* extra = nullptr;
    xercesc::DOMText* text = nullptr;
    struct Case
    {
        const char* edit;
        std::function<void()> apply;
        const char16_t* expression;
        int count;
    };
    const Case cases[] = {
        {"element appended", [&] { extra = document->createElement(u"extra"); root_->appendChild(extra); },
         u"extra", 1},
        {"attribute added", [&] { item->setAttribute(u"k", u"v"); }, u"*[@k = 'v']", 1},
        {"attribute value replaced", [&] { item->setAttribute(u"k", u"w"); }, u"*[@k = 'w']", 1},
        {"attribute node value set", [&] { item->getAttributeNode(u"k")->setValue(u"x"); }, u"*[@k = 'x']", 1},
        {"attribute removed", [&] { item->removeAttribute(u"k"); }, u"*[@k]", 0},
        {"text appended", [&] { text = document->createTextNode(u"hello"); extra->appendChild(text); },
         u"extra[. = 'hello']", 1},
        {"text data replaced", [&] { text->setData(u"bye"); }, u"extra[. = 'bye']", 1},
        {"text data extended", [&] { text->appendData(u"!"); }, u"extra[. = 'bye!']", 1},
        {"element renamed", [&] { document->renameNode(extra, nullptr, u"renamed"); }, u"renamed | extra", 1},
        {"element moved to the end", [&] { root_->appendChild(root_->getFirstChild()); }, u"*[last()][@n = '1']",
         1},
        {"element removed", [&] { root_->removeChild(extra); }, u"renamed", 0},
        {"content replaced by text", [&] { item->setTextContent(u"t"); }, u"*[. = 't']", 1},
        {"subtree inserted first",
         [&] {
             xercesc::DOMElement* group = document->createElement(u"group");
             group->appendChild(document->createElement(u"inner"));
             root_->insertBefore(group, root_->getFirstChild());
         },
         u"*[1]/inner", 1},
    };
    for (const Case& c : cases) {
        // Evaluating first makes sure that the edit meets a kept wrapper.
        XPathExpression before(root_, U16(c.expression), XPathVariables::Empty, XPathVariables::Empty);
        c.apply();
        XPathExpression after(root_, U16(c.expression), XPathVariables::Empty, XPathVariables::Empty);
        EXPECT_TRUE(after.Succeeded) << c.edit << ": " << Utf8(after.ErrorMessage);
        EXPECT_EQ(c.count, after.Count) << c.edit;
    }
    // Document order follows the edits too.
    XPathExpression order(root_, T(u"*/@n"), XPathVariables::Empty, XPathVariables::Empty);
    ASSERT_EQ(4, order.Count);
    // The first submission was moved behind the others and the inserted group has no n, so the
    // values now read 2, 3, 4, 1.
    EXPECT_EQ("1", Utf8(StringBuffer(AsUnits(order[3]->getNodeValue()))));
}

// Contexts of each kind, document, element, attribute and text, must be mapped into the evaluated
// tree and their results mapped back to the same DOM nodes, which is why pointers are compared as
// well as counts.
TEST_F(XPathTest, ContextsAnywhereInTheTreeAreFound)
{
    xercesc::DOMElement* second = XmlSchema::NodeAsElement(root_->getFirstChild()->getNextSibling());
    xercesc::DOMNode* n = second->getAttributeNode(u"n");
    xercesc::DOMText* text = XmlSchema::CreateText(second, T(u"words"));
    struct Case
    {
        xercesc::DOMNode* context;
        const char16_t* expression;
        int count;
        xercesc::DOMNode* first;
    };
    const Case cases[] = {
        {XmlSchema::DocumentNode(doc_), u".", 1, XmlSchema::DocumentNode(doc_)},
        {root_, u"*[2]", 1, second},
        {second, u".", 1, second},
        {second, u"following-sibling::*", 2, second->getNextSibling()},
        {n, u"..", 1, second},
        {n, u".", 1, n},
        {text, u"..", 1, second},
        {text, u"self::text()", 1, text},
    };
    for (const Case& c : cases) {
        XPathExpression found(c.context, U16(c.expression), XPathVariables::Empty, XPathVariables::Empty);
        EXPECT_TRUE(found.Succeeded) << Utf8(StringBuffer(U16(c.expression))) << ": " << Utf8(found.ErrorMessage);
        ASSERT_EQ(c.count, found.Count) << Utf8(StringBuffer(U16(c.expression)));
        EXPECT_EQ(c.first, found[0]) << Utf8(StringBuffer(U16(c.expression)));
    }
}

// Compares readings of the build counter instead of fixed numbers, because earlier queries may
// have raised it. The first expression has to run before the reading, so that the tree is already
// wrapped when counting begins.
TEST_F(XPathTest, AnUnchangedDocumentIsNotWrappedAgain)
{
    XPathExpression first(root_, T(u"*"), XPathVariables::Empty, XPathVariables::Empty);
    const unsigned long builds = XPathDocumentView::Builds();
    for (const char16_t* expression : {u"*", u"//@n", u"/quiz/*[2]", u"."})
        EXPECT_TRUE(XPathExpression(root_, U16(expression), XPathVariables::Empty, XPathVariables::Empty).Succeeded);
    EXPECT_EQ(builds, XPathDocumentView::Builds());

    XmlSchema::CreateElement(root_, T(u"added"), nullptr, true);
    XPathExpression after(root_, T(u"added"), XPathVariables::Empty, XPathVariables::Empty);
    EXPECT_EQ(1, after.Count);
    // One edit costs exactly one new build, made by the next evaluation.
    EXPECT_EQ(builds + 1, XPathDocumentView::Builds());
}

// Documents come and go, often at the address of one just freed: each must
// be evaluated on its own tree.
TEST(XPathDocuments, EachNewDocumentIsEvaluatedOnItsOwnTree)
{
    // The values run from "a" to "t", one per document, so an answer taken from an earlier tree
    // would show the wrong letter.
    for (int i = 0; i < 20; ++i) {
        const std::u16string text = u"<r><a n='" + std::u16string(1, char16_t(u'a' + i)) + u"'/></r>";
        XmlDocumentPtr doc = XmlSchema::NewDoc(U16(text.c_str()));
        ASSERT_TRUE(doc);
        // Given a document pointer, the path starts at the root element: "a" is a child of r and
        // would not be found from the document node.
        XPathExpression found(doc, T(u"a/@n"), XPathVariables::Empty, XPathVariables::Empty);
        ASSERT_EQ(1, found.Count);
        EXPECT_EQ(std::string(1, char('a' + i)), Utf8(StringBuffer(AsUnits(found[0]->getNodeValue()))));
    }
}

} // namespace

// There is nothing to compare at the end: the test passes if the thread finishes without a crash.
// In each round the expression is destroyed before its document, as locals go in reverse order.
TEST(XPathThreadEnd, AThreadThatRanAQueryOnADocumentSinceFreedEndsCleanly)
{
    // What a thread keeps for its queries must not reach the documents it
    // ran them on once they are gone: it is cleaned up when the thread ends.
    std::thread worker([] {
        for (int round = 0; round < 50; ++round) {
            XmlDocumentPtr doc = XmlSchema::NewDoc(T(u"<r><a/><a/></r>"));
            XPathExpression found(doc, T(u"//a"), XPathVariables::Empty, XPathVariables::Empty);
            EXPECT_EQ(2, found.Count);
        }
        // Reuse what the documents freed.
        std::vector<std::unique_ptr<char[]>> filler;
        // Blocks of 64 to 575 bytes, filled with zeros, make it likely that freed memory is
        // overwritten, so that a leftover pointer would not find the old contents intact.
        for (int i = 0; i < 2000; ++i) {
            filler.emplace_back(new char[64 + i % 512]);
            std::fill_n(filler.back().get(), 64 + i % 512, 0);
        }
    });
    // join returns only after the thread's own thread-local objects are destroyed, so that cleanup
    // falls within this test.
    worker.join();
}
