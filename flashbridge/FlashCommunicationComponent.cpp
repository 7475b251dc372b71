#include "FlashCommunicationComponent.h"

#include "ServiceBroker.h"

CFlashCommunicationComponent::CFlashCommunicationComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"iflashcommunicationlibcomponents"), CAtlString(FLASH_COMMUNICATION_GUID));
}

CFlashCommunicationComponent::~CFlashCommunicationComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CFlashCommunicationComponent::FSCommand(int playerId, CAtlString command, CAtlString arguments)
{
    if (m_delegates)
        m_delegates->fsCommand(playerId, command, arguments);
}

int CFlashCommunicationComponent::addFSCommandListener(
    boost::function<void(int, CAtlString const, CAtlString const)> listener)
{
    return m_delegates ? m_delegates->fsCommand.addEventListener(listener) : -1;
}

void CFlashCommunicationComponent::removeFSCommandListener(int id)
{
    if (m_delegates)
        m_delegates->fsCommand.removeEventListener(id);
}

void CFlashCommunicationComponent::blockFSCommand(int id)
{
    if (m_delegates)
        m_delegates->fsCommand.block(id);
}

void CFlashCommunicationComponent::unblockFSCommand(int id)
{
    if (m_delegates)
        m_delegates->fsCommand.unblock(id);
}

void CFlashCommunicationComponent::SetVariable(int playerId, CAtlString target, CAtlString value)
{
    if (m_delegates)
        m_delegates->setVariable(playerId, target, value);
}

int CFlashCommunicationComponent::addSetVariableListener(
    boost::function<void(int, CAtlString const, CAtlString const)> listener)
{
    return m_delegates ? m_delegates->setVariable.addEventListener(listener) : -1;
}

void CFlashCommunicationComponent::removeSetVariableListener(int id)
{
    if (m_delegates)
        m_delegates->setVariable.removeEventListener(id);
}

void CFlashCommunicationComponent::blockSetVariable(int id)
{
    if (m_delegates)
        m_delegates->setVariable.block(id);
}

void CFlashCommunicationComponent::unblockSetVariable(int id)
{
    if (m_delegates)
        m_delegates->setVariable.unblock(id);
}
