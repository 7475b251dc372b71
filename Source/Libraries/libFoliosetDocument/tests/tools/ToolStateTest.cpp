/*
 * Checks how CToolState finds, keeps and moves tools when they are asked for by pointer, by input
 * or by the XML reported for a pointer. A fake tool manager supplies the last pointer, the last
 * input and the reassignments, so the tests set those fields before the call that depends on them.
 * The tools are compared as pointers, which shows that the very object that was set comes back.
 * The state also keeps a flag, a parked tool and a cached drawing tool for a pointer, and a
 * reassignment moves these together with its tool.
 */
#include <gtest/gtest.h>

#include "EraserTool.h"
#include "HilighterTool.h"
#include "PenTool.h"
#include "SelectionTool.h"
#include "ToolState.h"
#include "ToolTestSupport.h"

namespace {

// The helpers make a new tool on each call, so a test that checks identity has to keep the pointer
// it passed in.
class ToolStateTest : public ::testing::Test
{
protected:
    boost::shared_ptr<CDrawingTool> Pen()
    {
        return boost::shared_ptr<CDrawingTool>(new CPenTool(0, 3, 255, 0, false, SDLineCapNoAnchor,
                                                            SDLineCapNoAnchor, SDDashStyleSolid,
                                                            boost::shared_ptr<SDImage>()));
    }
    boost::shared_ptr<CDrawingTool> Hilighter()
    {
        return boost::shared_ptr<CDrawingTool>(new CHilighterTool(0x0000FFFFu, 21, boost::shared_ptr<SDImage>()));
    }
    boost::shared_ptr<CDrawingTool> Eraser()
    {
        return boost::shared_ptr<CDrawingTool>(new CEraserTool(boost::shared_ptr<SDBitmap>(), 20, CAtlStringA()));
    }

    // Members are built in this order and destroyed in reverse, so the fake manager is in place
    // before the state is made and outlasts it.
    CFakeToolManagerScope scope;
    CFakeToolManager& manager = *scope.manager;
    CToolState state;
};

} // namespace

TEST_F(ToolStateTest, PointerToolsAndTheLastHeardPointer)
{
    boost::shared_ptr<CDrawingTool> mouse = Pen();
    state.SetTool(mouse, 0);
    // Before any pointer event -1 means the mouse.
    EXPECT_EQ(mouse, state.GetTool(-1));
    manager.lastPointer = 3;
    boost::shared_ptr<CDrawingTool> third = Hilighter();
    state.SetTool(third, 3);
    // With pointer 3 heard last, -1 now means pointer 3 and no longer the mouse.
    EXPECT_EQ(third, state.GetTool(-1));

    // No tool of its own: the pointer it was reassigned from lends its tool.
    manager.reassignedFrom[7] = 3;
    EXPECT_EQ(third, state.GetTool(7));
    // Pointer 8 has neither a tool nor a pointer it was reassigned from, so the answer is empty.
    EXPECT_FALSE(state.GetTool(8));
    // Only the low byte of the source counts.
    manager.reassignedFrom[9] = 0x103;
    // 0x103 has the low byte 3, so pointer 9 borrows the tool of pointer 3.
    EXPECT_EQ(third, state.GetTool(9));

    CAtlArray<POINTER_ID> pointers;
    state.GetPointerIDs(pointers);
    // Pointers 0 and 3. Looking up 7, 8 and 9 lent them a tool without adding entries.
    EXPECT_EQ(2u, pointers.GetCount());
}

