/*
 * Exercises RDF graphs from loading to writing: RDF/XML comes in as bytes, files or XML documents,
 * is queried, changed and copied, and goes out as RDF/XML or N-Triples. Most checks turn a graph
 * into a multiset of statement texts, so order and blank node identifiers do not matter. The
 * fixture gives each test a fresh folder and a graph already holding the six statements of kQuiz,
 * and many expected counts are worked out from that six. Input that must be refused is checked
 * twice over: the call reports failure, and the graph is left as it was.
 */
#include "globals.h"
#include "namespaces.h"
#include "rdfgraph.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>
#include <boost/thread/lock_guard.hpp>

#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Tallix;

namespace {

using TallixTest::Bytes;
using TallixTest::T;
using TallixTest::Utf8;

typedef RDF::Graph Graph;
typedef RDF::Node Node;
typedef RDF::Node::Types Types;
typedef RDF::Triple Triple;
typedef boost::shared_ptr<Node> NodePtr;
typedef boost::shared_ptr<Triple> TriplePtr;
typedef boost::shared_ptr<Graph> GraphPtr;

// These strings must stay above kQuiz. Its initialiser calls RdfXml, which reads them, and globals
// in one file are initialised from top to bottom.
const std::string kTallix = "http://schemas.orvel.com/tallix/";
const std::string kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const std::string kDc = "http://purl.org/dc/elements/1.1/";

std::string RdfXml(const std::string& body)
{
    // The XML declaration is exactly 21 characters long. Tests that need a DOCTYPE cut it off with
    // substr(21) and put their own in front, so a change to it must be matched there.
    return "<?xml version='1.0'?><rdf:RDF xmlns:rdf='" + kRdf + "' xmlns:tallix='" + kTallix + "' xmlns:dc='" + kDc +
           "'>" + body + "</rdf:RDF>";
}

// A question with two answers on blank nodes, a title with a language and a
// typed points value.
const std::string kQuiz = RdfXml("<rdf:Description rdf:about='#q1'>"
                                 "<dc:title xml:lang='fr'>Question</dc:title>"
                                 "<tallix:points rdf:datatype='http://www.w3.org/2001/XMLSchema#integer'>5"
                                 "</tallix:points>"
                                 "<tallix:choice rdf:nodeID='c1'/>"
                                 "</rdf:Description>"
                                 "<rdf:Description rdf:nodeID='a1'>"
                                 "<tallix:answer rdf:nodeID='d1'/>"
                                 "</rdf:Description>"
                                 "<rdf:Description rdf:nodeID='d1'>"
                                 "<tallix:value>42</tallix:value>"
                                 "</rdf:Description>"
                                 "<rdf:Description rdf:nodeID='c1'>"
                                 "<tallix:label>A</tallix:label>"
                                 "</rdf:Description>");

// Gives one comparable text for a node, with "*" for an empty pointer. All blank nodes become the
// same "_:b", so a comparison sees that a blank node stands in a place but not which one.
std::string Term(const NodePtr& node)
{
    if (!node)
        return "*";
    // Blank identifiers are not kept across parsing and serialising.
    if (node->Type == Types::Blank)
        return "_:b";
    return Utf8(node->FormattedString());
}

// The graph's statements as a set, for comparisons that ignore order.
std::multiset<std::string> Statements(Graph& graph)
{
    Graph::Triples all;
    // Null subject, predicate and object are wildcards, so every statement is fetched; the kinds
    // passed beside them do not narrow the result.
    graph.FindTriples(all, nullptr, Types::Uri, nullptr, nullptr, Types::Literal);
    // A multiset, because two statements that differ only in their blank nodes give the same text
    // and must still count as two.
    std::multiset<std::string> out;
    for (const TriplePtr& t : all)
        out.insert(Term(t->SubjectNode) + " " + Term(t->PredicateNode) + " " + Term(t->ObjectNode));
    return out;
}

// N-Triples read back through librdf's own parser.
GraphPtr FromNTriples(const std::string& text)
{
    GraphPtr graph(new Graph());
    // Held for the rest of the function, since the calls below work directly on the shared librdf
    // world.
    boost::lock_guard<boost::recursive_mutex> lock(RDF::worldMutex);
    librdf_parser* parser = librdf_new_parser(RDF::world, "ntriples", nullptr, nullptr);
    librdf_uri* base = librdf_new_uri(RDF::world, reinterpret_cast<const unsigned char*>(kTallix.c_str()));
    librdf_stream* stream =
        librdf_parser_parse_string_as_stream(parser, reinterpret_cast<const unsigned char*>(text.c_str()), base);
    // Statements go straight into the graph's librdf model, so the N-Triples text is judged
    // without Graph's own reading code. The stream has to be used up before it and the parser
    // behind it are freed.
    librdf_model_add_statements(*graph, stream);
    librdf_free_stream(stream);
    librdf_free_uri(base);
    librdf_free_parser(parser);
    return graph;
}

// guard_ is declared before quiz_, so it is built first and destroyed last, after the graph is
// gone.
class RdfGraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/tallix-rdf-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        // A failed ASSERT in SetUp keeps the test body from running, so tests can rely on all of
        // kQuiz being present.
        ASSERT_TRUE(quiz_.Add(Bytes(kQuiz)));
    }
    void TearDown() override { boost::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& content)
    {
        const std::string path = folder_ + "/" + name;
        // Binary mode and an explicit size keep zero bytes, which the UTF-16 texts are full of. An
        // existing file of the same name is emptied first, so loops can reuse one name.
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        return path;
    }

    Globals guard_;
    std::string folder_;
    Graph quiz_;
};

