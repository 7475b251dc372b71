/*
 * Draws a drawer button in its current look and times its tooltip. The pointer handlers only
 * change state: SetHover stores the tick at which the tooltip is due, IsClicked the pressed state
 * and a frame count, and Render turns them into pixels. Nothing here schedules a later repaint, so
 * a due tooltip appears with the first Render after its time. Render also counts the pressed
 * frames down, so an extra call shortens the pressed look.
 */
#include "DocCamDrawerButton.h"

#include <cmath>

#include "AtlTime.h"
#include "ButtonLooks.h"
#include "IAnnotationResource.h"
#include "IOrvelResourceManager.h"
#include "ResourceManagerFactory.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const DWORD kToolTipDelayMs = 1000;
const uint32_t kToolTipText = 0xFF4D4D4D;

// A function-local static is built on first use, so the slot works even when another file's static
// initialiser calls SetTickSource or Now.
CDocCamDrawerButton::TickSource& TickSourceSlot()
{
    static CDocCamDrawerButton::TickSource source;
    return source;
}

boost::shared_ptr<SDImage> ScannerGraphic(const CAtlString& name)
{
    if (!pAnnotationResource_G)
        return boost::shared_ptr<SDImage>();
    return pAnnotationResource_G->GetScannerGraphic(name);
}

} // namespace

CDocCamDrawerButton::CDocCamDrawerButton(CAtlString name, bool hasMore)
    : CDocCamButton(ScannerGraphic(name)),
      m_bHasMore(hasMore),
      m_bSelected(false),
      m_name(name),
      m_toolTipTime(0),
      m_clippingArea(0, 0, 0, 0),
      m_pressHighlight(0)
{
    if (hasMore)
        m_morePicture = ScannerGraphic(CAtlString(L"more"));
}

CDocCamDrawerButton::~CDocCamDrawerButton() = default;

void CDocCamDrawerButton::SetTickSource(const TickSource& source)
{
    TickSourceSlot() = source;
}

DWORD CDocCamDrawerButton::Now()
{
    const TickSource& source = TickSourceSlot();
    return source ? source() : GetTickCount();
}

CAtlString CDocCamDrawerButton::ToolTipKey(const CAtlString& name)
{
    static const struct {
        const wchar_t* name;
        const wchar_t* text;
    } kToolTips[] = {{L"mixed_reality", L"Start Mixed Reality"},
                     {L"capture", L"Capture and Close"},
                     {L"capture_to_page", L"Capture to New Page"},
                     {L"capture_delay", L"Capture with Time-Lapse"},
                     {L"zoom_out", L"Zoom Out"},
                     {L"zoom_in", L"Zoom In"},
                     {L"brightness_high", L"Increase Brightness"},
                     {L"brightness_low", L"Decrease Brightness"},
                     {L"focus_auto", L"Autofocus"},
                     {L"focus_in", L"Focus In"},
                     {L"focus_out", L"Focus Out"},
                     {L"settings", L"Additional Settings"}};
    for (const auto& entry : kToolTips) {
        if (name == entry.name)
            return CAtlString(entry.text);
    }
    return CAtlString();
}

void CDocCamDrawerButton::SetHover(bool hover)
{
    // Only the change from outside to inside starts the delay, so repeated moves over the button
    // do not postpone the tooltip. The test needs the old m_bHover, hence the base call comes
    // last.
    if (hover && !m_bHover)
        m_toolTipTime = Now() + kToolTipDelayMs;
    else if (!hover)
        m_toolTipTime = 0;
    CDocCamButton::SetHover(hover);
}

bool CDocCamDrawerButton::IsClicked(PointF point, bool down, bool& repaint)
{
    repaint = true;
    // Zero means no tooltip is due. m_bHover stays as it is, so under a resting pointer the
    // tooltip returns only after the pointer leaves and enters again.
    m_toolTipTime = 0;
    if (!IsHit(point)) {
        m_bDepressed = false;
        return false;
    }
    if (down) {
        m_bDepressed = true;
        // Keeps a quick tap visible: if the release comes before the next frame, the following two
        // Render calls take the counter from 2 to 0 and still draw the pressed look.
        m_pressHighlight = 2;
        return false;
    }
    const bool click = m_bDepressed;
    m_bDepressed = false;
    if (click && m_bHasMore)
        SetSelected(true);
    return click;
}

