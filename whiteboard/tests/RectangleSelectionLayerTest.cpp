/*
 * Sends presses, moves and releases to the rectangle selection layer and checks which objects end
 * up in which pointer's selection, what is repainted and what is drawn. Tests place objects
 * through the shared fixture, may give a pointer a selection first, then drive the layer with
 * coordinates that decide what the marquee covers. Results are read back from the controller, the
 * host's selecting map, the repaint list or a recording context. A marquee needs a press by its
 * pointer, holding the selection tool, before moves and releases act on it.
 */
#include <gtest/gtest.h>

#include "RectangleSelectionLayer.h"
#include "SelectionLayersTestSupport.h"

namespace {

class RectangleSelectionTest : public SelectionLayersFixture
{
protected:
    void SetUp() override
    {
        SelectionLayersFixture::SetUp();
        layer.reset(new CRectangleSelectionLayer(tools, document->uiState.get(), &host, false, NULL_PAGE_LAYER));
    }
    // The left-button bit 1 is added to the caller's modifiers, so 0x8 arrives as 0x9, Ctrl plus
    // button, and 0x4 as 0x5, Shift plus button. The action is an output of the call, kept for the
    // test to read.
    HRESULT Press(float x, float y, POINTER_ID pointer, unsigned flags = 0)
    {
        CURSORACTION action = 0;
        const HRESULT result = layer->OnLButtonDown(pointer, CPageLayer::Context(), flags | 1, PointF(x, y), action);
        lastAction = action;
        return result;
    }
    HRESULT Drag(float x, float y, POINTER_ID pointer, unsigned flags = 1)
    {
        return layer->OnMouseMove(pointer, CPageLayer::Context(), flags, PointF(x, y));
    }
    HRESULT Release(float x, float y, POINTER_ID pointer)
    {
        return layer->OnLButtonUp(pointer, CPageLayer::Context(), 1, PointF(x, y));
    }
    // False both for a pointer that the host's map does not hold and for one stored as false; a
    // test cannot tell these apart.
    bool IsSelecting(POINTER_ID pointer)
    {
        bool value = false;
        return host.selecting->Lookup(pointer, value) && value;
    }

    boost::shared_ptr<CRectangleSelectionLayer> layer;
    CURSORACTION lastAction = 0;
};

} // namespace

TEST_F(RectangleSelectionTest, AClickSelectsNothingButALockedObjectUnderIt)
{
    CComPtr<CSelectable> free = Place(RectF(100, 100, 80, 60));
    CComPtr<CSelectable> locked = Place(RectF(300, 100, 80, 60));
    SetLong(locked, PROPID_LOCKFLAGS, 30);
    CComPtr<CSelectable> earlier = Place(RectF(500, 100, 80, 60));
    Select(kPen, {earlier});

    // The point lies inside the unlocked object, 100 to 180 by 100 to 160, yet the press starts a
    // marquee instead of taking it. Without a move the marquee stays empty.
    EXPECT_EQ(Press(140, 130, kPen), S_OK);
    EXPECT_EQ(lastAction, 2);
    EXPECT_TRUE(IsSelecting(kPen));
    EXPECT_EQ(Release(140, 130, kPen), S_OK);
    EXPECT_FALSE(Selected(free));
    EXPECT_FALSE(IsSelecting(kPen));

    // With Ctrl the locked object is not taken; plainly it becomes the only one.
    EXPECT_EQ(Press(340, 130, kPen, 0x8), S_OK);
    EXPECT_EQ(Release(340, 130, kPen), S_OK);
    EXPECT_FALSE(Selected(locked));
    EXPECT_EQ(Press(340, 130, kPen), S_OK);
    EXPECT_EQ(Release(340, 130, kPen), S_OK);
    EXPECT_TRUE(SelectedBy(kPen, locked));
    EXPECT_FALSE(Selected(earlier));
    // A release without a marquee.
    EXPECT_EQ(Release(340, 130, kPen), S_FALSE);
}

TEST_F(RectangleSelectionTest, AMarqueeTakesAnObjectWhenItCoversMoreThanHalfOfIt)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 100, 100));
    Press(90, 90, kFinger);
    // From x 90 to 150 the marquee covers 50 of the object's 100 units of width and all its
    // height: exactly half, which is not enough. One unit more makes 5100 of 10000, and the object
    // is taken before the release.
    EXPECT_EQ(Drag(150, 210, kFinger), S_OK);
    EXPECT_FALSE(Selected(a));
    EXPECT_EQ(Drag(151, 210, kFinger), S_OK);
    EXPECT_TRUE(SelectedBy(kFinger, a));
    EXPECT_EQ(Release(151, 210, kFinger), S_OK);
    EXPECT_TRUE(SelectedBy(kFinger, a));
    EXPECT_EQ(OwnerInput(a), tools->GetInputID(kFinger));
}

