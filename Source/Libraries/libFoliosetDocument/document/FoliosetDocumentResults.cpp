// The response results of the document: the per-assessment caches the
// results are shown from, the rebuilding of an older document's assessment
// data, and the checks and forwarders that keep response data in step.
#include "FoliosetDocument.h"

#include <algorithm>

#include "AnnProp.h"
#include "GradebookXml.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetRdf.h"
#include "IGroupListModel.h"
#include "ILoadSaveProgressNotify.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "TallixPageAttr.h"
#include "TallixUtils.h"
#include "namespaces.h"
#include "tags.h"
#include "xmlhelpers.h"
#include "xmllists.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

typedef Tallix::XmlNodeHelpers Xml;

Tallix::StringBuffer AttributeOf(xercesc::DOMElement* element, const char16_t* name)
{
    const unsigned short* value =
        element ? Xml::GetAttribute(element, Tallix::U16(name), Tallix::Namespaces::Defaults, nullptr) : nullptr;
    return value ? Tallix::StringBuffer(value) : Tallix::StringBuffer();
}

CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp property(PROPID_GUID);
    return object && SUCCEEDED(object->GetProperty(&property)) ? property.m_value : CAtlString();
}

// A display index as a signed number: "no such page" (all bits set) is -1.
long long Signed(unsigned index)
{
    return index == 0xFFFFFFFFu ? -1 : static_cast<long long>(index);
}

} // namespace

void CFoliosetDocument::PopulateResults()
{
    m_StudentResults.clear();
    m_QuestionResults.clear();
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc() : nullptr;
    xercesc::DOMElement* root = gradebook ? Tallix::XmlSchema::DocumentElement(gradebook) : nullptr;
    if (!root)
        return;
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    const boost::shared_ptr<Tallix::RDF::Graph> graph = rdf ? rdf->GetRdfGraph() : nullptr;
    SubmissionsMap* submissions = xml->GetSubmissionsMap();
    const Tallix::XmlElementList assessments =
        Xml::GetElementsByTagName(root, Tallix::U16(u"tallix:assessment"), Tallix::Namespaces::Defaults);
    for (int i = 0; i < assessments.Count; ++i) {
        xercesc::DOMElement* assessment = assessments[i];
        const Tallix::StringBuffer id = AttributeOf(assessment, u"xml:id");
        boost::shared_ptr<CAtlArray<boost::shared_ptr<tagSTUDENT>>> students(
            new CAtlArray<boost::shared_ptr<tagSTUDENT>>());
        boost::shared_ptr<CAtlArray<boost::shared_ptr<CQuestionAttributes>>> questions(
            new CAtlArray<boost::shared_ptr<CQuestionAttributes>>());
        if (submissions) {
            const SubmissionsMap::const_iterator found =
                submissions->find(CAtlString(L"submissions.") + id.CreateCAtlString());
            if (found != submissions->end() && found->second)
                CTallixUtils::MakeResultsTable(assessment, graph, Tallix::XmlSchema::DocumentElement(found->second),
                                               *students, *questions);
        }
        m_StudentResults[id] = students;
        m_QuestionResults[id] = questions;
    }
}

void CFoliosetDocument::RestoreRecordedSubmissions()
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc() : nullptr;
    xercesc::DOMElement* root = gradebook ? Tallix::XmlSchema::DocumentElement(gradebook) : nullptr;
    SubmissionsMap* submissions = xml ? xml->GetSubmissionsMap() : nullptr;
    if (!root || !submissions)
        return;
    for (xercesc::DOMElement* assessment = Xml::FirstChildElement(root); assessment;
         assessment = Xml::NextElement(assessment)) {
        const Tallix::StringBuffer id = AttributeOf(assessment, u"xml:id");
        if (id.length() == 0)
            continue;
        const Tallix::XmlElementList kept =
            Xml::GetElementsByTagName(assessment, Tallix::U16(u"tallix:submissions"), Tallix::Namespaces::Defaults);
        const CAtlString key = CAtlString(L"submissions.") + id.CreateCAtlString();
        if (kept.Count > 0 && submissions->find(key) == submissions->end())
            (*submissions)[key] = GradebookXml::CopyAsDocument(kept[0]);
    }
}

void CFoliosetDocument::GetPrepopulatedResults(const CAtlString& assessment,
                                               CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                                               CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions)
{
    const Tallix::StringBuffer id(assessment);
    const auto cachedStudents = m_StudentResults.find(id);
    if (cachedStudents != m_StudentResults.end() && cachedStudents->second)
        students.Append(*cachedStudents->second);
    const auto cachedQuestions = m_QuestionResults.find(id);
    if (cachedQuestions != m_QuestionResults.end() && cachedQuestions->second)
        questions.Append(*cachedQuestions->second);
}

