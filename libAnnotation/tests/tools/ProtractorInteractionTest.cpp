// The protractor worked by the pointer: turning with its snaps, resizing
// about the centre, moving, the form button, the arms and their clicks, the
// function-key modes and the locks; with the redraws and tool events.
#include "ProtractorTestSupport.h"

namespace {

// Adds redraw recording and an event log to the base fixture. A test that swaps the protractor
// through Use gets one that advise is not registered with, unless it registers it again.
class ProtractorInteractionTest : public ProtractorTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: it provides the protractor that advise is registered with.
        ProtractorTest::SetUp();
        protractor->RegisterAppRequest(&advise);
    }
    // Runs while advise is still alive, since members of the derived fixture are destroyed before
    // those of the base.
    void TearDown() override { protractor->GoingOutOfScope(); }

    CRecordingAdvise advise;
    ToolEventLog events;
};

TEST_F(ProtractorInteractionTest, TurningFollowsThePointerAndSnapsToQuarters)
{
    // A quarter catches within a limit between 2.6 and 3.2 degrees: 182.6 becomes 180, 183.2
    // stays. A negative result is stored from the other side, -60 as 300.
    struct Case {
        float by;        // degrees the pointer moves round the centre
        float expected;  // the rotation afterwards
    } cases[] = {{30.4f, 30.4f}, {88.0f, 90.0f}, {-2.0f, 0.0f}, {-60.0f, 300.0f}, {182.6f, 180.0f}, {183.2f, 183.2f}, {186.0f, 186.0f}};
    for (const Case& c : cases) {
        // Each case needs a protractor at rotation 0, or the turns would add up.
        Use(Make(true, 100, 100, 400));
        protractor->RegisterAppRequest(&advise);
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        CURSORACTION action = 0;
        // The rotate ring straight above the centre: page angle -90.
        ASSERT_EQ(S_OK, Press(Polar(180, -90), &type, &action));
        EXPECT_EQ(INTERACTION_TYPE_ROTATE, type);
        EXPECT_EQ(2, action);
        protractor->OnMouseMove(0, Polar(180, -90 + c.by), 1.0f);
        EXPECT_NEAR(c.expected, protractor->get_Rotation(), 1e-3f) << c.by;
        ASSERT_FALSE(events.rotations.empty());
        EXPECT_EQ(static_cast<IAnnotation4Base*>(protractor.p), events.rotations.back().tool);
        EXPECT_NEAR(c.expected, events.rotations.back().angle, 1e-3f);
        Release(Polar(180, -90 + c.by));
    }
}

TEST_F(ProtractorInteractionTest, APointerOnTheCentreLeavesTheRotationAlone)
{
    protractor->put_Rotation(20.0f, nullptr);
    // Rotation 20 has moved the top of the ring from -90 to -70.
    ASSERT_EQ(S_OK, Press(Polar(180, -70)));
    // Drops what the setting and the press may have logged, so the check below sees the move
    // alone.
    events.rotations.clear();
    protractor->OnMouseMove(0, protractor->GetCenterPoint(), 1.0f);
    EXPECT_EQ(20.0f, protractor->get_Rotation());
    EXPECT_TRUE(events.rotations.empty());
    // Off the centre it turns again.
    protractor->OnMouseMove(0, Polar(180, -60), 1.0f);
    EXPECT_NEAR(30.0f, protractor->get_Rotation(), 1e-3f);
}

