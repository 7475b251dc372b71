#include "SDDrawingCache.h"

#include <algorithm>
#include <sys/mman.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include "SDGraphicsContext.h"

namespace {

// Beyond this many pending areas their bounding rectangle is drawn instead.
const size_t kMostAreas = 8;

QRect DeviceRect(QTransform const& transform, RectF const& area)
{
    QRectF const logical(double(area.X), double(area.Y), double(area.Width), double(area.Height));
    return transform.mapRect(logical).toAlignedRect();
}

struct Mapping
{
    void* bits;
    size_t bytes;
};

void Unmap(void* info)
{
    Mapping* mapping = static_cast<Mapping*>(info);
    munmap(mapping->bits, mapping->bytes);
    delete mapping;
}

// Pages fresh from the system are zero: the picture is transparent without
// a pass over it, and only the rows ever drawn on are touched. They are
// mapped here rather than taken from calloc: once the allocator has freed one
// block this size it serves the next from its heap and clears every byte of
// it, megabytes at the first repaint of every stroke.
QImage TransparentPicture(QSize size)
{
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    void* bits = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (bits == MAP_FAILED)
        return QImage();
    return QImage(static_cast<uchar*>(bits), size.width(), size.height(), size.width() * 4,
                  QImage::Format_ARGB32_Premultiplied, &Unmap, new Mapping{bits, bytes});
}

} // namespace

struct SDDrawingCache::State
{
    QImage picture;
    QTransform transform;
    QPainter::RenderHints hints;
    bool fresh = false;       // the picture holds the drawing as of the last repaint
    QRect used;               // where the picture may hold anything but transparency
    std::vector<RectF> changed;
    int fullRedraws = 0;
};

SDDrawingCache::SDDrawingCache() : m_state(new State()) {}

SDDrawingCache::~SDDrawingCache() {}

void SDDrawingCache::MarkChanged(RectF const& area)
{
    if (!m_state->fresh || area.Width <= 0.0f || area.Height <= 0.0f)
        return;
    std::vector<RectF>& changed = m_state->changed;
    changed.push_back(area);
    if (changed.size() <= kMostAreas)
        return;
    float left = changed[0].X, top = changed[0].Y;
    float right = left + changed[0].Width, bottom = top + changed[0].Height;
    for (RectF const& r : changed) {
        left = std::min(left, r.X);
        top = std::min(top, r.Y);
        right = std::max(right, r.X + r.Width);
        bottom = std::max(bottom, r.Y + r.Height);
    }
    changed.assign(1, RectF(left, top, right - left, bottom - top));
}

void SDDrawingCache::Reset()
{
    m_state->fresh = false;
    m_state->changed.clear();
}

void SDDrawingCache::Release()
{
    Reset();
    m_state->picture = QImage();
    m_state->used = QRect();
}

int SDDrawingCache::GetFullRedrawCount() const
{
    return m_state->fullRedraws;
}

bool SDDrawingCache::Paint(SDGraphicsContext& target, Bounds const& bounds, Drawing const& draw)
{
    QPainter* painter = target.Painter();
    if (!painter || !painter->isActive() || !painter->paintEngine() ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice* device = painter->device();
    QTransform const transform = painter->combinedTransform();
    // Laid on once, the picture equals the drawing made directly only for
    // plain blending at full opacity and a transform that keeps pixels square.
    if (!device || device->devicePixelRatioF() != 1.0 || transform.type() > QTransform::TxScale ||
        transform != painter->worldTransform() || painter->opacity() != 1.0 ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    State& s = *m_state;
    QSize const size(device->width(), device->height());
    if (size.isEmpty())
        return false;
    if (s.picture.size() != size) {
        s.picture = TransparentPicture(size);
        s.used = QRect();
        s.fresh = false;
        if (s.picture.isNull())
            return false;
    }
    if (transform != s.transform || painter->renderHints() != s.hints)
        s.fresh = false;

    // The areas to draw anew, in device pixels.
    QRect const whole(QPoint(0, 0), size);
    std::vector<QRect> areas;
    bool const afresh = !s.fresh;
    if (afresh) {
        areas.push_back(DeviceRect(transform, bounds()) & whole);
        ++s.fullRedraws;
    } else {
        for (RectF const& area : s.changed) {
            QRect const r = DeviceRect(transform, area) & whole;
            if (!r.isEmpty())
                areas.push_back(r);
        }
    }
    s.changed.clear();
    s.transform = transform;
    s.hints = painter->renderHints();
    s.fresh = true;

    if (!areas.empty() || (afresh && !s.used.isEmpty())) {
        boost::shared_ptr<QPainter> own(new QPainter(&s.picture));
        // Only what was ever drawn needs emptying.
        if (afresh) {
            own->setCompositionMode(QPainter::CompositionMode_Source);
            own->fillRect(s.used, Qt::transparent);
            s.used = QRect();
        }
        own->setRenderHints(s.hints);
        // The context reads the painter's hints when it is made.
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(own));
        // Each area is emptied just before it is drawn, so where areas
        // overlap nothing is drawn twice over.
        for (QRect const& r : areas) {
            if (r.isEmpty())
                continue;
            own->resetTransform();
            own->setClipping(false);
            QRect const stale = r & s.used;
            if (!stale.isEmpty()) {
                own->setCompositionMode(QPainter::CompositionMode_Source);
                own->fillRect(stale, Qt::transparent);
            }
            own->setCompositionMode(QPainter::CompositionMode_SourceOver);
            own->setClipRect(r);
            own->setWorldTransform(transform);
            draw(context);
            s.used |= r;
        }
    }

    // Lay the picture on where the target may paint and it holds anything.
    QRect shown = s.used;
    if (painter->hasClipping())
        shown &= transform.mapRect(painter->clipBoundingRect()).toAlignedRect();
    if (shown.isEmpty())
        return true;
    QTransform const world = painter->worldTransform();
    painter->resetTransform();
    painter->drawImage(shown.topLeft(), s.picture, shown);
    painter->setWorldTransform(world);
    return true;
}
