/*
 * Feeds contact frames, mouse events and board gestures into a controller and checks what reaches
 * the model and the recognizers, and when. Outside multi-input mode a frame is recognized within
 * the call that delivers it. In that mode it waits in a queue until OnGSThreadEvent, which the
 * tests call themselves in place of the controller's thread. Board gestures take another path: a
 * query frame looks for a recognizer with the right kind, and redirected frames then drive it. The
 * last test covers the parts that live controllers share.
 */
#include "GestureTestSupport.h"

#include <gtest/gtest.h>

using namespace gstest;

namespace {

// Multi-input mode without the controller's thread: the test ticks.
class QueuedRig : public Rig
{
public:
    QueuedRig() { controller->SetMultiInputMode(true); }
};

size_t CountFramesOf(RecordingModel& model, int device)
{
    size_t n = 0;
    for (const auto& f : model.Frames())
        n += f.device == device;
    return n;
}

} // namespace

TEST(GestureControllerTest, FramesAreRecognizedAtOnceOutsideMultiInputMode)
{
    Rig rig;
    rig.Send({Contact(1, 1, 2, 5, 5)});
    ASSERT_EQ(1u, rig.model.Frames().size());
    EXPECT_EQ(2, rig.model.Frames()[0].device);

    // With no model set, each kind of input must pass without effect, so the frame count stays at
    // the 1 reached above.
    rig.controller->SetGestureModel(nullptr);
    rig.Send({Contact(2, 1, 2, 6, 5)});
    rig.controller->OnMouseDown(1, 1);
    rig.controller->OnOBGestureDown(0, 1, 1, 0, 1);
    rig.controller->EndAllExistingGesture();
    EXPECT_EQ(1u, rig.model.Frames().size());
}

// What the recognizers see of frames that came within one tick: with
// removal on, of a run in which the same contacts only moved, the newest
// positions; a down or an up is never dropped, and the move before an up
// is kept, since the up's own position is not recognized.
TEST(GestureControllerTest, RedundantFramesAreDroppedOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        bool remove;
        std::vector<std::vector<IGSContact::Data>> frames;
        // An entry of -1 stands for a frame that was recognized without contacts.
        std::vector<float> seen;  // the first contact's x in each frame recognized
    };
    // In the burst, the moves to 126, 252 and 378 hold the same contact and collapse into the
    // newest, while the down at 0 and the final up both stay: 0, 378, 378. Two move frames with
    // different contact ids do not collapse, since dropping the first would lose contact 1. Two
    // empty frames do collapse, into one.
    const Case cases[] = {
        {"moves, removal off", false,
         {{Contact(2, 1, 1, 0, 0), Contact(2, 2, 1, 9, 0)},
          {Contact(2, 1, 1, 1, 0), Contact(2, 2, 1, 8, 0)},
          {Contact(2, 1, 1, 2, 0), Contact(2, 2, 1, 7, 0)}}, {0, 1, 2}},
        {"moves, removal on", true,
         {{Contact(2, 1, 1, 0, 0), Contact(2, 2, 1, 9, 0)},
          {Contact(2, 1, 1, 1, 0), Contact(2, 2, 1, 8, 0)},
          {Contact(2, 1, 1, 2, 0), Contact(2, 2, 1, 7, 0)}}, {2}},
        {"a burst: down, moves, up", true,
         {{Contact(1, 1, 1, 0, 0)}, {Contact(2, 1, 1, 126, 0)}, {Contact(2, 1, 1, 252, 0)},
          {Contact(2, 1, 1, 378, 0)}, {Contact(3, 1, 1, 378, 0)}}, {0, 378, 378}},
        {"an up is kept, and the move before it", true,
         {{Contact(2, 1, 1, 0, 0), Contact(2, 2, 1, 9, 0)},
          {Contact(2, 1, 1, 1, 0), Contact(3, 2, 1, 8, 0)},
          {Contact(2, 1, 1, 2, 0), Contact(2, 2, 1, 7, 0)}}, {0, 1, 2}},
        {"a down is kept", true,
         {{Contact(2, 1, 1, 0, 0)}, {Contact(1, 1, 1, 1, 0)}}, {0, 1}},
        {"other contacts are kept", true,
         {{Contact(2, 1, 1, 0, 0)}, {Contact(2, 3, 1, 1, 0)}}, {0, 1}},
        {"empty frames", true, {{}, {}}, {-1}},
    };
    for (const Case& c : cases) {
        QueuedRig rig;
        rig.controller->RemoveRedundantFrames(c.remove);
        for (const auto& frame : c.frames) {
            if (frame.empty()) {
                // A stream with no contact added would keep device -1 and never be queued.
                // Reporting device 1 as not down gives a frame that is empty but has a device.
                rig.controller->OnSingleContact(0, 0, 1, false);
                continue;
            }
            IGestureInputStream& stream = rig.controller->GetCurrentInputStream();
            for (const auto& contact : frame)
                stream.AddContact(contact);
            rig.controller->OnOBMultiPointContact(stream);
        }
        // The count includes the redundant frames even with removal on: they are dropped when the
        // tick takes the queue, not when they arrive.
        EXPECT_EQ(int(c.frames.size()), rig.controller->GetPendingFrameCount()) << c.name;
        rig.controller->OnGSThreadEvent();
        std::vector<float> seen;
        for (const auto& frame : rig.model.Frames())
            seen.push_back(frame.xs.empty() ? -1.0f : frame.xs[0]);
        EXPECT_EQ(c.seen, seen) << c.name;
        EXPECT_EQ(0, rig.controller->GetPendingFrameCount()) << c.name;
    }
}

