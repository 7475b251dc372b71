// The page-group view's drags of pages and groups, the drop indicator, the
// moves they make and the group commands, each one undo step.
#include "PageGroupViewTestSupport.h"

#include "SDBitmap.h"

namespace {

// The largest index, passed to mean the end of a list; as a signed 32-bit value it is -1.
const uint32_t kEnd = 0xFFFFFFFFu;

} // namespace

// The view is driven by direct calls, without a window or a drag loop. The layout has group A with
// pages a0 to a4 as items 0 to 4 and group B with b0 and b1 as items 5 and 6.
class PageGroupViewDragTest : public PageGroupViewTest
{
protected:
    // A whole drag of the view's own pages, from press to the end of the
    // drag loop.
    bool dragTo(const PointF& from, const PointF& to, int flags = 0)
    {
        // False here means no drag began. A later false comes from HandleDrop, and true does not
        // prove a change: a group dropped on itself also gives true.
        if (!view->OnDragStart(from, flags))
            return false;
        view->OnDragEnter(boost::shared_ptr<SDImage>(), from);
        view->OnDragging(PointF((from.X + to.X) / 2, (from.Y + to.Y) / 2));
        view->OnDragging(to);
        // The result is kept so that EndDragDrop can clear the drag state before returning,
        // whether or not the drop was taken.
        const bool dropped = view->HandleDrop(to);
        view->EndDragDrop();
        return dropped;
    }
    // Where in a page's item rectangle the pointer is.
    PointF leftPart(unsigned i) { return thumb(i, 5, 30); }
    // Measured against the width 88 and edge 15 of the zone test below, an offset of 83 falls in
    // the right zone, 5 in the left and 44 between them.
    PointF rightPart(unsigned i) { return thumb(i, 83, 30); }
    PointF middle(unsigned i) { return thumb(i, 44, 30); }
    // The gap under a group's last row, with no page to its left.
    PointF belowRows(const tagGROUPID& group)
    {
        // Items are walked in view order, so the last match is the group's last page. The group
        // must have at least one page, since its rectangle is read.
        boost::shared_ptr<PageItem> last;
        for (size_t i = 0; i < view->PageItems().GetCount(); ++i)
            if (view->PageItems()[i]->group == group)
                last = view->PageItems()[i];
        const RectF r = last->ItemRect();
        return PointF(2, r.Y + r.Height + 1);
    }
    // Titles are joined without a separator, which stays readable because the groups here have
    // one-letter titles: "AB" is A, then B.
    std::string groupOrder()
    {
        std::string out;
        for (unsigned i = 0; i < document->GetGroupListModel()->GetGroupCount(); ++i) {
            const tagGROUPID id = document->GetGroupListModel()->GetGroupFromIndex(i);
            out += ConvertUtils::ConvertCAtlStringToQString(document->GetGroupListModel()->GetGroup(id)->GetTitle())
                       .toStdString();
        }
        return out;
    }
};

