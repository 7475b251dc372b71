/*
 * Feeds frames of two contacts straight into CSingleGestureSelector and checks which gesture id it
 * picks and how it measures the contacts' directions. Step builds the new frame, reports to the
 * selector how far each candidate would have moved, and then asks for its choice. The first Step
 * must be a begin one, since later ones measure against the frame before. The last test also
 * changes a range in the global threshold map and releases that map before and after.
 */
#include "GestureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gstest;

namespace {

// Two contacts (pointers 1 and 2) moved frame by frame through the selector,
// with a drag (1) and a zoom (3) candidate fed the mean's step.
class SelectorRun
{
public:
    // Ids come first, then the candidates, and the selector sets up its thresholds last, when the
    // stream already holds all three.
    SelectorRun()
    {
        drag.SetID(BGT_Drag);
        zoom.SetID(BGT_ZoomOrScale);
        clone.SetID(BGT_Clone);
        output.Add(&dragGesture, false);
        output.Add(&zoomGesture, false);
        output.Add(&cloneGesture, false);
        selector.InitializeThresholdMap(output);
    }
    // The candidates are members of this object, so they are taken out of the stream before they
    // are destroyed.
    ~SelectorRun() { output.RemoveAllGestures(); }

    // Answers the gesture id the selector chose on this frame, or −1.
    int Step(GSPoint2 a, GSPoint2 b, bool begin = false)
    {
        // The old frame is kept before Clear, so that the steps below are differences between two
        // frames.
        previous = current;
        current.Clear();
        current.AddContact(CGSContact(Contact(2, 1, 1, a.x, a.y)));
        current.AddContact(CGSContact(Contact(2, 2, 1, b.x, b.y)));
        current.SetupBounds();
        CStateInfo info(nullptr, &current, &previous, history, 0, !begin, &output, current.GetBounds().mean);
        if (begin) {
            selector.OnBegin(info);
            return -1;
        }
        const GSPoint2& m1 = current.GetBounds().mean;
        const GSPoint2& m0 = previous.GetBounds().mean;
        const GSPoint2 step(m1.x - m0.x, m1.y - m0.y);
        selector.OnGestureMove(&drag, step, info);
        // The zoom's step is growth relative to the old radius: 20 to 30 gives 0.5. The contacts
        // must not have coincided in the previous frame, or this divides by zero.
        const float ratio = (current.CalculateRadius() - previous.CalculateRadius()) / previous.CalculateRadius();
        selector.OnGestureMove(&zoom, GSPoint2(ratio, ratio), info);
        selector.OnGestureMove(&clone, step, info);
        return selector.OnMove(info);
    }

    struct Candidate : IGesture
    {
        explicit Candidate(CGestureProperties* properties) { SetProperties(properties); }
        ~Candidate() override { SetProperties(nullptr); }
        void* queryInterface(const char*) override { return nullptr; }
        void OnBegin(IGestureRecognizer::IStateInfo&) override {}
        void OnMove(IGestureRecognizer::IStateInfo&, GSPoint2&) override {}
        void OnEnd(IGestureRecognizer::IStateInfo&) override {}
    };

    CGestureProperties drag, zoom, clone;
    Candidate dragGesture{&drag}, zoomGesture{&zoom}, cloneGesture{&clone};
    CGestureOutputStream output;
    CSingleGestureSelector selector;
    CGSContactState current, previous;
    std::vector<IGSContactState*> history;
};

} // namespace

TEST(SingleGestureSelectorTest, FingersMovingTogetherChooseDrag)
{
    SelectorRun run;
    run.Step({0, 0}, {50, 0}, true);
    int chosen = -1;
    int frames = 0;
    for (int i = 1; i <= 10 && chosen == -1; ++i, ++frames)
        chosen = run.Step({0, 3.0f * i}, {50, 3.0f * i});
    EXPECT_EQ(BGT_Drag, chosen);
    EXPECT_EQ(4, frames);  // 12 units moved is the first total above 10
}

