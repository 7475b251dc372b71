#include "ThreadBase.h"

#include "ExceptionBase.h"

#include <poll.h>

#include <cerrno>
#include <climits>
#include <vector>

void* ThreadFunction(void* thread)
{
    static_cast<CThreadBase*>(thread)->Run();
    return nullptr;
}

CThreadBase::CThreadBase() = default;

CThreadBase::~CThreadBase()
{
    if (m_running) {
        Stop();
        Join();
    }
}

void CThreadBase::Start()
{
    if (m_running)
        return;
    m_stopEvent.Reset();
    const bool started = pthread_create(&m_thread, nullptr, ThreadFunction, this) == 0;
    m_hasThread = started;
    m_running = started;
    if (!started)
        throw CSocketLibException(0);
}

void CThreadBase::Stop()
{
    if (m_running)
        m_stopEvent.Set();
}

void CThreadBase::Join()
{
    if (!m_running || !m_hasThread)
        return;
    if (pthread_join(m_thread, nullptr) == 0)
        m_hasThread = false;
}

int CThreadBase::WaitForEvents(tagLINUX_EVENT_HANDLE** handles, unsigned long count, uint32_t timeoutMs)
{
    std::vector<pollfd> entries(count);
    for (unsigned long i = 0; i < count; ++i) {
        tagLINUX_EVENT_HANDLE* handle = handles[i];
        if (handle->pending) {
            handle->reported |= handle->pending;
            handle->pending = 0;
            return static_cast<int>(i);
        }
        entries[i].fd = handle->descriptor;
        entries[i].events = static_cast<short>(handle->interest & 0xFFFF);
        entries[i].revents = 0;
    }
    const int timeout = timeoutMs == INFINITE_WAIT ? -1
                        : timeoutMs > static_cast<uint32_t>(INT_MAX) ? INT_MAX
                                                                     : static_cast<int>(timeoutMs);
    int ready;
    do {
        ready = poll(entries.data(), count, timeout);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return WAIT_ERROR_RESULT;
    if (ready == 0)
        return WAIT_TIMEOUT_RESULT;

    int chosen = WAIT_TIMEOUT_RESULT;
    for (unsigned long i = 0; i < count; ++i) {
        const uint16_t bits = static_cast<uint16_t>(entries[i].revents);
        if (!bits)
            continue;
        if (chosen < 0) {
            handles[i]->reported = bits;
            handles[i]->pending = 0;
            chosen = static_cast<int>(i);
        } else {
            handles[i]->pending = bits;
        }
    }
    return chosen;
}
