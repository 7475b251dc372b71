/*
 * Paints button backgrounds out of filled and framed rectangles, paths and polygons. The helpers
 * at the top wrap brushes, pens and rectangle shapes; the skins then lay fills down first and
 * outlines last, so that the outline stays visible. Colours come from the system colours, the Qt
 * palette or fixed ARGB values. The skins that take a button or a size draw at the context's
 * origin, shifting it by one unit and back. Each skin returns without drawing when the context is
 * null, and none keeps state between calls.
 */
#include "OvlButtonSkins.h"

#include "OvlButtonView.h"
#include "OvlWidgetView.h"

#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

#include <QApplication>
#include <QPalette>

#include <cmath>
#include <utility>

namespace {

boost::shared_ptr<SDBrush> solid(uint32_t argb)
{
    return boost::shared_ptr<SDBrush>(new SDSolidBrush(Color(argb)));
}

boost::shared_ptr<SDBrush> gradient(RectF over, uint32_t from, uint32_t to, eSDLinearGradientMode mode)
{
    return boost::shared_ptr<SDBrush>(new SDLinearGradientBrush(over, Color(from), Color(to), mode));
}

boost::shared_ptr<SDPen> pen(uint32_t argb, float width = 1.0f)
{
    return boost::shared_ptr<SDPen>(new SDPen(Color(argb), width, false));
}

// GetSysColor gives red in the lowest byte and no alpha, while the brushes and pens here take
// ARGB, so the value is converted first.
uint32_t sysColour(int index)
{
    return ColorRefToArgb(GetSysColor(index));
}

void fillRound(const boost::shared_ptr<SDGraphicsContext>& context, const RectF& rect, int radius,
               const boost::shared_ptr<SDBrush>& brush, bool round = true)
{
    SDRoundRect shape(rect, radius, round);
    shape.FillIt(context, brush);
}

void frameRound(const boost::shared_ptr<SDGraphicsContext>& context, const RectF& rect, int radius,
                const boost::shared_ptr<SDPen>& framePen, bool round = true)
{
    SDRoundRect shape(rect, radius, round);
    shape.CreatePath();
    shape.FrameIt(context, framePen, true);
}

} // namespace

// Swaps the red and blue bytes and sets full alpha: 0x0087827D has red 0x7D, green 0x82 and blue
// 0x87, and becomes 0xFF7D8287. The top byte of the input is ignored.
uint32_t ColorRefToArgb(uint32_t colorRef)
{
    const uint32_t red = colorRef & 0xFF;
    const uint32_t green = (colorRef >> 8) & 0xFF;
    const uint32_t blue = (colorRef >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

void RenderFlatButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*, const RectF& rect,
                      bool pressed, bool, bool)
{
    // A button that is not pressed stays invisible, and whatever lies beneath shows through.
    if (!context || !pressed)
        return;
    fillRound(context, rect, 0, solid(sysColour(16)), false);
    frameRound(context, rect, 0, pen(sysColour(10)), false);
}

void RenderDefaultButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                         bool pressed, bool hover, bool enabled)
{
    RenderFlatButton(context, clip, rect, pressed, hover, enabled);
}

void RenderFancyButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*, const RectF& rect,
                       bool pressed, bool hover, bool enabled)
{
    if (!context)
        return;
    // One unit less in width and height keeps the frame's right and bottom lines within the
    // rectangle.
    RectF outer(rect.X, rect.Y, rect.Width - 1.0f, rect.Height - 1.0f);
    const RectF inner(rect.X + 5.0f, rect.Y + 5.0f, rect.Width - 10.0f, rect.Height - 10.0f);
    // Disabled is tested first, so a disabled button doesn't react to hover.
    const QPalette::ColorGroup group = !enabled ? QPalette::Disabled : hover ? QPalette::Active : QPalette::Inactive;
    const QPalette palette = QApplication::palette();
    const uint32_t frame = palette.color(group, QPalette::Shadow).rgba();
    uint32_t c2 = palette.color(group, QPalette::Dark).rgba();
    uint32_t c3 = palette.color(group, QPalette::Button).rgba();
    // Exchanging the two colours turns both gradients round, which makes the raised face look
    // sunken.
    if (pressed)
        std::swap(c2, c3);
    fillRound(context, outer, 0, gradient(outer, c2, c3, SDLinearGradientModeForwardDiagonal), false);
    // The inner face, 5 units in from each side, uses the gradient of the outer rectangle with its
    // colours reversed. Both fills thus run along the same diagonal, and the border stands out
    // against the face.
    fillRound(context, inner, 0, gradient(outer, c3, c2, SDLinearGradientModeForwardDiagonal), false);
    frameRound(context, outer, 0, pen(frame), false);
}

