// Quiz cover pages filled from their template, the response panels of cover
// and question pages kept current, and question numbering.
#include "PageListController.h"

#include "NotePageSelection.h"

#include <vector>

#include "AnnProp.h"
#include "AnnotationTypes.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "IFlashPanel.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageListModel.h"
#include "QuestionUtilities.h"
#include "ResourceManagerFactory.h"
#include "TextSpansLinux.h"

namespace {

// Each id has to be read or written through the wrapper class that fits its value: CStringProp for
// text, panel data and panel state, CFontInfoProp for the font.
const PROPERTYID kText = 27;
const PROPERTYID kFont = 28;
const PROPERTYID kPanelData = 77;
const PROPERTYID kPanelState = 78;
const LONG kLockInPlace = 30;
const wchar_t kShowAnonymous[] = L"showanonymous";

// One placeholder of the cover template and what takes its place. textObject stays empty until the
// scan of the page finds a text object holding the placeholder, so an entry the template lacks is
// skipped later.
struct PlaceholderTextInfo {
    CAtlString placeholder;
    CAtlString replacement;
    CComPtr<IAnnotation4Base> textObject;
    bool centre;
    bool fit;
    float maxWidth;
};

// Falls back to the text as given when there is no resource manager, so the caller has something
// to show either way.
CAtlString Translated(const CAtlString& text)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources != nullptr ? resources->GetTranslatedString(text, "Tallix") : text;
}

// An empty given text is replaced by the translated placeholder itself, so a cover page without a
// subject shows the prompt in the user's language. The untranslated form is kept in placeholder
// because the search of the page compares against that one.
PlaceholderTextInfo Placeholder(const wchar_t* text, const CAtlString& given, bool centre, bool fit, float maxWidth)
{
    PlaceholderTextInfo info;
    info.placeholder = text;
    info.replacement = given.IsEmpty() ? Translated(info.placeholder) : given;
    info.centre = centre;
    info.fit = fit;
    info.maxWidth = maxWidth;
    return info;
}

// An empty string stands for a missing object or a failed read. The placeholders are all
// non-empty, so such an object matches none of them.
CAtlString TextOf(IAnnotation4Base* object)
{
    CStringProp text(kText);
    if (object == nullptr || FAILED(object->GetProperty(&text)))
        return CAtlString();
    return text.GetValue();
}

// -1 stands for a missing object or one whose id can't be read.
ANNOTATION_ID IdOf(IAnnotation4Base* object)
{
    CLongProp id(PROPID_ANNOTATIONID, -1);
    if (object == nullptr || FAILED(object->GetProperty(&id)))
        return -1;
    return id.GetValue();
}

// The replacement text in the object's font, the object keeping its old
// height, at most maxWidth wide, centred by the long-standing rule.
void FitPlaceholder(const PlaceholderTextInfo& info)
{
    // Used without a check: the caller passes only entries whose textObject was found.
    IAnnotation4Base* object = info.textObject;
    float left = 0, top = 0, right = 0, bottom = 0;
    // The old box has to be read before SetText, which may resize the object; its height and its
    // top left corner are needed afterwards.
    object->get_RawPosition(&left, &top, &right, &bottom);
    const float h0 = bottom - top;
    CFontInfoProp font(kFont);
    const bool hasFont = SUCCEEDED(object->GetProperty(&font));
    CTextHelper::SetText(object, info.replacement, hasFont ? &font.GetValue() : nullptr, 800, 600, true);
    float l1 = 0, t1 = 0, r1 = 0, b1 = 0;
    object->get_RawPosition(&l1, &t1, &r1, &b1);
    const float w1 = r1 - l1;
    const float h1 = b1 - t1;
    // Guards the division below. The new text is already set at this point and keeps the box
    // SetText gave it.
    if (h1 <= 0)
        return;
    // Scales the new box to the old height with its proportions kept: an old height of 40 and new
    // text measuring 300 by 20 give a width of 300 * 40 / 20 = 600.
    float w = w1 * h0 / h1;
    float h = h0;
    // Too wide a box shrinks in both directions, again in proportion: 1000 by 40 with a limit of
    // 700 becomes 700 by 28. The height is worked out first because it needs the unclamped width.
    if (w > info.maxWidth) {
        h = h * info.maxWidth / w;
        w = info.maxWidth;
    }
    if (info.centre)
        left = 400 - (w - h) / 2;
    object->put_RawPosition(left, top, left + w, top + h, true);
}

} // namespace

PAGE_ID CPageListController::AddQuizCoverPage(unsigned int /*index*/, const CAtlString& /*title*/)
{
    return PAGE_ID();
}

