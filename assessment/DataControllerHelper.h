// DataControllerHelper: the assessment store's shared helpers. getUrn and
// getTallixUrn form the resource names stored in "metadata.rdf" and
// "assessment.xml", so their rule is part of the stored format: a text that
// holds a colon anywhere is taken to be a URN already.
#pragma once

#include "rdf.h"
#include "rdfgraph.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>

class DataControllerHelper
{
public:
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

private:
    DataControllerHelper() = delete;
};
