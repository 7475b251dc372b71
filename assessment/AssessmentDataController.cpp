/*
 * Builds a gradebook as a DOM tree and searches, edits and merges such trees through XPath.
 * createXmlDocStructure comes first: it records the questions and presentations elements in the
 * shared AssessmentXml, and addPageXml later appends to whatever is recorded there.
 * appendAssessment merges a finished gradebook into the multi-assessment document, which the
 * lookups by assessment id search. Two kinds of identifier run through the code: tallix:resourceid
 * holds a URN and ties a question to its presentation, while xml:id names one element. Role, title
 * and emptiness come from the RDF graphs instead.
 */
#include "AssessmentDataController.h"

#include "AssessmentVocabulary.h"
#include "DataControllerHelper.h"
#include "GradebookXml.h"
#include "namespaces.h"
#include "tags.h"
#include "xpath.h"

using GradebookXml::AppendElement;
using GradebookXml::FirstMatch;
using GradebookXml::GetAttribute;
using GradebookXml::SetAttribute;
using Tallix::StringBuffer;
using Tallix::U16;
using Tallix::XmlSchema;
using Tallix::XPathVariables;
using xercesc::DOMElement;

namespace {

// The return type of a member defined outside its class is looked up before the class scope is
// entered, so the nested type needs this alias.
typedef AssessmentDataController::XmlDocumentPtr XmlDocumentPtr;

StringBuffer Text(const char16_t* text)
{
    return StringBuffer(U16(text));
}

// The id of a submissions element is derived from its assessment's: "assessment.7" gives
// "submissions.assessment.7". Whenever an assessment's xml:id changes, this one must be rebuilt
// too, as replaceGuidsInKeepACopyOfThisAssessment does.
StringBuffer SubmissionsId(const StringBuffer& assessmentId)
{
    return Text(u"submissions.") + assessmentId;
}

// An element with "tallix:resourceid" (the URN of the id) and a new "xml:id".
DOMElement* AppendIdentified(DOMElement* parent, const char16_t* name, const StringBuffer& id, const char16_t* prefix)
{
    DOMElement* element = AppendElement(parent, name);
    SetAttribute(element, u"tallix:resourceid", DataControllerHelper::getUrn(id));
    SetAttribute(element, u"xml:id", Tallix::NewId(U16(prefix)));
    return element;
}

// A presentation of the resource with its text as CDATA.
DOMElement* AppendPresentation(DOMElement* parent, const StringBuffer& urn, const StringBuffer& text)
{
    DOMElement* presentation = AppendElement(parent, u"tallix:presentation");
    SetAttribute(presentation, u"tallix:resourceid", urn);
    // CDATA lets the text hold angle brackets and ampersands as they are, without entity escapes.
    XmlSchema::SetCDATA(AppendElement(presentation, u"tallix:content"), text);
    return presentation;
}

// Changes one element at most, the first match; without a match nothing happens, which lets the
// caller try ids that may not occur in the document.
void SetFirstResourceId(const XmlDocumentPtr& document, const char16_t* expression, const XPathVariables& variables,
                        const StringBuffer& urn)
{
    if (DOMElement* found = FirstMatch(document, expression, variables))
        SetAttribute(found, u"tallix:resourceid", urn);
}

// The ids enter these paths as XPath variables rather than by joining strings, so a quote in an id
// cannot break the expression. $rid must be bound to a URN, because the attribute is written
// through getUrn, while $xmlid takes the plain id.
const char16_t kAssessmentByResource[] = u"/tallix:gradebook/tallix:assessment[@tallix:resourceid = $rid]";
const char16_t kAssessmentById[] = u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]";

} // namespace

// The methods below dereference both stores without a null check, so the caller must pass two
// valid pointers.
AssessmentDataController::AssessmentDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                                   const boost::shared_ptr<AssessmentRdf>& rdf)
    : rdf_(rdf), xml_(xml)
{
}