TEST_F(ProtractorInteractionTest, ResizingScalesAboutTheCentreWithAFloor)
{
    const PointF centre = protractor->GetCenterPoint();
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    ASSERT_EQ(S_OK, Press(Polar(144, -60), &type));
    EXPECT_EQ(INTERACTION_TYPE_RESIZE, type);
    // Twice the press radius, 288 / 144, doubles the width to 800; the height keeps its ratio, 800
    // x 216 / 400 = 432.
    protractor->OnMouseMove(0, Polar(288, -60), 1.0f);
    EXPECT_NEAR(800.0f, Raw().Width, 0.05f);
    EXPECT_NEAR(800.0f * 216.0f / 400.0f, Raw().Height, 0.05f);
    ExpectPointNear(protractor->GetCenterPoint(), centre.X, centre.Y, 0.05f);
    ASSERT_FALSE(events.resizes.empty());
    EXPECT_NEAR(800.0f, events.resizes.back().width, 0.05f);
    EXPECT_NEAR(432.0f, events.resizes.back().height, 0.05f);
    // Close to the centre the width stops at 60.
    protractor->OnMouseMove(0, PointF(centre.X + 1.0f, centre.Y - 1.0f), 1.0f);
    EXPECT_EQ(60.0f, Raw().Width);
    ExpectPointNear(protractor->GetCenterPoint(), centre.X, centre.Y, 0.05f);
    Release(PointF());
    EXPECT_FALSE(advise.rects.empty());
}

TEST_F(ProtractorInteractionTest, MovingFromTheDiscAndFromTheBar)
{
    // The box is 216 high with a radius of 200, so 16 units lie below the baseline. The last two
    // points are in that bar, at 8 and 12 below.
    const PointF starts[] = {Page(0, 50), Page(150, -8), Page(-190, -12)};
    for (const PointF& start : starts) {
        Use(Make(true, 100, 100, 400));
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        ASSERT_EQ(S_OK, Press(start, &type));
        EXPECT_EQ(INTERACTION_TYPE_MOVE, type);
        protractor->OnMouseMove(0, PointF(start.X + 30, start.Y - 20), 1.0f);
        ExpectRectNear(Raw(), 130, 80, 400, 216, 1e-3f);
        Release(PointF(start.X + 30, start.Y - 20));
    }
    EXPECT_TRUE(events.rotations.empty());
    EXPECT_TRUE(events.resizes.empty());
}

// Radius 180 is the turning ring and 144 the resizing one. Lock 8 refuses the first and lock 4 the
// second, with S_FALSE, while the ring not locked still answers.
TEST_F(ProtractorInteractionTest, LockedRingsRefuseTheirPress)
{
    SetLock(8);
    EXPECT_EQ(S_FALSE, Press(Polar(180, -90)));
    EXPECT_EQ(S_OK, Press(Polar(144, -90)));
    // Ends the resize just started, so the next lock is tried with no drag under way.
    Release(Polar(150, -90));
    SetLock(4);
    EXPECT_EQ(S_FALSE, Press(Polar(144, -90)));
    SetLock(16);
    // Under lock 16 the form button's spot is not refused but starts a move. The lambda passes on
    // the type that the press reported.
    EXPECT_EQ(INTERACTION_TYPE_MOVE, [&] {
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        Press(Page(-100, 3), &type);
        return type;
    }());
}

// The place of the release decides, not the path to it: leaving the button and letting go
// elsewhere keeps the form, leaving and coming back switches it.
TEST_F(ProtractorInteractionTest, TheFormButtonSwitchesOnlyWhenReleasedOverIt)
{
    const PointF centre = protractor->GetCenterPoint();
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    ASSERT_EQ(S_OK, Press(Page(-100, 3), &type));
    EXPECT_EQ(INTERACTION_TYPE_SETTING_116, type);
    protractor->OnMouseMove(0, Page(0, 100), 1.0f);
    Release(Page(0, 100));
    EXPECT_TRUE(protractor->IsSemiCircle());

    ASSERT_EQ(S_OK, Press(Page(-100, 3)));
    protractor->OnMouseMove(0, Page(0, 100), 1.0f);
    protractor->OnMouseMove(0, Page(-98, 2), 1.0f);
    Release(Page(-98, 2));
    EXPECT_FALSE(protractor->IsSemiCircle());
    // The height grows from 216 to 400 downwards only, so the top left corner and the centre stay
    // where they were.
    ExpectRectNear(Raw(), 100, 100, 400, 400, 1e-3f);
    ExpectPointNear(protractor->GetCenterPoint(), centre.X, centre.Y, 1e-3f);
}