bool CFoliosetDocument::ReGenAssessmentXml(const COrvelDirectoryPath& folder, ILoadSaveProgressNotify* progress)
{
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    bool rebuilt = false;
    long long index = 0;
    while (pages && index < static_cast<long long>(pages->GetNumberOfPages())) {
        if (progress)
            progress->OnPageConverted(static_cast<unsigned>(index + 1));
        const PAGE_ID page = CGroupHelper::GetIDFromIndex(this, tagGROUPID(), static_cast<unsigned>(index));
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(page);
        CTallixPageAttr* attributes = model ? model->GetTallixPageAttr() : nullptr;
        if (!attributes || !attributes->m_bHasResults || !rdf || !xml) {
            ++index;
            continue;
        }
        rdf->setAssessmentUrn(model->GetPageUrn());
        rdf->rdfForAssessmentActivation();
        boost::shared_ptr<Tallix::XmlDocument> assessment;
        const PAGE_ID last = xml->CreateAssessmentXml(this, assessment, page, false, CAtlString());
        // An assessment whose last page has no index (or lies before it)
        // still moves on by one page, or the loop would not end.
        index = std::max(IndexAfter(last), index + 1);
        xml->appendAssessment(this, assessment, true, false);
        COrvelFilePathArray files;
        folder.FindFilesInDirectory(L"page*.svg", files);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            if (files[i].GetFileName() == page) {
                xml->translateOldResult(this, rdf->getAssessmentGuid(), files[i].GetFilePathString(), progress);
                break;
            }
        }
        rebuilt = true;
    }
    return rebuilt;
}

long long CFoliosetDocument::IndexAfter(const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    const long long b = pages ? Signed(pages->GetPageDisplayIndex(page)) : -1;
    tagGROUPID group;
    boost::shared_ptr<IGroupListModel> groups = GetGroupListModel();
    const long long g = groups && groups->PageBelongtoGroup(page, group)
                            ? Signed(CGroupHelper::GetPageDisplayIndex(this, group, page))
                            : -1;
    const long long d = Signed(CGroupHelper::GetPageDisplayIndex(this, tagGROUPID(), page));
    if (b > d && b > g)
        return b + 1;
    if (g > d && g > b)
        return g + 1;
    return d + 1;
}

bool CFoliosetDocument::HasQuestionRelatedAnnotation(CAtlArray<ANNOTATION_ID>& objects, PAGE_ID page)
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : nullptr;
    if (!xml || !model)
        return false;
    boost::shared_ptr<Tallix::XmlDocument> assessment;
    xml->CreateAssessmentXml(this, assessment, page, true, CAtlString());
    if (!assessment)
        return false;
    const Tallix::StringBuffer urn(model->GetPageUrn());
    xercesc::DOMElement* question = Tallix::XPathExpression(
        assessment,
        Tallix::U16(u"/tallix:gradebook/tallix:assessment/tallix:questions/tallix:question[@tallix:resourceid = "
                    u"$resourceid]"),
        Tallix::XPathVariables(Tallix::U16(u"resourceid"), static_cast<const unsigned short*>(urn)),
        Tallix::Namespaces::Defaults);
    if (!question)
        return false;

    CAtlArray<CAtlString> guids;
    boost::shared_ptr<CNotePageModel> notePage = boost::dynamic_pointer_cast<CNotePageModel>(model);
    CComPtr<IAnnotation4Base> own = notePage ? notePage->GetQuestionAnnotation() : nullptr;
    if (own)
        guids.Add(GuidOf(own));
    for (xercesc::DOMElement* part = Xml::FirstChildElement(question); part; part = Xml::NextElement(part)) {
        Tallix::StringBuffer middle, rest;
        if (Tallix::SplitUrn(AttributeOf(part, u"tallix:resourceid"), middle, rest))
            guids.Add(rest.CreateCAtlString());
    }
    for (size_t g = 0; g < guids.GetCount(); ++g) {
        for (size_t i = 0; i < objects.GetCount(); ++i) {
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(objects[i]);
            if (object && GuidOf(object) == guids[g])
                return true;
        }
    }
    return false;
}

void CFoliosetDocument::DeletePageRdf(const boost::shared_ptr<INotePageModel>& page)
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    if (!rdf || !page)
        return;
    // Only the page's question parts have triples of their own; a part
    // copied to another page keeps them for the copy.
    CAtlArray<CComPtr<IAnnotation4Base>> objects;
    CollectUniqueObjects(objects, page, true);
    rdf->deletePageRdf(objects, page);
}

void CFoliosetDocument::ResetCurrentLanguage(const CAtlString& language)
{
    m_CurrentLanguage = language;
    boost::shared_ptr<IDocumentUIState> state = GetDocUIState();
    boost::shared_ptr<IPageListController> controllers = GetPageListController();
    if (!state || !controllers)
        return;
    boost::shared_ptr<INotePageController> controller = controllers->GetPageController(state->GetCurrentPage());
    boost::shared_ptr<INotePageSelection> selection =
        controller ? controller->GetAllUsersPageSelection() : boost::shared_ptr<INotePageSelection>();
    if (selection)
        selection->SendSelectionNotification();
}
