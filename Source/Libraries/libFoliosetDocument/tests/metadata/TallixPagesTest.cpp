// Question pages for the response system: live feedback, results in the
// gradebook, quick questions and the question XML for the response client.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "AnnProp.h"
#include "CommandEnablerTestSupport.h"
#include "GradebookTestSupport.h"
#include "IFlashPanel.h"
#include "QuestionAttributes.h"
#include "TallixPageAttr.h"
#include "TallixUtils.h"
#include "TextSpans.h"
#include "namespaces.h"

namespace {

// Answers a read of text property 76 with the XML given at construction. Both the type and the id
// must match: the cast yields null for another property class, and such requests go on to
// CPageObject.
class CQuestionXmlObject : public CPageObject
{
public:
    explicit CQuestionXmlObject(const char* xml) : CPageObject(ANNOTATION_QUESTION), m_xml(xml) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        CStringAProp* xml = dynamic_cast<CStringAProp*>(property);
        if (xml && property->GetPropertyID() == 76) {
            xml->SetValue(m_xml);
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }

private:
    CAtlStringA m_xml;
};

// Catches text stored under property 78 in state, so a test can read back what was set on the
// panel. Other properties keep the base handling.
class CStatePanel : public CPanelObject
{
public:
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        const CStringProp* text = dynamic_cast<const CStringProp*>(&property);
        if (text && property.GetPropertyID() == 78) {
            state = text->m_value;
            return S_OK;
        }
        return CPanelObject::StoreProperty(property);
    }
};

// A page that hands out its question parts as the test sets them.
class CPartsPage : public CEnablerPage
{
public:
    using CEnablerPage::CEnablerPage;
    // The panel is written just when one is set, so without it panelOut keeps what the caller
    // passed in. The question is copied even when null, which is how a page without a question is
    // played. Choices are appended as fresh objects: choices = 3 adds three.
    void GetQuestionParts(CComPtr<IFlashPanel>& panelOut, CComPtr<IAnnotation4Base>& questionOut,
                          CAnnotationArray& choicesOut) override
    {
        ++asked;
        if (panel)
            panelOut = static_cast<IFlashPanel*>(panel.p);
        questionOut = question;
        for (int i = 0; i < choices; ++i)
            choicesOut.Add(AsBase(MakeObject(ANNOTATION_QUESTIONCHOICE)));
    }
    CComPtr<CStatePanel> panel;
    CComPtr<IAnnotation4Base> question;
    int choices = 0;
    int asked = 0;
};

class CQuestionCreator : public CFakePageController
{
public:
    HRESULT CreateQuestion(const CAtlStringA& xml, const CFontInfo&, bool flag) override
    {
        // The flag is folded into the recorded text, so an expected string without " flagged" also
        // proves that the flag was false.
        created.push_back(std::string(xml.GetString()) + (flag ? " flagged" : ""));
        return S_OK;
    }
    std::vector<std::string> created;
};

// Adds and moves pages in the document's page order.
class CMovingPageList : public CFakePageListController
{
public:
    // The document holds this list through a shared pointer, so the way back is a plain pointer,
    // which avoids an ownership cycle. The document must outlive the list's use of it.
    explicit CMovingPageList(CEnablerDocument* document) : m_document(document) {}
    // Every page's controller is the shared one, which records the questions.
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) override
    {
        // Keeps the order of requests. As the controller is shared, this is the record that tells
        // which page a question was meant for.
        requested.push_back(page);
        return controller;
    }
    // Names start at page101.svg, clear of the small numbers the tests use. The document appends
    // the new page to the order, so that last entry is dropped and the name inserted at
    // displayIndex instead, which must not exceed the length before the addition.
    PAGE_ID AddPage(unsigned displayIndex) override
    {
        const PAGE_ID page = CEnablerDocument::PageName(++m_next);
        m_document->AddPage(m_next);
        std::vector<std::wstring>& order = m_document->indexed->order;
        order.pop_back();
        order.insert(order.begin() + displayIndex, page.GetString());
        return page;
    }
    // The page is taken out before it is put back, so displayIndex counts positions in the order
    // without it: moving page3 to 1 in page1, page2, page3 gives page1, page3, page2. The page
    // must be in the order already, since the result of the search is erased unchecked.
    void MovePage(PAGE_ID page, unsigned displayIndex, bool after) override
    {
        moves.push_back(std::make_pair(std::string(CAtlStringA(page.GetString()).GetString()), displayIndex));
        // Placing a page behind the index is not modelled here, so a call that asks for it fails
        // the test rather than giving a wrong order.
        EXPECT_FALSE(after);
        std::vector<std::wstring>& order = m_document->indexed->order;
        order.erase(std::find(order.begin(), order.end(), std::wstring(page.GetString())));
        order.insert(order.begin() + displayIndex, page.GetString());
    }
    std::vector<std::pair<std::string, unsigned>> moves;

