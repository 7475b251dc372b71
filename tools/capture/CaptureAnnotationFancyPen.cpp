/*
 * Ends a handle drag by clearing its flag and passes pen rebuilds on unforced.
 */
#include "CaptureAnnotationFancyPen.h"

namespace capture {

HRESULT CoAnnotationFancyPen::OnLButtonUp(unsigned, PointF, float, boost::any)
{
    m_bResizeDragged = false;
    return S_OK;
}

void CoAnnotationFancyPen::UpdateCachedPen()
{
    ::CoAnnotationFancyPen::UpdateCachedPen(false);
}

} // namespace capture
