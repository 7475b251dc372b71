/*
 * Paints the samples shown in custom-drawn menu items, either straight into a caller's context or
 * into a bitmap of the item's size. The dash and line-cap items each have one helper that does the
 * drawing; the bitmap forms run it on a private context whose box starts at 0,0, and the buffered
 * forms then place that bitmap at the item's corner. The class keeps no state, and a shared
 * context gets its smoothing mode back after a helper has drawn. Check marks and the text item are
 * adjusted to the interface language through the layout manager.
 */
#include "MenuPaintingHelper.h"

#include <memory>

#include "AutoSDMatrixSelector.h"
#include "MenuItemBitmap.h"
#include "CLayoutManager.h"
#include "SDBitmap.h"
#include "SDCustomLineCap.h"
#include "SDDoubleBufferingGraphicsContext.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

namespace {

// The highlighted-text system colour.
const int kHighlightTextColour = 14;
const Color kBlack(0xFF000000u);

// 0x00BBGGRR to opaque ARGB.
Color OpaqueFromPacked(COLORREF colour)
{
    return Color::FromCOLORREF(colour, 255);
}

// Puts the smoothing mode back when it goes.
class SmoothingKeeper
{
public:
    // The old mode is read in the initialiser, before the body sets the new one. The context must
    // not be empty, so the helpers test it before they make a keeper.
    SmoothingKeeper(const boost::shared_ptr<SDGraphicsContext>& context, eSDSmoothingMode mode)
        : m_context(context), m_mode(context->GetSmoothingMode())
    {
        context->SetSmoothingMode(mode);
    }
    ~SmoothingKeeper() { m_context->SetSmoothingMode(m_mode); }

private:
    // A counted reference, so the context still exists when the destructor puts the mode back.
    boost::shared_ptr<SDGraphicsContext> m_context;
    eSDSmoothingMode m_mode;
};

} // namespace

void CMenuPaintingHelper::DrawCheckmarkWithColor(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                 DMICHECK check, Color colour)
{
    // A state other than DMI_CHECKED draws nothing, which lets the item helpers call this for
    // unchecked items as well.
    if (!context || check != DMI_CHECKED)
        return;
    SDPen pen(colour, 1.0f);
    // With a rectangle from 0,0 to 17,20 the centre is 8,10 by integer division, and the first
    // pass runs from 4,11 through 6,13 to 12,7.
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // Three one-unit strokes, each one unit lower than the last, give the tick its thickness.
    for (int i = 0; i < 3; ++i) {
        PointF points[] = {PointF(static_cast<float>(cx - 4), static_cast<float>(cy + 1 + i)),
                           PointF(static_cast<float>(cx - 2), static_cast<float>(cy + 3 + i)),
                           PointF(static_cast<float>(cx + 4), static_cast<float>(cy - 3 + i))};
        // The points are built anew in each pass, so an adjustment made in place is not applied
        // twice. The centre x goes along as the reference for it.
        CLayoutManager::AdjustPointsAccordingToCurrentGUILang(points, 3, static_cast<float>(cx));
        context->DrawLines(&pen, points, 3);
    }
}

void CMenuPaintingHelper::DrawCheckmark(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                        DMICHECK check)
{
    DrawCheckmarkWithColor(context, rect, check, OpaqueFromPacked(GetSysColor(COLOR_MENUTEXT)));
}

// The selection state and the flag have no effect here; the item consists of its check mark alone.
void CMenuPaintingHelper::BoilerPlateMenuDraw(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                              DMICHECK check, DMISEL, bool)
{
    DrawCheckmark(context, rect, check);
}

void CMenuPaintingHelper::DrawBackground(const boost::shared_ptr<SDGraphicsContext>&, CRect, DMISEL, bool)
{
}

COLORREF CMenuPaintingHelper::DrawLineBackground(const boost::shared_ptr<SDGraphicsContext>&, CRect, bool, bool,
                                                 bool, bool)
{
    return 0;
}

CSize CMenuPaintingHelper::GetCustomizeTextMenuItemSize(const CAtlString&, const CAtlString&, int)
{
    return CSize(0, 0);
}

