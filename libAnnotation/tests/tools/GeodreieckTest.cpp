// The set square: its zones for the page's hit tests and cursor, pen strokes
// held on its hypotenuse and legs and kept off its body, turning and
// resizing with their events, its element, properties and drawing. The set
// square of the fixture stands at (100, 100), 440 x 220, so one set-square
// unit is one page unit and the pivot lies at (320, 320).
#include "AnnotationGeodreieck.h"
#include "MeasuringToolTestSupport.h"
#include "xmlannotation.h"

#include <algorithm>

namespace {

// Zone answers are compared whole, not as masks. In the cases below kActive and kBody come only
// from object presses, kEdge and kDisc only from pens, and kNothing from both.
const unsigned long long kActive = 0x200;
const unsigned long long kBody = 0x2;
const unsigned long long kNothing = 0x1;
const unsigned long long kEdge = 0x200000;
const unsigned long long kDisc = 0x400000;

// Gives each test a fresh square at rotation 0, which a test may replace through Place. Tests
// write points in tool units and let Page turn them into page points; Units goes the other way, to
// check where a stroke's points ended up.
class GeodreieckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        // The element test expects numbers such as 100.00, so a decimal comma from the machine's
        // locale must not get in.
        setlocale(LC_NUMERIC, "C");
        RegisterBuiltInAnnotationKinds();
        Place(0.0f);
    }
    void TearDown() override
    {
        // Done while advise still exists: members are destroyed in reverse order, so advise is
        // gone before square releases its object.
        square->GoingOutOfScope();
        // The cursor test sets this global; left in place it would reach the tests that run
        // afterwards.
        pAnnotationResource_G.reset();
    }

    // Attach releases the previous object and takes the new one without adding a reference. The
    // four position numbers are edges, not sizes: 540 - 100 = 440 wide and 320 - 100 = 220 high.
    // advise is registered last, so it hears nothing of the placing.
    void Place(float rotation, bool flag = true)
    {
        square.Attach(new CoAnnotationGeodreieck(nullptr, flag));
        square->put_RawPosition(100, 100, 540, 320, false);
        square->put_Rotation(rotation, nullptr);
        square->RegisterAppRequest(&advise);
    }

    // x runs right from the pivot and y upwards from the hypotenuse, so (100, 100) is page point
    // (420, 220) at rotation 0. The point then turns with the tool, so the same arguments give
    // another page point once the rotation has changed. The position is the fixture's constant and
    // is not read from the square; resizing about the pivot does not alter the result.
    PointF Page(float x, float y)
    {
        PointF point(100.0f + x + 220.0f, 100.0f + 220.0f - y);
        square->TransformAroundPoint(point, square->GetCenterPoint());
        return point;
    }

    // Takes the turn out first and changes units second, the reverse of Page. Both calls change
    // the by-value copy in place.
    PointF Units(PointF page)
    {
        square->UntransformAroundPoint(page, square->GetCenterPoint());
        square->SwitchToInternalUnits(page);
        return page;
    }

    RectF Raw()
    {
        RectF raw;
        square->get_RawPosition(&raw);
        return raw;
    }

    // The document dies on return, so the element is valid only during LoadFromXML. Text that does
    // not parse is reported as a failure of its own, apart from the HRESULT returned.
    HRESULT Load(const char* text)
    {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text));
        return square->LoadFromXML(document->RootElement());
    }

    CComPtr<IAnnotation4Base> PenModel() { return CreateAnnotationObject(ANNOTATION_PEN, nullptr); }

    CComPtr<CoAnnotationGeodreieck> square;
    CRecordingAdvise advise;
    // Never handed to the square, unlike advise; the tests only read the rotations and resizes
    // gathered in it.
    ToolEventLog events;
};

