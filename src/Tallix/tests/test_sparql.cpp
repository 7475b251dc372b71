/*
 * Runs SPARQL text against a small in-memory graph and checks what comes back: rows for SELECT, a
 * yes or no for ASK, a new graph for CONSTRUCT. Query compiles its text on construction, and
 * Execute() then turns a graph into shared Results. A failed compile or a missing graph gives a
 * null pointer, not an empty result. Rows are reached by index and their bindings by variable
 * name, while Serialize() writes out the whole answer. The fixture loads the same two people
 * before its tests; the last test handles a bare row with no graph at all.
 */
#include "globals.h"
#include "namespaces.h"
#include "rdfgraph.h"
#include "sparql.h"
#include "xmlschema.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Tallix;

namespace {

using TallixTest::Bytes;
using TallixTest::T;
using TallixTest::Utf8;

typedef RDF::Graph Graph;
typedef RDF::Node::Types Types;
typedef RDF::Query Query;
typedef RDF::Result Result;
typedef RDF::Results Results;
typedef boost::shared_ptr<Graph> GraphPtr;
typedef boost::shared_ptr<Results> ResultsPtr;

// Holds three triples: a name for urn:p:1, a name for urn:p:2, and a group that points from
// urn:p:1 to a blank node. The expected counts below rest on this, so a third name would break the
// tests that expect two rows.
const std::string kPeople = "<?xml version='1.0'?><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
                            "xmlns:tallix='http://schemas.orvel.com/tallix/'>"
                            "<rdf:Description rdf:about='urn:p:1'><tallix:name xml:lang='en'>Ann</tallix:name>"
                            "<tallix:group rdf:nodeID='g'/></rdf:Description>"
                            "<rdf:Description rdf:about='urn:p:2'><tallix:name>Bob</tallix:name></rdf:Description>"
                            "</rdf:RDF>";

// ORDER BY puts Ann in row 0 and Bob in row 1. Tests read rows by index, and without it SPARQL
// promises no order.
const char16_t kSelect[] = u"PREFIX t: <http://schemas.orvel.com/tallix/> "
                           u"SELECT ?who ?name WHERE { ?who t:name ?name } ORDER BY ?name";

class SparqlTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp() makes gtest skip the test body, so no test runs on an empty
    // graph.
    void SetUp() override { ASSERT_TRUE(graph_->Add(Bytes(kPeople))); }

    ResultsPtr Run(const char16_t* text)
    {
        // The query is a local and dies on return, so the results handed back must not depend on
        // it. A failed compile is reported but does not stop here; callers assert on the pointer
        // before they use it.
        Query query(T(text), Query::Languages::Sparql);
        EXPECT_EQ(1, query.Valid) << Utf8(StringBuffer(T(text)));
        return query.Execute(graph_);
    }

    // Declared before graph_, so it is constructed first and destroyed last: the graph lives
    // wholly inside its lifetime.
    Globals guard_;
    GraphPtr graph_{new Graph()};
};

TEST_F(SparqlTest, TextThatIsNotSparqlDoesNotCompile)
{
    const char16_t* bad[] = {u"not sparql at all", u"SELECT ?x WHERE { ?x", u""};
    for (const char16_t* text : bad) {
        Query query(T(text), Query::Languages::Sparql);
        EXPECT_EQ(0, query.Valid);
        EXPECT_EQ("##parse error ##", Utf8(query.ErrorTitle));
        EXPECT_EQ("The query text could not be parsed.", Utf8(query.ErrorMessage));
        // A query that failed to compile converts to a null librdf pointer, and executing it
        // yields null results instead of throwing.
        EXPECT_EQ(nullptr, static_cast<librdf_query*>(query));
        EXPECT_FALSE(query.Execute(graph_));
    }
    Query good(T(kSelect), Query::Languages::Sparql);
    EXPECT_EQ(1, good.Valid);
    EXPECT_TRUE(good.ErrorTitle.isEmpty());
    EXPECT_EQ(Utf8(StringBuffer(T(kSelect))), Utf8(good.Text));
    // Even a valid query gives null results when the graph pointer is null.
    EXPECT_FALSE(good.Execute(GraphPtr()));
}

