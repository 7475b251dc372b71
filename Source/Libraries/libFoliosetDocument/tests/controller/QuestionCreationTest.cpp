// Building a response question on a page from its XML, its attributes,
// the page's response metadata, assessment locking and results commands.
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "FakeAnnotation4List.h"
#include "IQuestionObjectMaker.h"
#include "ITallixFSManager.h"
#include "PageEditingTestSupport.h"
#include "QuestionPartTestObjects.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "TextSpans.h"
#include "layoutmanager.h"

namespace {

class CRightToLeftLanguage : public CGenericGUILang
{
public:
    bool IsUIRightToLeft() const override { return true; }
};

// Members are initialised before the constructor body runs, so maker already holds the fake when
// it is registered and savedLanguage already holds the language to go back to. Both the maker and
// the language are static settings shared by the whole test program.
class QuestionCreationTest : public PageEditingTest
{
protected:
    QuestionCreationTest() { CQuestionUtilities::SetObjectMaker(maker); }
    // The empty maker and the saved language keep one test's settings from reaching the next. This
    // matters most for m_pGUILang, which the right-to-left test points at a local object that is
    // gone by the time the fixture is destroyed.
    ~QuestionCreationTest() override
    {
        CQuestionUtilities::SetObjectMaker({});
        CBasicLayoutManager::m_pGUILang = savedLanguage;
    }
    // The cast gives the null font a type, and the tests then rely on the default font.
    HRESULT Create(const std::string& xml)
    {
        return controller->CreateQuestion(CAtlStringA(xml.c_str()), static_cast<const CFontInfo*>(nullptr), false);
    }
    int Kind() { return model->GetTallixPageAttr()->m_nKind; }
    CMadePart* Part(size_t i) { return maker->made.at(i).p; }
    // made.at() throws when the index is too large, so a part that was not made fails the test
    // instead of reading past the vector. Index 0 is the question itself, and its choices or
    // answer box follow from 1.
    RectF RawOfPart(size_t i)
    {
        RectF r;
        Part(i)->get_RawPosition(&r);
        return r;
    }

    boost::shared_ptr<CFakeQuestionMaker> maker{new CFakeQuestionMaker()};
    IGUILang* savedLanguage = CBasicLayoutManager::m_pGUILang;
};

// The first choice alone carries a guid and a choicevalue, so the other two cover the case without
// them. The question guid has three colons, the choice guid two.
const char* const kChoiceQuestion =
    "<question format='choice' labelstyle='upper-alpha' plaintext='Which?' guid='urn:a:b:c'>"
    "<choice label='1' plaintext='one' guid='urn:x:c1' choicevalue='v1'/>"
    "<choice label='2' plaintext='two'/><choice label='3' plaintext='three'/></question>";

// The fragments are, in order: a wrong root element, a missing format, a choice question without
// labelstyle, an unclosed tag, and eleven choices. The last one is well formed and has both
// attributes, so its number of choices is what sets it apart from the three-choice question
// accepted elsewhere.
TEST_F(QuestionCreationTest, BadFragmentsFailBeforeThePageChanges)
{
    // A failed fragment leaves an ordinary page without any question part.
    const struct {
        const char* xml;
        HRESULT expected;
    } cases[] = {
        {"<quiz format='choice' labelstyle='upper-alpha'/>", E_INVALIDARG},
        {"<question labelstyle='upper-alpha'/>", E_INVALIDARG},
        {"<question format='choice'/>", E_INVALIDARG},
        {"<question format='choice' labelstyle='upper-alpha'", E_INVALIDARG},
        {"<question format='choice' labelstyle='upper-alpha'><choice label='1'/><choice label='2'/>"
         "<choice label='3'/><choice label='4'/><choice label='5'/><choice label='6'/><choice label='7'/>"
         "<choice label='8'/><choice label='9'/><choice label='10'/><choice label='11'/></question>",
         E_INVALIDARG},
    };
    // The cases run on the same page, so a part or page kind left behind by one of them would
    // still show in the checks after the loop.
    for (const auto& c : cases) {
        EXPECT_EQ(Create(c.xml), c.expected) << c.xml;
        EXPECT_EQ(Kind(), CTallixPageAttr::OrdinaryPage) << c.xml;
    }
    EXPECT_TRUE(maker->made.empty());
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 0u);
    // The controller counts as dirty here although no part was made, so the dirty flag can't be
    // read as a sign that a question was created.
    EXPECT_TRUE(controller->IsDirty());
}

