// Resizing and rotating selected objects by their handles, and the one undo
// record each ends in.
#include <gtest/gtest.h>

#include <cmath>

#include "IAnnotation4Parent.h"
#include "SelectedLayerManipulationTestSupport.h"

namespace {

// An object at (100, 100, 80 x 60): its rotate handle at (140, 80), its
// resize handle at (186, 166).
const RectF kBox(100, 100, 80, 60);
const PointF kRotate(140, 80);
const PointF kResize(186, 166);
// Passed as the flags argument of Move and Up; the tests that leave it out run the unconstrained
// path.
const uint32_t kShiftFlag = 0x4;

// Adds only a way to set a line's direction. The pointers, the placed objects and the lists of
// what was announced or recorded come from the shared fixture, and the tests clear those lists
// just before the step they measure.
class SelectedLayerResizeRotateTest : public ManipulationFixture
{
protected:
    // Writes the property straight into the object's settings, so the change itself goes through
    // no layer or controller call. Whatever undo later restores must therefore have been captured
    // by the resize.
    void SetLine(CHandled* line, LONG direction) { line->settings[34] = direction; }
};

} // namespace

// --- Resizing ------------------------------------------------------------------------------------

TEST_F(SelectedLayerResizeRotateTest, TheRatioHoldsNearTheProportionalCornerAndAfterwardsOnlyByShiftOrSetting)
{
    struct Case {
        const char* what;
        ANNOTATION_TYPE type;
        bool keepSetting; // property 15
        bool alwaysConstrained;
        bool shift;
        // One expected value per Move: whether that resize step reached the object with the ratio
        // kept. The three entries match the three moves below in order.
        std::vector<bool> keeps;
    };
    // A plain object loses the ratio only on its third step: the far move to (300, 400) still
    // keeps it, and the one after does not. A straight line starts without the ratio, so Shift
    // alone turns its row from three false to three true.
    const Case cases[] = {
        {"plain", ANNOTATION_TYPE(3), false, false, false, {true, true, false}},
        {"shift", ANNOTATION_TYPE(3), false, false, true, {true, true, true}},
        {"keep ratio set", ANNOTATION_TYPE(3), true, false, false, {true, true, true}},
        {"always constrained", ANNOTATION_TYPE(3), false, true, false, {true, true, true}},
        {"line", ANNOTATION_STRAIGHTLINE, false, false, false, {false, false, false}},
        {"line with shift", ANNOTATION_STRAIGHTLINE, false, false, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CComPtr<CHandled> a = PlaceHandled(kBox, c.type);
        a->SetKeepRatio(c.keepSetting);
        a->alwaysConstrained = c.alwaysConstrained;
        Select(kPen, {a});
        ASSERT_EQ(Down(kResize, kPen), S_OK);
        // Drops anything announced while selecting and pressing, so the count of three below
        // belongs to the moves alone.
        sizes.clear();
        const uint32_t flags = c.shift ? kShiftFlag : 0;
        // Close to the corner, then 150 units away from it, then on.
        EXPECT_EQ(Move(PointF(200, 180), kPen, flags), S_OK);
        EXPECT_EQ(Move(PointF(300, 400), kPen, flags), S_OK);
        EXPECT_EQ(Move(PointF(310, 410), kPen, flags), S_OK);
        // Compares the whole history rather than the last value, which also proves that no step
        // was skipped or applied twice.
        EXPECT_EQ(a->keeps, c.keeps);
        // Each step announces the new size.
        ASSERT_EQ(sizes.size(), 3u);
        EXPECT_FLOAT_EQ(sizes.back().X, a->Bounds().Width);
        EXPECT_FLOAT_EQ(sizes.back().Y, a->Bounds().Height);
        Up(PointF(310, 410), kPen);
        // Each pass places a new object on the same box, so the old one has to leave both the
        // selection and the page, or the next press could meet it instead.
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        controller->RemoveFromForeground(IdOf(a), POINTER_ID(-1));
    }
}

// A dropped step still answers S_OK, so the test tells it from a taken one only by whether the
// object was resized and a size announced.
TEST_F(SelectedLayerResizeRotateTest, StepsAtThePagesEdgesAreDroppedByZoomAndTheViewsRightMargin)
{
    struct Case {
        float zoom;
        float x;
        int visibleRight;
        bool taken;
    };
    // With the view ending at 4000 only the page's edges matter: x = 799 is dropped at zoom 0.5
    // but taken at 0.6. With the view ending at 800 the margin is 6 divided by the zoom: at zoom 1
    // the limit is 794, at zoom 2 it is 797, and half a unit less is taken in both cases.
    const Case cases[] = {
        {0.5f, 799.0f, 4000, false}, {0.5f, 0.0f, 4000, false},  {0.75f, 799.5f, 4000, false},
        {0.6f, 799.0f, 4000, true},  {0.5f, 798.0f, 4000, true},  {1.0f, 794.0f, 800, false},
        {1.0f, 793.5f, 800, true},   {2.0f, 797.0f, 800, false},  {2.0f, 796.5f, 800, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.x));
        page.zoom = c.zoom;
        // Set before the press, as is the zoom, because both decide how the move that follows is
        // judged.
        document->uiState->SetVisiblePartOfDocument(CRect(0, 0, c.visibleRight, 600));
        CComPtr<CHandled> a = PlaceHandled(kBox);
        Select(kPen, {a});
        ASSERT_EQ(Down(kResize, kPen), S_OK);
        sizes.clear();
        EXPECT_EQ(Move(PointF(c.x, 300), kPen), S_OK);
        // The object logs one entry per resize it receives, so an empty list means the step never
        // got to it.
        EXPECT_EQ(a->keeps.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(sizes.size(), c.taken ? 1u : 0u);
        Up(PointF(c.x, 300), kPen);
        controller->GetAllUsersPageSelection()->UnselectAll(true);
        controller->RemoveFromForeground(IdOf(a), POINTER_ID(-1));
    }
}

TEST_F(SelectedLayerResizeRotateTest, APlainTextBoxMovesItsCornerAtMostTenUnitsAStep)
{
    CComPtr<CHandled> text = PlaceHandled(kBox, ANNOTATION_TEXT);
    Select(kPen, {text});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    // The pointer goes 50 right and 30 up. Each axis is limited separately and keeps its sign,
    // which gives a step of (10, -10).
    Move(PointF(kResize.X + 50, kResize.Y - 30), kPen);
    Move(PointF(kResize.X + 53, kResize.Y - 26), kPen);
    ASSERT_EQ(text->steps.size(), 2u);
    EXPECT_FLOAT_EQ(text->steps[0].X, 10);
    EXPECT_FLOAT_EQ(text->steps[0].Y, -10);
    // The second step is measured from the pointer's previous point, not from where the limited
    // corner stopped: 53 - 50 = 3 and -26 + 30 = 4. Measured from the corner it would be 43 and
    // 14, and both would be cut to 10.
    EXPECT_FLOAT_EQ(text->steps[1].X, 3);
    EXPECT_FLOAT_EQ(text->steps[1].Y, 4);

    // Any other object follows the point itself.
    CComPtr<CHandled> shape = PlaceHandled(RectF(300, 300, 80, 60));
    // The pen still holds the text box, so the second object is taken by another pointer.
    Select(kFinger, {shape});
    ASSERT_EQ(Down(PointF(386, 366), kFinger), S_OK);
    Move(PointF(436, 316), kFinger);
    // An empty list shows that this object was resized by a different call than the text box, one
    // without the step limit.
    EXPECT_TRUE(shape->steps.empty());
    // The corner lands on the pointer itself: 436 - 300 = 136. The 6 units between the corner and
    // the handle are not subtracted.
    EXPECT_FLOAT_EQ(shape->Bounds().Width, 136);
}

TEST_F(SelectedLayerResizeRotateTest, SnappingKeepsTheRatioAndAFlatObjectStaysFinite)
{
    // Both settings are needed for snapping; the last part of this test turns off only the guides
    // and expects no snap.
    document->uiState->SetSnap(true);
    document->uiState->SetShowGuides(true);

    // Snapped by 2 across and 3 down with the ratio kept: the smaller offset
    // rules and the other follows from the ratio.
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> target = PlaceHandled(RectF(200, 176.5f, 50, 50));
    Select(kPen, {a});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    repaints.clear();
    // Before snapping, the width is 198 - 100 = 98 and the height 98 * 0.75 = 73.5, so the corner
    // is at (198, 173.5). The target's edges at 200 and 176.5 are 2 and 3 away. The 2 wins: width
    // 100, height 75. Had the 3 won, the size would be 102 x 76.5.
    Move(PointF(198, 175), kPen);
    ExpectBounds(a->Bounds(), 100, 100, 100, 75);
    // The guides' area was repainted.
    EXPECT_FALSE(repaints.empty());
    Up(PointF(198, 175), kPen);
    controller->GetAllUsersPageSelection()->UnselectAll(true);

    // A horizontal line resized with Shift snaps its end down by 3: the
    // ratio of a flat object gives no width change, never an infinite one.
    CComPtr<CHandled> line = PlaceHandled(RectF(100, 400, 200, 0), ANNOTATION_STRAIGHTLINE);
    CComPtr<CHandled> below = PlaceHandled(RectF(500, 403, 50, 50));
    Select(kFinger, {line});
    ASSERT_EQ(Down(PointF(306, 406), kFinger), S_OK);
    ASSERT_EQ(layer->GetHitTest(kFinger), 0x10u);
    // Shift asks for the ratio, which is 0 / 200 here. Working out a width from the 3 units of
    // height would divide by zero, so the width has to stay 200 while the height becomes 3.
    Move(PointF(300, 401), kFinger, kShiftFlag);
    const RectF r = line->Bounds();
    EXPECT_TRUE(std::isfinite(r.Width) && std::isfinite(r.Height));
    ExpectBounds(r, 100, 400, 200, 3);
    Up(PointF(300, 401), kFinger, kShiftFlag);
    // The release applies its own point as a last step, so the flat case has to hold there as
    // well.
    EXPECT_TRUE(std::isfinite(line->Bounds().Width));

    // With the guides hidden nothing snaps.
    document->uiState->SetShowGuides(false);
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    CComPtr<CHandled> free = PlaceHandled(RectF(300, 300, 80, 60));
    // Lies at the same 2 and 3 units from the coming corner as the target in the first part, so
    // only the hidden guides can explain the unsnapped 98 x 73.5.
    CComPtr<CHandled> near = PlaceHandled(RectF(400, 376.5f, 50, 50));
    Select(kPen, {free});
    ASSERT_EQ(Down(PointF(386, 366), kPen), S_OK);
    Move(PointF(398, 375), kPen);
    ExpectBounds(free->Bounds(), 300, 300, 98, 73.5f);
}

TEST_F(SelectedLayerResizeRotateTest, AResizeEndsInOneRecordWithOnePositionChangeFromItsStart)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    Select(kPen, {a});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    Move(PointF(200, 180), kPen);
    Move(PointF(220, 195), kPen);
    // The object has already changed size twice, yet no position change is told before the
    // release.
    EXPECT_TRUE(moved.empty());
    records.clear();
    // The release point differs from the last move and still counts: 240 - 100 gives width 140,
    // and 140 * 0.75 gives height 105.
    EXPECT_EQ(Up(PointF(240, 210), kPen), S_OK);
    EXPECT_EQ(records, std::vector<int>{29});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], IdOf(a));
    // The old bounds are those at the press, not those after the last move, so a listener sees the
    // whole resize as one change.
    ExpectBounds(movedFrom[0], 100, 100, 80, 60);
    ExpectBounds(a->Bounds(), 100, 100, 140, 105);
    EXPECT_EQ(Held(kPen), nullptr);

    // UndoAll returns the number of steps it took back; one step must return to the size before
    // the press.
    EXPECT_EQ(UndoAll(), 1);
    ExpectBounds(a->Bounds(), 100, 100, 80, 60);
}

