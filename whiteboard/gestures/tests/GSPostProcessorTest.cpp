/*
 * Checks the glide that follows a lifted drag, on a clock the tests advance by hand. The lift
 * derives a velocity from the recent contact states and registers the recognizer with the shared
 * post-processor. Each Update then moves the gesture by speed times elapsed time and slows it,
 * until a tick finds no speed and the recognizer is dropped. Other tests cut the glide short, and
 * the last two check the velocity arithmetic and the timer without a rig.
 */
#include "GestureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gstest;

namespace {

// A drag of one contact along x with inertia enabled: down at time 0, then a
// move of `step` units every 10 ms for two moves, then the lift.
class InertiaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recognizer = rig.Add(object);
        recognizer->AddCustomGesture(&gesture);
        gesture.GetProperties()->SetPostProcessEnable(true);
        // The shared post-processor exists only while a controller does, so it is fetched here,
        // after rig has been built.
        post = CGSPostProcessor::Get();
        // The clock answers in microseconds from the fixture's counter, so time stands still
        // between ticks. It captures this and must not be called once the fixture is gone.
        post->GetTimer().SetClock([this] { return now; });
    }

    // The recognizer was given the address of gesture, which is destroyed before object and rig,
    // so it is taken out while all three exist.
    void TearDown() override { recognizer->RemoveAllGestures(); }

    void Flick(float step)
    {
        rig.Send({Contact(1, 1, 1, 0, 0, 0)});
        rig.Send({Contact(2, 1, 1, step, 0, 10)});
        rig.Send({Contact(2, 1, 1, 2 * step, 0, 20)});
        // The lift at 30 ms does not count towards the velocity: looking 20 ms back from it would
        // halve the distance to one step.
        rig.Send({Contact(3, 1, 1, 2 * step, 0, 30)});
    }

    // One post-processor tick after `ms` milliseconds.
    void Tick(int64_t ms)
    {
        now += ms * 1000;
        post->Update();
    }

    int64_t now = 0;
    Rig rig;
    TestObject object;
    FollowGesture gesture;
    CGestureRecognizer* recognizer = nullptr;
    CGSPostProcessor* post = nullptr;
};

} // namespace

TEST_F(InertiaTest, SlowLiftPassesThroughPostProcessingWithoutMoving)
{
    Flick(2.5f);  // 5 units in the last 20 ms: 0.25 units/ms, below 0.5
    EXPECT_FLOAT_EQ(0.0f, gesture.GetProperties()->GetPostProcessVelocityLength());
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcess, recognizer->GetState());
    EXPECT_EQ(1, post->GetRecognizerCount());

    Tick(1);
    EXPECT_EQ(0, gesture.steps);
    EXPECT_EQ(0, post->GetRecognizerCount());
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    const auto reports = rig.model.Reports();
    // The drag's own begin, moves and end went to the object alone, so the model holds just the
    // closing report.
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcessDone, reports[0].state);
    EXPECT_EQ(IGestureOutputStream::Caller_PostProcess, reports[0].caller);
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcessDone, object.Reports().back().state);
}

TEST_F(InertiaTest, FastLiftGlidesAndStopsAtOnePercent)
{
    Flick(10.0f);  // 20 units in the last 20 ms: 1.0, doubled
    CGestureProperties* properties = GSProperties(&gesture);
    EXPECT_FLOAT_EQ(2.0f, properties->GetPostProcessVelocityLength());
    EXPECT_FLOAT_EQ(0.02f, properties->GetStopVelocity());
    EXPECT_FLOAT_EQ(1.0f, properties->GetPostProcessVelocityDir().x);

    int ticks = 0;
    // The cap keeps a glide that fails to stop from hanging the test; the tick count below then
    // fails instead.
    while (post->GetRecognizerCount() > 0 && ticks < 5000) {
        Tick(1);
        ++ticks;
    }
    // The decay is close to e^(-5t): 1 % after about 0.92 s, then one more
    // tick finds nothing moving.
    EXPECT_NEAR(921, ticks, 3);
    // Speed 2 decaying at 5 per second would cover 2 / 5 * 1000 = 400 units if never stopped;
    // ending at 1 % of the speed leaves 99 % of that, 396.
    EXPECT_NEAR(2.0f / 5.0f * 1000.0f * 0.99f, gesture.travelled.x, 2.0f);
    EXPECT_FLOAT_EQ(0.0f, gesture.travelled.y);
    const auto reports = rig.model.Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcess, reports.front().state);
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcessDone, reports.back().state);
}

