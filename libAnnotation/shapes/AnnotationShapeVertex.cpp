// Vertex editing of polygon shapes: a vertex picked with the pointer follows
// it, the outline stays clockwise and the box is refitted so that nothing
// else moves on the page. Moves that would flatten an outline are refused.
#include "AnnotationShape.h"

#include <algorithm>
#include <cmath>

#include "OrvelGeometry.h"

namespace {

// The pointer picks a vertex within half of this.
const float kVertexReach = 16.0f;
// No vertex may come closer than this to another, and an outline may not
// get thinner.
const float kSmallestGap = 2.0f;

} // namespace

PointF CoAnnotationShape::ToUnrotatedFrame(PointF point)
{
    UntransformAroundPoint(point, GetCenterPoint());
    MirrorPointIfNeeded(point);
    return point;
}

HITTEST CoAnnotationShape::HitTestAnnotationAgainstVertex(PointF point)
{
    if (m_eShapeForm != SHAPEFORM_POLYGON)
        return HITTEST(HITTEST_NOTHING);
    const PointF p = ToUnrotatedFrame(point);
    bool found = false;
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
        for (size_t j = 0; j < m_arrPolygons[i]->m_points.GetCount(); ++j) {
            const PointF v = GetUnrotatedPolygonPoint(int(i), int(j));
            if (COrvelGeometry::PointInEllipse(PointF(p.X - v.X, p.Y - v.Y), kVertexReach, kVertexReach)) {
                m_iEditPolygon = int(i);
                m_iEditVertex = int(j);
                found = true;
                break;
            }
        }
    }
    return HITTEST(found ? HITTEST_VERTEX : HITTEST_NOTHING);
}

void CoAnnotationShape::MoveVertex(PointF point, bool)
{
    if (m_eShapeForm != SHAPEFORM_POLYGON || !m_bShowVertex)
        return;
    if (m_iEditPolygon < 0 || size_t(m_iEditPolygon) >= m_arrPolygons.GetCount() || m_iEditVertex < 0 ||
        size_t(m_iEditVertex) >= m_arrPolygons[size_t(m_iEditPolygon)]->m_points.GetCount())
        return;
    const PointF p = ToUnrotatedFrame(point);

    // The outlines as they stand on the unrotated page, the vertex moved.
    std::vector<CAtlArray<PointF>> outlines(m_arrPolygons.GetCount());
    for (size_t i = 0; i < m_arrPolygons.GetCount(); ++i) {
        for (size_t j = 0; j < m_arrPolygons[i]->m_points.GetCount(); ++j) {
            if (int(i) == m_iEditPolygon && int(j) == m_iEditVertex) {
                outlines[i].Add(p);
                continue;
            }
            const PointF v = GetUnrotatedPolygonPoint(int(i), int(j));
            if (std::hypot(v.X - p.X, v.Y - p.Y) < kSmallestGap)
                return;
            outlines[i].Add(v);
        }
    }

    CAtlArray<PointF>& edited = outlines[size_t(m_iEditPolygon)];
    if (COrvelGeometry::IsPolygonInline(&edited))
        return;
    CPointBounds extent;
    extent.AddPoints(edited);
    if (extent.GetWidth() < kSmallestGap || extent.GetHeight() < kSmallestGap)
        return;

    CheckAndSetClockwisePolygonPoints(&edited);
    for (size_t j = 0; j < edited.GetCount(); ++j) {
        if (edited[j].X == p.X && edited[j].Y == p.Y) {
            m_iEditVertex = int(j);
            break;
        }
    }

    DeletePolygons();
    for (const CAtlArray<PointF>& outline : outlines)
        m_arrPolygons.Add(new CMyPolygon(outline));
    RecalculateBounds();
    const RectF box = SyncRectTransformWithBoundingRec(m_bounds.GetRectF());
    put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
    m_strShapeDivisionLabel.Empty();
}
