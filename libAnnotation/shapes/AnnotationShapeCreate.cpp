// Shapes drawn out with the pointer (a box, a circle's radius, an arc's
// sweep), built from point lists or click by click, placed, moved and
// resized, handed out as pen points and hit-tested.
#include "AnnotationShape.h"

#include <algorithm>
#include <cmath>

#include "AtlTime.h"
#include "OrvelGeometry.h"

namespace {

// Tested against the key state of each box move; the circle and arc gestures ignore the key.
const unsigned kShiftKey = 0x4;

// Clicks this close together count as one place.
const float kSamePlace = 4.0f;

float Distance(PointF a, PointF b)
{
    return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
}

// The rectangle around the points, each coordinate cut towards zero.
tagRECT TruncatedBounds(std::initializer_list<PointF> points)
{
    // The first point seeds all four edges, so the list must not be empty. Cutting towards zero
    // can lose a fraction at the right and bottom, so callers inflate the result before use.
    tagRECT r;
    r.left = r.right = LONG(points.begin()->X);
    r.top = r.bottom = LONG(points.begin()->Y);
    for (const PointF& p : points) {
        r.left = std::min(r.left, LONG(p.X));
        r.right = std::max(r.right, LONG(p.X));
        r.top = std::min(r.top, LONG(p.Y));
        r.bottom = std::max(r.bottom, LONG(p.Y));
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

HRESULT CoAnnotationShape::OnCreateButtonDown(const SDGraphicsContextPtr&, float x, float y, unsigned, float)
{
    // The circle is chosen by its kind, not its form. Move and button up repeat the same two tests
    // in the same order, so the three must be changed together or a gesture would switch style
    // halfway.
    if (m_iShapeName == SHAPENAME_CIRCLE) {
        OnCircleCreateButtonDown(x, y);
        return S_OK;
    }
    // The arc gesture takes its centre from an existing pie. An arc without one is dragged out as
    // a plain box.
    if (m_iShapeName == SHAPENAME_ARC && m_pPie != nullptr) {
        OnArcCreateButtonDown(x, y);
        return S_OK;
    }
    m_bCreating = true;
    m_ptCreateStart = PointF(x, y);
    m_ptCreateEnd = PointF(x + 1.0f, y + 1.0f);
    m_creationStartTime = GetTickCount();
    // The prototype's proportions with its longer side 20.
    float a = m_fAspectRatio;
    if (!std::isfinite(a) || a <= 0.0f)
        a = 1.0f;
    // The ratio is width over height: 2 gives a box of 20 by 10, 0.5 gives 10 by 20. A ratio that
    // is not finite or not positive has already become 1, a square.
    const float width = a >= 1.0f ? 20.0f : 20.0f * a;
    const float height = a >= 1.0f ? 20.0f / a : 20.0f;
    put_RawPositionRotateCenterNotAdjusted(x, y, x + width, y + height, true);
    return S_OK;
}

HRESULT CoAnnotationShape::OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned keyState, float,
                                             tagRECT* invalid)
{
    if (m_iShapeName == SHAPENAME_CIRCLE)
        return OnCircleCreateMouseMove(x, y, invalid);
    if (m_iShapeName == SHAPENAME_ARC && m_pPie != nullptr)
        return OnArcCreateMouseMove(x, y, invalid);
    if (invalid == nullptr)
        return E_INVALIDARG;
    // A linear gradient is laid out over the box, so brushes cached for the previous box no longer
    // fit once the drag changes it. OffsetBoundingRect drops them for the same reason.
    if (m_fill.m_eBrushType == SDBrushTypeLinearGradient)
        ClearCachedFillBrushes();
    *invalid = TruncatedBounds({m_ptCreateStart, m_ptCreateEnd, PointF(x, y)});
    // The rectangle was taken before m_ptCreateEnd is overwritten, so it still includes the
    // previous end and the old outline gets repainted. Polygon corners and dashes get more room: a
    // stroke of 3 grows it by 15 instead of 7.
    const int grow = (m_eShapeForm == SHAPEFORM_POLYGON || m_eDashStyle != SDDashStyleSolid) ? 5 * m_iStrokeWidth
                                                                                             : m_iStrokeWidth + 4;
    InflateRect(invalid, grow, grow);

    // Decided anew on each move, so Shift can be pressed or released during the drag. Button up
    // gets no key state and relies on the value left by the last move.
    m_bConstrainCreation = (keyState & kShiftKey) != 0 || m_bConstrain;
    CreateSecondPointBasedOnContraint(x, y);
    // The drag may run in any direction from the start point, so the corners are sorted before
    // they become a box.
    const float left = std::min(m_ptCreateStart.X, m_ptCreateEnd.X);
    const float top = std::min(m_ptCreateStart.Y, m_ptCreateEnd.Y);
    put_RawPositionRotateCenterNotAdjusted(left, top, std::max(m_ptCreateStart.X, m_ptCreateEnd.X),
                                           std::max(m_ptCreateStart.Y, m_ptCreateEnd.Y), true);
    return S_OK;
}

HRESULT CoAnnotationShape::OnCreateButtonUp(const SDGraphicsContextPtr&, float x, float y, float)
{
    if (m_iShapeName == SHAPENAME_CIRCLE)
        return OnCircleCreateButtonUp(x, y);
    if (m_iShapeName == SHAPENAME_ARC && m_pPie != nullptr)
        return OnArcCreateButtonUp(x, y);
    m_bCreating = false;
    CreateSecondPointBasedOnContraint(x, y);
    return StampAnnotationOrUpdateBoundingRect(m_ptCreateStart, m_ptCreateEnd, 20.0f);
}

void CoAnnotationShape::CreateSecondPointBasedOnContraint(float x, float y)
{
    if (!m_bConstrainCreation) {
        m_ptCreateEnd = PointF(x, y);
        return;
    }
    // The pointer's x sets the width and the height follows from the ratio; its y only chooses up
    // or down. From (100, 100) with ratio 2, a pointer at (160, 110) gives d = 30 and the end
    // (160, 130).
    const float d = std::fabs(m_ptCreateStart.X - x) / m_fAspectRatio;
    m_ptCreateEnd = PointF(x, y > m_ptCreateStart.Y ? m_ptCreateStart.Y + d : m_ptCreateStart.Y - d);
}

void CoAnnotationShape::OnCircleCreateButtonDown(float x, float y)
{
    // The pressed point is the centre, not a corner. The provisional end one unit away on both
    // axes gives a first radius of about 1.41, so the box is not empty before the first move.
    m_bCreating = true;
    m_ptCreateStart = PointF(x, y);
    m_ptCreateEnd = PointF(x + 1.0f, y + 1.0f);
    m_creationStartTime = GetTickCount();
    const float r = Distance(m_ptCreateStart, m_ptCreateEnd);
    // The circle's own box setter keeps the box while it is being created.
    CAnnotationLinebased::put_RawPosition(x - r, y - r, x + r, y + r, true);
}

HRESULT CoAnnotationShape::OnCircleCreateMouseMove(float x, float y, tagRECT* invalid)
{
    if (invalid == nullptr)
        return E_INVALIDARG;
    const PointF c = m_ptCreateStart;
    // The old radius must be read before m_ptCreateEnd changes. Both circles share the centre, so
    // the larger radius bounds them both: radii 10 and 30 around x = 100 give 70 to 130 before
    // growing.
    const float r0 = Distance(c, m_ptCreateEnd);
    const float r1 = Distance(c, PointF(x, y));
    invalid->left = LONG(std::min(c.X - r0, c.X - r1));
    invalid->top = LONG(std::min(c.Y - r0, c.Y - r1));
    invalid->right = LONG(std::max(c.X + r0, c.X + r1));
    invalid->bottom = LONG(std::max(c.Y + r0, c.Y + r1));
    const int grow = m_eDashStyle != SDDashStyleSolid ? 5 * m_iStrokeWidth : m_iStrokeWidth + 4;
    InflateRect(invalid, grow, grow);
    m_ptCreateEnd = PointF(x, y);
    CAnnotationLinebased::put_RawPosition(c.X - r1, c.Y - r1, c.X + r1, c.Y + r1, true);
    return S_OK;
}

HRESULT CoAnnotationShape::OnCircleCreateButtonUp(float x, float y)
{
    m_bCreating = false;
    m_ptCreateEnd = PointF(x, y);
    const PointF c = m_ptCreateStart;
    const float r = Distance(c, m_ptCreateEnd);
    // The final call takes opposite corners, as in the box drag, so the centre and radius are
    // turned into the circle's enclosing square first.
    PointF end(c.X + r, c.Y + r);
    return StampAnnotationOrUpdateBoundingRect(PointF(c.X - r, c.Y - r), end, float(m_iStrokeWidth));
}

void CoAnnotationShape::OnArcCreateButtonDown(float x, float y)
{
    m_bCreating = true;
    m_ptCreateStart = PointF(x, y);
    const PointF c = m_pPie->getEllipseCenter();
    // Converts radians to degrees. With y growing downwards, 0 points right and angles grow
    // clockwise on the screen; a press straight above the centre gives -90, which becomes 270.
    float phi = std::atan2(y - c.Y, x - c.X) * 57.295776f;
    if (phi < 0.0f)
        phi += 360.0f;
    // Angles are kept in whole degrees. The press fixes only the direction from the centre; its
    // distance from the ellipse does not matter.
    m_iStartAngle = int(phi);
    m_iArcDragAngle = m_iStartAngle;
    m_iSweepAngle = 0;
    m_pPie->SetAngles(float(m_iStartAngle), 0.0f);
}

HRESULT CoAnnotationShape::OnArcCreateMouseMove(float x, float y, tagRECT* invalid)
{
    if (invalid == nullptr)
        return E_INVALIDARG;
    const PointF c = m_pPie->getEllipseCenter();
    // Cut to whole degrees before the wrap, so -45.5 becomes -45 and then 315. The result lies
    // between 0 and 359.
    int g = int(std::atan2(y - c.Y, x - c.X) * 180.0f / 3.1415927f);
    if (g < 0)
        g += 360;
    // The previous drag angle may exceed 360, because it is stored a turn higher when it would
    // fall below the start angle.
    const int h = m_iArcDragAngle;

    // Outside the allowed range the arc reaches for the nearer limit.
    const float from = m_fAngleLimitFrom, to = m_fAngleLimitTo;
    // A range whose from is above its to runs through 0: with 300 to 60, the angles 61 to 299 are
    // outside.
    const bool outside = from <= to ? (g < from || g > to) : (g < from && g > to);
    // Which limit applies depends on the direction of the turn: forward stops at the upper limit,
    // backward at the lower one.
    int backward = outside ? int(from) : g;
    const int forward = outside ? int(to) : g;

    // A turn of less than 180 counts as forward. With start 340, sweep 10 and h = 350, a pointer
    // at 10 gives delta 20 and d = 370, so the sweep becomes 30 and the next drag angle 370.
    int delta = g - h;
    if (delta < 0)
        delta += 360;
    if (delta < 180) {
        const int d = forward < h ? forward + 360 : forward;
        // The sweep only grows during a drag: turning back over the arc already covered changes
        // neither end. A full turn is the cap.
        if (m_iStartAngle + m_iSweepAngle < d)
            m_iSweepAngle = std::min(d - m_iStartAngle, 360);
        backward = forward;
    } else {
        int e;
        // Brings the backward target onto the same turn as h, so that it compares correctly with
        // the start. With h = 10 and a target of 350, e is -10.
        if (h < backward)
            e = backward - 360;
        else
            e = backward + 360 >= h ? backward : backward + 360;
        if (e < m_iStartAngle) {
            // The far end stays put while the start moves back, so the sweep must be computed from
            // the old start first. Start 10, sweep 20 and e = -10 give sweep 40 and start 350.
            m_iSweepAngle = std::min(m_iStartAngle + m_iSweepAngle - e, 360);
            m_iStartAngle = e < 0 ? e + 360 : e;
        }
    }
    // Kept at or above the start angle, so the next move can compare it with the end of the sweep
    // without a break at 0.
    m_iArcDragAngle = backward < m_iStartAngle ? backward + 360 : backward;

    m_pPie->SetAngles(float(m_iStartAngle), float(m_iSweepAngle));
    const RectF& b = m_pPie->m_rcBounds;
    invalid->left = LONG(b.X);
    invalid->top = LONG(b.Y);
    // Right and bottom are rounded up where left and top are cut, so fractions at the far edges
    // stay inside.
    invalid->right = LONG(std::ceil(b.X + b.Width));
    invalid->bottom = LONG(std::ceil(b.Y + b.Height));
    InflateRect(invalid, m_iStrokeWidth, m_iStrokeWidth);
    return S_OK;
}

HRESULT CoAnnotationShape::OnArcCreateButtonUp(float, float)
{
    m_bCreating = false;
    // The moves changed only the pie's angles. The object's box is brought up to date here, from
    // the pie's bounds; the release point itself is not used.
    m_pPie->generatePieBoundingRectangle();
    const RectF& b = m_pPie->m_rcBounds;
    CAnnotationLinebased::put_RawPosition(b.X, b.Y, b.X + b.Width, b.Y + b.Height, true);
    if (m_iSweepAngle >= 360) {
        // A full turn is an ellipse.
        m_eShapeForm = SHAPEFORM_ELLIPSE;
        // The box was set from a reference into the pie, so the pie may be deleted only after
        // that. With the pointer cleared, the creation handlers no longer take the arc branch.
        delete m_pPie;
        m_pPie = nullptr;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Point lists

HRESULT CoAnnotationShape::InitializeAnnotationFromVectorList(CAtlArray<PointF>& points)
{
    switch (m_eShapeForm) {
    case SHAPEFORM_POLYGON: {
        // Click-by-click building returns S_FALSE while more points are expected and S_OK once the
        // outline is closed.
        if (m_bOpenOutline)
            return GenerateIrregularPolygonPath(points) ? S_FALSE : S_OK;
        ReplacePolygons(points);
        RecalculateBounds();
        CheckAndSetClockwisePolygonPoints(&m_arrPolygons[0]->m_points);
        // The step before may have replaced the vertices by a dot or a line, so the bounds are
        // taken again before the box is derived from them.
        RecalculateBounds();
        const RectF box = SyncRectTransformWithBoundingRec(m_bounds.GetRectF());
        put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
        return S_OK;
    }
    case SHAPEFORM_ELLIPSE: {
        if (points.GetCount() < 2)
            return E_INVALIDARG;
        // Any two opposite corners will do, in either order; further points are ignored.
        const PointF a = points[0], b = points[1];
        put_RawPosition(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y), true);
        return S_OK;
    }
    default:
        return E_NOTIMPL;
    }
}

bool CoAnnotationShape::GenerateIrregularPolygonPath(CAtlArray<PointF>& points)
{
    // Works on a copy, so the closing click is dropped from the outline but stays in the caller's
    // list.
    CAtlArray<PointF> kept;
    kept.Copy(points);
    bool open = true;
    // At least three clicks are needed, so that a double click at the very start is not taken for
    // the end of a chain.
    if (kept.GetCount() > 2 &&
        COrvelGeometry::PointInCircle(kept[kept.GetCount() - 1], kept[kept.GetCount() - 2], kSamePlace)) {
        // A second click on the same spot.
        kept.RemoveAt(kept.GetCount() - 1);
        open = false;
    }
    if (kept.GetCount() > 1) {
        const PointF& last = kept[kept.GetCount() - 1];
        // This test is a square of 4 either way, not a circle. Clicks at (0, 0), (50, 0), (50, 40)
        // and (2, 3) drop the last one and close a triangle.
        if (std::fabs(last.X - kept[0].X) <= kSamePlace && std::fabs(last.Y - kept[0].Y) <= kSamePlace) {
            // Back at the first point.
            kept.RemoveAt(kept.GetCount() - 1);
            open = false;
        }
    }
    ReplacePolygons(kept);
    if (kept.GetCount() == 1) {
        RecalculateBounds();
        // A lone point has no extent, so it gets a box of 8 by 8 centred on it.
        put_RawPosition(kept[0].X - 4.0f, kept[0].Y - 4.0f, kept[0].X + 4.0f, kept[0].Y + 4.0f, true);
        return open;
    }
    m_arrPolygons[0]->RemoveDuplicates();
    // An open chain keeps the order of its clicks, since its last vertex is where the next side
    // starts. Direction is settled only once it is closed.
    if (!open && m_arrPolygons[0]->m_points.GetCount() > 2)
        CheckAndSetClockwisePolygonPoints(&m_arrPolygons[0]->m_points);
    RecalculateBounds();
    if (m_arrPolygons[0]->m_points.GetCount() == 2) {
        // A single side still gets a box that can be seen and hit.
        if (m_bounds.GetWidth() < 8.0f) {
            // The bounds themselves are widened, not just the box, so the two stay equal. A
            // vertical side at x = 100 gets 96 to 104.
            m_bounds.AddPoint(m_bounds.GetMinX() - 4.0f, m_bounds.GetMinY());
            m_bounds.AddPoint(m_bounds.GetMaxX() + 4.0f, m_bounds.GetMinY());
        }
        if (m_bounds.GetHeight() < 8.0f) {
            m_bounds.AddPoint(m_bounds.GetMinX(), m_bounds.GetMinY() - 4.0f);
            m_bounds.AddPoint(m_bounds.GetMinX(), m_bounds.GetMaxY() + 4.0f);
        }
    }
    put_RawPosition(m_bounds.GetMinX(), m_bounds.GetMinY(), m_bounds.GetMaxX(), m_bounds.GetMaxY(), true);
    return open;
}

// Points are appended to the caller's list. An ellipse gives two opposite corners, the form
// InitializeAnnotationFromVectorList accepts; an arc or pie adds nothing and still returns S_OK.
HRESULT CoAnnotationShape::GetAnnotationAsVectorList(bool transform, CAtlArray<tagPenPointF>& points, bool stored)
{
    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE: {
        const RectF& box = m_boundingRect;
        PointF corners[2] = {PointF(box.X, box.Y), PointF(box.X + box.Width, box.Y + box.Height)};
        for (PointF& corner : corners) {
            if (transform) {
                // Mirroring comes before turning; the other order would give a different place for
                // a rotated, mirrored shape.
                MirrorPointIfNeeded(corner);
                TransformAroundPoint(corner, GetCenter());
            }
            points.Add(tagPenPointF{corner.X, corner.Y, false, -1});
        }
        break;
    }
    case SHAPEFORM_POLYGON:
        for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
            for (size_t j = 0; j < m_arrPolygons[i]->m_points.GetCount(); ++j) {
                const PointF p = GetPoint(int(i), int(j), transform, stored);
                points.Add(tagPenPointF{p.X, p.Y, true, -1});
            }
        }
        break;
    default:
        break;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Box and position

void CoAnnotationShape::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    // A copy, because the setter below changes the box. The rotation point keeps its relative
    // place: at a quarter of a box 100 wide, it ends at a quarter of the new width. A side of zero
    // length counts as the middle.
    const RectF old = m_boundingRect;
    const float fx = old.Width != 0.0f ? (m_rotationPoint.X - old.X) / old.Width : 0.5f;
    const float fy = old.Height != 0.0f ? (m_rotationPoint.Y - old.Y) / old.Height : 0.5f;
    put_RawPositionRotateCenterNotAdjusted(left, top, right, bottom, follow);
    const RectF& box = m_boundingRect;
    m_rotationPoint = PointF(box.X + fx * box.Width, box.Y + fy * box.Height);
}

void CoAnnotationShape::OffsetBoundingRect(float dx, float dy)
{
    // The pie holds its own coordinates, so it has to move together with the box or the drawn arc
    // would stay behind.
    if (m_pPie != nullptr && (m_eShapeForm == SHAPEFORM_ARC || m_eShapeForm == SHAPEFORM_PIE))
        m_pPie->offsetPie(dx, dy);
    CAnnotationLinebased::OffsetBoundingRect(dx, dy);
    if (m_fill.m_eBrushType == SDBrushTypeLinearGradient)
        ClearCachedFillBrushes();
}

HRESULT CoAnnotationShape::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                                          PointF* corner)
{
    // A resized part of a divided shape is no longer that fraction.
    if (hit.low == HITTEST_RESIZE && hit.high == 0)
        m_strShapeDivisionLabel.Empty();
    return CAnnotationLinebased::PositionHandle(hit, zoom, x, y, proportional, distance, corner);
}

SizeF CoAnnotationShape::GetMinimumSize() const
{
    return CAnnotationLinebased::GetMinimumSize();
}

bool CoAnnotationShape::IsResizeAlwayConstrained()
{
    return m_eShapeForm == SHAPEFORM_ARC || m_eShapeForm == SHAPEFORM_PIE;
}

void CoAnnotationShape::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    // Half the stroke lies outside the box, and the selection margin comes on top. Stroke 4 and
    // margin 6 add 8 on each side. AdjustSelectionRectToBoundingRect undoes exactly this, so both
    // must use the same formula.
    const float m = float(m_iStrokeWidth) / 2.0f + m_fSelectionMargin;
    rect = RectF(rect.X - m, rect.Y - m, rect.Width + 2.0f * m, rect.Height + 2.0f * m);
}

