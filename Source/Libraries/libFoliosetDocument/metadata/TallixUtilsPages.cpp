// Question pages and the response client: the live-feedback state of a
// page's response panel, whether the gradebook holds results, quick
// questions, and the question XML sent for a list of pages.
#include "TallixUtils.h"

#include "AnnProp.h"
#include "TextSpans.h"
#include "FoliosetDocument.h"
#include "IDocumentUIState.h"
#include "IFlashPanel.h"
#include "IFoliosetAssessmentXml.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "TallixUtilsText.h"
#include "createorvelxmlwriter.h"
#include "namespaces.h"
#include "xmlhelpers.h"
#include "xmllists.h"

namespace {

typedef Tallix::XmlNodeHelpers Xml;

// The panel state that shows a question's answers as they come in.
const PROPERTYID kPropPanelState = 78;

// Each missing step, be it document, page list or page, ends in a null pointer, so callers have a
// single result to test.
boost::shared_ptr<INotePageModel> PageModel(const boost::shared_ptr<IFoliosetDocument>& document, const PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    return pages ? pages->GetPageModel(page) : nullptr;
}

// Also null when the page's model is of another class, because the cast is checked at run time.
// Callers treat that like a page that is not there.
boost::shared_ptr<CNotePageModel> NotePage(const boost::shared_ptr<IFoliosetDocument>& document, const PAGE_ID& page)
{
    return boost::dynamic_pointer_cast<CNotePageModel>(PageModel(document, page));
}

// Results are there when the submissions document of the assessment has a child.
bool HasSubmissions(IFoliosetAssessmentXml& xml, const CAtlString& assessment)
{
    SubmissionsMap* submissions = xml.GetSubmissionsMap();
    if (!submissions)
        return false;
    // The map is keyed by the assessment's id behind a fixed prefix: id "a1" is looked up as
    // "submissions.a1". An entry whose document is null counts as no results.
    const SubmissionsMap::const_iterator found = submissions->find(CAtlString(L"submissions.") + assessment);
    if (found == submissions->end() || !found->second)
        return false;
    xercesc::DOMElement* root = Tallix::XmlSchema::DocumentElement(found->second);
    return root && Xml::FirstChildElement(root);
}

// The value 0xFFFFFFFF means "no position". AddQuickQuestion tests for it before using an index as
// a place to move to.
unsigned DisplayIndex(const boost::shared_ptr<IPageListModel>& pages, const PAGE_ID& page)
{
    return pages ? pages->GetPageDisplayIndex(page) : 0xFFFFFFFFu;
}

} // namespace

boost::shared_ptr<CQuestionAttributes> CTallixUtils::PutPageInFeedbackState(boost::shared_ptr<IFoliosetDocument> document,
                                                                            PAGE_ID page, unsigned& choiceCount,
                                                                            CComPtr<IFlashPanel>& panel)
{
    // Created up front, so every return hands back a valid object and callers never get a null
    // pointer.
    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    boost::shared_ptr<INotePageModel> model = PageModel(document, page);
    if (!model)
        return attributes;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    model->GetQuestionParts(panel, question, choices);
    if (!question)
        return attributes;
    // The attributes are filled through the shared pointer, before the panel is looked at, so they
    // do not depend on whether the state can be set.
    CQuestionUtilities::GetQuestionAttributes(question, attributes);
    // Without a panel the question still has its attributes; there is just
    // nothing to show the live answers on.
    CComPtr<IAnnotation4Base> object;
    // QueryInterface returns a counted reference, which the smart pointer takes over and releases
    // at the end of the function. A panel that lacks this interface is left as it is, and the
    // function goes on.
    if (panel && SUCCEEDED(panel->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&object))) && object) {
        CStringProp state(kPropPanelState);
        state.m_value = L"livefeedback";
        object->PutProperty(state);
    }
    // Written only once a question has been found. A caller that reads the count in every case has
    // to initialise it.
    choiceCount = static_cast<unsigned>(choices.GetCount());
    return attributes;
}

