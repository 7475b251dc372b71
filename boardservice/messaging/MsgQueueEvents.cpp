#include "MsgQueueEvents.h"

#include "BlockingMessageBase.h"
#include "ConnectionManager.h"
#include "MessageUtils.h"

#include <algorithm>

void CIncomingDataEvent::Process()
{
    const int32_t messageId = CMessageUtils::DecodeMessageID(m_buffer);
    const uint32_t blockingId = CMessageUtils::DecodeBlockingID(m_buffer);
    if (blockingId == 0) {
        m_object->OnMessageReceived(m_buffer);
        return;
    }
    // A response goes to the requests that wait for it, or nowhere.
    for (MessageIntf* entry : *m_monitored) {
        auto* request = dynamic_cast<CBlockingRequestMessageBase*>(entry);
        if (request && request->GetBlockingID() == blockingId && request->GetResponseID() == messageId)
            request->SetResponse(m_buffer);
    }
}

void CConnectionClosedEvent::Process()
{
    m_manager->RemoveConnection(m_object);
}

void CMonitorBlockingMessageEvent::Process()
{
    m_monitored->push_back(m_request);
}

void CClearBlockingMessageEvent::Process()
{
    auto it = std::find_if(m_monitored->begin(), m_monitored->end(),
                           [this](const CSmartPointer<MessageIntf>& entry) { return entry.Get() == m_request.Get(); });
    if (it != m_monitored->end())
        m_monitored->erase(it);
}