private:
    CEnablerDocument* m_document;
    int m_next = 100;
};

// Question sets: a cover page and the question pages after it.
class CQuestionSetPages : public CIndexedPageListModel
{
public:
    PAGE_ID GetCoverPageForQuestion(PAGE_ID page) override
    {
        // Walks back from the page itself to index 0; the decrement inside the condition lets the
        // unsigned counter stop there without wrapping. With plain, cover, question, the third
        // page passes index 2 and returns the cover at index 1. A cover page returns itself, and a
        // plain page met on the way ends the search with an empty id.
        for (unsigned i = GetPageDisplayIndex(page) + 1; i-- > 0;) {
            const int kind = Kind(PAGE_ID(order[i].c_str()));
            if (kind == CTallixPageAttr::QuizCoverPage)
                return PAGE_ID(order[i].c_str());
            if (kind != CTallixPageAttr::QuestionPage)
                return PAGE_ID();
        }
        return PAGE_ID();
    }
    int Kind(const PAGE_ID& page) { return GetPageModel(page)->GetTallixPageAttr()->m_nKind; }
};

class TallixPagesTest : public ::testing::Test
{
protected:
    TallixPagesTest()
    {
        // One object serves as page order and as model lookup, so a page added or moved through
        // the list is seen at once by the code under test. The shared creator collects the
        // questions made on whichever page.
        pages.reset(new CQuestionSetPages());
        document->indexed = pages;
        document->pageModels = pages;
        list.reset(new CMovingPageList(document.get()));
        document->pageList = list;
        list->controller = creator;
    }

    // Page n gets kinds[n - 1], so a list such as {kCover, kQuestion} makes page1.svg a cover page
    // and page2.svg its question.
    void Pages(const std::vector<int>& kinds)
    {
        for (size_t i = 0; i < kinds.size(); ++i)
            document->AddPage(static_cast<int>(i) + 1)->GetTallixPageAttr()->m_nKind = kinds[i];
    }
    std::vector<std::string> Order()
    {
        std::vector<std::string> order;
        for (const std::wstring& page : pages->order)
            order.push_back(std::string(CAtlStringA(page.c_str()).GetString()));
        return order;
    }

    // Declared before the list and so destroyed after it, which keeps the list's plain pointer to
    // the document valid for the list's whole life.
    boost::shared_ptr<CEnablerDocument> document{new CEnablerDocument()};
    boost::shared_ptr<CQuestionSetPages> pages;
    boost::shared_ptr<CMovingPageList> list;
    boost::shared_ptr<CQuestionCreator> creator{new CQuestionCreator()};
};

const int kCover = CTallixPageAttr::QuizCoverPage;
const int kQuestion = CTallixPageAttr::QuestionPage;
const int kPlain = CTallixPageAttr::OrdinaryPage;

} // namespace

TEST_F(TallixPagesTest, AQuickQuestionGoesInFrontOfTheQuestionSetsBeforeIt)
{
    Pages({kPlain, kCover, kQuestion, kCover, kQuestion, kPlain});
    document->Show(6);
    CTallixUtils::AddQuickQuestion("<questiontext format='choice'/>", document, CEnablerDocument::PageName(6), nullptr);
    EXPECT_EQ(Order(), std::vector<std::string>({"page1.svg", "page6.svg", "page2.svg", "page3.svg", "page4.svg",
                                                 "page5.svg"}));
    // Two question sets lie between page 1 and page 6, and two moves are expected. The final order
    // alone would not show this, as a single move could give it too.
    EXPECT_EQ(list->moves.size(), 2u);
    EXPECT_EQ(creator->created, std::vector<std::string>({"<questiontext format='choice'/>"}));
    // The question goes to the existing page 6, which was moved; no page was added for it.
    EXPECT_EQ(std::string(CAtlStringA(list->requested.back().GetString()).GetString()), "page6.svg");
}

TEST_F(TallixPagesTest, OnAQuestionPageTheQuickQuestionTakesANewPageAfterIt)
{
    Pages({kCover, kQuestion});
    document->Show(2);
    CTallixUtils::AddQuickQuestion("<q/>", document, CEnablerDocument::PageName(2), nullptr);
    // The new page, made current, leaves the set it was added to.
    EXPECT_EQ(Order(), std::vector<std::string>({"page101.svg", "page1.svg", "page2.svg"}));
    EXPECT_EQ(std::string(CAtlStringA(document->GetDocUIState()->GetCurrentPage().GetString()).GetString()),
              "page101.svg");
    EXPECT_EQ(creator->created.size(), 1u);
}

