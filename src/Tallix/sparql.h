// SPARQL over RDF graphs: RDF::Query compiles a query text, RDF::Results
// holds what executing it against a graph gave, read as rows (RDF::Result,
// variable names bound to nodes) through the SPARQL Query Results XML form,
// and written back out as that XML or, for graph results, as RDF/XML.
#pragma once

#include "rdf.h"
#include "rdfgraph.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace Tallix {

class RDF::Query
{
public:
    struct Languages {
        // Stored only: every text is compiled as SPARQL.
        enum Enumeration { Sparql = 0 };
    };

    Query(const unsigned short* text, Languages::Enumeration language);
    virtual ~Query();

    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Empty when the text did not compile, the graph has no model or
    // executing gave nothing.
    boost::shared_ptr<Results> Execute(const boost::shared_ptr<Graph>& graph);
    operator librdf_query*() const;

private:
    librdf_query* query_;
    int valid_;
    StringBuffer text_;
    StringBuffer errorTitle_;
    StringBuffer errorMessage_;
    Languages::Enumeration language_;

public:
    const StringBuffer& Text;
    const Languages::Enumeration& Language;
    const int& Valid;
    const StringBuffer& ErrorTitle;
    const StringBuffer& ErrorMessage;
};

class RDF::Result
{
public:
    typedef boost::shared_ptr<Node> NodePtr;
    typedef std::map<StringBuffer, NodePtr> Bindings;

    Result();
    Result(const Result& other);
    Result& operator=(const Result& other);

    // Binds a new name to an empty pointer first.
    NodePtr& operator[](const unsigned short* name);
    // The name of the i-th binding in name order; empty out of range.
    StringBuffer operator()(int i) const;
    bool Contains(const unsigned short* name) const;
    void Remove(const unsigned short* name);
    void RemoveAt(int i);
    void Clear();
    Bindings::const_iterator begin() const;
    Bindings::const_iterator end() const;

private:
    Bindings bindings_;
    int count_;

public:
    const int& Count;
};

class RDF::Results
{
public:
    // Takes ownership of the library results.
    explicit Results(librdf_query_results* results);
    virtual ~Results();

    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    // Reads the rows once; graph results have none.
    int length();
    // Out of range: an empty row (a fresh one each time).
    Result& operator[](int i);
    // Returns the index of the appended copy.
    int Add(const Result& row);
    void RemoveAt(int i);
    // The rows are not read again afterwards.
    void Clear();
    // RdfXml only: SPARQL Query Results XML, or RDF/XML for graph results.
    StringBuffer Serialize(Graph::SerializationFormats::Enumeration format);
    operator librdf_query_results*() const;

private:
    // The results as SPARQL Query Results XML. librdf can write them only
    // once, so the first text is kept for every later use.
    const std::string& ResultsXml();

    std::vector<Result> rows_;
    librdf_query_results* results_;
    bool loaded_;
    Result bogus_;
    bool written_;
    std::string text_;
};

} // namespace Tallix