TEST_F(RectangleSelectionTest, DraggingBackOffReleasesOnlyWhatTheMarqueeTook)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 50, 50));
    CComPtr<CSelectable> held = Place(RectF(200, 100, 50, 50));
    Select(kPen, {held});

    Press(90, 90, kPen);
    Drag(260, 160, kPen);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, held));
    // The marquee shrinks to 5 by 5 units and touches neither object. The one it took is let go,
    // while the one the pen held before the press stays, although the marquee had covered both.
    Drag(95, 95, kPen);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(SelectedBy(kPen, held));
    Release(95, 95, kPen);
}

TEST_F(RectangleSelectionTest, AMarqueeTakesOtherInputsObjectsButNotHeldLockedOrDraggedOnes)
{
    CComPtr<CSelectable> fingers = Place(RectF(100, 100, 50, 50));
    CComPtr<CSelectable> dragged = Place(RectF(200, 100, 50, 50));
    CComPtr<CSelectable> locked = Place(RectF(300, 100, 50, 50));
    CComPtr<CSelectable> held = Place(RectF(400, 100, 50, 50));
    SetLong(locked, PROPID_LOCKFLAGS, 2);
    Select(kFinger, {fingers});
    Select(kMouse, {held});
    // All four objects lie wholly inside the marquee, 90 to 460 by 90 to 160, so their state alone
    // decides. Being selected by another pointer does not keep an object from the pen; being
    // manipulated by that pointer does.
    controller->SetAnnotationIsBeingManipulated(kMouse, AsBase(held));
    host.dragged.Add(IdOf(dragged));

    Press(90, 90, kPen);
    Drag(460, 160, kPen);
    Release(460, 160, kPen);
    EXPECT_TRUE(SelectedBy(kPen, fingers));
    EXPECT_EQ(OwnerInput(fingers), tools->GetInputID(kPen));
    EXPECT_FALSE(Selected(dragged));
    EXPECT_FALSE(Selected(locked));
    EXPECT_TRUE(SelectedBy(kMouse, held));
}

TEST_F(RectangleSelectionTest, CtrlTogglesWhatWasSelectedAndShiftKeepsIt)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 50, 50));
    CComPtr<CSelectable> b = Place(RectF(200, 100, 50, 50));
    Select(kPen, {a});

    Press(90, 90, kPen, 0x8);
    EXPECT_EQ(layer->GetMode(), 1);
    // The toggle is measured against the selection at the press, not at the last move: covering
    // the first object turns it off, backing away turns it on again, and the wider marquee turns
    // it off once more.
    Drag(160, 160, kPen);
    EXPECT_FALSE(Selected(a));
    Drag(95, 95, kPen);
    EXPECT_TRUE(SelectedBy(kPen, a));
    Drag(260, 160, kPen);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(SelectedBy(kPen, b));
    Release(260, 160, kPen);
    EXPECT_EQ(layer->GetMode(), 0);

    controller->GetAllUsersPageSelection()->UnselectAll(true);
    Select(kPen, {a});
    Press(190, 90, kPen, 0x4);
    EXPECT_EQ(layer->GetMode(), 2);
    Drag(260, 160, kPen);
    Release(260, 160, kPen);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, b));
    // The marquee's own set was given up for the pen's set and is ended.
    EXPECT_EQ(controller->GetMarqueeCount(), 0u);
}

TEST_F(RectangleSelectionTest, AShiftClickSpansFromTheLastSelectedObjectToTheClick)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 50, 50));
    CComPtr<CSelectable> between = Place(RectF(200, 150, 50, 50));
    CComPtr<CSelectable> beyond = Place(RectF(400, 150, 50, 50));
    Select(kPen, {a});
    // No move is sent, so press and release must find the span themselves. It runs from the object
    // at 100,100 to the click at 300,260: the object at 200 to 250 falls inside, the one starting
    // at 400 does not.
    Press(300, 260, kPen, 0x4);
    EXPECT_EQ(Release(300, 260, kPen), S_OK);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, between));
    EXPECT_FALSE(Selected(beyond));
}

