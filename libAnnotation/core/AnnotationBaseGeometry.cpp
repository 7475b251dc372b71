// Geometry of CAnnotationBase: the bounding rectangle, rotation, flips,
// repaint rectangles, drawing matrices and the resize helpers.
#include "AnnotationBase.h"

#include <algorithm>
#include <cmath>

#include "AtlTime.h"
#include "IAnnotationChangeListener.h"
#include "MathUtilities.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"

namespace {

// The page is 800 units wide; callers that clamp to it pass their margin.
const float kPageWidth = 800.0f;

// A click at creation stamps a default size when the pointer moved no
// further than this and came up within kStampTime milliseconds.
const float kStampSlop = 3.0f;
const DWORD kStampTime = 200;

// Property of kinds that derive a value from their size; kept across a
// group resize.
const PROPERTYID kSizeDerivedProperty = 34;

// The threshold itself counts as rotated, and the sign does not matter. Below it,
// TransformAroundPoint and UntransformAroundPoint hand points back unchanged.
bool IsRotated(float angle)
{
    return std::fabs(angle) >= ANNOTATION_MIN_ROTATION;
}

// A turn can put any corner on any side, so all four are compared for each edge.
RectF BoundsOf(const CFloatBox& box)
{
    float left = std::min(std::min(box.x0, box.x1), std::min(box.x2, box.x3));
    float right = std::max(std::max(box.x0, box.x1), std::max(box.x2, box.x3));
    float top = std::min(std::min(box.y0, box.y1), std::min(box.y2, box.y3));
    float bottom = std::max(std::max(box.y0, box.y1), std::max(box.y2, box.y3));
    return RectF(left, top, right - left, bottom - top);
}

RectF UnionOf(const RectF& a, const RectF& b)
{
    float left = std::min(a.X, b.X);
    float top = std::min(a.Y, b.Y);
    float right = std::max(a.X + a.Width, b.X + b.Width);
    float bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return RectF(left, top, right - left, bottom - top);
}

// Geometry read from a file or an add-on can be any float, NaN included.
CRect TruncatedRect(const RectF& r)
{
    // Each edge is truncated by itself, so the right edge comes from the true sum: X 1.6 with
    // width 2.6 ends at 4 (from 4.2), where truncating position and width apart would give 3.
    return CRect(CMathUtilities::Truncate(r.X), CMathUtilities::Truncate(r.Y), CMathUtilities::Truncate(r.X + r.Width),
                 CMathUtilities::Truncate(r.Y + r.Height));
}

} // namespace

// Changes the caller's point and also returns it. X is held between margin and 800 - margin; Y is
// only kept from going above the top. With margin 10, (805, 3) becomes (790, 10).
PointF FitToPage(PointF& point, float margin)
{
    point.X = std::max(margin, std::min(point.X, kPageWidth - margin));
    point.Y = std::max(margin, point.Y);
    return point;
}

// ---------------------------------------------------------------------------
// Position, rotation and centre

namespace {

// Depth of nested CUntoldChanges objects on this thread. A count lets an inner scope end without
// ending the outer one's silence. It covers every annotation changed on the thread, not one
// object, and leaves other threads alone.
thread_local int t_untold = 0;

} // namespace

CAnnotationBase::CUntoldChanges::CUntoldChanges()
{
    ++t_untold;
}

CAnnotationBase::CUntoldChanges::~CUntoldChanges()
{
    --t_untold;
}

// Null stands both for no listener and for a silenced thread, so callers test the result. The
// notices in this file all go through here, which is what makes CUntoldChanges cover them.
IAnnotationChangeListener* CAnnotationBase::ListenerToTell() const
{
    return t_untold == 0 ? m_pChangeListener : nullptr;
}

// The notice goes out before the caller writes through the reference, so the listener still finds
// the old place. Each call sends one, so code with several edits can keep the reference, as
// OffsetBoundingRect does.
RectF& CAnnotationBase::BoundingRectToChange()
{
    if (IAnnotationChangeListener* listener = ListenerToTell())
        listener->AnnotationPlaceChanged(this);
    return m_place;
}

void CAnnotationBase::TellMarkingChanged()
{
    if (IAnnotationChangeListener* listener = ListenerToTell())
        listener->AnnotationMarkingChanged(this);
}