TEST_F(SelectedLayerResizeRotateTest, ALinesEndDirectionAfterAResizeIsUndoneWithIt)
{
    CComPtr<CHandled> line = PlaceHandled(kBox, ANNOTATION_STRAIGHTLINE);
    SetLine(line, 2);
    Select(kPen, {line});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    // The direction is still 2 at the press and during this move. The value to restore has to be
    // taken before it changes to 3 below.
    Move(PointF(200, 180), kPen);
    // The line turns its end while it is resized.
    SetLine(line, 3);
    records.clear();
    Up(PointF(200, 180), kPen);
    EXPECT_EQ(records, std::vector<int>{29});
    EXPECT_EQ(line->settings[34], 3);
    // Size and direction share one record. With two, a single undo could leave the old box with
    // the new direction.
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_EQ(line->settings[34], 2);
    ExpectBounds(line->Bounds(), 100, 100, 80, 60);
}

TEST_F(SelectedLayerResizeRotateTest, AResizeHandleReleasedWithoutAnObjectAnswersOne)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    Select(kPen, {a});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    // Takes the object away from the pointer between press and release, while the pointer's resize
    // is still under way.
    controller->ClearAnnotationBeingManipulated(kPen);
    // S_FALSE has the value 1. The release reports that it had nothing to finish and must leave no
    // empty undo step behind.
    EXPECT_EQ(Up(kResize, kPen), S_FALSE);
    EXPECT_FALSE(Undo()->CanUndo());
}

