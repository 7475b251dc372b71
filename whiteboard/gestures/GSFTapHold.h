// Tap-and-hold: the contacts present shortly after the first touch stay
// put until the hold time has passed; afterwards they may move and the
// gesture reports where they are.
#pragma once

#include "Gesture.h"
#include "PathTracker.h"

#include <vector>

class IGSFTapHold : public virtual IGesture
{
public:
    virtual int GetActiveContacts() const = 0;
    virtual GSPoint2 GetPos() const = 0;
    virtual float GetRadius() const = 0;
    virtual void SetHoldTime(int milliseconds) = 0;
    virtual int GetPointerId() const = 0;
    ~IGSFTapHold() override = default;
};

class CGSFTapHold : public IGSFTapHold
{
public:
    void* queryInterface(const char* name) override;
    void OnBegin(IGestureRecognizer::IStateInfo& info) override;
    void OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta) override;
    void OnEnd(IGestureRecognizer::IStateInfo& info) override;

    int GetActiveContacts() const override { return m_activeContacts; }
    GSPoint2 GetPos() const override { return m_position; }
    float GetRadius() const override { return m_radius; }
    void SetHoldTime(int milliseconds) override { m_holdTime = milliseconds; }
    int GetPointerId() const override { return m_pointerId.pointer; }

    // Contacts present after this long (ms) are the ones held.
    static constexpr int kSettleTime = 100;
    // How far a held contact may move before the hold is recognized.
    static constexpr float kHoldRadius = 8.0f;

private:
    // One tracker per held contact, made when the contacts settle (never
    // more than the contact range admits).
    std::vector<CPathTracker> m_trackers;
    int m_holdTime = 1500;
    int m_beginTime = 0;
    int m_activeContacts = 0;
    bool m_candidate = false;
    bool m_settled = false;
    bool m_held = false;
    GSPoint2 m_position;
    float m_radius = 0.0f;
    IGSContact::ID m_pointerId;
};