// Elements are recorded in the store as they are made, which is what lets addPageXml work without
// a document argument. The xml:id is the plain assessment id, whereas the resource id is turned
// into a URN.
bool AssessmentDataController::createXmlDocStructure(XmlDocumentPtr& document, const StringBuffer& assessmentId,
                                                     const StringBuffer& resourceId,
                                                     const StringBuffer& accumulationId,
                                                     const StringBuffer& linkTarget, const bool& anonymous,
                                                     const bool& leaveSubmissionsElement,
                                                     StringBuffer& submissionsId)
{
    DOMElement* gradebook = GradebookXml::AppendGradebookRoot(document);

    DOMElement* assessment = AppendElement(gradebook, u"tallix:assessment");
    xml_->setAssessmentElement(assessment, document);
    SetAttribute(assessment, u"xml:id", assessmentId);
    SetAttribute(assessment, u"tallix:anonymous", Text(anonymous ? u"true" : u"false"));
    SetAttribute(assessment, u"tallix:resourceid", DataControllerHelper::getUrn(resourceId));
    SetAttribute(assessment, u"tallix:titlepage", Text(u"true"));
    SetAttribute(assessment, u"tallix:accumulationid", accumulationId);

    DOMElement* link = AppendElement(assessment, u"tallix:link");
    SetAttribute(link, u"xlink:href", linkTarget);
    SetAttribute(link, u"tallix:rel",
                 StringBuffer(Tallix::Namespaces::Uri::Tallix) + Text(u"rel#provides-presentation"));

    xml_->setQuestionsElement(AppendElement(assessment, u"tallix:questions"), document);
    xml_->setPresentationsElement(AppendElement(assessment, u"tallix:presentations"), document);

    DOMElement* submissions = AppendElement(assessment, u"tallix:submissions");
    submissionsId = SubmissionsId(assessmentId);
    // The id is set before the element is copied into the submissions map below, so the copy
    // carries it too. The map key is the same id, and an entry already under that key is replaced.
    SetAttribute(submissions, u"xml:id", submissionsId);
    // With leaveSubmissionsElement set, the submissions element is still created and copied into
    // the map, but the one recorded in the store is not changed here.
    if (!leaveSubmissionsElement)
        xml_->setSubmissionsElement(submissions, document);

    (*xml_->GetSubmissionsMap())[submissionsId.CreateCAtlString()] = GradebookXml::CopyAsDocument(submissions);
    return true;
}

// Question and presentation carry the same page URN, and removeUnsupportedQuestionsFromXml later
// pairs them by it. If either parent element is not recorded, that half is skipped and the result
// is still true.
bool AssessmentDataController::addPageXml(const StringBuffer& pageId, const StringBuffer& points,
                                          const StringBuffer& questionNumber, const StringBuffer& supported,
                                          const StringBuffer& pageText, const Tallix::StringList& inputIds,
                                          const Tallix::StringList& choiceIds, const Tallix::StringList& objectIds,
                                          const Tallix::StringList& objectTexts)
{
    const StringBuffer pageUrn = DataControllerHelper::getUrn(pageId);

    if (DOMElement* questions = xml_->getQuestionsElement()) {
        DOMElement* question = AppendElement(questions, u"tallix:question");
        SetAttribute(question, u"tallix:resourceid", pageUrn);
        SetAttribute(question, u"tallix:points", points);
        SetAttribute(question, u"tallix:questionnumber", questionNumber);
        SetAttribute(question, u"tallix:supported", supported);
        SetAttribute(question, u"xml:id", Tallix::NewId(U16(u"question.")));
        for (int i = 0; i < inputIds.Count; ++i)
            AppendIdentified(question, u"tallix:input", StringBuffer(inputIds[i]), u"input.");
        for (int i = 0; i < choiceIds.Count; ++i)
            AppendIdentified(question, u"tallix:choice", StringBuffer(choiceIds[i]), u"choice.");
    }

    if (DOMElement* presentations = xml_->getPresentationsElement()) {
        SetAttribute(presentations, u"tallix:mimetype", Text(u"text/plain"));
        // Object presentations go inside the page's own presentation, not beside it; the object
        // search in replaceGuidsInKeepACopyOfThisAssessment relies on this nesting.
        DOMElement* page = AppendPresentation(presentations, pageUrn, pageText);
        // A missing object text reads as empty.
        for (int i = 0; i < objectIds.Count; ++i)
            AppendPresentation(page, DataControllerHelper::getUrn(StringBuffer(objectIds[i])),
                               StringBuffer(objectTexts[i]));
    }
    return true;
}

