// Deflates the files added to an archive on a few threads of its own, as
// soon as they are added, so that libzip, which compresses one entry after
// another while it writes the archive, only copies the finished data. The
// threads start with the first file worth one; the files before it are
// deflated as they are added.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

struct zip;
struct zip_source;
class CZipSourceCheck;

class CZipDeflateAhead
{
public:
    CZipDeflateAhead();
    // Jobs not yet started are dropped; a source still asking for one
    // then gets a read error.
    ~CZipDeflateAhead();

    CZipDeflateAhead(const CZipDeflateAhead&) = delete;
    CZipDeflateAhead& operator=(const CZipDeflateAhead&) = delete;

    // A libzip source of archive that hands over the file (of the given
    // stat) deflated at level, as libzip's own deflating writes it; null
    // when this file is left to libzip (a level other than the usual ones,
    // a large file, or more data than one archive deflates ahead, so that
    // memory stays bounded). The file is read soon after this call, or
    // during it when it is among the first few small files of an archive;
    // found other than info says it was, it is noted with check and its
    // source fails.
    zip_source* Source(zip* archive, const std::string& file, int level, const struct stat& info,
                       const std::shared_ptr<CZipSourceCheck>& check);

    struct Job;
    class Deflater;

private:
    void Work();
    // False when no thread runs to take a job.
    bool StartWorkerForJob();

    // For the files deflated on the caller's thread.
    std::unique_ptr<Deflater> m_deflater;
    unsigned m_mostWorkers = 0;
    unsigned long long m_offered = 0;
    std::vector<std::thread> m_workers;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    unsigned long long m_accepted = 0;
};
