// The camera panel's face: its three rectangles, the drawer layout, the
// frame and title bar, the camera picture or the disconnected screen, the
// time-lapse countdown, the buttons and the mode-change animation.
#include "AnnotationDocumentScanner.h"

#include <cmath>

#include "DocCamButton.h"
#include "DocCamDrawerButton.h"
#include "DocCamDrawerSeparator.h"
#include "IOrvelResourceManager.h"
#include "ResourceManagerFactory.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"

namespace {

const uint32_t kOutline = 0xFF4D4D4D;
const uint32_t kGradientTop = 0xFFF0F0F0;
const uint32_t kGradientBottom = 0xFFA0A0A0;
const uint32_t kCaptureFlash = 0xD900C800;
const float kCell = 28.0f;

CAtlString Translated(const char* text)
{
    return CResourceManagerFactory::GetResourceManager()->GetTranslatedString(text, "");
}

boost::shared_ptr<SDPen> OutlinePen()
{
    return boost::shared_ptr<SDPen>(new SDPen(Color(kOutline), 1.0f));
}

SDFont PanelFont()
{
    return SDFont(CAtlString(L"Arial"), 12.0f, SDFontStyleRegular, SDUnitPixel);
}

// A rounded rectangle filled with the panel's gradient, then outlined.
void GradientBox(const SDGraphicsContextPtr& gc, RectF box)
{
    SDRoundRect shape(box, 4, true);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(new SDLinearGradientBrush(box, Color(kGradientTop),
                                                                           Color(kGradientBottom),
                                                                           SDLinearGradientModeVertical)));
    shape.FrameIt(gc, OutlinePen(), false);
}

} // namespace

RectF CAnnotationDocumentScanner::InnerImageRect() const
{
    return RectF(m_imageRect.X + 1.0f, m_imageRect.Y + 1.0f, m_imageRect.Width - 2.0f, m_imageRect.Height - 2.0f);
}

void CAnnotationDocumentScanner::RecalculateUIRects()
{
    const RectF& b = m_boundingRect;
    if (b.X == m_cachedBounds.X && b.Y == m_cachedBounds.Y && b.Width == m_cachedBounds.Width &&
        b.Height == m_cachedBounds.Height)
        return;
    m_cachedBounds = b;
    m_bLayoutDirty = true;
    const float x = b.X, y = b.Y, w = b.Width, h = b.Height;
    m_titleBarRect = RectF(std::floor(x) + 0.5f, std::floor(y) + 0.5f, std::floor(w), 20.0f);
    m_drawerRect = RectF(std::floor(x) + 0.5f, std::floor(y + h - 40.0f) + 0.5f, std::floor(w), 40.0f);
    m_imageRect = RectF(std::floor(x + 1.0f) + 0.5f - 1.0f, std::floor(y + 20.0f) + 0.5f - 1.0f,
                        std::floor(w - 2.0f) + 2.0f, std::floor((y + h - 40.0f) - (y + 20.0f)) + 2.0f);
}

