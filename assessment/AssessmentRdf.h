// AssessmentRdf holds the five RDF graphs of one document's assessment
// store. The data controller and every sub-controller share one holder, so a
// graph replaced through any of them is seen by all. It does no work of its
// own; every graph is absent until someone sets it.
#pragma once

#include "rdfgraph.h"

#include <boost/shared_ptr.hpp>

class AssessmentRdf
{
public:
    typedef boost::shared_ptr<Tallix::RDF::Graph> GraphPtr;

    AssessmentRdf();
    ~AssessmentRdf();

    AssessmentRdf(const AssessmentRdf&) = delete;
    AssessmentRdf& operator=(const AssessmentRdf&) = delete;

    // The document's response metadata, loaded from and saved to "metadata.rdf".
    GraphPtr getGraph() const;
    void setGraph(GraphPtr graph);
    GraphPtr getTempGraph() const;
    void setTempGraph(GraphPtr graph);
    GraphPtr getClipboardGraph() const;
    void setClipboardGraph(GraphPtr graph);
    // A copy of an assessment's metadata loaded from another file.
    GraphPtr getKeepACopyGraph() const;
    void setKeepACopyGraph(GraphPtr graph);
    // Collected for one serialisation to text, then reset.
    GraphPtr getSerializeGraph() const;
    void setSerializeGraph(GraphPtr graph);
    void resetSerializeGraph();

private:
    GraphPtr graph_;
    GraphPtr tempGraph_;
    GraphPtr clipboardGraph_;
    GraphPtr keepACopyGraph_;
    GraphPtr serializeGraph_;
};
