// The shared page buffer: a file in the temporary folder that the renderer
// creates and paints into, and that the plug-in maps by name to read the
// pixels. It holds a header of the image's width and height (native int32
// each), then the pixels as QImage::Format_ARGB32 rows of 4 × width bytes.
// A system semaphore, keyed by the plug-in's server name, keeps the two
// processes from touching the pixels at the same time.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QFile;
class QSize;
class QSystemSemaphore;

class MemoryMappedFile
{
public:
    // The renderer's side: a new file "WebkitBuffer…" in the temporary
    // folder, size bytes long and mapped whole.
    static MemoryMappedFile* mapMemory(quint64 size);
    // The plug-in's side: maps the first size bytes of a buffer the
    // renderer announced, then removes its name. Only a regular file of
    // this user named "WebkitBuffer…" directly in the temporary folder, at
    // least size bytes long, is mapped.
    // Neither returns null: when a step fails, data() is null.
    static MemoryMappedFile* mapMemory(const QString& name, quint64 size);

    ~MemoryMappedFile();
    MemoryMappedFile(const MemoryMappedFile&) = delete;
    MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;

    uchar* data() const { return m_data; }
    // The mapped size, 0 without a mapping.
    unsigned size() const { return m_data ? m_size : 0; }
    QString name() const { return m_name; }

    // A buffer is made with 30 % headroom (the single-precision 1.3) in
    // each direction: the capacity for a requested width or height, the
    // file's length for a requested page, and what the plug-in maps of it.
    static int capacityFor(int requested);
    static quint64 fileSizeFor(int width, int height);
    static quint64 mappedSizeFor(int capacityWidth, int capacityHeight);

    // The renderer's paint: under the semaphore, writes the header for size
    // and lets draw paint into the pixels. false, and nothing written,
    // without a mapping or when size does not fit it.
    bool paint(QSystemSemaphore& semaphore, const QSize& size, const std::function<void(QImage&)>& draw);
    // The plug-in's read: a copy of the image in the buffer, taken under
    // the semaphore. Null without a mapping, for an empty header, and for
    // a header the mapping cannot hold.
    QImage readImage(QSystemSemaphore& semaphore) const;

    // Whether a name may be attached to (see mapMemory).
    static bool isBufferName(const QString& name);

private:
    MemoryMappedFile() = default;
    bool holds(qint64 width, qint64 height) const;

    QString m_name;
    QFile* m_file = nullptr;
    uchar* m_data = nullptr;
    unsigned m_size = 0;
    // The renderer's file goes with its buffer; the plug-in removed the
    // name when it attached, and a later file may carry it again.
    bool m_removeOnRelease = false;
};
