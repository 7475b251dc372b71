// The importer's drawing elements: the value readers for dash arrays and
// transforms, and shapes imported into a saved lesson with the properties of
// their groups and their own.
#include "AnnotationShape.h"
#include "BrushProperties.h"
#include "ImportFixture.h"
#include "annotationlinebased.h"

#include <cmath>

namespace {

// Checks how drawing markup becomes lesson objects. The first two tests call the value readers
// directly on tables of texts. The others pass a fragment to Import, open the result as a
// SavedLesson and fetch objects by index, which follows document order, so the expectations cover
// what survives saving. Long, Colour and Bounds read the values back, and the fixture's scaleX and
// scaleY turn markup coordinates into lesson coordinates.
TEST(ShapeValueReaders, DashArraysGiveTheNearestStyle)
{
    const struct {
        const char* value;
        eSDDashStyle expected;
    } cases[] = {
        {"", SDDashStyleSolid},          {"4,2", SDDashStyleDash},           {"4, 4", SDDashStyleDot},
        {"6, 2, 2, 2", SDDashStyleDashDot}, {"6, 3, 2, 2", SDDashStyleSolid}, {"3,2,2,2", SDDashStyleSolid},
        {"8,2,2,2,2,2", SDDashStyleDashDotDot}, {"8,2,2,2,2,3", SDDashStyleSolid}, {"5", SDDashStyleSolid},
        {"1,2,3", SDDashStyleSolid},     {"4 2", SDDashStyleSolid},          {"x,1", SDDashStyleSolid},
    };
    for (const auto& c : cases) {
        // Starts on a style that the Solid rows must replace, which shows that an unmatched array
        // resets the style instead of keeping the old one. A near match is not enough: "6, 2, 2,
        // 2" is DashDot, yet "6, 3, 2, 2" and "3,2,2,2" give Solid.
        eSDDashStyle style = SDDashStyleDashDotDot;
        ParseDashArrayInfo(CAtlStringA(c.value), style);
        EXPECT_EQ(style, c.expected) << c.value;
    }
}

// Angles are taken as they stand, while centres and shifts are multiplied by the scales: with
// scales 2 and 3, rotate(45,4,6) gives the centre 8, 18 and translate(10,5) gives 20, 15. Blanks
// do not separate numbers, so "30 5 5" reads as 3055, and "10 5" as 105 with y untouched. A number
// that overflows or is not finite gives 0.
TEST(ShapeValueReaders, OnlyTheFirstTranslateAndRotateCount)
{
    const struct {
        const char* value;
        float scaleX, scaleY;
        float angle, centreX, centreY, x, y;
    } cases[] = {
        // Untouched values keep the 7 they started with.
        {"rotate(30) translate(10,5)", 2, 1, 30, 7, 7, 20, 5},
        {"translate(10,5) rotate(45,4,6) translate(99,99) rotate(1)", 2, 3, 45, 8, 18, 20, 15},
        {"rotate(30 5 5)", 1, 1, 3055, 7, 7, 7, 7},
        {"translate(10 5)", 1, 1, 7, 7, 7, 105, 7},
        {"translate ( 3 , 4 )", 1, 1, 7, 7, 7, 3, 4},
        {"scale(2) matrix(1,0,0,1,5,5) skewX(3)", 1, 1, 7, 7, 7, 7, 7},
        {"translate:3 rotate", 1, 1, 7, 7, 7, 7, 7},
        {"translate(1e999,nan)", 1, 1, 7, 7, 7, 0, 0},
        {"", 1, 1, 7, 7, 7, 7, 7},
    };
    for (const auto& c : cases) {
        float angle = 7;
        PointF centre(7, 7), shift(7, 7);
        ParseRotationInfo(CAtlStringA(c.value), angle, centre, c.scaleX, c.scaleY);
        ParseTraslationInfo(CAtlStringA(c.value), shift, c.scaleX, c.scaleY);
        EXPECT_FLOAT_EQ(angle, c.angle) << c.value;
        EXPECT_FLOAT_EQ(centre.X, c.centreX) << c.value;
        EXPECT_FLOAT_EQ(centre.Y, c.centreY) << c.value;
        EXPECT_FLOAT_EQ(shift.X, c.x) << c.value;
        EXPECT_FLOAT_EQ(shift.Y, c.y) << c.value;
    }
}

// The saved object's property as a number, or -2 when it has none.
long Long(IAnnotation4Base* object, PROPERTYID id)
{
    CLongProp value(id);
    return object && SUCCEEDED(object->GetProperty(&value)) ? static_cast<long>(value.m_value) : -2;
}

// The result has red in the low byte, so pure blue is 0xFF0000; -2 again stands for no value,
// which no expected colour equals.
long Colour(IAnnotation4Base* object, PROPERTYID id)
{
    CColorProp value(id);
    return object && SUCCEEDED(object->GetProperty(&value)) ? static_cast<long>(value.m_value) : -2;
}

// Gives the position before any rotation: the rectangle turned by 30 degrees further down still
// reports its unturned corner. Unlike Long and Colour, this needs a non-null object.
RectF Bounds(IAnnotation4Base* object)
{
    RectF bounds;
    object->get_RawPosition(&bounds);
    return bounds;
}

// A copy, so that comparing it binds no reference to the class constant.
const eSDBrushType kNoFill = SDBrushConfigure::BrushTypeTransparent;

class DrawingElements : public ImportContent
{
};

// Pins what a shape inherits. Stroke colour and width come from the group unless the shape sets
// its own, but the fill does not: the third rectangle names none and stays unfilled inside a group
// with a red fill. Widths lose their fraction, so 2.9 is stored as 2.
TEST_F(DrawingElements, RectanglesTakeTheirOwnFillAndTheGroupsStroke)
{
    SavedLesson lesson(Import("<svg:g fill=\"red\" stroke=\"blue\" stroke-width=\"6\">"
                              "<svg:rect id=\"none\" fill=\"none\" x=\"1\" y=\"2\" width=\"30\" height=\"60\"/>"
                              "<svg:rect id=\"half\" fill=\"red\" fill-opacity=\"0.5\" width=\"30\" height=\"30\"/>"
                              "<svg:rect id=\"bare\" width=\"30\" height=\"30\" stroke-width=\"2.9\"/>"
                              "</svg:g>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 3u);
    const struct {
        unsigned index;
        eSDBrushType brush;
        long width;
    } cases[] = {{0, kNoFill, 6},
                 {1, static_cast<eSDBrushType>(0), 6},
                 {2, kNoFill, 2}};
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> object = lesson.Object(0, c.index);
        ASSERT_TRUE(object != nullptr);
        EXPECT_EQ(object->GetAnnotationType(), ANNOTATION_SHAPE);
        CBrushProperties brush(PROPID_SHAPE_BRUSH);
        ASSERT_TRUE(SUCCEEDED(object->GetProperty(&brush))) << c.index;
        EXPECT_EQ(brush.m_value.m_eBrushType, c.brush) << c.index;
        EXPECT_EQ(Colour(object, PROPID_LINECOLOR), 0xFF0000) << c.index << ": blue from the group";
        EXPECT_EQ(Long(object, PROPID_LINETHICKNESS), c.width) << c.index;
    }
    CComPtr<IAnnotation4Base> half = lesson.Object(0, 1);
    CBrushProperties brush(PROPID_SHAPE_BRUSH);
    ASSERT_TRUE(SUCCEEDED(half->GetProperty(&brush)));
    // The brush colour is ordered alpha, red, green, blue, unlike the line colour. Its alpha stays
    // 0xFF although fill-opacity is 0.5, because the opacity goes to the object's transparency
    // property, checked next.
    EXPECT_EQ(brush.m_value.m_SolidBrush.m_Color.GetValue(), 0xFFFF0000u);
    // The lesson stores opacity as a fraction, so 127 may come back as 128.
    EXPECT_NEAR(Long(half, PROPID_TRANSPARENCY), 127, 1);
    const RectF placed = Bounds(lesson.Object(0, 0));
    EXPECT_NEAR(placed.X, 1 * scaleX, 0.5);
    EXPECT_NEAR(placed.Y, 2 * scaleY, 0.5);
    EXPECT_NEAR(placed.Width, 30 * scaleX, 0.5);
    EXPECT_NEAR(placed.Height, 60 * scaleY, 0.5);
}

// The circle's one radius takes the horizontal scale for both axes: 10 * 2 * 2 gives 40 wide and
// 40 high. The ellipse scales each radius by its own axis and, with these numbers, also ends at 40
// by 40, from 10 * 2 * 2 and 20 * 1 * 2.
TEST_F(DrawingElements, ACircleRadiusIsScaledHorizontallyOnly)
{
    SavedLesson lesson(Import("<svg:circle cx=\"50\" cy=\"100\" r=\"10\"/>"
                              "<svg:ellipse cx=\"50\" cy=\"100\" rx=\"10\" ry=\"20\" fill=\"#00ff00\" fill-opacity=\"0\"/>",
                              0, "<svg:svg viewbox=\"0 0 400 800\">"));
    ASSERT_TRUE(lesson.opened);
    // The literals below hold only for the scales 2 and 1, so any other scale stops the test here.
    ASSERT_FLOAT_EQ(scaleX, 2);
    ASSERT_FLOAT_EQ(scaleY, 1);
    ASSERT_EQ(lesson.Objects(0), 2u);
    const RectF circle = Bounds(lesson.Object(0, 0));
    EXPECT_NEAR(circle.Width, 40, 0.5);
    EXPECT_NEAR(circle.Height, 40, 0.5) << "a circle, not an ellipse";
    EXPECT_NEAR(circle.X + circle.Width / 2, 100, 0.5);
    EXPECT_NEAR(circle.Y + circle.Height / 2, 100, 0.5);
    const RectF ellipse = Bounds(lesson.Object(0, 1));
    EXPECT_NEAR(ellipse.Width, 40, 0.5);
    EXPECT_NEAR(ellipse.Height, 40, 0.5);
    CBrushProperties brush(PROPID_SHAPE_BRUSH);
    ASSERT_TRUE(SUCCEEDED(lesson.Object(0, 1)->GetProperty(&brush)));
    EXPECT_EQ(brush.m_value.m_eBrushType, kNoFill) << "no opacity is no fill";
}

// Group values last until the group's end tag: the third line, outside it, gets the defaults of
// black, width 3, opaque and solid. The second line overrides width, opacity and dashes but still
// takes the group's green.
TEST_F(DrawingElements, LinesTakeTheGroupUntilItEndsAndTheirOwnValues)
{
    SavedLesson lesson(Import("<svg:g stroke=\"#00ff00\" stroke-width=\"7\" stroke-dasharray=\"9,9\">"
                              "<svg:line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\"/>"
                              "<svg:line x2=\"100\" y2=\"60\" stroke-width=\"2.9\" stroke-opacity=\"0.5\" "
                              "stroke-dasharray=\"4,4\" transform=\"translate(10,5)\"/>"
                              "</svg:g>"
                              "<svg:line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"0\"/>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 3u);
    // Fractions are cut, not rounded: width 2.9 becomes 2, and opacity 0.5 * 255 = 127.5 becomes
    // 127.
    const struct {
        unsigned index;
        long colour, width, alpha, dash;
    } cases[] = {{0, 0x00FF00, 7, 255, SDDashStyleDash},
                 {1, 0x00FF00, 2, 127, SDDashStyleDot},
                 {2, 0, 3, 255, SDDashStyleSolid}};
    for (const auto& c : cases) {
        CComPtr<IAnnotation4Base> line = lesson.Object(0, c.index);
        ASSERT_TRUE(line != nullptr);
        EXPECT_EQ(line->GetAnnotationType(), ANNOTATION_STRAIGHTLINE);
        EXPECT_EQ(Colour(line, PROPID_LINECOLOR), c.colour) << c.index;
        EXPECT_EQ(Long(line, PROPID_LINETHICKNESS), c.width) << c.index;
        EXPECT_NEAR(Long(line, PROPID_TRANSPARENCY), c.alpha, 1) << c.index;
        EXPECT_EQ(Long(line, PROPID_DASHSTYLE), c.dash) << c.index;
    }
    // Only x2 and y2: the line starts at the origin plus the translation.
    const RectF shifted = Bounds(lesson.Object(0, 1));
    // The plain 10 and 100 rely on the default page having a horizontal scale of 1; the vertical
    // values need their factor.
    EXPECT_NEAR(shifted.X, 10, 1);
    EXPECT_NEAR(shifted.Y, 5 * scaleY, 1);
    EXPECT_NEAR(shifted.Width, 100, 1);
    EXPECT_NEAR(shifted.Height, 60 * scaleY, 1);
}

// The translation is added to the corner unturned, although the rotation stands first in the
// attribute: 100 + 10 = 110 across and 90 + 6 = 96 down, the latter then scaled.
TEST_F(DrawingElements, ARotationWithoutCentreTurnsTheShapeAndTheTranslationMovesIt)
{
    SavedLesson lesson(Import("<svg:rect x=\"100\" y=\"90\" width=\"40\" height=\"30\" fill=\"red\" "
                              "transform=\"rotate(30) translate(10,6)\"/>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 1u);
    CComPtr<IAnnotation4Base> rect = lesson.Object(0, 0);
    EXPECT_NEAR(rect->get_Rotation(), 30, 0.01);
    EXPECT_NEAR(rect->GetAnnotationRotationPoint().X, 0, 0.01) << "no centre: the page origin";
    EXPECT_NEAR(rect->GetAnnotationRotationPoint().Y, 0, 0.01);
    const RectF placed = Bounds(rect);
    EXPECT_NEAR(placed.X, 110, 0.5);
    EXPECT_NEAR(placed.Y, 96 * scaleY, 0.5);
}

// Polylines differ from lines: inside a group a polyline keeps the defaults, black and width 3,
// where a line would take the group's stroke.
TEST_F(DrawingElements, PolylinesKeepTheirOwnStrokeAndPolygonsTheirTexts)
{
    SavedLesson lesson(Import("<svg:g stroke=\"red\" stroke-width=\"9\">"
                              "<svg:polyline points=\"0,0 10,0 10,30\" transform=\"translate(5,0)\"/>"
                              "</svg:g>"
                              "<svg:polygon points=\"10,20 30,40 50,20\" stroke-width=\"4\" stroke-dasharray=\"4,2\"/>"
                              // Quotes in the texts stay inside their attributes.
                              "<svg:polygon points=\"10,20 30,40 50,20\" fill=\"red&quot; stroke-width=&quot;50\"/>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 3u);
    CComPtr<IAnnotation4Base> polyline = lesson.Object(0, 0);
    EXPECT_EQ(Colour(polyline, PROPID_LINECOLOR), 0) << "the element's black, not the group's red";
    EXPECT_EQ(Long(polyline, PROPID_LINETHICKNESS), 3);
    const RectF line = Bounds(polyline);
    EXPECT_NEAR(line.Height, 30 * scaleY, 3);
    EXPECT_GT(line.X, 2);
    CComPtr<IAnnotation4Base> polygon = lesson.Object(0, 1);
    EXPECT_EQ(polygon->GetAnnotationType(), ANNOTATION_SHAPE);
    EXPECT_EQ(Long(polygon, PROPID_LINETHICKNESS), 4);
    EXPECT_EQ(Long(polygon, PROPID_DASHSTYLE), SDDashStyleDash);
    // This polygon's fill decodes to a text that contains quotes and a stroke-width of 50. Passed
    // on unescaped, it would become an attribute of its own; the default width 3 shows that it
    // stayed one value.
    EXPECT_EQ(Long(lesson.Object(0, 2), PROPID_LINETHICKNESS), 3);
    const RectF bounds = Bounds(lesson.Object(0, 1));
    EXPECT_NEAR(bounds.Width, 40, 5);
}

TEST_F(DrawingElements, PolylinePointsReadTheSameWhateverSeparatesThem)
{
    SavedLesson plain(Import("<svg:polyline points=\"0,0 10,0 10,30\"/>"));
    ASSERT_TRUE(plain.opened);
    ASSERT_EQ(plain.Objects(0), 1u);
    // The plain import is the reference for every variant, so it is checked against the markup
    // first; otherwise a reader that stopped early could give the same wrong box each time and
    // pass.
    const RectF expected = Bounds(plain.Object(0, 0));
    EXPECT_NEAR(expected.Width, 10, 0.5) << "every point is read";
    EXPECT_NEAR(expected.Height, 30 * scaleY, 0.5);
    const char* const variants[] = {"0,0  10,0   10,30", " 0,0 10,0 10,30 ", "0,0 10,0 10,30 "};
    for (const char* points : variants) {
        SCOPED_TRACE(points);
        SavedLesson lesson(Import(QString("<svg:polyline points=\"%1\"/>").arg(points)));
        ASSERT_TRUE(lesson.opened);
        ASSERT_EQ(lesson.Objects(0), 1u);
        const RectF bounds = Bounds(lesson.Object(0, 0));
        EXPECT_NEAR(bounds.X, expected.X, 0.01);
        EXPECT_NEAR(bounds.Y, expected.Y, 0.01);
        EXPECT_NEAR(bounds.Width, expected.Width, 0.01);
        EXPECT_NEAR(bounds.Height, expected.Height, 0.01);
    }
    SavedLesson odd(Import("<svg:polyline points=\"0,0 10,0 &amp;&lt;&quot; 10,30\"/>"));
    ASSERT_TRUE(odd.opened) << "markup characters in the points end no element";
}

// The rectangle is the child the switch takes, so the group and the circle after it are skipped.
// The skipped group must leave the stack as it was: a push without its pop would give the last
// line width 20, and a pop without its push would lose the outer 8.
TEST_F(DrawingElements, AShapeEndsTheSwitchAndAGroupSkippedInsideItKeepsTheStackEven)
{
    SavedLesson lesson(Import("<svg:g stroke-width=\"8\"><svg:switch><svg:rect width=\"5\" height=\"5\"/>"
                              "<svg:g stroke-width=\"20\"><svg:line x2=\"9\"/></svg:g>"
                              "<svg:circle r=\"4\"/></svg:switch>"
                              "<svg:line x2=\"9\"/></svg:g>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 2u) << "the rectangle, and the line after the switch";
    EXPECT_EQ(Long(lesson.Object(0, 1), PROPID_LINETHICKNESS), 8) << "the outer group's width";
}

} // namespace

namespace {

TEST_F(DrawingElements, MediaArePlacedTurnedAndNamedByTheirKind)
{
    // Not a playable film: the lesson keeps it as an attachment under the
    // name it was copied to.
    WriteFile(folder.filePath("clip.mpg"), QByteArray(4096, '\0'));
    SavedLesson lesson(Import("<svg:video xlink:href=\"clip.mpg\" x=\"10\" y=\"20\" width=\"40\" height=\"30\"/>"
                              "<svg:image xlink:href=\"pic.png\" x=\"10\" y=\"20\" width=\"40\" height=\"30\" "
                              "fill-opacity=\"0.5\" transform=\"rotate(30,5,6) translate(10,6)\"/>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 2u);
    CStringProp name(27);
    ASSERT_TRUE(SUCCEEDED(lesson.Object(0, 0)->GetProperty(&name)));
    EXPECT_EQ(QString(name.m_value), QStringLiteral("clip.mpeg"));
    CComPtr<IAnnotation4Base> image = lesson.Object(0, 1);
    EXPECT_EQ(image->GetAnnotationType(), ANNOTATION_RASTERIMAGE);
    EXPECT_NEAR(image->get_Rotation(), 30, 0.01);
    // The rotation centre is scaled but not moved by the translation: it stays at 5, 6 in markup
    // units while the box goes from 10, 20 to 20, 26.
    EXPECT_NEAR(image->GetAnnotationRotationPoint().X, 5 * scaleX, 0.01);
    EXPECT_NEAR(image->GetAnnotationRotationPoint().Y, 6 * scaleY, 0.01);
    const RectF placed = Bounds(image);
    EXPECT_NEAR(placed.X, (10 + 10) * scaleX, 0.5);
    EXPECT_NEAR(placed.Y, (20 + 6) * scaleY, 0.5);
    EXPECT_NEAR(Long(image, PROPID_TRANSPARENCY), 127, 1);
}

// Records name their shape by id, so their order is free: the one for the second line comes before
// the one for the rectangle, which stands earlier on the page.
TEST_F(DrawingElements, RecordsGiveLinesTheirEndsAndShapesTheirRevealer)
{
    SavedLesson lesson(Import("<svg:line id=\"l\" x1=\"5\" y1=\"5\" x2=\"100\" y2=\"50\"/>"
                              "<svg:rect id=\"r\" width=\"30\" height=\"30\" fill=\"red\"/>"
                              "<svg:line id=\"m\" x2=\"100\" y2=\"50\"/>"
                              "<iwb:element ref=\"l\" stroke-lineshape-start=\"arrow\" stroke-lineshape-end=\"circle\"/>"
                              "<iwb:element ref=\"m\" stroke-lineshape-start=\"line\" stroke-lineshape-end=\"x\" "
                              "revealer=\"true\"/>"
                              "<iwb:element ref=\"r\" revealer=\"true\"/>"));
    ASSERT_TRUE(lesson.opened);
    ASSERT_EQ(lesson.Objects(0), 3u);
    const struct {
        unsigned index;
        // An end of -1 marks a shape name the reader does not know; the loop then only rules out
        // the three anchors instead of expecting one exact value.
        long start, end;
    } lines[] = {{0, SDLineCapArrowAnchor, SDLineCapRoundAnchor}, {2, SDLineCapSquareAnchor, -1}};
    for (const auto& line : lines) {
        EXPECT_EQ(Long(lesson.Object(0, line.index), PROPID_LINESTARTTYPE), line.start) << line.index;
        const long end = Long(lesson.Object(0, line.index), PROPID_LINEENDTYPE);
        if (line.end >= 0)
            EXPECT_EQ(end, line.end) << line.index;
        else // An unknown name gives a plain end, however the lesson stores it.
            EXPECT_TRUE(end != SDLineCapArrowAnchor && end != SDLineCapRoundAnchor && end != SDLineCapSquareAnchor)
                << end;
    }
    CStringProp animation(PROPID_ANIMATIONTYPE);
    ASSERT_TRUE(SUCCEEDED(lesson.Object(0, 1)->GetProperty(&animation)));
    EXPECT_EQ(QString(animation.m_value), QStringLiteral("Fly Out"));
    CStringProp none(PROPID_ANIMATIONTYPE);
    // The result is left unchecked, as a line may have no such property. Either way the value must
    // not be the revealer's, although this line's record says revealer="true".
    lesson.Object(0, 2)->GetProperty(&none);
    EXPECT_NE(QString(none.m_value), QStringLiteral("Fly Out")) << "only shapes reveal";
}

} // namespace
