// DataController: the owner of one document's assessment data. It makes the
// two holders and the six sub-controllers that work on them, loads the
// document's "metadata.rdf" and "assessment.xml", writes graphs as RDF/XML
// to files and text, writes the multi-assessment gradebook and keeps a copy
// of an assessment's gradebook.
//
// Files are written beside their target and renamed over it once complete,
// so a failed write never leaves a cut-short file where the old one was.
#pragma once

#include "IDataController.h"

#include <boost/shared_ptr.hpp>

class AssessmentRdf;
class AssessmentXml;

class DataController : public IDataController
{
public:
    DataController();
    ~DataController() override;

    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    // An empty path leaves its side alone. A metadata file that cannot be
    // read or parsed leaves an empty main graph and gives false; so does a
    // gradebook file, which leaves no gradebook.
    bool initialize(const Tallix::StringBuffer& xmlPath, const Tallix::StringBuffer& rdfPath) override;
    // False, leaving no gradebook, when the text does not parse.
    bool initializePreviouslyRunAssessmentDataFromString(const Tallix::StringBuffer& xml) override;
    // False when there is no main graph or the bytes do not parse.
    bool addRdfData(const Tallix::ByteBuffer& rdfxml) override;

    boost::shared_ptr<AssessmentDataController> getAssessmentDataController() override;
    boost::shared_ptr<QuestionDataController> getQuestionDataController() override;
    boost::shared_ptr<ResultsDataController> getResultsDataController() override;
    boost::shared_ptr<StudentDataController> getStudentDataController() override;
    boost::shared_ptr<TitlePageDataController> getTitlePageDataController() override;
    boost::shared_ptr<QuestionResponseDataController> getQuestionResponseDataController() override;

    GraphPtr getClipboardRdfGraph() override;
    GraphPtr getKeepACopyRdfGraph() override;
    GraphPtr getRdfGraph() override;
    GraphPtr getTempRdfGraph() override;
    GraphPtr getSerializeGraph() override;
    void setClipboardRdfGraph(GraphPtr graph) override;
    void setKeepACopyRdfGraph(GraphPtr graph) override;
    void setRdfGraph(GraphPtr graph) override;
    void setTempRdfGraph(GraphPtr graph) override;
    void setSerializeGraph(GraphPtr graph) override;
    // Discards any serialize graph and starts an empty one.
    void initializeSerializeGraph() override;
    void resetSerializeGraph() override;

    // Empty when the chosen graph is absent.
    Tallix::StringBuffer serializeGraphToString(const bool& useTemp, const bool& useSerialize) override;
    bool serializeGraphToFile(const Tallix::StringBuffer& path, const bool& useTemp, const bool& useSerialize) override;
    // RDF/XML with the prefixes "tallix" and "dc"; false, leaving the file as
    // it was, when there is no graph or the file cannot be written whole.
    bool serializeRdfGraphToFile(const Tallix::StringBuffer& path, const GraphPtr& graph);

    XmlDocumentPtr getXmlDocument() override;
    XmlDocumentPtr getMultiAssessmentXmlDocument() override;
    xercesc::DOMElement* getAssessmentElement() override;
    XmlDocumentPtr getKeepACopyOfThisXmlDocument() override;
    xercesc::DOMElement* getPresentationsElement() override;
    xercesc::DOMElement* getQuestionsElement() override;
    xercesc::DOMElement* getSubmissionsElement() override;
    SubmissionsMap* getSubmissionsMap() override;
    void setXmlDocument(XmlDocumentPtr document) override;
    void setAssessmentElement(xercesc::DOMElement* element) override;
    void setKeepACopyOfThisXmlDocument(XmlDocumentPtr document) override;
    void setMultiAssessmentXmlDocument(XmlDocumentPtr document) override;
    void setPresentationsElement(xercesc::DOMElement* element) override;
    void setQuestionsElement(xercesc::DOMElement* element) override;
    void setSubmissionsElement(xercesc::DOMElement* element) override;

    // Pretty-printed UTF-8 with an XML declaration; false, leaving the file
    // as it was, when there is no gradebook or it cannot be written whole.
    bool serializeXmlToFile(const Tallix::StringBuffer& path) override;
    // The kept copy becomes a deep copy of the document (empty without a root).
    void keepACopyOfThisAssessment(const XmlDocumentPtr& document) override;
    unsigned long getAnswersTakenCount() override;
    void setAnswersListener(std::function<void()> listener) override;

private:
    void CreateSubControllers();
    GraphPtr ChosenGraph(bool useTemp, bool useSerialize) const;

    boost::shared_ptr<AssessmentRdf> rdf_;
    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentDataController> assessmentDataController_;
    boost::shared_ptr<QuestionDataController> questionDataController_;
    boost::shared_ptr<ResultsDataController> resultsDataController_;
    boost::shared_ptr<StudentDataController> studentDataController_;
    boost::shared_ptr<QuestionResponseDataController> questionResponseDataController_;
    boost::shared_ptr<TitlePageDataController> titlePageDataController_;
};