TEST_F(RdfGraphTest, ParsesRdfXmlAgainstTheBaseUri)
{
    // Three statements about #q1 (title, points, choice) and one each about the blank nodes a1, d1
    // and c1.
    EXPECT_EQ(6u, Statements(quiz_).size());
    const TriplePtr title = quiz_.FindOneTriple(T(u"tallix:#q1"), T(u"dc:title"), Types::Uri);
    ASSERT_TRUE(title);
    // The text says only '#q1'; the subject shows that it was resolved against kTallix. The
    // prefixed "tallix:#q1" expands to the same URI, which is why the lookup finds it.
    EXPECT_EQ(kTallix + "#q1", Utf8(title->SubjectNode->Value));
    EXPECT_EQ("Question", Utf8(title->ObjectNode->Value));
    EXPECT_EQ("fr", Utf8(title->ObjectNode->Language));
    const TriplePtr points =
        quiz_.FindOneTriple(U16(u"http://schemas.orvel.com/tallix/#q1"), T(u"tallix:points"), Types::Uri);
    ASSERT_TRUE(points);
    EXPECT_EQ("http://www.w3.org/2001/XMLSchema#integer", Utf8(points->ObjectNode->Datatype));
    EXPECT_TRUE(quiz_.ifContains(Bytes(RdfXml("<rdf:Description rdf:about='#q1'><dc:title xml:lang='fr'>Question"
                                              "</dc:title></rdf:Description>"))));
    // The language is part of a literal, so the same title without xml:lang is not contained.
    EXPECT_FALSE(quiz_.ifContains(Bytes(RdfXml("<rdf:Description rdf:about='#q1'><dc:title>Question</dc:title>"
                                               "</rdf:Description>"))));
}

TEST_F(RdfGraphTest, TextThatDoesNotParseChangesNothing)
{
    // The last text holds a complete description before the broken tag. Its title must not stay
    // behind, so adding has to be all or nothing.
    const std::string broken[] = {
        "",
        "<rdf:RDF",
        RdfXml("<rdf:Description rdf:about='#new'><dc:title>kept?</dc:title></rdf:Description><broken"),
    };
    for (const std::string& text : broken) {
        EXPECT_FALSE(quiz_.Add(Bytes(text))) << text;
        // A text that does not parse counts as not contained, even the empty one, which has no
        // statement that could be absent.
        EXPECT_FALSE(quiz_.ifContains(Bytes(text))) << text;
        EXPECT_EQ(6u, Statements(quiz_).size()) << text;
    }
}

TEST_F(RdfGraphTest, ParsingReadsNoFileTheTextNames)
{
    const std::string secret = Write("secret.txt", "SECRET-CONTENT");
    const std::string dtd = Write("entities.dtd", "<!ENTITY fromdtd 'DTD-CONTENT'>");
    const std::string text = "<?xml version='1.0'?><!DOCTYPE rdf:RDF [<!ENTITY leak SYSTEM 'file://" + secret +
                             "'><!ENTITY % ext SYSTEM 'file://" + dtd + "'> %ext;]>" + "<rdf:RDF xmlns:rdf='" + kRdf +
                             "' xmlns:dc='" + kDc + "'>" +
                             "<rdf:Description rdf:about='urn:x'><dc:title>&leak;</dc:title></rdf:Description>"
                             "</rdf:RDF>";
    Graph graph;
    // The result is left open: the text may be refused or read without the entity. Only the
    // content of the files must not appear.
    graph.Add(Bytes(text));
    const StringBuffer all = graph.Serialize(Graph::SerializationFormats::NTriples, XPathVariables::Empty);
    // The search is case sensitive, so the lower case file names "secret.txt" and "entities.dtd"
    // could show up in the output without a false alarm.
    EXPECT_EQ(std::string::npos, Utf8(all).find("SECRET")) << Utf8(all);
    EXPECT_EQ(std::string::npos, Utf8(all).find("DTD-CONTENT")) << Utf8(all);
}

