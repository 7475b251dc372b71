/*
 * Checks CoAnnotationCurveline, which holds half an ellipse as the rectangle of the full ellipse,
 * a start angle and a sweep of 180 or -180. Angles run clockwise from the right on a y axis that
 * points down, so 180 is the left end and a positive sweep from there goes over the top. Curves
 * come from a simulated drag (button down, move, button up), from path data, or from dragging a
 * vertex, and the same getters check each route. On a level chord vertex 0 is the left end, 1 the
 * apex and 2 the right end, whichever end the curve starts from.
 */
#include <gtest/gtest.h>

#include "AnnotationCurveline.h"
#include "ShapeTestSupport.h"
#include "xmlannotation.h"

namespace {

typedef CComPtr<CoAnnotationCurveline> CurvePtr;

CurvePtr NewCurve(const char* xml = nullptr, HRESULT* result = nullptr)
{
    return MakeObject<CoAnnotationCurveline>(xml, result);
}

CAtlStringA PathOf(const CurvePtr& curve)
{
    CParsedXML xml(WriteToString(curve, XSAVE_NORMAL));
    EXPECT_TRUE(xml.ok());
    // A missing attribute comes back as a null pointer; it is turned into an empty text, so the
    // comparison fails cleanly instead of reading through null.
    return CAtlStringA(xml.Attr("d") ? xml.Attr("d") : "");
}

// Plays a whole drag with a single move, and the button is released where that move ended. The
// flags reach only the move, and the graphics context is left empty throughout. The rectangle goes
// unused here but must be passed, since a move without one is refused.
CurvePtr DragCurve(PointF from, PointF to, unsigned flags = 0)
{
    CurvePtr curve = NewCurve();
    curve->OnCreateButtonDown(SDGraphicsContextPtr(), from.X, from.Y, 0, 1.0f);
    tagRECT invalid;
    curve->OnCreateMouseMove(SDGraphicsContextPtr(), to.X, to.Y, flags, 1.0f, &invalid);
    curve->OnCreateButtonUp(SDGraphicsContextPtr(), to.X, to.Y, 1.0f);
    return curve;
}

// A curve over the ellipse (0, 0, 100, 60) in the given half.
CurvePtr LoadedCurve(const char* d)
{
    CAtlStringA xml;
    xml.Format("<path d=\"%s\" lineType=\"curve\" stroke-width=\"3\"/>", d);
    HRESULT hr = E_FAIL;
    CurvePtr curve = NewCurve(xml.GetString(), &hr);
    // Not fatal, as this function returns a value: the curve is handed back even after a failed
    // load, and the caller's own checks go on.
    EXPECT_EQ(hr, S_OK);
    return curve;
}

} // namespace

TEST(Curveline, IsRegisteredAsTypeThirtySixAndReadFromCurvePaths)
{
    // The factory can make the type only while it is registered. The test takes the registration
    // back at its end, so that later tests in the same process do not find it.
    ASSERT_TRUE(CoAnnotationCurveline::RegisterWithFactory());
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_CURVELINE, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetAnnotationType(), ANNOTATION_CURVELINE);

    CComPtr<IAnnotation4Base> loaded;
    // The line type is in capitals here while saving writes "curve", so reading it must ignore
    // case.
    ASSERT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                  "<path d=\"M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00\" lineType=\"CURVE\" "
                  "stroke-width=\"3\"/>",
                  nullptr, &loaded, false),
              S_OK);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetAnnotationType(), ANNOTATION_CURVELINE);
    CAnnotationFactory::UnregisterKind(ANNOTATION_CURVELINE);
}

TEST(Curveline, ClickWithoutDragMakesAHalfCircleOfDiameterTen)
{
    CurvePtr curve = NewCurve();
    curve->OnCreateButtonDown(SDGraphicsContextPtr(), 100.0f, 200.0f, 0, 1.0f);
    // The pointer starts one unit down and right: a lower half.
    ExpectNear(curve->GetEllipseRect(), 100.0f, 195.0f, 10.0f, 10.0f);
    EXPECT_FLOAT_EQ(curve->GetStartAngle(), 180.0f);
    EXPECT_FLOAT_EQ(curve->GetSweepAngle(), -180.0f);
}

