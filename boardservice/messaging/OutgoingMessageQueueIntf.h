// Where a connected object hands its messages to be sent: the I/O thread
// that serves its socket.
#pragma once

class MessageIntf;
class MessagingSocketIntf;

class COutgoingMessageQueueIntf
{
public:
    virtual ~COutgoingMessageQueueIntf() = default;
    // Serializes the message on the caller's thread and queues it.
    virtual void OnSendMessage(MessagingSocketIntf* socket, MessageIntf* message) = 0;
};