TEST_F(RdfGraphTest, NoEntityFormReadsAFile)
{
    // The entity leak is declared in this file and nowhere else, so its text can reach the title
    // only if the file was read.
    const std::string dtd = Write("p.dtd", "<!ENTITY leak 'DTD-CONTENT'>");
    const std::string description =
        "<rdf:RDF xmlns:rdf='" + kRdf + "' xmlns:dc='" + kDc + "'>" +
        "<rdf:Description rdf:about='urn:x'><dc:title>&leak;</dc:title></rdf:Description></rdf:RDF>";
    // Each entry names the same file in another way: with a file scheme in two spellings, as a
    // bare or relative path, with a public identifier, through a nested entity, or as the external
    // subset. In the nested form &#37; stands for a percent sign, which may not appear literally
    // there; expanding w then declares p.
    const std::string subsets[] = {
        "[<!ENTITY % p SYSTEM 'file:" + dtd + "'> %p;]",
        "[<!ENTITY % p SYSTEM 'file://" + dtd + "'> %p;]",
        "[<!ENTITY % p SYSTEM '" + dtd + "'> %p;]",
        "[<!ENTITY % p SYSTEM 'p.dtd'> %p;]",
        "[<!ENTITY % p PUBLIC 'x' 'file:" + dtd + "'> %p;]",
        "[<!ENTITY % w \"<!ENTITY &#37; p SYSTEM 'file:" + dtd + "'>\"> %w; %p;]",
        "SYSTEM 'file:" + dtd + "'",
        "SYSTEM 'p.dtd'",
    };
    for (const std::string& subset : subsets) {
        const std::string text = "<?xml version='1.0'?><!DOCTYPE rdf:RDF " + subset + ">" + description;
        Graph graph;
        graph.Add(Bytes(text));
        EXPECT_EQ(std::string::npos,
                  Utf8(graph.Serialize(Graph::SerializationFormats::NTriples, XPathVariables::Empty)).find("DTD-"))
            << "text: " << subset;
        // Written beside p.dtd, so the relative name 'p.dtd' would resolve to a file that exists
        // when the document is loaded from disk.
        const std::string path = Write("doc.rdf", text);
        GraphPtr fromFile = Graph::FromFile(StringBuffer(path.c_str()), Graph::SerializationFormats::RdfXml);
        // A null graph means the file was refused, which is as good as a graph without the
        // content.
        if (fromFile) {
            EXPECT_EQ(std::string::npos,
                      Utf8(fromFile->Serialize(Graph::SerializationFormats::NTriples, XPathVariables::Empty))
                          .find("DTD-"))
                << "file: " << subset;
        }
    }
}

TEST_F(RdfGraphTest, EntityExpansionIsBoundedByTheTextItMakes)
{
    // One entity of 100,000 characters. 10,000 references in the title would expand to
    // 1,000,000,000 characters, and 2,000 in the attribute to 200,000,000, from an input of well
    // under a megabyte.
    const std::string declaration = "<?xml version='1.0'?><!DOCTYPE rdf:RDF [<!ENTITY big '" +
                                    std::string(100000, 'x') + "'>]>";
    std::string inText = "<rdf:Description rdf:about='urn:x'><dc:title>";
    for (int i = 0; i < 10000; ++i)
        inText += "&big;";
    inText += "</dc:title></rdf:Description>";
    std::string inAttribute = "<rdf:Description rdf:about='urn:x' dc:title='";
    for (int i = 0; i < 2000; ++i)
        inAttribute += "&big;";
    inAttribute += "'/>";
    for (const std::string& body : {inText, inAttribute}) {
        // The DOCTYPE must stand between the XML declaration and the root element. declaration
        // already starts with its own XML declaration, so the one from RdfXml is cut off.
        const std::string text = declaration + RdfXml(body).substr(21);
        Graph graph;
        EXPECT_FALSE(graph.Add(Bytes(text))) << body.substr(0, 50);
        // Refusal must also leave nothing half added.
        EXPECT_TRUE(Statements(graph).empty());
        const std::string path = Write("big.rdf", text);
        EXPECT_FALSE(Graph::FromFile(StringBuffer(path.c_str()), Graph::SerializationFormats::RdfXml));
    }
}

