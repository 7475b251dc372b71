// The compass: its parts for the page's hit tests and cursor, opening,
// turning, moving and flipping it, an arc drawn with the pen around its
// needle, its element, properties and readouts. The compass of the fixture
// stands at (100, 100), 560 x 240, so its needle point lies at (380, 340).
#include "AnnotationCompass.h"
#include "MeasuringToolTestSupport.h"
#include "SDMatrix.h"
#include "xmlannotation.h"

#include <algorithm>

#include <QPolygonF>

namespace {

// Expected answers of a selection press: a control that takes the press, the plain body, and a
// miss.
const unsigned long long kActive = 0x200;
const unsigned long long kBody = 0x2;
const unsigned long long kNothing = 0x1;

// Failure messages print a part as its number, from 0 for HANDLE to 7 for AWAY, so a new part in
// the middle shifts the numbers after it.
enum Part { HANDLE, ROTATE_HANDLE, NEEDLE, LEG_GRIP, FLIP, PENCIL, PENCIL_GRIP, AWAY };

// The page's y axis points down, so a positive angle turns clockwise as seen: (10, 0) by 90 gives
// (0, 10), which lies below the origin.
PointF Turned(PointF v, float degrees)
{
    const float a = degrees * 3.1415927f / 180.0f;
    return PointF(v.X * std::cos(a) - v.Y * std::sin(a), v.X * std::sin(a) + v.Y * std::cos(a));
}

class CompassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        // The C numeric locale keeps the point as the decimal separator, which element texts such
        // as "100.00" and "45.7" depend on.
        setlocale(LC_NUMERIC, "C");
        RegisterBuiltInAnnotationKinds();
        Place(30);
    }
    void TearDown() override
    {
        // The compass was given the address of advise, so it is told to let go here, while that
        // member still exists.
        compass->GoingOutOfScope();
        // The resource is global. Without the reset, the cursors or flip image set up by one test
        // would carry over into the next.
        pAnnotationResource_G.reset();
    }

    // Replaces the compass with a new one, so locks, flips, moves and half-finished drags from an
    // earlier case are gone. Table-driven tests call it once per case for that reason.
    void Place(int separation, float rotation = 0.0f)
    {
        // Attach takes over the new object without adding a reference, and drops the compass held
        // before.
        compass.Attach(new CoAnnotationCompass(nullptr));
        compass->put_RawPosition(100, 100, 660, 340, false);
        compass->PutProperty(CLongProp(PROPID_COMPASS_SEPARATION, separation));
        compass->put_Rotation(rotation, nullptr);
        // The observer is registered last, so the set-up calls above are not counted among the
        // notifications of this compass.
        compass->RegisterAppRequest(&advise);
    }

    // The page point of a part, through the mirror and the rotation.
    PointF At(Part part)
    {
        // The separation angle is the lean of one leg from the upright, not the whole opening
        // between the legs.
        const float a = float(compass->GetSeparationAngle());
        const PointF c = compass->GetCenterPoint();
        const float rad = a * 3.1415927f / 180.0f;
        // Each leg is 140 long. At 30 degrees the hinge is 70 right of the needle and about 121
        // above it, near (450, 218.8).
        const PointF hinge(c.X + 140.0f * std::sin(rad), c.Y - 140.0f * std::cos(rad));
        // With both legs leaning equally, the tip is level with the needle and 280 sin a away from
        // it: 140 at 30 degrees, so (520, 340).
        const PointF tip(c.X + compass->GetRadius(), c.Y);
        auto from = [](PointF origin, PointF v) { return PointF(origin.X + v.X, origin.Y + v.Y); };
        PointF own;
        switch (part) {
        case HANDLE: own = from(hinge, PointF(0, -20)); break;
        case ROTATE_HANDLE: own = from(hinge, PointF(0, -90)); break;
        // The needle leg runs down and left from the hinge, so its parts turn by +a. The parts on
        // the pencil leg below turn by -a.
        case NEEDLE: own = from(hinge, Turned(PointF(-10, 70), a)); break;
        case LEG_GRIP: own = from(hinge, Turned(PointF(10, 40), -a)); break;
        case FLIP: own = from(hinge, Turned(PointF(50, 45), -a)); break;
        // The pencil has its own tilt of 28 degrees against the leg. At 30 degrees it is turned by
        // -2, which puts this point about 0.7 left of the tip and 20 above it.
        case PENCIL: own = from(tip, Turned(PointF(0, -20), 28.0f - a)); break;
        case PENCIL_GRIP: own = from(tip, Turned(PointF(0, -48), 28.0f - a)); break;
        // This point, (130, 320) on the unturned compass, is inside the 560 x 240 rectangle yet on
        // no part, so a hit test by rectangle alone would fail.
        case AWAY: own = from(c, PointF(-250, -20)); break;
        }
        return ToPage(own);
    }

    PointF ToPage(PointF own)
    {
        // Mirroring comes first, while the point is still in the unturned frame. After the
        // rotation it would act on the wrong axis, and a flipped, turned compass would be probed
        // beside its parts.
        compass->MirrorPointIfNeeded(own);
        compass->TransformAroundPoint(own, compass->GetCenterPoint());
        return own;
    }

    // The point at a page direction (degrees) and distance from the needle.
    PointF Polar(float degrees, float distance = 150.0f)
    {
        // Direction 0 points right and 90 points down the page. Degrees beyond 0 to 360 are fine,
        // since sine and cosine repeat. The default distance of 150 is deliberately unequal to the
        // radius of 140 at 30 degrees.
        const PointF c = compass->GetCenterPoint();
        const float a = degrees * 3.1415927f / 180.0f;
        return PointF(c.X + distance * std::cos(a), c.Y + distance * std::sin(a));
    }

    float DirectionOf(PointF p)
    {
        const PointF c = compass->GetCenterPoint();
        // atan2 answers from -180 to 180, and negative values are folded up by 360. The rotate
        // handle of an unturned compass at 30 degrees is at (70, -211) from the needle, so -71.7
        // becomes 288.3.
        float d = std::atan2(p.Y - c.Y, p.X - c.X) * 57.29578f;
        return d < 0.0f ? d + 360.0f : d;
    }

    HRESULT Press(PointF point, tagINTERACTION_TYPE* type = nullptr, CURSORACTION* action = nullptr)
    {
        // Starting from 7 lets a caller see whether the press wrote a cursor action at all; the
        // flip test relies on this.
        CURSORACTION a = 7;
        tagINTERACTION_TYPE t = INTERACTION_TYPE_NONE;
        const HRESULT hr = compass->OnLButtonDown(SDGraphicsContextPtr(), point, 0, 1.0f, a, t);
        if (type)
            *type = t;
        if (action)
            *action = a;
        return hr;
    }

    void Release() { static_cast<IAnnotation4Base*>(compass.p)->OnLButtonUp(0, PointF(), 1.0f); }

    RectF Raw()
    {
        RectF raw;
        compass->get_RawPosition(&raw);
        return raw;
    }

    HRESULT Load(const char* text)
    {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        // EXPECT is used because the ASSERT macros of GoogleTest need a function that returns
        // void. The document owns the root element, so it has to live until the load has returned.
        EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text));
        return compass->LoadFromXML(document->RootElement());
    }

    CComPtr<CoAnnotationCompass> compass;
    // Records the notifications the compass sends to its observer. It must outlive the compass's
    // use of it, see TearDown.
    CRecordingAdvise advise;
    // Nothing here hands the log to the compass; being alive is enough for it to collect the
    // resize and rotation events.
    ToolEventLog events;
};

