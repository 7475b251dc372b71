/*
 * Paints straight onto the given context and keeps no state between calls. The hover and selected
 * looks are one drawing, DrawRoundedLook, with different colours, so a change to its shape or pen
 * alters both.
 */
#include "ButtonLooks.h"

#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"

namespace ButtonLooks {

void DrawRoundedLook(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area, uint32_t top,
                     uint32_t bottom, uint32_t outline)
{
    if (!gc)
        return;
    RectF span = area;
    SDRoundRect shape(area, 3, true);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(
                         new SDLinearGradientBrush(span, Color(top), Color(bottom), SDLinearGradientModeVertical)));
    shape.FrameIt(gc, boost::shared_ptr<SDPen>(new SDPen(Color(outline), 1.0f)), false);
}

void DrawHoverLook(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area)
{
    // The top byte is alpha: white fades from 179/255 at the top to 55/255 at the bottom, so what
    // was drawn before shows through.
    DrawRoundedLook(gc, area, 0xB3FFFFFF, 0x37FFFFFF, 0x66000000);
}

void DrawSelectedLook(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area)
{
    DrawRoundedLook(gc, area, 0xFFBDD8FB, 0xFF7BA8E8, 0xFF3E81DB);
}

void DrawGroove(const boost::shared_ptr<SDGraphicsContext>& gc, const RectF& area)
{
    if (!gc)
        return;
    // For an area at (10, 0) sized 8 by 40, the dark line is at x 14 and the light one at 15, both
    // from y 3 to 37.
    const float x = area.X + area.Width / 2.0f;
    const float top = area.Y + 3.0f;
    const float bottom = area.Y + area.Height - 3.0f;
    SDPen dark(Color(chromeStrokeColor), 1.0f);
    SDPen light(Color(chromeFillColor), 1.0f);
    gc->DrawLine(&dark, PointF(x, top), PointF(x, bottom));
    gc->DrawLine(&light, PointF(x + 1.0f, top), PointF(x + 1.0f, bottom));
}

} // namespace ButtonLooks
