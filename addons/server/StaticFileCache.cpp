#include "StaticFileCache.h"

#include "FileManipulator.h"

#include <ctime>

namespace {

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

long StaticFileCache::settleSeconds = 2;

void StaticFileCache::SetSettleSeconds(long seconds)
{
    settleSeconds = seconds;
}

StaticFileCache& StaticFileCache::Instance()
{
    static StaticFileCache cache;
    return cache;
}

StaticFileCache::Bytes StaticFileCache::Read(const std::string& path)
{
    struct stat now;
    // Checked before any open: a pipe or a device must not hold the thread.
    if (::stat(path.c_str(), &now) != 0 || !S_ISREG(now.st_mode))
        return Bytes();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto found = m_entries.find(path);
        if (found != m_entries.end() && SameFile(now, found->second.info))
            return found->second.bytes;
    }
    struct stat info;
    const Bytes bytes = ReadWhole(path, info);
    if (bytes)
        Keep(path, info, bytes);
    return bytes;
}

void StaticFileCache::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
    m_held = 0;
}

bool StaticFileCache::SameFile(const struct stat& now, const struct stat& kept)
{
    return now.st_dev == kept.st_dev && now.st_ino == kept.st_ino && now.st_size == kept.st_size &&
           SameTime(now.st_mtim, kept.st_mtim) && SameTime(now.st_ctim, kept.st_ctim);
}

bool StaticFileCache::Settled(const struct stat& info)
{
    // The status change time moves with every write and cannot be set back.
    return info.st_ctim.tv_sec + settleSeconds < std::time(nullptr);
}

StaticFileCache::Bytes StaticFileCache::ReadWhole(const std::string& path, struct stat& info)
{
    boost::shared_ptr<std::string> bytes(new std::string);
    if (!CFileManipulator::ReadRegularFile(path, *bytes, &info))
        return Bytes();
    return bytes;
}

void StaticFileCache::Keep(const std::string& path, const struct stat& info, const Bytes& bytes)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_entries.find(path);
    if (found != m_entries.end()) {
        m_held -= found->second.bytes->size();
        m_entries.erase(found);
    }
    // Kept only when its times were already settled as it was read: a
    // write in the same tick as the read would leave them as they were.
    if (bytes->size() > MaxFileBytes || !Settled(info))
        return;
    // Past the bound the cache starts again rather than ranking entries.
    if (m_held + bytes->size() > MaxHeldBytes) {
        m_entries.clear();
        m_held = 0;
    }
    m_entries[path] = Entry{info, bytes};
    m_held += bytes->size();
}
