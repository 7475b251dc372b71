#include "GSFTap.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void* CGSFTap::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFTap") == 0)
        return static_cast<IGSFTap*>(this);
    return nullptr;
}

void CGSFTap::SetWTapEnable(bool enable, int wTapTime)
{
    m_wTapEnabled = enable;
    m_wTapTime = wTapTime;
}

void CGSFTap::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    m_wTapDetected = false;
    IGSContactState* current = info.GetCur();
    m_candidate = current && current->GetCount() == 1;
    if (!m_candidate)
        return;
    m_tracker.Reset(info, kTapRadius, -1);
    m_beginTime = current->GetTime();
    m_pointerId = current->GetContact(0)->id();
}

void CGSFTap::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2&)
{
    if (!m_candidate)
        return;
    IGSContactState* current = info.GetCur();
    m_candidate = current->GetCount() == 1;
    if (!m_candidate)
        return;
    m_tracker.Update(info);
    m_candidate = m_tracker.m_maxDistance <= kTapRadius && current->GetTime() - m_beginTime < m_tapTime;
}

void CGSFTap::OnEnd(IGestureRecognizer::IStateInfo& info)
{
    if (!m_candidate)
        return;
    GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
    m_wTapDetected = false;
    IGSContactState* current = info.GetCur();
    if (!m_wTapEnabled || !current || current->GetCount() == 0)
        return;
    const GSPoint2 p = current->GetContact(0)->point();
    m_lastTapTimes[m_nextSlot] = current->GetTime();
    m_lastTapPoints[m_nextSlot] = GSPoint2(p.x, p.y);
    m_nextSlot ^= 1;
    if (std::abs(m_lastTapTimes[1] - m_lastTapTimes[0]) > m_wTapTime)
        return;
    const int area = static_cast<int>(std::fabs(m_lastTapPoints[1].x - m_lastTapPoints[0].x)
                                      * std::fabs(m_lastTapPoints[1].y - m_lastTapPoints[0].y));
    if (m_wTapArea > area) {
        m_wTapDetected = true;
        // A third tap starts a new pair.
        m_lastTapTimes[0] = m_lastTapTimes[1] = 0;
        m_lastTapPoints[0] = m_lastTapPoints[1] = GSPoint2();
        m_nextSlot = 0;
    }
}
