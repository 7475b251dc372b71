/*
 * Recognizes a second finger tapping while the first rests. OnBegin accepts a single contact as
 * candidate, OnMove drops the candidate when a limit is broken, and OnEnd reports the tap if a
 * second touch was seen and the end came in time. Once m_candidate is false, the other methods
 * report nothing until the next OnBegin.
 */
#include "GSTwoTap.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <cstring>

void* CGSTwoTap::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSTwoTap") == 0)
        return static_cast<IGSTwoTap*>(this);
    return nullptr;
}

void CGSTwoTap::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    IGSContactState* current = info.GetCur();
    m_candidate = current && current->GetCount() == 1;
    if (!m_candidate)
        return;
    m_secondTouch = false;
    m_secondTouchTime = 0;
    m_tracker.Reset(info, kRestRadius, 0);
    m_beginTime = current->GetTime();
    const IGSContact* first = current->GetContact(0);
    m_pointerId = first->id();
    const GSPoint2 p = first->point();
    m_firstPoint = GSPoint2(p.x, p.y);
}

void CGSTwoTap::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2&)
{
    if (!m_candidate)
        return;
    IGSContactState* current = info.GetCur();
    const int count = current->GetCount();
    if (count == 1 && !m_secondTouch) {
        m_tracker.Update(info);
        // While alone, the first finger must stay within the rest radius, and the second must come
        // before the touch time is over, 1000 ms unless set otherwise.
        m_candidate = m_tracker.m_maxDistance <= kRestRadius
                      && current->GetTime() - m_beginTime < m_touchTime;
    } else if (count == 1) {
        // The second finger lifted while the first stays.
        OnEnd(info);
        m_candidate = false;
    } else if (count == 2) {
        m_tracker.Update(info);
        m_secondTouch = true;
        m_secondTouchTime = current->GetTime();
        if (m_touchDistance > 0) {
            const IGSContact* second = nullptr;
            // The order of contacts in the frame is not relied on: the second finger is the one
            // whose pointer differs from that of the first.
            for (int i = 0; i < count && !second; ++i)
                if (current->GetContact(i)->id().pointer != m_pointerId.pointer)
                    second = current->GetContact(i);
            if (!second) {
                m_candidate = false;
            } else {
                const GSPoint2 p = second->point();
                const float dx = p.x - m_firstPoint.x;
                const float dy = p.y - m_firstPoint.y;
                const float limit = static_cast<float>(m_touchDistance);
                // Compares squares to save the root. With a limit of 50, an offset of (30, 40)
                // gives 2500 and is still accepted. The offset is measured from where the first
                // finger landed, not from where it is now.
                if (dx * dx + dy * dy > limit * limit)
                    m_candidate = false;
            }
        }
    }
}

void CGSTwoTap::OnEnd(IGestureRecognizer::IStateInfo& info)
{
    IGSContactState* current = info.GetCur();
    // Time runs from the latest frame with two contacts: with that at 1000 and a tap time of 100,
    // an end at 1080 counts and one at 1100 does not.
    if (m_candidate && m_secondTouch && current && current->GetTime() - m_secondTouchTime < m_tapTime)
        GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
    m_candidate = false;
    m_secondTouch = false;
    m_secondTouchTime = 0;
}