// An empty maker makes CreateQuestion fall back to the real annotation classes. The foreground
// then holds the question first and its choices after it in XML order, and the raw labels 1, 2, 3
// are the numbers from the label attributes.
TEST_F(QuestionCreationTest, WithoutAnObjectMakerTheRealPartsAreMade)
{
    CQuestionUtilities::SetObjectMaker({});
    EXPECT_EQ(Create(kChoiceQuestion), S_OK);
    EXPECT_EQ(Kind(), CTallixPageAttr::QuestionPage);
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 4u);
    std::vector<ANNOTATION_TYPE> types;
    std::vector<int> labels;
    for (ANNOTATION_ID id : ::Ids(Foreground())) {
        CComPtr<IAnnotation4Base> part = model->FindInMasterList(id);
        types.push_back(part->GetAnnotationType());
        if (part->GetAnnotationType() == ANNOTATION_MULTIPLECHOICE)
            labels.push_back(CQuestionUtilities::GetRawChoiceLabel(part));
    }
    EXPECT_EQ(types, (std::vector<ANNOTATION_TYPE>{ANNOTATION_QUESTION, ANNOTATION_MULTIPLECHOICE,
                                                   ANNOTATION_MULTIPLECHOICE, ANNOTATION_MULTIPLECHOICE}));
    EXPECT_EQ(labels, (std::vector<int>{1, 2, 3}));
}

// These formats are accepted without a labelstyle, which a choice question must have.
TEST_F(QuestionCreationTest, WithoutAnObjectMakerTheAnswerBoxIsReal)
{
    CQuestionUtilities::SetObjectMaker({});
    const struct {
        const char* format;
        ANNOTATION_TYPE box;
    } cases[] = {{"short-answer", ANNOTATION_SHORTANSWER}, {"numeric", ANNOTATION_SHORTANSWER_NUMERIC}};
    for (const auto& c : cases) {
        // FixQuestion(true) takes the previous question's parts off the page. Without it the
        // second round would find the first round's two parts as well, and the count of 2 below
        // would fail.
        controller->FixQuestion(true);
        ASSERT_EQ(Create(std::string("<question format='") + c.format + "'/>"), S_OK) << c.format;
        const std::vector<ANNOTATION_ID> parts = ::Ids(Foreground());
        // This has to be an ASSERT, because parts[0] and parts[1] are read right after it.
        ASSERT_EQ(parts.size(), 2u) << c.format;
        EXPECT_EQ(model->FindInMasterList(parts[0])->GetAnnotationType(), ANNOTATION_QUESTION);
        CComPtr<IAnnotation4Base> box = model->FindInMasterList(parts[1]);
        EXPECT_EQ(box->GetAnnotationType(), c.box) << c.format;
        RectF r;
        box->get_RawPosition(&r);
        // The box starts at x = 30, in line with the left edge of the question above it.
        EXPECT_FLOAT_EQ(r.X, 30) << c.format;
    }
}

