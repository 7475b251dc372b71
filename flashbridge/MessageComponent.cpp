#include "MessageComponent.h"

#include "ServiceBroker.h"

const char* const MSG_ONSENDFLASHMESSAGE = "onSendFlashMessage";
const char* const MSG_ONSENDHOSTMESSAGE = "onSendHostMessage";

CMessageComponent::CMessageComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"imessagehostcomponents"), CAtlString(MESSAGE_HOST_GUID));
    AddSupportedInterface(CAtlString(L"imessagelibcomponents"), CAtlString(MESSAGE_LIB_GUID));
}

CMessageComponent::~CMessageComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CMessageComponent::onSendHostMessage(int playerId, CAtlString text)
{
    Raise(&CMessageDelegates::onSendHostMessage, playerId, text);
}

void CMessageComponent::onSendFlashMessage(int playerId, CAtlString text)
{
    Raise(&CMessageDelegates::onSendFlashMessage, playerId, text);
}

int CMessageComponent::addonSendFlashMessageListener(boost::function<void(int, CAtlString const)> listener)
{
    return Add(&CMessageDelegates::onSendFlashMessage, listener);
}

void CMessageComponent::removeonSendFlashMessageListener(int id)
{
    Remove(&CMessageDelegates::onSendFlashMessage, id);
}

void CMessageComponent::blockonSendFlashMessage(int id)
{
    Block(&CMessageDelegates::onSendFlashMessage, id);
}

void CMessageComponent::unblockonSendFlashMessage(int id)
{
    Unblock(&CMessageDelegates::onSendFlashMessage, id);
}

int CMessageComponent::addonSendHostMessageListener(boost::function<void(int, CAtlString const)> listener)
{
    return Add(&CMessageDelegates::onSendHostMessage, listener);
}

void CMessageComponent::removeonSendHostMessageListener(int id)
{
    Remove(&CMessageDelegates::onSendHostMessage, id);
}

void CMessageComponent::blockonSendHostMessage(int id)
{
    Block(&CMessageDelegates::onSendHostMessage, id);
}

void CMessageComponent::unblockonSendHostMessage(int id)
{
    Unblock(&CMessageDelegates::onSendHostMessage, id);
}