TEST(Curveline, DragDirectionChoosesTheHalfAndTheChordRunsFromTheStart)
{
    // Each drag covers 80 across and 30 up or down. The ellipse is 80 wide but 60 high, because
    // only half of it is drawn, and centred on y 200 its top is 170 in every row. Dragging right
    // starts at the left end, angle 180, and dragging left at the right end, angle 0. The sign of
    // the sweep then picks the side: from 180, +180 goes over the top and -180 along the bottom.
    const struct {
        float x, y;
        float start, sweep, ellipseX;
    } cases[] = {
        {180.0f, 170.0f, 180.0f, 180.0f, 100.0f},  // up and right
        {20.0f, 170.0f, 0.0f, -180.0f, 20.0f},     // up and left
        {180.0f, 230.0f, 180.0f, -180.0f, 100.0f}, // down and right
        {20.0f, 230.0f, 0.0f, 180.0f, 20.0f},      // down and left
    };
    for (const auto& c : cases) {
        CurvePtr curve = NewCurve();
        curve->OnCreateButtonDown(SDGraphicsContextPtr(), 100.0f, 200.0f, 0, 1.0f);
        tagRECT invalid;
        ASSERT_EQ(curve->OnCreateMouseMove(SDGraphicsContextPtr(), c.x, c.y, 0, 1.0f, &invalid), S_OK);
        EXPECT_FLOAT_EQ(curve->GetStartAngle(), c.start) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(curve->GetSweepAngle(), c.sweep) << c.x << "," << c.y;
        ExpectNear(curve->GetEllipseRect(), c.ellipseX, 170.0f, 80.0f, 60.0f);
        // The chord lies on the start point's line.
        EXPECT_FLOAT_EQ(curve->GetVertex(0).Y, 200.0f);
        EXPECT_FLOAT_EQ(curve->GetVertex(2).Y, 200.0f);
    }
}

TEST(Curveline, MouseMoveNeedsARectangleAndReportsTheOldBoxGrown)
{
    CurvePtr curve = NewCurve();
    curve->OnCreateButtonDown(SDGraphicsContextPtr(), 100.0f, 200.0f, 0, 1.0f);
    EXPECT_EQ(curve->OnCreateMouseMove(SDGraphicsContextPtr(), 180.0f, 170.0f, 0, 1.0f, nullptr), E_INVALIDARG);
    // The refused move must leave the curve as the button press made it.
    ExpectNear(curve->GetEllipseRect(), 100.0f, 195.0f, 10.0f, 10.0f);

    tagRECT invalid;
    curve->OnCreateMouseMove(SDGraphicsContextPtr(), 180.0f, 170.0f, 0, 1.0f, &invalid);
    // The box before the move was (100, 200, 10, 5); stroke width 3.
    EXPECT_EQ(invalid.left, 100 - 18);
    EXPECT_EQ(invalid.top, 200 - 18);
    EXPECT_EQ(invalid.right, 110 + 18);
    EXPECT_EQ(invalid.bottom, 205 + 18);
}

TEST(Curveline, ShiftDragMakesAHalfCircleAndTheBoxIsTheDraggedRectangle)
{
    // With flag 4 the width of 100 sets both diameters. The centre stays on y 200, so the ellipse
    // runs from 150 to 250, while the box still ends at the pointer's y of 170 and is 30 high.
    CurvePtr curve = DragCurve(PointF(100.0f, 200.0f), PointF(200.0f, 170.0f), 4);
    ExpectNear(curve->GetEllipseRect(), 100.0f, 150.0f, 100.0f, 100.0f);
    ExpectNear(BoxOf(curve), 100.0f, 170.0f, 100.0f, 30.0f);

    // A later move derives the ellipse from the box.
    curve->OffsetBoundingRect(10.0f, 0.0f);
    // The circle does not survive the move: the ellipse is rebuilt as twice the box height, 2 * 30
    // = 60, and the width stays 100.
    ExpectNear(curve->GetEllipseRect(), 110.0f, 170.0f, 100.0f, 60.0f);
}

