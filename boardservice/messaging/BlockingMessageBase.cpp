#include "BlockingMessageBase.h"

#include "MessageConstants.h"
#include "ThreadBase.h"

#include <atomic>

bool CBlockingMessageCommonBase::Deserialize(MessageBufferIntf* buffer)
{
    uint32_t blockingId = m_blockingId;
    const bool done = DeserializeMessage(buffer, &blockingId);
    m_blockingId = blockingId;
    return done;
}

CBlockingRequestMessageBase::CBlockingRequestMessageBase(int32_t messageId, int32_t responseId)
    : CBlockingMessageCommonBase(messageId, NextBlockingID()), m_responseId(responseId)
{
}

CBlockingRequestMessageBase::~CBlockingRequestMessageBase() = default;

uint32_t CBlockingRequestMessageBase::NextBlockingID()
{
    // Addresses do not fit 32 bits here; a counter that skips 0 serves,
    // as long as fewer than 2^32 requests are alive at once.
    static std::atomic<uint32_t> last{0};
    uint32_t id;
    do {
        id = ++last;
    } while (id == 0);
    return id;
}

uint8_t CBlockingRequestMessageBase::GetMessageType()
{
    return CMessageConstants::MESSAGE_TYPE_BLOCKING_REQUEST;
}

void CBlockingRequestMessageBase::SetResponse(MessageBufferIntf* buffer)
{
    {
        CCriticalSectionProtectScope scope(&m_responseLock);
        m_response = buffer;
    }
    m_answered.Set();
}

void CBlockingRequestMessageBase::GetResponse(CSmartPointer<MessageBufferIntf>* out, uint32_t timeoutMs)
{
    *out = nullptr;
    tagLINUX_EVENT_HANDLE* handle = m_answered.GetNativeEvent();
    if (CThreadBase::WaitForEvents(&handle, 1, timeoutMs) != 0)
        return;
    CCriticalSectionProtectScope scope(&m_responseLock);
    *out = m_response;
}

uint8_t CBlockingResponseMessageBase::GetMessageType()
{
    return CMessageConstants::MESSAGE_TYPE_BLOCKING_RESPONSE;
}
