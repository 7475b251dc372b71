#include "DataControllerHelper.h"

#include "AssessmentVocabulary.h"
#include "tags.h"

using Tallix::StringBuffer;

namespace {

StringBuffer WithPrefix(const StringBuffer& prefix, const StringBuffer& id)
{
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

int DataControllerHelper::splitString(const unsigned short* text, Tallix::StringList& list,
                                      const unsigned short* delimiters)
{
    const int added = Tallix::Tags::SplitAndNormalize(text, list, delimiters);
    // The whole list, entries from before the call included.
    list.Sort(0);
    return added;
}

StringBuffer DataControllerHelper::getFirstTripleObjectText(const boost::shared_ptr<Tallix::RDF::Graph>& graph,
                                                            const StringBuffer& subject,
                                                            Tallix::RDF::Node::Types::Enumeration subjectKind,
                                                            const StringBuffer& predicate)
{
    if (!graph)
        return StringBuffer();
    Tallix::RDF::Graph::Triples found;
    graph->FindTriples(found, subject, subjectKind, predicate, nullptr, Tallix::RDF::Node::Types::Literal);
    if (found.empty() || !found.front() || !found.front()->ObjectNode)
        return StringBuffer();
    return found.front()->ObjectNode->Value;
}
