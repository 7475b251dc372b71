// Decoration drawing of CAnnotationBase: the selection frame with its
// handles and buttons, corner icons, decorators, the highlight, the pulsing
// frames, the disguise cover, connection decorations and the busy spinner.
#include "AnnotationBase.h"

#include <sys/time.h>

#include <cmath>

#include "AnnotationDrawingHelper.h"
#include "AtlTime.h"
#include "IAnnotationResource.h"
#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

namespace {

// Colours are ARGB, alpha in the top byte. The two pulse colours are opaque, while kConnection
// carries alpha 0x4D (77 of 255, about 30%), so the object stays visible under connection
// decorations.
const Color kLinkPulse(0xFF008000);
const Color kChoicePulse(0xFF00008B);
const Color kConnection(0x4D0080FF);

// Replaces whatever alpha rgb already had: WithAlpha(0xFF0000FF, 0x40) gives 0x400000FF. The alpha
// is widened to uint32_t before the shift because a BYTE would promote to signed int, which 0xFF
// << 24 does not fit.
Color WithAlpha(uint32_t rgb, BYTE alpha)
{
    return Color((uint32_t(alpha) << 24) | (rgb & 0x00FFFFFFu));
}

RectF Square(PointF centre, float side)
{
    return RectF(centre.X - side / 2.0f, centre.Y - side / 2.0f, side, side);
}

// Moves each edge outward by the given distance, so width and height grow by twice that amount
// while the centre stays put.
RectF Grown(const RectF& r, float by)
{
    return RectF(r.X - by, r.Y - by, r.Width + 2.0f * by, r.Height + 2.0f * by);
}

// A circle filled with a top-to-bottom gradient and outlined.
void DrawKnob(const SDGraphicsContextPtr& gc, RectF circle, Color top, Color bottom, Color outline, float zoom)
{
    SDLinearGradientBrush fill(circle, top, bottom, SDLinearGradientModeVertical);
    gc->FillEllipse(&fill, circle);
    // Dividing by zoom keeps the outline one pixel wide on screen at every zoom.
    SDPen pen(outline, 1.0f / zoom);
    gc->DrawEllipse(&pen, circle);
}

// Uses pAnnotationResource_G without a null check, so callers must test it first, as DrawLink and
// DrawAnnotationLinkAnimation do. All page-type links share one icon, and a type outside the
// listed ones draws nothing.
void DrawLinkIconOfType(const SDGraphicsContextPtr& gc, tagLINK_TYPE type, RectF rect)
{
    switch (type) {
    case LINK_TYPE_URL:
        pAnnotationResource_G->DrawLinkIcon(gc, rect);
        break;
    case LINK_TYPE_FILE:
        pAnnotationResource_G->DrawFileLinkIcon(gc, rect);
        break;
    case LINK_TYPE_FIRSTPAGE:
    case LINK_TYPE_LASTPAGE:
    case LINK_TYPE_PREVIOUSPAGE:
    case LINK_TYPE_NEXTPAGE:
    case LINK_TYPE_PAGE:
        pAnnotationResource_G->DrawPageLinkIcon(gc, rect);
        break;
    default:
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Selection frame, handles and buttons

HRESULT CAnnotationBase::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                      unsigned long long mask, bool active)
{
    // Picks the default frame colour and hands over to the overload below, which works out the
    // fading again and replaces the alpha. Only the RGB part chosen here can therefore have an
    // effect: blue when active, red for m_bThemeText, black when inactive.
    bool faded = m_lockFlags != 0 || m_bCloner;
    BYTE alpha = faded ? 0x40 : 0xFF;
    uint32_t rgb = 0x000000;
    if (active)
        rgb = m_bThemeText ? 0xFF0000 : 0x0000FF;
    return DrawAnnotationSelectionStuff(gc, zoom, mask, active, WithAlpha(rgb, alpha));
}

// The colour argument counts only while the object is active and m_bThemeText is off; its alpha is
// always replaced. Fading to 0x40 applies to the frame and the rotation stem, while the knobs keep
// their opaque colours.
HRESULT CAnnotationBase::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                      unsigned long long mask, bool active, Color color)
{
    if (!gc)
        return E_FAIL;
    // Locked objects and cloners show a faint frame.
    bool faded = m_lockFlags != 0 || m_bCloner;
    BYTE alpha = faded ? 0x40 : 0xFF;
    uint32_t rgb = active ? color.GetValue() : 0x000000;
    if (m_bThemeText)
        rgb = active ? 0xFF0000 : 0x000000;
    const Color frameColor = WithAlpha(rgb, alpha);
    const Color baseColor = WithAlpha(0x000000, alpha);

    // Everything below is laid out in selection coordinates, so the matrix is saved before
    // ApplySelectionDrawingMatrix changes it and the caller's transform is not left altered.
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);

