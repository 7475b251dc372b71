// Where sockets report what they received and their closes, and where
// blocking requests are watched for their answers: all of it is handled on
// one thread, in arrival order.
#pragma once

class ConnectedObjectIntf;
class MessageBufferIntf;
class MessageIntf;

class CIncomingMessageQueueIntf
{
public:
    virtual ~CIncomingMessageQueueIntf() = default;
    virtual void OnReceivedMessage(ConnectedObjectIntf* object, MessageBufferIntf* buffer) = 0;
    virtual void OnDisconnected(ConnectedObjectIntf* object) = 0;
    virtual void MonitorBlockingRequest(MessageIntf* request) = 0;
    virtual void ClearBlockingRequest(MessageIntf* request) = 0;
};
