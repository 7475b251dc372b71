// Hit tests of a 2D graph (plot area, drawer, label regions), its redraw
// rectangle, and the children kept on their graph coordinates while the
// axes change.
#include <algorithm>
#include <cmath>

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "IAnnotationResource.h"
#include "SDMatrix.h"
#include "annotationhelper.h"

namespace {

// Answers what lies under a point of the graph and keeps child annotations at their graph
// coordinates when the visible range changes. HitTestBody sorts a point by request mask and plot
// area, and passes points on the drawer or frame to HitTestInteractiveContent. For a range change,
// outlines are saved in graph coordinates, the range is set, and the outlines are mapped back to
// the page, in that order. ReflectShapeAlongAxis uses the same conversions and falls back on the
// zoom when the mirrored shape leaves the plot.
const unsigned long long kInteractive = 0x200;
const unsigned long long kTitleRegion = 0x20000000;
const unsigned long long kXLabelRegion = 0x8000000;
const unsigned long long kYLabelRegion = 0x10000000;
const unsigned long long kChildHitMask = 0x72;
const unsigned long long kBit31 = 0x80000000ull;
const unsigned long long kBit30 = 0x40000000ull;
const unsigned long long kBit32 = 0x100000000ull;

bool InCRect(const CRect& r, PointF p)
{
    // Left and top edges count as inside, right and bottom do not, so two rectangles that share an
    // edge never both claim a point.
    return p.X >= float(r.left) && p.X < float(r.right) && p.Y >= float(r.top) && p.Y < float(r.bottom);
}

void Grow(GraphRect& range, const GraphRect& by)
{
    range = GraphRect(std::min(range.minimum.x, by.minimum.x), std::min(range.minimum.y, by.minimum.y),
                      std::max(range.maximum.x, by.maximum.x), std::max(range.maximum.y, by.maximum.y));
}

} // namespace

bool CoAnnotation2DGraph::InPlotArea(PointF point)
{
    const GraphRect plot = m_private->m_graph->GetPlotRect();
    // All four edges count as inside here, unlike the half-open tests used for the drawer and the
    // label regions.
    return point.X >= plot.minimum.x && point.X <= plot.maximum.x && point.Y >= plot.minimum.y &&
           point.Y <= plot.maximum.y;
}

bool CoAnnotation2DGraph::FitsPlotArea(const RectF& rect)
{
    const GraphRect plot = m_private->m_graph->GetPlotRect();
    return rect.X >= plot.minimum.x && rect.X + rect.Width <= plot.maximum.x && rect.Y >= plot.minimum.y &&
           rect.Y + rect.Height <= plot.maximum.y;
}

// The union of the base rectangle and those of the children, so it can reach beyond
// m_boundingRect. The hit tests below rely on that to notice points on a child that sticks out.
CRect CoAnnotation2DGraph::get_RedrawRect(bool withHandles, float zoom)
{
    CRect rect = CCompoundAnnotation::get_RedrawRect(withHandles, zoom);
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        if (!m_annotations[i])
            continue;
        const CRect child = m_annotations[i]->get_RedrawRect(withHandles, zoom);
        rect.left = std::min(rect.left, child.left);
        rect.top = std::min(rect.top, child.top);
        rect.right = std::max(rect.right, child.right);
        rect.bottom = std::max(rect.bottom, child.bottom);
    }
    return rect;
}

HITTEST CoAnnotation2DGraph::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                           CAtlString& text)
{
    HITTEST hit = CCompoundAnnotation::HitTestAnnotationAgainstPoint(point, zoom, mask, text);
    // A graph has no rotation handle. Only that bit goes: the request bits
    // above 32 carried into an interactive answer stay.
    if (hit.Bits() & HITTEST_ROTATE)
        hit = HITTEST(hit.Bits() & ~HITTEST_ROTATE);
    return hit;
}

bool CoAnnotation2DGraph::HitSubAnnotation(IAnnotation4Parent* parent, PointF point, float zoom,
                                           unsigned long long mask, HITTEST* hit)
{
    if (parent == nullptr)
        return false;
    // Lines are asked before shapes, so a line wins where both lie under the point.
    if (parent->GetSubAnnotationByPoint(point, zoom, mask, hit, ANNOTATION_STRAIGHTLINE))
        return true;
    return bool(parent->GetSubAnnotationByPoint(point, zoom, mask, hit, ANNOTATION_SHAPE));
}

