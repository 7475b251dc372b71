// The pinch gesture: follows the spread of its contacts and reports the
// relative change of that spread per frame, for zooming the page or
// scaling an object.
#pragma once

#include "Gesture.h"
#include "PathTracker.h"

class IGSFZoomOrScale : public virtual IGesture
{
public:
    virtual int GetPointerId() const = 0;
    virtual const GSPoint2& GetPoint1() const = 0;
    virtual const GSPoint2& GetPoint2() const = 0;
    ~IGSFZoomOrScale() override = default;
};

class CGSFZoomOrScale : public IGSFZoomOrScale
{
public:
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    int GetPointerId() const override { return m_pointerId.pointer; }
    const GSPoint2& GetPoint1() const override { return m_point1; }
    const GSPoint2& GetPoint2() const override { return m_point2; }

    // How far the first contact must travel before a pinch counts.
    static constexpr float kStartDistance = 8.0f;
    // A ratio beyond this in one frame is a glitch, not a pinch.
    static constexpr float kMaxRatio = 2.0f;
    // An end value below this in magnitude is no flick.
    static constexpr float kFlickMinimum = 0.005f;

private:
    // Clears the next history slot and answers its index.
    int AdvanceHistory();

    int m_historySize = 4;
    int m_historyIndex = 0;
    float m_history[4] = {};
    float m_radius = 0.0f;
    bool m_active = false;
    CPathTracker m_tracker;
    IGSContact::ID m_pointerId;
    GSPoint2 m_point1;
    GSPoint2 m_point2;
};

// The mean of the first `size` history slots, 0 when it is too small to
// count as a flick.
float GSHistoryEndValue(const float* history, int size, float minimum);
