// Tallix::RDF: the process's one librdf world and the lock that serialises
// every call into librdf; RDF::Node and RDF::Triple, plain UTF-16 values that
// make their librdf objects on demand; RDF::Predicate, a prefixed name
// expanded to its full URI.
#pragma once

#include "stringbuffer.h"
#include "xpathvariables.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <librdf.h>

namespace Tallix {

class RDF
{
public:
    RDF();
    virtual ~RDF();

    RDF(const RDF&) = delete;
    RDF& operator=(const RDF&) = delete;

    // Null while no instance lives.
    static librdf_world* world;
    static int initcount;
    static boost::recursive_mutex worldMutex;

    // Defined in rdfgraph.h and sparql.h.
    struct LockWorldFlag;
    class Graph;
    class Query;
    class Result;
    class Results;

    class Node
    {
    public:
        struct Types {
            enum Enumeration { Literal = 0, Uri = 1, Blank = 2, Variable = 3 };
        };

        Node();
        // Copies the texts of a resource, literal or blank library node.
        Node(librdf_node* node, bool owns);
        // A Uri text is expanded when it is a prefixed name of the default
        // namespace table.
        Node(const unsigned short* text, Types::Enumeration kind);
        // A literal; the qualifier is a datatype when it starts with "xsd:",
        // "http://" or "urn:", a language otherwise.
        Node(const unsigned short* value, const unsigned short* qualifier);
        virtual ~Node();

        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        // False for a variable, or when librdf refuses the node.
        bool MakeNode();
        StringBuffer FormattedString();
        bool operator==(const unsigned short* text) const;
        operator const unsigned short*() const;
        operator librdf_node*() const;

    private:
        bool owns_;
        librdf_node* node_;
        Types::Enumeration kind_;
        StringBuffer value_;
        StringBuffer language_;
        StringBuffer datatype_;

    public:
        const StringBuffer& Value;
        const StringBuffer& Language;
        const StringBuffer& Datatype;
        const Types::Enumeration& Type;
    };

    class Triple
    {
    public:
        typedef boost::shared_ptr<Node> NodePtr;

        // Empty pointers are wildcards.
        Triple(const NodePtr& subject, const NodePtr& predicate, const NodePtr& object);
        // Its nodes borrow from the statement and must not outlive it.
        Triple(librdf_statement* statement, bool owns);
        Triple(const unsigned short* subject, const unsigned short* predicate, const unsigned short* object,
               Node::Types::Enumeration objectKind, const unsigned short* qualifier = nullptr);
        Triple(const unsigned short* subject, Node::Types::Enumeration subjectKind,
               const unsigned short* predicate, const unsigned short* object,
               Node::Types::Enumeration objectKind, const unsigned short* qualifier = nullptr);
        virtual ~Triple();

        Triple(const Triple&) = delete;
        Triple& operator=(const Triple&) = delete;

        bool MakeStatement();
        operator librdf_statement*() const;

    private:
        static NodePtr MakeObject(const unsigned short* object, Node::Types::Enumeration kind,
                                  const unsigned short* qualifier);

        librdf_statement* statement_;
        NodePtr subject_;
        NodePtr predicate_;
        NodePtr object_;
        bool owns_;

    public:
        const NodePtr& SubjectNode;
        const NodePtr& PredicateNode;
        const NodePtr& ObjectNode;
    };

    class Predicate
    {
    public:
        Predicate(const unsigned short* text, const XPathVariables& namespaces);
        operator const unsigned short*() const;

    private:
        StringBuffer uri_;
    };
};

} // namespace Tallix
