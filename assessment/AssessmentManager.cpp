/*
 * Forwards calls to one shared data controller. The accessors for graphs, XML documents and
 * recorded elements go straight to it, as do loading and saving, while questions about pages,
 * roles and emptiness go through one of its specialised controllers, fetched anew for each call.
 * These methods use no state but the dataController_ pointer. Assessments made here receive the
 * same pointer, so a change made through the manager and one made through a facade meet in the
 * same store.
 */
#include "AssessmentManager.h"

#include "AssessmentDataController.h"
#include "AssessmentFactory.h"
#include "DataControllerFactory.h"
#include "IAssessment.h"
#include "IDataController.h"
#include "QuestionDataController.h"
#include "TitlePageDataController.h"

using Tallix::StringBuffer;

typedef IAssessmentManager::GraphPtr GraphPtr;
typedef IAssessmentManager::XmlDocumentPtr XmlDocumentPtr;

// A derived destructor calls its base's, so the interface destructor needs a definition even where
// it is declared pure.
IAssessmentManager::~IAssessmentManager() = default;

AssessmentManager::AssessmentManager() : dataController_(DataControllerFactory::createDataController())
{
}

// The methods below use dataController_ without a null check, so a null argument is swapped for a
// newly created store here. Pass an existing one to let several managers work on the same data.
AssessmentManager::AssessmentManager(const boost::shared_ptr<IDataController>& dataController)
    : dataController_(dataController ? dataController : DataControllerFactory::createDataController())
{
}

AssessmentManager::~AssessmentManager() = default;

// The store's initialize takes the XML path first and the RDF path second, so this method and
// initializePreviouslyRunAssessmentData fill opposite arguments. Both are strings, and the
// compiler would not notice a swap.
bool AssessmentManager::initialize(const StringBuffer& rdfPath)
{
    return dataController_->initialize(StringBuffer(), rdfPath);
}

bool AssessmentManager::initializePreviouslyRunAssessmentData(const StringBuffer& xmlPath)
{
    return dataController_->initialize(xmlPath, StringBuffer());
}

bool AssessmentManager::initializePreviouslyRunAssessmentDataFromString(const StringBuffer& xml)
{
    return dataController_->initializePreviouslyRunAssessmentDataFromString(xml);
}

bool AssessmentManager::addRdfData(const Tallix::ByteBuffer& rdfxml)
{
    return dataController_->addRdfData(rdfxml);
}

bool AssessmentManager::isQuestionPage(const StringBuffer& pageId, const bool& fromKeepACopy)
{
    return dataController_->getQuestionDataController()->isQuestionPage(pageId, fromKeepACopy);
}

bool AssessmentManager::isTitlePage(const StringBuffer& pageId, const bool& fromKeepACopy)
{
    return dataController_->getTitlePageDataController()->isTitlePage(pageId, fromKeepACopy);
}

GraphPtr AssessmentManager::GetRdfGraph()
{
    return dataController_->getRdfGraph();
}

void AssessmentManager::SetRdfGraph(GraphPtr graph)
{
    dataController_->setRdfGraph(graph);
}

GraphPtr AssessmentManager::GetTempRdfGraph()
{
    return dataController_->getTempRdfGraph();
}

void AssessmentManager::SetTempRdfGraph(GraphPtr graph)
{
    dataController_->setTempRdfGraph(graph);
}

GraphPtr AssessmentManager::GetClipboardRdfGraph()
{
    return dataController_->getClipboardRdfGraph();
}

void AssessmentManager::SetClipboardRdfGraph(GraphPtr graph)
{
    dataController_->setClipboardRdfGraph(graph);
}

GraphPtr AssessmentManager::GetKeepACopyRdfGraph()
{
    return dataController_->getKeepACopyRdfGraph();
}

void AssessmentManager::SetKeepACopyRdfGraph(GraphPtr graph)
{
    dataController_->setKeepACopyRdfGraph(graph);
}

GraphPtr AssessmentManager::GetSerializeGraph()
{
    return dataController_->getSerializeGraph();
}

void AssessmentManager::SetSerializeGraph(GraphPtr graph)
{
    dataController_->setSerializeGraph(graph);
}

XmlDocumentPtr AssessmentManager::GetXmlDocument()
{
    return dataController_->getXmlDocument();
}

void AssessmentManager::SetXmlDocument(XmlDocumentPtr document)
{
    dataController_->setXmlDocument(document);
}

XmlDocumentPtr AssessmentManager::GetMultiAssessmentXmlDocument()
{
    return dataController_->getMultiAssessmentXmlDocument();
}

void AssessmentManager::SetMultiAssessmentXmlDocument(XmlDocumentPtr document)
{
    dataController_->setMultiAssessmentXmlDocument(document);
}

XmlDocumentPtr AssessmentManager::GetKeepACopyOfThisXmlDocument()
{
    return dataController_->getKeepACopyOfThisXmlDocument();
}

