/*
 * Picks one gesture among several candidates by weighing accumulated motion against the
 * process-wide ranges. InitializeThresholdMap fixes which ids take part, OnBegin clears the paths
 * and sums, OnGestureMove feeds in each gesture's deltas, and OnMove extends the paths and returns
 * an id whose test passes. Paths and sums belong to one selector; the ranges are shared, so
 * UpdateThresholdMap affects all selectors.
 */
#include "SingleGestureSelector.h"

#include "GSContactState.h"
#include "GestureOutputStream.h"
#include "GlobalThresholdMap.h"

#include <cmath>

namespace {

void SetDefault(CGlobalThresholdMap* map, int id, float first, float second)
{
    IGlobalThresholdMap::Range range;
    range.first = first;
    range.second = second;
    map->SetGestureThreshold(id, range);
}

} // namespace

CSingleGestureSelector::CSingleGestureSelector()
{
    CGlobalThresholdMap* map = CGlobalThresholdMap::GetMap();
    // One stored range, whoever set it, is enough to keep all the defaults out.
    if (!map->isEmpty())
        return;
    // For the drag the pair is a distance and a limit on the spread of directions in radians.
    // OnMove reads the second value for the drag alone.
    SetDefault(map, BGT_Drag, 10.0f, 0.17f);
    SetDefault(map, BGT_Shake, 10.0f, 0.17f);
    SetDefault(map, BGT_ZoomOrScale, 10.0f, 0.0f);
    SetDefault(map, BGT_Rotate, 10.0f, 0.0f);
    SetDefault(map, BGT_Clone, 0.349f, 0.0f);
}

void CSingleGestureSelector::InitializeThresholdMap(const CGestureOutputStream& output)
{
    m_thresholdData.clear();
    for (const auto& entry : output.GetGestureList()) {
        const CGestureProperties* properties = GSProperties(entry.gesture);
        if (properties)
            m_thresholdData[properties->GetID()] = CGSVector2();
    }
}

void CSingleGestureSelector::ResetThresholdData()
{
    // Zeroes the values but keeps the keys, so the candidates stay the same from one begin to the
    // next.
    for (auto& entry : m_thresholdData)
        entry.second = CGSVector2();
}

void CSingleGestureSelector::UpdateThresholdMap(int id, float first, float second)
{
    IGlobalThresholdMap::Range range;
    range.first = first;
    range.second = second;
    IGlobalThresholdMap::Get()->SetGestureThreshold(id, range);
}

void CSingleGestureSelector::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    m_trajectories.clear();
    const IGSContactState* current = info.GetCur();
    const IGSContact* first = current ? current->GetContact(0) : nullptr;
    m_firstContact = first ? first->id() : IGSContact::ID();
    // Must follow the clear above, so that each path starts at the contact's position in the begin
    // frame.
    AccumulateTrajectory(info);
    ResetThresholdData();
}

void CSingleGestureSelector::AccumulateTrajectory(IGestureRecognizer::IStateInfo& info)
{
    const IGSContactState* current = info.GetCur();
    if (!current)
        return;
    for (int i = 0; i < current->GetCount(); ++i) {
        const IGSContact* contact = current->GetContact(i);
        const GSPoint2 p = contact->point();
        m_trajectories[contact->id()].push_back(CGSVector2(p.x, p.y));
    }
}

void CSingleGestureSelector::OnGestureMove(IGestureProperties* properties, const GSPoint2& delta,
                                           IGestureRecognizer::IStateInfo& info)
{
    if (!properties)
        return;
    const int id = properties->GetID();
    // Relies on the enum order: Shake (0) to Rotate (4) are the kinds with a rule below. Any other
    // id keeps a zero entry, which cannot exceed the default threshold of 0 in OnMove.
    if (id < BGT_Shake || id > BGT_Rotate)
        return;
    auto found = m_thresholdData.find(id);
    if (found == m_thresholdData.end())
        return;
    CGSVector2& entry = found->second;
    switch (id) {
    case BGT_Shake:
    case BGT_Drag:
        // Small steps are left out, so the tremor of a resting contact does not add up. The sum is
        // a vector: 8 to the right and 8 back leave it at zero.
        if (GSLength(delta) > 0.1f) {
            entry.x += delta.x;
            entry.y += delta.y;
        }
        break;
    case BGT_Clone:
        // Replaced, not summed; CloneRotateThreshold only asks whether it is zero.
        entry = CGSVector2(delta.x, delta.y);
        break;
    case BGT_ZoomOrScale:
        // The delta only opens the gate. What is summed is the change in radius, so going from 50
        // to 54 adds 4 and pinching back takes it off again.
        if (std::fabs(delta.x) > 0.001f && info.GetCur() && info.GetPrev())
            entry.x += info.GetCur()->CalculateRadius() - info.GetPrev()->CalculateRadius();
        break;
    case BGT_Rotate: {
        const float r = info.GetCur() ? info.GetCur()->CalculateRadius() : 0.0f;
        const float theta = delta.x;
        // Turns the angle into the straight distance a point at radius r covers, comparable with a
        // length threshold. For r = 100 and theta = 0.1 it is about 9.996, just short of the
        // default 10. The sign follows theta, so turning back cancels.
        const float chord = std::sqrt(2.0f * r * r * (1.0f - std::cos(theta)));
        entry.x += theta > 0.0f ? chord : -chord;
        break;
    }
    default:
        break;
    }
}