// A model is called only while it holds itself for the call: one that is
// going (its page ended, its last owner letting go) gets no frame, whether
// the frame is recognized at once or on the controller's thread.
TEST(GestureControllerTest, AModelIsCalledOnlyWhileItHoldsItselfForTheCall)
{
    for (bool queued : {false, true}) {
        for (bool going : {false, true}) {
            Rig rig;
            rig.controller->SetMultiInputMode(queued);
            rig.model.going = going;
            rig.Send({Contact(1, 1, 1, 5, 5)});
            // In multi-input mode the frame is still waiting here, so without this tick the model
            // would see nothing even when it is not going.
            if (queued)
                rig.controller->OnGSThreadEvent();
            const std::string what = std::string(queued ? "queued" : "at once") + (going ? ", going" : "");
            ASSERT_EQ(going ? 0u : 1u, rig.model.Frames().size()) << what;
            if (!going) {
                EXPECT_TRUE(rig.model.heldInCall) << what;
                // lastHold only watches the hold. It must have expired by now, or the controller
                // could keep a model alive after its last owner let go.
                EXPECT_TRUE(rig.model.lastHold.expired()) << what << ": the hold outlives the call";
            }
        }
    }
}

TEST(GestureControllerTest, QueuedFramesNeedADeviceAndTheMode)
{
    QueuedRig rig;
    IGestureInputStream& stream = rig.controller->GetCurrentInputStream();
    stream.AddContact(Contact(1, -1, 1, 0, 0));  // invalid: the frame stays device −1
    rig.controller->OnOBMultiPointContact(stream);
    EXPECT_EQ(0, rig.controller->GetPendingFrameCount());

    rig.Send({Contact(1, 1, 1, 0, 0)});
    // Leaving the mode does not empty the queue: the frame sent before is kept, and the first tick
    // after the mode returns delivers it.
    rig.controller->SetMultiInputMode(false);
    rig.controller->OnGSThreadEvent();  // the tick does nothing outside the mode
    EXPECT_TRUE(rig.model.Frames().empty());
    rig.controller->SetMultiInputMode(true);
    rig.controller->OnGSThreadEvent();
    EXPECT_EQ(1u, rig.model.Frames().size());
}