// The bound holds whatever form the text takes: a byte order mark, another
// encoding (named or by its bytes), markup before the declaration.
TEST_F(RdfGraphTest, EntityExpansionIsBoundedInEveryFormOfTheText)
{
    // 200 references to 100,000 characters make 20,000,000, which must be refused, while the two
    // references further down make 200,000 and must be read.
    std::string references;
    for (int i = 0; i < 200; ++i)
        references += "&big;";
    const std::string subset = "<!DOCTYPE rdf:RDF [<!ENTITY big '" + std::string(100000, 'x') + "'>]>";
    const std::string body = RdfXml("<rdf:Description rdf:about='urn:x'><dc:title>" + references +
                                    "</dc:title></rdf:Description>")
                                 .substr(21);
    // Puts the byte order mark first and then widens each character with a zero byte: 'A' becomes
    // 41 00 in little endian and 00 41 in big endian. That is correct only for ASCII, which is all
    // these texts contain.
    const auto utf16 = [](const std::string& text, bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char c : text)
            out += little ? std::string{c, '\0'} : std::string{'\0', c};
        return out;
    };
    const std::string plain = "<?xml version='1.0'?>" + subset + body;
    const std::string texts[] = {
        plain,
        "\xEF\xBB\xBF" + plain,
        "<?xml version='1.0' encoding='ISO-8859-1'?>" + subset + body,
        "<?xml version='1.0'?><!-- first -->" + subset + body,
        utf16("<?xml version='1.0' encoding='UTF-16'?>" + subset + body, true),
        utf16("<?xml version='1.0' encoding='UTF-16'?>" + subset + body, false),
    };
    // A text added ends at its first zero byte, a file does not.
    for (const std::string& text : texts) {
        Graph graph;
        // For the UTF-16 texts this sees almost nothing: the little endian one ends after its mark
        // and the first '<'. The file check below is the one that reaches their entities.
        EXPECT_FALSE(graph.Add(Bytes(text))) << text.substr(0, 60);
        EXPECT_TRUE(Statements(graph).empty());
        const std::string path = Write("big.rdf", text);
        EXPECT_FALSE(Graph::FromFile(StringBuffer(path.c_str()), Graph::SerializationFormats::RdfXml))
            << text.substr(0, 60);
    }
    // Below the bound the same texts read.
    const std::string few = RdfXml("<rdf:Description rdf:about='urn:x'><dc:title>&big;&big;</dc:title>"
                                   "</rdf:Description>")
                                .substr(21);
    // Only files are used here, because a UTF-16 text would be cut at its first zero byte if it
    // were added directly.
    for (const std::string& text : {"<?xml version='1.0'?>" + subset + few,
                                    utf16("<?xml version='1.0' encoding='UTF-16'?>" + subset + few, true)}) {
        const std::string path = Write("few.rdf", text);
        GraphPtr graph = Graph::FromFile(StringBuffer(path.c_str()), Graph::SerializationFormats::RdfXml);
        ASSERT_TRUE(graph) << text.substr(0, 60);
        EXPECT_EQ(1u, Statements(*graph).size());
    }
}

TEST_F(RdfGraphTest, FilesAndDocuments)
{
    const std::string path = Write("quiz.rdf", RdfXml("<rdf:Description rdf:about='#local'>"
                                                      "<dc:title>t</dc:title></rdf:Description>"));
    const StringBuffer widePath(path.c_str());
    GraphPtr fromFile = Graph::FromFile(widePath, Graph::SerializationFormats::RdfXml);
    ASSERT_TRUE(fromFile);
    Graph::Triples all;
    ASSERT_EQ(1, fromFile->FindTriples(all, nullptr, Types::Uri, T(u"dc:title"), nullptr, Types::Literal));
    // A file is its own base: '#local' is resolved against the file's URI and not against kTallix.
    EXPECT_EQ("file://" + path + "#local", Utf8(all[0]->SubjectNode->Value));

    // Failure is a null pointer and not an empty graph: for this file read as N-Triples, for a
    // missing file and for an empty path.
    EXPECT_FALSE(Graph::FromFile(widePath, Graph::SerializationFormats::NTriples));
    EXPECT_FALSE(
        Graph::FromFile(StringBuffer((folder_ + "/missing.rdf").c_str()), Graph::SerializationFormats::RdfXml));
    EXPECT_FALSE(Graph::FromFile(T(u""), Graph::SerializationFormats::RdfXml));

    XmlDocumentPtr doc = XmlSchema::NewDoc(StringBuffer(kQuiz.c_str()));
    GraphPtr fromDoc = Graph::FromXmlDocument(doc);
    ASSERT_TRUE(fromDoc);
    // Equal sets also show that a document without a file gets the same base URI as added text,
    // since '#q1' would differ otherwise.
    EXPECT_EQ(Statements(quiz_), Statements(*fromDoc));
    EXPECT_FALSE(Graph::FromXmlDocument(XmlDocumentPtr()));
}

