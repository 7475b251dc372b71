/*
 * Carries out each operation on the whole by walking m_annotations, upwards for drawing and
 * downwards for hit tests, so that what is painted last is hit first. RecalculateBoundingRect
 * derives the bounding rectangle from the children, while ScaleToNewBoundingRect and
 * put_RawPosition go the other way and map the children from the old rectangle into a new one.
 * m_fLineThicknessInflation is a cached value that has to be refreshed before the selection
 * rectangle is worked out from it. During creation, button down, mouse move and button up share
 * m_createStart and m_createCurrent and must come in that order. The children's coordinates ignore
 * the composite's rotation, so page points are turned back before a search and the children are
 * turned for the time of a save.
 */
#include "compoundannotationbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AtlTime.h"
#include "FontInfoProp.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4List.h"
#include "MatrixRestore.h"
#include "OrvelGeometry.h"
#include "PointBounds.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "TextSpans.h"
#include "UnixWinEmul.h"
#include "annotationhelper.h"
#include "xmlannotation.h"

namespace {

// Property codes answered by particular kinds that the composite reads or
// answers itself.
const PROPERTYID kPropLineInflation = 17;  // float: a composite's inflation
const PROPERTYID kPropPenInflation = 18;   // float: ink and line strokes
const PROPERTYID kPropFont = 28;
const PROPERTYID kPropLineCorners = 34;    // long: the corners a straight line runs between
const PROPERTYID kPropChildList = 60;      // CAnnotationArrayPtrProp

// PositionHandle also uses this as the smallest width or height it will resize, so a change here
// moves both limits.
const float kNoRotation = 0.0001f;
// The longer side of a composite at button down; OnCreateButtonUp passes the same size on when the
// button is released.
const float kStampSize = 20.0f;

bool IsRotated(float angle)
{
    // The sign does not count: -0.5 is rotated just as 0.5 is, while 0.00005 is treated as
    // upright.
    return std::fabs(angle) >= kNoRotation;
}

HITTEST Hit(unsigned long long bits)
{
    return HITTEST(bits);
}

float ReadFloat(IAnnotation4Base* object, PROPERTYID id, float fallback)
{
    // The record starts out holding the fallback, so an object that reports success without
    // writing a value still yields it.
    CFloatProp value(id, fallback);
    if (FAILED(object->GetProperty(&value)))
        return fallback;
    return value.m_value;
}

LONG ReadLong(IAnnotation4Base* object, PROPERTYID id, LONG fallback)
{
    CLongProp value(id, fallback);
    if (FAILED(object->GetProperty(&value)))
        return fallback;
    return value.m_value;
}

// Fonts of several children merge into one that reports the fields they
// disagree on as mixed; false when the records do not hold fonts.
bool CombineFonts(CAnnProp& into, const CAnnProp& other)
{
    CFontInfoProp* combined = dynamic_cast<CFontInfoProp*>(&into);
    const CFontInfoProp* font = dynamic_cast<const CFontInfoProp*>(&other);
    // Both casts are checked before anything is merged, so a false result leaves the first record
    // untouched and GetCombinedProperty can go on to its plain comparison.
    if (combined == nullptr || font == nullptr)
        return false;
    combined->m_value.Combine(font->m_value);
    return true;
}

} // namespace

CCompoundAnnotation::CCompoundAnnotation(ITempFileManager* manager)
    : CAnnotationBase(manager), m_createStart(0.0f, 0.0f), m_createCurrent(0.0f, 0.0f), m_fLineThicknessInflation(0.0f)
{
    m_bResize = true;
    // Added to the stroke inflation on all four sides when the bounding rectangle is turned into
    // the selection rectangle, and taken off again on the way back.
    m_fSelectionMargin = 10.0f;
}

CCompoundAnnotation::~CCompoundAnnotation()
{
    RemoveAll();
}

bool CCompoundAnnotation::IsAttachedElsewhere(IAnnotation4Base* child)
{
    // A child without a parent gives false at once and so moves with the composite.
    // put_RawPosition and OffsetBoundingRect leave out a child for which this is true;
    // ScaleToNewBoundingRect does not ask and maps every child.
    return child->HasAnnotationParent() &&
           !CAnnotationManipulator::HasSameParent(child, static_cast<IAnnotation4Base*>(this));
}

