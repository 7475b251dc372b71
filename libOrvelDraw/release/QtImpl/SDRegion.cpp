/*
 * Keeps a rectangle part and a path part side by side and answers hit tests from the path as soon
 * as it has elements. The two are set separately, so a region may hold both at once.
 */
#include "SDRegion.h"

#include "SDGraphicsPath.h"

SDRegion::SDRegion() = default;

// For example, X 10.7 with Width 5.9 becomes 10 and 5, covering pixels 10 to 14.
SDRegion::SDRegion(RectF const& rect)
    : m_region(int(rect.X), int(rect.Y), int(rect.Width), int(rect.Height))
{
}

SDRegion::SDRegion(SDGraphicsPath const& path) : m_path(*path.GetRawPath()) {}

SDRegion::SDRegion(SDRegion const& other) = default;

SDRegion& SDRegion::operator=(SDRegion const& other) = default;

SDRegion::~SDRegion() = default;

HRESULT SDRegion::GetBounds(RectF* out, boost::shared_ptr<SDGraphicsContext const> const&) const
{
    if (!out)
        return E_INVALIDARG;
    QRect const bounds = m_region.boundingRect();
    *out = RectF(float(bounds.x()), float(bounds.y()), float(bounds.width()),
                 float(bounds.height()));
    return S_OK;
}

HRESULT SDRegion::MakeRegionFromPath(SDGraphicsPath const* path)
{
    if (!path)
        return E_INVALIDARG;
    m_path = *path->GetRawPath();
    return S_OK;
}

HRESULT SDRegion::MakeEmpty()
{
    // Both parts have to go: with only the path cleared, IsVisible would fall back to the old
    // rectangle.
    m_region = QRegion();
    m_path = QPainterPath();
    return S_OK;
}

bool SDRegion::IsEmpty(boost::shared_ptr<SDGraphicsContext> const&) const
{
    return m_region.isEmpty() && m_path.isEmpty();
}

bool SDRegion::IsVisible(PointF const& p) const
{
    QPointF const point(p.X, p.Y);
    if (!m_path.isEmpty())
        return m_path.contains(point);
    return m_region.contains(point.toPoint());
}

RectF SDRegion::GetHitBounds() const
{
    QRectF bounds = m_path.isEmpty() ? QRectF() : m_path.boundingRect();
    // Pixels 10 to 14 give a box from 9.5 to 15.5, since a point at 9.5 rounds to 10 and hits.
    if (!m_region.isEmpty())
        bounds |= QRectF(m_region.boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    return RectF(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
}
