/*
 * Plays made-up touch sequences against the shake and marquee-select recognizers, and checks the
 * PCA point transform against hand-worked numbers. The sequences go through a Driver, which takes
 * a time in ms and the contacts that are down; an empty list is a lift. Recognizer state carries
 * over from frame to frame, so the order and times of the frames matter. What the answered state
 * does not tell, such as whether a shake was seen or which contacts began, is asked of the
 * recognizer afterwards.
 */
#include "GestureKindTestSupport.h"

#include "GSFMarqueeSelect.h"
#include "GSFShake.h"
#include "PCA.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kinds;

namespace {

const int Idle = IGestureRecognizer::GSID_Idle;
const int Begin = IGestureRecognizer::GSID_Begin;
const int Move = IGestureRecognizer::GSID_Move;
const int End = IGestureRecognizer::GSID_End;

struct ShakeRun
{
    // Ties the recognizer's timer to the Driver, so that time limits are judged by the frame times
    // a test passes in.
    ShakeRun() { run.Clock(dynamic_cast<CGSFShake*>(shake.kind)->GetTimer()); }

    // Swings along x between 0 and `swing`, every other pair of swings
    // `wobble` lower, in three steps per swing of `stepTime` ms each; the
    // centroid turns at every swing's end. Answers the frame that saw the
    // shake (−1 for none).
    int Swing(int swings, float swing, float wobble, int stepTime = 50)
    {
        std::vector<CGSVector2> corners;
        // There is one corner more than swings. With swing 300 and wobble 50 they run (0, 0),
        // (300, 0), (0, 50), (300, 50), (0, 0).
        for (int k = 0; k <= swings; ++k)
            corners.emplace_back(swing * static_cast<float>(k % 2), wobble * static_cast<float>((k / 2) % 2));
        int time = 0, frame = 0;
        run.Frame(time, {{1, corners[0].x, corners[0].y}});
        for (int k = 1; k <= swings; ++k) {
            for (int s = 1; s <= 3; ++s) {
                const float f = static_cast<float>(s) / 3.0f;
                const float x = corners[k - 1].x + f * (corners[k].x - corners[k - 1].x);
                const float y = corners[k - 1].y + f * (corners[k].y - corners[k - 1].y);
                ++frame;
                if (run.Frame(time += stepTime, {{1, x, y}}) == End && shake.kind->IsShakeDetected())
                    return frame;
            }
        }
        // One step back from the last corner shows its turn.
        ++frame;
        const CGSVector2& last = corners[swings];
        const CGSVector2& before = corners[swings - 1];
        if (run.Frame(time += stepTime, {{1, last.x + (before.x - last.x) / 3, last.y}}) == End
            && shake.kind->IsShakeDetected())
            return frame;
        return -1;
    }

    Made<IGSShake> shake{BGT_Shake, "IGSShake"};
    Driver run{shake.gesture.get()};
};

} // namespace

TEST(ShakeGestureTest, NineTurningPointsAlongALineAreAShake)
{
    struct Case
    {
        const char* name;
        int swings;
        float wobble;
        int stepTime;
        bool shake;
    };
    // The start counts as a turning point too: eight swings give the start, seven inner corners
    // and the last corner, nine in all, while seven swings give eight. At 250 ms a step the last
    // frame comes at 25 * 250 = 6250 ms, against 1250 ms at the usual 50.
    const Case cases[] = {
        {"wobble 50", 8, 50, 50, true},   // ratio about 300 / (300 * 50)
        {"wobble 150", 8, 150, 50, false}, // about 300 / (300 * 150)
        {"on one line", 8, 0, 50, true},   // no area: unbounded ratio
        {"only seven turns", 7, 50, 50, false},
        {"slower than five seconds", 8, 50, 250, false},
    };
    for (const Case& c : cases) {
        ShakeRun s;
        const int frame = s.Swing(c.swings, 300, c.wobble, c.stepTime);
        EXPECT_EQ(c.shake, s.shake.kind->IsShakeDetected()) << c.name;
        // The shake is seen in the first frame after the ninth turning point.
        if (c.shake) {
            // Eight swings of three steps make 24 frames; the step back that shows the last turn
            // is frame 25.
            EXPECT_EQ(25, frame) << c.name;
        }
    }
}

TEST(ShakeGestureTest, AfterAShakeTheSequenceIsIgnoredAndAStraightDragIsNone)
{
    ShakeRun s;
    ASSERT_EQ(25, s.Swing(8, 300, 50));
    const GSPoint2 point = s.shake.kind->GetDragPoint();
    // The contact is still down after the shake's End, so this jump must neither restart the
    // gesture nor move the drag point.
    EXPECT_EQ(Idle, s.run.Frame(5000, {{1, 500, 500}}));
    EXPECT_FLOAT_EQ(point.x, s.shake.kind->GetDragPoint().x);
    // The drag part already ended; lifting changes nothing more.
    s.run.Frame(5100, {});
    EXPECT_TRUE(s.shake.kind->IsShakeDetected());

    ShakeRun straight;
    straight.run.Frame(0, {{1, 0, 0}});
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(Move, straight.run.Frame(10 * i, {{1, 10.0f * i, 0}})) << i;
    // Lifting answers End without a shake as well, which is why Swing asks IsShakeDetected besides
    // comparing the state.
    EXPECT_EQ(End, straight.run.Frame(500, {}));
    EXPECT_FALSE(straight.shake.kind->IsShakeDetected());
}

