// AssessmentManager: the document's assessment store behind
// IAssessmentManager. It holds nothing but its data controller and forwards
// each call to it or to the sub-controller that does the work, asked for
// anew on each call so that a reload is always followed.
#pragma once

#include "IAssessmentManager.h"

// A forward declaration is enough because this header only holds and passes shared pointers to the
// controller; code that calls through them needs the full type.
class IDataController;

class AssessmentManager : public IAssessmentManager
{
public:
    AssessmentManager();
    // Over a store that the document already shares with its gradebook.
    explicit AssessmentManager(const boost::shared_ptr<IDataController>& dataController);
    ~AssessmentManager() override;

    // Only the manager object itself cannot be copied. Two managers can still work over one store,
    // because the explicit constructor takes a share of a controller that others may hold too.
    AssessmentManager(const AssessmentManager&) = delete;
    AssessmentManager& operator=(const AssessmentManager&) = delete;

    bool initialize(const Tallix::StringBuffer& rdfPath) override;
    bool initializePreviouslyRunAssessmentData(const Tallix::StringBuffer& xmlPath) override;
    bool initializePreviouslyRunAssessmentDataFromString(const Tallix::StringBuffer& xml) override;
    // DataController adds the triples to the main graph instead of replacing it, and returns false
    // when there is no main graph yet.
    bool addRdfData(const Tallix::ByteBuffer& rdfxml) override;
    bool isQuestionPage(const Tallix::StringBuffer& pageId, const bool& fromKeepACopy) override;
    bool isTitlePage(const Tallix::StringBuffer& pageId, const bool& fromKeepACopy) override;

    // The graph getters return shares: a graph in a caller's hands stays alive after the store
    // replaces it, but changes made to it then no longer reach the store.
    GraphPtr GetRdfGraph() override;
    void SetRdfGraph(GraphPtr graph) override;
    GraphPtr GetTempRdfGraph() override;
    void SetTempRdfGraph(GraphPtr graph) override;
    GraphPtr GetClipboardRdfGraph() override;
    void SetClipboardRdfGraph(GraphPtr graph) override;
    GraphPtr GetKeepACopyRdfGraph() override;
    void SetKeepACopyRdfGraph(GraphPtr graph) override;
    GraphPtr GetSerializeGraph() override;
    void SetSerializeGraph(GraphPtr graph) override;

    XmlDocumentPtr GetXmlDocument() override;
    void SetXmlDocument(XmlDocumentPtr document) override;
    XmlDocumentPtr GetMultiAssessmentXmlDocument() override;
    void SetMultiAssessmentXmlDocument(XmlDocumentPtr document) override;
    XmlDocumentPtr GetKeepACopyOfThisXmlDocument() override;
    void SetKeepACopyOfThisXmlDocument(XmlDocumentPtr document) override;

    // These are bare pointers to nodes owned by their Xerces document, so callers must not delete
    // them. An element from a document the store does not hold stays valid only while the caller
    // keeps that document.
    xercesc::DOMElement* GetAssessmentElement() override;
    void SetAssessmentElement(xercesc::DOMElement* element) override;
    xercesc::DOMElement* GetSubmissionsElement() override;
    void SetSubmissionsElement(xercesc::DOMElement* element) override;
    xercesc::DOMElement* GetQuestionsElement() override;
    void SetQuestionsElement(xercesc::DOMElement* element) override;
    xercesc::DOMElement* GetPresentationsElement() override;
    void SetPresentationsElement(xercesc::DOMElement* element) override;

    // Points at the map inside the store, so it must not be deleted or used after the store is
    // gone.
    SubmissionsMap* GetSubmissionsMap() override;

    boost::shared_ptr<IAssessment> getAssessment(const Tallix::StringBuffer& assessmentId) override;
    Tallix::StringBuffer getAssessmentRole(const Tallix::StringBuffer& resourceId) override;
    Tallix::StringList fromChoiceValueToAnnotationList(const unsigned short* const& value,
                                                       const bool& isObjectGuid) override;
    boost::shared_ptr<IAssessment> addAssessment(const Tallix::StringBuffer& assessmentId,
                                                 const Tallix::StringBuffer& titlePageId) override;
    bool isEmpty() override;
    // Call this first to get an empty collecting graph, fill that graph, serialise it with
    // useSerialize set and useTemp clear, then reset it.
    void initializeSerializeGraph() override;
    void resetSerializeGraph() override;
    Tallix::StringBuffer serializeGraphToString(const bool& useTemp, const bool& useSerialize) override;
    bool serializeGraphToFile(const Tallix::StringBuffer& path, const bool& useTemp,
                              const bool& useSerialize) override;
    // Both lists are taken by non-const reference, so callers should not count on them being
    // unchanged afterwards.
    void replaceAssessment(Tallix::StringList& oldIds, Tallix::StringList& newIds) override;
    bool serializeXmlToFile(const Tallix::StringBuffer& path) override;
    void keepACopyOfThisAssessment(const XmlDocumentPtr& document) override;
    XmlDocumentPtr replaceGuidsInKeepACopyOfThisAssessment(const IdMap& pageIds, const IdMap& objectIds,
                                                           const IdMap& assessmentIds) override;

private:
    // The pointer is fixed for the manager's life; a reload changes what is inside the controller,
    // never which controller is used.
    const boost::shared_ptr<IDataController> dataController_;
};
