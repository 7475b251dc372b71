/*
 * Builds pen strokes from plain geometry, has them classified, and checks which annotation the
 * manipulator makes of each, down to the attribute texts. Ink is faked by a class that holds its
 * stroke, while the made shapes are recording objects supplied through the annotation factory, so
 * a test can read the element and the properties they were given. The fixture registers those
 * kinds before a test and removes them after it, as the factory is shared between tests. Two
 * further groups need no fixture: one asks whether ink can outline a table, the other whether it
 * reads as text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnnProp.h"
#include "ConnectionTestSupport.h"
#include "IORVELInkRecognizer.h"
#include "ServicesTestSupport.h"
#include "WhittlePointFilter.h"
#include "annotationhelper.h"
#include "gesture.h"

namespace {

typedef CAnnotationManipulator M;
typedef std::vector<tagPenPointF> Stroke;

tagPenPointF P(float x, float y)
{
    return tagPenPointF{x, y, true, -1};
}

// A closed ellipse through its four extremes.
Stroke Ellipse(float cx, float cy, float rx, float ry)
{
    Stroke s;
    // The angles run from 0 to 360 inclusive, which gives 73 points with the last one back at the
    // start, so the stroke is closed. A step of 5 also lands on 90, 180 and 270: Ellipse(60, 45,
    // 50, 25) reaches x 10 and 110 and y 20 and 70.
    for (int a = 0; a <= 360; a += 5)
        s.push_back(P(cx + rx * std::cos(a * 3.14159265f / 180), cy + ry * std::sin(a * 3.14159265f / 180)));
    return s;
}

// Straight runs through the corners, closed.
Stroke Polyline(const std::vector<PointF>& corners, int steps = 20)
{
    Stroke s;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list. A run leaves
    // out its own end point, which the next run adds as its start, so no corner is stored twice in
    // a row.
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        for (int k = 0; k < steps; ++k) {
            // The cast keeps this from being an integer division, which would give 0 for each k
            // below steps. With 20 steps, k = 5 lies a quarter of the way along the side.
            float t = float(k) / steps;
            s.push_back(P(corners[i].X + t * (corners[i + 1].X - corners[i].X),
                          corners[i].Y + t * (corners[i + 1].Y - corners[i].Y)));
        }
    // The end of the last run is still missing here. Corners must hold at least one point, as
    // back() has no meaning on an empty vector. A rectangle comes to 4 * 20 + 1 = 81 points.
    s.push_back(P(corners.back().X, corners.back().Y));
    return s;
}

Stroke Rectangle(float x, float y, float w, float h)
{
    // The first corner is given again at the end; without it the fourth side would be missing and
    // the stroke would stay open.
    return Polyline({PointF(x, y), PointF(x + w, y), PointF(x + w, y + h), PointF(x, y + h), PointF(x, y)});
}

Stroke Line(float x1, float y1, float x2, float y2)
{
    return Polyline({PointF(x1, y1), PointF(x2, y2)});
}

void Fill(CAtlArray<tagPenPointF>& out, const Stroke& stroke)
{
    // Clearing first lets one array serve several strokes, as in the triangle and star test.
    out.RemoveAll();
    for (const tagPenPointF& p : stroke)
        out.Add(p);
}

unsigned Code(const Stroke& stroke)
{
    CAtlArray<tagPenPointF> points;
    Fill(points, stroke);
    return CShapeRecognizer(points).Recognize();
}

// Ink with its stroke and its look; it can also stand for a straight line.
class CInk : public CFakeAnnotation
{
public:
    // The stroke is copied, so the caller's vector may change or go away afterwards.
    CInk(ANNOTATION_TYPE type, const Stroke& stroke) : CFakeAnnotation(nullptr, type), points(stroke) {}

    // Appends to the array without clearing it, ignores both flags and succeeds even for an empty
    // stroke.
    HRESULT GetAnnotationAsVectorList(bool, CAtlArray<tagPenPointF>& out, bool) override
    {
        for (const tagPenPointF& p : points)
            out.Add(p);
        return S_OK;
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The id alone decides the cast, so a caller asking for the thickness must pass a
        // CLongProp, and one asking for id 21 a CDashStyleProp. Other ids, such as the colour, go
        // to the base class.
        if (hasLook && property->m_propertyID == PROPID_LINETHICKNESS) {
            static_cast<CLongProp*>(property)->m_value = 7;
            return S_OK;
        }
        if (hasLook && property->m_propertyID == 21) {
            static_cast<CDashStyleProp*>(property)->m_value = eSDDashStyle(2);
            return S_OK;
        }
        return CFakeAnnotation::GetProperty(property);
    }

    Stroke points;
    // When false, thickness and dash style are no longer answered here and the base class decides
    // what the caller gets.
    bool hasLook = true;
};

CComPtr<IAnnotation4Base> NewInk(ANNOTATION_TYPE type, const Stroke& stroke)
{
    CComPtr<IAnnotation4Base> held;
    // Attach takes the pointer without an AddRef, so the smart pointer becomes the owner of the
    // reference the new object came with. Plain assignment would add one more and leak the ink.
    held.Attach(new CInk(type, stroke));
    return held;
}

// The new shapes: they keep their element and take a box from it, so that
// the rotation point can be checked against the box.
class CShapeKind : public CRecordingAnnotation
{
public:
    CShapeKind(ITempFileManager* manager, ANNOTATION_TYPE type) : CRecordingAnnotation(manager, type) {}
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        HRESULT hr = CRecordingAnnotation::LoadFromXML(element);
        double cx, cy, rx, ry;
        // The numbers are uninitialised until their query succeeds, so they are used only when the
        // four of them were read. Polygons, lines and arcs lack these attributes and set no box
        // here. For cx 60, cy 45, rx 50 and ry 25 the box is (10, 20, 100, 50), whose centre is
        // (60, 45) again.
        if (element->QueryDoubleAttribute("cx", &cx) == TIXML_SUCCESS &&
            element->QueryDoubleAttribute("cy", &cy) == TIXML_SUCCESS &&
            element->QueryDoubleAttribute("rx", &rx) == TIXML_SUCCESS &&
            element->QueryDoubleAttribute("ry", &ry) == TIXML_SUCCESS)
            SetBounds(RectF(float(cx - rx), float(cy - ry), float(2 * rx), float(2 * ry)));
        return hr;
    }
};

class ShapeRecognitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda captures the type by value because the factory calls it long after the loop
        // variable is gone.
        for (ANNOTATION_TYPE type : {ANNOTATION_SHAPE, ANNOTATION_STRAIGHTLINE, ANNOTATION_HILIGHTER})
            CAnnotationFactory::RegisterKind(type, [type](ITempFileManager* m) -> IAnnotation4Base* {
                return new CShapeKind(m, type);
            });
    }
    void TearDown() override
    {
        // The list must match the one in SetUp, or a kind would stay registered for the tests that
        // follow.
        for (ANNOTATION_TYPE type : {ANNOTATION_SHAPE, ANNOTATION_STRAIGHTLINE, ANNOTATION_HILIGHTER})
            CAnnotationFactory::UnregisterKind(type);
    }

    // The ink lives only for this call. Tests that set its properties or look at it afterwards
    // build their own and call DoRecognizeShape directly.
    CComPtr<IAnnotation4Base> Recognise(ANNOTATION_TYPE inkType, const Stroke& stroke)
    {
        CComPtr<IAnnotation4Base> ink = NewInk(inkType, stroke);
        CAtlArray<tagPenPointF> points;
        Fill(points, stroke);
        return M::DoRecognizeShape(ink, points, manager);
    }

    boost::shared_ptr<ITempFileManager> manager{new CFakeTempFileManager()};
};

CRecordingAnnotation* Made(IAnnotation4Base* object)
{
    return AsRecording(object);
}

} // namespace

TEST_F(ShapeRecognitionTest, ACircleBecomesAnEllipseWithTheInksLook)
{
    Stroke stroke = Ellipse(60, 45, 50, 25);
    // The class is checked before the shape is made, so a wrong classification is not mistaken for
    // a fault in building the annotation.
    ASSERT_EQ(Code(stroke), SHAPE_RECOGNIZED_CIRCLE);
    CComPtr<IAnnotation4Base> ink = NewInk(ANNOTATION_PEN, stroke);
    ink->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF));
    CAtlArray<tagPenPointF> points;
    Fill(points, stroke);
    CComPtr<IAnnotation4Base> shape = M::DoRecognizeShape(ink, points, manager);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetAnnotationType(), ANNOTATION_SHAPE);
    // Colour and width in the element are the fixed starting values, not those of the ink, which
    // arrive later through PutProperty. The list is a sequence, so the order of the attributes
    // counts as well.
    const AttributeList expected = {{"cx", "60.00"},    {"cy", "45.00"},         {"rx", "50.00"},        {"ry", "25.00"},
                                    {"fill", "none"},   {"stroke", "#000000"}, {"stroke-width", "3"}};
    EXPECT_EQ(Made(shape)->elementName, "ellipse");
    EXPECT_EQ(Made(shape)->attributes, expected);

    const CColorProp* colour = dynamic_cast<const CColorProp*>(Made(shape)->LastPut(PROPID_LINECOLOR));
    const CLongProp* width = dynamic_cast<const CLongProp*>(Made(shape)->LastPut(PROPID_LINETHICKNESS));
    const CDashStyleProp* dash = dynamic_cast<const CDashStyleProp*>(Made(shape)->LastPut(21));
    // A cast gives null when the recorded property is of another class, so this has to stand
    // before the values are read.
    ASSERT_TRUE(colour && width && dash);
    EXPECT_EQ(colour->m_value, 0x0000FFu);
    EXPECT_EQ(width->m_value, 7);
    EXPECT_EQ(int(dash->m_value), 2);
    // The box set from the ellipse attributes is (10, 20, 100, 50), so the rotation point has to
    // be its centre.
    PointF pivot = shape->GetAnnotationRotationPoint();
    EXPECT_FLOAT_EQ(pivot.X, 60.0f);
    EXPECT_FLOAT_EQ(pivot.Y, 45.0f);
    // Making the shape must not draw the ink it is taken from.
    EXPECT_EQ(dynamic_cast<CInk*>(ink.p)->draws, 0);
}

TEST_F(ShapeRecognitionTest, UnreadableLookPutsTheStartingValues)
{
    Stroke stroke = Ellipse(60, 45, 50, 25);
    CComPtr<IAnnotation4Base> ink = NewInk(ANNOTATION_PEN, stroke);
    // Thickness and dash style now come from the plain fake, not from the fixed answers 7 and 2.
    dynamic_cast<CInk*>(ink.p)->hasLook = false;
    CAtlArray<tagPenPointF> points;
    Fill(points, stroke);
    CComPtr<IAnnotation4Base> shape = M::DoRecognizeShape(ink, points, manager);
    ASSERT_TRUE(shape);
    // Both properties are still put on the shape when the ink gives no value: the width as 0 and
    // the dash style as 5.
    EXPECT_EQ(dynamic_cast<const CLongProp*>(Made(shape)->LastPut(PROPID_LINETHICKNESS))->m_value, 0);
    EXPECT_EQ(int(dynamic_cast<const CDashStyleProp*>(Made(shape)->LastPut(21))->m_value), 5);
}

TEST_F(ShapeRecognitionTest, ASquareBecomesAClosedPolygonOverItsBox)
{
    Stroke stroke = Rectangle(10, 20, 100, 50);
    ASSERT_EQ(Code(stroke), SHAPE_RECOGNIZED_SQUARE);
    CComPtr<IAnnotation4Base> shape = Recognise(ANNOTATION_PEN, stroke);
    ASSERT_TRUE(shape);
    EXPECT_EQ(Made(shape)->elementName, "polygon");
    // The corners come from the box, not from the pen: the stroke starts at (10, 20), but the list
    // starts at (10, 70), goes round the other way and names its first corner again. That makes
    // five pairs for four corners.
    EXPECT_EQ(Made(shape)->Attribute("points"), "10.00,70.00 110.00,70.00 110.00,20.00 10.00,20.00 10.00,70.00");
    EXPECT_EQ(Made(shape)->attributes.front(), std::make_pair(std::string("fill"), std::string("none")));
}

TEST_F(ShapeRecognitionTest, StraightStrokesBecomeLinesOrHighlighterStrokes)
{
    Stroke stroke = Line(10, 10, 150, 40);
    ASSERT_EQ(Code(stroke), SHAPE_RECOGNIZED_LINE);
    CComPtr<IAnnotation4Base> line = Recognise(ANNOTATION_PEN, stroke);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetAnnotationType(), ANNOTATION_STRAIGHTLINE);
    // The end points are those of the stroke. The line takes a round cap and has no fill
    // attribute, unlike the closed shapes.
    const AttributeList expectedLine = {{"x1", "10.00"},
                                        {"y1", "10.00"},
                                        {"x2", "150.00"},
                                        {"y2", "40.00"},
                                        {"stroke-linecap", "round"},
                                        {"stroke", "#000000"},
                                        {"stroke-width", "3"}};
    EXPECT_EQ(Made(line)->attributes, expectedLine);

    // The same stroke now comes from a highlighter, so only the kind of ink can account for the
    // different result: a polyline of two points that stays a highlighter annotation.
    CComPtr<IAnnotation4Base> marker = Recognise(ANNOTATION_HILIGHTER, stroke);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetAnnotationType(), ANNOTATION_HILIGHTER);
    EXPECT_EQ(Made(marker)->elementName, "polyline");
    EXPECT_EQ(Made(marker)->Attribute("points"), "10.00,10.00 150.00,40.00");
    EXPECT_EQ(Made(marker)->Attribute("stroke-linecap"), "round");
}

TEST_F(ShapeRecognitionTest, TrianglesUseTheCornersFoundAndOtherClosedStrokesTheSimplifiedStroke)
{
    Stroke triangle = Polyline({PointF(10, 110), PointF(60, 10), PointF(110, 110), PointF(10, 110)});
    CAtlArray<tagPenPointF> points;
    Fill(points, triangle);
    CShapeRecognizer recognizer(points);
    ASSERT_EQ(recognizer.Recognize(), SHAPE_RECOGNIZED_TRIANGLE);
    // Corners are kept in unit coordinates and are scaled back by the raw box. Here that is (10,
    // 10, 100, 100), so the corner (0.5, 0) becomes 10 + 100 * 0.5 = 60 and 10 + 100 * 0 = 10.
    RectF raw = recognizer.GetRawSize();
    std::string expected;
    for (size_t i = 0; i < recognizer.GetCorners().GetCount(); ++i) {
        char pair[64];
        // The separator goes before each pair but the first, so the list has no blank at its end,
        // which the exact comparison would reject.
        std::snprintf(pair, sizeof pair, "%s%.2f,%.2f", i == 0 ? "" : " ",
                      double(raw.X + raw.Width * recognizer.GetCorners()[i].X),
                      double(raw.Y + raw.Height * recognizer.GetCorners()[i].Y));
        expected += pair;
    }
    CComPtr<IAnnotation4Base> shape = Recognise(ANNOTATION_PEN, triangle);
    ASSERT_TRUE(shape);
    EXPECT_EQ(Made(shape)->Attribute("points"), expected) << "three corners, not repeated";

    Stroke star = Polyline({PointF(50, 0), PointF(62, 38), PointF(100, 38), PointF(69, 60), PointF(81, 100),
                            PointF(50, 76), PointF(19, 100), PointF(31, 60), PointF(0, 38), PointF(38, 38),
                            PointF(50, 0)});
    ASSERT_EQ(Code(star), SHAPE_RECOGNIZED_OTHER_CLOSED);
    CComPtr<IAnnotation4Base> ink = NewInk(ANNOTATION_PEN, star);
    Fill(points, star);
    // The size of the redraw rectangle goes into the filter, so it must be taken from the ink that
    // is later handed to DoRecognizeShape.
    CRect redraw = ink->get_RedrawRect(false, 1.0f);
    CAtlArray<PointF> simplified;
    // The expected list comes from the real filter, so the test follows changes in the filter
    // itself. It fails if the manipulator uses other arguments than these or passes the points on
    // unfiltered.
    CWhittlePointFilter().FilterPenPoints(points, simplified, SizeF(float(redraw.Width()), float(redraw.Height())),
                                          -0.4f, 0.5f);
    std::string list;
    for (size_t i = 0; i < simplified.GetCount(); ++i) {
        char pair[64];
        std::snprintf(pair, sizeof pair, "%s%.2f,%.2f", i == 0 ? "" : " ", double(simplified[i].X),
                      double(simplified[i].Y));
        list += pair;
    }
    CComPtr<IAnnotation4Base> polygon = M::DoRecognizeShape(ink, points, manager);
    ASSERT_TRUE(polygon);
    EXPECT_EQ(Made(polygon)->elementName, "polygon");
    EXPECT_EQ(Made(polygon)->Attribute("points"), list);
}

TEST_F(ShapeRecognitionTest, ArcsLieOnTheHalfOfTheirEllipseRectangle)
{
    // Half an ellipse bulging upwards over the box (10, 20, 100, 40).
    Stroke stroke;
    // From 180 to 360 degrees the stroke runs from (10, 60) over the top at (60, 20) to (110, 60);
    // y grows downwards.
    for (int a = 180; a <= 360; a += 5)
        stroke.push_back(P(60 + 50 * std::cos(a * 3.14159265f / 180), 60 + 40 * std::sin(a * 3.14159265f / 180)));
    CAtlArray<tagPenPointF> points;
    Fill(points, stroke);
    CShapeRecognizer recognizer(points);
    unsigned code = recognizer.Recognize();
    // Both bounds are needed because the code is used below as an index into a table of four rows.
    ASSERT_GE(code, 7u);
    ASSERT_LE(code, 10u);
    // The box is asked of the recognizer because it may cut off the end of a stroke before
    // measuring it.
    RectF r = recognizer.GetRawSize();
    // The drawn arc fills only half of its ellipse, so each row doubles the box towards the side
    // where the other half lies. For a box of (10, 20, 100, 40), the first row gives (10, 20, 100,
    // 80) and the second moves the top up to -20.
    struct Expected {
        RectF ellipse;
        const char* start;
    } table[] = {{RectF(r.X, r.Y, r.Width, 2 * r.Height), "180.00"},
                 {RectF(r.X, r.Y - r.Height, r.Width, 2 * r.Height), "0.00"},
                 {RectF(r.X - r.Width, r.Y, 2 * r.Width, r.Height), "270.00"},
                 {RectF(r.X, r.Y, 2 * r.Width, r.Height), "90.00"}};
    const Expected& e = table[code - 7];
    auto f = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", double(v));
        return std::string(text);
    };
    CComPtr<IAnnotation4Base> arc = Recognise(ANNOTATION_PEN, stroke);
    ASSERT_TRUE(arc);
    // The first four numbers describe the whole ellipse, while pointx, pointy, width and height
    // hold the box of the half that was drawn.
    const AttributeList expected = {{"fill", "none"},
                                    {"ellipsRectX", f(e.ellipse.X)},
                                    {"ellipsRectY", f(e.ellipse.Y)},
                                    {"ellipsRectWidth", f(e.ellipse.Width)},
                                    {"ellipsRectHeight", f(e.ellipse.Height)},
                                    {"pointx", f(r.X)},
                                    {"pointy", f(r.Y)},
                                    {"width", f(r.Width)},
                                    {"height", f(r.Height)},
                                    {"start-angle", e.start},
                                    {"sweep-angle", "180.00"},
                                    {"shapename", "4"},
                                    {"stroke-linecap", "round"},
                                    {"stroke-linejoin", "round"},
                                    {"stroke", "#000000"},
                                    {"stroke-width", "3"},
                                    {"transform", "rotate(0.00,106.50,39.00)"}};
    EXPECT_EQ(Made(arc)->elementName, "arc");
    EXPECT_EQ(Made(arc)->attributes, expected) << "code " << code;
}

TEST_F(ShapeRecognitionTest, GroupsAndUnrecognisedStrokesMakeNothing)
{
    // The stroke is the circle that works for a pen, so the kind of ink alone leads to the empty
    // result.
    EXPECT_FALSE(Recognise(ANNOTATION_COLLECTION, Ellipse(60, 45, 50, 25))) << "a group of strokes";
    // An area of 3 * 3 = 9 is too small to count as a square.
    Stroke tiny = Rectangle(10, 10, 3, 3);
    ASSERT_EQ(Code(tiny), SHAPE_RECOGNIZED_NOTHING);
    EXPECT_FALSE(Recognise(ANNOTATION_PEN, tiny));
    CAtlArray<tagPenPointF> points;
    EXPECT_FALSE(M::DoRecognizeShape(nullptr, points, manager));
    // This comes last because no shape of this kind can be made in the test from here on. TearDown
    // unregisters the kind a second time.
    CAnnotationFactory::UnregisterKind(ANNOTATION_SHAPE);
    EXPECT_FALSE(Recognise(ANNOTATION_PEN, Ellipse(60, 45, 50, 25))) << "no shape kind";
}

TEST(TableOutline, LinesNearlyAlongAnAxisAndSquaresCanOutlineATable)
{
    // The pair with heights 49 and 51 brackets the slope limit: a line passes while its short side
    // is at most about half of the long one. The 40 by 200 line shows that the same holds near the
    // vertical.
    struct Case {
        const char* name;
        Stroke stroke;
        bool outline;
    } cases[] = {
        {"line 100 by 49", Line(0, 0, 100, 49), true},
        {"line 100 by 51", Line(0, 0, 100, 51), false},
        {"vertical line", Line(30, 0, 30, 200), true},
        {"steep line", Line(0, 0, 40, 200), true},
        {"square", Rectangle(0, 0, 200, 100), true},
        {"circle", Ellipse(60, 45, 50, 25), false},
        {"one point", Stroke{P(5, 5)}, false},
        {"no points", Stroke{}, false},
    };
    for (const Case& c : cases) {
        CAtlArray<tagPenPointF> points;
        Fill(points, c.stroke);
        // Line cases must first be recognized as lines, so the refusal of 100 by 51 is due to its
        // slope and not to a failed classification. The two point cases have no "line" in their
        // names and skip this.
        if (c.stroke.size() > 2 && std::string(c.name).find("line") != std::string::npos) {
            ASSERT_EQ(Code(c.stroke), SHAPE_RECOGNIZED_LINE) << c.name;
        }
        EXPECT_EQ(CanBeTableOutLine(points), c.outline) << c.name;
    }
}

TEST(TableOutline, OnlyPenInkOrStraightLinesAreAsked)
{
    CComPtr<IAnnotation4Base> pen = NewInk(ANNOTATION_PEN, Line(0, 0, 100, 10));
    CComPtr<IAnnotation4Base> slanted = NewInk(ANNOTATION_PEN, Line(0, 0, 100, 100));
    // Same stroke as the pen that is accepted, so the refusal can only come from the kind of ink.
    CComPtr<IAnnotation4Base> highlighter = NewInk(ANNOTATION_HILIGHTER, Line(0, 0, 100, 10));
    CComPtr<IAnnotation4Base> straight = NewInk(ANNOTATION_STRAIGHTLINE, Line(0, 0, 100, 10));
    EXPECT_TRUE(M::CanRecognizedAsTableOutLine(pen));
    EXPECT_FALSE(M::CanRecognizedAsTableOutLine(slanted));
    EXPECT_FALSE(M::CanRecognizedAsTableOutLine(highlighter));
    EXPECT_TRUE(M::CanRecognizedAsTableOutLine(straight));
    EXPECT_FALSE(M::CanRecognizedAsTableOutLine(nullptr));

    CComPtr<IAnnotation4Base> empty, group, noneFit;
    empty.Attach(new CFakeGroup());
    group.Attach(new CFakeGroup());
    noneFit.Attach(new CFakeGroup());
    // The fitting stroke goes in second, so the test fails if the search gives up at the first
    // member that does not fit.
    static_cast<CFakeGroup*>(group.p)->Add(slanted);
    static_cast<CFakeGroup*>(group.p)->Add(pen);
    static_cast<CFakeGroup*>(noneFit.p)->Add(slanted);
    EXPECT_FALSE(M::CanRecognizedAsTableOutLine(empty));
    EXPECT_TRUE(M::CanRecognizedAsTableOutLine(group));
    EXPECT_FALSE(M::CanRecognizedAsTableOutLine(noneFit));
}

namespace {

class CAnsweringRecognizer : public IORVELInkRecognizer
{
public:
    HRESULT OpenSession(bool, bool) override { return S_OK; }
    HRESULT AddStroke(const CAtlArray<PointF>&) override { return S_OK; }
    HRESULT GetAnswers(CAtlArray<CAtlString>& out) override
    {
        // The answers are handed out even when the result is a failure, so a caller that ignores
        // the result would still find text to work with.
        for (const wchar_t* a : answers)
            out.Add(CAtlString(a));
        return answersResult;
    }
    HRESULT CloseSession() override { return S_OK; }
    bool IsInkRecognitionSupported() override { return true; }
    bool IsInkRecognitionEnabled() override { return true; }

    std::vector<const wchar_t*> answers;
    HRESULT answersResult = S_OK;
};

} // namespace

TEST(TextOrOutline, OutlineLikeAnswersAndSquareStrokesAreNoText)
{
    // Text needs both halves to agree: no answer may hold a character that looks like an outline,
    // and the stroke may not be a square. The case with "o+" shows that answers after the first
    // count too, and the one with an empty string that it neither decides nor stops the search.
    struct Case {
        const char* name;
        std::vector<const wchar_t*> answers;
        Stroke stroke;
        bool text;
    } cases[] = {
        {"Hello holds H and l", {L"Hello"}, Ellipse(60, 45, 50, 25), false},
        {"ocean drawn as a square", {L"ocean"}, Rectangle(0, 0, 100, 60), false},
        {"ocean drawn round", {L"ocean"}, Ellipse(60, 45, 50, 25), true},
        {"a later answer holds a plus", {L"ocean", L"o+"}, Ellipse(60, 45, 50, 25), false},
        {"empty answers are passed over", {L"", L"ocean"}, Ellipse(60, 45, 50, 25), true},
        {"no answers", {}, Ellipse(60, 45, 50, 25), false},
        {"one point", {L"o"}, Stroke{P(1, 1)}, true},
    };
    for (const Case& c : cases) {
        CAnsweringRecognizer recognizer;
        recognizer.answers = c.answers;
        CComPtr<IAnnotation4Base> ink = NewInk(ANNOTATION_PEN, c.stroke);
        EXPECT_EQ(M::CanBeTextNotLikeOutLine(ink, &recognizer), c.text) << c.name;
    }
    CAnsweringRecognizer failing;
    failing.answers = {L"ocean"};
    // "ocean" on this ellipse counts as text in the table above, so only the failing result can
    // turn the answer to false.
    failing.answersResult = E_FAIL;
    CComPtr<IAnnotation4Base> ink = NewInk(ANNOTATION_PEN, Ellipse(60, 45, 50, 25));
    EXPECT_FALSE(M::CanBeTextNotLikeOutLine(ink, &failing));
    EXPECT_FALSE(M::CanBeTextNotLikeOutLine(nullptr, &failing));
    EXPECT_FALSE(M::CanBeTextNotLikeOutLine(ink, nullptr));
}
