// Tallix::RDF::Graph: an in-memory librdf model that is parsed from RDF/XML,
// changed and searched through triples, described from a set of nodes and
// serialised as RDF/XML or N-Triples. Every call into librdf holds
// RDF::worldMutex. Parsing never reads files or the network on the text's
// behalf.
#pragma once

#include "bytebuffer.h"
#include "rdf.h"
#include "xmllists.h"
#include "xpathvariables.h"

#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace Tallix {

class XmlDocument;
typedef boost::shared_ptr<XmlDocument> XmlDocumentPtr;

// Storage of the graphs made from now on: "hashes" in memory (optionally
// indexing predicates), "trees" (the initial choice) or "memory".
void UseHashRDFGraphStore();
void UseHashRDFGraphStoreWithIndexPredicate();
void UseTreeRDFGraphStore();
void UseDefaultRDFGraphStore();

struct RDF::LockWorldFlag {
    // WorldLocked: the caller already holds RDF::worldMutex.
    enum Enumeration { LockWorld = 0, WorldLocked = 1 };
};

class RDF::Graph
{
public:
    struct SerializationFormats {
        // RdfXmlAbbrev is accepted by the text form of Serialize only.
        enum Enumeration { RdfXml = 0, NTriples = 1, RdfXmlAbbrev = 0x40000000 };
    };

    typedef boost::shared_ptr<Triple> TriplePtr;
    typedef std::vector<TriplePtr> Triples;
    typedef boost::shared_ptr<Graph> GraphPtr;
    typedef std::vector<Node::Types::Enumeration> Kinds;

    Graph();
    // Every triple whose statement can be made, in order.
    explicit Graph(const Triples& triples);
    Graph(const Graph& other);
    Graph& operator=(const Graph& other);
    virtual ~Graph();

    operator librdf_storage*() const;
    operator librdf_model*() const;

    // ---- Parsing RDF/XML (relative references against the base URI) ----
    // All or nothing: false, and the graph unchanged, when the text does not
    // parse.
    bool Add(const ByteBuffer& rdfxml);
    // Whether any statement of the text is in the graph.
    bool ifContains(const ByteBuffer& rdfxml);
    // Only RdfXml is read; empty when the file does not parse.
    static GraphPtr FromFile(const unsigned short* path, SerializationFormats::Enumeration format);
    static GraphPtr FromXmlDocument(const XmlDocumentPtr& document);

    // ---- Changing ----
    // Counts the triples added; those without a statement are skipped.
    int Add(const Triples& triples);
    // Each triple is a pattern (absent nodes match anything); counts removals.
    int Remove(const Triples& triples);
    // Every statement about the URI; false only for an empty text.
    bool Remove(const unsigned short* subject);
    // The answers of the response system, with what their blank nodes say.
    void RemoveAnswers();

    // ---- Searching ----
    // Appends the matches to `out` (never cleared) and counts them. Texts
    // that are null or empty are wildcards.
    int FindTriples(Triples& out, const unsigned short* subject, Node::Types::Enumeration subjectKind,
                    const unsigned short* predicate, const unsigned short* object, Node::Types::Enumeration objectKind,
                    const unsigned short* qualifier = nullptr,
                    LockWorldFlag::Enumeration lock = LockWorldFlag::LockWorld);
    TriplePtr FindOneTriple(const unsigned short* subject, const unsigned short* predicate,
                            Node::Types::Enumeration subjectKind);
    // subject -predicate1-> node -predicate2-> result.
    TriplePtr FindOneTripleViaIntermediateBlankNode(const unsigned short* subject, const unsigned short* predicate1,
                                                    const unsigned short* predicate2,
                                                    Node::Types::Enumeration subjectKind);
    // Every statement reachable from the nodes through URI and blank
    // objects, added to `out`; the lists come back extended by every node
    // reached. Counts the statements found.
    int Describe(StringList& subjects, Kinds& kinds, const GraphPtr& out);
    GraphPtr Describe(StringList& subjects, Kinds& kinds);
    GraphPtr Describe(const unsigned short* subject, Node::Types::Enumeration kind);

    // ---- Serialising ----
    // Empty for an unknown format; every prefix but "xml" is declared.
    StringBuffer Serialize(int format, const XPathVariables& namespaces);
    // RdfXml or NTriples into an open file; every prefix is declared.
    bool Serialize(FILE* file, SerializationFormats::Enumeration format, const XPathVariables& namespaces);

private:
    // The model, made with its storage when first asked for; null when
    // librdf could make none. The caller holds the lock.
    librdf_model* Model() const;
    // Makes storage and model; the caller holds the lock.
    void Create() const;
    void Free();
    void CopyFrom(const Graph& other);
    // Adds copies of the statements; false when any is refused.
    bool AddAll(const std::vector<librdf_statement*>& statements);
    // The serialised model; false when no serialiser could write it. The
    // caller holds the lock.
    bool SerializeToString(int format, const XPathVariables& namespaces, bool declareXml, std::string& text);
    // Whether the RDF/XML reads as a graph of the same statements; the
    // caller holds the lock.
    bool ReadsBackTheSame(const std::string& rdfxml);

    mutable librdf_storage* storage_;
    mutable librdf_model* model_;
    // The storage chosen when the graph was made.
    int store_;
    bool indexPredicates_;
};

} // namespace Tallix
