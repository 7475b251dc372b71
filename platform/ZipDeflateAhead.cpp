#include "ZipDeflateAhead.h"

#include "FileManipulator.h"
#include "ParallelFor.h"
#include "ZipSourceCheck.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include <zip.h>
#include <zlib.h>

namespace {

// Deflating a lesson's page files is most of the work of saving it, and
// libzip waits for each in turn: as many threads as the cores allow, up to
// eight.
const unsigned kMostWorkers = 8;
// Larger files stream through libzip as before: only these are held in
// memory, deflated, until the archive is written.
const unsigned long long kLargestFile = 16ULL << 20;
const unsigned long long kMostPerArchive = 256ULL << 20;
// An archive of less than this deflates in less time than threads take to
// start: its first files are deflated as they are added, and threads start
// only once more is offered.
const unsigned long long kFewestBytesAhead = 64ULL << 10;

} // namespace

// Raw deflate with libzip's own settings, so that the entry is the one
// libzip would have written. One stream serves entry after entry: zlib's
// state for an entry is several hundred kilobytes, which a new stream
// would allocate and clear again for every small file.
class CZipDeflateAhead::Deflater
{
public:
    Deflater() { std::memset(&m_stream, 0, sizeof m_stream); }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool Deflate(const std::string& in, int level, std::string& out)
    {
        if (!Ready(level))
            return false;
        out.resize(deflateBound(&m_stream, static_cast<uLong>(in.size())));
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        m_stream.avail_in = static_cast<uInt>(in.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
        m_stream.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&m_stream, Z_FINISH);
        out.resize(m_stream.total_out);
        // Held until the archive is written: no more than the deflated size.
        out.shrink_to_fit();
        return result == Z_STREAM_END;
    }

private:
    // A stream at level, reset to its start.
    bool Ready(int level)
    {
        if (m_ready && m_level == level)
            return deflateReset(&m_stream) == Z_OK;
        if (m_ready)
            deflateEnd(&m_stream);
        std::memset(&m_stream, 0, sizeof m_stream);
        m_ready = deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) == Z_OK;
        m_level = level;
        return m_ready;
    }

    z_stream m_stream;
    bool m_ready = false;
    int m_level = 0;
};

struct CZipDeflateAhead::Job
{
    std::string file;
    int level = 0;
    struct stat info;
    std::shared_ptr<CZipSourceCheck> check;

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    std::string data; // deflated
    unsigned long long size = 0;
    unsigned long crc = 0;

    void Run(Deflater& deflater)
    {
        std::string bytes;
        bool read = false;
        try {
            struct stat found;
            read = CFileManipulator::ReadRegularFile(file, bytes, &found);
            // Read later than it was added, it may be another file by now.
            if (read && CZipFileStamp::Of(found) != CZipFileStamp::Of(info)) {
                if (check)
                    check->NoteChanged(file);
                read = false;
            }
            read = read && deflater.Deflate(bytes, level, data);
        } catch (const std::bad_alloc&) {
            read = false;
        }
        Finish(read, bytes);
    }

    void Finish(bool succeeded, const std::string& bytes = std::string())
    {
        const unsigned long checksum =
            succeeded ? crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                              static_cast<uInt>(bytes.size()))
                      : 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ok = succeeded;
            size = bytes.size();
            crc = checksum;
            if (!succeeded)
                data.clear();
            done = true;
        }
        finished.notify_all();
    }

    bool Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [this] { return done; });
        return ok;
    }
};

namespace {

// What libzip holds for one entry: the job and the reading position.
struct SourceState
{
    std::shared_ptr<CZipDeflateAhead::Job> job;
    size_t position = 0;
    zip_error_t error;
};

zip_int64_t fail(SourceState& state, int code)
{
    zip_error_set(&state.error, code, 0);
    return -1;
}

zip_int64_t deflatedSource(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    SourceState& state = *static_cast<SourceState*>(userdata);
    CZipDeflateAhead::Job& job = *state.job;
    switch (command) {
    case ZIP_SOURCE_OPEN:
        state.position = 0;
        return job.Wait() ? 0 : fail(state, ZIP_ER_READ);
    case ZIP_SOURCE_READ: {
        if (!job.Wait())
            return fail(state, ZIP_ER_READ);
        const size_t count = std::min<size_t>(static_cast<size_t>(length), job.data.size() - state.position);
        std::memcpy(data, job.data.data() + state.position, count);
        state.position += count;
        return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &state.error);
        if (!stat)
            return -1;
        if (!job.Wait())
            return fail(state, ZIP_ER_READ);
        zip_stat_init(stat);
        // Data already compressed, with the sizes and checksum of the
        // original: libzip copies it as it is.
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                      ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = job.size;
        stat->comp_size = job.data.size();
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        stat->crc = static_cast<zip_uint32_t>(job.crc);
        stat->mtime = job.info.st_mtime;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // The file's mode, as libzip's file source gives it.
        zip_file_attributes_t* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &state.error);
        if (!attributes)
            return -1;
        const zip_uint32_t mode = static_cast<zip_uint32_t>(job.info.st_mode);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        attributes->external_file_attributes = (mode << 16) | ((mode & S_IWUSR) ? 0 : 1);
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state.error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&state.error);
        delete &state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        return fail(state, ZIP_ER_OPNOTSUPP);
    }
}

} // namespace

CZipDeflateAhead::CZipDeflateAhead() : m_deflater(new Deflater())
{
    const unsigned cores = ProcessorCount();
    m_mostWorkers = std::min(kMostWorkers, cores > 1 ? cores - 1 : 0);
}

bool CZipDeflateAhead::StartWorkerForJob()
{
    // One more thread for each file taken, up to the most: a few files
    // start no more threads than they can use.
    if (m_workers.size() < m_mostWorkers) {
        try {
            m_workers.emplace_back(&CZipDeflateAhead::Work, this);
        } catch (const std::system_error&) {
            m_mostWorkers = static_cast<unsigned>(m_workers.size());
        }
    }
    return !m_workers.empty();
}

CZipDeflateAhead::~CZipDeflateAhead()
{
    std::deque<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_queue);
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    for (const std::shared_ptr<Job>& job : dropped)
        job->Finish(false);
}

zip_source* CZipDeflateAhead::Source(zip* archive, const std::string& file, int level, const struct stat& info,
                                     const std::shared_ptr<CZipSourceCheck>& check)
{
    // Levels 3 to 7 are written with the same entry flags as level 6.
    if (m_mostWorkers == 0 || level < 3 || level > 7)
        return nullptr;
    const unsigned long long size = static_cast<unsigned long long>(info.st_size);
    // Empty files are left to libzip, which stores them.
    if (size == 0 || size > kLargestFile || m_accepted + size > kMostPerArchive)
        return nullptr;
    m_offered += size;
    const bool here = m_offered < kFewestBytesAhead;
    if (!here && !StartWorkerForJob())
        return nullptr;
    std::shared_ptr<Job> job = std::make_shared<Job>();
    job->file = file;
    job->level = level;
    job->info = info;
    job->check = check;
    SourceState* state = new SourceState;
    state->job = job;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, deflatedSource, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        return nullptr;
    }
    m_accepted += size;
    if (here) {
        job->Run(*m_deflater);
        return source;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return source;
}

void CZipDeflateAhead::Work()
{
    Deflater deflater;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            job = m_queue.front();
            m_queue.pop_front();
        }
        job->Run(deflater);
    }
}