// --- Rotating ------------------------------------------------------------------------------------

TEST_F(SelectedLayerResizeRotateTest, TheOtherObjectsOfTheSetTurnByTheSameAngleAboutTheirCentres)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> b = PlaceHandled(RectF(300, 100, 80, 60));
    CComPtr<CHandled> c = PlaceHandled(RectF(500, 100, 80, 60));
    // Belongs to the selection but does not turn: it keeps angle 0 and is not among the three
    // announced turns.
    CComPtr<CHandled> model3D = PlaceHandled(RectF(300, 300, 80, 60), ANNOTATION_3D);
    Select(kPen, {a, b, c, model3D});
    ASSERT_EQ(Down(kRotate, kPen), S_OK);

    // In these tests the angle in degrees equals the pointer's distance to the right of the
    // handle: 155 - 140 = 15.
    EXPECT_EQ(Move(PointF(155, 80), kPen), S_OK);
    EXPECT_FLOAT_EQ(a->get_Rotation(), 15);
    EXPECT_FLOAT_EQ(b->get_Rotation(), 15);
    EXPECT_FLOAT_EQ(c->get_Rotation(), 15);
    EXPECT_FLOAT_EQ(model3D->get_Rotation(), 0);
    // Unchanged bounds show that the object turned about its own centre and did not swing around
    // the held one.
    ExpectBounds(b->Bounds(), 300, 100, 80, 60);
    ASSERT_EQ(turning.size(), 3u);
    for (const Turn& t : turning)
        EXPECT_FLOAT_EQ(t.angle, 15);

    // The same point again, or a step that leaves the angle, turns nothing else.
    turning.clear();
    Move(PointF(155, 80), kPen);
    EXPECT_TRUE(turning.empty());
    // A new point with the same x gives the same angle of 15. The held object is still told to
    // turn, but the others receive only a change of angle, which is zero here.
    Move(PointF(155, 90), kPen);
    ASSERT_EQ(turning.size(), 1u);
    EXPECT_EQ(turning[0].id, IdOf(a));
    EXPECT_FLOAT_EQ(b->get_Rotation(), 15);
}

