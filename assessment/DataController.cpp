/*
 * Runs a document's assessment store over two shared holders, one for RDF graphs and one for XML.
 * The sub-controllers are built on the same two holders, so a graph or document set here is what
 * they find there. Loading fills the holders, and most other methods pass straight through to
 * them. Saving turns the chosen graph or the gradebook into bytes and only then replaces the
 * target file. Until metadata is loaded or a graph is set, there is no main graph.
 */
#include "DataController.h"

#include "AssessmentDataController.h"
#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "DecompressedFileWrapper.h"
#include "GradebookXml.h"
#include "QuestionDataController.h"
#include "QuestionResponseDataController.h"
#include "ResultsDataController.h"
#include "StudentDataController.h"
#include "TitlePageDataController.h"
#include "namespaces.h"
#include "orvelfileutils.h"
#include "xmlschema.h"

#include <utility>

using Tallix::ByteBuffer;
using Tallix::StringBuffer;
using Tallix::XmlSchema;
using Tallix::RDF;

namespace {

typedef RDF::Graph::SerializationFormats Formats;

IDataController::GraphPtr NewGraph()
{
    return IDataController::GraphPtr(new RDF::Graph());
}

// The two prefixes bound in every RDF/XML text the store writes.
const Tallix::XPathVariables& StorePrefixes()
{
    // Built on the first call and then kept for the rest of the run, so the reference returned
    // stays valid.
    static const Tallix::XPathVariables prefixes(Tallix::Namespaces::Prefix::Tallix, Tallix::Namespaces::Uri::Tallix,
                                                 Tallix::Namespaces::Prefix::DC, Tallix::Namespaces::Uri::DC);
    return prefixes;
}

// Through a file beside the target, renamed over it once complete.
bool ReplaceFile(const StringBuffer& path, const ByteBuffer& bytes)
{
    // An empty path is refused before any file work and reported as a failed save.
    if (path.length() == 0)
        return false;
    return replaceFileContents(COrvelFilePath(path.CreateCAtlString()), bytes,
                               static_cast<unsigned long>(bytes.Length));
}

} // namespace

DataController::DataController()
    : rdf_(new AssessmentRdf()), xml_(new AssessmentXml())
{
    // The holders must exist first, since each sub-controller is given both. They are ready here
    // because the initialiser list runs before the body.
    CreateSubControllers();
}

DataController::~DataController() = default;

// Makes a fresh set over the current holders. A sub-controller that a caller obtained earlier
// stays alive through its own share, but the getters no longer return it.
void DataController::CreateSubControllers()
{
    assessmentDataController_.reset(new AssessmentDataController(xml_, rdf_));
    questionDataController_.reset(new QuestionDataController(xml_, rdf_));
    resultsDataController_.reset(new ResultsDataController(xml_, rdf_));
    studentDataController_.reset(new StudentDataController(xml_, rdf_));
    titlePageDataController_.reset(new TitlePageDataController(xml_, rdf_));
    questionResponseDataController_.reset(new QuestionResponseDataController(xml_, rdf_));
}

// Each path is optional, and an empty one leaves its side of the store as it is. The result covers
// only what was asked for: with both paths given, an unreadable metadata file and a good gradebook
// return false, yet the gradebook is loaded. With two empty paths nothing changes and the result
// is true.
bool DataController::initialize(const StringBuffer& xmlPath, const StringBuffer& rdfPath)
{
    bool loaded = true;
    if (rdfPath.length() > 0) {
        GraphPtr graph = RDF::Graph::FromFile(rdfPath, Formats::RdfXml);
        // Without a main graph nothing could be written to it or saved from
        // it: an unreadable file leaves an empty one, and the caller is told.
        if (!graph) {
            graph = NewGraph();
            loaded = false;
        }
        rdf_->setGraph(graph);
        // The temporary and clipboard graphs start empty with each metadata load, so nothing
        // collected for the earlier graph carries over. The kept-copy and serialise graphs are not
        // touched.
        rdf_->setTempGraph(NewGraph());
        rdf_->setClipboardGraph(NewGraph());
        CreateSubControllers();
    }
    if (xmlPath.length() == 0)
        return loaded;
    // A gradebook that fails to load still replaces the previous one, leaving the store without a
    // gradebook.
    xml_->setMultiAssessmentXmlDocument(XmlSchema::DocFromFile(xmlPath));
    // Submissions gathered for the previous gradebook must not mix with the new one; they are
    // dropped even when loading fails.
    xml_->GetSubmissionsMap()->clear();
    return loaded && xml_->getMultiAssessmentXmlDocument();
}

