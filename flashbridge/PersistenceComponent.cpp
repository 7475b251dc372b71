#include "PersistenceComponent.h"

#include "ServiceBroker.h"

const char* const PERSISTENCE_ONSETSTATE = "OnSetState";
const char* const PERSISTENCE_RESTOREINITIAL = "OnRestoreInitial";
const char* const PERSISTENCE_ONWRITESTATE = "OnWriteState";

CPersistenceComponent::CPersistenceComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"ipersistencehostcomponents"), CAtlString(PERSISTENCE_HOST_GUID));
    AddSupportedInterface(CAtlString(L"ipersistencelibcomponents"), CAtlString(PERSISTENCE_LIB_GUID));
}

CPersistenceComponent::~CPersistenceComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CPersistenceComponent::SetState(int playerId, CAtlString state, CAtlString resources)
{
    if (m_delegates)
        m_delegates->setState(playerId, state, resources);
}

void CPersistenceComponent::OnRestoreInitial(int playerId)
{
    if (m_delegates)
        m_delegates->onRestoreInitial(playerId);
}

void CPersistenceComponent::OnWriteState(int playerId)
{
    if (m_delegates)
        m_delegates->onWriteState(playerId);
}

void CPersistenceComponent::OnSetState(int playerId, CAtlString state, CAtlString resources)
{
    if (m_delegates)
        m_delegates->onSetState(playerId, state, resources);
}

int CPersistenceComponent::addOnSetStateListener(boost::function<void(int, CAtlString, CAtlString)> listener)
{
    return m_delegates ? m_delegates->onSetState.addEventListener(listener) : -1;
}

void CPersistenceComponent::removeOnSetStateListener(int id)
{
    if (m_delegates)
        m_delegates->onSetState.removeEventListener(id);
}

void CPersistenceComponent::blockOnSetState(int id)
{
    if (m_delegates)
        m_delegates->onSetState.block(id);
}

void CPersistenceComponent::unblockOnSetState(int id)
{
    if (m_delegates)
        m_delegates->onSetState.unblock(id);
}

int CPersistenceComponent::addSetStateListener(boost::function<void(int, CAtlString, CAtlString)> listener)
{
    return m_delegates ? m_delegates->setState.addEventListener(listener) : -1;
}

void CPersistenceComponent::removeSetStateListener(int id)
{
    if (m_delegates)
        m_delegates->setState.removeEventListener(id);
}

void CPersistenceComponent::blockSetState(int id)
{
    if (m_delegates)
        m_delegates->setState.block(id);
}

void CPersistenceComponent::unblockSetState(int id)
{
    if (m_delegates)
        m_delegates->setState.unblock(id);
}

int CPersistenceComponent::addOnRestoreInitialListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onRestoreInitial.addEventListener(listener) : -1;
}

void CPersistenceComponent::removeOnRestoreInitialListener(int id)
{
    if (m_delegates)
        m_delegates->onRestoreInitial.removeEventListener(id);
}

void CPersistenceComponent::blockOnRestoreInitial(int id)
{
    if (m_delegates)
        m_delegates->onRestoreInitial.block(id);
}

void CPersistenceComponent::unblockOnRestoreInitial(int id)
{
    if (m_delegates)
        m_delegates->onRestoreInitial.unblock(id);
}

int CPersistenceComponent::addOnWriteStateListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->onWriteState.addEventListener(listener) : -1;
}

void CPersistenceComponent::removeOnWriteStateListener(int id)
{
    if (m_delegates)
        m_delegates->onWriteState.removeEventListener(id);
}

void CPersistenceComponent::blockOnWriteState(int id)
{
    if (m_delegates)
        m_delegates->onWriteState.block(id);
}

void CPersistenceComponent::unblockOnWriteState(int id)
{
    if (m_delegates)
        m_delegates->onWriteState.unblock(id);
}