HITTEST CoAnnotation2DGraph::HitTestBody(PointF point, float zoom, unsigned long long mask)
{
    if (mask & kInteractive) {
        if (!InPlotArea(point))
            return HitTestInteractiveContent(point, zoom, mask);
        HITTEST child(HITTEST_NOTHING);
        // Children are tested with a fixed mask, not the caller's. A child counts when its answer
        // holds a body, resize, rotate or context button bit; its bits are then returned together
        // with the interactive bit. Otherwise the plot area answers with the interactive bit
        // alone.
        if (HitSubAnnotation(this, point, zoom, kChildHitMask, &child) &&
            (child.Bits() & (HITTEST_BODY | HITTEST_RESIZE | HITTEST_ROTATE | HITTEST_CONTEXT_BUTTON)))
            return HITTEST(child.Bits() | kInteractive);
        return HITTEST(kInteractive);
    }
    if (InHalfOpenRect(m_boundingRect, point) || InCRect(get_RedrawRect(false, 1.0f), point))
        return HitTestInteractiveContent(point, zoom, mask);
    return CCompoundAnnotation::HitTestBody(point, zoom, mask);
}

HITTEST CoAnnotation2DGraph::HitTestInteractiveContent(PointF point, float zoom, unsigned long long mask)
{
    // The base class is named explicitly in this method. A plain HitTestBody call would come back
    // to this class's own version, which calls this method again, without end.
    if (!InHalfOpenRect(m_boundingRect, point) && !InCRect(get_RedrawRect(false, 1.0f), point))
        return CCompoundAnnotation::HitTestBody(point, zoom, mask);
    // Tested before the bounding rectangle, so that a drawer handle lying inside the graph is not
    // answered as body. Of the three request bits the first one found is echoed: a mask with bits
    // 31 and 30 gets bit 31 back, plus the interactive bit.
    if ((mask & kInteractive) && m_private->OverDrawer(point)) {
        if (mask & kBit31)
            return HITTEST(kBit31 | kInteractive);
        if (mask & kBit30)
            return HITTEST(kBit30 | kInteractive);
        if (mask & kBit32)
            return HITTEST(kBit32 | kInteractive);
        return HITTEST(kInteractive);
    }
    if (InHalfOpenRect(m_boundingRect, point))
        return HITTEST(HITTEST_BODY);
    return CCompoundAnnotation::HitTestBody(point, zoom, mask);
}

HITTEST CoAnnotation2DGraph::HitTestRegion(PointF point, float zoom, unsigned long long mask)
{
    // In expanded mode no region answers, and the base class is not asked either.
    if (GraphSettingBool(*m_private->m_graph, CAtlString(L"Expand")))
        return HITTEST(HITTEST_NOTHING);
    const struct {
        unsigned long long region;
        unsigned long long answer;
    } regions[] = {{kTitleRegion, 0x20000002}, {kXLabelRegion, 0x8000002}, {kYLabelRegion, 0x10000002}};
    // Each answer is the region's own bit plus 2. Where regions overlap and the mask asks for
    // several, the order of the table decides: title, then x label, then y label.
    for (const auto& r : regions)
        if ((mask & r.region) && InHalfOpenRect(GetRegionRect(r.region), point))
            return HITTEST(r.answer);
    return CCompoundAnnotation::HitTestRegion(point, zoom, mask);
}

// ---------------------------------------------------------------------------
// Children on graph coordinates

void CoAnnotation2DGraph::ConvertPixelPointsToRealPoints(const CAtlArray<tagPenPointF>& penPoints,
                                                         CAtlArray<PointF>& points)
{
    IGraphObject& graph = *m_private->m_graph;
    for (size_t i = 0; i < penPoints.GetCount(); ++i) {
        const GraphPoint p = graph.PageToGraph(GraphPoint(penPoints[i].x, penPoints[i].y, 1));
        // Points are appended and the output is not cleared, so callers pass an empty array if
        // they want input and output indexes to match.
        points.Add(PointF(float(p.x), float(p.y)));
    }
}

void CoAnnotation2DGraph::ConvertRealPointsToPixelPoints(const CAtlArray<PointF>& points, CAtlArray<PointF>& out)
{
    IGraphObject& graph = *m_private->m_graph;
    for (size_t i = 0; i < points.GetCount(); ++i) {
        const GraphPoint p = graph.GraphToPage(GraphPoint(points[i].X, points[i].Y, 1));
        out.Add(PointF(float(p.x), float(p.y)));
    }
}

