/*
 * Plays timed touches against the tap, two-tap, tap-hold, clone and swipe recognizers and checks
 * the states they answer, with details such as position or drag step. Limits such as tap time,
 * hold time or slope are set on the recognizer before its first frame; then a Driver sends frames
 * with rising times, and an empty contact list is a lift. The tables build a new recognizer for
 * each case, so no touch history passes from one case to the next. Many cases sit right at a limit
 * and show whether the limit itself still counts.
 */
#include "GestureKindTestSupport.h"

#include "GSFClone.h"
#include "GSFSwipe.h"
#include "GSFTap.h"
#include "GSFTapHold.h"
#include "GSTwoTap.h"

#include <gtest/gtest.h>

using namespace kinds;

namespace {

const int Idle = IGestureRecognizer::GSID_Idle;
const int Begin = IGestureRecognizer::GSID_Begin;
const int Move = IGestureRecognizer::GSID_Move;
const int End = IGestureRecognizer::GSID_End;

// One touch at (x, y) from `time`, with a move to (x + dx, y) after `duration` ms.
int Tap(Driver& run, int time, float x, float y, float dx = 0, int duration = 50)
{
    run.Frame(time, {{1, x, y}});
    run.Frame(time + duration, {{1, x + dx, y}});
    // A duration of 99 lifts at 109 and is still a tap, so the touch is timed up to its last frame
    // with a contact, not up to the lift.
    return run.Frame(time + duration + 10, {});
}

} // namespace

TEST(TapGestureTest, AShortTouchThatBarelyMovesIsATap)
{
    struct Case
    {
        const char* name;
        float travel;
        int duration;
        int state;
    };
    // The travel limit includes 10 itself, while the time limit leaves out 100.
    const Case cases[] = {
        {"still", 0, 50, End},
        {"ten units", 10.0f, 50, End},
        {"just over ten", 10.01f, 50, Idle},
        {"just under the tap time", 0, 99, End},
        {"the tap time", 0, 100, Idle},
    };
    for (const Case& c : cases) {
        Made<IGSFTap> made(BGT_Tap, "IGSFTap");
        Driver run(made.gesture.get());
        EXPECT_EQ(c.state, Tap(run, 0, 100, 100, c.travel, c.duration)) << c.name;
    }

    Made<IGSFTap> made(BGT_Tap, "IGSFTap");
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 100, 100}});
    // Contact 1 never moves and the touch is short, so the second contact is the one thing that
    // can rule out the tap.
    run.Frame(20, {{1, 100, 100}, {2, 300, 100}});
    run.Frame(30, {{1, 100, 100}});
    EXPECT_EQ(Idle, run.Frame(40, {})) << "a second contact cancels";
}

TEST(TapGestureTest, TwoQuickTapsWhoseSpreadsMultiplyBelowTheAreaAreAWTap)
{
    struct Case
    {
        const char* name;
        int area;
        float dx, dy;
        int gap;
        bool wTap;
    };
    // The x and y distances between the taps are multiplied and must stay below the area: 400 * 0
    // = 0 is below 40, 7 * 7 = 49 is not. With an area of 0 not even 0 is below it.
    const Case cases[] = {
        {"on one horizontal line", 40, 40, 0, 200, true},
        {"far apart on one line", 40, 400, 0, 200, true},
        {"7 by 7", 40, 7, 7, 200, false},
        {"too slow", 40, 0, 0, 600, false},
        {"area never set", 0, 0, 0, 200, false},
    };
    for (const Case& c : cases) {
        Made<IGSFTap> made(BGT_Tap, "IGSFTap");
        made.kind->SetWTapEnable(true, 500);
        if (c.area)
            made.kind->SetWTapArea(c.area);
        Driver run(made.gesture.get());
        ASSERT_EQ(End, Tap(run, 10000, 100, 100)) << c.name;
        EXPECT_FALSE(made.kind->IsWTapDetected()) << c.name;
        EXPECT_EQ(End, Tap(run, 10000 + c.gap, 100 + c.dx, 100 + c.dy)) << c.name;
        EXPECT_EQ(c.wTap, made.kind->IsWTapDetected()) << c.name;
    }

    // After a W-tap a third quick tap starts a new pair.
    Made<IGSFTap> made(BGT_Tap, "IGSFTap");
    made.kind->SetWTapEnable(true, 500);
    made.kind->SetWTapArea(40);
    Driver run(made.gesture.get());
    Tap(run, 10000, 100, 100);
    Tap(run, 10200, 100, 100);
    ASSERT_TRUE(made.kind->IsWTapDetected());
    // This tap comes 200 ms after the second, well inside 500, but the second was used up by its
    // pair. The fourth tap pairs with this one.
    EXPECT_EQ(End, Tap(run, 10400, 100, 100));
    EXPECT_FALSE(made.kind->IsWTapDetected());
    Tap(run, 10600, 100, 100);
    EXPECT_TRUE(made.kind->IsWTapDetected());
}

