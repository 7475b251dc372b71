/*
 * Checks the geometry behind shape drawing (sectors, vertex angles, side lengths) and then what a
 * shape really draws with those displays switched on. The display tests load a polygon from XML,
 * draw it into a ShapeCanvas and read back the recorded calls by operation name, so texts,
 * colours, positions and drawing order can be compared without looking at pixels. Label hit areas
 * depend on an earlier region drawing, and vertex coordinates depend on a parent that is a graph,
 * for which a small fake stands in. Angles are in degrees and grow clockwise, as y points down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AnnotationShape.h"
#include "AnnotationText.h"
#include "IAnnotation4Graph2D.h"
#include "ShapeTestSupport.h"
#include "TextSpans.h"

namespace {

typedef CComPtr<CoAnnotationShape> ShapePtr;

// The extra text is placed inside the element after the stroke settings, so it must be a list of
// attributes. The load result is checked here, and the XML is printed if it fails.
ShapePtr Polygon(const char* d, const char* extra = "")
{
    CAtlStringA xml;
    xml.Format("<path d=\"%s\" stroke=\"#000000\" stroke-width=\"2\" %s/>", d, extra);
    HRESULT hr = E_FAIL;
    ShapePtr shape = MakeObject<CoAnnotationShape>(xml.GetString(), &hr);
    EXPECT_EQ(hr, S_OK) << xml.GetString();
    return shape;
}

// Clockwise on screen, side 300. With the default scale of 1/30 a side is labelled "10", which
// later tests count on.
const char kSquare[] = "M0.00 0.00 L300.00 0.00 L300.00 300.00 L0.00 300.00 z";

// Keeps the order in which the texts were drawn, so callers can check the order as well as the
// content.
std::vector<std::string> Strings(const CShapeRecordingContext& rec)
{
    std::vector<std::string> texts;
    for (const ShapeCall& call : rec.Of("string"))
        texts.push_back(call.text);
    return texts;
}

// A parent object that is a graph: page units divided by ten, y upwards.
class CFakeGraph : public CFakeAnnotation, public IAnnotation4Graph2D
{
public:
    CFakeGraph() : CFakeAnnotation(nullptr, ANNOTATION_GRAPH2D) {}

    HRESULT QueryInterface(const _GUID& riid, void** object) override
    {
        // The graph interface is answered here because the base class does not know of it. The
        // cast matters: with two base classes the interface pointer differs from the object's own
        // address, and the reference is counted before it is handed out.
        if (object != nullptr && IsEqualGUID(riid, UUID_IAnnotation4Graph2D)) {
            *object = static_cast<IAnnotation4Graph2D*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, object);
    }
    // Both base classes declare the counting methods. Sending them to one place gives the object a
    // single count, whichever interface it is held by.
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    int GetLabelType(CComPtr<IAnnotation4Base>) override { return -1; }
    CAtlString GetLabelGuid(LabelType_t) override { return CAtlString(); }
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base>, const LabelType_t&) override { return CComPtr<IAnnotation4Base>(); }
    void AssessOrphanDataSets() override {}
    float GetDrawerHeight() override { return 0.0f; }
    // Turns the corner (300, 300) into (30, -30). The conversion is easy to follow, so a
    // coordinate text shows plainly whether it went through the graph.
    PointF convertPixelToGraphCoordinate(PointF point) override { return PointF(point.X / 10.0f, -point.Y / 10.0f); }
    int getPrecision(int) override { return 1; }
};

} // namespace

TEST(ShapeGeometry, PointsOnTheEllipseFollowTheirDirectionFromTheCentre)
{
    CPie pie(RectF(0, 0, 100, 50), 0.0f, 90.0f);
    // With y down, 90 degrees is the bottom of the ellipse and 270 the top. -90 must give the same
    // point as 270.
    ExpectNear(pie.getPointOnEllipse(90.0f), 50.0f, 50.0f);
    ExpectNear(pie.getPointOnEllipse(0.0f), 100.0f, 25.0f);
    ExpectNear(pie.getPointOnEllipse(270.0f), 50.0f, 0.0f);
    ExpectNear(pie.getPointOnEllipse(-90.0f), 50.0f, 0.0f);
    ExpectNear(pie.getPointOnEllipse(180.0f), 0.0f, 25.0f);
    // 45 degrees picks the point on the diagonal direction, not the parameter.
    const PointF diagonal = pie.getPointOnEllipse(45.0f);
    // Equal offsets from the centre mean a true 45 degree direction, about 22.4 each way for half
    // axes of 50 and 25. Using 45 as the ellipse's parameter would give about 35.4 and 17.7
    // instead.
    EXPECT_NEAR(diagonal.X - 50.0f, diagonal.Y - 25.0f, 1e-3f);
    // A flat ellipse keeps its points on its axis.
    CPie flat(RectF(0, 0, 100, 0), 0.0f, 90.0f);
    ExpectNear(flat.getPointOnEllipse(0.0f), 100.0f, 0.0f);
}

TEST(ShapeGeometry, SectorBoundsTakeInTheExtremesTheArcPasses)
{
    // The sector runs from 30 to 120 degrees. Its two end points alone would miss the lowest point
    // at 90, and without the centre the box would leave out the tip.
    CPie quarter(RectF(0, 0, 100, 50), 30.0f, 90.0f);
    const RectF& b = quarter.m_rcBounds;
    // The bottom extreme at 90 degrees and the centre.
    EXPECT_NEAR(b.Y + b.Height, 50.0f, 1e-3f);
    EXPECT_LE(b.Y, 25.0f);
    EXPECT_LE(b.X, 50.0f);
    EXPECT_GE(b.X + b.Width, 50.0f);

    // Backwards over zero: the right extreme counts too.
    CPie backwards(RectF(0, 0, 100, 50), 10.0f, -100.0f);
    EXPECT_NEAR(backwards.m_rcBounds.X + backwards.m_rcBounds.Width, 100.0f, 1e-3f);
    EXPECT_NEAR(backwards.m_rcBounds.Y, 0.0f, 1e-3f);
    EXPECT_NEAR(backwards.m_rcBounds.Y + backwards.m_rcBounds.Height, backwards.m_ptStart.Y, 1e-3f);

    CPie full(RectF(10, 20, 100, 50), 0.0f, 360.0f);
    ExpectNear(full.m_rcBounds, 10.0f, 20.0f, 100.0f, 50.0f);
}

TEST(ShapeGeometry, SweepsOfManyTurnsBoundTheWholeEllipseAndEnd)
{
    // Angles as a file may hold them: far beyond a turn, where adding 90
    // degrees leaves the float as it was, or infinite.
    const float sweeps[] = {720.0f, -1080.0f, 9221240319.0f, -9221240319.0f};
    for (float sweep : sweeps) {
        CPie pie(RectF(10, 20, 100, 50), 30.0f, sweep);
        ExpectNear(pie.m_rcBounds, 10.0f, 20.0f, 100.0f, 50.0f);
    }
    // These hung before: making them is the check.
    CPie endless(RectF(10, 20, 100, 50), 0.0f, std::numeric_limits<float>::infinity());
    // Here the start is the large value and the sweep is ordinary. Floats near 3e9 are 256 apart,
    // so a step of 90 is lost as well. No bounds are compared, just that the constructor returns.
    CPie far(RectF(10, 20, 100, 50), 3e9f, 90.0f);
}

TEST(ShapeGeometry, SectorMovesAndFitsIntoARectangle)
{
    CPie pie(RectF(0, 0, 200, 100), 0.0f, 90.0f);
    ExpectNear(pie.m_rcBounds, 100.0f, 50.0f, 100.0f, 50.0f);
    // The ellipse, the centre and the stored end points must move together, since later
    // calculations use them side by side.
    pie.offsetPie(10.0f, 5.0f);
    ExpectNear(pie.m_rcEllipse, 10.0f, 5.0f, 200.0f, 100.0f);
    ExpectNear(pie.m_ptCenter, 110.0f, 55.0f);
    ExpectNear(pie.m_ptStart, 210.0f, 55.0f);

    pie.updatePieWithConstrain(RectF(0, 0, 50, 999));
    // The width decides: 50 against the sector's 100 is a factor of 0.5, and the height of 999 is
    // ignored. The ellipse shrinks to 100 by 50, and its corner lies 50 and 25 before the target
    // so that the sector itself starts at (0, 0).
    ExpectNear(pie.m_rcEllipse, -50.0f, -25.0f, 100.0f, 50.0f);
    ExpectNear(pie.m_rcBounds, 0.0f, 0.0f, 50.0f, 25.0f);
}

TEST(ShapeGeometry, SectorHitTestCoversRadiiRimAndHollow)
{
    CPie pie(RectF(0, 0, 200, 200), 0.0f, 90.0f);
    // On a radius.
    EXPECT_EQ(pie.hitTestBody(PointF(150, 101), true, 3.0f, true), 2u);
    EXPECT_EQ(pie.hitTestBody(PointF(150, 101), true, 3.0f, false), 8u);
    // On the rim and outside the swept angles.
    EXPECT_EQ(pie.hitTestBody(PointF(170, 170), true, 3.0f, false), 2u);
    EXPECT_EQ(pie.hitTestBody(PointF(30, 30), true, 3.0f, false), 1u);
    EXPECT_EQ(pie.hitTestBody(PointF(250, 250), true, 3.0f, false), 1u);
    // Without the hollow the whole sector is body.
    EXPECT_EQ(pie.hitTestBody(PointF(130, 120), false, 3.0f, false), 2u);
}

TEST(ShapeGeometry, AnglesAtTheVerticesOfClockwiseOutlines)
{
    // The arguments are the previous point, the vertex and the next point. From the vertex, the
    // previous point lies at 180 degrees and the next at 90, so the sweep is -90.
    CMyAngle corner(PointF(0, 0), PointF(10, 0), PointF(10, 10));
    EXPECT_NEAR(corner.m_fInteriorAngle, 90.0f, 1e-3f);
    EXPECT_NEAR(corner.m_fStartAngle, 180.0f, 1e-3f);
    EXPECT_NEAR(corner.m_fSweepAngle, -90.0f, 1e-3f);
    EXPECT_TRUE(corner.IsRightAngle());

    const float h = 100.0f * std::sqrt(3.0f) / 2.0f;
    CMyAngle triangle(PointF(0, h), PointF(50, 0), PointF(100, h));
    EXPECT_NEAR(triangle.m_fInteriorAngle, 60.0f, 1e-3f);
    EXPECT_EQ(Str(triangle.MeasurementText(CComPtr<IAnnotation4Graph2D>())), "60\u00B0");

    // The same kind of corner walked the other way round. The interior is taken to be on the right
    // of the path, so this vertex measures 360 - 90 = 270.
    CMyAngle reflex(PointF(10, 10), PointF(10, 0), PointF(0, 0));
    EXPECT_NEAR(reflex.m_fInteriorAngle, 270.0f, 1e-3f);
}

TEST(ShapeGeometry, RightAngleMarkOnlyWithinItsTolerance)
{
    // The tolerance lies between 0.04 and 0.05 degrees: 89.96 still gets the square mark of two
    // lines, 90.05 already gets an arc.
    const struct {
        float interior;
        const char* op;
        size_t count;
    } cases[] = {{89.96f, "line", 2}, {90.03f, "line", 2}, {90.05f, "arc", 1}, {89.9f, "arc", 1}};
    for (const auto& c : cases) {
        // The path arrives along the x axis and turns by 180 minus the interior angle. An interior
        // of 90 therefore puts the next point straight below the vertex.
        const float radians = (180.0f - c.interior) * 3.14159265f / 180.0f;
        CMyAngle angle(PointF(-100, 0), PointF(0, 0), PointF(100 * std::cos(radians), 100 * std::sin(radians)));
        // The cases differ by hundredths of a degree, so the constructed angle is confirmed first;
        // otherwise a rounding error could move a case across the tolerance and blame the wrong
        // code.
        ASSERT_NEAR(angle.m_fInteriorAngle, c.interior, 1e-3f);
        ShapeCanvas canvas;
        angle.showAngleArc(canvas.context, 2.0f, RectF(0, 0, 200, 200));
        EXPECT_EQ(canvas.Rec().Of(c.op).size(), c.count) << c.interior;
        // Too small a shape shows nothing.
        ShapeCanvas small;
        // One short side is enough to suppress the mark: the box is 31 wide although it is 200
        // high.
        angle.showAngleArc(small.context, 2.0f, RectF(0, 0, 31, 200));
        EXPECT_TRUE(small.Rec().calls.empty());
    }
}

TEST(ShapeGeometry, SideLengthTextsAndLabelPlaces)
{
    // 300 / 30 gives "10" without a trailing ".0", while 100 / 30 = 3.33 is cut to one decimal.
    EXPECT_EQ(Str(SideLengthText(300.0f, 1.0f / 30.0f)), "10");
    EXPECT_EQ(Str(SideLengthText(300.0f, 0.1f)), "30");
    EXPECT_EQ(Str(SideLengthText(100.0f, 1.0f / 30.0f)), "3.3");

    // The label sits beside the side's middle, outside a clockwise outline.
    CLine top(PointF(0, 0), PointF(100, 0));
    EXPECT_FLOAT_EQ(top.m_fLength, 100.0f);
    // From the middle 40 towards the start and 10 to the left, then turned
    // a quarter about the middle.
    ExpectNear(top.getTextCenter(1.0f), 0.0f, 0.0f);
    // The offset from the middle (50, 0) is (-50, 0). A clockwise quarter turn makes it (0, -50),
    // which puts the label above the top side and so outside the outline.
    ExpectNear(top.LabelAnchor(1.0f), 50.0f, -50.0f);
    // Large scales push the text further along.
    ExpectNear(top.getTextCenter(100.0f), -8.0f, 0.0f);
}

TEST(ShapeDisplay, SwitchesOnlyForPolygonKinds)
{
    ShapePtr polygon = Polygon(kSquare);
    EXPECT_TRUE(polygon->IsVertexDisplayAllowed());
    // The displays start switched off, so one toggle must turn them on.
    polygon->ToggleVertexDisplay();
    polygon->ToggleInteriorAngleDisplay();
    polygon->ToggleSideLengthsDisplay();
    polygon->ToggleVertexPointDisplay();
    EXPECT_TRUE(polygon->IsVertexDisplayEnabled());
    EXPECT_TRUE(polygon->IsInterialAngleDisplayEnabled());
    EXPECT_TRUE(polygon->IsSideLengthsDisplayEnabled());
    EXPECT_TRUE(polygon->IsVertexPointDisplayEnabled());

    ShapePtr outline = Polygon(kSquare, "shapename=\"5\"");
    EXPECT_FALSE(outline->IsVertexDisplayAllowed());
    // For this kind of shape three of the toggles do nothing. The vertex point display is not tied
    // to the same condition and still changes.
    outline->ToggleVertexDisplay();
    outline->ToggleInteriorAngleDisplay();
    outline->ToggleSideLengthsDisplay();
    outline->ToggleVertexPointDisplay();
    EXPECT_FALSE(outline->IsVertexDisplayEnabled());
    EXPECT_FALSE(outline->IsInterialAngleDisplayEnabled());
    EXPECT_FALSE(outline->IsSideLengthsDisplayEnabled());
    EXPECT_TRUE(outline->IsVertexPointDisplayEnabled());
}

TEST(ShapeDisplay, SquareShowsRightAnglesLengthsAndVertexMarks)
{
    ShapePtr square = Polygon(kSquare, "showInteriorAngle=\"1\" showSideLength=\"1\" showVertex=\"1\"");
    ShapeCanvas canvas;
    // The scale of 2 matters for the marks: a fixed size on screen means half as many units on the
    // page.
    ASSERT_EQ(square->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 2.0f), S_OK);
    const std::vector<std::string> texts = Strings(canvas.Rec());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "90\u00B0"), 4);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "10"), 4);
    // Two short strokes at each corner, no arcs.
    EXPECT_EQ(canvas.Rec().Of("line").size(), 8u);
    EXPECT_TRUE(canvas.Rec().Of("arc").empty());
    // Vertex marks of 16 screen pixels.
    std::vector<ShapeCall> marks = canvas.Rec().Of("ellipse");
    ASSERT_EQ(marks.size(), 4u);
    // 16 screen pixels at scale 2 are 8 units, centred on the corner (300, 300), so the mark
    // starts at 296.
    ExpectNear(marks[2].rect, 296.0f, 296.0f, 8.0f, 8.0f);
    EXPECT_EQ(marks[2].color, 0xFFFF0000u);

    // Order: vertices, angles, then lengths.
    const std::vector<std::string> ops = canvas.Rec().Ops();
    // The outline itself is not recorded as an ellipse, so the first ellipse found here belongs to
    // a vertex mark.
    const auto firstMark = std::find(ops.begin(), ops.end(), "ellipse");
    const auto firstString = std::find(ops.begin(), ops.end(), "string");
    EXPECT_LT(firstMark - ops.begin(), firstString - ops.begin());
    EXPECT_EQ(texts.front(), "90\u00B0");
    EXPECT_EQ(texts.back(), "10");
}

TEST(ShapeDisplay, TriangleShowsArcsAndTwoOutlinesEachTheirOwn)
{
    // The height of an equilateral triangle of side 300, about 259.81, so each interior angle is
    // shown as 60 even after the path text is rounded to two decimals.
    const float h = 300.0f * std::sqrt(3.0f) / 2.0f;
    CAtlStringA d;
    d.Format("M0.00 %.2f L150.00 0.00 L300.00 %.2f M400.00 %.2f L550.00 0.00 L700.00 %.2f z", double(h), double(h),
             double(h), double(h));
    ShapePtr two = Polygon(d.GetString(), "showInteriorAngle=\"1\"");
    ASSERT_EQ(two->GetPolygonCount(), 2u);
    ShapeCanvas canvas;
    two->DrawAnnotation(canvas.context, RectF(0, 0, 800, 800), true, 1.0f);
    const std::vector<std::string> texts = Strings(canvas.Rec());
    // Three angles for each triangle. If the neighbours of a first or last vertex were taken from
    // the other outline, those angles would come out different from 60.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "60\u00B0"), 6);
    EXPECT_EQ(canvas.Rec().Of("arc").size(), 6u);
}

TEST(ShapeDisplay, LabelsReadUprightOnRotatedAndMirroredShapes)
{
    // The second transform mirrors the shape: x becomes 300 - x, which maps the square onto itself
    // but would show its texts reversed.
    for (const char* extra : {"transform=\"rotate(30.00,150.00,150.00)\"",
                              "transform=\"rotate(0.00,150.00,150.00)scale(-1,1)translate(-300,0)\""}) {
        ShapePtr square = Polygon(kSquare, (std::string("showSideLength=\"1\" ") + extra).c_str());
        ShapeCanvas canvas;
        square->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
        std::vector<ShapeCall> labels = canvas.Rec().Of("string");
        ASSERT_EQ(labels.size(), 4u) << extra;
        for (const ShapeCall& label : labels) {
            // Taken together the four entries are the identity, so the label's own transform
            // undoes the shape's rotation or mirroring and also the direction of the side. A
            // flipped label would show m11 near -1.
            EXPECT_NEAR(label.transform.m11(), 1.0, 1e-4) << extra;
            EXPECT_NEAR(label.transform.m12(), 0.0, 1e-4) << extra;
            EXPECT_NEAR(label.transform.m21(), 0.0, 1e-4) << extra;
            EXPECT_NEAR(label.transform.m22(), 1.0, 1e-4) << extra;
        }
    }
}

TEST(ShapeDisplay, VertexCoordinatesOnlyInsideAGraph)
{
    ShapePtr square = Polygon(kSquare, "showVertexPoint=\"1\"");
    ShapeCanvas alone;
    square->DrawAnnotation(alone.context, RectF(0, 0, 400, 400), true, 1.0f);
    EXPECT_TRUE(Strings(alone.Rec()).empty());

    CComPtr<CFakeGraph> graph;
    // Attach takes the new object without adding a reference, and the smart pointer releases it at
    // the end of the test.
    graph.Attach(new CFakeGraph());
    square->SetAnnotationParent(CComPtr<IAnnotation4Base>(graph.p));
    ShapeCanvas inside;
    square->DrawAnnotation(inside.context, RectF(0, 0, 400, 400), true, 1.0f);
    const std::vector<std::string> texts = Strings(inside.Rec());
    ASSERT_EQ(texts.size(), 4u);
    // Negating a y of 0 gives minus zero, which must still be printed as "0" and not "-0".
    EXPECT_EQ(texts[0], "(0 , 0)");
    EXPECT_EQ(texts[2], "(30 , -30)");
    // Locals are destroyed in reverse order, so the graph pointer goes before the shape. Clearing
    // the parent first keeps the shape from pointing at it at that moment.
    square->SetAnnotationParent(CComPtr<IAnnotation4Base>());
}

TEST(ShapeDisplay, SideLengthLabelsAreHitAreasAndBecomeTextObjects)
{
    // The label is turned into a text object further down, so the text kind must be registered
    // before that. It is unregistered at the end so that the entry does not carry over into other
    // tests.
    CoAnnotationText::RegisterWithFactory();
    ShapePtr square = Polygon("M0.00 0.00 L360.00 0.00 L360.00 360.00 L0.00 360.00 z", "showSideLength=\"1\"");
    ShapeCanvas canvas;
    // This drawing also sets up the label areas that the point lookups below search. Without it
    // they would find nothing.
    ASSERT_EQ(square->DrawAnnotationRegionStuff(canvas.context, 1.0f, 0, false, false), S_OK);
    std::vector<ShapeCall> frames = canvas.Rec().Of("path");
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].color, 0x4D0080FFu);
    EXPECT_FLOAT_EQ(frames[0].width, 4.0f);

    // The label of the top side sits above its middle.
    const PointF onTop(180.0f, -45.0f);
    // 360 / 30 = 12. A point in the middle of the square is on no label and gives an empty text.
    EXPECT_EQ(Str(square->GetTextForSideLengthSide(onTop)), "12");
    EXPECT_EQ(Str(square->GetTextForSideLengthSide(PointF(180.0f, 180.0f))), "");
    SideLengthHighLight data = square->GetSideLengthSideData(onTop);
    // The length is in page units, before the scale is applied; the middle is that of the side and
    // not of its label.
    EXPECT_FLOAT_EQ(data.m_fSideLength, 360.0f);
    ExpectNear(data.m_ptSideMid, 180.0f, 0.0f);

    CSideLengthProperty label(PROPID_SHAPE_SIDELENGTHLABEL);
    label.m_point = onTop;
    // The text object arrives in m_object although the call answers E_NOTIMPL, so the check has to
    // look at the member and not at the result.
    EXPECT_EQ(square->GetProperty(&label), E_NOTIMPL);
    ASSERT_TRUE(label.m_object);
    EXPECT_EQ(label.m_object->GetAnnotationType(), ANNOTATION_TEXT);
    CTextPropertiesPtr model(25);
    ASSERT_EQ(label.m_object->GetProperty(&model), S_OK);
    ASSERT_NE(model.m_value, nullptr);
    EXPECT_EQ(Str(model.m_value->GetPlainText()), "12");
    // The text model received from GetProperty is owned by the caller and has to be deleted here.
    delete model.m_value;

    // This platform's number reader takes no text: the scale stays.
    EXPECT_EQ(square->PutProperty(label), E_NOTIMPL);
    EXPECT_FLOAT_EQ(square->GetSideLengthScale(), 0.033333335f);
    // The rescaling itself, with a number that was read.
    EXPECT_FALSE(square->RescaleSideLengths(0.0, onTop));
    EXPECT_FALSE(square->RescaleSideLengths(-2.0, onTop));
    EXPECT_FALSE(square->RescaleSideLengths(12.0, PointF(180.0f, 180.0f)));
    EXPECT_FALSE(square->RescaleSideLengths(1e9, onTop));
    EXPECT_TRUE(square->RescaleSideLengths(24.0, onTop));
    // The new scale is the wanted number over the side's real length, 24 / 360, and does not
    // depend on the old scale. As the scale belongs to the shape, the other sides' labels change
    // with it.
    EXPECT_FLOAT_EQ(square->GetSideLengthScale(), 24.0f / 360.0f);

    // Shapes of two outlines have no label areas.
    ShapePtr two = Polygon("M0.00 0.00 L100.00 0.00 L50.00 80.00 M200.00 0.00 L300.00 0.00 L250.00 80.00 z",
                           "showSideLength=\"1\"");
    ShapeCanvas none;
    two->DrawAnnotationRegionStuff(none.context, 1.0f, 0, false, false);
    // Nothing at all is drawn, not even the frames, although the side length display is on.
    EXPECT_TRUE(none.Rec().calls.empty());
    CAnnotationFactory::UnregisterKind(ANNOTATION_TEXT);
}

TEST(ShapeDisplay, OpenOutlineIsDrawnAsAChainWithAStartDot)
{
    ShapePtr shape = Polygon("M0.00 0.00 L100.00 0.00 L100.00 50.00 z");
    // The path ends in "z", but the flag overrules it: the outline is drawn as a chain whose last
    // side is missing.
    shape->PutProperty(CBoolProp(PROPID_SHAPE_OPENOUTLINE, true));
    ShapeCanvas canvas;
    shape->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    std::vector<ShapeCall> chains = canvas.Rec().Of("lines");
    ASSERT_EQ(chains.size(), 1u);
    // Three points and not four, so the start is not repeated at the end to close the chain.
    EXPECT_EQ(chains[0].points.size(), 3u);
    EXPECT_TRUE(canvas.Rec().Of("polygon").empty());
    std::vector<ShapeCall> dots = canvas.Rec().Of("fillellipse");
    ASSERT_EQ(dots.size(), 1u);
    // The dot is 8 across and centred on the first point as drawn, so the check compares it with
    // the recorded chain and not with the path's own coordinates.
    ExpectNear(dots[0].rect, chains[0].points[0].X - 4.0f, chains[0].points[0].Y - 4.0f, 8.0f, 8.0f);
    EXPECT_EQ(dots[0].color, 0xFFFF0000u);
}
