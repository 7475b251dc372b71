// Keeping response questions usable with the current devices, loading the
// values of their choices, and the document-wide object lookups.
#include "FoliosetDocument.h"

#include <set>
#include <string>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetRdf.h"
#include "IGroupListModel.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IOrvelResourceManager.h"
#include "NotePageModel.h"
#include "PageListModel.h"
#include "ResourceManagerFactory.h"
#include "TallixPageAttr.h"
#include "annotationhelper.h"
#include "namespaces.h"
#include "xmlhelpers.h"
#include "xmlschema.h"
#include "xpath.h"
#include "suitefeatures.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kQuestionSupported = static_cast<PROPERTYID>(150);
const PROPERTYID kChoiceValue = static_cast<PROPERTYID>(106);

// The device families in the order the scan names them.
const struct {
    int bit;
    const char* name;
} kFamilies[] = {{1, "Orvel Response"},         {2, "Orvel Response Amber"}, {4, "Orvel Response Birch"},
                 {8, "Orvel Response Cedar"},   {32, "Orvel Response Dune"}, {16, "Orvel Response Ember"}};

CAtlString Translated(const char* text)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources ? resources->GetTranslatedString(text, nullptr) : CAtlString(text);
}

// What the graph says of the question under a page's URN.
struct CQuestionData {
    Tallix::StringBuffer format;
    Tallix::StringBuffer configuration;
    int answers = 0;
    Tallix::StringBuffer answer;
};

CQuestionData ReadQuestion(IFoliosetRdf& rdf, const CAtlString& urn)
{
    CQuestionData data;
    data.format = Tallix::StringBuffer(rdf.getQuestionFormat(urn));
    data.configuration = Tallix::StringBuffer(rdf.getQuestionConfiguration(urn, false));
    if (data.format.length() > 0) {
        data.answers = rdf.getNumberOfAnswers(urn);
        data.answer = Tallix::StringBuffer(rdf.getAnswerValueFromMasterGraph(urn, CAtlString()));
    }
    return data;
}

CAtlString StringProperty(IAnnotation4Base* object, PROPERTYID id)
{
    CStringProp property(id);
    if (!object || FAILED(object->GetProperty(&property)))
        return CAtlString();
    return property.m_value;
}

} // namespace

void CFoliosetDocument::MarkAssessmentQuestions(IFoliosetRdf& rdf)
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc() : nullptr;
    if (!gradebook)
        return;
    const Tallix::XPathExpression found(
        gradebook, Tallix::U16(u"/tallix:gradebook/tallix:assessment/tallix:questions/tallix:question"),
        Tallix::XPathVariables(), Tallix::Namespaces::Defaults);
    for (int i = 0; i < found.Count; ++i) {
        xercesc::DOMElement* question = Tallix::XmlNodeHelpers::NodeAsElement(found[i]);
        if (!question)
            continue;
        const unsigned short* resource = Tallix::XmlNodeHelpers::GetAttribute(
            question, Tallix::U16(u"tallix:resourceid"), Tallix::Namespaces::Defaults, nullptr);
        const CQuestionData data = ReadQuestion(rdf, resource ? Tallix::StringBuffer(resource).CreateCAtlString()
                                                              : CAtlString());
        const bool supported =
            Tallix::SuiteFeatures::SupportsQuestion(data.format, data.configuration, data.answers, data.answer);
        Tallix::XmlNodeHelpers::SetAttribute(question, Tallix::U16(u"tallix:supported"),
                                             Tallix::U16(supported ? u"" : u"false"), Tallix::Namespaces::Defaults);
    }
}

CAtlString CFoliosetDocument::ScanUnsupportedQuestions()
{
    CAtlArray<PAGE_ID> pages;
    GetPageListModel()->GetPageIDs(pages);
    return ScanUnsupportedQuestions(pages);
}

CAtlString CFoliosetDocument::ScanUnsupportedQuestions(const CAtlArray<PAGE_ID>& pages)
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    if (!rdf)
        return CAtlString();
    MarkAssessmentQuestions(*rdf);
    int mask = 0;
    bool found = false;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(GetPageListModel()->GetPageModel(pages[i]));
        if (!model)
            continue;
        const CQuestionData data = ReadQuestion(*rdf, model->GetPageUrn());
        if (data.format.length() == 0)
            continue;
        CComPtr<IAnnotation4Base> question = model->GetQuestionAnnotation();
        if (!question) {
            found = true;
            continue;
        }
        const bool supported =
            Tallix::SuiteFeatures::SupportsQuestion(data.format, data.configuration, data.answers, data.answer);
        CComPtr<IAnnotation4Base> parts;
        CAnnotationArray choices;
        model->GetQuestionParts(parts, choices);
        const int choiceCount = static_cast<int>(choices.GetCount());
        const bool convertible = Tallix::SuiteFeatures::SupportsQuestionConversion(
            data.format, data.configuration, data.answers, choiceCount, data.answer);
        if (!supported && !convertible) {
            mask |= Tallix::SuiteFeatures::MapQuestionToSupportingFeatures(data.format, data.configuration,
                                                                           data.answers, choiceCount, data.answer);
            found = true;
        }
        CBoolProp flag(kQuestionSupported);
        flag.m_value = supported;
        question->PutProperty(flag);
    }

    CAtlString result;
    if (!found)
        return result;
    if (mask == 0)
        return Translated("Unknown Orvel Response") + L"\n";
    for (const auto& family : kFamilies) {
        if ((mask & family.bit) != 0 && !Tallix::SuiteFeatures::Supports(family.bit, false, false))
            result += Translated(family.name) + L"\n";
    }
    return result;
}

