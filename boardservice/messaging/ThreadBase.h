// A thread of the messaging library with its stop event, and the wait on
// several event handles at once that every thread body is built around.
// A subclass stops and joins its thread in its own destructor, before its
// members go; the base does so again only as a last resort.
#pragma once

#include "WaitEvent.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>

class CThreadBase
{
public:
    // A time-out that waits without limit.
    static constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;
    static constexpr int WAIT_TIMEOUT_RESULT = -2;
    static constexpr int WAIT_ERROR_RESULT = -1;

    CThreadBase();
    virtual ~CThreadBase();
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;

    // The body: waits on the stop event among its events and returns when
    // it is reported.
    virtual void Run() = 0;
    // Starts the thread once; throws CSocketLibException(0) when it cannot.
    virtual void Start();
    // Signals the stop event of a started thread.
    virtual void Stop();
    // Waits for a started thread to end.
    virtual void Join();

    // The index of the handle that became ready, WAIT_TIMEOUT_RESULT after
    // the time-out, WAIT_ERROR_RESULT when the wait fails. Among handles
    // ready together the lowest index wins; the others are handed out by
    // the next calls, in index order, before anything is polled again.
    static int WaitForEvents(tagLINUX_EVENT_HANDLE** handles, unsigned long count, uint32_t timeoutMs);

    CWaitEvent* GetStopEvent() { return &m_stopEvent; }
    bool IsRunning() const { return m_running; }

private:
    pthread_t m_thread{};
    bool m_hasThread = false;
    std::atomic<bool> m_running{false};
    CWaitEvent m_stopEvent{false};
};

// The entry of every library thread: runs the object's body.
void* ThreadFunction(void* thread);
