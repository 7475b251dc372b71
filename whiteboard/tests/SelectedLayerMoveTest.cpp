// Moving selected objects, the end of a contact on them (click selection,
// the object menu, interactive objects) and the keyboard.
#include <gtest/gtest.h>

#include <Qt>

#include "SelectedLayerManipulationTestSupport.h"
#include "DragStepsTestSupport.h"

namespace {

// An object at (100, 100, 80 x 60): its body around (140, 130), its menu
// button at (186, 94), its rotate handle at (140, 80), its resize handle at
// (186, 166).
const RectF kBox(100, 100, 80, 60);
const PointF kBody(140, 130);
// The menu and resize points sit 6 units outside the corners of kBox: 180 + 6 = 186 across, 100 -
// 6 = 94 above and 160 + 6 = 166 below. Change the box and these points must move with it, or the
// presses hit other parts.
const PointF kMenu(186, 94);
const PointF kResize(186, 166);

// Adds nothing to the fixture. gtest makes a new instance for each test, so the fixture's members
// start afresh between tests, but a loop inside one test has to clear away its own objects and
// selections.
class SelectedLayerMoveTest : public ManipulationFixture
{
};

} // namespace

// --- Moving ----------------------------------------------------------------------------------

TEST_F(SelectedLayerMoveTest, TheFirstMoveOfABodyContactDragsTheWholeSetOnceAndLaterMovesGoOn)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> b = PlaceHandled(RectF(300, 100, 80, 60));
    CComPtr<CHandled> c = PlaceHandled(RectF(500, 100, 80, 60));
    Select(kPen, {a, b, c});
    // The press lands on a alone; b and c can join the drag only through the pen's selection.
    ASSERT_EQ(Down(kBody, kPen), S_OK);
    EXPECT_TRUE(layer->IsTapPending(kPen));

    EXPECT_EQ(Move(PointF(150, 140), kPen), S_OK);
    // One move of 10 units is enough to end the pending tap, so the release of this contact no
    // longer counts as a click.
    EXPECT_FALSE(layer->IsTapPending(kPen));
    EXPECT_EQ(page.drags->GetDragContext(kPen).ids.GetCount(), 3u);
    // The drag-and-drop layer carries the objects from here on.
    EXPECT_EQ(Move(PointF(160, 150), kPen), E_FAIL);
    EXPECT_EQ(Move(PointF(170, 160), kPen), E_FAIL);
    // Still 3 after the declined moves: the ids went in with the first move and are not appended
    // again.
    EXPECT_EQ(page.drags->GetDragContext(kPen).ids.GetCount(), 3u);
}

