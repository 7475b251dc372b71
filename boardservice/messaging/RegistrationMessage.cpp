#include "RegistrationMessage.h"

#include "MessageConstants.h"
#include "Serializer.h"

using Messaging::CSerializer;

CRegistrationMessage::CRegistrationMessage(int32_t registrationId)
    : CAsyncMessageBase(CMessageConstants::REGISTRATION_MESSAGE_ID), m_registrationId(registrationId)
{
}

void CRegistrationMessage::Create(CSmartPointer<MessageIntf>* out, int32_t registrationId)
{
    *out = new CRegistrationMessage(registrationId);
}

void CRegistrationMessage::Create(CSmartPointer<CRegistrationMessage>* out, int32_t registrationId)
{
    *out = new CRegistrationMessage(registrationId);
}

void CRegistrationMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeInt(cursor, m_registrationId);
}

bool CRegistrationMessage::DeserializeContent(char** cursor, const char* end)
{
    m_registrationId = CSerializer::DeserializeInt(cursor, end);
    return true;
}
