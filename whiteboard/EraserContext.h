// One pointer's eraser stroke: turns the stream of contact positions into
// erasing segments (from the end of the last segment to the position that
// completes the next one) and keeps the trail that may close a loop.
#pragma once

#include "AtlContainers.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CEraserContext
{
public:
    typedef DWORD (*TickSource)();

    // Reads the movement and timing thresholds from the preferences.
    CEraserContext();
    virtual ~CEraserContext();

    void StartEraserPoint(int width, unsigned flags, PointF point);
    // True, with the segment's ends, when the position completes a segment.
    // A position whose bit 0x80 differs from the contact down's is ignored.
    bool AddEraserPoint(PointF point, unsigned flags, PointF& from, PointF& to);
    // Marks a segment ready once the position is far or late enough; the
    // first time in a stroke the trail starts to be recorded.
    void CheckIfThisPointMoved(PointF& point);
    // A short trail, or a middle-sized one ending near its start.
    bool IsTap(PointF point) const;
    void GetStartPoint(PointF& point) const { point = m_startPoint; }

    float GetWidth() const { return m_width; }
    PointF GetLastPoint() const { return m_lastPoint; }
    CAtlArray<PointF>& GetTrail() { return m_trail; }
    unsigned GetMovingThreshold() const { return m_movingThreshold; }
    unsigned GetTimingThreshold() const { return m_timingThreshold; }

    // The milliseconds clock of erasing (GetTickCount unless replaced; null
    // restores it). Times wrap at 32 bits and are compared by subtraction.
    static void SetTickSource(TickSource source);
    static DWORD Now();

private:
    bool FarOrLate(PointF point, bool inclusiveTime) const;

    CAtlArray<PointF> m_trail;
    PointF m_lastPoint;
    PointF m_startPoint;
    float m_width;
    bool m_flagBit;
    bool m_segmentReady;
    bool m_recording;
    DWORD m_lastTime;
    unsigned m_movingThreshold;
    unsigned m_timingThreshold;
};
