// One endpoint of a connection: it sends messages, waits for the answers of
// blocking requests and receives what its peer sends.
#pragma once

#include "MessageBuffer.h"
#include "MessagingSocketIntf.h"
#include "ObjectIntf.h"
#include "SmartPointer.h"

#include <cstdint>

class CIncomingMessageQueueIntf;
class COutgoingMessageQueueIntf;
class MessageIntf;

class ConnectedObjectIntf : public virtual ObjectIntf
{
public:
    // Joins the object to a socket and its queues (all null: disconnects).
    virtual void SetConnectionState(COutgoingMessageQueueIntf* outgoing, CIncomingMessageQueueIntf* incoming,
                                    MessagingSocketIntf* socket) = 0;
    virtual bool IsConnected() = 0;
    virtual void GetSocket(CSmartPointer<MessagingSocketIntf>* out) = 0;
    // Queues the message; dropped when not connected.
    virtual void TransmitMessage(MessageIntf* message) = 0;
    // Sends a blocking request and waits for its answer; response stays
    // empty when none came in time.
    virtual void TransmitBlockingMessage(MessageIntf* request, CSmartPointer<MessageBufferIntf>* response,
                                         uint32_t timeoutMs) = 0;
    virtual void OnMessageReceived(MessageBufferIntf* buffer) = 0;
    ~ConnectedObjectIntf() override = default;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
};
