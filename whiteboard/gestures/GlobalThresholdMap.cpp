/*
 * Keeps one lazily created map of threshold ranges for the whole process. SingletonMutex guards
 * its creation and removal, while m_mutex inside the map guards the entries. Get hands out a bare
 * pointer after dropping its lock, so no caller may keep using one across Release.
 */
#include "GlobalThresholdMap.h"

#include <memory>

namespace {

std::mutex& SingletonMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<CGlobalThresholdMap>& Singleton()
{
    static std::unique_ptr<CGlobalThresholdMap> map;
    return map;
}

} // namespace

IGlobalThresholdMap* IGlobalThresholdMap::Get()
{
    std::lock_guard<std::mutex> lock(SingletonMutex());
    if (!Singleton())
        Singleton().reset(new CGlobalThresholdMap);
    return Singleton().get();
}

void CGlobalThresholdMap::Release()
{
    // Declared outside the locked block, so the map is destroyed after the singleton lock is given
    // up. A later Get makes a new, empty map.
    std::unique_ptr<CGlobalThresholdMap> released;
    {
        std::lock_guard<std::mutex> lock(SingletonMutex());
        released = std::move(Singleton());
    }
}

bool CGlobalThresholdMap::Exists()
{
    std::lock_guard<std::mutex> lock(SingletonMutex());
    return Singleton() != nullptr;
}

void CGlobalThresholdMap::SetGestureThreshold(int id, const Range& range)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ranges[id] = range;
}

bool CGlobalThresholdMap::isEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ranges.empty();
}

IGlobalThresholdMap::Range CGlobalThresholdMap::GetGestureThreshold(int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_ranges.find(id);
    return found == m_ranges.end() ? Range() : found->second;
}