// The caller's document pointer is redirected to a new document. Xerces nodes belong to their
// document, so the element handed back is usable only while that document is alive.
bool AssessmentDataController::createPresentationsXmlHeader(XmlDocumentPtr& document, DOMElement*& element,
                                                            const StringBuffer& targetFileSize)
{
    document = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    element = AppendElement(document, u"tallix:presentations");
    SetAttribute(element, u"tallix:mimetype", Text(u"application/x-folioset-galleryitem"));
    if (targetFileSize.length() > 0)
        SetAttribute(element, u"tallix:targetfilesize", targetFileSize);
    return true;
}

// The content refers to a file by xlink:href, where addPageXml embeds the text itself.
void AssessmentDataController::addPresentationElement(DOMElement*& parent, const StringBuffer& fileReference,
                                                      const StringBuffer& resourceId)
{
    DOMElement* presentation = AppendElement(parent, u"tallix:presentation");
    SetAttribute(presentation, u"tallix:resourceid", DataControllerHelper::getUrn(resourceId));
    SetAttribute(AppendElement(presentation, u"tallix:content"), u"xlink:href", fileReference);
}

XmlDocumentPtr AssessmentDataController::getDummySubmissionNode()
{
    const XmlDocumentPtr document = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    // The id is fixed at "submissions.assessment.543", so two dummy documents carry the same one.
    SetAttribute(AppendElement(document, u"tallix:submissions"), u"xml:id", SubmissionsId(Text(u"assessment.543")));
    return document;
}

StringBuffer AssessmentDataController::getAssessmentRole(const StringBuffer& resourceId)
{
    return DataControllerHelper::getFirstTripleObjectText(rdf_->getGraph(), DataControllerHelper::getUrn(resourceId),
                                                          Tallix::RDF::Node::Types::Uri,
                                                          RDF_PREDICATE_ASSESSMENTROLE);
}

StringBuffer AssessmentDataController::getAssessmentTitle(const StringBuffer& resourceId, const bool& fromKeptCopy)
{
    const AssessmentRdf::GraphPtr graph = fromKeptCopy ? rdf_->getKeepACopyGraph() : rdf_->getGraph();
    // Assessments are named with the response URN prefix.
    return DataControllerHelper::getFirstTripleObjectText(graph, DataControllerHelper::getTallixUrn(resourceId),
                                                          Tallix::RDF::Node::Types::Uri,
                                                          RDF_PREDICATE_ASSESSMENTTITLE);
}

bool AssessmentDataController::isEmpty()
{
    const AssessmentRdf::GraphPtr graph = rdf_->getGraph();
    if (!graph)
        return true;
    Tallix::RDF::Graph::Triples all;
    return graph->FindTriples(all, nullptr, Tallix::RDF::Node::Types::Uri, nullptr, nullptr,
                              Tallix::RDF::Node::Types::Literal) == 0;
}