TEST(TwoTapGestureTest, ASecondFingerTapsBesideTheRestingOne)
{
    struct Case
    {
        const char* name;
        float secondX;
        // How long the first finger rests alone; it must stay under the touch time of 1000 ms.
        int aloneUntil;
        // Time from the last frame with both fingers to the one without the second; 500, the tap
        // time itself, is too long.
        int liftAfter;
        int state;
    };
    // The first finger rests at (100, 100); the layer's settings.
    const Case cases[] = {
        {"tap beside", 130, 500, 100, End},
        {"50 away", 150, 500, 100, End},
        {"51 away", 151, 500, 100, Idle},
        {"alone just under the touch time", 130, 999, 100, End},
        {"alone for the touch time", 130, 1000, 100, Idle},
        {"second finger held too long before the lift", 130, 500, 500, Idle},
    };
    for (const Case& c : cases) {
        Made<IGSTwoTap> made(BGT_TwoTap, "IGSTwoTap");
        made.kind->SetTapTime(500);
        made.kind->SetTouchTime(1000);
        made.kind->SetTouchDistance(50);
        Driver run(made.gesture.get());
        run.Frame(0, {{1, 100, 100}});
        run.Frame(c.aloneUntil, {{1, 100, 100}});
        // Two fingers may stay down any time; the tap time counts from the last such frame.
        run.Frame(c.aloneUntil + 10, {{1, 100, 100}, {2, c.secondX, 100}});
        // Both fingers have been down for 1990 ms here, far past the tap time, and a lift 100 ms
        // later still counts.
        run.Frame(c.aloneUntil + 2000, {{1, 100, 100}, {2, c.secondX, 100}});
        EXPECT_EQ(c.state, run.Frame(c.aloneUntil + 2000 + c.liftAfter, {{1, 100, 100}})) << c.name;
        // The resting finger's own lift must not report another End.
        EXPECT_EQ(Idle, run.Frame(c.aloneUntil + 3000, {})) << c.name;
    }

    Made<IGSTwoTap> made(BGT_TwoTap, "IGSTwoTap");
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 100, 100}});
    run.Frame(10, {{1, 111, 100}});
    run.Frame(20, {{1, 111, 100}, {2, 130, 100}});
    EXPECT_EQ(Idle, run.Frame(30, {{1, 111, 100}})) << "the resting finger moved";

    // Both lifting together ends it too.
    Driver both(made.gesture.get());
    both.Frame(100, {{1, 100, 100}});
    both.Frame(120, {{1, 100, 100}, {2, 130, 100}});
    EXPECT_EQ(End, both.Frame(130, {}));
    // The pointer reported is the resting finger, not the tapping one.
    EXPECT_EQ(1, made.kind->GetPointerId());
}