// Equal values are reported as a plain write and succeed. Different ones, such as 4 and 5, return
// the listener's own HRESULT, so the caller has to check it before changing the points. With
// nobody to tell, the answer is S_OK.
HRESULT CAnnotationBase::MayChangePoints(size_t from, size_t to)
{
    IAnnotationChangeListener* listener = ListenerToTell();
    if (listener == nullptr)
        return S_OK;
    if (from == to) {
        listener->AnnotationPointsWritten(this);
        return S_OK;
    }
    return listener->AnnotationPointsChanging(this, from, to);
}

void CAnnotationBase::TellPointsWritten()
{
    if (IAnnotationChangeListener* listener = ListenerToTell())
        listener->AnnotationPointsWritten(this);
}

// Replaces only the rectangle. Aspect ratio, rotation point and animation origin stay as they
// were; callers that need them in step update them afterwards.
void CAnnotationBase::SetBoundingRect(const RectF& rect)
{
    BoundingRectToChange() = rect;
}

void CAnnotationBase::SetChangeListener(IAnnotationChangeListener* listener)
{
    m_pChangeListener = listener;
}

IAnnotationChangeListener* CAnnotationBase::GetChangeListener() const
{
    return m_pChangeListener;
}

bool CAnnotationBase::TellsPlaceChanges() const
{
    return true;
}

void CAnnotationBase::get_RawPosition(float* left, float* top, float* right, float* bottom)
{
    if (left != nullptr)
        *left = m_boundingRect.X;
    if (top != nullptr)
        *top = m_boundingRect.Y;
    if (right != nullptr)
        *right = m_boundingRect.X + m_boundingRect.Width;
    if (bottom != nullptr)
        *bottom = m_boundingRect.Y + m_boundingRect.Height;
}

void CAnnotationBase::get_RawPosition(RectF* rect)
{
    if (rect != nullptr)
        *rect = m_boundingRect;
}

// Takes edges, not sizes: (10, 20, 110, 70) stores width 100, height 50 and an aspect ratio of 2.
// With follow, the animation origin moves to the new corner, but an axis still at the unset marker
// keeps it, since a coordinate there would read as a set origin.
void CAnnotationBase::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    SetBoundingRect(RectF(left, top, right - left, bottom - top));
    m_fAspectRatio = m_boundingRect.Width / m_boundingRect.Height;
    if (follow) {
        if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalX = left;
        if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalY = top;
    }
}

void CAnnotationBase::put_RawPosition(RectF rect)
{
    put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
}

// One reference serves both edits, so the listener is told once. The rotation point shifts along
// and keeps its place relative to the object.
void CAnnotationBase::OffsetBoundingRect(float dx, float dy)
{
    RectF& place = BoundingRectToChange();
    place.X += dx;
    place.Y += dy;
    m_rotationPoint.X += dx;
    m_rotationPoint.Y += dy;
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = m_boundingRect.X;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = m_boundingRect.Y;
}

float CAnnotationBase::get_Rotation()
{
    return m_fRotation;
}

void CAnnotationBase::put_Rotation(float angle, PointF*)
{
    // 1e8 is the callers' "leave the rotation alone" value.
    if (angle != 100000000.0f)
        PutAngle(angle);
}

// An equal angle sends no notice. Otherwise the notice follows the write, the reverse of
// BoundingRectToChange, so the listener finds the new angle.
void CAnnotationBase::PutAngle(float angle)
{
    if (angle == m_fRotation)
        return;
    m_fRotation = angle;
    // A turn changes where the object lies as a move does.
    if (IAnnotationChangeListener* listener = ListenerToTell())
        listener->AnnotationPlaceChanged(this);
}

PointF CAnnotationBase::GetCenter() const
{
    return PointF(m_boundingRect.X + 0.5f * m_boundingRect.Width, m_boundingRect.Y + 0.5f * m_boundingRect.Height);
}

PointF CAnnotationBase::GetCenterPoint()
{
    return GetCenter();
}

PointF CAnnotationBase::GetAnnotationRotationPoint()
{
    return m_rotationPoint;
}

void CAnnotationBase::PutAnnotationRotationPoint(PointF point)
{
    m_rotationPoint = point;
}

// Not zero, because CalculateProportionalResize puts it in place of a zero side and then divides
// by the width. PositionHandle also drops a resize that comes out smaller.
SizeF CAnnotationBase::GetMinimumSize() const
{
    return SizeF(0.1f, 0.1f);
}