// Edits the kept document in place and returns it. pageMap and objectMap are keyed by the new id,
// so the searches use the value of each pair. With P2 to P1 in pageMap and O2 to O1 in objectMap,
// the choice O1 under question P1 becomes O2, and then the question itself becomes P2.
XmlDocumentPtr AssessmentDataController::replaceGuidsInKeepACopyOfThisAssessment(const IdMap& pageMap,
                                                                                 const IdMap& objectMap,
                                                                                 const IdMap& assessmentMap)
{
    const XmlDocumentPtr kept = xml_->getKeepACopyOfThisXmlDocument();
    if (!kept)
        return XmlDocumentPtr();
    for (const auto& page : pageMap) {
        const StringBuffer newUrn = DataControllerHelper::getUrn(page.first);
        const StringBuffer keptUrn = DataControllerHelper::getUrn(page.second);
        const XPathVariables byPage(U16(u"rid"), keptUrn);
        // All three are found before anything changes.
        DOMElement* assessment = FirstMatch(kept, kAssessmentByResource, byPage);
        DOMElement* question = FirstMatch(
            kept, u"/tallix:gradebook/tallix:assessment/tallix:questions/tallix:question[@tallix:resourceid = $rid]",
            byPage);
        DOMElement* presentation = FirstMatch(
            kept,
            u"/tallix:gradebook/tallix:assessment/tallix:presentations/tallix:presentation[@tallix:resourceid = $rid]",
            byPage);

        // A page found in just one of the two places is left alone, so a question and its
        // presentation do not end up with different URNs.
        if (question && presentation) {
            // The whole objectMap is tried for each page; pairs that belong to other pages find no
            // match and change nothing.
            for (const auto& object : objectMap) {
                const XPathVariables byObject(U16(u"pagerid"), keptUrn, U16(u"annrid"),
                                              DataControllerHelper::getUrn(object.second));
                const StringBuffer objectUrn = DataControllerHelper::getUrn(object.first);
                SetFirstResourceId(kept,
                                   u"/tallix:gradebook/tallix:assessment/tallix:questions/"
                                   u"tallix:question[@tallix:resourceid = $pagerid]/"
                                   u"tallix:choice[@tallix:resourceid = $annrid]",
                                   byObject, objectUrn);
                SetFirstResourceId(kept,
                                   u"/tallix:gradebook/tallix:assessment/tallix:presentations/"
                                   u"tallix:presentation[@tallix:resourceid = $pagerid]/"
                                   u"tallix:presentation[@tallix:resourceid = $annrid]",
                                   byObject, objectUrn);
            }
            // The page's own URN changes last, because the object searches above still select the
            // question and presentation by the kept URN; had it changed earlier, they would no
            // longer find them.
            SetAttribute(question, u"tallix:resourceid", newUrn);
            SetAttribute(presentation, u"tallix:resourceid", newUrn);
        }

        if (assessment) {
            const StringBuffer keptId = GetAttribute(assessment, u"xml:id");
            // An assessment without an id or without a map entry keeps both its identifiers. If
            // "assessment.1" maps to "assessment.2", its submissions element gets
            // "submissions.assessment.2".
            const auto mapped = keptId.length() > 0 ? assessmentMap.find(keptId) : assessmentMap.end();
            if (mapped != assessmentMap.end()) {
                SetAttribute(assessment, u"tallix:resourceid", newUrn);
                SetAttribute(assessment, u"xml:id", mapped->second);
                DOMElement* submissions = XmlSchema::FindElement(
                    static_cast<xercesc::DOMNode*>(assessment), U16(u"tallix:submissions"),
                    Tallix::Namespaces::Defaults);
                if (submissions)
                    SetAttribute(submissions, u"xml:id", SubmissionsId(mapped->second));
            }
        }
    }
    return kept;
}

// questionId is the question's xml:id, the value getQuestionId returns, and not a page id.
bool AssessmentDataController::isQuestionGuidFound(const StringBuffer& assessmentId, const StringBuffer& questionId)
{
    const XPathVariables variables(U16(u"aId"), assessmentId, U16(u"xmlId"), questionId);
    return FirstMatch(xml_->getMultiAssessmentXmlDocument(),
                      u"/tallix:gradebook/tallix:assessment[@xml:id = $aId]/tallix:questions/"
                      u"tallix:question[@xml:id = $xmlId]",
                      variables) != nullptr;
}

// Works on the document passed in, not on the store. The comparison is with the exact text
// 'false', so a question whose tallix:supported is missing or spelt differently stays.
bool AssessmentDataController::removeUnsupportedQuestionsFromXml(XmlDocumentPtr& document)
{
    const Tallix::XPathExpression unsupported(
        document, U16(u"/tallix:gradebook/tallix:assessment/tallix:questions/tallix:question[@tallix:supported = 'false']"),
        XPathVariables::Empty, Tallix::Namespaces::Defaults);
    for (int i = 0; i < unsupported.Count; ++i) {
        DOMElement* question = XmlSchema::NodeAsElement(unsupported[i]);
        // Read while the question is still in the tree. The value is already a URN, so it is
        // compared below without another getUrn.
        const StringBuffer resourceId = GetAttribute(question, u"tallix:resourceid");
        XmlSchema::RemoveChild(question);
        const XPathVariables byResource(U16(u"resourceid"), resourceId);
        // Removing the page's presentation takes its nested object presentations with it.
        if (DOMElement* presentation = FirstMatch(document,
                                                  u"/tallix:gradebook/tallix:assessment/tallix:presentations/"
                                                  u"tallix:presentation[@tallix:resourceid = $resourceid]",
                                                  byResource))
            XmlSchema::RemoveChild(presentation);
    }
    return true;
}