TEST_F(GeodreieckTest, ZonesForPressesAndPens)
{
    // At x = 100 the right leg lies at y = 120. A pen at 125 is 5 / 1.414 = 3.5 units outside it
    // and still gets the edge; at 130 it is 7.1 units away and gets nothing. Lock 4 turns the
    // press at (80, 80) into a body press and lock 8 does so at (100, 100), while the pen's answer
    // stays the same under either lock.
    struct Case {
        float x, y;
        LONG lock;
        unsigned long long press, pen;
    } cases[] = {
        {0, 50, 0, kBody, kDisc},        {80, 80, 0, kActive, kEdge},     {80, 80, 4, kBody, kEdge},
        {80, 80, 8, kActive, kEdge},     {100, 100, 0, kActive, kEdge},   {100, 100, 8, kBody, kEdge},
        {150, 100, 0, kNothing, kNothing}, {0, -5, 0, kNothing, kEdge},    {0, 5, 0, kBody, kEdge},
        {100, 125, 0, kNothing, kEdge},  {100, 130, 0, kNothing, kNothing}, {230, 5, 0, kNothing, kNothing},
        {222, 3, 0, kNothing, kEdge},
    };
    for (const Case& c : cases) {
        // Set for each case, zero included, so that one case's lock does not carry over to the
        // next.
        square->PutProperty(CLongProp(PROPID_LOCKFLAGS, c.lock));
        CToolDriver driver(square);
        EXPECT_EQ(c.press, driver.HitTest(Page(c.x, c.y), CToolDriver::OBJECT_PRESS))
            << "(" << c.x << ", " << c.y << ") lock " << c.lock;
        EXPECT_EQ(c.pen, driver.HitTest(Page(c.x, c.y), CToolDriver::PEN_PRESS)) << "(" << c.x << ", " << c.y << ")";
    }
    // The last case left the lock at 0. The answer drops to 0 at y = 120, where a press starts a
    // resize.
    EXPECT_EQ(8, square->GesturesWanted(Page(0, 100), 1.0f));
    EXPECT_EQ(0, square->GesturesWanted(Page(0, 120), 1.0f));
}

TEST_F(GeodreieckTest, StrokesRunAlongTheEdgeTheyStartOn)
{
    // The held point keeps the pointer's x and takes its y from the line of the starting edge: y =
    // 0 for the hypotenuse, y = 220 + x for the left leg, y = 220 - x for the right. So a stroke
    // on the left leg dragged to x = -250 ends at y = 220 - 250 = -30, and one on the right leg
    // dragged to x = -40 ends at 260, above the apex. The lines do not stop at the corners.
    struct Case {
        float rotation;
        float startX, startY;
        float toX, toY;
        float expectedY;  // the held point's units y at toX
    } cases[] = {
        {0, 50, 5, 300, 8, 0},        // the hypotenuse, past the tool's end
        {0, 50, -8, -260, -3, 0},     // from outside the edge
        {30, -100, 123, -250, 0, -30}, // the left leg's line
        {0, 100, 118, 260, 40, -40},  // the right leg's line, past the right angle
        {200, 10, 212, -40, 200, 260}, // on from the right leg over the right angle
    };
    for (const Case& c : cases) {
        Place(c.rotation);
        // Made after Place, since the driver is given the square of the moment and Place swaps it.
        CToolDriver driver(square);
        ASSERT_EQ(PenStart::Held, driver.PenDown(1, Page(c.startX, c.startY), PenModel())) << c.startX;
        const PointF start = Units(driver.Stroke(1).front());
        EXPECT_NEAR(c.startX, start.X, 1e-2f);
        driver.Move(1, Page(c.toX, c.toY));
        driver.Release(1, Page(c.toX, c.toY));
        // Index 0 is the pen-down point and index 1 the point from Move.
        const PointF held = Units(driver.Stroke(1)[1]);
        EXPECT_NEAR(c.toX, held.X, 1e-2f) << c.rotation << " " << c.startX;
        EXPECT_NEAR(c.expectedY, held.Y, 1e-2f) << c.rotation << " " << c.startX;
        EXPECT_FALSE(square->IsConstraining());
    }
    // x = 225 is past the corner at 220, so the start is refused. The point goes in by reference
    // and must come back unchanged. Page follows the last case's rotation of 200, so this checks a
    // turned tool.
    PointF beyond = Page(225, 3);
    EXPECT_FALSE(square->StartConstrainPoint(beyond));
    ExpectPointNear(beyond, Page(225, 3).X, Page(225, 3).Y, 1e-4f);
}

TEST_F(GeodreieckTest, NoInkOnTheBodyAndItsZonesStillWork)
{
    CToolDriver driver(square);
    EXPECT_EQ(PenStart::NotDrawn, driver.PenDown(1, Page(0, 50), PenModel()));
    EXPECT_FALSE(driver.Manipulating(1)) << "the selection layer drags the disc";
    EXPECT_EQ(PenStart::NotDrawn, driver.PenDown(2, Page(100, 100), PenModel()));
    ASSERT_TRUE(driver.Manipulating(2));
    EXPECT_EQ(INTERACTION_TYPE_ROTATE, driver.Interaction(2));
    // (100, 100) lies at page angle -45 and (-100, 100) at -135, a turn of -90, which the tool
    // stores as 270.
    driver.Move(2, Page(-100, 100));
    // Page now answers for the turned tool, so this release lands at another page point than the
    // move did; the rotation stays at 270 all the same.
    driver.Release(2, Page(-100, 100));
    EXPECT_NEAR(270.0f, square->get_Rotation(), 1e-3f);
    ASSERT_FALSE(events.rotations.empty());
    // The cast gives the interface pointer for comparison with the logged one; with several bases
    // the class pointer may hold a different address.
    EXPECT_EQ(static_cast<IAnnotation4Base*>(square.p), events.rotations.back().tool);
}

