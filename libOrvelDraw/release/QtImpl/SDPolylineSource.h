// A polyline that hands out its points one at a time, so that a long stroke
// need not be copied for every repaint, and that may know which stretches
// of it lie wholly outside an area, so that drawing passes over them.
#pragma once

#include "SDTypes.h"

// The clip window of a polyline: a segment is drawn only when it reaches
// inside these edges (edges included).
struct SDLineWindow
{
    float xmin, ymin, xmax, ymax;
};

class SDPolylineSource
{
public:
    virtual ~SDPolylineSource();

    virtual int GetCount() const = 0;
    virtual PointF GetPoint(int index) const = 0;
    // Segment i runs from point i - 1 to point i. The answer is the first
    // segment from `segment` on that may reach into the window (GetCount()
    // when none can); every segment passed over lies wholly on the far side
    // of one of the window's edges. By default none is passed over.
    virtual int SkipSegmentsOutside(int segment, SDLineWindow const& window) const;
};

// The plain polyline: points in an array that the caller keeps.
class SDPointArraySource : public SDPolylineSource
{
public:
    SDPointArraySource(PointF const* points, int count) : m_points(points), m_count(count) {}

    int GetCount() const override { return m_count; }
    PointF GetPoint(int index) const override { return m_points[index]; }

private:
    PointF const* m_points;
    int m_count;
};
