/*
 * Runs the drag, zoom and rotate gestures through timed frames of touches and checks the numbers
 * they produce. A driver feeds one gesture frame by frame, an empty frame being the lift, and
 * answers the recognized state after each. Two results are compared throughout: the delta, which
 * is the step of one frame, and the gesture's data, which can be blended over frames or replaced
 * at the lift by what is left for inertia. Drag is recognized from its first frame, while zoom
 * stays idle until its first contact has travelled far enough.
 */
#include "GestureKindTestSupport.h"
#include "GestureTestSupport.h"

#include "GSFDrag.h"
#include "GSFRotate.h"
#include "GSFZoomOrScale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kinds;

namespace {

const int Idle = IGestureRecognizer::GSID_Idle;
const int Begin = IGestureRecognizer::GSID_Begin;
const int Move = IGestureRecognizer::GSID_Move;
const int End = IGestureRecognizer::GSID_End;

} // namespace

TEST(DragGestureTest, FollowsTheCentroidAndBlendsItsSteps)
{
    Made<IGSFDrag> made(BGT_Drag, "IGSFDrag");
    Driver run(made.gesture.get());
    // The initial point is the centroid of the contacts, (0 + 10) / 2 = 5.
    EXPECT_EQ(Begin, run.Frame(0, {{1, 0, 0}, {2, 10, 0}}));
    EXPECT_FLOAT_EQ(5.0f, made.kind->GetInitialPoint().x);
    EXPECT_EQ(2, made.kind->GetNumContactForInitialPt());

    // The centroid goes from (5, 0) to (15, 4), so the step is (10, 4).
    EXPECT_EQ(Move, run.Frame(10, {{1, 10, 4}, {2, 20, 4}}));
    EXPECT_FLOAT_EQ(10.0f, run.delta.x);
    EXPECT_FLOAT_EQ(4.0f, run.delta.y);
    EXPECT_FLOAT_EQ(15.0f, made.kind->GetDragPoint().x);
    EXPECT_FLOAT_EQ(20.0f, made.kind->GetPoint2().x);

    // Half weight: the data lag behind the steps; the drag point follows
    // the steps themselves.
    run.Properties().SetBlendCoef(0.5f);
    // The step is (10, 0) and the data were (10, 4). At weight 0.5 the x stays 0.5 * 10 + 0.5 * 10
    // = 10, while the y becomes 0.5 * 0 + 0.5 * 4 = 2.
    run.Frame(20, {{1, 20, 4}, {2, 30, 4}});
    EXPECT_FLOAT_EQ(10.0f, run.Data().x);
    EXPECT_FLOAT_EQ(2.0f, run.Data().y);
    EXPECT_FLOAT_EQ(25.0f, made.kind->GetDragPoint().x);
    EXPECT_FLOAT_EQ(4.0f, made.kind->GetDragPoint().y) << "where the centroid is, not where the data lead";
    EXPECT_EQ(End, run.Frame(30, {}));

    // Inertia steps carry the drag point on after the lift.
    made.gesture->OnPostProcess(GSPoint2(3, -1));
    EXPECT_FLOAT_EQ(28.0f, made.kind->GetDragPoint().x);
    EXPECT_FLOAT_EQ(3.0f, made.kind->GetDragPoint().y);
}