// An empty list counts as contained, and points exactly on the plot's edge do too.
bool CoAnnotation2DGraph::AnnotationIsContainedInsideOfGraph(const CAtlArray<PointF>& points)
{
    for (size_t i = 0; i < points.GetCount(); ++i)
        if (!InPlotArea(points[i]))
            return false;
    return true;
}

// Must run before the range changes, since the conversion uses the graph's current mapping.
// Entries carry no reference to their child: RestoreAnnotationPositions pairs them by position, so
// both methods must skip the same nulls and labels. Children null, title, line, shape give entry 0
// for the line and entry 1 for the shape.
void CoAnnotation2DGraph::SaveOrigAnnotationPositions(SavedPositions& saved)
{
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr || GetLabelType(CComPtr<IAnnotation4Base>(child)) >= LABEL_TITLE)
            continue;
        CAtlArray<tagPenPointF> outline;
        child->GetAnnotationAsVectorList(false, outline, false);
        boost::shared_ptr<CAtlArray<PointF>> points(new CAtlArray<PointF>());
        ConvertPixelPointsToRealPoints(outline, *points);
        saved.Add(points);
    }
}

// Works in two passes so that the children move together or not at all. The first tries each saved
// outline on a clone under the new mapping; the second touches the real children, and is reached
// when no clone left the plot area.
void CoAnnotation2DGraph::RestoreAnnotationPositions(const SavedPositions& saved, double step)
{
    CoAnnotation2DGraphPrivate& p = *m_private;
    std::vector<IAnnotation4Base*> children;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i)
        if (m_annotations[i] && GetLabelType(m_annotations[i]) < LABEL_TITLE)
            children.push_back(m_annotations[i]);
    // Guards the pairing if the numbers of children and saved outlines differ; surplus ones on
    // either side are left alone.
    const size_t count = std::min(children.size(), saved.GetCount());

    for (size_t i = 0; i < count; ++i) {
        CAtlArray<PointF> page;
        ConvertRealPointsToPixelPoints(*saved[i], page);
        CComPtr<IAnnotation4Base> trial = CAnnotationManipulator::CloneAnnotation(children[i], m_pTempFileManager);
        if (!trial)
            continue;
        trial->InitializeAnnotationFromVectorList(page);
        RectF rect;
        trial->get_RawPosition(&rect);
        if (FitsPlotArea(rect))
            continue;
        // A child would leave the plot area: nothing moves and the zoom
        // step is taken back.
        if (std::fabs(p.ZoomScale() - 1.0) >= 0.0001) {
            RequestRedraw();
            if (p.m_drawer.state(DrawerInterface::MinusButton) != ComponentInfo::Disabled) {
                p.SetSliderValue(p.m_sliderValue - step);
                p.m_graph->SetZoomScale(p.ZoomScale());
                if (p.m_sliderValue != CoAnnotation2DGraphPrivate::kMinSliderValue)
                    p.m_drawer.setState(DrawerInterface::PlusButton, ComponentInfo::Enabled);
                else
                    p.m_drawer.setState(DrawerInterface::MinusButton, ComponentInfo::Disabled);
            }
            p.requestUpdateGraphDataForPanZoom();
            if (pAnnotationResource_G)
                pAnnotationResource_G->ReSyncPropertiesTab();
        }
        // Comes last because taking the step back may just have enabled this button. While it is
        // disabled zoomIn does nothing; a zoomOut that stays above the minimum enables it again.
        p.m_drawer.setState(DrawerInterface::PlusButton, ComponentInfo::Disabled);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        CAtlArray<PointF> page;
        ConvertRealPointsToPixelPoints(*saved[i], page);
        children[i]->InitializeAnnotationFromVectorList(page);
    }
}