// The kept strip is measured from the page's edges at 0 and 800. An object showing only 5 units is
// pushed 5 further in when the rotation ends, and undo takes back that push together with the
// turn.
TEST_F(SelectedLayerResizeRotateTest, ARotationEndsInOneRecordAndKeepsTenUnitsOfEachObjectOnThePage)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> offLeft = PlaceHandled(RectF(-75, 300, 80, 60));   // right edge at 5
    CComPtr<CHandled> offRight = PlaceHandled(RectF(795, 300, 80, 60));  // left edge at 795
    Select(kPen, {a, offLeft, offRight});
    ASSERT_EQ(Down(kRotate, kPen), S_OK);
    Move(PointF(150, 80), kPen);
    records.clear();
    // The release carries the angle from 10 on to 20, so the record has to hold the total from the
    // press and not the last step.
    EXPECT_EQ(Up(PointF(160, 80), kPen), S_OK);
    EXPECT_EQ(records, std::vector<int>{30});
    // One turn per object, each by the whole angle.
    ASSERT_EQ(Turns().rotations.size(), 3u);
    for (CHandled* o : {a.p, offLeft.p, offRight.p})
        EXPECT_FLOAT_EQ(o->get_Rotation(), 20);
    // The right edge was at -75 + 80 = 5 and has to reach 10, so the object moves from -75 to -70.
    // Its mate on the other side goes from 795 to 790.
    EXPECT_FLOAT_EQ(offLeft->Bounds().X, -70);
    EXPECT_FLOAT_EQ(offRight->Bounds().X, 790);
    EXPECT_FLOAT_EQ(a->Bounds().X, 100);

    EXPECT_EQ(UndoAll(), 1);
    for (CHandled* o : {a.p, offLeft.p, offRight.p})
        EXPECT_FLOAT_EQ(o->get_Rotation(), 0);
    EXPECT_FLOAT_EQ(offLeft->Bounds().X, -75);
    EXPECT_FLOAT_EQ(offRight->Bounds().X, 795);
}