TEST(ShakeGestureTest, AStillFrameGivesNoTurnFromItsCosine)
{
    ShakeRun s;
    // With three points needed, one wrongly counted turn would show: the reversal at 40 ms would
    // complete the shake too early.
    s.shake.kind->SetShakeNum(3);
    s.run.Frame(0, {{1, 0, 0}});
    s.run.Frame(10, {{1, 100, 0}});
    s.run.Frame(20, {{1, 100, 0}});
    // The reversal right after the still frame is no turn...
    s.run.Frame(30, {{1, 0, 0}});
    // ...so this reversal is only the second turning point,
    s.run.Frame(40, {{1, 100, 0}});
    EXPECT_FALSE(s.shake.kind->IsShakeDetected());
    // and this one the third.
    s.run.Frame(50, {{1, 0, 0}});
    EXPECT_TRUE(s.shake.kind->IsShakeDetected());
}

TEST(PCATest, ExpressesPointsInThePrincipalAxesAroundTheirMean)
{
    // The mean is (3, 3), so with the identity as covariance (1, 2) becomes (-2, -1) and (3, 6)
    // becomes (0, 3).
    const std::vector<CGSVector2> points = {{1, 2}, {3, 6}, {5, 1}};
    Matrix2D identity;
    identity.m00 = identity.m11 = 1.0f;
    const std::vector<CGSVector2> plain = PCA::GetTransformedPoints(points, identity);
    ASSERT_EQ(3u, plain.size());
    EXPECT_FLOAT_EQ(-2.0f, plain[0].x);
    EXPECT_FLOAT_EQ(-1.0f, plain[0].y);
    EXPECT_FLOAT_EQ(0.0f, plain[1].x);
    EXPECT_FLOAT_EQ(3.0f, plain[1].y);

    // Points along the diagonal: the first axis runs along it.
    const std::vector<CGSVector2> diagonal = {{0, 0}, {1, 1}, {2, 2}};
    // The covariance of the three points, with its main axis along (1, 1). Their mean is (1, 1),
    // so the last point lies sqrt(2) along that axis and none lies off it. An axis may point
    // either way, hence the fabs.
    Matrix2D covariance;
    covariance.m00 = covariance.m01 = covariance.m10 = covariance.m11 = 1.0f;
    const std::vector<CGSVector2> turned = PCA::GetTransformedPoints(diagonal, covariance);
    EXPECT_NEAR(std::sqrt(2.0f), std::fabs(turned[2].x), 1e-5);
    for (const CGSVector2& p : turned)
        EXPECT_NEAR(0.0f, p.y, 1e-5);

    EXPECT_TRUE(PCA::GetTransformedPoints({}, identity).empty());
}

namespace {

// Takes the getter as a member pointer, so one helper reads the begin, move and end sets, each
// into a new vector.
std::vector<IGSMarqueeSelect::PointWithID> Points(IGSMarqueeSelect& m,
                                                  void (IGSMarqueeSelect::*get)(std::vector<IGSMarqueeSelect::PointWithID>&))
{
    std::vector<IGSMarqueeSelect::PointWithID> out;
    (m.*get)(out);
    return out;
}

std::vector<int> Ids(const std::vector<IGSMarqueeSelect::PointWithID>& points)
{
    std::vector<int> ids;
    for (const auto& p : points)
        ids.push_back(p.id);
    return ids;
}

} // namespace

