/*
 * Checks how a page takes its content from a template form, fills a form from itself, and backs up
 * and restores its objects. A page registers objects by id in a master list and orders them in a
 * foreground stack, which has a boundary between ordinary objects and the measuring tools above
 * them. Reading tests build a form, read it into a page and look at the attributes, the stack and
 * the objects. Backup tests place objects, call BackupModel, change the page and then restore it
 * whole or as a delta. The fixture holds its own references, so objects can be looked at after the
 * page has dropped them.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "layoutmanager.h"

#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "IAnnotationConnection.h"
#include "PageObjectProperties.h"
#include "ResourceManagerFactory.h"
#include "SDBitmap.h"
#include "TemplateInfo.h"

namespace {

const unsigned kTop = CNotePageModel::kOnTop;

// A page object that keeps the 8-bit string properties put on it.
class CChoiceObject : public CPageObject
{
public:
    explicit CChoiceObject(ANNOTATION_TYPE type) : CPageObject(type) {}

    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // Text properties end here and do not reach the base class; the map then shows which ids
        // the page wrote. Other properties take the usual way.
        if (const CStringAProp* text = PropAs<CStringAProp>(property)) {
            strings[text->m_propertyID] = text->m_value;
            return S_OK;
        }
        return CPageObject::StoreProperty(property);
    }

    std::map<PROPERTYID, CAtlStringA> strings;
};

// A question text whose question XML (property 76) names its format.
class CQuestionObject : public CPageObject
{
public:
    CQuestionObject(const char* format, RectF bounds) : CPageObject(ANNOTATION_QUESTION, bounds), m_format(format) {}

    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->m_propertyID == PROPID_QUESTIONXML) {
            CAtlStringA xml("<question format=\"");
            xml += m_format;
            xml += "\"/>";
            // The cast rests on the property id alone, so whoever asks for the question XML has to
            // pass a CStringAProp.
            static_cast<CStringAProp*>(property)->m_value = xml;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }

private:
    CAtlStringA m_format;
};

// A connector that names its two ends by GUID.
class CConnector : public CPageObject, public IAnnotationConnection
{
public:
    CConnector(const CAtlString& first, const CAtlString& second)
        : CPageObject(ANNOTATION_CONNECTION), m_first(first), m_second(second)
    {
    }

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override
    {
        // The base class does not know this interface, so it is answered here. The cast picks the
        // address of the right base, and the reference added belongs to the caller, as COM
        // requires.
        if (riid == UUID_IAnnotationConnection) {
            *ppvObject = static_cast<IAnnotationConnection*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, ppvObject);
    }
    // Both bases share one count, so a reference taken through IAnnotationConnection keeps the
    // whole object alive.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }

    void Connect(IAnnotation4Base*, IAnnotation4Base*) override { ++connects; }
    void Connect(IAnnotation4Base*, const CAtlString&, IAnnotation4Base*, const CAtlString&) override
    {
        ++connects;
    }
    void Enable() override { ++enables; }
    void Disable(bool) override {}
    void Disconnect() override {}
    void GetEndPoints(CAnnotationArray&, bool) override {}
    bool IsEnabled() override { return false; }
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotation4Base*) override { return {}; }
    CComPtr<IAnnotation4Base> GetEndPoint(IAnnotationConnectionEndPoint*) override { return {}; }
    CAtlString GetConnectionGuid() override { return CAtlString(); }
    void UpdatePosition(IAnnotationConnectionEndPoint*, const CFloatBox&) override {}
    boost::shared_ptr<IMathDataSet> GetData(IAnnotation4Base*, bool) override { return {}; }
    bool GetData(IAnnotation4Base*, const IMathDataSet::Range&, const IMathDataSet::Range&) override { return false; }
    void SetData(IAnnotationConnectionEndPoint*, const boost::shared_ptr<IMathDataSet>&) override {}
    // The names given here decide whether the connector stays in the stack: an end whose GUID
    // matches no object on the page takes it out.
    void GetGuids(CAtlString& first, CAtlString& second) override
    {
        first = m_first;
        second = m_second;
    }

    int connects = 0;
    int enables = 0;

private:
    CAtlString m_first;
    CAtlString m_second;
};

class PageFormTest : public ::testing::Test
{
protected:
    PageFormTest() { EnsureDocumentTestEnvironment(); }

    boost::shared_ptr<CTemplateInfo> Form() { return boost::shared_ptr<CTemplateInfo>(new CTemplateInfo(nullptr)); }

    // Moves a new object's first reference into the fixture: the vector adds one and Release gives
    // up the one from new. The plain pointer then stays valid for the whole test. Call it once for
    // each object; a second call would give back a reference that the vector still counts on.
    template <class Object>
    Object* Keep(Object* object)
    {
        kept.push_back(CComPtr<IAnnotation4Base>(static_cast<IAnnotation4Base*>(object)));
        object->Release();
        return object;
    }

    // Objects go into the form in the order of the calls, which is the stacking order from the
    // bottom up.
    CPageObject* Add(const boost::shared_ptr<CTemplateInfo>& form, ANNOTATION_TYPE type)
    {
        CPageObject* object = Keep(new CPageObject(type));
        form->m_Annotations.Add(static_cast<IAnnotation4Base*>(object));
        return object;
    }

    std::vector<ANNOTATION_TYPE> TypesInStack()
    {
        std::vector<ANNOTATION_TYPE> types;
        for (unsigned i = 0; i < page.GetForegroundAnnotationCount(); ++i)
            types.push_back(page.GetForegroundAnnotationByIndex(i)->GetAnnotationType());
        return types;
    }

    // Finds the tool boundary by trying it: a probe is put in at kAtToolBoundary, and the index it
    // gets is the number of objects below the tools. The probe leaves the stack again, so the
    // order under test is unchanged. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    int Boundary()
    {
        CComPtr<CPageObject> probe = MakeObject(ANNOTATION_SHAPE);
        const ANNOTATION_ID id = page.AddToMasterList(probe.p, true);
        EXPECT_EQ(page.AddToForeground(id, CNotePageModel::kAtToolBoundary), S_OK);
        const int at = page.GetForegroundAnnotationIndex(id);
        page.RemoveFromForeground(id);
        return at;
    }

    // Declared before the page, which gets a pointer to it; the document is therefore built first
    // and outlives the page.
    CTestDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
    std::vector<CComPtr<IAnnotation4Base>> kept;
};

TEST_F(PageFormTest, ReadingTakesThePagePropertiesFromTheForm)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    form->m_rcScreenCurtain = CRect(0, 100, 800, 600);
    form->m_nShadeType = 2;
    form->m_nPageHeight = 900;
    form->m_strTitle = L"Read title";
    form->m_strPageGuid = L"page.fromfile";
    form->m_strPageScript = L"puts 1";
    form->m_bMixedRealityMode = true;
    form->m_pMixedRealityHotspots.reset(new CMixedRealityHotspot());
    form->m_pMixedRealityHotspots->SetEnable(true);
    form->m_BackgroundBrush.m_eBrushType = SDBrushTypeHatchFill;
    form->m_PageSnap.AddSnap(new CSnapPoint("x", PointF(1, 1), 5));
    // A kind set beforehand shows that reading resets it: the form has no question or title block,
    // so the page must end up as an ordinary one.
    page.GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;

    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);

    CRect shade;
    EXPECT_EQ(page.GetScreenCurtain(shade), 2u);
    EXPECT_TRUE(shade == CRect(0, 100, 800, 600));
    EXPECT_EQ(page.GetPageHeight(), 900);
    EXPECT_EQ(page.GetPageName(), CAtlString(L"Read title"));
    // A title that comes from a form does not count as a rename by the user.
    EXPECT_FALSE(page.IsPageRenamed());
    EXPECT_EQ(page.getPageGuid(), CAtlString(L"page.fromfile"));
    EXPECT_EQ(page.GetPageScript(), CAtlString(L"puts 1"));
    EXPECT_TRUE(page.GetMixedRealityMode());
    ASSERT_NE(page.GetMixedRealityHotspots(), nullptr);
    // The page must hold a hotspot list of its own; with a shared one, a later change to the page
    // would alter the form too.
    EXPECT_NE(page.GetMixedRealityHotspots(), form->m_pMixedRealityHotspots);
    EXPECT_TRUE(page.IsMixedRealityHotSpot());
    EXPECT_EQ(page.GetBackgroundBrush().m_eBrushType, SDBrushTypeHatchFill);
    EXPECT_EQ(page.GetPageSnap().GetCount(), 1u);
    EXPECT_EQ(page.GetTallixPageAttr()->m_nKind, CTallixPageAttr::OrdinaryPage);
}

// A page read from a file draws its thumbnail when first asked for, with
// what the file gave it.
TEST_F(PageFormTest, AReadPageDrawsItsThumbnailWhenAskedFor)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    form->m_nPageHeight = 900;
    form->m_BackgroundBrush.m_eBrushType = SDBrushTypeSolidColor;
    // The colour is opaque, so a pixel near the middle of the thumbnail must come back with
    // exactly this value if the background was drawn.
    form->m_BackgroundBrush.m_SolidBrush.m_Color = Color(0xFFFF0000u);
    ASSERT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);
    EXPECT_EQ(page.GetThumbnailWidth(), 53);
    ASSERT_TRUE(page.GetThumbnail());
    EXPECT_EQ(page.GetThumbnail()->GetWidth(), 53u);
    Color pixel;
    ASSERT_EQ(page.GetThumbnail()->GetPixel(26, 30, &pixel), S_OK);
    EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);
}

TEST_F(PageFormTest, ReadHeightsBelow600BecomeTheMinimumAndLargeOnesAreKept)
{
    boost::shared_ptr<CTemplateInfo> low = Form();
    // A height of 0 is raised to 600. The limit works at the lower end: 7000 further down is kept
    // as read.
    low->m_nPageHeight = 0;
    EXPECT_EQ(page.ReadPageFromTemplateInfo(low), S_OK);
    EXPECT_EQ(page.GetPageHeight(), 600);

    boost::shared_ptr<CTemplateInfo> high = Form();
    high->m_nPageHeight = 7000;
    EXPECT_EQ(page.ReadPageFromTemplateInfo(high), S_OK);
    EXPECT_EQ(page.GetPageHeight(), 7000);
}

TEST_F(PageFormTest, AFormWithoutGuidGetsTheNewGuidOfThePage)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);
    EXPECT_EQ(page.getPageGuid().Left(5), CAtlString(L"page."));
    // The new GUID is written back into the form as well, so form and page go on naming the same
    // page.
    EXPECT_EQ(form->m_strPageGuid, page.getPageGuid());
}

TEST_F(PageFormTest, MeasuringToolsReadLastStayAboveTheBoundary)
{
    struct Case {
        std::vector<ANNOTATION_TYPE> types;
        int boundary;
    };
    // Tools count as tools only in an unbroken run at the top of the form. Shape, pen, ruler,
    // protractor ends in two tools, so the boundary is 2. In ruler, shape the shape on top breaks
    // the run, the ruler counts as ordinary and the boundary is again 2.
    const Case cases[] = {
        {{ANNOTATION_SHAPE, ANNOTATION_PEN, ANNOTATION_RULER, ANNOTATION_PROTRACTOR}, 2},
        {{ANNOTATION_RULER, ANNOTATION_COMPASS}, 0},
        {{ANNOTATION_RULER, ANNOTATION_SHAPE}, 2},
        {{}, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a page of its own, so that no object or boundary is left over from the
        // case before.
        CNotePageModel fresh(&document, L"page1.svg", L"Page");
        boost::shared_ptr<CTemplateInfo> form = Form();
        for (ANNOTATION_TYPE type : c.types)
            Add(form, type);
        EXPECT_EQ(fresh.ReadPageFromTemplateInfo(form), S_OK);
        CComPtr<CPageObject> probe = MakeObject(ANNOTATION_SHAPE);
        const ANNOTATION_ID id = fresh.AddToMasterList(probe.p, true);
        EXPECT_EQ(fresh.AddToForeground(id, CNotePageModel::kAtToolBoundary), S_OK);
        EXPECT_EQ(fresh.GetForegroundAnnotationIndex(id), c.boundary) << c.types.size() << " objects";
    }
}

TEST_F(PageFormTest, ATitleBlockPanelMakesACoverPageTitledUntitledWhenItsQuizHasNoName)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    Add(form, ANNOTATION_SHAPE);
    CPanelObject* panel = Keep(new CPanelObject());
    // The type is matched without regard to case: capitals here and small letters in the next test
    // both make a cover page.
    panel->type = L"VOTETITLEBLOCK";
    // This state is what sets m_bHasResults; the next test leaves it out and expects false.
    panel->state = L"Results";
    form->m_Annotations.Add(static_cast<IAnnotation4Base*>(panel));

    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);

    const CTallixPageAttr* attributes = page.GetTallixPageAttr();
    EXPECT_EQ(attributes->m_nKind, CTallixPageAttr::QuizCoverPage);
    EXPECT_TRUE(attributes->m_bHasResults);
    ASSERT_NE(attributes->m_pTitlePage, nullptr);
    EXPECT_EQ(attributes->m_pTitlePage->m_nHead, 1);
    // The expected text comes from the resource manager, so the test holds whatever language is
    // loaded.
    EXPECT_EQ(page.GetCoverPageTitle(),
              CResourceManagerFactory::GetResourceManager()->GetTranslatedString("Untitled", nullptr));
    EXPECT_FALSE(page.GetCoverPageTitle().IsEmpty());
    // The panel does not count for the ordinary stack.
    EXPECT_EQ(Boundary(), 1);
}

TEST_F(PageFormTest, ANamedQuizGivesItsNameAsTheTitle)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    CPanelObject* panel = Keep(new CPanelObject());
    panel->type = L"votetitleblock";
    panel->variables[L"QuizName"] = L"Fractions";
    form->m_Annotations.Add(static_cast<IAnnotation4Base*>(panel));
    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);
    EXPECT_EQ(page.GetCoverPageTitle(), CAtlString(L"Fractions"));
    EXPECT_FALSE(page.GetTallixPageAttr()->m_bHasResults);
}

TEST_F(PageFormTest, APageTheResponseGraphNamesATitlePageTakesTheListedPagesTitle)
{
    // The cover page as the lesson holds it, behind a plain page: listed
    // under its GUID, and in the assessment map as the program fills it,
    // page GUID to assessment GUID.
    boost::shared_ptr<CNotePageModel> plain(new CNotePageModel(&document, L"page2.svg", L"Plain"));
    boost::shared_ptr<CNotePageModel> listed(new CNotePageModel(&document, L"page4.svg", L"Cover"));
    EXPECT_TRUE(listed->setNewPageGuid(L"page.cover"));
    listed->GetTallixPageAttr()->m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
    listed->GetTallixPageAttr()->m_pTitlePage->m_strTitle = L"Quiz title";
    document.pageModels->pages[L"page2.svg"] = plain;
    document.pageModels->pages[L"page4.svg"] = listed;
    // The plain page comes first, so the search has to go past a page that does not match before
    // it finds the cover by GUID.
    document.pageModels->order = {L"page2.svg", L"page4.svg"};
    document.updateMapAssessmentId(Tallix::StringBuffer(CAtlString(L"page.cover")),
                                   Tallix::StringBuffer(CAtlString(L"assessment.quiz")));
    document.rdf->titlePages.insert(L"page.cover");

    // The form holds just a text and no title block. The cover kind can come only from the GUID
    // listed in titlePages, and the title from the listed page with the same GUID.
    boost::shared_ptr<CTemplateInfo> form = Form();
    form->m_strPageGuid = L"page.cover";
    Add(form, ANNOTATION_TEXT);
    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);

    EXPECT_EQ(page.GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuizCoverPage);
    EXPECT_EQ(page.GetCoverPageTitle(), CAtlString(L"Quiz title"));
}

TEST_F(PageFormTest, QuestionTextsMakeAQuestionPageAndChoicesGetFreshResponseIds)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    Add(form, ANNOTATION_QUESTION);
    CChoiceObject* first = Keep(new CChoiceObject(ANNOTATION_MULTIPLECHOICE));
    CChoiceObject* second = Keep(new CChoiceObject(ANNOTATION_QUESTIONCHOICE));
    form->m_Annotations.Add(static_cast<IAnnotation4Base*>(first));
    form->m_Annotations.Add(static_cast<IAnnotation4Base*>(second));

    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);

    EXPECT_EQ(page.GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuestionPage);
    // The count is asserted first because operator[] on a map would quietly add an empty entry for
    // a missing id.
    ASSERT_EQ(first->strings.count(PageObjects::PROPID_RESPONSEID), 1u);
    ASSERT_EQ(second->strings.count(PageObjects::PROPID_RESPONSEID), 1u);
    EXPECT_FALSE(first->strings[PageObjects::PROPID_RESPONSEID].IsEmpty());
    // Two choices on one page must not share a response id, or their answers could not be told
    // apart.
    EXPECT_NE(first->strings[PageObjects::PROPID_RESPONSEID], second->strings[PageObjects::PROPID_RESPONSEID]);
}

class QuestionCompletionTest : public PageFormTest
{
protected:
    void SetUp() override
    {
        // The page makes missing answer boxes itself through the factory, so both kinds have to be
        // registered before a form is read. The box starts 200 wide at the origin, which the
        // expected positions build on.
        for (ANNOTATION_TYPE type : {ANNOTATION_SHORTANSWER_NUMERIC, ANNOTATION_SHORTANSWER})
            CAnnotationFactory::RegisterKind(type, [type](ITempFileManager*) -> IAnnotation4Base* {
                return new CPageObject(type, RectF(0, 0, 200, 20));
            });
    }
    void TearDown() override
    {
        // The factory is reached through static calls, so a kind left registered would still be
        // there for tests that run later.
        CAnnotationFactory::UnregisterKind(ANNOTATION_SHORTANSWER_NUMERIC);
        CAnnotationFactory::UnregisterKind(ANNOTATION_SHORTANSWER);
    }

    boost::shared_ptr<CTemplateInfo> QuestionForm(const char* format)
    {
        boost::shared_ptr<CTemplateInfo> form = Form();
        // The question reaches from y 60 to y 160; a box made for it is placed from that lower
        // edge.
        CQuestionObject* question = Keep(new CQuestionObject(format, RectF(40, 60, 500, 100)));
        form->m_Annotations.Add(static_cast<IAnnotation4Base*>(question));
        return form;
    }
};

TEST_F(QuestionCompletionTest, ANumericQuestionWithoutAnswerBoxGetsOneBelowTheQuestion)
{
    EXPECT_EQ(page.ReadPageFromTemplateInfo(QuestionForm("numeric")), S_OK);
    // Asserted, because the next lines reach for the object at index 1. The new box stands above
    // the question in the stack.
    ASSERT_EQ(TypesInStack(), (std::vector<ANNOTATION_TYPE>{ANNOTATION_QUESTION, ANNOTATION_SHORTANSWER_NUMERIC}));
    RectF box;
    page.GetForegroundAnnotationByIndex(1)->get_RawPosition(&box);
    EXPECT_FLOAT_EQ(box.X, 30);
    // The question ends at 160 and the box starts 37 below it, at 197. From left edge 30 to right
    // edge 200 the box is 170 wide.
    EXPECT_FLOAT_EQ(box.Y, 160 + 37);
    EXPECT_FLOAT_EQ(box.Height, 37);
    EXPECT_FLOAT_EQ(box.X + box.Width, 200);
    // The box must be registered like any object that was read; -1 is the id of an object without
    // a place in the master list.
    EXPECT_NE(IdOf(page.GetForegroundAnnotationByIndex(1)), -1);
}

// In a right-to-left interface the new box stands at the right, as the
// question's other parts do.
TEST_F(QuestionCompletionTest, ARightToLeftInterfaceGetsTheBoxAlignedRight)
{
    struct RightToLeft : CGenericGUILang {
        bool IsUIRightToLeft() const override { return true; }
    } rightToLeft;
    IGUILang* saved = CBasicLayoutManager::m_pGUILang;
    // The layout manager holds a plain pointer to this local object. It has to be put back before
    // the function ends, and before the ASSERT below, which may leave early.
    CBasicLayoutManager::m_pGUILang = &rightToLeft;
    EXPECT_EQ(page.ReadPageFromTemplateInfo(QuestionForm("numeric")), S_OK);
    CBasicLayoutManager::m_pGUILang = saved;
    ASSERT_EQ(page.GetForegroundAnnotationCount(), 2u);
    RectF box;
    page.GetForegroundAnnotationByIndex(1)->get_RawPosition(&box);
    // The width is the same 170 as in the left-to-right case; with the right edge at 770 the box
    // starts at 600.
    EXPECT_FLOAT_EQ(box.X + box.Width, 770);
    EXPECT_FLOAT_EQ(box.Width, 170);
}

TEST_F(QuestionCompletionTest, OnlyMissingBoxesOfAnsweredFormatsAreMade)
{
    struct Case {
        const char* format;
        ANNOTATION_TYPE present;
        size_t count;
    };
    // The count includes the question itself, so 2 means one answer box. A short answer with a
    // numeric box present gives 3, because a box of the other kind does not serve the format. A
    // choice question gets no box.
    const Case cases[] = {
        {"short-answer", ANNOTATION_NONE, 2},
        {"fractional", ANNOTATION_NONE, 2},
        {"numeric", ANNOTATION_SHORTANSWER_NUMERIC, 2},
        {"short-answer", ANNOTATION_SHORTANSWER, 2},
        {"short-answer", ANNOTATION_SHORTANSWER_NUMERIC, 3},
        {"choice", ANNOTATION_NONE, 1},
    };
    for (const Case& c : cases) {
        CNotePageModel fresh(&document, L"page2.svg", L"Question");
        boost::shared_ptr<CTemplateInfo> form = QuestionForm(c.format);
        if (c.present != ANNOTATION_NONE)
            Add(form, c.present);
        EXPECT_EQ(fresh.ReadPageFromTemplateInfo(form), S_OK);
        EXPECT_EQ(fresh.GetForegroundAnnotationCount(), c.count) << c.format;
    }
}

TEST_F(PageFormTest, ThreeDModelsAreKeptTogetherAtThePlaceOfTheFirst)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    Add(form, ANNOTATION_SHAPE);
    Add(form, ANNOTATION_3D);
    Add(form, ANNOTATION_TEXT);
    Add(form, ANNOTATION_PEN);
    Add(form, ANNOTATION_3D);
    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);
    // The second model moves from index 4 to 2, right behind the first. The other objects keep
    // their order among themselves.
    EXPECT_EQ(TypesInStack(), (std::vector<ANNOTATION_TYPE>{ANNOTATION_SHAPE, ANNOTATION_3D, ANNOTATION_3D,
                                                            ANNOTATION_TEXT, ANNOTATION_PEN}));
}

TEST_F(PageFormTest, ConnectorsWithAMissingEndLeaveTheStackButStayRegistered)
{
    boost::shared_ptr<CTemplateInfo> form = Form();
    CPageObject* start = Add(form, ANNOTATION_SHAPE);
    CPageObject* end = Add(form, ANNOTATION_SHAPE);
    CConnector* joined = Keep(new CConnector(GuidOf(start), GuidOf(end)));
    CConnector* broken = Keep(new CConnector(GuidOf(start), L"missing"));
    CConnector* alsoBroken = Keep(new CConnector(L"", GuidOf(end)));
    // The broken connectors come first, so the walk has to carry on after taking entries out, or
    // the joined one at the end would not be reached.
    for (CConnector* connector : {broken, alsoBroken, joined})
        form->m_Annotations.Add(static_cast<IAnnotation4Base*>(connector));

    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);

    // Two shapes and the joined connector remain. An empty GUID counts as a missing end just as an
    // unknown one does.
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 3u);
    EXPECT_TRUE(page.IsInForegroundList(IdOf(joined)));
    EXPECT_FALSE(page.IsInForegroundList(IdOf(broken)));
    EXPECT_FALSE(page.IsInForegroundList(IdOf(alsoBroken)));
    // Leaving the stack does not end the registration: the object can still be found by its id.
    EXPECT_EQ(page.FindInMasterList(IdOf(broken)), static_cast<IAnnotation4Base*>(broken));
    EXPECT_EQ(joined->enables, 1);
}

TEST_F(PageFormTest, ABrokenConnectorListedTwiceEndsTheRelinkingWalk)
{
    // Read twice, the connector's own id names only its second entry, so
    // its first entry can never leave the stack.
    boost::shared_ptr<CTemplateInfo> form = Form();
    CConnector* broken = Keep(new CConnector(L"gone", L"also gone"));
    form->m_Annotations.Add(static_cast<IAnnotation4Base*>(broken));
    form->m_Annotations.Add(static_cast<IAnnotation4Base*>(broken));
    Add(form, ANNOTATION_SHAPE);

    EXPECT_EQ(page.ReadPageFromTemplateInfo(form), S_OK);
    // What remains is the connector's first entry and the shape.
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 2u);
    // The question is asked with the connector's own id, which names the entry that was taken out.
    // The answer is therefore false although the object still stands in the stack under its other
    // id.
    EXPECT_FALSE(page.IsInForegroundList(IdOf(broken)));
}

TEST_F(PageFormTest, AFilledFormCarriesThePageAndItsObjectsInStackingOrder)
{
    EXPECT_TRUE(page.SetPageName(L"Renamed"));
    EXPECT_TRUE(page.SetPageScript(L"script"));
    EXPECT_TRUE(page.SetScreenCurtain(CRect(0, 0, 800, 300), 1));
    EXPECT_TRUE(page.SetAsMixedRealityHotSpot());
    CComPtr<CPageObject> a = MakeObject(ANNOTATION_SHAPE);
    CComPtr<CPageObject> b = MakeObject(ANNOTATION_PEN);
    EXPECT_EQ(page.AddToForeground(page.AddToMasterList(a.p, true), kTop), S_OK);
    // The pen is added last but at the bottom, so the form must list it first. This tells stacking
    // order from the order of adding.
    EXPECT_EQ(page.AddToForeground(page.AddToMasterList(b.p, true), CNotePageModel::kAtBottom), S_OK);

    boost::shared_ptr<CTemplateInfo> form;
    EXPECT_EQ(page.GetTemplateInfoFromPage(&form), S_OK);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->m_strTitle, CAtlString(L"Renamed"));
    EXPECT_EQ(form->m_strPageScript, CAtlString(L"script"));
    EXPECT_EQ(form->m_nShadeType, 1u);
    EXPECT_EQ(form->m_nPageHeight, 600);
    EXPECT_EQ(form->m_strPageGuid, page.getPageGuid());
    ASSERT_NE(form->m_pMixedRealityHotspots, nullptr);
    // The form gets a hotspot list of its own, just as a page does when it reads one.
    EXPECT_NE(form->m_pMixedRealityHotspots, page.GetMixedRealityHotspots());
    ASSERT_EQ(form->m_Annotations.GetCount(), 2u);
    // The annotations themselves are not copied: the form refers to the very objects on the page,
    // so changing one through the form changes the page.
    EXPECT_EQ(form->m_Annotations[0], static_cast<IAnnotation4Base*>(b.p));
    EXPECT_EQ(form->m_Annotations[1], static_cast<IAnnotation4Base*>(a.p));
}

TEST_F(PageFormTest, TheFormsReadingAndWritingErrorsReachTheCallerAndLeaveThePage)
{
    CComPtr<CPageObject> a = MakeObject(ANNOTATION_SHAPE);
    EXPECT_EQ(page.AddToForeground(page.AddToMasterList(a.p, true), kTop), S_OK);
    // The page holds an object before the failing calls, and the count at the end shows that none
    // of them emptied it.
    EXPECT_EQ(page.ReadPageFromXML(nullptr), E_INVALIDARG);
    EXPECT_EQ(page.ReadPageFrom_QVK_or_FSK_File(nullptr), E_INVALIDARG);
    EXPECT_EQ(page.WritePageToXML(nullptr, XSAVE_LEGACY_9, 1), E_INVALIDARG);
    // An object that is not locked in place stays on the page.
    EXPECT_EQ(page.MoveAnnotationsToProtectedLayer(), S_OK);
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 1u);
}

class PageBackupTest : public PageFormTest
{
protected:
    // An object has to be in the master list before it can be stacked, since the stack takes ids.
    // The default index puts it on top, above the tool boundary; ordinary objects that should
    // count below it are placed at kAtToolBoundary.
    ANNOTATION_ID Place(CPageObject* object, unsigned index = kTop)
    {
        const ANNOTATION_ID id = page.AddToMasterList(static_cast<IAnnotation4Base*>(object), true);
        EXPECT_EQ(page.AddToForeground(id, index), S_OK);
        return id;
    }

    // Call it at most once in a test: the handler writes through a plain pointer to the vector
    // that events owns, and a second call would free the vector the first handler still uses.
    std::vector<ANNOTATION_ID> AddedEvents()
    {
        std::vector<ANNOTATION_ID>* seen = new std::vector<ANNOTATION_ID>();
        events.reset(seen);
        document.GetNotifier()->AnnotationAdded += [seen](PAGE_ID, ANNOTATION_ID id, ULONG at, bool undoable,
                                                          const POINTER_ID& pointer, bool last) {
            // A restored object is announced at position 0 wherever it really stands, so a
            // listener has to ask the page for its place.
            EXPECT_EQ(at, 0u);
            EXPECT_FALSE(undoable);
            EXPECT_EQ(pointer, -1);
            EXPECT_TRUE(last);
            seen->push_back(id);
        };
        return *seen;
    }

    std::unique_ptr<std::vector<ANNOTATION_ID>> events;
};

TEST_F(PageBackupTest, RestoreModelBringsBackTheBackedUpIdsOrderAndBoundary)
{
    CPageObject* a = Keep(new CPageObject(ANNOTATION_SHAPE));
    CPageObject* ruler = Keep(new CPageObject(ANNOTATION_RULER));
    // The shape goes in at the boundary and raises it to 1, and the ruler goes on top. The backup
    // must bring back this boundary along with the order.
    const ANNOTATION_ID idA = Place(a, CNotePageModel::kAtToolBoundary);
    const ANNOTATION_ID idRuler = Place(ruler);
    page.BackupModel();

    // Both changes come after the backup: the restore has to put the shape back and drop the pen.
    page.RemoveFromForeground(idA);
    Place(Keep(new CPageObject(ANNOTATION_PEN)), CNotePageModel::kAtBottom);

    EXPECT_EQ(page.RestoreModel(), S_OK);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{idA, idRuler}));
    EXPECT_EQ(Boundary(), 1);
    EXPECT_EQ(page.AnnotationForGUID(GuidOf(a)), static_cast<IAnnotation4Base*>(a));
    // A second restore gives the same stack, so restoring does not use up the backup.
    EXPECT_EQ(page.RestoreModel(), S_OK);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{idA, idRuler}));
}

TEST_F(PageBackupTest, ADeltaAfterEmptyingPutsEveryObjectBackAndAnnouncesEach)
{
    const ANNOTATION_ID a = Place(Keep(new CPageObject(ANNOTATION_SHAPE)), CNotePageModel::kAtToolBoundary);
    const ANNOTATION_ID b = Place(Keep(new CPageObject(ANNOTATION_PEN)), CNotePageModel::kAtToolBoundary);
    page.BackupModel();
    page.EmptyModel();
    // Listening starts after the page has been emptied, so the log holds just what the delta
    // announces.
    AddedEvents();

    EXPECT_EQ(page.RestoreDelta(), S_OK);

    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{a, b}));
    // The objects are announced from the bottom of the stack to the top.
    EXPECT_EQ(*events, (std::vector<ANNOTATION_ID>{a, b}));
    EXPECT_NE(page.FindInMasterList(a), nullptr);
}

TEST_F(PageBackupTest, ADeltaOnAnUnchangedPageAnnouncesOnlyObjectsThatKeepTheirInstance)
{
    CPageObject* shape = Keep(new CPageObject(ANNOTATION_SHAPE, RectF(5, 5, 10, 10)));
    CPageObject* movie = Keep(new CPageObject(ANNOTATION_FLASH));
    CPageObject* panel = Keep(new CPageObject(ANNOTATION_FLASHPANEL));
    CPageObject* question = Keep(new CPageObject(ANNOTATION_QUESTION));
    CPageObject* pen = Keep(new CPageObject(ANNOTATION_PEN));
    const ANNOTATION_ID idShape = Place(shape);
    const ANNOTATION_ID idMovie = Place(movie);
    const ANNOTATION_ID idPanel = Place(panel);
    const ANNOTATION_ID idQuestion = Place(question);
    const ANNOTATION_ID idPen = Place(pen);
    page.BackupModel();
    const std::vector<ANNOTATION_ID> before = StackOf(page);
    AddedEvents();

    EXPECT_EQ(page.RestoreDelta(), S_OK);

    // The movie, the panel and the question are announced although nothing changed; shape and pen
    // are not. All five keep their places, and the objects checked below keep their ids.
    EXPECT_EQ(*events, (std::vector<ANNOTATION_ID>{idMovie, idPanel, idQuestion}));
    EXPECT_EQ(StackOf(page), before);
    EXPECT_EQ(IdOf(shape), idShape);
    EXPECT_EQ(IdOf(pen), idPen);
    EXPECT_FLOAT_EQ(shape->Bounds().X, 5);
}

TEST_F(PageBackupTest, BackupStackingRefusesTheEmptyIdUnknownIdsAndDuplicates)
{
    const ANNOTATION_ID a = Place(Keep(new CPageObject(ANNOTATION_SHAPE)), CNotePageModel::kAtToolBoundary);
    page.BackupModel();
    // The empty id is an invalid argument, while an id already stacked in the backup and one its
    // master list does not know both give E_FAIL.
    EXPECT_EQ(page.AddToBackupForeground(-1), E_INVALIDARG);
    EXPECT_EQ(page.AddToBackupForeground(a), E_FAIL);
    EXPECT_EQ(page.AddToBackupForeground(404), E_FAIL);

    // The backup boundary is unchanged: a new backed-up object goes in at 1.
    CPageObject* later = Keep(new CPageObject(ANNOTATION_SHAPE));
    const ANNOTATION_ID id = Place(later, kTop);
    // The object joins the backup's master list first, which gives the id for stacking; without
    // that step the call would fail as for 404 above.
    EXPECT_EQ(page.AddToBackupForeground(page.AddToBackupMasterList(static_cast<IAnnotation4Base*>(later))), S_OK);
    EXPECT_EQ(page.RestoreModel(), S_OK);
    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{a, id}));
}

TEST_F(PageBackupTest, ObjectsAddedBeforeARewindJoinTheBackupWithTheirGroupMembers)
{
    page.BackupModel();
    CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
    CPageObject* member = Keep(new CPageObject(ANNOTATION_PEN));
    list->InsertAnnotation2(static_cast<IAnnotation4Base*>(member), -1);
    CComPtr<IAnnotation4Base> group = PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
    const ANNOTATION_ID groupId = page.AddToMasterList(group, true);
    EXPECT_EQ(page.AddToForeground(groupId, kTop), S_OK);
    // The member was not registered by the test; it got its id when the group that holds it was
    // added to the master list.
    const ANNOTATION_ID memberId = IdOf(member);
    ASSERT_NE(memberId, -1);

    page.AddAnnotationsToBackupList();
    // The second call must add nothing: the restored stack holds the group once.
    page.AddAnnotationsToBackupList();
    page.EmptyModel();
    EXPECT_EQ(page.RestoreModel(), S_OK);

    EXPECT_EQ(StackOf(page), (std::vector<ANNOTATION_ID>{groupId}));
    // The member comes back in the master list but not in the stack, where its group stands for
    // it.
    EXPECT_EQ(page.FindInMasterList(memberId), static_cast<IAnnotation4Base*>(member));
    EXPECT_EQ(page.FindInMasterList(-1), nullptr);
}

TEST_F(PageBackupTest, AnotherBackupKeepsThePreviousInstanceOfAMovieAndMovesTheSelectionToIt)
{
    CPageObject* first = Keep(new CPageObject(ANNOTATION_FLASH, RectF(0, 0, 10, 10)));
    first->offersMovie = true;
    const ANNOTATION_ID id = Place(first);
    page.BackupModel();

    CPageObject* second = Keep(new CPageObject(ANNOTATION_FLASH, RectF(40, 50, 10, 10)));
    second->offersMovie = true;
    // The same GUID marks the second object as another instance of the same movie.
    second->PutProperty(CStringProp(PROPID_GUID, GuidOf(first)));
    // The second instance takes over the id on the live page, while the backup made before still
    // holds the first.
    EXPECT_EQ(page.Substitute(id, static_cast<IAnnotation4Base*>(second)), S_OK);
    // The id has to be selected before the next backup, because that is when the selection is
    // passed on to the kept instance.
    document.Selection().selected.insert(id);

    page.BackupModel();

    EXPECT_EQ(second->unhooks, 1);
    // The first instance returns under its old id and takes over the bounds of the second, so its
    // X goes from 0 to 40. The second is unhooked once.
    EXPECT_FLOAT_EQ(first->Bounds().X, 40);
    EXPECT_EQ(IdOf(first), id);
    EXPECT_EQ(page.FindInMasterList(id), static_cast<IAnnotation4Base*>(first));
    ASSERT_EQ(document.Selection().added.size(), 1u);
    EXPECT_EQ(document.Selection().added[0], static_cast<IAnnotation4Base*>(first));
    // Emptying and restoring shows that the new backup holds the first instance too, not just the
    // live page.
    page.EmptyModel();
    EXPECT_EQ(page.RestoreModel(), S_OK);
    EXPECT_EQ(page.FindInMasterList(id), static_cast<IAnnotation4Base*>(first));
}

}  // namespace