// The pen hit test answers kEdge at (222, 3), but the stroke itself is refused a hold because 222
// lies beyond the half width of 220. The refusal must leave no constraining state for the next pen
// to meet.
TEST_F(GeodreieckTest, AStrokeNotHeldLeavesNoHoldBehind)
{
    CToolDriver driver(square);
    // On the hypotenuse's band but past its end: a free stroke.
    EXPECT_EQ(PenStart::Free, driver.PenDown(1, Page(222, 3), PenModel()));
    driver.Release(1, Page(240, 3));
    EXPECT_FALSE(square->IsConstraining());
    // The next pen on the body still leaves no ink.
    EXPECT_EQ(PenStart::NotDrawn, driver.PenDown(2, Page(100, 100), PenModel()));
}

// The second contact lands on the turning zone and ends the pen's hold at once, although the pen
// is still down.
TEST_F(GeodreieckTest, APressDuringAHeldStrokeTakesItsPoints)
{
    CToolDriver driver(square);
    ASSERT_EQ(PenStart::Held, driver.PenDown(1, Page(50, 5), PenModel()));
    ASSERT_TRUE(driver.Press(2, Page(100, 100)));
    EXPECT_FALSE(square->IsConstraining());
    // The pen's next point now turns the tool and is not moved.
    const PointF to = Page(-100, 100);
    driver.Move(1, to);
    EXPECT_NEAR(270.0f, square->get_Rotation(), 1e-3f);
    ExpectPointNear(driver.Stroke(1).back(), to.X, to.Y, 1e-4f);
    driver.Release(1, to);
    driver.Release(2, to);
}

// The scale is the pointer's distance from the pivot over its distance at the press: 180 / 120 =
// 1.5, so 440 x 220 becomes 660 x 330.
TEST_F(GeodreieckTest, ResizingKeepsTheMidpointAndProportions)
{
    const PointF pivot = square->GetCenterPoint();
    CURSORACTION action = 0;
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
    ASSERT_EQ(S_OK, square->OnLButtonDown(SDGraphicsContextPtr(), Page(0, 120), 0, 1.0f, action, type));
    EXPECT_EQ(INTERACTION_TYPE_RESIZE, type);
    EXPECT_EQ(2, action);
    square->OnMouseMove(0, Page(0, 180), 1.0f);
    EXPECT_NEAR(660.0f, Raw().Width, 0.05f);
    EXPECT_NEAR(330.0f, Raw().Height, 0.05f);
    ExpectPointNear(square->GetCenterPoint(), pivot.X, pivot.Y, 0.05f);
    ASSERT_FALSE(events.resizes.empty());
    EXPECT_NEAR(660.0f, events.resizes.back().width, 0.05f);
    // One unit from the pivot would give 440 / 120 = 3.7 wide; the width stops at 60 and the
    // height follows at 30, with the pivot still in place.
    square->OnMouseMove(0, PointF(pivot.X, pivot.Y - 1.0f), 1.0f);
    EXPECT_EQ(60.0f, Raw().Width);
    EXPECT_EQ(30.0f, Raw().Height);
    ExpectPointNear(square->GetCenterPoint(), pivot.X, pivot.Y, 0.05f);
    square->OnLButtonUp(0, PointF(), 1.0f);
    // A new square undoes the resize, so (0, 120) is again in the resize zone and only lock 4 can
    // explain the S_FALSE.
    Place(0.0f);
    square->PutProperty(CLongProp(PROPID_LOCKFLAGS, 4));
    EXPECT_EQ(S_FALSE, square->OnLButtonDown(SDGraphicsContextPtr(), Page(0, 120), 0, 1.0f, action, type));
}

