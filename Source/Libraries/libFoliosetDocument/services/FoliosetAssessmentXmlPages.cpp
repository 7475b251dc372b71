// CFoliosetAssessmentXml: assessments built from the document's title and
// question pages and their objects, and the answer choices kept in step
// with the choice objects.
#include "FoliosetAssessmentXml.h"

#include <memory>

#include "AssessmentDataController.h"
#include "AssessmentFactory.h"
#include "DataControllerHelper.h"
#include "FoliosetDocument.h"
#include "FoliosetRdf.h"
#include "GroupHelper.h"
#include "IAssessment.h"
#include "IDataController.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "IQuestion.h"
#include "NotePageModel.h"
#include "QuestionUtilities.h"
#include "Results.h"
#include "TallixPageAttr.h"
#include "TextSpans.h"
#include "annotationhelper.h"
#include "suitefeatures.h"
#include "utf8utils.h"
#include "xmlschema.h"

using Tallix::StringBuffer;

namespace {

// The property under which a text object hands out a copy of its model.
const PROPERTYID kTextModel = static_cast<PROPERTYID>(25);
// Passed in place of a page GUID when appendAssessment is told it is adding the first assessment.
const char16_t kTemplatePage[] = u"page.543";

// Gives null for a null document or one without a page list, so callers can chain it: KindOf and
// addPageXml both accept a null page.
boost::shared_ptr<INotePageModel> PageOf(IFoliosetDocument* document, const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    return pages ? pages->GetPageModel(page) : nullptr;
}

// A missing page or one without attributes counts as ordinary, so the title searches in
// CreateAssessmentXml pass over it instead of stopping.
int KindOf(const boost::shared_ptr<INotePageModel>& page)
{
    CTallixPageAttr* attributes = page ? page->GetTallixPageAttr() : nullptr;
    return attributes ? attributes->m_nKind : CTallixPageAttr::OrdinaryPage;
}

CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID);
    object->GetProperty(&guid);
    return guid.m_value;
}

// The plain text of the object's formatted text; empty without one.
CAtlString QuestionText(IAnnotation4Base* object)
{
    CTextPropertiesPtr model(kTextModel, nullptr);
    if (CQuestionUtilities::GetFormattedText(object, &model) != S_OK)
        return CAtlString();
    // The text object handed out a copy, so it is owned here and freed on return; a failed call
    // has left before this point.
    std::unique_ptr<CTextProperties> own(model.m_value);
    return own ? own->GetPlainText() : CAtlString();
}

PAGE_ID CurrentPage(IFoliosetDocument* document)
{
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    return state ? state->GetCurrentPage() : PAGE_ID();
}

} // namespace

// Finds the nearest title page at or before the page, then adds pages from there until the next
// title page or the end of the group. With titles at 0 and 3 in a group of five, page 2 adds pages
// 0 to 2 and returns the id of page 3, which is looked at but not added; page 4 adds 3 and 4 and
// returns page 4.
PAGE_ID CFoliosetAssessmentXml::CreateAssessmentXml(IFoliosetDocument* document, XmlDocumentPtr& xml,
                                                    const PAGE_ID& given, bool, const CAtlString&)
{
    xml = Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    const PAGE_ID page = given.IsEmpty() ? CurrentPage(document) : given;
    tagGROUPID group;
    boost::shared_ptr<IGroupListModel> groups = document ? document->GetGroupListModel() : nullptr;
    if (groups)
        groups->PageBelongtoGroup(page, group);

    const unsigned count = CGroupHelper::GetNumberOfPages(document, group);
    // Signed, so that the backward loop can step below 0 and end; an unsigned index would wrap
    // round instead.
    const int at = static_cast<int>(CGroupHelper::GetPageDisplayIndex(document, group, page));
    int title = -1;
    for (int i = at; i >= 0; --i) {
        if (KindOf(PageOf(document, CGroupHelper::GetIDFromIndex(document, group, static_cast<unsigned>(i)))) ==
            CTallixPageAttr::QuizCoverPage) {
            title = i;
            break;
        }
    }

    PAGE_ID last = page;
    if (title >= 0) {
        for (unsigned i = static_cast<unsigned>(title); i < count; ++i) {
            // Set before the title test, so the returned id is that of the next title page when
            // there is one.
            last = CGroupHelper::GetIDFromIndex(document, group, i);
            boost::shared_ptr<INotePageModel> model = PageOf(document, last);
            // The starting title page is exempt, otherwise the loop would end before adding
            // anything.
            if (i != static_cast<unsigned>(title) && KindOf(model) == CTallixPageAttr::QuizCoverPage)
                break;
            addPageXml(document, model, StringBuffer());
        }
    } else {
        // With no title page in front, the page stands alone and its own id is returned.
        addPageXml(document, PageOf(document, page), StringBuffer());
    }

    // The pages above were added under the empty assessment id, so the results must be fetched
    // with the same id for the total to cover them.
    if (boost::shared_ptr<Results> results = AssessmentOf(StringBuffer())->getResults())
        results->calculateTotalPoints(xml);
    return last;
}