void CoAnnotationShape::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    const float m = float(m_iStrokeWidth) / 2.0f + m_fSelectionMargin;
    rect = RectF(rect.X + m, rect.Y + m, rect.Width - 2.0f * m, rect.Height - 2.0f * m);
}

// ---------------------------------------------------------------------------
// Hit tests

unsigned long long CoAnnotationShape::EllipseBodyHit(PointF point, bool hollowWanted) const
{
    const float w = float(m_iStrokeWidth);
    const RectF& box = m_boundingRect;
    const PointF centre = GetCenter();
    const PointF relative(point.X - centre.X, point.Y - centre.Y);
    // The outer limit lies a full stroke width beyond the box on every side. Farther out, 0 leaves
    // the decision to the base test.
    if (!COrvelGeometry::PointInEllipse(relative, box.Width + 2.0f * w, box.Height + 2.0f * w))
        return 0;
    if (HasFill())
        return HITTEST_BODY;
    // The outline's inner band is widened for thin strokes: with stroke 3, a hollow ellipse of 100
    // by 60 has its hollow inside 85 by 45. If the box leaves no room for a hollow, the whole
    // ellipse counts as body.
    const float t = std::max(w, 15.0f);
    if (box.Width - t < 0.1f || box.Height - t < 0.1f)
        return HITTEST_BODY;
    if (!COrvelGeometry::PointInEllipse(relative, box.Width - t, box.Height - t))
        return HITTEST_BODY;
    return hollowWanted ? HITTEST_INSIDE_OUTLINE : 0;
}

