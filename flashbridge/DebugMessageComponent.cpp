#include "DebugMessageComponent.h"

#include "ServiceBroker.h"

#include <exception>

CDebugMessageComponent::CDebugMessageComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"idebugmessagehostcomponents"), CAtlString(DEBUG_MESSAGE_HOST_GUID));
    AddSupportedInterface(CAtlString(L"idebugmessagelibcomponents"), CAtlString(DEBUG_MESSAGE_LIB_GUID));
}

CDebugMessageComponent::~CDebugMessageComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

template <class Delegate>
void CDebugMessageComponent::CheckID(Delegate CDebugMessageDelegates::*message, int id) const
{
    // A component without delegates has handed out no id either.
    if (!m_delegates || !(m_delegates->*message).validateID(id))
        throw std::exception();
}

int CDebugMessageComponent::addOnAlertMessageListener(TextListener listener)
{
    return Add(&CDebugMessageDelegates::onAlertMessage, listener);
}

void CDebugMessageComponent::removeOnAlertMessageListener(int id)
{
    CheckID(&CDebugMessageDelegates::onAlertMessage, id);
    Remove(&CDebugMessageDelegates::onAlertMessage, id);
}

void CDebugMessageComponent::blockOnAlertMessage(int id)
{
    CheckID(&CDebugMessageDelegates::onAlertMessage, id);
    Block(&CDebugMessageDelegates::onAlertMessage, id);
}

void CDebugMessageComponent::unblockOnAlertMessage(int id)
{
    CheckID(&CDebugMessageDelegates::onAlertMessage, id);
    Unblock(&CDebugMessageDelegates::onAlertMessage, id);
}

void CDebugMessageComponent::OnAlertMessage(int playerId, CAtlString text)
{
    Raise(&CDebugMessageDelegates::onAlertMessage, playerId, text);
}

int CDebugMessageComponent::addOnTraceMessageListener(TextListener listener)
{
    return Add(&CDebugMessageDelegates::onTraceMessage, listener);
}

void CDebugMessageComponent::removeOnTraceMessageListener(int id)
{
    CheckID(&CDebugMessageDelegates::onTraceMessage, id);
    Remove(&CDebugMessageDelegates::onTraceMessage, id);
}

void CDebugMessageComponent::blockOnTraceMessage(int id)
{
    CheckID(&CDebugMessageDelegates::onTraceMessage, id);
    Block(&CDebugMessageDelegates::onTraceMessage, id);
}

void CDebugMessageComponent::unblockOnTraceMessage(int id)
{
    CheckID(&CDebugMessageDelegates::onTraceMessage, id);
    Unblock(&CDebugMessageDelegates::onTraceMessage, id);
}

void CDebugMessageComponent::OnTraceMessage(int playerId, CAtlString text)
{
    Raise(&CDebugMessageDelegates::onTraceMessage, playerId, text);
}

int CDebugMessageComponent::addOnWarnMessageListener(TextListener listener)
{
    return Add(&CDebugMessageDelegates::onWarnMessage, listener);
}

void CDebugMessageComponent::removeOnWarnMessageListener(int id)
{
    CheckID(&CDebugMessageDelegates::onWarnMessage, id);
    Remove(&CDebugMessageDelegates::onWarnMessage, id);
}

void CDebugMessageComponent::blockOnWarnMessage(int id)
{
    CheckID(&CDebugMessageDelegates::onWarnMessage, id);
    Block(&CDebugMessageDelegates::onWarnMessage, id);
}

void CDebugMessageComponent::unblockOnWarnMessage(int id)
{
    CheckID(&CDebugMessageDelegates::onWarnMessage, id);
    Unblock(&CDebugMessageDelegates::onWarnMessage, id);
}

void CDebugMessageComponent::OnWarnMessage(int playerId, CAtlString text)
{
    Raise(&CDebugMessageDelegates::onWarnMessage, playerId, text);
}