TEST_F(RectangleSelectionTest, TheModeFollowsTheLatestPressWhileEachPointerKeepsItsMarquee)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 50, 50));
    CComPtr<CSelectable> b = Place(RectF(400, 100, 50, 50));
    Press(90, 90, kPen, 0x8);
    // The layer has one mode for all pointers, so this plain press turns the pen's Ctrl mode 1
    // into 0 while the pen's marquee is still open. Rectangles and selection sets stay separate
    // per pointer.
    Press(390, 90, kFinger);
    EXPECT_EQ(layer->GetMode(), 0);
    Drag(160, 160, kPen);
    Drag(460, 160, kFinger);
    EXPECT_EQ(layer->GetRect(kPen), CRect(90, 90, 160, 160));
    EXPECT_EQ(layer->GetRect(kFinger), CRect(390, 90, 460, 160));
    Release(160, 160, kPen);
    Release(460, 160, kFinger);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kFinger, b));
    EXPECT_NE(controller->FindSelectionSetID(IdOf(a)), controller->FindSelectionSetID(IdOf(b)));
}

TEST_F(RectangleSelectionTest, OnlyTheSelectionToolDrawsAMarqueeAndAMoveWithoutButtonEndsIt)
{
    CComPtr<CSelectable> a = Place(RectF(100, 100, 50, 50));
    tools->tools[kPen] = TOOL_PEN;
    EXPECT_EQ(Press(90, 90, kPen), E_NOTIMPL);
    EXPECT_EQ(Drag(160, 160, kPen), E_NOTIMPL);
    EXPECT_EQ(Release(160, 160, kPen), S_FALSE);
    EXPECT_FALSE(Selected(a));

    tools->tools[kPen] = TOOL_SELECTION;
    Press(90, 90, kPen);
    // Flags 0 say that no button is held. A later move with the button flag does not revive the
    // marquee, and the release now gives E_NOTIMPL, not the S_FALSE of a pointer that had none.
    EXPECT_EQ(Drag(120, 120, kPen, 0), E_NOTIMPL);
    EXPECT_FALSE(IsSelecting(kPen));
    EXPECT_EQ(Drag(160, 160, kPen), E_NOTIMPL);
    EXPECT_EQ(Release(160, 160, kPen), E_NOTIMPL);
    EXPECT_FALSE(Selected(a));
}

TEST_F(RectangleSelectionTest, AChangingMarqueeRepaintsTheOldAndNewOutlinesWithAMargin)
{
    Press(100, 100, kPen);
    repaints.clear();
    Drag(200, 150, kPen);
    Drag(180, 150, kPen);
    Drag(182, 152, kPen);
    Release(182, 152, kPen);
    ASSERT_EQ(repaints.size(), 5u);
    EXPECT_EQ(repaints[0], CRect(90, 90, 210, 160));
    // This equals the old outline, 100,100 to 200,150, grown by 10 and joined with the new one,
    // 100,100 to 180,150, grown by 20: right 210 comes from the old, left 80 and bottom 170 from
    // the new. Without the old part a shrinking marquee would leave its former edge on screen.
    EXPECT_EQ(repaints[1], CRect(80, 80, 210, 170));
    EXPECT_EQ(repaints[2], CRect(80, 80, 202, 172));
    EXPECT_EQ(repaints[3], CRect(80, 80, 202, 172));
    // The marquee disappears at the release.
    EXPECT_EQ(repaints[4], CRect(100, 100, 182, 152));
    // Nothing is selected while the marquee is at most 4 x 4.
    CComPtr<CSelectable> tiny = Place(RectF(300, 300, 2, 2));
    Press(299, 299, kPen);
    // The object lies fully inside this 4 by 4 marquee, so the size limit alone keeps it out. At 5
    // by 6 it is taken.
    Drag(303, 303, kPen);
    EXPECT_FALSE(Selected(tiny));
    Drag(304, 305, kPen);
    EXPECT_TRUE(Selected(tiny));
}