// The range is both input and output: the caller's rectangle is grown by the children, then by the
// margins, and made square.
void CoAnnotation2DGraph::GetZoomBounds(GraphRect& range)
{
    IGraphObject& graph = *m_private->m_graph;
    for (size_t i = 0; i < m_annotations.GetCount(); ++i) {
        IAnnotation4Base* child = m_annotations[i];
        if (child == nullptr || GetLabelType(CComPtr<IAnnotation4Base>(child)) >= LABEL_TITLE)
            continue;
        Grow(range, graph.PageToGraphRect(GraphRectOf(child->get_RedrawRectF(true))));
    }
    const double h = graph.GetHorizontalMargin(), v = graph.GetVerticalMargin();
    double x0 = range.minimum.x - h, x1 = range.maximum.x + h;
    double y0 = range.minimum.y - v, y1 = range.maximum.y + v;
    const double width = x1 - x0, height = y1 - y0;
    // The shorter side is widened equally at both ends, which keeps its centre. With margins of 1,
    // x from -10 to 10 and y from -5 to 5 become 22 by 12; y then gains 5 at each end and runs
    // from -11 to 11.
    if (width < height) {
        x0 -= (height - width) / 2;
        x1 += (height - width) / 2;
    } else if (height < width) {
        y0 -= (width - height) / 2;
        y1 += (width - height) / 2;
    }
    range = GraphRect(x0, y0, x1, y1);
}

void CoAnnotation2DGraph::ZoomToEnsureAllAnnotationsAreVisible(IAnnotation4Base* object)
{
    if (object == nullptr)
        return;
    IGraphObject& graph = *m_private->m_graph;
    CAtlArray<tagPenPointF> outline;
    object->GetAnnotationAsVectorList(true, outline, true);
    CAtlArray<PointF> real;
    // The outline is put into graph coordinates while the old mapping still holds; after
    // SetVisibleRange the same page points would stand for other graph points.
    ConvertPixelPointsToRealPoints(outline, real);

    GraphRect range = graph.GetVisibleRange();
    // The object is added by hand because it need not be among the children that GetZoomBounds
    // goes through.
    Grow(range, graph.PageToGraphRect(GraphRectOf(object->get_RedrawRectF(true))));
    GetZoomBounds(range);

    SavedPositions saved;
    SaveOrigAnnotationPositions(saved);
    graph.SetVisibleRange(range, true, true);
    RestoreAnnotationPositions(saved, 1);
    // The limits are stored as float. A boost::any gives its value back just for the exact type,
    // so storing a double here would break readers that ask for float.
    graph.SetGraphProperty(CAtlString(L"XMin"), boost::any(float(range.minimum.x)));
    graph.SetGraphProperty(CAtlString(L"XMax"), boost::any(float(range.maximum.x)));
    graph.SetGraphProperty(CAtlString(L"YMin"), boost::any(float(range.minimum.y)));
    graph.SetGraphProperty(CAtlString(L"YMax"), boost::any(float(range.maximum.y)));
    graph.Pan(0, 0);

    CAtlArray<PointF> page;
    ConvertRealPointsToPixelPoints(real, page);
    // Done last, with the new mapping, so this outline also replaces whatever the restore gave the
    // object if it is a child.
    object->InitializeAnnotationFromVectorList(page);
}

void CoAnnotation2DGraph::ReflectShapeAlongAxis(int axis, IAnnotation4Base* object)
{
    if (object == nullptr)
        return;
    // Starts as the identity, so an unknown axis leaves the points where they are. For the point
    // (3, 2), axis 0 gives (-3, 2), axis 1 gives (3, -2), axis 2 gives (2, 3) and axis 3 gives
    // (-2, -3). The mapping is applied to graph coordinates, so the mirror lines run through the
    // graph's origin, not the page's.
    float elements[6] = {1, 0, 0, 1, 0, 0};
    switch (axis) {
    case 0:
        elements[0] = -1;
        break;
    case 1:
        elements[3] = -1;
        break;
    case 2:
        elements[0] = 0, elements[1] = 1, elements[2] = 1, elements[3] = 0;
        break;
    case 3:
        elements[0] = 0, elements[1] = -1, elements[2] = -1, elements[3] = 0;
        break;
    default:
        break;
    }
    SDMatrix mapping(elements);
    CAtlArray<tagPenPointF> outline;
    object->GetAnnotationAsVectorList(true, outline, true);
    CAtlArray<PointF> real;
    ConvertPixelPointsToRealPoints(outline, real);
    // Element 0 of an empty array must not be accessed.
    if (!real.IsEmpty())
        mapping.TransformPoints(&real[0], int(real.GetCount()));
    CAtlArray<PointF> page;
    ConvertRealPointsToPixelPoints(real, page);
    object->InitializeAnnotationFromVectorList(page);
    // The object already has its mirrored outline at this point, which matters because the zoom
    // reads the outline from the object again.
    if (!AnnotationIsContainedInsideOfGraph(page))
        ZoomToEnsureAllAnnotationsAreVisible(object);
}
