#include "Message.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

#include <unistd.h>

namespace Message {

namespace {

const char kImageFormat[] = "application/x-qt-image";

// Marks the stream corrupt when a count read from the peer cannot be right:
// negative, or more entries than the bytes left could hold at minimumBytes
// each. Nothing is ever sized from a count before its bytes are there.
bool acceptCount(QDataStream& stream, qint32 count, qint64 minimumBytes)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    const qint64 left = stream.device() ? stream.device()->bytesAvailable() : 0;
    if (count < 0 || count * minimumBytes > left) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

// count raw bytes, when the stream still holds that many.
bool readBytes(QDataStream& stream, qint32 count, QByteArray& bytes)
{
    if (!acceptCount(stream, count, 1))
        return false;
    bytes = QByteArray(count, Qt::Uninitialized);
    if (stream.readRawData(bytes.data(), count) != count) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    return true;
}

void writeBytes(QDataStream& stream, const QByteArray& bytes)
{
    stream.writeRawData(bytes.constData(), bytes.size());
}

// The renderer's drag image, and nothing else the peer may name: a file of
// our own, not a link, exactly where the renderer writes it.
bool isDragImageFile(const QString& path)
{
    if (QDir::cleanPath(path) != QDir::cleanPath(StartDragAndDrop::dragImagePath()))
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.ownerId() == geteuid();
}

} // namespace

void setUpStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void registerMetaTypes()
{
    qRegisterMetaType<Message::SyncReply>("Message::SyncReply &");
}

void ResizeView::encode(QDataStream& stream) const
{
    stream << qint32(id) << (bufferName.isNull() ? QString("") : bufferName) << width << height;
}

void ResizeView::decode(QDataStream& stream)
{
    stream >> bufferName >> width >> height;
}

void TouchEvent::encode(QDataStream& stream) const
{
    stream << qint32(id) << eventType << qint32(points.size());
    for (const TouchPoint& point : points)
        stream << point.state << point.id << point.screenX << point.screenY << point.x << point.y;
}

void TouchEvent::decode(QDataStream& stream)
{
    qint32 count = 0;
    stream >> eventType >> count;
    // Two int32 and four doubles a point.
    if (!acceptCount(stream, count, 40))
        return;
    points.clear();
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        TouchPoint point;
        stream >> point.state >> point.id >> point.screenX >> point.screenY >> point.x >> point.y;
        points.push_back(point);
    }
}

QString StartDragAndDrop::dragImagePath()
{
    return QDir::tempPath() + QDir::separator() + "Folioset-dragdrop.png";
}

void StartDragAndDrop::encode(QDataStream& stream) const
{
    const QStringList formats = mimeData ? mimeData->formats() : QStringList();
    stream << qint32(id) << dropActions << qint32(formats.size());
    for (const QString& format : formats) {
        QByteArray bytes = mimeData->data(format);
        if (format == kImageFormat && bytes.isEmpty()) {
            const QString path = dragImagePath();
            qvariant_cast<QImage>(mimeData->imageData()).save(path, "PNG");
            bytes = path.toUtf8();
        }
        stream << qint32(bytes.size()) << format;
        writeBytes(stream, bytes);
    }
}

void StartDragAndDrop::decode(QDataStream& stream)
{
    mimeData = nullptr;
    stream >> dropActions >> formatCount;
    // A byte count and a MIME type's length at least, an entry.
    if (!acceptCount(stream, formatCount, 8))
        return;
    auto* mime = new QMimeData;
    for (qint32 i = 0; i < formatCount && stream.status() == QDataStream::Ok; ++i) {
        qint32 count = 0;
        QString type;
        QByteArray bytes;
        stream >> count >> type;
        if (!readBytes(stream, count, bytes))
            break;
        if (type == kImageFormat) {
            const QString path = QString::fromUtf8(bytes);
            if (isDragImageFile(path))
                mime->setImageData(QImage(path));
        } else {
            mime->setData(type, bytes);
        }
    }
    if (stream.status() != QDataStream::Ok) {
        delete mime;
        return;
    }
    mimeData = mime;
}

void RequestComboBoxPosition::encode(QDataStream& stream) const
{
    stream << qint32(id) << x << y << width << height << currentIndex << qint32(items.size());
    for (const QString& item : items)
        stream << item;
}

void RequestComboBoxPosition::decode(QDataStream& stream)
{
    qint32 count = 0;
    stream >> x >> y >> width >> height >> currentIndex >> count;
    // A text is at least its 4-byte length.
    if (!acceptCount(stream, count, 4))
        return;
    items.clear();
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QString item;
        stream >> item;
        items.append(item);
    }
}

void SyncReply::encode(QDataStream& stream) const
{
    stream << qint32(id) << replyId << qint32(data ? data->size() : 0);
    if (data)
        writeBytes(stream, *data);
}

void SyncReply::decode(QDataStream& stream)
{
    data = nullptr;
    qint32 count = 0;
    stream >> replyId >> count;
    // No message at all: the answer to a request that nobody took.
    if (stream.status() != QDataStream::Ok || count == 0)
        return;
    // Otherwise the message's own id comes first.
    if (count < 4) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    qint32 ownId = 0;
    QByteArray fields;
    stream >> ownId;
    if (!readBytes(stream, count - 4, fields))
        return;
    // The fields, then four zero bytes.
    data = new QByteArray(fields + QByteArray(4, '\0'));
}

} // namespace Message