TEST(TapHoldGestureTest, ContactsHeldStillFromTheFirst100msAreAHold)
{
    Made<IGSFTapHold> made(BGT_TapHold, "IGSFTapHold");
    made.kind->SetHoldTime(1000);
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0}});
    // Motion while settling does not count.
    EXPECT_EQ(Idle, run.Frame(50, {{1, 20, 0}}));
    // The contact has settled at x = 20, so 27 is a move of 7 and allowed, although it is 27 from
    // the touch point. The hold time includes the settling: Begin comes 1010 ms after the touch
    // but just 860 ms after this frame.
    EXPECT_EQ(Idle, run.Frame(150, {{1, 20, 0}}));
    EXPECT_EQ(Idle, run.Frame(900, {{1, 27, 0}}));
    EXPECT_EQ(Begin, run.Frame(1010, {{1, 27, 0}}));
    EXPECT_EQ(1, made.kind->GetActiveContacts());
    EXPECT_FLOAT_EQ(27.0f, made.kind->GetPos().x);
    // Once held, the contacts may move and more may join.
    EXPECT_EQ(Move, run.Frame(1100, {{1, 200, 50}}));
    EXPECT_FLOAT_EQ(200.0f, made.kind->GetPos().x);
    EXPECT_FLOAT_EQ(0.0f, made.kind->GetRadius());
    EXPECT_EQ(Move, run.Frame(1200, {{1, 200, 50}, {2, 300, 50}}));
    EXPECT_EQ(End, run.Frame(1300, {}));
}

TEST(TapHoldGestureTest, AnOpenContactRangeHoldsEveryFingerPresentAtTheMark)
{
    Made<IGSFTapHold> made(BGT_TapHold, "IGSFTapHold");
    made.gesture->GetProperties()->SetContactsRange({1, 2147483647});
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0}});
    // The second finger joins while the contacts are still settling, so it becomes part of the
    // hold instead of cancelling it.
    run.Frame(50, {{1, 0, 0}, {2, 40, 30}});
    run.Frame(150, {{1, 0, 0}, {2, 40, 30}});
    EXPECT_EQ(Begin, run.Frame(1600, {{1, 2, 0}, {2, 42, 30}}));
    EXPECT_EQ(2, made.kind->GetActiveContacts());
    // The mean of 2 and 42 is 22. The fingers are (40, 30), or 50 units, apart, and the radius is
    // half of that.
    EXPECT_FLOAT_EQ(22.0f, made.kind->GetPos().x);
    EXPECT_FLOAT_EQ(25.0f, made.kind->GetRadius());
    EXPECT_EQ(End, run.Frame(1700, {}));
}

TEST(TapHoldGestureTest, MovingAddingOrMissingContactsCancelBeforeTheHold)
{
    struct Case
    {
        const char* name;
        std::vector<Touch> at150;
        std::vector<Touch> at500;
    };
    // The first case moves 8.5 from its settled place. The third is back to one finger at 500, but
    // two fingers were down while settling, which is outside the contact range here, and the touch
    // does not recover.
    const Case cases[] = {
        {"moved past 8 after settling", {{1, 20, 0}}, {{1, 28.5f, 0}}},
        {"a finger joined", {{1, 20, 0}}, {{1, 20, 0}, {2, 80, 0}}},
        {"no contact in range while settling", {{1, 20, 0}, {2, 80, 0}}, {{1, 20, 0}}},
    };
    for (const Case& c : cases) {
        Made<IGSFTapHold> made(BGT_TapHold, "IGSFTapHold");
        made.kind->SetHoldTime(1000);
        Driver run(made.gesture.get());
        run.Frame(0, c.at150);
        run.Frame(150, c.at150);
        run.Frame(500, c.at500);
        // One still finger past 1000 ms would answer Begin here if the touch had not been
        // cancelled.
        EXPECT_EQ(Idle, run.Frame(1100, {{1, 20, 0}})) << c.name;
        EXPECT_EQ(Idle, run.Frame(1200, {})) << c.name;
    }
}

