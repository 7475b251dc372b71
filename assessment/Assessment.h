// Assessment: the assessment facade over one document's store. It makes its
// Results once, at construction, and hands out that same object for its
// whole life.
#pragma once

#include "IAssessment.h"

#include <boost/shared_ptr.hpp>

// Forward declarations are enough here, since boost::shared_ptr may be named with an incomplete
// type; code that calls through these pointers needs the full headers.
class AssessmentDataController;
class IDataController;

// The facade ties one assessment id to one store: getSubmissionsNode and getAssessmentXml take no
// assessment id, though the AssessmentDataController methods of the same names need one.
// AssessmentFactory makes a new object for each request, so two facades for one id are separate
// objects over a shared store.
class Assessment : public IAssessment
{
public:
    Assessment(const boost::shared_ptr<IDataController>& dataController, const String& id);
    ~Assessment() override;

    boost::shared_ptr<IContent> getContent(const String& contentId) override;
    boost::shared_ptr<IQuestion> getQuestion(const String& questionId) override;
    boost::shared_ptr<ITitle> getTitle(const String& titleId) override;
    String getAssessmentTitle(const bool& fromKeepACopy) override;
    bool deleteQuestionOrTitle(const String& pageId) override;
    bool addTitlePage(const String& pageId, const String& title, const String& subject, const String& topic,
                      const String& type, const String& feedback, const String& displayCorrect,
                      const String& displayAverage, const String& rememberNames, const bool& ignoredFlag,
                      const bool& toTemp, const bool& toSerialize) override;
    bool addQuestion(const String& pageId, const String& points, const String& tags, const String& note,
                     const String& kind, const String& mathGradingOption, const String& labelStyle,
                     const bool& toTemp, const bool& toSerialize) override;
    XmlDocumentPtr getAssessmentXml() override;
    // document and submissionsId are non-const references, so the call can hand results back
    // through them besides its bool.
    bool createXmlDocStructure(XmlDocumentPtr& document, const String& resourceId, const String& accumulationId,
                               const String& linkTarget, const bool& anonymous, const bool& leaveSubmissionsElement,
                               String& submissionsId) override;
    // objectIds and objectTexts run in parallel: the data controller's addPageXml pairs entry i of
    // one with entry i of the other, so keep both in the same order.
    bool addPageXml(const String& pageId, const String& points, const String& questionNumber,
                    const String& supported, const String& pageText, const Tallix::StringList& inputIds,
                    const Tallix::StringList& choiceIds, const Tallix::StringList& objectIds,
                    const Tallix::StringList& objectTexts) override;
    bool createPresentationsXmlHeader(XmlDocumentPtr& document, xercesc::DOMElement*& element,
                                      const String& targetFileSize) override;
    void addPresentationElement(xercesc::DOMElement*& element, const String& fileReference,
                                const String& resourceId) override;
    XmlDocumentPtr getDummySubmissionNode() override;
    boost::shared_ptr<Student> addStudent(const String& studentId, const String& number, const String& familyName,
                                          const String& givenName, const bool& absent) override;
    // replacedId is an output; the data controller's version empties it first and then stores the
    // xml:id of an assessment it removed in favour of the new one.
    bool appendAssessment(XmlDocumentPtr& document, const bool& keepExisting, const String& resourceId,
                          String& replacedId) override;
    String getQuestionId(const String& pageId) override;
    XmlDocumentPtr getSubmissionsNode() override;
    bool isQuestionGuidFound(const String& questionXmlId) override;
    boost::shared_ptr<Results> getResults() override;
    bool removeUnsupportedQuestionsFromXml(XmlDocumentPtr& document) override;

private:
    boost::shared_ptr<AssessmentDataController> gradebook() const;

    String id_;
    // Shared with the AssessmentManager that asked for the facade, so the store lives as long as
    // either still holds it.
    boost::shared_ptr<IDataController> dataController_;
    boost::shared_ptr<Results> results_;
};