int CSingleGestureSelector::OnMove(IGestureRecognizer::IStateInfo& info)
{
    AccumulateTrajectory(info);
    const CGlobalThresholdMap* map = CGlobalThresholdMap::GetMap();
    // The map is ordered by id, so when several gestures pass in one frame the smallest id wins,
    // for example the shake before the drag.
    for (const auto& entry : m_thresholdData) {
        const int id = entry.first;
        const CGSVector2& v = entry.second;
        const IGlobalThresholdMap::Range range = map->GetGestureThreshold(id);
        bool chosen = false;
        switch (id) {
        case BGT_Shake:
            chosen = GSLength(v) > range.first;
            break;
        case BGT_Drag:
            // The second test fails when CalculateDirections answers kFar, and passes for a single
            // moving contact, whose spread is 0.
            chosen = GSLength(v) > range.first && range.second > CalculateDirections(2.0f);
            break;
        case BGT_Clone: {
            // The clone's first value is its angle threshold: it has the form
            // of one (about 20°), while the second defaults to 0 and would
            // never let the clone be chosen.
            const float t = CloneRotateThreshold(v);
            chosen = t != -1.0f && t < range.first;
            break;
        }
        default:
            chosen = std::fabs(v.x) > range.first;
            break;
        }
        if (chosen)
            return id;
    }
    return -1;
}

float CSingleGestureSelector::CalculateDirections(float limit) const
{
    float smallest = kFar;
    float largest = 0.0f;
    std::vector<CGSVector2> directions;
    for (const auto& entry : m_trajectories) {
        const std::vector<CGSVector2>& path = entry.second;
        if (path.empty())
            continue;
        CGSVector2 d(path.back().x - path.front().x, path.back().y - path.front().y);
        const float length = GSLength(d);
        if (length > 0.0001f)
            d = CGSVector2(d.x / length, d.y / length);
        // Short paths count for the ratio below even though they are not used as directions.
        smallest = std::min(smallest, length);
        largest = std::max(largest, length);
        if (length > 1.0f)
            directions.push_back(d);
    }
    // The zero test comes first and guards the division. With a limit of 2, paths of 30 and 10
    // have a ratio of 3 and give kFar.
    if (smallest == 0.0f || largest / smallest > limit)
        return kFar;
    if (directions.size() < 2)
        return 0.0f;
    double sum = 0.0;
    int pairs = 0;
    for (size_t i = 0; i < directions.size(); ++i) {
        for (size_t j = i + 1; j < directions.size(); ++j) {
            const CGSVector2& a = directions[i];
            const CGSVector2& b = directions[j];
            // Signed angle from a to b, from their cross and dot products. Two contacts 10° apart
            // give about 0.175, which is over the drag's default 0.17.
            sum += std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
            ++pairs;
        }
    }
    return static_cast<float>(std::fabs(sum / pairs));
}

float CSingleGestureSelector::CloneRotateThreshold(const CGSVector2& v) const
{
    // Paths of lifted contacts stay until the next OnBegin, so a third contact seen since then
    // also rules the clone out.
    if (GSLength(v) == 0.0f || m_trajectories.size() != 2 || !m_firstContact.IsValid())
        return -1.0f;
    auto anchor = m_trajectories.find(m_firstContact);
    if (anchor == m_trajectories.end() || anchor->second.empty())
        return -1.0f;
    // With exactly two paths, the one that is not the anchor's is the mover's.
    auto mover = m_trajectories.begin();
    if (mover == anchor)
        ++mover;
    const std::vector<CGSVector2>& path = mover->second;
    if (path.size() < 2)
        return -1.0f;
    const CGSVector2 m(path.back().x - path.front().x, path.back().y - path.front().y);
    if (GSLength(m) == 0.0f)
        return -1.0f;
    const CGSVector2& anchorEnd = anchor->second.back();
    const CGSVector2 w(path.front().x - anchorEnd.x, path.front().y - anchorEnd.y);
    // The absolute value keeps the angle within 0 to pi, so -1 is never a real result. With the
    // anchor at (0, 0) and a mover going from (10, 0) to (20, 1), m is (10, 1) and w is (10, 0):
    // about 0.1, under the default 0.349.
    return std::atan2(std::fabs(m.x * w.y - m.y * w.x), m.x * w.x + m.y * w.y);
}