bool CFoliosetDocument::HasUnsupportedQuestions()
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    if (!rdf)
        return false;
    CAtlArray<PAGE_ID> pages;
    GetPageListModel()->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(GetPageListModel()->GetPageModel(pages[i]));
        if (!model)
            continue;
        const CQuestionData data = ReadQuestion(*rdf, model->GetPageUrn());
        if (data.format.length() == 0)
            continue;
        if (!model->GetQuestionAnnotation() ||
            !Tallix::SuiteFeatures::SupportsQuestion(data.format, data.configuration, data.answers, data.answer))
            return true;
    }
    return false;
}

PAGE_ID CFoliosetDocument::isTitleFoundInFront(PAGE_ID page)
{
    tagGROUPID group;
    boost::shared_ptr<IGroupListModel> groups = GetGroupListModel();
    if (!groups || !groups->PageBelongtoGroup(page, group))
        return PAGE_ID();
    for (int index = static_cast<int>(CGroupHelper::GetPageDisplayIndex(this, group, page)); index >= 0; --index) {
        const PAGE_ID candidate = CGroupHelper::GetIDFromIndex(this, group, static_cast<unsigned>(index));
        boost::shared_ptr<INotePageModel> model = GetPageListModel()->GetPageModel(candidate);
        CTallixPageAttr* attributes = model ? model->GetTallixPageAttr() : nullptr;
        if (attributes && attributes->m_nKind == CTallixPageAttr::QuizCoverPage)
            return candidate;
    }
    return PAGE_ID();
}

void CFoliosetDocument::loadChoiceValues(const boost::shared_ptr<INotePageModel>& page, bool newIdentity,
                                         bool mainGraph)
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    boost::shared_ptr<CNotePageModel> model = boost::dynamic_pointer_cast<CNotePageModel>(page);
    CTallixPageAttr* attributes = model ? model->GetTallixPageAttr() : nullptr;
    if (!rdf || !attributes || attributes->m_nKind != CTallixPageAttr::QuestionPage)
        return;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray parts;
    if (!model->GetQuestionParts(question, parts))
        return;
    for (size_t i = 0; i < parts.GetCount(); ++i) {
        const CAtlString id = StringProperty(parts[i], PROPID_LOADEDGUID);
        const CAtlString value = !newIdentity || mainGraph
                                     ? rdf->getChoiceValueFromMasterGraph(rdf->getDocumentUrnPrefix() + id, parts[i],
                                                                          CAtlString())
                                     : rdf->getChoiceValueFromKeepACopyGraph(id, parts[i]);
        if (value.IsEmpty())
            continue;
        CStringAProp stored(kChoiceValue);
        stored.m_value = MakeUTF8StringFromUnicodeString(value);
        parts[i]->PutProperty(stored);
    }
}

void CFoliosetDocument::loadChoiceValues()
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    if (!rdf)
        return;
    CAtlArray<PAGE_ID> pages;
    GetPageListModel()->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(GetPageListModel()->GetPageModel(pages[i]));
        CTallixPageAttr* attributes = model ? model->GetTallixPageAttr() : nullptr;
        if (!attributes || attributes->m_nKind != CTallixPageAttr::QuestionPage)
            continue;
        CComPtr<IAnnotation4Base> question;
        CAnnotationArray parts;
        if (!model->GetQuestionParts(question, parts))
            continue;
        for (size_t k = 0; k < parts.GetCount(); ++k) {
            if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(parts[k]))
                rdf->getChoiceValueFromMasterGraph(rdf->getDocumentUrnPrefix() + StringProperty(parts[k], PROPID_GUID),
                                                   parts[k], CAtlString());
        }
    }
}

CComPtr<IAnnotation4Base> CFoliosetDocument::AnnotationForGUID(CAtlString guid)
{
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    for (unsigned i = 0; pages && i < pages->GetNumberOfPages(); ++i) {
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(i);
        CComPtr<IAnnotation4Base> object = model ? model->AnnotationForGUID(guid) : CComPtr<IAnnotation4Base>();
        if (object)
            return object;
    }
    return CComPtr<IAnnotation4Base>();
}