TEST(GestureControllerTest, CombinedInputAddsTheOtherDevicesLatestContacts)
{
    QueuedRig rig;
    rig.controller->CombineInputFromMultipleDevices(true);
    rig.Send({Contact(1, 1, 1, 0, 0)});
    rig.Send({Contact(1, 7, 2, 5, 5), Contact(1, 8, 2, 6, 6)});
    rig.controller->OnGSThreadEvent();
    const auto frames = rig.model.Frames();
    ASSERT_EQ(2u, frames.size());
    // The first frame was sent before device 2 reported anything, yet it carries contacts 7 and 8
    // as well: the other devices' contacts are looked up at the tick, not on arrival. A frame's
    // own contacts come first, so contact 1 of device 1 is at index 0 here and at index 2 in the
    // second frame.
    ASSERT_EQ(3u, frames[0].ids.size());
    EXPECT_EQ(IGSContact::ID(7, 2), frames[0].ids[1]);
    ASSERT_EQ(3u, frames[1].ids.size());
    EXPECT_EQ(2, frames[1].device);
    EXPECT_EQ(IGSContact::ID(1, 1), frames[1].ids[2]);
}

TEST(GestureControllerTest, EndAllExistingGestureDropsPendingFramesAndEndsGestures)
{
    QueuedRig rig;
    TestObject object;
    CGestureRecognizer* recognizer = rig.Add(object);
    std::vector<std::string> log;
    FollowGesture gesture("g", &log);
    recognizer->AddCustomGesture(&gesture);

    rig.Send({Contact(1, 1, 1, 0, 0)});
    rig.controller->OnGSThreadEvent();
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, recognizer->GetState());
    rig.Send({Contact(2, 1, 1, 1, 0)});
    rig.Send({Contact(2, 1, 1, 2, 0)});

    // The two waiting moves are thrown away, and one frame with device -1 and no contacts is
    // recognized within this call, without a tick. The recognizer takes the missing contacts as a
    // lift, so the log goes from begin straight to end.
    rig.controller->EndAllExistingGesture();
    EXPECT_EQ(0, rig.controller->GetPendingFrameCount());
    const auto frames = rig.model.Frames();
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(-1, frames[1].device);
    EXPECT_TRUE(frames[1].ids.empty());
    EXPECT_EQ(std::vector<std::string>({"g:begin", "g:end"}), log);
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    // Frames hold a reference to the recognizers they must clean up, so a count above 1 would mean
    // that a frame or its reference was left behind.
    EXPECT_EQ(1, recognizer->GetRefCount());
    recognizer->RemoveAllGestures();
}

TEST(GestureControllerTest, MouseAndSinglePointersBecomeOneContactFrames)
{
    QueuedRig rig;
    rig.controller->OnMouseMove(1, 1);  // not down: nothing
    rig.controller->OnMouseDown(1, 2);
    rig.controller->OnMouseDown(5, 5);  // already down: nothing
    rig.controller->OnMouseMove(3, 4);
    rig.controller->OnMouseUp(3, 4);
    rig.controller->OnMouseUp(3, 4);
    rig.controller->OnOBXYDown(7, 7, 5);
    rig.controller->OnOBXYUp(7, 7, 5);
    rig.controller->OnGSThreadEvent();

    const auto frames = rig.model.Frames();
    // Eight calls make five frames: mouse down, move and up, then down and up on device 5. The
    // move before the press, the second press and the second release add none, because the
    // controller tracks whether the mouse is down.
    ASSERT_EQ(5u, frames.size());
    EXPECT_EQ(CGestureController::kMouseDevice, frames[0].device);
    EXPECT_EQ(IGSContact::ID(0, CGestureController::kMouseDevice), frames[0].ids.at(0));
    EXPECT_EQ(0, frames[0].states.at(0));
    EXPECT_EQ(1u, frames[1].ids.size());
    EXPECT_TRUE(frames[2].ids.empty());  // the lift: a frame without contacts
    EXPECT_EQ(5, frames[3].device);
    EXPECT_TRUE(frames[4].ids.empty());
    EXPECT_EQ(2u, CountFramesOf(rig.model, 5));
}