TEST_F(InertiaTest, StalledTickTakesItsFullStepAndStops)
{
    Flick(10.0f);
    Tick(1);
    const float before = gesture.travelled.x;
    const float v = gesture.GetProperties()->GetPostProcessVelocityLength();
    Tick(150);
    EXPECT_FLOAT_EQ(before + v * 150.0f, gesture.travelled.x);
    // A 10 ms step keeps 95 % of the speed, but one of 150 ms keeps none: a long gap ends the
    // glide instead of slowing it.
    EXPECT_FLOAT_EQ(0.0f, gesture.GetProperties()->GetPostProcessVelocityLength());
    // Reaching zero speed does not remove the recognizer; it stays registered until the next tick
    // finds it still.
    Tick(1);
    EXPECT_EQ(0, post->GetRecognizerCount());
}

TEST_F(InertiaTest, NewContactsStopTheGlide)
{
    Flick(10.0f);
    Tick(1);
    // No tick follows: the down itself ends the glide, and the glide's last report must come
    // before the new begin.
    rig.Send({Contact(1, 2, 1, 50, 50, 100)});
    EXPECT_EQ(0, post->GetRecognizerCount());
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, recognizer->GetState());
    const auto reports = object.Reports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcessDone, reports[reports.size() - 2].state);
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, reports.back().state);
}

TEST_F(InertiaTest, ResetEndsTheGlideWithAReport)
{
    Flick(10.0f);
    recognizer->Reset();
    EXPECT_EQ(0, post->GetRecognizerCount());
    EXPECT_EQ(IGestureRecognizer::GSID_PostProcessDone, rig.model.Reports().back().state);
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, gesture.GetProperties()->GetRecognizedState());
    // Removing it again reports nothing.
    const size_t count = rig.model.Reports().size();
    post->RemoveRecognizer(recognizer, true);
    EXPECT_EQ(count, rig.model.Reports().size());
}

TEST_F(InertiaTest, ModelDetachedBeforeATickIsNotCalled)
{
    Flick(10.0f);
    // The glide is already registered by now, so the tick must go by the model the controller has
    // at that moment, not the one it had at the lift.
    rig.controller->SetGestureModel(nullptr);
    Tick(1);
    EXPECT_TRUE(rig.model.Reports().empty());
    // The object still hears the glide: begin, two moves, end, then the step.
    EXPECT_EQ(5u, object.Reports().size());
}

TEST(GSPostProcessorTest, ObjectThatLetsGoLeavesTheGlideWithoutAReport)
{
    Rig rig;
    FollowGesture gesture;
    gesture.GetProperties()->SetPostProcessEnable(true);
    CGestureRecognizer* recognizer = nullptr;
    {
        TestObject object;
        recognizer = rig.Add(object);
        recognizer->AddCustomGesture(&gesture);
        rig.Send({Contact(1, 1, 1, 0, 0, 0)});
        rig.Send({Contact(2, 1, 1, 10, 0, 10)});
        rig.Send({Contact(2, 1, 1, 20, 0, 20)});
        rig.Send({Contact(3, 1, 1, 20, 0, 30)});
        ASSERT_EQ(1, CGSPostProcessor::Get()->GetRecognizerCount());
    }
    // A tick must not reach the object that is gone.
    EXPECT_EQ(0, CGSPostProcessor::Get()->GetRecognizerCount());
    CGSPostProcessor::Get()->Update();
    EXPECT_TRUE(rig.model.Reports().empty());
    recognizer->RemoveAllGestures();
}

