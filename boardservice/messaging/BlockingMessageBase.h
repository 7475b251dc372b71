// The blocking kinds: a request that waits for its answer, and the response
// that carries the request's blocking id back. The header of both holds the
// blocking id after the kind.
#pragma once

#include "MessageCommonBase.h"
#include "WaitEvent.h"

class CBlockingMessageCommonBase : public CMessageCommonBase
{
public:
    CBlockingMessageCommonBase(int32_t messageId, uint32_t blockingId)
        : CMessageCommonBase(messageId), m_blockingId(blockingId)
    {
    }

    uint32_t GetBlockingID() const { return m_blockingId; }
    void SetBlockingID(uint32_t blockingId) { m_blockingId = blockingId; }

    int GetMessageSize() override { return GetCommonMessageHeaderSize() + 4 + GetContentSize(); }
    void Serialize(CSmartPointer<MessageBufferIntf>* out) override { SerializeMessage(out, &m_blockingId); }
    bool Deserialize(MessageBufferIntf* buffer) override;

private:
    uint32_t m_blockingId;
};

class CBlockingRequestMessageBase : public CBlockingMessageCommonBase
{
public:
    // The blocking id is new and never 0, so that the answer finds this
    // request among all requests alive in the process.
    CBlockingRequestMessageBase(int32_t messageId, int32_t responseId);
    ~CBlockingRequestMessageBase() override;

    uint8_t GetMessageType() override;
    // The message id that the answer carries.
    int32_t GetResponseID() const { return m_responseId; }
    // Holds the answer (replacing an earlier one) and wakes the waiter.
    void SetResponse(MessageBufferIntf* buffer);
    // Empties out, then waits up to timeoutMs for the answer; out stays
    // empty when none came. Once answered, every call returns at once.
    void GetResponse(CSmartPointer<MessageBufferIntf>* out, uint32_t timeoutMs);

private:
    static uint32_t NextBlockingID();

    const int32_t m_responseId;
    CWaitEvent m_answered{false};
    CSCriticalSection m_responseLock;
    CSmartPointer<MessageBufferIntf> m_response;
};

class CBlockingResponseMessageBase : public CBlockingMessageCommonBase
{
public:
    CBlockingResponseMessageBase(int32_t messageId, uint32_t blockingId)
        : CBlockingMessageCommonBase(messageId, blockingId)
    {
    }

    uint8_t GetMessageType() override;
};
