/*
 * Drives gesture recognizers with hand-built contact frames and checks what they take, report and
 * run. Some tests call UpdateState directly on one recognizer; others send frames through Rig,
 * whose controller passes them to a recording model that runs its recognizers in the order they
 * were added. FollowGesture writes its begin, move and end calls to a shared log, so the order and
 * absence of calls can be compared as well as states and reports. In the contacts, state 1 is a
 * touch-down, 2 a move and 3 a lift.
 */
#include "GestureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gstest;

namespace {

// Bounds are x < 100, content x < 50.
void ShapeObject(TestObject& object)
{
    // A contact at x = 20 passes both tests, one at 70 only the bounds and one at 150 neither; y
    // plays no part.
    object.bounds = [](const GSPoint2& p) { return p.x < 100.0f; };
    object.content = [](const GSPoint2& p) { return p.x < 50.0f; };
}

bool Contains(const std::vector<std::string>& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// Unlike FollowGesture it never calls CreateGestureProperties, which makes it the gesture that a
// recognizer hands back without running it.
struct BareGesture : IGesture
{
    void* queryInterface(const char*) override { return nullptr; }
    void OnBegin(IGestureRecognizer::IStateInfo&) override {}
    void OnMove(IGestureRecognizer::IStateInfo&, GSPoint2&) override {}
    void OnEnd(IGestureRecognizer::IStateInfo&) override {}
};

} // namespace

TEST(GestureRecognizerTest, HitTestModesDecideWhichNewContactsAreTaken)
{
    struct Case
    {
        const char* name;
        IGestureRecognizer::HitTest mode;
        std::vector<float> xs;
        int accepted;
    };
    // In {70, 20, 80} the contact at 70 misses the content and is not taken, so 20 is still judged
    // as the first one and hits; 80 then needs the bounds only, which gives 2. With the content
    // test for each contact, {20, 70, 30} loses just the 70.
    const Case cases[] = {
        // Mode 0: the first new contact must hit the content, later ones the bounds.
        {"default, content first", IGestureRecognizer::HitTest_Default, {20, 70}, 2},
        {"default, content second", IGestureRecognizer::HitTest_Default, {70, 20, 80}, 2},
        {"default, outside bounds", IGestureRecognizer::HitTest_Default, {150}, 0},
        {"content always", IGestureRecognizer::HitTest_Content, {20, 70, 30}, 2},
        {"bounds only", IGestureRecognizer::HitTest_Bounds, {20, 70, 150}, 2},
    };
    for (const Case& c : cases) {
        TestObject object;
        ShapeObject(object);
        auto* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
        recognizer->SetContactHitTest(c.mode);
        FollowGesture gesture;
        recognizer->AddCustomGesture(&gesture);
        // All contacts arrive in one frame, each as a touch-down with its own pointer id, so each
        // is a new contact that has to pass the hit test.
        CGestureInputStream frame;
        int pointer = 0;
        for (float x : c.xs)
            frame.AddContact(Contact(1, pointer++, 1, x, 0));
        recognizer->UpdateState(frame);
        // lastCount is written only when a gesture callback runs, so the row that accepts nothing
        // is decided by the state check below, which expects Idle.
        EXPECT_EQ(c.accepted, c.accepted == 0 ? 0 : gesture.lastCount) << c.name;
        EXPECT_EQ(c.accepted == 0 ? IGestureRecognizer::GSID_Idle : IGestureRecognizer::GSID_Begin,
                  recognizer->GetState()) << c.name;
        // The gesture is a local declared after the object and is destroyed first, so the
        // recognizer lets go of it before the pass ends.
        recognizer->RemoveAllGestures();
    }
}

TEST(GestureRecognizerTest, ClaimedContactStaysWithItsRecognizerUntilItComesDownAnew)
{
    Rig rig;
    // `everywhere` keeps the default hit tests, which accept each point. It would take the contact
    // at x = 20 too, so only the claim of the recognizer added before it keeps it out.
    TestObject near, everywhere;
    ShapeObject(near);
    CGestureRecognizer* first = rig.Add(near);
    CGestureRecognizer* second = rig.Add(everywhere);
    FollowGesture a("a"), b("b");
    first->AddCustomGesture(&a);
    second->AddCustomGesture(&b);

    rig.Send({Contact(1, 4, 1, 20, 0, 0)});
    EXPECT_EQ(1, a.lastCount);
    EXPECT_EQ(-1, b.lastCount);  // claimed by the first recognizer in this frame

    // Far outside the first object: still its contact, without a hit test.
    rig.Send({Contact(2, 4, 1, 500, 0, 10)});
    EXPECT_EQ(1, a.lastCount);
    // The model records the locks before it runs its recognizers, so this id came with the frame
    // from the earlier claim and was not set during this one.
    EXPECT_EQ(first->GetID(), rig.model.Frames().back().locks.at(0));
    EXPECT_EQ(IGestureRecognizer::GSID_Move, first->GetState());

    // A touch-down that reuses the id starts unlocked: the first object is
    // missed, the second takes it.
    rig.Send({Contact(1, 4, 1, 500, 0, 20)});
    // Recorded on arrival as well: -1 means that no recognizer held the contact when the frame
    // reached the model, although the second one claims it later in the same call.
    EXPECT_EQ(-1, rig.model.Frames().back().locks.at(0));
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, first->GetState());  // ended and cleaned up
    EXPECT_EQ(1, b.lastCount);
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, second->GetState());
}

