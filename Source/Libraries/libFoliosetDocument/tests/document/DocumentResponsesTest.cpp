/*
 * Builds small lessons in memory and checks how the document judges their question pages, fills in
 * choice values, and finds objects and title pages. Most tests put pages and recording parts into
 * a fake document, store graph data in a fake graph keyed by page URN or part id, call the
 * document, and then read its answer or the parts' fields. The fake graph belongs to the document
 * while the fixture keeps a plain pointer to it, so the two have to be replaced together. The last
 * test uses a document from the real creation call instead, with pages added through its page list
 * controller.
 */
#include <gtest/gtest.h>

#include "AnnotationArray.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "NotePageModel.h"
#include "TallixPageAttr.h"
#include "suitefeatures.h"

namespace {

// A question or choice object that keeps the properties the document sets.
class CResponsePart : public CPageObject
{
public:
    explicit CResponsePart(ANNOTATION_TYPE type) : CPageObject(type) {}
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // PropAs takes a pointer to non-const, hence the cast; nothing is written through the
        // result.
        if (const CBoolProp* flag = PropAs<CBoolProp>(const_cast<CAnnProp*>(&property))) {
            if (property.GetPropertyID() == 150) {
                supported = flag->m_value ? 1 : 0;
                return S_OK;
            }
        }
        if (const CStringAProp* text = PropAs<CStringAProp>(const_cast<CAnnProp*>(&property))) {
            if (property.GetPropertyID() == 106) {
                value = text->m_value;
                return S_OK;
            }
        }
        // Whatever is not recorded here goes on to the base, including the PROPID_GUID that Place
        // sets.
        return CPageObject::StoreProperty(property);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (CStringProp* text = PropAs<CStringProp>(property)) {
            if (property->GetPropertyID() == PROPID_LOADEDGUID) {
                text->m_value = partId;
                return S_OK;
            }
        }
        return CPageObject::GetProperty(property);
    }
    // Stays -1 until the document stores the flag, so a test can tell "not judged" from the
    // answers 0 and 1.
    int supported = -1;
    CAtlStringA value;
    // Set directly by a test and handed out as PROPID_LOADEDGUID. It is the key for choice values:
    // "choice.1" in the kept graph, "urn:doc:choice.1" in the main one.
    CAtlString partId;
};

// Question data by page URN, and choice values by URN or part id.
class CQuestionRdf : public CFakeRdf
{
public:
    struct Question {
        std::u16string format, configuration;
        int answers;
        std::u16string answer;
    };
    CAtlString getQuestionFormat(const CAtlString& urn) override { return Field(urn, &Question::format); }
    CAtlString getQuestionConfiguration(const CAtlString& urn, bool) override
    {
        return Field(urn, &Question::configuration);
    }
    int getNumberOfAnswers(const CAtlString& urn) override
    {
        auto found = questions.find(urn.GetString());
        // A URN with no entry reads as a question without answers, just as the text getters give
        // an empty string for it.
        return found == questions.end() ? 0 : found->second.answers;
    }
    CAtlString getAnswerValueFromMasterGraph(const CAtlString& urn, const CAtlString&) override
    {
        return Field(urn, &Question::answer);
    }
    // The keys of main must begin with this prefix, or the lookup for a choice misses them.
    CAtlString getDocumentUrnPrefix() override { return L"urn:doc:"; }
    CAtlString getChoiceValueFromMasterGraph(const CAtlString& urn, IAnnotation4Base*, const CAtlString&) override
    {
        return Lookup(main, urn);
    }
    CAtlString getChoiceValueFromKeepACopyGraph(const CAtlString& id, IAnnotation4Base*) override
    {
        return Lookup(kept, id);
    }

    std::map<std::wstring, Question> questions;
    std::map<std::wstring, std::wstring> main, kept;

private:
    // One lookup serves the three text fields; the pointer to member picks which of them is
    // returned.
    CAtlString Field(const CAtlString& urn, std::u16string Question::*field)
    {
        auto found = questions.find(urn.GetString());
        if (found == questions.end())
            return CAtlString();
        const std::u16string& text = found->second.*field;
        // Copies one UTF-16 unit into one wide character, which is exact as long as the test texts
        // need no surrogate pairs.
        return CAtlString(std::wstring(text.begin(), text.end()).c_str());
    }
    static CAtlString Lookup(const std::map<std::wstring, std::wstring>& values, const CAtlString& key)
    {
        auto found = values.find(key.GetString());
        // A missing key and an empty stored value look alike to the document, so clearing a map is
        // enough to test the empty case.
        return found == values.end() ? CAtlString() : CAtlString(found->second.c_str());
    }
};

