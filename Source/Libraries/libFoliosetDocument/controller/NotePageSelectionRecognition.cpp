// What the recognition commands ask of a selection: handwriting, drawn
// tables, math ink and graph tables.
#include "NotePageSelection.h"

#include "annotationhelper.h"

namespace {

const int kLockInPlace = 30;
const ANNOTATION_TYPE kGraphTable = ANNOTATION_TYPE(29);

bool IsRecognizableInk(IAnnotation4Base* object)
{
    return CAnnotationManipulator::HasOnlyPenAnnotations(object) &&
           !CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(object) &&
           !CAnnotationManipulator::IsStudentEditableDecoratedTextAnnotation(object);
}

} // namespace

bool CNotePageSelection::CanRecognize()
{
    if (IsLockedSelection(kLockInPlace, false))
        return false;
    return AllSelected(IsRecognizableInk);
}

bool CNotePageSelection::CanRecognizeTable()
{
    if (IsLockedSelection(kLockInPlace, false) || IsTableSelection())
        return false;
    return AnySelected([](IAnnotation4Base* o) { return CAnnotationManipulator::CanRecognizedAsTableOutLine(o); });
}

bool CNotePageSelection::CanRecognizeMathInk()
{
    return AllSelected([](IAnnotation4Base* o) { return CAnnotationManipulator::HasOnlyPenAnnotations(o); });
}

bool CNotePageSelection::CanGenerateTable()
{
    if (GetCount() != 1)
        return false;
    CComPtr<IAnnotation4Base> graph = GetAt(0);
    if (!CAnnotationManipulator::Is2DGraphAnnotation(graph))
        return false;
    if (!CAnnotationManipulator::IsConnected(graph))
        return true;
    CAnnotationArray ends;
    CAnnotationManipulator::GetEndPoints(graph, ends, false);
    if (ends.GetCount() > 1)
        return false;
    return ends.GetCount() == 0 || ends[0] == nullptr || ends[0]->GetAnnotationType() != kGraphTable;
}
