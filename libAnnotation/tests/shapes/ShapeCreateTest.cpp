/*
 * Drives CoAnnotationShape objects through creation by mouse, creation from point lists, moving,
 * resizing and hit testing, and checks the boxes, angles and hit bits that result. A typical test
 * loads a prototype from an XML fragment, then sends OnCreateButtonDown, OnCreateMouseMove and
 * OnCreateButtonUp in that order: the press fixes the start, moves reshape the box and the release
 * ends creation. The tests share helpers and one null context but no shapes, so their order does
 * not matter. Coordinates have y pointing down, so angles grow clockwise on screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnnotationShape.h"
#include "ShapeTestSupport.h"

namespace {

typedef CComPtr<CoAnnotationShape> ShapePtr;

ShapePtr Load(const std::string& xml)
{
    // Starts as a failure so that a load which never writes the result cannot pass for S_OK. The
    // check is non-fatal and prints the XML; the shape is returned either way.
    HRESULT hr = E_FAIL;
    ShapePtr shape = MakeObject<CoAnnotationShape>(xml.c_str(), &hr);
    EXPECT_EQ(hr, S_OK) << xml;
    return shape;
}

// The creation handlers are called with this empty pointer, so the expected results have to come
// from the coordinates and the prototype, never from a drawing surface.
const SDGraphicsContextPtr kNoContext;

// An arc prototype over the circle of radius 100 around (100, 100).
ShapePtr ArcPrototype(const char* limits = "")
{
    // The limits are spliced in as further attributes just before the closing "/>", so they must
    // be complete name="value" pairs. The ellipse rectangle of 200 by 200 at the origin is what
    // puts the centre at (100, 100).
    return Load(std::string("<arc start-angle=\"0\" sweep-angle=\"30\" ellipsRectX=\"0\" ellipsRectY=\"0\" "
                            "ellipsRectWidth=\"200\" ellipsRectHeight=\"200\" shapename=\"4\" stroke=\"#000000\" "
                            "stroke-width=\"2\" ") +
                limits + "/>");
}

// Gives the point at an angle on the prototype's circle. Because y points down, 90 degrees is the
// lowest point (100, 200), not the highest.
PointF OnCircle(float degrees)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    return PointF(100.0f + 100.0f * std::cos(radians), 100.0f + 100.0f * std::sin(radians));
}

// Feeds the pointer positions one after another, since the arc's sweep depends on the path taken
// and not just on the last point. A failed ASSERT leaves this helper but not the calling test,
// which goes on with its own checks.
void Sweep(ShapePtr& arc, std::initializer_list<float> angles)
{
    tagRECT invalid;
    for (float angle : angles) {
        const PointF p = OnCircle(angle);
        ASSERT_EQ(arc->OnCreateMouseMove(kNoContext, p.X, p.Y, 0, 1.0f, &invalid), S_OK);
    }
}

CAtlArray<PointF> Points(std::initializer_list<PointF> list)
{
    CAtlArray<PointF> points;
    for (const PointF& p : list)
        points.Add(p);
    return points;
}

} // namespace

TEST(ShapeCreate, DragWithShiftKeepsThePrototypesProportions)
{
    // A prototype of 10 by 10 has the ratio 1:1. The press alone already gives a box of 20 by 20,
    // so a shape is there before the pointer moves.
    ShapePtr square = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke=\"#000000\" stroke-width=\"2\"/>");
    ASSERT_EQ(square->OnCreateButtonDown(kNoContext, 0.0f, 0.0f, 0, 1.0f), S_OK);
    EXPECT_TRUE(square->IsCreating());
    ExpectNear(BoxOf(square), 0.0f, 0.0f, 20.0f, 20.0f);
    tagRECT invalid;
    // The rectangle to repaint is a required output. The refused call is repeated with a valid
    // pointer below, and the checks that follow describe that second call.
    EXPECT_EQ(square->OnCreateMouseMove(kNoContext, 50.0f, -10.0f, 4, 1.0f, nullptr), E_INVALIDARG);
    ASSERT_EQ(square->OnCreateMouseMove(kNoContext, 50.0f, -10.0f, 4, 1.0f, &invalid), S_OK);
    // The drag is 50 across and 10 up. The longer distance wins, so the end goes to 50 up as well
    // and keeps the pointer's direction: (50, -50). The box is then normalised to start at its top
    // left corner, (0, -50).
    ExpectNear(square->GetCreateEnd(), 50.0f, -50.0f);
    ExpectNear(BoxOf(square), 0.0f, -50.0f, 50.0f, 50.0f);
    // Around the start, the previous second point and the pointer, grown by
    // five stroke widths for outlines.
    EXPECT_EQ(invalid.left, -10);
    // Five strokes of 2 make a margin of 10: left is 0 - 10, top is the pointer's -10 - 10, and
    // right is 50 + 10.
    EXPECT_EQ(invalid.top, -20);
    EXPECT_EQ(invalid.right, 60);
    EXPECT_EQ(invalid.bottom, 11);

    // Without the key the pointer decides.
    square->OnCreateMouseMove(kNoContext, 80.0f, 30.0f, 0, 1.0f, &invalid);
    // The free drag replaces the constrained size completely: 80 by 30 is exactly the distance
    // from the start, and the box flips back below it.
    ExpectNear(BoxOf(square), 0.0f, 0.0f, 80.0f, 30.0f);
}

TEST(ShapeCreate, ConstrainedPrototypeKeepsItsRatioWithoutTheKey)
{
    ShapePtr rect = Load("<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" constrain=\"1\" stroke-width=\"2\"/>");
    rect->OnCreateButtonDown(kNoContext, 0.0f, 0.0f, 0, 1.0f);
    // The longer side of the first box is 20, and the other follows the prototype: 20 * 10 / 20 =
    // 10.
    ExpectNear(BoxOf(rect), 0.0f, 0.0f, 20.0f, 10.0f);
    tagRECT invalid;
    rect->OnCreateMouseMove(kNoContext, 60.0f, 50.0f, 0, 1.0f, &invalid);
    // The 60 across gives a height of 60 * 10 / 20 = 30. The pointer's 50 down is not used,
    // although the key flags are 0, because the prototype itself is constrained.
    ExpectNear(BoxOf(rect), 0.0f, 0.0f, 60.0f, 30.0f);
    rect->OnCreateButtonUp(kNoContext, 60.0f, 50.0f, 1.0f);
    EXPECT_FALSE(rect->IsCreating());
    // Releasing at the last pointer position must not undo the constraint and turn the box into 60
    // by 50.
    ExpectNear(BoxOf(rect), 0.0f, 0.0f, 60.0f, 30.0f);

    // A quick click stamps the prototype at its longer side 20.
    ShapePtr stamped = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"20\" stroke-width=\"2\"/>");
    stamped->OnCreateButtonDown(kNoContext, 5.0f, 5.0f, 0, 1.0f);
    stamped->OnCreateButtonUp(kNoContext, 5.0f, 5.0f, 1.0f);
    ExpectNear(BoxOf(stamped), 5.0f, 5.0f, 10.0f, 20.0f);
    // The rotation point lands in the middle of the stamped box: 5 + 10 / 2 = 10 and 5 + 20 / 2 =
    // 15.
    ExpectNear(stamped->GetAnnotationRotationPoint(), 10.0f, 15.0f);
}

TEST(ShapeCreate, CircleIsDrawnOutFromItsCentre)
{
    ShapePtr circle = Load("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" shapename=\"0\" stroke=\"#000000\" stroke-width=\"4\"/>");
    circle->OnCreateButtonDown(kNoContext, 100.0f, 100.0f, 0, 1.0f);
    const float r = std::sqrt(2.0f);
    // The press point is the centre, not a corner. The provisional radius is sqrt(2), so the box
    // reaches about 1.41 to every side of (100, 100).
    ExpectNear(BoxOf(circle), 100.0f - r, 100.0f - r, 2.0f * r, 2.0f * r);
    tagRECT invalid;
    EXPECT_EQ(circle->OnCreateMouseMove(kNoContext, 130.0f, 140.0f, 0, 1.0f, nullptr), E_INVALIDARG);
    ASSERT_EQ(circle->OnCreateMouseMove(kNoContext, 130.0f, 140.0f, 0, 1.0f, &invalid), S_OK);
    // The radius is the distance from the centre to the pointer: 30 across and 40 down give 50,
    // hence a box from 50 to 150 both ways.
    ExpectNear(BoxOf(circle), 50.0f, 50.0f, 100.0f, 100.0f);
    // Here the margin is 8, twice the stroke of 4, and it is laid around the circle's own box and
    // not around the pointer.
    EXPECT_EQ(invalid.left, 50 - 8);
    EXPECT_EQ(invalid.bottom, 150 + 8);

    // While it is being created its box is its own.
    circle->put_RawPosition(0.0f, 0.0f, 10.0f, 10.0f, true);
    ExpectNear(BoxOf(circle), 50.0f, 50.0f, 100.0f, 100.0f);

    circle->OnCreateButtonUp(kNoContext, 130.0f, 140.0f, 1.0f);
    ExpectNear(BoxOf(circle), 50.0f, 50.0f, 100.0f, 100.0f);
    circle->put_RawPosition(0.0f, 0.0f, 10.0f, 10.0f, true);
    ExpectNear(BoxOf(circle), 0.0f, 0.0f, 10.0f, 10.0f);

    // A click stamps a circle as wide as the stroke.
    ShapePtr dot = Load("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" shapename=\"0\" stroke=\"#000000\" stroke-width=\"6\"/>");
    dot->OnCreateButtonDown(kNoContext, 40.0f, 40.0f, 0, 1.0f);
    dot->OnCreateButtonUp(kNoContext, 40.0f, 40.0f, 1.0f);
    // The size is taken after the release: a press and release on one spot gives a diameter equal
    // to the stroke of 6.
    EXPECT_FLOAT_EQ(BoxOf(dot).Width, 6.0f);
    EXPECT_FLOAT_EQ(BoxOf(dot).Height, 6.0f);
}

TEST(ShapeCreate, ArcSweepGrowsAndAFullTurnBecomesAnEllipse)
{
    ShapePtr arc = ArcPrototype();
    const PointF start = OnCircle(0.0f);
    // The press lies slightly off the circle, about 0.28 degrees past zero. The start angle is
    // taken from the direction and cut to whole degrees, which gives 0.
    arc->OnCreateButtonDown(kNoContext, start.X + 1.0f, start.Y + 0.5f, 0, 1.0f);
    EXPECT_EQ(arc->GetStartAngle(), 0);
    EXPECT_EQ(arc->GetSweepAngle(), 0);
    // Angles end in a half so that cutting to whole degrees is stable: 135.5 reads as 135, while a
    // point computed for exactly 135 could fall to 134 by rounding.
    Sweep(arc, {45.5f, 90.5f, 135.5f});
    EXPECT_EQ(arc->GetStartAngle(), 0);
    EXPECT_EQ(arc->GetSweepAngle(), 135);
    EXPECT_FLOAT_EQ(arc->GetPie()->m_fSweepAngle, 135.0f);

    const PointF p = OnCircle(180.5f);
    EXPECT_EQ(arc->OnCreateMouseMove(kNoContext, p.X, p.Y, 0, 1.0f, nullptr), E_INVALIDARG);
    // The pointer goes round in steps below half a turn and passes zero between 359.5 and 20.5.
    // The sweep must stop at 360 there instead of starting again at 20 or growing on to 420.
    Sweep(arc, {180.5f, 225.5f, 270.5f, 315.5f, 359.5f, 20.5f, 60.5f});
    EXPECT_EQ(arc->GetSweepAngle(), 360);
    // The release point is at 180.5 degrees, yet the full turn stands. The arc then changes its
    // form to an ellipse, gives up its pie and takes the whole 200 by 200 circle as its box.
    arc->OnCreateButtonUp(kNoContext, p.X, p.Y, 1.0f);
    EXPECT_EQ(arc->GetShapeForm(), SHAPEFORM_ELLIPSE);
    EXPECT_EQ(arc->GetPie(), nullptr);
    ExpectNear(BoxOf(arc), 0.0f, 0.0f, 200.0f, 200.0f, 1e-2f);
}

TEST(ShapeCreate, ArcSweepStaysInsideItsLimitsAndGrowsBackwards)
{
    ShapePtr limited = ArcPrototype("angleLimitFrom=\"0\" angleLimitTo=\"180\"");
    const PointF start = OnCircle(90.5f);
    limited->OnCreateButtonDown(kNoContext, start.X, start.Y, 0, 1.0f);
    ASSERT_EQ(limited->GetStartAngle(), 90);
    // The pointer leaves the allowed range at 180 and goes on to 340. The sweep stops at the
    // limit: 180 - 90 = 90, and the start stays put.
    Sweep(limited, {150.5f, 200.5f, 260.5f, 300.5f, 340.5f});
    EXPECT_EQ(limited->GetStartAngle(), 90);
    EXPECT_EQ(limited->GetSweepAngle(), 90);
    // Going back past the start extends the arc at its other end. The start drops to 10 while the
    // end stays at 180, so the sweep is 180 - 10 = 170.
    Sweep(limited, {60.5f, 10.5f});
    EXPECT_EQ(limited->GetStartAngle(), 10);
    EXPECT_EQ(limited->GetSweepAngle(), 170);
    limited->OnCreateButtonUp(kNoContext, start.X, start.Y, 1.0f);
    // Less than a full turn stays an arc after the release, keeps its pie, and takes the pie's
    // bounds as its box.
    EXPECT_EQ(limited->GetShapeForm(), SHAPEFORM_ARC);
    ExpectNear(BoxOf(limited), limited->GetPie()->m_rcBounds.X, limited->GetPie()->m_rcBounds.Y,
               limited->GetPie()->m_rcBounds.Width, limited->GetPie()->m_rcBounds.Height);

    // Back against the sweep the start moves; the sweep never shrinks.
    ShapePtr back = ArcPrototype();
    const PointF from = OnCircle(90.5f);
    back->OnCreateButtonDown(kNoContext, from.X, from.Y, 0, 1.0f);
    // The first move makes the arc 90 to 120. The second lies before the start, so the start
    // becomes 60 and the sweep 120 - 60 = 60.
    Sweep(back, {120.5f, 60.5f});
    EXPECT_EQ(back->GetStartAngle(), 60);
    EXPECT_EQ(back->GetSweepAngle(), 60);
    // 100 lies inside the arc from 60 to 120, so neither end moves.
    Sweep(back, {100.5f});
    EXPECT_EQ(back->GetStartAngle(), 60);
    EXPECT_EQ(back->GetSweepAngle(), 60);
}

TEST(ShapeCreate, PolygonClickByClickClosesOnARepeatOrOnItsStart)
{
    ShapePtr polygon = Load("<path d=\"M0.00 0.00 L1.00 0.00 L1.00 1.00 z\" stroke-width=\"2\"/>");
    // The open outline flag is what makes this shape take clicks one at a time. It has to be set
    // before the first list, since otherwise three points close the outline at once, as in
    // PointListsBuildOutlinesAndEllipses.
    ASSERT_EQ(polygon->PutProperty(CBoolProp(PROPID_SHAPE_OPENOUTLINE, true)), S_OK);

    CAtlArray<PointF> one = Points({PointF(50, 50)});
    // S_FALSE says the list was taken but the outline is not finished. A single point has no
    // extent, so the box is padded by 4 on each side: 50 - 4 = 46, size 8.
    EXPECT_EQ(polygon->InitializeAnnotationFromVectorList(one), S_FALSE);
    ExpectNear(BoxOf(polygon), 46.0f, 46.0f, 8.0f, 8.0f);

    CAtlArray<PointF> two = Points({PointF(50, 50), PointF(150, 50)});
    EXPECT_EQ(polygon->InitializeAnnotationFromVectorList(two), S_FALSE);
    // The side is level, so only its height is padded, from 0 to 8; the width of 100 is left as it
    // is.
    ExpectNear(BoxOf(polygon), 50.0f, 46.0f, 100.0f, 8.0f);
    // The side stays where it was clicked.
    ExpectNear(polygon->GetUnrotatedPolygonPoint(0, 1), 150.0f, 50.0f);

    // A second click on the same spot closes it without a repeated vertex.
    CAtlArray<PointF> repeat = Points({PointF(50, 50), PointF(150, 50), PointF(100, 120), PointF(102, 121)});
    EXPECT_EQ(polygon->InitializeAnnotationFromVectorList(repeat), S_OK);
    EXPECT_EQ(polygon->GetPolygonPoints(0).GetCount(), 3u);

    // So does a click near the first vertex.
    CAtlArray<PointF> home = Points({PointF(50, 50), PointF(150, 50), PointF(100, 120), PointF(53, 47)});
    // The return value is true while the outline is open and false once it has closed. The last
    // click at (53, 47) is dropped too: kept, it would pull the top of the box from 50 to 47.
    EXPECT_TRUE(!polygon->GenerateIrregularPolygonPath(home));
    EXPECT_EQ(polygon->GetPolygonPoints(0).GetCount(), 3u);
    ExpectNear(BoxOf(polygon), 50.0f, 50.0f, 100.0f, 70.0f);

    CAtlArray<PointF> open = Points({PointF(50, 50), PointF(150, 50), PointF(100, 120)});
    EXPECT_TRUE(polygon->GenerateIrregularPolygonPath(open));
}

TEST(ShapeCreate, PointListsBuildOutlinesAndEllipses)
{
    ShapePtr polygon = Load("<path d=\"M0.00 0.00 L1.00 0.00 L1.00 1.00 z\" stroke-width=\"2\"/>");
    // These points run down and then right, which is counter-clockwise with y down. Reversing them
    // makes the last one, (90, 60), the first stored vertex.
    CAtlArray<PointF> points = Points({PointF(10, 10), PointF(10, 60), PointF(90, 60)});
    ASSERT_EQ(polygon->InitializeAnnotationFromVectorList(points), S_OK);
    ExpectNear(BoxOf(polygon), 10.0f, 10.0f, 80.0f, 50.0f);
    // Counter-clockwise points are stored clockwise.
    ExpectNear(polygon->GetPolygonPoints(0)[0], 90.0f, 60.0f);

    ShapePtr ellipse = Load("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" stroke-width=\"2\"/>");
    // An ellipse takes two opposite corners in either order. One point is an invalid argument, and
    // an arc cannot be built from a list at all.
    CAtlArray<PointF> corners = Points({PointF(80, 90), PointF(20, 30)});
    ASSERT_EQ(ellipse->InitializeAnnotationFromVectorList(corners), S_OK);
    ExpectNear(BoxOf(ellipse), 20.0f, 30.0f, 60.0f, 60.0f);
    CAtlArray<PointF> single = Points({PointF(1, 1)});
    EXPECT_EQ(ellipse->InitializeAnnotationFromVectorList(single), E_INVALIDARG);

    ShapePtr arc = ArcPrototype();
    EXPECT_EQ(arc->InitializeAnnotationFromVectorList(corners), E_NOTIMPL);
}

TEST(ShapeCreate, VertexListFollowsTheFormAndTheTransform)
{
    ShapePtr polygon = Load("<path d=\"M0.00 0.00 L100.00 0.00 L100.00 50.00 z\" stroke-width=\"2\" "
                            "transform=\"rotate(90.00,50.00,25.00)\"/>");
    CAtlArray<tagPenPointF> points;
    // The first argument chooses whether the shape's transform is applied. With false the vertex
    // (100, 0) comes back unturned.
    ASSERT_EQ(polygon->GetAnnotationAsVectorList(false, points, false), S_OK);
    ASSERT_EQ(points.GetCount(), 3u);
    EXPECT_TRUE(points[0].bConnected);
    EXPECT_EQ(points[0].sReserved, -1);
    EXPECT_FLOAT_EQ(points[1].x, 100.0f);

    CAtlArray<tagPenPointF> turned;
    polygon->GetAnnotationAsVectorList(true, turned, false);
    // (100, 0) turned a quarter about (50, 25).
    EXPECT_NEAR(turned[1].x, 75.0f, 1e-3f);
    EXPECT_NEAR(turned[1].y, 75.0f, 1e-3f);

    ShapePtr ellipse = Load("<ellipse cx=\"50\" cy=\"50\" rx=\"40\" ry=\"20\" stroke-width=\"2\"/>");
    CAtlArray<tagPenPointF> corners;
    ellipse->GetAnnotationAsVectorList(false, corners, false);
    // An ellipse has no vertices, so its box stands in as two unconnected corners: (50 - 40, 50 -
    // 20) and (50 + 40, 50 + 20).
    ASSERT_EQ(corners.GetCount(), 2u);
    EXPECT_FALSE(corners[0].bConnected);
    EXPECT_FLOAT_EQ(corners[0].x, 10.0f);
    EXPECT_FLOAT_EQ(corners[1].y, 70.0f);

    CAtlArray<tagPenPointF> none;
    ArcPrototype()->GetAnnotationAsVectorList(false, none, false);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(ShapeCreate, MovesAndResizesKeepTheRotationPointAndThePie)
{
    ShapePtr shape = Load("<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" stroke-width=\"2\" "
                          "RotationPoint=\"(25.000000,10.000000)\"/>");
    ExpectNear(shape->GetAnnotationRotationPoint(), 25.0f, 10.0f);
    shape->put_RawPosition(100.0f, 100.0f, 300.0f, 200.0f, true);
    // The new box is 200 by 100, twice as large, so the rotation point keeps its relative place:
    // 100 + 25 * 2 = 150 and 100 + 10 * 2 = 120. The other setter below moves the box and leaves
    // this point alone.
    ExpectNear(shape->GetAnnotationRotationPoint(), 150.0f, 120.0f);
    shape->put_RawPositionRotateCenterNotAdjusted(0.0f, 0.0f, 10.0f, 10.0f, true);
    ExpectNear(shape->GetAnnotationRotationPoint(), 150.0f, 120.0f);

    ShapePtr pie = Load("<path shapename=\"8\" ellipsRectX=\"0\" ellipsRectY=\"0\" ellipsRectWidth=\"200\" "
                        "ellipsRectHeight=\"200\" startAngle=\"0\" sweepAngle=\"90\" stroke-width=\"2\"/>");
    EXPECT_TRUE(pie->IsResizeAlwayConstrained());
    EXPECT_FALSE(shape->IsResizeAlwayConstrained());
    pie->OffsetBoundingRect(10.0f, 20.0f);
    // Moving the box must carry the underlying ellipse along. The quarter sector fills the
    // ellipse's lower right part, so its box starts at the centre: 100 + 10 and 100 + 20.
    ExpectNear(pie->GetPie()->m_rcEllipse, 10.0f, 20.0f, 200.0f, 200.0f);
    ExpectNear(BoxOf(pie), 110.0f, 120.0f, 100.0f, 100.0f);

    // A pie resized into a rectangle keeps its proportions by its width.
    pie->put_RawPosition(0.0f, 0.0f, 50.0f, 10.0f, true);
    ExpectNear(BoxOf(pie), 0.0f, 0.0f, 50.0f, 50.0f);
    // The sector shrinks from 100 to 50, a factor of 0.5, so the ellipse becomes 100 wide. Its
    // centre must stay at the sector's corner (0, 0), which puts the ellipse at (-50, -50).
    ExpectNear(pie->GetPie()->m_rcEllipse, -50.0f, -50.0f, 100.0f, 100.0f);
}

TEST(ShapeCreate, ResizeHandleDropsTheDivisionLabel)
{
    ShapePtr part = Load("<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" stroke-width=\"2\" "
                         "shapeDivisionLabel=\"4\"/>");
    // The value that keeps the label is tried first; after the second call the label is gone and
    // nothing would be left to compare.
    part->PositionHandle(HITTEST(32), 1.0f, 10, 10, false, nullptr, nullptr);
    EXPECT_EQ(Str(part->GetDivisionLabel()), "4");
    part->PositionHandle(HITTEST(16), 1.0f, 120, 80, false, nullptr, nullptr);
    EXPECT_EQ(Str(part->GetDivisionLabel()), "");
}

TEST(ShapeCreate, EllipseBodyHitsItsBandAndItsFilledInside)
{
    ShapePtr hollow = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"50\" stroke=\"#000000\" stroke-width=\"2\"/>");
    // The third argument is the set of hit kinds the caller accepts. In the results 2 is the body
    // and 8 the hollow inside, so asking for both shows which of them the shape itself picks.
    EXPECT_EQ(hollow->HitTestBody(PointF(100, 100), 1.0f, 2 | 8).Bits(), 8u);
    // Otherwise the base's selection rectangle decides.
    EXPECT_EQ(hollow->HitTestBody(PointF(100, 100), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(hollow->HitTestBody(PointF(100, 100), 1.0f, 8).Bits(), 8u);
    // The rim is at 150 here, so 148 lies on the band while 160 is 10 outside and misses even with
    // both kinds allowed.
    EXPECT_EQ(hollow->HitTestBody(PointF(100, 148), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(hollow->HitTestBody(PointF(100, 160), 1.0f, 2 | 8).Bits(), HITTEST_NOTHING);

    ShapePtr filled = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"50\" fill=\"#ff0000\" stroke=\"#000000\" "
                           "stroke-width=\"2\"/>");
    EXPECT_EQ(filled->HitTestBody(PointF(100, 100), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(filled->HitTestBody(PointF(130, 110), 1.0f, 2 | 8).Bits(), 2u);

    // Too thin for a hollow: all of it is band.
    ShapePtr thin = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"5\" stroke=\"#000000\" stroke-width=\"2\"/>");
    // The centre is just 5 from the rim at top and bottom, so the bands from both sides meet and
    // no hollow is left to report.
    EXPECT_EQ(thin->HitTestBody(PointF(100, 100), 1.0f, 2 | 8).Bits(), 2u);
}

TEST(ShapeCreate, PolygonBodyHitsABandAroundItsEdges)
{
    ShapePtr square = Load("<path d=\"M100.00 100.00 L200.00 100.00 L200.00 200.00 L100.00 200.00 z\" "
                           "stroke=\"#000000\" stroke-width=\"3\"/>");
    // Just outside an edge, within the band of ten.
    EXPECT_EQ(square->HitTestBody(PointF(150, 96), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(square->HitTestBody(PointF(150, 150), 1.0f, 2 | 8).Bits(), 8u);
    EXPECT_EQ(square->HitTestBody(PointF(150, 150), 1.0f, 8).Bits(), 8u);
    EXPECT_EQ(square->HitTestBody(PointF(150, 80), 1.0f, 2 | 8).Bits(), HITTEST_NOTHING);

    ShapePtr filled = Load("<path d=\"M100.00 100.00 L200.00 100.00 L200.00 200.00 L100.00 200.00 z\" "
                           "fill=\"#00ff00\" stroke=\"#000000\" stroke-width=\"3\"/>");
    EXPECT_EQ(filled->HitTestBody(PointF(150, 150), 1.0f, 2).Bits(), 2u);

    // Selecting by a hit flips the toggle each time.
    EXPECT_EQ(filled->ATSelectAnnotationIfHit(PointF(150, 150)).Bits(), 2u);
    EXPECT_TRUE(filled->IsSelectToggled());
    filled->ATSelectAnnotationIfHit(PointF(150, 150));
    EXPECT_FALSE(filled->IsSelectToggled());
    filled->ATSelectAnnotationIfHit(PointF(400, 400));
    EXPECT_FALSE(filled->IsSelectToggled());

    // A shape that never got an outline leaves the answer to the base.
    CComPtr<CoAnnotationShape> empty = MakeObject<CoAnnotationShape>();
    EXPECT_EQ(empty->HitTestBody(PointF(1000, 1000), 1.0f, 2 | 8).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(empty->HitTestBody(PointF(0, 0), 1.0f, 2 | 8).Bits(), 2u);
}

TEST(ShapeCreate, PieBodyIncludesItsRadii)
{
    ShapePtr pie = Load("<path shapename=\"8\" ellipsRectX=\"0\" ellipsRectY=\"0\" ellipsRectWidth=\"200\" "
                        "ellipsRectHeight=\"200\" startAngle=\"0\" sweepAngle=\"90\" stroke=\"#000000\" "
                        "stroke-width=\"3\"/>");
    // The start radius runs from (100, 100) to (200, 100), so this point lies right on it. (130,
    // 130) is about 42 from the centre and inside the sector, while (60, 60) lies in the opposite
    // quarter, outside the swept angles.
    EXPECT_EQ(pie->HitTestBody(PointF(150, 100), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(pie->HitTestBody(PointF(130, 130), 1.0f, 2 | 8).Bits(), 8u);
    EXPECT_EQ(pie->HitTestBody(PointF(130, 130), 1.0f, 8).Bits(), 8u);
    EXPECT_EQ(pie->HitTestBody(PointF(60, 60), 1.0f, 2 | 8).Bits(), HITTEST_NOTHING);

    ShapePtr arc = ArcPrototype();
    // An arc has no radii: near the centre line of its start it is empty.
    EXPECT_EQ(arc->HitTestBody(PointF(150, 101), 1.0f, 2 | 8).Bits(), 8u);
    EXPECT_EQ(arc->HitTestBody(PointF(199, 10), 1.0f, 2 | 8).Bits(), HITTEST_NOTHING);
}

TEST(ShapeCreate, SideLengthLabelsAreRegionsOfTheShape)
{
    ShapePtr square = Load("<path d=\"M0.00 0.00 L360.00 0.00 L360.00 360.00 L0.00 360.00 z\" stroke=\"#000000\" "
                           "stroke-width=\"2\" showSideLength=\"1\"/>");
    // The label areas come into being when they are drawn. Before that the same point misses, so
    // DrawAnnotationRegionStuff has to run before any hit test on a label.
    EXPECT_EQ(square->HitTestRegion(PointF(180, -45), 1.0f, 2).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(square->GetShapeHitType(), 0);
    ShapeCanvas canvas;
    square->DrawAnnotationRegionStuff(canvas.context, 1.0f, 0, false, false);
    EXPECT_EQ(square->HitTestRegion(PointF(180, -45), 1.0f, 2).Bits(), 2u);
    EXPECT_EQ(square->GetShapeHitType(), 1);
    EXPECT_EQ(square->HitTestRegion(PointF(180, 180), 1.0f, 2).Bits(), HITTEST_NOTHING);
    // The hit type belongs to the latest test: a miss sets it back to 0 instead of leaving the
    // label's 1 behind.
    EXPECT_EQ(square->GetShapeHitType(), 0);
}

TEST(ShapeCreate, SelectionMarginIsHalfTheStrokeAndTheBaseMargin)
{
    ShapePtr shape = Load("<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" stroke=\"#000000\" stroke-width=\"6\"/>");
    RectF r(10, 10, 100, 50);
    shape->AdjustBoundingRectToSelectionRect(r, 3.0f);
    // Half the stroke is 3 and the base margin adds 5, so each side moves out by 8: 10 - 8 = 2,
    // 100 + 16 = 116, 50 + 16 = 66. The second call must undo this exactly.
    ExpectNear(r, 2.0f, 2.0f, 116.0f, 66.0f);
    shape->AdjustSelectionRectToBoundingRect(r, 3.0f);
    ExpectNear(r, 10.0f, 10.0f, 100.0f, 50.0f);
    EXPECT_FLOAT_EQ(shape->GetMinimumSize().Width, 0.1f);
}
