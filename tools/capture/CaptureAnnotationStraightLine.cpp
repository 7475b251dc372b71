/*
 * Finds which end of the line the pointer grabs and notes it in m_bDragStart, while moving an end
 * and rotating are passed on to the main line class.
 */
#include "CaptureAnnotationStraightLine.h"

namespace capture {

namespace {

// Left and top edges count, right and bottom do not: side 14 about x 100 takes 93 up to just below
// 107.
bool InSquare(PointF end, PointF centre, float side)
{
    const float left = centre.X - side / 2.0f;
    const float top = centre.Y - side / 2.0f;
    return left <= end.X && end.X < left + side && top <= end.Y && end.Y < top + side;
}

} // namespace

HITTEST CoAnnotationStraightLine::HitTestResizeHandles(PointF point, float zoom, DWORD mask)
{
    // Dividing by the zoom keeps the size constant on screen: at zoom 2, 14 pixels are 7 units.
    const float side = IsBigEnoughForClickFunnel(zoom) ? 28.0f / zoom : 14.0f / zoom;
    if ((mask & HITTEST_RESIZE) == 0)
        return HITTEST_NOTHING;
    if (InSquare(m_ptStart, point, side)) {
        m_bDragStart = true;
        return HITTEST_RESIZE;
    }
    if (InSquare(m_ptEnd, point, side)) {
        m_bDragStart = false;
        return HITTEST_RESIZE;
    }
    return HITTEST_NOTHING;
}

HRESULT CoAnnotationStraightLine::PositionHandle(HITTEST hit, float zoom, int x, int y, bool constrain,
                                                 float* result)
{
    return ::CoAnnotationStraightLine::PositionHandle(::HITTEST(hit), zoom, x, y, constrain, result, nullptr);
}

HRESULT CoAnnotationStraightLine::put_Rotation(float degrees)
{
    ::CoAnnotationStraightLine::put_Rotation(degrees, nullptr);
    return S_OK;
}

} // namespace capture
