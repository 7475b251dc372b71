#include "SCriticalSection.h"

CSCriticalSection::CSCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CSCriticalSection::~CSCriticalSection()
{
    pthread_mutex_destroy(&m_mutex);
}

void CSCriticalSection::Lock()
{
    pthread_mutex_lock(&m_mutex);
}

bool CSCriticalSection::TryLock()
{
    return pthread_mutex_trylock(&m_mutex) == 0;
}

void CSCriticalSection::Unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

CCriticalSectionProtectScope::CCriticalSectionProtectScope(CSCriticalSection* section)
    : m_section(section)
{
    if (m_section)
        m_section->Lock();
}

CCriticalSectionProtectScope::~CCriticalSectionProtectScope()
{
    if (m_section)
        m_section->Unlock();
    m_section = nullptr;
}
