// Stand-ins for the tests and the fuzz harness of the messaging library: an
// endpoint that does nothing, an incoming queue that keeps what sockets
// report, and a check that every message kind reads a received buffer
// safely and writes back exactly the bytes it accepted.
#pragma once

#include "ConnectedObjectIntf.h"
#include "IncomingMessageQueueIntf.h"
#include "MessageBuffer.h"
#include "SmartPointer.h"

#include <vector>

class CNullConnectedObject : public ConnectedObjectIntf
{
public:
    void SetConnectionState(COutgoingMessageQueueIntf*, CIncomingMessageQueueIntf*, MessagingSocketIntf*) override {}
    bool IsConnected() override { return false; }
    void GetSocket(CSmartPointer<MessagingSocketIntf>* out) override;
    void TransmitMessage(MessageIntf*) override {}
    void TransmitBlockingMessage(MessageIntf*, CSmartPointer<MessageBufferIntf>* response, uint32_t) override;
    void OnMessageReceived(MessageBufferIntf*) override {}
    void OnConnected() override {}
    void OnDisconnected() override {}
};

// Keeps every buffer and close, in the order reported.
class CRecordingMessageQueue : public CIncomingMessageQueueIntf
{
public:
    void OnReceivedMessage(ConnectedObjectIntf* object, MessageBufferIntf* buffer) override;
    void OnDisconnected(ConnectedObjectIntf* object) override;
    void MonitorBlockingRequest(MessageIntf*) override {}
    void ClearBlockingRequest(MessageIntf*) override {}

    std::vector<ConnectedObjectIntf*> objects;
    std::vector<CSmartPointer<MessageBufferIntf>> buffers;
    std::vector<ConnectedObjectIntf*> closed;
};

// Reads the buffer as a registration and as each variable-data message of
// its id, and reads every accepted list with several sets of out pointers.
// False when a kind that accepted the buffer writes other bytes than the
// ones it read.
bool EveryMessageKindReadsAndWritesBack(MessageBufferIntf* buffer);