// ---------------------------------------------------------------------------
// Extent

float CCompoundAnnotation::GetLineThicknessInflation()
{
    // The result is the largest reach, not the sum. A text (8) beside a shape of thickness 3 (1.5)
    // gives 8. Kinds without a case below add nothing, and an empty composite gives 0.
    float inflation = 0.0f;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        float reach = 0.0f;
        switch (child->GetAnnotationType()) {
        case ANNOTATION_TEXT:
            reach = 8.0f;
            break;
        case ANNOTATION_PEN:
        case ANNOTATION_STRAIGHTLINE:
        case ANNOTATION_HILIGHTER:
        case ANNOTATION_FANCYPEN:
        case ANNOTATION_CALLIGRAPHIC:
            reach = ReadFloat(child, kPropPenInflation, 1.0f);
            break;
        case ANNOTATION_SHAPE:
            // Half the thickness, since a stroke centred on the outline has only its outer half
            // beyond it: thickness 3 reaches 1.5.
            reach = 0.5f * float(ReadLong(child, PROPID_LINETHICKNESS, 3));
            break;
        case ANNOTATION_COLLECTION:
            // A nested composite answers this code in GetProperty by running this same method over
            // its own children, so any depth of nesting is covered by the recursion.
            reach = ReadFloat(child, kPropLineInflation, 1.0f);
            break;
        default:
            break;
        }
        inflation = std::max(inflation, reach);
    }
    return inflation;
}

HRESULT CCompoundAnnotation::RecalculateBoundingRect(bool follow)
{
    // Must come first: the margin on the next line is built from it, and the cached value would
    // otherwise still describe an earlier set of children.
    m_fLineThicknessInflation = GetLineThicknessInflation();
    // The margin comes from the widest stroke in the composite, not from each child's own. With an
    // inflation of 8, an upright child from 10 to 20 counts as 6 to 24.
    const float half = 0.5f * m_fLineThicknessInflation;
    CPointBounds bounds;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        child->get_RawPosition(&left, &top, &right, &bottom);
        float rotation = child->get_Rotation();
        // The drawer hangs below the graph's own rectangle. It is added before the centre is
        // worked out, so a rotated graph is turned here about the middle of graph and drawer
        // together.
        if (child->GetAnnotationType() == ANNOTATION_GRAPH2D) {
            CComQIPtr<IAnnotation4Graph2D, &UUID_IAnnotation4Graph2D> graph(child);
            if (graph)
                bottom += graph->GetDrawerHeight();
        }
        if (!IsRotated(rotation)) {
            bounds.AddPoint(left - half, top - half);
            bounds.AddPoint(right + half, top - half);
            bounds.AddPoint(left - half, bottom + half);
            bounds.AddPoint(right + half, bottom + half);
        } else {
            // The corners are turned about the child's own centre and the upright box around them
            // is what counts. A child from (0,0) to (40,20) turned by a quarter has its centre at
            // (20,10) and covers 10 to 30 across and -10 to 30 down.
            CAtlArray<PointF> corners;
            corners.Add(PointF(left, top));
            corners.Add(PointF(right, top));
            corners.Add(PointF(left, bottom));
            corners.Add(PointF(right, bottom));
            PointF centre(0.5f * (left + right), 0.5f * (top + bottom));
            COrvelGeometry::RotatePointsAroundPoint(corners, centre, rotation);
            bounds.AddPoints(corners);
        }
    }
    SetBoundingRect(bounds.GetRectF());
    if (follow) {
        // An origin that was never set holds the marker value and must keep it, or it would pass
        // for a real position from then on. X and Y are tested separately, as one may be set
        // without the other.
        if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalX = m_boundingRect.X;
        if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalY = m_boundingRect.Y;
    }
    return S_OK;
}