TEST_F(RdfGraphTest, AddsAndRemovesTriples)
{
    // Only the first two entries can become statements. The variable object and the null pointer
    // are skipped without failing the rest, so Add returns 2 and the graph grows from 6 to 8.
    Graph::Triples triples = {
        TriplePtr(new Triple(T(u"tallix:q2"), T(u"dc:title"), T(u"Second"), Types::Literal)),
        TriplePtr(new Triple(T(u"tallix:q2"), T(u"tallix:points"), T(u"3"), Types::Literal, T(u"xsd:integer"))),
        TriplePtr(new Triple(T(u"tallix:q2"), T(u"tallix:next"), T(u"x"), Types::Variable)),
        TriplePtr(),
    };
    EXPECT_EQ(2, quiz_.Add(triples));
    EXPECT_EQ(8u, Statements(quiz_).size());
    // The constructor skips the same two entries as Add does.
    Graph fromVector(triples);
    EXPECT_EQ(2u, Statements(fromVector).size());

    // A pattern with a wildcard object removes every match.
    Graph::Triples pattern = {
        TriplePtr(new Triple(NodePtr(new Node(T(u"tallix:q2"), Types::Uri)), NodePtr(), NodePtr()))};
    // The return value counts the statements removed, not the patterns, so one pattern gives 2,
    // and 0 once nothing matches.
    EXPECT_EQ(2, quiz_.Remove(pattern));
    EXPECT_EQ(0, quiz_.Remove(pattern));
    EXPECT_EQ(6u, Statements(quiz_).size());

    // Removing by subject takes the title, points and choice of #q1 and leaves the three
    // statements on blank nodes. The node c1 keeps its label although nothing points to it any
    // more.
    EXPECT_TRUE(quiz_.Remove(T(u"tallix:#q1")));
    EXPECT_EQ(3u, Statements(quiz_).size());
    // Finding nothing to remove still counts as success; only an empty or null subject is refused.
    EXPECT_TRUE(quiz_.Remove(T(u"tallix:nothing")));
    EXPECT_FALSE(quiz_.Remove(T(u"")));
    EXPECT_FALSE(quiz_.Remove(static_cast<const unsigned short*>(nullptr)));
}

TEST_F(RdfGraphTest, FindsTriples)
{
    Graph::Triples out;
    EXPECT_EQ(6, quiz_.FindTriples(out, nullptr, Types::Uri, nullptr, nullptr, Types::Literal));
    // Results are appended and the vector is not cleared: two searches return 6 each but leave 12
    // entries. The return value counts the current search alone.
    EXPECT_EQ(6, quiz_.FindTriples(out, nullptr, Types::Uri, nullptr, nullptr, Types::Literal));
    EXPECT_EQ(12u, out.size());

    Graph::Triples answers;
    ASSERT_EQ(1, quiz_.FindTriples(answers, nullptr, Types::Uri, T(u"tallix:answer"), nullptr, Types::Literal));
    const TriplePtr answer = answers[0];
    EXPECT_EQ(Types::Blank, answer->SubjectNode->Type);
    EXPECT_EQ(kTallix + "answer", Utf8(answer->PredicateNode->Value));
    EXPECT_EQ(Types::Blank, answer->ObjectNode->Type);
    // Triples that come from a graph already carry their librdf statement, without a call to
    // MakeStatement.
    EXPECT_NE(nullptr, static_cast<librdf_statement*>(*answer));

    Graph::Triples bySubject;
    // The identifier of a blank node found in a graph can be used to search that same graph again.
    EXPECT_EQ(1,
              quiz_.FindTriples(bySubject, answer->SubjectNode->Value, Types::Blank, nullptr, nullptr, Types::Literal));
    EXPECT_EQ(Types::Blank, bySubject[0]->SubjectNode->Type);

    Graph::Triples byLiteral;
    EXPECT_EQ(1, quiz_.FindTriples(byLiteral, nullptr, Types::Uri, nullptr, T(u"Question"), Types::Literal, T(u"fr")));
    // Without a qualifier the search is for a plain literal, so the French title does not match.
    // The number below needs its datatype in the same way.
    EXPECT_EQ(0, quiz_.FindTriples(byLiteral, nullptr, Types::Uri, nullptr, T(u"Question"), Types::Literal));
    EXPECT_EQ(1, quiz_.FindTriples(byLiteral, nullptr, Types::Uri, nullptr, T(u"5"), Types::Literal,
                                   U16(u"http://www.w3.org/2001/XMLSchema#integer")));
    // A variable as subject matches nothing; only a null text works as a wildcard.
    EXPECT_EQ(0, quiz_.FindTriples(byLiteral, T(u"x"), Types::Variable, nullptr, nullptr, Types::Literal));

    // Here an empty predicate or a null subject gives no triple, unlike the null wildcards of
    // FindTriples.
    EXPECT_FALSE(quiz_.FindOneTriple(T(u"tallix:#q1"), T(u""), Types::Uri));
    EXPECT_FALSE(quiz_.FindOneTriple(nullptr, T(u"dc:title"), Types::Uri));
    // Follows two steps: #q1 leads through tallix:choice to the blank node c1, whose tallix:label
    // is "A". A missing first step gives a null pointer.
    const TriplePtr label = quiz_.FindOneTripleViaIntermediateBlankNode(T(u"tallix:#q1"), T(u"tallix:choice"),
                                                                        T(u"tallix:label"), Types::Uri);
    ASSERT_TRUE(label);
    EXPECT_EQ("A", Utf8(label->ObjectNode->Value));
    EXPECT_FALSE(quiz_.FindOneTripleViaIntermediateBlankNode(T(u"tallix:#q1"), T(u"tallix:none"), T(u"tallix:label"),
                                                             Types::Uri));
}

