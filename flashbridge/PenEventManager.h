// The pen domain's owner: it makes the domain's delegates and component,
// enters the component in the registry and keeps one event per
// "XYListener" registration of a movie, all until it is destroyed.
#pragma once

#include "AtlContainers.h"
#include "PenComponent.h"
#include "PenDelegates.h"
#include "PenXYEvent.h"

#include <boost/shared_ptr.hpp>

class CPenEventManager {
public:
    CPenEventManager();
    // Events go first, while the component and delegates they use remain.
    ~CPenEventManager();

    CPenEventManager(const CPenEventManager&) = delete;
    CPenEventManager& operator=(const CPenEventManager&) = delete;

    void registerEvent(int playerId, CAtlString object, CAtlString variable, CAtlString version);

    size_t GetEventCount() const { return m_events.GetCount(); }

private:
    CPenDelegates m_delegates;
    boost::shared_ptr<CPenComponent> m_component;
    CAtlArray<boost::shared_ptr<CPenXYEvent>> m_events;
};
