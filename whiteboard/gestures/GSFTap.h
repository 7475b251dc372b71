// The tap: one short touch that barely moves; two taps in quick succession
// close together make a W-tap (double tap).
#pragma once

#include "Gesture.h"
#include "PathTracker.h"

class IGSFTap : public virtual IGesture
{
public:
    virtual void SetTapTime(int milliseconds) = 0;
    virtual void SetWTapEnable(bool enable, int wTapTime) = 0;
    virtual bool IsWTapDetected() const = 0;
    virtual void SetWTapArea(int area) = 0;
    virtual int GetPointerId() const = 0;
    ~IGSFTap() override = default;
};

class CGSFTap : public IGSFTap
{
public:
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    void SetTapTime(int milliseconds) override { m_tapTime = milliseconds; }
    void SetWTapEnable(bool enable, int wTapTime) override;
    bool IsWTapDetected() const override { return m_wTapDetected; }
    // The bound on the product of the two taps' horizontal and vertical
    // spreads; 0, until set, allows no W-tap.
    void SetWTapArea(int area) override { m_wTapArea = area; }
    int GetPointerId() const override { return m_pointerId.pointer; }

    // How far a tap may travel.
    static constexpr float kTapRadius = 10.0f;

private:
    CPathTracker m_tracker;
    int m_beginTime = 0;
    int m_tapTime = 100;
    int m_wTapTime = 250;
    int m_lastTapTimes[2] = {};
    GSPoint2 m_lastTapPoints[2];
    int m_nextSlot = 0;
    bool m_candidate = false;
    bool m_wTapEnabled = false;
    bool m_wTapDetected = false;
    IGSContact::ID m_pointerId;
    int m_wTapArea = 0;
};