TEST_F(SparqlTest, SelectGivesOneRowPerSolution)
{
    ResultsPtr results = Run(kSelect);
    ASSERT_TRUE(results);
    ASSERT_EQ(2, results->length());
    Result& ann = (*results)[0];
    EXPECT_EQ(2, ann.Count);
    // Bindings are numbered by name and not in SELECT order: ?who is listed first, yet index 0 is
    // "name" and index 1 is "who". An index past the end gives an empty name.
    EXPECT_EQ("name", Utf8(ann(0)));
    EXPECT_EQ("who", Utf8(ann(1)));
    EXPECT_EQ("", Utf8(ann(2)));
    ASSERT_TRUE(ann[T(u"who")]);
    EXPECT_EQ("urn:p:1", Utf8(ann[T(u"who")]->Value));
    EXPECT_EQ(Types::Uri, ann[T(u"who")]->Type);
    // The language of a literal does not survive into the row.
    EXPECT_EQ("Ann", Utf8(ann[T(u"name")]->Value));
    EXPECT_EQ(Types::Literal, ann[T(u"name")]->Type);
    EXPECT_TRUE(ann[T(u"name")]->Language.isEmpty());
    EXPECT_EQ("Bob", Utf8((*results)[1][T(u"name")]->Value));

    // Out of range: an empty row, whatever was written into one before.
    (*results)[5][T(u"junk")].reset(new RDF::Node(T(u"x"), Types::Literal));
    // With two rows, 2 is the first index past the end and -1 lies before the start. Both must
    // still show no bindings after the write through index 5.
    EXPECT_EQ(0, (*results)[2].Count);
    EXPECT_EQ(0, (*results)[-1].Count);
}

TEST_F(SparqlTest, BlankNodesAndBooleans)
{
    ResultsPtr groups = Run(u"SELECT ?g WHERE { ?p <http://schemas.orvel.com/tallix/group> ?g }");
    ASSERT_TRUE(groups);
    ASSERT_EQ(1, groups->length());
    EXPECT_EQ(Types::Blank, (*groups)[0][T(u"g")]->Type);

    ResultsPtr ask = Run(u"ASK { ?s ?p ?o }");
    ASSERT_TRUE(ask);
    // An ASK result is not null but has no rows, so length() cannot tell yes from no. The answer
    // is found in the RDF/XML form, while N-Triples gives an empty string.
    EXPECT_EQ(0, ask->length());
    EXPECT_NE(std::string::npos, Utf8(ask->Serialize(Graph::SerializationFormats::RdfXml)).find("true"));
    EXPECT_TRUE(ask->Serialize(Graph::SerializationFormats::NTriples).isEmpty());
}

TEST_F(SparqlTest, SerialisedResultsStayWholeAfterTheRowsAreRead)
{
    ResultsPtr results = Run(kSelect);
    ASSERT_TRUE(results);
    // Counting the rows before serialising must not use up the solutions: both texts still have to
    // hold two sparql:result elements.
    EXPECT_EQ(2, results->length());
    const StringBuffer first = results->Serialize(Graph::SerializationFormats::RdfXml);
    const StringBuffer second = results->Serialize(Graph::SerializationFormats::RdfXml);
    EXPECT_EQ(Utf8(first), Utf8(second));
    XmlDocumentPtr doc = XmlSchema::NewDoc(first);
    ASSERT_TRUE(doc);
    EXPECT_EQ(
        2,
        XmlSchema::GetElementsByTagName(XmlSchema::DocumentNode(doc), T(u"sparql:result"), Namespaces::Defaults).Count);

    // And the other way round: written first, then read.
    ResultsPtr again = Run(kSelect);
    EXPECT_FALSE(again->Serialize(Graph::SerializationFormats::RdfXml).isEmpty());
    EXPECT_EQ(2, again->length());
}