TEST(DragGestureTest, TheDragPointKeepsUpWithTheContactsWhileTheDataAreBlended)
{
    Made<IGSFDrag> made(BGT_Drag, "IGSFDrag");
    Driver run(made.gesture.get());
    run.Properties().SetBlendCoef(0.5f);
    run.Frame(0, {{1, 10, 20}});
    // Two large steps: the blended data lag behind them, the drag point,
    // where the contacts' objects are to be, does not.
    run.Frame(30, {{1, 110, 24}});
    // The data start at 0 and the step is 100, so half of each gives 50. The second step of 100
    // gives 0.5 * 100 + 0.5 * 50 = 75, still short of the real step.
    EXPECT_FLOAT_EQ(50.0f, run.Data().x);
    EXPECT_FLOAT_EQ(110.0f, made.kind->GetDragPoint().x);
    EXPECT_FLOAT_EQ(24.0f, made.kind->GetDragPoint().y);
    run.Frame(60, {{1, 210, 28}});
    EXPECT_FLOAT_EQ(75.0f, run.Data().x);
    EXPECT_FLOAT_EQ(210.0f, made.kind->GetDragPoint().x);
    EXPECT_FLOAT_EQ(28.0f, made.kind->GetDragPoint().y);
    // Moving does not shift the initial point; with the number of contacts unchanged it stays
    // where the drag began.
    EXPECT_FLOAT_EQ(10.0f, made.kind->GetInitialPoint().x);
}

TEST(DragGestureTest, AThirdFingerReanchorsALiftedOneDoesNot)
{
    Made<IGSFDrag> made(BGT_Drag, "IGSFDrag");
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0}, {2, 10, 0}});
    run.Frame(10, {{1, 10, 0}, {2, 20, 0}});
    ASSERT_FLOAT_EQ(15.0f, made.kind->GetDragPoint().x);

    // The frame in which the third finger arrives is skipped...
    EXPECT_EQ(Move, run.Frame(20, {{1, 10, 0}, {2, 20, 0}, {3, 90, 0}}));
    EXPECT_FLOAT_EQ(15.0f, made.kind->GetDragPoint().x);
    EXPECT_EQ(2, made.kind->GetNumContactForInitialPt());
    // ...and the next one jumps to the new centroid without a step.
    run.Frame(30, {{1, 10, 0}, {2, 20, 0}, {3, 90, 0}});
    EXPECT_FLOAT_EQ(40.0f, made.kind->GetDragPoint().x);
    EXPECT_FLOAT_EQ(40.0f, made.kind->GetInitialPoint().x);
    EXPECT_EQ(3, made.kind->GetNumContactForInitialPt());
    EXPECT_FLOAT_EQ(0.0f, run.delta.x);

    // Lifting one: that frame is skipped, later ones move on from there.
    run.Frame(40, {{1, 10, 0}, {2, 20, 0}});
    EXPECT_FLOAT_EQ(40.0f, made.kind->GetDragPoint().x);
    run.Frame(50, {{1, 16, 0}, {2, 26, 0}});
    EXPECT_FLOAT_EQ(46.0f, made.kind->GetDragPoint().x);
    EXPECT_EQ(3, made.kind->GetNumContactForInitialPt());
}

TEST(DragGestureTest, TheMotionAtTheLiftIsAFlickFromLengthFour)
{
    struct Case
    {
        float lastStep;
        bool postProcess;
        float endData;
    };
    // With post-processing on, a last step shorter than 4 leaves no motion for inertia and the
    // data become 0; exactly 4 is kept. With it off the limit does not apply and 3.9 survives.
    const Case cases[] = {{3.9f, true, 0.0f}, {4.0f, true, 4.0f}, {3.9f, false, 3.9f}};
    for (const Case& c : cases) {
        Made<IGSFDrag> made(BGT_Drag, "IGSFDrag");
        made.gesture->GetProperties()->SetPostProcessEnable(c.postProcess);
        Driver run(made.gesture.get());
        run.Frame(0, {{1, 0, 0}});
        // This step of 20 is far above the limit but is not the last one, so it does not turn a
        // slow finish into a flick.
        run.Frame(10, {{1, 20, 0}});
        run.Frame(20, {{1, 20 + c.lastStep, 0}});
        EXPECT_EQ(End, run.Frame(30, {}));
        EXPECT_FLOAT_EQ(c.endData, run.Data().x) << c.lastStep;
    }
}

