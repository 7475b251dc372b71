/*
 * Runs a callback over and over on a detached thread and lets the owner stop it without joining.
 * Owner and thread share one record, guarded by its mutex, through shared pointers, so either may
 * go first. ThreadProc ticks the callback, then pauses for the interval or, when there is no work,
 * sleeps until Wake or Release. Release waits for a running tick but gives up once the tick is in
 * an outward call. A process-wide count tells when the threads are gone.
 */
#include "GestureThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

struct GSThreadRecord
{
    std::mutex mutex;
    std::condition_variable changed;
    bool running = true;
    bool inTick = false;
    bool woken = false;
    int outwardCalls = 0;
    // A value of −1, like 0, means no pause between ticks.
    int interval = -1;
    IGSThreadCallback* callback = nullptr;
    std::shared_ptr<IGSThreadCallback> keepAlive;
    pthread_t handle{};
};

namespace {

thread_local GSThreadRecord* t_current = nullptr;
std::atomic<int> s_running{0};
std::mutex s_finishedMutex;
std::condition_variable s_finished;

void ThreadFinished()
{
    // The count drops under the mutex so that WaitForAllThreads cannot check it, miss this notice
    // and then sleep on.
    std::lock_guard<std::mutex> lock(s_finishedMutex);
    --s_running;
    s_finished.notify_all();
}

} // namespace

CGestureThread::CGestureThread() : m_record(std::make_shared<GSThreadRecord>())
{
}

CGestureThread::~CGestureThread()
{
    Release();
}

void CGestureThread::SetCallback(IGSThreadCallback* callback)
{
    std::lock_guard<std::mutex> lock(m_record->mutex);
    m_record->callback = callback;
    // A plain pointer replaces any kept hold, so the caller must keep the callback alive while
    // ticks may run.
    m_record->keepAlive.reset();
}

void CGestureThread::SetCallback(std::shared_ptr<IGSThreadCallback> callback)
{
    std::lock_guard<std::mutex> lock(m_record->mutex);
    m_record->callback = callback.get();
    m_record->keepAlive = std::move(callback);
}

void CGestureThread::SetInterval(int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_record->mutex);
    m_record->interval = milliseconds;
}

bool CGestureThread::InitializeThread()
{
    if (m_started)
        return true;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    bool created = false;
    if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0) {
        auto* argument = new std::shared_ptr<GSThreadRecord>(m_record);
        // Counted before creation, since a quick thread could otherwise finish and subtract first.
        // On failure the count and the argument are taken back here; on success ThreadProc deletes
        // the argument.
        ++s_running;
        if (pthread_create(&m_record->handle, &attributes, &CGestureThread::ThreadProc, argument) == 0) {
            created = true;
        } else {
            ThreadFinished();
            delete argument;
        }
    }
    pthread_attr_destroy(&attributes);
    m_started = created;
    return created;
}

void* CGestureThread::ThreadProc(void* arg)
{
    auto* argument = static_cast<std::shared_ptr<GSThreadRecord>*>(arg);
    std::shared_ptr<GSThreadRecord> record = std::move(*argument);
    delete argument;
    t_current = record.get();

    std::unique_lock<std::mutex> lock(record->mutex);
    while (record->running) {
        record->inTick = true;
        record->woken = false;
        IGSThreadCallback* callback = record->callback;
        // The tick runs without the mutex, because an OutwardCall made inside it has to lock the
        // same mutex.
        lock.unlock();
        if (callback)
            callback->OnGSThreadEvent();
        lock.lock();
        record->inTick = false;
        record->changed.notify_all();
        const int interval = record->interval;
        if (!record->running)
            break;
        // Asked without the lock: the callback takes locks of its own. A
        // Wake after the tick began is kept in `woken`, so none is lost.
        lock.unlock();
        const bool idle = callback && !callback->HasGSThreadWork();
        lock.lock();
        if (idle) {
            record->changed.wait(lock, [&record] { return record->woken || !record->running; });
            continue;
        }
        // An interval of 50 sleeps 50000 microseconds. Unlike the wait above, this pause is not
        // cut short by Wake, and a stop is noticed after it.
        if (interval > 0) {
            lock.unlock();
            usleep(static_cast<useconds_t>(interval) * 1000);
            lock.lock();
        }
    }
    // The thread lets go of a callback it kept alive, which may be the last
    // hold on it when the owner stopped waiting during an outward call.
    std::shared_ptr<IGSThreadCallback> keepAlive = std::move(record->keepAlive);
    record->callback = nullptr;
    lock.unlock();

    // The order matters: with the thread marker gone, a callback destroyed here with its last hold
    // cannot reach the released record, and the count drops only after that destructor has run.
    t_current = nullptr;
    record.reset();
    keepAlive.reset();
    ThreadFinished();
    return nullptr;
}

void CGestureThread::Wake()
{
    std::lock_guard<std::mutex> lock(m_record->mutex);
    m_record->woken = true;
    m_record->changed.notify_all();
}

bool CGestureThread::Release()
{
    std::unique_lock<std::mutex> lock(m_record->mutex);
    m_record->running = false;
    m_record->changed.notify_all(); // a thread sleeping for want of work leaves
    if (!m_started || m_released)
        return true;
    m_released = true;
    m_record->changed.wait(lock, [this] {
        return !m_record->inTick || m_record->outwardCalls > 0;
    });
    // False means the wait ended during an outward call with the tick still running, so the
    // callback is still in use and must outlive that tick.
    return !m_record->inTick;
}

CGestureThread::OutwardCall::OutwardCall() : m_record(t_current)
{
    if (!m_record)
        return;
    std::lock_guard<std::mutex> lock(m_record->mutex);
    ++m_record->outwardCalls;
    m_record->changed.notify_all();
}

CGestureThread::OutwardCall::~OutwardCall()
{
    if (!m_record)
        return;
    std::lock_guard<std::mutex> lock(m_record->mutex);
    --m_record->outwardCalls;
}

bool CGestureThread::IsCurrentThreadStopping()
{
    if (!t_current)
        return false;
    std::lock_guard<std::mutex> lock(t_current->mutex);
    return !t_current->running;
}

int CGestureThread::RunningThreads()
{
    return s_running.load();
}

bool CGestureThread::WaitForAllThreads(int milliseconds)
{
    std::unique_lock<std::mutex> lock(s_finishedMutex);
    // Gives true at once when no thread is running, and false if the time runs out while one still
    // is.
    return s_finished.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [] { return s_running.load() == 0; });
}