HRESULT CCompoundAnnotation::ScaleToNewBoundingRect(RectF rect)
{
    // A copy of the old rectangle, because every child has to be mapped from the same starting
    // frame.
    const RectF c = m_boundingRect;
    // A composite without extent has nothing to scale: its children only
    // move (dividing by a zero size would send them to infinity).
    const float sx = std::fabs(c.Width) < 0.001f ? 0.0f : rect.Width / c.Width;
    const float sy = std::fabs(c.Height) < 0.001f ? 0.0f : rect.Height / c.Height;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        child->get_RawPosition(&l, &t, &r, &b);
        // Example: old X 10 and width 20, new X 100 and width 40 give a factor of 2. A child from
        // 15 to 20 starts at (15 - 10) * 2 + 100 = 110 and ends at 110 + 5 * 2 = 120.
        const float newLeft = (l - c.X) * sx + rect.X;
        const float newTop = (t - c.Y) * sy + rect.Y;
        child->put_RawPosition(newLeft, newTop, newLeft + (r - l) * sx, newTop + (b - t) * sy, true);
    }
    // The rectangle is stored as given rather than recalculated from the children, so the next
    // scaling starts from exactly what the caller asked for.
    SetBoundingRect(rect);
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = rect.X;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = rect.Y;
    return S_OK;
}

void CCompoundAnnotation::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    const RectF c = m_boundingRect;
    // An exact comparison is enough here: it only spares the children a pass when a caller hands
    // back the very numbers it read.
    if (left == c.X && right == c.X + c.Width && top == c.Y && bottom == c.Y + c.Height)
        return;
    const float sx = c.Width < 0.001f ? 0.0f : (right - left) / c.Width;
    const float sy = c.Height < 0.001f ? 0.0f : (bottom - top) / c.Height;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr || IsAttachedElsewhere(child))
            continue;
        // The corners are read before the move and put back after it, so that a straight line
        // still runs between the same corners whatever it does to them while taking the new
        // rectangle. Kinds that do not answer this code are left alone.
        CLongProp corners(kPropLineCorners, 0);
        const bool hasCorners = SUCCEEDED(child->GetProperty(&corners));
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        child->get_RawPosition(&l, &t, &r, &b);
        const float newLeft = left + (l - c.X) * sx;
        const float newTop = top + (t - c.Y) * sy;
        child->put_RawPosition(newLeft, newTop, newLeft + sx * (r - l), newTop + sy * (b - t), follow);
        if (hasCorners)
            child->PutProperty(corners);
    }
    // The base version is named on purpose. This class's own OffsetBoundingRect would shift the
    // children too, and they have already been placed by the loop above.
    CAnnotationBase::OffsetBoundingRect(left - c.X, top - c.Y);
    // This has to follow the offset, since it reads the X that was just moved. Going from X 10 to
    // left 30 and right 50, the width is 50 - 30 = 20; with the old X it would come out as 40.
    BoundingRectToChange().Width = right - m_boundingRect.X;
    BoundingRectToChange().Height = bottom - m_boundingRect.Y;
    if (follow) {
        if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalX = m_boundingRect.X;
        if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
            m_fAnimationOriginalY = m_boundingRect.Y;
    }
}

void CCompoundAnnotation::OffsetBoundingRect(float dx, float dy)
{
    // The count is taken once, so a child must not remove members from the list while it is being
    // shifted. A child attached to another object is passed over in the loop, as it follows that
    // object.
    const size_t count = m_annotations.GetCount();
    for (size_t i = 0; i < count; ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child != nullptr && !IsAttachedElsewhere(child))
            child->OffsetBoundingRect(dx, dy);
    }
    CAnnotationBase::OffsetBoundingRect(dx, dy);
}

SizeF CCompoundAnnotation::GetMinimumSize() const
{
    return SizeF(5.0f, 5.0f);
}

void CCompoundAnnotation::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    // With an inflation of 8 and the margin of 10, each side moves out by 18 and a width of 100
    // becomes 136. The cached inflation is used, so it must be up to date before the call.
    const float m = m_fLineThicknessInflation + m_fSelectionMargin;
    rect.X -= m;
    rect.Y -= m;
    rect.Width += 2.0f * m;
    rect.Height += 2.0f * m;
}

void CCompoundAnnotation::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    // Undoes AdjustBoundingRectToSelectionRect exactly, provided the cached inflation has not
    // changed between the two calls.
    const float m = m_fLineThicknessInflation + m_fSelectionMargin;
    rect.X += m;
    rect.Y += m;
    rect.Width -= 2.0f * m;
    rect.Height -= 2.0f * m;
}