TEST_F(PageGroupViewDragTest, ADraggedPageLandsWhereTheIndicatorShowsInOneUndoStep)
{
    enum Spot { Left, Right, Middle, Below };
    // onto is an item index over both groups, so 5 and 6 are B's pages. It plays no part for
    // Below, which uses the rows of group A.
    struct Case {
        const char* what;
        unsigned dragged;
        unsigned onto;
        Spot spot;
        int kind;
        const char* a;
        const char* b;
    } cases[] = {
        // Before the next page of its own group: its own place, no change.
        {"before the next page", 1, 2, Left, CPageGroupView::DropBefore, "a0 a1 a2 a3 a4", "b0 b1"},
        {"after a later page", 0, 2, Right, CPageGroupView::DropAfter, "a1 a2 a0 a3 a4", "b0 b1"},
        {"on an earlier page", 4, 1, Middle, CPageGroupView::DropOn, "a0 a4 a1 a2 a3", "b0 b1"},
        {"into another group", 5, 1, Middle, CPageGroupView::DropOn, "a0 b0 a1 a2 a3 a4", "b1"},
        {"after the last page of another group", 2, 6, Right, CPageGroupView::DropAfter, "a0 a1 a3 a4",
         "b0 b1 a2"},
        // No page under or left of the point: the end of the group.
        {"below its own group's rows", 1, 0, Below, CPageGroupView::DropAfter, "a0 a2 a3 a4 a1", "b0 b1"},
        {"below another group's rows", 6, 0, Below, CPageGroupView::DropAfter, "a0 a1 a2 a3 a4 b1", "b0"},
    };
    // The cases share one document, so each must undo its move to give the next the same start. In
    // the second case a0 dropped after a2 ends at index 2, not 3, because its own place closes up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->refresh();
        // Page 0 is selected on purpose: starting a drag on an unselected page must make that page
        // the whole selection, or a0 would be moved instead.
        select({0});
        const PointF to = c.spot == Left     ? leftPart(c.onto)
                          : c.spot == Right  ? rightPart(c.onto)
                          : c.spot == Middle ? middle(c.onto)
                                             : belowRows(groupA);
        const unsigned undos = undo()->GetUndoCount();
        ASSERT_TRUE(view->OnDragStart(thumb(c.dragged), 0));
        EXPECT_EQ(1u, view->NumberOfSelectedPages());
        view->OnDragEnter(boost::shared_ptr<SDImage>(), thumb(c.dragged));
        view->OnDragging(to);
        // The kind has to be read before the drop, since the end of the drag clears the indicator,
        // as the zero width below shows.
        EXPECT_EQ(c.kind, view->DropIndicatorKind());
        EXPECT_TRUE(view->HandleDrop(to));
        view->EndDragDrop();
        EXPECT_EQ(c.a, order(groupA));
        EXPECT_EQ(c.b, order(groupB));
        // One step is expected even from the first case, where the page lands in its own place and
        // the order stays the same.
        EXPECT_EQ(undos + 1, undo()->GetUndoCount());
        EXPECT_FLOAT_EQ(0, view->DropIndicator().Width);
        undo()->Undo();
        EXPECT_EQ("a0 a1 a2 a3 a4", order(groupA));
        EXPECT_EQ("b0 b1", order(groupB));
    }
}

TEST_F(PageGroupViewDragTest, SeveralPagesLandOneAfterAnotherInSelectionOrder)
{
    // The order given here is the order of landing, not the pages' order in the group, so B ends
    // with a3 a0 a2.
    select({3, 0, 2});
    const unsigned undos = undo()->GetUndoCount();
    // B's last page has index 1: the pages take 2, 3 and 4.
    ASSERT_TRUE(dragTo(thumb(0), rightPart(6)));
    // The host records one move for each page, while the undo count further down rises by one for
    // all three.
    ASSERT_EQ(3u, host->moved.size());
    const unsigned from[] = {3, 0, 2};
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_TRUE(host->moved[k].destinationGroup == groupB) << k;
        EXPECT_EQ(int32_t(2 + k), host->moved[k].destinationIndex) << k;
        EXPECT_EQ("a" + std::to_string(from[k]), nameOf(host->moved[k].page)) << k;
    }
    EXPECT_EQ("a1 a4", order(groupA));
    EXPECT_EQ("b0 b1 a3 a0 a2", order(groupB));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    undo()->Undo();
    EXPECT_EQ("a0 a1 a2 a3 a4", order(groupA));
    EXPECT_EQ("b0 b1", order(groupB));
}