TEST(RectangleSelectionColours, ALoneMarqueeIsFaintBlueAndSeveralAreBlueForFingersAndGreenForPens)
{
    struct Case {
        int type;
        uint32_t counter;
        bool single;
        uint32_t colour;
    };
    // Alone, the colour ignores the counter. Otherwise types 1 and 2 take a shade by counter, with
    // alpha falling from 0x1E through 0x14 to 0x0A, while types 0 and 4 keep the faint blue.
    const Case cases[] = {
        {1, 0, true, 0x190000FFu},  {2, 1, true, 0x190000FFu},  {0, 0, false, 0x190000FFu},
        {4, 0, false, 0x190000FFu}, {1, 0, false, 0x1E233CE1u}, {1, 1, false, 0x140064FFu},
        {1, 2, false, 0x0A0096FFu}, {2, 0, false, 0x1E006937u}, {2, 1, false, 0x1400AA46u},
        {2, 5, false, 0x0A00DC00u},
    };
    for (const Case& c : cases) {
        CRectangleSelectionLayer::selectionSetIndex index;
        index.counters[c.type == 1 ? 0 : 1] = c.counter;
        EXPECT_EQ(CRectangleSelectionLayer::GetSelectionBoxColor(InputOf(3, c.type), index, c.single), c.colour)
            << c.type << " " << c.counter << " " << c.single;
    }
}

TEST_F(RectangleSelectionTest, MarqueesAreDrawnInTheColoursOfTheirUsers)
{
    boost::shared_ptr<CMarqueeRecordingContext> context(new CMarqueeRecordingContext());
    Press(100, 100, kPen);
    Drag(200, 150, kPen);
    layer->DrawBackingStoreOnTop(context, CRect(0, 0, 800, 600));
    ASSERT_EQ(context->shapes.size(), 2u);
    EXPECT_EQ(context->shapes[0].kind, "fill");
    EXPECT_EQ(context->shapes[0].colour, 0x190000FFu);
    EXPECT_FLOAT_EQ(context->shapes[0].rect.Width, 100.0f);
    EXPECT_EQ(context->shapes[1].kind, "outline");
    EXPECT_EQ(context->shapes[1].colour, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(context->shapes[1].rect.X, 99.0f);

    // A finger selects too: each marquee takes its kind's first shade.
    Press(300, 300, kFinger);
    Drag(400, 400, kFinger);
    context->shapes.clear();
    layer->DrawBackingStoreOnTop(context, CRect(0, 0, 800, 600));
    std::vector<uint32_t> fills;
    for (const auto& shape : context->shapes)
        if (shape.kind == "fill")
            fills.push_back(shape.colour);
    std::sort(fills.begin(), fills.end());
    EXPECT_EQ(fills, (std::vector<uint32_t>{0x1E006937u, 0x1E233CE1u}));
}

TEST_F(RectangleSelectionTest, ALoneMarqueeBesideAnotherUsersSelectionIsNotAlone)
{
    boost::shared_ptr<CMarqueeRecordingContext> context(new CMarqueeRecordingContext());
    CComPtr<CSelectable> fingers = Place(RectF(500, 500, 50, 50));
    // The finger has a selection but no marquee. That already counts as a second user, so the
    // pen's fill takes its first shade instead of the faint blue.
    Select(kFinger, {fingers});
    Press(100, 100, kPen);
    Drag(200, 150, kPen);
    layer->DrawBackingStoreOnTop(context, CRect(0, 0, 800, 600));
    ASSERT_FALSE(context->shapes.empty());
    EXPECT_EQ(context->shapes[0].colour, 0x1E006937u);
}

TEST_F(RectangleSelectionTest, TheCursorIsThatOfTheLastMouseInputsTool)
{
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    struct Case {
        TOOL tool;
        std::vector<PFCURSOR> cursor;
    };
    const Case cases[] = {
        {TOOL_SELECTION, {0}}, {TOOL_PEN, {11}},      {TOOL_CALLIGRAPHIC, {11}}, {TOOL_HILIGHTER, {10}},
        {TOOL_FANCYPEN, {9}},  {TOOL_TEXT, {13}},     {TOOL_STRAIGHTLINE, {7}},  {TOOL_CURVELINE, {22}},
        {TOOL_SHAPE, {12}},    {TOOL_ERASER, {8}},    {TOOL_FILL, {20}},         {TOOL_SHAPERECOGNITION, {10}},
        {TOOL_PRESENTATION, {21}}, {TOOL_EQUATION, {13}}, {TOOL_MEASUREMENT, {}},
    };
    // The calls below pass the pen, so the table holds only if the layer looks up the finger's
    // tool. An empty cursor list means S_OK without a cursor being set.
    tools->lastPointer = kFinger;
    for (const Case& c : cases) {
        tools->tools[kFinger] = c.tool;
        services->cursors.clear();
        EXPECT_EQ(layer->SetCursor(kPen, services, tagPOINT{0, 0}), S_OK);
        EXPECT_EQ(services->cursors, c.cursor) << c.tool;
    }
}