void CAnnotationBase::CalculateAppropriateScaledBoundingRect() {}

// ---------------------------------------------------------------------------
// Mapping between the page and the object's own frame

void CAnnotationBase::TransformAroundPoint(PointF& point, PointF centre)
{
    // m_pMatrix is scratch space shared by several methods. Each expects it empty and resets it
    // after use; a rotation left behind would carry over into the next one's result.
    if (!IsRotated(m_fRotation))
        return;
    m_pMatrix->RotateAt(m_fRotation, centre);
    m_pMatrix->TransformPoints(&point, 1);
    m_pMatrix->Reset();
}

// Undoes TransformAroundPoint only when given the same centre. This is the way from a page point
// into the object's own frame, where its rectangle is upright.
void CAnnotationBase::UntransformAroundPoint(PointF& point, PointF centre)
{
    if (!IsRotated(m_fRotation))
        return;
    m_pMatrix->RotateAt(-m_fRotation, centre);
    m_pMatrix->TransformPoints(&point, 1);
    m_pMatrix->Reset();
}

// Turns the corners about the object's centre, not the given rectangle's, so a selection rectangle
// turns with its object. The order is top-left, top-right, bottom-left, bottom-right:
// ResizeAnnotationAsPartOfGroup relies on 0 and 3 being opposite, the button locations on 0 and 1
// being the top corners.
CFloatBox CAnnotationBase::Transform2dRectangle(RectF rect)
{
    PointF corners[4] = {PointF(rect.X, rect.Y), PointF(rect.X + rect.Width, rect.Y),
                         PointF(rect.X, rect.Y + rect.Height), PointF(rect.X + rect.Width, rect.Y + rect.Height)};
    PointF centre = GetCenterPoint();
    for (PointF& corner : corners)
        TransformAroundPoint(corner, centre);
    CFloatBox box;
    box.x0 = corners[0].X;
    box.y0 = corners[0].Y;
    box.x1 = corners[1].X;
    box.y1 = corners[1].Y;
    box.x2 = corners[2].X;
    box.y2 = corners[2].Y;
    box.x3 = corners[3].X;
    box.y3 = corners[3].Y;
    return box;
}

// A CRect cannot hold a turned shape, so the upright bounds replace the input: 100 by 50 about the
// centre of an object at 90 degrees becomes roughly 50 by 100.
void CAnnotationBase::Transform2dRectangle(CRect* rect)
{
    if (rect == nullptr)
        return;
    RectF r(float(rect->left), float(rect->top), float(rect->Width()), float(rect->Height()));
    *rect = TruncatedRect(BoundsOf(Transform2dRectangle(r)));
}

void CAnnotationBase::MirrorPointIfNeeded(PointF& point)
{
    PointF centre = GetCenter();
    if (m_bFlipHorizontal)
        point.X = centre.X + (centre.X - point.X);
    if (m_bFlipVertical)
        point.Y = centre.Y + (centre.Y - point.Y);
}

// The centre is truncated before doubling and the size is kept: centre 50.7 counts as 50, so 20 to
// 40 becomes 60 to 80. The width is saved first because rect.left changes before rect.right is
// set.
void CAnnotationBase::MirrorRectangleIfNeeded(CRect& rect)
{
    PointF centre = GetCenter();
    if (m_bFlipHorizontal) {
        int g = int(centre.X);
        int width = rect.Width();
        rect.left = 2 * g - rect.right;
        rect.right = rect.left + width;
    }
    if (m_bFlipVertical) {
        int g = int(centre.Y);
        int height = rect.Height();
        rect.top = 2 * g - rect.bottom;
        rect.bottom = rect.top + height;
    }
}

// ---------------------------------------------------------------------------
// Repaint rectangles

RectF CAnnotationBase::get_RedrawRectF(bool)
{
    return BoundsOf(Transform2dRectangle(m_boundingRect));
}