TEST(GestureControllerTest, BoardGestureKindsAndTheQuery)
{
    CGestureInputStream frame;
    struct Map { int board; int kind; };
    // The same frame is reused for each entry, so the -1 for board kind 4, right after the swipe,
    // shows that an unknown kind overwrites the earlier one.
    for (Map m : {Map{0, BGT_Drag}, Map{1, BGT_ZoomOrScale}, Map{2, BGT_Rotate}, Map{3, BGT_Swipe},
                  Map{4, -1}, Map{-1, -1}}) {
        CGestureController::SetupOBSDKGestureData(frame, m.board, 3, 4, 90.0f, 2.0f, IGestureRecognizer::GSID_Move);
        EXPECT_EQ(m.kind, frame.GetGestureType()) << m.board;
    }
    EXPECT_FLOAT_EQ(3.0f, frame.GetCenter().x);
    EXPECT_FLOAT_EQ(4.0f, frame.GetCenter().y);
    EXPECT_EQ(IGestureRecognizer::GSID_Move, frame.GetGestureState());

    // A query frame is answered by the first idle recognizer that takes its
    // contact and has the kind; recognition does not start.
    TestObject busy, first, second;
    FollowGesture g1, g2, g3;
    IGestureRecognizer* busyRecognizer = IGestureRecognizer::Get(&busy);
    IGestureRecognizer* firstRecognizer = IGestureRecognizer::Get(&first);
    IGestureRecognizer* secondRecognizer = IGestureRecognizer::Get(&second);
    busyRecognizer->AddCustomGesture(&g1);
    firstRecognizer->AddCustomGesture(&g2);
    secondRecognizer->AddCustomGesture(&g3);
    CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
    // This starts a gesture on the busy recognizer, so it is no longer idle when the query comes.
    busyRecognizer->UpdateState(down);

    CGestureInputStream query;
    query.SetQueryMode(true);
    // The contact is put into the list directly because AddContact takes only the device from a
    // contact in state 0, and the query would then have no position to test.
    query.GetContacts().push_back(CGSContact(Contact(0, 0, 2000, 5, 5)));
    query.SetGestureType(g2.GetProperties()->GetID());
    busyRecognizer->UpdateState(query);
    EXPECT_EQ(nullptr, query.GetQueryResult());
    firstRecognizer->UpdateState(query);
    EXPECT_EQ(&first, query.GetQueryResult());
    secondRecognizer->UpdateState(query);
    // The second recognizer leaves an answer that is already there alone, so the order in which
    // recognizers are asked decides the target.
    EXPECT_EQ(&first, query.GetQueryResult());
    // lastCount is still at its starting value of -1: answering a query does not run the gesture.
    EXPECT_EQ(-1, g2.lastCount);

    // Through the controller: no recognizer has a drag, nobody answers.
    Rig rig;
    rig.model.recognizers = {firstRecognizer, secondRecognizer};
    // The controller turns the board's down into a query frame of its own device. Both recognizers
    // are idle but hold no drag, so the target stays null and the move that follows reaches no
    // object.
    rig.controller->OnOBGestureDown(0, 10, 10, 0.0f, 1.0f);
    ASSERT_EQ(1u, rig.model.Frames().size());
    EXPECT_EQ(CGestureController::kBoardGestureDevice, rig.model.Frames()[0].device);
    EXPECT_EQ(nullptr, rig.controller->GetBoardGestureTarget());
    rig.controller->OnOBGestureMove(0, 12, 10, 0.0f, 1.0f);
    EXPECT_TRUE(first.Reports().empty());
    // The gestures are locals whose addresses the recognizers hold, so they are taken out before
    // the test returns.
    for (IGestureRecognizer* r : {busyRecognizer, firstRecognizer, secondRecognizer})
        r->RemoveAllGestures();
}