// However few and large the moves, a dragged selection keeps the pointer's
// whole way from the press: the move that starts the drag counts too.
TEST_F(SelectedLayerMoveTest, ADraggedSelectionFollowsThePointerFromThePressInAnySteps)
{
    // What this layer declines goes on to the drag-and-drop layer at the
    // end of the chain.
    auto chain = [this](WhiteboardPage::ContactState state, PointF at) {
        // The state is part of the contact itself, so both layers are handed the same contact, not
        // one rebuilt on the way.
        const Contact contact = At(at.X, at.Y, kPen, state);
        if (state == WhiteboardPage::ContactDown)
            return layer->OnSingleContactDown(CPageLayer::Context(), contact);
        // The selected layer is asked first, and only a result other than S_OK sends the move on.
        // The move that starts the drag is answered with S_OK, so page.drags does not get it from
        // this chain, yet the bounds are checked after that move as well.
        if (state == WhiteboardPage::ContactMove)
            return layer->OnSingleContactMove(CPageLayer::Context(), contact) == S_OK
                       ? S_OK
                       : page.drags->OnSingleContactMove(CPageLayer::Context(), contact);
        return layer->OnSingleContactUp(CPageLayer::Context(), contact) == S_OK
                   ? S_OK
                   : page.drags->OnSingleContactUp(CPageLayer::Context(), contact);
    };
    for (const DragSteps& c : kDragStepCases) {
        SCOPED_TRACE(c.name());
        CComPtr<CHandled> a = PlaceHandled(kBox);
        CComPtr<CHandled> b = PlaceHandled(RectF(100, 300, 80, 60));
        Select(kPen, {a, b});
        ASSERT_EQ(chain(WhiteboardPage::ContactDown, kBody), S_OK);
        for (int i = 1; i <= c.steps; ++i) {
            // Each point is worked out from the press, not from the previous point, so rounding
            // cannot pile up over many steps. With i = 3 the pointer is at y = 133 and the top of
            // a is expected at 103.
            chain(WhiteboardPage::ContactMove, PointF(kBody.X + c.step * i, kBody.Y + 1.0f * i));
            EXPECT_FLOAT_EQ(a->Bounds().X, kBox.X + c.step * i) << "after move " << i;
            EXPECT_FLOAT_EQ(a->Bounds().Y, kBox.Y + 1.0f * i) << "after move " << i;
            // b starts at the same x as a, so kBox.X serves for both. Its own start at y = 300
            // comes into play only in the check after the release.
            EXPECT_FLOAT_EQ(b->Bounds().X, kBox.X + c.step * i) << "after move " << i;
        }
        // The release is 200 across and one unit down for each step taken. It goes through the
        // chain like the moves, and the bounds must match this last point too.
        chain(WhiteboardPage::ContactUp, PointF(kBody.X + 200, kBody.Y + c.steps));
        EXPECT_FLOAT_EQ(a->Bounds().X, kBox.X + 200) << "released";
        EXPECT_FLOAT_EQ(a->Bounds().Y, kBox.Y + c.steps) << "released";
        EXPECT_FLOAT_EQ(b->Bounds().X, kBox.X + 200) << "released";
        EXPECT_FLOAT_EQ(b->Bounds().Y, 300.0f + c.steps) << "released";
        // The next case places its objects at the same spots. Objects left over here would lie
        // under its press, and a leftover selection would be dragged along.
        controller->GetPageSelection(kPen)->UnselectAll(true);
        model->RemoveFromForeground(AsBase(a));
        model->RemoveFromForeground(AsBase(b));
    }
}

TEST_F(SelectedLayerMoveTest, MovesOfOtherPartsGoToTheirHandlersOrOn)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    Select(kFinger, {a});
    // A contact that hit nothing is not this layer's.
    EXPECT_EQ(Down(PointF(600, 500), kFinger), E_NOTIMPL);
    // The press on the empty spot was declined, and its moves fail in the same way although the
    // pointer is known to the layer.
    EXPECT_EQ(Move(PointF(610, 500), kFinger), E_FAIL);
    // A pointer the layer never saw has nothing hit.
    EXPECT_EQ(Move(PointF(10, 10), 42), E_FAIL);
    EXPECT_EQ(layer->GetHitTest(42), 1u);
    // A rotate handle whose object was let go of goes on.
    Select(kFinger, {a});
    ASSERT_EQ(Down(PointF(140, 80), kFinger), S_OK);
    // Lets go of the object between the press and the move. The handle was hit, but the move finds
    // nothing to turn, so it fails and the rotation stays 0.
    controller->ClearAnnotationBeingManipulated(kFinger);
    EXPECT_EQ(Move(PointF(150, 80), kFinger), E_FAIL);
    EXPECT_FLOAT_EQ(a->get_Rotation(), 0);
    Up(PointF(150, 80), kFinger);

    // A movie that another pointer plays takes no move of this one.
    CComPtr<CHandled> movie = PlaceHandled(RectF(400, 300, 80, 60), ANNOTATION_FLASH);
    movie->offersMovie = true;
    movie->interactive = true;
    ASSERT_EQ(Down(PointF(440, 330), kPen), S_OK);
    ASSERT_EQ(layer->GetHitTest(kPen), 0x400u);
    // Taken as a baseline after the press, so the checks count only what the moves below add.
    const int moves = movie->moves;
    EXPECT_EQ(Move(PointF(445, 330), kPen), S_OK);
    EXPECT_EQ(movie->moves, moves + 1);
    ASSERT_EQ(Down(PointF(440, 330), kPen2), S_OK);
    ASSERT_EQ(layer->GetHitTest(kPen2), 0x400u);
    EXPECT_EQ(Move(PointF(450, 330), kPen2), S_OK);
    // The second pen's move got S_OK but did not reach the movie: it is swallowed, not passed on.
    // The count therefore stays at the first pen's single move.
    EXPECT_EQ(movie->moves, moves + 1);
    // The cast picks the IFlashAnnotation part of the object. With several base classes its
    // address can differ from that of the object, so the plain pointer would not do for the
    // comparison.
    EXPECT_EQ(layer->GetFlashInputTarget(), static_cast<IFlashAnnotation*>(movie.p));
}