// --- Dash styles ---------------------------------------------------------------------------------

void CMenuPaintingHelper::DrawDashStyleItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                   eSDDashStyle style, bool, bool checked, bool, bool)
{
    if (!context)
        return;
    // Lives to the end of the function, so the line and the check mark are both drawn in high
    // quality before the caller's mode returns.
    SmoothingKeeper smoothing(context, SDSmoothingModeHighQuality);
    SDPen pen(kBlack, 2.0f);
    pen.SetDashStyle(style);
    // Integer halving: a top of 10 and a height of 21 put the line at 20.
    const float middle = static_cast<float>(rect.top + rect.Height() / 2);
    context->DrawLine(&pen, static_cast<float>(rect.left), middle, static_cast<float>(rect.right - 8), middle);
    DrawCheckmarkWithColor(context, CRect(rect.left, rect.top, rect.left + m_CHECKMARK_WIDTH, rect.bottom),
                           checked ? DMI_CHECKED : DMI_UNCHECKED, kBlack);
}

void CMenuPaintingHelper::DrawDashStyleItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                            eSDDashStyle style)
{
    // With the checked flag false, this form draws the line without a tick.
    DrawDashStyleItem_Helper(context, rect, style, false, false, false, false);
}

boost::shared_ptr<SDBitmap> CMenuPaintingHelper::DrawDashStyleItem(CRect rect, eSDDashStyle style, bool first,
                                                                   bool checked, bool third, bool fourth)
{
    CMenuItemBitmap item(rect, SDSmoothingModeHighQuality);
    // The item's own box is used, not the caller's rectangle: the bitmap begins at 0,0 wherever
    // the item lies in the menu.
    DrawDashStyleItem_Helper(item.Context(), item.Rect(), style, first, checked, third, fourth);
    return item.Bitmap();
}

void CMenuPaintingHelper::DrawDashStyleItem(bool buffered, const boost::shared_ptr<SDGraphicsContext>& context,
                                            CRect rect, eSDDashStyle style, bool first, bool checked, bool third,
                                            bool fourth)
{
    if (!context)
        return;
    // Both ways end in the same helper; unbuffered drawing uses the caller's coordinates directly.
    if (!buffered) {
        DrawDashStyleItem_Helper(context, rect, style, first, checked, third, fourth);
        return;
    }
    // The rectangle's left and top come in only here, because the bitmap was drawn from zero.
    if (boost::shared_ptr<SDBitmap> bitmap = DrawDashStyleItem(rect, style, first, checked, third, fourth))
        context->DrawImage(bitmap, rect.left, rect.top);
}

// --- Line caps -----------------------------------------------------------------------------------

void CMenuPaintingHelper::DrawLineCap_Helper(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                             eSDLineCap start, eSDLineCap end, bool, bool checked, bool, bool)
{
    if (!context)
        return;
    SmoothingKeeper smoothing(context, SDSmoothingModeHighQuality);
    SDPen pen(kBlack, static_cast<float>(m_SAMPLE_LINE_THICKNESS));
    // The caps are owned here and live until the function ends, past the DrawLine that needs them;
    // the pen is given only raw pointers.
    std::unique_ptr<SDCustomLineCap> startCap(CreateLineCap(start));
    std::unique_ptr<SDCustomLineCap> endCap(CreateLineCap(end));
    // When CreateLineCap gives nothing for a style, that end of the pen stays as it was
    // constructed.
    if (startCap)
        pen.SetCustomStartCap(startCap.get());
    if (endCap)
        pen.SetCustomEndCap(endCap.get());
    const float middle = static_cast<float>(rect.top + rect.Height() / 2);
    // Both ends are drawn in by 15 units, which leaves space for the caps: an item from 0 to 100
    // gets a line from 15 to 85.
    context->DrawLine(&pen, static_cast<float>(rect.left + 15), middle, static_cast<float>(rect.right - 15), middle);
    DrawCheckmarkWithColor(context, CRect(rect.left, rect.top, rect.left + m_CHECKMARK_WIDTH, rect.bottom),
                           checked ? DMI_CHECKED : DMI_UNCHECKED, kBlack);
}

