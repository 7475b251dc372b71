// IAssessmentManager: the assessment store of one open document, as the
// document, its response metadata and its assessment XML reach it. It holds
// the five RDF graphs (main, saved as "metadata.rdf"; temp; clipboard;
// keep-a-copy; serialize), the three gradebook documents (assessment,
// multi-assessment, kept copy), four recorded gradebook elements and the
// map of submissions documents; a graph or document never made, or not
// readable, is an empty pointer. AssessmentManagerFactory makes one.
#pragma once

#include "SubmissionsMap.h"
#include "bytebuffer.h"
#include "rdfgraph.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <map>

class IAssessment;

namespace Tallix {
class XmlDocument;
}

class IAssessmentManager
{
public:
    typedef boost::shared_ptr<Tallix::RDF::Graph> GraphPtr;
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;
    typedef std::map<Tallix::StringBuffer, Tallix::StringBuffer> IdMap;

    virtual ~IAssessmentManager();

    // Loads "metadata.rdf" into the main graph and starts empty temp and
    // clipboard graphs; false, leaving an empty main graph, when the file
    // cannot be read or parsed. An empty path changes nothing.
    virtual bool initialize(const Tallix::StringBuffer& rdfPath) = 0;
    // Loads the multi-assessment gradebook and empties the submissions map;
    // false when the file gives no document. An empty path changes nothing.
    virtual bool initializePreviouslyRunAssessmentData(const Tallix::StringBuffer& xmlPath) = 0;
    virtual bool initializePreviouslyRunAssessmentDataFromString(const Tallix::StringBuffer& xml) = 0;
    // Adds the statements of RDF/XML bytes to the main graph.
    virtual bool addRdfData(const Tallix::ByteBuffer& rdfxml) = 0;
    virtual bool isQuestionPage(const Tallix::StringBuffer& pageId, const bool& fromKeepACopy) = 0;
    virtual bool isTitlePage(const Tallix::StringBuffer& pageId, const bool& fromKeepACopy) = 0;

    virtual GraphPtr GetRdfGraph() = 0;
    virtual void SetRdfGraph(GraphPtr graph) = 0;
    virtual GraphPtr GetTempRdfGraph() = 0;
    virtual void SetTempRdfGraph(GraphPtr graph) = 0;
    virtual GraphPtr GetClipboardRdfGraph() = 0;
    virtual void SetClipboardRdfGraph(GraphPtr graph) = 0;
    virtual GraphPtr GetKeepACopyRdfGraph() = 0;
    virtual void SetKeepACopyRdfGraph(GraphPtr graph) = 0;
    virtual GraphPtr GetSerializeGraph() = 0;
    virtual void SetSerializeGraph(GraphPtr graph) = 0;

    virtual XmlDocumentPtr GetXmlDocument() = 0;
    virtual void SetXmlDocument(XmlDocumentPtr document) = 0;
    virtual XmlDocumentPtr GetMultiAssessmentXmlDocument() = 0;
    virtual void SetMultiAssessmentXmlDocument(XmlDocumentPtr document) = 0;
    virtual XmlDocumentPtr GetKeepACopyOfThisXmlDocument() = 0;
    virtual void SetKeepACopyOfThisXmlDocument(XmlDocumentPtr document) = 0;

    virtual xercesc::DOMElement* GetAssessmentElement() = 0;
    virtual void SetAssessmentElement(xercesc::DOMElement* element) = 0;
    virtual xercesc::DOMElement* GetSubmissionsElement() = 0;
    virtual void SetSubmissionsElement(xercesc::DOMElement* element) = 0;
    virtual xercesc::DOMElement* GetQuestionsElement() = 0;
    virtual void SetQuestionsElement(xercesc::DOMElement* element) = 0;
    virtual xercesc::DOMElement* GetPresentationsElement() = 0;
    virtual void SetPresentationsElement(xercesc::DOMElement* element) = 0;

    // The map itself, for the caller to read and change.
    virtual SubmissionsMap* GetSubmissionsMap() = 0;

    // A new facade for the id on every call; nothing is looked up.
    virtual boost::shared_ptr<IAssessment> getAssessment(const Tallix::StringBuffer& assessmentId) = 0;
    virtual Tallix::StringBuffer getAssessmentRole(const Tallix::StringBuffer& resourceId) = 0;
    // The ids of the choice objects that carry the value's parts.
    virtual Tallix::StringList fromChoiceValueToAnnotationList(const unsigned short* const& value,
                                                               const bool& isObjectGuid) = 0;
    // Makes the title page's assessment the document's one assessment; an
    // empty pointer when it could not be written.
    virtual boost::shared_ptr<IAssessment> addAssessment(const Tallix::StringBuffer& assessmentId,
                                                         const Tallix::StringBuffer& titlePageId) = 0;
    // True when the main graph is missing or holds no statement.
    virtual bool isEmpty() = 0;
    virtual void initializeSerializeGraph() = 0;
    virtual void resetSerializeGraph() = 0;
    // The temp graph when useTemp, else the serialize graph when
    // useSerialize, else the main graph, as RDF/XML ("tallix" and "dc" bound).
    virtual Tallix::StringBuffer serializeGraphToString(const bool& useTemp, const bool& useSerialize) = 0;
    virtual bool serializeGraphToFile(const Tallix::StringBuffer& path, const bool& useTemp,
                                      const bool& useSerialize) = 0;
    // Copies the kept assessments into the main graph under new ids.
    virtual void replaceAssessment(Tallix::StringList& oldIds, Tallix::StringList& newIds) = 0;
    // Writes the multi-assessment gradebook.
    virtual bool serializeXmlToFile(const Tallix::StringBuffer& path) = 0;
    virtual void keepACopyOfThisAssessment(const XmlDocumentPtr& document) = 0;
    // Rewrites page, object and assessment ids in the kept copy and returns it.
    virtual XmlDocumentPtr replaceGuidsInKeepACopyOfThisAssessment(const IdMap& pageIds, const IdMap& objectIds,
                                                                   const IdMap& assessmentIds) = 0;
};