void Render3DButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* clip, const RectF& rect,
                    bool pressed, bool hover, bool enabled)
{
    RenderFancyButton(context, clip, rect, pressed, hover, enabled);
}

void RenderArdenoButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*, const RectF& rect,
                        bool pressed, bool hot, bool)
{
    if (!context)
        return;
    const RectF all(rect.X, rect.Y, rect.Width - 1.0f, rect.Height - 1.0f);
    const RectF top(rect.X, rect.Y, rect.Width, rect.Height * 0.25f);
    // The bands overlap by 2 units, and the top one is painted second, over the seam. At height 40
    // the top band covers 0 to 10 and the bottom one 8 to 38.
    const RectF bottom(rect.X, rect.Y + rect.Height * 0.25f - 2.0f, rect.Width, rect.Height * 0.75f);
    uint32_t c1 = 0xFFDCE1E6, c2 = 0xFFA0A5AA, c3 = 0xFFD2DCDC;
    // With three equal colours both gradients become one flat fill, so pressed and hot look the
    // same.
    if (pressed || hot)
        c1 = c2 = c3 = CLR_ARDENO_LIGHT;
    fillRound(context, bottom, 3, gradient(bottom, c2, c3, SDLinearGradientModeVertical));
    fillRound(context, top, 3, gradient(top, c1, c2, SDLinearGradientModeVertical));
    frameRound(context, all, 3, pen(0xFF808080));
}

void RenderFlatArdenoToolbarButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*,
                                   const RectF& rect, bool pressed, bool, bool)
{
    if (!context || !pressed)
        return;
    fillRound(context, rect, 3, solid(CLR_ARDENO_LIGHT));
    frameRound(context, rect, 3, pen(ColorRefToArgb(CLRREF_ARD_BTN_BORDER_DOWN)));
}

void RenderArdenoGripButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*, const RectF& rect,
                            uint32_t)
{
    if (!context)
        return;
    // Three columns by four rows of 5-unit cells, touching each other. The pattern covers 5 to 20
    // across and 0 to 20 down from the rectangle's corner, whatever the rectangle's size.
    for (float cx : {0.0f, 5.0f, 10.0f}) {
        for (float cy : {0.0f, 5.0f, 10.0f, 15.0f}) {
            const RectF cell(rect.X + cx + 5.0f, rect.Y + cy, 5.0f, 5.0f);
            fillRound(context, cell, 0, gradient(cell, 0xFFC8C8C8, CLR_BLACK, SDLinearGradientModeForwardDiagonal),
                      false);
        }
    }
}

