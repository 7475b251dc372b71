#include "GSFTapHold.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <algorithm>
#include <cstring>

void* CGSFTapHold::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFTapHold") == 0)
        return static_cast<IGSFTapHold*>(this);
    return nullptr;
}

void CGSFTapHold::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    IGSContactState* current = info.GetCur();
    m_trackers.clear();
    m_beginTime = current ? current->GetTime() : 0;
    m_activeContacts = 0;
    m_candidate = true;
    m_settled = m_held = false;
    m_position = GSPoint2();
    m_radius = 0.0f;
    if (const IGSContact* first = current ? current->GetContact(0) : nullptr)
        m_pointerId = first->id();
}

void CGSFTapHold::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2&)
{
    if (!m_candidate)
        return;
    IGestureProperties* properties = GetProperties();
    IGSContactState* current = info.GetCur();
    const int elapsed = current->GetTime() - m_beginTime;
    if (!m_settled) {
        if (properties->CheckContactsRange(current))
            m_activeContacts = current->GetCount();
        if (elapsed <= kSettleTime)
            return;
        m_settled = true;
        if (m_activeContacts == 0) {
            m_candidate = false;
            return;
        }
        // The trackers start here: motion while settling does not count.
        m_trackers.assign(static_cast<size_t>(m_activeContacts), CPathTracker());
        for (int i = 0; i < m_activeContacts; ++i)
            m_trackers[static_cast<size_t>(i)].Reset(info, kHoldRadius, i);
        return;
    }
    for (CPathTracker& tracker : m_trackers) {
        if (!tracker.Update(info) || (!m_held && tracker.m_maxDistance > kHoldRadius)) {
            OnEnd(info);
            return;
        }
    }
    GSPoint2 sum;
    for (const CPathTracker& tracker : m_trackers) {
        sum.x += tracker.m_current.x;
        sum.y += tracker.m_current.y;
    }
    const float n = static_cast<float>(m_trackers.size());
    m_position = GSPoint2(sum.x / n, sum.y / n);
    m_radius = 0.0f;
    for (const CPathTracker& tracker : m_trackers)
        m_radius = std::max(m_radius, GSLength(GSPoint2(tracker.m_current.x - m_position.x,
                                                        tracker.m_current.y - m_position.y)));
    if (m_held) {
        properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
        return;
    }
    if (current->GetCount() != m_activeContacts) {
        OnEnd(info);
        return;
    }
    if (elapsed > m_holdTime) {
        m_held = true;
        properties->SetRecognizedState(IGestureRecognizer::GSID_Begin);
    }
}

void CGSFTapHold::OnEnd(IGestureRecognizer::IStateInfo&)
{
    if (m_held)
        GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
    m_candidate = m_settled = m_held = false;
}
