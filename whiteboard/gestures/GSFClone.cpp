#include "GSFClone.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <cstring>

CGSFClone::~CGSFClone()
{
    delete m_drag;
}

void CGSFClone::SetDrag(IGSFDrag* drag)
{
    if (drag == m_drag)
        return;
    delete m_drag;
    m_drag = drag;
}

void* CGSFClone::queryInterface(const char* name)
{
    if (name && std::strcmp(name, "IGSFClone") == 0)
        return static_cast<IGSFClone*>(this);
    return nullptr;
}

int CGSFClone::FindSecondContact(IGSContactState& state) const
{
    for (int i = 0; i < state.GetCount(); ++i)
        if (state.GetContact(i)->id().pointer != m_firstId.pointer)
            return i;
    return -1;
}

void CGSFClone::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    m_detected = m_armed = false;
    m_dragPhase = Drag_None;
    m_cloneOffset = GSPoint2();
    IGSContactState* current = info.GetCur();
    if (!current || current->GetCount() != 1) {
        // No held first finger: nothing of an earlier touch may stand in.
        m_firstId = IGSContact::ID();
        return;
    }
    m_beginTime = current->GetTime();
    const IGSContact* first = current->GetContact(0);
    m_firstId = first->id();
    const GSPoint2 p = first->point();
    m_firstPoint = GSPoint2(p.x, p.y);
    m_tracker.Reset(info, kHoldRadius, 0);
}

void CGSFClone::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2& delta)
{
    if (!m_drag || !m_firstId.IsValid())
        return;
    if (m_detected)
        delta = m_cloneOffset;
    IGestureProperties* properties = GetProperties();
    IGSContactState* current = info.GetCur();
    const int count = current->GetCount();
    if (!m_armed) {
        if (count == 2)
            return;
        m_tracker.Update(info);
        if (m_tracker.m_maxDistance <= kHoldRadius && current->GetTime() - m_beginTime > m_tapHoldThreshold)
            m_armed = true;
    } else if (count == 2) {
        if (!m_detected) {
            if (current->FindIndex(m_firstId) < 0)
                return;
            const int second = FindSecondContact(*current);
            if (second < 0)
                return;
            const GSPoint2 p = current->GetContact(second)->point();
            m_cloneOffset = GSPoint2(p.x - m_firstPoint.x, p.y - m_firstPoint.y);
            delta = m_cloneOffset;
            m_dragPhase = Drag_Begun;
            m_drag->OnBegin(info, second);
            m_detected = true;
        } else if (m_dragPhase == Drag_Ended) {
            // A new second finger starts another copy.
            const int second = FindSecondContact(*current);
            if (second < 0)
                return;
            m_dragPhase = Drag_Begun;
            m_drag->OnBegin(info, second);
        } else {
            m_drag->OnMove(info, delta);
            m_dragPhase = Drag_Moving;
        }
    } else if (count == 1 && m_detected) {
        if (!(current->GetContact(0)->id() == m_firstId))
            return;
        if (m_dragPhase == Drag_Moving) {
            m_dragPhase = Drag_Ended;
            m_drag->OnEnd(info);
        }
    }
    properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
}

void CGSFClone::OnEnd(IGestureRecognizer::IStateInfo& info)
{
    if (m_drag)
        m_drag->OnEnd(info);
    if (m_detected) {
        m_dragPhase = Drag_Ended;
        GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
    }
}
