// The tool entries of the tool menus: previews drawn with the tool's own
// prototype object.
#include "AnnotationGUIHelper.h"

#include <algorithm>
#include <cmath>

#include "AnnProp.h"
#include "AnnotationShape.h"
#include "AutoSDMatrixSelector.h"
#include "CLayoutManager.h"
#include "IAnnotation4Base.h"
#include "MenuItemBitmap.h"
#include "MenuPaintingHelper.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"

namespace {

// Types, as GetAnnotationType reports them, that get a dot in DrawPenMenuItem_Helper. A prototype
// of another type is drawn there at its own stroke width, with no dot.
const long kPen = 2;
const long kHighlighter = 9;
// The samples of pens, highlighters and lines are this wide; their real
// width shows in the dot.
const int kSampleWidth = CMenuPaintingHelper::m_SAMPLE_LINE_THICKNESS;
// Left edge of the stroke-width column, counted from the item's right edge.
const int kDotColumn = CMenuPaintingHelper::m_THICKNESS_WIDTH + CMenuPaintingHelper::m_BORDER_WIDTH + 5;

long KindOf(IAnnotation4Base* object)
{
    return static_cast<long>(object->GetAnnotationType());
}

// The property starts at 0, so an object that does not fill it in counts as having width 0.
LONG StrokeWidth(IAnnotation4Base* object)
{
    CLongProp width(PROPID_LINETHICKNESS, 0);
    object->GetProperty(&width);
    return width.m_value;
}

void SetStrokeWidth(IAnnotation4Base* object, LONG width)
{
    object->PutProperty(CLongProp(PROPID_LINETHICKNESS, width));
}

void Draw(IAnnotation4Base* object, const boost::shared_ptr<SDGraphicsContext>& context, float zoom)
{
    object->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, zoom);
}

// The column is m_THICKNESS_WIDTH wide and starts kDotColumn from the right edge, which leaves
// m_BORDER_WIDTH + 5 free to its right. Call it while the object still has its real width, before
// any sample width is set.
void DrawDotColumn(const boost::shared_ptr<SDGraphicsContext>& context, const CRect& rect, IAnnotation4Base* object)
{
    CAnnotationGUIHelper::DrawThicknessInfo(
        context,
        RectF(static_cast<float>(rect.right - kDotColumn), static_cast<float>(rect.top),
              static_cast<float>(CMenuPaintingHelper::m_THICKNESS_WIDTH), static_cast<float>(rect.Height())),
        object);
}

// A level or sloping sample line from (6, startY) to (right - 48, endY),
// drawn 3 wide beside the dot of the real width.
void DrawSampleLine(const boost::shared_ptr<SDGraphicsContext>& context, IAnnotation4Base* line, const CRect& rect,
                    float startY, float endY)
{
    // Both arguments may be null; nothing is drawn then and the line is not touched.
    if (!context || line == nullptr)
        return;
    // This has to come before the width is replaced below, or the dot would show the sample width
    // for every line.
    DrawDotColumn(context, rect, line);
    const LONG saved = StrokeWidth(line);
    SetStrokeWidth(line, kSampleWidth);
    const SDGraphicsContextPtr none;
    // The line is shaped through the same calls that create one by hand, with a null context so
    // that nothing is painted until Draw. The start x is a fixed 6, not counted from rect.left, so
    // the item is expected to begin at x 0. In an item 200 wide the line runs from x 6 to x 152.
    line->OnCreateButtonDown(none, 6.0f, startY, 0, 1.0f);
    line->OnCreateButtonUp(none, static_cast<float>(rect.right - 48), endY, 1.0f);
    Draw(line, context, -1.0f);
    // The line belongs to the caller, so its own width is put back. Its end points are not: it
    // keeps the position of the sample.
    SetStrokeWidth(line, saved);
}

// The item drawn by the routine into a bitmap of its own size, mirrored when
// asked and the interface is written right to left.
template <typename Routine>
boost::shared_ptr<SDBitmap> Buffered(const CRect& rect, bool mirrored, Routine routine)
{
    // The routine gets the bitmap's context and the bitmap's own rectangle, not the caller's, so
    // it draws without regard to where the item sits in the menu. DrawAt adds that position later.
    CMenuItemBitmap item(rect, SDSmoothingModeHighQuality);
    if (mirrored) {
        // The selector lives only in this block, so the mirroring ends before the bitmap is handed
        // out.
        CAutoSDMatrixSelector mirror(item.Context(),
                                     CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(item.Rect()));
        routine(item.Context(), item.Rect());
    } else {
        routine(item.Context(), item.Rect());
    }
    return item.Bitmap();
}

