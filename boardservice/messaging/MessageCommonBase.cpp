/*
 * Writes and reads the layout shared by the message kinds: a 4-byte id, a 1-byte kind, an optional
 * blocking id, then the content. Derived classes supply the content and its size, while the
 * sequence is fixed here and must stay the same in both directions.
 */
#include "MessageCommonBase.h"

#include "ExceptionBase.h"
#include "MessageConstants.h"
#include "Serializer.h"

#include <cassert>

using Messaging::CSerializer;

MessageIntf::~MessageIntf() = default;

CMessageCommonBase::~CMessageCommonBase() = default;

void CMessageCommonBase::SerializeCommonMessageHeader(char** cursor)
{
    CSerializer::SerializeInt(cursor, GetMessageID());
    CSerializer::SerializeUnsignedByte(cursor, GetMessageType());
}

bool CMessageCommonBase::DeserializeCommonMessageHeader(char** cursor, const char* end)
{
    const int32_t id = CSerializer::DeserializeInt(cursor, end);
    const uint8_t type = CSerializer::DeserializeUnsignedByte(cursor, end);
    return id == GetMessageID() && type == GetMessageType();
}

void CMessageCommonBase::SerializeMessage(CSmartPointer<MessageBufferIntf>* out, const uint32_t* blockingId)
{
    // Content writers get no end pointer, so this size is their only bound. An async message with
    // 7 content bytes takes 5 + 7 = 12.
    const int size = GetMessageSize();
    CMessageBuffer::Create(out, static_cast<uint32_t>(size), nullptr);
    char* cursor = nullptr;
    (*out)->GetInternalBuffer(&cursor, nullptr);
    char* const end = cursor + size;
    SerializeCommonMessageHeader(&cursor);
    if (blockingId)
        CSerializer::SerializeUnsignedInt(&cursor, *blockingId);
    SerializeContent(&cursor);
    // A content writer may write less than it counted, never more.
    assert(cursor <= end);
    (void)end;
}

bool CMessageCommonBase::DeserializeMessage(MessageBufferIntf* buffer, uint32_t* blockingId)
{
    if (!buffer)
        return false;
    CSmartPointer<MessageBufferIntf> hold(buffer);
    char* cursor = nullptr;
    uint32_t size = 0;
    buffer->GetInternalBuffer(&cursor, &size);
    if (!cursor)
        return false;
    const char* const end = cursor + size;
    try {
        if (!DeserializeCommonMessageHeader(&cursor, end))
            return false;
        // Stored before the content is read, so the caller's value may have changed even when the
        // result is false.
        if (blockingId)
            *blockingId = CSerializer::DeserializeUnsignedInt(&cursor, end);
        return DeserializeContent(&cursor, end);
    } catch (const CMalformedDataException&) {
        // Truncated data ends here as a plain false; other exceptions pass through to the caller.
        return false;
    }
}

uint8_t CAsyncMessageBase::GetMessageType()
{
    return CMessageConstants::MESSAGE_TYPE_ASYNC;
}
