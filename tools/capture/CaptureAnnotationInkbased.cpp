#include "CaptureAnnotationInkbased.h"

#include "GraphicsPathCommand.h"
#include "WhittlePointFilter.h"

namespace capture {

namespace {

// The angle threshold (a cosine) and the size share of the reduction.
const float kReductionCosine = -0.98917598f;
const float kReductionShare = 0.03125f;

} // namespace

HRESULT CAnnotationInkbased::CollinearPointReduction(CAtlArray<tagPenPointF>& points)
{
    // An empty stroke has nothing to thin out; reading its first point
    // would end in a range error.
    if (points.IsEmpty())
        return S_OK;
    CAtlArray<CGraphicsPathCommand> path;
    for (size_t i = 0; i < points.GetCount(); ++i) {
        CGraphicsPathCommand command;
        command.SetCommand(i == 0 ? 'M' : 'L');
        command.SetPoint(PointF(points[i].x, points[i].y));
        path.Add(command);
    }
    CAtlArray<CGraphicsPathCommand> kept;
    CWhittlePointFilter filter;
    const HRESULT result = filter.FilterPath(path, kept, SizeF(0.0f, 0.0f), kReductionCosine, kReductionShare);
    if (FAILED(result))
        return result;
    points.RemoveAll();
    for (size_t i = 0; i < kept.GetCount(); ++i) {
        PointF p;
        if (FAILED(kept[i].GetPoint(p)))
            continue;
        tagPenPointF point;
        point.x = p.X;
        point.y = p.Y;
        point.bConnected = true;
        point.sReserved = -1;
        points.Add(point);
    }
    return S_OK;
}

} // namespace capture