    PointF resizePoint, rotationPoint;
    RectF selection;
    // One call yields the frame and both handle positions, so they agree with each other. The
    // handles are needed even when the frame itself is not drawn.
    MakeResizeHandles(zoom, resizePoint, selection, rotationPoint);
    if (ShouldDrawSelectionRectangle()) {
        SDPen frame(frameColor, 1.0f / zoom);
        frame.SetDashStyle(SDDashStyleDash);
        gc->DrawRectangle(&frame, selection);
    }
    // Two conditions must hold: the object permits resizing and the caller's mask asks for the
    // handle. The knob is 14 pixels on screen, for example 7 units at zoom 2.
    if (AllowResize() && (mask & HITTEST_RESIZE)) {
        DrawKnob(gc, Square(resizePoint, 14.0f / zoom), Color(0xFFFFFFFF),
                 active ? Color(0xFFB3B3B3) : Color(0xFF808080), Color(0xFF646464), zoom);
    }
    // Only the ANNOTATION_LOCK_ROTATE bit hides this handle; other lock bits merely fade the
    // frame. Children of a graph get no rotation handle either.
    if (AllowRotate() && !(m_lockFlags & ANNOTATION_LOCK_ROTATE) && (mask & HITTEST_ROTATE) && !IsChildOfGraph()) {
        SDPen stem(baseColor, 1.0f / zoom);
        // The stem is drawn before the knob, so the knob covers its outer end. It meets the frame
        // at the middle of the top edge.
        gc->DrawLine(&stem, rotationPoint, PointF(selection.X + 0.5f * selection.Width, selection.Y));
        RectF knob = Square(rotationPoint, 16.0f / zoom);
        if (active)
            DrawKnob(gc, knob, Color(0xFF8CE83F), Color(0xFF39B54A), Color(0xFF006837), zoom);
        else
            DrawKnob(gc, knob, Color(0xFFFFFFFF), Color(0xFFB3B3B3), Color(0xFF646464), zoom);
    }
    if (IsBigEnoughForRecognition(zoom) && (mask & HITTEST_CONTEXT_BUTTON))
        DrawButton(gc, zoom, GetContextButtonLocation(zoom), false);
    // Unlike the handles and the context button, the move button does not depend on the mask.
    if (HasMoveHandle())
        DrawButton(gc, zoom, GetMoveButtonLocation(zoom), true);
    return S_OK;
}

// Tests the parent's type by asking it for the graph interface. A successful QueryInterface adds a
// reference, which is released at once because only the answer matters; without the Release every
// redraw that gets this far would leak one.
bool CAnnotationBase::IsChildOfGraph()
{
    if (m_pParent == nullptr)
        return false;
    IUnknown* graph = nullptr;
    if (FAILED(m_pParent->QueryInterface(UUID_IAnnotation4Graph2D, reinterpret_cast<void**>(&graph))) ||
        graph == nullptr)
        return false;
    graph->Release();
    return true;
}

HRESULT CAnnotationBase::DrawButton(const SDGraphicsContextPtr& gc, float zoom, PointF centre, bool move)
{
    // A button without a place is marked by both coordinates being ANNOTATION_NO_PLACE. That is a
    // normal case, so it returns S_OK, and so does a null context.
    if (!gc || (centre.X == ANNOTATION_NO_PLACE && centre.Y == ANNOTATION_NO_PLACE))
        return S_OK;
    CMatrixRestore restore(gc);
    // Cancelling the zoom lets the button be drawn in fixed 16-pixel units. The centre must then
    // be multiplied by zoom: at zoom 2 a centre of (100, 50) gives a top left of (192, 92), which
    // the scaling maps back to (96, 46), 8 units from the centre across 16 pixels.
    gc->ScaleTransform(1.0f / zoom, 1.0f / zoom);
    PointF topLeft(zoom * centre.X - 8.0f, zoom * centre.Y - 8.0f);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    Color faceColor = Color::FromCOLORREF(face);
    bool locked = m_lockFlags != 0;
    // The last argument is true only for the context button of an object that is neither locked
    // nor a cloner. In the other two states an icon is laid over the face below.
    DrawContextButton(gc, faceColor, topLeft, 16, !move && !locked && !m_bCloner);
    if (pAnnotationResource_G) {
        RectF square(topLeft.X, topLeft.Y, 16.0f, 16.0f);
        // The cloner icon wins when an object is both a cloner and locked.
        if (m_bCloner)
            pAnnotationResource_G->DrawClonerIcon(gc, square);
        else if (locked)
            pAnnotationResource_G->DrawLockIcon(gc, square);
    }
    return S_OK;
}