class DocumentResponsesTest : public ::testing::Test
{
protected:
    DocumentResponsesTest()
    {
        EnsureDocumentTestEnvironment();
        Tallix::SuiteFeatures::SetMode(Tallix::SuiteFeatures::ClickerHardware);
        // The assignment inside the call leaves the fixture's pointer on the very graph that the
        // document now owns.
        document.rdf.reset(rdf = new CQuestionRdf());
    }

    // A page has to be entered twice, in the map by id and in the order list, because the order of
    // calls is also the order of the pages.
    boost::shared_ptr<CNotePageModel> AddPage(const wchar_t* id)
    {
        boost::shared_ptr<CNotePageModel> page(new CNotePageModel(&document, id, L"Page"));
        document.pageModels->pages[id] = page;
        document.pageModels->order.push_back(id);
        return page;
    }
    CComPtr<CResponsePart> Place(CNotePageModel& page, ANNOTATION_TYPE type, const CAtlString& guid = CAtlString())
    {
        CComPtr<CResponsePart> object;
        // Attach takes over the reference that new gives; a plain assignment would add a second
        // one and the part would leak.
        object.Attach(new CResponsePart(type));
        // The GUID is set before the part joins the page, so the page sees the final one. With an
        // empty guid the part keeps the one it has.
        if (!guid.IsEmpty()) {
            CStringProp property(PROPID_GUID);
            property.m_value = guid;
            object->PutProperty(property);
        }
        const ANNOTATION_ID id = page.AddToMasterList(CComPtr<IAnnotation4Base>(object.p), true);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        return object;
    }
    // A question page whose graph entry has the given data.
    CComPtr<CResponsePart> QuestionPage(const wchar_t* id, const CQuestionRdf::Question& data, bool withObject = true)
    {
        boost::shared_ptr<CNotePageModel> page = AddPage(id);
        page->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
        // The key is the URN the page itself reports, so the entry is found whatever form that URN
        // has.
        rdf->questions[page->GetPageUrn().GetString()] = data;
        return withObject ? Place(*page, ANNOTATION_QUESTION) : CComPtr<CResponsePart>();
    }

    CTestDocument document;
    // Not owned. A new graph in document.rdf leaves this dangling unless it is set in the same
    // step.
    CQuestionRdf* rdf = nullptr;
};

TEST_F(DocumentResponsesTest, TheScanMarksQuestionsAndNamesTheMissingFamiliesInOrder)
{
    CComPtr<CResponsePart> supported = QuestionPage(L"page0.svg", {u"true-false", u"", 0, u""});
    AddPage(L"page1.svg");
    CComPtr<CResponsePart> typed = QuestionPage(L"page2.svg", {u"short-answer", u"", 0, u"Paris"});

    // The one short-answer page accounts for the three lines. The true-false page and the ordinary
    // page between them add nothing.
    EXPECT_EQ(document.ScanUnsupportedQuestions(),
              CAtlString(L"Orvel Response Amber\nOrvel Response Cedar\nOrvel Response Ember\n"));
    EXPECT_EQ(supported->supported, 1);
    EXPECT_EQ(typed->supported, 0);
    EXPECT_TRUE(document.HasUnsupportedQuestions());
}

TEST_F(DocumentResponsesTest, UnnamedFamiliesAndMissingQuestionObjectsAreReported)
{
    struct Case {
        CQuestionRdf::Question data;
        bool withObject;
        const wchar_t* scan;
        bool unsupported;
    } cases[] = {
        {{u"true-false", u"", 0, u""}, true, L"", false},
        // Convertible: not named by the scan, yet not supported as it is.
        {{u"true-false", u"Custom", 0, u""}, true, L"", true},
        {{u"true-false", u"", 0, u""}, false, L"Unknown Orvel Response\n", true},
    };
    for (const Case& c : cases) {
        // Graph and page list are both made anew for each case, because the cases use the same
        // page id and would otherwise see one another's data.
        document.rdf.reset(rdf = new CQuestionRdf());
        document.pageModels.reset(new CFakePageListModel());
        QuestionPage(L"page0.svg", c.data, c.withObject);
        EXPECT_EQ(std::wstring(document.ScanUnsupportedQuestions().GetString()), std::wstring(c.scan));
        EXPECT_EQ(document.HasUnsupportedQuestions(), c.unsupported);
    }
}

