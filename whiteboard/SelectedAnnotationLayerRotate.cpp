// Rotating a selection by the rotate handle of one of its objects: the
// grabbed object follows the pointer and every other object of its set turns
// by the same angle about its own centre.
#include "SelectedAnnotationLayer.h"

#include <algorithm>

#include "Annotation3DLayer.h"
#include "FoliosetNotifier.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageController.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

namespace {

const unsigned long long kRotate = 0x20;

CRect Union(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

void CSelectedAnnotationLayer::RecordRotationIds(POINTER_ID pointer, std::vector<ANNOTATION_ID> ids)
{
    m_rotationIdsByPointer[pointer] = std::move(ids);
}

bool CSelectedAnnotationLayer::RecordedIndex(POINTER_ID pointer, ANNOTATION_ID id, size_t& index) const
{
    auto recorded = m_rotationIdsByPointer.find(pointer);
    if (recorded == m_rotationIdsByPointer.end())
        return false;
    for (size_t i = 0; i < recorded->second.size(); ++i) {
        if (recorded->second[i] == id) {
            index = i;
            return true;
        }
    }
    return false;
}

void CSelectedAnnotationLayer::OnRotateMouseMove(PointF point, POINTER_ID pointer)
{
    if (!m_host)
        return;
    if (pointer == -1)
        pointer = m_currentPointerID;
    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(pointer) : nullptr;
    if (!object || (point.X == m_manipulationStartPoint.X && point.Y == m_manipulationStartPoint.Y))
        return;
    m_manipulationStartPoint = point;

    const ANNOTATION_ID id = PageObjects::IdOf(object);
    auto redrawConnections = [&]() {
        if (!CAnnotationManipulator::IsConnected(object))
            return;
        boost::shared_ptr<INotePageSelection> selection = m_host->GetSelPtr(pointer);
        if (!selection || !selection->IsSelected(id))
            return;
        CAnnotationArray connections;
        CAnnotationManipulator::GetConnections(object, connections);
        for (size_t i = 0; i < connections.GetCount(); ++i)
            InvalidateAnnotation(connections[i]);
    };
    redrawConnections();

    const float renderZoom = m_host->GetRenderZoom();
    const CRect before = object->get_RedrawRect(true, renderZoom);
    const float oldRotation = object->get_Rotation();
    object->PositionHandle(HITTEST(kRotate), m_host->GetRawZoom(), int(point.X), int(point.Y), true, nullptr,
                           nullptr);
    const CRect after = object->get_RedrawRect(true, renderZoom);
    const float newRotation = object->get_Rotation();

    CFoliosetNotifier* notifier = Notifier();
    const PAGE_ID page = PageId();
    CRect changed = Union(before, after);
    if (notifier) {
        notifier->RefreshScreen(page, changed);
        notifier->PageRectInvalidated(page, &changed);
        notifier->AnnotationRotating(page, id, newRotation);
    }

    const float delta = newRotation - oldRotation;
    boost::shared_ptr<INotePageSelection> set = m_host->GetSelPtrForAnnotation(id);
    if (!set)
        return;
    if (set->GetCount() > 1 && delta != 0.0f) {
        boost::shared_ptr<CAtlArray<float>> rotations;
        m_selectionRotationsByPointer.Lookup(pointer, rotations);
        for (unsigned i = 0; i < set->GetCount(); ++i) {
            CComPtr<IAnnotation4Base> other = set->GetAt(i);
            if (!other || other.p == object.p || other->GetAnnotationType() == ANNOTATION_3D)
                continue;
            const float was = other->get_Rotation();
            InvalidateAnnotation(other);
            CAnnotationManipulator::RotateAnnotationAroundPoint(other, CAnnotationManipulator::GetAnnotationCenter(other),
                                                                delta, false);
            InvalidateAnnotation(other);
            // A line's recorded start angle follows its turn, as the
            // controller undoes a line by its negated angle.
            size_t index = 0;
            if (other->GetAnnotationType() == ANNOTATION_STRAIGHTLINE && rotations &&
                RecordedIndex(pointer, PageObjects::IdOf(other), index) && index < rotations->GetCount())
                (*rotations)[index] -= delta;
            if (notifier)
                notifier->AnnotationRotating(page, PageObjects::IdOf(other), was + delta);
        }
    }
    redrawConnections();
    CAnnotation3DLayer::Process3DRotationForMultiSelection(object, set);
}

void CSelectedAnnotationLayer::OnRotatePointMouseMove(POINTER_ID pointer, PointF point)
{
    CNotePageController* controller = Editing();
    CComPtr<IAnnotation4Base> object = controller ? controller->PointerIDIsManipulating(pointer) : nullptr;
    if (!object || (point.X == m_manipulationStartPoint.X && point.Y == m_manipulationStartPoint.Y))
        return;
    InvalidateAnnotation(object);
    object->PutAnnotationRotationPoint(point);
}
