#include "GSFSwipe.h"

#include "GSContactState.h"
#include "GestureProperties.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

GSPoint2 Mean(const IGSContactState& state)
{
    const GSPoint2& mean = state.GetBounds().mean;
    return GSPoint2(mean.x, mean.y);
}

} // namespace

void* CGSFSwipe::queryInterface(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "IGesture") == 0)
        return static_cast<IGesture*>(this);
    if (std::strcmp(name, "IGSFSwipe") == 0)
        return static_cast<IGSFSwipe*>(this);
    return nullptr;
}

void CGSFSwipe::OnBegin(IGestureRecognizer::IStateInfo& info)
{
    m_tracking = true;
    m_frameCount = m_framesInRange = 0;
    m_state = State_None;
    IGSContactState* current = info.GetCur();
    m_startPoint = m_endPoint = current ? Mean(*current) : GSPoint2();
    m_paths.clear();
    m_timer.Start();
    if (const IGSContact* first = current ? current->GetContact(0) : nullptr)
        m_pointerId = first->id();
}

void CGSFSwipe::OnMove(IGestureRecognizer::IStateInfo& info, GSPoint2&)
{
    if (!m_tracking)
        return;
    m_tracking = m_timer.Get(false) < m_timeLimit;
    if (!m_tracking)
        return;
    IGSContactState* current = info.GetCur();
    IGSContactState* previous = info.GetPrev();
    ++m_frameCount;
    if (GetProperties()->CheckContactsRange(current))
        ++m_framesInRange;
    m_endPoint = Mean(*current);
    const int dt = info.GetTime();
    if (dt == 0 || !previous)
        return;
    for (int i = 0; i < current->GetCount(); ++i) {
        const IGSContact* contact = current->GetContact(i);
        const IGSContact* before = previous->GetContact(contact->prev_index());
        if (contact->prev_index() == -1 || !before)
            continue;
        const GSPoint2 a = contact->point();
        const GSPoint2 b = before->point();
        const float d = GSLength(GSPoint2(a.x - b.x, a.y - b.y));
        if (d != 0.0f)
            AddStep(contact->id(), d, dt);
    }
}

void CGSFSwipe::AddStep(const IGSContact::ID& id, float distance, int milliseconds)
{
    const float velocity = distance / static_cast<float>(milliseconds);
    for (Path& path : m_paths) {
        if (path.id.IsValid() && path.id == id) {
            ++path.frames;
            path.length += distance;
            path.velocity = velocity;
            return;
        }
    }
    Path path;
    path.id = id;
    path.frames = 1;
    path.length = distance;
    path.velocity = velocity;
    m_paths.push_back(path);
}

void CGSFSwipe::OnEnd(IGestureRecognizer::IStateInfo&)
{
    if (!m_tracking || m_framesInRange <= 0 || m_paths.empty())
        return;
    if (!(static_cast<float>(m_framesInRange) / static_cast<float>(m_frameCount) > m_frameCoef))
        return;
    float fastest = 0.0f;
    for (const Path& path : m_paths)
        fastest = std::max(fastest, path.velocity);
    if (!(fastest > m_velocityLimit))
        return;
    const float dx = m_endPoint.x - m_startPoint.x;
    const float dy = m_endPoint.y - m_startPoint.y;
    if (!(GSLength(GSPoint2(dx, dy)) > static_cast<float>(m_distanceLimit)))
        return;
    if (!(std::fabs(dx) > std::fabs(dy) * m_maxSlope))
        return;
    m_state = dx < 0.0f ? State_Left : State_Right;
    GetProperties()->SetRecognizedState(IGestureRecognizer::GSID_End);
}
