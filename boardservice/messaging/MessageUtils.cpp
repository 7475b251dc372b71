/*
 * Reads header fields at fixed offsets straight from a buffer's bytes, and encodes whole messages
 * into strings. The decoders share one length check and move only a local cursor, so the buffer is
 * left unchanged and can still be deserialized afterwards.
 */
#include "MessageUtils.h"

#include "MessageConstants.h"
#include "MessageIntf.h"
#include "Serializer.h"

using Messaging::CSerializer;

namespace {

// The buffer's bytes when it holds at least `needed` of them; else null.
char* BytesOf(MessageBufferIntf* buffer, uint32_t needed, const char** end)
{
    if (!buffer)
        return nullptr;
    char* data = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&data, &size);
    if (!data || size < needed)
        return nullptr;
    *end = data + size;
    return data;
}

} // namespace

int32_t CMessageUtils::DecodeMessageID(MessageBufferIntf* buffer)
{
    CSmartPointer<MessageBufferIntf> hold(buffer);
    const char* end = nullptr;
    char* cursor = BytesOf(buffer, 4, &end);
    return cursor ? CSerializer::DeserializeInt(&cursor, end) : 0;
}

uint8_t CMessageUtils::DecodeMessageType(MessageBufferIntf* buffer)
{
    CSmartPointer<MessageBufferIntf> hold(buffer);
    const char* end = nullptr;
    // The kind is the fifth byte, behind the 4-byte id.
    char* cursor = BytesOf(buffer, 5, &end);
    if (!cursor)
        return CMessageConstants::MESSAGE_TYPE_ASYNC;
    cursor += 4;
    return CSerializer::DeserializeUnsignedByte(&cursor, end);
}

uint32_t CMessageUtils::DecodeBlockingID(MessageBufferIntf* buffer)
{
    CSmartPointer<MessageBufferIntf> hold(buffer);
    const char* end = nullptr;
    char* cursor = BytesOf(buffer, 9, &end);
    // The length check comes first, so that index 4 is within the data. Nine bytes are the id (4),
    // the kind (1) and the blocking id (4).
    if (!cursor || static_cast<uint8_t>(cursor[4]) != CMessageConstants::MESSAGE_TYPE_BLOCKING_RESPONSE)
        return 0;
    cursor += 5;
    return CSerializer::DeserializeUnsignedInt(&cursor, end);
}

std::string CMessageUtils::EncodeMessage(MessageIntf* message)
{
    CSmartPointer<MessageBufferIntf> buffer;
    message->Serialize(&buffer);
    char* data = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&data, &size);
    // A buffer of size 0 has null data, which must not reach the string constructor.
    return data ? std::string(data, size) : std::string();
}

std::string CMessageUtils::EncodeFrame(MessageIntf* message)
{
    const std::string bytes = EncodeMessage(message);
    std::string frame(4, '\0');
    char* cursor = &frame[0];
    // A 12-byte message gives the prefix 0, 0, 0, 12 and a frame of 16 bytes.
    CSerializer::SerializeUnsignedInt(&cursor, static_cast<uint32_t>(bytes.size()));
    return frame + bytes;
}