TEST_F(CompassTest, PartsAndTheirLocks)
{
    // The lock values are bits: 30 includes both 8, which holds the turning parts, and 16, which
    // holds the two grips. A locked control falls back to the body and can still be grabbed there,
    // but a locked flip button answers as a miss.
    struct Case {
        Part part;
        LONG lock;
        unsigned long long press;
    } cases[] = {
        {HANDLE, 0, kBody},          {ROTATE_HANDLE, 0, kActive}, {ROTATE_HANDLE, 8, kBody},
        {NEEDLE, 0, kBody},          {LEG_GRIP, 0, kActive},      {LEG_GRIP, 16, kBody},
        {FLIP, 0, kActive},          {FLIP, 30, kNothing},        {PENCIL, 0, kActive},
        {PENCIL, 8, kBody},          {PENCIL_GRIP, 0, kActive},   {PENCIL_GRIP, 16, kBody},
        {AWAY, 0, kNothing},         {LEG_GRIP, 30, kBody},       {ROTATE_HANDLE, 30, kBody},
    };
    // The expected answers stay the same for both mirrorings and both rotations, because At
    // carries each probe point through the same transforms. That makes 60 combinations of the 15
    // cases.
    for (bool flipped : {false, true}) {
        for (float rotation : {0.0f, 65.0f}) {
            for (const Case& c : cases) {
                Place(30, rotation);
                compass->PutProperty(CLongProp(PROPID_COMPASS_FLIPPED, flipped ? 1 : 0));
                compass->PutProperty(CLongProp(PROPID_LOCKFLAGS, c.lock));
                CToolDriver driver(compass);
                EXPECT_EQ(c.press, driver.HitTest(At(c.part), CToolDriver::OBJECT_PRESS))
                    << "part " << c.part << " lock " << c.lock << " flipped " << flipped << " turned " << rotation;
            }
        }
    }
    Place(30);
    CToolDriver driver(compass);
    // A pen press gets answers of its own at the same points, and the pencil differs from the
    // rest: the handle wants gestures where the pencil wants none.
    EXPECT_EQ(0x200000u, driver.HitTest(At(PENCIL), CToolDriver::PEN_PRESS));
    EXPECT_EQ(0x400000u, driver.HitTest(At(HANDLE), CToolDriver::PEN_PRESS));
    EXPECT_EQ(2, compass->GesturesWanted(At(HANDLE), 1.0f));
    EXPECT_EQ(0, compass->GesturesWanted(At(PENCIL), 1.0f));
}

