#include "IncomingMessageQueue.h"

#include "MessageConstants.h"
#include "MessageIntf.h"

CIncomingMessageQueue::CIncomingMessageQueue(CConnectionManager* manager) : m_manager(manager) {}

CIncomingMessageQueue::~CIncomingMessageQueue()
{
    Stop();
    Join();
    CCriticalSectionProtectScope scope(&m_lock);
    m_events.clear();
    m_monitored.clear();
}

void CIncomingMessageQueue::Queue(CMsgQueueEventIntf* event)
{
    std::unique_ptr<CMsgQueueEventIntf> owned(event);
    CCriticalSectionProtectScope scope(&m_lock);
    m_events.push_back(std::move(owned));
    m_dataEvent.Set();
}

void CIncomingMessageQueue::OnReceivedMessage(ConnectedObjectIntf* object, MessageBufferIntf* buffer)
{
    if (object && buffer)
        Queue(new CIncomingDataEvent(object, buffer, &m_monitored));
}

void CIncomingMessageQueue::OnDisconnected(ConnectedObjectIntf* object)
{
    if (object)
        Queue(new CConnectionClosedEvent(m_manager, object));
}

void CIncomingMessageQueue::MonitorBlockingRequest(MessageIntf* request)
{
    if (request && request->GetMessageType() == CMessageConstants::MESSAGE_TYPE_BLOCKING_REQUEST)
        Queue(new CMonitorBlockingMessageEvent(request, &m_monitored));
}

void CIncomingMessageQueue::ClearBlockingRequest(MessageIntf* request)
{
    if (request && request->GetMessageType() == CMessageConstants::MESSAGE_TYPE_BLOCKING_REQUEST)
        Queue(new CClearBlockingMessageEvent(request, &m_monitored));
}

std::unique_ptr<CMsgQueueEventIntf> CIncomingMessageQueue::Take()
{
    CCriticalSectionProtectScope scope(&m_lock);
    if (m_events.empty()) {
        // Producers queue and set under the same lock: no event is left behind.
        m_dataEvent.Reset();
        return nullptr;
    }
    std::unique_ptr<CMsgQueueEventIntf> event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void CIncomingMessageQueue::Run()
{
    tagLINUX_EVENT_HANDLE* handles[] = {GetStopEvent()->GetNativeEvent(), m_dataEvent.GetNativeEvent()};
    while (WaitForEvents(handles, 2, INFINITE_WAIT) == 1) {
        while (std::unique_ptr<CMsgQueueEventIntf> event = Take()) {
            event->Process();
            // A stopping queue leaves the rest unprocessed.
            if (GetStopEvent()->IsSet())
                return;
        }
    }
}
