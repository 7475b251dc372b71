// The protractor's rings, bar, form button, knobs and ejector arrow as the
// page's hit tests, cursor and gesture questions see them.
#include "ProtractorTestSupport.h"

namespace {

// Each code is a single bit, and the tests compare the whole value, so an unexpected extra bit
// fails too. A miss is 1, not 0. In the tables below an object press answers with the active, body
// or nothing code, and a pen press with the rim, tool body or nothing code.
const unsigned long long kActive = 0x200;
const unsigned long long kBody = 0x2;
const unsigned long long kNothing = 0x1;
const unsigned long long kRim = 0x200000;
const unsigned long long kToolBody = 0x400000;

class ProtractorZonesTest : public ProtractorTest
{
protected:
    void TearDown() override { pAnnotationResource_G.reset(); }

    // A click on the inner disc, as the selection layer delivers it.
    void ShowArms()
    {
        CToolDriver driver(protractor);
        EXPECT_EQ(kBody, driver.HitTest(Page(0, 50), CToolDriver::OBJECT_PRESS));
        Release(Page(0, 50));
        // A failed ASSERT leaves this helper but not the test that called it, so that test's own
        // checks still run.
        ASSERT_TRUE(protractor->AreArmsShown());
    }

    // The cursor chosen at a point of protractor units; -1 for none.
    int CursorAt(float x, float y)
    {
        // The local pointer keeps the recorder readable after the global one is reset. The reset
        // also means that each call starts without platform services and sees no cursor from an
        // earlier point.
        boost::shared_ptr<CCursorResource> resource(new CCursorResource());
        pAnnotationResource_G = resource;
        const PointF p = Page(x, y);
        // SetCursor returns false here even where no cursor is chosen, as below the bar, so the
        // recorded list and not the result tells the two apart.
        EXPECT_FALSE(protractor->SetCursor(tagPOINT{LONG(p.X), LONG(p.Y)}, 1.0f));
        pAnnotationResource_G.reset();
        return resource->cursors.empty() ? -1 : resource->cursors.back();
    }
};

TEST_F(ProtractorZonesTest, BodyCodesOfEachZoneAndLock)
{
    // The lock is a set of bits. Bit 4 stops the resize ring and bit 8 the rotate ring, and a
    // stopped ring answers as body, not as nothing. 30 is 2 + 4 + 8 + 16, all of these bits at
    // once.
    struct Case {
        bool semicircle;
        float x, y;
        LONG lock;
        unsigned long long expected;
    } cases[] = {
        {true, 0, 50, 0, kBody},          // move disc
        {true, -100, 3, 0, kActive},      // form button
        {true, -100, 3, 30, kBody},       // a locked button is body
        {true, 100, 100, 0, kActive},     // resize ring
        {true, 100, 100, 4, kBody},
        {true, 100, 100, 8, kActive},     // the turn lock leaves resizing
        {true, 0, 180, 0, kActive},       // rotate ring
        {true, 0, 180, 8, kBody},
        {true, 150, -8, 0, kBody},        // the bar, also below the rings
        {true, -199, -15, 0, kBody},
        {true, 0, -20, 0, kNothing},      // below the bar
        {true, 0, 205, 0, kNothing},      // past the rim with the arms hidden
        {false, 0, -150, 0, kActive},     // a full circle has rings all round
        {false, 0, -185, 0, kActive},
        {false, 0, -50, 0, kBody},
    };
    for (const Case& c : cases) {
        Use(Make(c.semicircle, 100, 100, 400));
        SetLock(c.lock);
        CToolDriver driver(protractor);
        EXPECT_EQ(c.expected, driver.HitTest(Page(c.x, c.y), CToolDriver::OBJECT_PRESS))
            << c.semicircle << " (" << c.x << ", " << c.y << ") lock " << c.lock;
    }
}

TEST_F(ProtractorZonesTest, PenPressCodesTellRimFromBody)
{
    // Under a pen the form button is no button: the point -100, 3 gives the rim code here but the
    // active code for an object press. The rim code also reaches well inward, to 128 units,
    // although a press at 150 draws nothing.
    struct Case {
        bool semicircle;
        float x, y;
        unsigned long long expected;
    } cases[] = {
        {true, 0, 195, kRim},     {true, 0, 150, kRim},      {true, 0, 128, kRim},
        {true, 0, 50, kToolBody}, {true, -100, 3, kRim},     {true, 0, -8, kToolBody},
        {true, -100, -5, kRim},   {true, 0, -20, kNothing},  {false, 0, -195, kRim},
        {false, 0, -100, kToolBody},
    };
    for (const Case& c : cases) {
        Use(Make(c.semicircle, 100, 100, 400));
        CToolDriver driver(protractor);
        EXPECT_EQ(c.expected, driver.HitTest(Page(c.x, c.y), CToolDriver::PEN_PRESS))
            << c.semicircle << " (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(ProtractorZonesTest, KnobsAndEjectorAnswerOnlyWhileTheArmsShowAndUnlocked)
{
    protractor->SetArmAngles(-45, -135);
    CToolDriver driver(protractor);
    // The knobs sit 208 units from the centre: 208 * cos 45 = 147.08. Unit y grows upward while
    // arm angles are negative going up, so the arm at -45 has its knob at the upper right and the
    // one at -135 at the upper left.
    const PointF knob = Page(147.08f, 147.08f);
    const PointF ejector = Page(220, -17);
    EXPECT_EQ(kNothing, driver.HitTest(knob, CToolDriver::OBJECT_PRESS));
    // HitTestEjectorArrow takes protractor units directly, whereas the driver takes page points.
    // This is the same spot as "ejector", without Page().
    EXPECT_FALSE(protractor->HitTestEjectorArrow(PointF(220, -17)));
    ShowArms();
    EXPECT_EQ(kActive, driver.HitTest(knob, CToolDriver::OBJECT_PRESS));
    EXPECT_EQ(kActive, driver.HitTest(Page(-147.08f, 147.08f), CToolDriver::OBJECT_PRESS));
    EXPECT_EQ(kActive, driver.HitTest(ejector, CToolDriver::OBJECT_PRESS));
    // Just as far out as the knobs but between them. The hit must come from the knob itself and
    // not from a ring at that distance.
    EXPECT_EQ(kNothing, driver.HitTest(Page(0, 208), CToolDriver::OBJECT_PRESS));

    struct Case {
        float x, y;
        bool inside;
    } arrow[] = {{220, -17, true}, {225, -19, true}, {230, -27, false}, {207, -7, false}};
    for (const Case& c : arrow)
        EXPECT_EQ(c.inside, protractor->HitTestEjectorArrow(PointF(c.x, c.y))) << c.x << ", " << c.y;

    SetLock(16);
    EXPECT_EQ(kNothing, driver.HitTest(knob, CToolDriver::OBJECT_PRESS));
    EXPECT_FALSE(protractor->HitTestEjectorArrow(PointF(220, -17)));
}

TEST_F(ProtractorZonesTest, CursorOfEachZone)
{
    // On the resize ring the cursor follows the direction from the centre: 19 straight up, 18 near
    // the horizontal, and one number for each diagonal. Upper right and lower left lie on the same
    // diagonal and share 23, while lower right gets 15. -1 means that none was set.
    struct Case {
        bool semicircle;
        float x, y;
        int cursor;
    } cases[] = {
        {true, 0, 180, 16},    {true, 0, 50, 14},      {true, -100, 3, 0},    {true, 0, -8, 0},
        {true, 0, -20, -1},    {true, 0, 144, 19},     {true, 140, 30, 18},   {true, 100, 100, 23},
        {false, 100, -100, 15}, {false, -100, -100, 23}, {false, 0, -180, 16},
    };
    for (const Case& c : cases) {
        Use(Make(c.semicircle, 100, 100, 400));
        EXPECT_EQ(c.cursor, CursorAt(c.x, c.y)) << c.semicircle << " (" << c.x << ", " << c.y << ")";
    }
    // Works on the object of the last row, a full circle, so the knobs and the arrow are checked
    // on that form here.
    ShowArms();
    protractor->SetArmAngles(-45, -135);
    EXPECT_EQ(4, CursorAt(147.08f, 147.08f));
    EXPECT_EQ(4, CursorAt(220, -17));
    // Without platform services no cursor is chosen.
    const PointF p = Page(0, 50);
    EXPECT_TRUE(protractor->SetCursor(tagPOINT{LONG(p.X), LONG(p.Y)}, 1.0f));
}

TEST_F(ProtractorZonesTest, TheRotateCursorStaysWhileTurning)
{
    ASSERT_EQ(S_OK, Press(Page(0, 180)));
    // The press on the rotate ring has not been released. The move disc under this point would
    // give 14 when idle, so 16 shows that the turn under way takes precedence over the zone.
    EXPECT_EQ(16, CursorAt(0, 50));
}

TEST_F(ProtractorZonesTest, GesturesOnlyOnTheMoveDisc)
{
    EXPECT_EQ(2, protractor->GesturesWanted(Page(0, 50), 1.0f));
    EXPECT_EQ(0, protractor->GesturesWanted(Page(-100, 3), 1.0f));
    EXPECT_EQ(0, protractor->GesturesWanted(Page(0, 150), 1.0f));
    SetLock(30);
    // The lock turns the form button into plain body, as in the table of body codes, so the spot
    // that refused gestures a moment ago now wants them.
    EXPECT_EQ(2, protractor->GesturesWanted(Page(-100, 3), 1.0f));
}

} // namespace
