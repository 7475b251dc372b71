/*
 * Keeps a copy of pixels already painted on a pixmap or image so that they can be put back without
 * drawing them again. Keep copies an area from the target and adds it to the kept region, Lay
 * paints it back if every pixel it needs is still kept, and the Forget methods take out what has
 * gone stale. Everything is stored in device pixels under one size and transform; a change in
 * either makes Keep start afresh and raises the generation.
 */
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

// Rounds inwards where Touched rounds outwards. An area from 10.3 to 20.7 covers pixels 11 to 19
// but touches 10 to 20. Keep uses the smaller set and Lay asks for the larger, so a partly painted
// edge pixel is not laid back.
QRect Covered(QTransform const& transform, RectF const& area)
{
    const QRectF pixels = transform.mapRect(Logical(area));
    const QPoint topLeft(int(std::ceil(pixels.left())), int(std::ceil(pixels.top())));
    const QPoint bottomRight(int(std::floor(pixels.right())) - 1, int(std::floor(pixels.bottom())) - 1);
    return QRect(topLeft, bottomRight);
}

// Lets through only pixmaps and images, which is what makes the casts in Keep valid.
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
    unsigned generation = 0;
};

SDKeptPixels::SDKeptPixels() : m_state(new State()) {}

SDKeptPixels::~SDKeptPixels() {}

bool SDKeptPixels::Keep(SDGraphicsContext& target, RectF const& area)
{
    QPainter* painter = target.Painter();
    QPaintDevice* device = RasterDevice(painter);
    const QTransform transform = painter ? painter->deviceTransform() : QTransform();
    // Under rotation or shear an area is no longer an upright rectangle of pixels, so nothing can
    // be kept.
    if (!device || transform.type() > QTransform::TxScale) {
        ForgetAll();
        return false;
    }
    State& s = *m_state;
    if (s.pixels.width() != device->width() || s.pixels.height() != device->height() || s.transform != transform) {
        // A new QImage has undefined content. The kept region is emptied with it, so Lay cannot
        // paint pixels that were never copied.
        s.pixels = QImage(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
        s.kept = QRegion();
        s.transform = transform;
        ++s.generation;
    }
    // Only the pixels wholly inside: one the area cuts may hold a kept
    // pixel the clip left unpainted.
    const QRect bounds(0, 0, device->width(), device->height());
    const QRect copied = Covered(transform, area) & bounds;
    if (copied.isEmpty())
        return true;
    const QImage painted = device->devType() == QInternal::Pixmap
                               ? static_cast<QPixmap*>(device)->copy(copied).toImage()
                               : static_cast<QImage*>(device)->copy(copied);
    {
        QPainter keep(&s.pixels);
        // Source mode replaces the old pixels, alpha included; blending would let earlier content
        // show through.
        keep.setCompositionMode(QPainter::CompositionMode_Source);
        keep.drawImage(copied.topLeft(), painted);
    }
    s.kept += copied;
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
    // It is all or nothing: if a single touched pixel is missing, nothing is painted and false
    // tells the caller to draw the area itself.
    if (laid.isEmpty() || !(QRegion(laid) - s.kept).isEmpty())
        return false;
    painter->save();
    // The stored pixels are already in device coordinates, so the transform must not be applied a
    // second time.
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(laid.topLeft(), s.pixels, laid);
    painter->restore();
    return true;
}

void SDKeptPixels::Forget(RectF const& area)
{
    State& s = *m_state;
    // Drops one more pixel on each side: an area touching 10 to 20 clears 9 to 21.
    if (!s.kept.isEmpty())
        s.kept -= Touched(s.transform, area).adjusted(-1, -1, 1, 1);
}

void SDKeptPixels::Forget(QRegion const& pixels)
{
    m_state->kept -= pixels;
}

QRegion SDKeptPixels::Touching(RectF const& area) const
{
    return QRegion(Touched(m_state->transform, area));
}

QRegion SDKeptPixels::Covering(RectF const& area) const
{
    return QRegion(Covered(m_state->transform, area));
}

void SDKeptPixels::DrawWithin(SDGraphicsContext& target, QRegion const& pixels, std::function<void()> const& draw)
{
    QPainter* painter = target.Painter();
    if (!painter || !painter->isActive()) {
        draw();
        return;
    }
    // Set without the world transform, the clip is in device pixels.
    painter->save();
    const QTransform world = painter->worldTransform();
    painter->resetTransform();
    painter->setClipRegion(pixels, Qt::IntersectClip);
    // The transform is put back before draw runs, so its coordinates mean what they did outside.
    // The clip stays fixed in device pixels and only narrows one already set.
    painter->setWorldTransform(world);
    draw();
    painter->restore();
}

unsigned SDKeptPixels::Generation() const
{
    return m_state->generation;
}

void SDKeptPixels::ForgetAll()
{
    m_state->pixels = QImage();
    m_state->kept = QRegion();
    // Callers can compare generations to notice that everything was dropped; the Forget methods
    // leave the number alone. The next Keep that succeeds finds no image of the right size and
    // raises it again.
    ++m_state->generation;
}
