// Reduces a polyline to the points where it really turns: keeps each
// subpath's start, every point where the direction changes by more than a
// threshold, and a point whenever a nearly straight run leaves a tolerance
// box around the last kept point. Used before shape recognition and when a
// closed stroke becomes a polygon.
#pragma once

#include "AtlContainers.h"
#include "GraphicsPathCommand.h"
#include "PenPointF.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CWhittlePointFilter
{
public:
    // About 171.56 degrees: a turn of about 8.4 degrees is kept.
    static const float DEFAULT_COS_THETA_THRESHOLD;
    static const float DEFAULT_SIZE_PERCENTAGE_THRESHOLD;

    CWhittlePointFilter();
    ~CWhittlePointFilter();

    // The threshold must lie in -1..1 and the share in 0..1. A 0 by 0 size
    // stands for the bounds of the path itself.
    HRESULT FilterPath(const CAtlArray<CGraphicsPathCommand>& in, CAtlArray<CGraphicsPathCommand>& out,
                       SizeF size, float cosThreshold, float sizeShare);
    HRESULT FilterPenPoints(const CAtlArray<tagPenPointF>& in, CAtlArray<PointF>& out, SizeF size,
                            float cosThreshold, float sizeShare);
    HRESULT FilterPoints(const CAtlArray<PointF>& in, CAtlArray<PointF>& out, SizeF size, float cosThreshold,
                         float sizeShare);

    // The steps of FilterPath; they write to the array FilterPath was given.
    HRESULT AddToPoly(const CGraphicsPathCommand& command);
    HRESULT FinishPoly();
    HRESULT ClosePoly(CGraphicsPathCommand close);

private:
    HRESULT FilterBuiltPath(const CAtlArray<CGraphicsPathCommand>& path, CAtlArray<PointF>& out, SizeF size,
                            float cosThreshold, float sizeShare);
    void Emit(const CGraphicsPathCommand& command);

    CAtlArray<CGraphicsPathCommand>* m_pOutPath;
    float m_fCosThreshold;
    float m_fSizeShare;
    SizeF m_szReference;
    float m_fToleranceX;
    float m_fToleranceY;
    CGraphicsPathCommand m_cmdAnchor;
    CGraphicsPathCommand m_cmdPending;
    float m_fDirX;
    float m_fDirY;
    float m_fDirLength;
    int m_iCount;
};
