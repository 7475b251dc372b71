// The one-finger horizontal swipe: a quick, long, mostly horizontal stroke
// to the left or to the right.
#pragma once

#include "GSContact.h"
#include "GSTimer.h"
#include "Gesture.h"

#include <vector>

class IGSFSwipe : public virtual IGesture
{
public:
    enum State { State_None = 0, State_Left = 1, State_Right = 2 };

    virtual void SetTimeLimit(float seconds) = 0;
    virtual void SetVelocityLimit(float unitsPerMillisecond) = 0;
    virtual void SetFrameCoef(float share) = 0;
    virtual void SetDistanceLimit(int distance) = 0;
    virtual int GetState() const = 0;
    virtual void SetMaxSlope(float slope) = 0;
    virtual int GetPointerId() const = 0;
    virtual const GSPoint2& GetStartPoint() const = 0;
    virtual const GSPoint2& GetEndPoint() const = 0;
    ~IGSFSwipe() override = default;
};

class CGSFSwipe : public IGSFSwipe
{
public:
    // What one contact did during the swipe.
    struct Path
    {
        IGSContact::ID id;
        int frames = 0;
        float length = 0.0f;
        // Its step in the last frame per millisecond.
        float velocity = 0.0f;
    };

    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    void SetTimeLimit(float seconds) override { m_timeLimit = seconds; }
    void SetVelocityLimit(float unitsPerMillisecond) override { m_velocityLimit = unitsPerMillisecond; }
    void SetFrameCoef(float share) override { m_frameCoef = share; }
    void SetDistanceLimit(int distance) override { m_distanceLimit = distance; }
    int GetState() const override { return m_state; }
    // 0 would let any travel count as horizontal; it stands for 1.
    void SetMaxSlope(float slope) override { m_maxSlope = slope == 0.0f ? 1.0f : slope; }
    int GetPointerId() const override { return m_pointerId.pointer; }
    const GSPoint2& GetStartPoint() const override { return m_startPoint; }
    const GSPoint2& GetEndPoint() const override { return m_endPoint; }

    // The clock that the time limit is measured on.
    CGSTimer& GetTimer() { return m_timer; }

private:
    void AddStep(const IGSContact::ID& id, float distance, int milliseconds);

    bool m_tracking = false;
    int m_frameCount = 0;
    int m_framesInRange = 0;
    GSPoint2 m_startPoint;
    GSPoint2 m_endPoint;
    CGSTimer m_timer;
    float m_timeLimit = 0.5f;
    float m_velocityLimit = 0.1f;
    float m_frameCoef = 0.7f;
    int m_state = State_None;
    int m_distanceLimit = 80;
    float m_maxSlope = 1.0f;
    IGSContact::ID m_pointerId;
    std::vector<Path> m_paths;
};