void RenderArdenoCollapseButton(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*,
                                const RectF& rect, DirectionType direction, uint32_t state)
{
    if (!context)
        return;
    const uint32_t hotAndDown = OVL_BUTTON_STATE_HOVER | OVL_BUTTON_STATE_DOWN;
    // Both bits must be set: state 3 gets the highlighted background, while 1 or 2 alone gets only
    // the arrows.
    if ((state & hotAndDown) == hotAndDown) {
        fillRound(context, rect, 4, solid(CLR_ARDENO_LIGHT));
        frameRound(context, rect, 4, pen(0xFF7D8287));
    }
    // For a rectangle 31 by 41, f = 40, g = 10, p = 3 and q = 17. Pointing left, the first
    // triangle has its upright side at x = 17 and its tip at x = 3; the second lies g further
    // right, at 27 and 13. Pointing right swaps side and tip.
    const float f = rect.Height - 1.0f;
    const float g = (rect.Width - 1.0f) / 3.0f;
    const float p = g - f * 0.25f + 3.0f;
    const float q = g + f * 0.25f - 3.0f;
    const bool known = direction == OVL_DIRECTION_LEFT || direction == OVL_DIRECTION_RIGHT;
    const float side = direction == OVL_DIRECTION_LEFT ? q : p;
    const float point = direction == OVL_DIRECTION_LEFT ? p : q;
    SDSolidBrush light{Color(CLR_ARDENO_LIGHT)};
    SDSolidBrush dark{Color(CLR_ARDENO_DARKSHADOW)};
    for (int i = 0; i < 2; ++i) {
        PointF triangle[3];
        if (known) {
            triangle[0] = PointF(side + i * g, 6.0f);
            triangle[1] = PointF(side + i * g, f - 6.0f);
            triangle[2] = PointF(point + i * g, f * 0.5f);
        }
        context->FillPolygon(&light, triangle, 3, SDFillModeWinding);
        // The dark copy is drawn one unit lower over the light one, leaving a thin light edge
        // above it.
        for (PointF& corner : triangle)
            corner.Y += known ? 1.0f : 0.0f;
        context->FillPolygon(&dark, triangle, 3, SDFillModeWinding);
    }
}

void RenderDefaultCheckbox(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*, const RectF& rect,
                           bool down, bool checked, bool, bool)
{
    if (!context)
        return;
    // The down state changes only the fill; the mark depends on checked alone, so a box can be
    // down with or without its mark.
    fillRound(context, rect, 1, solid(down ? sysColour(16) : 0xFFFFFFFF));
    frameRound(context, rect, 1, pen(0xFF646464));
    if (!checked)
        return;
    const float x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
    SDGraphicsPath mark;
    // In a box 15 by 15 at the origin the mark runs from (12, 3) down to (5, 12) and up to (3,
    // 7.5). The second line starts where the first ends, so the round join applies there.
    mark.AddLine(x + w - 3.0f, y + 3.0f, x + w / 3.0f, y + h - 3.0f);
    mark.AppendLine(x + w / 3.0f, y + h - 3.0f, x + 3.0f, y + h * 0.5f);
    SDPen markPen(Color(sysColour(7)), 3.0f, false);
    markPen.SetStartCap(SDLineCapRound);
    markPen.SetEndCap(SDLineCapRound);
    markPen.SetLineJoin(SDLineJoinRound);
    context->DrawPath(&markPen, &mark);
}

void RenderQuendaButton(OvlButtonView* button, const boost::shared_ptr<SDGraphicsContext>& context,
                        const RectF* clip, bool pressed)
{
    if (!button)
        return;
    // The casts drop fractions: a width of 80.9 is drawn as 80.
    RenderQuendaButton(int(button->GetWidth()), int(button->GetHeight()), context, clip, pressed);
}