TEST(DragGestureTest, OutOfRangeFramesStopTheMotionOfAnActiveDrag)
{
    Made<IGSFDrag> made(BGT_Drag, "IGSFDrag");
    made.gesture->GetProperties()->SetContactsRange({1, 1});
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0}});
    run.Frame(10, {{1, 10, 0}});
    ASSERT_FLOAT_EQ(10.0f, run.Data().x);
    // A second contact breaks the range of exactly one. The drag is not ended, it stays in Move,
    // but its data and delta are cleared so that no old motion carries on.
    EXPECT_EQ(Move, run.Frame(20, {{1, 20, 0}, {2, 50, 50}}));
    EXPECT_FLOAT_EQ(0.0f, run.Data().x);
    EXPECT_FLOAT_EQ(0.0f, run.delta.x);

    // Begun out of range, nothing is reported until a frame fits.
    Driver other(made.gesture.get());
    EXPECT_EQ(Idle, other.Frame(100, {{1, 0, 0}, {2, 10, 0}}));
    EXPECT_EQ(Idle, other.Frame(110, {{1, 5, 0}, {2, 15, 0}}));
    EXPECT_EQ(Idle, other.Frame(120, {}));
}

// Contact 0 starts at x = 0 and contact 1 at x = 10 (spread 5); in the
// second frame contact 0 is at −10 (past the 8.0 start distance).
TEST(ZoomGestureTest, ReportsTheRelativeChangeOfTheSpread)
{
    struct Case
    {
        float x1;
        float ratio;
    };
    // The spread is the mean distance of the contacts from their centroid, here half the gap, and
    // the ratio is new spread / old spread - 1. With x1 = 20 the contacts are 30 apart, so 15 / 5
    // - 1 = 2, which is still accepted; x1 = 30 gives 20 / 5 - 1 = 3, which is dropped.
    const Case cases[] = {
        {10, 1.0f},  // spread 5 -> 10
        {20, 2.0f},  // 5 -> 15
        {30, 0.0f},  // 5 -> 20: beyond a ratio of 2, a glitch
        {-10, 0.0f}, // both on one point: -1 is a real ratio
    };
    for (const Case& c : cases) {
        Made<IGSFZoomOrScale> made(BGT_ZoomOrScale, "IGSFZoomOrScale");
        Driver run(made.gesture.get());
        EXPECT_EQ(Idle, run.Frame(0, {{1, 0, 0}, {2, 10, 0}}));
        EXPECT_EQ(Move, run.Frame(10, {{1, -10, 0}, {2, c.x1, 0}})) << c.x1;
        // The row with x1 = -10 gets its expected value here: both contacts meet, the spread is 0,
        // and 0 / 5 - 1 = -1.
        const float expected = c.x1 == -10 ? -1.0f : c.ratio;
        EXPECT_FLOAT_EQ(expected, run.delta.x) << c.x1;
        EXPECT_FLOAT_EQ(expected, run.Data().x) << c.x1;
        EXPECT_EQ(End, run.Frame(20, {})) << c.x1;
    }
}

TEST(ZoomGestureTest, NothingUntilTheFirstContactTravelsMoreThanEight)
{
    Made<IGSFZoomOrScale> made(BGT_ZoomOrScale, "IGSFZoomOrScale");
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0}, {2, 10, 0}});
    // The first contact stops at exactly 8, which is not more than 8. The second one travels up to
    // 250, but its movement does not start the zoom.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Idle, run.Frame(10 * i, {{1, 8, 0}, {2, 10 + 50.0f * i, 0}})) << i;
    EXPECT_FLOAT_EQ(0.0f, run.Data().x);
    EXPECT_EQ(Idle, run.Frame(100, {}));
}