// Page 3, directly in front of the current page, is plain. The question set further up therefore
// does not matter, and the question is created without a move.
TEST_F(TallixPagesTest, APageAfterAPlainPageStaysWhereItIs)
{
    Pages({kCover, kQuestion, kPlain, kPlain});
    document->Show(4);
    CTallixUtils::AddQuickQuestion("<q/>", document, CEnablerDocument::PageName(4), nullptr);
    EXPECT_TRUE(list->moves.empty());
    EXPECT_EQ(creator->created.size(), 1u);
}

TEST_F(TallixPagesTest, FeedbackStateIsSetOnTheQuestionsPanel)
{
    document->AddPage(1);
    boost::shared_ptr<CPartsPage> page(new CPartsPage(document.get(), CEnablerDocument::PageName(1)));
    // Replaces the model stored for page 1, so that a lookup through the document reaches the page
    // whose parts this test controls.
    pages->pages[L"page1.svg"] = page;
    // An unlikely starting value, so that 99 afterwards proves the count was left alone rather
    // than set to zero.
    unsigned count = 99;
    CComPtr<IFlashPanel> panel;
    // Without a question: nothing read, nothing set.
    boost::shared_ptr<CQuestionAttributes> attributes =
        CTallixUtils::PutPageInFeedbackState(document, CEnablerDocument::PageName(1), count, panel);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->format.IsEmpty());
    EXPECT_EQ(count, 99u);

    CComPtr<CQuestionXmlObject> question;
    // Attach takes over the reference that came with new; a plain assignment would add a second
    // one and leak the object.
    question.Attach(new CQuestionXmlObject("<questiontext format='choice' labelstyle='upper-alpha' correct='2'/>"));
    page->question = AsBase(question);
    page->choices = 3;
    // A question without a panel still gives its attributes.
    attributes = CTallixUtils::PutPageInFeedbackState(document, CEnablerDocument::PageName(1), count, panel);
    EXPECT_EQ(std::string(attributes->format), "choice");
    // The three comes from the choice objects handed out by the page, as the question XML lists
    // none.
    EXPECT_EQ(count, 3u);

    page->panel.Attach(new CStatePanel());
    attributes = CTallixUtils::PutPageInFeedbackState(document, CEnablerDocument::PageName(1), count, panel);
    // The panel is handed back to the caller as well as being switched to the feedback state.
    EXPECT_TRUE(panel);
    EXPECT_EQ(std::string(CAtlStringA(page->panel->state.GetString()).GetString()), "livefeedback");
    EXPECT_EQ(CAtlStringA(attributes->correct.GetString()), CAtlStringA("2"));

    CAtlStringA feedback;
    // Starts as the opposite of the expected result, so true must have been written by the call.
    // No setting was made on this page, so these are the values it has by default.
    bool anonymous = false;
    CTallixUtils::GetFeedbackAndAnonymousSettings(page, feedback, anonymous);
    EXPECT_TRUE(anonymous);
    EXPECT_EQ(std::string(feedback), "after-submission");
    EXPECT_TRUE(CTallixUtils::PutCoverPageInFeedbackState(page).IsEmpty());
}

TEST_F(TallixPagesTest, QuestionXmlCarriesTheFeedbackSettingEscaped)
{
    const CAtlArray<PAGE_ID> none;
    // An empty page list still gives a complete questions element, with numeric labels and the
    // feedback text in place.
    EXPECT_EQ(std::string(CTallixUtils::MakeQuestionXML(document, none, "after-submission")),
              "<?xml version=\"1.0\" ?><questions labelstyle=\"numeric\" feedback=\"after-submission\" ></questions>");
    // A caller's text cannot add attributes or elements.
    const char* hostile = "x\" labelstyle=\"alpha\"><question/><q a='";
    // The text is parsed back instead of compared, so the test depends on the value a reader gets
    // and not on which entities were used. The sample holds both kinds of quotes and angle
    // brackets.
    TiXmlDocument xml;
    xml.Parse(CTallixUtils::MakeQuestionXML(document, none, hostile).GetString());
    ASSERT_FALSE(xml.Error());
    const TiXmlElement* root = xml.RootElement();
    EXPECT_STREQ(root->Attribute("feedback"), hostile);
    EXPECT_STREQ(root->Attribute("labelstyle"), "numeric");
    EXPECT_EQ(root->FirstChildElement(), nullptr);

    // A page without a valid question empties the whole text.
    Pages({kQuestion});
    CAtlArray<PAGE_ID> one;
    one.Add(CEnablerDocument::PageName(1));
    // The page exists and is marked as a question page but carries no question object, so the
    // result is empty rather than an element with nothing in it.
    EXPECT_TRUE(CTallixUtils::MakeQuestionXML(document, one, "after-submission").IsEmpty());
}

