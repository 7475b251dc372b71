#include "Message.h"

#include "orvelfileutils.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>
#include <QTouchDevice>
#include <QTouchEvent>

#include <unistd.h>

#include <cmath>
#include <limits>

namespace Message {

namespace {

const char kImageFormat[] = "application/x-qt-image";
const char kDragImageStem[] = "Folioset-dragdrop-";
const char kDragImageSuffix[] = ".png";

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
// our own, not a link, named as the renderer names them in our private
// folder.
bool isDragImageFile(const QString& path)
{
    if (!StartDragAndDrop::isDragImageName(path))
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.ownerId() == geteuid();
}

// A new file of its own for each drag, made where no other user can plant
// a link or read it; its path, or nothing when no file could be made (a
// failed save still sends the path).
QByteArray saveDragImage(const QImage& image)
{
    const QString folder = StartDragAndDrop::dragImageFolder();
    if (folder.isEmpty())
        return QByteArray();
    QTemporaryFile file(folder + "/" + kDragImageStem + "XXXXXX" + kDragImageSuffix);
    file.setAutoRemove(false);
    if (!file.open())
        return QByteArray();
    image.save(&file, "PNG");
    file.close();
    return file.fileName().toUtf8();
}

QTouchDevice* touchScreen()
{
    static QTouchDevice* const device = [] {
        auto* made = new QTouchDevice;
        made->setType(QTouchDevice::TouchScreen);
        return made;
    }();
    return device;
}

// A contact's state as Qt 5 knows it: one of its four states. The plug-in
// may add the primary-point bit (0x10) that Qt 5 no longer has.
bool touchPointState(qint32 sent, Qt::TouchPointState& state)
{
    const qint32 bits = sent & 0x0F;
    if (bits != Qt::TouchPointPressed && bits != Qt::TouchPointMoved && bits != Qt::TouchPointStationary &&
        bits != Qt::TouchPointReleased)
        return false;
    state = Qt::TouchPointState(bits);
    return true;
}

bool isTouchType(qint32 type)
{
    return type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
           type == QEvent::TouchCancel;
}

// Null when a contact's state is none of Qt's.
std::shared_ptr<QTouchEvent> makeTouchEvent(qint32 type, const std::vector<TouchPoint>& points)
{
    QList<QTouchEvent::TouchPoint> contacts;
    for (const TouchPoint& point : points) {
        Qt::TouchPointState state = Qt::TouchPointPressed;
        if (!touchPointState(point.state, state))
            return nullptr;
        QTouchEvent::TouchPoint contact(-1);
        contact.setState(state);
        contact.setId(point.id);
        // Whole pixels, cut toward zero.
        contact.setScreenPos(QPointF(wholePixels(point.screenX), wholePixels(point.screenY)));
        contact.setPos(QPointF(wholePixels(point.x), wholePixels(point.y)));
        contact.setPressure(0);
        contacts.append(contact);
    }
    auto event = std::make_shared<QTouchEvent>(QEvent::Type(type), touchScreen(), Qt::NoModifier,
                                               Qt::TouchPointStates());
    event->setTouchPoints(contacts);
    return event;
}

} // namespace

qint32 wholePixels(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(value);
}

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
    if (stream.status() != QDataStream::Ok)
        return;
    if (!isTouchType(eventType)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    event = makeTouchEvent(eventType, points);
    if (!event)
        stream.setStatus(QDataStream::ReadCorruptData);
}

QString StartDragAndDrop::dragImageFolder()
{
    // Made and checked once a process: it is the user's own from then on.
    static const QString folder = QString(COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathString());
    return folder;
}

bool StartDragAndDrop::isDragImageName(const QString& path)
{
    const QString folder = dragImageFolder();
    if (folder.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    return name.startsWith(kDragImageStem) && name.endsWith(kDragImageSuffix) &&
           QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(folder);
}

void StartDragAndDrop::encode(QDataStream& stream) const
{
    const QStringList formats = mimeData ? mimeData->formats() : QStringList();
    stream << qint32(id) << dropActions << qint32(formats.size());
    for (const QString& format : formats) {
        QByteArray bytes = mimeData->data(format);
        if (format == kImageFormat && bytes.isEmpty())
            bytes = saveDragImage(qvariant_cast<QImage>(mimeData->imageData()));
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
            // Read once, then gone: each drag writes a file of its own.
            const QString path = QString::fromUtf8(bytes);
            if (isDragImageFile(path)) {
                mime->setImageData(QImage(path));
                QFile::remove(path);
            }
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