TEST_F(CompassTest, OpeningTheLegsInWholeDegrees)
{
    // The leg grip's offset: (10 cos 30, 40), so the reach is 180.
    const float gripX = 10.0f * std::cos(30.0f * 3.1415927f / 180.0f);
    // The grip is 180 sin a + 10 cos a right of the needle, so a pointer at dx asks for asin((dx -
    // gripX) / 180). An offset of 128.4 gives about 45.5 and must end as 45, so the angle is cut,
    // not rounded. At 200 the ratio passes 1 and is held at 90.
    struct Case {
        float dx;  // the pointer's offset right of the needle
        int angle;
        bool flipped;
    } cases[] = {{200, 90, false}, {gripX + 128.4f, 45, false}, {gripX + 180.0f, 90, false},
                 {5, 0, false},    {-20, 0, true}};
    for (const Case& c : cases) {
        Place(30);
        events.resizes.clear();
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        CURSORACTION action = 0;
        ASSERT_EQ(S_OK, Press(At(LEG_GRIP), &type, &action));
        EXPECT_EQ(INTERACTION_TYPE_SETTINGS, type);
        EXPECT_EQ(2, action);
        const PointF c0 = compass->GetCenterPoint();
        // The pointer's height does not enter into the expected angle; just its offset to the
        // right of the needle does.
        compass->OnMouseMove(0, PointF(c0.X + c.dx, c0.Y - 50), 1.0f);
        EXPECT_EQ(c.angle, compass->GetSeparationAngle()) << c.dx;
        EXPECT_NEAR(280.0f * std::sin(float(c.angle) * 3.1415927f / 180.0f), compass->GetRadius(), 1e-3f);
        EXPECT_EQ(c.flipped, compass->IsFlipped()) << c.dx;
        // Both entries come from the move, since a press followed by a quiet move records nothing,
        // as the end of this test shows. The first entry holds the negated grip offset, the second
        // the pointer's page position in its width.
        ASSERT_EQ(2u, events.resizes.size());
        EXPECT_NEAR(-gripX, events.resizes[0].width, 1e-3f);
        EXPECT_NEAR(-40.0f, events.resizes[0].height, 1e-3f);
        EXPECT_NEAR(c0.X + c.dx, events.resizes[1].width, 1e-3f);
        Release();
    }
    // The quiet form fires nothing.
    Place(30);
    events.resizes.clear();
    ASSERT_EQ(S_OK, Press(At(LEG_GRIP)));
    compass->OnMouseMove(0xFFFFFFFF, Polar(0, 100), 1.0f);
    EXPECT_TRUE(events.resizes.empty());
}

TEST_F(CompassTest, TurningAboutTheNeedleSnaps)
{
    // From a rotation of 20, the raw results are 60, 89, 1 and -80. One degree off a quarter turn
    // is pulled onto it, while 280, ten degrees from 270, stays; -80 also shows the wrap into 0 to
    // 360.
    struct Case {
        float by;
        float expected;
    } cases[] = {{40.0f, 60.0f}, {69.0f, 90.0f}, {-19.0f, 0.0f}, {-100.0f, 280.0f}};
    for (const Case& c : cases) {
        Place(30, 20.0f);
        // The turn is measured from where the handle is pressed, so the moves are given relative
        // to that direction and not to the rotation.
        const float start = DirectionOf(At(ROTATE_HANDLE));
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        ASSERT_EQ(S_OK, Press(At(ROTATE_HANDLE), &type));
        EXPECT_EQ(INTERACTION_TYPE_ROTATE, type);
        // Cleared after the press, so the count below covers the moves alone.
        events.rotations.clear();
        compass->OnMouseMove(0, Polar(start + c.by), 1.0f);
        EXPECT_NEAR(c.expected, compass->get_Rotation(), 1e-2f) << c.by;
        ASSERT_EQ(1u, events.rotations.size());
        EXPECT_NEAR(compass->get_Rotation(), events.rotations[0].angle, 1e-6f);
        // The needle point itself gives no direction.
        compass->OnMouseMove(0, compass->GetCenterPoint(), 1.0f);
        // Still one entry: the move onto the needle point was ignored and did not turn the compass
        // to some arbitrary angle.
        EXPECT_EQ(1u, events.rotations.size());
        Release();
    }
}

