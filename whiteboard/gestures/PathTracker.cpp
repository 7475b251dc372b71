/*
 * Measures how far a followed point travels. Reset stores the starting point and, for a single
 * contact, its id; each Update then compares the current frame with the previous one and adds to
 * the totals. A valid m_id selects the contact, otherwise the centroid is followed.
 */
#include "PathTracker.h"

#include "GSContactState.h"

#include <algorithm>

namespace {

float Distance(const GSPoint2& a, const GSPoint2& b)
{
    return GSLength(GSPoint2(a.x - b.x, a.y - b.y));
}

GSPoint2 Mean(const IGSContactState& state)
{
    const GSPoint2& mean = state.GetBounds().mean;
    return GSPoint2(mean.x, mean.y);
}

} // namespace

void CPathTracker::Reset(IGestureRecognizer::IStateInfo& info, float radius, int index)
{
    m_length = 0.0f;
    m_maxDistance = 0.0f;
    m_start = GSPoint2();
    m_current = GSPoint2();
    m_radius = radius;
    m_id = IGSContact::ID();
    IGSContactState* current = info.GetCur();
    if (!current)
        return;
    if (index == -1) {
        m_start = Mean(*current);
    } else if (const IGSContact* contact = current->GetContact(index)) {
        const GSPoint2 p = contact->point();
        m_start = GSPoint2(p.x, p.y);
        m_id = contact->id();
    }
    info.SetMovingContactPos(m_start);
}

bool CPathTracker::Update(IGestureRecognizer::IStateInfo& info, GSPoint2* step)
{
    IGSContactState* current = info.GetCur();
    IGSContactState* previous = info.GetPrev();
    if (!current)
        return false;
    GSPoint2 now, before;
    if (m_id.IsValid()) {
        const int i = current->FindIndex(m_id);
        // Stays -1 without a previous frame, so the test below also guards the dereference of
        // previous.
        const int j = previous ? previous->FindIndex(m_id) : -1;
        if (i < 0 || j < 0)
            return false;
        const GSPoint2 a = current->GetContact(i)->point();
        const GSPoint2 b = previous->GetContact(j)->point();
        now = GSPoint2(a.x, a.y);
        before = GSPoint2(b.x, b.y);
    } else {
        now = Mean(*current);
        // Without a previous frame the centroid has not moved.
        before = previous && previous->GetCount() > 0 ? Mean(*previous) : now;
    }
    m_current = now;
    // Passes on the position before this step, not the new one.
    info.SetMovingContactPos(before);
    m_maxDistance = std::max(m_maxDistance, Distance(now, m_start));
    // Path length adds up, while the distance from the start only keeps its peak: going from 0 to
    // 10 and back to 4 gives m_length 16 and m_maxDistance 10.
    m_length += Distance(now, before);
    if (step)
        *step = GSPoint2(now.x - before.x, now.y - before.y);
    return true;
}
