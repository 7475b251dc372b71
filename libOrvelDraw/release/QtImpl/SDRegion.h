// Hit-test area: an integer QRegion or, when one is set, a QPainterPath.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QPainterPath>
#include <QRegion>

#include "SDTypes.h"

class SDGraphicsPath;

class SDRegion
{
public:
    SDRegion();
    // The four values truncated to integers.
    explicit SDRegion(RectF const& rect);
    explicit SDRegion(SDGraphicsPath const& path);
    SDRegion(SDRegion const& other);
    SDRegion& operator=(SDRegion const& other);
    virtual ~SDRegion();

    // Only the region's rectangle part counts; the path and context are not used.
    virtual HRESULT GetBounds(RectF* out,
                              boost::shared_ptr<SDGraphicsContext const> const& context) const;

    // Replaces the path part; the rectangle part stays.
    HRESULT MakeRegionFromPath(SDGraphicsPath const* path);
    HRESULT MakeEmpty();
    bool IsEmpty(boost::shared_ptr<SDGraphicsContext> const& context) const;
    // Tests the path when there is one, else the region at p rounded to pixels.
    bool IsVisible(PointF const& p) const;
    // The box holding every point IsVisible may accept: the path's bounds
    // with the rectangle part's, grown by the half pixel a point is rounded
    // by. Empty when both parts are.
    RectF GetHitBounds() const;

private:
    QRegion m_region;
    QPainterPath m_path;
};
