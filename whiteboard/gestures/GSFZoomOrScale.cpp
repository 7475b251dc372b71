/*
 * Turns the changing spread of the contacts into a relative change per frame. OnBegin takes the
 * starting radius and clears the history; each OnMove compares the new radius with that of the
 * frame before and stores the ratio in a small ring of slots. Recognition waits until the tracker
 * has seen enough travel, after which m_active lets later frames skip that test. OnEnd averages
 * the ring into an end value from which inertia can go on.
 */
#include "GSFZoomOrScale.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <cmath>
#include <cstring>

float GSHistoryEndValue(const float* history, int size, float minimum)
{
    if (size <= 0)
        return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < size; ++i)
        sum += history[i];
    const float mean = sum / static_cast<float>(size);
    return std::fabs(mean) < minimum ? 0.0f : mean;
}

void* CGSFZoomOrScale::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFZoomOrScale") == 0)
        return static_cast<IGSFZoomOrScale*>(this);
    return nullptr;
}

// The slot is zeroed before it is handed out, so a frame that leaves OnMove early counts as no
// motion in the mean instead of keeping a ratio from four frames ago.
int CGSFZoomOrScale::AdvanceHistory()
{
    if (m_historyIndex >= m_historySize)
        m_historyIndex = 0;
    const int slot = m_historyIndex++;
    m_history[slot] = 0.0f;
    return slot;
}

void CGSFZoomOrScale::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    GetProperties()->SetData(GSPoint2());
    IGSContactState* current = info.GetCur();
    m_radius = current ? current->CalculateRadius() : 0.0f;
    m_historyIndex = 0;
    for (float& slot : m_history)
        slot = 0.0f;
    m_active = false;
    m_tracker.Reset(info, kStartDistance, 0);
    if (const IGSContact* first = current ? current->GetContact(0) : nullptr) {
        m_pointerId = first->id();
        const GSPoint2 p = first->point();
        m_point1 = m_point2 = GSPoint2(p.x, p.y);
    }
}

void CGSFZoomOrScale::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta)
{
    IGestureProperties* properties = GetProperties();
    IGSContactState* current = info.GetCur();
    const int slot = AdvanceHistory();
    const float r0 = m_radius;
    // Stored before the early returns, so the next ratio spans one frame even when this one is not
    // used.
    m_radius = current->CalculateRadius();
    const float r = m_radius;
    // When the contacts leave the allowed range during a running pinch, the gesture still reports
    // a move, but with zero motion, so the last ratio is not applied again.
    if (!properties->CheckContactsRange(current)) {
        if (m_active) {
            properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
            properties->SetData(GSPoint2());
            delta.x = delta.y = 0.0f;
        }
        return;
    }
    if (const IGSContact* c = current->GetContact(0)) {
        const GSPoint2 p = c->point();
        m_point1 = GSPoint2(p.x, p.y);
    }
    if (const IGSContact* c = current->GetContact(1)) {
        const GSPoint2 p = c->point();
        m_point2 = GSPoint2(p.x, p.y);
    }
    m_tracker.Update(info);
    if (!m_active && m_tracker.m_maxDistance <= kStartDistance)
        return;
    properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
    if (!info.IsEqual())
        return;
    // Contacts that started on one point have no spread to compare with:
    // 0/0 would poison the blended data and the zoom with NaN.
    float ratio = r0 == 0.0f ? 0.0f : (r - r0) / r0;
    // A radius going from 100 to 110 gives 0.1. A jump from 10 to 35 gives 2.5, which is over the
    // limit and counts as no change.
    if (std::fabs(ratio) > kMaxRatio)
        ratio = 0.0f;
    m_history[slot] = ratio;
    delta = GSPoint2(ratio, ratio);
    BlendStateData(properties, ratio, properties->GetData().x);
    m_active = true;
}

void CGSFZoomOrScale::OnEnd(IGestureRecognizer::IStateInfo&)
{
    IGestureProperties* properties = GetProperties();
    if (properties->IsPostProcessEnable()) {
        const float v = GSHistoryEndValue(m_history, m_historySize, kFlickMinimum);
        properties->SetData(GSPoint2(v, v));
    }
    // A pinch that never became active ends without a report.
    if (m_active)
        properties->SetRecognizedState(IGestureRecognizer::GSID_End);
}
