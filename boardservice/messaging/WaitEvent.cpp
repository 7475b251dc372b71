/*
 * Implements the event base, which owns a native handle, and a manual-reset event on a pipe whose
 * read end is that handle's descriptor. Set writes one byte and Reset drains it, both under the
 * lock, while IsSet reads only the atomic flag.
 */
#include "WaitEvent.h"

#include "ExceptionBase.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

CSEventBase::~CSEventBase()
{
    delete m_native;
}

void CSEventBase::SetNativeEvent(tagLINUX_EVENT_HANDLE* handle)
{
    // Setting the handle already held must not delete it, or m_native would dangle.
    if (handle != m_native)
        delete m_native;
    m_native = handle;
}

CWaitEvent::CWaitEvent(bool initialState)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw CSystemException();
    // Only the read end becomes non-blocking: Reset reads until the pipe is empty, and on a
    // blocking descriptor that last read would hang with the lock held.
    const int flags = fcntl(ends[0], F_GETFL);
    if (flags == -1 || fcntl(ends[0], F_SETFL, flags | O_NONBLOCK) == -1) {
        // The close calls may overwrite errno, so it is saved first.
        const int error = errno;
        close(ends[0]);
        close(ends[1]);
        throw CSystemException(error);
    }
    m_writeEnd = ends[1];
    tagLINUX_EVENT_HANDLE* handle = new tagLINUX_EVENT_HANDLE;
    handle->descriptor = ends[0];
    handle->interest = POLLIN | POLLPRI | POLLERR | POLLHUP;
    SetNativeEvent(handle);
    if (initialState)
        Set();
}

CWaitEvent::~CWaitEvent()
{
    CCriticalSectionProtectScope scope(&m_lock);
    close(GetNativeEvent()->descriptor);
    close(m_writeEnd);
    // Deletes the handle and leaves null, which the base destructor then deletes harmlessly.
    SetNativeEvent(nullptr);
}

void CWaitEvent::Set()
{
    CCriticalSectionProtectScope scope(&m_lock);
    if (m_set.load(std::memory_order_relaxed))
        return;
    const char one = '1';
    ssize_t written;
    do {
        written = write(m_writeEnd, &one, 1);
    } while (written < 0 && errno == EINTR);
    m_set.store(written == 1, std::memory_order_release);
}

void CWaitEvent::Reset()
{
    CCriticalSectionProtectScope scope(&m_lock);
    if (!m_set.load(std::memory_order_relaxed))
        return;
    char byte;
    while (read(GetNativeEvent()->descriptor, &byte, 1) > 0) {
    }
    m_set.store(false, std::memory_order_release);
}

bool CWaitEvent::IsSet()
{
    return m_set.load(std::memory_order_acquire);
}