TEST_F(CompassTest, MovingFlippingAndTheMoveLock)
{
    for (Part part : {HANDLE, NEEDLE}) {
        Place(30);
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        const PointF from = At(part);
        ASSERT_EQ(S_OK, Press(from, &type));
        EXPECT_EQ(INTERACTION_TYPE_MOVE, type);
        compass->OnMouseMove(0, PointF(from.X + 15, from.Y + 25), 1.0f);
        // A drag shifts the rectangle by the pointer's travel of (15, 25) and keeps its size.
        ExpectRectNear(Raw(), 115, 125, 560, 240, 1e-3f);
        Release();
    }
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    CURSORACTION action = 7;
    // The compass still stands at its moved place from the loop. At reads the current centre, so
    // the probe point follows it.
    ASSERT_EQ(S_OK, Press(At(FLIP), &type, &action));
    EXPECT_EQ(INTERACTION_TYPE_TOGGLE_143, type);
    EXPECT_EQ(7, action) << "the flip leaves the cursor action alone";
    EXPECT_TRUE(compass->IsFlipped());
    // The flip is complete on the press and starts no drag, so a later move has nothing to act on.
    EXPECT_FALSE(compass->GetDragFlag());
    Release();
    compass->PutProperty(CLongProp(PROPID_LOCKFLAGS, 2));
    // Lock bit 2 refuses the move, and the press reports this with S_FALSE, which is a success
    // code: a check with SUCCEEDED would not notice it.
    EXPECT_EQ(S_FALSE, Press(At(HANDLE)));
}

TEST_F(CompassTest, APenStrokeOnThePencilDrawsAnArcAndTracksItsSweep)
{
    // The compass gets a colour and the pen a width, so that the two arcs below show which source
    // each look came from.
    ASSERT_EQ(S_OK, compass->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00FF00)));
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    ASSERT_EQ(S_OK, pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 6)));
    // The press point is above the tip, at about 351.8 degrees. The arc still has to start at 0,
    // the direction of the tip, so the offset of the press must be cancelled.
    const float start = DirectionOf(At(PENCIL));
    CToolDriver driver(compass);
    ASSERT_EQ(PenStart::Made, driver.PenDown(1, At(PENCIL), pen));
    CComPtr<IAnnotation4Base> arc = driver.Made(1);
    ASSERT_TRUE(arc);
    EXPECT_EQ(ANNOTATION_SHAPE, arc->GetAnnotationType());
    CLongProp width(PROPID_LINETHICKNESS);
    ASSERT_EQ(S_OK, arc->GetProperty(&width));
    EXPECT_EQ(6, width.m_value);
    EXPECT_TRUE(compass->IsDrawing());
    EXPECT_EQ(0.0f, compass->GetSweptReadout());
    // The arc keeps the furthest reach on both sides and never shrinks. Going back from 90 to 60
    // leaves 0 to 90; on to -30 moves the start to 330 and the sweep to 30 + 90 = 120; 120 then
    // makes it 30 + 120 = 150.
    const struct {
        float by;
        int arcStart, sweep;
    } turns[] = {{45, 0, 45}, {90, 0, 90}, {60, 0, 90}, {-30, 330, 120}, {30, 330, 120}, {120, 330, 150}};
    const PointF c = compass->GetCenterPoint();
    for (const auto& turn : turns) {
        driver.Move(1, Polar(start + turn.by));
        EXPECT_EQ(turn.arcStart, compass->GetArcStart()) << turn.by;
        EXPECT_EQ(turn.sweep, compass->GetArcSweep()) << turn.by;
        EXPECT_EQ(float(turn.sweep), compass->GetSweptReadout());
        // The stroke runs through the pencil tip, on the circle.
        const PointF p = driver.Stroke(1).back();
        // The pointer moves at distance 150, so a stroke at 140 proves that the point was pulled
        // onto the circle.
        EXPECT_NEAR(140.0f, std::hypot(p.X - c.X, p.Y - c.Y), 0.05f) << turn.by;
    }
    driver.Release(1, Polar(start + 120));
    EXPECT_FALSE(compass->IsDrawing());
    EXPECT_FALSE(compass->GetDragFlag());
    // The selection tool on the pencil makes an arc too, of the compass's look.
    PointF at = At(PENCIL);
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    CURSORACTION action = 0;
    // Without a pen the arc takes the compass's own colour. The point is passed by reference and
    // comes back moved onto the pencil tip, which is checked below.
    CComPtr<IAnnotation4Base> own = compass->CreateAnnotation(at, nullptr, type, action);
    ASSERT_TRUE(own);
    CColorProp colour(PROPID_LINECOLOR);
    ASSERT_EQ(S_OK, own->GetProperty(&colour));
    EXPECT_EQ(0x00FF00u, colour.m_value);
    ExpectPointNear(at, compass->PencilTip().X, compass->PencilTip().Y, 1e-3f);
    EXPECT_EQ(INTERACTION_TYPE_ROTATE, type);
    compass->ConstrainPointEnd(at);
}

