/*
 * Grows an axis-aligned box as points arrive. Single points, arrays and path commands all end in
 * AddPoint(x, y), while Union merges two finished boxes edge by edge. The m_empty flag, not the
 * coordinates, tells whether the box holds anything, so a single point at (0, 0) still counts as
 * content.
 */
#include "PointBounds.h"

#include <algorithm>

#include "GraphicsPathCommand.h"

CPointBounds::CPointBounds()
{
    Empty();
}

CPointBounds::~CPointBounds() = default;

void CPointBounds::Empty()
{
    m_empty = true;
    m_minX = m_maxX = m_minY = m_maxY = 0.0f;
}

bool CPointBounds::IsEmpty() const
{
    return m_empty;
}

float CPointBounds::GetMinX() const
{
    return m_minX;
}

float CPointBounds::GetMaxX() const
{
    return m_maxX;
}

float CPointBounds::GetMinY() const
{
    return m_minY;
}

float CPointBounds::GetMaxY() const
{
    return m_maxY;
}

float CPointBounds::GetWidth() const
{
    return m_maxX - m_minX;
}

float CPointBounds::GetHeight() const
{
    return m_maxY - m_minY;
}

SizeF CPointBounds::GetSize() const
{
    return SizeF(GetWidth(), GetHeight());
}

RectF CPointBounds::GetRectF() const
{
    return RectF(m_minX, m_minY, GetWidth(), GetHeight());
}

void CPointBounds::AddPoint(float x, float y)
{
    if (m_empty) {
        m_minX = m_maxX = x;
        m_minY = m_maxY = y;
        m_empty = false;
        return;
    }
    // After (2, 3), adding (5, 1) leaves X from 2 to 5 and Y from 1 to 3.
    if (!(x > m_minX))
        m_minX = x;
    if (!(x < m_maxX))
        m_maxX = x;
    if (!(y > m_minY))
        m_minY = y;
    if (!(y < m_maxY))
        m_maxY = y;
}

void CPointBounds::AddPoint(PointF const& point)
{
    AddPoint(point.X, point.Y);
}

void CPointBounds::AddPoints(CAtlArray<PointF> const& points)
{
    for (size_t i = 0; i < points.GetCount(); ++i)
        AddPoint(points[i]);
}

void CPointBounds::Union(CPointBounds const& other)
{
    // The zeros of an empty box must stay out of the minimum and maximum below: merged into a box
    // from 10 to 20, they would stretch it down to 0.
    if (other.m_empty)
        return;
    if (m_empty) {
        *this = other;
        return;
    }
    m_minX = std::min(m_minX, other.m_minX);
    m_maxX = std::max(m_maxX, other.m_maxX);
    m_minY = std::min(m_minY, other.m_minY);
    m_maxY = std::max(m_maxY, other.m_maxY);
}

HRESULT CPointBounds::AddGraphicsPathCommand(CGraphicsPathCommand const& command)
{
    PointF point;
    // A failure from GetPoint only skips the point; S_OK is still returned, so the loop in
    // AddGraphicsPath goes on.
    if (SUCCEEDED(command.GetPoint(point)))
        AddPoint(point);
    return S_OK;
}

HRESULT CPointBounds::AddGraphicsPath(CAtlArray<CGraphicsPathCommand> const& path)
{
    for (size_t i = 0; i < path.GetCount(); ++i) {
        HRESULT const hr = AddGraphicsPathCommand(path[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}
