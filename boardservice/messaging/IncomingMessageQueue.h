// The incoming queue of a connection manager: what its sockets receive, their
// closes and the watching of blocking requests are queued as events and
// processed on this one thread, in arrival order. While messages come in a
// burst the thread waits awake for the next one rather than sleep between
// them (see CBurstLinger).
#pragma once

#include "BurstLinger.h"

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

    // The clock in nanoseconds that times the bursts; a steady clock unless
    // a test gives its own before the thread starts.
    typedef int64_t (*Clock)();
    void SetClock(Clock clock) { m_clock = clock; }
    // The number of processors, which decides whether the thread may wait
    // awake at all; the system's count unless a test gives its own before
    // the thread starts.
    typedef unsigned (*ProcessorCount)();
    void SetProcessorCount(ProcessorCount count) { m_processorCount = count; }

private:
    void Queue(CMsgQueueEventIntf* event);
    // The front event, or null after resetting the data event.
    std::unique_ptr<CMsgQueueEventIntf> Take();
    // Waits awake for the next event when the linger asks it; true when one
    // came, false when the linger ran out or the thread is stopping.
    bool LingerForMore();

    CConnectionManager* const m_manager;
    CSCriticalSection m_lock;
    std::deque<std::unique_ptr<CMsgQueueEventIntf>> m_events;
    MonitoredRequestList m_monitored;
    CWaitEvent m_dataEvent{false};
    Clock m_clock;
    ProcessorCount m_processorCount;
    CBurstLinger m_linger;
};
