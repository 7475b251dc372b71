#include "RectangleDropShadow.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"

void RectangleDropShadow(const boost::shared_ptr<SDGraphicsContext>& context, RectF rect, Color color, float size,
                         int step)
{
    const int rings = static_cast<int>(size);
    if (!context || rings <= 0)
        return;
    RectF ring(rect.X - size, rect.Y - size, rect.Width + 2 * size, rect.Height + 2 * size);
    const uint32_t rgb = color.GetValue() & 0x00FFFFFFu;
    for (int i = 0; i < rings; ++i) {
        // Only the low byte of the alpha value reaches the top byte, as the
        // question thumbnails' step of 500 has always been drawn.
        const uint32_t alpha = static_cast<uint32_t>(i * step / rings);
        SDPen pen(Color((alpha << 24) | rgb), 1.0f);
        context->DrawRectangle(&pen, ring);
        ring = RectF(ring.X + 1, ring.Y + 1, ring.Width - 2, ring.Height - 2);
    }
}