HRESULT CCompoundAnnotation::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional,
                                            float* distance, PointF* corner)
{
    // Refreshed before the base class takes over, so that any conversion between bounding and
    // selection rectangle on the way uses the children's present strokes.
    m_fLineThicknessInflation = GetLineThicknessInflation();
    // Only a plain resize needs the extra work below. On this path the corner is not written, as
    // the base class gets null in its place, so the caller must not rely on it.
    if (hit.Bits() != HITTEST_RESIZE)
        return CAnnotationBase::PositionHandle(hit, zoom, x, y, proportional, distance, nullptr);
    // A flat composite offers no size to scale from, so the drag is accepted without effect.
    // Neither the distance nor the corner is written in that case.
    if (std::fabs(m_boundingRect.Width) < kNoRotation || std::fabs(m_boundingRect.Height) < kNoRotation) {
        ATLTRACE("CCompoundAnnotation::PositionHandle - no width or height to continue");
        return S_OK;
    }
    HRESULT hr = CAnnotationBase::PositionHandle(hit, zoom, x, y, proportional, distance, nullptr);
    ScaleToNewBoundingRect(m_boundingRect);
    if (corner != nullptr)
        *corner = PointF(m_boundingRect.X + m_boundingRect.Width, m_boundingRect.Y + m_boundingRect.Height);
    return hr;
}

// ---------------------------------------------------------------------------
// Creation by dragging

HRESULT CCompoundAnnotation::OnCreateButtonDown(const SDGraphicsContextPtr&, float x, float y, unsigned, float)
{
    m_createStart = PointF(x, y);
    // Set one unit away from the start; the first mouse move takes this as the previous position
    // when it builds its redraw rectangle.
    m_createCurrent = PointF(x + 1.0f, y + 1.0f);
    m_creationStartTime = GetTickCount();
    // The proportions are kept: 200 by 100 becomes 20 by 10, and 50 by 100 becomes 10 by 20. Equal
    // sides take the second branch and give 20 by 20.
    const float w = m_boundingRect.Width;
    const float h = m_boundingRect.Height;
    // The longer side becomes the stamp size; a composite without extent
    // (nothing to divide by) starts as a square.
    if (w > h && w != 0.0f)
        ScaleToNewBoundingRect(RectF(x, y, kStampSize, kStampSize * h / w));
    else if (h != 0.0f)
        ScaleToNewBoundingRect(RectF(x, y, kStampSize * w / h, kStampSize));
    else
        ScaleToNewBoundingRect(RectF(x, y, kStampSize, kStampSize));
    return S_OK;
}

HRESULT CCompoundAnnotation::OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned, float,
                                               tagRECT* invalid)
{
    // Saved before it is overwritten, because the redraw rectangle must also cover where the drag
    // was a moment ago.
    const PointF previous = m_createCurrent;
    m_createCurrent = PointF(x, y);
    const float minY = std::min(y, m_createStart.Y), maxY = std::max(y, m_createStart.Y);
    const float minX = std::min(x, m_createStart.X), maxX = std::max(x, m_createStart.X);
    // Taking the smaller and larger of each pair lets the drag go in any direction from the start.
    // A flat side is then widened to 1: with a size of 0 the next scaling would have a factor of
    // 0, and the children could not be spread out again.
    float top = minY, bottom = maxY, left = minX, right = maxX;
    if (top == bottom)
        bottom = top + 1.0f;
    if (left == right)
        right = left + 1.0f;
    // While the pointer is still on the start point the composite keeps the size it got at button
    // down. A straight drag of 30 down passes this test and gives a rectangle of 1 by 30.
    if (maxX - minX > 0.0f || maxY - minY > 0.0f)
        ScaleToNewBoundingRect(RectF(left, top, right - left, bottom - top));
    if (invalid != nullptr) {
        const float boundsLeft = m_boundingRect.X;
        const float boundsTop = m_boundingRect.Y;
        // The conversion drops fractions; the 15 units added on each side at the end more than
        // make up for that.
        invalid->left = LONG(std::min({previous.X, left, boundsLeft}));
        invalid->top = LONG(std::min({previous.Y, top, boundsTop}));
        invalid->right = LONG(std::max({previous.X, right, boundsLeft}));
        invalid->bottom = LONG(std::max({previous.Y, bottom, boundsTop}));
        ::InflateRect(invalid, 15, 15);
    }
    return S_OK;
}