TEST(Curveline, DraggedCurveIsSavedAsOneEllipticalArc)
{
    CurvePtr curve = DragCurve(PointF(100.0f, 200.0f), PointF(180.0f, 170.0f));
    CParsedXML xml(WriteToString(curve, XSAVE_NORMAL));
    ASSERT_TRUE(xml.ok());
    EXPECT_STREQ(xml.Root()->Value(), "path");
    // The radii are half of the 80 by 60 ellipse. The arc ends at y 200 and not at the pointer's
    // 170, because the drag's height sets the bulge and not the end point.
    EXPECT_STREQ(xml.Attr("d"), "M100.00,200.00 A40.00,30.00 0.00 1,1 180.00,200.00");
    std::vector<std::string> names = xml.Names();
    // Fatal, as the five lookups below would otherwise read past the end of the list.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[0], "d");
    EXPECT_EQ(names[1], "lineType");
    EXPECT_EQ(names[2], "fill");
    EXPECT_EQ(names[3], "stroke-linecap");
    EXPECT_EQ(names[4], "stroke");
    EXPECT_STREQ(xml.Attr("lineType"), "curve");
    EXPECT_STREQ(xml.Attr("fill"), "none");
    EXPECT_STREQ(xml.Attr("stroke-linecap"), "round");
    // While the vertex display is off the attribute is left out altogether, not written as 0.
    EXPECT_FALSE(xml.Has("showVertex"));

    curve->PutProperty(CLongProp(PROPID_DASHSTYLE, SDDashStyleDash));
    curve->ToggleVertexDisplay();
    CParsedXML dashed(WriteToString(curve, XSAVE_NORMAL));
    // A dashed line switches the cap from round to butt.
    EXPECT_STREQ(dashed.Attr("stroke-linecap"), "butt");
    EXPECT_STREQ(dashed.Attr("showVertex"), "1");
}

TEST(Curveline, EveryHalfAndDirectionSurvivesSavingAndLoading)
{
    // The second arc flag is the sign of the sweep: 1 for 180, 0 for -180. The first tells which
    // end the curve starts from: 1 for the start angles 180 and 270, 0 for 0 and 90. Whether the
    // chord is level or upright follows from the two points, so the last four rows, whose ends
    // share x 50, give 90 or 270.
    const struct {
        const char* d;
        float start, sweep;
    } cases[] = {
        {"M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00", 180.0f, 180.0f},
        {"M100.00,30.00 A50.00,30.00 0.00 0,0 0.00,30.00", 0.0f, -180.0f},
        {"M100.00,30.00 A50.00,30.00 0.00 0,1 0.00,30.00", 0.0f, 180.0f},
        {"M0.00,30.00 A50.00,30.00 0.00 1,0 100.00,30.00", 180.0f, -180.0f},
        {"M50.00,60.00 A50.00,30.00 0.00 0,1 50.00,0.00", 90.0f, 180.0f},
        {"M50.00,0.00 A50.00,30.00 0.00 1,0 50.00,60.00", 270.0f, -180.0f},
        {"M50.00,0.00 A50.00,30.00 0.00 1,1 50.00,60.00", 270.0f, 180.0f},
        {"M50.00,60.00 A50.00,30.00 0.00 0,0 50.00,0.00", 90.0f, -180.0f},
    };
    for (const auto& c : cases) {
        CurvePtr curve = LoadedCurve(c.d);
        EXPECT_FLOAT_EQ(curve->GetStartAngle(), c.start) << c.d;
        EXPECT_FLOAT_EQ(curve->GetSweepAngle(), c.sweep) << c.d;
        ExpectNear(curve->GetEllipseRect(), 0.0f, 0.0f, 100.0f, 60.0f);
        // Compared as text, so the number format with two decimals is part of what must survive.
        EXPECT_STREQ(PathOf(curve).GetString(), c.d);
    }
}