// Draws nothing and reports success; the connection decorations themselves are drawn by
// DoDrawAnnotationConnectionStuff.
HRESULT CAnnotationBase::DrawAnnotationConnectionStuff(const SDGraphicsContextPtr&, float, unsigned long long, bool,
                                                       bool, bool)
{
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnnotationRegionStuff(const SDGraphicsContextPtr&, float, unsigned long long, bool,
                                                   bool)
{
    return S_OK;
}

// The connected glow and the handle are independent, so either, both or neither may be drawn.
// Sizes here are in selection units and are not divided by zoom, so they grow with the page.
HRESULT CAnnotationBase::DoDrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                         unsigned long long, bool, bool connected, bool handle)
{
    if (!gc)
        return E_FAIL;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    const RectF selection = GetSelectionRect(zoom);
    if (connected) {
        SDRoundRect glow(Grown(selection, 5.0f), 16, true);
        glow.FrameIt(gc, boost::shared_ptr<SDPen>(new SDPen(kConnection, 16.0f)), false);
    }
    if (handle) {
        RectF square;
        MakeConnectionHandleRect(zoom, square, connected);
        SDRoundRect frame(square, 4, true);
        frame.FrameIt(gc, boost::shared_ptr<SDPen>(new SDPen(kConnection, 4.0f)), false);
        // Two arrowheads pointing at each other beside the handle.
        const float x = square.X + square.Width + 3.0f;
        // Arrowheads are 8 units high, centred on the handle, and their tips meet at x + 5. With
        // the handle's right edge at 100, x is 103, the tips touch at 108 and the pair ends at
        // 113.
        const float y = square.Y + square.Height / 2.0f - 4.0f;
        SDSolidBrush fill(kConnection);
        PointF right[3] = {PointF(x, y), PointF(x, y + 8.0f), PointF(x + 5.0f, y + 4.0f)};
        PointF left[3] = {PointF(x + 10.0f, y), PointF(x + 10.0f, y + 8.0f), PointF(x + 5.0f, y + 4.0f)};
        gc->FillPolygon(&fill, right, 3, SDFillModeAlternate);
        gc->FillPolygon(&fill, left, 3, SDFillModeAlternate);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Corner icons and tags

HRESULT CAnnotationBase::DrawLink(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc || !pAnnotationResource_G)
        return S_OK;
    // A 3D annotation shows its icon only when m_bLinkShow is set; other types need just a
    // non-empty link.
    if ((GetAnnotationType() == ANNOTATION_3D && !m_bLinkShow) || m_strLink.IsEmpty())
        return S_OK;
    // Launch mode 1 suppresses the icon unless m_bLinkEverywhere overrides it.
    if (m_linkLaunch == 1 && !m_bLinkEverywhere)
        return S_OK;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    DrawLinkIconOfType(gc, m_linkType, GetLinkLocation(zoom));
    return S_OK;
}

HRESULT CAnnotationBase::DrawSound(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc || !pAnnotationResource_G)
        return S_OK;
    if ((GetAnnotationType() == ANNOTATION_3D && !m_bLinkShow) || m_strSoundToken.IsEmpty())
        return S_OK;
    // Launch mode 1 hides the sound icon too, except when there is also a link in launch mode 1.
    // DrawAnnotationLinkAnimation repeats this test, so the two must be changed together.
    if (m_soundLaunch == 1 && !(!m_strLink.IsEmpty() && m_linkLaunch == 1))
        return S_OK;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    pAnnotationResource_G->DrawSoundIcon(gc, GetSoundLocation(zoom));
    return S_OK;
}

HRESULT CAnnotationBase::DrawDisguiseIcon(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc || !pAnnotationResource_G || !CanDisguise() || !m_pDisguise)
        return S_OK;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    pAnnotationResource_G->DrawDisguiseIcon(gc, GetDisguiseIconLocation(zoom));
    return S_OK;
}

HRESULT CAnnotationBase::DrawInformation(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc || !pAnnotationResource_G || !m_bThemeText)
        return S_OK;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    pAnnotationResource_G->DrawInformationIcon(gc, GetSoundLocation(zoom));
    return S_OK;
}