void DrawAt(const boost::shared_ptr<SDGraphicsContext>& context, const CRect& rect,
            const boost::shared_ptr<SDBitmap>& bitmap)
{
    // A missing context or bitmap means nothing is drawn. The bitmap already has the item's size
    // and is placed unscaled with its top left corner at the item's.
    if (context && bitmap)
        context->DrawImage(bitmap, rect.left, rect.top);
}

} // namespace

// Gives the object a wave that fills the rectangle by replaying a pen stroke on it: one button
// down, moves every 4 pixels, one button up. Nothing is painted, as the context passed is null;
// the caller draws the object afterwards.
void CAnnotationGUIHelper::MakeWavySampleAnnotation(CRect rect, IAnnotation4Base* object)
{
    const int width = rect.Width();
    // An empty width is refused here because the wave's step k divides by it.
    if (object == nullptr || width <= 0)
        return;
    const double pi = 3.14159265358979323846;
    const double amplitude = rect.Height() * 0.5;
    // The width holds 1 1/8 periods, and the shift of pi / 2 makes the wave start at the bottom
    // edge. In a box 100 wide it reaches the top near x 44, is back at the bottom near x 89 and
    // then turns up again.
    const double k = 2.25 * pi / width;
    const SDGraphicsContextPtr none;
    // The object reports what to repaint here; the wave keeps its own box.
    CRect repaint;
    for (int t = 0; t < width; t += 4) {
        const float x = static_cast<float>(rect.left + t);
        const float y = static_cast<float>(rect.top + amplitude + amplitude * std::sin(k * t + pi / 2));
        // The last step is the one after which t would reach the width: for 100 it is t = 96, so
        // the wave may end up to 4 pixels short of the right edge. With a width of 4 or less the
        // first step is also the last, and the object gets both button down and button up at that
        // point, which is why the two tests are separate.
        const bool last = t + 4 >= width;
        if (t == 0)
            object->OnCreateButtonDown(none, x, y, 0, 1.0f);
        else if (!last)
            object->OnCreateMouseMove(none, x, y, 0, 1.0f, &repaint);
        if (last)
            object->OnCreateButtonUp(none, x, y, 1.0f);
    }
}

// --- Pens --------------------------------------------------------------------------------------------

void CAnnotationGUIHelper::DrawPenMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                  IAnnotation4Base* prototype, const boost::shared_ptr<SDImage>& icon,
                                                  CRect rect, DMICHECK, DMISEL)
{
    if (!context || prototype == nullptr)
        return;
    // The kind decides the layout: with a dot, the icon moves left of the dot column and the
    // sample gets the common width; without one, the icon sits near the right edge and the sample
    // keeps its real width.
    const long kind = KindOf(prototype);
    const bool withDot = kind == kPen || kind == kHighlighter;
    int iconRight = rect.right - 10;
    if (withDot) {
        DrawDotColumn(context, rect, prototype);
        iconRight = rect.right - kDotColumn;
    }
    const int iconWidth = icon ? static_cast<int>(icon->GetWidth()) : 0;
    const int iconLeft = iconRight - iconWidth - 5;
    // Centres an icon 28 high: in an item from 0 to 40 it starts at 6. In a lower item the icon is
    // kept from starting above the top edge.
    const int iconTop = std::max<int>(rect.top, (rect.top + rect.bottom) / 2 - 14);

    const LONG saved = StrokeWidth(prototype);
    if (withDot)
        SetStrokeWidth(prototype, kSampleWidth);
    // Half the width now in force, read again because it may just have been changed. The stroke
    // reaches this far beyond the wave's points, so the box below is narrowed by it.
    const float s = StrokeWidth(prototype) * 0.5f;
    const int left = static_cast<int>(s + 4);
    const int right = iconLeft - static_cast<int>(s) - 5;
    // The wave is at most a third as high as it is long, and its stroke stays 5 pixels clear of
    // the top and bottom. For a 300 by 40 item without a dot, an icon 28 wide and a stroke width
    // of 10, s is 5, the icon starts at 257, the wave spans 9 to 247, and half is min(39.7, 10) =
    // 10, so the box runs from y 10 to y 30.
    const float half = std::min((right - left) / 6.0f, rect.Height() * 0.5f - s - 5);
    const float middle = (rect.top + rect.bottom) * 0.5f;
    MakeWavySampleAnnotation(CRect(left, static_cast<int>(middle - half), right, static_cast<int>(middle + half)),
                             prototype);
    Draw(prototype, context, -1.0f);
    // Puts the prototype's width back for the tool that owns it; the wave stays as its shape.
    SetStrokeWidth(prototype, saved);

    if (icon)
        context->DrawImage(icon, iconLeft, iconTop);
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawPenMenuItem(IAnnotation4Base* prototype,
                                                                 const boost::shared_ptr<SDImage>& icon, CRect rect,
                                                                 DMICHECK check, DMISEL selection)
{
    // The lambda may capture by reference because Buffered runs it before returning. It must use
    // the item rectangle it is given, not the outer rect.
    return Buffered(rect, true, [&](const boost::shared_ptr<SDGraphicsContext>& context, CRect item) {
        DrawPenMenuItem_Helper(context, prototype, icon, item, check, selection);
    });
}

void CAnnotationGUIHelper::DrawPenMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                           IAnnotation4Base* prototype, const boost::shared_ptr<SDImage>& icon,
                                           CRect rect, DMICHECK check, DMISEL selection)
{
    // Drawn into a bitmap first and then copied, since the helper lays the sample out from x 0 and
    // would ignore rect.left on the caller's context.
    if (context)
        DrawAt(context, rect, DrawPenMenuItem(prototype, icon, rect, check, selection));
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawCalligraphicMenuItem(IAnnotation4Base* prototype,
                                                                          const boost::shared_ptr<SDImage>& icon,
                                                                          CRect rect, DMICHECK check,
                                                                          DMISEL selection)
{
    // The entry is the same as a pen's; whether it has a dot follows from the prototype's type.
    return DrawPenMenuItem(prototype, icon, rect, check, selection);
}

void CAnnotationGUIHelper::DrawCalligraphicMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                                    IAnnotation4Base* prototype,
                                                    const boost::shared_ptr<SDImage>& icon, CRect rect,
                                                    DMICHECK check, DMISEL selection)
{
    if (context)
        DrawAt(context, rect, DrawCalligraphicMenuItem(prototype, icon, rect, check, selection));
}