CRect CAnnotationBase::get_RedrawRect(bool withHandles, float zoom)
{
    // Lengths divided by zoom keep their size on screen. At zoom 2 the margin is 10.5 / 2 + 1 =
    // 6.25 a side, and the rotation handle adds 8.5 above. HitTestAnnotationAgainstPoint uses this
    // rectangle as an outer limit, so smaller margins also shrink what can be hit.
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    RectF connection = selection;
    AdjustResizeRectToConnectionRect(connection, zoom);

    // Room for the frame's pen and the handles that stick out of it.
    float margin = 10.5f / zoom + 1.0f;
    selection.X -= margin;
    selection.Y -= margin;
    selection.Width += 2.0f * margin;
    selection.Height += 2.0f * margin;
    if (withHandles) {
        // The rotation handle stands above the top edge only.
        selection.Y -= 17.0f / zoom;
        selection.Height += 17.0f / zoom;
    }
    return TruncatedRect(BoundsOf(Transform2dRectangle(UnionOf(selection, connection))));
}

void CAnnotationBase::AdjustRedrawRectToIncludeRotationPoint(CRect& rect, float zoom)
{
    // A square of 12 / zoom centred on the rotation point. min and max only extend the rectangle,
    // so a square already inside changes nothing.
    float half = 6.0f / zoom;
    float side = 12.0f / zoom;
    float left = m_rotationPoint.X - half;
    float top = m_rotationPoint.Y - half;
    rect.left = int(std::min(float(rect.left), left));
    rect.right = int(std::max(float(rect.right), left + side));
    rect.top = int(std::min(float(rect.top), top));
    rect.bottom = int(std::max(float(rect.bottom), top + side));
}

// ---------------------------------------------------------------------------
// Drawing matrices

void CAnnotationBase::ApplyFlipDrawingMatrix(const SDGraphicsContextPtr& gc)
{
    // Shifting, mirroring and shifting back puts the mirror line through the centre, to match
    // MirrorPointIfNeeded: with centre 50, x 30 lands on 70. The context keeps the change after
    // the call.
    if (!gc)
        return;
    PointF centre = GetCenter();
    if (m_bFlipHorizontal) {
        gc->TranslateTransform(centre.X, 0.0f);
        gc->ScaleTransform(-1.0f, 1.0f);
        gc->TranslateTransform(-centre.X, 0.0f);
    }
    if (m_bFlipVertical) {
        gc->TranslateTransform(0.0f, centre.Y);
        gc->ScaleTransform(1.0f, -1.0f);
        gc->TranslateTransform(0.0f, -centre.Y);
    }
}

void CAnnotationBase::ApplyInteriorDrawingMatrix(const SDGraphicsContextPtr& gc, RectF* area)
{
    // The rotation goes on before the flips, and area follows in the same order: turned back
    // first, then mirrored. It ends as an upright rectangle in the content's own coordinates that
    // covers what the caller passed.
    if (!gc)
        return;
    PointF centre = GetCenterPoint();
    // The content turns even by a rotation too small to count elsewhere.
    m_pMatrix->RotateAt(m_fRotation, centre);
    gc->MultiplyTransform(m_pMatrix);
    if (area != nullptr && IsRotated(m_fRotation)) {
        SDMatrix back;
        back.RotateAt(-m_fRotation, centre);
        PointF corners[4] = {PointF(area->X, area->Y), PointF(area->X + area->Width, area->Y),
                             PointF(area->X, area->Y + area->Height),
                             PointF(area->X + area->Width, area->Y + area->Height)};
        back.TransformPoints(corners, 4);
        float left = corners[0].X, top = corners[0].Y, right = corners[0].X, bottom = corners[0].Y;
        for (const PointF& p : corners) {
            left = std::min(left, p.X);
            top = std::min(top, p.Y);
            right = std::max(right, p.X);
            bottom = std::max(bottom, p.Y);
        }
        *area = RectF(left, top, right - left, bottom - top);
    }
    ApplyFlipDrawingMatrix(gc);
    // The old right edge becomes the new left one: with centre 50, an area from 10 to 30 gets X =
    // 100 - 10 - 20 = 70 and covers 70 to 90.
    if (area != nullptr) {
        PointF middle = GetCenter();
        if (m_bFlipHorizontal)
            area->X = 2.0f * middle.X - area->X - area->Width;
        if (m_bFlipVertical)
            area->Y = 2.0f * middle.Y - area->Y - area->Height;
    }
    m_pMatrix->Reset();
}

void CAnnotationBase::ApplySelectionDrawingMatrix(const SDGraphicsContextPtr& gc)
{
    if (!gc || !IsRotated(m_fRotation))
        return;
    // A 3D object shows its frame upright whatever its rotation.
    if (GetAnnotationType() != ANNOTATION_3D)
        m_pMatrix->RotateAt(m_fRotation, GetCenterPoint());
    gc->MultiplyTransform(m_pMatrix);
    m_pMatrix->Reset();
}

