// The base of the gallery's workers on plain POSIX threads: ThreadProc run
// on the caller's thread or on a new thread of lowered priority, with a
// cancel flag the work polls, the result kept as exit code, and one observer
// told when the work has ended.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "WinTypes.h"

class CGalleryThreadBase;

class IGalleryThreadObserver
{
public:
    virtual ~IGalleryThreadObserver() {}
    // Called once per run, on the thread that ran the work, after the worker
    // stopped counting as running and its exit code was stored.
    virtual void NotifyThreadExit(CGalleryThreadBase* thread) = 0;
};

// The scheduling calls of SetLowPriority, replaceable so that tests can see
// which thread is lowered and how a policy without priorities is reported.
struct CGalleryThreadScheduling {
    int (*getParameters)(pthread_t thread, int* policy, struct sched_param* parameters);
    int (*priorityMinimum)(int policy);
    int (*priorityMaximum)(int policy);
    int (*setParameters)(pthread_t thread, int policy, const struct sched_param* parameters);
};

class CGalleryThreadBase
{
public:
    CGalleryThreadBase() = default;
    explicit CGalleryThreadBase(IGalleryThreadObserver* observer) : m_observer(observer) {}
    // Waits while a thread of this worker is still inside it (the owner
    // normally joins first); never on that thread itself.
    virtual ~CGalleryThreadBase();
    CGalleryThreadBase(const CGalleryThreadBase&) = delete;
    CGalleryThreadBase& operator=(const CGalleryThreadBase&) = delete;

    // inlineRun: the work and the observer call on this thread, then S_OK
    // whatever the work answered. Otherwise a new thread runs them: S_OK, or
    // E_FAIL when no thread can be made or this worker still runs.
    HRESULT Start(bool inlineRun);
    // Asks the work to stop at its next check and ends its WaitForCancel;
    // interrupts nothing else.
    void Cancel();
    bool IsCancelled() const { return m_cancelled; }
    // From Start on for a thread; while the work runs for an inline run.
    bool IsRunning() const { return m_running; }
    // What ThreadProc answered last; 0 before any run.
    int32_t GetExitCode() const { return m_exitCode; }
    // Set before Start; not changed while the worker runs.
    void SetObserver(IGalleryThreadObserver* observer) { m_observer = observer; }
    // Blocks the calling thread; fractions allowed, a negative time is none.
    // Neither a cancel nor a signal lengthens it again.
    static void Sleep(double seconds);
    // The nanosleep interval of Sleep.
    static struct timespec SleepInterval(double seconds);
    // Blocks the calling thread for the time given or until Cancel, which
    // comes first; true when cancelled. A worker that waits between passes
    // sleeps through it, where polling the flag would wake it.
    bool WaitForCancel(double seconds);
    // The lowest priority of the scheduling policy of this worker's own
    // thread, when called on it; nothing elsewhere (an inline run never
    // lowers its caller).
    void SetLowPriority();
    // Returns once the worker's thread has finished with it (observer call
    // included), keeping the calling thread's Qt events flowing meanwhile;
    // at once when there is no such thread or when called on it.
    void Join();

    // Null restores the system's calls.
    static void SetScheduling(const CGalleryThreadScheduling* calls);

protected:
    virtual int32_t ThreadProc() = 0;
    // For workers that run again after a cancelled run.
    void ClearCancel() { m_cancelled = false; }

private:
    struct Launch;
    static void* Run(void* launch);
    void RunWork();
    bool OnOwnThread() const;

    std::atomic<bool> m_cancelled{false};
    std::mutex m_cancelLock;
    std::condition_variable m_cancelSignal;
    IGalleryThreadObserver* m_observer = nullptr;
    std::atomic<bool> m_running{false};
    std::atomic<int32_t> m_exitCode{0};
    std::atomic<pthread_t> m_thread{0};
    // Set by the thread as the last thing it does with this worker; the
    // thread keeps its own reference, so the worker may be gone by then.
    std::shared_ptr<std::atomic<bool>> m_left;
};