Tallix::StringList& AssessmentDataController::getAssessmentGuids()
{
    static Tallix::StringList guids;
    DOMElement* gradebook = FirstMatch(xml_->getMultiAssessmentXmlDocument(), u"/tallix:gradebook",
                                       XPathVariables::Empty);
    const Tallix::XmlElementList children = XmlSchema::GetAllChildElements(gradebook);
    for (int i = 0; i < children.Count; ++i)
        guids.Add(GetAttribute(children[i], u"xml:id"));
    return guids;
}

// Leads from a page id to the xml:id that addPageXml gave the question. The assessment id narrows
// the search, since the gradebook can hold one page under several assessments.
StringBuffer AssessmentDataController::getQuestionId(const StringBuffer& assessmentId, const StringBuffer& pageId)
{
    const XPathVariables variables(U16(u"xmlid"), assessmentId, U16(u"resourceid"),
                                   DataControllerHelper::getUrn(pageId));
    return GetAttribute(FirstMatch(xml_->getMultiAssessmentXmlDocument(),
                                   u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/tallix:questions/"
                                   u"tallix:question[@tallix:resourceid = $resourceid]",
                                   variables),
                        u"xml:id");
}

XmlDocumentPtr AssessmentDataController::getSubmissionsNode(const StringBuffer& assessmentId)
{
    const XPathVariables variables(U16(u"xmlid"), assessmentId);
    return GradebookXml::CopyAsDocument(FirstMatch(
        xml_->getMultiAssessmentXmlDocument(),
        u"/tallix:gradebook/tallix:assessment[@xml:id = $xmlid]/tallix:submissions", variables));
}

// Suppose the store holds "assessment.1" for a resource and a gradebook with "assessment.2" for
// the same resource arrives. With keepExisting false the first is removed, replacedId becomes
// "assessment.1" and the second is imported; with keepExisting true both stay and replacedId is
// empty.
bool AssessmentDataController::appendAssessment(XmlDocumentPtr& gradebook, const bool& keepExisting,
                                                const StringBuffer& resourceId, StringBuffer& replacedId)
{
    // Emptied first, so a non-empty value after the call means that an assessment was replaced.
    replacedId = StringBuffer();
    const XmlDocumentPtr multi = xml_->getMultiAssessmentXmlDocument();
    if (!multi || !multi->Document || !multi->Document->hasChildNodes()) {
        // The first assessment: the whole gradebook is taken over.
        xml_->setMultiAssessmentXmlDocument(GradebookXml::CopyAsDocument(XmlSchema::DocumentElement(gradebook)));
        return true;
    }
    if (!keepExisting) {
        const XPathVariables variables(U16(u"rid"), DataControllerHelper::getUrn(resourceId));
        // The old assessment must go before the new one is imported: both have the same resource
        // URN, and a later search could hit the new one. Its id is read while it is still in the
        // tree.
        if (DOMElement* previous = FirstMatch(multi, kAssessmentByResource, variables)) {
            replacedId = GetAttribute(previous, u"xml:id");
            XmlSchema::RemoveChild(previous);
        }
    }
    const DOMElement* assessment =
        XmlSchema::FindElement(gradebook, U16(u"/tallix:gradebook/tallix:assessment"), Tallix::Namespaces::Defaults);
    if (assessment)
        XmlSchema::Import(multi, assessment);
    return true;
}

// An empty or unknown id gives a gradebook root without an assessment, so the caller gets a
// document rather than a null pointer.
XmlDocumentPtr AssessmentDataController::getAssessmentXml(const StringBuffer& assessmentId)
{
    const XmlDocumentPtr document = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    DOMElement* gradebook = GradebookXml::AppendGradebookRoot(document);
    if (assessmentId.length() > 0) {
        const XPathVariables variables(U16(u"xmlid"), assessmentId);
        if (DOMElement* assessment = FirstMatch(xml_->getMultiAssessmentXmlDocument(), kAssessmentById, variables))
            XmlSchema::Import(static_cast<xercesc::DOMNode*>(gradebook), assessment);
    }
    return document;
}