TEST_F(SelectedLayerMoveTest, ACopyDragOffAClonerDragsUnlockedCopiesThatBecomeThePointersSelection)
{
    CComPtr<CHandled> cloner = PlaceHandled(kBox);
    // One cloner in the set is enough to turn the drag into a copy drag for all of it: other has
    // no such property, and two copies are still expected.
    cloner->PutProperty(CBoolProp(PROPID_CLONER, true));
    CComPtr<CHandled> other = PlaceHandled(RectF(300, 100, 80, 60));
    Select(kPen, {cloner, other});
    ASSERT_EQ(Down(kBody, kPen), S_OK);
    ASSERT_EQ(Move(PointF(150, 140), kPen), S_OK);

    const std::vector<ANNOTATION_ID> copies = layer->GetCloneIds(kPen);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(layer->GetCloneIds(kFinger).empty());
    for (ANNOTATION_ID id : copies) {
        CComPtr<IAnnotation4Base> copy = model->FindInMasterList(id);
        ASSERT_TRUE(copy);
        // Both variables start with values the checks below reject, so a read that reports success
        // without writing anything is caught.
        bool isCloner = true;
        LONG lock = -1;
        EXPECT_TRUE(PageObjects::ReadBool(copy, PROPID_CLONER, isCloner));
        EXPECT_TRUE(PageObjects::ReadLong(copy, PROPID_LOCKFLAGS, lock));
        EXPECT_FALSE(isCloner);
        EXPECT_EQ(lock, 0);
    }
    // The drag's record is the drop's to close.
    EXPECT_EQ(records, std::vector<int>{38});
    // The copy drag opened its own record, so the drop is told to finish it. The next test covers
    // the case where the record was already open.
    EXPECT_TRUE(page.drags->GetFinishUndoOnDrop());

    // The release passes the layer and drops the copies at the chain's end;
    // then they are the pen's selection instead of the originals.
    const Contact up = At(150, 140, kPen, WhiteboardPage::ContactUp);
    // The layer declines the release, so the test plays the rest of the chain by calling
    // page.drags itself.
    EXPECT_EQ(layer->OnSingleContactUp(CPageLayer::Context(), up), E_NOTIMPL);
    page.drags->OnSingleContactUp(CPageLayer::Context(), up);
    // The change of selection is checked only after the page's queued work has run; the release
    // alone is not taken to have done it.
    page.RunQueued();
    EXPECT_FALSE(Selected(cloner));
    EXPECT_FALSE(Selected(other));
    for (ANNOTATION_ID id : copies)
        EXPECT_TRUE(controller->GetPageSelection(kPen)->IsSelected(id));
    EXPECT_TRUE(layer->GetCloneIds(kPen).empty());
}

