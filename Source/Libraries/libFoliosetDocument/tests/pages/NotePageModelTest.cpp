/*
 * Checks the page model on a fresh page: its defaults, height rules, screen curtain, background,
 * names and ids, hotspot list and clean-up, then two free helpers. Each fixture test gets its own
 * document and a 600-high page bound to it, so no page state passes between those tests. Results
 * are read back through the page's getters, or from what the document's theme recorder and
 * notifier received. The question strings are the exception: they outlive a test, so the test that
 * changes them has to put them back.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "SDBitmap.h"

namespace {

class NotePageModelTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so document and page already exist when the
    // environment is set up.
    NotePageModelTest() { EnsureDocumentTestEnvironment(); }

    // Puts an object on the page whose bottom edge is at the given height.
    void PlaceObjectEndingAt(float bottom)
    {
        // RectF takes a top and a height, so the top is bottom minus the height of 50. For 3.3e27
        // the subtraction is lost in float precision and the bottom is still 3.3e27.
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_SHAPE, RectF(10, bottom - 50, 100, 50));
        // The object goes into the master list first; what that call returns is what the
        // foreground takes.
        EXPECT_EQ(page.AddToForeground(page.AddToMasterList(object.p, true), CNotePageModel::kOnTop), S_OK);
    }

    CTestDocument document;
    // Declared after document because it takes its address: it is built later and destroyed
    // earlier, so the pointer stays valid for the page's whole life.
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
};

TEST_F(NotePageModelTest, ANewPageStartsEmptyWhiteAndUnshaded)
{
    EXPECT_EQ(page.GetPageHeight(), 600);
    EXPECT_EQ(page.GetPageName(), CAtlString(L"Page 1"));
    EXPECT_FALSE(page.IsPageRenamed());
    EXPECT_EQ(page.GetBackgroundBrush().m_eBrushType, SDBrushTypeSolidColor);
    EXPECT_EQ(page.GetBackgroundBrush().m_SolidBrush.m_Color.GetValue(), 0xFFFFFFFFu);
    CRect shade(1, 1, 1, 1);
    EXPECT_EQ(page.GetScreenCurtain(shade), 0u);
    EXPECT_TRUE(shade.IsRectEmpty());
    EXPECT_FALSE(page.IsThemeAppliedOnAPage());
    EXPECT_TRUE(page.GetThemeID().IsEmpty());
    EXPECT_TRUE(page.GetPageScript().IsEmpty());
    ASSERT_NE(page.GetThumbnail(), nullptr);
    // One tenth of the 800 by 600 page.
    EXPECT_EQ(page.GetThumbnail()->GetWidth(), 80u);
    EXPECT_EQ(page.GetThumbnail()->GetHeight(), 60u);
    // Drawn when first asked for: the white page.
    Color pixel;
    ASSERT_EQ(page.GetThumbnail()->GetPixel(40, 30, &pixel), S_OK);
    EXPECT_EQ(pixel.GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(page.GetThumbnailWidth(), 80);
    EXPECT_EQ(page.getPageGuid().Left(5), CAtlString(L"page."));
    EXPECT_EQ(page.GetUniquePageID(), CAtlString(L"page0.svg"));
    EXPECT_EQ(page.GetTallixPageAttr()->m_nKind, CTallixPageAttr::OrdinaryPage);
    EXPECT_FALSE(page.GetMixedRealityMode());
    EXPECT_EQ(page.GetMixedRealityHotspots(), nullptr);
    EXPECT_FALSE(page.IsMixedRealityHotSpot());
}

TEST_F(NotePageModelTest, SetPageHeightKeepsRoomForTheObjectsAndIgnoresHeightsAbove6000)
{
    EXPECT_TRUE(page.SetPageHeight(2000));
    EXPECT_EQ(page.GetPageHeight(), 2000);
    // A height above 6000 still returns true, so the return value does not tell whether the height
    // was taken.
    EXPECT_TRUE(page.SetPageHeight(6001));
    EXPECT_EQ(page.GetPageHeight(), 2000);

    PlaceObjectEndingAt(700);
    EXPECT_TRUE(page.SetPageHeight(100));
    // The lowest object wins over the requested 100: 700 plus a margin of 30 gives 730.
    EXPECT_EQ(page.GetPageHeight(), 730);
}

TEST_F(NotePageModelTest, RecalculatePageHeightAddsAMarginCappedAt6000AndNeverShrinks)
{
    PlaceObjectEndingAt(5990);
    EXPECT_TRUE(page.RecalculatePageHeight());
    // 5990 + 30 would be 6020, which the cap brings down to 6000.
    EXPECT_EQ(page.GetPageHeight(), 6000);
    // The result reports a change of height. Nothing has moved since the last call, hence false.
    EXPECT_FALSE(page.RecalculatePageHeight());
}

TEST_F(NotePageModelTest, AnObjectEndingBeyondTheIntRangeGivesTheHighestPage)
{
    // A damaged file's object: its bottom is no int.
    PlaceObjectEndingAt(3.3e27f);
    // Converting a float beyond the int range to int is undefined in C++, so the height must be
    // capped before the conversion, not after it.
    EXPECT_EQ(page.GetUsedPageHeight(), 6000);
    EXPECT_TRUE(page.RecalculatePageHeight());
    EXPECT_EQ(page.GetPageHeight(), 6000);
}

TEST_F(NotePageModelTest, TheNonRepeatingPatternCountsForTheHeightButTheRepeatingOneDoesNot)
{
    CComPtr<CPageObject> tiled = MakeObject(ANNOTATION_RASTERIMAGE, RectF(0, 0, 800, 900));
    EXPECT_EQ(page.SetProtectedRepeatingPattern(tiled.p), S_OK);
    // Counted, the 900-high tile would have given 930.
    EXPECT_EQ(page.GetPageHeight(), 600);

    CComPtr<CPageObject> single = MakeObject(ANNOTATION_RASTERIMAGE, RectF(0, 0, 800, 800));
    EXPECT_EQ(page.SetProtectedNonRepeatingPattern(single.p), S_OK);
    // The single image is counted like an object: 800 + 30.
    EXPECT_EQ(page.GetPageHeight(), 830);
}

TEST_F(NotePageModelTest, UsedPageHeightReportsWithoutChangingTheHeight)
{
    PlaceObjectEndingAt(500);
    // 500 + 30 is only 530, so the present height of 600 is reported instead.
    EXPECT_EQ(page.GetUsedPageHeight(), 600);
    PlaceObjectEndingAt(650);
    EXPECT_EQ(page.GetUsedPageHeight(), 680);
    EXPECT_EQ(page.GetPageHeight(), 600);
}

// An edge up to 14 units from the border snaps to it, one 15 away stays: a right edge of 786
// becomes 800, 785 is kept. In these cases type 1 goes with the bottom edge, 2 with the top, 4
// with the right and 8 with the left. A snapped shade covers the page and is stored as 15, the sum
// of the four. Type 0 snaps nothing, even with the top only 3 away.
TEST_F(NotePageModelTest, AShadeEdgeNearTheBorderSnapsToItAndCoversThePage)
{
    struct Case {
        CRect rect;
        ULONG type;
        CRect stored;
        ULONG storedType;
    };
    const Case cases[] = {
        {CRect(0, 0, 786, 600), 4, CRect(0, 0, 800, 600), 15},
        {CRect(0, 0, 785, 600), 4, CRect(0, 0, 785, 600), 4},
        {CRect(0, 0, 800, 586), 1, CRect(0, 0, 800, 600), 15},
        {CRect(0, 0, 800, 585), 1, CRect(0, 0, 800, 585), 1},
        {CRect(0, 14, 800, 600), 2, CRect(0, 0, 800, 600), 15},
        {CRect(0, 15, 800, 600), 2, CRect(0, 15, 800, 600), 2},
        {CRect(14, 0, 800, 600), 8, CRect(0, 0, 800, 600), 15},
        {CRect(15, 0, 800, 600), 8, CRect(15, 0, 800, 600), 8},
        {CRect(0, 3, 800, 600), 0, CRect(0, 3, 800, 600), 0},
    };
    for (const Case& c : cases) {
        // The same page serves all cases, so each call must fully replace the shade left by the
        // one before.
        EXPECT_TRUE(page.SetScreenCurtain(c.rect, c.type));
        CRect stored;
        EXPECT_EQ(page.GetScreenCurtain(stored), c.storedType) << "type " << c.type;
        EXPECT_TRUE(stored == c.stored) << "type " << c.type << " right " << stored.right;
    }
}

TEST_F(NotePageModelTest, ShadeMouseUpsKeepThePreviousRectangleAsTheOldOne)
{
    page.ShadeLayerMouseUp(CRect(0, 0, 100, 100));
    page.ShadeLayerMouseUp(CRect(0, 0, 200, 200));
    EXPECT_TRUE(page.SetScreenCurtain(CRect(0, 0, 200, 200), 1));
    CRect old;
    // The old rectangle is the one from the first mouse up, although SetScreenCurtain was called
    // since; the 1 matches the type given to that call.
    EXPECT_EQ(page.GetOldShade(old), 1u);
    EXPECT_TRUE(old == CRect(0, 0, 100, 100));
}

TEST_F(NotePageModelTest, BackgroundColoursAreStoredOpaqueAndReadBackAsWindowsColours)
{
    EXPECT_TRUE(page.SetBackgroundColor(0x0000FF));
    EXPECT_EQ(page.GetBackgroundBrush().m_eBrushType, SDBrushTypeSolidColor);
    // A Windows colour keeps red in the lowest byte, an ARGB value has it third from the bottom:
    // 0x0000FF turns into 0xFFFF0000, with alpha set to opaque.
    EXPECT_EQ(page.GetBackgroundBrush().m_SolidBrush.m_Color.GetValue(), 0xFFFF0000u);
    EXPECT_EQ(page.GetBackgroundColor(), 0x0000FFu);
    // This page has no theme, so nobody is told.
    EXPECT_TRUE(document.themes->updated.empty());
}

TEST_F(NotePageModelTest, BackgroundAndPatternChangesOfAThemedPageTellTheThemeController)
{
    EXPECT_TRUE(page.SetPageTheme(boost::shared_ptr<CFoliosetTheme>(new CFoliosetTheme(L"theme.1", &document))));
    EXPECT_TRUE(page.IsThemeAppliedOnAPage());
    EXPECT_EQ(page.GetThemeID(), CAtlString(L"theme.1"));

    EXPECT_TRUE(page.SetBackgroundColor(0x00FF00));
    EXPECT_TRUE(page.SetBackgroundBrush(SDBrushConfigure()));
    EXPECT_EQ(page.SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base>()), S_OK);
    EXPECT_EQ(page.SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base>()), S_OK);
    // One entry per change, even where an empty pattern is set; applying the theme adds none.
    ASSERT_EQ(document.themes->updated.size(), 4u);
    EXPECT_EQ(document.themes->updated[0], CAtlString(L"page0.svg"));
}

TEST_F(NotePageModelTest, RenamingBackToTheInitialNameIsNoRename)
{
    EXPECT_TRUE(page.SetPageName(L"Other"));
    EXPECT_TRUE(page.IsPageRenamed());
    EXPECT_TRUE(page.SetPageName(L"page 1"));
    // The comparison with the initial name is case-sensitive, so "page 1" still counts as a
    // rename.
    EXPECT_TRUE(page.IsPageRenamed());
    EXPECT_TRUE(page.SetPageName(L"Page 1"));
    EXPECT_FALSE(page.IsPageRenamed());
}

TEST_F(NotePageModelTest, MakingAHotspotPageTwiceKeepsTheSameList)
{
    EXPECT_TRUE(page.SetAsMixedRealityHotSpot());
    boost::shared_ptr<CMixedRealityHotspot> first = page.GetMixedRealityHotspots();
    EXPECT_TRUE(page.SetAsMixedRealityHotSpot());
    // The same pointer comes back: a second call must not swap in a new list and lose the hotspots
    // already held.
    EXPECT_EQ(page.GetMixedRealityHotspots(), first);
    EXPECT_TRUE(page.IsMixedRealityHotSpot());
}

TEST_F(NotePageModelTest, PageGuidsAreReplacedOrMadeAnew)
{
    const CAtlString first = page.getPageGuid();
    // Null asks for a freshly made guid; a given string is taken as it is.
    EXPECT_TRUE(page.setNewPageGuid(nullptr));
    EXPECT_NE(page.getPageGuid(), first);
    EXPECT_EQ(page.getPageGuid().Left(5), CAtlString(L"page."));
    EXPECT_EQ(page.GetXmlId(), page.getPageGuid());

    EXPECT_TRUE(page.setNewPageGuid(L"page.given"));
    EXPECT_EQ(page.getPageGuid(), CAtlString(L"page.given"));
    const CAtlString urn = page.GetPageUrn();
    EXPECT_EQ(urn.Right(10), CAtlString(L"page.given"));
    // "page.given" has 10 characters, so the 11th from the end is the separator before it.
    EXPECT_EQ(urn.Mid(urn.GetLength() - 11, 1), CAtlString(L":"));
}

TEST_F(NotePageModelTest, EmptyModelLetsMoviesGoAndTakesBackThumbnailSinks)
{
    CComPtr<CPageObject> movie = MakeObject(ANNOTATION_FLASH);
    movie->offersMovie = true;
    CComPtr<CPageObject> web = MakeObject(ANNOTATION_URL);
    web->offersThumbnailAdvisor = true;
    CComPtr<CPageObject> imageWithMovieInterface = MakeObject(ANNOTATION_RASTERIMAGE);
    // An image offering the movie interface shows that the annotation type, not the interface,
    // decides who is unhooked.
    imageWithMovieInterface->offersMovie = true;
    for (CPageObject* object : {movie.p, web.p, imageWithMovieInterface.p})
        EXPECT_EQ(page.AddToForeground(page.AddToMasterList(object, true), CNotePageModel::kOnTop), S_OK);
    EXPECT_EQ(web->thumbnailSink, static_cast<IThumbnailRedrawAdvise*>(&page));
    EXPECT_TRUE(page.SetPageName(L"Kept"));

    page.EmptyModel();

    EXPECT_EQ(movie->unhooks, 1);
    EXPECT_EQ(imageWithMovieInterface->unhooks, 0);
    // The test's own pointer keeps the object alive past EmptyModel. An object that outlives the
    // page's content must not keep a sink pointing at the page.
    EXPECT_EQ(web->thumbnailSink, nullptr);
    EXPECT_EQ(page.GetForegroundAnnotationCount(), 0u);
    EXPECT_EQ(page.FindInMasterList(IdOf(movie.p)), nullptr);
    EXPECT_EQ(page.GetPageName(), CAtlString(L"Kept"));
}

TEST_F(NotePageModelTest, AThumbnailRequestAnnouncesThePagesThumbnailOutOfDate)
{
    std::vector<CAtlString> pages;
    document.GetNotifier()->InvalidateThumbnail += [&](PAGE_ID id) { pages.push_back(id); };
    static_cast<IThumbnailRedrawAdvise&>(page).RequestThumbnailRedraw();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], CAtlString(L"page0.svg"));
}

TEST(QuestionMetadataStrings, StartInEnglishAndAreReplacedAsAGroup)
{
    // This has to be a copy: a reference would show the replaced strings and leave nothing to
    // restore.
    const CQuestionMetadataStrings before = QuestionMetadataStrings();
    EXPECT_EQ(before.correctAnswer, CAtlString(L"Correct answer: %s"));
    EXPECT_EQ(before.theStudentsAnswer, CAtlString(L"The student's answer:"));
    CNotePageModel__SetQuestionMetadataStrings(L"1", L"2", L"3", L"4", L"5", L"6");
    EXPECT_EQ(QuestionMetadataStrings().correctAnswer, CAtlString(L"1"));
    EXPECT_EQ(QuestionMetadataStrings().skipped, CAtlString(L"5"));
    EXPECT_EQ(QuestionMetadataStrings().theStudentsAnswer, CAtlString(L"6"));
    // The strings are shared by the whole process, so later tests would otherwise see the digits.
    CNotePageModel__SetQuestionMetadataStrings(before.correctAnswer, before.yourAnswer, before.correct,
                                               before.anonymousAnswers, before.skipped, before.theStudentsAnswer);
}

TEST(MakeRectF, TurnsCornersIntoOriginAndSize)
{
    // CRect holds right and bottom, RectF width and height: 40 - 10 = 30 and 100 - 20 = 80.
    RectF rect = MakeRectF(CRect(10, 20, 40, 100));
    EXPECT_FLOAT_EQ(rect.X, 10);
    EXPECT_FLOAT_EQ(rect.Y, 20);
    EXPECT_FLOAT_EQ(rect.Width, 30);
    EXPECT_FLOAT_EQ(rect.Height, 80);
}

}  // namespace