// ---------------------------------------------------------------------------
// Resizing

RectF CAnnotationBase::SyncRectTransformWithBoundingRec(RectF rect)
{
    // A new size moves the centre of rotation, which would make the top-left corner jump on the
    // page. The corner is turned about both centres and the difference added: growing an unflipped
    // (0, 0, 100, 50) to width 140 at 180 degrees gives (100, 50) and (140, 50), so X becomes -40.
    PointF current = GetCenter();
    PointF next(rect.X + 0.5f * rect.Width, rect.Y + 0.5f * rect.Height);
    if (m_bFlipHorizontal)
        next.X = current.X + (current.X - next.X);
    if (m_bFlipVertical)
        next.Y = current.Y + (current.Y - next.Y);
    PointF corner(next.X - 0.5f * rect.Width, next.Y - 0.5f * rect.Height);
    PointF a = corner;
    TransformAroundPoint(a, current);
    PointF b = corner;
    TransformAroundPoint(b, next);
    return RectF(corner.X + a.X - b.X, corner.Y + a.Y - b.Y, rect.Width, rect.Height);
}

// Returns the distance from the new bottom-right corner to the pointer. When width and height have
// opposite signs, rect is restored and a fixed 120 is returned.
float CAnnotationBase::CalculateProportionalResize(RectF& rect, PointF pointer, bool keepAtLeast)
{
    const RectF original = rect;
    SizeF minimum = GetMinimumSize();
    if (rect.Width == 0.0f)
        rect.Width = minimum.Width;
    if (rect.Height == 0.0f)
        rect.Height = minimum.Height;

    const float x = rect.X, y = rect.Y;
    const float slope = (y - (y + rect.Height)) / (x - (x + rect.Width));
    if (slope < 0.0f) {
        rect = original;
        return 120.0f;
    }
    // Where the diagonal through the top-left corner meets the line of
    // slope -1 through the pointer.
    const float sum = pointer.X + pointer.Y;
    // Solves Y = y + slope * (X - x) together with X + Y = sum; slope is not negative here, so the
    // divisor is not zero. For (0, 0, 100, 50) and a pointer at (120, 90), slope is 0.5 and sum
    // 210, so right is 140, the height 70 and the returned distance about 28.3.
    const float right = (y - x * slope - sum) / (-1.0f - slope);
    rect.Width = right - x;
    rect.Height = sum - right - y;

    // A result that pulls in either edge is dropped whole, because limiting one side alone would
    // break the proportions.
    if (keepAtLeast && (rect.X + rect.Width < original.X + original.Width ||
                        rect.Y + rect.Height < original.Y + original.Height))
        rect = original;

    const float dx = rect.X + rect.Width - pointer.X;
    const float dy = rect.Y + rect.Height - pointer.Y;
    return std::sqrt(dx * dx + dy * dy);
}

