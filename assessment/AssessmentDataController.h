// AssessmentDataController builds and queries the gradebook: the XML form of
// a document's assessments with their questions, the texts of their pages
// and objects and the students' submissions. It appends assessments to the
// multi-assessment gradebook, looks up assessments, questions and
// submissions there, drops unsupported questions and rewrites identifiers
// in a kept copy of an assessment; it also answers an assessment's role and
// title from the RDF graphs.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"
#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <map>

class AssessmentDataController
{
public:
    typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;
    // New identifier to kept identifier (pages, objects), or kept assessment
    // identifier to new one (assessments).
    typedef std::map<Tallix::StringBuffer, Tallix::StringBuffer> IdMap;

    AssessmentDataController(const boost::shared_ptr<AssessmentXml>& xml, const boost::shared_ptr<AssessmentRdf>& rdf);

    // Builds gradebook, assessment, link, questions, presentations and
    // submissions in the (new, empty) document and records the elements in
    // the store; submissionsId receives "submissions." and the assessment id.
    bool createXmlDocStructure(XmlDocumentPtr& document, const Tallix::StringBuffer& assessmentId,
                               const Tallix::StringBuffer& resourceId, const Tallix::StringBuffer& accumulationId,
                               const Tallix::StringBuffer& linkTarget, const bool& anonymous,
                               const bool& leaveSubmissionsElement, Tallix::StringBuffer& submissionsId);
    // One page's question and presentation under the recorded elements.
    bool addPageXml(const Tallix::StringBuffer& pageId, const Tallix::StringBuffer& points,
                    const Tallix::StringBuffer& questionNumber, const Tallix::StringBuffer& supported,
                    const Tallix::StringBuffer& pageText, const Tallix::StringList& inputIds,
                    const Tallix::StringList& choiceIds, const Tallix::StringList& objectIds,
                    const Tallix::StringList& objectTexts);
    // A new stand-alone presentations document of a gallery item.
    bool createPresentationsXmlHeader(XmlDocumentPtr& document, xercesc::DOMElement*& element,
                                      const Tallix::StringBuffer& targetFileSize);
    void addPresentationElement(xercesc::DOMElement*& parent, const Tallix::StringBuffer& fileReference,
                                const Tallix::StringBuffer& resourceId);
    XmlDocumentPtr getDummySubmissionNode();

    Tallix::StringBuffer getAssessmentRole(const Tallix::StringBuffer& resourceId);
    Tallix::StringBuffer getAssessmentTitle(const Tallix::StringBuffer& resourceId, const bool& fromKeptCopy);
    // True when the main graph is absent or holds no statement.
    bool isEmpty();

    XmlDocumentPtr replaceGuidsInKeepACopyOfThisAssessment(const IdMap& pageMap, const IdMap& objectMap,
                                                           const IdMap& assessmentMap);
    bool isQuestionGuidFound(const Tallix::StringBuffer& assessmentId, const Tallix::StringBuffer& questionId);
    bool removeUnsupportedQuestionsFromXml(XmlDocumentPtr& document);
    // Appends the ids of the gradebook's assessments to one list of the
    // process, which earlier calls have filled already.
    Tallix::StringList& getAssessmentGuids();
    Tallix::StringBuffer getQuestionId(const Tallix::StringBuffer& assessmentId, const Tallix::StringBuffer& pageId);
    XmlDocumentPtr getSubmissionsNode(const Tallix::StringBuffer& assessmentId);
    bool appendAssessment(XmlDocumentPtr& gradebook, const bool& keepExisting, const Tallix::StringBuffer& resourceId,
                          Tallix::StringBuffer& replacedId);
    XmlDocumentPtr getAssessmentXml(const Tallix::StringBuffer& assessmentId);

private:
    boost::shared_ptr<AssessmentRdf> rdf_;
    boost::shared_ptr<AssessmentXml> xml_;
};