// A turn can be recorded only for an object whose starting angle was saved at the press and which
// is still selected at the release. One that left fails the second condition, one that joined late
// fails the first.
TEST_F(SelectedLayerResizeRotateTest, ASetThatChangesDuringARotationEndsWithoutTouchingObjectsItNeverRecorded)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> b = PlaceHandled(RectF(300, 100, 80, 60));
    CComPtr<CHandled> late = PlaceHandled(RectF(500, 100, 80, 60));
    Select(kPen, {a, b});
    ASSERT_EQ(Down(kRotate, kPen), S_OK);
    // The first object leaves the set and another joins it.
    controller->RemoveSelection(IdOf(b), -1);
    controller->AddSelection(IdOf(late), kPen, layer->GetSelectionID(kPen), false);
    ASSERT_TRUE(SelectedBy(kPen, late));
    Move(PointF(150, 80), kPen);
    EXPECT_EQ(Up(PointF(150, 80), kPen), S_OK);
    // Collected into a set because the question is which objects were recorded, not in what order.
    std::set<ANNOTATION_ID> turned;
    for (const auto& r : Turns().rotations)
        turned.insert(r.id);
    EXPECT_EQ(turned, std::set<ANNOTATION_ID>{IdOf(a)});
    EXPECT_FLOAT_EQ(a->get_Rotation(), 10);
}

// The moves of the two pointers alternate, so state shared between them, such as a last point or a
// held object, would show up as a wrong size or angle.
TEST_F(SelectedLayerResizeRotateTest, TwoPointersResizeAndRotateTwoSelectionsAtOnce)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    CComPtr<CHandled> b = PlaceHandled(RectF(400, 100, 80, 60));
    Select(kPen, {a});
    Select(kFinger, {b});
    ASSERT_EQ(Down(kResize, kPen), S_OK);
    ASSERT_EQ(Down(PointF(440, 80), kFinger), S_OK);
    Move(PointF(200, 180), kPen);
    Move(PointF(452, 80), kFinger);
    Move(PointF(220, 195), kPen);
    Move(PointF(455, 80), kFinger);
    EXPECT_FLOAT_EQ(b->get_Rotation(), 15);
    ExpectBounds(a->Bounds(), 100, 100, 120, 90);

    records.clear();
    EXPECT_EQ(Up(PointF(455, 80), kFinger), S_OK);
    // Ending the finger's rotation must not release what the pen holds.
    EXPECT_EQ(Held(kPen), AsBase(a).p);
    EXPECT_EQ(Up(PointF(220, 195), kPen), S_OK);
    // Records follow the order of the releases: the finger's rotation first, then the pen's
    // resize.
    EXPECT_EQ(records, (std::vector<int>{30, 29}));
    ASSERT_EQ(Turns().rotations.size(), 1u);
    EXPECT_EQ(Turns().rotations[0].id, IdOf(b));
    EXPECT_EQ(moved, std::vector<ANNOTATION_ID>{IdOf(a)});

    EXPECT_EQ(UndoAll(), 2);
    ExpectBounds(a->Bounds(), 100, 100, 80, 60);
    EXPECT_FLOAT_EQ(b->get_Rotation(), 0);
}