TEST_F(ProtractorInteractionTest, ToSemicircleParksArmsBelowTheBaseline)
{
    Use(Make(false, 100, 100, 400));
    // Arm angles are page angles, so 45 points below the baseline and -30 above it.
    protractor->SetArmAngles(45, -30);
    protractor->Toggle();
    EXPECT_TRUE(protractor->IsSemiCircle());
    EXPECT_NEAR(216.0f, Raw().Height, 1e-3f);
    EXPECT_EQ(0, protractor->GetFirstArmAngle());
    EXPECT_EQ(-30, protractor->GetSecondArmAngle());
    // Going back to the circle does not bring the 45 back; the parked angle has replaced it.
    protractor->Toggle();
    EXPECT_EQ(0, protractor->GetFirstArmAngle());
}

TEST_F(ProtractorInteractionTest, ClicksOnTheDiscShowAndHideTheArms)
{
    CToolDriver driver(protractor);
    // The selection layer's own drag: a body hit, then the release.
    EXPECT_EQ(0x2u, driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS));
    EXPECT_EQ(CoAnnotationProtractor::CLICK_BODY, protractor->GetClickMarker());
    Release(Page(0, 50));
    EXPECT_TRUE(protractor->AreArmsShown());
    EXPECT_EQ(CoAnnotationProtractor::CLICK_IDLE, protractor->GetClickMarker());
    // A press of its own released within 2 page units is a click too.
    ASSERT_EQ(S_OK, Press(Page(0, 50)));
    // The straight distance is 2.5, yet it counts as a click, so the limit of 2 applies to each
    // axis separately.
    Release(PointF(Page(0, 50).X + 2.0f, Page(0, 50).Y - 1.5f));
    EXPECT_FALSE(protractor->AreArmsShown());
    // A real move is not.
    ASSERT_EQ(S_OK, Press(Page(0, 50)));
    protractor->OnMouseMove(0, Page(10, 50), 1.0f);
    Release(Page(10, 50));
    EXPECT_FALSE(protractor->AreArmsShown());
}

// Degrees are cut towards zero, 45.7 to 45 and -60.6 to -60. On the semicircle a pointer below the
// baseline parks the arm at an end: 30 and 100 give 0, 150 gives -180.
TEST_F(ProtractorInteractionTest, DraggingAnArmOnEachForm)
{
    struct Case {
        bool semicircle;
        int start;
        float toward;  // page angle of the pointer
        int expected;
    } cases[] = {
        {false, 0, 45.7f, 45},     {false, 0, -120.4f, -120}, {true, 0, -60.6f, -60},
        {true, -60, 30.0f, 0},     {true, -120, 150.0f, -180}, {true, -90, 100.0f, 0},
    };
    for (const Case& c : cases) {
        Use(Make(c.semicircle, 100, 100, 400));
        // Both arms lie on top of each other, so the press has to choose between two knobs at one
        // spot.
        protractor->SetArmAngles(c.start, c.start);
        CToolDriver driver(protractor);
        // A body hit followed by a release is the click that brings out the arms; without it there
        // is no knob to press.
        driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS);
        Release(Page(0, 50));
        ASSERT_TRUE(protractor->AreArmsShown());
        const float radians = float(c.start) * 3.1415927f / 180.0f;
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        // Page takes y upwards while arm angles grow downwards, hence the minus: -60 gives (104,
        // 180).
        ASSERT_EQ(S_OK, Press(Page(208 * std::cos(radians), -208 * std::sin(radians)), &type));
        EXPECT_EQ(INTERACTION_TYPE_OWN, type);
        protractor->OnMouseMove(0, Polar(150, c.toward), 1.0f);
        // The second arm's knob is found first.
        EXPECT_EQ(c.expected, protractor->GetSecondArmAngle()) << c.semicircle << " " << c.toward;
        EXPECT_EQ(c.start, protractor->GetFirstArmAngle());
        Release(Polar(150, c.toward));
        EXPECT_TRUE(protractor->AreArmsShown()) << "a drag is no click";
    }
}

