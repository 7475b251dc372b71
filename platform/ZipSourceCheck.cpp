/*
 * Feeds files to libzip while making sure that each is still the file that was added. FileSource
 * records a stamp of device, inode, size and modification time; libzip then drives checkedSource,
 * which compares the open file with that stamp on opening and again at the end of the data. A
 * mismatch fails the source and puts the path on a list shared by the sources given the same
 * check. A mutex guards that list, as worker threads deflating ahead report to it too.
 */
#include "ZipSourceCheck.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

CZipFileStamp CZipFileStamp::Of(const struct stat& info)
{
    CZipFileStamp stamp;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return stamp;
}

// Nanoseconds count, so a rewrite of equal size within the same second can still be told apart.
bool CZipFileStamp::operator==(const CZipFileStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

// A path that cannot be examined, such as a deleted file, counts as changed.
bool CZipFileStamp::StillAt(const std::string& path) const
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && Of(info) == *this;
}

void CZipSourceCheck::NoteChanged(const std::string& file)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A file can be reported more than once, for instance on repeated opening, but is listed once.
    if (std::find(m_changed.begin(), m_changed.end(), file) == m_changed.end())
        m_changed.push_back(file);
}

std::vector<std::string> CZipSourceCheck::Changed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy made under the lock, so the caller can walk it while other threads add to the list.
    return m_changed;
}

bool CZipSourceCheck::AnyChanged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_changed.empty();
}

namespace {

// What libzip holds for one checked file.
struct CheckedFile
{
    std::string path;
    CZipFileStamp stamp;
    // Kept apart from the stamp: a change of permissions alone does not make it another file.
    mode_t mode = 0;
    // Shared ownership keeps the list alive until libzip frees the source.
    std::shared_ptr<CZipSourceCheck> check;
    int fd = -1;
    off_t position = 0;
    zip_error_t error;

    void CloseFile()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Asks the open descriptor, not the path, so the answer is about the very file whose bytes are
    // being read.
    bool StillAsAdded() const
    {
        struct stat info;
        return fd >= 0 && ::fstat(fd, &info) == 0 && CZipFileStamp::Of(info) == stamp;
    }
    // Returns -1 for the callback to pass on; libzip fetches the stored error with
    // ZIP_SOURCE_ERROR.
    zip_int64_t Fail(int code, int system = 0)
    {
        zip_error_set(&error, code, system);
        return -1;
    }
    zip_int64_t Changed()
    {
        check->NoteChanged(path);
        return Fail(ZIP_ER_CHANGED);
    }
};

zip_int64_t checkedSource(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    CheckedFile& file = *static_cast<CheckedFile*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Opening again starts over: any earlier descriptor is closed and reading begins at 0.
        file.CloseFile();
        file.position = 0;
        file.fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        // A missing file was there when added, so it is noted as changed; other failures, such as
        // denied access, are plain open errors and stay off the list.
        if (file.fd < 0)
            return errno == ENOENT ? file.Changed() : file.Fail(ZIP_ER_OPEN, errno);
        return file.StillAsAdded() ? 0 : file.Changed();
    case ZIP_SOURCE_READ: {
        const off_t left = file.stamp.size - file.position;
        // At the end of what was added the file must still be as it was:
        // longer, or written while it was read, it is not the file added.
        if (left <= 0)
            return file.StillAsAdded() ? 0 : file.Changed();
        // Never asks for more than the size added. With 10000 bytes and a length of 8192, full
        // reads give 8192, then 1808, and the next call makes the final check.
        const size_t wanted = static_cast<size_t>(std::min<zip_uint64_t>(length, static_cast<zip_uint64_t>(left)));
        ssize_t got;
        do
            got = ::read(file.fd, data, wanted);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return file.Fail(ZIP_ER_READ, errno);
        if (got == 0)
            return file.Changed(); // shorter than when it was added
        file.position += got;
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        file.CloseFile();
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &file.error);
        if (!stat)
            return -1;
        zip_stat_init(stat);
        // Gives no compressed size or checksum, as this is the file's plain data.
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        stat->size = static_cast<zip_uint64_t>(file.stamp.size);
        stat->mtime = file.stamp.modified.tv_sec;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        // The file's mode, as libzip's file source gives it.
        zip_file_attributes_t* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &file.error);
        if (!attributes)
            return -1;
        const zip_uint32_t mode = static_cast<zip_uint32_t>(file.mode);
        attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        // The Unix mode fills the upper 16 bits and the lowest bit marks a read-only file: mode
        // 0100644 gives 0x81A40000, 0100444 gives 0x81240001.
        attributes->external_file_attributes = (mode << 16) | ((mode & S_IWUSR) ? 0 : 1);
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&file.error, data, length);
    case ZIP_SOURCE_FREE:
        file.CloseFile();
        zip_error_fini(&file.error);
        delete &file;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        return file.Fail(ZIP_ER_OPNOTSUPP);
    }
}

} // namespace

zip_source* CZipSourceCheck::FileSource(zip* archive, const std::string& path, const struct stat& info,
                                        const std::shared_ptr<CZipSourceCheck>& check)
{
    CheckedFile* file = new CheckedFile;
    file->path = path;
    file->stamp = CZipFileStamp::Of(info);
    file->mode = info.st_mode;
    // Must not be null: Changed() uses it without a test.
    file->check = check;
    zip_error_init(&file->error);
    zip_source_t* source = zip_source_function(archive, checkedSource, file);
    // Once created, the source owns the state and ZIP_SOURCE_FREE deletes it; without a source it
    // has to be released here.
    if (!source) {
        zip_error_fini(&file->error);
        delete file;
    }
    return source;
}
