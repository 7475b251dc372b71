/*
 * Checks what a new drag record holds and what copying or assigning one carries over. The fields
 * compared here travel with the record except the start rectangles: a copy begins with none, and
 * an assignment leaves the target's own in place. Fill gives a source values that differ from a
 * new record's, and both copy tests then use the same comparison.
 */
#include <gtest/gtest.h>

#include "DraggingInfo.h"
#include "SDImage.h"

using WhiteboardPageLayers::DraggingInfo;

namespace {

// Filled in place: returning the record would copy it without its start
// rectangles.
void Fill(DraggingInfo& info)
{
    info.ids.Add(4);
    info.ids.Add(9);
    info.startRects[4] = RectF(1, 2, 3, 4);
    info.startPoint = CPoint(10, 20);
    info.currentPoint = CPoint(15, 25);
    info.hotSpot = CSize(3, 4);
    info.groupRect = RectF(5, 6, 7, 8);
    info.reportEvents = true;
    info.createdForDrag = true;
    info.pointerId = 6;
    info.dragType = FSK_DRAG_TYPE(2);
    info.dragImage.reset(new SDImage());
}

void ExpectSameButStartRects(const DraggingInfo& copy, const DraggingInfo& source)
{
    // Asserted, since the two reads by index below need both ids to be there.
    ASSERT_EQ(copy.ids.GetCount(), 2u);
    EXPECT_EQ(copy.ids[0], 4);
    EXPECT_EQ(copy.ids[1], 9);
    EXPECT_EQ(copy.startPoint, source.startPoint);
    EXPECT_EQ(copy.currentPoint, source.currentPoint);
    EXPECT_EQ(copy.hotSpot.cx, 3);
    EXPECT_EQ(copy.groupRect.Width, 7.0f);
    EXPECT_TRUE(copy.reportEvents);
    EXPECT_TRUE(copy.createdForDrag);
    EXPECT_EQ(copy.pointerId, 6);
    EXPECT_EQ(copy.dragType, FSK_DRAG_TYPE(2));
    // Compares pointers: the copy shares the source's image and does not get one of its own.
    EXPECT_EQ(copy.dragImage, source.dragImage);
}

} // namespace

TEST(DraggingInfo, ANewRecordIsEmptyWithNoPointer)
{
    const DraggingInfo info;
    EXPECT_EQ(info.ids.GetCount(), 0u);
    EXPECT_TRUE(info.startRects.empty());
    EXPECT_EQ(info.startPoint, CPoint(0, 0));
    EXPECT_EQ(info.guideArea, CRect(0, 0, 0, 0));
    EXPECT_FALSE(info.guideAreaValid || info.guidesActive || info.reportEvents || info.movedInPage ||
                 info.pageDrag || info.leftPage || info.heldFlag || info.createdForDrag);
    EXPECT_EQ(info.value, 0u);
    EXPECT_FALSE(info.dragImage);
    EXPECT_FALSE(info.hitObject);
    EXPECT_EQ(info.pointerId, -1);
    EXPECT_EQ(info.dragType, FSK_DRAG_TYPE(0));
}

TEST(DraggingInfo, ACopyHasEverythingButTheStartRectangles)
{
    DraggingInfo source;
    Fill(source);
    const DraggingInfo copy(source);
    // Shows that the source had a rectangle to lose, so the empty map of the copy means something.
    ASSERT_EQ(source.startRects.size(), 1u);
    ExpectSameButStartRects(copy, source);
    EXPECT_TRUE(copy.startRects.empty());
}

TEST(DraggingInfo, AnAssignedRecordKeepsItsOwnStartRectangles)
{
    DraggingInfo source;
    Fill(source);
    DraggingInfo target;
    // Key 77 is not one Fill uses, so the surviving entry must be the target's own.
    target.startRects[77] = RectF(0, 0, 1, 1);
    // Three ids against the source's two: assignment has to replace the list, as appending would
    // leave five.
    target.ids.Add(1);
    target.ids.Add(2);
    target.ids.Add(3);
    target = source;
    ExpectSameButStartRects(target, source);
    ASSERT_EQ(target.startRects.size(), 1u);
    EXPECT_EQ(target.startRects.begin()->first, 77);
}