TEST_F(PageGroupViewDragTest, AGroupDroppedOnAnotherTakesItsPlaceAndOnItselfNothing)
{
    // A copy, because the view moves the title bar of the group being dragged and the checks need
    // its height and the header point as they were.
    const GroupItem b = *view->Groups()[1];
    const PointF header(b.titleBar.X + 40, b.titleBar.Y + 5);
    unsigned undos = undo()->GetUndoCount();
    // Twenty units down is still on group B, so the drop is taken but changes no order and adds no
    // undo step.
    ASSERT_TRUE(dragTo(header, PointF(header.X, header.Y + 20)));
    EXPECT_EQ("AB", groupOrder());
    EXPECT_EQ(undos, undo()->GetUndoCount());
    EXPECT_FALSE(view->DraggedGroup());

    undos = undo()->GetUndoCount();
    ASSERT_TRUE(view->OnDragStart(header, 0));
    EXPECT_TRUE(view->IsDragFromSelf());
    ASSERT_TRUE(view->GetDragGroupModel());
    EXPECT_TRUE(view->GetDragGroupModel()->GetUniqueGroupID() == groupB);
    view->OnDragEnter(boost::shared_ptr<SDImage>(), PointF(100, 40));
    // The dragged bar is centred on the pointer's height: one 20 high would have its top at 30 for
    // a pointer at 40.
    EXPECT_FLOAT_EQ(40 - b.titleBar.Height / 2, view->DraggedGroup()->titleBar.Y);
    view->OnDragging(PointF(100, 50));
    EXPECT_FLOAT_EQ(50 - b.titleBar.Height / 2, view->DraggedGroup()->titleBar.Y);
    // The target is page a1, not a title bar: any point belonging to group A serves, and B takes
    // the place before it.
    EXPECT_TRUE(view->HandleDrop(thumb(1)));
    view->EndDragDrop();
    EXPECT_EQ("BA", groupOrder());
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    undo()->Undo();
    EXPECT_EQ("AB", groupOrder());
}