// The widest choice decides the scale for the whole group. Here 966 shrinks to 644, a factor of
// 2/3, and the same factor turns 322 into 214.667 and 644 into 429.333. Scaling them one by one
// would leave the 322 and 644 choices at a different text size from the third.
TEST_F(QuestionCreationTest, ChoiceQuestionIsLaidOutAndScaledTogether)
{
    maker->choiceWidths = {322, 644, 966};
    ASSERT_EQ(Create(kChoiceQuestion), S_OK);
    EXPECT_EQ(Kind(), CTallixPageAttr::QuestionPage);
    // 28-point default font: the label takes twice the point size.
    EXPECT_EQ(maker->outline.labelWidth, 56);
    // The body takes what the label leaves of the question's width: 740 - 56 = 684.
    EXPECT_EQ(maker->outline.bodyWidth, 684);
    EXPECT_EQ(Text(maker->outline.text), "Which?");
    ASSERT_EQ(maker->made.size(), 4u);
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 4u);
    EXPECT_EQ(Text(RawOfPart(0)), "(30,30,740,60)");
    const float expectedRight[] = {56 + 214.667f, 56 + 429.333f, 56 + 644};
    // The question starts at y = 30 and is 60 high, so it ends at 90. The first choice follows
    // after a gap of 20, at 110.
    float top = 90 + 20;
    for (size_t i = 0; i < 3; ++i) {
        const RectF r = RawOfPart(i + 1);
        EXPECT_NEAR(r.X + r.Width, expectedRight[i], 0.01) << i;
        EXPECT_NEAR(r.Y, top, 0.01) << i;
        // Later choices sit 2 below the actual bottom of the one before, so the expected top
        // follows the scaled heights rather than a fixed step.
        top = r.Y + r.Height + 2;
    }
    // The labels 1, 2, 3 become A, B, C because the labelstyle is upper-alpha.
    EXPECT_EQ(Text(maker->labels[0]) + Text(maker->labels[1]) + Text(maker->labels[2]), "ABC");
    // Choice guid after its second colon, choice value as given.
    CStringProp guid(71);
    EXPECT_EQ(Part(1)->GetProperty(&guid), S_OK);
    EXPECT_EQ(Text(guid.GetValue()), "c1");
    EXPECT_EQ(Part(1)->Narrow(106), "v1");
}

// Just the first two colons count: "urn:a:b:c" gives "b:c" with its last colon kept. With no
// second colon, as in "abc", the whole text is used. "urn:a:" has nothing after its second colon,
// and it too is kept whole, so the page id does not end up empty.
TEST_F(QuestionCreationTest, PageGuidIsTakenAfterTheSecondColon)
{
    const struct {
        const char* guid;
        const char* page;
    } cases[] = {{"urn:a:b:c", "b:c"}, {"abc", "abc"}, {"urn:a:", "urn:a:"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Create(std::string("<question format='matching' guid='") + c.guid + "'/>"), S_OK) << c.guid;
        EXPECT_EQ(Text(controller->GetXmlId()), c.page);
    }
}

// The choice element in the fragment yields no part of its own in these formats, so exactly two
// parts are made. Numeric and fraction questions share one box type.
TEST_F(QuestionCreationTest, ShortAnswerGetsOneAnswerBoxBelowTheQuestion)
{
    const struct {
        const char* format;
        ANNOTATION_TYPE box;
    } cases[] = {{"short-answer", ANNOTATION_TYPE(27)}, {"numeric", ANNOTATION_TYPE(26)},
                 {"fraction", ANNOTATION_TYPE(26)}};
    for (const auto& c : cases) {
        // The fake maker keeps adding to its list, so it is emptied to make the count below stand
        // for this case alone.
        maker->made.clear();
        ASSERT_EQ(Create(std::string("<question format='") + c.format + "'><choice label='1'/></question>"), S_OK);
        ASSERT_EQ(maker->made.size(), 2u) << c.format;
        EXPECT_EQ(Part(1)->GetAnnotationType(), c.box);
        // The box starts at y = 90, exactly where the question ends (30 + 60), with no gap like
        // the 20 left above choices.
        EXPECT_EQ(Text(RawOfPart(1)), "(30,90,270,37)");
    }
}