boost::shared_ptr<SDBitmap> CMenuPaintingHelper::DrawLineCap(CRect rect, eSDLineCap start, eSDLineCap end,
                                                             bool first, bool checked, bool third, bool fourth)
{
    CMenuItemBitmap item(rect, SDSmoothingModeHighQuality);
    // As with the dash styles, the helper works in the bitmap's own box and the caller places the
    // result.
    DrawLineCap_Helper(item.Context(), item.Rect(), start, end, first, checked, third, fourth);
    return item.Bitmap();
}

void CMenuPaintingHelper::DrawLineCap(bool buffered, const boost::shared_ptr<SDGraphicsContext>& context,
                                      CRect rect, eSDLineCap start, eSDLineCap end, bool first, bool checked,
                                      bool third, bool fourth)
{
    if (!context)
        return;
    // The cap helper is used either way; only the surface it draws on differs.
    if (!buffered) {
        DrawLineCap_Helper(context, rect, start, end, first, checked, third, fourth);
        return;
    }
    if (boost::shared_ptr<SDBitmap> bitmap = DrawLineCap(rect, start, end, first, checked, third, fourth))
        context->DrawImage(bitmap, rect.left, rect.top);
}

// --- Eraser and text items -----------------------------------------------------------------------

void CMenuPaintingHelper::DrawEraserMenuItem(const boost::shared_ptr<SDGraphicsContext>& context,
                                             const boost::shared_ptr<SDBitmap>& picture, CRect rect, DMICHECK,
                                             DMISEL)
{
    if (!context || !picture)
        return;
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    const RectF target(static_cast<float>(rect.left), static_cast<float>(rect.bottom / 2 - height / 2),
                       static_cast<float>(width), static_cast<float>(height));
    // The source is the whole picture and the target has the same size, so nothing is scaled and a
    // picture larger than the item is not shrunk to fit.
    context->DrawImage(picture, target, 0, 0, width, height, SDUnitPixel, nullptr);
}

boost::shared_ptr<SDBitmap> CMenuPaintingHelper::DrawEraserMenuItem(const boost::shared_ptr<SDBitmap>& picture,
                                                                   CRect rect, DMICHECK check, DMISEL selection)
{
    CMenuItemBitmap item(rect, SDSmoothingModeHighQuality);
    {
        // The mirror is built from the item's own box, which is what gets drawn. The inner block
        // ends the selector's life before the bitmap is handed out.
        CAutoSDMatrixSelector mirror(item.Context(),
                                     CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(item.Rect()));
        DrawEraserMenuItem(item.Context(), picture, item.Rect(), check, selection);
    }
    return item.Bitmap();
}

boost::shared_ptr<SDBitmap> CMenuPaintingHelper::DrawCustomizeText(CRect rect, DMISEL selection,
                                                                  const CAtlString& text, const CAtlString& face,
                                                                  int pointSize)
{
    CMenuItemBitmap item(rect, SDSmoothingModeAntiAlias);
    // Only DMI_SELECTED takes the highlighted colour; other states use the menu-text colour.
    const int colourIndex = selection == DMI_SELECTED ? kHighlightTextColour : COLOR_MENUTEXT;
    SDSolidBrush brush(OpaqueFromPacked(GetSysColor(colourIndex)));
    // The size is in points, while the margins below are in the context's own units.
    SDFont font(face, static_cast<float>(pointSize), SDFontStyleRegular, SDUnitPoint);
    const CRect whole = item.Rect();
    // A margin of 22 on each side: an item 200 wide has its text from 22 to 178. An item of 44 or
    // less leaves no width for text.
    RectF target(22.0f, 0.0f, static_cast<float>(whole.Width() - 44), static_cast<float>(whole.Height()));
    // Changes the target in place, so it has to come before the text is drawn.
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(target, whole);
    item.Context()->DrawString(text, text.GetLength(), &font, target, CLayoutManager::GetStringFormat(), &brush);
    return item.Bitmap();
}