TEST_F(CompassTest, AClosedCompassDrawsNothing)
{
    Place(0);
    // Upright legs give 280 sin 0 = 0, so there is no circle to draw on.
    EXPECT_EQ(0.0f, compass->GetRadius());
    PointF at = At(PENCIL);
    const PointF before = at;
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    CURSORACTION action = 0;
    CComPtr<IAnnotation4Base> arc =
        compass->CreateAnnotation(at, CreateAnnotationObject(ANNOTATION_PEN, nullptr), type, action);
    ASSERT_TRUE(arc) << "an arc is always made";
    RectF raw;
    arc->get_RawPosition(&raw);
    EXPECT_EQ(0.0f, raw.Width);
    EXPECT_FALSE(compass->IsDrawing());
    // The point passed in must come back unchanged, unlike with an open compass, where it is moved
    // to the tip.
    ExpectPointNear(at, before.X, before.Y, 1e-6f);
    // A press away from the pencil makes a sized-0 arc as well.
    Place(30);
    at = At(HANDLE);
    arc = compass->CreateAnnotation(at, nullptr, type, action);
    ASSERT_TRUE(arc);
    arc->get_RawPosition(&raw);
    EXPECT_EQ(0.0f, raw.Width);
}

TEST_F(CompassTest, CursorOfEachPart)
{
    boost::shared_ptr<CCursorResource> resource(new CCursorResource());
    const PointF handle = At(HANDLE);
    // With no resource to take a cursor from, the answer is true; once one is set, the same call
    // answers false for each part in the table.
    EXPECT_TRUE(compass->SetCursor(tagPOINT{LONG(handle.X), LONG(handle.Y)}, 1.0f));
    pAnnotationResource_G = resource;
    // A cursor of -1 means that none was set, as on the handle, the needle and the flip button.
    // The leg grip has 18 unturned and 19 at 100 degrees, so its cursor follows the rotation.
    struct Case {
        float rotation;
        Part part;
        int cursor;
    } cases[] = {{0, HANDLE, -1}, {0, ROTATE_HANDLE, 16}, {0, LEG_GRIP, 18}, {0, PENCIL_GRIP, 18},
                 {0, PENCIL, 11}, {100, LEG_GRIP, 19}, {0, NEEDLE, -1},      {0, FLIP, -1}};
    for (const Case& c : cases) {
        Place(30, c.rotation);
        // One resource serves all the cases, so what the previous one left has to go before the
        // last cursor is read.
        resource->cursors.clear();
        const PointF p = At(c.part);
        EXPECT_FALSE(compass->SetCursor(tagPOINT{LONG(p.X), LONG(p.Y)}, 1.0f));
        EXPECT_EQ(c.cursor, resource->cursors.empty() ? -1 : resource->cursors.back()) << c.part;
    }
}

