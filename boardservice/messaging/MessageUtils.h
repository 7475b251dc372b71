// Looks at single header fields of a received buffer, so that the transport
// routes it without deserializing: each gives its default (id 0, kind async,
// blocking id 0) for a buffer too short for the field.
#pragma once

#include "MessageBuffer.h"

#include <cstdint>
#include <string>

class MessageIntf;

class CMessageUtils
{
public:
    CMessageUtils() = delete;

    static int32_t DecodeMessageID(MessageBufferIntf* buffer);
    static uint8_t DecodeMessageType(MessageBufferIntf* buffer);
    // Only a blocking response yields its blocking id; anything else 0.
    static uint32_t DecodeBlockingID(MessageBufferIntf* buffer);
    // The message's bytes, as a buffer carries them.
    static std::string EncodeMessage(MessageIntf* message);
    // The message as one frame on the wire: its 4-byte big-endian length,
    // then its bytes.
    static std::string EncodeFrame(MessageIntf* message);
};