TEST(GestureRecognizerTest, RememberedClaimsAreFreedWithoutAGestureAndTheirLossResets)
{
    Rig rig;
    TestObject object;
    ShapeObject(object);
    CGestureRecognizer* recognizer = rig.Add(object);
    recognizer->SetContactLock(IGestureRecognizer::ContactLock_Remember);
    std::vector<std::string> log;
    FollowGesture gesture("g", &log);
    gesture.recognizeBegin = false;  // nothing is recognized at the begin
    recognizer->AddCustomGesture(&gesture);

    // The recognizer enters Begin because it accepted a contact, even though its gesture
    // recognized nothing. The two states are separate, and it is the gesture's that decides
    // whether the claim is kept. The move to x = 500 then shows the outcome: a claim still in
    // force would skip the hit test, while a freed contact must satisfy x < 100 and fails.
    rig.Send({Contact(1, 1, 1, 20, 0)});
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, recognizer->GetState());
    // Nothing recognized: the claim was dropped, so the next frame does not
    // carry it.
    rig.Send({Contact(2, 1, 1, 500, 0)});
    EXPECT_EQ(-1, rig.model.Frames().back().locks.at(0));
    // The contact claimed last failed the hit test: the recognizer reset
    // instead of ending a gesture.
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    EXPECT_FALSE(Contains(log, "g:end"));
}

TEST(GestureRecognizerTest, TapEndsOnTheLastStateWithContactsAndWaitsForCleanup)
{
    TestObject object;
    auto* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
    std::vector<std::string> log;
    FollowGesture gesture("g", &log);
    recognizer->AddCustomGesture(&gesture);

    CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
    recognizer->UpdateState(down);
    // A lifted contact does not count as present, so this frame yields a state with no contacts.
    // OnEnd is therefore given the state before it, and endCount is 1 rather than 0.
    CGestureInputStream up = Frame({Contact(3, 1, 1, 5, 5)});
    IGestureOutputStream& report = recognizer->UpdateState(up);
    EXPECT_EQ(IGestureRecognizer::GSID_End, recognizer->GetState());
    EXPECT_EQ(1, gesture.endCount);  // the down state, not the empty up state
    EXPECT_EQ(IGestureRecognizer::GSID_End, report.GetStateID());
    EXPECT_EQ(std::vector<std::string>({"g:begin", "g:end"}), log);
    // The object accounts for one reference and the `up` frame for the other, which lasts as long
    // as that frame does.
    EXPECT_EQ(2, recognizer->GetRefCount());  // held by the up frame for clean-up

    // An ended recognizer ignores further frames until it is cleaned up, so the log keeps its two
    // entries and the state stays End.
    CGestureInputStream again = Frame({});
    recognizer->UpdateState(again);
    EXPECT_EQ(2u, log.size());
    EXPECT_EQ(IGestureRecognizer::GSID_End, recognizer->GetState());

    // Clean-up is called by hand while `up` is still in scope. It is the step that takes the
    // recognizer from End to Idle and empties its history.
    recognizer->OnCleanup(true);
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, recognizer->GetState());
    EXPECT_TRUE(recognizer->GetHistory().empty());
    const auto reports = object.Reports();
    // One report belongs to the touch-down and one to the lift; neither the extra frame nor the
    // clean-up adds a third.
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, reports[0].state);
    EXPECT_EQ(IGestureOutputStream::Caller_Recognition, reports[1].caller);
}

TEST(GestureRecognizerTest, BlockingGestureTakesTheRecognizer)
{
    TestObject object;
    auto* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
    recognizer->ResetNonSelectedGesturesInSingleMode(true);
    std::vector<std::string> log;
    FollowGesture before("before", &log), blocking("blocking", &log), after("after", &log);
    recognizer->AddCustomGesture(&before);
    recognizer->AddCustomGesture(&blocking);
    recognizer->AddCustomGesture(&after);
    blocking.GetProperties()->SetBlockingState(true);
    before.GetProperties()->SetData(GSPoint2(3, 3));

    CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
    IGestureOutputStream& report = recognizer->UpdateState(down);
    // Gestures run in the order they were added, so `before` has begun by the time the blocking
    // gesture is recognized, and `after` is never reached.
    EXPECT_EQ(std::vector<std::string>({"before:begin", "blocking:begin"}), log);
    const int beforeId = before.GetProperties()->GetID();
    const int blockingId = blocking.GetProperties()->GetID();
    EXPECT_EQ(nullptr, report[beforeId]);  // reset as not selected
    EXPECT_FLOAT_EQ(0.0f, before.GetProperties()->GetData().x);
    EXPECT_EQ(&blocking, report[blockingId]);

    log.clear();
    CGestureInputStream move = Frame({Contact(2, 1, 1, 6, 5)});
    recognizer->UpdateState(move);
    // Once a blocking gesture has taken over, `before` gets no move either, although it had begun.
    EXPECT_EQ(std::vector<std::string>({"blocking:move"}), log);
}