HRESULT CAnnotationBase::DrawObjectTag(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc || !pAnnotationResource_G)
        return S_OK;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    // The rectangle is passed in selection coordinates, so it must be read for the same zoom that
    // is handed on to DrawObjectFlags.
    const RectF selection = GetSelectionRect(zoom);
    pAnnotationResource_G->DrawObjectFlags(m_strGUID, gc, selection, m_fRotation, zoom);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Decorators, cover and highlight

HRESULT CAnnotationBase::DrawDecorators(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc)
        return E_FAIL;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    const RectF selection = GetSelectionRect(zoom);
    // A margin of 2 units on each side keeps decorators off the frame. A selection at X 100 with
    // width 200 gives an inner area from 102 with width 196.
    const RectF inner(selection.X + 2.0f, selection.Y + 2.0f, selection.Width - 4.0f, selection.Height - 4.0f);

    for (const auto& entry : m_decorators) {
        if (!entry.second || !entry.second->m_object)
            continue;
        IAnnotation4Base* decorator = entry.second->m_object;
        const unsigned flags = entry.second->m_flags;
        RectF place;
        decorator->get_RawPosition(&place);

        // Horizontal flags are tested in order, so the first match wins: 0x8 stretches, 0x4 aligns
        // right, 0x1 aligns left, and none of them centres. With the inner area at 102 and 196
        // wide, a decorator 40 wide lands at 258 when right-aligned and at 180 when centred.
        if (flags & 0x8) {
            place.X = inner.X;
            place.Width = inner.Width;
        } else if (flags & 0x4) {
            place.X = inner.X + inner.Width - place.Width;
        } else if (flags & 0x1) {
            place.X = inner.X;
        } else {
            place.X = inner.X + (inner.Width - place.Width) / 2.0f;
        }
        // The vertical choice is separate from the horizontal one: 0x80 stretches, 0x40 aligns to
        // the top, 0x10 to the bottom, otherwise centred.
        if (flags & 0x80) {
            place.Y = inner.Y;
            place.Height = inner.Height;
        } else if (flags & 0x40) {
            place.Y = inner.Y;
        } else if (flags & 0x10) {
            place.Y = inner.Y + inner.Height - place.Height;
        } else {
            place.Y = inner.Y + (inner.Height - place.Height) / 2.0f;
        }
        // The position must be stored before drawing, since DrawAnnotation receives no placement.
        // The cast gives the null argument a definite pointer type.
        decorator->put_RawPosition(place);
        decorator->DrawAnnotation(gc, static_cast<tagRECT*>(nullptr), false, zoom);
    }
    return S_OK;
}

