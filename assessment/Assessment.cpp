/*
 * Gives callers one object for working with a single assessment, while the data itself stays
 * behind the shared data controller. Most calls are handed straight to the assessment, question or
 * title page controller and return its answer unchanged. The stored id is added just where a call
 * concerns this assessment as a whole or looks something up inside it; other calls rely on the
 * page id or document they are given. Content, questions, titles and students are built on request
 * and not kept here, whereas the results object is made once and shared.
 */
#include "Assessment.h"

#include "AssessmentDataController.h"
#include "ContentFactory.h"
#include "IDataController.h"
#include "QuestionDataController.h"
#include "Results.h"
#include "Student.h"
#include "TitlePageDataController.h"

typedef IAssessment::String String;
typedef IAssessment::XmlDocumentPtr XmlDocumentPtr;

// The data controller must not be null, since the methods dereference it without a test. Results
// is built from the parameters rather than the members, so the order in which the members are
// declared does not matter to it.
Assessment::Assessment(const boost::shared_ptr<IDataController>& dataController, const String& id)
    : id_(id), dataController_(dataController), results_(new Results(id, dataController))
{
}

Assessment::~Assessment() = default;

// Asked for anew on each call, so no controller is held between calls. Callers use the result at
// once and need it to be non-null.
boost::shared_ptr<AssessmentDataController> Assessment::gradebook() const
{
    return dataController_->getAssessmentDataController();
}

// The assessment's id is not passed on, so the content id alone has to identify the item. The same
// holds for getQuestion and getTitle.
boost::shared_ptr<IContent> Assessment::getContent(const String& contentId)
{
    return ContentFactory::create(ContentFactory::Generic, dataController_, contentId);
}

boost::shared_ptr<IQuestion> Assessment::getQuestion(const String& questionId)
{
    return ContentFactory::createQuestion(dataController_, questionId);
}

boost::shared_ptr<ITitle> Assessment::getTitle(const String& titleId)
{
    return ContentFactory::createTitle(dataController_, titleId);
}

String Assessment::getAssessmentTitle(const bool& fromKeepACopy)
{
    return gradebook()->getAssessmentTitle(id_, fromKeepACopy);
}

// Title pages are deleted through the question controller too, although addTitlePage adds them
// through the title page controller.
bool Assessment::deleteQuestionOrTitle(const String& pageId)
{
    return dataController_->getQuestionDataController()->deleteQuestionOrTitle(pageId);
}

// Nine strings in a row are followed by three flags, so the compiler won't notice two swapped
// arguments; keep the order the same here and in the controller.
bool Assessment::addTitlePage(const String& pageId, const String& title, const String& subject, const String& topic,
                              const String& type, const String& feedback, const String& displayCorrect,
                              const String& displayAverage, const String& rememberNames, const bool& ignoredFlag,
                              const bool& toTemp, const bool& toSerialize)
{
    return dataController_->getTitlePageDataController()->addTitlePage(pageId, title, subject, topic, type, feedback,
                                                                       displayCorrect, displayAverage, rememberNames,
                                                                       ignoredFlag, toTemp, toSerialize);
}

bool Assessment::addQuestion(const String& pageId, const String& points, const String& tags, const String& note,
                             const String& kind, const String& mathGradingOption, const String& labelStyle,
                             const bool& toTemp, const bool& toSerialize)
{
    return dataController_->getQuestionDataController()->addQuestion(pageId, points, tags, note, kind,
                                                                     mathGradingOption, labelStyle, toTemp,
                                                                     toSerialize);
}

XmlDocumentPtr Assessment::getAssessmentXml()
{
    return gradebook()->getAssessmentXml(id_);
}

// id_ is slipped in as the second argument. document and submissionsId are non-const references,
// so the controller can replace the caller's values.
bool Assessment::createXmlDocStructure(XmlDocumentPtr& document, const String& resourceId,
                                       const String& accumulationId, const String& linkTarget, const bool& anonymous,
                                       const bool& leaveSubmissionsElement, String& submissionsId)
{
    return gradebook()->createXmlDocStructure(document, id_, resourceId, accumulationId, linkTarget, anonymous,
                                              leaveSubmissionsElement, submissionsId);
}

// Neither a document nor id_ is passed, so the controller settles which document receives the
// page. The four lists share one type and are told apart by position alone.
bool Assessment::addPageXml(const String& pageId, const String& points, const String& questionNumber,
                            const String& supported, const String& pageText, const Tallix::StringList& inputIds,
                            const Tallix::StringList& choiceIds, const Tallix::StringList& objectIds,
                            const Tallix::StringList& objectTexts)
{
    return gradebook()->addPageXml(pageId, points, questionNumber, supported, pageText, inputIds, choiceIds,
                                   objectIds, objectTexts);
}

// element is a reference to the caller's pointer, so the controller can set it for later
// addPresentationElement calls. In Xerces an element belongs to its document, so the document must
// outlive its use.
bool Assessment::createPresentationsXmlHeader(XmlDocumentPtr& document, xercesc::DOMElement*& element,
                                              const String& targetFileSize)
{
    return gradebook()->createPresentationsXmlHeader(document, element, targetFileSize);
}

void Assessment::addPresentationElement(xercesc::DOMElement*& element, const String& fileReference,
                                        const String& resourceId)
{
    gradebook()->addPresentationElement(element, fileReference, resourceId);
}

XmlDocumentPtr Assessment::getDummySubmissionNode()
{
    return gradebook()->getDummySubmissionNode();
}

// Each call makes a new Student, even for an id used before, and this class keeps no reference to
// it. The student is tied to this assessment through id_ and shares its data controller.
boost::shared_ptr<Student> Assessment::addStudent(const String& studentId, const String& number,
                                                  const String& familyName, const String& givenName,
                                                  const bool& absent)
{
    return boost::shared_ptr<Student>(
        new Student(id_, studentId, number, familyName, givenName, absent, dataController_));
}

// replacedId is passed by reference, so the controller can hand an id back beside the bool result.
bool Assessment::appendAssessment(XmlDocumentPtr& document, const bool& keepExisting, const String& resourceId,
                                  String& replacedId)
{
    return gradebook()->appendAssessment(document, keepExisting, resourceId, replacedId);
}

String Assessment::getQuestionId(const String& pageId)
{
    return gradebook()->getQuestionId(id_, pageId);
}

XmlDocumentPtr Assessment::getSubmissionsNode()
{
    return gradebook()->getSubmissionsNode(id_);
}

bool Assessment::isQuestionGuidFound(const String& questionXmlId)
{
    return gradebook()->isQuestionGuidFound(id_, questionXmlId);
}

// Returns the same object on each call, and it can outlive this assessment while a caller holds
// it.
boost::shared_ptr<Results> Assessment::getResults()
{
    return results_;
}

// Works on the document the caller passes in, not on one looked up by id_.
bool Assessment::removeUnsupportedQuestionsFromXml(XmlDocumentPtr& document)
{
    return gradebook()->removeUnsupportedQuestionsFromXml(document);
}