// In this direction the right edges are what lines up. The question still ends at 770, which is 30
// + 740 as in the left-to-right layout, and the choices share the edge 744 whatever their widths
// are.
TEST_F(QuestionCreationTest, RightToLeftInterfaceAlignsPartsRight)
{
    CRightToLeftLanguage language;
    CBasicLayoutManager::m_pGUILang = &language;
    maker->choiceWidths = {200};
    ASSERT_EQ(Create(kChoiceQuestion), S_OK);
    EXPECT_NEAR(RawOfPart(0).X + RawOfPart(0).Width, 770, 0.01);
    EXPECT_FALSE(Part(0)->LabelLeft());
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(RawOfPart(i).X + RawOfPart(i).Width, 744, 0.01) << i;
        EXPECT_FALSE(Part(i)->LabelLeft()) << i;
    }
}

// The attributes are written as one XML text into property 76 and announced by a single property
// event. Fields that were never set still appear as empty attributes, and the text is compared
// exactly, so their order counts. The accented letter in tags comes out as the two UTF-8 bytes c3
// a9.
TEST_F(QuestionCreationTest, AttributesAreRewrittenUndoably)
{
    ASSERT_EQ(Create(kChoiceQuestion), S_OK);
    const ANNOTATION_ID question = PageObjects::IdOf(Part(0));
    // Creating the question has its own events and dirtiness, which must be cleared so that the
    // checks below see the effect of SetQuestionAttributes alone.
    Reset();
    boost::shared_ptr<CQuestionAttributes> a(new CQuestionAttributes());
    a->format = "selection";
    a->labelstyle = "upper-alpha";
    a->correct = L"1 3";
    a->tags = L"t\u00e9";
    controller->SetQuestionAttributes(question, a);
    EXPECT_TRUE(controller->IsDirty());
    EXPECT_EQ(Events("property"), std::vector<std::string>{"property " + std::to_string(question) + " #76 by -1"});
    CStringAProp written(76);
    ASSERT_EQ(model->FindInMasterList(question)->GetProperty(&written), S_OK);
    EXPECT_EQ(std::string(written.GetValue().GetString()),
              "<questiontext format=\"selection\" correct=\"1 3\" labelstyle=\"upper-alpha\" explanation=\"\" "
              "tags=\"t\xc3\xa9\" points=\"\" mathgradingoption=\"\" />");
    // An id not on the page changes nothing.
    Reset();
    controller->SetQuestionAttributes(9999, a);
    EXPECT_TRUE(Events("property").empty());
}

TEST_F(QuestionCreationTest, AssessmentLockIsWrittenWithoutEventsOrUndo)
{
    const ANNOTATION_ID a = Place(), b = Place();
    Reset();
    controller->LockAssessmentPageAnnotations();
    for (ANNOTATION_ID id : {a, b}) {
        // A new property object for each annotation keeps the value read from the first from
        // passing for that of the second.
        CLongProp lock(5);
        model->FindInMasterList(id)->GetProperty(&lock);
        EXPECT_EQ(lock.GetValue(), 30);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->IsDirty());
}

// ClearResults, InvokeClearResultsDialog and ClearPageResults return 7, 8 and 9, so a test can
// tell which call produced a result and that the controller handed it back unchanged. The
// remaining methods do nothing or give fixed answers.
class CRecordingResponseManager : public ITallixFSManager
{
public:
    boost::shared_ptr<IFoliosetDocument> GetDocument() override { return {}; }
    int StartVoting(const unsigned short*, const unsigned short*, int) override { return 0; }
    int StopVoting(int, int) override { return 0; }
    int ClearResults(const CAtlString& id, int mode) override
    {
        calls.push_back("clear " + Text(id) + " " + std::to_string(mode));
        return 7;
    }
    void SetCurrentVote(const CAtlStringA*) override {}
    int NotifyMetadataChanged() override { return 0; }
    int GetVotingState(int) override { return 0; }
    bool IsPageInVote(const PAGE_ID&, const CAtlStringA&) override { return false; }
    int InvokeClearResultsDialog(bool flag, bool ask) override
    {
        calls.push_back(std::string("dialog ") + (flag ? "1" : "0") + (ask ? "1" : "0"));
        return 8;
    }
    int ClearPageResults(const PAGE_ID&) override
    {
        calls.push_back("page");
        return 9;
    }
    bool IsResponseInstalled() override { return true; }
    std::vector<std::string> calls;
};

