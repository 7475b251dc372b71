/*
 * Images pass between two processes through a mapped file. One side calls mapMemory(size) and then
 * paint, the other mapMemory(name, size) and then readImage. Both check the image's dimensions
 * with holds while or before using the pixels, and both touch them only between acquire and
 * release. The sizing functions have to stay in step, because attaching fails when the file is
 * shorter than the size asked for.
 */
#include "MemoryMappedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <QSystemSemaphore>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

const char kBufferStem[] = "WebkitBuffer";
constexpr int kHeaderSize = 8;
// The headroom is the float 1.3 (1.2999999523…), multiplied out in
// extended precision: a width of 400 gets 519, not 520.
const long double kHeadroom = static_cast<long double>(1.3f);

} // namespace

MemoryMappedFile* MemoryMappedFile::mapMemory(quint64 size)
{
    auto* buffer = new MemoryMappedFile;
    auto* file = new QTemporaryFile(QDir::tempPath() + "/" + kBufferStem);
    file->setAutoRemove(false);
    buffer->m_file = file;
    if (size == 0 || size > UINT_MAX || !file->open())
        return buffer;
    buffer->m_name = file->fileName();
    // Set before the resize, so the file is removed even when resizing or mapping fails.
    buffer->m_removeOnRelease = true;
    if (file->resize(static_cast<qint64>(size))) {
        buffer->m_data = file->map(0, static_cast<qint64>(size));
        buffer->m_size = static_cast<unsigned>(size);
    }
    // The mapping outlives the open file.
    file->close();
    return buffer;
}

MemoryMappedFile* MemoryMappedFile::mapMemory(const QString& name, quint64 size)
{
    auto* buffer = new MemoryMappedFile;
    buffer->m_file = new QFile;
    if (size == 0 || size > UINT_MAX || !isBufferName(name))
        return buffer;
    // The peer names the file: no link is followed, and only a regular
    // file of ours, long enough for the mapping, is taken (and unlinked).
    const QByteArray path = name.toUtf8();
    const int descriptor = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return buffer;
    struct stat status;
    // The checks look at the open descriptor, not the name, so the file examined is the one that
    // gets mapped. Once open succeeds the QFile owns the descriptor.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
        static_cast<quint64>(status.st_size) < size ||
        !buffer->m_file->open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return buffer;
    }
    buffer->m_name = name;
    buffer->m_data = buffer->m_file->map(0, static_cast<qint64>(size));
    buffer->m_size = static_cast<unsigned>(size);
    buffer->m_file->close();
    ::unlink(path.constData());
    return buffer;
}

MemoryMappedFile::~MemoryMappedFile()
{
    // Unmapping goes through the QFile that made the mapping, so that object has to live until
    // here.
    if (m_data)
        m_file->unmap(m_data);
    if (m_removeOnRelease)
        QFile::remove(m_name);
    delete m_file;
}

bool MemoryMappedFile::isBufferName(const QString& name)
{
    if (!QDir::isAbsolutePath(name))
        return false;
    const QFileInfo info(name);
    return info.fileName().startsWith(kBufferStem) &&
           QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir::tempPath());
}

int MemoryMappedFile::capacityFor(int requested)
{
    return static_cast<int>(static_cast<long double>(qMax(requested, 0)) * kHeadroom);
}

quint64 MemoryMappedFile::fileSizeFor(int width, int height)
{
    const long double w = qMax(width, 0);
    const long double h = qMax(height, 0);
    // Cut to whole bytes only once, at the end, so the file is no shorter than what is mapped: 400
    // × 400 gives 1081607 bytes here, while capacities of 519 × 519 map 1077452.
    return static_cast<quint64>(4 * w * kHeadroom * h * kHeadroom + kHeaderSize);
}

quint64 MemoryMappedFile::mappedSizeFor(int capacityWidth, int capacityHeight)
{
    return quint64(qMax(capacityWidth, 0)) * quint64(qMax(capacityHeight, 0)) * 4 + kHeaderSize;
}

bool MemoryMappedFile::holds(qint64 width, qint64 height) const
{
    // A row's byte count is later passed to QImage as an int, hence the INT_MAX limit; it also
    // keeps the product below from overflowing 64 bits.
    if (!m_data || width < 0 || height < 0 || 4 * width > INT_MAX)
        return false;
    return kHeaderSize + 4 * quint64(width) * quint64(height) <= m_size;
}

bool MemoryMappedFile::paint(QSystemSemaphore& semaphore, const QSize& size,
                             const std::function<void(QImage&)>& draw)
{
    if (!holds(size.width(), size.height()))
        return false;
    semaphore.acquire();
    const qint32 header[2] = {size.width(), size.height()};
    memcpy(m_data, header, sizeof header);
    QImage pixels(m_data + kHeaderSize, size.width(), size.height(), 4 * size.width(), QImage::Format_ARGB32);
    // An empty size still gets its header written, but its QImage is null and draw is not called.
    if (!pixels.isNull())
        draw(pixels);
    semaphore.release();
    return true;
}

QImage MemoryMappedFile::readImage(QSystemSemaphore& semaphore) const
{
    QImage copy;
    semaphore.acquire();
    if (m_data) {
        qint32 header[2];
        memcpy(header, m_data, sizeof header);
        // The header was written by the other process, so it is checked again here. The deep copy
        // has to finish before the release, since the wrapped QImage points straight into the
        // mapping.
        if (header[0] > 0 && header[1] > 0 && holds(header[0], header[1]))
            copy = QImage(static_cast<const uchar*>(m_data) + kHeaderSize, header[0], header[1], 4 * header[0],
                          QImage::Format_ARGB32)
                       .copy();
    }
    semaphore.release();
    return copy;
}