TEST(GestureRecognizerTest, GesturesRunInOrderAndRefusedAdditionsAnswerNull)
{
    TestObject object;
    IGestureRecognizer* recognizer = IGestureRecognizer::Get(&object);
    // Asking again for the same object gives the same recognizer, so callers may look it up each
    // time instead of storing it.
    EXPECT_EQ(recognizer, IGestureRecognizer::Get(&object));
    EXPECT_EQ(nullptr, IGestureRecognizer::Get(nullptr));
    EXPECT_FALSE(recognizer->IsEqualToObjectRecognizer(nullptr));
    EXPECT_TRUE(recognizer->IsEqualToObjectRecognizer(&object));
    TestObject other;
    EXPECT_FALSE(recognizer->IsEqualToObjectRecognizer(&other));

    std::vector<std::string> log;
    FollowGesture first("first", &log), second("second", &log);
    EXPECT_EQ(&first, recognizer->AddCustomGesture(&first));
    recognizer->AddCustomGesture(&second);
    const int firstId = first.GetProperties()->GetID();
    EXPECT_GE(firstId, 13);
    EXPECT_GT(second.GetProperties()->GetID(), firstId);

    // Values outside the usable base types are refused with null, which a caller has to check
    // before using the result.
    for (int type : {-1, 12, 100, int(BGT_Reserved10)})
        EXPECT_EQ(nullptr, recognizer->AddBaseGesture(static_cast<BaseGestureType>(type))) << type;
    EXPECT_EQ(nullptr, recognizer->AddCustomGesture(nullptr));
    BareGesture bare;
    // A returned pointer alone therefore does not tell a caller that the custom gesture will run.
    EXPECT_EQ(&bare, recognizer->AddCustomGesture(&bare));  // answered, not added

    CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
    recognizer->UpdateState(down);
    EXPECT_EQ(std::vector<std::string>({"first:begin", "second:begin"}), log);

    // Removal hands the gesture back once; a second call with the same id finds nothing and
    // answers null.
    EXPECT_EQ(&first, recognizer->RemoveGesture(firstId));
    EXPECT_EQ(nullptr, recognizer->RemoveGesture(firstId));
    log.clear();
    CGestureInputStream move = Frame({Contact(2, 1, 1, 6, 5)});
    recognizer->UpdateState(move);
    // Removing one gesture in mid-sequence leaves the other's progress alone: it goes on with a
    // move and is not begun again.
    EXPECT_EQ(std::vector<std::string>({"second:move"}), log);
}

TEST(GestureRecognizerTest, UndecidedSingleGestureModeReportsNothing)
{
    TestObject object;
    auto* recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
    recognizer->SetSingleGestureMode(true);
    recognizer->ResetNonSelectedGesturesInSingleMode(true);
    FollowGesture gesture;
    recognizer->AddCustomGesture(&gesture);
    const int id = gesture.GetProperties()->GetID();

    CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
    IGestureOutputStream& report = recognizer->UpdateState(down);
    // The gesture itself has recognized its begin and keeps that state. Only the output is held
    // back: its slot in the report is null and the object is not notified.
    EXPECT_EQ(IGestureRecognizer::GSID_Begin, gesture.GetProperties()->GetRecognizedState());
    EXPECT_EQ(nullptr, report[id]);
    EXPECT_TRUE(object.Reports().empty());

    // Without the reset the candidates are reported while undecided.
    recognizer->ResetNonSelectedGesturesInSingleMode(false);
    CGestureInputStream move = Frame({Contact(2, 1, 1, 6, 5)});
    EXPECT_EQ(&gesture, recognizer->UpdateState(move)[id]);
}

TEST(GestureRecognizerTest, DisabledOrDetachedRecognizersIgnoreFrames)
{
    std::vector<std::string> log;
    FollowGesture gesture("g", &log);
    // Declared outside the block so that it can still be used after the object has been destroyed.
    CGestureRecognizer* recognizer = nullptr;
    {
        TestObject object;
        recognizer = static_cast<CGestureRecognizer*>(IGestureRecognizer::Get(&object));
        recognizer->AddCustomGesture(&gesture);
        recognizer->SetEnable(false);
        CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
        recognizer->UpdateState(down);
        EXPECT_TRUE(log.empty());
        // Enabled again so that the frame sent after the block is ignored for want of an object
        // and not because the recognizer is switched off.
        recognizer->SetEnable(true);
    }
    // The object let go of its recognizer: the recognizer lives on, without
    // an object to hit-test or report to.
    EXPECT_EQ(0, recognizer->GetRefCount());
    EXPECT_EQ(nullptr, recognizer->GetObject());
    CGestureInputStream down = Frame({Contact(1, 1, 1, 5, 5)});
    recognizer->UpdateState(down);
    EXPECT_TRUE(log.empty());
    recognizer->RemoveAllGestures();
}