// The steps depend on their order: setup places the template objects, groups are opened so that
// the texts inside them become objects of the page, and only then are placeholders searched for
// and the rest locked.
void CPageListController::AddQuizCoverPage(const tagGROUPID& /*group*/, const PAGE_ID& page, const CAtlString& title,
                                           const CAtlString& subject, const CAtlString& topic,
                                           const CAtlString& type, const boost::function<void()>& setup)
{
    if (!m_pPageListModel)
        return;
    boost::shared_ptr<CNotePageModel> model =
        boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(page));
    if (!model)
        return;
    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    attributes->m_nKind = CTallixPageAttr::QuizCoverPage;
    // A title record that is already there is reused and its fields overwritten below.
    if (!attributes->m_pTitlePage)
        attributes->m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
    attributes->m_pTitlePage->m_nHead = 1;
    attributes->m_pTitlePage->m_nFirst = 0;
    attributes->m_pTitlePage->m_nSecond = 0;
    attributes->m_pTitlePage->m_strTitle = title;
    attributes->m_pTitlePage->m_strSubject = subject;
    attributes->m_pTitlePage->m_strTopic = topic;
    attributes->m_pTitlePage->m_strType = type;
    // Has to come before the scans below, which look only at objects already on the page. An empty
    // function is allowed and leaves the page's own objects to be scanned.
    if (setup)
        setup();

    // Groups of the template are opened once, as the teacher's Ungroup opens
    // them: through the page's selection, so that the page hears of it and a
    // group locked against ungrouping stays closed. What they release stays
    // as is.
    std::vector<ANNOTATION_ID> groups;
    // Ids are collected before anything is opened, since ungrouping changes the very list this
    // loop walks by index.
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (object && object->GetAnnotationType() == ANNOTATION_COLLECTION)
            groups.push_back(IdOf(object));
    }
    // Without a controller or a selection of the expected class the groups stay closed, and the
    // placeholder pass still runs on the objects as they are.
    const boost::shared_ptr<INotePageController> controller = GetPageController(page);
    const boost::shared_ptr<CNotePageSelection> selection = boost::dynamic_pointer_cast<CNotePageSelection>(
        controller ? controller->GetAllUsersPageSelection() : boost::shared_ptr<INotePageSelection>());
    for (ANNOTATION_ID group : groups) {
        if (!selection)
            break;
        // The selection is emptied first so that DoUngroup acts on this one group, and emptied
        // again afterwards so that the released objects don't stay selected.
        selection->UnselectAll(true);
        selection->AddSelection(group, -1);
        selection->DoUngroup();
        selection->UnselectAll(true);
    }

    // Grade, unit and date have no value from the caller, so their replacement is the translated
    // prompt. The unit entry has fit off: it is matched, and so spared the lock, but its text and
    // box are left alone.
    std::vector<PlaceholderTextInfo> placeholders = {
        Placeholder(L"\u00ABTitle\u00BB", title, true, true, 700),
        Placeholder(L"\u00ABsubject\u00BB", subject, false, true, 360),
        Placeholder(L"\u00ABgrade\u00BB", CAtlString(), false, true, 360),
        Placeholder(L"\u00ABunit\u00BB", CAtlString(), false, false, 360),
        Placeholder(L"\u00ABdate\u00BB", CAtlString(), false, true, 360),
    };
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (!object)
            continue;
        bool matched = false;
        if (object->GetAnnotationType() == ANNOTATION_TEXT) {
            CAtlString text = TextOf(object);
            // Surrounding blanks are ignored, but the rest must match exactly, including case; a
            // placeholder within a longer text isn't recognised.
            text.Trim();
            for (PlaceholderTextInfo& info : placeholders) {
                if (text == info.placeholder) {
                    info.textObject = object;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            object->PutProperty(CLongProp(PROPID_LOCKFLAGS, kLockInPlace));
    }
    // Runs once the scan is complete, so no text changes while objects are still being matched.
    for (const PlaceholderTextInfo& info : placeholders) {
        if (info.textObject && info.fit)
            FitPlaceholder(info);
    }
    m_pDocument->GetNotifier()->InvalidateThumbnail(page);
}

// One pass does two separate jobs for the pages in the list. Only the comparison with the running
// vote affects the result; a corrected panel variable is announced but doesn't make it true.
bool CPageListController::RecalculateQuizCoverPages()
{
    if (!m_pPageListModel)
        return false;
    bool changed = false;
    boost::shared_ptr<IDocumentUIState> view = m_pDocument->GetDocUIState();
    CAtlArray<PAGE_ID> ids;
    m_pPageListModel->GetPageIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<CNotePageModel> model =
            boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(ids[i]));
        if (!model)
            continue;
        // The check for an empty id keeps a page without an id from matching an empty vote title
        // page.
        if (view && !ids[i].IsEmpty() && ids[i] == view->GetCurrentVoteTitlePage()) {
            CAtlArray<PAGE_ID> questions;
            m_pPageListModel->GetQuestionsForCoverPage(ids[i], questions, false);
            // Comparing the counts first makes every index below valid in both lists. Order
            // matters too: a vote on pages A, B against questions B, A counts as changed.
            if (view->GetCurrentVoteCount() != questions.GetCount()) {
                changed = true;
            } else {
                for (unsigned q = 0; q < questions.GetCount(); ++q)
                    changed = changed || !(view->GetCurrentVotePage(q) == questions[q]);
            }
        }
        if (!model->HasQuestion())
            continue;
        // A question that belongs to no cover page gets "yes", one under a cover page "no".
        const CAtlString wanted = m_pPageListModel->GetCoverPageForQuestion(ids[i]).IsEmpty() ? L"yes" : L"no";
        CComPtr<IAnnotation4Base> holder = model->ResponsePanelObject();
        CComPtr<IFlashPanel> panel;
        if (!holder || FAILED(holder->QueryInterface(UUID_IFlashPanel, reinterpret_cast<void**>(&panel))) || !panel)
            continue;
        const CAtlString old = panel->GetPanelVariable(kShowAnonymous);
        // Skipping equal values keeps the notifier from announcing changes that didn't happen. The
        // old value is read before the new one is set because the event carries both.
        if (old == wanted)
            continue;
        panel->SetPanelVariable(kShowAnonymous, wanted);
        m_pDocument->GetNotifier()->PanelVariableChanged(ids[i], IdOf(holder), CAtlString(kShowAnonymous), old,
                                                         wanted);
    }
    return changed;
}

