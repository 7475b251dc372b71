// The capture tool's ink strokes: drawn point by point without the main
// program's running filter, then thinned out once the stroke ends.
#pragma once

#include "AnnotationInkBased.h"
#include "AtlContainers.h"
#include "PenPointF.h"

namespace capture {

class CAnnotationInkbased
{
public:
    // Keeps the points the Whittle filter keeps of the stroke's path, all
    // marked as joined. The filter's failure is returned with the points
    // unchanged; a stroke without points is left as it is (S_OK).
    static HRESULT CollinearPointReduction(CAtlArray<tagPenPointF>& points);
};

// An ink kind of the main library as the capture tool draws it: with point
// averaging on ("PointAvg", read once) the finished stroke is reduced.
template <class Ink>
class CInkStroke : public Ink
{
public:
    explicit CInkStroke(ITempFileManager* manager) : Ink(manager) { this->m_spFilterChain.reset(); }

    HRESULT OnCreateButtonUp(const SDGraphicsContextPtr& gc, float x, float y, float scale) override
    {
        const HRESULT result = Ink::OnCreateButtonUp(gc, x, y, scale);
        if (FAILED(result) || ::CAnnotationInkbased::m_iAvgPoint == 0)
            return result;
        return CollinearPointReduction();
    }

    HRESULT CollinearPointReduction() { return CAnnotationInkbased::CollinearPointReduction(this->m_aPoints); }
};

} // namespace capture