TEST_F(PageGroupViewDragTest, GroupCommandsMoveAndDeleteGroupsAsOneUndoStepEach)
{
    const tagGROUPID groupC = document->GetGroupListController()->AddGroup(CAtlString(L"C"), kEnd);
    // C gets one page, which makes eight in all: five in A, two in B and one in C.
    document->GetPageListController()->AddPageWithGroup(groupC, 0, false);
    ASSERT_EQ("ABC", groupOrder());

    unsigned undos = undo()->GetUndoCount();
    view->MoveDownGroup(groupB);
    EXPECT_EQ("ACB", groupOrder());
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    undo()->Undo();
    EXPECT_EQ("ABC", groupOrder());
    undo()->Redo();
    EXPECT_EQ("ACB", groupOrder());
    // Back to ABC, so that the move up below starts with B in the middle again.
    undo()->Undo();

    view->MoveUpGroup(groupB);
    EXPECT_EQ("BAC", groupOrder());
    undo()->Undo();
    EXPECT_EQ("ABC", groupOrder());
    // The menu offers neither at the ends; asked anyway, nothing moves.
    undos = undo()->GetUndoCount();
    // A is already first and C last. The unchanged undo count shows that a refused move leaves no
    // empty step behind.
    view->MoveUpGroup(groupA);
    view->MoveDownGroup(groupC);
    EXPECT_EQ("ABC", groupOrder());
    EXPECT_EQ(undos, undo()->GetUndoCount());

    view->DeleteGroup(groupB);
    EXPECT_EQ("AC", groupOrder());
    // The default group id counts the pages of the whole document, so six left means that B's two
    // went with it.
    EXPECT_EQ(8u - 2u, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    // A single undo must bring back the group, its place and both its pages in order.
    undo()->Undo();
    EXPECT_EQ("ABC", groupOrder());
    EXPECT_EQ("b0 b1", order(groupB));
}

TEST_F(PageGroupViewDragTest, ANewGroupFromTheSelectionComesFirstAndStartsRenaming)
{
    select({3, 1});
    const unsigned undos = undo()->GetUndoCount();
    view->CreateGroupFromSelectedPages(CAtlString(L"N"));
    EXPECT_EQ("NAB", groupOrder());
    const tagGROUPID created = document->GetGroupListModel()->GetGroupFromIndex(0);
    ASSERT_EQ(2u, host->moved.size());
    for (unsigned k = 0; k < 2; ++k) {
        EXPECT_TRUE(host->moved[k].destinationGroup == created) << k;
        // An index of -1 puts each page at the end of the new group, so they keep the selection
        // order, a3 before a1.
        EXPECT_EQ(-1, host->moved[k].destinationIndex) << k;
    }
    EXPECT_EQ("a3 a1", order(created));
    EXPECT_EQ("a0 a2 a4", order(groupA));
    ASSERT_EQ(1u, host->groupEdits.size());
    EXPECT_TRUE(host->groupEdits[0] == created);
    EXPECT_FLOAT_EQ(view->Groups()[0]->titleText.Width, host->editArea.Width);
    // Adding the group and moving two pages into it form a single step, so one undo removes the
    // group and returns both pages to their places.
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    undo()->Undo();
    EXPECT_EQ("AB", groupOrder());
    EXPECT_EQ("a0 a1 a2 a3 a4", order(groupA));
}

TEST_F(PageGroupViewDragTest, ADragFromOutsideShowsItsImageAndMovesNothing)
{
    boost::shared_ptr<SDImage> image(new SDBitmap(20, 20));
    view->OnDragEnter(image, PointF(150, 60));
    EXPECT_TRUE(view->IsDragActive());
    EXPECT_FALSE(view->IsDragFromSelf());
    const RectF shown = view->DragImageRect();
    // The 20 by 20 image is shown in an 88 by 68 rectangle centred on the pointer: 150 - 44 = 106
    // and 60 - 34 = 26.
    EXPECT_FLOAT_EQ(106, shown.X);
    EXPECT_FLOAT_EQ(26, shown.Y);
    EXPECT_FLOAT_EQ(88, shown.Width);
    EXPECT_FLOAT_EQ(68, shown.Height);
    EXPECT_EQ(CPageGroupView::DropNone, view->DropIndicatorKind());
    // The indicator follows from the first move.
    view->OnDragging(leftPart(4));
    EXPECT_EQ(CPageGroupView::DropBefore, view->DropIndicatorKind());
    EXPECT_FLOAT_EQ(item(4)->thumbnail.X - 4, view->DropIndicator().X);
    // The image follows by as much as the pointer has moved since it entered at X 150.
    EXPECT_FLOAT_EQ(shown.X + leftPart(4).X - 150, view->DragImageRect().X);
    view->OnPaint(host->context, RectF(0, 0, 400, 600));
    // The sampled point is one unit in and 20 down from the indicator's corner, within its width
    // of 3.
    EXPECT_EQ(0xFF0000FFu, surface.pixel(int(view->DropIndicator().X + 1), int(view->DropIndicator().Y + 20)));

    const unsigned undos = undo()->GetUndoCount();
    // The indicator was shown, yet a drop that did not start in this view is refused. Here
    // OnDragLeave ends the drag, not EndDragDrop.
    EXPECT_FALSE(view->HandleDrop(leftPart(4)));
    view->OnDragLeave();
    EXPECT_FALSE(view->IsDragActive());
    EXPECT_EQ(undos, undo()->GetUndoCount());
    EXPECT_EQ("a0 a1 a2 a3 a4", order(groupA));
}

TEST_F(PageGroupViewDragTest, IndicatorZonesAndIndexCorrections)
{
    // The rectangle runs from X 100 to 188. With an edge of 15 the left zone ends before 115, and
    // the right one begins past 173. The indicator stands 4 left of the rectangle, at 96, or 2
    // right of it, at 190.
    const RectF r(100, 50, 88, 80);
    struct Zone {
        float x, y;
        int kind;
        float indicatorX;
    } zones[] = {
        {100, 60, CPageGroupView::DropBefore, 96},
        {114, 60, CPageGroupView::DropBefore, 96},
        {115, 60, CPageGroupView::DropOn, 96},
        {173, 60, CPageGroupView::DropOn, 96},
        {174, 60, CPageGroupView::DropAfter, 190},
        {187, 60, CPageGroupView::DropAfter, 190},
        // Between the edges but outside the rectangle: unchanged.
        {140, 200, CPageGroupView::DropNone, 190},
    };
    // The order of the rows matters: the last expects 190 because the row before it left the
    // indicator there.
    for (const Zone& z : zones) {
        EXPECT_EQ(z.kind, view->GetDropIndicatorPos(PointF(z.x, z.y), r, 15)) << z.x;
        EXPECT_FLOAT_EQ(z.indicatorX, view->DropIndicator().X) << z.x;
        EXPECT_FLOAT_EQ(3, view->DropIndicator().Width);
    }

    // a1 has index 1 in A.
    struct Adjust {
        const tagGROUPID* to;
        uint32_t index, expected;
    } adjusts[] = {
        {&groupA, 3, 2}, {&groupA, 2, 1}, {&groupA, 1, 1}, {&groupA, 0, 0},
        // The end of the group stays the end.
        {&groupA, kEnd, kEnd - 1}, {&groupB, 3, 3}, {&groupB, kEnd, kEnd},
    };
    for (const Adjust& a : adjusts) {
        uint32_t index = a.index;
        // Within one group, taking the page out shifts the places after it, so a target beyond its
        // own index drops by one: 3 becomes 2, while 1 and 0 stay. Another group's index is left
        // alone. The index is changed in place, hence the copy.
        view->AdjustTargetIndex(groupA, *a.to, pageAt(1), index);
        EXPECT_EQ(a.expected, index) << a.index;
    }
    // Over a page the result is that page's index, even though a2 is not in the group passed. Far
    // from all pages it is the number of pages in that group, 2 for B, which means its end.
    EXPECT_EQ(2u, view->GetItemFromPosition(groupB, thumb(2)));
    EXPECT_EQ(2u, view->GetItemFromPosition(groupB, PointF(390, 5000)));
}

TEST_F(PageGroupViewDragTest, MakeRoomSlidesEaseOverTwoHundredMillisecondsAndEndWithTheDrag)
{
    PageItem page;
    page.thumbnail = RectF(100, 10, 88, 68);
    page.name = RectF(100, 78, 88, 14);
    page.Animate(PageItem::SlideLeft);
    // The seconds are increments, so the totals are 50, 100, 200 and 210 ms. The slide covers 47
    // units and eases in and out: a quarter of the time gives an eighth of the way, half the time
    // gives half.
    struct Step {
        double seconds;
        float x;
        bool finished;
    } steps[] = {
        {0.05, 100 - 47.0f / 8, false},
        {0.05, 100 - 47.0f / 2, false},
        {0.1, 53, false},
        {0.01, 53, true},
    };
    for (const Step& s : steps) {
        page.Update(s.seconds);
        EXPECT_NEAR(s.x, page.AnimatedRect().X, 0.001) << page.elapsed;
        EXPECT_EQ(s.finished, page.AnimationFinished());
    }
    // At exactly 200 ms the item is in place but not yet finished; the next update marks it so,
    // and the elapsed time stays at 200.
    EXPECT_FLOAT_EQ(200, page.elapsed);
    page.ReverseAnimation();
    EXPECT_EQ(PageItem::SlideRight, page.action);
    // Reversing aims back at the X the page had before it slid.
    EXPECT_FLOAT_EQ(100, page.targetX);

    // A dragged page over its neighbour slides that row aside; the end of
    // the drag stops it all.
    select({0});
    ASSERT_TRUE(view->OnDragStart(thumb(0), 0));
    view->OnDragging(thumb(1));
    view->UpdateDraggingItemHighlight(thumb(1));
    EXPECT_EQ(3u, view->AnimatedItems().GetCount());
    EXPECT_TRUE(item(1)->animating && item(1)->displaced);
    // Three items move, but the host is asked only once to start the animation, and the end of the
    // drag must stop it just once.
    EXPECT_EQ(1, host->animationStarts);
    // 0.3 seconds is longer than the whole slide, so a single update finishes it.
    view->Update(0.3);
    EXPECT_TRUE(item(1)->AnimationFinished());
    view->HandleDrop(thumb(0));
    view->EndDragDrop();
    EXPECT_EQ(0u, view->AnimatedItems().GetCount());
    EXPECT_EQ(1, host->animationStops);
}