CAtlString CTallixUtils::PutCoverPageInFeedbackState(boost::shared_ptr<INotePageModel>)
{
    return CAtlString();
}

void CTallixUtils::GetFeedbackAndAnonymousSettings(boost::shared_ptr<INotePageModel> page, CAtlStringA& feedback,
                                                   bool& anonymous)
{
    if (page) {
        CComPtr<IFlashPanel> panel;
        CComPtr<IAnnotation4Base> question;
        CAnnotationArray choices;
        page->GetQuestionParts(panel, question, choices);
    }
    anonymous = true;
    feedback = "after-submission";
}

bool CTallixUtils::DocumentHasResults(const boost::shared_ptr<IFoliosetDocument>& document, const PAGE_ID& page)
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = document ? document->GetXml() : nullptr;
    if (!xml)
        return false;
    // The search for a title page in front exists on the concrete document class only. With
    // another implementation, or when no title page is found, the page itself is looked up.
    CFoliosetDocument* folioset = dynamic_cast<CFoliosetDocument*>(document.get());
    PAGE_ID title = folioset ? folioset->isTitleFoundInFront(page) : PAGE_ID();
    if (title.IsEmpty())
        title = page;
    boost::shared_ptr<INotePageModel> model = PageModel(document, title);
    if (!model)
        return false;
    // Despite the type's name, the lookup goes from a page's GUID to an assessment id. Submissions
    // are kept per assessment, so a question's page has to be replaced by its title page before
    // this step.
    const AssessmentToPageMap map = document->GetAssessmentToPageMap();
    const AssessmentToPageMap::const_iterator found = map.find(Tallix::StringBuffer(model->getPageGuid()));
    const CAtlString assessment = found != map.end() ? found->second.CreateCAtlString() : CAtlString();
    return HasSubmissions(*xml, assessment);
}

bool CTallixUtils::DocumentHasResults(const boost::shared_ptr<IFoliosetDocument>& document)
{
    boost::shared_ptr<IFoliosetAssessmentXml> xml = document ? document->GetXml() : nullptr;
    boost::shared_ptr<Tallix::XmlDocument> gradebook = xml ? xml->getMultiAssessmentXmlDoc() : nullptr;
    xercesc::DOMElement* root = gradebook ? Tallix::XmlSchema::DocumentElement(gradebook) : nullptr;
    if (!root)
        return false;
    const Tallix::XmlElementList assessments =
        Xml::GetElementsByTagName(root, Tallix::U16(u"tallix:assessment"), Tallix::Namespaces::Defaults);
    // Stops at the first assessment with submissions; the answer is false only after all of them
    // have been checked.
    for (int i = 0; i < assessments.Count; ++i) {
        if (HasSubmissions(*xml, TallixText::Attribute(assessments[i], u"xml:id").CreateCAtlString()))
            return true;
    }
    return false;
}