TEST(Curveline, BoundingBoxCoversTheDrawnHalfOnly)
{
    // The full ellipse is 100 by 60. The upper half takes 100 by 30 of it, and the right half 50
    // by 60 starting at x 50.
    CurvePtr upper = LoadedCurve("M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00");
    ExpectNear(BoxOf(upper), 0.0f, 0.0f, 100.0f, 30.0f);
    CurvePtr right = LoadedCurve("M50.00,0.00 A50.00,30.00 0.00 1,1 50.00,60.00");
    ExpectNear(BoxOf(right), 50.0f, 0.0f, 50.0f, 60.0f);
}

TEST(Curveline, MissingPathDataFailsAndMalformedDataReadsAsZeros)
{
    HRESULT hr = S_OK;
    CurvePtr missing = NewCurve("<path lineType=\"curve\" stroke-width=\"3\"/>", &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    // The failed load still leaves a usable object, with its default ellipse of 10 by 10.
    ExpectNear(missing->GetEllipseRect(), 0.0f, 0.0f, 10.0f, 10.0f);

    // The start token lacks its comma: the start point reads as (0, 0).
    CurvePtr broken =
        NewCurve("<path d=\"M100 A40.00,30.00 0.00 1,1 50.00,30.00\" lineType=\"curve\" stroke-width=\"3\"/>", &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_FLOAT_EQ(broken->GetStartAngle(), 180.0f);
    // The size comes from the radii: 80 by 60. The flags say that the curve starts at the left
    // end, so (0, 0) is that end, the centre is (40, 0) and the top is at -30. The end point at x
    // 50 does not narrow the ellipse.
    ExpectNear(broken->GetEllipseRect(), 0.0f, -30.0f, 80.0f, 60.0f);

    CurvePtr garbage = NewCurve("<path d=\"nonsense\" lineType=\"curve\" stroke-width=\"3\"/>", &hr);
    EXPECT_EQ(hr, S_OK);
    // With nothing readable every number is 0, which still loads successfully but gives an empty
    // ellipse.
    ExpectNear(garbage->GetEllipseRect(), 0.0f, 0.0f, 0.0f, 0.0f);
}

// The arc flags are 0 or 1; a flag that is not a number, or is too large
// for one, reads as 0 like a missing one, whatever the platform would make
// of converting it.
TEST(Curveline, ArcFlagsOutOfRangeReadAsZero)
{
    // The last pair is the plain case that the others must equal. The start angle is 0 even though
    // the path begins at the left end, since the first flag decides it and not the points.
    const char* const flags[] = {"nan,nan", "1e30,-1e30", "inf,-inf", "0,0"};
    for (const char* pair : flags) {
        CAtlStringA d;
        d.Format("M0.00,30.00 A50.00,30.00 0.00 %s 100.00,30.00", pair);
        CurvePtr curve = LoadedCurve(d.GetString());
        EXPECT_FLOAT_EQ(curve->GetStartAngle(), 0.0f) << pair;
        EXPECT_FLOAT_EQ(curve->GetSweepAngle(), -180.0f) << pair;
    }
}

TEST(Curveline, VertexHitRecordsTheGrabbedVertex)
{
    CurvePtr curve = LoadedCurve("M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00");
    // The hit is 5 units below the apex at (50, 0), and the next one 6 units left of the end at
    // (100, 30); both are near enough. The result bits are the same for either vertex, so
    // GetSelectedVertex is the only way to tell which was hit.
    EXPECT_EQ(curve->HitTestAnnotationAgainstVertex(PointF(50.0f, 5.0f)).Bits(), 0x100000u);
    EXPECT_EQ(curve->GetSelectedVertex(), 1u);
    EXPECT_EQ(curve->HitTestAnnotationAgainstVertex(PointF(94.0f, 30.0f)).Bits(), 0x100000u);
    EXPECT_EQ(curve->GetSelectedVertex(), 2u);
    EXPECT_EQ(curve->HitTestAnnotationAgainstVertex(PointF(50.0f, 20.0f)).Bits(), HITTEST_NOTHING);
    // A miss does not clear the selection: the vertex of the last hit stays recorded.
    EXPECT_EQ(curve->GetSelectedVertex(), 2u);
}

TEST(Curveline, VertexDragsStretchTheCurveAndFlipItWhenTheyCross)
{
    CurvePtr curve = LoadedCurve("M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00");
    // Nothing moves while the vertex display is off.
    curve->HitTestAnnotationAgainstVertex(PointF(100.0f, 30.0f));
    curve->MoveVertex(PointF(140.0f, 30.0f), false);
    ExpectNear(curve->GetEllipseRect(), 0.0f, 0.0f, 100.0f, 60.0f);

    curve->ToggleVertexDisplay();
    ASSERT_TRUE(curve->IsVertexDisplayEnabled());
    curve->MoveVertex(PointF(140.0f, 30.0f), false);
    // The right end moves from 100 to 140 while the left end and the height stay. The apex follows
    // to the middle of the chord, x 70.
    ExpectNear(curve->GetEllipseRect(), 0.0f, 0.0f, 140.0f, 60.0f);
    ExpectNear(curve->GetVertex(1), 70.0f, 0.0f);

    // The left end dragged past the right end: the same half, the drag now
    // holds the other index.
    curve->HitTestAnnotationAgainstVertex(PointF(0.0f, 30.0f));
    ASSERT_EQ(curve->GetSelectedVertex(), 0u);
    curve->MoveVertex(PointF(200.0f, 30.0f), false);
    EXPECT_EQ(curve->GetSelectedVertex(), 2u);
    // The dragged end is now on the right at 200 and the fixed one on the left at 140. The curve
    // still starts from the dragged end, so the start angle turns from 180 to 0, and the sweep
    // changes sign to stay over the top.
    EXPECT_FLOAT_EQ(curve->GetStartAngle(), 0.0f);
    EXPECT_FLOAT_EQ(curve->GetSweepAngle(), -180.0f);
    ExpectNear(curve->GetEllipseRect(), 140.0f, 0.0f, 60.0f, 60.0f);
    ExpectNear(curve->GetVertex(2), 200.0f, 30.0f);
    ExpectNear(curve->GetVertex(1), 170.0f, 0.0f);

    // The apex dragged across the chord: the bulge changes side.
    curve->HitTestAnnotationAgainstVertex(PointF(170.0f, 0.0f));
    ASSERT_EQ(curve->GetSelectedVertex(), 1u);
    curve->MoveVertex(PointF(170.0f, 50.0f), false);
    EXPECT_FLOAT_EQ(curve->GetSweepAngle(), 180.0f);
    // The chord stays on y 30 and the apex goes to 50, so the box is 20 deep. The ellipse is twice
    // that, 40 high, and centred on the chord its top is at 10.
    ExpectNear(BoxOf(curve), 140.0f, 30.0f, 60.0f, 20.0f);
    ExpectNear(curve->GetVertex(1), 170.0f, 50.0f);
    ExpectNear(curve->GetEllipseRect(), 140.0f, 10.0f, 60.0f, 40.0f);
}

TEST(Curveline, BodyHitTestCoversTheOutlineRingOfTheFullEllipse)
{
    CurvePtr curve = LoadedCurve("M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00");
    EXPECT_EQ(curve->HitTestBody(PointF(50.0f, 1.0f), 1.0f, 2).Bits(), 2u);
    // The undrawn lower half counts too.
    EXPECT_EQ(curve->HitTestBody(PointF(50.0f, 59.0f), 1.0f, 2).Bits(), 2u);
    // The hollow middle and the outside go to the base, which answers for
    // the selection rectangle.
    EXPECT_EQ(curve->HitTestBody(PointF(50.0f, 25.0f), 1.0f, 2).Bits(), 2u);
    // The same point with 8 as the third argument gives nothing, so the answer for the hollow
    // middle depends on what the caller passes there.
    EXPECT_EQ(curve->HitTestBody(PointF(50.0f, 25.0f), 1.0f, 8).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(curve->HitTestBody(PointF(50.0f, -20.0f), 1.0f, 2).Bits(), HITTEST_NOTHING);

    // Too thin for a hollow: all inside is the body.
    CurvePtr flat = LoadedCurve("M0.00,5.00 A50.00,5.00 0.00 1,1 100.00,5.00");
    // The ellipse is only 10 high, and its very centre is hit.
    EXPECT_EQ(flat->HitTestBody(PointF(50.0f, 5.0f), 1.0f, 2).Bits(), 2u);
}

TEST(Curveline, SelectionMarginGrowsWithLineEnds)
{
    CurvePtr curve = NewCurve();
    RectF r(10.0f, 10.0f, 100.0f, 50.0f);
    curve->AdjustBoundingRectToSelectionRect(r, 1.0f);
    // The margin is 6.5 on every side: 10 - 6.5 = 3.5 and 100 + 2 * 6.5 = 113. The call changes
    // the rectangle in place, and its counterpart below must undo it exactly.
    ExpectNear(r, 3.5f, 3.5f, 113.0f, 63.0f);
    curve->AdjustSelectionRectToBoundingRect(r, 1.0f);
    ExpectNear(r, 10.0f, 10.0f, 100.0f, 50.0f);

    curve->PutProperty(CLongProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    RectF capped(10.0f, 10.0f, 100.0f, 50.0f);
    curve->AdjustBoundingRectToSelectionRect(capped, 1.0f);
    // With an arrow at one end the margin is 11 on all four sides: 10 - 11 = -1 and 100 + 22 =
    // 122.
    ExpectNear(capped, -1.0f, -1.0f, 122.0f, 72.0f);
}

TEST(Curveline, DrawsItsArcAndItsVerticesInTheObjectFrame)
{
    CurvePtr curve = LoadedCurve("M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00");
    curve->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
    curve->ToggleVertexDisplay();
    ShapeCanvas canvas;
    ASSERT_EQ(curve->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 2.0f), S_OK);
    std::vector<ShapeCall> arcs = canvas.Rec().Of("arc");
    ASSERT_EQ(arcs.size(), 1u);
    ExpectNear(arcs[0].rect, 0.0f, 0.0f, 100.0f, 60.0f);
    EXPECT_FLOAT_EQ(arcs[0].start, 180.0f);
    EXPECT_FLOAT_EQ(arcs[0].sweep, 180.0f);
    // The highlight form draws at least 15 wide, in the stroke colour.
    EXPECT_FLOAT_EQ(arcs[0].width, 15.0f);
    // The colour was set as a COLORREF, with red in the lowest byte. The recorder gives it with
    // alpha first and red next, so 0x000000FF becomes 0xFFFF0000.
    EXPECT_EQ(arcs[0].color, 0xFFFF0000u);
    EXPECT_EQ(arcs[0].startCap, SDLineCapRound);
    EXPECT_EQ(arcs[0].endCap, SDLineCapRound);

    std::vector<ShapeCall> marks = canvas.Rec().Of("ellipse");
    ASSERT_EQ(marks.size(), 3u);
    // The mark of the apex at (50, 0) is 8 by 8 and centred on it, so it begins at (46, -4). Each
    // of the three vertices gets a filled circle and an outline.
    ExpectNear(marks[1].rect, 46.0f, -4.0f, 8.0f, 8.0f);
    EXPECT_EQ(marks[1].color, 0xFFFF0000u);
    EXPECT_EQ(canvas.Rec().Of("fillellipse").size(), 3u);
}

TEST(Curveline, ArcPenCarriesTheLineEndsAndTheDash)
{
    CurvePtr curve = LoadedCurve("M0.00,30.00 A50.00,30.00 0.00 1,1 100.00,30.00");
    curve->PutProperty(CLongProp(PROPID_LINESTARTTYPE, SDLineCapArrowAnchor));
    curve->PutProperty(CLongProp(PROPID_LINEENDTYPE, SDLineCapSquareAnchor));
    // The dash style is set through its own property class here and through CLongProp in the
    // saving test; the curve accepts both for the same id.
    curve->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, SDDashStyleDot));
    ShapeCanvas canvas;
    curve->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    std::vector<ShapeCall> arcs = canvas.Rec().Of("arc");
    ASSERT_EQ(arcs.size(), 1u);
    // The two ends are set separately, and each replaces the round cap that the arc has without
    // them.
    EXPECT_EQ(arcs[0].startCap, SDLineCapArrowAnchor);
    EXPECT_EQ(arcs[0].endCap, SDLineCapSquareAnchor);
    EXPECT_EQ(arcs[0].style, Qt::DotLine);
}