TEST_F(RdfGraphTest, RemovesAnswersWithWhatTheirNodesSay)
{
    quiz_.RemoveAnswers();
    const std::multiset<std::string> left = Statements(quiz_);
    // Two of the six go: the tallix:answer statement and the value 42 on the node d1 it points to.
    // Title, points, choice and label remain.
    EXPECT_EQ(4u, left.size());
    for (const std::string& statement : left) {
        EXPECT_EQ(std::string::npos, statement.find("answer")) << statement;
        EXPECT_EQ(std::string::npos, statement.find("value")) << statement;
    }
}

TEST_F(RdfGraphTest, DescribesEveryReachableStatementOnce)
{
    // q -> b1 -> b2 -> b1: a cycle through blank nodes.
    Graph graph;
    // Seven statements: two about urn:q, two about each of b1 and b2, and one about urn:unrelated,
    // which cannot be reached from urn:q.
    ASSERT_TRUE(graph.Add(Bytes(RdfXml("<rdf:Description rdf:about='urn:q'><tallix:part rdf:nodeID='b1'/>"
                                       "<tallix:name>q</tallix:name></rdf:Description>"
                                       "<rdf:Description rdf:nodeID='b1'><tallix:next rdf:nodeID='b2'/>"
                                       "<tallix:back rdf:resource='urn:q'/></rdf:Description>"
                                       "<rdf:Description rdf:nodeID='b2'><tallix:next rdf:nodeID='b1'/>"
                                       "<tallix:link rdf:resource='urn:other'/></rdf:Description>"
                                       "<rdf:Description rdf:about='urn:unrelated'><tallix:name>u</tallix:name>"
                                       "</rdf:Description>"))));
    StringList subjects;
    subjects.Add(T(u"urn:q"));
    // Runs in parallel with subjects, one kind for each entry, so the two must have the same
    // length.
    Graph::Kinds kinds(1, Types::Uri);
    GraphPtr out(new Graph());
    EXPECT_EQ(6, graph.Describe(subjects, kinds, out));
    EXPECT_EQ(6u, Statements(*out).size());
    // Describe also uses the lists as its record of visited nodes: urn:q, b1, b2 and urn:other,
    // each once, although b1 and urn:q are pointed to again. urn:other is listed even though it
    // has no statements of its own.
    EXPECT_EQ(4, subjects.Count);
    EXPECT_EQ(4u, kinds.size());
    EXPECT_EQ("urn:other", Utf8(subjects[3]));

    GraphPtr one = graph.Describe(T(u"urn:unrelated"), Types::Uri);
    EXPECT_EQ(1u, Statements(*one).size());
}

TEST_F(RdfGraphTest, SerialisesAsGraphsThatReadBack)
{
    const XPathVariables prefixes(Namespaces::Defaults);
    const StringBuffer rdfxml = quiz_.Serialize(Graph::SerializationFormats::RdfXml, prefixes);
    const StringBuffer abbrev = quiz_.Serialize(Graph::SerializationFormats::RdfXmlAbbrev, prefixes);
    const StringBuffer ntriples = quiz_.Serialize(Graph::SerializationFormats::NTriples, prefixes);
    for (const StringBuffer* text : {&rdfxml, &abbrev}) {
        Graph back;
        // Serialize returns UTF-16 text while Add takes bytes, hence the conversion.
        ASSERT_TRUE(back.Add(UTF16to8(*text))) << Utf8(*text);
        EXPECT_EQ(Statements(quiz_), Statements(back));
        EXPECT_NE(std::string::npos, Utf8(*text).find("xmlns:tallix=")) << Utf8(*text);
        // The text form leaves out the declaration of the xml prefix; the file written further
        // down contains it.
        EXPECT_EQ(std::string::npos, Utf8(*text).find("xmlns:xml=")) << Utf8(*text);
    }
    // Read back through librdf directly, as Graph's own file loading gave null for N-Triples
    // above.
    EXPECT_EQ(Statements(quiz_), Statements(*FromNTriples(Utf8(ntriples))));
    // A format the graph does not write gives an empty text here and false in the file overload,
    // which then leaves the file position at 0.
    EXPECT_TRUE(quiz_.Serialize(7, prefixes).isEmpty());

    const std::string path = folder_ + "/out.rdf";
    FILE* file = fopen(path.c_str(), "w+b");
    ASSERT_NE(nullptr, file);
    EXPECT_FALSE(quiz_.Serialize(file, static_cast<Graph::SerializationFormats::Enumeration>(2), prefixes));
    EXPECT_EQ(0L, ftell(file));
    EXPECT_TRUE(quiz_.Serialize(file, Graph::SerializationFormats::RdfXml, prefixes));
    fclose(file);
    GraphPtr written = Graph::FromFile(StringBuffer(path.c_str()), Graph::SerializationFormats::RdfXml);
    ASSERT_TRUE(written);
    EXPECT_EQ(Statements(quiz_), Statements(*written));
    const ByteBuffer bytes = BytesFromFile(StringBuffer(path.c_str()));
    EXPECT_NE(std::string::npos, std::string(static_cast<const char*>(bytes), bytes.Length).find("xmlns:xml="));

    Graph empty;
    FILE* nothing = fopen((folder_ + "/empty.nt").c_str(), "w+b");
    EXPECT_TRUE(empty.Serialize(nothing, Graph::SerializationFormats::NTriples, prefixes));
    fclose(nothing);
}

