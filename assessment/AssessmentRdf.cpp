/*
 * Plain storage for five independent graph pointers: setting one never touches the others, and
 * nothing here checks for null. Setters take the pointer by value and move it into place, which
 * saves one change of the share count.
 */
#include "AssessmentRdf.h"

#include <utility>

AssessmentRdf::AssessmentRdf() = default;

AssessmentRdf::~AssessmentRdf() = default;

AssessmentRdf::GraphPtr AssessmentRdf::getGraph() const
{
    return graph_;
}

void AssessmentRdf::setGraph(GraphPtr graph)
{
    graph_ = std::move(graph);
}

AssessmentRdf::GraphPtr AssessmentRdf::getTempGraph() const
{
    return tempGraph_;
}

void AssessmentRdf::setTempGraph(GraphPtr graph)
{
    tempGraph_ = std::move(graph);
}

AssessmentRdf::GraphPtr AssessmentRdf::getClipboardGraph() const
{
    return clipboardGraph_;
}

void AssessmentRdf::setClipboardGraph(GraphPtr graph)
{
    clipboardGraph_ = std::move(graph);
}

AssessmentRdf::GraphPtr AssessmentRdf::getKeepACopyGraph() const
{
    return keepACopyGraph_;
}

void AssessmentRdf::setKeepACopyGraph(GraphPtr graph)
{
    keepACopyGraph_ = std::move(graph);
}

AssessmentRdf::GraphPtr AssessmentRdf::getSerializeGraph() const
{
    return serializeGraph_;
}

void AssessmentRdf::setSerializeGraph(GraphPtr graph)
{
    serializeGraph_ = std::move(graph);
}

void AssessmentRdf::resetSerializeGraph()
{
    // Drops only the store's share; a caller that still holds the graph can go on using it.
    serializeGraph_.reset();
}
