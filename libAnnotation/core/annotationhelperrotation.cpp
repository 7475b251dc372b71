// Turning objects about a point (CAnnotationManipulator).
#include "annotationhelper.h"

#include "SDMatrix.h"
#include "pagesnap.h"

void CAnnotationManipulator::RotateAnnotationAroundPoint(IAnnotation4Base* object, PointF pivot, float angle,
                                                         bool snap)
{
    // A zero angle changes nothing: no snapping takes place and the rotation point is not stored
    // either.
    if (object == nullptr || angle == 0.0f)
        return;
    // A straight line turns about the pivot in its own put_Rotation.
    if (object->GetAnnotationType() != ANNOTATION_STRAIGHTLINE) {
        float left, top, right, bottom;
        object->get_RawPosition(&left, &top, &right, &bottom);
        // The box is shifted, not turned: its centre travels around the pivot. A half turn about
        // (0, 0) takes a centre at (10, 0) to (-10, 0), so the box moves by (-20, 0).
        PointF centre((left + right) * 0.5f, (top + bottom) * 0.5f);
        PointF moved = centre;
        SDMatrix turn;
        turn.RotateAt(angle, pivot);
        turn.TransformPoints(&moved, 1);
        object->OffsetBoundingRect(moved.X - centre.X, moved.Y - centre.Y);
    }
    float rotation = angle + object->get_Rotation();
    if (snap)
        rotation = SnapAngle(rotation);
    object->put_Rotation(rotation, &pivot);
    object->PutAnnotationRotationPoint(pivot);
}