TEST_F(SelectedLayerMoveTest, ACopyDragInsideAnOpenRecordAddsToItAndLeavesItsClosingAlone)
{
    CComPtr<CHandled> cloner = PlaceHandled(kBox);
    cloner->PutProperty(CBoolProp(PROPID_CLONER, true));
    Select(kPen, {cloner});
    ASSERT_EQ(Down(kBody, kPen), S_OK);
    // Opens a record before the move, as a caller in the middle of a larger command would. The
    // status returned is needed again to finish it.
    const int status = Undo()->StartCommand(tagUNDOREDOTYPE(32), kPen, 0, CAtlString());
    ASSERT_EQ(status, 5);
    ASSERT_EQ(Move(PointF(150, 140), kPen), S_OK);
    // Only the outer record is there; the 38 that a copy drag writes on its own does not appear.
    EXPECT_EQ(records, std::vector<int>{32});
    // Were this true, the drop would finish a record that it did not open. Here the test finishes
    // it with its own status.
    EXPECT_FALSE(page.drags->GetFinishUndoOnDrop());
    EXPECT_EQ(layer->GetCloneIds(kPen).size(), 1u);
    Undo()->FinishCommand(status, kPen);
}

TEST_F(SelectedLayerMoveTest, AProtractorStaysSelectedOnlyWhileItsContactHasNotMoved)
{
    // The smallest shift already counts as a move. Floats near 400 lie about 0.00003 apart, so
    // 400.01 remains different from 400 and the second round really tests movement.
    for (float away : {0.0f, 0.01f}) {
        SCOPED_TRACE(away);
        CComPtr<CHandled> protractor = PlaceHandled(RectF(300, 100, 200, 100), ANNOTATION_PROTRACTOR);
        protractor->interactive = true;
        const PointF down(400, 150);
        ASSERT_EQ(Down(down, kPen), S_OK);
        // The press itself selects the protractor, as no Select call comes before it. The move
        // that follows decides whether it stays selected.
        ASSERT_TRUE(SelectedBy(kPen, protractor));
        Move(PointF(down.X + away, down.Y), kPen);
        EXPECT_EQ(SelectedBy(kPen, protractor), away == 0.0f);
        Up(PointF(down.X + away, down.Y), kPen);
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        controller->RemoveFromForeground(IdOf(protractor), POINTER_ID(-1));
    }
}

// --- Contact up and click selection ----------------------------------------------------------

TEST_F(SelectedLayerMoveTest, AShiftTapDeselectsButAShiftDragLeavesTheSelection)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> b = PlaceHandled(RectF(300, 100, 80, 60));
    Select(kPen, {a, b});
    ASSERT_EQ(Down(kBody, kPen, 0x4), S_OK);
    // The tap has done its work, yet the release is still declined so that the layers behind this
    // one see it too.
    EXPECT_EQ(Up(kBody, kPen, 0x4), E_NOTIMPL);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(SelectedBy(kPen, b));
    // The tapped object is free for the next contact of anyone.
    EXPECT_EQ(Held(kPen), nullptr);

    // Select adds to what the pen already has: b is still selected from before, and both are
    // expected after the drag.
    Select(kPen, {a});
    ASSERT_EQ(Down(kBody, kPen, 0x4), S_OK);
    Move(PointF(150, 140), kPen, 0x4);
    Up(PointF(150, 140), kPen, 0x4);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(b));

    // A tap on a selected link deselects it; a drag from it does not.
    a->isLink = true;
    ASSERT_EQ(Down(kBody, kPen), S_OK);
    // Makes sure the press was taken as one on a link. Without this check a press on the plain
    // body could let the drag half pass for the wrong reason.
    ASSERT_EQ(layer->GetHitTest(kPen), 0x80u);
    Up(kBody, kPen);
    EXPECT_FALSE(Selected(a));
    Select(kPen, {a});
    ASSERT_EQ(Down(kBody, kPen), S_OK);
    Move(PointF(150, 140), kPen);
    Up(PointF(150, 140), kPen);
    EXPECT_TRUE(Selected(a));
    // Must be reset before the plain tap below, since a tap on a selected link would deselect a.
    a->isLink = false;

    // A plain tap changes nothing.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    Select(kPen, {a, b});
    ASSERT_EQ(Down(kBody, kPen), S_OK);
    Up(kBody, kPen);
    EXPECT_TRUE(SelectedBy(kPen, a));
    EXPECT_TRUE(SelectedBy(kPen, b));
}

