// The base of the gallery's workers: ThreadProc run on the caller's thread
// or on a new low-priority thread, with a cancel flag the work polls and an
// observer told when it ends.
#pragma once

#include <pthread.h>

#include <atomic>

#include "WinTypes.h"

class CGalleryThreadBase;

class IGalleryThreadObserver
{
public:
    virtual ~IGalleryThreadObserver() {}
    // Called on the worker's thread once ThreadProc has returned.
    virtual void NotifyThreadExit(CGalleryThreadBase* thread) = 0;
};

class CGalleryThreadBase
{
public:
    explicit CGalleryThreadBase(IGalleryThreadObserver* observer = nullptr) : m_observer(observer) {}
    // Waits for a started thread.
    virtual ~CGalleryThreadBase();
    CGalleryThreadBase(const CGalleryThreadBase&) = delete;
    CGalleryThreadBase& operator=(const CGalleryThreadBase&) = delete;

    // inlineRun: ThreadProc on this thread; else on a new thread (E_FAIL
    // when none can be made, or one is still running).
    HRESULT Start(bool inlineRun);
    void Cancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }
    bool IsRunning() const { return m_running; }
    // ThreadProc's result of the last run.
    HRESULT GetExitCode() const { return m_exitCode; }
    // Fractions allowed; a negative time counts as none.
    static void Sleep(double seconds);
    // The lowest priority of the calling thread's scheduling policy.
    static void SetLowPriority();
    // Waits for a started thread's end, handling the user interface's
    // events meanwhile.
    void Join();

protected:
    virtual HRESULT ThreadProc() = 0;
    void ClearCancel() { m_cancelled = false; }

private:
    static void* Run(void* self);
    void RunProc();

    IGalleryThreadObserver* m_observer;
    pthread_t m_thread{};
    bool m_started = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_running{false};
    std::atomic<HRESULT> m_exitCode{S_OK};
};