void CAnnotationBase::ResizeAnnotationAsPartOfGroup(float oldLeft, float oldTop, float oldRight, float oldBottom,
                                                     float newLeft, float newTop, float newRight, float newBottom,
                                                     float groupRotation)
{
    // A group without width or height cannot be scaled in that direction:
    // its members move with it instead of ending up with NaN geometry.
    const float oldWidth = oldRight - oldLeft;
    // Both heights are top minus bottom, so the signs cancel: 0 to 50 growing to 0 to 100 gives
    // -100 / -50 = 2.
    const float oldHeight = oldTop - oldBottom;
    const float sx = oldWidth != 0.0f ? (newRight - newLeft) / oldWidth : 1.0f;
    const float sy = oldHeight != 0.0f ? (newTop - newBottom) / oldHeight : 1.0f;

    // The corners go from the page into the group's upright frame, are scaled there and turn back
    // about the group's new centre. Scaling them on the page would stretch a turned group along
    // the wrong axes.
    CFloatBox box = Transform2dRectangle(m_boundingRect);
    box.RotateAroundArbitraryCenter(-groupRotation,
                                    PointF((oldLeft + oldRight) / 2.0f, (oldTop + oldBottom) / 2.0f));
    float* xs[4] = {&box.x0, &box.x1, &box.x2, &box.x3};
    float* ys[4] = {&box.y0, &box.y1, &box.y2, &box.y3};
    for (int i = 0; i < 4; ++i) {
        *xs[i] = newLeft + sx * (*xs[i] - oldLeft);
        *ys[i] = newTop + sy * (*ys[i] - oldTop);
    }
    box.RotateAroundArbitraryCenter(groupRotation,
                                    PointF((newLeft + newRight) / 2.0f, (newTop + newBottom) / 2.0f));

    // Opposite corners, so their midpoint is the member's new centre. The member keeps its own
    // angle, which is taken off here to get back to an upright rectangle.
    PointF centre((box.x0 + box.x3) / 2.0f, (box.y0 + box.y3) / 2.0f);
    PointF first(box.x0, box.y0);
    PointF last(box.x3, box.y3);
    UntransformAroundPoint(first, centre);
    UntransformAroundPoint(last, centre);

    // Read before the rectangle changes and written back after it, since a value derived from the
    // size could change with it. Where the read fails, nothing is written.
    CLongProp sizeDerived(kSizeDerivedProperty);
    HRESULT read = GetProperty(&sizeDerived);

    // A negative scale swaps the corners, so they are sorted to keep the sides from going
    // negative.
    float left = std::min(first.X, last.X);
    float top = std::min(first.Y, last.Y);
    SetBoundingRect(RectF(left, top, std::max(first.X, last.X) - left, std::max(first.Y, last.Y) - top));
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = m_boundingRect.X;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = m_boundingRect.Y;
    if (SUCCEEDED(read))
        PutProperty(sizeDerived);
}

HRESULT CAnnotationBase::StampAnnotationOrUpdateBoundingRect(const PointF& start, PointF& end, float stampSize)
{
    RectF drag(std::min(start.X, end.X), std::min(start.Y, end.Y), std::fabs(end.X - start.X),
               std::fabs(end.Y - start.Y));
    // Unsigned subtraction stays right when the tick count wraps between the two readings.
    DWORD elapsed = GetTickCount() - m_creationStartTime;
    if (elapsed <= kStampTime && drag.Width <= kStampSlop && drag.Height <= kStampSlop) {
        // A stamp keeps position and proportions and makes the longer side stampSize: 40 by 20
        // with stampSize 100 becomes 100 by 50. A side that is not positive counts as 1, so an
        // object without size becomes a square.
        float width = m_boundingRect.Width > 0.0f ? m_boundingRect.Width : 1.0f;
        float height = m_boundingRect.Height > 0.0f ? m_boundingRect.Height : 1.0f;
        float newWidth, newHeight;
        if (height < width) {
            newWidth = stampSize;
            newHeight = stampSize * height / width;
        } else {
            newHeight = stampSize;
            newWidth = stampSize * width / height;
        }
        BoundingRectToChange().Width = newWidth;
        BoundingRectToChange().Height = newHeight;
        end = PointF(m_boundingRect.X + newWidth, m_boundingRect.Y + newHeight);
    } else {
        SetBoundingRect(drag);
        if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalX = drag.X;
        if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalY = drag.Y;
    }
    // Comes after both branches because the centre depends on the size just set.
    PutAnnotationRotationPoint(GetCenter());
    return S_OK;
}

// ---------------------------------------------------------------------------
// Size thresholds

bool CAnnotationBase::IsTinyAnnotation(float zoom)
{
    float limit = 32.0f / zoom;
    return m_boundingRect.Width < limit || m_boundingRect.Height < limit;
}

bool CAnnotationBase::IsBigEnoughForClickFunnel(float zoom)
{
    // Both sides must exceed the limit, while IsTinyAnnotation needs only one below it. At zoom 1
    // a 32 by 32 object is neither tiny nor big enough.
    float limit = 32.0f / zoom;
    return m_boundingRect.Width > limit && m_boundingRect.Height > limit;
}

bool CAnnotationBase::IsBigEnoughForRecognition(float zoom)
{
    // Measures the redraw rectangle, margins and rotation included, and one long side is enough.
    // At zoom 1 the margins alone give 2 * 11.5 = 23 of the 24 to be exceeded.
    CRect redraw = get_RedrawRect(false, zoom);
    float limit = 24.0f / zoom;
    return float(redraw.Width()) > limit || float(redraw.Height()) > limit;
}
