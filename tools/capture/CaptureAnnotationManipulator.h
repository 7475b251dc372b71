// The capture tool's list of the files an object depends on: sounds,
// images and link attachments only, of the object and of what it holds.
#pragma once

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "PenPointF.h"
#include "SDTypes.h"
#include "orvelfileutils.h"

class IAnnotation4Base;

namespace capture {

class CAnnotationManipulator
{
public:
    // Appends the files of the object, its group children and its table
    // cells; a null object adds nothing.
    static void GetDependenciesForAnnotation(IAnnotation4Base* object, COrvelFilePathArray& images,
                                             COrvelFilePathArray& sounds, COrvelFilePathArray& attachments);

    // Question kinds: a choice (13), a question (14) and the decorated
    // choices (21, 22, 24, 25, 26). A null object is none of them.
    static bool IsQuestionChoiceAnnotation(ANNOTATION_TYPE type);
    static bool IsQuestionChoiceAnnotation(IAnnotation4Base* object);
    static bool IsQuestionAnnotation(ANNOTATION_TYPE type);
    static bool IsQuestionAnnotation(IAnnotation4Base* object);
    static bool IsDecoratedQuestionChoiceAnnotation(ANNOTATION_TYPE type);
    static bool IsDecoratedQuestionChoiceAnnotation(IAnnotation4Base* object);

    // Turns the object by the angle (degrees) about the point: its centre
    // moves and its rotation grows. No snapping; the point is not kept.
    static void RotateAnnotationAroundPoint(IAnnotation4Base* object, PointF point, float angle);

    // The clean shape a hand-drawn stroke was recognised as, with the
    // stroke's colour, width and dash style; empty for a null stroke or
    // one that is no shape. The stroke itself is not changed.
    static CComPtr<IAnnotation4Base> DoRecognizeShape(IAnnotation4Base* stroke, CAtlArray<tagPenPointF>& points);
};

// Mirrors the child about the parent's centre on each axis on which the
// parent is mirrored, and inverts the child's flag for that axis. Nothing
// is recorded for undo.
void ApplyParentMirroring(IAnnotation4Base* parent, IAnnotation4Base* child);

} // namespace capture