// RDF/XML cannot name a predicate that does not split into a namespace and
// a name; the serialiser skips such a statement, which is a failed write,
// never a text without it. N-Triples carries it.
TEST_F(RdfGraphTest, RdfXmlThatWouldLoseAStatementIsNotWritten)
{
    const char text[] = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                        "<rdf:Description rdf:about='http://example.org/lesson'>"
                        "<ns1:page xmlns:ns1='http://example.org/terms#' rdf:resource='http://example.org/p1'/>"
                        "<ns2:pages xmlns:ns2='heger'>2</ns2:pages>"
                        "</rdf:Description></rdf:RDF>";
    // The second predicate is its namespace 'heger' joined directly to the name 'pages', giving
    // "hegerpages", which has no separator to split at when it is written again.
    Graph graph;
    ASSERT_TRUE(graph.Add(ByteBuffer(reinterpret_cast<const unsigned char*>(text), 0, sizeof text - 1)));
    ASSERT_EQ(2u, Statements(graph).size());
    const XPathVariables prefixes(Namespaces::Defaults);
    // Both RDF/XML forms must give up entirely, even though the first statement alone could be
    // written.
    EXPECT_TRUE(graph.Serialize(Graph::SerializationFormats::RdfXml, prefixes).isEmpty());
    EXPECT_TRUE(graph.Serialize(Graph::SerializationFormats::RdfXmlAbbrev, prefixes).isEmpty());
    const std::string ntriples = Utf8(graph.Serialize(Graph::SerializationFormats::NTriples, prefixes));
    EXPECT_NE(std::string::npos, ntriples.find("<hegerpages>")) << ntriples;

    FILE* file = fopen((folder_ + "/lossy.rdf").c_str(), "w+b");
    ASSERT_NE(nullptr, file);
    EXPECT_FALSE(graph.Serialize(file, Graph::SerializationFormats::RdfXml, prefixes));
    // Position 0 shows that the failure was found before anything went into the file, so no
    // partial text is left.
    EXPECT_EQ(0L, ftell(file));
    fclose(file);

    // Without that statement the rest is written as before.
    Graph plain;
    ASSERT_TRUE(plain.Add(UTF16to8(StringBuffer(
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='http://example.org/lesson'>"
        "<ns1:page xmlns:ns1='http://example.org/terms#' rdf:resource='http://example.org/p1'/>"
        "</rdf:Description></rdf:RDF>"))));
    EXPECT_FALSE(plain.Serialize(Graph::SerializationFormats::RdfXml, prefixes).isEmpty());
}

// A name character of XML that no URI may hold ends up in a predicate; the
// serialiser writes it as a namespace that the reader refuses, so the
// RDF/XML would not read again and is not written. N-Triples carries it.
TEST_F(RdfGraphTest, RdfXmlThatWouldNotReadAgainIsNotWritten)
{
    // The three escaped bytes are U+FEFF in UTF-8, a character that XML allows inside a name. The
    // attribute is therefore read as a property with the value 'v', giving one statement.
    const char text[] = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                        "<rdf:Description rdf:about\xEF\xBB\xBFx='v'/></rdf:RDF>";
    Graph graph;
    ASSERT_TRUE(graph.Add(ByteBuffer(reinterpret_cast<const unsigned char*>(text), 0, sizeof text - 1)));
    ASSERT_EQ(1u, Statements(graph).size());
    const XPathVariables prefixes(Namespaces::Defaults);
    for (int format : {int(Graph::SerializationFormats::RdfXml), int(Graph::SerializationFormats::RdfXmlAbbrev)}) {
        const StringBuffer written = graph.Serialize(format, prefixes);
        Graph back;
        // An empty text passes at once; if something was written after all, this line tells
        // whether it could at least be read.
        EXPECT_TRUE(written.isEmpty() || back.Add(UTF16to8(written))) << Utf8(written);
        EXPECT_TRUE(written.isEmpty()) << Utf8(written);
    }
    EXPECT_FALSE(graph.Serialize(Graph::SerializationFormats::NTriples, prefixes).isEmpty());

    // A predicate with a space splits into a namespace ending in that space;
    // read again, it is lost among the other predicate of the same name.
    const char broken[] = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                          "<rdf:Description rdf:about='http://example.org/a'>"
                          "<e:pages xmlns:e='http://exsd:&#10;integer'>2</e:pages>"
                          "<f:pages xmlns:f='http://exsd:integer'>2</f:pages>"
                          "</rdf:Description></rdf:RDF>";
    // The two predicates differ only by the line feed that &#10; puts into the first namespace,
    // and both have the value 2. If it were lost in reading, the two statements would become one.
    Graph lined;
    ASSERT_TRUE(lined.Add(ByteBuffer(reinterpret_cast<const unsigned char*>(broken), 0, sizeof broken - 1)));
    const StringBuffer written = lined.Serialize(Graph::SerializationFormats::RdfXml, prefixes);
    // Either outcome is accepted: nothing written, or a text that reads back to exactly the same
    // statements.
    if (!written.isEmpty()) {
        Graph back;
        ASSERT_TRUE(back.Add(UTF16to8(written)));
        EXPECT_EQ(Statements(lined), Statements(back)) << Utf8(written);
    }

    // An empty graph is still written.
    Graph empty;
    // Having no statements must not be mistaken for having lost some, so this write succeeds.
    FILE* file = fopen((folder_ + "/empty.rdf").c_str(), "w+b");
    ASSERT_NE(nullptr, file);
    EXPECT_TRUE(empty.Serialize(file, Graph::SerializationFormats::RdfXml, prefixes));
    fclose(file);
}

