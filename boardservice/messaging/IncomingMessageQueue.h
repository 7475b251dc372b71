// The incoming queue of a connection manager: what its sockets receive, their
// closes and the watching of blocking requests are queued as events and
// processed on this one thread, in arrival order.
#pragma once

#include "IncomingMessageQueueIntf.h"
#include "MsgQueueEvents.h"
#include "SCriticalSection.h"
#include "ThreadBase.h"

#include <deque>
#include <memory>

class CIncomingMessageQueue : public CThreadBase, public CIncomingMessageQueueIntf
{
public:
    explicit CIncomingMessageQueue(CConnectionManager* manager);
    // Stops and joins the thread; events still queued are dropped unprocessed.
    ~CIncomingMessageQueue() override;

    void Run() override;
    // Each does nothing for null arguments.
    void OnReceivedMessage(ConnectedObjectIntf* object, MessageBufferIntf* buffer) override;
    void OnDisconnected(ConnectedObjectIntf* object) override;
    // Both do nothing unless the message is a blocking request.
    void MonitorBlockingRequest(MessageIntf* request) override;
    void ClearBlockingRequest(MessageIntf* request) override;

private:
    void Queue(CMsgQueueEventIntf* event);
    // The front event, or null after resetting the data event.
    std::unique_ptr<CMsgQueueEventIntf> Take();

    CConnectionManager* const m_manager;
    CSCriticalSection m_lock;
    std::deque<std::unique_ptr<CMsgQueueEventIntf>> m_events;
    MonitoredRequestList m_monitored;
    CWaitEvent m_dataEvent{false};
};