TEST_F(ToolStateTest, SettingForAllPointersReachesOnlyKnownOnes)
{
    manager.lastPointer = 1;
    manager.lastInput = MakeInput(1, 2);
    // -1 reaches the pointers that already have an entry. There are none yet, so nothing is
    // stored, not even for pointer 1, which was heard last.
    state.SetTool(Pen(), -1);
    CAtlArray<POINTER_ID> pointers;
    state.GetPointerIDs(pointers);
    EXPECT_EQ(0u, pointers.GetCount());
    // The input is remembered only when the pointer heard from last is the one set.
    EXPECT_FALSE(state.GetToolOfInput(MakeInput(1, 2)));

    // Gives pointers 1 and 2 entries, so the next call with -1 has something to reach.
    state.SetTool(Pen(), 1);
    state.SetTool(Pen(), 2);
    boost::shared_ptr<CDrawingTool> shared = Hilighter();
    // Now the last pointer equals the -1 being set, so the input is remembered this time. In the
    // first call it was 1 and did not match.
    manager.lastPointer = -1;
    manager.lastInput = MakeInput(5, 1);
    state.SetTool(shared, -1);
    EXPECT_EQ(shared, state.GetTool(1));
    EXPECT_EQ(shared, state.GetTool(2));
    EXPECT_EQ(shared, state.GetToolOfInput(MakeInput(5, 1)));

    state.SetTool(boost::shared_ptr<CDrawingTool>(), 1); // an empty tool changes nothing
    EXPECT_EQ(shared, state.GetTool(1));
}

TEST_F(ToolStateTest, EraserEndRemembersOnlyErasers)
{
    const INPUT_ID eraserEnd = MakeInput(4, INPUT_TYPE_ERASER);
    manager.lastPointer = 4;
    manager.lastInput = eraserEnd;
    boost::shared_ptr<CDrawingTool> pen = Pen();
    // The pointer takes the pen, but the eraser end's own memory skips it because it is no eraser.
    state.SetTool(pen, 4);
    EXPECT_EQ(pen, state.GetTool(4));
    EXPECT_FALSE(state.GetToolOfInput(eraserEnd));
    EXPECT_EQ(TOOL_PEN, state.GetLastToolUsedOnMenuItem(eraserEnd, TOOL_PEN));

    boost::shared_ptr<CDrawingTool> eraser = Eraser();
    state.SetTool(eraser, 4);
    EXPECT_EQ(eraser, state.GetTool(4));
    EXPECT_EQ(eraser, state.GetToolOfInput(eraserEnd));
    EXPECT_EQ(TOOL_ERASER, state.GetLastToolUsedOnMenuItem(eraserEnd, TOOL_ERASER));
}

TEST_F(ToolStateTest, MenuItemsRememberTheLastKindUsed)
{
    const INPUT_ID input = MakeInput(2, 2);
    state.SetLastToolUsedOnMenuItem(input, Hilighter());
    // Asked for the pen, the answer is the highlighter: the two share a menu item, and the
    // highlighter was used last.
    EXPECT_EQ(TOOL_HILIGHTER, state.GetLastToolUsedOnMenuItem(input, TOOL_PEN));
    // The shape belongs to another item with nothing remembered, so the kind asked for comes back.
    EXPECT_EQ(TOOL_SHAPE, state.GetLastToolUsedOnMenuItem(input, TOOL_SHAPE));
    state.SetLastToolUsedOnMenuItem(-1, Pen()); // all inputs: nothing kept
    EXPECT_EQ(TOOL_PEN, state.GetLastToolUsedOnMenuItem(-1, TOOL_PEN));
    // Inputs above 0x7FFFFFFF are kept apart from the others.
    const INPUT_ID high = static_cast<INPUT_ID>(0x80000201u);
    state.SetLastToolUsedOnMenuItem(high, Pen());
    EXPECT_EQ(TOOL_PEN, state.GetLastToolUsedOnMenuItem(high, TOOL_PEN));
    EXPECT_EQ(TOOL_HILIGHTER, state.GetLastToolUsedOnMenuItem(input, TOOL_PEN));
}

TEST_F(ToolStateTest, FlagsAndParkedTools)
{
    // A pointer whose flag was not set reads as false.
    EXPECT_FALSE(state.GetToolState(5));
    state.SetToolState(5, true);
    EXPECT_TRUE(state.GetToolState(5));
    state.SetTool(Pen(), 0);
    state.SetToolState(-1, true); // pointers with a tool: the mouse only
    EXPECT_TRUE(state.GetToolState(-1));

    boost::shared_ptr<CDrawingTool> parked = Pen();
    state.SetCachedTool(6, parked);
    EXPECT_EQ(parked, state.GetCachedTool(6));
    state.SetCachedTool(-1, boost::shared_ptr<CDrawingTool>()); // clears every parked tool
    EXPECT_FALSE(state.GetCachedTool(6));
    EXPECT_FALSE(state.GetCachedTool(-1));
}

