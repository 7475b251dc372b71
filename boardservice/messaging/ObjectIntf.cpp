#include "ObjectIntf.h"

#include "SCriticalSection.h"

#include <mutex>

namespace {

std::atomic<CSCriticalSection*> pCSObjectModel_G{nullptr};
int iObjectModelRefCnt_G = 0;

// Guards the start and end of the object model themselves.
std::mutex& ObjectModelLifeLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

ObjectIntf::~ObjectIntf() = default;

void ObjectIntf::AddReference()
{
    CCriticalSectionProtectScope scope(pCSObjectModel_G.load());
    ++m_referenceCount;
}

void ObjectIntf::ReleaseReference()
{
    int32_t count;
    {
        CCriticalSectionProtectScope scope(pCSObjectModel_G.load());
        count = --m_referenceCount;
    }
    if (count <= 0)
        delete this;
}

void ObjectModelStartup()
{
    std::lock_guard<std::mutex> guard(ObjectModelLifeLock());
    if (!pCSObjectModel_G.load())
        pCSObjectModel_G.store(new CSCriticalSection);
    ++iObjectModelRefCnt_G;
}

void ObjectModelShutdown()
{
    std::lock_guard<std::mutex> guard(ObjectModelLifeLock());
    if (iObjectModelRefCnt_G > 0)
        --iObjectModelRefCnt_G;
    if (iObjectModelRefCnt_G <= 0) {
        iObjectModelRefCnt_G = 0;
        delete pCSObjectModel_G.exchange(nullptr);
    }
}
