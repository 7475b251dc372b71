// Where the page's objects stand and how they are turned: placing, moving,
// rotating, mirroring, aligning, distributing and snapping.
#include "NotePageController.h"

#include <algorithm>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "annotationhelper.h"

using namespace PageObjects;

namespace {

// Fixed area, not worked out from the moved objects; the aligning and distributing calls that take
// no reference refresh it once at the end, on top of the refreshes sent for each object.
const tagRECT kAlignmentRedraw = {0, 0, 2000, 800};
const tagUNDOREDOTYPE kUndoMoveRotationPoint = tagUNDOREDOTYPE(31);
const PROPERTYID kReferencePoint = 98;

RectF RawPosition(IAnnotation4Base* object)
{
    RectF rect;
    object->get_RawPosition(&rect);
    return rect;
}

// The smallest rectangle holding both, including the space between them: (0,0,10,10) and
// (20,20,30,30) give (0,0,30,30). PutRotation uses it to report one changed area for the old and
// new outlines.
tagRECT Union(const tagRECT& a, const tagRECT& b)
{
    return tagRECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

PointF Centre(const RectF& rect)
{
    return PointF(rect.X + rect.Width / 2, rect.Y + rect.Height / 2);
}

// The point a snap target is matched against: a group's snapping member, a
// matching or ordering item's own reference point, else the centre.
PointF SnapReferencePoint(IAnnotation4Base* object)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    if (type == ANNOTATION_COLLECTION) {
        CComPtr<IAnnotation4List> list = ListOf(object);
        CComPtr<IAnnotation4Base> member;
        if (list != nullptr && SUCCEEDED(list->FindSubAnnWithSnapInfo(member)) && member != nullptr)
            return Centre(RawPosition(member));
        // A group with no snapping member, or whose member list cannot be had, is matched from
        // (0,0) and not from its own centre.
        return PointF(0, 0);
    }
    if (type == ANNOTATION_MATCHING || type == ANNOTATION_ORDERING) {
        // The property starts at (0,0), and the result of the read is not checked, so that value
        // stands when the object does not fill it in.
        CPointFProp point(kReferencePoint, PointF(0, 0));
        object->GetProperty(&point);
        return point.m_value;
    }
    return Centre(RawPosition(object));
}

}  // namespace

void CNotePageController::FireRefresh(const tagRECT& rect)
{
    m_pDocument->GetNotifier()->RefreshScreen(GetUniquePageID(), rect);
}

// Places the object at an absolute rectangle, whereas OffsetAnnotation shifts it by a distance. An
// unknown id changes no object and sends no notice, though the page is already marked dirty by
// then.
void CNotePageController::PutPosition(ANNOTATION_ID id, RectF rect, const POINTER_ID& pointer)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return;
    const float zoom = m_pAllUsersSelection->GetCurrentZoom();
    // Both the redraw area and the raw position must be read before put_RawPosition: afterwards
    // the object reports only its new place, and the old image could not be cleared nor the old
    // position announced.
    const CRect oldRedraw = object->get_RedrawRect(true, zoom);
    const RectF old = RawPosition(object);
    object->put_RawPosition(rect);
    // The model is told before the notifier, so listeners to the move find it already informed of
    // the new geometry. A found object also proves m_pModel is set, which is why it is used here
    // without a test.
    m_pModel->NoteGeometryChanged(id);
    m_pDocument->GetNotifier()->AnnotationMoved(GetUniquePageID(), id, old, rect, pointer);
    FireRefresh(object->get_RedrawRect(true, zoom));
    FireRefresh(oldRedraw);
    // One box around the old and new positions: a move from X 10 to X 50 at width 20 reports 10 to
    // 70. It is built from raw positions, unlike the two refreshes above, which use redraw areas.
    CRect changed(static_cast<int>(std::min(old.X, rect.X)), static_cast<int>(std::min(old.Y, rect.Y)),
                  static_cast<int>(std::max(old.X + old.Width, rect.X + rect.Width)),
                  static_cast<int>(std::max(old.Y + old.Height, rect.Y + rect.Height)));
    m_pDocument->GetNotifier()->PageRectInvalidated(GetUniquePageID(), &changed);
}