TEST(SingleGestureSelectorTest, FingersMovingApartDoNotChooseDrag)
{
    SelectorRun run;
    // The mean stays at (50, 0), so the drag candidate gets a zero step while the spread grows by
    // 10 a frame.
    run.Step({40, 0}, {60, 0}, true);
    int chosen = -1;
    for (int i = 1; i <= 4 && chosen == -1; ++i)
        chosen = run.Step({40 - 5.0f * i, 0}, {60 + 5.0f * i, 0});
    EXPECT_EQ(BGT_ZoomOrScale, chosen);  // the spread passed 10 units
    EXPECT_NEAR(3.14159f, run.selector.CalculateDirections(2.0f), 0.001f);
}

TEST(SingleGestureSelectorTest, DirectionSpreadCases)
{
    struct Case
    {
        const char* name;
        GSPoint2 a0, b0, a1, b1;
        float expected;
    };
    const float far = CSingleGestureSelector::kFar;
    // In the third case both fingers go straight along y, by 2 and 7 units, so the angle between
    // them is zero; kFar comes from the unequal lengths.
    const Case cases[] = {
        {"same direction", {0, 0}, {10, 0}, {0, 5}, {10, 5}, 0.0f},
        {"one finger still", {0, 0}, {10, 0}, {0, 0}, {10, 20}, far},
        {"very different amounts", {0, 0}, {10, 0}, {0, 2}, {10, 9}, far},
        {"right angle", {0, 0}, {10, 0}, {3, 0}, {10, 3}, 1.5707964f},
    };
    for (const Case& c : cases) {
        SelectorRun run;
        run.Step(c.a0, c.b0, true);
        run.Step(c.a1, c.b1);
        EXPECT_NEAR(c.expected, run.selector.CalculateDirections(2.0f), 1e-4f) << c.name;
    }
}

TEST(SingleGestureSelectorTest, CloneWantsOneFingerHeldAndOneMovingAway)
{
    SelectorRun run;
    run.Step({0, 0}, {10, 0}, true);
    run.Step({0, 0}, {15, 0});
    // The mover heads straight away from the anchor.
    EXPECT_NEAR(0.0f, run.selector.CloneRotateThreshold(CGSVector2(5, 0)), 1e-5f);
    // No movement has no direction, and -1 cannot be mistaken for an angle.
    EXPECT_EQ(-1.0f, run.selector.CloneRotateThreshold(CGSVector2(0, 0)));
    run.Step({0, 0}, {15, 5});
    // A quarter of pi: since the start the mover has gone (5, 5), 45 degrees off the x axis.
    EXPECT_NEAR(0.7853982f, run.selector.CloneRotateThreshold(CGSVector2(0, 5)), 1e-5f);
}

TEST(SingleGestureSelectorTest, ThresholdRangesAreSharedByEveryRecognizer)
{
    // The ranges are global, so the test starts from the defaults; the Release at its end keeps
    // the raised range from reaching other tests.
    CGlobalThresholdMap::Release();
    TestObject first, second;
    IGestureRecognizer* a = IGestureRecognizer::Get(&first);
    IGestureRecognizer::Get(&second);
    CGlobalThresholdMap* map = CGlobalThresholdMap::GetMap();
    EXPECT_FLOAT_EQ(10.0f, map->GetGestureThreshold(BGT_Drag).first);
    EXPECT_FLOAT_EQ(0.17f, map->GetGestureThreshold(BGT_Drag).second);
    EXPECT_FLOAT_EQ(0.349f, map->GetGestureThreshold(BGT_Clone).first);
    EXPECT_FLOAT_EQ(0.0f, map->GetGestureThreshold(BGT_Swipe).first);

    a->SetThresholdRange(BGT_Drag, 25.0f, 0.5f);
    EXPECT_FLOAT_EQ(25.0f, map->GetGestureThreshold(BGT_Drag).first);

    // With the raised range the drag run above needs more than 25 units.
    SelectorRun run;
    run.Step({0, 0}, {50, 0}, true);
    int frames = 0, chosen = -1;
    for (int i = 1; i <= 20 && chosen == -1; ++i, ++frames)
        chosen = run.Step({0, 3.0f * i}, {50, 3.0f * i});
    // Eight frames move 24 units, which is not above 25; the ninth makes 27.
    EXPECT_EQ(9, frames);
    CGlobalThresholdMap::Release();
}