void CAnnotationDocumentScanner::LayoutButtons()
{
    m_visibleWidgets.clear();
    const RectF& d = m_drawerRect;
    const float top = std::floor((d.Height - kCell) * 0.5f + d.Y) + 0.5f;
    float pen = std::floor(d.X) + 0.5f + 6.0f;
    static const struct {
        const wchar_t* name;
        bool separator;
    } kOrder[] = {{L"capture", false},        {L"capture_to_page", false}, {L"capture_delay", false},
                  {L"capture", true},         {L"zoom_out", false},        {L"zoom_in", false},
                  {L"zoom", true},            {L"brightness_low", false},  {L"brightness_high", false},
                  {L"brightness", true},      {L"focus_auto", false},      {L"focus_out", false},
                  {L"focus_in", false}};
    for (const auto& entry : kOrder) {
        const float width = entry.separator ? 6.0f : kCell;
        IDocCamWidget* widget = nullptr;
        if (entry.separator) {
            if (CDocCamDrawerSeparator* separator = DrawerSeparator(entry.name)) {
                separator->SetPosition(RectF(pen, top, width, kCell));
                widget = separator;
            }
        } else if (CDocCamDrawerButton* button = DrawerButton(entry.name)) {
            button->SetPosition(RectF(pen, top, width, kCell));
            widget = button;
        }
        if (widget != nullptr)
            m_visibleWidgets.insert(widget);
        pen += width;
    }
    if (m_cameraModel != 8) {
        if (CDocCamDrawerButton* button = DrawerButton(L"settings")) {
            button->SetPosition(RectF(d.X + d.Width - 34.0f, top, kCell, kCell));
            m_visibleWidgets.insert(button);
        }
        if (CDocCamDrawerSeparator* separator = DrawerSeparator(L"settings")) {
            separator->SetPosition(RectF(d.X + d.Width - 40.0f, top, 6.0f, kCell));
            m_visibleWidgets.insert(separator);
        }
    }
    for (auto& entry : m_drawerButtons)
        entry.second->SetClippingArea(m_imageRect);
    m_bLayoutDirty = false;
}

HRESULT CAnnotationDocumentScanner::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF, bool thumbnail, float)
{
    if (!gc)
        return E_INVALIDARG;
    if (!m_bEnabled)
        return S_OK;
    RecalculateUIRects();
    if (thumbnail) {
        DrawWidgetBackground(gc);
        DrawCameraImage(gc, true);
    } else if (m_bOpeningAnimation || m_bClosingAnimation) {
        DrawModeChangeAnimation(gc);
    } else {
        DrawWidgetBackground(gc);
        DrawCameraImage(gc, false);
        DrawButtons(gc);
        DrawTimeLapse(gc);
    }
    return S_OK;
}

void CAnnotationDocumentScanner::DrawWidgetBackground(const SDGraphicsContextPtr& gc)
{
    const RectF& b = m_boundingRect;
    SDRoundRect(RectF(std::floor(b.X) + 0.5f, std::floor(b.Y) + 0.5f, std::floor(b.Width), std::floor(b.Height)), 4,
                true)
        .FrameIt(gc, OutlinePen(), false);

    const RectF& t = m_titleBarRect;
    const RectF title(std::floor(t.X) + 0.5f, std::floor(t.Y) + 0.5f, std::floor(t.Width), std::floor(t.Height + 4.0f));
    GradientBox(gc, title);
    SDFont font = PanelFont();
    SDStringFormat format(SDSFTypeGenericDefault);
    SDSolidBrush ink{Color(kOutline)};
    gc->DrawString(Translated("Orvel Document Camera"), -1, &font, PointF(title.X + 8.0f, title.Y + 3.0f), &format,
                   &ink);

    const RectF& d = m_drawerRect;
    GradientBox(gc, RectF(std::floor(d.X) + 0.5f, std::floor(d.Y - 4.0f) + 0.5f, std::floor(d.Width),
                          std::floor(d.Height + 4.0f)));
}

void CAnnotationDocumentScanner::DrawCameraImage(const SDGraphicsContextPtr& gc, bool black)
{
    const RectF inner = InnerImageRect();
    if (black) {
        SDSolidBrush fill{Color(0xFF000000)};
        gc->FillRectangle(&fill, inner);
        return;
    }
    if ((OwnImage() && m_pauseCount > 0) || LoadImageFromCamera()) {
        std::lock_guard<std::mutex> hold(m_imageLock);
        gc->DrawImage(OwnImage(), inner);
        const DWORD now = CDocCamDrawerButton::Now();
        bool flash = false;
        if (m_timeLapse.nextCaptureTime != 0 && m_timeLapse.nextCaptureTime <= now + 199) {
            if (m_captureFlashCountdown > 0)
                --m_captureFlashCountdown;
            flash = true;
        } else if (m_captureFlashCountdown > 0) {
            --m_captureFlashCountdown;
            flash = true;
        }
        if (flash) {
            SDPen green(Color(kCaptureFlash), 4.0f);
            gc->DrawRectangle(&green,
                              RectF(inner.X + 2.0f, inner.Y + 2.0f, inner.Width - 4.0f, inner.Height - 4.0f));
        }
    } else {
        DrawDisconnectedImage(gc);
    }
    SDRoundRect(m_imageRect, 0, true).FrameIt(gc, OutlinePen(), false);
    const bool noImage = !OwnImage();
    if (noImage != m_bNoImage) {
        m_bNoImage = noImage;
        SetAllDrawerButtonsDisabled(noImage);
    }
}