HRESULT CCompoundAnnotation::OnCreateButtonUp(const SDGraphicsContextPtr&, float x, float y, float)
{
    m_createCurrent = PointF(x, y);
    return StampAnnotationOrUpdateBoundingRect(m_createStart, m_createCurrent, kStampSize);
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CCompoundAnnotation::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    // Must be created before the matrix is changed, so that what it puts back on leaving, by
    // whichever path, is the caller's matrix.
    CMatrixRestore saved(gc);
    ApplyInteriorDrawingMatrix(gc, &area);
    // Built only after the matrix call, which gets the area by pointer and can change it, so that
    // the comparison with the children's rectangles uses the adjusted area.
    const CRect visible(static_cast<int>(area.X), static_cast<int>(area.Y), static_cast<int>(area.X + area.Width),
                        static_cast<int>(area.Y + area.Height));
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // The redraw rectangle is tested rather than the bounding one, so a child is drawn as soon
        // as any part it may paint falls into the area.
        CRect redraw = child->get_RedrawRect(false, zoom);
        CRect common;
        if (::IntersectRect(&common, &redraw, &visible))
            child->DrawAnnotation(gc, area, flag, zoom);
    }
    return S_OK;
}

HRESULT CCompoundAnnotation::DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                           unsigned long long mask, bool a, bool b, bool)
{
    if (!gc)
        return E_INVALIDARG;
    CMatrixRestore saved(gc);
    // The matrix call takes an area, but nothing is clipped against it here: every connected child
    // and every connector is drawn.
    RectF empty(0.0f, 0.0f, 0.0f, 0.0f);
    ApplyInteriorDrawingMatrix(gc, &empty);
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // The caller's last flag is ignored, and the children are given false in its place.
        if (CAnnotationManipulator::IsConnected(child) || CAnnotationManipulator::IsConnectionAnnotation(child))
            child->DrawAnnotationConnectionStuff(gc, zoom, mask, a, b, false);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Hit tests

HRESULT CCompoundAnnotation::GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask, HITTEST* hit,
                                                     IAnnotation4Base** child, CAtlString& text)
{
    IAnnotation4Base* found = nullptr;
    IAnnotation4Base* candidate = nullptr;
    HITTEST result(HITTEST_NOTHING);
    // The index is unsigned, so it is tested before it is lowered; an empty list ends the loop at
    // once.
    for (size_t i = m_annotations.GetCount(); i-- > 0;) {
        IAnnotation4Base* current = m_annotations[i];
        if (current == nullptr)
            continue;
        HITTEST answer = current->HitTestAnnotationAgainstPoint(point, zoom, mask, text);
        const unsigned long long bits = answer.Bits();
        if (bits == HITTEST_LINK || bits == HITTEST_SOUND || bits == HITTEST_LEARNING_OBJECT || bits == HITTEST_BODY) {
            found = current;
            result = answer;
            break;
        }
        // Each lower child overwrites the candidate, which is why the lowest one remains. If
        // children 2 and 0 answer this and child 1 answers body, child 1 wins, because the loop
        // stops there and the candidate is used only when nothing was found.
        if (bits == HITTEST_INSIDE_OUTLINE)
            candidate = current;
    }
    if (found == nullptr && (mask & HITTEST_INSIDE_OUTLINE) != 0 && candidate != nullptr) {
        found = candidate;
        result = Hit(HITTEST_INSIDE_OUTLINE);
    }
    if (hit != nullptr)
        *hit = result;
    if (child != nullptr) {
        *child = found;
        // The caller receives its own reference and has to release it, most simply by passing the
        // address of an empty CComPtr, as HitTestBody does.
        if (found != nullptr)
            found->AddRef();
    }
    return S_OK;
}

HRESULT CCompoundAnnotation::GetSubAnnotationByPoint(PointF point, float zoom, unsigned long long mask, HITTEST* hit,
                                                     IAnnotation4Base** child)
{
    CAtlString scratch;
    return GetSubAnnotationByPoint(point, zoom, mask, hit, child, scratch);
}

HRESULT CCompoundAnnotation::GetSubAnnotationByPoint(tagPOINT point, float zoom, unsigned long long mask, HITTEST* hit,
                                                     IAnnotation4Base** child)
{
    PointF inFrame(float(point.x), float(point.y));
    // The turn is made here and only here: the overload called next takes its point as already in
    // the composite's frame.
    UntransformAroundPoint(inFrame, GetCenter());
    return GetSubAnnotationByPoint(inFrame, zoom, mask, hit, child);
}

