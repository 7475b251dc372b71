// Zooming and panning a 2D graph, its cursor and its answers to the mouse.
#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "IAnnotationResource.h"

namespace {

const int kPanCursor = 24;
const int kHandCursor = 4;
const int kArrowCursor = 0;
const int kMoveCursor = 14;

} // namespace

// One child whose label type is below LABEL_TITLE ends the search with false; a graph with no
// children allows panning.
bool CoAnnotation2DGraph::UpdateAllowPan()
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i)
        if (GetLabelType(m_annotations[i]) < LABEL_TITLE)
            return false;
    return true;
}

void CoAnnotation2DGraph::Zoom(double step)
{
    if (step == 0)
        return;
    // The child positions have to be saved before the engine zooms, because the restore works from
    // that snapshot and the signed step. A step of -2 reaches zoomOut as 2 but the restore as -2.
    SavedPositions saved;
    SaveOrigAnnotationPositions(saved);
    if (step < 0)
        m_private->zoomOut(-step);
    else
        m_private->zoomIn(step);
    RestoreAnnotationPositions(saved, step);
}

void CoAnnotation2DGraph::Scroll(double dx, double dy)
{
    // A pan along one axis is a pan too; only a zero move does nothing.
    if (dx == 0 && dy == 0)
        return;
    if (m_private->m_drawer.state(DrawerInterface::PanButton) == ComponentInfo::Disabled)
        return;
    RequestRedraw();
    m_private->m_graph->Pan(dx, dy);
}

void CoAnnotation2DGraph::ZoomOrScrollComplete()
{
    m_private->zoomOrScrollComplete();
}

// Uses the resource pointer unchecked, so SetCursor tests it first.
void CoAnnotation2DGraph::SetCursorCode(int code)
{
    pAnnotationResource_G->SetCursor(PFCURSOR(code));
}

bool CoAnnotation2DGraph::SetCursor(tagPOINT at, float)
{
    if (!pAnnotationResource_G)
        return true;
    PointF point(float(at.x), float(at.y));
    // The point is taken back through the graph's transform first, so that the tests below work in
    // the graph's own frame. The plot area is asked first and wins where it and the drawer
    // overlap.
    UntransformAroundPoint(point, GetCenterPoint());
    if (InPlotArea(point))
        SetCursorCode(m_private->m_graph->IsPanMode() ? kPanCursor : kHandCursor);
    else if (m_private->OverDrawer(point))
        SetCursorCode(kArrowCursor);
    else
        SetCursorCode(kMoveCursor);
    return false;
}

HRESULT CoAnnotation2DGraph::OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF point, unsigned flags,
                                           float zoom, CURSORACTION&, tagINTERACTION_TYPE&)
{
    // The selected-object layer offers presses only in this form; without
    // this the drawer would never see one.
    return OnLButtonDown(flags, point, zoom);
}

HRESULT CoAnnotation2DGraph::OnLButtonDown(unsigned, PointF point, float)
{
    SavedPositions saved;
    SaveOrigAnnotationPositions(saved);
    // An unused press returns before the restore; E_FAIL tells the caller that the graph did not
    // take it.
    if (!m_private->handledMouseDown(point))
        return E_FAIL;
    RestoreAnnotationPositions(saved, 1);
    return S_OK;
}

HRESULT CoAnnotation2DGraph::OnMouseMove(unsigned, PointF, float)
{
    return E_FAIL;
}

HRESULT CoAnnotation2DGraph::OnLButtonUp(unsigned, PointF, float)
{
    SavedPositions saved;
    SaveOrigAnnotationPositions(saved);
    // The flag must be read before it is cleared: a release in pan mode completes the pan unless a
    // button was pressed.
    if (m_private->m_graph->IsPanMode() && !m_private->m_buttonPressed)
        m_private->zoomOrScrollComplete();
    m_private->m_buttonPressed = false;
    RequestRedraw();
    RestoreAnnotationPositions(saved, 1);
    return S_OK;
}