void CAnnotationDocumentScanner::DrawDisconnectedImage(const SDGraphicsContextPtr& gc)
{
    SDSolidBrush fill{Color(0xFF000000)};
    gc->FillRectangle(&fill, InnerImageRect());
    SDFont font = PanelFont();
    SDStringFormat format(SDSFTypeGenericDefault);
    format.SetAlignment(SDStringAlignmentCenter);
    SDSolidBrush white{Color(0xFFFFFFFF)};
    const RectF& i = m_imageRect;
    gc->DrawString(
        Translated("Ensure that a Orvel Document Camera is connected and isn't in use in another application."), -1,
        &font, RectF(i.X + 10.0f, i.Y + i.Height * 0.5f - 20.0f, i.Width - 20.0f, i.Height * 0.5f), &format, &white);
}

void CAnnotationDocumentScanner::DrawButtons(const SDGraphicsContextPtr& gc)
{
    if (m_pCloseButton != nullptr) {
        const RectF& t = m_titleBarRect;
        m_pCloseButton->SetPosition(RectF(t.X + t.Width - 18.0f, t.Y + 4.0f, 12.0f, 12.0f));
        m_pCloseButton->Render(gc);
    }
    if (m_bLayoutDirty)
        LayoutButtons();
    for (IDocCamWidget* widget : m_visibleWidgets)
        widget->Render(gc);
}

CAtlString CAnnotationDocumentScanner::TimeLapseCountdown(DWORD now) const
{
    const bool tenths = m_timeLapse.interval <= 9;
    int first = 0;
    int second = 0;
    if (now < m_timeLapse.nextCaptureTime) {
        const DWORD left = m_timeLapse.nextCaptureTime - now;
        const DWORD seconds = (left + 999) / 1000;
        if (tenths) {
            first = int(left / 1000);
            second = int((left % 1000) / 100);
        } else if (m_timeLapse.interval <= 7199) {
            first = int(seconds / 60);
            second = int(seconds % 60);
        } else {
            first = int(seconds / 3600);
            second = int((seconds / 60) % 60);
        }
    }
    CAtlString text;
    const CAtlString format = Translated(tenths ? "-%02i:%i" : "-%02i:%02i");
    text.Format(format.GetString(), first, second);
    return text;
}

CAtlString CAnnotationDocumentScanner::TimeLapseProgress() const
{
    CAtlString text;
    const CAtlString format = Translated("(%i /%i)");
    text.Format(format.GetString(), int(m_timeLapse.capturesDone), int(m_timeLapse.totalCaptures));
    return text;
}

