/*
 * Decides hits on a picture by its bounding rectangle alone and ties the animation timer to the
 * redraw sink, so that going out of scope drops the sink and cancels the timer together.
 */
#include "CaptureAnnotationRasterImage.h"

namespace capture {

HITTEST CoAnnotationRasterImage::HitTestBody(PointF point, float, DWORD)
{
    const RectF& r = m_boundingRect;
    if (r.X <= point.X && point.X < r.X + r.Width && r.Y <= point.Y && point.Y < r.Y + r.Height)
        return HITTEST_BODY;
    return HITTEST_NOTHING;
}

HRESULT CoAnnotationRasterImage::RegisterRedrawAdvise(IRedrawAdvise* sink)
{
    m_pRedrawAdvise = sink;
    if (sink != nullptr)
        ResumeAnimatedGIFTimer();
    else
        CancelAnimatedGIFTimer();
    return S_OK;
}

void CoAnnotationRasterImage::GoingOutOfScope()
{
    RegisterRedrawAdvise(nullptr);
}

} // namespace capture
