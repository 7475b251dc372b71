// The gesture library's mutex and its scoped lock, and the one library lock
// that guards every recognizer update, whichever thread makes it.
#pragma once

#include <pthread.h>

// A non-recursive POSIX mutex.
class CGSMutex
{
public:
    CGSMutex();
    ~CGSMutex();
    CGSMutex(const CGSMutex&) = delete;
    CGSMutex& operator=(const CGSMutex&) = delete;

    void Begin();
    void End();

private:
    pthread_mutex_t m_mutex;
};

// Locks the mutex for its lifetime; a null mutex is allowed and does nothing.
class CGSLock
{
public:
    explicit CGSLock(CGSMutex* mutex);
    explicit CGSLock(CGSMutex& mutex) : CGSLock(&mutex) {}
    ~CGSLock();
    CGSLock(const CGSLock&) = delete;
    CGSLock& operator=(const CGSLock&) = delete;

private:
    CGSMutex* m_mutex;
};

// Holds the library lock for its lifetime. The GUI thread and the
// post-processor both update recognizers; this lock keeps them apart. It
// may be taken again by a thread that already holds it.
class CGSLibraryLock
{
public:
    CGSLibraryLock();
    ~CGSLibraryLock();
    CGSLibraryLock(const CGSLibraryLock&) = delete;
    CGSLibraryLock& operator=(const CGSLibraryLock&) = delete;

    static bool IsHeld();
};

// Lets go of the library lock, if this thread holds it, for the span of a
// call that may wait for another thread (a report to a listener, which may
// wait for the GUI thread), and takes it back afterwards.
class CGSLibraryUnlock
{
public:
    CGSLibraryUnlock();
    ~CGSLibraryUnlock();
    CGSLibraryUnlock(const CGSLibraryUnlock&) = delete;
    CGSLibraryUnlock& operator=(const CGSLibraryUnlock&) = delete;

private:
    int m_depth;
};
