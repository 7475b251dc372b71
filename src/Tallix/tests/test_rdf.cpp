/*
 * Checks how texts become RDF nodes and triples, and how those become librdf objects. A node or
 * triple built from text holds only its fields at first; its librdf pointer is null until MakeNode
 * or MakeStatement succeeds, and calling either again keeps the same pointer. The tests compare
 * the fields as UTF-8, then wrap the librdf object in a second node or triple to see what survived
 * the trip. Prefix lookup and work on several threads at once are covered as well.
 */
#include "globals.h"
#include "namespaces.h"
#include "rdf.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::T;
using TallixTest::Utf8;

typedef RDF::Node Node;
typedef RDF::Node::Types Types;
typedef boost::shared_ptr<Node> NodePtr;

// Members are built in the order they are declared and destroyed in reverse, so guard_ exists
// before tallix_ is filled and outlives it.
class RdfTest : public ::testing::Test
{
protected:
    Globals guard_;
    const std::string tallix_ = Utf8(StringBuffer(Namespaces::Uri::Tallix));
};

TEST_F(RdfTest, UriTextsExpandOnlyKnownPrefixedNames)
{
    // Expansion needs three things: the kind Uri, a known prefix and some text after the colon.
    // "tallix:answer" becomes tallix_ + "answer", while "tallix:" and "unknown:x" stay whole, and
    // the same "tallix:answer" is left alone as a literal or a blank node.
    struct Case {
        const char16_t* text;
        Types::Enumeration kind;
        std::string value;
    } cases[] = {
        {u"tallix:answer", Types::Uri, tallix_ + "answer"},
        {u"rdf:type", Types::Uri, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"},
        {u"unknown:x", Types::Uri, "unknown:x"},
        {u"tallix:", Types::Uri, "tallix:"},
        {u"http://example.org/a", Types::Uri, "http://example.org/a"},
        {u"answer", Types::Uri, "answer"},
        {u"tallix:answer", Types::Literal, "tallix:answer"},
        {u"tallix:answer", Types::Blank, "tallix:answer"},
    };
    for (const Case& c : cases) {
        Node node(T(c.text), c.kind);
        EXPECT_EQ(c.value, Utf8(node.Value));
        EXPECT_EQ(c.kind, node.Type);
        EXPECT_TRUE(node.Language.isEmpty());
        EXPECT_TRUE(node.Datatype.isEmpty());
    }
    // A default node is an empty literal, and with no MakeNode call its librdf pointer is null.
    Node empty;
    EXPECT_EQ(Types::Literal, empty.Type);
    EXPECT_TRUE(empty.Value.isEmpty());
    EXPECT_EQ(nullptr, static_cast<librdf_node*>(empty));
}

TEST_F(RdfTest, LiteralQualifiers)
{
    // One qualifier argument fills either Language or Datatype, never both. "xsd:integer" and full
    // URIs go to Datatype exactly as written, without expansion. A colon alone does not decide it:
    // "XSD:int" differs from the known prefix in case and ends up as a language.
    struct Case {
        const char16_t* value;
        const char16_t* qualifier;
        const char* language;
        const char* datatype;
    } cases[] = {
        {u"5", u"xsd:integer", "", "xsd:integer"},
        {u"5", u"http://www.w3.org/2001/XMLSchema#int", "", "http://www.w3.org/2001/XMLSchema#int"},
        {u"x", u"urn:type", "", "urn:type"},
        {u"bonjour", u"fr", "fr", ""},
        {u"plain", u"", "", ""},
        {u"plain", nullptr, "", ""},
        {u"odd", u"XSD:int", "XSD:int", ""},
    };
    for (const Case& c : cases) {
        Node node(T(c.value), T(c.qualifier));
        EXPECT_EQ(Types::Literal, node.Type);
        EXPECT_EQ(c.language, Utf8(node.Language)) << c.qualifier;
        EXPECT_EQ(c.datatype, Utf8(node.Datatype)) << c.qualifier;
    }
}

TEST_F(RdfTest, FormattedString)
{
    Node uri(T(u"urn:u"), Types::Uri);
    Node blank(T(u"b1"), Types::Blank);
    Node variable(T(u"x"), Types::Variable);
    Node typed(T(u"5"), T(u"http://d"));
    Node language(T(u"chat"), T(u"fr"));
    // The braces must come out untouched, which would fail if the value were itself used as a
    // format pattern.
    Node plain(T(u"it's {0}"), T(u""));
    EXPECT_EQ("<urn:u>", Utf8(uri.FormattedString()));
    EXPECT_EQ("_:b1", Utf8(blank.FormattedString()));
    EXPECT_EQ("?x", Utf8(variable.FormattedString()));
    EXPECT_EQ("\"5\"^^<http://d>", Utf8(typed.FormattedString()));
    EXPECT_EQ("\"chat\"@fr", Utf8(language.FormattedString()));
    EXPECT_EQ("\"it's {0}\"", Utf8(plain.FormattedString()));
}

TEST_F(RdfTest, MakeNodeRoundTripsThroughLibrary)
{
    struct Case {
        NodePtr node;
        Types::Enumeration kind;
        std::string value, language, datatype;
    } cases[] = {
        {NodePtr(new Node(T(u"tallix:answer"), Types::Uri)), Types::Uri, tallix_ + "answer", "", ""},
        {NodePtr(new Node(T(u"b7"), Types::Blank)), Types::Blank, "b7", "", ""},
        {NodePtr(new Node(T(u"bonjour"), T(u"fr"))), Types::Literal, "bonjour", "fr", ""},
        {NodePtr(new Node(T(u"5"), T(u"http://www.w3.org/2001/XMLSchema#integer"))), Types::Literal, "5", "",
         "http://www.w3.org/2001/XMLSchema#integer"},
        {NodePtr(new Node(T(u"\u00e9t\u00e9"), Types::Literal)), Types::Literal, "\xc3\xa9t\xc3\xa9", "", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.node->MakeNode()) << c.value;
        librdf_node* made = *c.node;
        ASSERT_NE(nullptr, made);
        // A second call must not replace the node, or a pointer taken earlier, such as made, would
        // no longer be the one the object holds.
        EXPECT_TRUE(c.node->MakeNode()); // at once, same node
        EXPECT_EQ(made, static_cast<librdf_node*>(*c.node));
        // Reads the fields back out of the librdf node, so the comparison shows what the library
        // stored and not what the first node remembered.
        Node back(made, false);
        EXPECT_EQ(c.kind, back.Type);
        EXPECT_EQ(c.value, Utf8(back.Value));
        EXPECT_EQ(c.language, Utf8(back.Language));
        EXPECT_EQ(c.datatype, Utf8(back.Datatype));
    }
}

TEST_F(RdfTest, UntypedLiteralIsPlainAndVariablesMakeNothing)
{
    // An empty qualifier must reach librdf as no datatype and no language at all, not as empty
    // ones.
    Node plain(T(u"5"), T(u""));
    EXPECT_TRUE(plain.MakeNode());
    EXPECT_EQ(nullptr, librdf_node_get_literal_value_datatype_uri(plain));
    EXPECT_EQ(nullptr, librdf_node_get_literal_value_language(plain));

    // A variable has no librdf counterpart, so MakeNode reports false and the pointer stays null.
    Node variable(T(u"x"), Types::Variable);
    EXPECT_FALSE(variable.MakeNode());
    EXPECT_EQ(nullptr, static_cast<librdf_node*>(variable));

    Node(nullptr, true); // a null library node is a plain empty literal
}

TEST_F(RdfTest, TriplesFromTexts)
{
    RDF::Triple triple(T(u"urn:s"), T(u"tallix:answer"), T(u"42"), Types::Literal, T(u"xsd:integer"));
    EXPECT_EQ(Types::Uri, triple.SubjectNode->Type);
    EXPECT_EQ(tallix_ + "answer", Utf8(triple.PredicateNode->Value));
    EXPECT_EQ("xsd:integer", Utf8(triple.ObjectNode->Datatype));
    // Building from texts makes no statement yet; the cast gives null until MakeStatement has run.
    EXPECT_EQ(nullptr, static_cast<librdf_statement*>(triple));
    ASSERT_TRUE(triple.MakeStatement());
    librdf_statement* statement = triple;
    ASSERT_NE(nullptr, statement);
    EXPECT_TRUE(triple.MakeStatement());
    EXPECT_EQ(statement, static_cast<librdf_statement*>(triple));

    RDF::Triple back(statement, false);
    EXPECT_EQ("urn:s", Utf8(back.SubjectNode->Value));
    EXPECT_EQ(tallix_ + "answer", Utf8(back.PredicateNode->Value));
    EXPECT_EQ("42", Utf8(back.ObjectNode->Value));

    // The last argument qualifies literals only. With a Uri object the prefix is expanded and
    // "ignored" reaches no field checked here.
    RDF::Triple uriObject(T(u"urn:s"), T(u"dc:title"), T(u"tallix:x"), Types::Uri, T(u"ignored"));
    EXPECT_EQ(tallix_ + "x", Utf8(uriObject.ObjectNode->Value));
    EXPECT_TRUE(uriObject.ObjectNode->Language.isEmpty());

    RDF::Triple blankSubject(T(u"b1"), Types::Blank, T(u"dc:title"), T(u"t"), Types::Literal, nullptr);
    EXPECT_EQ(Types::Blank, blankSubject.SubjectNode->Type);
    ASSERT_TRUE(blankSubject.MakeStatement());
    EXPECT_TRUE(librdf_node_is_blank(librdf_statement_get_subject(blankSubject)));
}

TEST_F(RdfTest, WildcardsAndVariables)
{
    NodePtr subject(new Node(T(u"urn:s"), Types::Uri));
    // An empty pointer is a wildcard: the statement is still made, with a null predicate in
    // librdf.
    NodePtr none;
    NodePtr object(new Node(T(u"o"), Types::Literal));
    RDF::Triple wildcard(subject, none, object);
    EXPECT_EQ(subject, wildcard.SubjectNode);
    ASSERT_TRUE(wildcard.MakeStatement());
    EXPECT_EQ(nullptr, librdf_statement_get_predicate(wildcard));
    EXPECT_NE(nullptr, librdf_statement_get_subject(wildcard));

    // Unlike an empty pointer, a variable node is no wildcard; it makes the whole statement fail
    // and leaves the cast null.
    NodePtr variable(new Node(T(u"x"), Types::Variable));
    RDF::Triple withVariable(subject, none, variable);
    EXPECT_FALSE(withVariable.MakeStatement());
    EXPECT_EQ(nullptr, static_cast<librdf_statement*>(withVariable));

    RDF::Triple empty(static_cast<librdf_statement*>(nullptr), true);
    EXPECT_FALSE(empty.SubjectNode);
}

TEST_F(RdfTest, PredicateExpandsAgainstGivenTable)
{
    EXPECT_EQ(tallix_ + "answer", Utf8(StringBuffer(RDF::Predicate(T(u"tallix:answer"), Namespaces::Defaults))));
    // The arguments are pairs of prefix and namespace. The empty prefix serves names without a
    // colon, so "x" becomes "urn:default#x".
    const XPathVariables table(T(u""), T(u"urn:default#"), T(u"q"), T(u"urn:q#"));
    EXPECT_EQ("urn:default#x", Utf8(StringBuffer(RDF::Predicate(T(u"x"), table))));
    EXPECT_EQ("urn:q#y", Utf8(StringBuffer(RDF::Predicate(T(u"q:y"), table))));
    // An unknown prefix is dropped here and only "y" remains, whereas a Uri node keeps such a text
    // whole.
    EXPECT_EQ("y", Utf8(StringBuffer(RDF::Predicate(T(u"nope:y"), table))));
}

TEST_F(RdfTest, NodesMadeOnManyThreads)
{
    std::vector<std::thread> threads;
    // Shared by all eight threads, so it is raised atomically and read only after every join. 8
    // threads make 200 statements each, 1600 in all.
    int failures = 0;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&failures] {
            for (int i = 0; i < 200; ++i) {
                RDF::Triple triple(T(u"urn:s"), T(u"tallix:answer"), T(u"v"), Types::Literal, T(u"en"));
                if (!triple.MakeStatement())
                    __atomic_add_fetch(&failures, 1, __ATOMIC_SEQ_CST);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures);
}

} // namespace