TEST(CloneGestureTest, HoldOneFingerAndDragCopiesWithAnother)
{
    Made<IGSFClone> made(BGT_Clone, "IGSFClone");
    ASSERT_NE(nullptr, made.kind);
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 100, 100}});
    // A first finger held alone already answers Move, so the state does not tell whether a copy
    // was made; IsCloneDetected does.
    EXPECT_EQ(Move, run.Frame(300, {{1, 100, 100}}));
    EXPECT_EQ(Move, run.Frame(600, {{1, 104, 100}}));

    EXPECT_EQ(Move, run.Frame(700, {{1, 104, 100}, {2, 150, 120}}));
    EXPECT_TRUE(made.kind->IsCloneDetected());
    EXPECT_TRUE(made.kind->IsCloneDragBegin());
    // The first step is measured from where the first finger touched down: 150 - 100 and 120 -
    // 100. Its drift to 104 is left out, or x would be 46.
    EXPECT_FLOAT_EQ(50.0f, run.delta.x);
    EXPECT_FLOAT_EQ(20.0f, run.delta.y);

    // The drag follows the second finger and writes its step.
    run.Frame(710, {{1, 104, 100}, {2, 160, 125}});
    EXPECT_TRUE(made.kind->IsCloneDragMove());
    EXPECT_FLOAT_EQ(10.0f, run.delta.x);
    EXPECT_FLOAT_EQ(5.0f, run.delta.y);

    // Lifting the second finger ends the drag but not the gesture, and the held finger stays armed
    // for the next copy.
    EXPECT_EQ(Move, run.Frame(720, {{1, 104, 100}}));
    EXPECT_TRUE(made.kind->IsCloneDragEnd());
    // Another second finger starts another copy.
    run.Frame(730, {{1, 104, 100}, {3, 90, 40}});
    EXPECT_TRUE(made.kind->IsCloneDragBegin());
    EXPECT_EQ(End, run.Frame(740, {}));
    EXPECT_TRUE(made.kind->IsCloneDragEnd());
}

TEST(CloneGestureTest, ATouchThatBeginsWithTwoFingersIsNoClone)
{
    Made<IGSFClone> made(BGT_Clone, "IGSFClone");
    Driver run(made.gesture.get());
    // An earlier touch leaves a held finger behind...
    run.Frame(0, {{1, 100, 100}});
    run.Frame(600, {{1, 100, 100}});
    run.Frame(700, {});
    // ...which must not arm a touch that starts with two fingers.
    run.Frame(1000, {{1, 100, 100}, {2, 150, 100}});
    // Finger 1 has now been down for 700 ms, longer than the 600 that arm a lone finger, but its
    // touch began with two.
    EXPECT_EQ(Idle, run.Frame(1700, {{1, 100, 100}}));
    EXPECT_EQ(Idle, run.Frame(1800, {{1, 100, 100}, {3, 150, 100}}));
    EXPECT_FALSE(made.kind->IsCloneDetected());
}

TEST(CloneGestureTest, AFirstFingerThatMovesOrIsTooQuickIsNotArmed)
{
    struct Case
    {
        const char* name;
        float x;
        int armAt;
    };
    // The run that succeeds above arms at 600 ms after a drift of 4; here 9 units is too far and
    // 500 ms too short.
    const Case cases[] = {{"moved", 109, 600}, {"too quick", 100, 500}};
    for (const Case& c : cases) {
        Made<IGSFClone> made(BGT_Clone, "IGSFClone");
        Driver run(made.gesture.get());
        run.Frame(0, {{1, 100, 100}});
        run.Frame(c.armAt, {{1, c.x, 100}});
        EXPECT_EQ(Idle, run.Frame(c.armAt + 100, {{1, c.x, 100}, {2, 150, 120}})) << c.name;
        EXPECT_FALSE(made.kind->IsCloneDetected()) << c.name;
        EXPECT_EQ(Idle, run.Frame(c.armAt + 200, {})) << c.name;
    }
}

