// One message: an id that says what it is, a kind (async, blocking request,
// blocking response) and content laid out by its class.
#pragma once

#include "MessageBuffer.h"
#include "ObjectIntf.h"
#include "SmartPointer.h"

#include <cstdint>

class MessageIntf : public virtual ObjectIntf
{
public:
    virtual int32_t GetMessageID() = 0;
    virtual uint8_t GetMessageType() = 0;
    // The byte size of the whole serialized message.
    virtual int GetMessageSize() = 0;
    // out receives a new buffer holding the whole message.
    virtual void Serialize(CSmartPointer<MessageBufferIntf>* out) = 0;
    // Fills the message from a received buffer; false for null, another
    // id or kind, or content that does not fit the buffer.
    virtual bool Deserialize(MessageBufferIntf* buffer) = 0;
    virtual void PrintDebugTrace() = 0;
    ~MessageIntf() override;
};