TEST_F(GeodreieckTest, TurningSnapsAndTheReadoutStaysLevel)
{
    // The turn is the pointer's angle minus the press angle. 43 + 45 = 88 snaps to 90 and -47 + 45
    // = -2 snaps to 0, while -49.5 + 45 = -4.5 is too far from a quarter and stays 355.5.
    struct Case {
        float to;  // page angle of the pointer; the press lies at -45
        float expected;
    } cases[] = {{-15.0f, 30.0f}, {43.0f, 88.0f + 2.0f}, {-49.5f, 355.5f}, {-47.0f, 0.0f}};
    for (const Case& c : cases) {
        Place(0.0f);
        CURSORACTION action = 0;
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        const PointF pivot = square->GetCenterPoint();
        // Page y grows downwards, so growing angles run clockwise and -45 is up to the right.
        // Radius 150 there is (106, 106) in tool units, on the turning zone.
        auto polar = [&](float degrees) {
            const float a = degrees * 3.1415927f / 180.0f;
            return PointF(pivot.X + 150.0f * std::cos(a), pivot.Y + 150.0f * std::sin(a));
        };
        ASSERT_EQ(S_OK, square->OnLButtonDown(SDGraphicsContextPtr(), polar(-45), 0, 1.0f, action, type));
        EXPECT_EQ(INTERACTION_TYPE_ROTATE, type);
        square->OnMouseMove(0, polar(c.to), 1.0f);
        EXPECT_NEAR(c.expected, square->get_Rotation(), 1e-3f) << c.to;
        square->OnMouseMove(0, pivot, 1.0f);
        EXPECT_NEAR(c.expected, square->get_Rotation(), 1e-3f) << "the pivot gives no direction";
        square->OnLButtonUp(0, PointF(), 1.0f);
    }
}

TEST_F(GeodreieckTest, CursorOfEachZone)
{
    boost::shared_ptr<CCursorResource> resource(new CCursorResource());
    const PointF disc = Page(0, 50);
    // Asked before the resource is installed: SetCursor then returns true, but false once there is
    // one.
    EXPECT_TRUE(square->SetCursor(tagPOINT{LONG(disc.X), LONG(disc.Y)}, 1.0f));
    pAnnotationResource_G = resource;
    // -1 stands for no cursor requested, which is what the disc expects. The list is cleared for
    // each case, so an older cursor cannot pass for a new one.
    struct Case {
        float x, y;
        int cursor;
    } cases[] = {{0, 50, -1}, {0, 120, 19}, {120, 10, 18}, {80, 80, 23}, {100, 100, 16}};
    for (const Case& c : cases) {
        resource->cursors.clear();
        const PointF p = Page(c.x, c.y);
        EXPECT_FALSE(square->SetCursor(tagPOINT{LONG(p.X), LONG(p.Y)}, 1.0f));
        EXPECT_EQ(c.cursor, resource->cursors.empty() ? -1 : resource->cursors.back()) << c.x << ", " << c.y;
    }
}

TEST_F(GeodreieckTest, ElementPropertiesAndEveryKeyConsumed)
{
    CAtlStringA text;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(square, text, XSAVE_NORMAL));
    // Finding the text at 0 means the element starts with it, so the attribute order and two
    // decimals are fixed too.
    EXPECT_EQ(0, text.Find("<geodreieck pointx=\"100.00\" pointy=\"100.00\" width=\"440.00\" height=\"220.00\""))
        << text.GetString();
    // A load takes effect whole or not at all: pointx='1' is readable in the failing cases with a
    // missing or bad size, yet the box keeps its initial 440 x 220 at the origin. A missing
    // attribute or a size of zero or less gives E_INVALIDARG, an empty one E_FAIL. Proportions are
    // not enforced, as 300 x 100 is accepted.
    struct Case {
        const char* xml;
        HRESULT result;
        RectF raw;
    } cases[] = {
        {"<geodreieck pointx='1' pointy='2' width='300' height='100'/>", S_OK, RectF(1, 2, 300, 100)},
        {"<geodreieck pointx='1' pointy='2' width='300'/>", E_INVALIDARG, RectF(0, 0, 440, 220)},
        {"<geodreieck pointx='' pointy='2' width='300' height='100'/>", E_FAIL, RectF(0, 0, 440, 220)},
        {"<geodreieck pointx='1' pointy='2' width='0' height='100'/>", E_INVALIDARG, RectF(0, 0, 440, 220)},
        {"<geodreieck pointx='1' pointy='2' width='300' height='-1'/>", E_INVALIDARG, RectF(0, 0, 440, 220)},
    };
    for (const Case& c : cases) {
        square.Attach(new CoAnnotationGeodreieck(nullptr, true));
        EXPECT_EQ(c.result, Load(c.xml)) << c.xml;
        ExpectRectNear(Raw(), c.raw.X, c.raw.Y, c.raw.Width, c.raw.Height, 1e-3f);
    }
    CComPtr<IAnnotation4Base> again;
    ASSERT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.GetString(), nullptr, &again, false));
    ASSERT_TRUE(again);
    EXPECT_EQ(ANNOTATION_GEODREIECK, again->GetAnnotationType());

    Place(0.0f, false);
    CLongProp flag(PROPID_GEODREIECK_FLAG);
    ASSERT_EQ(S_OK, square->GetProperty(&flag));
    EXPECT_EQ(0, flag.m_value);
    square->PutProperty(CLongProp(PROPID_GEODREIECK_FLAG, 1));
    ASSERT_EQ(S_OK, square->GetProperty(&flag));
    EXPECT_EQ(0, flag.m_value) << "the flag is the constructor's";
    ASSERT_EQ(S_OK, square->PutProperty(CLongProp(115, 12)));
    CLongProp stored(115);
    ASSERT_EQ(S_OK, square->GetProperty(&stored));
    EXPECT_EQ(12, stored.m_value);
    // The order matters: F2 sets mode 2, and 65 is consumed but leaves that mode as it is.
    for (unsigned key : {CoAnnotationGeodreieck::KEY_F2, 65u}) {
        EXPECT_TRUE(square->OnKeyUp(key, 0));
        EXPECT_EQ(2, square->GetInteractionMode());
    }
}