bool DataController::initializePreviouslyRunAssessmentDataFromString(const StringBuffer& xml)
{
    // Cleared before the text is parsed, so the old submissions are gone whether or not the new
    // gradebook can be read.
    xml_->GetSubmissionsMap()->clear();
    xml_->setMultiAssessmentXmlDocument(XmlSchema::NewDoc(static_cast<const unsigned short*>(xml)));
    return static_cast<bool>(xml_->getMultiAssessmentXmlDocument());
}

bool DataController::addRdfData(const ByteBuffer& rdfxml)
{
    const GraphPtr graph = rdf_->getGraph();
    // Without a main graph this returns false and the data is not kept, so a graph must be loaded
    // or set first.
    return graph && graph->Add(rdfxml);
}

boost::shared_ptr<AssessmentDataController> DataController::getAssessmentDataController()
{
    return assessmentDataController_;
}

boost::shared_ptr<QuestionDataController> DataController::getQuestionDataController()
{
    return questionDataController_;
}

boost::shared_ptr<ResultsDataController> DataController::getResultsDataController()
{
    return resultsDataController_;
}

boost::shared_ptr<StudentDataController> DataController::getStudentDataController()
{
    return studentDataController_;
}

boost::shared_ptr<TitlePageDataController> DataController::getTitlePageDataController()
{
    return titlePageDataController_;
}

boost::shared_ptr<QuestionResponseDataController> DataController::getQuestionResponseDataController()
{
    return questionResponseDataController_;
}

IDataController::GraphPtr DataController::getClipboardRdfGraph()
{
    return rdf_->getClipboardGraph();
}

IDataController::GraphPtr DataController::getKeepACopyRdfGraph()
{
    return rdf_->getKeepACopyGraph();
}

IDataController::GraphPtr DataController::getRdfGraph()
{
    return rdf_->getGraph();
}

IDataController::GraphPtr DataController::getTempRdfGraph()
{
    return rdf_->getTempGraph();
}

IDataController::GraphPtr DataController::getSerializeGraph()
{
    return rdf_->getSerializeGraph();
}

void DataController::setClipboardRdfGraph(GraphPtr graph)
{
    rdf_->setClipboardGraph(graph);
}

void DataController::setKeepACopyRdfGraph(GraphPtr graph)
{
    rdf_->setKeepACopyGraph(graph);
}

void DataController::setRdfGraph(GraphPtr graph)
{
    rdf_->setGraph(graph);
}

void DataController::setTempRdfGraph(GraphPtr graph)
{
    rdf_->setTempGraph(graph);
}

void DataController::setSerializeGraph(GraphPtr graph)
{
    rdf_->setSerializeGraph(graph);
}

void DataController::initializeSerializeGraph()
{
    // Any graph left from an earlier serialisation is released first, so the new collection never
    // inherits its triples.
    resetSerializeGraph();
    rdf_->setSerializeGraph(NewGraph());
}

void DataController::resetSerializeGraph()
{
    rdf_->resetSerializeGraph();
}

IDataController::GraphPtr DataController::ChosenGraph(bool useTemp, bool useSerialize) const
{
    // The temporary graph wins when both flags are set; with neither set, the main graph is used.
    // The chosen graph may be absent, so callers have to check it.
    if (useTemp)
        return rdf_->getTempGraph();
    return useSerialize ? rdf_->getSerializeGraph() : rdf_->getGraph();
}

StringBuffer DataController::serializeGraphToString(const bool& useTemp, const bool& useSerialize)
{
    const GraphPtr graph = ChosenGraph(useTemp, useSerialize);
    // An absent graph gives an empty text, not an error.
    if (!graph)
        return StringBuffer();
    return graph->Serialize(Formats::RdfXml, StorePrefixes());
}

