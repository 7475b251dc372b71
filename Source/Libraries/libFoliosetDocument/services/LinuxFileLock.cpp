#include "LinuxFileLock.h"

#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct flock WholeFileWriteLock()
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0; // must be 0 for open-file-description locks
    return lock;
}

} // namespace

boost::shared_ptr<IFileLock> CreateFileLock()
{
    return boost::shared_ptr<IFileLock>(new CLinuxFileLock());
}

bool IsFileLockedByAnother(const COrvelFilePath& path)
{
    // Asking needs no right to write: a file opened for reading answers. A
    // pipe of that name is no lesson and is not waited on.
    const int fd = RegularFile::OpenForReading(path.GetFilePathStringA_UTF8().GetString());
    if (fd < 0)
        return false;
    struct flock probe = WholeFileWriteLock();
    const bool locked = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

CLinuxFileLock::~CLinuxFileLock()
{
    Close();
}

int64_t CLinuxFileLock::GetLength()
{
    if (m_Path.IsEmptyPath())
        return 0;
    struct stat info;
    if (m_fd >= 0 ? ::fstat(m_fd, &info) != 0 : ::stat(m_Path.GetFilePathStringA_UTF8(), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_size);
}

bool CLinuxFileLock::Open(const COrvelFilePath& path, int /*mode*/)
{
    Close();
    m_Path = path;
    const int fd = ::open(path.GetFilePathStringA_UTF8(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct flock probe = WholeFileWriteLock();
    if (fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) {
        ::close(fd);
        return false;
    }
    // Another program may take the lock between the probe and here: the
    // answer is then false at once, so the caller's thread never waits.
    struct flock lock = WholeFileWriteLock();
    int result;
    do {
        result = fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) == 0) {
        m_LockedSize = static_cast<int64_t>(info.st_size);
        m_LockedWritten = info.st_mtim;
    }
    m_fd = fd;
    return true;
}

bool CLinuxFileLock::LocksFileAt(const COrvelFilePath& path) const
{
    if (m_fd < 0)
        return false;
    // The descriptor keeps the locked file alive, so no other file can come
    // by its device and inode numbers while the lock is held.
    struct stat held, named;
    if (::fstat(m_fd, &held) != 0 || ::stat(path.GetFilePathStringA_UTF8(), &named) != 0)
        return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool CLinuxFileLock::WrittenSinceLocked() const
{
    struct stat held;
    if (m_fd < 0 || ::fstat(m_fd, &held) != 0)
        return false;
    return static_cast<int64_t>(held.st_size) != m_LockedSize || held.st_mtim.tv_sec != m_LockedWritten.tv_sec ||
           held.st_mtim.tv_nsec != m_LockedWritten.tv_nsec;
}

void CLinuxFileLock::Close()
{
    if (m_fd < 0)
        return;
    struct flock unlock = WholeFileWriteLock();
    unlock.l_type = F_UNLCK;
    fcntl(m_fd, F_OFD_SETLK, &unlock);
    ::close(m_fd);
    m_fd = -1;
}
