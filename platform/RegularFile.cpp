#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int errorForKind(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

} // namespace

bool RegularFile::Is(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int RegularFile::OpenForReading(const std::string& path, struct stat* info)
{
    // Looked at first: even a non-blocking open of a pipe makes this program
    // one of its readers.
    struct stat named;
    if (::stat(path.c_str(), &named) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = errorForKind(named.st_mode);
        return -1;
    }
    // Not blocking all the same: the name may have come to stand for a pipe
    // since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat own;
    struct stat& opened = info ? *info : own;
    const bool looked = ::fstat(fd, &opened) == 0;
    if (!looked || !S_ISREG(opened.st_mode)) {
        const int error = looked ? errorForKind(opened.st_mode) : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Reads of a regular file never wait; the flag goes so that the reader
    // sees an ordinary descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
