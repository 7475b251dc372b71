#include "GalleryThreadBase.h"

#include <QCoreApplication>

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

CGalleryThreadBase::~CGalleryThreadBase()
{
    if (m_started)
        pthread_join(m_thread, nullptr);
}

HRESULT CGalleryThreadBase::Start(bool inlineRun)
{
    if (inlineRun) {
        RunProc();
        return S_OK;
    }
    if (m_running)
        return E_FAIL;
    if (m_started) {
        pthread_join(m_thread, nullptr);
        m_started = false;
    }
    m_running = true;
    if (pthread_create(&m_thread, nullptr, &CGalleryThreadBase::Run, this) != 0) {
        m_running = false;
        return E_FAIL;
    }
    m_started = true;
    return S_OK;
}

void* CGalleryThreadBase::Run(void* self)
{
    SetLowPriority();
    static_cast<CGalleryThreadBase*>(self)->RunProc();
    return nullptr;
}

void CGalleryThreadBase::RunProc()
{
    m_running = true;
    m_exitCode = ThreadProc();
    m_running = false;
    if (m_observer)
        m_observer->NotifyThreadExit(this);
}

void CGalleryThreadBase::Sleep(double seconds)
{
    if (!(seconds > 0))
        return;
    struct timespec wait;
    wait.tv_sec = static_cast<time_t>(seconds);
    wait.tv_nsec = std::min(999999999L, static_cast<long>((seconds - static_cast<double>(wait.tv_sec)) * 1e9));
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void CGalleryThreadBase::SetLowPriority()
{
    int policy = 0;
    struct sched_param parameters;
    if (pthread_getschedparam(pthread_self(), &policy, &parameters) != 0)
        return;
    parameters.sched_priority = sched_get_priority_min(policy);
    pthread_setschedparam(pthread_self(), policy, &parameters);
}

void CGalleryThreadBase::Join()
{
    if (!m_started)
        return;
    while (m_running) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        Sleep(0.01);
    }
    pthread_join(m_thread, nullptr);
    m_started = false;
}