void CPageListController::UpdateQuizCoverPage(PAGE_ID coverPage)
{
    if (!m_pPageListModel)
        return;
    boost::shared_ptr<CNotePageModel> cover =
        boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(coverPage));
    if (!cover)
        return;
    CAtlArray<PAGE_ID> questions;
    m_pPageListModel->GetQuestionsForCoverPage(coverPage, questions, false);
    // Without a panel there is nothing to write the summary to.
    // Written through the cover page's controller, so that the page hears of
    // the change and counts as changed.
    CComPtr<IAnnotation4Base> panel = cover->ResponsePanelObject();
    const boost::shared_ptr<INotePageController> controller = GetPageController(coverPage);
    // Does nothing when the panel or the controller is missing, so the code below can build and
    // write the summary without checking for either.
    const auto write = [&panel, &controller](PROPERTYID property, const CAtlString& value) {
        if (panel && controller)
            controller->PutAnnotationProperty(IdOf(panel), CStringProp(property, value), nullptr, POINTER_ID(-1));
    };
    // With no questions the panel also goes back to the "start" state; the other branch leaves the
    // state untouched.
    if (questions.GetCount() == 0) {
        write(kPanelData, CAtlString(L"<summary />"));
        write(kPanelState, CAtlString(L"start"));
    } else {
        CAtlString summary;
        bool opened = false;
        for (size_t i = 0; i < questions.GetCount(); ++i) {
            boost::shared_ptr<CNotePageModel> model =
                boost::dynamic_pointer_cast<CNotePageModel>(m_pPageListModel->GetPageModel(questions[i]));
            CComPtr<IAnnotation4Base> question;
            CAnnotationArray choices;
            // A page that yields no question parts adds nothing to the summary, not even an empty
            // entry.
            if (!model || !model->GetQuestionParts(question, choices))
                continue;
            // The summary opens at the first page that has a question, so
            // that a first page without one leaves no closing tag alone.
            if (!opened) {
                // The start number is the text of child 0 of the first question found: a text of 3
                // opens the summary with startnumber='3'. Later questions don't change it.
                opened = true;
                CAtlString start;
                start.Format(L"<summary startnumber='%s'>",
                             CQuestionUtilities::GetChildText(question, 0).GetString());
                summary += start;
            }
            // A question page without a panel of its own is listed by its id.
            CStringProp data(kPanelData);
            CComPtr<IAnnotation4Base> own = model->ResponsePanelObject();
            // A missing panel, a failed read and empty data all lead to the empty entry, so the
            // question keeps its place in the sequence. Panel data is inserted unchanged and
            // therefore has to be complete markup in itself.
            if (own && SUCCEEDED(own->GetProperty(&data)) && !data.GetValue().IsEmpty()) {
                summary += data.GetValue();
            } else {
                CAtlString empty;
                empty.Format(L"<responses questionid='%s' />", questions[i].GetString());
                summary += empty;
            }
        }
        // If every listed page was skipped, nothing was opened and the panel gets the same empty
        // summary as a cover page without questions.
        summary = opened ? summary + L"</summary>" : CAtlString(L"<summary />");
        write(kPanelData, summary);
    }
    m_pDocument->GetNotifier()->InvalidateThumbnail(coverPage);
}