TEST_F(SelectedLayerMoveTest, ATapOnAClonersHandleMakesItTheInputsOnlySelectionUnlessTheContactMoved)
{
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        CComPtr<CHandled> cloner = PlaceHandled(kBox);
        cloner->PutProperty(CBoolProp(PROPID_CLONER, true));
        CComPtr<CHandled> mate = PlaceHandled(RectF(300, 300, 80, 60));
        CComPtr<CHandled> elsewhere = PlaceHandled(RectF(500, 300, 80, 60));
        Select(kPen, {cloner});
        // Gives a second input its own selection, which shows whether the tap clears only the set
        // of the pen that made it.
        Select(kPen2, {elsewhere});
        ASSERT_EQ(Down(kResize, kPen), S_OK);
        ASSERT_EQ(layer->GetHitTest(kPen), 0x400000u);
        // Another set of the same pen, made while the contact is down.
        Select(kPen, {mate});
        if (moved)
            Move(PointF(200, 170), kPen);
        EXPECT_EQ(Up(moved ? PointF(200, 170) : kResize, kPen), E_NOTIMPL);
        EXPECT_TRUE(Selected(cloner));
        // After a plain tap the cloner alone is left and mate is dropped. After a move to (200,
        // 170) the release leaves the set as it was, so the expected value is simply moved.
        EXPECT_EQ(Selected(mate), moved);
        // Another input's selection is not touched.
        EXPECT_TRUE(Selected(elsewhere));
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        for (CHandled* o : {cloner.p, mate.p, elsewhere.p})
            controller->RemoveFromForeground(IdOf(o), POINTER_ID(-1));
    }
}

TEST_F(SelectedLayerMoveTest, ReleasingTheMenuButtonOpensTheMenuAtTheTruncatedPoint)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    Select(kMouse, {a});
    // Both fractions are above one half, so rounding would give (187, 95). Only cutting them off
    // gives the expected (186, 94).
    const PointF button(186.7f, 94.9f);
    ASSERT_EQ(Down(button, kMouse), S_OK);
    EXPECT_TRUE(page.menus.empty());
    EXPECT_EQ(Up(button, kMouse), S_OK);
    ASSERT_EQ(page.menus.size(), 1u);
    EXPECT_EQ(page.menus[0].x, 186);
    EXPECT_EQ(page.menus[0].y, 94);
    // An up the layer never took the down of goes on.
    EXPECT_EQ(Up(button, kMouse), E_NOTIMPL);
    EXPECT_EQ(page.menus.size(), 1u);
}