TEST(GestureControllerTest, RedirectedBoardGestureReportsWithItsOwnValues)
{
    Rig rig;
    TestObject object;
    CGestureRecognizer* recognizer = rig.Add(object);
    FollowGesture gesture;
    recognizer->AddCustomGesture(&gesture);
    const int id = gesture.GetProperties()->GetID();

    // A board gesture reaches a recognizer as a redirected frame of its kind.
    CGestureInputStream begin;
    // The frame has no contacts at all; kind, state and centre are everything the recognizer gets
    // to work with.
    begin.SetGestureType(id);
    begin.SetGestureState(IGestureRecognizer::GSID_Begin);
    begin.SetCenter(GSPoint2(7, 8));
    recognizer->RedirectGestures(begin);
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, recognizer->GetState());
    EXPECT_FALSE(gesture.GetProperties()->UseStreamAvgCenter());
    // Redirected: ordinary frames are ignored.
    CGestureInputStream ordinary = Frame({Contact(1, 1, 1, 5, 5)});
    // Until the redirected gesture ends, this contact must not start a second gesture on the same
    // recognizer.
    recognizer->UpdateState(ordinary);
    EXPECT_EQ(-1, gesture.lastCount);

    CGestureInputStream end;
    end.SetGestureType(id);
    end.SetGestureState(IGestureRecognizer::GSID_End);
    recognizer->RedirectGestures(end);
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    const auto reports = object.Reports();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(IGestureOutputStream::Caller_Redirect, reports[0].caller);
    EXPECT_EQ(IGestureRecognizer::GSID_End, reports[1].state);
    // The redirected end has released the recognizer, so the very frame ignored before is now
    // taken, with its one contact.
    recognizer->UpdateState(ordinary);
    EXPECT_EQ(1, gesture.lastCount);

    // A kind the recognizer lacks leaves it free for ordinary frames.
    CGestureInputStream stray;
    stray.SetGestureType(BGT_Swipe);
    stray.SetGestureState(IGestureRecognizer::GSID_Begin);
    // The ordinary frame above began a gesture; the reset ends it, so the idle state checked next
    // is down to the stray frame alone.
    recognizer->Reset();
    recognizer->RedirectGestures(stray);
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    recognizer->UpdateState(ordinary);
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, recognizer->GetState());
    recognizer->RemoveAllGestures();
}

TEST(GestureControllerTest, LastControllerTakesTheSharedPartsWithIt)
{
    // A controller left over from another test would keep the shared parts alive past the block
    // below, so the test stops here if one exists.
    ASSERT_EQ(0, CGestureController::LiveControllers());
    {
        auto first = IGestureController::Create();
        CGSPostProcessor* post = CGSPostProcessor::Get();
        ASSERT_NE(nullptr, post);
        EXPECT_TRUE(CGlobalThresholdMap::Exists());
        // The interval is stored in the shared post-processor, so a value set through one
        // controller holds for the others too.
        first->SetPostProcessVelocityTimeInterval(35);
        EXPECT_EQ(35, post->GetVelocityTimeInterval());
        {
            auto second = IGestureController::Create();
            EXPECT_EQ(post, CGSPostProcessor::Get());
        }
        EXPECT_EQ(post, CGSPostProcessor::Get());
    }
    EXPECT_EQ(nullptr, CGSPostProcessor::Get());
    EXPECT_FALSE(CGlobalThresholdMap::Exists());

    auto again = IGestureController::Create();
    ASSERT_NE(nullptr, CGSPostProcessor::Get());
    // The new controller comes with a new post-processor, which starts at the default of 20; the
    // 35 set earlier went away with the old one.
    EXPECT_EQ(20, CGSPostProcessor::Get()->GetVelocityTimeInterval());
}