TEST_F(ProtractorInteractionTest, TheEjectorStartsNothingOfItsOwn)
{
    CToolDriver driver(protractor);
    driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS);
    Release(Page(0, 50));
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    // Preset to 7 so that the 0 below shows that the press wrote it.
    CURSORACTION action = 7;
    ASSERT_EQ(S_OK, Press(Page(220, -17), &type, &action));
    EXPECT_EQ(INTERACTION_TYPE_NEW_OBJECT, type);
    EXPECT_EQ(0, action);
    Release(Page(220, -17));
    EXPECT_TRUE(protractor->AreArmsShown());
}

// In mode 2 the ring pressed does not fix the action; the direction of the first movement does.
// Along the circle turns and leaves the width at 400, along the radius resizes by 190 / 180 and
// leaves the rotation at 0.
TEST_F(ProtractorInteractionTest, ModeTwoLetsTheFirstMovementChoose)
{
    EXPECT_TRUE(protractor->OnKeyUp(CoAnnotationProtractor::KEY_F2, 0));
    EXPECT_EQ(2, protractor->GetInteractionMode());
    // Sideways from the resize ring turns.
    ASSERT_EQ(S_OK, Press(Polar(144, -90)));
    protractor->OnMouseMove(0, Polar(144, -60), 1.0f);
    EXPECT_NEAR(30.0f, protractor->get_Rotation(), 1e-3f);
    EXPECT_NEAR(400.0f, Raw().Width, 1e-3f);
    Release(Polar(144, -60));

    // Radially from the rotate ring resizes.
    Use(Make(true, 100, 100, 400));
    // The mode belongs to the object, so the new protractor needs the key again.
    protractor->OnKeyUp(CoAnnotationProtractor::KEY_F2, 0);
    ASSERT_EQ(S_OK, Press(Polar(180, -90)));
    protractor->OnMouseMove(0, Polar(190, -90), 1.0f);
    EXPECT_NEAR(400.0f * 190.0f / 180.0f, Raw().Width, 0.05f);
    EXPECT_NEAR(0.0f, protractor->get_Rotation(), 1e-3f);
    Release(Polar(190, -90));

    // A move press is never taken for a turn.
    Use(Make(true, 100, 100, 400));
    protractor->OnKeyUp(CoAnnotationProtractor::KEY_F2, 0);
    ASSERT_EQ(S_OK, Press(Page(0, 50)));
    protractor->OnMouseMove(0, Page(0, 80), 1.0f);
    EXPECT_EQ(0.0f, protractor->get_Rotation());
    // 30 units upwards take the top edge from 100 to 70.
    EXPECT_NEAR(70.0f, Raw().Y, 1e-3f);
}

TEST_F(ProtractorInteractionTest, FunctionKeysChooseModesAndEveryKeyIsConsumed)
{
    // The order matters: F6 returns to mode 1, and 'A' must then leave it there.
    const struct {
        unsigned key;
        int mode;
    } keys[] = {{CoAnnotationProtractor::KEY_F2, 2},
                {CoAnnotationProtractor::KEY_F3, 3},
                {CoAnnotationProtractor::KEY_F5, 4},
                {CoAnnotationProtractor::KEY_F6, 1},
                {'A', 1}};
    for (const auto& k : keys) {
        // Cleared before each key, so the check after the loop sees only what 'A' brought about.
        advise.Clear();
        EXPECT_TRUE(protractor->OnKeyUp(k.key, 0));
        EXPECT_EQ(k.mode, protractor->GetInteractionMode());
    }
    EXPECT_TRUE(advise.ids.empty()) << "no change, no redraw";
}

// The first release has used up the click. Had it left the marker set, this second one would hide
// the arms again.
TEST_F(ProtractorInteractionTest, TheSecondReleaseChangesNothing)
{
    ASSERT_EQ(S_OK, Press(Page(0, 50)));
    Release(Page(0, 50));
    ASSERT_TRUE(protractor->AreArmsShown());
    static_cast<IAnnotation4Base*>(protractor.p)->OnLButtonUp(0, Page(0, 50), 1.0f);
    EXPECT_TRUE(protractor->AreArmsShown());
}

} // namespace
