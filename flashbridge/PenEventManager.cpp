#include "PenEventManager.h"

#include "ServiceBroker.h"

CPenEventManager::CPenEventManager() : m_component(new CPenComponent())
{
    m_component->SetDelegates(&m_delegates);
    ServiceBroker::GetInstance()->registerComponent(static_cast<IPenHostComponent*>(m_component.get()));
}

CPenEventManager::~CPenEventManager()
{
    m_events.RemoveAll();
}

void CPenEventManager::registerEvent(int playerId, CAtlString object, CAtlString variable, CAtlString version)
{
    boost::shared_ptr<CPenXYEvent> event(new CPenXYEvent(playerId, object, variable, version));
    m_events.Add(event);
}
