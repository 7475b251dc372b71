#include "GSFRotate.h"

#include "GSContactState.h"
#include "GSFZoomOrScale.h"
#include "GestureObject.h"
#include "GestureProperties.h"

#include <cmath>
#include <cstring>

namespace {

GSPoint2 XY(const GSPoint2& p)
{
    return GSPoint2(p.x, p.y);
}

// The signed angle that turns `from` onto `to`.
float AngleBetween(const GSPoint2& from, const GSPoint2& to)
{
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}

float Distance(const GSPoint2& a, const GSPoint2& b)
{
    return GSLength(GSPoint2(a.x - b.x, a.y - b.y));
}

} // namespace

void* CGSFRotate::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFRotate") == 0)
        return static_cast<IGSFRotate*>(this);
    return nullptr;
}

int CGSFRotate::AdvanceHistory()
{
    if (m_historyIndex >= m_historySize)
        m_historyIndex = 0;
    const int slot = m_historyIndex++;
    m_history[slot] = 0.0f;
    return slot;
}

void CGSFRotate::TakeAxis(IGSContactState& state)
{
    const IGSContact* a = nullptr;
    const IGSContact* b = nullptr;
    m_axis = XY(state.CalculateAxis(&a, &b));
    if (a)
        m_axisA = a->id();
    if (b)
        m_axisB = b->id();
}

void CGSFRotate::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    GetProperties()->SetData(GSPoint2());
    IGSContactState* current = info.GetCur();
    if (current)
        TakeAxis(*current);
    m_historyIndex = 0;
    for (float& slot : m_history)
        slot = 0.0f;
    m_active = false;
    if (const IGSContact* first = current ? current->GetContact(0) : nullptr) {
        m_pointerId = first->id();
        m_point1 = m_point2 = XY(first->point());
    }
}

void CGSFRotate::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta)
{
    IGestureProperties* properties = GetProperties();
    IGSContactState* current = info.GetCur();
    const int slot = AdvanceHistory();
    if (!properties->CheckContactsRange(current)) {
        if (m_active) {
            properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
            properties->SetData(GSPoint2());
            delta.x = delta.y = 0.0f;
        }
        return;
    }
    const GSPoint2 oldAxis = m_axis;
    const IGSContact::ID oldA = m_axisA;
    const IGSContact::ID oldB = m_axisB;
    TakeAxis(*current);
    m_point1 = XY(current->GetContact(0)->point());

    if (current->GetCount() >= 2) {
        if (m_rntDetected)
            properties->SetData(GSPoint2());
        properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
        // Only an axis between the same two contacts gives a turn.
        if (oldA.IsValid() && oldB.IsValid() && oldA == m_axisA && oldB == m_axisB) {
            float angle = AngleBetween(oldAxis, m_axis);
            if (std::fabs(angle) > kMaxAngle)
                angle = 0.0f;
            m_history[slot] = angle;
            delta = GSPoint2(angle, angle);
            BlendStateData(properties, angle, properties->GetData().x);
            m_active = true;
            m_rntDetected = false;
        }
        m_point2 = XY(current->GetContact(1)->point());
        return;
    }
    IGestureRecognizer* recognizer = info.GetRecognizer();
    if (m_rntEnabled && recognizer && !recognizer->IsSingleGestureMode() && info.IsEqual())
        RotateAndTranslate(info);
}

void CGSFRotate::RotateAndTranslate(IGestureRecognizer::IStateInfo& info)
{
    IGestureProperties* properties = GetProperties();
    if (!m_rntDetected)
        properties->SetData(GSPoint2());
    IGestureObject* object = info.GetRecognizer()->GetObject();
    IGSContactState* previous = info.GetPrev();
    if (!object || !previous)
        return;
    GSPoint2 min, max, centre;
    object->OnGestureGetBounds(min, max, centre);
    GSPoint2 c1, c0;
    object->OnGestureTransformPointToLocalSpace(info.GetCur()->GetBounds().mean, c1);
    object->OnGestureTransformPointToLocalSpace(previous->GetBounds().mean, c0);
    // Near the centre the angle swings wildly: the contact must keep some
    // distance from it.
    if (Distance(c1, centre) < 0.15f * Distance(max, min))
        return;
    properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
    const float angle = AngleBetween(GSPoint2(c0.x - centre.x, c0.y - centre.y),
                                     GSPoint2(c1.x - centre.x, c1.y - centre.y));
    BlendStateData(properties, angle, properties->GetData().x);
    m_active = true;
    m_rntDetected = true;
}

void CGSFRotate::OnEnd(IGestureRecognizer::IStateInfo&)
{
    IGestureProperties* properties = GetProperties();
    if (properties->IsPostProcessEnable()) {
        const float v = GSHistoryEndValue(m_history, m_historySize, CGSFZoomOrScale::kFlickMinimum);
        properties->SetData(GSPoint2(v, v));
    }
    if (m_active)
        properties->SetRecognizedState(IGestureRecognizer::GSID_End);
}
