// Follows one contact, or the centroid of all contacts, from frame to
// frame: how far it went in all and how far it got from where it started.
#pragma once

#include "GSContact.h"
#include "IGestureRecognizer.h"

class CPathTracker
{
public:
    // Starts afresh with `radius`; index −1 follows the centroid, otherwise
    // the contact at that index of the current state, when there is one.
    void Reset(IGestureRecognizer::IStateInfo& info, float radius, int index);
    // One frame's update. False, and nothing changed, when the followed
    // contact is missing from the current or the previous state; `step` is
    // then left as it was.
    bool Update(IGestureRecognizer::IStateInfo& info, GSPoint2* step = nullptr);

    bool FollowsContact() const { return m_id.IsValid(); }

    float m_length = 0.0f;
    float m_maxDistance = 0.0f;
    float m_radius = 4.0f;
    GSPoint2 m_start;
    IGSContact::ID m_id;
    GSPoint2 m_current;
};