unsigned long long CoAnnotationShape::OutlineBodyHit(PointF point, bool hollowWanted) const
{
    // A shape without an outline has no body of its own.
    if (m_arrPolygons.IsEmpty() || m_arrPolygons[0]->m_points.IsEmpty())
        return 0;
    const RectF& box = m_boundingRect;
    const float t = std::max(float(m_iStrokeWidth), 10.0f);
    const int n = int(m_arrPolygons[0]->m_points.GetCount());
    CAtlArray<PointF> grown;
    for (int i = 0; i < n; ++i) {
        const PointF v = GetUnrotatedPolygonPoint(0, i);
        // Vertex 0 is paired with the last one, so the closing side is tested too. Adding n keeps
        // the index from going negative.
        const PointF previous = GetUnrotatedPolygonPoint(0, (i + n - 1) % n);
        if (COrvelGeometry::PointOnLine(point, previous, v, int(t)))
            return HITTEST_BODY;
        PointF g = v;
        // Stretches the outline by t overall, half on each side: with box.X 100, width 200 and t
        // 10, the edges 100 and 300 become 95 and 305. A flat box skips this, as it would divide
        // by zero.
        if (std::fabs(box.Width) >= 0.0001f)
            g.X = box.X + (v.X - box.X) * (t / box.Width + 1.0f) - t / 2.0f;
        if (std::fabs(box.Height) >= 0.0001f)
            g.Y = box.Y + (v.Y - box.Y) * (t / box.Height + 1.0f) - t / 2.0f;
        grown.Add(g);
    }
    if (!COrvelGeometry::IsPointInPolygon(&grown, point, true))
        return 0;
    if (HasFill())
        return HITTEST_BODY;
    return hollowWanted ? HITTEST_INSIDE_OUTLINE : 0;
}