TEST_F(SelectedLayerMoveTest, AnInteractiveObjectsOwnInteractionEndsInOneRecordOfItsKind)
{
    // One way an object's own interaction can end: its kind, what the release returns, and the
    // undo records it must leave.
    struct Case {
        tagINTERACTION_TYPE kind;
        HRESULT result;
        std::vector<int> records;
        bool readable; // the object answers for its settings
    };
    // The result and the records are separate matters. An unreadable setting still ends with S_OK
    // and only its record is left out, while the two kinds with E_NOTIMPL pass the release on.
    const Case cases[] = {
        {INTERACTION_TYPE_RESIZE, S_OK, {29}, true},
        {INTERACTION_TYPE_SETTINGS, S_OK, {107}, true},
        {INTERACTION_TYPE_TOGGLE_143, S_OK, {106}, true},
        {INTERACTION_TYPE_SETTING_141, S_OK, {104}, true},
        {INTERACTION_TYPE_SETTING_116, S_OK, {108}, true},
        {INTERACTION_TYPE_NONE, E_NOTIMPL, {}, true},
        {INTERACTION_TYPE_OWN, E_NOTIMPL, {}, true},
        // A setting that cannot be read is not recorded at all.
        {INTERACTION_TYPE_SETTINGS, S_OK, {}, false},
        {INTERACTION_TYPE_SETTING_141, S_OK, {}, false},
        {INTERACTION_TYPE_SETTING_116, S_OK, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + (c.readable ? "" : " unreadable"));
        CComPtr<CHandled> tool = PlaceHandled(RectF(100, 300, 400, 60), ANNOTATION_RULER);
        tool->interactive = true;
        tool->workingArea = true;
        tool->interaction = c.kind;
        if (c.readable)
            tool->settings = {{141, 0}, {142, 0}, {143, 0}, {116, 0}};
        Select(kMouse, {tool});
        ASSERT_EQ(Down(PointF(300, 330), kMouse), S_OK);
        ASSERT_EQ(layer->GetHitTest(kMouse), 0x200u);
        // The object changes itself while the contact lasts.
        tool->put_RawPosition(100, 300, 520, 380, true);
        // Moves every setting from 0 to 7, so there is a difference to record. In the unreadable
        // cases the list is empty and nothing happens here.
        for (auto& setting : tool->settings)
            setting.second = 7;
        // Drops what the press has recorded, such as the flip of 143, so that the list holds only
        // what the release adds. The undo history itself is not emptied by this.
        records.clear();
        EXPECT_EQ(Up(PointF(320, 340), kMouse), c.result);
        EXPECT_EQ(tool->ups, 2);
        EXPECT_EQ(records, c.records);
        // Checked for every kind, also the declined and unreadable ones: whichever way the release
        // ends, no redraw lock may stay behind.
        EXPECT_EQ(page.redrawLocks, 0);
        if (c.kind == INTERACTION_TYPE_RESIZE) {
            // One undo has to bring back the bounds from before the press, although the object
            // changed them itself without the layer moving it.
            ASSERT_EQ(UndoAll(), 1);
            ExpectBounds(tool->Bounds(), 100, 300, 400, 60);
        }
        if (c.kind == INTERACTION_TYPE_SETTINGS && c.readable) {
            ASSERT_EQ(UndoAll(), 1);
            EXPECT_EQ(tool->settings[142], 0);
        }
        // The flip of 143 is its own record at the down; the up records the
        // change since, from the value the down kept for it.
        if (c.kind == INTERACTION_TYPE_TOGGLE_143) {
            // Two steps, because the record of the press is still in the undo history even though
            // it was cleared from the list above.
            EXPECT_EQ(UndoAll(), 2);
            EXPECT_EQ(tool->settings[143], 1);
        }
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        controller->RemoveFromForeground(IdOf(tool), POINTER_ID(-1));
        // Empties the undo history, so that the counts returned by UndoAll in the next case are
        // not raised by leftovers of this one.
        UndoAll();
    }
}

// --- Keys ----------------------------------------------------------------------------------------

