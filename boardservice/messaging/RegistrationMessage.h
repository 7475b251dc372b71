// The first message a client sends on a new connection: its registration
// id, from which the server makes the connection's endpoint.
#pragma once

#include "MessageCommonBase.h"

class CRegistrationMessage : public CAsyncMessageBase
{
public:
    static void Create(CSmartPointer<MessageIntf>* out, int32_t registrationId);
    static void Create(CSmartPointer<CRegistrationMessage>* out, int32_t registrationId);

    int32_t GetRegistrationID() const { return m_registrationId; }

    int GetContentSize() override { return 4; }
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    explicit CRegistrationMessage(int32_t registrationId);

    int32_t m_registrationId;
};