// Without a manager the three commands give E_FAIL and the response software counts as not
// installed. With one, its return values and its answer come through.
TEST_F(QuestionCreationTest, ResultsCommandsForwardToTheManagerOrFail)
{
    EXPECT_EQ(controller->InvokeClearResultsDialog(false), E_FAIL);
    EXPECT_EQ(controller->ClearResults(L"v"), E_FAIL);
    EXPECT_EQ(controller->ClearPageResults(PAGE_ID(L"p")), E_FAIL);
    EXPECT_FALSE(controller->IsResponseInstalled());
    CRecordingResponseManager manager;
    document.SetFSTallixManager(&manager);
    EXPECT_EQ(controller->InvokeClearResultsDialog(false), 8);
    EXPECT_EQ(controller->ClearResults(L"v"), 7);
    EXPECT_EQ(controller->ClearPageResults(PAGE_ID(L"p")), 9);
    EXPECT_TRUE(controller->IsResponseInstalled());
    // In "dialog 01" the 0 is the caller's false, while the 1 is supplied on the way, since the
    // caller passes no second value. The mode 0 in "clear v 0" is likewise added on the way to the
    // manager.
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"dialog 01", "clear v 0", "page"}));
    // The manager is a local object and the document outlives it, so the pointer has to be taken
    // back before the test ends.
    document.SetFSTallixManager(nullptr);
}

// Records the page kind at the moment the page is entered in the graph.
class CQuestionRdf : public CFakeRdf
{
public:
    bool isQuestionPage(const CAtlString&, bool) override { return questionPage; }
    int addPageRdf(const boost::shared_ptr<INotePageModel>& page, boost::shared_ptr<INotePageController>, bool,
                   bool) override
    {
        // The kind is sampled inside the call because FixQuestion changes it afterwards; a look
        // once the call has returned would miss the order.
        kindsWhenAdded.push_back(page->GetTallixPageAttr()->m_nKind);
        return 1;
    }
    void deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>&, const boost::shared_ptr<INotePageModel>&) override
    {
        ++deleted;
    }
    bool questionPage = false;
    std::vector<int> kindsWhenAdded;
    int deleted = 0;
};

// The page's parts, its kind and the graph are put out of step in turn, and FixQuestion has to
// bring them back together.
TEST_F(QuestionCreationTest, FixQuestionKeepsMetadataInLineWithThePage)
{
    boost::shared_ptr<CQuestionRdf> rdf(new CQuestionRdf());
    document.rdf = rdf;
    ASSERT_EQ(Create(kChoiceQuestion), S_OK);
    // The question's parts stay on the page and only the kind is made wrong. FixQuestion(false)
    // finds the parts, enters the page in the graph while the kind is still ordinary, and then
    // sets the kind to question page.
    model->GetTallixPageAttr()->m_nKind = CTallixPageAttr::OrdinaryPage;
    rdf->kindsWhenAdded.clear();
    controller->FixQuestion(false);
    EXPECT_EQ(rdf->kindsWhenAdded, std::vector<int>{CTallixPageAttr::OrdinaryPage});
    EXPECT_EQ(Kind(), CTallixPageAttr::QuestionPage);

    rdf->questionPage = true;
    controller->FixQuestion(true);
    EXPECT_EQ(Kind(), CTallixPageAttr::OrdinaryPage);
    EXPECT_GE(rdf->deleted, 1);
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 0u);

    // No question left but still a question page in the graph.
    const int deletedBefore = rdf->deleted;
    model->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    controller->FixQuestion(false);
    EXPECT_EQ(rdf->deleted, deletedBefore + 1);
    EXPECT_EQ(Kind(), CTallixPageAttr::OrdinaryPage);
}

} // namespace
