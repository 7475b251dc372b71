// The properties record of one gesture, shared by the recognizer, the
// gesture kind, the post-processor and the listeners.
#pragma once

#include "IGestureRecognizer.h"

// The enable flag and the blocking state steer how a gesture takes part, while the recognized
// state and the data carry its result. A state of GSID_Idle counts as nothing recognized, and the
// recognizer pairs it with default data when it resets a gesture.
class IGestureProperties
{
public:
    // The defaults ask for at least one contact and set no practical upper limit, 2147483647 being
    // the largest 32-bit signed int. Keep min at or below max, since no count lies inside a
    // reversed range.
    struct ContactRange
    {
        int min = 1;
        int max = 2147483647;
    };

    virtual ~IGestureProperties() = default;
    virtual int GetID() const = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual bool IsEnable() const = 0;
    virtual void SetBlockingState(bool blocking) = 0;
    virtual bool IsBlockingState() const = 0;
    virtual void SetContactsRange(const ContactRange& range) = 0;
    virtual const ContactRange& GetContactsRange() const = 0;
    virtual bool CheckContactsRange(const IGSContactState* state) const = 0;
    virtual void SetBlendCoef(float coefficient) = 0;
    virtual float GetBlendCoef() const = 0;
    virtual void SetRecognizedState(IGestureRecognizer::GSID state) = 0;
    virtual IGestureRecognizer::GSID GetRecognizedState() const = 0;
    virtual const GSPoint2& GetData() const = 0;
    virtual void SetData(const GSPoint2& data) = 0;
    // The two overloads differ only in their parameter: without one the flag is read, with one it
    // is written. The recognizer switches the flag off for a redirected gesture.
    virtual bool UseStreamAvgCenter() const = 0;
    virtual void UseStreamAvgCenter(bool use) = 0;
    virtual void SetPostProcessEnable(bool enable) = 0;
    virtual bool IsPostProcessEnable() const = 0;
    virtual void ResetPostProcess() = 0;
    virtual void SetPostProcessVelocityDir(const GSPoint2& direction) = 0;
    virtual const GSPoint2& GetPostProcessVelocityDir() const = 0;
    virtual void SetPostProcessVelocityLength(float length) = 0;
    virtual float GetPostProcessVelocityLength() const = 0;
    virtual void SetPostProcessFriction(float friction) = 0;
    virtual float GetPostProcessFriction() const = 0;
    // Ends the record's life, so the pointer must not be used afterwards. CGestureProperties does
    // it by deleting itself, so its records must come from new, as in CreateGestureProperties, and
    // not from the stack or from inside another object.
    virtual void Release() = 0;
};

class CGestureProperties : public IGestureProperties
{
public:
    // One entry of a gesture list: the gesture and whether the list owns it.
    struct GesturePtr
    {
        IGesture* gesture = nullptr;
        // AddGestureInternal passes true for built-in kinds, which the recognizer creates itself,
        // and false for custom gestures.
        bool owned = false;
    };

    // Orders gesture list entries by their gestures' order, ascending.
    struct CmpOrder
    {
        bool operator()(const GesturePtr& a, const GesturePtr& b) const;
    };

    int GetID() const override { return m_id; }
    void SetEnable(bool enable) override { m_enable = enable; }
    bool IsEnable() const override { return m_enable; }
    void SetBlockingState(bool blocking) override { m_blocking = blocking; }
    bool IsBlockingState() const override { return m_blocking; }
    void SetContactsRange(const ContactRange& range) override { m_range = range; }
    const ContactRange& GetContactsRange() const override { return m_range; }
    bool CheckContactsRange(const IGSContactState* state) const override;
    void SetBlendCoef(float coefficient) override { m_blend = coefficient; }
    float GetBlendCoef() const override { return m_blend; }
    void SetRecognizedState(IGestureRecognizer::GSID state) override;
    IGestureRecognizer::GSID GetRecognizedState() const override { return m_state; }
    const GSPoint2& GetData() const override { return m_data; }
    void SetData(const GSPoint2& data) override { m_data = data; }
    bool UseStreamAvgCenter() const override { return m_useStreamAvgCenter; }
    void UseStreamAvgCenter(bool use) override { m_useStreamAvgCenter = use; }
    void SetPostProcessEnable(bool enable) override { m_postProcessEnable = enable; }
    bool IsPostProcessEnable() const override { return m_postProcessEnable; }
    void ResetPostProcess() override;
    void SetPostProcessVelocityDir(const GSPoint2& direction) override;
    const GSPoint2& GetPostProcessVelocityDir() const override { return m_velocityDir; }
    void SetPostProcessVelocityLength(float length) override { m_velocityLength = length; }
    float GetPostProcessVelocityLength() const override { return m_velocityLength; }
    void SetPostProcessFriction(float friction) override { m_friction = friction; }
    float GetPostProcessFriction() const override { return m_friction; }
    void Release() override { delete this; }

    // Library-internal fields without accessors in the interface.
    void SetID(int id) { m_id = id; }
    // Built-in kinds get their position in the recognizer's order list, 0 to 11. Custom gestures
    // reuse their id, which starts at 13, so they sort behind the built-in ones.
    int GetOrder() const { return m_order; }
    void SetOrder(int order) { m_order = order; }
    bool IsPostProcessPending() const { return m_postProcessPending; }
    void SetPostProcessPending(bool pending) { m_postProcessPending = pending; }
    // Cleared at the begin of a gesture; at its end, inertia is prepared only if the flag has been
    // set meanwhile.
    bool IsMoved() const { return m_moved; }
    void SetMoved(bool moved) { m_moved = moved; }
    float GetStopVelocity() const { return m_stopVelocity; }
    void SetStopVelocity(float velocity) { m_stopVelocity = velocity; }

private:
    // Stays −1 until the recognizer takes the gesture in. The recognizer also uses −1 to mean no
    // id, so a real gesture must not carry it.
    int m_id = -1;
    int m_order = -1;
    ContactRange m_range;
    bool m_enable = true;
    bool m_blocking = false;
    bool m_postProcessEnable = false;
    bool m_postProcessPending = false;
    bool m_moved = false;
    bool m_useStreamAvgCenter = true;
    IGestureRecognizer::GSID m_state = IGestureRecognizer::GSID_Idle;
    GSPoint2 m_data;
    // With 1 the new value is taken as it is. Lower values smooth: 0.25 with a new value of 8 and
    // a previous one of 4 gives 0.25 × 8 + 0.75 × 4 = 5.
    float m_blend = 1.0f;
    GSPoint2 m_velocityDir;
    float m_velocityLength = 0.0f;
    float m_stopVelocity = 0.0f;
    float m_friction = 5.0f;
};

// The library's own view of a gesture's properties (every properties record
// the library makes is a CGestureProperties); null when the gesture has none.
CGestureProperties* GSProperties(const IGesture* gesture);

// Weighs a new value against the previous one by the blend coefficient c:
// v = c × new + (1 − c) × previous; the data become (v, v, 0, 0).
void BlendStateData(IGestureProperties* properties, float newValue, float previousValue);
