/*
 * Turns ids into resource names, builds nodes and triples from them, and searches or edits the
 * statements of a graph the caller passes in. Nothing is kept between calls: getTargetGraph and
 * getQueryGraph pick one of the holder's graphs, which may be null, and the search, removal and
 * replace functions accept that null. Text lookups end in findTriples and take the first match,
 * while a replacement is a removal followed by an add.
 */
#include "DataControllerHelper.h"

#include "AssessmentVocabulary.h"
#include "tags.h"

using Tallix::StringBuffer;
typedef Tallix::RDF::Node::Types Types;

namespace {

StringBuffer WithPrefix(const StringBuffer& prefix, const StringBuffer& id)
{
    // A colon at any position, the first included, returns the id unchanged. An empty id holds
    // none and so gives the bare prefix.
    return id.indexOf(u':') >= 0 ? id : prefix + id;
}

} // namespace

StringBuffer DataControllerHelper::getUrn(const StringBuffer& id)
{
    return WithPrefix(FOLIOSET_URN, id);
}

StringBuffer DataControllerHelper::getTallixUrn(const StringBuffer& id)
{
    return WithPrefix(TALLIX_URN, id);
}

// New pieces do not stay together at the end of the list: splitting "b,a" at commas into a list
// that holds "c" leaves a, b, c and returns 2.
int DataControllerHelper::splitString(const unsigned short* text, Tallix::StringList& list,
                                      const unsigned short* delimiters)
{
    const int added = Tallix::Tags::SplitAndNormalize(text, list, delimiters);
    // The whole list, entries from before the call included.
    list.Sort(0);
    return added;
}

StringBuffer DataControllerHelper::getFirstTripleObjectText(const GraphPtr& graph, const StringBuffer& subject,
                                                            Tallix::RDF::Node::Types::Enumeration subjectKind,
                                                            const StringBuffer& predicate)
{
    StringBuffer text;
    // The result is dropped, so a missing statement and an empty value look the same here;
    // findFirstObjectText tells them apart. The subject is used as given, without a prefix from
    // getUrn.
    findFirstObjectText(graph, makeNode(subject, subjectKind), predicate, text);
    return text;
}

DataControllerHelper::GraphPtr DataControllerHelper::getTargetGraph(const AssessmentRdf& rdf, bool useTemp,
                                                                    bool useSerialize)
{
    // Tested first, so the serialize graph wins when both flags are true. This is the reverse of
    // the order stated for serializeGraphToString in IAssessmentManager.
    if (useSerialize)
        return rdf.getSerializeGraph();
    return useTemp ? rdf.getTempGraph() : rdf.getGraph();
}

DataControllerHelper::GraphPtr DataControllerHelper::getQueryGraph(const AssessmentRdf& rdf, bool fromKeepACopy)
{
    return fromKeepACopy ? rdf.getKeepACopyGraph() : rdf.getGraph();
}

DataControllerHelper::NodePtr DataControllerHelper::makeNode(const StringBuffer& text,
                                                             Tallix::RDF::Node::Types::Enumeration kind)
{
    return NodePtr(new Tallix::RDF::Node(text, kind));
}

DataControllerHelper::NodePtr DataControllerHelper::makeResource(const StringBuffer& id)
{
    return makeNode(getUrn(id), Types::Uri);
}

DataControllerHelper::TriplePtr DataControllerHelper::makeTriple(const NodePtr& subject, const StringBuffer& predicate,
                                                                 const NodePtr& object)
{
    // The predicate becomes a URI node with its text as given, so callers pass the full name.
    return TriplePtr(new Tallix::RDF::Triple(subject, makeNode(predicate, Types::Uri), object));
}

DataControllerHelper::TriplePtr DataControllerHelper::makeLiteralTriple(const NodePtr& subject,
                                                                        const StringBuffer& predicate,
                                                                        const StringBuffer& value)
{
    return makeTriple(subject, predicate, makeNode(value, Types::Literal));
}

DataControllerHelper::Triples DataControllerHelper::findTriples(const GraphPtr& graph, const NodePtr& subject,
                                                                const StringBuffer& predicate)
{
    Triples found;
    // An empty subject text would match every subject.
    if (graph && subject && subject->Value.length() > 0)
        graph->FindTriples(found, subject->Value, subject->Type, predicate, nullptr, Types::Literal);
    return found;
}

bool DataControllerHelper::findFirstObjectText(const GraphPtr& graph, const NodePtr& subject,
                                               const StringBuffer& predicate, StringBuffer& text)
{
    const Triples found = findTriples(graph, subject, predicate);
    // Only the first match is looked at. If it has no object the answer is false, even when later
    // matches have one, and text keeps what the caller had in it.
    if (found.empty() || !found.front() || !found.front()->ObjectNode)
        return false;
    text = found.front()->ObjectNode->Value;
    return true;
}

int DataControllerHelper::removeTriples(const GraphPtr& graph, const NodePtr& subject, const StringBuffer& predicate)
{
    if (!graph || !subject || subject->Value.length() == 0)
        return 0;
    // A null node in the pattern stands for any value, so an empty predicate turns into a null
    // pointer here and not into a node with empty text. The object is null in either case.
    const NodePtr predicateNode = predicate.length() > 0 ? makeNode(predicate, Types::Uri) : NodePtr();
    const Triples pattern(1, TriplePtr(new Tallix::RDF::Triple(subject, predicateNode, NodePtr())));
    return graph->Remove(pattern);
}

bool DataControllerHelper::replaceLiteral(const GraphPtr& graph, const NodePtr& subject, const StringBuffer& predicate,
                                          const StringBuffer& value)
{
    if (!graph)
        return false;
    // Must run before the add: the pattern fits any object, so afterwards it would take the new
    // literal too. A predicate without an old value is simply added. Pass a non-empty predicate,
    // since an empty one clears every statement of the subject.
    removeTriples(graph, subject, predicate);
    graph->Add(Triples{makeLiteralTriple(subject, predicate, value)});
    return true;
}