TEST_F(RdfGraphTest, CopiesAreIndependent)
{
    Graph copy(quiz_);
    Graph assigned;
    assigned = quiz_;
    // Assigning a graph to itself must keep its content; the comparison with quiz_ below would
    // fail if it were cleared first.
    assigned = assigned;
    copy.Remove(T(u"tallix:#q1"));
    EXPECT_EQ(6u, Statements(quiz_).size());
    EXPECT_EQ(3u, Statements(copy).size());
    EXPECT_EQ(Statements(quiz_), Statements(assigned));
    // Equal content is not enough: each graph needs a librdf model of its own, or a change to one
    // would show in the other.
    EXPECT_NE(static_cast<librdf_model*>(quiz_), static_cast<librdf_model*>(assigned));
}

TEST_F(RdfGraphTest, EveryStorageHoldsTheSameGraph)
{
    void (*choices[])() = {UseHashRDFGraphStore, UseHashRDFGraphStoreWithIndexPredicate, UseDefaultRDFGraphStore,
                           UseTreeRDFGraphStore};
    for (auto choose : choices) {
        // The choice is global state, so it is made before the graph is declared. quiz_ was built
        // in the fixture, before the first choice, and serves as the reference.
        choose();
        Graph graph;
        ASSERT_NE(nullptr, static_cast<librdf_storage*>(graph));
        ASSERT_TRUE(graph.Add(Bytes(kQuiz)));
        EXPECT_EQ(Statements(quiz_), Statements(graph));
        EXPECT_TRUE(graph.FindOneTriple(T(u"tallix:#q1"), T(u"dc:title"), Types::Uri));
    }
}

TEST_F(RdfGraphTest, AGraphNeverUsedActsAsAnEmptyOne)
{
    Graph used;
    Graph::Triples found;
    // This search makes used a graph that has been worked with, while untouched below goes
    // straight to Serialize. Both must give the same text.
    EXPECT_EQ(0, used.FindTriples(found, nullptr, Types::Uri, nullptr, nullptr, Types::Uri));
    const StringBuffer empty = used.Serialize(Graph::SerializationFormats::RdfXml, Namespaces::Defaults);
    // An empty graph still gives some RDF/XML text, so an empty string from Serialize is free to
    // mean failure.
    ASSERT_GT(empty.length(), 0u);

    Graph untouched;
    EXPECT_EQ(empty, untouched.Serialize(Graph::SerializationFormats::RdfXml, Namespaces::Defaults));
    // Copied and assigned from while const and before any other call, so copying has to cope with
    // a source that was never worked with. Both results must be empty and still accept new
    // statements.
    const Graph source;
    Graph copied(source);
    Graph assigned;
    assigned = source;
    for (Graph* graph : {&copied, &assigned}) {
        EXPECT_TRUE(Statements(*graph).empty());
        ASSERT_TRUE(graph->Add(Bytes(kQuiz)));
        EXPECT_EQ(Statements(quiz_), Statements(*graph));
    }
}

TEST_F(RdfGraphTest, GraphsWorkOnSeveralThreads)
{
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so references into it stay valid. Each
    // thread writes only the element at its own t, which is captured by value, and needs no lock.
    std::vector<int> counts(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &counts] {
            for (int round = 0; round < 20; ++round) {
                Graph graph;
                graph.Add(Bytes(kQuiz));
                Graph copy(graph);
                copy.RemoveAnswers();
                const StringBuffer text = copy.Serialize(Graph::SerializationFormats::RdfXml, Namespaces::Defaults);
                Graph back;
                // A failed read adds nothing, so it shows up as a total that is too low.
                if (back.Add(UTF16to8(text)))
                    counts[t] += static_cast<int>(Statements(back).size());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int count : counts)
        EXPECT_EQ(20 * 4, count);
}

} // namespace