HRESULT CAnnotationBase::DrawDisguise(const SDGraphicsContextPtr& gc, RectF, bool)
{
    if (!gc || !CanDisguise() || !m_pDisguise)
        return S_OK;
    // The cover is given the current bounding rectangle before every draw, so it follows an object
    // that has moved or been resized. The rectangle passed by the caller is ignored.
    m_pDisguise->SetBoundingRect(m_boundingRect);
    m_pDisguise->Draw(gc);
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float zoom)
{
    if (!gc)
        return E_FAIL;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    const RectF selection = GetSelectionRect(zoom);
    // Three strokes, widest and faintest first, make a soft blue glow.
    const struct {
        float width;
        uint32_t color;
    } strokes[] = {{7.0f, 0x1E0000FF}, {3.0f, 0x320000FF}, {1.0f, 0x460000FF}};
    // The strokes share one centre line, so their alphas build up there: about 12% blue at the
    // outer edge, where only the widest stroke reaches, and about 49% in the middle.
    for (const auto& stroke : strokes) {
        SDPen pen(Color(stroke.color), stroke.width);
        gc->DrawRectangle(&pen, selection);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Animations

HRESULT CAnnotationBase::DrawAnnotationLinkAnimation(const SDGraphicsContextPtr& gc, float zoom, unsigned long start)
{
    // An object with neither link nor sound returns S_OK before the context is checked, so a null
    // context is an error only when there is something to animate.
    const bool hasLink = !m_strLink.IsEmpty();
    const bool hasSound = !m_strSoundToken.IsEmpty();
    if (!hasLink && !hasSound)
        return S_OK;
    if (!gc)
        return E_FAIL;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    const RectF linkRect = GetLinkLocation(zoom);
    if (pAnnotationResource_G) {
        if (hasLink)
            DrawLinkIconOfType(gc, m_linkType, linkRect);
        if (hasSound && (m_soundLaunch != 1 || (hasLink && m_linkLaunch == 1)))
            pAnnotationResource_G->DrawSoundIcon(gc, linkRect);
    }
    RectF pulse;
    // The pulse surrounds the link icon if the link is not in launch mode 1, otherwise the sound
    // icon on the same condition. If neither qualifies, it surrounds the whole selection frame.
    if (hasLink && m_linkLaunch != 1) {
        pulse = linkRect;
    } else if (hasSound && m_soundLaunch != 1) {
        pulse = GetSoundLocation(zoom);
    } else {
        PointF resizePoint, rotationPoint;
        MakeResizeHandles(zoom, resizePoint, pulse, rotationPoint);
    }
    CAnnotationDrawingHelper::DrawAnimation(gc, kLinkPulse, zoom, start, pulse);
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnnotationQuestionChoiceSelectedAnimation(const SDGraphicsContextPtr& gc, float zoom,
                                                                       unsigned long start)
{
    if (!gc)
        return E_FAIL;
    CAnnotationDrawingHelper::DrawAnimation(gc, kChoicePulse, zoom, start, get_RedrawRectF(true));
    return S_OK;
}

HRESULT CAnnotationBase::DrawAnimation2(const SDGraphicsContextPtr& gc, Color color, float zoom, unsigned long start,
                                        RectF rect)
{
    if (!gc)
        return E_FAIL;
    CAnnotationDrawingHelper::DrawAnimation(gc, color, zoom, start, rect);
    return S_OK;
}

// Runs for 2500 ms from start: closing in until 750 ms, holding until 1750 ms, then fading out.
// After that nothing is drawn, and S_OK is still returned, so the result does not tell the caller
// that the animation has ended.
HRESULT CAnnotationBase::DrawAnimation1(const SDGraphicsContextPtr& gc, Color color, float zoom, unsigned long start,
                                        RectF rect)
{
    if (!gc)
        return E_FAIL;
    // Unsigned subtraction keeps the elapsed time correct when the tick counter wraps round to
    // zero between start and now.
    const double progress = double(GetTickCount() - DWORD(start)) / 2500.0;
    const float pixel = 1.0f / zoom;
    if (progress < 0.3) {
        // A frame closing in from 20 units away.
        const float gap = float(20.0 - progress / 0.3 * 20.0);
        SDPen pen(color, pixel);
        gc->DrawRectangle(&pen, RectF(rect.X - gap - pixel, rect.Y - gap - pixel, rect.Width + 2.0f * gap + pixel,
                                      rect.Height + 2.0f * gap + pixel));
    } else if (progress < 1.0) {
        BYTE outlineAlpha = 255;
        // 0x19 is 25, the same as 255 / 10, so the fill does not jump when the fade takes over. At
        // 2125 ms progress is 0.85, giving an outline alpha of 127 and a fill alpha of 12.
        BYTE fillAlpha = 0x19;
        if (progress > 0.7) {
            outlineAlpha = BYTE(int((1.0 - progress) / 0.3 * 255.0));
            fillAlpha = BYTE(outlineAlpha / 10);
        }
        SDSolidBrush fill(WithAlpha(color.GetValue(), fillAlpha));
        gc->FillRectangle(&fill, rect);
        SDPen pen(WithAlpha(color.GetValue(), outlineAlpha), pixel);
        gc->DrawRectangle(&pen, RectF(rect.X - pixel, rect.Y - pixel, rect.Width + pixel, rect.Height + pixel));
    }
    return S_OK;
}

HRESULT CAnnotationBase::DrawProgressIndicator(const SDGraphicsContextPtr& gc, const RectF& rect, float,
                                               Color background)
{
    if (!gc)
        return E_FAIL;
    timeval now;
    gettimeofday(&now, nullptr);
    // The spinner's phase is the millisecond within the current second, 0 to 999, so it restarts
    // every second. Taking it from the clock means no animation state has to be stored between
    // redraws.
    DrawProgressSpokes(gc, rect, background, static_cast<int>((long(now.tv_usec) / 1000) & 1023));
    return S_OK;
}

// Returns just the frame from MakeResizeHandles and drops the handle points, so decorations line
// up with the frame drawn by DrawAnnotationSelectionStuff at the same zoom. The result is meant
// for use under the selection matrix.
RectF CAnnotationBase::GetSelectionRect(float zoom)
{
    PointF resizePoint, rotationPoint;
    RectF selection;
    MakeResizeHandles(zoom, resizePoint, selection, rotationPoint);
    return selection;
}