TEST_F(CompassTest, ElementAndProperties)
{
    compass->PutProperty(CLongProp(PROPID_COMPASS_FLIPPED, 1));
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(compass, text, XSAVE_NORMAL));
    // Finding the text at position 0 pins the element's name, the order of its attributes and
    // their two decimals, and leaves whatever follows open.
    EXPECT_EQ(0, text.Find("<compass pointx=\"100.00\" pointy=\"100.00\" width=\"560.00\" height=\"240.00\" "
                           "separation-angle=\"30.00\" flipped=\"1\""))
        << text.GetString();
    // A separation of 45.7 is cut to 45, and 120 is accepted although it is past 90. The word true
    // does not count as flipped. A missing angle, an empty coordinate or a zero width fails the
    // load, and the old angle of 30 stays.
    struct Case {
        const char* xml;
        HRESULT result;
        int separation;
        bool flipped;
    } cases[] = {
        {"<compass pointx='1' pointy='2' width='560' height='240' separation-angle='45.7' flipped='1'/>", S_OK, 45,
         true},
        {"<compass pointx='1' pointy='2' width='560' height='240' separation-angle='120' flipped='true'/>", S_OK, 120,
         false},
        {"<compass pointx='1' pointy='2' width='560' height='240' separation-angle='10'/>", S_OK, 10, false},
        {"<compass pointx='1' pointy='2' width='560' height='240'/>", E_INVALIDARG, 30, false},
        {"<compass pointx='1' pointy='' width='560' height='240' separation-angle='10'/>", E_FAIL, 30, false},
        {"<compass pointx='1' pointy='2' width='0' height='240' separation-angle='10'/>", E_INVALIDARG, 30, false},
    };
    for (const Case& c : cases) {
        Place(30);
        EXPECT_EQ(c.result, Load(c.xml)) << c.xml;
        EXPECT_EQ(c.separation, compass->GetSeparationAngle()) << c.xml;
        EXPECT_NEAR(280.0f * std::sin(float(c.separation) * 3.1415927f / 180.0f), compass->GetRadius(), 1e-3f);
        EXPECT_EQ(c.flipped, compass->IsFlipped()) << c.xml;
    }
    CComPtr<IAnnotation4Base> again;
    // The text was taken from the flipped compass at the top of the test, before the table
    // replaced it, so 30 and flipped are expected back.
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), nullptr, &again, false));
    ASSERT_TRUE(again);
    // This check has to come before the static_casts, which do not verify the type themselves.
    ASSERT_EQ(ANNOTATION_COMPASS, again->GetAnnotationType());
    EXPECT_EQ(30, static_cast<CoAnnotationCompass*>(again.p)->GetSeparationAngle());
    EXPECT_TRUE(static_cast<CoAnnotationCompass*>(again.p)->IsFlipped());

    Place(30);
    advise.Clear();
    EXPECT_EQ(S_OK, compass->PutProperty(CLongProp(PROPID_COMPASS_SEPARATION, 150)));
    // Past 90 degrees the radius shrinks again: 280 sin 150 is 140, the same as at 30.
    EXPECT_NEAR(140.0f, compass->GetRadius(), 1e-3f);
    EXPECT_EQ(1u, advise.ids.size());
    EXPECT_EQ(S_OK, compass->PutProperty(CLongProp(PROPID_LINETHICKNESS, 9)));
    EXPECT_EQ(S_OK, compass->PutProperty(CDashStyleProp(PROPID_COMPASS_DASHSTYLE, SDDashStyleDot)));
    EXPECT_EQ(1u, advise.ids.size()) << "width and dash need no redraw";
    CLongProp value(PROPID_LINETHICKNESS);
    ASSERT_EQ(S_OK, compass->GetProperty(&value));
    EXPECT_EQ(9, value.m_value);
    CDashStyleProp dash(PROPID_COMPASS_DASHSTYLE);
    ASSERT_EQ(S_OK, compass->GetProperty(&dash));
    EXPECT_EQ(SDDashStyleDot, dash.m_value);
    // The property starts as true, so the false below must have been written by the compass.
    CBoolProp groupable(PROPID_GROUPABLE, true);
    ASSERT_EQ(S_OK, compass->GetProperty(&groupable));
    EXPECT_FALSE(groupable.m_value);
    CColorProp colour(PROPID_LINECOLOR);
    CComPtr<CoAnnotationCompass> fresh;
    fresh.Attach(new CoAnnotationCompass(nullptr));
    ASSERT_EQ(S_OK, fresh->GetProperty(&colour));
    // Colours are in blue, green, red order from the high byte down, so this is pure blue.
    EXPECT_EQ(0xFF0000u, colour.m_value);
    EXPECT_EQ(0, fresh->GetSeparationAngle());
    EXPECT_EQ(0.0f, fresh->GetRadius());
}