TEST_F(DocumentResponsesTest, ChoiceValuesComeFromTheGraphTheCallerNames)
{
    boost::shared_ptr<CNotePageModel> page = AddPage(L"page0.svg");
    page->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    Place(*page, ANNOTATION_QUESTION);
    CComPtr<CResponsePart> choice = Place(*page, ANNOTATION_CHOICE);
    choice->partId = L"choice.1";
    // U+00E9 is outside ASCII on purpose: the part receives bytes, and the test expects the UTF-8
    // pair C3 A9.
    rdf->main[L"urn:doc:choice.1"] = L"B\u00e9";
    rdf->kept[L"choice.1"] = L"kept";

    document.loadChoiceValues(page, true, false);
    EXPECT_EQ(choice->value, CAtlStringA("kept"));
    // Of the four flag pairs, the test shows that true with false reads the kept graph, while true
    // with true and false with false read the main one.
    document.loadChoiceValues(page, true, true);
    EXPECT_EQ(choice->value, CAtlStringA("B\xc3\xa9"));
    // Emptied first, because the part already holds the expected text and a load that did nothing
    // would pass.
    choice->value = "";
    document.loadChoiceValues(page, false, false);
    EXPECT_EQ(choice->value, CAtlStringA("B\xc3\xa9"));

    // An empty value leaves the part as it was; so does an ordinary page.
    rdf->main.clear();
    document.loadChoiceValues(page, false, false);
    EXPECT_EQ(choice->value, CAtlStringA("B\xc3\xa9"));
    page->GetTallixPageAttr()->m_nKind = CTallixPageAttr::OrdinaryPage;
    // A new value is waiting in the graph, so an unchanged part proves that the page kind stopped
    // the load.
    rdf->main[L"urn:doc:choice.1"] = L"C";
    document.loadChoiceValues(page, false, false);
    EXPECT_EQ(choice->value, CAtlStringA("B\xc3\xa9"));
}

TEST_F(DocumentResponsesTest, ObjectsAreFoundAcrossPagesAndCopiesAreNotUnique)
{
    boost::shared_ptr<CNotePageModel> first = AddPage(L"page0.svg");
    boost::shared_ptr<CNotePageModel> second = AddPage(L"page1.svg");
    CComPtr<CResponsePart> a = Place(*first, ANNOTATION_QUESTION);
    CComPtr<CResponsePart> b = Place(*first, ANNOTATION_CHOICE);
    // Shares its GUID with the question on the first page but has an id of its own, so
    // FindAnnotation can still tell the two apart.
    CComPtr<CResponsePart> copy = Place(*second, ANNOTATION_QUESTION, GuidOf(a.p));

    EXPECT_EQ(document.AnnotationForGUID(GuidOf(b.p)).p, static_cast<IAnnotation4Base*>(b.p));
    EXPECT_EQ(document.FindAnnotation(IdOf(copy.p)).p, static_cast<IAnnotation4Base*>(copy.p));
    EXPECT_FALSE(document.FindAnnotation(9999));

    CAtlArray<CComPtr<IAnnotation4Base>> unique;
    document.GetUniqueQuestionAnnotationsForPage(unique, first);
    // The first page holds two parts. The question has a twin on the second page and drops out,
    // which leaves the choice.
    ASSERT_EQ(unique.GetCount(), 1u);
    EXPECT_EQ(unique[0].p, static_cast<IAnnotation4Base*>(b.p));

    std::vector<std::vector<CAtlString>> events;
    document.GetNotifier()->AnnotationGuidChanged +=
        [&events](CAtlString file, CAtlString page, CAtlString before, CAtlString after) {
            events.push_back({file, page, before, after});
        };
    CComPtr<IAnnotation4Base> before(a.p), after(b.p);
    document.NotifyAnnotationGuidChange(before, after);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][2], GuidOf(a.p));
    EXPECT_EQ(events[0][3], GuidOf(b.p));
}

} // namespace

namespace {

class TitlePageTest : public TempRootFixture
{
};

TEST_F(TitlePageTest, TheNearestTitlePageInFrontWithinTheGroupIsFound)
{
    CFoliosetDocument::SetPageListControllerFactory(&MakePageAdder);
    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    // The factory is static and would reach documents made later, so it is emptied as soon as this
    // one has its controller.
    CFoliosetDocument::SetPageListControllerFactory(CFoliosetDocument::PageListControllerFactory());
    ASSERT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
    // A new lesson already has one page, so three more make the four that are checked below.
    for (int i = 0; i < 3; ++i)
        document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    CAtlArray<PAGE_ID> pages;
    document->GetPageListModel()->GetPageIDs(pages);
    ASSERT_EQ(pages.GetCount(), 4u);
    document->GetPageListModel()->GetPageModel(pages[1])->GetTallixPageAttr()->m_nKind =
        CTallixPageAttr::QuizCoverPage;

    // The search begins at the given page and goes towards the front: page 0 finds nothing, page 1
    // finds itself, and page 3 passes page 2 to reach page 1. An id the lesson lacks also gives an
    // empty PAGE_ID.
    EXPECT_EQ(document->isTitleFoundInFront(pages[0]), PAGE_ID());
    EXPECT_EQ(document->isTitleFoundInFront(pages[1]), pages[1]);
    EXPECT_EQ(document->isTitleFoundInFront(pages[3]), pages[1]);
    EXPECT_EQ(document->isTitleFoundInFront(L"page99.svg"), PAGE_ID());
}

} // namespace