TEST(ZoomGestureTest, ContactsOnOnePointGiveNoRatioInsteadOfNaN)
{
    Made<IGSFZoomOrScale> made(BGT_ZoomOrScale, "IGSFZoomOrScale");
    made.gesture->GetProperties()->SetPostProcessEnable(true);
    Driver run(made.gesture.get());
    // Both contacts share a point, so the spread is 0 and the next two frames would divide by it:
    // 0 / 0 at first, then 10 / 0. Each must store 0 instead.
    run.Frame(0, {{1, 0, 0}, {2, 0, 0}});
    run.Frame(10, {{1, 10, 0}, {2, 10, 0}});
    EXPECT_FLOAT_EQ(0.0f, run.Data().x);
    run.Frame(20, {{1, 10, 0}, {2, 30, 0}});
    EXPECT_FLOAT_EQ(0.0f, run.Data().x);
    // The first frame with a usable earlier spread: 15 / 10 - 1 = 0.5.
    run.Frame(30, {{1, 10, 0}, {2, 40, 0}});
    EXPECT_FLOAT_EQ(0.5f, run.Data().x);
    run.Frame(40, {});
    EXPECT_FALSE(std::isnan(run.Data().x));
    // The mean is taken over four slots even though only three frames moved: (0 + 0 + 0.5) / 4 =
    // 0.125. A single NaN in a slot would have spoiled it.
    EXPECT_FLOAT_EQ(0.125f, run.Data().x);
}

TEST(ZoomGestureTest, EndDataIsTheMeanOfTheLastFourFrames)
{
    struct Case
    {
        float firstSpread;
        int stillFrames;
        float endData;
    };
    // The spread starts at 50, so 50.5 is a ratio of 0.01 and 55 a ratio of 0.1. Each still frame
    // adds a 0 to the history, and the fourth one pushes the ratio out of it.
    const Case cases[] = {
        {50.5f, 3, 0.0f},    // 0.01 / 4 = 0.0025, no flick
        {55.0f, 3, 0.025f},  // 0.1 / 4
        {55.0f, 4, 0.0f},    // the ratio has left the four slots
    };
    for (const Case& c : cases) {
        Made<IGSFZoomOrScale> made(BGT_ZoomOrScale, "IGSFZoomOrScale");
        made.gesture->GetProperties()->SetPostProcessEnable(true);
        Driver run(made.gesture.get());
        run.Frame(0, {{1, 0, 0}, {2, 100, 0}});
        // Moves the first contact by 9, just past the start distance of 8. The second is then
        // placed at twice the wanted spread from it, for example -9 + 110 = 101 for a spread of
        // 55.
        const float x0 = -9.0f;
        run.Frame(10, {{1, x0, 0}, {2, x0 + 2 * c.firstSpread, 0}});
        for (int i = 0; i < c.stillFrames; ++i)
            run.Frame(20 + 10 * i, {{1, x0, 0}, {2, x0 + 2 * c.firstSpread, 0}});
        EXPECT_EQ(End, run.Frame(100, {}));
        EXPECT_NEAR(c.endData, run.Data().x, 1e-6) << c.firstSpread << " " << c.stillFrames;
    }
}

namespace {

// Two contacts 20 apart around (100, 100), the axis turned by `angle`.
std::vector<Touch> Pair(float angle, int first = 1, int second = 2)
{
    // The contacts lie opposite each other, so the centroid and the spread stay the same and only
    // the axis turns. The ids can be chosen so that a test can swap one contact for another in the
    // same place.
    const float dx = 10 * std::cos(angle), dy = 10 * std::sin(angle);
    return {{first, 100 + dx, 100 + dy}, {second, 100 - dx, 100 - dy}};
}

} // namespace

TEST(RotateGestureTest, ReportsTheTurnOfTheAxisUpToAQuarterTurn)
{
    struct Case
    {
        float step;
        float reported;
    };
    // A quarter turn is about 1.5708, so 1.56 is still reported and 1.6 is not. The gesture
    // remains in Move in both cases; only the angle is dropped.
    const Case cases[] = {{0.5f, 0.5f}, {-0.3f, -0.3f}, {1.56f, 1.56f}, {1.6f, 0.0f}};
    for (const Case& c : cases) {
        Made<IGSFRotate> made(BGT_Rotate, "IGSFRotate");
        Driver run(made.gesture.get());
        run.Frame(0, Pair(0));
        EXPECT_EQ(Move, run.Frame(10, Pair(c.step))) << c.step;
        EXPECT_NEAR(c.reported, run.delta.x, 1e-5) << c.step;
        EXPECT_NEAR(c.reported, run.Data().x, 1e-5) << c.step;
        EXPECT_EQ(End, run.Frame(20, {})) << c.step;
    }
}

