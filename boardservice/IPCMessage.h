// The messages of the window-message channel: a posted window message, the
// same message sent for an acknowledgement, and the acknowledgement. A
// window message is a 32-bit number and a list of 32-bit values.
#pragma once

#include "BlockingMessageBase.h"
#include "MessageCommonBase.h"

#include <cstdint>
#include <vector>

// The number, the count and the values, as both message kinds carry them.
// A count of 0 or less travels alone and reads back without values.
class CIPCMessageContent
{
public:
    CIPCMessageContent() = default;
    // Values may be null only with a count of 0 or less; null values count
    // as none.
    CIPCMessageContent(unsigned int message, const int* values, int count);

    unsigned int GetMessageNumber() const { return m_message; }
    // As read or written; the values are there only for a positive count.
    int GetCount() const { return m_count; }
    // Null when there are none.
    int* GetValues() { return m_values.empty() ? nullptr : m_values.data(); }

    int GetSize() const;
    void Serialize(char** cursor) const;
    // False when the count announces more values than the bytes hold.
    bool Deserialize(char** cursor, const char* end);

private:
    uint32_t m_message = 0;
    int32_t m_count = 0;
    std::vector<int> m_values;
};

// A message kind that carries a window message as its content.
template <class Kind> class CIPCContentMessage : public Kind
{
public:
    template <class... KindArguments>
    explicit CIPCContentMessage(const CIPCMessageContent& content, KindArguments... arguments)
        : Kind(arguments...), m_content(content)
    {
    }
    CIPCMessageContent& Content() { return m_content; }

    int GetContentSize() override { return m_content.GetSize(); }
    void SerializeContent(char** cursor) override { m_content.Serialize(cursor); }
    bool DeserializeContent(char** cursor, const char* end) override { return m_content.Deserialize(cursor, end); }

private:
    CIPCMessageContent m_content;
};

class CIPCMessage : public CIPCContentMessage<CAsyncMessageBase>
{
public:
    static constexpr int32_t MESSAGE_ID = 1024;

    CIPCMessage() : CIPCContentMessage(CIPCMessageContent(), MESSAGE_ID) {}
    CIPCMessage(unsigned int message, const int* values, int count)
        : CIPCContentMessage(CIPCMessageContent(message, values, count), MESSAGE_ID)
    {
    }
};

class CIPCACKRequestMessage : public CIPCContentMessage<CBlockingRequestMessageBase>
{
public:
    static constexpr int32_t MESSAGE_ID = 1025;
    static constexpr int32_t RESPONSE_ID = 1026;

    CIPCACKRequestMessage() : CIPCContentMessage(CIPCMessageContent(), MESSAGE_ID, RESPONSE_ID) {}
    CIPCACKRequestMessage(unsigned int message, const int* values, int count)
        : CIPCContentMessage(CIPCMessageContent(message, values, count), MESSAGE_ID, RESPONSE_ID)
    {
    }
};

class CIPCACKResponseMessage : public CBlockingResponseMessageBase
{
public:
    static constexpr int32_t MESSAGE_ID = 1026;
    // What both sides of the channel write and expect; it means nothing more.
    static constexpr uint32_t ACK_CODE = 0x49504341;

    explicit CIPCACKResponseMessage(uint32_t blockingId = 0, uint32_t code = ACK_CODE)
        : CBlockingResponseMessageBase(MESSAGE_ID, blockingId), m_code(code)
    {
    }
    uint32_t GetAcknowledgement() const { return m_code; }

    int GetContentSize() override { return 4; }
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    uint32_t m_code;
};
