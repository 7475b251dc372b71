// The rotation gesture: follows the axis between the two contacts that lie
// farthest apart and reports its turn per frame; optionally one contact
// circling an object's centre rotates it too.
#pragma once

#include "GSContact.h"
#include "Gesture.h"

class IGSFRotate : public virtual IGesture
{
public:
    virtual void SetRnTEnable(bool enable) = 0;
    virtual bool IsRnTDetected() const = 0;
    virtual int GetPointerId() const = 0;
    virtual const GSPoint2& GetPoint1() const = 0;
    virtual const GSPoint2& GetPoint2() const = 0;
    ~IGSFRotate() override = default;
};

class CGSFRotate : public IGSFRotate
{
public:
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    void SetRnTEnable(bool enable) override { m_rntEnabled = enable; }
    bool IsRnTDetected() const override { return m_rntDetected; }
    int GetPointerId() const override { return m_pointerId.pointer; }
    const GSPoint2& GetPoint1() const override { return m_point1; }
    const GSPoint2& GetPoint2() const override { return m_point2; }

    // A turn beyond this in one frame (radians) is a glitch, not a rotation.
    static constexpr float kMaxAngle = 1.57f;

private:
    int AdvanceHistory();
    // Takes the axis of the current state; an axis contact's id is replaced
    // only when that contact exists.
    void TakeAxis(IGSContactState& state);
    void RotateAndTranslate(IGestureRecognizer::IStateInfo& info);

    bool m_active = false;
    GSPoint2 m_axis;
    IGSContact::ID m_axisA;
    IGSContact::ID m_axisB;
    int m_historySize = 4;
    int m_historyIndex = 0;
    float m_history[4] = {};
    bool m_rntEnabled = false;
    bool m_rntDetected = false;
    IGSContact::ID m_pointerId;
    GSPoint2 m_point1;
    GSPoint2 m_point2;
};
