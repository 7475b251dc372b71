/*
 * Paints the gradient backgrounds that OvlPanelView picks by style. Both painters work in the
 * panel's own coordinates, with the origin at its top left corner, and take one off the size to
 * place the outline. The floating panels get their shape from GetArdenoFTPath, whose one path is
 * first filled and then stroked.
 */
#include "OvlPanelSkins.h"

#include "OvlPanelView.h"
#include "OvlWidgetView.h"

#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

#include <cmath>

namespace {

void fillGradient(const boost::shared_ptr<SDGraphicsContext>& context, RectF rect, uint32_t first,
                  uint32_t second)
{
    SDLinearGradientBrush brush(rect, Color(first), Color(second), SDLinearGradientModeVertical);
    context->FillRectangle(&brush, rect);
}

} // namespace

void RenderFoliosetPanel(OvlPanelView* panel, const boost::shared_ptr<SDGraphicsContext>& context,
                         const RectF* clip)
{
    // clip only has to be present; the whole background is drawn whatever it holds.
    if (!context || !clip || !panel)
        return;
    const float h = panel->GetHeight() - 1.0f;
    const float w = panel->GetWidth() - 1.0f;
    const float t = std::floor(h * 0.75f);
    fillGradient(context, RectF(0.0f, 0.0f, w, t + 1.0f), 0xFFF5F5F5, 0xFFD2D2D2);
    // Both bands are one unit taller than their share, which hides the seam and makes up for
    // rounding. For a view 42 high, h is 41 and t is 30: the upper band covers 0 to 31, the lower
    // 30 to 41.
    fillGradient(context, RectF(0.0f, t, w, std::floor(h * 0.25f) + 1.0f), 0xFFD2D2D2, 0xFFEBEBEB);
    SDGraphicsPath path;
    path.AddLine(0.0f, 0.0f, w, 0.0f);
    path.AddLine(w, 0.0f, w, h);
    path.AddLine(w, h, 0.0f, h);
    path.AddLine(0.0f, h, 0.0f, 0.0f);
    SDPen pen(Color(0xFF828282), 1.0f, false);
    context->DrawPath(&pen, &path);
}

void RenderArdenoFTPanel(const boost::shared_ptr<SDGraphicsContext>& context, const RectF& rect,
                         WidgetStyleEnum style)
{
    // A range test, so the floating styles must stay next to each other in the enum, with these
    // two at the ends.
    if (!context || style < STYLE_ARDENO_FLOATING_TOOLBAR || style > STYLE_ARDENO_FLOATING_RIBBON_RIGHT)
        return;
    const bool right = style == STYLE_ARDENO_FLOATING_TOOLBAR_RIGHT || style == STYLE_ARDENO_FLOATING_TAB_RIGHT ||
                       style == STYLE_ARDENO_FLOATING_RIBBON_RIGHT;
    const bool toolbar = style == STYLE_ARDENO_FLOATING_TOOLBAR || style == STYLE_ARDENO_FLOATING_TOOLBAR_RIGHT;
    SDGraphicsPath path;
    // The path starts near the origin whatever rect's position is, so rect has to lie at 0, 0 for
    // the other fills to line up with it.
    GetArdenoFTPath(path, rect, 10, right ? OVL_DIRECTION_RIGHT : OVL_DIRECTION_LEFT);
    SDSolidBrush clear(Color(0x00FF00FF));
    context->FillRectangle(&clear, rect);
    RectF area = rect;
    SDLinearGradientBrush gradient(area, Color(CLR_ARDENO_LIGHT), Color(CLR_ARDENO_SHADOW),
                                   toolbar ? SDLinearGradientModeHorizontal : SDLinearGradientModeVertical);
    context->FillPath(&gradient, &path);
    context->SetSmoothingMode(SDSmoothingModeDefault);
    SDPen border(Color(CLR_ARDENO_FT_BORDER), 2.0f, false);
    context->DrawPath(&border, &path);
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
}

void GetArdenoFTPath(SDGraphicsPath& path, const RectF& rect, int radius, DirectionType direction)
{
    const int d = int(rect.Width - 1.0f);
    const int f = int(rect.Height - 1.0f);
    const float r = float(radius);
    const float fd = float(d);
    const float ff = float(f);
    // For a rect of 101 by 41 and radius 10, d is 100 and f is 40: the straight left edge lies at
    // x 1, the top runs to x 90, the arc boxes start at 80, 0 and 80, 20, and the bottom leads
    // back to 1, 40.
    if (direction == OVL_DIRECTION_LEFT) {
        path.AddLine(1, f, 1, 0);
        path.AppendLine(1.0f, 0.0f, fd - r, 0.0f);
        path.AppendArc(fd - 2 * r, 0.0f, 2 * r, 2 * r, 270.0f, 90.0f);
        path.AppendLine(fd, r, fd, ff - r);
        path.AppendArc(fd - 2 * r, ff - 2 * r, 2 * r, 2 * r, 0.0f, 90.0f);
        path.AppendLine(fd - r, ff, 1.0f, ff);
    } else if (direction == OVL_DIRECTION_RIGHT) {
        path.AddLine(d, 0, d, f);
        path.AppendLine(fd, ff, r + 1.0f, ff);
        path.AppendArc(1.0f, ff - 2 * r, 2 * r, 2 * r, 90.0f, 90.0f);
        path.AppendLine(1.0f, ff - r, 1.0f, r);
        path.AppendArc(1.0f, 0.0f, 2 * r, 2 * r, 180.0f, 90.0f);
        path.AppendLine(r + 1.0f, 0.0f, fd + 1.0f, 0.0f);
    }
}

void GetArdenoFTPath(SDGraphicsPath& path, const RectF& rect, float, int radius)
{
    GetArdenoFTPath(path, rect, radius, OVL_DIRECTION_LEFT);
}
