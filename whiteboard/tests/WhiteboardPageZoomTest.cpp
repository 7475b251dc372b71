/*
 * Checks how a page derives its zoom, height and visible part from a zoom ratio and a window size.
 * Show stores the inputs in the model and the view state, then sends a resize; results are read
 * back from the page, the model, that same view state, the recording parent or RefreshScreen
 * listeners. The resize comes last because its recalculation both reads the stored visible part
 * and overwrites it. The expected numbers rest on a page 800 units wide and a 16-pixel vertical
 * bar: 1024 - 16 = 1008 pixels, so fitting the width gives 1008 / 800 = 1.26.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "NotePageSelection.h"
#include "WhiteboardPageTestSupport.h"

namespace {

class PageZoomTest : public ::testing::Test
{
protected:
    // The fixed bar width must be set before a window is measured, or the expected numbers would
    // depend on the desktop's style. QApplication takes ownership of the style object, so nothing
    // deletes it here.
    PageZoomTest()
    {
        QApplication::setStyle(new CSixteenPixelScrollBars());
        fixture.Initialize();
    }

    // Sets the view state, then resizes the window as the view does.
    void Show(int ratio, int pageHeight, CRect visible, int width = 1024, int height = 768)
    {
        EXPECT_TRUE(fixture.model->SetPageHeight(pageHeight));
        fixture.uiState->SetGlobalZoomRatio(ratio);
        // Tests may pass an empty rectangle such as (300, 500, 300, 500): it gives the position,
        // and the resize works out the extent from the window and the zoom.
        fixture.uiState->SetVisiblePartOfDocument(visible);
        fixture.page->OnViewWindowResize(width, height);
    }

    bool HorizontalBarShown()
    {
        // A resize alone does not report to the parent, so this call produces the entry that
        // back() reads. The empty argument does not matter for that: the page reports the visible
        // part it has stored.
        fixture.page->OnVisiblePartOfDocumentChanged(CRect());
        return fixture.parent.scrollHorizontal.back();
    }

    CRect Visible() { return fixture.uiState->GetVisiblePartOfDocument(); }

    CInitialisedPage fixture;
};

// Compares edge by edge, so a failure names the edge that is off and the others are still checked.
void ExpectRect(const CRect& actual, const CRect& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

} // namespace

// A 1024 x 768 window, 16-pixel scroll bars, a page 600 high seen from (0, 0).
TEST_F(PageZoomTest, TheZoomTableForAWindowResize)
{
    // Worked rows: at 100, 1008 - 800 leaves 208, so 104 on either side, and the page grows to the
    // window's 768. At -1 the height is 768 / 1.26, rounded to 610. At -2 the height would allow
    // 768 / 600 = 1.28, so the smaller 1.26 wins. At 200 the page is wider than the window, the
    // horizontal bar takes 16 pixels, and 1008 / 2 by (768 - 16) / 2 remains. At 50 the view is
    // 2016 wide, with 608 on either side.
    struct Case {
        int ratio;
        float zoom;
        int pageHeight;
        CRect visible;
        bool horizontalBar;
    } cases[] = {
        {100, 1.0f, 768, CRect(-104, 0, 904, 768), false},
        {-1, 1.26f, 610, CRect(0, 0, 800, 610), false},
        {-2, 1.26f, 610, CRect(0, 0, 800, 610), false},
        {200, 2.0f, 600, CRect(0, 0, 504, 376), true},
        {50, 0.5f, 1536, CRect(-608, 0, 1408, 1536), false},
    };
    // The cases share one fixture, so Show has to put the height back to 600: the recalculation of
    // the case before may have changed it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        Show(c.ratio, 600, CRect(0, 0, 0, 0));
        EXPECT_NEAR(fixture.page->GetRawZoom(), c.zoom, 1e-4);
        EXPECT_EQ(fixture.page->GetRenderZoom(), fixture.page->GetRawZoom());
        EXPECT_EQ(fixture.model->GetPageHeight(), c.pageHeight);
        ExpectRect(Visible(), c.visible);
        EXPECT_EQ(HorizontalBarShown(), c.horizontalBar);
    }
}

// A page kept as its file holds it is not fitted to the window by a zoom,
// and nobody is told: only a change the teacher asks for (the extend strip)
// is refused with a word.
TEST_F(PageZoomTest, APageKeptAsStoredKeepsItsHeightAtEveryZoomWithoutAWord)
{
    Show(200, 600, CRect(0, 0, 0, 0));
    fixture.model->KeepAsStored();
    // An ordinary page would go to 768, 610, 610 and 1536 at these ratios, as in the table above.
    for (int ratio : {100, -1, -2, 50}) {
        SCOPED_TRACE(ratio);
        fixture.uiState->SetGlobalZoomRatio(ratio);
        fixture.page->OnViewWindowResize(1024, 768);
        EXPECT_EQ(fixture.model->GetPageHeight(), 600);
    }
    EXPECT_TRUE(fixture.document->refused.empty());
    fixture.page->ExpandPage(300, false);
    EXPECT_EQ(fixture.model->GetPageHeight(), 600);
    EXPECT_EQ(fixture.document->refused, std::vector<HRESULT>{CNotePageModel::kKeptAsStored});
}

TEST_F(PageZoomTest, AZoomedInPageKeepsItsPlaceAndShrinksOnlyWhenAdjusted)
{
    // At zoom 2 the view is 504 wide, and 300 + 504 = 804 would pass the right edge, so it moves
    // left to 296. The top stays at 500, as 500 + 376 = 876 lies within the 1200.
    Show(200, 1200, CRect(300, 500, 300, 500));
    ExpectRect(Visible(), CRect(296, 500, 800, 876));
    EXPECT_EQ(fixture.model->GetPageHeight(), 1200);

    fixture.uiState->SetVisiblePartOfDocument(CRect(300, 500, 300, 500));
    // With true the page may lose height. The view must then end at the new bottom, so its top
    // moves up to 630 - 376 = 254.
    fixture.page->RecalculateScrollBarsAndZoom(true);
    EXPECT_EQ(fixture.model->GetPageHeight(), 630);
    ExpectRect(Visible(), CRect(296, 254, 800, 630));
}

TEST_F(PageZoomTest, FitZoomsStopAtAQuarter)
{
    // (150 - 16) / 800 is about 0.17, below the limit of 0.25. At 0.25 the page takes 200 pixels
    // where 134 are free, hence the horizontal bar.
    Show(-1, 600, CRect(0, 0, 0, 0), 150, 768);
    EXPECT_FLOAT_EQ(fixture.page->GetRawZoom(), 0.25f);
    EXPECT_TRUE(HorizontalBarShown());
    EXPECT_FLOAT_EQ(fixture.page->GetPageWidthZoom(), 0.25f);
    EXPECT_FLOAT_EQ(fixture.page->GetEntirePageZoom(), 0.25f);
}

TEST_F(PageZoomTest, EntirePageModeAsksForTheUnclampedHeight)
{
    // A window much taller than wide: 3000 / 0.25 is far beyond the largest
    // page, and is asked for as it is; the controller answers for the limit.
    std::vector<int> requested;
    fixture.document->GetNotifier()->RefreshScreen.addEventListener(
        [&](PAGE_ID, tagRECT rect) {
            // A redraw of the whole page arrives on the same event with a bottom of 6000; it is
            // left out so that the height requests remain.
            if (rect.bottom != 6000)
                requested.push_back(rect.bottom);
        },
        ListenerPriority::Normal);
    // (216 - 16) / 800 is exactly 0.25, so the page just fits the width and no horizontal bar
    // reduces the 3000.
    Show(-2, 600, CRect(0, 0, 0, 0), 216, 3000);
    EXPECT_FLOAT_EQ(fixture.page->GetRawZoom(), 0.25f);
    ASSERT_FALSE(requested.empty());
    EXPECT_EQ(requested.front(), 12000);
}

TEST_F(PageZoomTest, AVisibleWidthJustOffThePageWidthIsThePageWidth)
{
    // 815 - 16 = 799 pixels at zoom 1.
    Show(100, 600, CRect(0, 0, 0, 0), 815, 768);
    EXPECT_EQ(Visible().Width(), 800);
}

TEST_F(PageZoomTest, ARatioThatNamesNoZoomCountsAsOneHundredPerCent)
{
    // Of the ratios below 1, -1 and -2 stand for the two fit modes; these others must not reach
    // the zoom as a zero or negative factor.
    for (int ratio : {0, -3, -100}) {
        SCOPED_TRACE(ratio);
        Show(ratio, 600, CRect(0, 0, 0, 0));
        EXPECT_FLOAT_EQ(fixture.page->GetRawZoom(), 1.0f);
        EXPECT_EQ(fixture.model->GetPageHeight(), 768);
    }
}

TEST_F(PageZoomTest, AnEmptyWindowSizeIsIgnored)
{
    Show(100, 600, CRect(0, 0, 0, 0));
    const CRect before = Visible();
    // Zero width and zero height are tried separately, as either one alone must leave zoom and
    // visible part untouched.
    fixture.page->OnViewWindowResize(0, 500);
    fixture.page->OnViewWindowResize(500, 0);
    ExpectRect(Visible(), before);
    EXPECT_FLOAT_EQ(fixture.page->GetRawZoom(), 1.0f);
}

TEST_F(PageZoomTest, TheViewHearsOfTheVisiblePartAndThePageIsRedrawn)
{
    std::vector<tagRECT> redraws;
    fixture.document->GetNotifier()->RefreshScreen.addEventListener(
        [&](PAGE_ID, tagRECT rect) { redraws.push_back(rect); }, ListenerPriority::Normal);
    Show(-1, 600, CRect(0, 0, 0, 0));
    redraws.clear();
    fixture.page->OnVisiblePartOfDocumentChanged(CRect());
    // Exactly one report, although Show has already resized the window: the parent hears of it
    // through OnVisiblePartOfDocumentChanged.
    ASSERT_EQ(fixture.parent.scrollPages.size(), 1u);
    ExpectRect(fixture.parent.scrollPages[0], CRect(0, 0, 800, 610));
    ExpectRect(fixture.parent.scrollVisibles[0], CRect(0, 0, 800, 610));
    ASSERT_EQ(redraws.size(), 1u);
    // The redraw reaches down to 6000 whatever the page height is, here 610.
    ExpectRect(redraws[0], CRect(0, 0, 800, 6000));

    redraws.clear();
    fixture.page->OnGlobalZoomChanged(-1);
    ASSERT_FALSE(redraws.empty());
    ExpectRect(redraws.back(), CRect(0, 0, 800, 6000));
}

TEST_F(PageZoomTest, ThePagePositionAndTheConversions)
{
    // Before any recalculation the conversions stay finite: the identity.
    PointF before = fixture.page->ConvertFromWindowToThisPageDocCoords(PointF(30.0f, 40.0f));
    EXPECT_FLOAT_EQ(before.X, 30.0f);
    EXPECT_FLOAT_EQ(before.Y, 40.0f);

    Show(200, 1200, CRect(300, 500, 300, 500));
    const RectF position = fixture.page->getCurrentPagePosition();
    // The page's place in window pixels is the negated top left of the visible part times the
    // zoom: -296 * 2 and -500 * 2. Its size is 800 * 2 by 1200 * 2.
    EXPECT_NEAR(position.X, -592.0f, 0.01f);
    EXPECT_NEAR(position.Y, -1000.0f, 0.01f);
    EXPECT_NEAR(position.Width, 1600.0f, 0.01f);
    EXPECT_NEAR(position.Height, 2400.0f, 0.01f);

    const PointF window(123.0f, 456.0f);
    const PointF document = fixture.page->ConvertFromWindowToActiveDocumentCoordinates(window);
    const PointF back = fixture.page->ConvertFromActiveDocumentToWindowCoordinates(document);
    EXPECT_NEAR(back.X, window.X, 0.01f);
    EXPECT_NEAR(back.Y, window.Y, 0.01f);
    // This conversion goes by the visible part, the one above by the page position. Both must
    // agree: 123 / 2 + 296 = 357.5 and 456 / 2 + 500 = 728.
    const PointF byVisible = fixture.page->ConvertFromWindowToDocumentCoordinates(CPoint(123, 456));
    EXPECT_NEAR(byVisible.X, 123.0f / 2 + 296, 0.01f);
    EXPECT_NEAR(byVisible.Y, 456.0f / 2 + 500, 0.01f);
    EXPECT_NEAR(byVisible.X, document.X, 0.5f);
    EXPECT_NEAR(byVisible.Y, document.Y, 0.5f);
}

TEST_F(PageZoomTest, HitTestsOfThePage)
{
    Show(200, 1200, CRect(300, 500, 300, 500));
    EXPECT_EQ(fixture.page->PageIndexForPoint(tagPOINT{10, 10}), 0);
    // Left of the visible part once converted.
    fixture.uiState->SetVisiblePartOfDocument(CRect(296, 500, 800, 876));
    EXPECT_EQ(fixture.page->PageIndexForPoint(tagPOINT{-20, 10}), -1);

    int index = 5;
    PAGE_ID page;
    // The name does not match, yet index and page are filled in with what lies at the point, so
    // the return value alone tells of a match.
    EXPECT_FALSE(fixture.page->GetPageAtPoint(CPoint(400, 600), L"other.svg", index, page));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(page, PAGE_ID(L"page3.svg"));
    EXPECT_TRUE(fixture.page->GetPageAtPoint(CPoint(400, 600), L"page3.svg", index, page));
    // The point is in document coordinates: 200 lies left of the visible 296. Read as window
    // pixels it would be 200 / 2 + 296 = 396, inside the page.
    EXPECT_FALSE(fixture.page->GetPageAtPoint(CPoint(200, 600), L"page3.svg", index, page));

    // A centred page finds its own right edge at 800.
    fixture.uiState->SetVisiblePartOfDocument(CRect(-104, 0, 904, 768));
    EXPECT_TRUE(fixture.page->GetPageAtPoint(CPoint(799, 10), L"page3.svg", index, page));
    EXPECT_FALSE(fixture.page->GetPageAtPoint(CPoint(800, 10), L"page3.svg", index, page));
}

TEST(PageZoomWithoutChain, ZoomIsOneWithoutControllerOrSelection)
{
    // Built without PageZoomTest, whose constructor would already have called Initialize.
    CInitialisedPage fixture;
    EXPECT_FLOAT_EQ(fixture.page->GetRawZoom(), 1.0f);
    fixture.page->RecalculateScrollBarsAndZoom(false); // no model: nothing happens
    fixture.Initialize();
    // The raw zoom is read from the all-users selection, so a value set there shows up without a
    // recalculation.
    boost::dynamic_pointer_cast<CNotePageSelection>(fixture.page->GetAllUsersSelPtr())->SetCurrentZoom(1.5f);
    EXPECT_FLOAT_EQ(fixture.page->GetRawZoom(), 1.5f);
}
