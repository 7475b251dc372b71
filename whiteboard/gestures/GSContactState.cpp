#include "GSContactState.h"

#include <cfloat>

namespace {

float DistanceSquared(const GSPoint2& a, const GSPoint2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The contact of `contacts` farthest from `from`; null when none lies
// strictly farther than 0, so equal distances keep the lowest index.
const CGSContact* Farthest(const std::vector<CGSContact>& contacts, const GSPoint2& from)
{
    const CGSContact* best = nullptr;
    float bestDistance = 0.0f;
    for (const CGSContact& c : contacts) {
        const float d = DistanceSquared(c, from);
        if (d > bestDistance) {
            bestDistance = d;
            best = &c;
        }
    }
    return best;
}

} // namespace

const IGSContact* CGSContactState::GetContact(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_contacts[static_cast<size_t>(index)];
}

CGSContact* CGSContactState::GetContactAt(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_contacts[static_cast<size_t>(index)];
}

int CGSContactState::FindIndex(const IGSContact::ID& id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const IGSContact::ID& own = m_contacts[static_cast<size_t>(i)].m_id;
        if (own.IsValid() && own == id)
            return i;
    }
    return -1;
}

bool CGSContactState::IsEqual(IGSContactState& other)
{
    if (m_contacts.empty() || GetCount() != other.GetCount())
        return false;
    CGSContactState* otherState = dynamic_cast<CGSContactState*>(&other);
    for (int i = 0; i < GetCount(); ++i) {
        CGSContact& contact = m_contacts[static_cast<size_t>(i)];
        const int index = other.FindIndex(contact.m_id);
        contact.m_prevIndex = index;
        if (index < 0)
            return false;
        if (otherState)
            otherState->m_contacts[static_cast<size_t>(index)].m_nextIndex = i;
    }
    return true;
}

int CGSContactState::GetTime() const
{
    return m_contacts.empty() ? -1 : m_contacts.front().m_time;
}

float CGSContactState::CalculateRadius() const
{
    return GSLength(m_bounds.halfExtent);
}

void CGSContactState::SetupBounds()
{
    if (m_contacts.empty())
        return;
    // Extremes start beyond every float so that contacts with negative
    // coordinates still get their true box.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    float sumX = 0.0f, sumY = 0.0f;
    for (const CGSContact& c : m_contacts) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
        sumX += c.x;
        sumY += c.y;
    }
    const float count = static_cast<float>(m_contacts.size());
    m_bounds.min = GSPoint2(minX, minY);
    m_bounds.max = GSPoint2(maxX, maxY);
    m_bounds.halfExtent = GSPoint2((maxX - minX) / 2.0f, (maxY - minY) / 2.0f);
    m_bounds.centre = GSPoint2(minX + m_bounds.halfExtent.x, minY + m_bounds.halfExtent.y);
    m_bounds.mean = GSPoint2(sumX / count, sumY / count);
}

CGSVector2 CGSContactState::CalculateAxis(const IGSContact** first, const IGSContact** second) const
{
    const IGSContact* a = nullptr;
    const IGSContact* b = nullptr;
    CGSVector2 axis;
    if (m_contacts.size() == 1) {
        a = b = &m_contacts[0];
    } else if (m_contacts.size() == 2) {
        a = &m_contacts[0];
        b = &m_contacts[1];
        axis = CGSVector2(m_contacts[0].x - m_contacts[1].x, m_contacts[0].y - m_contacts[1].y);
    } else if (m_contacts.size() > 2) {
        // All contacts on one point find no farthest contact: a zero axis.
        const CGSContact* farA = Farthest(m_contacts, m_bounds.mean);
        const CGSContact* farB = farA ? Farthest(m_contacts, *farA) : nullptr;
        a = farA;
        b = farB;
        if (farA && farB)
            axis = CGSVector2(farA->x - farB->x, farA->y - farB->y);
    }
    if (first)
        *first = a;
    if (second)
        *second = b;
    return axis;
}

IGSContactState* CGSContactState::Clone() const
{
    return new CGSContactState(*this);
}
