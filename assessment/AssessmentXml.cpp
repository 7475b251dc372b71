/*
 * Keeps the XML documents, the submissions map and four recorded elements, and ties each recorded
 * element to a share of its document. Setters pass through Record, which accepts an owner only if
 * the element really belongs to it; the one-argument forms first look the owner up with OwnerOf.
 * Replacing a document leaves the recorded elements alone, so an element can go on pointing into a
 * document that the store no longer uses. A separate counter and listener report when answers
 * arrive.
 */
#include "AssessmentXml.h"

#include <utility>

using xercesc::DOMElement;

namespace {

// Ownership is decided by comparing document pointers, not content, so an identical copy does not
// count. The element must not be null; both callers check that first.
bool Owns(const AssessmentXml::XmlDocumentPtr& document, const DOMElement* element)
{
    return document && document->Document && element->getOwnerDocument() == document->Document;
}

} // namespace

AssessmentXml::AssessmentXml() = default;

AssessmentXml::~AssessmentXml()
{
    submissionsMap_.clear();
}

AssessmentXml::XmlDocumentPtr AssessmentXml::getXmlDocument() const
{
    return xmlDocument_;
}

void AssessmentXml::setXmlDocument(XmlDocumentPtr document)
{
    xmlDocument_ = std::move(document);
}

AssessmentXml::XmlDocumentPtr AssessmentXml::getMultiAssessmentXmlDocument() const
{
    return multiAssessmentXmlDocument_;
}

void AssessmentXml::setMultiAssessmentXmlDocument(XmlDocumentPtr document)
{
    multiAssessmentXmlDocument_ = std::move(document);
}

AssessmentXml::XmlDocumentPtr AssessmentXml::getKeepACopyOfThisXmlDocument() const
{
    return keepACopyOfThisXmlDocument_;
}

void AssessmentXml::setKeepACopyOfThisXmlDocument(XmlDocumentPtr document)
{
    keepACopyOfThisXmlDocument_ = std::move(document);
}

DOMElement* AssessmentXml::getAssessmentElement() const
{
    return assessmentElement_.element;
}

void AssessmentXml::setAssessmentElement(DOMElement* element)
{
    Record(assessmentElement_, element, OwnerOf(element));
}

void AssessmentXml::setAssessmentElement(DOMElement* element, const XmlDocumentPtr& owner)
{
    Record(assessmentElement_, element, owner);
}

DOMElement* AssessmentXml::getSubmissionsElement() const
{
    return submissionsElement_.element;
}

void AssessmentXml::setSubmissionsElement(DOMElement* element)
{
    Record(submissionsElement_, element, OwnerOf(element));
}

void AssessmentXml::setSubmissionsElement(DOMElement* element, const XmlDocumentPtr& owner)
{
    Record(submissionsElement_, element, owner);
}

DOMElement* AssessmentXml::getQuestionsElement() const
{
    return questionsElement_.element;
}

void AssessmentXml::setQuestionsElement(DOMElement* element)
{
    Record(questionsElement_, element, OwnerOf(element));
}

void AssessmentXml::setQuestionsElement(DOMElement* element, const XmlDocumentPtr& owner)
{
    Record(questionsElement_, element, owner);
}

DOMElement* AssessmentXml::getPresentationsElement() const
{
    return presentationsElement_.element;
}

void AssessmentXml::setPresentationsElement(DOMElement* element)
{
    Record(presentationsElement_, element, OwnerOf(element));
}

void AssessmentXml::setPresentationsElement(DOMElement* element, const XmlDocumentPtr& owner)
{
    Record(presentationsElement_, element, owner);
}

SubmissionsMap* AssessmentXml::GetSubmissionsMap()
{
    return &submissionsMap_;
}

// Passing a null element clears the slot and releases its share of the old document. With an owner
// that does not match, the element is still recorded but without a share.
void AssessmentXml::Record(RecordedElement& slot, DOMElement* element, const XmlDocumentPtr& owner)
{
    slot.element = element;
    // A share of a document the element is not in would keep nothing valid.
    slot.owner = element && Owns(owner, element) ? owner : XmlDocumentPtr();
}

AssessmentXml::XmlDocumentPtr AssessmentXml::OwnerOf(const DOMElement* element) const
{
    if (!element)
        return XmlDocumentPtr();
    // The recorded owners are searched too, because a document replaced in the store may live on
    // only there. If the questions element still holds the old gradebook, a presentations element
    // from that gradebook finds its owner this way. Pointers are listed so that no shares are
    // copied during the search.
    for (const XmlDocumentPtr* held : {&xmlDocument_, &multiAssessmentXmlDocument_, &keepACopyOfThisXmlDocument_,
                                       &assessmentElement_.owner, &submissionsElement_.owner,
                                       &questionsElement_.owner, &presentationsElement_.owner}) {
        if (Owns(*held, element))
            return *held;
    }
    // Submission documents come last, and the share returned keeps one alive even after its entry
    // leaves the map.
    for (const auto& entry : submissionsMap_) {
        if (Owns(entry.second, element))
            return entry.second;
    }
    return XmlDocumentPtr();
}

void AssessmentXml::noteAnswersTaken()
{
    // Counted before the listener runs, so a listener that reads the count already sees the new
    // value: 4 becomes 5, then it is called.
    ++answersTaken_;
    if (answersListener_)
        answersListener_();
}

unsigned long AssessmentXml::answersTakenCount() const
{
    return answersTaken_;
}

void AssessmentXml::setAnswersListener(std::function<void()> listener)
{
    // An empty function removes the listener; answers are still counted.
    answersListener_ = std::move(listener);
}
