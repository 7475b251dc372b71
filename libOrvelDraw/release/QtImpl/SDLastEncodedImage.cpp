#include "SDLastEncodedImage.h"

#include <cstring>
#include <mutex>

#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>

namespace {

// Small enough to keep for the life of the program: previews and thumbnails,
// not whole pages exported at full size.
const qsizetype kLargestKept = 1 << 20;

struct Kept {
    QImage image;
    int quality = -1;
    QByteArray bytes;
};

std::mutex& keptMutex()
{
    static std::mutex mutex;
    return mutex;
}

Kept& kept()
{
    static Kept last;
    return last;
}

bool IsPng(const char* format)
{
    return format && QByteArray(format).toLower() == "png";
}

// Whatever the PNG writer puts in the file: the pixels (padding left out),
// their format and colours, and the image's resolution, offset, texts and
// colour space.
bool SameForTheWriter(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != b.depth() ||
        a.dotsPerMeterX() != b.dotsPerMeterX() || a.dotsPerMeterY() != b.dotsPerMeterY() ||
        a.offset() != b.offset() || a.colorTable() != b.colorTable() || a.colorSpace() != b.colorSpace())
        return false;
    const QStringList keys = a.textKeys();
    if (keys != b.textKeys())
        return false;
    for (const QString& key : keys) {
        if (a.text(key) != b.text(key))
            return false;
    }
    const size_t row = (size_t(a.width()) * size_t(a.depth()) + 7) / 8;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0)
            return false;
    }
    return true;
}

bool Encode(const QImage& image, const char* format, int quality, QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, format);
    // As QImage::save sets it.
    if (quality >= 0)
        writer.setQuality(qMin(quality, 100));
    return writer.write(image);
}

bool WriteFile(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const bool written = out.write(bytes) == bytes.size();
    return out.flush() && written;
}

} // namespace

bool SDLastEncodedImage::Save(const QImage& image, const QString& file, const char* format, int quality)
{
    if (image.isNull() || !IsPng(format) || image.sizeInBytes() > kLargestKept)
        return image.save(file, format, quality);
    QByteArray bytes;
    {
        std::lock_guard<std::mutex> lock(keptMutex());
        const Kept& last = kept();
        if (!last.image.isNull() && last.quality == quality && SameForTheWriter(last.image, image))
            bytes = last.bytes;
    }
    if (bytes.isEmpty()) {
        if (!Encode(image, format, quality, bytes))
            return false;
        // A copy of its own: the caller's pixels may still be written
        // through memory handed out before (LockBits).
        const QImage copy = image.copy();
        std::lock_guard<std::mutex> lock(keptMutex());
        kept().image = copy;
        kept().quality = quality;
        kept().bytes = bytes;
    }
    return WriteFile(file, bytes);
}

void SDLastEncodedImage::Forget()
{
    std::lock_guard<std::mutex> lock(keptMutex());
    kept() = Kept();
}
