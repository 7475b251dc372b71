// A client core's endpoint in the messaging library: it registers on every
// new connection and hands what the board service sends, and the close of
// the connection, to its core until the core lets go of it.
#pragma once

#include "ConnectedObjectBase.h"

class COBSDKInternal;

class COBSDKClientObject : public CConnectedObjectBase
{
public:
    static void Create(CSmartPointer<ConnectedObjectIntf>* out, COBSDKInternal* core, int registrationId);

    // Sends the registration: the first message of every connection.
    void OnConnected() override;
    void OnMessageReceived(MessageBufferIntf* message) override;
    void OnDisconnected() override;
    // After it returns no callback reaches the core; one under way is
    // waited for.
    void DisconnectFromOBSDKInternal();

private:
    COBSDKClientObject(COBSDKInternal* core, int registrationId) : m_core(core), m_registrationId(registrationId) {}
    ~COBSDKClientObject() override;

    COBSDKInternal* m_core;
    const int m_registrationId;
    CSCriticalSection m_coreLock;
};