TEST_F(ToolStateTest, DrawingToolCacheFollowsTheReportedXml)
{
    // The cache compares this as plain text and not as parsed XML.
    const CAtlString xml(L"<polyline stroke=\"#000000\"/>");
    boost::shared_ptr<CDrawingTool> pen = Pen();
    state.SetTool(pen, 2);
    state.CacheDrawingTool(2); // no entry yet: nothing
    EXPECT_FALSE(state.HasCachedDrawingTool(xml, 2));

    state.SetDrawingToolXml(2, xml);
    // Reporting the XML makes the entry, but no tool is in it until CacheDrawingTool pairs it with
    // the pointer's current tool.
    EXPECT_FALSE(state.HasCachedDrawingTool(xml, 2));
    state.CacheDrawingTool(2);
    EXPECT_EQ(pen, state.GetCachedDrawingTool(xml, 2));
    // One extra space before the slash is enough to miss.
    EXPECT_FALSE(state.HasCachedDrawingTool(CAtlString(L"<polyline stroke=\"#000000\" />"), 2));

    // With false the tool is dropped but the reported XML stays, so caching again works without a
    // new report.
    state.ClearCachedDrawingTool(2, false);
    EXPECT_FALSE(state.HasCachedDrawingTool(xml, 2));
    state.CacheDrawingTool(2);
    EXPECT_TRUE(state.HasCachedDrawingTool(xml, 2));
    // With true the entry goes as well, so the next CacheDrawingTool finds no XML to pair the tool
    // with.
    state.ClearCachedDrawingTool(2, true);
    state.CacheDrawingTool(2);
    EXPECT_FALSE(state.HasCachedDrawingTool(xml, 2));

    // A pointer without a tool caches "no tool" and gains an empty entry.
    state.SetDrawingToolXml(9, xml);
    state.CacheDrawingTool(9);
    EXPECT_FALSE(state.HasCachedDrawingTool(xml, 9));
    CAtlArray<POINTER_ID> pointers;
    state.GetPointerIDs(pointers);
    // Pointer 2 and the empty entry of pointer 9.
    EXPECT_EQ(2u, pointers.GetCount());
}

TEST_F(ToolStateTest, ReassignmentMovesPointerEntriesOnly)
{
    const CAtlString xml(L"<x/>");
    boost::shared_ptr<CDrawingTool> pen = Pen();
    boost::shared_ptr<CDrawingTool> parked = Hilighter();
    // Set before SetTool, because the input is remembered when the pointer being set is the one
    // heard from last.
    manager.lastPointer = 1;
    manager.lastInput = MakeInput(1, 2);
    state.SetTool(pen, 1);
    state.SetToolState(1, true);
    state.SetCachedTool(1, parked);
    state.SetDrawingToolXml(1, xml);
    state.CacheDrawingTool(1);

    boost::shared_ptr<CDrawingTool> other = Eraser();
    // Gives the target a tool of its own, so that the move has to replace it.
    state.SetTool(other, 2);
    state.PerformPointerReassignment(1, 2);
    EXPECT_EQ(pen, state.GetTool(2));
    EXPECT_FALSE(state.GetTool(1));
    EXPECT_TRUE(state.GetToolState(2));
    EXPECT_FALSE(state.GetToolState(1));
    EXPECT_EQ(parked, state.GetCachedTool(2));
    EXPECT_EQ(pen, state.GetCachedDrawingTool(xml, 2));
    EXPECT_FALSE(state.HasCachedDrawingTool(xml, 1));
    // The input keeps the tool it had.
    EXPECT_EQ(pen, state.GetToolOfInput(MakeInput(1, 2)));

    // Nothing to move: the target stays as it was.
    state.PerformPointerReassignment(7, 2);
    EXPECT_EQ(pen, state.GetTool(2));
    EXPECT_EQ(parked, state.GetCachedTool(2));
}