// The caller supplies the zoom for the redraw areas here, while PutPosition takes it from the
// selection.
void CNotePageController::OffsetAnnotation(ANNOTATION_ID id, float dx, float dy, float zoom,
                                           const POINTER_ID& pointer)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return;
    // Sent before the shift because the area is computed from where the object stands now; the
    // second refresh below covers where it ends up.
    FireRefresh(object->get_RedrawRect(true, zoom));
    const RectF old = RawPosition(object);
    object->OffsetBoundingRect(dx, dy);
    m_pModel->NoteGeometryChanged(id);
    m_pDocument->GetNotifier()->AnnotationMoved(GetUniquePageID(), id, old, RawPosition(object), pointer);
    FireRefresh(object->get_RedrawRect(true, zoom));
}

// The angle is absolute, but the object is turned by the difference from its current one: from 30
// to 90 it turns by 60. With no centre given it turns about its own centre.
void CNotePageController::PutRotation(ANNOTATION_ID id, float angle, const POINTER_ID& pointer, PointF* centre)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return;
    const float zoom = m_pAllUsersSelection->GetCurrentZoom();
    const CRect oldRedraw = object->get_RedrawRect(true, zoom);
    float oldAngle = object->get_Rotation();
    const PointF pivot = centre != nullptr ? *centre : CAnnotationManipulator::GetAnnotationCenter(object);
    CAnnotationManipulator::RotateAnnotationAroundPoint(object, pivot, angle - oldAngle, true);
    m_pModel->NoteGeometryChanged(id);
    // Read back from the object and not taken from the argument, so the notice carries the angle
    // the object really reports after the turn.
    const float newAngle = object->get_Rotation();
    // Undo of a straight line turns it back by the negated new angle.
    if (object->GetAnnotationType() == ANNOTATION_STRAIGHTLINE)
        oldAngle = -newAngle;
    // The centre is passed on as the caller gave it, so listeners get null when the object turned
    // about its own centre, not the pivot worked out above.
    m_pDocument->GetNotifier()->AnnotationRotated(GetUniquePageID(), id, oldAngle, newAngle, pointer, centre);
    const CRect newRedraw = object->get_RedrawRect(true, zoom);
    FireRefresh(newRedraw);
    FireRefresh(oldRedraw);
    CRect changed(Union(newRedraw, oldRedraw));
    m_pDocument->GetNotifier()->PageRectInvalidated(GetUniquePageID(), &changed);
}

void CNotePageController::DeltaRotation(ANNOTATION_ID id, float delta, const POINTER_ID& pointer)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return;
    // PutRotation subtracts the current angle again, so exactly the delta is applied: 350 plus 20
    // asks for 370 and turns by 20. The sum is not wrapped to a full circle here.
    PutRotation(id, object->get_Rotation() + delta, pointer, nullptr);
}

void CNotePageController::MoveRotationPoint(ANNOTATION_ID id, PointF point, const POINTER_ID&)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr)
        return;
    RedrawAnnotation(id);
    // The command stays open until the method returns, so the change, its notice and the second
    // redraw all happen within it. The old point has to be read before the new one is put.
    CAutoUndoCommand command(m_pDocument, kUndoMoveRotationPoint, POINTER_ID(-1), 0);
    const PointF old = object->GetAnnotationRotationPoint();
    object->PutAnnotationRotationPoint(point);
    m_pDocument->GetNotifier()->AnnotationRotationPointMoved(GetUniquePageID(), id, old, point);
    RedrawAnnotation(id);
}

// Flips the given boolean property on each object found and skips unknown ids. An id listed twice
// is flipped twice and ends as it began.
HRESULT CNotePageController::MirrorAnnotations(CAtlArray<ANNOTATION_ID>& ids, int32_t property,
                                               const POINTER_ID& pointer)
{
    m_bDirty = true;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();
        if (object == nullptr)
            continue;
        // Starts as false, so an object that does not fill in the property is treated as not
        // mirrored and gets true.
        CBoolProp old(property, false);
        object->GetProperty(&old);
        CBoolProp mirrored(property, !old.m_value);
        object->PutProperty(mirrored);
        m_pDocument->GetNotifier()->PropertyChanged(GetUniquePageID(), ids[i], &old, &mirrored, pointer);
        RedrawAnnotation(ids[i]);
    }
    return S_OK;
}

// The box around the raw positions of the objects found. Objects spanning X 100 to 150 and 200 to
// 260 give X 100 and width 160; with none found the result is a default RectF.
RectF CNotePageController::GetSelectionBounds(CAtlArray<ANNOTATION_ID>& ids)
{
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();
        if (object == nullptr)
            continue;
        const RectF r = RawPosition(object);
        // The first object found sets all four edges outright. Comparing it with the starting
        // zeros would stretch the box to the page's origin.
        left = any ? std::min(left, r.X) : r.X;
        top = any ? std::min(top, r.Y) : r.Y;
        right = any ? std::max(right, r.X + r.Width) : r.X + r.Width;
        bottom = any ? std::max(bottom, r.Y + r.Height) : r.Y + r.Height;
        any = true;
    }
    return any ? RectF(left, top, right - left, bottom - top) : RectF();
}

