// A socket that carries frames: it cuts received bytes into message buffers
// for the incoming queue and writes queued buffers as frames.
#pragma once

#include "MessageBuffer.h"
#include "ObjectIntf.h"

#include <cstdint>

class CIncomingMessageQueueIntf;
class CSocketEvent;
class ConnectedObjectIntf;

class MessagingSocketIntf : public virtual ObjectIntf
{
public:
    virtual void SetConnectedObject(ConnectedObjectIntf* object) = 0;
    virtual void SetEventQueue(CIncomingMessageQueueIntf* queue) = 0;
    virtual CSocketEvent* GetSocketEvent() = 0;
    virtual int GetNativeSocket() = 0;
    // On readiness to read: every complete frame goes to the incoming queue.
    virtual void ReadMoreData() = 0;
    // Queues the buffer (null: none) and writes on until the socket blocks.
    virtual void SendMoreData(MessageBufferIntf* buffer) = 0;
    // Tells the incoming queue of the close and drops the connected object.
    virtual void OnClosed() = 0;
    // Blocking transfers of an exact byte count, before a connection is added.
    virtual bool ReadFully(char* buffer, uint32_t length, uint32_t timeoutMs) = 0;
    virtual bool WriteFully(const char* buffer, uint32_t length, uint32_t timeoutMs) = 0;
    ~MessagingSocketIntf() override = default;
};
