// DataControllerHelper: the assessment store's shared helpers. getUrn and
// getTallixUrn form the resource names stored in "metadata.rdf" and
// "assessment.xml", so their rule is part of the stored format: a text that
// holds a colon anywhere is taken to be a URN already.
#pragma once

#include "AssessmentRdf.h"
#include "rdf.h"
#include "rdfgraph.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>

class DataControllerHelper
{
public:
    typedef boost::shared_ptr<Tallix::RDF::Graph> GraphPtr;
    typedef boost::shared_ptr<Tallix::RDF::Node> NodePtr;
    typedef Tallix::RDF::Graph::TriplePtr TriplePtr;
    typedef Tallix::RDF::Graph::Triples Triples;

    // Pages and page objects: the document URN prefix and the identifier.
    static Tallix::StringBuffer getUrn(const Tallix::StringBuffer& id);
    // Assessments: the response URN prefix and the identifier.
    static Tallix::StringBuffer getTallixUrn(const Tallix::StringBuffer& id);
    // Appends the non-empty pieces between the delimiters, white space
    // tidied, then sorts the whole list ignoring case; counts the pieces added.
    static int splitString(const unsigned short* text, Tallix::StringList& list, const unsigned short* delimiters);
    // The object text (literal value or URI) of the first statement with that
    // subject and predicate; empty when there is none or no graph.
    static Tallix::StringBuffer getFirstTripleObjectText(const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                         const Tallix::StringBuffer& subject,
                                                         Tallix::RDF::Node::Types::Enumeration subjectKind,
                                                         const Tallix::StringBuffer& predicate);

    // ---- The sub-controllers' graph work ----
    // Where a write goes: the serialize graph when asked, else the temp
    // graph when asked, else the main graph.
    static GraphPtr getTargetGraph(const AssessmentRdf& rdf, bool useTemp, bool useSerialize);
    // Where a query reads: the keep-a-copy graph when asked, else the main graph.
    static GraphPtr getQueryGraph(const AssessmentRdf& rdf, bool fromKeepACopy);
    static NodePtr makeNode(const Tallix::StringBuffer& text, Tallix::RDF::Node::Types::Enumeration kind);
    // The page or object resource of an id (getUrn).
    static NodePtr makeResource(const Tallix::StringBuffer& id);
    static TriplePtr makeTriple(const NodePtr& subject, const Tallix::StringBuffer& predicate, const NodePtr& object);
    // The object is a plain literal.
    static TriplePtr makeLiteralTriple(const NodePtr& subject, const Tallix::StringBuffer& predicate,
                                       const Tallix::StringBuffer& value);
    // Every statement (subject, predicate, any object) in search order; an
    // empty predicate matches any. None without a graph.
    static Triples findTriples(const GraphPtr& graph, const NodePtr& subject, const Tallix::StringBuffer& predicate);
    // The object text of the first statement found; false when there is none.
    static bool findFirstObjectText(const GraphPtr& graph, const NodePtr& subject,
                                    const Tallix::StringBuffer& predicate, Tallix::StringBuffer& text);
    // Removes every statement (subject, predicate, any object); an empty
    // predicate removes every statement of the subject. Counts the removals.
    static int removeTriples(const GraphPtr& graph, const NodePtr& subject, const Tallix::StringBuffer& predicate);
    // Every value of the predicate gives way to the one literal; false, and
    // nothing changed, without a graph.
    static bool replaceLiteral(const GraphPtr& graph, const NodePtr& subject, const Tallix::StringBuffer& predicate,
                               const Tallix::StringBuffer& value);

private:
    DataControllerHelper() = delete;
};