namespace {

// How far one object moves to meet the reference rectangle.
typedef PointF (*AlignmentMove)(const RectF& reference, const RectF& object);

// With a reference at X 100, width 200, and an object at X 120, width 50, the left move is -20,
// the centre move 55 and the right move 130. Each function leaves the other axis at 0.
PointF ToLeft(const RectF& r, const RectF& o) { return PointF(r.X - o.X, 0); }
PointF ToHorizontalCentre(const RectF& r, const RectF& o)
{
    return PointF((r.X + r.Width / 2) - (o.X + o.Width / 2), 0);
}
PointF ToRight(const RectF& r, const RectF& o) { return PointF((r.X + r.Width) - o.X - o.Width, 0); }
PointF ToTop(const RectF& r, const RectF& o) { return PointF(0, r.Y - o.Y); }
PointF ToVerticalCentre(const RectF& r, const RectF& o)
{
    return PointF(0, (r.Y + r.Height / 2) - (o.Y + o.Height / 2));
}
PointF ToBottom(const RectF& r, const RectF& o) { return PointF(0, (r.Y + r.Height) - o.Y - o.Height); }

}  // namespace

// Defines two overloads for each name. The first aligns to a given rectangle; the second passes
// the selection's own bounds, computed once before anything moves, so the reference does not shift
// as the objects are moved one by one.
#define FOLIOSET_ALIGNMENT(Name, Move)                                                         \
    HRESULT CNotePageController::Name(RectF reference, CAtlArray<ANNOTATION_ID>& ids)          \
    {                                                                                          \
        for (size_t i = 0; i < ids.GetCount(); ++i) {                                          \
            CComPtr<IAnnotation4Base> object =                                                 \
                m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();   \
            if (object == nullptr)                                                             \
                continue;                                                                      \
            const PointF move = Move(reference, RawPosition(object));                          \
            OffsetAnnotation(ids[i], move.X, move.Y, 1.0f, POINTER_ID(-1));                    \
        }                                                                                      \
        return S_OK;                                                                           \
    }                                                                                          \
    HRESULT CNotePageController::Name(CAtlArray<ANNOTATION_ID>& ids)                           \
    {                                                                                          \
        Name(GetSelectionBounds(ids), ids);                                                    \
        FireRefresh(kAlignmentRedraw);                                                         \
        return S_OK;                                                                           \
    }

// Vertical in these names means lined up along a vertical line, so the first three change only X
// and the Horizontal three only Y.
FOLIOSET_ALIGNMENT(DoVerticalAlignLeft, ToLeft)
FOLIOSET_ALIGNMENT(DoVerticalAlignCenter, ToHorizontalCentre)
FOLIOSET_ALIGNMENT(DoVerticalAlignRight, ToRight)
FOLIOSET_ALIGNMENT(DoHorizontalAlignTop, ToTop)
FOLIOSET_ALIGNMENT(DoHorizontalAlignCenter, ToVerticalCentre)
FOLIOSET_ALIGNMENT(DoHorizontalAlignBottom, ToBottom)

#undef FOLIOSET_ALIGNMENT

// The gap is the free space over the number of ids given (not the number of
// spaces), so the row starts at the reference's edge and ends one gap short.
HRESULT CNotePageController::Distribute(RectF reference, CAtlArray<ANNOTATION_ID>& ids, bool horizontal)
{
    // The count divides the free space below, so an empty list has to leave first.
    if (ids.IsEmpty())
        return S_OK;
    const auto extent = [horizontal](const RectF& r) { return horizontal ? r.Width : r.Height; };
    float free = extent(reference);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();
        if (object != nullptr)
            free -= extent(RawPosition(object));
    }
    // Three objects of width 50 in a reference of 300 leave 150 free and a gap of 50, so they
    // start at 0, 100 and 200 from its edge. An id with no object takes no width but still counts
    // in the divisor.
    float gap = free / ids.GetCount();
    // Objects wider together than the reference would get a negative gap and overlap; they are set
    // 10 apart instead and run past its far edge.
    if (gap < 0)
        gap = 10;
    float next = horizontal ? reference.X : reference.Y;
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();
        if (object == nullptr)
            continue;
        // The row follows the order of the ids, not where the objects stand now. Size and the
        // position on the other axis are kept.
        const RectF r = RawPosition(object);
        const RectF placed = horizontal ? RectF(next, r.Y, r.Width, r.Height) : RectF(r.X, next, r.Width, r.Height);
        PutPosition(ids[i], placed, POINTER_ID(-1));
        next += extent(r) + gap;
    }
    return S_OK;
}

