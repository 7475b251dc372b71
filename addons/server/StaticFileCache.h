// Keeps the bytes of the files the add-on server serves over and over, so
// that a page asked for again costs one status check instead of an open and
// a read. An entry is used only while the file keeps its identity, size and
// times, and is made only when those times lie further back than the file
// system's clock can tell apart: a file written twice within one tick, and
// read between, could otherwise keep its first bytes.
#pragma once

#include <boost/shared_ptr.hpp>

#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

class StaticFileCache
{
public:
    typedef boost::shared_ptr<const std::string> Bytes;

    static StaticFileCache& Instance();

    // The bytes of the regular file at `path`; null when there is none or
    // it cannot be read.
    Bytes Read(const std::string& path);
    void Clear();

    // Files kept at most, in bytes each and all together.
    static constexpr size_t MaxFileBytes = 1 << 20;
    static constexpr size_t MaxHeldBytes = 16 << 20;
    // How long after its last change a file's times are trusted (2 s);
    // tests may trust them at once, or even before.
    static void SetSettleSeconds(long seconds);

private:
    struct Entry {
        struct stat info;
        Bytes bytes;
    };

    static bool SameFile(const struct stat& now, const struct stat& kept);
    static bool Settled(const struct stat& info);
    static Bytes ReadWhole(const std::string& path, struct stat& info);
    void Keep(const std::string& path, const struct stat& info, const Bytes& bytes);

    static long settleSeconds;

    std::mutex m_lock;
    std::map<std::string, Entry> m_entries;
    size_t m_held = 0;
};