void AssessmentManager::SetKeepACopyOfThisXmlDocument(XmlDocumentPtr document)
{
    dataController_->setKeepACopyOfThisXmlDocument(document);
}

// Xerces elements belong to their document, so this raw pointer is usable only while the document
// that holds the element is alive. The same goes for the other element accessors below.
xercesc::DOMElement* AssessmentManager::GetAssessmentElement()
{
    return dataController_->getAssessmentElement();
}

void AssessmentManager::SetAssessmentElement(xercesc::DOMElement* element)
{
    dataController_->setAssessmentElement(element);
}

xercesc::DOMElement* AssessmentManager::GetSubmissionsElement()
{
    return dataController_->getSubmissionsElement();
}

void AssessmentManager::SetSubmissionsElement(xercesc::DOMElement* element)
{
    dataController_->setSubmissionsElement(element);
}

xercesc::DOMElement* AssessmentManager::GetQuestionsElement()
{
    return dataController_->getQuestionsElement();
}

void AssessmentManager::SetQuestionsElement(xercesc::DOMElement* element)
{
    dataController_->setQuestionsElement(element);
}

xercesc::DOMElement* AssessmentManager::GetPresentationsElement()
{
    return dataController_->getPresentationsElement();
}

void AssessmentManager::SetPresentationsElement(xercesc::DOMElement* element)
{
    dataController_->setPresentationsElement(element);
}

SubmissionsMap* AssessmentManager::GetSubmissionsMap()
{
    return dataController_->getSubmissionsMap();
}

// Nothing checks here that the id exists: an unknown id is given a facade too, and repeated calls
// with the same id give separate objects over the same store.
boost::shared_ptr<IAssessment> AssessmentManager::getAssessment(const StringBuffer& assessmentId)
{
    return AssessmentFactory::createAssessment(dataController_, assessmentId);
}

// The answer comes from the main RDF graph, not from the XML gradebook.
StringBuffer AssessmentManager::getAssessmentRole(const StringBuffer& resourceId)
{
    return dataController_->getAssessmentDataController()->getAssessmentRole(resourceId);
}

Tallix::StringList AssessmentManager::fromChoiceValueToAnnotationList(const unsigned short* const& value,
                                                                      const bool& isObjectGuid)
{
    return dataController_->getQuestionDataController()->fromChoiceValueToAnnotationList(value, isObjectGuid);
}

// The facade is made only after the title page controller has reported success. Otherwise the
// caller gets NULL_IASSESSMENTPTR, so the result must be tested before use.
boost::shared_ptr<IAssessment> AssessmentManager::addAssessment(const StringBuffer& assessmentId,
                                                                const StringBuffer& titlePageId)
{
    if (!dataController_->getTitlePageDataController()->addAssessment(assessmentId, titlePageId))
        return NULL_IASSESSMENTPTR;
    return getAssessment(assessmentId);
}

// Emptiness is judged by the main RDF graph alone; the XML documents play no part in it.
bool AssessmentManager::isEmpty()
{
    return dataController_->getAssessmentDataController()->isEmpty();
}

void AssessmentManager::initializeSerializeGraph()
{
    dataController_->initializeSerializeGraph();
}

void AssessmentManager::resetSerializeGraph()
{
    dataController_->resetSerializeGraph();
}

// The two flags have the same type and are passed on in the order useTemp, useSerialize, as in
// serializeGraphToFile, so a swapped pair would still compile.
StringBuffer AssessmentManager::serializeGraphToString(const bool& useTemp, const bool& useSerialize)
{
    return dataController_->serializeGraphToString(useTemp, useSerialize);
}

bool AssessmentManager::serializeGraphToFile(const StringBuffer& path, const bool& useTemp, const bool& useSerialize)
{
    return dataController_->serializeGraphToFile(path, useTemp, useSerialize);
}

// Both lists are passed on by non-const reference, so the title page controller is able to change
// the caller's lists.
void AssessmentManager::replaceAssessment(Tallix::StringList& oldIds, Tallix::StringList& newIds)
{
    dataController_->getTitlePageDataController()->replaceAssessment(oldIds, newIds);
}

bool AssessmentManager::serializeXmlToFile(const StringBuffer& path)
{
    return dataController_->serializeXmlToFile(path);
}

void AssessmentManager::keepACopyOfThisAssessment(const XmlDocumentPtr& document)
{
    dataController_->keepACopyOfThisAssessment(document);
}

// The first two maps are keyed by new ids and the third by kept ids. All three have the same type,
// so a mix-up would compile and simply find no matches or wrong ones. Without a kept document the
// result is an empty pointer.
XmlDocumentPtr AssessmentManager::replaceGuidsInKeepACopyOfThisAssessment(const IdMap& pageIds,
                                                                          const IdMap& objectIds,
                                                                          const IdMap& assessmentIds)
{
    return dataController_->getAssessmentDataController()->replaceGuidsInKeepACopyOfThisAssessment(
        pageIds, objectIds, assessmentIds);
}