CComPtr<IAnnotation4Base> CCompoundAnnotation::GetSubAnnotationByPoint(PointF point, float zoom,
                                                                       unsigned long long mask, HITTEST* hit,
                                                                       ANNOTATION_TYPE type)
{
    PointF inFrame = point;
    UntransformAroundPoint(inFrame, GetCenter());
    for (size_t i = m_annotations.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // A search for ANNOTATION_COLLECTION stops at this branch for child groups, so they are
        // tested themselves and their members are not searched.
        if (child->GetAnnotationType() == type) {
            CAtlString scratch;
            HITTEST answer = child->HitTestAnnotationAgainstPoint(inFrame, zoom, mask, scratch);
            // Written for each child tested, hit or miss. After a search without result it holds
            // the last answer, or is untouched if no child was tested, so callers should go by the
            // returned pointer.
            if (hit != nullptr)
                *hit = answer;
            if (!answer.IsNothing())
                return CComPtr<IAnnotation4Base>(child);
        } else if (child->GetAnnotationType() == ANNOTATION_COLLECTION) {
            CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(child);
            if (!list)
                continue;
            // The nested list gets the point already turned into this composite's frame, because
            // it undoes its own rotation on top of that.
            CComPtr<IAnnotation4Base> nested = list->GetSubAnnotationByPoint(inFrame, zoom, mask, hit, type);
            if (nested)
                return nested;
        }
    }
    return CComPtr<IAnnotation4Base>();
}

HITTEST CCompoundAnnotation::HitTestBody(PointF point, float zoom, unsigned long long mask)
{
    HITTEST hit(HITTEST_NOTHING);
    CComPtr<IAnnotation4Base> child;
    // Whatever a child answers, a button or a link included, counts as the body of the whole. The
    // child itself is not needed, and its reference is dropped when the pointer goes out of scope.
    GetSubAnnotationByPoint(point, zoom, mask, &hit, &child);
    if (!hit.IsNothing())
        return Hit(HITTEST_BODY);
    return CAnnotationBase::HitTestBody(point, zoom, mask);
}

namespace {

// The first child, top first, that answers exactly the button's code.
template <class Children>
HITTEST ChildButton(const Children& children, unsigned long long code, unsigned long long mask, PointF point,
                    float zoom, CAtlString& text)
{
    for (size_t i = children.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = children[i];
        if (child == nullptr)
            continue;
        // The code must match exactly. A child that answers something else at this point, such as
        // its body, does not hide a button on a child below it.
        if (child->HitTestAnnotationAgainstPoint(point, zoom, mask, text).Bits() == code)
            return HITTEST(code);
    }
    return HITTEST(HITTEST_NOTHING);
}

} // namespace

HITTEST CCompoundAnnotation::HitTestShortcutButton(unsigned long long mask, PointF point, float zoom,
                                                   CAtlString& text)
{
    HITTEST own = CAnnotationBase::HitTestShortcutButton(mask, point, zoom, text);
    if (!own.IsNothing())
        return own;
    // Only the children's search needs the mirrored point, so this comes after the composite's own
    // button was tested with the point as given. The parameter is a copy, and the caller's point
    // is unchanged.
    MirrorPointIfNeeded(point);
    return ChildButton(m_annotations, 0x80, mask, point, zoom, text);
}

HITTEST CCompoundAnnotation::HitTestSoundButton(unsigned long long mask, PointF point, float zoom, CAtlString& text)
{
    HITTEST own = CAnnotationBase::HitTestSoundButton(mask, point, zoom, text);
    if (!own.IsNothing())
        return own;
    MirrorPointIfNeeded(point);
    return ChildButton(m_annotations, 0x100, mask, point, zoom, text);
}

HITTEST CCompoundAnnotation::HitTestLearningObjectButton(unsigned long long mask, PointF point, float zoom,
                                                         CAtlString& text)
{
    HITTEST own = CAnnotationBase::HitTestLearningObjectButton(mask, point, zoom, text);
    if (!own.IsNothing())
        return own;
    MirrorPointIfNeeded(point);
    return ChildButton(m_annotations, 0x8000, mask, point, zoom, text);
}

