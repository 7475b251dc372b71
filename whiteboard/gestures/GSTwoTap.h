// The two-finger tap: one finger rests and a second taps beside it.
#pragma once

#include "Gesture.h"
#include "PathTracker.h"

class IGSTwoTap : public virtual IGesture
{
public:
    virtual void SetTapTime(int milliseconds) = 0;
    virtual void SetTouchTime(int milliseconds) = 0;
    virtual void SetTouchDistance(int distance) = 0;
    virtual int GetPointerId() const = 0;
    ~IGSTwoTap() override = default;
};

class CGSTwoTap : public IGSTwoTap
{
public:
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    void SetTapTime(int milliseconds) override { m_tapTime = milliseconds; }
    void SetTouchTime(int milliseconds) override { m_touchTime = milliseconds; }
    // How near the first finger the second must land; 0 or less: anywhere.
    void SetTouchDistance(int distance) override { m_touchDistance = distance; }
    int GetPointerId() const override { return m_pointerId.pointer; }

    // How far the resting finger may travel.
    static constexpr float kRestRadius = 10.0f;

private:
    CPathTracker m_tracker;
    int m_tapTime = 100;
    int m_touchTime = 1000;
    int m_touchDistance = -1;
    int m_beginTime = 0;
    int m_secondTouchTime = 0;
    GSPoint2 m_firstPoint;
    bool m_candidate = false;
    bool m_secondTouch = false;
    IGSContact::ID m_pointerId;
};
