/*
 * Loads small SVG-like elements into capture shapes and checks what the reader made of them:
 * geometry, fill, line, redraw rectangle and the answers to hit tests. Most tests run a table of
 * rows through Load, which builds a CTestShape from XML, and then look at state that CTestShape
 * opens up. The tests on the CaptureShapeKindsTest fixture go through the object reader and the
 * factory instead, so they depend on which kinds are registered at that moment. That registration
 * outlasts a single test, and the fixture puts the main kinds back after each of its own. The fill
 * id counter is shared in the same way, and the test that relies on it first sets a known value.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CaptureAnnotationKinds.h"
#include "CaptureAnnotationFancyPen.h"
#include "CaptureAnnotationRasterImage.h"
#include "CaptureAnnotationShape.h"
#include "CaptureAnnotationStraightLine.h"
#include "CaptureAnnotationTable.h"
#include "CaptureAnnotationText.h"
#include "CaptureCompoundAnnotation.h"
#include "CaptureXMLAnnotationHelper.h"
#include "IAnnotation4List.h"
#include "ShapeTestSupport.h"
#include "brushhelper.h"

namespace {

// Opens the shape's inherited state to the tests without changing how it reads, draws or hits.
// Except for TurnTo, its added methods are const and return what the reader stored.
class CTestShape : public capture::CoAnnotationShape
{
public:
    explicit CTestShape(ITempFileManager* manager) : capture::CoAnnotationShape(manager) {}
    const SDBrushConfigure& Fill() const { return m_fill; }
    bool PictureFill() const { return m_bPicFill; }
    COLORREF LineColour() const { return m_lineColor; }
    int PenWidth() const { return m_iStrokeWidth; }
    LONG Alpha() const { return m_alpha; }
    RectF Box() const { return m_boundingRect; }
    // Sets the angle directly, in degrees, after loading, so that a row can turn a shape without
    // any rotation in its XML. The box and the outline points stay as they were read.
    void TurnTo(float degrees) { m_fRotation = degrees; }
    // True as soon as one of the four display flags is on, so a single false result covers them
    // all.
    bool ShowsAnyGeometry() const
    {
        return m_bShowVertex || m_bShowInteriorAngle || m_bShowVertexPoint || m_bShowSideLength;
    }
    bool Constrained() const { return m_bConstrain; }
};

typedef CComPtr<CTestShape> ShapePtr;

// Hands back the object even when reading its XML failed, because the tests also inspect what a
// failed read leaves behind. The HRESULT is passed on when the caller gives a place for it.
ShapePtr Load(const std::string& xml, HRESULT* result = nullptr)
{
    // Starts as a failure, so a result that was never written cannot pass for S_OK.
    HRESULT hr = E_UNEXPECTED;
    ShapePtr shape = MakeObject<CTestShape>(xml.c_str(), &hr);
    if (result != nullptr)
        *result = hr;
    return shape;
}

// The tolerance of 0.01 absorbs float rounding but still tells a whole-pixel edge from a
// half-pixel one, such as -1 from -1.5, which the redraw test depends on. The text in what names
// the failing row.
void ExpectRect(const RectF& expected, const RectF& actual, const std::string& what)
{
    EXPECT_NEAR(expected.X, actual.X, 0.01f) << what;
    EXPECT_NEAR(expected.Y, actual.Y, 0.01f) << what;
    EXPECT_NEAR(expected.Width, actual.Width, 0.01f) << what;
    EXPECT_NEAR(expected.Height, actual.Height, 0.01f) << what;
}

} // namespace

TEST(CaptureShapeTest, ReadsEachElementByItsOwnGeometry)
{
    // Rows cover good, odd and failing elements alike. The kind is checked after a failure too: an
    // arc without its sweep-angle still reports SHAPEFORM_ARC, so the kind is settled before the
    // attributes have all been read.
    struct Case {
        const char* xml;
        // The code depends on what is wrong: a missing attribute gives E_INVALIDARG, as does an
        // empty d, while an empty number such as y="" gives E_FAIL.
        HRESULT result;
        int kind;
        // The bounds in plain coordinates, whatever the element's own form. The ellipse at 50,40
        // with radii 10 and 5 becomes left 50 - 10 = 40, top 40 - 5 = 35, width 20, height 10.
        // Failing rows leave this empty, and it is not compared for them.
        RectF rect;
        // Corners of the first outline. Ellipses and arcs have none and expect 0. The z that
        // closes the path adds no point, so its three coordinates give 3.
        size_t outlinePoints;
    } cases[] = {
        {"<rect x=\"10\" y=\"20\" width=\"30\" height=\"40\" stroke-width=\"2\"/>", S_OK, SHAPEFORM_POLYGON,
         RectF(10, 20, 30, 40), 4},
        // A width not above 0 counts as 1, in the outline as in the rectangle.
        {"<rect x=\"10\" y=\"20\" width=\"0\" height=\"-3\" stroke-width=\"2\"/>", S_OK, SHAPEFORM_POLYGON,
         RectF(10, 20, 1, 1), 4},
        {"<ellipse cx=\"50\" cy=\"40\" rx=\"10\" ry=\"5\" stroke-width=\"2\"/>", S_OK, SHAPEFORM_ELLIPSE,
         RectF(40, 35, 20, 10), 0},
        // The arc's height attribute is twice its rectangle's.
        {"<arc pointx=\"10\" pointy=\"20\" width=\"100\" height=\"100\" start-angle=\"30\" sweep-angle=\"90\" "
         "stroke-width=\"2\"/>",
         S_OK, SHAPEFORM_ARC, RectF(10, 20, 100, 50), 0},
        {"<polygon points=\"0,0 40,0 40,30\" stroke-width=\"2\"/>", S_OK, SHAPEFORM_POLYGON, RectF(0, 0, 40, 30), 3},
        {"<path d=\"M0.00 0.00 L60.00 0.00 L60.00 20.00 z\" stroke-width=\"2\"/>", S_OK, SHAPEFORM_POLYGON,
         RectF(0, 0, 60, 20), 3},
        // A pie's attributes do not make a path a pie here: it still needs d.
        {"<path shapename=\"8\" ellipsRectX=\"0\" ellipsRectY=\"0\" ellipsRectWidth=\"200\" ellipsRectHeight=\"200\" "
         "startAngle=\"0\" sweepAngle=\"90\" stroke-width=\"2\"/>",
         E_INVALIDARG, SHAPEFORM_POLYGON, RectF(), 0},
        {"<path d=\"\" stroke-width=\"2\"/>", E_INVALIDARG, SHAPEFORM_POLYGON, RectF(), 0},
        {"<path d=\"nothing here\" stroke-width=\"2\"/>", E_INVALIDARG, SHAPEFORM_POLYGON, RectF(), 0},
        // Not a shape of this tool: loads, empty.
        {"<circle cx=\"5\" cy=\"5\" r=\"5\" stroke-width=\"2\"/>", S_OK, SHAPEFORM_POLYGON, RectF(), 0},
        // A missing required attribute fails at once, an empty one likewise.
        {"<rect x=\"10\" y=\"20\" width=\"30\" stroke-width=\"2\"/>", E_INVALIDARG, SHAPEFORM_POLYGON, RectF(), 0},
        {"<rect x=\"10\" y=\"\" width=\"30\" height=\"40\" stroke-width=\"2\"/>", E_FAIL, SHAPEFORM_POLYGON, RectF(),
         0},
        {"<arc pointx=\"10\" pointy=\"20\" width=\"100\" height=\"100\" start-angle=\"30\" stroke-width=\"2\"/>",
         E_INVALIDARG, SHAPEFORM_ARC, RectF(), 0},
        {"<ellipse cx=\"50\" cy=\"40\" rx=\"10\" stroke-width=\"2\"/>", E_INVALIDARG, SHAPEFORM_ELLIPSE, RectF(), 0},
    };
    // An object that has read nothing, kept to supply the starting rectangle that failing rows are
    // compared with.
    ShapePtr fresh = MakeObject<CTestShape>();
    for (const Case& c : cases) {
        HRESULT hr = S_OK;
        ShapePtr shape = Load(c.xml, &hr);
        EXPECT_EQ(c.result, hr) << c.xml;
        EXPECT_EQ(c.kind, shape->GetShapeForm()) << c.xml;
        // A failed read leaves the rectangle the object was made with.
        ExpectRect(FAILED(c.result) ? fresh->Box() : c.rect, shape->Box(), c.xml);
        // The count is asked first because ellipses, arcs and failed reads may have no outline 0
        // to fetch.
        const size_t points = shape->GetPolygonCount() > 0 ? shape->GetPolygonPoints(0).GetCount() : 0;
        EXPECT_EQ(c.outlinePoints, points) << c.xml;
    }
}

// A fraction and a negative sweep show that the angles are neither cut to whole numbers nor made
// positive. Both values are exact in binary, so the comparison does not hang on rounding.
TEST(CaptureShapeTest, ArcKeepsItsAngles)
{
    ShapePtr arc = Load("<arc pointx=\"0\" pointy=\"0\" width=\"100\" height=\"100\" start-angle=\"30.5\" "
                        "sweep-angle=\"-90.25\" stroke-width=\"2\"/>");
    EXPECT_FLOAT_EQ(30.5f, arc->GetStartAngleF());
    EXPECT_FLOAT_EQ(-90.25f, arc->GetSweepAngleF());
}

TEST(CaptureShapeTest, FillFromColourStyleOrNothing)
{
    // An alpha of -1 marks a row whose transparency is not compared with a fixed number. Among
    // these rows brush type 4 is expected where nothing fills the shape and 0 where a colour does,
    // even when that colour is the white fallback.
    struct Case {
        const char* attributes;
        int brushType;
        uint32_t colour;
        LONG alpha;
    } cases[] = {
        // The colour made opaque, red and blue in ARGB order.
        {"fill=\"#ff0000\" transparency=\"128\"", 0, 0xFFFF0000, -1},
        {"fill=\"none\"", 4, 0xFFFFFFFF, 255},
        {"", 4, 0xFFFFFFFF, -1},
        // A style naming no known fill gives opaque white.
        {"style=\"fill:url(#nowhere)\"", 0, 0xFFFFFFFF, -1},
        {"style=\"stroke:red\"", 0, 0xFFFFFFFF, -1},
    };
    for (const Case& c : cases) {
        // A stroke is given in all rows, which keeps out the legacy rule that lets a line without
        // one borrow the fill's colour.
        const std::string xml = std::string("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke=\"#000000\" "
                                            "stroke-width=\"2\" ") +
                                c.attributes + "/>";
        ShapePtr shape = Load(xml);
        EXPECT_EQ(c.brushType, int(shape->Fill().m_eBrushType)) << xml;
        EXPECT_EQ(c.colour, uint32_t(shape->Fill().m_SolidBrush.m_Color.GetValue())) << xml;
        // Skips the rows marked -1; the comparison with the fill's own alpha below still runs for
        // them.
        if (c.alpha >= 0) {
            EXPECT_EQ(c.alpha, shape->Alpha()) << xml;
        }
        // The fill follows the object's transparency.
        EXPECT_EQ(BYTE(std::max<LONG>(0, std::min<LONG>(255, shape->Alpha()))), BYTE(shape->Fill().m_Alpha)) << xml;
        // Even an unfilled shape gets a fill id, and ids start at 1.
        EXPECT_GE(shape->Fill().m_nID, 1) << xml;
    }
}

TEST(CaptureShapeTest, StoredFillIdRaisesTheCounter)
{
    // The counter is static and shared by all shapes, so it is set to a known value below 40.
    // Reaching 40 can then only come from the stored st_id, not from shapes made by earlier tests.
    SDBrushHelper::m_IDCounter = 3;
    ShapePtr kept = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"2\" fill=\"#00ff00\" "
                         "st_id=\"40\"/>");
    EXPECT_EQ(40, kept->Fill().m_nID);
    // The counter moves up to the stored id, so that ids handed out later do not collide with it.
    EXPECT_EQ(40, SDBrushHelper::m_IDCounter);

    // An id below 1 is not kept: the next free one is taken.
    ShapePtr fresh = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"2\" fill=\"#00ff00\" "
                          "st_id=\"0\"/>");
    // Above 40 rather than equal to 41: the test asks for an unused id and does not fix the step.
    EXPECT_GT(fresh->Fill().m_nID, 40);
}

TEST(CaptureShapeTest, PictureFlagAndTheLegacyLineColour)
{
    // No stroke: the line takes the fill's colour and no width.
    ShapePtr plain = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"5\" fill=\"#0000ff\" "
                          "PicFill=\"1\"/>");
    EXPECT_TRUE(plain->PictureFill());
    // COLORREF keeps blue in its high byte and red in its low one, so the fill #0000ff reads
    // 0x00FF0000 here.
    EXPECT_EQ(COLORREF(0x00FF0000), plain->LineColour());
    // The XML does give stroke-width 5; without a stroke colour it is dropped.
    EXPECT_EQ(0, plain->PenWidth());

    // Unfilled: the line colour becomes "no colour".
    ShapePtr hollow = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"5\"/>");
    EXPECT_FALSE(hollow->PictureFill());
    EXPECT_EQ(COLORREF(0xFFFFFFFF), hollow->LineColour());

    // The same width of 5 survives once a stroke colour is present, although the shape is filled
    // as well.
    ShapePtr stroked = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"5\" "
                            "stroke=\"#00ff00\" fill=\"#0000ff\"/>");
    EXPECT_EQ(5, stroked->PenWidth());
}

// The element carries settings that this reader is expected to pass over without failing. Each
// getter must then still give the value of a shape that never saw them.
TEST(CaptureShapeTest, TheMainProgramsShapeSettingsAreNotRead)
{
    ShapePtr shape = Load("<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" stroke-width=\"2\" shapename=\"0\" "
                          "shapeDivisionLabel=\"1/2\" showVertex=\"1\" showInteriorAngle=\"1\" showVertexPoint=\"1\" "
                          "showSideLength=\"1\" constrain=\"1\" slscaler=\"2.5\"/>");
    EXPECT_EQ(SHAPENAME_POLYGON, shape->GetShapeName());
    EXPECT_TRUE(shape->GetDivisionLabel().IsEmpty());
    EXPECT_FALSE(shape->ShowsAnyGeometry());
    EXPECT_FALSE(shape->Constrained());
    // Compared with a newly made object instead of a number, so the test follows the default if
    // that changes.
    EXPECT_FLOAT_EQ(MakeObject<CTestShape>()->GetSideLengthScale(), shape->GetSideLengthScale());
}

TEST(CaptureShapeTest, RedrawRectangle)
{
    // Both families start from the box (0, 0, 100, 50). With a pen of 3, ellipses and arcs move
    // their corner out by 3 / 2 = 1, outlines by 1.5, and both grow by the full 3 to 103 by 53.
    struct Case {
        const char* xml;
        // The grown rectangle turns about its own centre, and the result is the upright box around
        // it. For the ellipse that centre is (50.5, 25.5), so at 90 degrees 103 by 53 becomes 53
        // by 103 with its corner at 50.5 - 26.5 = 24 and 25.5 - 51.5 = -26.
        float rotation;
        RectF expected;
    } cases[] = {
        // Half the odd pen width is whole-number division.
        {"<ellipse cx=\"50\" cy=\"25\" rx=\"50\" ry=\"25\" stroke=\"#000000\" stroke-width=\"3\"/>", 0,
         RectF(-1, -1, 103, 53)},
        {"<ellipse cx=\"50\" cy=\"25\" rx=\"50\" ry=\"25\" stroke=\"#000000\" stroke-width=\"3\"/>", 90,
         RectF(24, -26, 53, 103)},
        // An arc is bounded as the whole ellipse of its rectangle.
        {"<arc pointx=\"0\" pointy=\"0\" width=\"100\" height=\"100\" start-angle=\"0\" sweep-angle=\"30\" "
         "stroke=\"#000000\" stroke-width=\"3\"/>",
         0, RectF(-1, -1, 103, 53)},
        // Outlines grow by exact halves.
        {"<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" stroke=\"#000000\" stroke-width=\"3\"/>", 0,
         RectF(-1.5f, -1.5f, 103, 53)},
        {"<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" stroke=\"#000000\" stroke-width=\"4\"/>", 90,
         RectF(23, -27, 54, 104)},
        // An outline shape without outlines covers nothing.
        {"<circle stroke=\"#000000\" stroke-width=\"4\"/>", 0, RectF()},
    };
    for (const Case& c : cases) {
        ShapePtr shape = Load(c.xml);
        // Must come after loading and before the rectangle is asked for, since the angle goes into
        // that calculation.
        shape->TurnTo(c.rotation);
        ExpectRect(c.expected, shape->get_RedrawRectF(), std::string(c.xml) + " at " + std::to_string(c.rotation));
    }
}

TEST(CaptureShapeTest, BodyHitTest)
{
    const std::string hollowSquare = "<rect x=\"100\" y=\"100\" width=\"100\" height=\"100\" stroke=\"#000000\" "
                                     "stroke-width=\"2\"/>";
    const std::string filledSquare = "<rect x=\"100\" y=\"100\" width=\"100\" height=\"100\" stroke=\"#000000\" "
                                     "stroke-width=\"2\" fill=\"#ff0000\"/>";
    const std::string hollowCircle = "<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"50\" stroke=\"#000000\" "
                                     "stroke-width=\"2\"/>";
    const std::string filledCircle = "<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"50\" stroke=\"#000000\" "
                                     "stroke-width=\"2\" fill=\"#ff0000\"/>";
    // Its centre lies only 5 from the rim above and below, so the point tested there still counts
    // as the body although the hollow is asked for.
    const std::string thinEllipse = "<ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"5\" stroke=\"#000000\" "
                                    "stroke-width=\"2\"/>";
    // The ellipse of the rectangle (50, 50)-(150, 150); the arc itself is
    // only its first 30 degrees.
    const std::string arc = "<arc pointx=\"50\" pointy=\"50\" width=\"100\" height=\"200\" start-angle=\"0\" "
                            "sweep-angle=\"30\" stroke=\"#000000\" stroke-width=\"2\"/>";
    // The rows show an order of decisions. The line's band and a filled inside answer 0x2 whatever
    // the mask; next the hollow answers 0x8 if the mask has that bit; then the base body answers
    // 0x2 if that bit is set; otherwise the result is 0x1, nothing.
    struct Case {
        const std::string& xml;
        // The squares span 100 to 200, so (150, 104) is 4 inside the top edge. For the circle of
        // radius 50, (100, 52) is 2 inside the rim, while (60, 60) is about 56.6 from the centre
        // and so outside, though within its box.
        PointF point;
        DWORD mask;
        capture::HITTEST expected;
        const char* what;
    } cases[] = {
        {hollowSquare, PointF(150, 100), 0x2, 0x2, "on an edge"},
        {hollowSquare, PointF(150, 104), 0x0, 0x2, "within the band, whatever the mask"},
        {hollowSquare, PointF(150, 150), 0xA, 0x8, "the hollow when asked"},
        {hollowSquare, PointF(150, 150), 0x2, 0x2, "the hollow not asked: the base body"},
        {hollowSquare, PointF(150, 150), 0x0, 0x1, "the hollow, nothing asked"},
        {filledSquare, PointF(150, 150), 0x0, 0x2, "filled"},
        {hollowSquare, PointF(400, 400), 0xA, 0x1, "far away"},
        {hollowCircle, PointF(100, 52), 0x8, 0x2, "on the rim"},
        {hollowCircle, PointF(100, 100), 0x8, 0x8, "the circle's hollow"},
        {hollowCircle, PointF(100, 100), 0x0, 0x1, "the circle's hollow, nothing asked"},
        {filledCircle, PointF(100, 100), 0x0, 0x2, "a filled circle"},
        {hollowCircle, PointF(60, 60), 0x0, 0x1, "outside the circle, in its corner"},
        {thinEllipse, PointF(100, 100), 0x8, 0x2, "too thin for a hollow"},
        {arc, PointF(51, 100), 0x8, 0x2, "on the ellipse away from the arc"},
        {arc, PointF(100, 100), 0x8, 0x8, "the arc's ellipse's hollow"},
    };
    for (const Case& c : cases) {
        ShapePtr shape = Load(c.xml);
        EXPECT_EQ(c.expected, shape->HitTestBody(c.point, 1.0f, c.mask)) << c.what;
    }
}

TEST(CaptureShapeTest, AShapeWithoutOutlinesHasOnlyTheBaseBody)
{
    ShapePtr empty = MakeObject<CTestShape>();
    // The rest of the test is about a shape with no outline at all, so it stops here if a new one
    // ever has some.
    ASSERT_EQ(0u, empty->GetPolygonCount());
    // Inside the rectangle it was made with: the base body, never a hollow.
    EXPECT_EQ(capture::HITTEST_BODY, empty->HitTestBody(PointF(5, 5), 1.0f, 0xA));
    // The same point with the base body bit left out: the hollow alone is asked for, and a shape
    // without outlines has none to offer.
    EXPECT_EQ(capture::HITTEST_NOTHING, empty->HitTestBody(PointF(5, 5), 1.0f, 0x8));
    EXPECT_EQ(capture::HITTEST_NOTHING, empty->HitTestBody(PointF(-50, -50), 1.0f, 0xA));
    ExpectRect(RectF(), empty->get_RedrawRectF(), "new shape");
}

namespace {

// The capture tool's kinds registered for one test, the main ones after.
class CaptureShapeKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateSettings();
        capture::RegisterCaptureAnnotationKinds();
    }
    // Runs after a failed assertion too. Without it, later tests in the same program would go on
    // getting capture forms from the factory.
    void TearDown() override { RegisterBuiltInAnnotationKinds(); }
};

} // namespace

// Reads one element on its own and one inside a group, since the children must be made from the
// same registered kinds as the top object.
TEST_F(CaptureShapeKindsTest, TheObjectReaderMakesCaptureShapesAtEveryLevel)
{
    CComPtr<IAnnotation4Base> arc;
    ASSERT_EQ(S_OK, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<arc pointx=\"0\" pointy=\"0\" width=\"100\" height=\"100\" start-angle=\"0\" "
                        "sweep-angle=\"30\" stroke-width=\"0\"/>",
                        nullptr, &arc));
    // The interface pointer does not tell the two shape classes apart; the cast gives null for
    // anything that is not the capture class. The assertion after it protects the use of shape.
    auto* shape = dynamic_cast<capture::CoAnnotationShape*>(arc.p);
    ASSERT_NE(nullptr, shape);
    ExpectRect(RectF(0, 0, 100, 50), shape->get_RedrawRectF(), "arc read by the capture reader");

    CComPtr<IAnnotation4Base> group;
    ASSERT_EQ(S_OK, capture::CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<g class=\"group\"><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" stroke-width=\"1\"/></g>",
                        nullptr, &group));
    // Asks the group for its list interface. The pointer is null if the object has none, which the
    // next line catches before the list is used.
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(group.p);
    ASSERT_TRUE(list);
    ASSERT_EQ(1u, list->GetCount());
    CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(0);
    EXPECT_NE(nullptr, dynamic_cast<capture::CoAnnotationShape*>(child.p));
}

// The fixture has already registered the capture shape, so this checks that a later registration
// for the same kind replaces the earlier one.
TEST_F(CaptureShapeKindsTest, TheMainRegistrationStillMakesMainShapes)
{
    ::CoAnnotationShape::RegisterWithFactory();
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_SHAPE, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(nullptr, dynamic_cast<capture::CoAnnotationShape*>(made.p));
}

TEST_F(CaptureShapeKindsTest, EveryKindWithRulesOfItsOwnIsTheCaptureForm)
{
    // Pairs a kind with a test for its capture form. The lambdas capture nothing, so they convert
    // to plain function pointers. Collections, questions and choices are recognised by the
    // ICompoundSearch interface they share, not by a class of their own.
    struct Case {
        ANNOTATION_TYPE code;
        bool (*isCaptureForm)(IAnnotation4Base*);
    } cases[] = {
        {ANNOTATION_TEXT, [](IAnnotation4Base* o) { return dynamic_cast<capture::CoAnnotationText*>(o) != nullptr; }},
        {ANNOTATION_SHAPE, [](IAnnotation4Base* o) { return dynamic_cast<capture::CoAnnotationShape*>(o) != nullptr; }},
        {ANNOTATION_STRAIGHTLINE,
         [](IAnnotation4Base* o) { return dynamic_cast<capture::CoAnnotationStraightLine*>(o) != nullptr; }},
        {ANNOTATION_RASTERIMAGE,
         [](IAnnotation4Base* o) { return dynamic_cast<capture::CoAnnotationRasterImage*>(o) != nullptr; }},
        {ANNOTATION_FANCYPEN,
         [](IAnnotation4Base* o) { return dynamic_cast<capture::CoAnnotationFancyPen*>(o) != nullptr; }},
        {ANNOTATION_TABLE, [](IAnnotation4Base* o) { return dynamic_cast<capture::CoAnnotationTable*>(o) != nullptr; }},
        {ANNOTATION_COLLECTION, [](IAnnotation4Base* o) { return dynamic_cast<capture::ICompoundSearch*>(o) != nullptr; }},
        {ANNOTATION_QUESTION, [](IAnnotation4Base* o) { return dynamic_cast<capture::ICompoundSearch*>(o) != nullptr; }},
        {ANNOTATION_QUESTIONCHOICE,
         [](IAnnotation4Base* o) { return dynamic_cast<capture::ICompoundSearch*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> made = CreateAnnotationObject(c.code, nullptr);
        // Stops at a kind with no object. Otherwise the cast of a null pointer would look like a
        // wrong form here, and like a correct one in the second loop.
        ASSERT_TRUE(made) << c.code;
        EXPECT_TRUE(c.isCaptureForm(made)) << c.code;
    }
    // The main registration brings the main forms back.
    RegisterBuiltInAnnotationKinds();
    // The same table with the opposite expectation, so a kind that the main registration failed to
    // take back shows up here.
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> made = CreateAnnotationObject(c.code, nullptr);
        ASSERT_TRUE(made) << c.code;
        EXPECT_FALSE(c.isCaptureForm(made)) << c.code;
    }
}

TEST(CaptureShapeTest, DraggingTheResizeHandleTakesTheOutlineAlong)
{
    // The outline of a filled triangle follows the rectangle: the body is
    // then found in the far part of the grown shape.
    ShapePtr shape = Load("<polygon points=\"0,0 40,0 40,30\" fill=\"#FF0000\" stroke-width=\"2\"/>");
    ASSERT_TRUE(shape);
    // The point must miss before the drag; otherwise the hit at the end would prove nothing.
    ASSERT_EQ(capture::HITTEST_NOTHING, shape->HitTestBody(PointF(75, 50), 1.0f, 0xA));
    float distance = 0;
    // Drags from a 40 by 30 box to (80, 60). At exactly that size the slanted side passes x = 75
    // at y = 56.25, so (75, 50) lies inside the triangle.
    EXPECT_EQ(S_OK, shape->PositionHandle(capture::HITTEST_RESIZE, 1.0f, 80, 60, false, &distance));
    // Lower bounds instead of exact sizes: the box need only have grown enough to hold the point
    // (75, 50).
    ASSERT_GT(shape->Box().Width, 70.0f);
    ASSERT_GT(shape->Box().Height, 50.0f);
    EXPECT_EQ(capture::HITTEST_BODY, shape->HitTestBody(PointF(75, 50), 1.0f, 0xA));
}