void CAnnotationDocumentScanner::DrawTimeLapse(const SDGraphicsContextPtr& gc)
{
    if (!TimeLapseRuns())
        return;
    const float width = m_timeLapse.interval <= 9 ? 84.0f : 90.0f;
    const RectF& d = m_drawerRect;
    const RectF box(std::floor(d.X + 10.0f) + 0.5f, std::floor(d.Y - 53.0f) + 0.5f, width, 43.0f);
    SDRoundRect shape(box, 4, true);
    shape.FillIt(gc, boost::shared_ptr<SDBrush>(new SDSolidBrush(Color(0xC8FFFFFF))));
    shape.FrameIt(gc, OutlinePen(), false);

    const RectF in(box.X + 7.0f, box.Y + 7.0f, box.Width - 14.0f, box.Height - 14.0f);
    SDFont font = PanelFont();
    SDStringFormat format(SDSFTypeGenericDefault);
    SDSolidBrush ink{Color(kOutline)};
    gc->DrawString(TimeLapseCountdown(CDocCamDrawerButton::Now()), -1, &font, PointF(in.X + 22.0f, in.Y), &format,
                   &ink);
    gc->DrawString(TimeLapseProgress(), -1, &font, PointF(in.X, in.Y + 16.0f), &format, &ink);
    if (m_timeLapseIcon)
        gc->DrawImage(m_timeLapseIcon, RectF(std::floor(in.X + 2.0f), std::floor(in.Y - 1.0f), 16.0f, 16.0f));
    if (m_pStopButton != nullptr) {
        m_pStopButton->SetPosition(RectF(in.X + in.Width - 14.0f, in.Y - 2.0f, 16.0f, 16.0f));
        m_pStopButton->Render(gc);
    }
}

void CAnnotationDocumentScanner::CreateModeChangeAnimationImages()
{
    RecalculateUIRects();
    const RectF& b = m_boundingRect;
    boost::shared_ptr<SDImage> widgets(new SDBitmap(int(b.Width), int(b.Height)));
    if (SDGraphicsContextPtr gc = SDGraphicsContext::FromImage(widgets)) {
        gc->ConfigureForBestQualityDrawing(30);
        gc->TranslateTransform(-b.X, -b.Y);
        DrawWidgetBackground(gc);
        DrawButtons(gc);
    }
    m_widgetSnapshot = widgets;

    const RectF& i = m_imageRect;
    boost::shared_ptr<SDImage> camera(new SDBitmap(int(i.Width), int(i.Height)));
    if (SDGraphicsContextPtr gc = SDGraphicsContext::FromImage(camera)) {
        gc->ConfigureForBestQualityDrawing(30);
        gc->TranslateTransform(0.5f - i.X, 0.5f - i.Y);
        DrawCameraImage(gc, false);
    }
    m_cameraSnapshot = camera;
}

void CAnnotationDocumentScanner::DrawModeChangeAnimation(const SDGraphicsContextPtr& gc)
{
    // The drawing library has no progress source: the animation value is 1.
    float progress = 1.0f;
    if (progress == m_animationProgress) {
        m_animationProgress = 1.0f;
        progress = 1.0f;
    } else {
        m_animationProgress = progress;
        progress = std::min(progress, 1.0f);
    }
    if (m_bClosingAnimation)
        progress = 1.0f - progress;

    const RectF& i = m_imageRect;
    const RectF& b = m_boundingRect;
    gc->SetClip(RectF(i.X, i.Y + 1.0f, i.Width, i.Height - 1.0f), SDCombineModeExclude);
    gc->SaveContext();
    const float centre = b.X + b.Width * 0.5f;
    gc->TranslateTransform(centre, 0.0f);
    gc->ScaleTransform(progress, 1.0f);
    gc->TranslateTransform(-centre, 0.0f);
    const long transparency = long((1.0f - progress) * 255.0f);
    if (m_widgetSnapshot)
        DrawTransparentImage(gc, m_widgetSnapshot, transparency, b);
    gc->RestoreContext();
    gc->ResetClip();
    {
        std::lock_guard<std::mutex> hold(m_imageLock);
        if (m_cameraSnapshot)
            DrawTransparentImage(gc, m_cameraSnapshot, transparency, m_imageRect);
    }
    if (m_bOpeningAnimation && progress >= 1.0f) {
        m_bOpeningAnimation = false;
        m_bClosingAnimation = false;
        if (CDocCamDrawerButton* button = DrawerButton(L"mixed_reality"))
            button->SetSelected(false);
    }
}