// Here the object turns itself and the layer sees no moves. The release has to find the turn by
// comparing the object's angle with the one saved at the press.
TEST_F(SelectedLayerResizeRotateTest, AnInteractiveObjectsOwnRotationIsOneRecordForTheObjectsItRecorded)
{
    CComPtr<CHandled> tool = PlaceHandled(RectF(100, 300, 400, 60), ANNOTATION_RULER);
    // These three values make a press on the object's middle start its own rotation, without using
    // the rotate handle.
    tool->interactive = true;
    tool->workingArea = true;
    tool->interaction = INTERACTION_TYPE_ROTATE;
    CComPtr<CHandled> mate = PlaceHandled(RectF(100, 500, 80, 60));
    CComPtr<CHandled> late = PlaceHandled(RectF(300, 500, 80, 60));
    Select(kMouse, {tool, mate});
    ASSERT_EQ(Down(PointF(300, 330), kMouse), S_OK);
    ASSERT_EQ(layer->GetInteractionType(kMouse), INTERACTION_TYPE_ROTATE);
    // The ruler turns itself; meanwhile its mate leaves the set and another
    // object joins it.
    tool->SetRotation(30);
    controller->RemoveSelection(IdOf(mate), -1);
    // The late object joins the ruler's own set, which is looked up from the ruler because the
    // press was not on a selection handle.
    controller->AddSelection(IdOf(late), kMouse, controller->FindSelectionSetID(IdOf(tool)), false);
    ASSERT_TRUE(SelectedBy(kMouse, late));
    records.clear();
    // Released exactly where it was pressed: the record comes from the changed angle, not from any
    // pointer movement.
    EXPECT_EQ(Up(PointF(300, 330), kMouse), S_OK);
    EXPECT_EQ(records, std::vector<int>{30});
    ASSERT_EQ(Turns().rotations.size(), 1u);
    EXPECT_EQ(Turns().rotations[0].id, IdOf(tool));
    EXPECT_FLOAT_EQ(tool->get_Rotation(), 30);
    EXPECT_FLOAT_EQ(late->get_Rotation(), 0);
    EXPECT_EQ(UndoAll(), 1);
    EXPECT_FLOAT_EQ(tool->get_Rotation(), 0);
}

TEST_F(SelectedLayerResizeRotateTest, TheRotationPointFollowsThePointerOnlyToANewPoint)
{
    CComPtr<CHandled> a = PlaceHandled(kBox);
    Select(kPen, {a});
    ASSERT_EQ(Down(kRotate, kPen), S_OK);
    // The press point itself counts as no movement. Without this rule a mere press on the handle
    // would pull the rotation point onto it.
    layer->OnRotatePointMouseMove(kPen, kRotate);
    EXPECT_NE(a->GetAnnotationRotationPoint().X, kRotate.X);
    layer->OnRotatePointMouseMove(kPen, PointF(150, 120));
    EXPECT_FLOAT_EQ(a->GetAnnotationRotationPoint().X, 150);
    EXPECT_FLOAT_EQ(a->GetAnnotationRotationPoint().Y, 120);
    // A pointer that holds nothing moves nothing.
    layer->OnRotatePointMouseMove(kFinger, PointF(10, 10));
    EXPECT_FLOAT_EQ(a->GetAnnotationRotationPoint().X, 150);
}

