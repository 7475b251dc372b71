// IAssessment: one assessment of a document's assessment store, identified
// by its xml:id in the multi-assessment gradebook. Gradebook operations go
// to the store's gradebook sub-controller, page operations to the question
// and title-page sub-controllers; the facade keeps nothing but its id, the
// store and its results.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

// Names are enough here because the interface only mentions these types inside shared pointers; a
// caller that uses a returned object needs that type's own header.
class IContent;
class IQuestion;
class ITitle;
class Results;
class Student;

namespace Tallix {
class XmlDocument;
}

class IAssessment
{
public:
    typedef Tallix::StringBuffer String;
    // Holding this pointer keeps the document alive. A raw DOMElement pointer into it does not.
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    // Virtual, so that deleting through this interface runs the implementing class's destructor.
    virtual ~IAssessment();

    virtual boost::shared_ptr<IContent> getContent(const String& contentId) = 0;
    virtual boost::shared_ptr<IQuestion> getQuestion(const String& questionId) = 0;
    virtual boost::shared_ptr<ITitle> getTitle(const String& titleId) = 0;
    // The flag follows getQueryGraph in DataControllerHelper: true reads the keep-a-copy graph,
    // false the main graph.
    virtual String getAssessmentTitle(const bool& fromKeepACopy) = 0;
    virtual bool deleteQuestionOrTitle(const String& pageId) = 0;
    // The last two flags choose the graph as in getTargetGraph: both false means the main graph,
    // and toSerialize wins over toTemp. Nine texts of the same type stand in a row, so the
    // compiler cannot catch two that are swapped.
    virtual bool addTitlePage(const String& pageId, const String& title, const String& subject, const String& topic,
                              const String& type, const String& feedback, const String& displayCorrect,
                              const String& displayAverage, const String& rememberNames, const bool& ignoredFlag,
                              const bool& toTemp, const bool& toSerialize) = 0;
    // Takes the same two target flags as addTitlePage. The points travel as text, not as a number.
    virtual bool addQuestion(const String& pageId, const String& points, const String& tags, const String& note,
                             const String& kind, const String& mathGradingOption, const String& labelStyle,
                             const bool& toTemp, const bool& toSerialize) = 0;
    virtual XmlDocumentPtr getAssessmentXml() = 0;
    // The document pointer and submissionsId are non-const references, so the call can replace the
    // caller's pointer and hand an id back.
    virtual bool createXmlDocStructure(XmlDocumentPtr& document, const String& resourceId,
                                       const String& accumulationId, const String& linkTarget, const bool& anonymous,
                                       const bool& leaveSubmissionsElement, String& submissionsId) = 0;
    virtual bool addPageXml(const String& pageId, const String& points, const String& questionNumber,
                            const String& supported, const String& pageText, const Tallix::StringList& inputIds,
                            const Tallix::StringList& choiceIds, const Tallix::StringList& objectIds,
                            const Tallix::StringList& objectTexts) = 0;
    // Both the document and the element pointer are taken by reference and can be set by the call;
    // the element is of the type that addPresentationElement takes.
    virtual bool createPresentationsXmlHeader(XmlDocumentPtr& document, xercesc::DOMElement*& element,
                                              const String& targetFileSize) = 0;
    virtual void addPresentationElement(xercesc::DOMElement*& element, const String& fileReference,
                                        const String& resourceId) = 0;
    virtual XmlDocumentPtr getDummySubmissionNode() = 0;
    // Adds the student's submission to this assessment in the gradebook.
    virtual boost::shared_ptr<Student> addStudent(const String& studentId, const String& number,
                                                  const String& familyName, const String& givenName,
                                                  const bool& absent) = 0;
    // The last argument is an output, so it needs a variable of the caller's own.
    virtual bool appendAssessment(XmlDocumentPtr& document, const bool& keepExisting, const String& resourceId,
                                  String& replacedId) = 0;
    virtual String getQuestionId(const String& pageId) = 0;
    virtual XmlDocumentPtr getSubmissionsNode() = 0;
    // Expects a question's XML id, not the page id that getQuestionId starts from.
    virtual bool isQuestionGuidFound(const String& questionXmlId) = 0;
    // The same object for the life of the facade.
    virtual boost::shared_ptr<Results> getResults() = 0;
    // The pointer is passed by non-const reference, so callers should go on with the document it
    // holds after the call.
    virtual bool removeUnsupportedQuestionsFromXml(XmlDocumentPtr& document) = 0;
};

// Being inline, this is one object shared by every source file that includes the header, and const
// keeps it empty. It can therefore be returned or bound by reference where there is no assessment.
inline const boost::shared_ptr<IAssessment> NULL_IASSESSMENTPTR;
