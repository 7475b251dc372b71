// The periodic thread of the gesture library: calls its callback, sleeps
// for its interval, over and over, on a detached POSIX thread.
#pragma once

#include <memory>

class IGSThreadCallback
{
public:
    virtual ~IGSThreadCallback() = default;
    virtual void OnGSThreadEvent() = 0;
    // Whether a tick now would do anything. A thread whose callback has
    // nothing to do sleeps until CGestureThread::Wake, not every interval.
    virtual bool HasGSThreadWork() { return true; }
};

class CGestureThread
{
public:
    CGestureThread();
    ~CGestureThread();
    CGestureThread(const CGestureThread&) = delete;
    CGestureThread& operator=(const CGestureThread&) = delete;

    // A callback that must outlive the thread.
    void SetCallback(IGSThreadCallback* callback);
    // A callback the running thread keeps alive, so that a tick may finish
    // after the owner has gone.
    void SetCallback(std::shared_ptr<IGSThreadCallback> callback);
    void SetInterval(int milliseconds);
    bool InitializeThread();
    // Tells a thread that may be sleeping for want of work that some came.
    void Wake();
    bool IsStarted() const { return m_started; }

    // Stops the thread and waits until it has finished its current tick.
    // A tick inside an outward call (which may wait for the caller) is not
    // waited for: the answer is then false, and the thread leaves its loop
    // once that call returns.
    bool Release();

    // Marks a call out of the library made from a tick, for its lifetime.
    // Does nothing on threads that are not gesture threads.
    class OutwardCall
    {
    public:
        OutwardCall();
        ~OutwardCall();
        OutwardCall(const OutwardCall&) = delete;
        OutwardCall& operator=(const OutwardCall&) = delete;

    private:
        struct GSThreadRecord* m_record;
    };

    // True on a gesture thread that its owner has stopped: the tick outlived
    // its owner and must leave everything but its own state alone.
    static bool IsCurrentThreadStopping();
    // Gesture threads that have not yet left their loop.
    static int RunningThreads();
    // Waits, at most `milliseconds`, until every gesture thread has left its
    // loop and let go of its callback; answers whether they all have.
    static bool WaitForAllThreads(int milliseconds);

private:
    static void* ThreadProc(void* arg);

    std::shared_ptr<GSThreadRecord> m_record;
    bool m_started = false;
    bool m_released = false;
};
