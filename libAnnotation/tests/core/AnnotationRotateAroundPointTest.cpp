/*
 * Rotates objects through CAnnotationManipulator and compares centre and angle with values worked
 * out by hand, including the cases where nothing or only the angle may change.
 */
#include <gtest/gtest.h>

#include "GeometryTestSupport.h"
#include "annotationhelper.h"

TEST(RotateAnnotationAroundPoint, MovesTheCentreAboutThePivotAndAddsTheAngle)
{
    // The centre is (100, 0); a quarter turn about the origin takes it to (0, 100), and the angle
    // becomes 10 + 90 = 100.
    auto object = MakeObject(RectF(90, -10, 20, 20), ANNOTATION_SHAPE, 10.0f);
    CAnnotationManipulator::RotateAnnotationAroundPoint(object, PointF(0, 0), 90.0f, false);
    ExpectPointNear(object->GetCenter(), 0, 100);
    EXPECT_FLOAT_EQ(object->get_Rotation(), 100.0f);
    ExpectPointNear(object->GetAnnotationRotationPoint(), 0, 0);
}

TEST(RotateAnnotationAroundPoint, SnapsOntoTheRightAnglesWhenAsked)
{
    auto object = MakeObject(RectF(0, 0, 10, 10), ANNOTATION_SHAPE, 358.5f);
    CAnnotationManipulator::RotateAnnotationAroundPoint(object, object->GetCenter(), 90.0f, true);
    // 358.5 + 90 is 448.5, which is 88.5 after a full turn and snaps to 90. Without snapping, the
    // sum is stored unreduced.
    EXPECT_FLOAT_EQ(object->get_Rotation(), 90.0f);
    auto loose = MakeObject(RectF(0, 0, 10, 10), ANNOTATION_SHAPE, 358.5f);
    CAnnotationManipulator::RotateAnnotationAroundPoint(loose, loose->GetCenter(), 90.0f, false);
    EXPECT_FLOAT_EQ(loose->get_Rotation(), 448.5f);
}

TEST(RotateAnnotationAroundPoint, NothingForNoObjectOrNoAngleAndLinesStayInPlace)
{
    CAnnotationManipulator::RotateAnnotationAroundPoint(nullptr, PointF(0, 0), 90.0f, true);
    auto object = MakeObject(RectF(90, -10, 20, 20), ANNOTATION_SHAPE, 10.0f);
    CAnnotationManipulator::RotateAnnotationAroundPoint(object, PointF(0, 0), 0.0f, true);
    ExpectPointNear(object->GetCenter(), 100, 0);
    EXPECT_FLOAT_EQ(object->get_Rotation(), 10.0f);

    auto line = MakeObject(RectF(90, -10, 20, 20), ANNOTATION_STRAIGHTLINE, 0.0f);
    // A straight line takes the angle, but its centre stays put.
    CAnnotationManipulator::RotateAnnotationAroundPoint(line, PointF(0, 0), 45.0f, false);
    ExpectPointNear(line->GetCenter(), 100, 0);
    EXPECT_FLOAT_EQ(line->get_Rotation(), 45.0f);
}
