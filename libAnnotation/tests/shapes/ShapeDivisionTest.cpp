/*
 * Exercises cutting a shape into parts, and the search for a text box that fits inside a shape. A
 * dividing test loads a shape from an XML string, passes DivideShape a count and an output list,
 * and reads back the parts' form, label, angles, fill or position. The parts come out of the
 * factory, so the fixture registers the shape kind before a test and removes it afterwards.
 * Rotated shapes are compared in page coordinates, where the parts can be held against the whole
 * they were cut from. The text box tests need no division and call CAnnotationManipulator
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "ShapeTestSupport.h"
#include "OrvelGeometry.h"
#include "annotationhelper.h"

namespace {

typedef CComPtr<CoAnnotationShape> ShapePtr;
typedef CAtlArray<CComPtr<IAnnotation4Base>> Parts;

// Parts and clones are made through the factory.
class ShapeDivision : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so a test never tries to divide
    // without the registration it depends on.
    void SetUp() override { ASSERT_TRUE(CoAnnotationShape::RegisterWithFactory()); }
    void TearDown() override { CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE); }

    static ShapePtr Load(const std::string& xml)
    {
        // hr starts as a failure, so a MakeObject that never writes it is caught by the check
        // below. That check is an EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        HRESULT hr = E_FAIL;
        ShapePtr shape = MakeObject<CoAnnotationShape>(xml.c_str(), &hr);
        EXPECT_EQ(hr, S_OK) << xml;
        return shape;
    }
    // Yields null for an object of another class, so a caller can check the result before using it
    // as a shape.
    static CoAnnotationShape* AsShape(IAnnotation4Base* object) { return dynamic_cast<CoAnnotationShape*>(object); }
    static CAtlString Guid(IAnnotation4Base* object)
    {
        CStringProp guid(PROPID_GUID);
        object->GetProperty(&guid);
        return guid.m_value;
    }
};

// Box 0,0 to 200,200 with its centre at 100,100. rx and ry must stay equal, or the shape no longer
// divides. Tests splice further attributes in at size() - 2, just before the closing two
// characters, so the text must keep ending in them.
const char kCircle[] = "<ellipse cx=\"100\" cy=\"100\" rx=\"100\" ry=\"100\" shapename=\"0\" fill=\"#00ff00\" "
                       "st_id=\"5\" stroke=\"#ff0000\" stroke-width=\"4\"/>";
// 300 by 150 with its centre at 150,75, the point the rotated strips test turns it about. The same
// splice at size() - 2 is used here.
const char kRectangle[] = "<path d=\"M0.00 0.00 L300.00 0.00 L300.00 150.00 L0.00 150.00 z\" fill=\"#0000ff\" "
                          "st_id=\"6\" stroke=\"#000000\" stroke-width=\"2\"/>";

// Every vertex of the part's outline where it stands on the page.
std::vector<PointF> PageCorners(CoAnnotationShape* shape)
{
    // Reads outline 0 alone, so further outlines of a shape would not appear in the result.
    std::vector<PointF> corners;
    for (size_t i = 0; i < shape->GetPolygonPoints(0).GetCount(); ++i)
        corners.push_back(shape->GetPoint(0, int(i), true, false));
    return corners;
}

// Shoelace formula. The modulo joins the last vertex to the first, and fabs makes the winding
// direction irrelevant. For 0,0 100,0 100,50 0,50 the terms are 0, 5000, 5000 and 0, so the area
// is 10000 / 2 = 5000. An empty list gives 0.
float Area(const std::vector<PointF>& points)
{
    float sum = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const PointF& a = points[i];
        const PointF& b = points[(i + 1) % points.size()];
        sum += a.X * b.Y - b.X * a.Y;
    }
    return std::fabs(sum) / 2.0f;
}

} // namespace

TEST_F(ShapeDivision, OnlyCirclesAndRectanglesDivide)
{
    EXPECT_TRUE(Load(kCircle)->IsShapeDivisionAllowed());
    EXPECT_TRUE(Load(kRectangle)->IsShapeDivisionAllowed());
    ShapePtr ellipse = Load("<ellipse cx=\"50\" cy=\"30\" rx=\"50\" ry=\"30\" stroke-width=\"1\"/>");
    EXPECT_FALSE(ellipse->IsShapeDivisionAllowed());
    Parts parts;
    // DivideShape refuses such a shape on its own, without the caller asking
    // IsShapeDivisionAllowed first, and leaves the list empty.
    ellipse->DivideShape(3, parts);
    EXPECT_TRUE(parts.IsEmpty());

    ShapePtr triangle = Load("<path d=\"M0.00 0.00 L100.00 0.00 L50.00 80.00 z\" stroke-width=\"1\"/>");
    EXPECT_FALSE(triangle->IsShapeDivisionAllowed());
    ShapePtr arc = Load("<arc start-angle=\"0\" sweep-angle=\"90\" ellipsRectX=\"0\" ellipsRectY=\"0\" "
                        "ellipsRectWidth=\"100\" ellipsRectHeight=\"100\" stroke-width=\"1\"/>");
    // Refused although its ellipse box is 100 by 100: equal sides of the box alone do not make a
    // circle.
    EXPECT_FALSE(arc->IsShapeDivisionAllowed());

    // A corner of 90.4 degrees still counts as right; one of 91 does not.
    const float nearly = 100.0f * std::tan(0.4f * 3.14159265f / 180.0f);
    // nearly is about 0.70, so the third vertex lands at 99.30,100. Its corner opens to 90.4
    // degrees while the one at 100,0 closes to 89.6. In the second path the vertex at 98,100 tilts
    // the side by atan(2/100), about 1.15 degrees, which is past the tolerance.
    CAtlStringA skewed;
    skewed.Format("<path d=\"M0.00 0.00 L100.00 0.00 L%.4f 100.00 L0.00 100.00 z\" stroke-width=\"1\"/>",
                  double(100.0f - nearly));
    EXPECT_TRUE(Load(skewed.GetString())->IsShapeDivisionAllowed());
    EXPECT_FALSE(Load("<path d=\"M0.00 0.00 L100.00 0.00 L98.00 100.00 L0.00 100.00 z\" stroke-width=\"1\"/>")
                     ->IsShapeDivisionAllowed());

    // A square whose vertex was dragged off the right angle no longer divides.
    ShapePtr square = Load("<path d=\"M0.00 0.00 L100.00 0.00 L100.00 100.00 L0.00 100.00 z\" showVertex=\"1\" "
                           "stroke-width=\"1\"/>");
    // The hit test has to come first: MoveVertex gets just the new position, and the vertex to
    // move is the one hit here. Moving it to 120,100 opens the corner at 100,0 to about 101
    // degrees.
    square->HitTestAnnotationAgainstVertex(PointF(100, 100));
    square->MoveVertex(PointF(120, 100), false);
    EXPECT_FALSE(square->IsShapeDivisionAllowed());
}

TEST_F(ShapeDivision, CircleIntoQuartersOfNinetyDegrees)
{
    ShapePtr circle = Load(kCircle);
    const CAtlString guid = Guid(circle);
    Parts parts;
    circle->DivideShape(4, parts);
    ASSERT_EQ(parts.GetCount(), 4u);
    // A set drops duplicates, so four entries at the end prove four different identities.
    std::set<std::string> guids;
    for (size_t i = 0; i < parts.GetCount(); ++i) {
        CoAnnotationShape* part = AsShape(parts[i]);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetShapeForm(), SHAPEFORM_PIE);
        EXPECT_EQ(part->GetShapeName(), SHAPENAME_PIE);
        EXPECT_EQ(Str(part->GetDivisionLabel()), "4");
        ASSERT_NE(part->GetPie(), nullptr);
        // 360 / 4 gives a sweep of 90, and part i starts where part i - 1 ends: 0, 90, 180, 270.
        // Each part keeps the whole circle's ellipse, not a box of its own sector.
        EXPECT_FLOAT_EQ(part->GetPie()->m_fStartAngle, 90.0f * float(i));
        EXPECT_FLOAT_EQ(part->GetPie()->m_fSweepAngle, 90.0f);
        ExpectNear(part->GetPie()->m_rcEllipse, 0.0f, 0.0f, 200.0f, 200.0f);
        // The divided shape's look comes along.
        EXPECT_EQ(part->GetFill().m_SolidBrush.m_Color.GetValue() & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(GetLong(part, PROPID_LINETHICKNESS), 4);
        guids.insert(Str(Guid(part)));
    }
    // Fresh identities for the parts; the circle keeps its own.
    EXPECT_EQ(guids.size(), 4u);
    EXPECT_EQ(guids.count(Str(guid)), 0u);
    EXPECT_EQ(Str(Guid(circle)), Str(guid));

    // Each shows the fraction three quarters out along its middle.
    ShapeCanvas canvas;
    parts[0]->DrawAnnotation(canvas.context, RectF(0, 0, 400, 400), true, 1.0f);
    std::vector<ShapeCall> texts = canvas.Rec().Of("string");
    // The fraction is written as three strings: numerator, bar, denominator. Index 2 is therefore
    // the denominator and index 1 the bar, whose position marks the middle of the label.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, "4");
    // The first quarter's middle direction is 45 degrees, where x and y are equal. Three quarters
    // of the radius 100 is 75, and 75 / sqrt(2) is about 53.03, so both coordinates are about
    // 153.03.
    const float out = 100.0f + 75.0f / std::sqrt(2.0f);
    ExpectNear(texts[1].a, out, out, 1e-2f);

    Parts none;
    // A count of zero must not reach the division of 360 degrees; it produces no parts.
    circle->DivideShape(0, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(ShapeDivision, RotatedCircleGivesPiecesTurnedWithIt)
{
    ShapePtr circle = Load(std::string(kCircle).replace(std::string(kCircle).size() - 2, 0,
                                                        " transform=\"rotate(30.00,100.00,100.00)\""));
    ASSERT_FLOAT_EQ(circle->get_Rotation(), 30.0f);
    Parts parts;
    circle->DivideShape(2, parts);
    ASSERT_EQ(parts.GetCount(), 2u);
    for (size_t i = 0; i < parts.GetCount(); ++i) {
        EXPECT_FLOAT_EQ(parts[i]->get_Rotation(), 30.0f);
        // The half's box turned about the circle's centre: the piece lies
        // where it was inside the circle.
        const PointF centre = CAnnotationManipulator::GetAnnotationCenter(parts[i]);
        // Turning about the circle's centre keeps distances from that centre, so the radius of 100
        // bounds the piece's centre at any rotation.
        EXPECT_LE(std::hypot(centre.X - 100.0f, centre.Y - 100.0f), 100.0f);
    }
}

TEST_F(ShapeDivision, RotatedRectangleIntoStripsThatCoverIt)
{
    ShapePtr rect = Load(std::string(kRectangle).replace(std::string(kRectangle).size() - 2, 0,
                                                         " transform=\"rotate(30.00,150.00,75.00)\""));
    const std::vector<PointF> whole = PageCorners(rect);
    Parts parts;
    rect->DivideShape(3, parts);
    ASSERT_EQ(parts.GetCount(), 3u);
    float area = 0.0f;
    for (size_t i = 0; i < parts.GetCount(); ++i) {
        CoAnnotationShape* strip = AsShape(parts[i]);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetShapeName(), SHAPENAME_POLYGON);
        EXPECT_EQ(Str(strip->GetDivisionLabel()), "3");
        EXPECT_FLOAT_EQ(strip->get_Rotation(), 30.0f);
        const std::vector<PointF> corners = PageCorners(strip);
        ASSERT_EQ(corners.size(), 4u);
        // Rotation does not change area, so the sum over the turned strips can be compared with
        // the plain 300 by 150 at the end, whichever way the cuts run.
        area += Area(corners);
        // Every corner lies on the rectangle.
        CAtlArray<PointF> outline;
        for (const PointF& p : whole)
            outline.Add(p);
        for (const PointF& p : corners) {
            // A strip corner may sit exactly on the rectangle's edge, where float rounding can put
            // it just outside. The second try moves it 0.1 percent towards the centre: an outer
            // corner, 167.7 away, shifts by about 0.17.
            PointF inward(p.X + (150.0f - p.X) * 1e-3f, p.Y + (75.0f - p.Y) * 1e-3f);
            EXPECT_TRUE(COrvelGeometry::IsPointInPolygon(&outline, p, true) ||
                        COrvelGeometry::IsPointInPolygon(&outline, inward, true))
                << p.X << "," << p.Y;
        }
        // A strip is itself a rectangle, which is what lets it be divided again below.
        EXPECT_TRUE(strip->IsShapeDivisionAllowed());
    }
    EXPECT_NEAR(area, 300.0f * 150.0f, 1.0f);

    // A strip divided again carries the product of both denominators.
    Parts halves;
    parts[1]->DivideShape(2, halves);
    ASSERT_EQ(halves.GetCount(), 2u);
    // 3 * 2 = 6: half of a third is a sixth of the first rectangle.
    EXPECT_EQ(Str(AsShape(halves[0])->GetDivisionLabel()), "6");
}

TEST_F(ShapeDivision, LabelThatIsNoNumberCountsAsNothing)
{
    ShapePtr rect = Load(std::string(kRectangle).replace(std::string(kRectangle).size() - 2, 0,
                                                         " shapeDivisionLabel=\"half\""));
    Parts parts;
    rect->DivideShape(2, parts);
    ASSERT_EQ(parts.GetCount(), 2u);
    // The old label is multiplied by the count, and "half" reads as 0, so 0 * 2 = 0. A shape with
    // no label behaves as if it had 1, which is why the strips above show "3".
    EXPECT_EQ(Str(AsShape(parts[0])->GetDivisionLabel()), "0");
}

TEST_F(ShapeDivision, PartsKeepAGradientFill)
{
    ShapePtr circle = Load(kCircle);
    SDBrushConfigure gradient;
    gradient.m_eBrushType = SDBrushTypeLinearGradient;
    gradient.m_LinearGradientBrush.m_Color1 = Color(0xFF112233);
    gradient.m_LinearGradientBrush.m_Color2 = Color(0xFF445566);
    gradient.m_LinearGradientBrush.m_nColors = 2;
    gradient.m_nID = 321;
    circle->PutProperty(CBrushProperties(PROPID_SHAPE_BRUSH, gradient));
    Parts parts;
    circle->DivideShape(3, parts);
    ASSERT_EQ(parts.GetCount(), 3u);
    // The last part is read, and its brush must match in type, id and colour. The mask on the
    // colour leaves alpha out of the comparison.
    const SDBrushConfigure& fill = AsShape(parts[2])->GetFill();
    EXPECT_EQ(fill.m_eBrushType, SDBrushTypeLinearGradient);
    EXPECT_EQ(fill.m_nID, 321);
    EXPECT_EQ(fill.m_LinearGradientBrush.m_Color1.GetValue() & 0xFFFFFF, 0x112233u);
}

TEST_F(ShapeDivision, TextBoxGrowsFromTheMiddleOfTheShape)
{
    for (const char* xml : {"<ellipse cx=\"300\" cy=\"200\" rx=\"80\" ry=\"80\" stroke=\"#000000\" "
                            "stroke-width=\"2\"/>",
                            "<ellipse cx=\"300\" cy=\"200\" rx=\"80\" ry=\"80\" fill=\"#ff0000\" "
                            "stroke=\"#000000\" stroke-width=\"2\"/>"}) {
        ShapePtr circle = Load(xml);
        // The result is in fractions of the shape's box, so 0.5,0.5 is the middle and the circle
        // has radius 0.5. A centred square inside it can be at most about 0.707 wide, hence the
        // bounds on either side of that.
        const RectF r = CAnnotationManipulator::FindBestTextEditRect(circle);
        EXPECT_GT(r.Width, 0.3f) << xml;
        EXPECT_LT(r.Width, 1.0f) << xml;
        EXPECT_GT(r.Height, 0.3f) << xml;
        // Its corners lie inside the circle.
        for (const PointF& corner : {PointF(r.X, r.Y), PointF(r.X + r.Width, r.Y + r.Height)})
            EXPECT_LE(std::hypot(corner.X - 0.5f, corner.Y - 0.5f), 0.5f) << xml;
        // The shape itself is left as it was.
        ExpectNear(BoxOf(circle), 220.0f, 120.0f, 160.0f, 160.0f);
    }

    // A crescent's middle is not inside it; a sliver is too thin.
    ShapePtr crescent = Load("<path d=\"M0.00 0.00 L100.00 0.00 L100.00 30.00 L30.00 30.00 L30.00 70.00 "
                             "L100.00 70.00 L100.00 100.00 L0.00 100.00 z\" stroke=\"#000000\" stroke-width=\"2\"/>");
    // The notch spans 30 to 100 across and 30 to 70 down, so the middle at 50,50 falls in it.
    // 0,0,1,1 is the fallback: the whole box.
    ExpectNear(CAnnotationManipulator::FindBestTextEditRect(crescent), 0.0f, 0.0f, 1.0f, 1.0f);
    ShapePtr sliver = Load("<path d=\"M0.00 0.00 L10.00 0.00 L100.00 90.00 L100.00 100.00 L90.00 100.00 "
                           "L0.00 10.00 z\" stroke=\"#000000\" stroke-width=\"2\"/>");
    // The band holds the middle, but it runs diagonally and is only about 14 units across.
    ExpectNear(CAnnotationManipulator::FindBestTextEditRect(sliver), 0.0f, 0.0f, 1.0f, 1.0f);
    ExpectNear(CAnnotationManipulator::FindBestTextEditRect(nullptr), 0.0f, 0.0f, 1.0f, 1.0f);
}

TEST_F(ShapeDivision, FitsInsideNeedsEveryProbeInside)
{
    ShapePtr square = Load("<path d=\"M0.00 0.00 L100.00 0.00 L100.00 100.00 L0.00 100.00 z\" stroke=\"#000000\" "
                           "stroke-width=\"2\"/>");
    EXPECT_TRUE(CAnnotationManipulator::FitsInside(square, RectF(30, 30, 40, 40)));
    // Reaches from 30 to 110, past the right side at 100. The next rectangle starts at -30 and
    // fails on the left, so both directions are covered.
    EXPECT_FALSE(CAnnotationManipulator::FitsInside(square, RectF(30, 30, 80, 40)));
    EXPECT_FALSE(CAnnotationManipulator::FitsInside(square, RectF(-30, 30, 40, 40)));
    // No shape means nothing fits, whereas the search above answers null with the whole box.
    EXPECT_FALSE(CAnnotationManipulator::FitsInside(nullptr, RectF(30, 30, 40, 40)));
}
