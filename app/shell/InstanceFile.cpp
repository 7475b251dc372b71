#include "InstanceFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray readAll(int fd)
{
    QByteArray text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<int>(got));
        offset += got;
    }
    return text;
}

// The descriptor through which this run holds its mark: open for the rest
// of the process, so that the lock lives as long as the run. A lock of the
// open file, not of the process: closing another descriptor of the file
// leaves it.
int& markHolder()
{
    static int fd = -1;
    return fd;
}

struct flock markRecord(short type, pid_t pid)
{
    struct flock record = {};
    record.l_type = type;
    record.l_whence = SEEK_SET;
    record.l_start = static_cast<off_t>(pid);
    record.l_len = 1;
    return record;
}

bool holdMark(const QString& path, pid_t pid)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct flock record = markRecord(F_RDLCK, pid);
    if (::fcntl(fd, F_OFD_SETLK, &record) != 0) {
        ::close(fd);
        return false;
    }
    // A file made anew since (the folder was cleared) takes the mark over.
    if (markHolder() >= 0)
        ::close(markHolder());
    markHolder() = fd;
    return true;
}

bool holdsMark(int fd, pid_t pid)
{
    struct flock record = markRecord(F_WRLCK, pid);
    return ::fcntl(fd, F_OFD_GETLK, &record) == 0 && record.l_type != F_UNLCK;
}

} // namespace

CInstanceFile::CInstanceFile(const QString& path)
    : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

CInstanceFile::~CInstanceFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CInstanceFile::isOtherInstanceRunning() const
{
    const int fd = m_fd >= 0 ? m_fd : ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const QByteArray text = readAll(fd);
    bool running = false;
    for (const QByteArray& line : text.split('\n')) {
        bool ok = false;
        const long pid = line.trimmed().toLong(&ok);
        // Numbers no process can have name no run; this run is no other.
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid())
            continue;
        // The id alone says nothing: it stays taken while a killed run is
        // a zombie, and a new process may have it.
        if (holdsMark(fd, static_cast<pid_t>(pid))) {
            running = true;
            break;
        }
    }
    if (fd != m_fd)
        ::close(fd);
    return running;
}

void CInstanceFile::clear()
{
    if (m_fd >= 0) {
        if (::ftruncate(m_fd, 0) != 0) {
        }
    } else {
        QFile::remove(m_path);
    }
}

bool CInstanceFile::append(pid_t pid)
{
    const QByteArray line = QByteArray::number(static_cast<qlonglong>(pid)) + '\n';
    bool written = false;
    if (m_fd >= 0) {
        written = ::lseek(m_fd, 0, SEEK_END) >= 0 &&
                  ::write(m_fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
    } else {
        QFile file(m_path);
        written = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size();
    }
    if (written && pid == ::getpid())
        holdMark(m_path, pid);
    return written;
}