HRESULT CFoliosetDocument::MoveAnnotationsToProtectedLayer()
{
    CAtlArray<PAGE_ID> pages;
    GetPageListModel()->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = GetPageListModel()->GetPageModel(pages[i]);
        if (!model)
            return E_FAIL;
        const HRESULT result = model->MoveAnnotationsToProtectedLayer();
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

void CFoliosetDocument::GetUniqueQuestionAnnotationsForPage(CAtlArray<CComPtr<IAnnotation4Base>>& result,
                                                            const boost::shared_ptr<INotePageModel>& page)
{
    CollectUniqueObjects(result, page, false);
}

void CFoliosetDocument::CollectUniqueObjects(CAtlArray<CComPtr<IAnnotation4Base>>& result,
                                             const boost::shared_ptr<INotePageModel>& page, bool questionPartsOnly)
{
    if (!page || (questionPartsOnly && !HoldsQuestionParts(*page)))
        return;
    CAtlArray<CComPtr<IAnnotation4Base>> objects;
    page->GetAllAnnotations(objects);
    boost::shared_ptr<IPageListModel> list = GetPageListModel();
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (!objects[i] || (questionPartsOnly && !HasResponseTriples(objects[i])))
            continue;
        if (!list || !list->IsObjectOnAnotherPage(StringProperty(objects[i], PROPID_GUID), *page))
            result.Add(objects[i]);
    }
}

bool CFoliosetDocument::HoldsQuestionParts(INotePageModel& page)
{
    // A part changes its kind only to another part's (a choice that takes
    // more answers, a numeric answer box that takes text).
    for (ANNOTATION_TYPE kind : {ANNOTATION_QUESTION, ANNOTATION_QUESTIONCHOICE, ANNOTATION_MULTIPLECHOICE,
                                 ANNOTATION_CHOICE, ANNOTATION_MATCHING, ANNOTATION_ORDERING,
                                 ANNOTATION_SHORTANSWER_NUMERIC, ANNOTATION_SHORTANSWER,
                                 ANNOTATION_JUNIORQUESTIONCHOICE})
        if (page.HoldsObjectOfKind(kind))
            return true;
    return false;
}

bool CFoliosetDocument::HasResponseTriples(IAnnotation4Base* object)
{
    // The kinds whose triples the metadata graph removes with a page's.
    return object->GetAnnotationType() == ANNOTATION_QUESTION ||
           CAnnotationManipulator::IsAnnotationStudentsUseToRespond(object);
}

void CFoliosetDocument::NotifyAnnotationGuidChange(CComPtr<IAnnotation4Base>& oldObject,
                                                   CComPtr<IAnnotation4Base>& newObject)
{
    m_Notifier.AnnotationGuidChanged(GetFileName().GetFilePathString(), GetDocUIState()->GetCurrentPage(),
                                     StringProperty(oldObject, PROPID_GUID), StringProperty(newObject, PROPID_GUID));
}

void CFoliosetDocument::ConvertResponseQuestions()
{
    CAtlArray<PAGE_ID> pages;
    GetPageListModel()->GetPageIDs(pages);
    if (pages.IsEmpty())
        return;
    boost::shared_ptr<IPageListController> controllers = GetPageListController();
    boost::shared_ptr<INotePageController> first =
        controllers ? controllers->GetPageController(pages[0]) : boost::shared_ptr<INotePageController>();
    // Nothing is converted without the response software.
    if (!first || !first->IsResponseInstalled())
        return;
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    bool converted = false;
    for (size_t i = 0; rdf && i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(GetPageListModel()->GetPageModel(pages[i]));
        if (!model)
            continue;
        const CQuestionData data = ReadQuestion(*rdf, model->GetPageUrn());
        if (data.format.length() == 0)
            continue;
        CComPtr<IAnnotation4Base> question;
        CAnnotationArray choices;
        model->GetQuestionParts(question, choices);
        if (Tallix::SuiteFeatures::SupportsQuestionConversion(data.format, data.configuration, data.answers,
                                                              static_cast<int>(choices.GetCount()), data.answer)) {
            clearMapAssessmentId();
            RecreateQuestion(pages[i]);
            converted = true;
        }
    }
    if (converted)
        RebuildAssessments(pages);
    controllers->RenumberQuestions();
}

void CFoliosetDocument::RebuildAssessments(const CAtlArray<PAGE_ID>& pages)
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = GetXml();
    if (!xml)
        return;
    // Pages of one assessment share its GUID: it is built and appended once.
    std::set<Tallix::StringBuffer> built;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = GetPageListModel()->GetPageModel(pages[i]);
        if (!model)
            continue;
        const Tallix::StringBuffer known(getAssessmentGuid(pages[i]));
        if (known.length() == 0 || built.count(known) == 0) {
            boost::shared_ptr<Tallix::XmlDocument> assessment;
            xml->CreateAssessmentXml(this, assessment, pages[i], false, CAtlString());
            xml->appendAssessment(this, assessment, false, false);
        }
        const Tallix::StringBuffer guid(getAssessmentGuid(pages[i]));
        updateMapAssessmentId(Tallix::StringBuffer(model->getPageGuid()), guid);
        if (guid.length() != 0)
            built.insert(guid);
    }
}