TEST_F(CompassTest, ASavedCompassReopensWithItsColourShapeAndTurn)
{
    compass->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00A000));
    compass->PutProperty(CLongProp(PROPID_COMPASS_SEPARATION, 35));
    compass->PutProperty(CLongProp(PROPID_COMPASS_FLIPPED, 1));
    // The angle, colour, mirror and rotation all differ from a new compass's values, so one that
    // was lost on the way would show.
    compass->put_Rotation(100.0f, nullptr);
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(compass, text, XSAVE_NORMAL));
    CComPtr<IAnnotation4Base> again;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), nullptr, &again, false));
    ASSERT_TRUE(again);
    CColorProp colour(PROPID_LINECOLOR);
    ASSERT_EQ(S_OK, again->GetProperty(&colour));
    EXPECT_EQ(0x00A000u, colour.m_value) << text.GetString();
    EXPECT_EQ(35, static_cast<CoAnnotationCompass*>(again.p)->GetSeparationAngle());
    EXPECT_TRUE(static_cast<CoAnnotationCompass*>(again.p)->IsFlipped());
    EXPECT_NEAR(100.0f, again->get_Rotation(), 1e-3f);
    // A lesson saved without the colour opens with the compass's blue.
    Place(30);
    ASSERT_EQ(S_OK, Load("<compass pointx='1' pointy='2' width='560' height='240' separation-angle='10'/>"));
    ASSERT_EQ(S_OK, compass->GetProperty(&colour));
    EXPECT_EQ(0xFF0000u, colour.m_value);
}

TEST_F(CompassTest, ReadoutsAndAnEmptyFlipImage)
{
    class CEmptyFlipImage : public IAnnotationResource
    {
    public:
        // This is an image object with no picture in it, which is a different case from a null
        // pointer.
        boost::shared_ptr<SDImage> GetFlipImage() override { return boost::shared_ptr<SDImage>(new SDImage()); }
    };
    pAnnotationResource_G.reset(new CEmptyFlipImage());
    compass->PutProperty(CLongProp(PROPID_COMPASS_SEPARATION, 20));
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    boost::shared_ptr<CToolCanvasContext> drawn(new CToolCanvasContext(&image, false));
    ASSERT_EQ(S_OK, compass->DrawAnnotation(drawn, RectF(0, 0, 1000, 1000), true, 1.0f));
    std::vector<std::string> texts;
    for (const Text& text : drawn->texts)
        texts.push_back(text.text);
    // The degree sign is spelled as its two UTF-8 bytes. The radius is 280 sin 20 = 95.77 and must
    // read 95, so it is cut, not rounded.
    const std::vector<std::string> expected = {"0\xC2\xB0", "95"};
    EXPECT_EQ(expected, texts);
    EXPECT_EQ(0, drawn->pictures);
    CToolDriver driver(compass);
    // The button still takes a press although no picture was drawn for it.
    EXPECT_EQ(kActive, driver.HitTest(At(FLIP), CToolDriver::OBJECT_PRESS));
}

// Records the lines drawn from coordinates as well.
class CLineCanvas : public CToolCanvasContext
{
public:
    using CToolCanvasContext::CToolCanvasContext;
    using CToolCanvasContext::DrawLine;
    // Notes the end points as they were passed, before any transform, and then draws the line as
    // usual.
    HRESULT DrawLine(SDPen const* pen, float x1, float y1, float x2, float y2) override
    {
        DrawCall call = PenCall("line", pen);
        call.a = PointF(x1, y1);
        call.b = PointF(x2, y2);
        calls.push_back(call);
        return SDGraphicsContext::DrawLine(pen, x1, y1, x2, y2);
    }
};

TEST_F(CompassTest, ThePencilLeadEndsRound)
{
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    boost::shared_ptr<CLineCanvas> drawn(new CLineCanvas(&image, false));
    ASSERT_EQ(S_OK, compass->DrawAnnotation(drawn, RectF(0, 0, 1000, 1000), true, 1.0f));
    // The lead: four units from the pencil's tip, two wide.
    std::vector<DrawCall> leads;
    // Exact float comparison works here because the recorded coordinates are small whole numbers
    // in the pencil's own frame, with the tip as origin. Width and end points together single out
    // the lead from the other lines.
    for (const DrawCall& line : drawn->Of("line"))
        if (line.width == 2.0f && line.a.X == 0.0f && line.a.Y == -4.0f && line.b.X == 0.0f && line.b.Y == 0.0f)
            leads.push_back(line);
    ASSERT_EQ(leads.size(), 1u);
    EXPECT_EQ(leads[0].color, 0xFF505050u);
    EXPECT_EQ(leads[0].cap, Qt::RoundCap);
}

// Draws everything but the texts on the page, and each text alone on an
// image of its own, so that what each readout covers can be told apart.
class CReadoutCanvas : public CRecordingContext
{
public:
    // The page's size is kept so that each text's own image matches it pixel for pixel.
    explicit CReadoutCanvas(QImage* page) : CRecordingContext(page), m_size(page->size()) {}