namespace {

// A parent object (a graph) that offers one snap point and encloses its
// children while told so.
class CSnapParent : public CHandled, public IAnnotation4Parent
{
public:
    CSnapParent() : CHandled(ANNOTATION_GRAPH2D, RectF(50, 50, 400, 400)) {}
    // The parent interface is a second base with its own address inside the object, so the cast is
    // needed to hand out the right pointer. As COM requires, the reference is added before
    // returning.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Parent) {
            *out = static_cast<IAnnotation4Parent*>(this);
            AddRef();
            return S_OK;
        }
        return CHandled::QueryInterface(riid, out);
    }
    // Both bases declare the counting methods. Forwarding them to CHandled keeps one count,
    // whichever interface pointer a caller holds.
    ULONG AddRef() override { return CHandled::AddRef(); }
    ULONG Release() override { return CHandled::Release(); }
    // IAnnotation4List: not used here.
    unsigned GetCount() override { return 0; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned) override { return {}; }
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0; }
    // Only counts the request and takes nothing out, which is enough to see that the child was
    // asked to leave.
    HRESULT RemoveAnnotation(IAnnotation4Base*) override
    {
        ++releases;
        return S_OK;
    }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation(IAnnotation4Base*, int) override { return E_NOTIMPL; }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base*, int) override { return E_NOTIMPL; }
    HRESULT RemoveAll() override { return E_NOTIMPL; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return {};
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }
    // IAnnotation4Parent
    bool EnclosesAnnotation(IAnnotation4Base*) override { return encloses; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return true; }
    // Offers its point whatever point is asked about, so deciding whether it is near enough is
    // left to the caller.
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>& points, bool) override
    {
        points.Add(snapPoint);
        return S_OK;
    }
    bool SupportsSnapTo() override { return true; }
    void highlightSnapLine(bool on) override { highlighted = on; }
    void setHighlightSnapPoint(const PointF& point) override { highlightPoint = point; }
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}

    PointF snapPoint;
    PointF highlightPoint;
    // True at first, so that a child stays until the test says it is outside.
    bool encloses = true;
    bool highlighted = false;
    int releases = 0;
};

} // namespace

TEST_F(SelectedLayerResizeRotateTest, AChildOfAGraphSnapsItsCornerToTheGraphsPointsAndLeavesItWhenOutside)
{
    CComPtr<CSnapParent> graph;
    // Attach takes over the new object's reference without adding one; a plain assignment would
    // add a second that nobody releases.
    graph.Attach(new CSnapParent());
    EXPECT_EQ(model->AddToForeground(model->AddToMasterList(AsBase(graph), true), 0xFFFFFFFFu), S_OK);
    CComPtr<CHandled> child = PlaceHandled(kBox);
    child->SetAnnotationParent(AsBase(graph));
    Select(kPen, {child});
    ASSERT_EQ(Down(kResize, kPen), S_OK);

    // Far from the graph's point: no snap, no highlight.
    graph->snapPoint = PointF(400, 400);
    Move(PointF(200, 180), kPen);
    ExpectBounds(child->Bounds(), 100, 100, 100, 75);
    EXPECT_FALSE(graph->highlighted);

    // The corner comes to (210, 182.5), 3 and 4 units from the point.
    graph->snapPoint = PointF(213, 186.5f);
    // Unlike snapping to guides, both offsets are applied: width 110 + 3 = 113 and height 82.5 + 4
    // = 86.5. The corner meets the point exactly and the 0.75 ratio is given up.
    Move(PointF(210, 185), kPen);
    ExpectBounds(child->Bounds(), 100, 100, 113, 86.5f);
    EXPECT_TRUE(graph->highlighted);
    EXPECT_FLOAT_EQ(graph->highlightPoint.X, 213);
    EXPECT_FLOAT_EQ(graph->highlightPoint.Y, 186.5f);

    // Released outside the graph, the child leaves it.
    graph->encloses = false;
    // The release does two things: it clears the highlight left by the last move and, since the
    // graph no longer encloses the child, asks the graph once to remove it.
    EXPECT_EQ(Up(PointF(210, 185), kPen), S_OK);
    EXPECT_FALSE(graph->highlighted);
    EXPECT_EQ(graph->releases, 1);
}