bool CFoliosetAssessmentXml::addPageXml(IFoliosetDocument* document, const boost::shared_ptr<INotePageModel>& page,
                                        const StringBuffer& assessmentId)
{
    if (!page)
        return true;
    const StringBuffer pageGuid(page->getPageGuid());
    const CAtlString resource = DataControllerHelper::getUrn(pageGuid).CreateCAtlString();
    boost::shared_ptr<IFoliosetRdf> rdf = document ? document->GetRdf() : nullptr;
    CAnnotationArray objects;
    page->GetAnnotationArray(objects);

    bool hasQuestion = false;
    StringBuffer points, displayName, supported, questionText;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        // The loop runs on after a match, so on a page with several such objects the text of the
        // last one is kept.
        if (objects[i]->GetAnnotationType() != ANNOTATION_TYPE(14))
            continue;
        hasQuestion = true;
        // The points are reachable only through the concrete class; with a null or different
        // implementation the cast gives null and points stays empty.
        if (CFoliosetRdf* full = dynamic_cast<CFoliosetRdf*>(rdf.get()))
            points = full->getPointsFromMasterGraph(StringBuffer(page->GetPageUrn()), StringBuffer());
        if (CNotePageModel* model = dynamic_cast<CNotePageModel*>(page.get()))
            displayName = StringBuffer(model->GetQuestionDisplayName());
        if (rdf) {
            const StringBuffer format(rdf->getQuestionFormat(resource));
            const StringBuffer configuration(rdf->getQuestionConfiguration(resource, false));
            const int answers = rdf->getNumberOfAnswers(resource);
            const StringBuffer answer(rdf->getAnswerValueFromMasterGraph(resource, CAtlString()));
            // An empty value means supported and "false" means not. Without RDF the value also
            // stays empty, so the question passes as supported.
            supported = Tallix::SuiteFeatures::SupportsQuestion(format, configuration, answers, answer)
                            ? StringBuffer()
                            : StringBuffer(Tallix::U16(u"false"));
        }
        questionText = StringBuffer(QuestionText(objects[i]));
    }
    if (!hasQuestion)
        return true;

    // The filters cut the array down in place, so they work on a copy and objects stays whole for
    // the second attempt.
    CAnnotationArray answers;
    answers.Copy(objects);
    CQuestionUtilities::FilterAnnotationArrayToSortedChoices(answers);
    // Text boxes are looked for only when the page has no choices; a page with both hands over its
    // choices alone.
    if (answers.IsEmpty()) {
        answers.Copy(objects);
        CQuestionUtilities::FilterAnnotationArrayToNumericOrShortAnswerTextBox(answers);
    }
    Tallix::StringList boxes, choices, responses, responseTexts;
    for (size_t i = 0; i < answers.GetCount(); ++i) {
        // An object that passes both tests is listed as a box and not as a choice.
        if (CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(answers[i].p))
            boxes.Add(StringBuffer(GuidOf(answers[i])));
        else if (CAnnotationManipulator::IsAnnotationStudentsUseToRespond(answers[i].p))
            choices.Add(StringBuffer(GuidOf(answers[i])));
    }
    // The two lists are filled in step, so an entry in responses and the one at the same index in
    // responseTexts belong to the same object. This loop does not exclude boxes, unlike the one
    // above.
    for (size_t i = 0; i < answers.GetCount(); ++i) {
        if (!CAnnotationManipulator::IsAnnotationStudentsUseToRespond(answers[i].p))
            continue;
        responses.Add(StringBuffer(GuidOf(answers[i])));
        responseTexts.Add(StringBuffer(QuestionText(answers[i])));
    }
    return AssessmentOf(assessmentId)
        ->addPageXml(pageGuid, points, displayName, supported, questionText, boxes, choices, responses,
                     responseTexts);
}

