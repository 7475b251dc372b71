#include "CaptureAnnotationRasterImage.h"

namespace capture {

HITTEST CoAnnotationRasterImage::HitTestBody(PointF point, float, DWORD)
{
    return RectangleBodyHit(point, m_boundingRect);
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
