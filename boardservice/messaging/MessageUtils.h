// Looks at single header fields of a received buffer, so that the transport
// routes it without deserializing: each gives its default (id 0, kind async,
// blocking id 0) for a buffer too short for the field.
#pragma once

#include "MessageBuffer.h"

#include <cstdint>

class CMessageUtils
{
public:
    CMessageUtils() = delete;

    static int32_t DecodeMessageID(MessageBufferIntf* buffer);
    static uint8_t DecodeMessageType(MessageBufferIntf* buffer);
    // Only a blocking response yields its blocking id; anything else 0.
    static uint32_t DecodeBlockingID(MessageBufferIntf* buffer);
};
