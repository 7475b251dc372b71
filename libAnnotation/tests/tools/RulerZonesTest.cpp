// The ruler's zones as the page's hit tests, cursor and gesture questions
// see them. The ruler of the fixture is 465 x 60 with a scale of 600 units,
// so one ruler unit is 0.75 page units both ways.
#include "MeasuringToolTestSupport.h"

namespace {

const unsigned long long kActive = 0x200;
const unsigned long long kBody = 0x2;
const unsigned long long kNothing = 0x1;
const unsigned long long kHeld = 0x200000;
const unsigned long long kToolBody = 0x400000;

class RulerZonesTest : public RulerTest
{
protected:
    void TearDown() override { pAnnotationResource_G.reset(); }

    boost::shared_ptr<CCursorResource> InstallCursors()
    {
        boost::shared_ptr<CCursorResource> resource(new CCursorResource());
        pAnnotationResource_G = resource;
        return resource;
    }

    tagPOINT PagePixel(float x, float y)
    {
        const PointF p = Page(x, y);
        return tagPOINT{LONG(std::lround(p.X)), LONG(std::lround(p.Y))};
    }
};

TEST_F(RulerZonesTest, BodyZonesByModeAndLock)
{
    struct Case {
        int mode;
        LONG lock;
        float x, y;
        unsigned long long expected;
    } cases[] = {
        // Mode 3: the two scale bands turn the ruler.
        {3, 0, 615, 40, kActive},      // end zone
        {3, 0x10, 615, 40, kBody},
        {3, 0x8, 615, 40, kActive},
        {3, 0, 5, 40, kBody},          // left margin
        {3, 0, 10, 10, kBody},         // its right bound, in the band
        {3, 0, 60, 40, kActive},       // flip button
        {3, 0, 60, 48, kActive},       // its rim
        {3, 0, 60, 49, kBody},
        {3, 0x10, 60, 40, kBody},
        {3, 0, 300, 10, kActive},      // upper band
        {3, 0, 300, 70, kActive},      // lower band
        {3, 0, 300, 20, kBody},
        {3, 0, 300, 60, kBody},
        {3, 0x8, 300, 10, kBody},
        {3, 0x2, 300, 10, kActive},    // moving is the page's business
        {3, 0, 300, 40, kBody},
        {3, 30, 615, 40, kBody},       // "Lock in Place"
        {3, 30, 300, 10, kBody},
        {3, 20, 300, 10, kActive},     // "Allow Move and Rotate"
        {3, 20, 615, 40, kBody},
        // Mode 1: the upper half.
        {1, 0, 300, 40, kActive},
        {1, 0, 300, 41, kBody},
        {1, 0x8, 300, 30, kBody},
        {1, 0, 60, 40, kActive},       // the flip button comes first
        {1, 0x10, 60, 40, kBody},      // locked, the button is body even in the upper half
        // Mode 2: only the knob, centred at 335.
        {2, 0, 335, 40, kActive},
        {2, 0, 335, 48, kActive},
        {2, 0, 335, 49, kBody},
        {2, 0, 300, 10, kBody},
        {2, 0x8, 335, 40, kBody},
        // Mode 4: the two end parts.
        {4, 0, 30, 40, kActive},
        {4, 0, 50, 40, kBody},
        {4, 0, 561, 40, kActive},
        {4, 0, 560, 40, kBody},
        {4, 0x8, 30, 40, kBody},
        // Outside the ruler.
        {3, 0, -1, 40, kNothing},
        {3, 0, 621, 40, kNothing},
        {3, 0, 300, -1, kNothing},
        {3, 0, 300, 81, kNothing},
    };
    for (const Case& c : cases) {
        SetMode(c.mode);
        SetLock(c.lock);
        EXPECT_EQ(c.expected, ruler->HitTestBody(Frame(c.x, c.y), 1.0f, kActive).Bits())
            << "mode " << c.mode << " lock " << c.lock << " at " << c.x << "," << c.y;
    }
}

TEST_F(RulerZonesTest, WithoutTheActiveContentFlagEveryZoneIsBody)
{
    EXPECT_EQ(kBody, ruler->HitTestBody(Frame(615, 40), 1.0f, kBody).Bits());
    EXPECT_EQ(kBody, ruler->HitTestBody(Frame(300, 10), 1.0f, 0).Bits());
    EXPECT_EQ(kNothing, ruler->HitTestBody(Frame(-1, 40), 1.0f, 0).Bits());
}

// The page's own hit test, with the object press flags of the selected-object
// layer, finds the zones through any rotation.
TEST_F(RulerZonesTest, ThePagesHitTestFindsTheZonesOfATurnedRuler)
{
    ruler->put_Rotation(150.0f, nullptr);
    CToolDriver driver(ruler);
    EXPECT_EQ(kActive, driver.HitTest(Page(615, 40), CToolDriver::OBJECT_PRESS));
    EXPECT_EQ(kActive, driver.HitTest(Page(300, 10), CToolDriver::OBJECT_PRESS));
    EXPECT_EQ(kBody, driver.HitTest(Page(300, 40), CToolDriver::OBJECT_PRESS));
    EXPECT_EQ(kNothing, driver.HitTest(Page(300, 140), CToolDriver::OBJECT_PRESS));
}

TEST_F(RulerZonesTest, PenPressZonesByMode)
{
    struct Case {
        int mode;
        float x, y;
        unsigned long long expected;
    } cases[] = {
        // Modes 1, 2 and 4 measure the edge bands (10 units, H/8) in page units.
        {1, 300, -5, kHeld},
        {1, 300, -11, kNothing},
        {1, 300, 9, kHeld},
        {1, 300, 30, kHeld},      // upper half: the rotation zone
        {1, 300, 50, kToolBody},
        {1, 300, 75, kHeld},
        {1, 300, 89, kHeld},
        {1, 300, 91, kNothing},
        {1, 615, 50, kHeld},      // end zone
        {1, 60, 40, kHeld},       // flip button
        {1, 335, 50, kToolBody},
        {1, -1, 0, kNothing},
        {2, 300, 30, kToolBody},
        {2, 300, 5, kHeld},
        {2, 335, 40, kHeld},      // knob
        {4, 300, -9, kHeld},
        {4, 300, -11, kNothing},
        {4, 300, 50, kToolBody},
        {4, 30, 50, kHeld},
        {4, 561, 50, kHeld},
        {4, 300, 89, kHeld},
        {4, 300, 91, kNothing},
        // Mode 3 measures in ruler units.
        {3, 300, -5, kHeld},
        {3, 300, -10, kHeld},
        {3, 300, -11, kNothing},
        {3, 300, 15, kHeld},      // upper band turns the ruler
        {3, 300, 40, kToolBody},
        {3, 300, 65, kHeld},
        {3, 300, 90, kHeld},
        {3, 300, 91, kNothing},
        {3, 615, 40, kHeld},
        {3, 60, 40, kHeld},
        {3, -1, 40, kNothing},
        {3, 621, 40, kNothing},
    };
    for (const Case& c : cases) {
        SetMode(c.mode);
        EXPECT_EQ(c.expected, ruler->HitTestContrainableArea(Frame(c.x, c.y), 1.0f, CToolDriver::PEN_PRESS).Bits())
            << "mode " << c.mode << " at " << c.x << "," << c.y;
    }
}

TEST_F(RulerZonesTest, PenPressCodesNeedTheCallersFlags)
{
    EXPECT_EQ(kNothing, ruler->HitTestContrainableArea(Frame(300, 40), 1.0f, kHeld).Bits());
    EXPECT_EQ(kNothing, ruler->HitTestContrainableArea(Frame(300, -5), 1.0f, kToolBody).Bits());
    EXPECT_EQ(kToolBody, ruler->HitTestContrainableArea(Frame(300, 40), 1.0f, kToolBody).Bits());
    // The page's hit test asks only with one of the two bits.
    CToolDriver driver(ruler);
    EXPECT_EQ(kNothing, driver.HitTest(Page(300, -5), 0x2));
    EXPECT_EQ(kHeld, driver.HitTest(Page(300, -5), CToolDriver::PEN_PRESS));
}

TEST_F(RulerZonesTest, APenOnTheResizeHandleStaysOffThePageUnlessResizingIsLocked)
{
    PointF handle, rotation;
    RectF selection;
    ruler->MakeResizeHandles(1.0f, handle, selection, rotation);
    ASSERT_GT(handle.X, Raw().X + Raw().Width);
    EXPECT_EQ(kHeld, ruler->HitTestContrainableArea(handle, 1.0f, CToolDriver::PEN_PRESS).Bits());
    SetLock(0x4);
    EXPECT_EQ(kNothing, ruler->HitTestContrainableArea(handle, 1.0f, CToolDriver::PEN_PRESS).Bits());
}

TEST_F(RulerZonesTest, EndZoneCursorFollowsTheRotationInSectorsOf22AndAHalfDegrees)
{
    boost::shared_ptr<CCursorResource> resource = InstallCursors();
    struct Case {
        float rotation;
        PFCURSOR cursor;  // -1: none set
    } cases[] = {
        {0, 18},    {22.5f, 15}, {45, 15},  {67.5f, 19}, {90, 19},  {112.5f, 23}, {135, 23},    {157.5f, 18},
        {180, 18},  {202.5f, 15}, {270, 19}, {292.5f, 23}, {337.5f, 18}, {359.9f, 18}, {-10, 18},
        {-22.5f, -1}, {-30, -1},  {360, -1}, {400, -1},
    };
    for (const Case& c : cases) {
        ruler->put_Rotation(c.rotation, nullptr);
        resource->cursors.clear();
        EXPECT_FALSE(ruler->SetCursor(PagePixel(615, 40), 1.0f)) << c.rotation;
        if (c.cursor < 0) {
            EXPECT_TRUE(resource->cursors.empty()) << c.rotation;
        } else {
            EXPECT_EQ(std::vector<PFCURSOR>({c.cursor}), resource->cursors) << c.rotation;
        }
    }
}

TEST_F(RulerZonesTest, CursorOverTheOtherZones)
{
    boost::shared_ptr<CCursorResource> resource = InstallCursors();
    struct Case {
        int mode;
        float x, y;
        PFCURSOR cursor;
    } cases[] = {
        {3, 300, 10, 16}, {3, 300, 40, 0}, {3, 5, 10, 0}, {3, 60, 40, 0},
        {1, 300, 30, 16}, {1, 60, 35, 0},  {1, 300, 50, 0}, {2, 335, 40, 16}, {4, 30, 40, 16},
    };
    for (const Case& c : cases) {
        SetMode(c.mode);
        // Locks do not change the cursor.
        SetLock(30);
        resource->cursors.clear();
        EXPECT_FALSE(ruler->SetCursor(PagePixel(c.x, c.y), 1.0f));
        EXPECT_EQ(std::vector<PFCURSOR>({c.cursor}), resource->cursors) << c.mode << " " << c.x << "," << c.y;
    }
    resource->cursors.clear();
    EXPECT_TRUE(ruler->SetCursor(PagePixel(300, 100), 1.0f));
    EXPECT_TRUE(resource->cursors.empty());
}

TEST_F(RulerZonesTest, CursorWhileThePressIsTakenAndWithoutPlatformServices)
{
    EXPECT_TRUE(ruler->SetCursor(PagePixel(300, 10), 1.0f));

    boost::shared_ptr<CCursorResource> resource = InstallCursors();
    CURSORACTION action = 0;
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    ASSERT_EQ(S_OK, ruler->OnLButtonDown(SDGraphicsContextPtr(), Page(300, 10), 0, 1.0f, action, type));
    EXPECT_FALSE(ruler->SetCursor(PagePixel(300, 40), 1.0f));  // the turn keeps its cursor anywhere
    ruler->OnLButtonUp(0, Page(300, 10), 1.0f);
    ASSERT_EQ(S_OK, ruler->OnLButtonDown(SDGraphicsContextPtr(), Page(60, 40), 0, 1.0f, action, type));
    EXPECT_FALSE(ruler->SetCursor(PagePixel(300, 10), 1.0f));  // a flip shows the arrow
    EXPECT_EQ(std::vector<PFCURSOR>({16, 0}), resource->cursors);
}

TEST_F(RulerZonesTest, GesturesStartOnlyOnTheMiddleBand)
{
    struct Case {
        float x, y;
        int expected;
    } cases[] = {{300, 40, 3}, {300, 20, 3}, {300, 60, 3}, {300, 19, 0}, {300, 61, 0}, {600, 40, 3}, {601, 40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ruler->GesturesWanted(Page(c.x, c.y), 1.0f)) << c.x << "," << c.y;
}

} // namespace