TEST(RotateGestureTest, NewExtremeContactsGiveNoAngleForThatFrame)
{
    Made<IGSFRotate> made(BGT_Rotate, "IGSFRotate");
    made.gesture->GetProperties()->SetPostProcessEnable(true);
    Driver run(made.gesture.get());
    run.Frame(0, Pair(0));
    // Contact 3 takes the place of contact 2, so the axis now joins a different pair and its 0.4
    // cannot be compared with the angle before. The next frame has the same pair again and gives
    // 0.6 - 0.4 = 0.2.
    EXPECT_EQ(Move, run.Frame(10, Pair(0.4f, 1, 3)));
    EXPECT_FLOAT_EQ(0.0f, run.delta.x);
    run.Frame(20, Pair(0.6f, 1, 3));
    EXPECT_NEAR(0.2f, run.delta.x, 1e-5);
    // Four history slots: 0, 0.2, and two still frames.
    run.Frame(30, Pair(0.6f, 1, 3));
    run.Frame(40, Pair(0.6f, 1, 3));
    EXPECT_EQ(End, run.Frame(50, {}));
    // The end data are the mean of the four slots, 0.2 / 4 = 0.05.
    EXPECT_NEAR(0.05f, run.Data().x, 1e-5);
}

namespace {

// An object with bounds (0, 0)-(100, 100) whose local space is the page's.
class SquareObject : public gstest::TestObject
{
public:
    // A single contact turns about this centre: (100, 50) lies at angle 0 and (50, 100) a quarter
    // turn further on.
    void OnGestureGetBounds(GSPoint2& topLeft, GSPoint2& bottomRight, GSPoint2& centre) override
    {
        topLeft = GSPoint2(0, 0);
        bottomRight = GSPoint2(100, 100);
        centre = GSPoint2(50, 50);
    }
    void OnGestureTransformPointToLocalSpace(const GSPoint2& in, GSPoint2& out) override { out = in; }
};

} // namespace

TEST(RotateGestureTest, OneContactCirclingTheCentreRotatesWhenEnabled)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool singleMode;
        Touch from, to;
        bool detected;
    };
    // Each row makes the same quarter turn, so only the settings and the distance decide. The last
    // row circles at a radius of 10 instead of 50 and is ignored.
    const Case cases[] = {
        {"quarter turn", true, false, {1, 100, 50}, {1, 50, 100}, true},
        {"off", false, false, {1, 100, 50}, {1, 50, 100}, false},
        {"single-gesture mode", true, true, {1, 100, 50}, {1, 50, 100}, false},
        {"near the centre", true, false, {1, 60, 50}, {1, 50, 60}, false},
    };
    for (const Case& c : cases) {
        SquareObject object;
        IGestureRecognizer* recognizer = IGestureRecognizer::Get(&object);
        recognizer->SetSingleGestureMode(c.singleMode);
        Made<IGSFRotate> made(BGT_Rotate, "IGSFRotate");
        made.kind->SetRnTEnable(c.enabled);
        // The recognizer is passed in because this mode depends on its object's bounds and on its
        // single-gesture setting.
        Driver run(made.gesture.get(), recognizer);
        run.Frame(0, {c.from});
        // When the mode does not apply, one contact alone has no axis to turn, so the gesture
        // stays Idle.
        EXPECT_EQ(c.detected ? Move : Idle, run.Frame(10, {c.to})) << c.name;
        EXPECT_EQ(c.detected, made.kind->IsRnTDetected()) << c.name;
        // The angle is found in the data only, so a reader of this mode has to look there.
        EXPECT_NEAR(c.detected ? 1.5707963f : 0.0f, run.Data().x, 1e-5) << c.name;
        // This mode writes no per-frame delta.
        EXPECT_FLOAT_EQ(0.0f, run.delta.x) << c.name;
    }
}
