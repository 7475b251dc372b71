/*
 * Checks what a shape paints and which area it reports for repainting. Most tests load a shape
 * from XML, draw it into a ShapeCanvas and compare the recorded calls, in order, with the expected
 * operations, rectangles, colours and texts; a few look at pixels instead. Others ask the shape
 * directly for its covered area, its inner outline or the state of its cached brushes. A canvas
 * keeps its records from one drawing to the next, so a test that compares two drawings takes a new
 * canvas for the second.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "FillTestSupport.h"
#include "ShapeTestSupport.h"

namespace {

typedef CComPtr<CoAnnotationShape> ShapePtr;

ShapePtr Load(const std::string& xml)
{
    // Starting from a failure code makes the check below catch a load that never reports a result.
    HRESULT hr = E_FAIL;
    ShapePtr shape = MakeObject<CoAnnotationShape>(xml.c_str(), &hr);
    EXPECT_EQ(hr, S_OK) << xml;
    return shape;
}

bool AllTransparent(const QImage& image)
{
    // Looks at alpha alone: a pixel with colour bits but zero alpha counts as unpainted.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// An attribute rather than a whole element: callers put it after "<path " and add their own
// attributes. The box is 100,100 to 200,200, which the expected areas below build on.
const char kSquare[] = "d=\"M100.00 100.00 L200.00 100.00 L200.00 200.00 L100.00 200.00 z\"";

// The pure red pixels of a drawing, relative to a corner.
std::vector<QPoint> RedPixels(const QImage& image, QPoint corner)
{
    // The scan runs row by row, so two drawings of the same pattern give their points in the same
    // order and the lists can be compared with ==. The match is exact, so a blended or smoothed
    // red is not counted.
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                found.push_back(QPoint(x, y) - corner);
    return found;
}

} // namespace

TEST(ShapeDraw, OutlineThickerThanTheShapeIsOneDiscOfItsColour)
{
    ShapePtr circle = Load("<ellipse cx=\"57.5\" cy=\"57.5\" rx=\"7.5\" ry=\"7.5\" fill=\"#0000ff\" "
                           "stroke=\"#ff0000\" stroke-width=\"20\" shapename=\"0\"/>");
    ShapeCanvas canvas;
    ASSERT_EQ(circle->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f), S_OK);
    ASSERT_EQ(canvas.Rec().calls.size(), 1u);
    const ShapeCall& disc = canvas.Rec().calls[0];
    EXPECT_EQ(disc.op, "fillellipse");
    // The box is 50,50 to 65,65. Half the stroke, 10, is added on each side: 50 - 10 = 40 and 15 +
    // 20 = 35. The blue fill never shows, because a stroke of 20 covers the whole diameter of 15.
    ExpectNear(disc.rect, 40.0f, 40.0f, 35.0f, 35.0f);
    EXPECT_EQ(disc.color, 0xFFFF0000u);
}

TEST(ShapeDraw, EllipseInItsOwnFillColourIsOneGrownFill)
{
    ShapePtr same = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"30\" fill=\"#00ff00\" stroke=\"#00ff00\" "
                         "stroke-width=\"6\"/>");
    ShapeCanvas canvas;
    same->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    ASSERT_EQ(canvas.Rec().Ops(), std::vector<std::string>{"fillellipse"});
    // The box 50,70,100,60 grown by half the stroke, 3, on each side. One fill replaces fill and
    // outline because both have the same colour.
    ExpectNear(canvas.Rec().calls[0].rect, 47.0f, 67.0f, 106.0f, 66.0f);
    EXPECT_EQ(canvas.Rec().calls[0].color, 0xFF00FF00u);

    // A different outline colour: the inner fill, then the outline.
    ShapePtr outlined = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"30\" fill=\"#00ff00\" "
                             "stroke=\"#000000\" stroke-width=\"6\"/>");
    ShapeCanvas second;
    outlined->DrawAnnotation(second.context, RectF(0, 0, 400, 400), true, 1.0f);
    ASSERT_EQ(second.Rec().Ops(), (std::vector<std::string>{"fillellipse", "ellipse"}));
    // With two colours the fill shrinks by the same 3 on each side, up to the inner edge of the
    // stroke, while the outline follows the box itself.
    ExpectNear(second.Rec().calls[0].rect, 53.0f, 73.0f, 94.0f, 54.0f);
    ExpectNear(second.Rec().calls[1].rect, 50.0f, 70.0f, 100.0f, 60.0f);
    EXPECT_FLOAT_EQ(second.Rec().calls[1].width, 15.0f);
}

TEST(ShapeDraw, NoStrokeColourPaintsOnlyTheFill)
{
    // A stroke of "none" wins over the stroke width, so the 3 has no effect.
    ShapePtr filled = Load(std::string("<path ") + kSquare + " fill=\"#0000ff\" stroke=\"none\" stroke-width=\"3\"/>");
    ShapeCanvas canvas;
    filled->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    EXPECT_EQ(canvas.Rec().Ops(), std::vector<std::string>{"fillpolygon"});
    EXPECT_FALSE(AllTransparent(canvas.image));

    ShapePtr empty = Load(std::string("<path ") + kSquare + " fill=\"none\" stroke=\"none\" stroke-width=\"3\"/>");
    ShapeCanvas blank;
    empty->DrawAnnotation(blank.context, RectF(0, 0, 400, 400), true, 1.0f);
    EXPECT_TRUE(AllTransparent(blank.image));
    ShapePtr ellipse = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"30\" fill=\"none\" stroke=\"none\" "
                            "stroke-width=\"3\"/>");
    // The canvas of the empty polygon can be used again, since it must still be blank at this
    // point.
    ellipse->DrawAnnotation(blank.context, RectF(0, 0, 400, 400), true, 1.0f);
    EXPECT_TRUE(AllTransparent(blank.image));
}

TEST(ShapeDraw, HatchHighlightUsesGreyLinesOnBlackAndBlackOtherwise)
{
    const struct {
        const char* fill;
        uint32_t lines;
    } cases[] = {{"#000000", 0xFFD3D3D3}, {"#ffcc00", 0xFF000000}};
    // Black hatch lines would vanish on a black fill, so that case switches to light grey; a fill
    // such as #ffcc00 keeps black lines.
    for (const auto& c : cases) {
        ShapePtr shape = Load(std::string("<path ") + kSquare + " fill=\"" + c.fill + "\" stroke=\"#000000\" "
                              "stroke-width=\"3\"/>");
        // The value 0 does not switch hatching off. It selects a style, drawn as Qt::FDiagPattern
        // below.
        shape->PutProperty(CLongProp(PROPID_SHAPE_HATCHON, 0));
        ShapeCanvas canvas;
        shape->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
        std::vector<ShapeCall> fills = canvas.Rec().Of("fillpolygon");
        // One fill only: this highlight gets no white underlay, unlike a hatch brush set through
        // PROPID_SHAPE_BRUSH.
        ASSERT_EQ(fills.size(), 1u) << c.fill;
        EXPECT_EQ(fills[0].brush, SDBrushTypeHatchFill) << c.fill;
        EXPECT_EQ(fills[0].brushStyle, Qt::FDiagPattern) << c.fill;
        EXPECT_EQ(fills[0].color, c.lines) << c.fill;
    }
}

TEST(ShapeDraw, HatchFillsGetAWhiteUnderlayAtTheObjectAlpha)
{
    ShapePtr shape = Load(std::string("<path ") + kSquare + " fill=\"#ff0000\" stroke=\"#000000\" "
                          "stroke-width=\"3\" opacity=\"0.5\"/>");
    SDBrushConfigure hatch;
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    hatch.m_HatchBrush.m_ForeColor = Color(0xFF0000FF);
    // The background is fully transparent, so without the underlay the page would show between the
    // hatch lines.
    hatch.m_HatchBrush.m_BackColor = Color(0x00000000);
    hatch.m_nID = 77;
    shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, hatch));
    ShapeCanvas canvas;
    shape->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    std::vector<ShapeCall> fills = canvas.Rec().Of("fillpolygon");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].brush, SDBrushTypeSolidColor);
    // The alpha is read from the shape instead of written as a number, so the test does not depend
    // on how an opacity of 0.5 is rounded to a byte. The underlay must come before the hatch, or
    // it would cover the lines.
    EXPECT_EQ(fills[0].color >> 24, GetLong(shape, PROPID_TRANSPARENCY));
    EXPECT_EQ(fills[0].color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(fills[1].brush, SDBrushTypeHatchFill);

    // A solid fill has none.
    ShapePtr solid = Load(std::string("<path ") + kSquare + " fill=\"#ff0000\" stroke=\"#000000\" "
                          "stroke-width=\"3\"/>");
    ShapeCanvas plain;
    solid->DrawAnnotation(plain.context, RectF(0, 0, 400, 400), true, 1.0f);
    ASSERT_EQ(plain.Rec().Of("fillpolygon").size(), 1u);
    EXPECT_EQ(plain.Rec().Of("fillpolygon")[0].color, 0xFFFF0000u);
}

TEST(ShapeDraw, RegularPolygonShowsItsVertexCountAQuarterDown)
{
    ShapePtr hexagon = Load("<polygon points=\"50,0 100,25 100,75 50,100 0,75 0,25\" shapename=\"9\" "
                            "stroke=\"#0000ff\" stroke-width=\"2\"/>");
    // For a regular polygon this flag writes the number of vertices; for a circle the same flag
    // draws a centre dot, as the next test shows.
    hexagon->PutProperty(CBoolProp(PROPID_SHAPE_SHOWCENTRE, true));
    ShapeCanvas canvas;
    hexagon->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    std::vector<ShapeCall> texts = canvas.Rec().Of("string");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "6");
    // The box is 0,0 to 100,100, so the text sits at half the width and a quarter of the height.
    // Its colour is that of the stroke.
    ExpectNear(texts[0].a, 50.0f, 25.0f);
    EXPECT_EQ(texts[0].color, 0xFF0000FFu);

    // Without the flag no count is written.
    hexagon->PutProperty(CBoolProp(PROPID_SHAPE_SHOWCENTRE, false));
    ShapeCanvas quiet;
    hexagon->DrawAnnotation(quiet.context, RectF(0, 0, 400, 400), true, 1.0f);
    EXPECT_TRUE(quiet.Rec().Of("string").empty());
}

TEST(ShapeDraw, CircleWithItsCentreShownHasADotOfTheStrokeWidth)
{
    ShapePtr circle = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"50\" shapename=\"0\" stroke=\"#000000\" "
                           "stroke-width=\"8\"/>");
    circle->PutProperty(CBoolProp(PROPID_SHAPE_SHOWCENTRE, true));
    ShapeCanvas canvas;
    circle->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    std::vector<ShapeCall> ellipses = canvas.Rec().Of("ellipse");
    ASSERT_EQ(ellipses.size(), 2u);
    // The first ellipse is the outline, the second the dot. A pen of 4 on a circle 4 across
    // reaches 2 inwards, closing the middle, and 2 outwards, so the dot is 8 across, the same as
    // the stroke.
    ExpectNear(ellipses[1].rect, 98.0f, 98.0f, 4.0f, 4.0f);
    EXPECT_FLOAT_EQ(ellipses[1].width, 4.0f);
}

TEST(ShapeDraw, NestedOutlinesPaintARing)
{
    ShapePtr ring = Load("<path d=\"M0.00 0.00 L200.00 0.00 L200.00 200.00 L0.00 200.00 M50.00 50.00 L150.00 50.00 "
                         "L150.00 150.00 L50.00 150.00 z\" fill=\"#ff0000\" stroke=\"#000000\" stroke-width=\"2\"/>");
    ShapeCanvas canvas;
    ring->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    // The outline first (its figures come as line chains), then the fill.
    const std::vector<std::string> ops = canvas.Rec().Ops();
    // Both outlines go into a single path. Drawn one by one, the inner square would be filled
    // instead of left open.
    ASSERT_EQ(canvas.Rec().Of("path").size(), 1u);
    ASSERT_EQ(canvas.Rec().Of("fillpath").size(), 1u);
    EXPECT_EQ(ops.front(), "path");
    EXPECT_EQ(ops.back(), "fillpath");
    EXPECT_EQ(canvas.Rec().Of("fillpath")[0].figures, 2);
    // 100,100 lies within the inner square and stays unpainted; 25,100 lies in the band between
    // the two outlines, clear of both strokes.
    EXPECT_EQ(qAlpha(canvas.image.pixel(100, 100)), 0);
    EXPECT_EQ(canvas.image.pixel(25, 100), 0xFFFF0000u);
}

TEST(ShapeDraw, ArcAndPieForms)
{
    ShapePtr arc = Load("<arc start-angle=\"0\" sweep-angle=\"90\" ellipsRectX=\"0\" ellipsRectY=\"0\" "
                        "ellipsRectWidth=\"100\" ellipsRectHeight=\"100\" fill=\"#ff0000\" stroke-width=\"2\" "
                        "stroke=\"#000000\" shapename=\"4\"/>");
    ShapeCanvas arcCanvas;
    arc->DrawAnnotation(arcCanvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    // The arc has a fill colour, yet the outline is the one call recorded: an open arc is not
    // filled.
    ASSERT_EQ(arcCanvas.Rec().Ops(), std::vector<std::string>{"arc"});
    ExpectNear(arcCanvas.Rec().calls[0].rect, 0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(arcCanvas.Rec().calls[0].sweep, 90.0f);

    ShapePtr pie = Load("<path shapename=\"8\" ellipsRectX=\"0\" ellipsRectY=\"0\" ellipsRectWidth=\"240\" "
                        "ellipsRectHeight=\"240\" startAngle=\"0\" sweepAngle=\"90\" fill=\"#ff0000\" "
                        "stroke=\"#000000\" stroke-width=\"2\" shapeDivisionLabel=\"4\"/>");
    ShapeCanvas pieCanvas;
    pie->DrawAnnotation(pieCanvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    const std::vector<std::string> ops = pieCanvas.Rec().Ops();
    // At least three, not exactly three, because the strings of the division label are recorded as
    // well.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], "fillpie");
    EXPECT_EQ(ops[1], "pie");
    // The context has no sector outline of its own: it comes as a path.
    EXPECT_EQ(ops[2], "path");
    std::vector<ShapeCall> texts = pieCanvas.Rec().Of("string");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[1].text, "\u2015");
    EXPECT_EQ(texts[2].text, "4");
}

TEST(ShapeDraw, DivisionLabelScaleAndLimits)
{
    // The label scales with the height over 240: 120 / 240 = 0.5. It still appears at 120 but is
    // gone at 110, and a sweep of 27.69 degrees is too narrow for it even at full size. The scale
    // of the rows without strings is not looked at.
    const struct {
        float height;
        float sweep;
        size_t strings;
        float scale;
    } cases[] = {{240, 90, 3, 1.0f}, {120, 90, 3, 0.5f}, {110, 90, 0, 0}, {240, 27.69f, 0, 0}};
    for (const auto& c : cases) {
        CAtlStringA xml;
        xml.Format("<path shapename=\"8\" ellipsRectX=\"0\" ellipsRectY=\"0\" ellipsRectWidth=\"%.2f\" "
                   "ellipsRectHeight=\"%.2f\" startAngle=\"0\" sweepAngle=\"%.2f\" fill=\"#ff0000\" "
                   "stroke=\"#000000\" stroke-width=\"2\" shapeDivisionLabel=\"4\"/>",
                   double(c.height), double(c.height), double(c.sweep));
        ShapePtr pie = Load(xml.GetString());
        ShapeCanvas canvas;
        pie->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
        std::vector<ShapeCall> texts = canvas.Rec().Of("string");
        ASSERT_EQ(texts.size(), c.strings) << c.height << " " << c.sweep;
        if (!texts.empty()) {
            EXPECT_NEAR(texts[0].transform.m11(), c.scale, 1e-4) << c.height;
            // Three quarters out along the middle direction.
            const float r = c.height / 2.0f;
            // The ellipse starts at 0,0, so its centre is r,r. For a height of 240, r is 120,
            // three quarters of it is 90, and 90 / sqrt(2) is about 63.64, which puts the bar at
            // about 183.64 both ways.
            const float at = 0.75f * r / std::sqrt(2.0f);
            ExpectNear(texts[1].a, r + at, r + at, 1e-2f);
        }
    }
}

TEST(ShapeDraw, CoveredAreaOfOutlinesAndRotatedEllipses)
{
    ShapePtr square = Load(std::string("<path ") + kSquare + " stroke=\"#000000\" stroke-width=\"7\"/>");
    ExpectNear(square->get_RedrawRectF(true), 100.0f, 100.0f, 100.0f, 100.0f);
    // Passing true gives the bare outline; false adds the pen. Half of 7 is 3.5, so 100 - 3.5 =
    // 96.5 and 100 + 7 = 107. The ellipse below uses a whole 3 for the half instead.
    ExpectNear(square->get_RedrawRectF(false), 96.5f, 96.5f, 107.0f, 107.0f);

    ShapePtr ellipse = Load("<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"20\" stroke=\"#000000\" "
                            "stroke-width=\"7\" transform=\"rotate(90.00,100.00,100.00)\"/>");
    // Turned a quarter: 40 wide and 100 high; the pen adds 3 (whole half) and 7.
    ExpectNear(ellipse->get_RedrawRectF(false), 100.0f - 23.0f, 100.0f - 53.0f, 47.0f, 107.0f);

    // A shape that never got an outline covers nothing instead of failing.
    CComPtr<CoAnnotationShape> empty = MakeObject<CoAnnotationShape>();
    ExpectNear(empty->get_RedrawRectF(false), 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(ShapeDraw, RepaintAreaOfDashedRotatedOutlinesAndLabels)
{
    ShapePtr rect = Load(std::string("<path ") + kSquare + " stroke=\"#000000\" stroke-width=\"2\" "
                         "stroke-dasharray=\"6,2\" transform=\"rotate(45.00,150.00,150.00)\"/>");
    const CRect r = rect->get_RedrawRect(false, 1.0f);
    // The box grown by 10 on every side, turned 45 degrees about its centre.
    const float reach = 60.0f * std::sqrt(2.0f);
    // The grown box runs from 90 to 210, so half a side is 60 and half its diagonal about 84.85.
    // That makes the left edge int(65.15) = 65 and the right edge int(234.85) + 2 = 236.
    // Truncation would cut into the right and bottom, which the extra 2 makes up for.
    EXPECT_EQ(r.left, int(150.0f - reach));
    EXPECT_EQ(r.top, int(150.0f - reach));
    EXPECT_EQ(r.right, int(150.0f + reach) + 2);
    EXPECT_EQ(r.bottom, int(150.0f + reach) + 2);

    ShapePtr labelled = Load(std::string("<path ") + kSquare + " stroke=\"#000000\" stroke-width=\"2\" "
                             "showSideLength=\"1\"/>");
    const CRect grown = labelled->get_RedrawRect(false, 1.0f);
    // Side length labels stand outside the outline and add 85 on each side: 90 - 85 = 5 on the
    // left, 210 + 2 + 85 = 297 on the right.
    EXPECT_EQ(grown.left, 90 - 85);
    EXPECT_EQ(grown.right, 210 + 2 + 85);

    // With handles the selection frame and its handles are in the area.
    const CRect handles = labelled->get_RedrawRect(true, 1.0f);
    // The bound is loose: the frame and handles must reach more than 10 above the area with
    // labels, but the exact distance is left open.
    EXPECT_LT(handles.top, grown.top - 10);
}

TEST(ShapeDraw, RepaintAreaOfCoordinatesBeyondTheIntRangeStopsAtItsEnds)
{
    // A damaged file's point far below the page, with labels that grow the area.
    ShapePtr far = Load("<path d=\"M0.00 0.00 L100.00 3333333333333333333333333333.00 L100.00 50.00 z\" "
                        "fill=\"#ff0000\" showSideLength=\"1\"/>");
    // The shape must still load; the huge coordinate is handled later, when the area is worked
    // out.
    ASSERT_TRUE(far);
    const CRect r = far->get_RedrawRect(false, 1.0f);
    // Converting a float outside the int range is undefined in C++, and adding the label margin to
    // INT_MAX would overflow, so the limit has to hold through both steps.
    EXPECT_EQ(r.bottom, INT_MAX);
    EXPECT_LT(r.top, 0);
    // The sides within range keep their usual sums: 100 + 2 + 85 = 187.
    EXPECT_EQ(r.right, 100 + 2 + 85);
}

TEST(ShapeDraw, CachedBrushesAreBuiltAndDroppedWithTheFill)
{
    ShapePtr shape = Load(std::string("<path ") + kSquare + " fill=\"#ff0000\" stroke=\"#000000\" "
                          "stroke-width=\"3\"/>");
    // Loading builds no brushes; they exist only after UpdateCachedFillBrushes.
    EXPECT_FALSE(shape->HasCachedFillBrushes());
    shape->UpdateCachedFillBrushes();
    EXPECT_TRUE(shape->HasCachedFillBrushes());
    shape->PutProperty(CColorProp(PROPID_FILLCOLOR, 0x00112233));
    EXPECT_FALSE(shape->HasCachedFillBrushes());

    // The brushes are built again before every change. Otherwise the next check would pass merely
    // because the previous change had already dropped them.
    shape->UpdateCachedFillBrushes();
    shape->PutProperty(CLongProp(PROPID_TRANSPARENCY, 10));
    EXPECT_FALSE(shape->HasCachedFillBrushes());
    shape->UpdateCachedFillBrushes();
    shape->PutProperty(CBoolProp(PROPID_SHAPE_PICFILL, true));
    EXPECT_FALSE(shape->HasCachedFillBrushes());

    // A gradient follows the box: moving it drops the brushes.
    SDBrushConfigure gradient;
    gradient.m_eBrushType = SDBrushTypeLinearGradient;
    gradient.m_nID = 88;
    shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, gradient));
    shape->UpdateCachedFillBrushes();
    // Put the gradient in place first and then build: the brushes dropped here must be those of
    // the gradient, not those of the solid fill.
    shape->put_RawPositionRotateCenterNotAdjusted(0, 0, 50, 50, true);
    EXPECT_FALSE(shape->HasCachedFillBrushes());
}

TEST(ShapeDraw, InnerOutlineLiesHalfTheStrokeInside)
{
    ShapePtr square = Load("<path d=\"M0.00 0.00 L100.00 0.00 L100.00 100.00 L0.00 100.00 z\" stroke=\"#000000\" "
                           "stroke-width=\"10\"/>");
    CAtlArray<PointF> inner;
    square->CalculateInnerPolygon(0, inner);
    ASSERT_EQ(inner.GetCount(), 4u);
    // Half of the stroke of 10 moves each side in by 5, so the corners land at 5 and 95.
    ExpectNear(inner[0], 5.0f, 5.0f);
    ExpectNear(inner[1], 95.0f, 5.0f);
    ExpectNear(inner[2], 95.0f, 95.0f);
    ExpectNear(inner[3], 5.0f, 95.0f);

    ShapePtr thin = Load("<path d=\"M0.00 0.00 L100.00 0.00 L100.00 100.00 z\" stroke=\"#000000\" "
                         "stroke-width=\"1\"/>");
    // The same array is passed in again with four points in it. Three afterwards shows that the
    // call replaces the contents and does not append.
    thin->CalculateInnerPolygon(0, inner);
    ASSERT_EQ(inner.GetCount(), 3u);
    // With a stroke of 1 the vertex stays at 100,0: an outline this thin is not moved inwards.
    ExpectNear(inner[1], 100.0f, 0.0f);
}

TEST(ShapeDraw, OnlyShapesMeetingTheRepaintedAreaDraw)
{
    ShapePtr square = Load(std::string("<path ") + kSquare + " fill=\"#ff0000\" stroke=\"#000000\" "
                           "stroke-width=\"3\"/>");
    ShapeCanvas far;
    // The area 300,300 to 350,350 does not touch the square, which ends at 200 plus half its
    // stroke. Skipping the drawing is still a success, so the result is S_OK.
    ASSERT_EQ(square->DrawAnnotation(far.context, RectF(300, 300, 50, 50), false, 1.0f), S_OK);
    EXPECT_TRUE(far.Rec().calls.empty());
    ShapeCanvas near;
    square->DrawAnnotation(near.context, RectF(150, 150, 50, 50), false, 1.0f);
    EXPECT_EQ(near.Rec().Ops(), (std::vector<std::string>{"fillpolygon", "polygon"}));
    // The outline keeps its own width.
    EXPECT_FLOAT_EQ(near.Rec().Of("polygon")[0].width, 3.0f);

    square->SetVisibility(false);
    ShapeCanvas hidden;
    // The same area has just drawn the square, so the empty record comes from the visibility and
    // not from the position.
    square->DrawAnnotation(hidden.context, RectF(150, 150, 50, 50), false, 1.0f);
    EXPECT_TRUE(hidden.Rec().calls.empty());
}

TEST(ShapeDraw, PictureFillMovesWithTheShape)
{
    EnsureFillTestApplication();
    // The directory is deleted when this object goes out of scope. It has to live until the last
    // drawing, because the brush holds just the path of the picture.
    QTemporaryDir folder;
    QImage tile(10, 10, QImage::Format_ARGB32);
    tile.fill(Qt::white);
    // One red pixel marks each tile, which makes the tile's origin readable from the drawing. PNG
    // is lossless, so the colour is still exactly red after saving.
    tile.setPixel(1, 2, qRgb(255, 0, 0));
    const QString path = folder.path() + "/tile.png";
    ASSERT_TRUE(tile.save(path, "PNG"));
    SDBrushConfigure picture;
    picture.m_eBrushType = SDBrushTypeTextureFill;
    picture.m_TextureBrush.m_strPath = Wide(path);

    // A polygon's tiles start at its first vertex, an ellipse's at its box's
    // corner; the corners here lie off the ten-pixel grid.
    const char* const shapes[] = {
        "<path d=\"M13.00 17.00 L113.00 17.00 L113.00 97.00 L13.00 97.00 z\" stroke=\"none\" stroke-width=\"0\"/>",
        "<ellipse cx=\"63\" cy=\"57\" rx=\"50\" ry=\"40\" stroke=\"none\" stroke-width=\"0\"/>",
    };
    // Both shapes have their box corner at 13,17: the ellipse from 63 - 50 and 57 - 40. The same
    // corner can therefore be used for both, and no stroke interferes with the colours.
    for (const char* xml : shapes) {
        ShapePtr shape = Load(xml);
        shape->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, picture));
        ShapeCanvas before;
        ASSERT_EQ(shape->DrawAnnotation(before.context, RectF(0, 0, 400, 400), false, 1.0f), S_OK);
        const std::vector<QPoint> first = RedPixels(before.image, QPoint(13, 17));
        // Without this check an undrawn picture would pass, since the loop below would have no
        // points to look at.
        ASSERT_FALSE(first.empty()) << xml;
        // Every tile shows its marker one across and two down from its own corner.
        for (const QPoint& p : first)
            EXPECT_EQ(QPoint(p.x() % 10, p.y() % 10), QPoint(1, 2)) << xml << " " << p.x() << "," << p.y();

        shape->OffsetBoundingRect(7, 4);
        ShapeCanvas after;
        shape->DrawAnnotation(after.context, RectF(0, 0, 400, 400), false, 1.0f);
        // 13 + 7 = 20 and 17 + 4 = 21 give the new corner. If the tiles stayed fixed to the page,
        // the markers would sit at 4,8 within each tile as seen from that corner, instead of 1,2.
        EXPECT_EQ(RedPixels(after.image, QPoint(20, 21)), first) << xml;
    }
}
