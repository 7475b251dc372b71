/*
 * Paints menu cells in layers: the background and check frame first, then a preview on top. The
 * pen, calligraphic and two line entries go through DrawStrokeMenuItem, which draws an image if
 * there is one and then a stroke whose look LookOf reads from the prototype. Shapes draw
 * themselves under a temporary transform, and text entries are drawn with a font built from the
 * font info. No state is kept between calls. A null context paints nothing, while a null
 * prototype, shape or font still gets its background.
 */
#include "AnnotationGUIHelper.h"

#include <algorithm>

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "TextSpans.h"
#include "annotationlinebased.h"

namespace {

// Serves as the starting value of the colour query in LookOf, so a query that succeeds but leaves
// it in place still counts as no colour.
const COLORREF kNoColour = 0xFFFFFFFEu;
// Room kept free around every preview.
const int kMargin = 4;

struct StrokeLook {
    COLORREF colour = 0;
    LONG width = 1;
    eSDDashStyle dash = SDDashStyleSolid;
};

// What a prototype draws with; objects without a setting keep the default.
StrokeLook LookOf(IAnnotation4Base* object)
{
    StrokeLook look;
    if (object == nullptr)
        return look;
    // Two values mean no colour here, 0xFFFFFFFE and 0xFFFFFFFF; either one, like a failed query,
    // leaves the default 0, which is black.
    CColorProp colour(PROPID_LINECOLOR, kNoColour);
    if (SUCCEEDED(object->GetProperty(&colour)) && colour.m_value != 0xFFFFFFFEu &&
        colour.m_value != 0xFFFFFFFFu)
        look.colour = colour.m_value;
    CLongProp width(PROPID_LINETHICKNESS, 1);
    // A width of zero or less is passed over, so the stroke keeps its default width of 1 and stays
    // visible.
    if (SUCCEEDED(object->GetProperty(&width)) && width.m_value > 0)
        look.width = width.m_value;
    CDashStyleProp dash(PROPID_DASHSTYLE, SDDashStyleSolid);
    if (SUCCEEDED(object->GetProperty(&dash)))
        look.dash = dash.m_value;
    return look;
}

// The image's width plus a gap, or nothing without an image.
int DrawImageAtLeft(const boost::shared_ptr<SDGraphicsContext>& context,
                    const boost::shared_ptr<SDImage>& image, const CRect& rect)
{
    if (!image)
        return 0;
    const int height = static_cast<int>(image->GetHeight());
    // Centres the image vertically: in a cell 41 high, an image 21 high starts 10 below the top.
    // One taller than the cell starts at the top edge instead of above it.
    const int top = rect.top + std::max(0, (rect.Height() - height) / 2);
    context->DrawImage(image, rect.left + kMargin, top);
    // The left margin is not counted, because DrawStroke adds kMargin itself. An image 24 wide
    // covers 4 to 28 and returns 28, so the stroke starts at 28 + 4 = 32, clear of the image by 4.
    return static_cast<int>(image->GetWidth()) + kMargin;
}

// A stroke across the cell, its width kept inside the cell's height.
void DrawStroke(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* prototype,
                const CRect& rect, int indent, bool curved)
{
    if (prototype == nullptr)
        return;
    const StrokeLook look = LookOf(prototype);
    // In a cell 41 high the limit is 41 - 8 = 33, so a width of 50 is drawn as 33. The inner
    // maximum keeps the limit at 1 or more when the cell is no higher than its margins.
    const float width = static_cast<float>(std::min<LONG>(look.width, std::max(1, rect.Height() - 2 * kMargin)));
    SDPen pen(Color::FromCOLORREF(look.colour), width);
    // LookOf reads only the style and no dash pattern to go with it, so a custom style is drawn
    // solid.
    pen.SetDashStyle(look.dash == SDDashStyleCustom ? SDDashStyleSolid : look.dash);
    const float left = static_cast<float>(rect.left + indent + kMargin);
    const float right = static_cast<float>(rect.right - kMargin);
    const float middle = (rect.top + rect.bottom) / 2.0f;
    // A wide image or a narrow cell can leave no room for the stroke.
    if (right <= left)
        return;
    if (!curved) {
        context->DrawLine(&pen, left, middle, right, middle);
        return;
    }
    // Four evenly spaced points alternate below and above the middle. With a cell from 0 to 40 the
    // rise is 10, so their heights are 30, 10, 30 and 10; the minimum of 1 keeps a swing in very
    // low cells.
    const float rise = std::max(1.0f, rect.Height() / 4.0f);
    const float step = (right - left) / 3.0f;
    PointF points[] = {PointF(left, middle + rise), PointF(left + step, middle - rise),
                       PointF(left + 2 * step, middle + rise), PointF(right, middle - rise)};
    context->DrawLines(&pen, points, 4);
}

// The pen and line entries: the image, if any, at the left, then a straight
// or curved stroke of the prototype's look.
void DrawStrokeMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* prototype,
                        const boost::shared_ptr<SDImage>& image, const CRect& rect, DMICHECK check,
                        DMISEL selection, bool curved)
{
    if (!context)
        return;
    // The background must come first, since its opaque fill would cover the image and stroke.
    CAnnotationGUIHelper::DrawMenuItemBackground(context, rect, check, selection);
    const int indent = DrawImageAtLeft(context, image, rect);
    DrawStroke(context, prototype, rect, indent, curved);
}

} // namespace