void CDocCamDrawerButton::SetPosition(RectF const& rect)
{
    m_hitRect = rect;
    m_pictureRect = RectF(std::floor(rect.X + 0.5f) + 6.0f, std::floor(rect.Y + 0.5f) + 6.0f, rect.Width - 12.0f,
                          rect.Height - 12.0f);
}

void CDocCamDrawerButton::SetClippingArea(RectF const& rect)
{
    m_clippingArea = RectF(rect.X + 2.0f, rect.Y + 2.0f, rect.Width - 4.0f, rect.Height - 4.0f);
}

void CDocCamDrawerButton::SetSelected(bool selected)
{
    m_bSelected = selected;
}

void CDocCamDrawerButton::Render(boost::shared_ptr<SDGraphicsContext> const& gc)
{
    if (!gc)
        return;
    // The tick count wraps: what counts is how far it is past the time.
    if (m_toolTipTime != 0 && int32_t(Now() - m_toolTipTime) >= 0)
        RenderToolTip(gc, PointF(m_hitRect.X, m_hitRect.Y - 5.0f));

    bool pressedLook = false;
    // The counter also runs down while the button is held, so after two held frames the pressed
    // look ends with the release.
    if (m_bDepressed) {
        pressedLook = true;
        if (m_pressHighlight > 0)
            --m_pressHighlight;
    } else if (m_pressHighlight > 0) {
        --m_pressHighlight;
        pressedLook = true;
    }
    if (pressedLook || m_bSelected)
        ButtonLooks::DrawSelectedLook(gc, m_hitRect);
    else if (m_bHover)
        ButtonLooks::DrawHoverLook(gc, m_hitRect);

    DrawPicture(gc, m_picture, m_pictureRect);
    // The mark overlaps the picture's lower right corner and reaches one unit past it: for a
    // picture from x 17 to 45 it spans 43 to 46.
    if (m_bHasMore && m_morePicture)
        DrawPicture(gc, m_morePicture,
                    RectF(m_pictureRect.X + m_pictureRect.Width - 2.0f, m_pictureRect.Y + m_pictureRect.Height - 2.0f,
                          3.0f, 3.0f));
}

void CDocCamDrawerButton::RenderToolTip(boost::shared_ptr<SDGraphicsContext> const& gc, PointF const& point)
{
    if (!gc)
        return;
    const CAtlString text = CResourceManagerFactory::GetResourceManager()->GetTranslatedString(ToolTipKey(m_name), "");
    SDFont font(CAtlString(L"Arial"), 12.0f, SDFontStyleRegular, SDUnitPixel);
    SDStringFormat format(SDSFTypeGenericDefault);
    RectF measured;
    gc->MeasureString(text, -1, &font, RectF(point.X, point.Y, 350.0f, 20.0f), &format, &measured);
    const float x = std::floor(measured.X);
    const float y = std::floor(measured.Y);
    const float w = std::floor(measured.Width);
    const float h = std::floor(measured.Height);
    // Text measured at (100, 200) as 50 by 14 gives a box at (97.5, 177.5) of 56 by 20, whose
    // bottom is 2.5 above the measured top.
    RectF box(x - 2.5f, y - 2.5f - (h + 6.0f), w + 6.0f, h + 6.0f);
    const RectF& area = m_clippingArea;
    // A zero width or height, as before SetClippingArea is called, means no limit. The shift is
    // sideways only, and the right edge is tested last, so a box wider than the area sticks out on
    // the left.
    if (area.Width != 0.0f && area.Height != 0.0f) {
        if (box.X < area.X)
            box.X = area.X;
        if (box.X + box.Width > area.X + area.Width)
            box.X = area.X + area.Width - box.Width;
    }
    SDRoundRect shape(box, 3, true);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(new SDSolidBrush(Color(0xFFFFFFFF))));
    shape.FrameIt(gc, boost::shared_ptr<SDPen>(new SDPen(Color(kToolTipText), 1.0f)), false);
    SDSolidBrush ink{Color(kToolTipText)};
    gc->DrawString(text, -1, &font, RectF(box.X + 3.0f, box.Y + 2.0f, box.Width, box.Height), &format, &ink);
}