    using CRecordingContext::DrawString;
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font, PointF const& origin,
                       SDStringFormat const* format, SDBrush const* brush) override
    {
        QImage alone(m_size, QImage::Format_ARGB32_Premultiplied);
        alone.fill(0);
        {
            // The context lives in an inner block, so painting on the image has ended before its
            // pixels are read.
            SDGraphicsContext own(&alone);
            boost::shared_ptr<SDMatrix> now(new SDMatrix());
            // With the page's current transform, the text lands where it would on the page, and
            // the measured boxes of different texts can be compared directly.
            GetTransform(now);
            own.SetTransform(now);
            own.DrawString(text, length, font, origin, format, brush);
        }
        QRect inked;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (qAlpha(alone.pixel(x, y)) > 64)
                    inked |= QRect(x, y, 1, 1);
        // Text and box are added together, so the same index in both lists means the same readout.
        texts.push_back(QString(text).toStdString());
        boxes.push_back(inked);
        return S_OK;
    }

    std::vector<std::string> texts;
    std::vector<QRect> boxes;

private:
    QSize m_size;
};

// The radius and the swept angle, on the head of the compass at every turn:
// flat, upright, upside down and in each quadrant, also flipped.
TEST_F(CompassTest, TheTwoReadoutsStandApartOnTheHeadAtEveryTurn)
{
    // The widest readouts there are: a whole turn and the longest radius.
    Place(90);
    CToolDriver driver(compass);
    const float start = DirectionOf(At(PENCIL));
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    ASSERT_EQ(PenStart::Made, driver.PenDown(1, At(PENCIL), pen));
    // The full turn is walked in steps of 30, because the direction of a single point cannot tell
    // 360 degrees from 0.
    for (int by = 30; by <= 360; by += 30)
        driver.Move(1, Polar(start + float(by), 280.0f));
    driver.Release(1, Polar(start + 360.0f, 280.0f));
    ASSERT_EQ(360.0f, compass->GetSweptReadout());

    const float turns[] = {0, 30, 90, 120, 180, 210, 270, 300, 45, 135, 225, 315};
    for (bool flipped : {false, true}) {
        compass->PutProperty(CLongProp(PROPID_COMPASS_FLIPPED, flipped ? 1 : 0));
        for (float turn : turns) {
            compass->put_Rotation(turn, nullptr);
            SCOPED_TRACE(::testing::Message() << "turned " << turn << (flipped ? ", flipped" : ""));
            // The needle is 340 from the nearest edge and the head reaches about 172 from it, so
            // no turn can push a readout off the page and cut its box short.
            QImage page(1000, 1000, QImage::Format_ARGB32_Premultiplied);
            page.fill(0);
            boost::shared_ptr<CReadoutCanvas> canvas(new CReadoutCanvas(&page));
            ASSERT_EQ(S_OK, compass->DrawAnnotation(canvas, RectF(0, 0, 1000, 1000), true, 1.0f));
            // This fixes the order, swept angle before radius, and with it the number of boxes, so
            // the two index reads below are valid.
            ASSERT_EQ((std::vector<std::string>{"360\xC2\xB0", "280"}), canvas->texts);
            const QRect swept = canvas->boxes[0];
            const QRect radius = canvas->boxes[1];
            ASSERT_FALSE(swept.isEmpty());
            ASSERT_FALSE(radius.isEmpty());
            // Two pixels between them at the least: closer, they read as one number.
            EXPECT_FALSE(swept.adjusted(-2, -2, 2, 2).intersects(radius))
                << "swept " << swept.x() << "," << swept.y() << " " << swept.width() << "x" << swept.height()
                << ", radius " << radius.x() << "," << radius.y() << " " << radius.width() << "x" << radius.height();
            // The head: from its foot at the hinge to the chord under its arched top.
            const float a = float(compass->GetSeparationAngle()) * 3.1415927f / 180.0f;
            const PointF c = compass->GetCenterPoint();
            const PointF hinge(c.X + 140.0f * std::sin(a), c.Y - 140.0f * std::cos(a));
            QPolygonF head;
            // The head is tested as a trapezoid, 40 wide at the hinge and 54 wide at 40 above it.
            // It does not lean with the legs; the flip and the rotation are applied by ToPage.
            for (PointF corner : {PointF(-20, 0), PointF(-27, -40), PointF(27, -40), PointF(20, 0)}) {
                const PointF onPage = ToPage(PointF(hinge.X + corner.X, hinge.Y + corner.Y));
                head << QPointF(onPage.X, onPage.Y);
            }
            for (const QRect& box : {swept, radius}) {
                // The corners of a QRect are its outermost pixels, so half a pixel is added to
                // test their centres.
                for (QPoint p : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                    EXPECT_TRUE(head.containsPoint(QPointF(p) + QPointF(0.5, 0.5), Qt::OddEvenFill))
                        << "off the head at " << p.x() << "," << p.y();
            }
        }
    }
}

} // namespace
