// Running bounding box of points and path commands: shape vertex lists, the
// union of a group's members, the extent of an ink path.
#pragma once

#include "AtlContainers.h"
#include "SDTypes.h"

class CGraphicsPathCommand;

class CPointBounds
{
public:
    CPointBounds();
    ~CPointBounds();

    void Empty();
    bool IsEmpty() const;

    // All 0 while empty.
    float GetMinX() const;
    float GetMaxX() const;
    float GetMinY() const;
    float GetMaxY() const;
    float GetWidth() const;
    float GetHeight() const;
    SizeF GetSize() const;
    RectF GetRectF() const;

    void AddPoint(float x, float y);
    void AddPoint(PointF const& point);
    void AddPoints(CAtlArray<PointF> const& points);
    void Union(CPointBounds const& other);
    // Moves and lines add their point; a close adds nothing.
    HRESULT AddGraphicsPathCommand(CGraphicsPathCommand const& command);
    // Stops at the first failing command and returns its result.
    HRESULT AddGraphicsPath(CAtlArray<CGraphicsPathCommand> const& path);

private:
    bool m_empty;
    float m_minX;
    float m_maxX;
    float m_minY;
    float m_maxY;
};
