/*
 * Guards a whole file with a write lock tied to the descriptor that Open keeps in m_fd. Open first
 * drops any earlier lock, then probes, locks, and stores the descriptor only on success, so a
 * non-negative m_fd means the lock is held.
 */
#include "FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct flock WholeFileWriteLock()
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 reaches to the end of the file, however far it grows.
    lock.l_len = 0;
    lock.l_pid = 0; // must be 0 for open-file-description locks
    return lock;
}

} // namespace

boost::shared_ptr<IFileLock> CreateFileLock()
{
    return boost::shared_ptr<IFileLock>(new CFileLock());
}

CFileLock::~CFileLock()
{
    Close();
}

bool CFileLock::Open(const COrvelFilePath& path, int /*mode*/)
{
    Close();
    // A write lock needs a descriptor open for writing; a missing file is not created.
    const int fd = ::open(path.GetFilePathStringA_UTF8(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;

    // The kernel overwrites the probe: F_UNLCK means the lock could be placed. A conflicting lock
    // makes Open fail here rather than wait below.
    struct flock probe = WholeFileWriteLock();
    if (fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) {
        ::close(fd);
        return false;
    }
    struct flock lock = WholeFileWriteLock();
    int result;
    do {
        result = fcntl(fd, F_OFD_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CFileLock::Close()
{
    if (m_fd < 0)
        return;
    struct flock unlock = WholeFileWriteLock();
    unlock.l_type = F_UNLCK;
    fcntl(m_fd, F_OFD_SETLK, &unlock);
    ::close(m_fd);
    m_fd = -1;
}
