#include "GestureTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace gstest;

namespace {

// Runs `work` on a helper thread and answers whether it finished within five
// seconds; a hang is reported instead of hanging the test.
bool FinishesInTime(std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work, done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

// A flick of one contact that leaves the gesture with inertia to spare.
void Flick(IGestureController& controller, int x0, int time0)
{
    for (int i = 0; i < 3; ++i) {
        IGestureInputStream& frame = controller.GetCurrentInputStream();
        frame.AddContact(Contact(i == 0 ? 1 : 2, 1, 1, float(x0 + 40 * i), 0, time0 + 10 * i));
        controller.OnOBMultiPointContact(frame);
    }
    IGestureInputStream& frame = controller.GetCurrentInputStream();
    frame.AddContact(Contact(3, 1, 1, float(x0 + 80), 0, time0 + 30));
    controller.OnOBMultiPointContact(frame);
}

} // namespace

TEST(GestureThreadTest, ControllerThreadRecognizesQueuedFramesAndStops)
{
    ASSERT_TRUE(CGestureThread::WaitForAllThreads(5000));
    RecordingModel model;
    {
        std::shared_ptr<IGestureController> controller = IGestureController::Create();
        controller->SetGestureModel(&model);
        controller->SetMultiInputMode(true);
        EXPECT_TRUE(static_cast<CGestureController*>(controller.get())->IsThreadStarted());
        EXPECT_EQ(2, CGestureThread::RunningThreads());  // the controller's and the post-processor's
        IGestureInputStream& frame = controller->GetCurrentInputStream();
        frame.AddContact(Contact(1, 1, 4, 0, 0));
        controller->OnOBMultiPointContact(frame);
        EXPECT_TRUE(WaitFor(model.mutex, model.changed, [&] { return model.finished == 1; }));
    }
    EXPECT_TRUE(CGestureThread::WaitForAllThreads(5000));
    ASSERT_EQ(1u, model.Frames().size());
    EXPECT_EQ(4, model.Frames()[0].device);
}

TEST(GestureThreadTest, ControllerGoesWhileItsThreadWaitsInAModelCall)
{
    ASSERT_TRUE(CGestureThread::WaitForAllThreads(5000));
    RecordingModel model;
    TestObject object;
    FollowGesture gesture;
    gesture.GetProperties()->SetPostProcessEnable(true);
    std::shared_ptr<IGestureController> controller = IGestureController::Create();
    CGestureRecognizer* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
    recognizer->AddCustomGesture(&gesture);
    model.recognizers.push_back(recognizer);
    controller->SetGestureModel(&model);
    controller->SetMultiInputMode(true);

    // Down and two moves are recognized; the lift is held inside the model,
    // as the real model holds it until the GUI thread has run it.
    for (int i = 0; i < 3; ++i) {
        IGestureInputStream& frame = controller->GetCurrentInputStream();
        frame.AddContact(Contact(i == 0 ? 1 : 2, 1, 1, float(40 * i), 0, 10 * i));
        controller->OnOBMultiPointContact(frame);
        ASSERT_TRUE(WaitFor(model.mutex, model.changed, [&] { return model.finished == i + 1; }));
    }
    model.Hold(true);
    IGestureInputStream& lift = controller->GetCurrentInputStream();
    lift.AddContact(Contact(3, 1, 1, 80, 0, 30));
    controller->OnOBMultiPointContact(lift);
    ASSERT_TRUE(WaitFor(model.mutex, model.changed, [&] { return model.inCall; }));

    // The destroying thread must not wait for the held call.
    const bool destroyed = FinishesInTime([&controller] { controller.reset(); });
    model.Hold(false);
    ASSERT_TRUE(destroyed) << "destroying the controller waited for its model call";
    EXPECT_EQ(nullptr, CGSPostProcessor::Get());

    // The late call finishes; its clean-up starts no inertia, as the
    // post-processor is gone.
    EXPECT_TRUE(CGestureThread::WaitForAllThreads(5000));
    EXPECT_EQ(4, model.finished);
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    recognizer->RemoveAllGestures();
}

TEST(GestureThreadTest, LastControllerGoesWhileAGlideReportWaits)
{
    ASSERT_TRUE(CGestureThread::WaitForAllThreads(5000));
    RecordingModel model;
    TestObject object;
    FollowGesture gesture;
    gesture.GetProperties()->SetPostProcessEnable(true);
    std::shared_ptr<IGestureController> controller = IGestureController::Create();
    CGestureRecognizer* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
    recognizer->AddCustomGesture(&gesture);
    model.recognizers.push_back(recognizer);
    controller->SetGestureModel(&model);

    model.Hold(false, true);
    Flick(*controller, 0, 0);
    ASSERT_TRUE(WaitFor(model.mutex, model.changed, [&] { return !model.reports.empty(); }));

    const bool destroyed = FinishesInTime([&controller] { controller.reset(); });
    model.Hold(false, false);
    ASSERT_TRUE(destroyed) << "releasing the post-processor waited for its report";
    EXPECT_TRUE(CGestureThread::WaitForAllThreads(5000));
    recognizer->Reset();
    recognizer->RemoveAllGestures();
}

TEST(GestureThreadTest, GlidesAndRecognitionShareTheRecognizerSafely)
{
    ASSERT_TRUE(CGestureThread::WaitForAllThreads(5000));
    RecordingModel model;
    TestObject object;
    FollowGesture gesture;
    gesture.GetProperties()->SetPostProcessEnable(true);
    gesture.GetProperties()->SetPostProcessFriction(0.01f);  // glides outlast the loop
    {
        std::shared_ptr<IGestureController> controller = IGestureController::Create();
        CGestureRecognizer* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
        recognizer->AddCustomGesture(&gesture);
        model.recognizers.push_back(recognizer);
        controller->SetGestureModel(&model);

        // Each flick starts a glide on the post-processor's thread, which the
        // next flick's frames, or a reset, cut short on this thread.
        for (int i = 0; i < 150; ++i) {
            Flick(*controller, 0, 100 * i);
            if (i % 3 == 0)
                recognizer->Reset();
            if (i % 5 == 0)
                std::this_thread::yield();
        }
        recognizer->Reset();
        recognizer->RemoveAllGestures();
    }
    EXPECT_TRUE(CGestureThread::WaitForAllThreads(5000));
    EXPECT_GT(model.Frames().size(), 0u);
}

namespace {

// Counts its ticks; has work only while `work` is above zero, and uses one
// up per tick.
class CountingCallback : public IGSThreadCallback
{
public:
    void OnGSThreadEvent() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++ticks;
        if (work > 0)
            --work;
        changed.notify_all();
    }
    bool HasGSThreadWork() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        return work > 0;
    }
    int Ticks()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ticks;
    }
    std::mutex mutex;
    std::condition_variable changed;
    int ticks = 0;
    int work = 0;
};

} // namespace

// An idle program must not wake every millisecond: a thread with nothing to
// do sleeps until work comes, and still stops when told.
TEST(GestureThreadTest, AThreadWithoutWorkSleepsUntilWokenAndStillStops)
{
    CountingCallback callback;
    CGestureThread thread;
    thread.SetCallback(&callback);
    thread.SetInterval(1);
    ASSERT_TRUE(thread.InitializeThread());
    ASSERT_TRUE(WaitFor(callback.mutex, callback.changed, [&] { return callback.ticks == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(1, callback.Ticks()); // a polling thread would have ticked dozens of times

    {
        std::lock_guard<std::mutex> lock(callback.mutex);
        callback.work = 3;
    }
    thread.Wake();
    // The tick that the wake starts, then one for each piece of work left.
    ASSERT_TRUE(WaitFor(callback.mutex, callback.changed, [&] { return callback.ticks == 4; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(4, callback.Ticks());

    EXPECT_TRUE(FinishesInTime([&] { thread.Release(); }));
    EXPECT_TRUE(CGestureThread::WaitForAllThreads(5000));
}
