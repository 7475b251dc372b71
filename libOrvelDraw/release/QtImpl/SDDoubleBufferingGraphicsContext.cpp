/*
 * Opens a QPainter on an off-screen bitmap and gives it to the base context. The public
 * constructor makes the bitmap first and delegates, because the base is built before m_bitmap and
 * already needs the pixels.
 */
#include "SDDoubleBufferingGraphicsContext.h"

#include <QPainter>

#include "SDBitmap.h"

namespace {

boost::shared_ptr<QPainter> PainterOn(boost::shared_ptr<SDBitmap> const& bitmap)
{
    // The painter keeps only a plain pointer to the device, so the bitmap must outlive its
    // painting.
    return boost::shared_ptr<QPainter>(new QPainter(bitmap->GetRawDevice()));
}

} // namespace

SDDoubleBufferingGraphicsContext::SDDoubleBufferingGraphicsContext(int width, int height,
                                                                   bool flag)
    : SDDoubleBufferingGraphicsContext(boost::shared_ptr<SDBitmap>(new SDBitmap(width, height)),
                                       flag)
{
}

SDDoubleBufferingGraphicsContext::SDDoubleBufferingGraphicsContext(
    boost::shared_ptr<SDBitmap> const& bitmap, bool flag)
    : SDGraphicsContext(PainterOn(bitmap)), m_bitmap(bitmap), m_flag(flag)
{
}

SDDoubleBufferingGraphicsContext::~SDDoubleBufferingGraphicsContext()
{
    // The base releases the painter only after this bitmap is gone.
    if (Painter() && Painter()->isActive())
        Painter()->end();
}

void* SDDoubleBufferingGraphicsContext::GetHBITMAP()
{
    return nullptr;
}

boost::shared_ptr<SDBitmap> SDDoubleBufferingGraphicsContext::GetBitmap() const
{
    // Shared, not copied: the bitmap can outlive this context, and later painting still shows in
    // it.
    return m_bitmap;
}
