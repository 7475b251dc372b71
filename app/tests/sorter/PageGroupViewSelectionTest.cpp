// The page-group view's selection by click, range and rubber band, its
// gestures, arrow keys and scrolling.
#include "PageGroupViewTestSupport.h"

#include <algorithm>

#include <QtCore/qnamespace.h>

TEST_F(PageGroupViewTest, ClicksSelectTogglesAndExtendFromTheFirstSelectedPage)
{
    struct Case {
        const char* what;
        std::vector<unsigned> before;
        unsigned clicked;
        int flags;
        const char* after;
        const char* current;
    } cases[] = {
        {"plain click", {0, 2}, 4, 0, "a4", "a4"},
        {"Ctrl adds", {1}, 3, CPageGroupView::kCtrl, "a1 a3", "a1"},
        // Deselecting leaves the document's current page where it was.
        {"Ctrl on a selected page", {1, 3}, 1, CPageGroupView::kCtrl, "a3", "a1"},
        {"Shift from the first", {1, 4}, 3, CPageGroupView::kShift, "a1 a2 a3", "a1"},
        {"Shift backwards", {4}, 1, CPageGroupView::kShift, "a4 a1 a2 a3", "a4"},
        {"Shift across groups", {2}, 5, CPageGroupView::kShift, "a2 a3 a4 b0", "a2"},
        {"Shift with nothing selected", {}, 3, CPageGroupView::kShift, "a3", "a3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->DeSelectAll();
        for (unsigned i : c.before)
            view->SelectPage(item(i));
        view->OnLButtonDown(thumb(c.clicked), c.flags);
        EXPECT_EQ(c.after, selected());
        EXPECT_EQ(c.current, current());
        for (unsigned i = 0; i < 7; ++i)
            EXPECT_EQ(selected().find(nameOf(pageAt(i))) != std::string::npos, item(i)->selected) << i;
    }
}

TEST_F(PageGroupViewTest, ARubberBandSelectsWhatItCoversAndEndsOnRelease)
{
    select({6});
    // Below the last page of the second row: empty space.
    const PointF start(item(4)->thumbnail.X + 120, item(4)->thumbnail.Y + 10);
    view->OnLButtonDown(start, 0);
    EXPECT_TRUE(view->IsRubberBanding());
    EXPECT_FLOAT_EQ(0, view->RubberBand().Width);
    EXPECT_EQ("", selected());

    // Up and left over a1, a2, a4.
    view->OnMouseMove(PointF(item(1)->thumbnail.X + 80, item(1)->thumbnail.Y + 60), 0);
    EXPECT_EQ("a1 a2 a4", selected());
    // Shrinking the band lets go of what it no longer covers.
    view->OnMouseMove(PointF(item(2)->thumbnail.X + 10, item(2)->thumbnail.Y + 60), 0);
    EXPECT_EQ("a2", selected());
    EXPECT_FALSE(item(1)->selected);

    const int stops = host->autoScrollStops;
    view->OnLButtonUp(start, 0);
    EXPECT_FALSE(view->IsRubberBanding());
    EXPECT_EQ(stops + 1, host->autoScrollStops);
    view->OnMouseMove(thumb(0), 0);
    EXPECT_EQ("a2", selected());

    // A press exactly at the origin makes an all-zero band: none at all.
    view->OnLButtonDown(PointF(0, 0), 0);
    EXPECT_FALSE(view->IsRubberBanding());
}

TEST_F(PageGroupViewTest, NameClicksRenameMenuButtonsOpenMenusDoubleClicksOpenPages)
{
    // The name of the only selected page starts renaming.
    select({2});
    view->OnLButtonDown(PointF(item(2)->name.X + 40, item(2)->name.Y + 2), 0);
    ASSERT_EQ(1u, host->pageEdits.size());
    EXPECT_TRUE(host->pageEdits[0] == pageAt(2));
    EXPECT_FLOAT_EQ(item(2)->name.Height + 5, host->editArea.Height);
    // With two selected the same click selects only that page.
    select({2, 4});
    view->OnLButtonDown(PointF(item(2)->name.X + 40, item(2)->name.Y + 2), 0);
    EXPECT_EQ(1u, host->pageEdits.size());
    EXPECT_EQ("a2", selected());

    // The menu button where the first selected page's button was drawn.
    view->OnPaint(host->context, RectF(0, 0, 400, 600));
    const RectF button = view->PageMenuButtonRect();
    ASSERT_GT(button.Width, 0);
    view->OnLButtonDown(PointF(button.X + 8, button.Y + 8), 0);
    ASSERT_EQ(1u, host->pageMenus.size());
    EXPECT_TRUE(host->pageMenus[0] == pageAt(2));

    // A right click on an unselected page makes it the only selection first.
    view->OnRButtonDown(thumb(5), 0);
    EXPECT_EQ("b0", selected());
    ASSERT_EQ(2u, host->pageMenus.size());
    EXPECT_TRUE(host->pageMenus[1] == pageAt(5));

    // A double click on a name does nothing; on the thumbnail it opens.
    view->OnLButtonDblClick(PointF(item(3)->name.X + 40, item(3)->name.Y + 2), 0);
    EXPECT_EQ(0, host->closed);
    view->OnLButtonDblClick(thumb(3), 0);
    EXPECT_EQ(1, host->closed);
    EXPECT_EQ("a3", current());
}

TEST_F(PageGroupViewTest, GroupHeadersCollapseRenameAndOpenTheirMenu)
{
    const GroupItem& b = *view->Groups()[1];
    const PointF collapse(b.collapseButton.X + 8, b.collapseButton.Y + 12);
    const float height = host->contentHeight;
    view->OnLButtonDown(collapse, 0);
    EXPECT_TRUE(b.collapsed);
    EXPECT_EQ(1, host->layoutChanges);
    EXPECT_LT(host->contentHeight, height);
    EXPECT_TRUE(host->groupMenus.empty());
    // Double click inside the button: the first click already toggled it.
    view->OnLButtonDblClick(collapse, 0);
    EXPECT_TRUE(host->groupEdits.empty());
    view->OnLButtonDblClick(PointF(b.titleBar.X + 30, b.titleBar.Y + 5), 0);
    ASSERT_EQ(1u, host->groupEdits.size());
    EXPECT_TRUE(host->groupEdits[0] == groupB);

    view->OnLButtonDown(PointF(b.menuButton.X + 12, b.menuButton.Y + 12), 0);
    view->OnRButtonDown(PointF(b.titleBar.X + 30, b.titleBar.Y + 5), 0);
    ASSERT_EQ(2u, host->groupMenus.size());
    EXPECT_TRUE(host->groupMenus[0] == groupB && host->groupMenus[1] == groupB);
    EXPECT_TRUE(b.collapsed);
}

TEST_F(PageGroupViewTest, ArrowKeysMoveTheSelectionAndScrollAtTheEnds)
{
    host->maximum = 400;
    struct Case {
        unsigned from;
        unsigned key;
        const char* after;
        int scrolledTo; // -1: no scroll
    } cases[] = {
        {0, Qt::Key_Right, "a1", -1},
        {1, Qt::Key_Left, "a0", -1},
        // The first page of a row: nothing to the left, still handled.
        {3, Qt::Key_Left, "a3", -1},
        {1, Qt::Key_Down, "a4", -1},
        // Below a gap: the last page of the next row, looking leftwards.
        {2, Qt::Key_Down, "a4", -1},
        {4, Qt::Key_Up, "a1", -1},
        // From a later group's first row to the previous group's last row.
        {6, Qt::Key_Up, "a4", -1},
        {3, Qt::Key_Down, "b0", -1},
        {0, Qt::Key_Up, "a0", 0},
        {6, Qt::Key_Down, "b1", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        select({c.from});
        host->scrolls.clear();
        host->scroll = 100;
        EXPECT_TRUE(view->OnKeyDown(c.key, 0));
        EXPECT_EQ(c.after, selected());
        if (c.scrolledTo >= 0) {
            ASSERT_EQ(1u, host->scrolls.size());
            EXPECT_EQ(c.scrolledTo, host->scrolls[0]);
        }
    }
    // Other keys are not the view's.
    EXPECT_FALSE(view->OnKeyDown(Qt::Key_Space, 0));
    // With nothing visible selected an arrow selects the first page, unused.
    view->Groups()[1]->collapsed = true;
    host->layout();
    select({6});
    EXPECT_FALSE(view->OnKeyDown(Qt::Key_Down, 0));
    EXPECT_EQ("b1 a0", selected());
}

TEST_F(PageGroupViewTest, ScrollingIntoViewMovesTheLeastNeeded)
{
    host->height = 200;
    struct Case {
        float scroll;
        int top, bottom;
        int to; // -1: unchanged
    } cases[] = {
        {0, 10, 150, -1},
        {0, 150, 260, 60},
        {100, 50, 120, 50},
        {100, -5, 120, 0},
        // Too tall for the view: its bottom wins.
        {100, 50, 400, 200},
    };
    for (const Case& c : cases) {
        host->scroll = c.scroll;
        host->scrolls.clear();
        view->ScrollIntoView(c.top, c.bottom);
        if (c.to < 0) {
            EXPECT_TRUE(host->scrolls.empty()) << c.top;
        } else {
            ASSERT_EQ(1u, host->scrolls.size()) << c.top;
            EXPECT_EQ(c.to, host->scrolls[0]) << c.top;
        }
    }
    // A group's header and one row of pages.
    host->scroll = 0;
    host->scrolls.clear();
    host->EnsureGroupVisible(groupB);
    const RectF& b = view->Groups()[1]->collapseButton;
    ASSERT_EQ(1u, host->scrolls.size());
    EXPECT_EQ(int(b.Y + b.Height) + int(item(0)->ItemRect().Height) + 11 - 200, host->scrolls[0]);
    view->EnsureGroupVisible(tagGROUPID(L"no such group"));
    EXPECT_EQ(1u, host->scrolls.size());
}

TEST_F(PageGroupViewTest, ARubberBandNearAnEdgeScrollsOnEachTick)
{
    host->height = 200;
    host->maximum = 300;
    // Without a band or drag a tick does nothing.
    view->DoAutoScroll();
    EXPECT_TRUE(host->scrolls.empty());

    view->OnLButtonDown(PointF(380, 20), 0);
    view->OnMouseMove(PointF(200, 190), 0);
    EXPECT_EQ(1, host->autoScrollStarts);
    view->OnMouseMove(PointF(200, 195), 0);
    EXPECT_EQ(1, host->autoScrollStarts);
    view->DoAutoScroll();
    ASSERT_EQ(1u, host->scrolls.size());
    EXPECT_EQ(30, host->scrolls[0]);
    // Already at the end, each tick keeps the maximum.
    host->scroll = 300;
    view->OnMouseMove(PointF(200, 495), 0);
    view->DoAutoScroll();
    view->DoAutoScroll();
    EXPECT_EQ(300, host->scrolls[1]);
    EXPECT_EQ(300, host->scrolls[2]);
    // Near the top it scrolls back, never above 0.
    host->scroll = 10;
    view->OnMouseMove(PointF(200, 15), 0);
    view->DoAutoScroll();
    EXPECT_EQ(0, host->scrolls.back());
}

TEST_F(PageGroupViewTest, SortedSelectionFollowsDisplayOrderNotTheTextOfIds)
{
    // Eleven more pages in B, so that ids like "page10.svg" exist.
    for (unsigned i = 0; i < 11; ++i)
        document->GetPageListController()->AddPageWithGroup(groupB, 2 + i, false);
    host->refresh();
    ASSERT_EQ(18u, view->PageItems().GetCount());
    std::vector<unsigned> picked = {17, 2, 12, 9};
    view->DeSelectAll();
    for (unsigned i : picked)
        view->SelectPage(item(i));
    std::vector<PAGE_ID> ids;
    view->GetSelectedSortedPageIds(ids);
    ASSERT_EQ(4u, ids.size());
    const unsigned expected[] = {2, 9, 12, 17};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_TRUE(ids[k] == pageAt(expected[k])) << k;
    // The ids' text order differs, so text sorting would fail here.
    std::vector<PAGE_ID> byText(ids);
    std::sort(byText.begin(), byText.end());
    EXPECT_FALSE(std::equal(byText.begin(), byText.end(), ids.begin()));

    CAtlArray<PAGE_ID> inOrder;
    view->SelectedPages(inOrder);
    EXPECT_TRUE(inOrder[0] == pageAt(17));
    boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>> models = view->GetSelectedNotePageModels();
    ASSERT_EQ(4u, models->GetCount());
    EXPECT_TRUE((*models)[0] == document->GetPageListModel()->GetPageModel(pageAt(17)));
}
