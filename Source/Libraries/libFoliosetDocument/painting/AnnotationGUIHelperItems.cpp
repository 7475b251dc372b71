// The line-width, transparency and stroke-width parts of the tool menus.
#include "AnnotationGUIHelper.h"

#include "AnnProp.h"
#include "AutoSDMatrixSelector.h"
#include "CLayoutManager.h"
#include "IAnnotation4Base.h"
#include "MenuItemBitmap.h"
#include "MenuPaintingHelper.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

namespace {

// Object kinds whose dot is filled, and the creative pen's outlined one.
bool HasFilledDot(long kind)
{
    return kind == 2 || kind == 3 || kind == 4 || kind == 9 || kind == 36;
}
const long kCreativePen = 10;

// Clamps before the cast, because a plain cast keeps only the low eight bits: 256 would become 0
// and -1 would become 255, turning an opaque entry invisible or the reverse.
BYTE AlphaByte(int alpha)
{
    return static_cast<BYTE>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
}

} // namespace

// Reads width and colour from the object itself, so the dot follows whatever the tool is set to
// now. A kind that is neither in HasFilledDot nor kCreativePen passes both branches and leaves the
// context untouched.
void CAnnotationGUIHelper::DrawThicknessInfo(const boost::shared_ptr<SDGraphicsContext>& context, RectF rect,
                                             IAnnotation4Base* object)
{
    if (!context || object == nullptr)
        return;
    CLongProp width(3, 0);
    object->GetProperty(&width);
    CColorProp colour(1, 0);
    object->GetProperty(&colour);
    const float d = static_cast<float>(width.m_value);
    // Half the leftover space goes on each side: in a rectangle at X 10 and 40 wide, a width of 6
    // gives 10 + 17 = 27. A stroke wider than the rectangle makes the leftover negative, so the
    // dot spills over evenly on both sides and is not shrunk.
    const RectF dot(rect.X + (rect.Width - d) * 0.5f, rect.Y + (rect.Height - d) * 0.5f, d, d);
    // Alpha is fixed at 255, so the dot shows the colour at full strength even for a translucent
    // tool.
    const Color opaque = Color::FromCOLORREF(colour.m_value, 255);
    const long kind = static_cast<long>(object->GetAnnotationType());
    if (HasFilledDot(kind)) {
        SDSolidBrush brush(opaque);
        context->FillEllipse(&brush, dot);
    } else if (kind == kCreativePen) {
        SDPen pen(opaque, 1.0f);
        context->DrawEllipse(&pen, dot);
    }
}

void CAnnotationGUIHelper::DrawLineWidthMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                 int width, bool checked, bool, bool, bool)
{
    if (!context)
        return;
    // The background must come first: it would cover the line, and its return value is the colour
    // that both the line and the check mark use.
    const COLORREF line = CMenuPaintingHelper::DrawLineBackground(context, rect, false, false, false, false);
    // The context belongs to the caller, so its smoothing mode is put back once the line is drawn;
    // the check mark is drawn in the caller's mode.
    const eSDSmoothingMode before = context->GetSmoothingMode();
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    SDPen pen(Color::FromCOLORREF(line, 255), static_cast<float>(width));
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    const float middle = (rect.top + rect.bottom) * 0.5f;
    // The start moves right as the line thickens: width 12 starts at left + 4. Round caps reach
    // half the width past the end points, so the 8 left free at the right holds the cap of a line
    // up to 16 wide.
    context->DrawLine(&pen, static_cast<float>(rect.left + width / 3), middle, static_cast<float>(rect.right - 8),
                      middle);
    context->SetSmoothingMode(before);
    CMenuPaintingHelper::DrawCheckmarkWithColor(
        context, CRect(rect.left, rect.top, rect.left + CMenuPaintingHelper::m_CHECKMARK_WIDTH, rect.bottom),
        checked ? DMI_CHECKED : DMI_UNCHECKED, Color::FromCOLORREF(line, 255));
}

