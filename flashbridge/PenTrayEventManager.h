// The pen-tray domain's owner: it makes the domain's delegates and
// component, enters the component in the registry and keeps one event per
// "PenTrayListener" registration of a movie, all until it is destroyed.
#pragma once

#include "AtlContainers.h"
#include "PenTrayComponent.h"
#include "PenTrayDelegates.h"
#include "PenTrayEvent.h"

#include <boost/shared_ptr.hpp>

class CPenTrayEventManager {
public:
    CPenTrayEventManager();
    // Events go first, while the component and delegates they use remain.
    ~CPenTrayEventManager();

    CPenTrayEventManager(const CPenTrayEventManager&) = delete;
    CPenTrayEventManager& operator=(const CPenTrayEventManager&) = delete;

    // Every registration makes an event of its own, even one equal to an
    // earlier one: the movie then hears each message twice.
    void registerEvent(int playerId, CAtlString object, CAtlString variable, CAtlString version);

    size_t GetEventCount() const { return m_events.GetCount(); }

private:
    CPenTrayDelegates m_delegates;
    boost::shared_ptr<CPenTrayComponent> m_component;
    CAtlArray<boost::shared_ptr<CPenTrayEvent>> m_events;
};