TEST(MarqueeGestureTest, AContactStartsWhenItLeavesItsLockRadiusAlone)
{
    struct Case
    {
        const char* name;
        int flags;
        int startsAt; // first frame time that starts, −1 for never
    };
    // Both cases follow one path: 10 units is within the radius, 20 is outside. At 50 ms the
    // contact without the flag is already outside but has not been down for 100 ms, so it starts
    // at 150.
    const Case cases[] = {{"flag set: at once", 1, 50}, {"flag clear: after 100 ms", 0, 150}};
    for (const Case& c : cases) {
        Made<IGSMarqueeSelect> made(BGT_MarqueeSelect, "IGSMarqueeSelect");
        Driver run(made.gesture.get());
        EXPECT_EQ(Idle, run.Frame(0, {{5, 0, 0, c.flags}}));
        EXPECT_EQ(Idle, run.Frame(20, {{5, 10, 0, c.flags}})) << c.name << ": within the lock radius";
        const int at50 = run.Frame(50, {{5, 20, 0, c.flags}});
        const int at150 = run.Frame(150, {{5, 25, 0, c.flags}});
        EXPECT_EQ(Begin, c.startsAt == 50 ? at50 : at150) << c.name;
        // It starts where it touched.
        auto begun = Points(*made.kind, &IGSMarqueeSelect::GetOnBeginPoints);
        // With the flag set the start was at 50, and the frame at 150 has already moved on from
        // it.
        if (c.startsAt == 150) {
            ASSERT_EQ(1u, begun.size()) << c.name;
            EXPECT_EQ(5, begun[0].id);
            EXPECT_FLOAT_EQ(0.0f, begun[0].point.x);
        }
        EXPECT_EQ(Move, run.Frame(160, {{5, 30, 0, c.flags}})) << c.name;
        auto moving = Points(*made.kind, &IGSMarqueeSelect::GetOnMovePoints);
        ASSERT_EQ(1u, moving.size()) << c.name;
        EXPECT_FLOAT_EQ(30.0f, moving[0].point.x);
        EXPECT_TRUE(Points(*made.kind, &IGSMarqueeSelect::GetOnBeginPoints).empty());
        EXPECT_EQ(End, run.Frame(170, {})) << c.name;
        EXPECT_EQ(std::vector<int>{5}, Ids(Points(*made.kind, &IGSMarqueeSelect::GetOnEndPoints)));
    }
}

TEST(MarqueeGestureTest, TheFirstContactToStartMustBeAlone)
{
    Made<IGSMarqueeSelect> made(BGT_MarqueeSelect, "IGSMarqueeSelect");
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0}, {2, 100, 0}});
    // Both contacts are outside their radius and past 100 ms, yet neither starts while the other
    // is down. Contact 1 starts once 2 has lifted.
    EXPECT_EQ(Idle, run.Frame(200, {{1, 20, 0}, {2, 120, 0}}));
    EXPECT_EQ(Idle, run.Frame(210, {{1, 25, 0}, {2, 125, 0}}));
    EXPECT_EQ(Begin, run.Frame(220, {{1, 30, 0}}));
    EXPECT_EQ(std::vector<int>{1}, Ids(Points(*made.kind, &IGSMarqueeSelect::GetOnBeginPoints)));

    // A finger that never leaves its radius is in no set.
    Driver still(made.gesture.get());
    // Flag 1 drops the wait, so distance alone holds this contact back: (7, 7) is about 9.9 from
    // its touch.
    still.Frame(0, {{3, 0, 0, 1}});
    for (int t = 10; t <= 300; t += 10)
        EXPECT_EQ(Idle, still.Frame(t, {{3, 7, 7, 1}}));
    EXPECT_EQ(Idle, still.Frame(310, {}));
    EXPECT_TRUE(Points(*made.kind, &IGSMarqueeSelect::GetOnEndPoints).empty());
}

TEST(MarqueeGestureTest, EachContactEndsOnItsOwn)
{
    Made<IGSMarqueeSelect> made(BGT_MarqueeSelect, "IGSMarqueeSelect");
    Driver run(made.gesture.get());
    run.Frame(0, {{1, 0, 0, 1}});
    EXPECT_EQ(Begin, run.Frame(10, {{1, 20, 0, 1}}));
    // Contact 2 touches here without the flag and starts 10 ms later: with contact 1 already
    // started, it needs neither to be alone nor to wait 100 ms.
    EXPECT_EQ(Move, run.Frame(20, {{1, 30, 0, 1}, {2, 100, 100}}));
    // Once one has started, others start while contacts are down.
    EXPECT_EQ(Begin, run.Frame(30, {{1, 40, 0, 1}, {2, 120, 100}}));
    EXPECT_EQ(Move, run.Frame(40, {{1, 50, 0, 1}, {2, 130, 100}}));
    EXPECT_EQ((std::vector<int>{1, 2}), Ids(Points(*made.kind, &IGSMarqueeSelect::GetOnMovePoints)));

    EXPECT_EQ(End, run.Frame(50, {{2, 140, 100}}));
    auto ended = Points(*made.kind, &IGSMarqueeSelect::GetOnEndPoints);
    ASSERT_EQ(1u, ended.size());
    EXPECT_EQ(1, ended[0].id);
    // A lifted contact reports the last place it was seen, x = 50 in the frame at 40 ms.
    EXPECT_FLOAT_EQ(50.0f, ended[0].point.x);
    made.kind->RemovePointFromOnEndMap(1);
    EXPECT_TRUE(Points(*made.kind, &IGSMarqueeSelect::GetOnEndPoints).empty());

    EXPECT_EQ(Move, run.Frame(60, {{2, 150, 100}}));
    EXPECT_EQ(End, run.Frame(70, {}));
    EXPECT_EQ(std::vector<int>{2}, Ids(Points(*made.kind, &IGSMarqueeSelect::GetOnEndPoints)));
}
