#include "SDKeptPixels.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include "SDGraphicsContext.h"

namespace {

QRectF Logical(RectF const& area)
{
    return QRectF(double(area.X), double(area.Y), double(area.Width), double(area.Height));
}

// The device pixels the area touches, and those it wholly covers.
QRect Touched(QTransform const& transform, RectF const& area)
{
    return transform.mapRect(Logical(area)).toAlignedRect();
}

QRect Covered(QTransform const& transform, RectF const& area)
{
    const QRectF pixels = transform.mapRect(Logical(area));
    const QPoint topLeft(int(std::ceil(pixels.left())), int(std::ceil(pixels.top())));
    const QPoint bottomRight(int(std::floor(pixels.right())) - 1, int(std::floor(pixels.bottom())) - 1);
    return QRect(topLeft, bottomRight);
}

QPaintDevice* RasterDevice(QPainter* painter)
{
    QPaintDevice* device = painter && painter->isActive() ? painter->device() : nullptr;
    if (!device || (device->devType() != QInternal::Pixmap && device->devType() != QInternal::Image))
        return nullptr;
    return device;
}

} // namespace

struct SDKeptPixels::State
{
    QImage pixels;
    QTransform transform;
    QRegion kept;
};

SDKeptPixels::SDKeptPixels() : m_state(new State()) {}

SDKeptPixels::~SDKeptPixels() {}

bool SDKeptPixels::Keep(SDGraphicsContext& target, RectF const& area)
{
    QPainter* painter = target.Painter();
    QPaintDevice* device = RasterDevice(painter);
    const QTransform transform = painter ? painter->deviceTransform() : QTransform();
    if (!device || transform.type() > QTransform::TxScale) {
        ForgetAll();
        return false;
    }
    State& s = *m_state;
    if (s.pixels.width() != device->width() || s.pixels.height() != device->height() || s.transform != transform) {
        s.pixels = QImage(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
        s.kept = QRegion();
        s.transform = transform;
    }
    const QRect bounds(0, 0, device->width(), device->height());
    const QRect copied = Touched(transform, area) & bounds;
    if (copied.isEmpty())
        return true;
    const QImage painted = device->devType() == QInternal::Pixmap
                               ? static_cast<QPixmap*>(device)->copy(copied).toImage()
                               : static_cast<QImage*>(device)->copy(copied);
    {
        QPainter keep(&s.pixels);
        keep.setCompositionMode(QPainter::CompositionMode_Source);
        keep.drawImage(copied.topLeft(), painted);
    }
    s.kept += Covered(transform, area) & bounds;
    return true;
}

bool SDKeptPixels::Lay(SDGraphicsContext& target, RectF const& area)
{
    QPainter* painter = target.Painter();
    QPaintDevice* device = RasterDevice(painter);
    State& s = *m_state;
    if (!device || s.pixels.isNull() || painter->deviceTransform() != s.transform ||
        s.pixels.width() != device->width() || s.pixels.height() != device->height())
        return false;
    const QRect laid = Touched(s.transform, area) & QRect(0, 0, device->width(), device->height());
    if (laid.isEmpty() || !(QRegion(laid) - s.kept).isEmpty())
        return false;
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(laid.topLeft(), s.pixels, laid);
    painter->restore();
    return true;
}

void SDKeptPixels::Forget(RectF const& area)
{
    State& s = *m_state;
    if (!s.kept.isEmpty())
        s.kept -= Touched(s.transform, area).adjusted(-1, -1, 1, 1);
}

void SDKeptPixels::ForgetAll()
{
    m_state->pixels = QImage();
    m_state->kept = QRegion();
}