TEST_F(TallixPagesTest, TheDocumentHasResultsWhenAnyAssessmentHasASubmission)
{
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(document));
    // The namespace constant has 16-bit units of another type, hence the cast before it can be
    // joined to the UTF-16 literal.
    document->xml->gradebook = GradebookDoc(u"<g xmlns:tallix='" +
                                            std::u16string(reinterpret_cast<const char16_t*>(
                                                Tallix::Namespaces::Uri::Tallix)) +
                                            u"'><tallix:assessment xml:id='a1'/><tallix:assessment xml:id='a2'/></g>");
    // Submissions are looked up by "submissions." plus the assessment's xml:id. A root element
    // without children does not count as a result.
    document->xml->submissions[L"submissions.a1"] = GradebookDoc(u"<submissions/>");
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(document));
    document->xml->submissions[L"submissions.a2"] = GradebookDoc(u"<submissions><s/></submissions>");
    // The first assessment is still empty, so the search has to go on to the second.
    EXPECT_TRUE(CTallixUtils::DocumentHasResults(document));
    EXPECT_FALSE(CTallixUtils::DocumentHasResults(boost::shared_ptr<IFoliosetDocument>()));
}

TEST_F(TallixPagesTest, AQuestionPageHasTheResultsOfItsQuestionSet)
{
    Pages({kCover, kQuestion, kPlain});
    const tagGROUPID group = document->GetGroupListModel()->AddGroup(0);
    for (int n = 1; n <= 3; ++n)
        document->GetGroupListModel()->GetGroup(group)->AddPage(CEnablerDocument::PageName(n), 0xFFFFFFFFu);
    // The results belong to the set's cover page.
    document->GiveResults(boost::dynamic_pointer_cast<CNotePageModel>(pages->GetPageModel(CEnablerDocument::PageName(1))),
                          true);
    // Page 2 was given no results of its own. Walking back from it reaches the cover at index 0,
    // where they are.
    EXPECT_TRUE(CTallixUtils::DocumentHasResults(document, CEnablerDocument::PageName(2)));
    EXPECT_TRUE(CTallixUtils::DocumentHasResults(document, CEnablerDocument::PageName(1)));
}

namespace {

// Records each request as path, size and flag instead of drawing, and reports success, so no image
// file is needed to check the names and sizes.
class CImagePage : public CEnablerPage
{
public:
    using CEnablerPage::CEnablerPage;
    HRESULT SaveToImage(const COrvelFilePath& path, int maxWidth, int maxHeight, bool flag) override
    {
        saved.push_back(std::string(path.GetFilePathStringA_UTF8().GetString()) + " " + std::to_string(maxWidth) +
                        "x" + std::to_string(maxHeight) + (flag ? " fitted" : ""));
        return S_OK;
    }
    std::vector<std::string> saved;
};

} // namespace

TEST_F(TallixPagesTest, ThumbnailsAreNamedByQuestionNumberAndFitThreeQuartersOfTheWidth)
{
    std::vector<boost::shared_ptr<CImagePage>> images;
    CAtlArray<PAGE_ID> ids;
    CAtlArray<CAtlString> numbers;
    for (int n = 1; n <= 2; ++n) {
        images.emplace_back(new CImagePage(document.get(), CEnablerDocument::PageName(n)));
        pages->pages[CEnablerDocument::PageName(n).GetString()] = images.back();
        ids.Add(CEnablerDocument::PageName(n));
        // Numbers 3 and 4 for pages 1 and 2, so a file named after the page instead of the
        // question would be noticed. Ids and numbers belong together by index.
        numbers.Add(CAtlString(std::to_wstring(n + 2).c_str()));
    }
    CreateThumbnails(COrvelDirectoryPath(CAtlString(L"/tmp/thumbs")), pages, ids, numbers, 200);
    // The height bound is 200 * 3 / 4 = 150.
    EXPECT_EQ(images[0]->saved, std::vector<std::string>({"/tmp/thumbs/thumbnail3.png 200x150 fitted"}));
    EXPECT_EQ(images[1]->saved, std::vector<std::string>({"/tmp/thumbs/thumbnail4.png 200x150 fitted"}));
    // Integer arithmetic: 150 wide gives 112 high.
    CreateThumbnails(COrvelDirectoryPath(CAtlString(L"/tmp/thumbs")), pages, ids, numbers, 150);
    // The record keeps growing across calls, so the second run is the last entry. 150 * 3 / 4 is
    // 112.5, cut to 112.
    EXPECT_EQ(images[0]->saved.back(), "/tmp/thumbs/thumbnail3.png 150x112 fitted");
}
