/*
 * Checks the toolbox functions that classify, mirror and rotate page objects and that turn a drawn
 * stroke into a shape. Fake objects stand for the page objects where only position, rotation and
 * flags matter; the recognition tests first register the built-in kinds, because they create real
 * pens and shapes. Recognition is tested in two steps, first the inverted-triangle rule on points
 * scaled to a unit square and then whole strokes built from corners. Null objects and empty
 * strokes are tried too, and must be accepted quietly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationTestSupport.h"
#include "CaptureAnnotationManipulator.h"
#include "CaptureGestureTriangleInverse.h"
#include "IAnnotation4Base.h"
#include "gesture.h"

namespace {

// Takes edges, not a size: Box(10, 20, 30, 30) is 20 wide and 10 high.
CComPtr<IAnnotation4Base> Box(float left, float top, float right, float bottom)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(new CFakeAnnotation(nullptr));
    object->put_RawPosition(left, top, right, bottom, false);
    return object;
}

// The result code is ignored and the flag starts out false, so an object that leaves the property
// alone reads as not set.
bool Flag(IAnnotation4Base* object, PROPERTYID id)
{
    CBoolProp flag(id, false);
    object->GetProperty(&flag);
    return flag.m_value;
}

void SetFlag(IAnnotation4Base* object, PROPERTYID id, bool on)
{
    object->PutProperty(CBoolProp(id, on));
}

RectF Raw(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// A closed stroke through the corners, 20 points on each side.
CAtlArray<tagPenPointF> Closed(std::vector<PointF> corners)
{
    // Repeats the first corner to close the outline. The corners come in by value, so the caller's
    // list keeps its length.
    corners.push_back(corners.front());
    CAtlArray<tagPenPointF> points;
    for (size_t c = 0; c + 1 < corners.size(); ++c) {
        for (int i = 0; i < 20; ++i) {
            // Runs from 0 to 0.95, so each side stops short of its end corner and the next side
            // supplies it; no corner is stored twice.
            const float t = i / 20.0f;
            tagPenPointF p;
            p.x = corners[c].X + t * (corners[c + 1].X - corners[c].X);
            p.y = corners[c].Y + t * (corners[c + 1].Y - corners[c].Y);
            p.bConnected = true;
            points.Add(p);
        }
    }
    // The closing corner is added once by itself. A square thus has 4 * 20 + 1 = 81 points, the
    // last equal to the first.
    tagPenPointF last;
    last.x = corners.back().X;
    last.y = corners.back().Y;
    last.bConnected = true;
    points.Add(last);
    return points;
}

// A V from 100..300 wide and 100..300 high, its tip at x = tip, under a
// saw-toothed top edge.
std::vector<PointF> Crown(float tip)
{
    std::vector<PointF> corners;
    // Nine corners from x = 100 to 300 in steps of 25, with y alternating between 100 and 140.
    // Both ends are at 100, so the upper corners stay at the top of the box.
    for (int i = 0; i <= 8; ++i)
        corners.push_back(PointF(100.0f + 25.0f * i, i % 2 ? 140.0f : 100.0f));
    corners.push_back(PointF(tip, 300));
    return corners;
}

} // namespace

TEST(CaptureToolboxTest, QuestionPredicatesByCodeAndByObject)
{
    using capture::CAnnotationManipulator;
    // Runs through a whole range of codes, so that a predicate answering yes for one code too many
    // is caught as well.
    for (int code = 0; code <= 40; ++code) {
        const ANNOTATION_TYPE type = ANNOTATION_TYPE(code);
        const bool decorated = code == 21 || code == 22 || code == 24 || code == 25 || code == 26;
        EXPECT_EQ(code == 13, CAnnotationManipulator::IsQuestionChoiceAnnotation(type)) << code;
        EXPECT_EQ(code == 14, CAnnotationManipulator::IsQuestionAnnotation(type)) << code;
        EXPECT_EQ(decorated, CAnnotationManipulator::IsDecoratedQuestionChoiceAnnotation(type)) << code;
        // The object form of each predicate must agree with the form that takes a code.
        CFakeAnnotation object(nullptr, type);
        EXPECT_EQ(code == 13, CAnnotationManipulator::IsQuestionChoiceAnnotation(&object)) << code;
        EXPECT_EQ(code == 14, CAnnotationManipulator::IsQuestionAnnotation(&object)) << code;
        EXPECT_EQ(decorated, CAnnotationManipulator::IsDecoratedQuestionChoiceAnnotation(&object)) << code;
    }
    // A null object is no question of any kind, so callers need not test for null first.
    EXPECT_FALSE(CAnnotationManipulator::IsQuestionChoiceAnnotation(static_cast<IAnnotation4Base*>(nullptr)));
    EXPECT_FALSE(CAnnotationManipulator::IsQuestionAnnotation(static_cast<IAnnotation4Base*>(nullptr)));
    EXPECT_FALSE(
        CAnnotationManipulator::IsDecoratedQuestionChoiceAnnotation(static_cast<IAnnotation4Base*>(nullptr)));
}

TEST(CaptureToolboxTest, MirroringMovesTheChildAndInvertsItsFlags)
{
    // Each axis is mirrored about the parent's centre on its own, and the child's flag is inverted
    // with it. Across, the child's centre goes from 20 to 50 + 30 = 80, so its left edge is at 70.
    // Down, it goes from 25 to 75, so its top is at 70. A flag already set is cleared, as two
    // mirrorings cancel out.
    struct Case {
        const char* what;
        bool parentH, parentV, childH, childV;
        float left, top;
        bool afterH, afterV;
    } cases[] = {
        // Parent 0..100 x 0..100 (centre 50, 50); child 10..30 x 20..30.
        {"not mirrored", false, false, false, false, 10, 20, false, false},
        {"across", true, false, false, false, 70, 20, true, false},
        {"an already mirrored child is unmirrored", true, false, true, false, 70, 20, false, false},
        {"down", false, true, false, false, 10, 70, false, true},
        {"both ways", true, true, false, true, 70, 70, true, false},
    };
    for (const Case& c : cases) {
        // New objects for each case, since the call changes the child's position and flags.
        CComPtr<IAnnotation4Base> parent = Box(0, 0, 100, 100);
        CComPtr<IAnnotation4Base> child = Box(10, 20, 30, 30);
        SetFlag(parent, PROPID_FLIPHORIZONTAL, c.parentH);
        SetFlag(parent, PROPID_FLIPVERTICAL, c.parentV);
        SetFlag(child, PROPID_FLIPHORIZONTAL, c.childH);
        SetFlag(child, PROPID_FLIPVERTICAL, c.childV);
        capture::ApplyParentMirroring(parent, child);
        const RectF r = Raw(child);
        EXPECT_FLOAT_EQ(c.left, r.X) << c.what;
        EXPECT_FLOAT_EQ(c.top, r.Y) << c.what;
        EXPECT_FLOAT_EQ(20.0f, r.Width) << c.what;
        EXPECT_EQ(c.afterH, Flag(child, PROPID_FLIPHORIZONTAL)) << c.what;
        EXPECT_EQ(c.afterV, Flag(child, PROPID_FLIPVERTICAL)) << c.what;
        // The parent is never changed.
        EXPECT_EQ(c.parentH, Flag(parent, PROPID_FLIPHORIZONTAL)) << c.what;
    }
    CComPtr<IAnnotation4Base> parent = Box(0, 0, 100, 100);
    // With either object missing nothing should happen; these two calls only need to return.
    capture::ApplyParentMirroring(parent, nullptr);
    capture::ApplyParentMirroring(nullptr, parent);
}

TEST(CaptureToolboxTest, RotationAboutAPointMovesTheCentreAndAddsTheAngle)
{
    // Only the centre moves around the point, and the angle is added to the object's rotation.
    // About the origin, a quarter turn takes the centre (10, 5) to (-5, 10), so the left edge is
    // -5 - 10 = -15 and the top is 10 - 5 = 5. In the last case 10 + 78 stays 88 and is not pulled
    // to 90.
    struct Case {
        const char* what;
        PointF point;
        float angle, left, top, rotation;
    } cases[] = {
        // Object 0..20 x 0..10 (centre 10, 5), rotation 10 to start with.
        {"by 0 nothing changes", PointF(100, 100), 0.0f, 0, 0, 10},
        {"about its own centre only the rotation changes", PointF(10, 5), 90.0f, 0, 0, 100},
        {"about the origin the centre turns a quarter", PointF(0, 0), 90.0f, -15, 5, 100},
        {"no snapping near a right angle", PointF(10, 5), 78.0f, 0, 0, 88},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> object = Box(0, 0, 20, 10);
        object->put_Rotation(10.0f, nullptr);
        capture::CAnnotationManipulator::RotateAnnotationAroundPoint(object, c.point, c.angle);
        const RectF r = Raw(object);
        // The turn involves sines and cosines, so the position is compared with a small tolerance.
        EXPECT_NEAR(c.left, r.X, 1e-3) << c.what;
        EXPECT_NEAR(c.top, r.Y, 1e-3) << c.what;
        EXPECT_NEAR(c.rotation, object->get_Rotation(), 1e-4) << c.what;
    }
    capture::CAnnotationManipulator::RotateAnnotationAroundPoint(nullptr, PointF(0, 0), 90.0f);
}

TEST(CaptureToolboxTest, InvertedTriangleRuleOnUnitPoints)
{
    // The y axis points down, so y = 1 is the bottom. The lowest point must lie strictly between
    // 0.3 and 0.7 of the width, and the left and right corners must be in the upper half, where
    // exactly 0.5 no longer counts.
    struct Case {
        const char* what;
        std::vector<PointF> points;
        bool expected;
    } cases[] = {
        {"tip at half the width, corners up", {PointF(0, 0), PointF(0.5f, 1), PointF(1, 0)}, true},
        {"tip at three quarters", {PointF(0, 0), PointF(0.75f, 1), PointF(1, 0)}, false},
        {"tip exactly at 0.3", {PointF(0, 0), PointF(0.3f, 1), PointF(1, 0)}, false},
        {"tip exactly at 0.7", {PointF(0, 0), PointF(0.7f, 1), PointF(1, 0)}, false},
        {"left corner in the lower half", {PointF(0, 0.5f), PointF(0.5f, 1), PointF(1, 0)}, false},
        {"right corner in the lower half", {PointF(0, 0), PointF(0.5f, 1), PointF(1, 0.6f)}, false},
        {"upright triangle", {PointF(0, 1), PointF(0.5f, 0), PointF(1, 1)}, false},
        // Ties go to the first point met: the first lowest point decides.
        {"first of two lowest points decides", {PointF(0, 0), PointF(0.5f, 1), PointF(0.9f, 1), PointF(1, 0)}, true},
        {"first lowest outside decides", {PointF(0, 0), PointF(0.9f, 1), PointF(0.5f, 1), PointF(1, 0)}, false},
        {"one point", {PointF(0.5f, 1)}, false},
        {"no point", {}, false},
    };
    // The recognizer gets an empty stroke because the rule should judge only the points handed to
    // Recognize.
    CAtlArray<tagPenPointF> none;
    CShapeRecognizer recognizer(none);
    for (const Case& c : cases) {
        CAtlArray<PointF> points;
        for (const PointF& p : c.points)
            points.Add(p);
        EXPECT_EQ(c.expected, capture::CGestureTriangleInverse(&recognizer).Recognize(points)) << c.what;
    }
}

TEST(CaptureToolboxTest, RecognisedStrokesBecomeShapesWithTheStrokeLook)
{
    // Comes first, because the pen below is created from the registered kinds.
    RegisterBuiltInAnnotationKinds();
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    ASSERT_TRUE(pen);
    // The pen is never drawn with. It only lends its colour and width, and the points are passed
    // separately.
    pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FF));
    pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 7));
    // The crown with its tip at 200 has it at (200 - 100) / 200 = 0.5 of the width, within the
    // inverted-triangle rule. With the tip at 250 the share is 0.75, so only the general closed
    // shape is left.
    struct Case {
        const char* what;
        std::vector<PointF> corners;
        unsigned code;
    } cases[] = {
        {"square", {PointF(100, 100), PointF(300, 100), PointF(300, 300), PointF(100, 300)},
         SHAPE_RECOGNIZED_SQUARE},
        // A crown-topped V: too many corners for the upright-triangle detector.
        {"standing on its tip", Crown(200), capture::kShapeInvertedTriangle},
        {"tip at three quarters", Crown(250), SHAPE_RECOGNIZED_OTHER_CLOSED},
    };
    for (const Case& c : cases) {
        CAtlArray<tagPenPointF> points = Closed(c.corners);
        CShapeRecognizer recognizer(points);
        EXPECT_EQ(c.code, capture::RecognizeShape(recognizer)) << c.what;
        CComPtr<IAnnotation4Base> shape = capture::CAnnotationManipulator::DoRecognizeShape(pen, points);
        ASSERT_TRUE(shape) << c.what;
        EXPECT_EQ(ANNOTATION_SHAPE, shape->GetAnnotationType()) << c.what;
        // Both properties start at 0, which differs from the pen's values, so a read that fails
        // cannot pass for a match.
        CColorProp colour(PROPID_LINECOLOR, 0);
        CLongProp width(PROPID_LINETHICKNESS, 0);
        shape->GetProperty(&colour);
        shape->GetProperty(&width);
        EXPECT_EQ(0x0000FFu, colour.m_value) << c.what;
        EXPECT_EQ(7, width.m_value) << c.what;
        const RectF r = Raw(shape);
        // All three strokes span x from 100 to 300, so one pair of expected values serves them
        // all.
        EXPECT_NEAR(100.0f, r.X, 3.0f) << c.what;
        EXPECT_NEAR(200.0f, r.Width, 6.0f) << c.what;
    }
}

TEST(CaptureToolboxTest, ALineStaysAHighlighterOrBecomesAStraightLine)
{
    RegisterBuiltInAnnotationKinds();
    CAtlArray<tagPenPointF> points;
    // 21 points from x = 50 to 250, with y wavering by 0.2: not perfectly straight, but flat
    // enough to be taken for a line.
    for (int i = 0; i <= 20; ++i) {
        tagPenPointF p;
        p.x = 50.0f + 10.0f * i;
        p.y = 80.0f + 0.2f * (i % 2);
        p.bConnected = true;
        points.Add(p);
    }
    // The kind of the stroke decides the result for the same points: a highlighter stays one, a
    // pen turns into a straight line.
    struct Case {
        ANNOTATION_TYPE stroke, made;
    } cases[] = {{ANNOTATION_HILIGHTER, ANNOTATION_HILIGHTER}, {ANNOTATION_PEN, ANNOTATION_STRAIGHTLINE}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> stroke = CreateAnnotationObject(c.stroke, nullptr);
        ASSERT_TRUE(stroke);
        CComPtr<IAnnotation4Base> shape = capture::CAnnotationManipulator::DoRecognizeShape(stroke, points);
        ASSERT_TRUE(shape) << c.stroke;
        EXPECT_EQ(c.made, shape->GetAnnotationType()) << c.stroke;
        const RectF r = Raw(shape);
        EXPECT_NEAR(50.0f, r.X, 3.0f) << c.stroke;
        // The right edge is checked as well as the left, so the line must span the whole stroke.
        EXPECT_NEAR(250.0f, r.X + r.Width, 3.0f) << c.stroke;
    }
}

TEST(CaptureToolboxTest, NoShapeForANullOrUnrecognisedStroke)
{
    CAtlArray<tagPenPointF> points;
    // Three times the same point, a stroke without any extent. It goes in with the null stroke,
    // while the real pen below gets an empty list.
    for (int i = 0; i < 3; ++i) {
        tagPenPointF p;
        p.x = 10.0f;
        p.y = 10.0f;
        p.bConnected = true;
        points.Add(p);
    }
    // Without a stroke there is no look to copy, so the answer is null, even before the kinds are
    // registered here.
    EXPECT_FALSE(capture::CAnnotationManipulator::DoRecognizeShape(nullptr, points));
    RegisterBuiltInAnnotationKinds();
    CComPtr<IAnnotation4Base> pen = CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    CAtlArray<tagPenPointF> empty;
    EXPECT_FALSE(capture::CAnnotationManipulator::DoRecognizeShape(pen, empty));
}