// --- Lines -------------------------------------------------------------------------------------------

void CAnnotationGUIHelper::DrawStraightLineMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                           IAnnotation4Base* line, CRect rect, DMICHECK, DMISEL)
{
    // Equal start and end heights make the line level, at mid-height of the item.
    const float y = (rect.top + rect.bottom) * 0.5f;
    DrawSampleLine(context, line, rect, y, y);
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawStraightLineMenuItem(IAnnotation4Base* line, CRect rect,
                                                                          DMICHECK check, DMISEL selection)
{
    return Buffered(rect, true, [&](const boost::shared_ptr<SDGraphicsContext>& context, CRect item) {
        DrawStraightLineMenuItem_Helper(context, line, item, check, selection);
    });
}

void CAnnotationGUIHelper::DrawStraightLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                                    IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                    DMISEL selection)
{
    if (context)
        DrawAt(context, rect, DrawStraightLineMenuItem(line, rect, check, selection));
}

void CAnnotationGUIHelper::DrawCurvedLineMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                         IAnnotation4Base* line, CRect rect, DMICHECK, DMISEL)
{
    // The line climbs from a quarter above the bottom to a quarter below the top, with both ends
    // cut to whole pixels: an item from 0 to 41 gives y 30 on the left and y 10 on the right.
    const float quarter = rect.Height() / 4.0f;
    DrawSampleLine(context, line, rect, static_cast<float>(static_cast<int>(rect.bottom - quarter)),
                   static_cast<float>(static_cast<int>(rect.top + quarter)));
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawCurvedLineMenuItem(IAnnotation4Base* line, CRect rect,
                                                                        DMICHECK check, DMISEL selection)
{
    return Buffered(rect, true, [&](const boost::shared_ptr<SDGraphicsContext>& context, CRect item) {
        DrawCurvedLineMenuItem_Helper(context, line, item, check, selection);
    });
}

void CAnnotationGUIHelper::DrawCurvedLineMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                                  IAnnotation4Base* line, CRect rect, DMICHECK check,
                                                  DMISEL selection)
{
    if (context)
        DrawAt(context, rect, DrawCurvedLineMenuItem(line, rect, check, selection));
}

// --- Shapes ------------------------------------------------------------------------------------------

