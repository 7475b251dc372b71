// AssessmentXml holds the XML side of one document's assessment store: the
// assessment XML document, the multi-assessment gradebook ("assessment.xml"),
// the kept copy of an assessment, four elements recorded while a gradebook
// is built, and the map of submission documents. Shared like AssessmentRdf.
//
// A recorded element keeps a share of the document it belongs to, so that
// it stays valid when that document is replaced in the store (or dropped by
// the caller who built it) while the element is still recorded.
#pragma once

#include "SubmissionsMap.h"
#include "xmlschema.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <functional>

class AssessmentXml
{
public:
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    AssessmentXml();
    // Empties the submissions map before the documents go.
    ~AssessmentXml();

    AssessmentXml(const AssessmentXml&) = delete;
    AssessmentXml& operator=(const AssessmentXml&) = delete;

    XmlDocumentPtr getXmlDocument() const;
    void setXmlDocument(XmlDocumentPtr document);
    // The gradebook of all the document's assessments.
    XmlDocumentPtr getMultiAssessmentXmlDocument() const;
    void setMultiAssessmentXmlDocument(XmlDocumentPtr document);
    XmlDocumentPtr getKeepACopyOfThisXmlDocument() const;
    void setKeepACopyOfThisXmlDocument(XmlDocumentPtr document);

    // Setting a document never changes these. The one-argument setters find
    // the element's document among those the store holds; an element of any
    // other document is kept as given, and its caller keeps it alive.
    xercesc::DOMElement* getAssessmentElement() const;
    void setAssessmentElement(xercesc::DOMElement* element);
    void setAssessmentElement(xercesc::DOMElement* element, const XmlDocumentPtr& owner);
    xercesc::DOMElement* getSubmissionsElement() const;
    void setSubmissionsElement(xercesc::DOMElement* element);
    void setSubmissionsElement(xercesc::DOMElement* element, const XmlDocumentPtr& owner);
    xercesc::DOMElement* getQuestionsElement() const;
    void setQuestionsElement(xercesc::DOMElement* element);
    void setQuestionsElement(xercesc::DOMElement* element, const XmlDocumentPtr& owner);
    xercesc::DOMElement* getPresentationsElement() const;
    void setPresentationsElement(xercesc::DOMElement* element);
    void setPresentationsElement(xercesc::DOMElement* element, const XmlDocumentPtr& owner);

    // The map itself, changed in place by its callers.
    SubmissionsMap* GetSubmissionsMap();

    // Students' answers were taken in (into the map or the gradebook): the
    // count goes up and the listener, when there is one, hears it at once,
    // so that answers not yet saved are not only in memory.
    void noteAnswersTaken();
    unsigned long answersTakenCount() const;
    void setAnswersListener(std::function<void()> listener);

private:
    struct RecordedElement {
        xercesc::DOMElement* element = nullptr;
        XmlDocumentPtr owner;
    };

    void Record(RecordedElement& slot, xercesc::DOMElement* element, const XmlDocumentPtr& owner);
    // The held document that the element belongs to; empty when none.
    XmlDocumentPtr OwnerOf(const xercesc::DOMElement* element) const;

    XmlDocumentPtr xmlDocument_;
    XmlDocumentPtr multiAssessmentXmlDocument_;
    XmlDocumentPtr keepACopyOfThisXmlDocument_;
    RecordedElement assessmentElement_;
    RecordedElement submissionsElement_;
    RecordedElement questionsElement_;
    RecordedElement presentationsElement_;
    SubmissionsMap submissionsMap_;
    unsigned long answersTaken_ = 0;
    std::function<void()> answersListener_;
};