namespace {

// A swipe of one finger from (0, 0) in steps of 10 ms.
struct Swipe
{
    explicit Swipe(float slope = 4.0f)
    {
        // The stroke is timed by the frame times, so the recognizer's timer has to follow the
        // Driver.
        run.Clock(dynamic_cast<CGSFSwipe*>(swipe.kind)->GetTimer());
        swipe.kind->SetMaxSlope(slope);
    }
    int Through(const std::vector<Touch>& points, int step = 10)
    {
        run.Frame(0, {{1, 0, 0}});
        int time = 0;
        for (const Touch& t : points)
            run.Frame(time += step, {t});
        return run.Frame(time + step, {});
    }
    Made<IGSFSwipe> swipe{BGT_Swipe, "IGSFSwipe"};
    Driver run{swipe.gesture.get()};
};

} // namespace

TEST(SwipeGestureTest, AQuickLongMostlyHorizontalStroke)
{
    struct Case
    {
        const char* name;
        float slope;
        std::vector<Touch> points;
        int step;
        int state;
    };
    // The x distance is weighed against slope times the y distance: for (100, 30), 100 against 120
    // fails with slope 4, and 100 against 30 passes with slope 1. The stroke must be longer than
    // 80 and its last step faster than 1 unit in 10 ms. At 250 ms a step the last point comes at
    // 500 ms and the lift at 750.
    const Case cases[] = {
        {"right", 4, {{1, 50, 0}, {1, 100, 5}}, 10, IGSFSwipe::State_Right},
        {"left", 4, {{1, -50, 0}, {1, -100, 5}}, 10, IGSFSwipe::State_Left},
        {"exactly 80 far", 4, {{1, 40, 0}, {1, 80, 0}}, 10, IGSFSwipe::State_None},
        {"last step exactly at the velocity limit", 4, {{1, 90, 0}, {1, 91, 0}}, 10, IGSFSwipe::State_None},
        {"last step above the velocity limit", 4, {{1, 90, 0}, {1, 92, 0}}, 10, IGSFSwipe::State_Right},
        {"(100, 30) with slope 4", 4, {{1, 50, 15}, {1, 100, 30}}, 10, IGSFSwipe::State_None},
        {"(100, 30) with slope 1", 1, {{1, 50, 15}, {1, 100, 30}}, 10, IGSFSwipe::State_Right},
        {"(100, 150) with slope 0, taken as 1", 0, {{1, 50, 75}, {1, 100, 150}}, 10, IGSFSwipe::State_None},
        {"(100, 99) with slope 0, taken as 1", 0, {{1, 50, 50}, {1, 100, 99}}, 10, IGSFSwipe::State_Right},
        {"past the time limit", 4, {{1, 50, 0}, {1, 100, 0}}, 250, IGSFSwipe::State_None},
    };
    for (const Case& c : cases) {
        Swipe s(c.slope);
        const int recognized = s.Through(c.points, c.step);
        EXPECT_EQ(c.state, s.swipe.kind->GetState()) << c.name;
        EXPECT_EQ(c.state == IGSFSwipe::State_None ? Idle : End, recognized) << c.name;
    }
}

TEST(SwipeGestureTest, MostFramesMustHaveTheRightNumberOfContacts)
{
    // Of the 100 moves, 30 with two contacts already spoil the swipe, while 29 do not.
    for (int wrongFrames : {31, 30, 29}) {
        Swipe s;
        s.run.Frame(0, {{1, 0, 0}});
        // One unit per ms over 100 units clears the distance, speed and time limits, so the
        // contact count alone decides.
        for (int i = 1; i <= 100; ++i) {
            const float x = static_cast<float>(i);
            // A second contact on the first keeps the centroid on the stroke.
            if (i > 50 && i <= 50 + wrongFrames)
                s.run.Frame(i, {{1, x, 0}, {2, x, 0}});
            else
                s.run.Frame(i, {{1, x, 0}});
        }
        s.run.Frame(101, {});
        EXPECT_EQ(wrongFrames < 30 ? IGSFSwipe::State_Right : IGSFSwipe::State_None, s.swipe.kind->GetState())
            << wrongFrames;
    }
}
