// IDataController: the interface of one document's assessment store, through
// which the assessment manager forwards the document's calls and the
// assessment facades reach the sub-controllers. DataController implements it.
#pragma once

#include "SubmissionsMap.h"
#include "bytebuffer.h"
#include "rdfgraph.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <xercesc/dom/DOMElement.hpp>

class AssessmentDataController;
class QuestionDataController;
class QuestionResponseDataController;
class ResultsDataController;
class StudentDataController;
class TitlePageDataController;

namespace Tallix {
class XmlDocument;
}

class IDataController
{
public:
    typedef boost::shared_ptr<Tallix::RDF::Graph> GraphPtr;
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

    virtual ~IDataController();

    virtual bool initialize(const Tallix::StringBuffer& xmlPath, const Tallix::StringBuffer& rdfPath) = 0;
    virtual bool initializePreviouslyRunAssessmentDataFromString(const Tallix::StringBuffer& xml) = 0;
    virtual bool addRdfData(const Tallix::ByteBuffer& rdfxml) = 0;

    virtual boost::shared_ptr<AssessmentDataController> getAssessmentDataController() = 0;
    virtual boost::shared_ptr<QuestionDataController> getQuestionDataController() = 0;
    virtual boost::shared_ptr<ResultsDataController> getResultsDataController() = 0;
    virtual boost::shared_ptr<StudentDataController> getStudentDataController() = 0;
    virtual boost::shared_ptr<TitlePageDataController> getTitlePageDataController() = 0;
    virtual boost::shared_ptr<QuestionResponseDataController> getQuestionResponseDataController() = 0;

    virtual GraphPtr getClipboardRdfGraph() = 0;
    virtual GraphPtr getKeepACopyRdfGraph() = 0;
    // The main graph.
    virtual GraphPtr getRdfGraph() = 0;
    virtual GraphPtr getTempRdfGraph() = 0;
    virtual GraphPtr getSerializeGraph() = 0;
    virtual void setClipboardRdfGraph(GraphPtr graph) = 0;
    virtual void setKeepACopyRdfGraph(GraphPtr graph) = 0;
    virtual void setRdfGraph(GraphPtr graph) = 0;
    virtual void setTempRdfGraph(GraphPtr graph) = 0;
    virtual void setSerializeGraph(GraphPtr graph) = 0;
    virtual void initializeSerializeGraph() = 0;
    virtual void resetSerializeGraph() = 0;

    // The temp graph when useTemp is set, else the serialize graph when
    // useSerialize is set, else the main graph.
    virtual Tallix::StringBuffer serializeGraphToString(const bool& useTemp, const bool& useSerialize) = 0;
    virtual bool serializeGraphToFile(const Tallix::StringBuffer& path, const bool& useTemp,
                                      const bool& useSerialize) = 0;

    virtual XmlDocumentPtr getXmlDocument() = 0;
    virtual XmlDocumentPtr getMultiAssessmentXmlDocument() = 0;
    virtual xercesc::DOMElement* getAssessmentElement() = 0;
    virtual XmlDocumentPtr getKeepACopyOfThisXmlDocument() = 0;
    virtual xercesc::DOMElement* getPresentationsElement() = 0;
    virtual xercesc::DOMElement* getQuestionsElement() = 0;
    virtual xercesc::DOMElement* getSubmissionsElement() = 0;
    virtual SubmissionsMap* getSubmissionsMap() = 0;
    virtual void setXmlDocument(XmlDocumentPtr document) = 0;
    virtual void setAssessmentElement(xercesc::DOMElement* element) = 0;
    virtual void setKeepACopyOfThisXmlDocument(XmlDocumentPtr document) = 0;
    virtual void setMultiAssessmentXmlDocument(XmlDocumentPtr document) = 0;
    virtual void setPresentationsElement(xercesc::DOMElement* element) = 0;
    virtual void setQuestionsElement(xercesc::DOMElement* element) = 0;
    virtual void setSubmissionsElement(xercesc::DOMElement* element) = 0;

    // Writes the multi-assessment gradebook.
    virtual bool serializeXmlToFile(const Tallix::StringBuffer& path) = 0;
    virtual void keepACopyOfThisAssessment(const XmlDocumentPtr& document) = 0;

    // How often students' answers were taken in since the store was made;
    // the listener (one, replaced by the next; empty for none) hears each
    // time on the thread that took them.
    virtual unsigned long getAnswersTakenCount() = 0;
    virtual void setAnswersListener(std::function<void()> listener) = 0;
};
