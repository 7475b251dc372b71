#include "InstanceFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <signal.h>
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

// For a run that could not take its mark: whether its id names a process
// that has not ended. A process that took the id over counts as the run.
bool processIsAlive(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) state ...": the name may hold anything but ends at the
    // last parenthesis.
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end < 0 || end + 2 >= text.size() || text[end + 2] != 'Z';
}

// Whether the run of the id lives. Its mark says so; where the system
// refuses to test marks, or the run could not take one, the id alone does.
bool runIsAlive(int fd, pid_t pid, bool marked)
{
    if (!marked)
        return processIsAlive(pid);
    struct flock record = markRecord(F_WRLCK, pid);
    if (::fcntl(fd, F_OFD_GETLK, &record) != 0)
        return processIsAlive(pid);
    return record.l_type != F_UNLCK;
}

// The word after the id of a run that holds no mark.
const QByteArray kUnmarked = QByteArrayLiteral("unmarked");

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
        QList<QByteArray> words = line.simplified().split(' ');
        const bool marked = words.size() == 1;
        if (words.size() > 2 || (!marked && words[1] != kUnmarked))
            continue;
        bool ok = false;
        const long pid = words[0].toLong(&ok);
        // Numbers no process can have name no run; this run is no other.
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid())
            continue;
        // The id alone says little: it stays taken while a killed run is
        // a zombie, and a new process may have it.
        if (runIsAlive(fd, static_cast<pid_t>(pid), marked)) {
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
    // The mark is taken first: a run the system refuses one says so on its
    // line, and is judged by its id, never taken for gone while it runs.
    const bool own = pid == ::getpid();
    const bool marked = !own || holdMark(m_path, pid);
    QByteArray line = QByteArray::number(static_cast<qlonglong>(pid));
    if (!marked)
        line += ' ' + kUnmarked;
    line += '\n';
    bool written = false;
    if (m_fd >= 0) {
        written = ::lseek(m_fd, 0, SEEK_END) >= 0 &&
                  ::write(m_fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
    } else {
        QFile file(m_path);
        written = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size();
    }
    return written;
}