boost::shared_ptr<SDBitmap> CAnnotationGUIHelper::DrawTransparencyMenuItem(CRect rect, int alpha, bool checked,
                                                                          bool highlighted,
                                                                          const boost::shared_ptr<SDBitmap>& picture)
{
    CMenuItemBitmap item(rect, SDSmoothingModeHighQuality);
    {
        // The inner scope ends the mirroring before the bitmap is handed out. Drawing uses the
        // item's own rectangle, not the caller's, and the mirroring matrix is built from that same
        // rectangle.
        CAutoSDMatrixSelector mirror(item.Context(),
                                     CLayoutManager::GetMirroringMatrixAccordingToCurrentGUILang(item.Rect()));
        DrawTransparencyMenuItem_Helper(item.Context(), item.Rect(), alpha, checked, highlighted, picture);
    }
    return item.Bitmap();
}

void CAnnotationGUIHelper::DrawTransparencyMenuItem(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                    int alpha, bool checked, bool highlighted,
                                                    const boost::shared_ptr<SDBitmap>& picture)
{
    if (!context)
        return;
    // Leaving out the context selects the overload that returns a bitmap. The rectangle's position
    // matters only here, when the finished item is placed.
    if (boost::shared_ptr<SDBitmap> bitmap = DrawTransparencyMenuItem(rect, alpha, checked, highlighted, picture))
        context->DrawImage(bitmap, rect.left, rect.top);
}

void CAnnotationGUIHelper::DrawTransparencyMenuItem_Helper(const boost::shared_ptr<SDGraphicsContext>& context,
                                                           CRect rect, int alpha, bool checked, bool highlighted,
                                                           const boost::shared_ptr<SDBitmap>& picture)
{
    if (!context)
        return;
    const Color text = Color::FromCOLORREF(GetSysColor(COLOR_MENUTEXT), 255);
    CMenuPaintingHelper::DrawBackground(context, rect, highlighted ? DMI_SELECTED : DMI_UNSELECTED, false);
    if (picture) {
        // A picture replaces the discs and is drawn as it is: the alpha has no effect on it. Its
        // right edge stays 10 short of the item's.
        context->DrawImage(picture, rect.right - static_cast<int>(picture->GetWidth()) - 10, 10);
    } else {
        context->SetSmoothingMode(SDSmoothingModeAntiAlias);
        // In an 85 by 63 item, ox is 21.25 + 7 = 28.25 and oy is 21, so the blue disc spans 43.25
        // to 73.25 across and 21 to 51 down.
        const float ox = rect.Width() * 0.25f + 7;
        const float oy = static_cast<float>(rect.Height() / 3);
        const BYTE a = AlphaByte(alpha);
        SDPen outline(Color(a, 0, 0, 0), 1.0f);
        const struct {
            Color colour;
            float x, y;
        } discs[] = {
            {Color(a, 0, 0, 255), rect.left + 15 + ox, rect.top + oy},
            {Color(a, 255, 0, 0), rect.left + 27.0f, rect.top + oy},
            {Color(a, 255, 255, 0), rect.left + 37.0f, rect.top + 5.0f},
        };
        // Array order is stacking order: yellow is painted last and lies over red and blue. The
        // outline shares the alpha, so at 0 the discs vanish completely.
        for (const auto& disc : discs) {
            SDSolidBrush brush(disc.colour);
            const RectF box(disc.x, disc.y, 30.0f, 30.0f);
            context->FillEllipse(&brush, box);
            context->DrawEllipse(&outline, box);
        }
    }
    // The check strip is 22 wide and the leftmost disc starts at 27, so the mark stays clear of
    // the discs.
    CMenuPaintingHelper::DrawCheckmarkWithColor(context, CRect(rect.left, rect.top, rect.left + 22, rect.bottom),
                                                checked ? DMI_CHECKED : DMI_UNCHECKED, text);
}
