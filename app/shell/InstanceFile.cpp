#include "InstanceFile.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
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
    QByteArray text;
    if (m_fd >= 0) {
        text = readAll(m_fd);
    } else {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        text = file.readAll();
    }
    for (const QByteArray& line : text.split('\n')) {
        bool ok = false;
        const long pid = line.trimmed().toLong(&ok);
        // 0 and negative numbers would ask about process groups, not one run.
        if (!ok || pid <= 0)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0)
            return true;
    }
    return false;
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
    if (m_fd >= 0) {
        if (::lseek(m_fd, 0, SEEK_END) < 0)
            return false;
        return ::write(m_fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
    }
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(line) == line.size();
}