HITTEST CoAnnotationShape::HitTestBody(PointF point, float zoom, unsigned long long options)
{
    const float w = float(m_iStrokeWidth);
    const bool fill = HasFill();
    const bool hollowWanted = (options & HITTEST_INSIDE_OUTLINE) != 0;

    switch (m_eShapeForm) {
    case SHAPEFORM_ELLIPSE:
        if (const unsigned long long hit = EllipseBodyHit(point, hollowWanted))
            return HITTEST(hit);
        break;
    case SHAPEFORM_POLYGON:
        if (const unsigned long long hit = OutlineBodyHit(point, hollowWanted))
            return HITTEST(hit);
        break;
    case SHAPEFORM_ARC:
    case SHAPEFORM_PIE: {
        if (m_pPie == nullptr)
            break;
        const unsigned long long hit = m_eShapeForm == SHAPEFORM_ARC ? m_pPie->hitTestBody(point, true, w, false)
                                                                     : m_pPie->hitTestBody(point, !fill, w, true);
        // The pie test is not told whether the caller wants the hollow, so that answer is filtered
        // here; unwanted, it falls through to the base test.
        if (hit == HITTEST_INSIDE_OUTLINE) {
            if (hollowWanted)
                return HITTEST(HITTEST_INSIDE_OUTLINE);
            break;
        }
        if (hit == HITTEST_NOTHING)
            break;
        return HITTEST(hit);
    }
    default:
        break;
    }
    return CAnnotationLinebased::HitTestBody(point, zoom, options);
}