HITTEST CCompoundAnnotation::ATSelectAnnotationIfHit(PointF point)
{
    for (size_t i = m_annotations.GetCount(); i-- > 0;) {
        IAnnotation4Base* child = m_annotations[i];
        // Only direct children that are shapes are asked; a group inside the composite is passed
        // over together with its shapes.
        if (child == nullptr || child->GetAnnotationType() != ANNOTATION_SHAPE)
            continue;
        if (child->ATSelectAnnotationIfHit(point).Bits() == HITTEST_BODY)
            return Hit(HITTEST_BODY);
    }
    return Hit(HITTEST_NOTHING);
}

bool CCompoundAnnotation::HasAnnotation(ANNOTATION_ID id)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // A child that is itself a list is asked to search its members. Any other child that does
        // not report an identifier reads as -1, so -1 is not a value to search for.
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(child);
        if (list) {
            if (list->HasAnnotation(id))
                return true;
        } else if (ReadLong(child, PROPID_ANNOTATIONID, -1) == id) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CCompoundAnnotation::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case kPropLineInflation: {
        // The code and the record's type come from the caller separately, so a record of another
        // type under this code is refused instead of being written to.
        CFloatProp* value = dynamic_cast<CFloatProp*>(property);
        if (value == nullptr)
            return E_INVALIDARG;
        // Worked out afresh at each read, so an enclosing composite that asks for it sees the
        // present strokes at every level.
        m_fLineThicknessInflation = GetLineThicknessInflation();
        value->m_value = m_fLineThicknessInflation;
        return S_OK;
    }
    case kPropChildList: {
        CAnnotationArrayPtrProp* value = dynamic_cast<CAnnotationArrayPtrProp*>(property);
        if (value == nullptr)
            return E_INVALIDARG;
        // Hands out the address of the live list, not a copy. It is valid only as long as the
        // composite exists, and changes made through it do not update the bounding rectangle.
        value->m_value = &m_annotations;
        return S_OK;
    }
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

HRESULT CCompoundAnnotation::StoreProperty(const CAnnProp& property)
{
    // Transparency is the whole composite's: every child takes it, the
    // bottom one included.
    if (property.m_propertyID == PROPID_TRANSPARENCY) {
        // The children's results are not looked at: a kind that refuses the value does not keep
        // the others, or the composite itself, from taking it.
        for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
            if (m_annotations[i] != nullptr)
                m_annotations[i]->PutProperty(property);
        }
    }
    return CAnnotationBase::StoreProperty(property);
}

namespace {

// A text hands out a copy of its text model, which the reader owns: a copy
// that the combined read does not keep is freed, unless it is the one kept.
void FreeCopyNotKept(CAnnProp& value, const CAnnProp& kept)
{
    CTextPropertiesPtr* model = dynamic_cast<CTextPropertiesPtr*>(&value);
    const CTextPropertiesPtr* keptModel = dynamic_cast<const CTextPropertiesPtr*>(&kept);
    if (model == nullptr || model->m_value == nullptr)
        return;
    // Two records can point to the same model. Called first for the child's value, this leaves a
    // shared model alone; called next for the kept record itself, it goes on and deletes it. The
    // model is thus freed once, and two different models are each freed.
    if (&value != &kept && keptModel != nullptr && keptModel->m_value == model->m_value)
        return;
    delete model->m_value;
    model->m_value = nullptr;
}

} // namespace

