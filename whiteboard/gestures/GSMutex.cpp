/*
 * Wraps a POSIX mutex with a scoped lock, and builds a library lock that one thread may nest by
 * counting its depth per thread.
 */
#include "GSMutex.h"

#include <mutex>

CGSMutex::CGSMutex()
{
    pthread_mutex_init(&m_mutex, nullptr);
}

CGSMutex::~CGSMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void CGSMutex::Begin()
{
    pthread_mutex_lock(&m_mutex);
}

void CGSMutex::End()
{
    pthread_mutex_unlock(&m_mutex);
}

CGSLock::CGSLock(CGSMutex* mutex) : m_mutex(mutex)
{
    if (m_mutex)
        m_mutex->Begin();
}

CGSLock::~CGSLock()
{
    if (m_mutex)
        m_mutex->End();
}

namespace {

std::mutex& LibraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Each thread counts its own nesting; the mutex is locked on the step from 0 to 1 and unlocked on
// the step back to 0.
thread_local int t_libraryDepth = 0;

} // namespace

CGSLibraryLock::CGSLibraryLock()
{
    if (t_libraryDepth++ == 0)
        LibraryMutex().lock();
}

CGSLibraryLock::~CGSLibraryLock()
{
    if (--t_libraryDepth == 0)
        LibraryMutex().unlock();
}

bool CGSLibraryLock::IsHeld()
{
    return t_libraryDepth > 0;
}

// Drops all nested holds at once: a depth of 2 becomes 0 during the call, so a CGSLibraryLock
// taken inside it really locks, and the destructor puts 2 back.
CGSLibraryUnlock::CGSLibraryUnlock() : m_depth(t_libraryDepth)
{
    if (m_depth > 0) {
        t_libraryDepth = 0;
        LibraryMutex().unlock();
    }
}

CGSLibraryUnlock::~CGSLibraryUnlock()
{
    if (m_depth > 0) {
        LibraryMutex().lock();
        t_libraryDepth = m_depth;
    }
}