TEST_F(GeodreieckTest, TheReadoutAndTheLabel)
{
    QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    square->put_Rotation(350.0f, nullptr);
    boost::shared_ptr<CToolCanvasContext> drawn(new CToolCanvasContext(&image, false));
    ASSERT_EQ(S_OK, square->DrawAnnotation(drawn, RectF(0, 0, 1000, 1000), true, 1.0f));
    // Compares whole texts, so "7" is not satisfied by "170". The first wanted text is the turn
    // counted the short way, 360 - 350 = 10, followed by the degree sign in UTF-8.
    auto has = [&](const std::string& wanted) {
        return std::any_of(drawn->texts.begin(), drawn->texts.end(),
                           [&](const Text& text) { return text.text == wanted; });
    };
    EXPECT_TRUE(has("10\xC2\xB0"));
    EXPECT_TRUE(has("Orvel Geodreieck"));
    EXPECT_TRUE(has("90"));
    EXPECT_TRUE(has("170"));
    EXPECT_TRUE(has("7")) << "the length scale's last number";
}

} // namespace

namespace {

// Every painted pixel of the set square, drawn turned by the angle.
QRect PaintedArea(CoAnnotationGeodreieck* square, QImage& image)
{
    // The caller reuses one image for several angles, so the former drawing has to go first.
    image.fill(0);
    boost::shared_ptr<CToolCanvasContext> drawn(new CToolCanvasContext(&image, false));
    EXPECT_EQ(S_OK, square->DrawAnnotation(drawn, RectF(0, 0, 1000, 1000), true, 1.0f));
    // Starts as a null rectangle, which the first painted pixel replaces. If nothing is painted it
    // stays null, and QRect::contains answers false for it, so an empty drawing fails the test.
    QRect painted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                painted |= QRect(x, y, 1, 1);
    return painted;
}

TEST_F(GeodreieckTest, EverythingDrawnLiesInsideTheToolAndItsRedrawArea)
{
    QImage image(800, 700, QImage::Format_ARGB32_Premultiplied);
    // The pivot is now (370, 370) and the three corners are 220 away from it, so at each angle
    // they stay between 150 and 590, inside the image.
    square->put_RawPosition(150, 150, 590, 370, false);
    // Unturned: inside the bounding box, give or take the outline's half pen;
    // the angle numbers along the legs included.
    const QRect still = PaintedArea(square, image);
    // The rectangle spans 149 to 591 across and 149 to 371 down, one pixel beyond the box on each
    // side.
    EXPECT_TRUE(QRect(149, 149, 443, 223).contains(still)) << still.x() << "," << still.y() << " " << still.width()
                                                            << "x" << still.height();
    // Turned: inside the area that a move repaints.
    for (float angle : {30.0f, 135.0f}) {
        square->put_Rotation(angle, nullptr);
        const QRect turned = PaintedArea(square, image);
        const CRect redraw = square->get_RedrawRect(false, 1.0f);
        // QRect counts both corner points as inside, so the right and bottom lines of the redraw
        // area belong to it.
        const QRect area(QPoint(redraw.left, redraw.top), QPoint(redraw.right, redraw.bottom));
        EXPECT_TRUE(area.contains(turned)) << angle;
    }
}

} // namespace
