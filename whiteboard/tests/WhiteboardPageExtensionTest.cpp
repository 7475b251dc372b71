#include <climits>

#include <gtest/gtest.h>

#include "WhiteboardPageTestSupport.h"

namespace {

// A 1024 x 610 window at 100 per cent shows 610 units of the page's height.
class PageExtensionTest : public ::testing::Test
{
protected:
    PageExtensionTest()
    {
        QApplication::setStyle(new CSixteenPixelScrollBars());
        fixture.Initialize();
        fixture.uiState->SetGlobalZoomRatio(100);
        fixture.page->OnViewWindowResize(1024, 610);
    }

    void Start(int pageHeight, CRect visible)
    {
        EXPECT_TRUE(fixture.model->SetPageHeight(pageHeight));
        fixture.uiState->SetVisiblePartOfDocument(visible);
    }
    int Height() { return fixture.model->GetPageHeight(); }
    CRect Visible() { return fixture.uiState->GetVisiblePartOfDocument(); }

    CInitialisedPage fixture;
};

} // namespace

TEST_F(PageExtensionTest, TheStripGrowsThePageAndShowsItsNewBottom)
{
    Start(600, CRect(0, 0, 800, 610));
    EXPECT_TRUE(fixture.page->IsBottomExpandButtonEnabled());
    EXPECT_EQ(fixture.page->ExpandPage(200, true), S_OK);
    EXPECT_EQ(Height(), 800);
    EXPECT_EQ(Visible().bottom, 800);
    EXPECT_EQ(Visible().Height(), 610);
}

TEST_F(PageExtensionTest, ThePageStopsAtSixThousand)
{
    const struct {
        int before;
        int amount;
        int after;
    } cases[] = {{5900, 200, 6000}, {5799, 200, 5999}, {5800, 200, 6000}, {1000, INT_MAX, 6000}, {6000, 200, 6000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Start(c.before, CRect(0, 0, 800, 610));
        EXPECT_EQ(fixture.page->ExpandPage(c.amount, true), S_OK);
        EXPECT_EQ(Height(), c.after);
    }
    EXPECT_FALSE(fixture.page->IsBottomExpandButtonEnabled());
}

TEST_F(PageExtensionTest, NothingOrANegativeAmount)
{
    // 0 recalculates (the unfitted visible part is fitted) but neither
    // grows nor scrolls.
    Start(1000, CRect(0, 0, 0, 0));
    EXPECT_EQ(fixture.page->ExpandPage(0, true), S_OK);
    EXPECT_EQ(Height(), 1000);
    EXPECT_EQ(Visible().top, 0);
    EXPECT_EQ(Visible().Height(), 610);

    // A negative amount is ignored altogether: not even a recalculation.
    Start(1000, CRect(0, 0, 0, 0));
    EXPECT_EQ(fixture.page->ExpandPage(-50, true), S_OK);
    EXPECT_EQ(Height(), 1000);
    EXPECT_EQ(Visible().Height(), 0);
}

TEST_F(PageExtensionTest, WithoutShowingTheBottomTheRecalculatedViewStays)
{
    Start(600, CRect(0, 0, 800, 610));
    fixture.page->ExpandPage(200, false);
    EXPECT_EQ(Height(), 800);
    EXPECT_EQ(Visible().top, 0);
    EXPECT_EQ(Visible().bottom, 610);
}

TEST_F(PageExtensionTest, AViewThatReachesTheNewBottomIsNotMoved)
{
    // Growing 600 by 5 leaves the page shorter than the window: the
    // recalculation fills the window, and the view already ends at the
    // bottom.
    Start(600, CRect(0, 0, 800, 610));
    fixture.page->ExpandPage(5, true);
    EXPECT_EQ(Height(), 610);
    EXPECT_EQ(Visible().top, 0);
    EXPECT_EQ(Visible().bottom, 610);
}