HRESULT CNotePageController::DoHorizontalDistribution(RectF reference, CAtlArray<ANNOTATION_ID>& ids)
{
    return Distribute(reference, ids, true);
}

HRESULT CNotePageController::DoVerticalDistribution(RectF reference, CAtlArray<ANNOTATION_ID>& ids)
{
    return Distribute(reference, ids, false);
}

// The bounds are taken before any object moves, so the row is laid out within the space the
// selection filled at the start.
HRESULT CNotePageController::DoHorizontalDistribution(CAtlArray<ANNOTATION_ID>& ids)
{
    DoHorizontalDistribution(GetSelectionBounds(ids), ids);
    FireRefresh(kAlignmentRedraw);
    return S_OK;
}

HRESULT CNotePageController::DoVerticalDistribution(CAtlArray<ANNOTATION_ID>& ids)
{
    DoVerticalDistribution(GetSelectionBounds(ids), ids);
    FireRefresh(kAlignmentRedraw);
    return S_OK;
}

void CNotePageController::SnapObjectsIntoPlace(CAtlArray<ANNOTATION_ID>& ids)
{
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(ids[i]) : CComPtr<IAnnotation4Base>();
        if (object == nullptr)
            continue;
        // Kept from before the move, as it serves both as the point to match and as the base of
        // the shift below.
        const PointF point = SnapReferencePoint(object);
        CStringProp hint(PROPID_SNAPHINT);
        if (FAILED(object->GetProperty(&hint)))
            continue;
        PointF snapped;
        ANNOTATION_ID target = -1;
        const CAtlStringA hintText(hint.m_value.GetString());  // UTF-8
        // No match leaves the object where it is, with no notice and no redraw.
        if (!m_pModel->SnapObject(ids[i], point, hintText, snapped, target))
            continue;
        RedrawAnnotation(ids[i]);
        // Shifting by the difference brings the reference point, not the object's corner, onto the
        // target: a point at (40,40) snapped to (50,45) moves the object by (10,5).
        object->OffsetBoundingRect(snapped.X - point.X, snapped.Y - point.Y);
        m_pModel->NoteGeometryChanged(ids[i]);
        m_pDocument->GetNotifier()->AnnotationSnapped(GetUniquePageID(), ids[i], target, -1);
        RedrawAnnotation(ids[i]);
        m_bDirty = true;
    }
}

bool CNotePageController::PositionObjectsAtEndOfMove(PointF, CAtlArray<ANNOTATION_ID>& ids)
{
    m_bDirty = true;
    // Snapping comes before the height is recalculated because it can still move objects, and the
    // page has to fit their final places.
    SnapObjectsIntoPlace(ids);
    if (!m_pModel || !m_pModel->RecalculatePageHeight())
        return false;
    // Only a CFoliosetDocument is told of the new size; the method returns true either way, since
    // that reports the model's recalculation.
    if (CFoliosetDocument* document = dynamic_cast<CFoliosetDocument*>(m_pDocument))
        document->OnPageSizeChanged();
    return true;
}

// Searches the foreground objects and stops at the first that could be connected. A null object,
// one that is no connection end point, or a page without a model gives false.
bool CNotePageController::PageHasConnectionCandidateFor(CComPtr<IAnnotation4Base>& object)
{
    if (object == nullptr || !CAnnotationManipulator::IsConnectionEndPoint(object) || !m_pModel)
        return false;
    const unsigned count = m_pModel->GetForegroundAnnotationCount();
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> other = m_pModel->GetForegroundAnnotationByIndex(i);
        // The object may itself be in the foreground list and must not count as its own partner;
        // the raw pointers are compared for this.
        if (other == nullptr || other.p == object.p)
            continue;
        // An object already connected to this one is no candidate, so the answer is false when
        // every possible partner is taken up.
        if (CAnnotationManipulator::CanConnect(object, other) && !CAnnotationManipulator::IsConnectedTo(object, other))
            return true;
    }
    return false;
}
