#include "GSFMarqueeSelect.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <cstring>

CGSFMarqueeSelect::~CGSFMarqueeSelect()
{
    Clear();
}

void* CGSFMarqueeSelect::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSMarqueeSelect") == 0)
        return static_cast<IGSMarqueeSelect*>(this);
    return nullptr;
}

void CGSFMarqueeSelect::Append(const std::set<int>& ids, std::vector<PointWithID>& out,
                               const std::map<int, GSPoint2>& positions) const
{
    for (int id : ids) {
        PointWithID entry;
        const auto position = positions.find(id);
        if (position != positions.end())
            entry.point = position->second;
        entry.id = id;
        out.push_back(entry);
    }
}

void CGSFMarqueeSelect::RemovePointFromOnEndMap(int pointerId)
{
    m_onEnd.erase(pointerId);
    m_touchTimes.erase(pointerId);
    m_positions.erase(pointerId);
    m_touchPoints.erase(pointerId);
    m_locked.erase(pointerId);
}

void CGSFMarqueeSelect::Clear()
{
    m_positions.clear();
    m_touchPoints.clear();
    m_touchTimes.clear();
    m_locked.clear();
    m_onMove.clear();
    m_onBegin.clear();
    m_onEnd.clear();
    m_trackers.clear();
}

void CGSFMarqueeSelect::Touch(IGestureRecognizer::IStateInfo& info, int index)
{
    IGSContactState* current = info.GetCur();
    const IGSContact* contact = current->GetContact(index);
    const int id = contact->id().pointer;
    const GSPoint2 p = contact->point();
    m_touchTimes[id] = current->GetTime();
    m_positions[id] = m_touchPoints[id] = GSPoint2(p.x, p.y);
    m_locked[id] = true;
    m_trackers[id].Reset(info, m_lockRadius, index);
}

void CGSFMarqueeSelect::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    Clear();
    if (IGSContactState* current = info.GetCur())
        for (int i = 0; i < current->GetCount(); ++i)
            Touch(info, i);
    GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_Idle);
    m_startedContacts = 0;
}

void CGSFMarqueeSelect::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2&)
{
    IGestureProperties* properties = GetProperties();
    IGSContactState* current = info.GetCur();
    const int count = current->GetCount();

    if (static_cast<int>(m_onMove.size()) > count) {
        std::set<int> present;
        for (int i = 0; i < count; ++i)
            present.insert(current->GetContact(i)->id().pointer);
        bool ended = false;
        for (auto it = m_onMove.begin(); it != m_onMove.end();) {
            if (present.count(*it)) {
                ++it;
                continue;
            }
            m_onBegin.erase(*it);
            m_onEnd.insert(*it);
            it = m_onMove.erase(it);
            ended = true;
        }
        if (ended) {
            properties->SetRecognizedState(IGestureRecognizer::GSID_End);
            return;
        }
    }

    bool started = false;
    bool moved = false;
    for (int i = 0; i < count; ++i) {
        const IGSContact* contact = current->GetContact(i);
        const int id = contact->id().pointer;
        if (m_positions.find(id) == m_positions.end())
            Touch(info, i);
        CPathTracker& tracker = m_trackers[id];
        tracker.Update(info);
        if (tracker.m_maxDistance <= tracker.m_radius)
            continue;
        if (m_locked[id]) {
            // The first contact to start must be alone on the board, and,
            // soon after its touch, carry the board's flag.
            const bool first = m_startedContacts == 0;
            if (first && count != 1)
                continue;
            if (first && current->GetTime() - m_touchTimes[id] <= kQuickStartTime
                && (contact->additional_contact_flags() & 1) == 0)
                continue;
            m_locked[id] = false;
            // It begins where it touched; an end that follows at once ends
            // where it is now.
            const GSPoint2 p = contact->point();
            m_positions[id] = GSPoint2(p.x, p.y);
            m_onBegin.insert(id);
            m_onMove.erase(id);
            m_onEnd.erase(id);
            ++m_startedContacts;
            started = true;
        } else {
            const GSPoint2 p = contact->point();
            m_positions[id] = GSPoint2(p.x, p.y);
            m_onMove.insert(id);
            m_onBegin.erase(id);
            m_onEnd.erase(id);
            moved = true;
        }
    }
    if (started)
        properties->SetRecognizedState(IGestureRecognizer::GSID_Begin);
    else if (moved)
        properties->SetRecognizedState(IGestureRecognizer::GSID_Move);
}

void CGSFMarqueeSelect::OnEnd(IGestureRecognizer::IStateInfo&)
{
    const bool any = !m_onBegin.empty() || !m_onMove.empty();
    m_onEnd.insert(m_onBegin.begin(), m_onBegin.end());
    m_onEnd.insert(m_onMove.begin(), m_onMove.end());
    m_onBegin.clear();
    m_onMove.clear();
    if (any)
        GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
}