HRESULT CTallixUtils::AddQuickQuestion(const CAtlStringA& questionXml, boost::shared_ptr<IFoliosetDocument> document,
                                       PAGE_ID page, const CFontInfo* font)
{
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel() : nullptr;
    boost::shared_ptr<IPageListController> controller = document ? document->GetPageListController() : nullptr;
    if (!pages || !controller)
        return E_FAIL;
    boost::shared_ptr<CNotePageModel> model = NotePage(document, page);
    // The state may be null. Every later use tests for it, and the function then works with the
    // page id alone.
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    // A page kept as stored takes no question (the user is told): it is
    // not moved for one either.
    if (model && !model->HasQuestion() && !model->HasQuestionCoverPage() && !model->MayChangePage())
        return CNotePageModel::kKeptAsStored;
    if (model && (model->HasQuestion() || model->HasQuestionCoverPage())) {
        // One past the page's own index places the new page directly behind it. From here on, page
        // names the new page, so the moves below leave the original where it is.
        const PAGE_ID added = controller->AddPage(DisplayIndex(pages, page) + 1);
        if (added.IsEmpty())
            return E_FAIL;
        page = added;
        // The question is created on the current page at the end of this function. Without this
        // switch it would go to whichever page was current before, not to the one just added.
        if (state)
            state->SetCurrentPage(page, true, false);
    }
    // Each pass puts the page in front of the question set just before it.
    for (unsigned index = DisplayIndex(pages, page); index != 0xFFFFFFFFu && index > 0;) {
        // With a cover at index 2, its questions at 3 and 4 and the page at 5, the page before is
        // 4 and its cover is 2, so the page moves to 2. The next pass looks at index 1 and handles
        // an adjoining set in the same way.
        const PAGE_ID before = pages->GetIDFromIndex(index - 1);
        boost::shared_ptr<CNotePageModel> previous = NotePage(document, before);
        // The page in front may itself be a cover, when its set has no questions yet; then it is
        // the target. Otherwise the page list is asked for the cover it belongs to.
        const PAGE_ID cover =
            previous && previous->HasQuestionCoverPage() ? before : pages->GetCoverPageForQuestion(before);
        // An empty id means the page in front belongs to no question set, so the page has reached
        // its place.
        if (cover.IsEmpty())
            break;
        // The target has to lie in front of the page. Moving to the same or a later index would
        // make no progress towards the start.
        const unsigned target = DisplayIndex(pages, cover);
        if (target == 0xFFFFFFFFu || target >= index)
            break;
        controller->MovePage(page, target, false);
        // The index is read back from the list and not assumed to equal the target, so the next
        // pass starts from where the page really is.
        const unsigned now = DisplayIndex(pages, page);
        // A move that changed nothing would never end.
        if (now >= index)
            break;
        index = now;
    }
    const PAGE_ID current = state ? state->GetCurrentPage() : page;
    boost::shared_ptr<INotePageController> pageController = controller->GetPageController(current);
    if (!pageController)
        return E_FAIL;
    // A null font is allowed and stands for a default-constructed CFontInfo. The result is passed
    // on unchanged, so callers see the controller's own code.
    return pageController->CreateQuestion(questionXml, font ? *font : CFontInfo(), false);
}

CAtlStringA CTallixUtils::MakeQuestionXML(boost::shared_ptr<IFoliosetDocument> document, const CAtlArray<PAGE_ID>& pages,
                                          const CAtlStringA& feedback)
{
    // The setting is a caller's text: escaped, it cannot end the attribute.
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    writer->startElement("x");
    writer->WriteTextAttribute("feedback", feedback.GetString());
    writer->endElement("x");
    // For the setting "a" the output is 17 characters long. Dropping 2 at the front and 2 at the
    // end leaves 13, the attribute with its leading blank. This relies on the writer giving an
    // empty element in its short form, with no declaration before it.
    CAtlStringA escaped = writer->get_output();
    // "<x feedback=\"...\"/>" less its element name and end.
    escaped = escaped.Mid(2, escaped.GetLength() - 4);
    CAtlStringA xml;
    // There is no blank before the inserted text, because the cut-out attribute brings its own.
    xml.Format("<?xml version=\"1.0\" ?><questions labelstyle=\"numeric\"%s >", escaped.GetString());
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model = NotePage(document, pages[i]);
        // A page without a usable model adds nothing, and the others keep the order of the pages
        // array.
        if (!model)
            continue;
        CAtlStringA question;
        // One page reporting E_UNEXPECTED discards everything collected so far, so callers get
        // either the whole list or an empty string. Other result codes do not stop the loop, and
        // whatever text the page gave is appended.
        if (model->GetQuestionXML(question) == E_UNEXPECTED)
            return CAtlStringA();
        xml += question;
    }
    xml += "</questions>";
    return xml;
}
