/*
 * Exercises the page list controller's quiz work on a real document: filling a cover page
 * template, renumbering, settling a panel variable, building the cover page summary and giving a
 * page its role when it is added from a form. CQuizDocument replaces only the response graph,
 * which records what it is asked, and the view state, whose vote a test can set. The fixture makes
 * one new document per test, and pages go into its first group in the order they are added, which
 * decides the quiz a question belongs to. Results are read back from page attributes, placed
 * objects and notifier events.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DocumentUIState.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "QuestionTestObjects.h"
#include "FakeAnnotation4List.h"
#include "FoliosetNotifier.h"
#include "IDocumentParent.h"
#include "IDocumentUIState.h"
#include "IFlashPanel.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "ITempFileManager.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "TemplateInfo.h"
#include "TextSpansLinux.h"

namespace {

// Page ids go through here as well as texts, so both can be joined into expected strings. The
// locked group test compares guillemets in narrow form, which holds only while this conversion
// gives the same bytes as the narrow literals.
std::string S(const CAtlString& text)
{
    return std::string(CAtlStringA(text.GetString()).GetString());
}

using CNoParent = CAgreeingParent;

// Answers the response graph's questions from sets and writes down the
// pages entered into it.
class CQuizRdf : public CFakeRdf
{
public:
    bool isQuestionPage(const CAtlString& guid, bool) override { return questionPages.count(guid.GetString()) != 0; }
    CAtlString getAssessmentInfoFromMasterGraph(int attribute, const CAtlString&, const CAtlString& defaultText,
                                                bool keptCopy) override
    {
        // Each question is noted as the attribute and a sign for keptCopy: attribute 0 asked with
        // false becomes "0-".
        asks.push_back(std::to_string(attribute) + (keptCopy ? "+" : "-"));
        // Only attribute 0 gets a text of its own, so a page titled "Graph title" must have taken
        // it from here and not from the caller's default.
        return attribute == 0 ? CAtlString(L"Graph title") : defaultText;
    }
    int addPageRdf(const boost::shared_ptr<INotePageModel>& page, boost::shared_ptr<INotePageController>, bool a,
                   bool b) override
    {
        // Both flags are kept as signs after the page id, so a page entered with (false, false)
        // ends in "--".
        added.push_back(S(page->GetUniquePageID()) + (a ? "+" : "-") + (b ? "+" : "-"));
        return 1;
    }
    std::set<std::wstring> questionPages;
    std::vector<std::string> asks;
    std::vector<std::string> added;
};

// The real view state, except that one page is being voted on.
class CVotingView : public CDocumentUIState
{
public:
    using CDocumentUIState::CDocumentUIState;
    bool IsVoting(const PAGE_ID& page) override { return page == voted; }
    PAGE_ID GetCurrentVoteTitlePage() override { return voteTitle; }
    unsigned GetCurrentVoteCount() override { return static_cast<unsigned>(votePages.size()); }
    // An index past the end gives an empty page id instead of reading outside the vector.
    PAGE_ID GetCurrentVotePage(unsigned i) override { return i < votePages.size() ? votePages[i] : PAGE_ID(); }

    PAGE_ID voted;
    PAGE_ID voteTitle;
    std::vector<PAGE_ID> votePages;
};

class CQuizDocument : public CFoliosetDocument
{
public:
    CQuizDocument(IDocumentParent* parent) : CFoliosetDocument(L"Untitled", parent, L" ", L"", L"", -1) {}
    boost::shared_ptr<IFoliosetRdf> GetRdf() override { return rdf; }
    boost::shared_ptr<IDocumentUIState> GetDocUIState() override
    {
        // Made on the first request and then kept, so a vote that a test sets through this pointer
        // is still there when the view is asked for again.
        if (!view)
            view.reset(new CVotingView(this, 100));
        return view;
    }
    boost::shared_ptr<CQuizRdf> rdf{new CQuizRdf()};
    boost::shared_ptr<CVotingView> view;
};

class QuizPagesTest : public TempRootFixture
{
protected:
    QuizPagesTest() : document(new CQuizDocument(&parent))
    {
        // Has to come first: the group and the page fetched below exist only once the document has
        // been initialized.
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController());
        model = boost::dynamic_pointer_cast<CPageListModel>(document->GetPageListModel());
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
        first = document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(0);
        // Each change is kept as "page name old->new". A variable that had no value before leaves
        // nothing in front of the arrow, as in "showanonymous ->yes".
        document->GetNotifier()->PanelVariableChanged +=
            [this](PAGE_ID page, ANNOTATION_ID, const CAtlString& name, const CAtlString& from, const CAtlString& to) {
                events.push_back(S(page) + " " + S(name) + " " + S(from) + "->" + S(to));
            };
    }

    // The cast gives null for a model of another type, and callers use the result unchecked, so
    // the id must belong to a page of this document.
    boost::shared_ptr<CNotePageModel> Page(const PAGE_ID& id)
    {
        return boost::dynamic_pointer_cast<CNotePageModel>(model->GetPageModel(id));
    }

    // The tests count on the new page landing behind those added earlier: a question page added
    // after a cover page is that quiz's question, one added before it is not. The kind is written
    // into the attributes only afterwards, so the adding itself knows nothing of it.
    PAGE_ID AddPage(int kind)
    {
        const PAGE_ID id = pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        Page(id)->GetTallixPageAttr()->m_nKind = kind;
        return id;
    }

    // Attach takes over the reference the new object starts with and adds none, so the argument
    // must be freshly made and owned by nobody else. The returned pointer lets the test read the
    // object after the page has changed it.
    template <class T> CComPtr<T> Place(const PAGE_ID& id, T* object)
    {
        CComPtr<T> held;
        held.Attach(object);
        const ANNOTATION_ID placed = Page(id)->AddToMasterList(held.p, true);
        EXPECT_EQ(Page(id)->AddToForeground(placed, CNotePageModel::kOnTop), S_OK);
        return held;
    }

    // A text object of its natural size at the point.
    CComPtr<IAnnotation4Base> PlaceText(const PAGE_ID& id, const wchar_t* text, PointF at)
    {
        CComPtr<IAnnotation4Base> object = CTextHelper::CreateTextAnnotation(text, nullptr, nullptr, 800, 600, true);
        RectF natural;
        object->get_RawPosition(&natural);
        // Only the origin moves; the measured size is kept. A text measuring 80 by 20 placed at
        // (100, 50) gets the edges 100, 50, 180 and 70.
        object->put_RawPosition(at.X, at.Y, at.X + natural.Width, at.Y + natural.Height, true);
        const ANNOTATION_ID placed = Page(id)->AddToMasterList(object, true);
        EXPECT_EQ(Page(id)->AddToForeground(placed, CNotePageModel::kOnTop), S_OK);
        return object;
    }

    static LONG Lock(IAnnotation4Base* object)
    {
        // Starts at 0, so an object that leaves the property untouched reads as having no lock
        // flags.
        CLongProp lock(PROPID_LOCKFLAGS, 0);
        object->GetProperty(&lock);
        return lock.GetValue();
    }

    static RectF Where(IAnnotation4Base* object)
    {
        RectF r;
        object->get_RawPosition(&r);
        return r;
    }

    static CAtlString TextOf(IAnnotation4Base* object)
    {
        CStringProp text(27);
        object->GetProperty(&text);
        CAtlString value = text.GetValue();
        // White space around the text is dropped, so the comparisons do not depend on padding.
        value.Trim();
        return value;
    }

    CNoParent parent;
    boost::shared_ptr<CQuizDocument> document;
    boost::shared_ptr<CPageListController> pages;
    boost::shared_ptr<CPageListModel> model;
    tagGROUPID group;
    PAGE_ID first;
    std::vector<std::string> events;
};

// The template's objects are placed inside the callback and the title is found filled afterwards,
// so the controller must run the callback before it looks for placeholders.
TEST_F(QuizPagesTest, ACoverPageTemplateIsFilledAndEverythingElseLocked)
{
    const PAGE_ID cover = AddPage(CTallixPageAttr::OrdinaryPage);
    CComPtr<IAnnotation4Base> title, subject, grade, unit, date, other;
    RectF template_, unitBefore;
    bool setupRan = false;
    pages->AddQuizCoverPage(CAtlString(), cover, L"Quiz", CAtlString(), L"topic", L"type", [&]() {
        setupRan = true;
        // The blanks around the placeholder are deliberate: it must be recognised in spite of
        // them.
        title = PlaceText(cover, L"  \u00ABTitle\u00BB ", PointF(100, 50));
        subject = PlaceText(cover, L"\u00ABsubject\u00BB", PointF(100, 150));
        grade = PlaceText(cover, L"\u00ABgrade\u00BB", PointF(100, 200));
        unit = PlaceText(cover, L"\u00ABunit\u00BB", PointF(100, 250));
        date = PlaceText(cover, L"\u00ABdate\u00BB", PointF(100, 300));
        other = PlaceText(cover, L"Name:", PointF(100, 400));
        // Measured while still in the callback, because the controller replaces the title's text
        // once it returns.
        template_ = Where(title);
        unitBefore = Where(unit);
    });
    ASSERT_TRUE(setupRan);
    CTallixPageAttr* attributes = Page(cover)->GetTallixPageAttr();
    EXPECT_EQ(attributes->m_nKind, CTallixPageAttr::QuizCoverPage);
    ASSERT_TRUE(attributes->m_pTitlePage);
    EXPECT_EQ(attributes->m_pTitlePage->m_nHead, 1);
    EXPECT_EQ(S(attributes->m_pTitlePage->m_strTitle), "Quiz");
    EXPECT_EQ(S(attributes->m_pTitlePage->m_strTopic), "topic");

    EXPECT_EQ(S(TextOf(title)), "Quiz");
    const RectF t = Where(title);
    // The new text keeps the template's height and top edge, while its width follows the text. The
    // left edge comes from both sizes: a title 60 wide and 20 high would start at 400 - (60 - 20)
    // / 2 = 380.
    EXPECT_NEAR(t.Height, template_.Height, 0.01f);
    EXPECT_LE(t.Width, 700.0f);
    EXPECT_NEAR(t.X, 400 - (t.Width - t.Height) / 2, 0.01f);
    EXPECT_NEAR(t.Y, 50.0f, 0.01f);
    // Without a subject its placeholder's translation is written back.
    EXPECT_EQ(TextOf(subject), CAtlString(L"\u00ABsubject\u00BB"));
    EXPECT_NEAR(Where(subject).X, 100.0f, 0.01f);
    // No unit is passed in, so this placeholder must keep its text and its width.
    EXPECT_EQ(TextOf(unit), CAtlString(L"\u00ABunit\u00BB"));
    EXPECT_NEAR(Where(unit).Width, unitBefore.Width, 0.01f);

    // The plain object ends with lock flags of exactly 30, while each of the five placeholders
    // must end with some other value, whether or not it was given a text.
    EXPECT_EQ(Lock(other), 30);
    for (IAnnotation4Base* placeholder : {title.p, subject.p, grade.p, unit.p, date.p})
        EXPECT_NE(Lock(placeholder), 30);
    EXPECT_TRUE(pages->AddQuizCoverPage(3, L"x").IsEmpty());
}

// The template's groups are opened as the teacher's Ungroup opens them,
// through the page's selection: the page hears of it, and a group locked
// against ungrouping stays closed, its placeholder left as it is.
TEST_F(QuizPagesTest, ACoverPageTemplatesGroupsAreOpenedAsUngroupDoesUnlessLocked)
{
    // Both cases run in the same document, each on a cover page of its own, which is why the
    // handler below counts only notices for that page.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked group" : "open group");
        const PAGE_ID cover = AddPage(CTallixPageAttr::OrdinaryPage);
        boost::shared_ptr<INotePageController> controller = pages->GetPageController(cover);
        ASSERT_TRUE(controller);
        // Hides the fixture's member of the same name: here it is the id of the grouped object,
        // filled in by DoGroup, and 0 means that no group was made.
        ANNOTATION_ID group = 0;
        CComPtr<IAnnotation4Base> title;
        int shuffles = 0;
        const auto counting = [&shuffles, cover](PAGE_ID page, const CAtlArray<ANNOTATION_ID>&,
                                                 const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                                                 const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
                                                 const POINTER_ID&) { shuffles += page == cover ? 1 : 0; };
        document->GetNotifier()->AnnotationsShuffled += counting;
        // Read straight after the handler is added, since it names the latest connection only. The
        // handler refers to a local of this pass of the loop, so it must be removed before the
        // pass ends.
        const int listening = document->GetNotifier()->AnnotationsShuffled.getLastConnection();
        pages->AddQuizCoverPage(CAtlString(), cover, L"Quiz", CAtlString(), CAtlString(), CAtlString(), [&]() {
            title = PlaceText(cover, L"\u00ABTitle\u00BB", PointF(100, 50));
            CComPtr<IAnnotation4Base> note = PlaceText(cover, L"Name:", PointF(100, 400));
            CAtlArray<ANNOTATION_ID> members, leftOut;
            members.Add(ANNOTATION_ID(IdOf(title)));
            members.Add(ANNOTATION_ID(IdOf(note)));
            // Once grouped, the title is a member of the group, so it can be filled only if the
            // group is opened first.
            EXPECT_EQ(controller->DoGroup(members, leftOut, POINTER_ID(0), group), S_OK);
            if (locked) {
                CComPtr<IAnnotation4Base> made = Page(cover)->FindInMasterList(group);
                // The flags go on the group and not on its members, so it is the group's own lock
                // that keeps the title from being filled.
                made->PutProperty(CLongProp(PROPID_LOCKFLAGS, 16));
            }
            // Grouping can raise the same notice, so the count restarts as the callback's last
            // step and covers only what the controller does after it.
            shuffles = 0;
        });
        document->GetNotifier()->AnnotationsShuffled -= listening;
        ASSERT_NE(group, ANNOTATION_ID(0));
        // An opened group is gone from the foreground; a locked one is still there as a whole.
        EXPECT_EQ(Page(cover)->IsInForegroundList(group), locked);
        EXPECT_EQ(shuffles > 0, !locked) << "the page heard of the ungrouping";
        EXPECT_EQ(S(TextOf(title)), locked ? "\u00ABTitle\u00BB" : "Quiz");
    }
}

// A text object that keeps its box whatever text it is given.
class CFixedText : public CPageObject
{
public:
    CFixedText(const wchar_t* text, RectF box) : CPageObject(ANNOTATION_TEXT, box), m_text(text) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Only a string property with id 27 is answered here; everything else goes to the base
        // class. The text is set by the constructor alone, so this object goes on reporting the
        // placeholder after the title has been written.
        if (CStringProp* text = PropAs<CStringProp>(property)) {
            if (property->GetPropertyID() == 27) {
                text->SetValue(m_text);
                return S_OK;
            }
        }
        return CPageObject::GetProperty(property);
    }

private:
    CAtlString m_text;
};

TEST_F(QuizPagesTest, ATitleTooWideForItsHeightIsScaledDownToSevenHundredAndCentredByTheOldRule)
{
    const PAGE_ID cover = AddPage(CTallixPageAttr::OrdinaryPage);
    CComPtr<CFixedText> title;
    pages->AddQuizCoverPage(CAtlString(), cover, L"Quiz", CAtlString(), CAtlString(), CAtlString(),
                            [&]() { title = Place(cover, new CFixedText(L"\u00ABTitle\u00BB", RectF(10, 20, 900, 100))); });
    // The box starts 900 wide and 100 high and does not shrink with the new text, so the
    // controller has to scale it by 700 / 900. That gives a height of about 77.78 and a left edge
    // of 400 - (700 - 77.78) / 2, about 88.89.
    const RectF t = Where(title);
    EXPECT_NEAR(t.Width, 700.0f, 0.01f);
    EXPECT_NEAR(t.Height, 100.0f * 700 / 900, 0.01f);
    // 400 - (W - H) / 2, the height term included.
    EXPECT_NEAR(t.X, 400 - (700 - t.Height) / 2, 0.01f);
    EXPECT_NEAR(t.Y, 20.0f, 0.01f);
}

TEST_F(QuizPagesTest, RenumberingReportsAPageBeingVotedOn)
{
    AddPage(CTallixPageAttr::QuizCoverPage);
    const PAGE_ID question = AddPage(CTallixPageAttr::QuestionPage);
    // No page has been marked as voted on yet, so the result is false. Only the vote changes
    // before the second call, so the vote alone turns it to true.
    EXPECT_FALSE(pages->RenumberQuestions());
    boost::dynamic_pointer_cast<CVotingView>(document->GetDocUIState())->voted = question;
    EXPECT_TRUE(pages->RenumberQuestions());
}

TEST_F(QuizPagesTest, QuestionPanelsShowAnonymousOnlyOutsideAQuizAndChangesAreAnnounced)
{
    const PAGE_ID loose = AddPage(CTallixPageAttr::QuestionPage);
    const PAGE_ID cover = AddPage(CTallixPageAttr::QuizCoverPage);
    const PAGE_ID inQuiz = AddPage(CTallixPageAttr::QuestionPage);
    CComPtr<CResponsePanel> loosePanel = Place(loose, new CResponsePanel());
    CComPtr<CResponsePanel> quizPanel = Place(inQuiz, new CResponsePanel());
    // Already holds the value a question in a quiz should have, so the recalculation has nothing
    // to change here and must announce nothing for this panel.
    quizPanel->variables[L"showanonymous"] = L"no";

    EXPECT_FALSE(pages->RecalculateQuizCoverPages());
    EXPECT_EQ(loosePanel->variables[L"showanonymous"], L"yes");
    EXPECT_EQ(events, (std::vector<std::string>{S(loose) + " showanonymous ->yes"}));
    events.clear();
    // A second run finds the values settled and must stay silent, or listeners would hear of
    // changes that did not happen.
    EXPECT_FALSE(pages->RecalculateQuizCoverPages());
    EXPECT_TRUE(events.empty());

    // The vote no longer matches the cover page's questions.
    CVotingView& view = *boost::dynamic_pointer_cast<CVotingView>(document->GetDocUIState());
    view.voteTitle = cover;
    // The result tells whether the vote's pages differ from the cover page's questions. The same
    // single page gives false, another page in equal number gives true, and so does the right page
    // with one more behind it.
    view.votePages = {inQuiz};
    EXPECT_FALSE(pages->RecalculateQuizCoverPages());
    view.votePages = {loose};
    EXPECT_TRUE(pages->RecalculateQuizCoverPages());
    view.votePages = {inQuiz, loose};
    EXPECT_TRUE(pages->RecalculateQuizCoverPages());
}

TEST_F(QuizPagesTest, ACoverPageSummaryListsItsQuestionsPanels)
{
    const PAGE_ID cover = AddPage(CTallixPageAttr::QuizCoverPage);
    CComPtr<CResponsePanel> coverPanel = Place(cover, new CResponsePanel());
    // Written through the cover page's controller: the page hears of each
    // property and counts as changed.
    std::vector<int> heard;
    const auto noting = [&heard, cover](PAGE_ID page, ANNOTATION_ID, const CAnnProp*, const CAnnProp* now,
                                        const POINTER_ID&) {
        // A notice without a new value is skipped, as there would be no property to take the id
        // from.
        if (page == cover && now)
            heard.push_back(int(now->GetPropertyID()));
    };
    document->GetNotifier()->PropertyChanged += noting;
    const int listening = document->GetNotifier()->PropertyChanged.getLastConnection();
    // Adding the page and its panel may have marked it as changed, so the mark is cleared here and
    // can afterwards come only from the update.
    pages->GetPageController(cover)->ClearDirty();
    pages->UpdateQuizCoverPage(cover);
    document->GetNotifier()->PropertyChanged -= listening;
    // With no question pages behind the cover page, the summary is an empty element and not an
    // empty string.
    EXPECT_EQ(S(coverPanel->data), "<summary />");
    EXPECT_EQ(S(coverPanel->state), "start");
    // Checks number and order together: each property is written once, 77 before 78.
    EXPECT_EQ(heard, (std::vector<int>{77, 78}));
    EXPECT_TRUE(pages->GetPageController(cover)->IsDirty());

    // A question page without a question object adds nothing, even first.
    AddPage(CTallixPageAttr::QuestionPage);
    const PAGE_ID second = AddPage(CTallixPageAttr::QuestionPage);
    Place(second, new CQuestionObject(ANNOTATION_QUESTION, "<q format='choice'/>", L"4", L"Why?"));
    const PAGE_ID third = AddPage(CTallixPageAttr::QuestionPage);
    Place(third, new CQuestionObject(ANNOTATION_QUESTION, "<q format='choice'/>", L"5", L"How?"));
    CComPtr<CResponsePanel> thirdPanel = Place(third, new CResponsePanel());
    thirdPanel->data = L"<responses questionid='x'><r/></responses>";
    pages->UpdateQuizCoverPage(cover);
    // The start number 4 is that of the first page holding a question object. That page has no
    // panel, so it adds an empty element under its page id; the next one's panel data goes in
    // unchanged and keeps its own id 'x'.
    EXPECT_EQ(S(coverPanel->data), "<summary startnumber='4'><responses questionid='" + S(second) +
                                       "' /><responses questionid='x'><r/></responses></summary>");
}

// A form whose working folder says whether the page came with response
// metadata.
boost::shared_ptr<CTemplateInfo> FormFor(CFoliosetDocument& document, bool hadRdf)
{
    // The flag goes to the document's file manager and not to the form, so each form is added to
    // the document before the next one is made.
    document.GetTempFileManager()->setHadRdf(hadRdf);
    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document.GetTempFileManager()));
    form->m_nPageHeight = 600;
    return form;
}

TEST_F(QuizPagesTest, PagesAddedFromAFormTakeTheirResponseRoleFromTheGraph)
{
    // With response metadata not from a copy: the graph is asked with false
    // and nothing is entered into it.
    boost::shared_ptr<CTemplateInfo> form = FormFor(*document, true);
    form->m_strPageGuid = L"guid-title";
    // The set belongs to the base fake. The form's guid must match an entry here for the page to
    // become a cover page.
    document->rdf->titlePages.insert(L"guid-title");
    ASSERT_EQ(pages->AddPageFromTemplateInfo(group, 1, form, false, false, true), S_OK);
    const PAGE_ID titled = document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(1);
    CTallixPageAttr* attributes = Page(titled)->GetTallixPageAttr();
    EXPECT_EQ(attributes->m_nKind, CTallixPageAttr::QuizCoverPage);
    ASSERT_TRUE(attributes->m_pTitlePage);
    EXPECT_EQ(attributes->m_pTitlePage->m_nHead, 1);
    EXPECT_EQ(S(attributes->m_pTitlePage->m_strTitle), "Graph title");
    EXPECT_EQ(document->rdf->asks, (std::vector<std::string>{"0-"}));
    EXPECT_TRUE(document->rdf->added.empty());

    // Without response metadata the page is entered with (false, false).
    boost::shared_ptr<CTemplateInfo> plain = FormFor(*document, false);
    ASSERT_EQ(pages->AddPageFromTemplateInfo(group, 2, plain, false, false, true), S_OK);
    const PAGE_ID added = document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(2);
    // The graph holds this one entry only, so the titled page added before it was never entered.
    EXPECT_EQ(document->rdf->added, (std::vector<std::string>{S(added) + "--"}));
    EXPECT_EQ(Page(added)->GetTallixPageAttr()->m_nKind, CTallixPageAttr::OrdinaryPage);

    // A question page by the graph.
    boost::shared_ptr<CTemplateInfo> asked = FormFor(*document, true);
    asked->m_strPageGuid = L"guid-question";
    // Listed as a question but not as a title page, so the page's kind can come only from
    // isQuestionPage.
    document->rdf->questionPages.insert(L"guid-question");
    ASSERT_EQ(pages->AddPageFromTemplateInfo(group, 3, asked, false, false, true), S_OK);
    const PAGE_ID question = document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(3);
    EXPECT_EQ(Page(question)->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuestionPage);
}

} // namespace