TEST_F(SparqlTest, GraphResultsSerialiseAsRdfXml)
{
    ResultsPtr results = Run(u"CONSTRUCT { ?who <http://schemas.orvel.com/tallix/known> \"yes\" } "
                             u"WHERE { ?who <http://schemas.orvel.com/tallix/name> ?n }");
    ASSERT_TRUE(results);
    // CONSTRUCT yields triples, not rows, so the length is 0 although the result has content.
    EXPECT_EQ(0, results->length());
    const StringBuffer text = results->Serialize(Graph::SerializationFormats::RdfXml);
    Graph back;
    ASSERT_TRUE(back.Add(UTF16to8(text))) << Utf8(text);
    Graph::Triples found;
    // The null subject matches any subject. Both people have a name, so the template produced two
    // triples with the value "yes".
    EXPECT_EQ(2, back.FindTriples(found, nullptr, Types::Uri, T(u"tallix:known"), T(u"yes"), Types::Literal));
    EXPECT_EQ(Utf8(text), Utf8(results->Serialize(Graph::SerializationFormats::RdfXml)));
}

TEST_F(SparqlTest, RowsCanBeAddedRemovedAndCleared)
{
    ResultsPtr results = Run(kSelect);
    ASSERT_TRUE(results);
    Result extra;
    extra[T(u"who")].reset(new RDF::Node(T(u"urn:p:3"), Types::Uri));
    // Add() returns 2, the index at which the new row is then read.
    EXPECT_EQ(2, results->Add(extra));
    EXPECT_EQ(3, results->length());
    EXPECT_EQ("urn:p:3", Utf8((*results)[2][T(u"who")]->Value));
    // Removing row 0 takes Ann out and moves Bob down to index 0. Index 7 is out of range and is
    // ignored, so the length goes from 3 to 2.
    results->RemoveAt(0);
    results->RemoveAt(7);
    EXPECT_EQ(2, results->length());
    EXPECT_EQ("Bob", Utf8((*results)[0][T(u"name")]->Value));
    results->Clear();
    EXPECT_EQ(0, results->length());
}

TEST_F(SparqlTest, ResultsOutliveTheirQueryAndGraph)
{
    ResultsPtr results;
    {
        // A graph of the test's own, not graph_, which the fixture would keep alive. It and the
        // query are released at the closing brace, before the rows are first counted.
        GraphPtr graph(new Graph());
        ASSERT_TRUE(graph->Add(Bytes(kPeople)));
        Query query(T(kSelect), Query::Languages::Sparql);
        results = query.Execute(graph);
    }
    ASSERT_TRUE(results);
    EXPECT_EQ(2, results->length());
}

TEST(SparqlRowTest, BindingsInNameOrder)
{
    Result row;
    // Looking up a missing name inserts an empty binding, so this check alone raises Count to 1.
    // Use Contains() to test for a name without adding it; it is case-sensitive.
    EXPECT_FALSE(row[T(u"b")]);
    EXPECT_EQ(1, row.Count);
    row[T(u"a")].reset(new RDF::Node(T(u"1"), Types::Literal));
    row[T(u"c")];
    EXPECT_EQ(3, row.Count);
    EXPECT_TRUE(row.Contains(T(u"c")));
    EXPECT_FALSE(row.Contains(T(u"C")));
    std::string names;
    for (const auto& binding : row)
        names += Utf8(binding.first);
    EXPECT_EQ("abc", names);

    Result copy(row);
    // Index 1 is "b" in the order a, b, c, so "c" moves down to index 1. An index or name that
    // does not exist is ignored.
    row.RemoveAt(1);
    row.RemoveAt(9);
    row.Remove(T(u"missing"));
    EXPECT_EQ(2, row.Count);
    EXPECT_EQ("c", Utf8(row(1)));
    row.Remove(T(u"a"));
    EXPECT_EQ(1, row.Count);
    // The copy was taken before the removals and keeps its three bindings, as it does again after
    // the assigned row is cleared.
    EXPECT_EQ(3, copy.Count);
    Result assigned;
    assigned = copy;
    EXPECT_EQ("1", Utf8(assigned[T(u"a")]->Value));
    assigned.Clear();
    EXPECT_EQ(0, assigned.Count);
    EXPECT_EQ(3, copy.Count);
}

} // namespace