TEST_F(SelectedLayerMoveTest, AnArrowReleaseNudgesTheSelectionOneUnitInOneRecord)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> b = PlaceHandled(RectF(300, 100, 80, 60));

    // Nothing selected: the key goes on and nothing is recorded.
    Down(PointF(600, 500), kPen);
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Right, 0), E_NOTIMPL);
    EXPECT_TRUE(records.empty());

    struct Case {
        unsigned key;
        float dx, dy;
    };
    // y grows downwards, so Up is -1 and Down is +1.
    const Case cases[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Right, 1, 0}, {Qt::Key_Down, 0, 1}};
    for (const Case& c : cases) {
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        Select(kPen, {a, b});
        records.clear();
        // A key down never moves the selection.
        EXPECT_EQ(layer->OnKeyDown(c.key, 1, 0, 0), E_NOTIMPL);
        ExpectBounds(a->Bounds(), 100, 100, 80, 60);
        EXPECT_EQ(layer->OnKeyUp(c.key, 0), S_OK);
        ExpectBounds(a->Bounds(), 100 + c.dx, 100 + c.dy, 80, 60);
        ExpectBounds(b->Bounds(), 300 + c.dx, 100 + c.dy, 80, 60);
        EXPECT_EQ(records, std::vector<int>{32});
        // One undo step puts both objects back, which shows that the nudge is recorded for the
        // whole selection and not per object. It also resets the positions for the next key.
        ASSERT_EQ(UndoAll(), 1);
        ExpectBounds(a->Bounds(), 100, 100, 80, 60);
        ExpectBounds(b->Bounds(), 300, 100, 80, 60);
    }
    // Other keys go on.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    Select(kPen, {a, b});
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_A, 0), E_NOTIMPL);

    // Locked against moving: the nudge fails and nothing moves.
    SetLong(a, PROPID_LOCKFLAGS, 2);
    // Only a is locked, but b stays where it is as well: the nudge applies to the whole selection
    // or to nothing. The result is E_FAIL, unlike the E_NOTIMPL of a key that is passed on.
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Right, 0), E_FAIL);
    ExpectBounds(a->Bounds(), 100, 100, 80, 60);
    ExpectBounds(b->Bounds(), 300, 100, 80, 60);
}

TEST_F(SelectedLayerMoveTest, ASingleSelectedObjectThatEditsItsContentGetsKeysFirst)
{
    CComPtr<CHandled> table = PlaceHandled(kBox, ANNOTATION_TABLE);
    table->interactive = true;
    table->editsContent = true;
    table->takesKeys = true;
    Select(kPen, {table});
    // The press falls outside the table. The assert that follows makes sure the table is still
    // selected, since the key checks depend on it.
    Down(PointF(600, 500), kPen, 0x4);
    ASSERT_TRUE(SelectedBy(kPen, table));
    EXPECT_EQ(layer->OnKeyDown(Qt::Key_Left, 1, 0, 0), S_OK);
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Left, 0), S_OK);
    EXPECT_EQ(table->keyDowns, 1);
    EXPECT_EQ(table->keyUps, 1);
    // The table took the arrow, so it must not also be used as a nudge: no movement and no record.
    ExpectBounds(table->Bounds(), 100, 100, 80, 60);
    EXPECT_TRUE(records.empty());

    // Declined, the arrow moves the selection.
    table->takesKeys = false;
    // The table is asked first here too and counts the key before declining it. Its left edge then
    // goes from 100 to 99.
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Left, 0), S_OK);
    ExpectBounds(table->Bounds(), 99, 100, 80, 60);

    // With a second object selected the table is not asked.
    CComPtr<CHandled> b = PlaceHandled(RectF(300, 100, 80, 60));
    Select(kPen, {b});
    table->takesKeys = true;
    EXPECT_EQ(layer->OnKeyUp(Qt::Key_Left, 0), S_OK);
    // One key release taken and one declined make 2. The third is not offered to the table
    // although it would accept keys again; it moves the selection, and the edge goes from 99 to
    // 98.
    EXPECT_EQ(table->keyUps, 2);
    ExpectBounds(table->Bounds(), 98, 100, 80, 60);
}

// --- Drags of a selected table ------------------------------------------------------------------

namespace {

// A table whose hit part is scripted and whose cells are all selected or not.
class CSelfDraggingTable : public CHandled, public IAnnotation4Table
{
public:
    CSelfDraggingTable() : CHandled(ANNOTATION_TABLE, kBox) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // Only the table interface is answered here; everything else is left to CHandled. The cast
        // hands out the address of the IAnnotation4Table part, and AddRef pays for the reference
        // the caller receives.
        if (riid == UUID_IAnnotation4Table) {
            *out = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CHandled::QueryInterface(riid, out);
    }
    // Both bases lead to the same count in CHandled, so a reference taken through one interface
    // can be released through the other.
    ULONG AddRef() override { return CHandled::AddRef(); }
    ULONG Release() override { return CHandled::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List** list) override
    {
        *list = nullptr;
        return E_NOTIMPL;
    }
    bool IsAllCellSelected() override { return allCells; }
    bool allCells = false;
};

} // namespace

