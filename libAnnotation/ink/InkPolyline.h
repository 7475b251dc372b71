// One piece of an ink stroke as a polyline on the page: its stored points
// are mapped onto the object's box one at a time as drawing asks for them,
// and the stroke's segment index, when given, lets drawing pass over the
// stretches that lie far from the area being repainted.
#pragma once

#include "AtlContainers.h"
#include "InkSegmentIndex.h"
#include "PenPointF.h"
#include "SDPolylineSource.h"

class CInkPolyline : public SDPolylineSource
{
public:
    // Points first .. first + count - 1 of the stroke; the index (or null)
    // must cover the stroke's points as they are now.
    CInkPolyline(const CAtlArray<tagPenPointF>& points, int first, int count, const RectF& virtualRect,
                 const RectF& box, const CInkSegmentIndex* index);

    int GetCount() const override;
    PointF GetPoint(int index) const override;
    int SkipSegmentsOutside(int segment, SDLineWindow const& window) const override;

    // A stored coordinate on the page; every reader of the points maps them
    // with this one expression, so that all agree to the last bit.
    static float ToPage(float stored, float virtualStart, float virtualSize, float boxStart, float boxSize)
    {
        return (stored - virtualStart) * boxSize / virtualSize + boxStart;
    }

private:
    CInkSegmentIndex::Box BoxOnPage(const CInkSegmentIndex::Box& stored) const;

    const CAtlArray<tagPenPointF>& m_points;
    int m_first;
    int m_count;
    RectF m_virtual;
    RectF m_box;
    // Null when the mapping could reorder points (a box of no or negative
    // size, or values that are not finite): then nothing is passed over.
    const CInkSegmentIndex* m_index;
};