bool DataController::serializeGraphToFile(const StringBuffer& path, const bool& useTemp, const bool& useSerialize)
{
    return serializeRdfGraphToFile(path, ChosenGraph(useTemp, useSerialize));
}

bool DataController::serializeRdfGraphToFile(const StringBuffer& path, const GraphPtr& graph)
{
    if (!graph)
        return false;
    // An empty text is a graph the writer could not write; nothing is kept
    // of a text that does not convert whole.
    const StringBuffer text = graph->Serialize(Formats::RdfXml, StorePrefixes());
    // The text is converted to UTF-8 in memory before the target is touched, so an empty result
    // returns false and leaves the existing file as it was.
    const ByteBuffer bytes = Tallix::UTF16to8(text);
    if (bytes.Length == 0)
        return false;
    return ReplaceFile(path, bytes);
}

IDataController::XmlDocumentPtr DataController::getXmlDocument()
{
    return xml_->getXmlDocument();
}

IDataController::XmlDocumentPtr DataController::getMultiAssessmentXmlDocument()
{
    return xml_->getMultiAssessmentXmlDocument();
}

xercesc::DOMElement* DataController::getAssessmentElement()
{
    return xml_->getAssessmentElement();
}

IDataController::XmlDocumentPtr DataController::getKeepACopyOfThisXmlDocument()
{
    return xml_->getKeepACopyOfThisXmlDocument();
}

xercesc::DOMElement* DataController::getPresentationsElement()
{
    return xml_->getPresentationsElement();
}

xercesc::DOMElement* DataController::getQuestionsElement()
{
    return xml_->getQuestionsElement();
}

xercesc::DOMElement* DataController::getSubmissionsElement()
{
    return xml_->getSubmissionsElement();
}

SubmissionsMap* DataController::getSubmissionsMap()
{
    return xml_->GetSubmissionsMap();
}

void DataController::setXmlDocument(XmlDocumentPtr document)
{
    xml_->setXmlDocument(document);
}

void DataController::setAssessmentElement(xercesc::DOMElement* element)
{
    xml_->setAssessmentElement(element);
}

void DataController::setKeepACopyOfThisXmlDocument(XmlDocumentPtr document)
{
    xml_->setKeepACopyOfThisXmlDocument(document);
}

void DataController::setMultiAssessmentXmlDocument(XmlDocumentPtr document)
{
    xml_->setMultiAssessmentXmlDocument(document);
}

void DataController::setPresentationsElement(xercesc::DOMElement* element)
{
    xml_->setPresentationsElement(element);
}

void DataController::setQuestionsElement(xercesc::DOMElement* element)
{
    xml_->setQuestionsElement(element);
}

void DataController::setSubmissionsElement(xercesc::DOMElement* element)
{
    xml_->setSubmissionsElement(element);
}

bool DataController::serializeXmlToFile(const StringBuffer& path)
{
    // Saves the gradebook, not the single assessment document that getXmlDocument returns. With no
    // gradebook it returns false and the file stays unchanged.
    const XmlDocumentPtr document = xml_->getMultiAssessmentXmlDocument();
    if (!document)
        return false;
    // A gradebook without a root is written as an empty file.
    ByteBuffer bytes;
    // Separates two empty results: no root means empty bytes are written on purpose, while a root
    // that prints as nothing counts as a failure and keeps the old file.
    if (XmlSchema::DocumentElement(document)) {
        bytes = XmlSchema::PrintDocUTF8(document, true);
        if (bytes.Length == 0)
            return false;
    }
    return ReplaceFile(path, bytes);
}

void DataController::keepACopyOfThisAssessment(const XmlDocumentPtr& document)
{
    // The store keeps a document newly made from the root element, so later changes to the
    // caller's document do not show in the kept copy.
    xml_->setKeepACopyOfThisXmlDocument(GradebookXml::CopyAsDocument(XmlSchema::DocumentElement(document)));
}

unsigned long DataController::getAnswersTakenCount()
{
    return xml_->answersTakenCount();
}

void DataController::setAnswersListener(std::function<void()> listener)
{
    // Replaces any earlier listener, as the store has room for just one.
    xml_->setAnswersListener(std::move(listener));
}