// The target page is the fixed template name for the first assessment, otherwise the title page in
// front of the current page, or the current page itself when none is found.
void CFoliosetAssessmentXml::appendAssessment(IFoliosetDocument* document, const XmlDocumentPtr& given, bool first,
                                              bool skip)
{
    if (skip)
        return;
    XmlDocumentPtr xml = given ? given : replaceGuidInKeepACopyOfThisAssessment(document);
    StringBuffer replaced;
    if (first) {
        TemplateAssessment()->appendAssessment(xml, true, StringBuffer(Tallix::U16(kTemplatePage)), replaced);
        return;
    }
    const PAGE_ID current = CurrentPage(document);
    PAGE_ID page;
    if (CFoliosetDocument* full = dynamic_cast<CFoliosetDocument*>(document))
        page = full->isTitleFoundInFront(current);
    // Also reached when the document is not a CFoliosetDocument, since page is then still empty.
    if (page.IsEmpty())
        page = current;
    // If the page cannot be found, nothing is appended.
    if (boost::shared_ptr<INotePageModel> model = PageOf(document, page))
        TemplateAssessment()->appendAssessment(xml, false, StringBuffer(model->getPageGuid()), replaced);
}

CFoliosetAssessmentXml::XmlDocumentPtr
CFoliosetAssessmentXml::replaceGuidInKeepACopyOfThisAssessment(IFoliosetDocument* document)
{
    AssessmentDataController::IdMap pages, objects, assessments;
    boost::shared_ptr<IFoliosetRdf> rdf = document ? document->GetRdf() : nullptr;
    // With any other RDF implementation, or none, the three maps go on empty.
    if (CFoliosetRdf* full = dynamic_cast<CFoliosetRdf*>(rdf.get())) {
        pages = full->pageResourceMap();
        objects = full->annotationResourceMap();
        assessments = full->assessmentResourceMap();
    }
    // The result is null when the store has no assessment data controller.
    boost::shared_ptr<AssessmentDataController> gradebook = m_pStore->getAssessmentDataController();
    return gradebook ? gradebook->replaceGuidsInKeepACopyOfThisAssessment(pages, objects, assessments)
                     : XmlDocumentPtr();
}

// The output arguments are filled along the way, so they are complete only when a question is
// returned; both callers read them only then. The assessment is looked up by the page's unique id,
// the question by the page's GUID.
boost::shared_ptr<IQuestion> CFoliosetAssessmentXml::QuestionOfChoice(ANNOTATION_ID id,
                                                                     const boost::shared_ptr<INotePageModel>& page,
                                                                     IFoliosetDocument* document,
                                                                     StringBuffer& assessmentId,
                                                                     StringBuffer& objectGuid, CAtlString& objectText)
{
    if (!document || !page)
        return nullptr;
    CComPtr<IAnnotation4Base> object = page->FindInMasterList(id);
    if (!object || !CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object.p))
        return nullptr;
    assessmentId = StringBuffer(document->getAssessmentGuid(page->GetUniquePageID()));
    if (assessmentId.length() == 0)
        return nullptr;
    objectGuid = StringBuffer(GuidOf(object));
    objectText = QuestionText(object);
    return AssessmentOf(assessmentId)->getQuestion(StringBuffer(page->getPageGuid()));
}

// Turns the page id into its model first; an unknown page gives null, which QuestionOfChoice
// answers with null, so nothing is added.
void CFoliosetAssessmentXml::addAnnotation(ANNOTATION_ID id, const PAGE_ID& page, IFoliosetDocument* document)
{
    StringBuffer assessmentId, objectGuid;
    CAtlString text;
    if (boost::shared_ptr<IQuestion> question =
            QuestionOfChoice(id, PageOf(document, page), document, assessmentId, objectGuid, text))
        question->addAnnotationXml(assessmentId, objectGuid, Tallix::UTF16to8(StringBuffer(text)));
}

// Call this while the object is still in the page's master list: its kind and GUID are read from
// there, and once it is gone no question is found and the choice stays in the gradebook.
void CFoliosetAssessmentXml::deleteAnnotation(ANNOTATION_ID id, const boost::shared_ptr<INotePageModel>& page,
                                              IFoliosetDocument* document)
{
    // Without a gradebook document there is no choice to take out, so the lookups are spared.
    if (!m_pStore->getMultiAssessmentXmlDocument())
        return;
    StringBuffer assessmentId, objectGuid;
    CAtlString text;
    if (boost::shared_ptr<IQuestion> question = QuestionOfChoice(id, page, document, assessmentId, objectGuid, text))
        question->deleteAnnotationXml(assessmentId, objectGuid);
}