void CAnnotationGUIHelper::DrawMenuItemBackground(const boost::shared_ptr<SDGraphicsContext>& context,
                                                  CRect rect, DMICHECK check, DMISEL selection)
{
    if (!context)
        return;
    const Color background = selection == DMI_SELECTED ? Color(255, 204, 228, 247) : Color(255, 255, 255, 255);
    SDSolidBrush brush(background);
    context->FillRectangle(&brush, rect.left, rect.top, rect.Width(), rect.Height());
    if (check == DMI_CHECKED) {
        SDPen frame(Color(255, 0, 120, 215), 2.0f);
        // The frame is inset by 1, half the pen's width, so that a stroke centred on its path
        // stays inside the cell: 100 by 41 gives a frame of 98 by 39.
        context->DrawRectangle(&frame, rect.left + 1, rect.top + 1, rect.Width() - 2, rect.Height() - 2);
    }
}

void CAnnotationGUIHelper::DrawPenMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                           IAnnotation4Base* prototype,
                                           const boost::shared_ptr<SDImage>& image, CRect rect,
                                           DMICHECK check, DMISEL selection)
{
    DrawStrokeMenuItem(context, prototype, image, rect, check, selection, false);
}

void CAnnotationGUIHelper::DrawCalligraphicMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                                    IAnnotation4Base* prototype,
                                                    const boost::shared_ptr<SDImage>& image, CRect rect,
                                                    DMICHECK check, DMISEL selection)
{
    DrawStrokeMenuItem(context, prototype, image, rect, check, selection, true);
}

void CAnnotationGUIHelper::DrawStraightLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                                    IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                    DMISEL selection)
{
    // The empty image makes the indent 0, so the line starts at the margin.
    DrawStrokeMenuItem(context, line, boost::shared_ptr<SDImage>(), rect, check, selection, false);
}

void CAnnotationGUIHelper::DrawCurvedLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                                  IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                  DMISEL selection)
{
    DrawStrokeMenuItem(context, line, boost::shared_ptr<SDImage>(), rect, check, selection, true);
}

void CAnnotationGUIHelper::DrawShapeMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                             IAnnotation4Base* shape, CRect rect, DMICHECK check,
                                             DMISEL selection)
{
    if (!context)
        return;
    DrawMenuItemBackground(context, rect, check, selection);
    if (shape == nullptr)
        return;
    RectF bounds;
    shape->get_RawPosition(&bounds);
    const float width = rect.Width() - 2.0f * kMargin;
    const float height = rect.Height() - 2.0f * kMargin;
    // Besides skipping cells without room, this guards the two divisions below against a shape of
    // zero width or height.
    if (bounds.Width <= 0 || bounds.Height <= 0 || width <= 0 || height <= 0)
        return;
    // The whole shape fits the cell, centred, its proportions kept.
    const float scale = std::min(width / bounds.Width, height / bounds.Height);
    // Half of the spare room goes on each side. A cell of 100 by 48 leaves 92 by 40; a shape of
    // 200 by 80 gets the scale min(0.46, 0.5) = 0.46 and is 92 by 36.8, so dx adds 0 and dy adds
    // 1.6 to the margin.
    const float dx = rect.left + kMargin + (width - bounds.Width * scale) / 2;
    const float dy = rect.top + kMargin + (height - bounds.Height * scale) / 2;
    // Saved and restored around the drawing so that the transform does not carry over to whatever
    // is drawn next in this context.
    context->SaveContext();
    // The order relies on later calls reaching the shape's points first: its corner moves to the
    // origin, then it is scaled, then placed in the cell.
    context->TranslateTransform(dx, dy);
    context->ScaleTransform(scale, scale);
    context->TranslateTransform(-bounds.X, -bounds.Y);
    shape->DrawAnnotation(context, bounds, false, scale);
    context->RestoreContext();
}

void CAnnotationGUIHelper::DrawTextMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                            const CFontInfo* font, CRect rect, DMICHECK check,
                                            DMISEL selection, const CAtlString& description,
                                            int transparency)
{
    if (!context)
        return;
    DrawMenuItemBackground(context, rect, check, selection);
    if (font == nullptr || description.IsEmpty())
        return;
    int style = SDFontStyleRegular;
    if (font->m_bBold)
        style |= SDFontStyleBold;
    if (font->m_bItalic)
        style |= SDFontStyleItalic;
    if (font->m_bUnderline)
        style |= SDFontStyleUnderline;
    // Large sizes are shown smaller so that the description fits the cell.
    const float size = std::max(1.0f, std::min(font->m_fSize, rect.Height() * 0.5f));
    // The size ends up between 1 and half the cell's height: in a cell 40 high, a size of 72 is
    // shown as 20 and one of 12 stays 12.
    SDFont face(font->m_strFace, size, static_cast<eSDFontStyle>(style), SDUnitPoint);
    // The no-colour value is not a paintable colour, so such a font is previewed in black.
    const COLORREF colour = font->GetFontColor() == 0xFFFFFFFEu ? 0 : font->GetFontColor();
    SDSolidBrush brush(Color::FromCOLORREF(colour, transparency));
    const RectF area(static_cast<float>(rect.left + kMargin), static_cast<float>(rect.top + kMargin),
                     static_cast<float>(std::max(0, rect.Width() - 2 * kMargin)),
                     static_cast<float>(std::max(0, rect.Height() - 2 * kMargin)));
    context->DrawString(description, description.GetLength(), &face, area, nullptr, &brush);
}