HRESULT CCompoundAnnotation::GetCombinedProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    if (m_annotations.IsEmpty())
        return E_NOTIMPL;
    bool answered = false;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        // The clone carries the same property code and type, so each child fills a record of its
        // own and the combined one changes only on purpose.
        std::unique_ptr<CAnnProp> value(property->Clone());
        // A child that does not know the property has no say: a text and a picture asked for a
        // font give the text's font.
        if (FAILED(child->GetProperty(value.get())))
            continue;
        if (!answered) {
            property->CopyFrom(*value);
            answered = true;
            continue;
        }
        // Fonts that differ are merged and the loop goes on, so a difference in fonts does not end
        // in E_FAIL as other values do.
        if (property->m_propertyID == kPropFont && CombineFonts(*property, *value))
            continue;
        if (!property->IsEqual(*value)) {
            // The order matters: the child's copy goes first, while the combined record still
            // shows whether the model is shared.
            FreeCopyNotKept(*value, *property);
            FreeCopyNotKept(*property, *property);
            property->SetInvalidValue();
            return E_FAIL;
        }
    }
    return answered ? S_OK : E_NOTIMPL;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CCompoundAnnotation::LoadFromXML(TiXmlElement* element)
{
    // The common attributes are read first, because the transform read next has to replace the
    // rotation and flips they set.
    CAnnotationBase::LoadFromXML(element);

    float angle = 0.0f;
    bool flipH = false;
    bool flipV = false;
    // Without the attribute the transform read with the common attributes
    // stands.
    if (SUCCEEDED(CXMLAnnotationHelper::GetTransformAttributeFromNode(element, "qvk_transform", &angle, &flipH,
                                                                       &flipV))) {
        put_Rotation(angle, nullptr);
        m_bFlipHorizontal = flipH;
        m_bFlipVertical = flipV;
    }

    HRESULT hr = CXMLAnnotationHelper::LoadSubAnnotationsFromNode(m_annotations, element, m_pTempFileManager);
    // Positive results such as S_FALSE also mean success and are reported as S_OK; failures are
    // negative and pass through unchanged.
    return hr > 0 ? S_OK : hr;
}

HRESULT CCompoundAnnotation::SaveSubAnnotationsToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    // The members turned to be written are turned back: their page hears
    // nothing of it.
    const CUntoldChanges untold;
    HRESULT result = S_OK;
    // For a metafile the angle stays 0, so its children are written just as they are, with no turn
    // and no turning back.
    const bool turns = GetAnnotationType() != ANNOTATION_METAFILE;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr)
            continue;
        float angle = 0.0f;
        PointF centre;
        // Read before the turn, since turning the child about the composite's centre can move this
        // point.
        PointF rotationPoint = child->GetAnnotationRotationPoint();
        if (turns) {
            angle = get_Rotation();
            centre = CAnnotationManipulator::GetAnnotationCenter(static_cast<IAnnotation4Base*>(this));
        }
        // Turns the child back when the write ends, also by an exception.
        struct TurnBack {
            IAnnotation4Base* child;
            float angle;
            PointF centre;
            PointF rotationPoint;
            ~TurnBack()
            {
                // The same test decides whether the child is turned at all, so a turn is undone
                // exactly when one was made.
                if (angle == 0.0f)
                    return;
                CAnnotationManipulator::RotateAnnotationAroundPoint(child, centre, -angle, false);
                // Comes after the turn back, which could otherwise shift the restored point again.
                child->PutAnnotationRotationPoint(rotationPoint);
            }
        } turnBack{child, angle, centre, rotationPoint};
        if (angle != 0.0f)
            CAnnotationManipulator::RotateAnnotationAroundPoint(child, centre, angle, false);

        HRESULT hr = child->SaveToXML(mode, writer, 0);
        // A failure does not end the loop, and the remaining children are still written. E_FAIL,
        // then S_FALSE, then E_FAIL gives S_FALSE, because this test keeps later answers from
        // replacing it.
        if (result != S_FALSE) {
            if (hr == S_FALSE)
                result = S_FALSE;
            else if (FAILED(hr) && SUCCEEDED(result))
                result = hr;
        }
    }
    return result;
}

HRESULT CCompoundAnnotation::RemoveAll()
{
    // Each reference is dropped while the array still has all its slots, so anything that walks
    // the list meanwhile finds null entries, which the loops in this class skip.
    for (size_t i = 0; i < m_annotations.GetCount(); ++i)
        m_annotations[i] = nullptr;
    m_annotations.RemoveAll();
    return S_OK;
}

HRESULT CCompoundAnnotation::QueryBaseOrListInterface(const _GUID& riid, IAnnotation4List* list, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    // IUnknown and the base interface give the same pointer, as COM identifies an object by the
    // pointer it returns for IUnknown.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base) {
        *ppvObject = static_cast<IAnnotation4Base*>(this);
        AddRef();
        return S_OK;
    }
    // The derived kind passes its own list pointer, since this class does not implement that
    // interface. With a null list the request ends as an unsupported interface.
    if (riid == UUID_IAnnotation4List && list != nullptr) {
        *ppvObject = list;
        list->AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}
