// Outline of a page object: a QPainterPath with GDI+-style figure operations.
// Angles are degrees from three o'clock, positive sweeps clockwise on screen.
#pragma once

#include <memory>

#include <QPainterPath>

#include "SDTypes.h"

class SDGraphicsPath
{
public:
    SDGraphicsPath();
    // A copy of the given path (an empty path for null).
    explicit SDGraphicsPath(QPainterPath* path);
    SDGraphicsPath(SDGraphicsPath const&) = delete;
    SDGraphicsPath& operator=(SDGraphicsPath const&) = delete;

    // The Qt path itself, also through a const path: drawing closes figures in it.
    virtual QPainterPath* GetRawPath() const;
    virtual ~SDGraphicsPath();

    virtual HRESULT AddPolygon(PointF const* points, int count);
    virtual HRESULT AddRectangle(RectF const& rect);
    virtual HRESULT AddEllipse(float x, float y, float width, float height);
    virtual HRESULT AddArc(float x, float y, float width, float height, float start,
                           float sweep);
    virtual HRESULT AddLine(float x1, float y1, float x2, float y2);
    virtual HRESULT AddLine(int x1, int y1, int x2, int y2);
    virtual HRESULT AddLines(PointF const* points, int count);
    virtual HRESULT SetFillMode(eSDFillMode mode);
    virtual RectF GetBounds();
    virtual HRESULT AppendLine(float x1, float y1, float x2, float y2);
    virtual HRESULT AppendArc(float x, float y, float width, float height, float start,
                              float sweep);
    virtual HRESULT Reset();

private:
    std::unique_ptr<QPainterPath> m_path;
};