HITTEST CoAnnotationShape::HitTestRegion(PointF point, float zoom, unsigned long long options)
{
    // Reset on each test, so GetShapeHitType describes the latest HitTestRegion call and not an
    // earlier label hit.
    m_eShapeHitType = 0;
    for (const SideLengthHighLight& label : m_vecSideLengthHighlights) {
        const RectF& r = label.m_rcLabel;
        // Left and top edges belong to the label, right and bottom do not. Labels come before the
        // base test, so a label wins over whatever the base would find there.
        if (point.X >= r.X && point.X < r.X + r.Width && point.Y >= r.Y && point.Y < r.Y + r.Height) {
            m_eShapeHitType = 1;
            return HITTEST(HITTEST_BODY);
        }
    }
    return CAnnotationLinebased::HitTestRegion(point, zoom, options);
}

HITTEST CoAnnotationShape::ATSelectAnnotationIfHit(PointF point)
{
    const HITTEST hit = HitTestBody(point, 0.0f, HITTEST_BODY);
    // Only an exact body hit flips the state, and a second one flips it back. The hit is returned
    // either way.
    if (hit.Bits() == HITTEST_BODY)
        m_bSelectToggled = !m_bSelectToggled;
    return hit;
}

int CoAnnotationShape::GetShapeHitType() const
{
    return int(m_eShapeHitType);
}
