// The messaging library's recursive lock and the scope lock that holds it
// for one block. The same thread may lock again; every lock needs its unlock.
#pragma once

#include <pthread.h>

class CSCriticalSection
{
public:
    CSCriticalSection();
    virtual ~CSCriticalSection();
    CSCriticalSection(const CSCriticalSection&) = delete;
    CSCriticalSection& operator=(const CSCriticalSection&) = delete;

    void Lock();
    // Locks only when no other thread holds the section; true when locked.
    bool TryLock();
    void Unlock();

private:
    pthread_mutex_t m_mutex;
};

// Locks the section (when one is given) for its own life.
class CCriticalSectionProtectScope
{
public:
    explicit CCriticalSectionProtectScope(CSCriticalSection* section);
    virtual ~CCriticalSectionProtectScope();
    CCriticalSectionProtectScope(const CCriticalSectionProtectScope&) = delete;
    CCriticalSectionProtectScope& operator=(const CCriticalSectionProtectScope&) = delete;

private:
    CSCriticalSection* m_section;
};
