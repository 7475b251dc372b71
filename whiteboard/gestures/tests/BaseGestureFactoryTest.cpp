/*
 * Checks the built-in gestures at three levels: what the factory makes for each type, which
 * interface names a gesture answers to, and how gestures behave when fed contacts. The first tests
 * use bare gestures, one is driven frame by frame through Driver, and the last runs a tap and a
 * drag together inside a recognizer.
 */
#include "GestureKindTestSupport.h"
#include "GestureTestSupport.h"

#include "GSFClone.h"
#include "GSFDrag.h"
#include "GSFShake.h"
#include "GSFTap.h"

#include <gtest/gtest.h>

#include <climits>

using namespace kinds;

TEST(BaseGestureFactoryTest, MakesEachKindWithItsInterfaceRangeAndBlocking)
{
    struct Case
    {
        BaseGestureType type;
        const char* name;
        int min, max;
        bool blocking;
    };
    // One row for each type the factory supports, so a new kind needs a row here. INT_MAX stands
    // for no upper limit on contacts.
    const Case cases[] = {
        {BGT_Shake, "IGSShake", 1, INT_MAX, false},
        {BGT_Drag, "IGSFDrag", 1, INT_MAX, false},
        {BGT_Clone, "IGSFClone", 1, 2, false},
        {BGT_ZoomOrScale, "IGSFZoomOrScale", 2, INT_MAX, false},
        {BGT_Rotate, "IGSFRotate", 1, INT_MAX, false},
        {BGT_Tap, "IGSFTap", 1, 1, true},
        {BGT_TapHold, "IGSFTapHold", 1, 1, true},
        {BGT_TwoTap, "IGSTwoTap", 1, 2, true},
        {BGT_Swipe, "IGSFSwipe", 1, 1, false},
        {BGT_MarqueeSelect, "IGSMarqueeSelect", 1, INT_MAX, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IGesture> gesture(IGestureRecognizer::CreateBaseGesture(c.type));
        // Asserted rather than expected, since the lines below dereference the gesture and its
        // properties. The name printed with a failure tells which row broke.
        ASSERT_NE(nullptr, gesture) << c.name;
        ASSERT_NE(nullptr, gesture->GetProperties()) << c.name;
        EXPECT_NE(nullptr, gesture->queryInterface(c.name)) << c.name;
        // The clone answers its own name alone.
        EXPECT_EQ(c.type != BGT_Clone, gesture->queryInterface("IGesture") == gesture.get()) << c.name;
        EXPECT_EQ(c.min, gesture->GetProperties()->GetContactsRange().min) << c.name;
        EXPECT_EQ(c.max, gesture->GetProperties()->GetContactsRange().max) << c.name;
        EXPECT_EQ(c.blocking, gesture->GetProperties()->IsBlockingState()) << c.name;
    }
}

TEST(BaseGestureFactoryTest, TypesOutsideTheListMakeNothing)
{
    // Values just below the enum, its two reserved entries, the first one past its end and one far
    // beyond. The cast is needed because not all of them are enumerators.
    for (int type : {-1, 10, 11, 12, 1000})
        EXPECT_EQ(nullptr, IGestureRecognizer::CreateBaseGesture(static_cast<BaseGestureType>(type))) << type;
}

TEST(BaseGestureFactoryTest, InterfaceNamesMustMatchExactly)
{
    std::unique_ptr<IGesture> drag(IGestureRecognizer::CreateBaseGesture(BGT_Drag));
    // Covers a name cut short, one with an extra letter, both changes of case and the names of
    // other kinds, so neither prefix nor case-blind matching would pass.
    for (const char* name : {"IGSFDra", "IGSFDragX", "igsfdrag", "IGSFDRAG", "", "IGSFTap", "IGSFClone"})
        EXPECT_EQ(nullptr, drag->queryInterface(name)) << name;
    EXPECT_EQ(nullptr, drag->queryInterface(nullptr));

    std::unique_ptr<IGesture> clone(IGestureRecognizer::CreateBaseGesture(BGT_Clone));
    EXPECT_EQ(nullptr, clone->queryInterface("IGSFDrag"));
}

TEST(BaseGestureFactoryTest, ShakeAnswersItsDragPartForTheDragNames)
{
    std::unique_ptr<IGesture> gesture(IGestureRecognizer::CreateBaseGesture(BGT_Shake));
    auto* drag = static_cast<IGSFDrag*>(gesture->queryInterface("IGSFDrag"));
    auto* shake = static_cast<IGSShake*>(gesture->queryInterface("IGSShake"));
    ASSERT_NE(nullptr, drag);
    ASSERT_NE(nullptr, shake);
    // Both names must lead to the same drag part. That is why the two pointers report the same
    // drag point after the frames below.
    EXPECT_EQ(static_cast<IGSFDrag*>(shake), drag);

    Driver run(gesture.get());
    // One contact moves 5 to the right in a single step. That updates the drag point, but a move
    // without any reversal must not count as a shake.
    run.Frame(0, {{1, 10, 20}});
    run.Frame(10, {{1, 15, 20}});
    EXPECT_FLOAT_EQ(15.0f, drag->GetDragPoint().x);
    EXPECT_FLOAT_EQ(15.0f, shake->GetDragPoint().x);
    EXPECT_FALSE(shake->IsShakeDetected());
}

// The kinds inside a recognizer: a quick tap selects itself (blocking) and
// is reported at the lift; a drag is reported from begin to end.
TEST(BaseGestureFactoryTest, BuiltInKindsAreRecognizedByARecognizer)
{
    gstest::Rig rig;
    gstest::TestObject object;
    CGestureRecognizer* recognizer = rig.Add(object);
    auto* tap = static_cast<IGSFTap*>(recognizer->AddBaseGesture(BGT_Tap)->queryInterface("IGSFTap"));
    auto* drag = static_cast<IGSFDrag*>(recognizer->AddBaseGesture(BGT_Drag)->queryInterface("IGSFDrag"));
    ASSERT_NE(nullptr, tap);
    ASSERT_NE(nullptr, drag);

    // Every call sends the same pointer at y = 50, so only state, x and time vary. A sequence is a
    // 1, some 2s and a 3, the lift.
    auto send = [&](int state, float x, int time) { rig.Send({gstest::Contact(state, 7, 1, x, 50, time)}); };
    send(1, 100, 0);
    // Moves only 2 units and lifts after 40, which must remain a tap.
    send(2, 102, 20);
    send(3, 102, 40);
    EXPECT_EQ(IGestureRecognizer::GSID_End, tap->GetProperties()->GetRecognizedState());
    EXPECT_EQ(7, tap->GetPointerId());

    // Starts a second sequence with the same pointer, well after the first. Its five steps of 20
    // carry x from 100 to 200, too far for a tap.
    send(1, 100, 1000);
    for (int i = 1; i <= 5; ++i)
        send(2, 100 + 20.0f * i, 1000 + 20 * i);
    // Checked before the lift, while the drag is still under way.
    EXPECT_EQ(IGestureRecognizer::GSID_Move, drag->GetProperties()->GetRecognizedState());
    EXPECT_FLOAT_EQ(200.0f, drag->GetDragPoint().x);
    send(3, 200, 1200);
    EXPECT_EQ(IGestureRecognizer::GSID_End, drag->GetProperties()->GetRecognizedState());
    // The tap stood at End after the first sequence, so Idle shows that the second one reset it
    // and did not recognize it again.
    EXPECT_EQ(IGestureRecognizer::GSID_Idle, tap->GetProperties()->GetRecognizedState());
    EXPECT_FALSE(object.Reports().empty());
}