TEST(GSPostProcessorTest, VelocityAndStepArithmetic)
{
    CGSPostProcessor post;
    FollowGesture gesture;
    CGestureProperties* properties = GSProperties(&gesture);

    // Fewer than two states, or no time between them: no speed.
    std::vector<IGSContactState*> history;
    CGSContactState a, b, c;
    a.AddContact(CGSContact(Contact(2, 1, 1, 0, 0, 100)));
    b.AddContact(CGSContact(Contact(2, 1, 1, 30, 40, 100)));
    c.AddContact(CGSContact(Contact(2, 1, 1, 90, 120, 150)));
    for (CGSContactState* s : {&a, &b, &c})
        s->SetupBounds();
    // The value is not zero, so the 24 and 32 expected later show that a step replaces the data
    // instead of adding to it.
    properties->SetData(GSPoint2(3, 4));
    history = {&a};
    post.CalculateVelocity(&gesture, history);
    EXPECT_FLOAT_EQ(0.0f, properties->GetPostProcessVelocityLength());
    history = {&a, &b};
    post.CalculateVelocity(&gesture, history);
    EXPECT_FLOAT_EQ(0.0f, properties->GetPostProcessVelocityLength());
    // From the state 50 ms back: 100 units in 50 ms is 2, doubled.
    history = {&a, &b, &c};
    // Both a and b are 50 ms before c, and the nearer one in the history, b, is used: 60 by 80 is
    // 100 units. Starting from a would give 150 units and a speed of 6.
    post.CalculateVelocity(&gesture, history);
    EXPECT_FLOAT_EQ(4.0f, properties->GetPostProcessVelocityLength());
    EXPECT_FLOAT_EQ(0.04f, properties->GetStopVelocity());
    EXPECT_FLOAT_EQ(0.6f, properties->GetPostProcessVelocityDir().x);
    EXPECT_FLOAT_EQ(0.8f, properties->GetPostProcessVelocityDir().y);

    // One step of 10 ms: the delta uses the speed before friction.
    EXPECT_TRUE(post.UpdateGesture(&gesture, 10.0f));
    // 4 units per ms for 10 ms is 40 units, split by direction into 40 * 0.6 and 40 * 0.8.
    EXPECT_FLOAT_EQ(24.0f, properties->GetData().x);
    EXPECT_FLOAT_EQ(32.0f, properties->GetData().y);
    EXPECT_FLOAT_EQ(4.0f * 0.95f, properties->GetPostProcessVelocityLength());
    properties->SetPostProcessVelocityLength(0.0f);
    EXPECT_FALSE(post.UpdateGesture(&gesture, 10.0f));
    EXPECT_FALSE(post.UpdateGesture(nullptr, 10.0f));
}

TEST(GSTimerTest, MeasuresSecondsOfItsClock)
{
    int64_t now = 5000000;
    CGSTimer timer;
    // Setting the clock also starts the measurement at its current reading, so the first Get gives
    // 1.5 and not 6.5.
    timer.SetClock([&now] { return now; });
    now += 1500000;
    EXPECT_DOUBLE_EQ(1.5, timer.Get(false));
    now += 250;
    // Passing true restarts the count after the reading, so the next 1000 microseconds read as
    // 0.001 and not 1.50125.
    EXPECT_DOUBLE_EQ(1.50025, timer.Get(true));
    now += 1000;
    EXPECT_DOUBLE_EQ(0.001, timer.Get(false));
    timer.Reset();
    EXPECT_DOUBLE_EQ(0.0, timer.Get(false));

    // The default clock never runs backwards.
    CGSTimer steady;
    EXPECT_GE(steady.Get(false), 0.0);
}
