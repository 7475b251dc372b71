#include "GestureProperties.h"

#include "GSContactState.h"
#include "Gesture.h"

bool CGestureProperties::CmpOrder::operator()(const GesturePtr& a, const GesturePtr& b) const
{
    const CGestureProperties* pa = GSProperties(a.gesture);
    const CGestureProperties* pb = GSProperties(b.gesture);
    return (pa ? pa->GetOrder() : -1) < (pb ? pb->GetOrder() : -1);
}

bool CGestureProperties::CheckContactsRange(const IGSContactState* state) const
{
    const int count = state ? state->GetCount() : 0;
    return m_range.min <= count && count <= m_range.max;
}

void CGestureProperties::SetRecognizedState(IGestureRecognizer::GSID state)
{
    m_state = state;
    if (state == IGestureRecognizer::GSID_Move)
        m_moved = true;
}

void CGestureProperties::ResetPostProcess()
{
    m_postProcessPending = false;
    m_moved = false;
    if (m_state == IGestureRecognizer::GSID_PostProcess)
        m_state = IGestureRecognizer::GSID_Idle;
    m_velocityDir = GSPoint2();
    m_velocityLength = 0.0f;
    m_stopVelocity = 0.0f;
    m_friction = 5.0f;
}

void CGestureProperties::SetPostProcessVelocityDir(const GSPoint2& direction)
{
    const float length = GSLength(direction);
    if (length > 0.0001f)
        m_velocityDir = GSPoint2(direction.x / length, direction.y / length);
    else
        m_velocityDir = GSPoint2(direction.x, direction.y);
}

CGestureProperties* GSProperties(const IGesture* gesture)
{
    return gesture ? dynamic_cast<CGestureProperties*>(gesture->GetProperties()) : nullptr;
}

void BlendStateData(IGestureProperties* properties, float newValue, float previousValue)
{
    if (!properties)
        return;
    const float c = properties->GetBlendCoef();
    const float v = c * newValue + (1.0f - c) * previousValue;
    properties->SetData(GSPoint2(v, v));
}
