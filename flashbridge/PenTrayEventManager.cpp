#include "PenTrayEventManager.h"

#include "ServiceBroker.h"

CPenTrayEventManager::CPenTrayEventManager() : m_component(new CPenTrayComponent())
{
    m_component->SetDelegates(&m_delegates);
    ServiceBroker::GetInstance()->registerComponent(static_cast<IPenTrayHostComponent*>(m_component.get()));
}

CPenTrayEventManager::~CPenTrayEventManager()
{
    m_events.RemoveAll();
}

void CPenTrayEventManager::registerEvent(int playerId, CAtlString object, CAtlString variable, CAtlString version)
{
    boost::shared_ptr<CPenTrayEvent> event(new CPenTrayEvent(playerId, object, variable, version));
    // When the array cannot grow the event is released here; its listeners
    // stay connected but call nothing once it is gone.
    m_events.Add(event);
}
