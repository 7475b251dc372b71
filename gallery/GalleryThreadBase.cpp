#include "GalleryThreadBase.h"

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

const CGalleryThreadScheduling kSystemScheduling = {
    &pthread_getschedparam, &sched_get_priority_min, &sched_get_priority_max, &pthread_setschedparam};

std::atomic<const CGalleryThreadScheduling*> g_scheduling{&kSystemScheduling};

// A short nap between two passes of a waiting loop, so that waiting for a
// worker does not keep a processor busy.
void Nap()
{
    struct timespec nap = {0, 1000000};
    nanosleep(&nap, nullptr);
}

} // namespace

struct CGalleryThreadBase::Launch {
    CGalleryThreadBase* worker;
    std::shared_ptr<std::atomic<bool>> left;
};

CGalleryThreadBase::~CGalleryThreadBase()
{
    if (!m_left || OnOwnThread())
        return;
    while (!*m_left)
        Nap();
}

HRESULT CGalleryThreadBase::Start(bool inlineRun)
{
    if (inlineRun) {
        // Not on a thread of its own: nothing of this run may be lowered.
        if (!m_running)
            m_thread = 0;
        RunWork();
        return S_OK;
    }
    if (m_running)
        return E_FAIL;
    m_running = true;
    std::shared_ptr<std::atomic<bool>> left = std::make_shared<std::atomic<bool>>(false);
    Launch* launch = new Launch{this, left};
    pthread_t thread = 0;
    if (pthread_create(&thread, nullptr, &CGalleryThreadBase::Run, launch) != 0) {
        delete launch;
        m_running = false;
        return E_FAIL;
    }
    // Join waits for the running flag and the thread's last touch, never for
    // the thread itself, so nobody would reap it otherwise.
    pthread_detach(thread);
    m_thread = thread;
    m_left = left;
    return S_OK;
}

void* CGalleryThreadBase::Run(void* launch)
{
    Launch* own = static_cast<Launch*>(launch);
    std::shared_ptr<std::atomic<bool>> left = own->left;
    CGalleryThreadBase* worker = own->worker;
    delete own;
    // Start stores the handle only once pthread_create has returned, which
    // may be after this thread has begun.
    worker->m_thread = pthread_self();
    worker->RunWork();
    *left = true;
    return nullptr;
}

void CGalleryThreadBase::RunWork()
{
    SetLowPriority();
    m_running = true;
    const int32_t result = ThreadProc();
    IGalleryThreadObserver* observer = m_observer;
    m_exitCode = result;
    m_running = false;
    if (observer)
        observer->NotifyThreadExit(this);
}

bool CGalleryThreadBase::OnOwnThread() const
{
    const pthread_t thread = m_thread;
    return thread != 0 && pthread_equal(thread, pthread_self());
}

struct timespec CGalleryThreadBase::SleepInterval(double seconds)
{
    struct timespec interval = {0, 0};
    if (!(seconds > 0))
        return interval;
    const double most = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (!std::isfinite(seconds) || seconds > most)
        seconds = most;
    const double whole = std::floor(seconds);
    interval.tv_sec = static_cast<time_t>(whole);
    interval.tv_nsec = static_cast<long>((seconds - whole) * 1000000000.0);
    if (interval.tv_nsec > 999999999L)
        interval.tv_nsec = 999999999L;
    return interval;
}

void CGalleryThreadBase::Sleep(double seconds)
{
    const struct timespec interval = SleepInterval(seconds);
    if (interval.tv_sec == 0 && interval.tv_nsec == 0)
        return;
    nanosleep(&interval, nullptr);
}

void CGalleryThreadBase::Cancel()
{
    {
        std::lock_guard<std::mutex> hold(m_cancelLock);
        m_cancelled = true;
    }
    m_cancelSignal.notify_all();
}

bool CGalleryThreadBase::WaitForCancel(double seconds)
{
    const struct timespec interval = SleepInterval(seconds);
    const auto wait = std::chrono::seconds(interval.tv_sec) + std::chrono::nanoseconds(interval.tv_nsec);
    std::unique_lock<std::mutex> hold(m_cancelLock);
    return m_cancelSignal.wait_for(hold, wait, [this] { return m_cancelled.load(); });
}

void CGalleryThreadBase::SetLowPriority()
{
    if (!OnOwnThread())
        return;
    const CGalleryThreadScheduling* calls = g_scheduling;
    const pthread_t self = pthread_self();
    int policy = 0;
    struct sched_param parameters = {};
    if (calls->getParameters(self, &policy, &parameters) != 0) {
        std::fputs("Failed to get thread scheduling policy\n", stderr);
        return;
    }
    const int lowest = calls->priorityMinimum(policy);
    const int highest = calls->priorityMaximum(policy);
    if (lowest == -1 || highest == -1) {
        std::fputs("Failed to determine thread scheduling ranges\n", stderr);
        return;
    }
    // Under the ordinary Linux policy both limits are 0, so this changes
    // nothing there; it matters for the real-time policies.
    parameters.sched_priority = lowest;
    calls->setParameters(self, policy, &parameters);
}

void CGalleryThreadBase::Join()
{
    const std::shared_ptr<std::atomic<bool>> left = m_left;
    if (!left || OnOwnThread())
        return;
    while (!*left) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        Nap();
    }
}

void CGalleryThreadBase::SetScheduling(const CGalleryThreadScheduling* calls)
{
    g_scheduling = calls ? calls : &kSystemScheduling;
}