void RenderQuendaButton(int width, int height, const boost::shared_ptr<SDGraphicsContext>& context,
                        const RectF* clip, bool pressed)
{
    if (!context || !clip)
        return;
    // Moving by 1 while W and H are 2 smaller leaves a margin of one unit on each side for the
    // outline. The checks above return before this, so the shift is always undone at the end.
    context->TranslateTransform(1.0f, 1.0f);
    const float W = float(width - 2);
    const float H = float(height - 2);
    const float r = H * 0.5f;
    // Height 25 gives H = 23, r = 11.5 and m = 11. The lower gradient then runs from y = 10 to 22
    // and the upper one from 0 to 12, overlapping around the middle.
    const float m = std::floor(r);

    SDGraphicsPath lower;
    // Angles grow clockwise, as y points down. The path goes from the right end's middle down
    // round the corner, along the bottom, and up to the left end's middle.
    lower.AddArc(W - H, 0.0f, H, H, 0.0f, 90.0f);
    lower.AppendLine(W - r, H, r, H);
    lower.AppendArc(0.0f, 0.0f, H, H, 90.0f, 90.0f);
    RectF lowerBand(0.0f, m - 1.0f, W, m + 1.0f);
    SDLinearGradientBrush lowerBrush(lowerBand, Color(pressed ? 0xFFABABAB : 0xFFBEBEBE),
                                     Color(pressed ? 0xFFE5E5E5 : 0xFFFFFFFF), SDLinearGradientModeVertical);
    context->FillPath(&lowerBrush, &lower);

    SDGraphicsPath upper;
    // Starting at 179 degrees instead of 180 puts the first point just below the middle, so the
    // upper half laps slightly over the lower one at the left end.
    upper.AddArc(0.0f, 0.0f, H, H, 179.0f, 91.0f);
    upper.AppendLine(r, 0.0f, W - r, 0.0f);
    upper.AppendArc(W - 2.0f * r, 0.0f, 2.0f * r, 2.0f * r, 270.0f, 90.0f);
    RectF upperBand(0.0f, 0.0f, W, m + 1.0f);
    SDLinearGradientBrush upperBrush(upperBand, Color(pressed ? 0xFFE5E5E5 : 0xFFFFFFFF),
                                     Color(pressed ? 0xFFBDBDBD : 0xFFD2D2D2), SDLinearGradientModeVertical);
    context->FillPath(&upperBrush, &upper);

    SDGraphicsPath outline;
    // One clockwise loop round the whole pill: left end, top, right end, bottom. It is drawn after
    // both fills so that they can't cover it.
    outline.AddArc(0.0f, 0.0f, H, H, 90.0f, 180.0f);
    outline.AddLine(r, 0.0f, W - r, 0.0f);
    outline.AddArc(W - 2.0f * r, 0.0f, 2.0f * r, 2.0f * r, 270.0f, 180.0f);
    outline.AddLine(W - r, H, r, H);
    SDPen outlinePen(Color(0xFF646464), 1.0f, false);
    context->DrawPath(&outlinePen, &outline);
    // The context belongs to the caller, so later drawing would be displaced without this.
    context->TranslateTransform(-1.0f, -1.0f);
}

void RenderFoliosetButtonContext(OvlButtonView* button, const boost::shared_ptr<SDGraphicsContext>& context,
                                 const RectF* clip, bool pressed)
{
    if (!context || !clip || !button)
        return;
    // Sizes stay fractional here, with no rounding to whole units.
    const float W = button->GetWidth() - 2.0f;
    const float H = button->GetHeight() - 2.0f;
    context->TranslateTransform(1.0f, 1.0f);
    // Only a pressed button gets a face; otherwise the outline alone is drawn and the background
    // shows inside it.
    if (pressed) {
        SDGraphicsPath face;
        face.AddArc(0.0f, 0.0f, 8.0f, 8.0f, 180.0f, 90.0f);
        face.AddArc(W - 8.0f, 0.0f, 8.0f, 8.0f, 270.0f, 90.0f);
        face.AddArc(W - 8.0f, H - 8.0f, 8.0f, 8.0f, 0.0f, 90.0f);
        face.AddArc(0.0f, H - 8.0f, 8.0f, 8.0f, 90.0f, 90.0f);
        RectF over(0.0f, 0.0f, W, H);
        SDLinearGradientBrush brush(over, Color(0xFF828282), Color(0xFFB9B9B9), SDLinearGradientModeVertical);
        context->FillPath(&brush, &face);
    }
    SDGraphicsPath outline;
    // Arcs from circles 8 wide give corners of radius 4, so each straight edge starts and stops 4
    // units from the corner. With W = 40 the top edge runs from x = 4 to 36.
    outline.AddArc(0.0f, 0.0f, 8.0f, 8.0f, 180.0f, 90.0f);
    outline.AddLine(4.0f, 0.0f, W - 4.0f, 0.0f);
    outline.AddArc(W - 8.0f, 0.0f, 8.0f, 8.0f, 270.0f, 90.0f);
    outline.AddLine(W, 4.0f, W, H - 4.0f);
    outline.AddArc(W - 8.0f, H - 8.0f, 8.0f, 8.0f, 0.0f, 90.0f);
    outline.AddLine(W - 4.0f, H, 4.0f, H);
    outline.AddArc(0.0f, H - 8.0f, 8.0f, 8.0f, 90.0f, 90.0f);
    outline.AddLine(0.0f, H - 4.0f, 0.0f, 4.0f);
    SDPen outlinePen(Color(0xFF828282), 1.0f, false);
    context->DrawPath(&outlinePen, &outline);
    context->TranslateTransform(-1.0f, -1.0f);
}
