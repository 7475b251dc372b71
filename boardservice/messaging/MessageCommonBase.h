// The bases of every message class: the common header (id and kind) and the
// async kind. A class supplies its content's size, writer and reader; the
// reader stops at the end of the received bytes.
#pragma once

#include "MessageIntf.h"

class CMessageCommonBase : public MessageIntf
{
public:
    explicit CMessageCommonBase(int32_t messageId) : m_messageId(messageId) {}
    ~CMessageCommonBase() override;

    int32_t GetMessageID() override { return m_messageId; }
    void PrintDebugTrace() override {}

    virtual int GetContentSize() = 0;
    virtual void SerializeContent(char** cursor) = 0;
    // Reads the content at the cursor, never past end; false (or a thrown
    // CMalformedDataException) when it does not fit.
    virtual bool DeserializeContent(char** cursor, const char* end) = 0;

    static int GetCommonMessageHeaderSize() { return 5; }
    void SerializeCommonMessageHeader(char** cursor);
    // Reads id and kind; true when both are this message's.
    bool DeserializeCommonMessageHeader(char** cursor, const char* end);

protected:
    // The header, the blocking id of the blocking kinds (null for async)
    // and the content, into one buffer of exactly GetMessageSize() bytes.
    void SerializeMessage(CSmartPointer<MessageBufferIntf>* out, const uint32_t* blockingId);
    // The reverse; a blocking id read is stored through blockingId.
    bool DeserializeMessage(MessageBufferIntf* buffer, uint32_t* blockingId);

private:
    const int32_t m_messageId;
};

class CAsyncMessageBase : public CMessageCommonBase
{
public:
    explicit CAsyncMessageBase(int32_t messageId) : CMessageCommonBase(messageId) {}

    uint8_t GetMessageType() override;
    int GetMessageSize() override { return GetCommonMessageHeaderSize() + GetContentSize(); }
    void Serialize(CSmartPointer<MessageBufferIntf>* out) override { SerializeMessage(out, nullptr); }
    bool Deserialize(MessageBufferIntf* buffer) override { return DeserializeMessage(buffer, nullptr); }
};
