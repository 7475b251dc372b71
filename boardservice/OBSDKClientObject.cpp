#include "OBSDKClientObject.h"

#include "OBSDKInternal.h"
#include "RegistrationMessage.h"

void COBSDKClientObject::Create(CSmartPointer<ConnectedObjectIntf>* out, COBSDKInternal* core, int registrationId)
{
    *out = new COBSDKClientObject(core, registrationId);
}

COBSDKClientObject::~COBSDKClientObject() = default;

void COBSDKClientObject::OnConnected()
{
    CSmartPointer<MessageIntf> registration;
    CRegistrationMessage::Create(&registration, m_registrationId);
    TransmitMessage(registration);
}

void COBSDKClientObject::OnMessageReceived(MessageBufferIntf* message)
{
    CCriticalSectionProtectScope scope(&m_coreLock);
    if (m_core)
        m_core->OnMessageReceived(message);
}

void COBSDKClientObject::OnDisconnected()
{
    CCriticalSectionProtectScope scope(&m_coreLock);
    if (m_core)
        m_core->OnDisconnected();
}

void COBSDKClientObject::DisconnectFromOBSDKInternal()
{
    CCriticalSectionProtectScope scope(&m_coreLock);
    m_core = nullptr;
}
