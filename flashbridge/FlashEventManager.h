// What every domain's event manager does: it makes the domain's delegates
// and component, enters the component in the registry under its host face
// and keeps one event per registration of a movie, all until it is
// destroyed. Every registration makes an event of its own, even one equal to
// an earlier one: the movie then hears each message twice.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "ServiceBroker.h"

#include <boost/shared_ptr.hpp>

template <class Delegates, class Component, class HostInterface, class Event>
class CFlashEventManager {
public:
    CFlashEventManager() : m_component(new Component())
    {
        m_component->SetDelegates(&m_delegates);
        ServiceBroker::GetInstance()->registerComponent(static_cast<HostInterface*>(m_component.get()));
    }
    // Events go first, while the component and delegates they use remain.
    ~CFlashEventManager() { m_events.RemoveAll(); }

    CFlashEventManager(const CFlashEventManager&) = delete;
    CFlashEventManager& operator=(const CFlashEventManager&) = delete;

    void registerEvent(int playerId, CAtlString object, CAtlString variable, CAtlString version)
    {
        boost::shared_ptr<Event> event(new Event(playerId, object, variable, version));
        // When the array cannot grow the event is released here; its
        // listeners stay connected but call nothing once it is gone.
        m_events.Add(event);
    }

    size_t GetEventCount() const { return m_events.GetCount(); }

protected:
    Delegates m_delegates;
    boost::shared_ptr<Component> m_component;
    CAtlArray<boost::shared_ptr<Event>> m_events;
};
