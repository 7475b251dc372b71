#include "IncomingMessageQueue.h"

#include "MessageConstants.h"
#include "MessageIntf.h"

#include <chrono>
#include <thread>

namespace {

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lets any thread that is ready to run on this processor go first: a
// thread woken here (the GUI thread this one just told, or the socket
// thread with the next message) would otherwise wait for the whole linger,
// as the scheduler does not take the processor from a thread that has run
// so briefly.
void LetReadyThreadsRun()
{
    std::this_thread::yield();
}

} // namespace

CIncomingMessageQueue::CIncomingMessageQueue(CConnectionManager* manager)
    : m_manager(manager), m_clock(SteadyNanoseconds), m_processorCount(std::thread::hardware_concurrency)
{
}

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
    // With one processor a waiting thread would only keep the sender of the
    // next message from running.
    m_linger = CBurstLinger(m_processorCount() > 1 ? CBurstLinger::DEFAULT_LINGER_NS : 0);
    tagLINUX_EVENT_HANDLE* handles[] = {GetStopEvent()->GetNativeEvent(), m_dataEvent.GetNativeEvent()};
    while (WaitForEvents(handles, 2, INFINITE_WAIT) == 1) {
        do {
            m_linger.Woken(m_clock());
            while (std::unique_ptr<CMsgQueueEventIntf> event = Take()) {
                event->Process();
                // A stopping queue leaves the rest unprocessed.
                if (GetStopEvent()->IsSet())
                    return;
            }
        } while (LingerForMore());
    }
}

bool CIncomingMessageQueue::LingerForMore()
{
    const int64_t until = m_linger.Emptied(m_clock());
    if (until == CBurstLinger::NO_LINGER)
        return false;
    while (!m_dataEvent.IsSet()) {
        if (GetStopEvent()->IsSet() || m_clock() >= until)
            return false;
        LetReadyThreadsRun();
    }
    // The producer sets the event inside the queue's lock: wait awake for it
    // to let go, as sleeping on the lock would cost the wake-up saved (past
    // the linger, Take waits for it as usual).
    while (!m_lock.TryLock()) {
        if (m_clock() >= until)
            return true;
        LetReadyThreadsRun();
    }
    m_lock.Unlock();
    return true;
}