TEST_F(SelectedLayerMoveTest, ASelectedTableIsDraggedByItsFullySelectedCellsOrItsSelectedBody)
{
    CComPtr<CSelfDraggingTable> table;
    // Attach takes over the reference the object is created with. A plain assignment would add
    // another one, and the object would never be freed.
    table.Attach(new CSelfDraggingTable());
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(table), true), 0xFFFFFFFFu), S_OK);
    const tagPOINT at{140, 130};
    struct Case {
        const char* what;
        unsigned long long hit;
        bool allCells;
        bool selected;
        bool drags;
    };
    // For hit 0x4000 only the cells decide, as the table drags there even when unselected. For 0x2
    // only the selection decides, and having all cells selected does not help. Any other part does
    // not drag even with both set.
    const Case cases[] = {
        {"some cells", 0x4000, false, true, false},
        {"all cells", 0x4000, true, false, true},
        {"selected body", 0x2, false, true, true},
        {"unselected body", 0x2, true, false, false},
        {"another part", 0x40, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        // The context keeps its ids between calls, so without clearing it a case that must not
        // drag would still find the table of the case before.
        page.drags->GetDragContext(kMouse).Clear();
        table->scriptedHit = c.hit;
        table->allCells = c.allCells;
        if (c.selected)
            Select(kMouse, {table});
        // Called directly, without a press, so that only the scripted hit, the cells and the
        // selection can decide the answer.
        EXPECT_EQ(layer->DragAndDropSelfSelectedTable(at, kMouse), c.drags);
        EXPECT_EQ(page.drags->GetDragContext(kMouse).ids.GetCount(), c.drags ? 1u : 0u);
    }
}

TEST_F(SelectedLayerMoveTest, AProtractorThatMovedItselfIsRecordedOnceAndOneThatStayedIsNot)
{
    for (bool moves : {false, true}) {
        SCOPED_TRACE(moves);
        CComPtr<CHandled> protractor = PlaceHandled(RectF(300, 100, 200, 100), ANNOTATION_PROTRACTOR);
        protractor->interactive = true;
        protractor->interaction = INTERACTION_TYPE_MOVE;
        ASSERT_EQ(Down(PointF(400, 150), kPen), S_OK);
        ASSERT_EQ(layer->GetHitTest(kPen), 0x200u);
        // The object shifts itself from (300, 100) to (320, 110) while the pointer stays put:
        // press and release are both at (400, 150). A record can thus only come from comparing the
        // object's bounds, not from the pointer's way.
        if (moves)
            protractor->OffsetBoundingRect(20, 10);
        records.clear();
        moved.clear();
        // S_OK in both rounds: the release belongs to the object's interaction even when nothing
        // moved and nothing is recorded.
        EXPECT_EQ(Up(PointF(400, 150), kPen), S_OK);
        EXPECT_EQ(records, moves ? std::vector<int>{32} : std::vector<int>{});
        EXPECT_EQ(moved, moves ? std::vector<ANNOTATION_ID>{IdOf(protractor)} : std::vector<ANNOTATION_ID>{});
        if (moves) {
            // The notice of the move carries the bounds from before the press, not the shifted
            // ones at (320, 110).
            ExpectBounds(movedFrom[0], 300, 100, 200, 100);
            EXPECT_EQ(UndoAll(), 1);
            ExpectBounds(protractor->Bounds(), 300, 100, 200, 100);
        }
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        controller->RemoveFromForeground(IdOf(protractor), POINTER_ID(-1));
    }
}