void CAnnotationGUIHelper::DrawShapeMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                    IAnnotation4Base* shape, CRect rect, DMICHECK, DMISEL)
{
    if (!context || shape == nullptr)
        return;
    // Keeps the border and check mark columns free at the right; the shape is centred in what
    // remains.
    rect.right -= CMenuPaintingHelper::m_BORDER_WIDTH + CMenuPaintingHelper::m_CHECKMARK_WIDTH;
    rect.DeflateRect(5, 5);

    float left = 0, top = 0, right = 0, bottom = 0;
    shape->get_RawPosition(&left, &top, &right, &bottom);
    // The extra 2 leaves room around the outline and keeps a flat shape, of width or height 0,
    // from causing a division by zero in the scale.
    const float w = right - left + 2;
    const float h = bottom - top + 2;
    // Moves the shape's top left corner to the origin, so that the translation below alone decides
    // where it appears. The shape is left there, with its centre shown.
    shape->OffsetBoundingRect(-left, -top);
    shape->PutProperty(CBoolProp(PROPID_SHAPE_SHOWCENTRE, true));

    // Fits the shape into a square of the shorter side, enlarging small shapes too. With 90 by 30
    // left and w by h of 100 by 50, side is 30 and scale min(0.6, 0.3) = 0.3; the shape takes 30
    // by 15 and is offset by 30 and 7.5.
    const float side = static_cast<float>(std::min(rect.Width(), rect.Height()));
    const float scale = std::min(side / h, side / w);
    // The caller's transform is theirs again afterwards.
    CAutoSDMatrixSelector keep(context, boost::shared_ptr<SDMatrix const>());
    // The offset is in item pixels, so it is applied before the scale; the other way round it
    // would be scaled as well.
    context->TranslateTransform(rect.left + (rect.Width() - w * scale) * 0.5f,
                                rect.top + (rect.Height() - h * scale) * 0.5f);
    context->ScaleTransform(scale, scale);
    // Buffered mirrors the whole item in a right-to-left interface. Swapping the shape's left and
    // right edges turns it round once more, so that it appears as it will on the page; the edges
    // are swapped back after drawing.
    if (CLayoutManager::IsRightToLeftGUI()) {
        float l = 0, t = 0, r = 0, b = 0;
        shape->get_RawPosition(&l, &t, &r, &b);
        shape->put_RawPosition(r, t, l, b, false);
        Draw(shape, context, -1.0f);
        shape->put_RawPosition(l, t, r, b, false);
    } else {
        Draw(shape, context, -1.0f);
    }
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawShapeMenuItem(IAnnotation4Base* shape, CRect rect,
                                                                   DMICHECK check, DMISEL selection)
{
    return Buffered(rect, true, [&](const boost::shared_ptr<SDGraphicsContext>& context, CRect item) {
        DrawShapeMenuItem_Helper(context, shape, item, check, selection);
    });
}

void CAnnotationGUIHelper::DrawShapeMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                             IAnnotation4Base* shape, CRect rect, DMICHECK check, DMISEL selection)
{
    if (context)
        DrawAt(context, rect, DrawShapeMenuItem(shape, rect, check, selection));
}

// --- Text --------------------------------------------------------------------------------------------

void CAnnotationGUIHelper::DrawTextMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                   const CFontInfo* font, CRect rect, DMICHECK, DMISEL,
                                                   const CAtlString& sample, int alpha)
{
    if (!context)
        return;
    rect.DeflateRect(2, 2);
    // The text object is made for this one drawing, so unlike the other helpers this one has no
    // prototype to restore.
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(sample, font, nullptr, 800, 400, false);
    if (!text)
        return;
    text->PutProperty(CLongProp(PROPID_TRANSPARENCY, alpha));
    float left = 0, top = 0, right = 0, bottom = 0;
    text->get_RawPosition(&left, &top, &right, &bottom);
    const float width = right - left;
    const float height = bottom - top;
    // Text without extent has nothing to show, and the scale below divides by both measures.
    if (width <= 0 || height <= 0)
        return;
    // Long or tall samples shrink to fit, but small ones are not enlarged. An item of 200 by 40 is
    // 196 by 36 after deflating; text of 392 by 30 then gets min(1, min(0.5, 1)) = 0.5.
    const float scale = std::min(1.0f, std::min(rect.Width() / width, (rect.Height() - 6) / height));
    CAutoSDMatrixSelector keep(context, boost::shared_ptr<SDMatrix const>());
    // The text is set against the left edge and centred in height. The y offset counts from 0, not
    // from rect.top, so the item must start at y 0, as it does in its own bitmap.
    context->TranslateTransform(static_cast<float>(rect.left), (rect.Height() - height * scale) * 0.5f + 3);
    context->ScaleTransform(scale, scale);
    Draw(text, context, 1.0f);
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawTextMenuItem(const CFontInfo* font, CRect rect, DMICHECK check,
                                                                  DMISEL selection, const CAtlString& sample,
                                                                  int alpha)
{
    // Not mirrored, unlike the other entries, because mirroring would reverse the letters.
    return Buffered(rect, false, [&](const boost::shared_ptr<SDGraphicsContext>& context, CRect item) {
        DrawTextMenuItem_Helper(context, font, item, check, selection, sample, alpha);
    });
}

void CAnnotationGUIHelper::DrawTextMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                            const CFontInfo* font, CRect rect, DMICHECK check, DMISEL selection,
                                            const CAtlString& sample, int alpha)
{
    if (context)
        DrawAt(context, rect, DrawTextMenuItem(font, rect, check, selection, sample, alpha));
}
