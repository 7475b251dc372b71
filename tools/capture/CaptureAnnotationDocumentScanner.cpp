#include "CaptureAnnotationDocumentScanner.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "FloatBox.h"
#include "IAnnotationResource.h"
#include "IDocumentScanner.h"
#include "MediaObjectHelper.h"
#include "OrvelDrawImageHelper.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "orvelfileutils.h"

namespace capture {

namespace {

const PROPERTYID kPropPause = PROPERTYID(7);
const PROPERTYID kPropPictureFile = PROPERTYID(38);
const long kFrameDelayMs = 200;
// The bar picture is laid out on this many units.
const float kBarUnits = 395.0f;
const uint32_t kPictureTop = 0xFF787878, kPictureBottom = 0xFF505050;
const uint32_t kBarTop = 0xFFC8C8C8, kBarBottom = 0xFFB4B4B4;

boost::shared_ptr<SDImage> Graphic(const wchar_t* name)
{
    if (!pAnnotationResource_G)
        return boost::shared_ptr<SDImage>();
    return pAnnotationResource_G->GetScannerGraphic(CAtlString(name));
}

bool Inside(const RectF& r, PointF p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

IDocumentScanner* Camera()
{
    return g_pGlobalDocumentScanner != nullptr ? g_pGlobalDocumentScanner->GetInstance() : nullptr;
}

} // namespace

int CAnnotationDocumentScanner::s_frameCounter = 1;

CAnnotationDocumentScanner::CAnnotationDocumentScanner()
    : CoAnnotationRasterImage(nullptr),
      m_controlBar(Graphic(L"interface_up")),
      m_releasedBar(Graphic(L"interface_up")),
      m_barBackground(Graphic(L"gradient_BG")),
      m_bPaused(false),
      m_barRect(0, 0, 0, 0),
      m_barBackgroundRect(0, 0, 0, 0)
{
    ::CoAnnotationRasterImage::put_RawPosition(50.0f, 5.0f, 700.0f, 525.0f, true);
    FrameDelays().Add(kFrameDelayMs);
    FrameDelays().Add(kFrameDelayMs);
}

void CAnnotationDocumentScanner::SetBarImages(const boost::shared_ptr<SDImage>& released,
                                              const boost::shared_ptr<SDImage>& background)
{
    m_controlBar = released;
    m_releasedBar = released;
    m_barBackground = background;
}

void CAnnotationDocumentScanner::RecalculateUIRects(float zoom)
{
    if (zoom < 0.0f)
        zoom = 1.0f;
    const RectF& b = m_boundingRect;
    m_barRect = RectF(b.X, b.Y + b.Height, b.Width, b.Height);
    if (!m_controlBar)
        return;
    const float w = float(m_controlBar->GetWidth()) / zoom;
    const float h = float(m_controlBar->GetHeight()) / zoom;
    m_barRect = RectF(b.X + (b.Width - w) / 2.0f, b.Y + b.Height - h, w, h);
    m_barBackgroundRect = RectF(b.X, b.Y + b.Height - h, b.Width, h);
}

RectF CAnnotationDocumentScanner::CalculateMoveRect(float zoom)
{
    const RectF& b = m_boundingRect;
    return RectF(b.X, b.Y < 0.0f ? 0.0f : b.Y, b.Width, 24.0f / zoom);
}

bool CAnnotationDocumentScanner::IsTitlebarOutOfPageScope(RectF strip)
{
    const PointF centre(m_boundingRect.X + m_boundingRect.Width / 2.0f, m_boundingRect.Y + m_boundingRect.Height / 2.0f);
    PointF middle(strip.X + strip.Width / 2.0f, strip.Y);
    TransformAroundPoint(middle, centre);
    const CFloatBox corners = Transform2dRectangle(strip);
    const PointF points[3] = {middle, PointF(corners.x0, corners.y0), PointF(corners.x1, corners.y1)};
    bool allLeft = true, allRight = true;
    for (const PointF& p : points) {
        allLeft = allLeft && (p.X < 0.0f || p.Y < 0.0f);
        allRight = allRight && (p.X > kPageWidth || p.Y < 0.0f);
    }
    return allLeft || allRight;
}

HRESULT CAnnotationDocumentScanner::DrawFlashTitle(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom,
                                                   RectF strip)
{
    if (!gc)
        return E_INVALIDARG;
    SDFont font(CAtlString(L"Arial"), 15.0f / zoom, SDFontStyleBold, SDUnitPixel);
    SDSolidBrush white(Color(0xFFFFFFFF));
    SDStringFormat format(SDSFTypeGenericDefault);
    const RectF text(strip.X + 8.0f / zoom, strip.Y + 4.0f / zoom, strip.Width, strip.Height - 4.0f / zoom);
    return gc->DrawString(CAtlString(L"ORVEL Document Camera"), -1, &font, text, &format, &white);
}

HRESULT CAnnotationDocumentScanner::DrawMoveRect(const boost::shared_ptr<SDGraphicsContext>& gc, float zoom, bool)
{
    if ((m_lockFlags & 0x2) != 0 && !m_bCloner)
        return S_OK;
    return DrawFlashTitle(gc, zoom, CalculateMoveRect(zoom));
}

HRESULT CAnnotationDocumentScanner::DrawAnnotationSelectionStuff(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                                 float zoom, DWORD mask, bool highlighted)
{
    return ::CAnnotationBase::DrawAnnotationSelectionStuff(gc, zoom, mask & ~DWORD(HITTEST_BUTTONS), highlighted,
                                                           Color(0xFF000000));
}

void CAnnotationDocumentScanner::Press(const wchar_t* image)
{
    boost::shared_ptr<SDImage> pressed = Graphic(image);
    // Without the resource services the bar keeps the picture it has.
    if (pressed)
        m_controlBar = pressed;
}

HITTEST CAnnotationDocumentScanner::HitTestBody(PointF point, float zoom, DWORD mask)
{
    if ((mask & HITTEST_BUTTONS) != 0 && (mask & HITTEST_BODY) != 0) {
        const RectF strip = CalculateMoveRect(zoom);
        if (IsTitlebarOutOfPageScope(strip))
            point.Y -= (28.0f + m_fSelectionMargin) / zoom;
        if (Inside(strip, point))
            return HITTEST_BODY;
    }
    IDocumentScanner* camera = Camera();
    if ((mask & HITTEST_CAMERA_BAR) != 0) {
        // Without a camera no button reacts, but the bar still answers.
        if (camera == nullptr)
            return HITTEST_CAMERA_BAR;
        const RectF& bar = m_barRect;
        const float s = bar.Width / kBarUnits;
        const float middle = bar.Y + bar.Height / 2.0f;
        static const struct {
            float offset;
            int (IDocumentScanner::*command)();
            const wchar_t* pressed;
        } kUpper[] = {{35, &IDocumentScanner::ZoomIn, L"interface_down_z_1"},
                      {75, &IDocumentScanner::ZoomOut, L"interface_down_z_2"},
                      {160, &IDocumentScanner::FocusIn, L"interface_down_f_1"},
                      {195, &IDocumentScanner::FocusOut, L"interface_down_f_2"},
                      {225, &IDocumentScanner::AutoFocus, L"interface_down_af"},
                      {315, &IDocumentScanner::BrightnessUp, L"interface_down_b_1"},
                      {350, &IDocumentScanner::BrightnessDown, L"interface_down_b_2"}};
        if (point.Y >= bar.Y && point.Y < middle) {
            for (const auto& button : kUpper) {
                const float left = bar.X + s * button.offset;
                if (point.X >= left && point.X < left + 33.0f * s) {
                    (camera->*button.command)();
                    Press(button.pressed);
                }
            }
        } else if (point.Y >= middle && point.Y < bar.Y + bar.Height && camera->IsCameraAttached()) {
            static const struct {
                float offset;
                const wchar_t* pressed;
                HITTEST answer;
            } kLower[] = {{57, L"interface_down_capture_close", HITTEST_CAPTURE_AND_CLOSE},
                          {194, L"interface_down_capture_new", HITTEST_CAPTURE_NEW_PAGE}};
            for (const auto& button : kLower) {
                const float left = bar.X + s * button.offset;
                if (point.X >= left && point.X < left + 136.0f * s) {
                    Press(button.pressed);
                    return button.answer;
                }
            }
        }
        return HITTEST_CAMERA_BAR;
    }
    if (!Inside(m_barBackgroundRect, point) && !Inside(m_boundingRect, point))
        return HITTEST_NOTHING;
    return BodyHitAnswer(mask);
}

void CAnnotationDocumentScanner::FillGradient(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect,
                                              uint32_t top, uint32_t bottom)
{
    SDLinearGradientBrush gradient(rect, Color(top), Color(bottom), SDLinearGradientModeVertical);
    gc->FillRectangle(&gradient, rect);
}

HRESULT CAnnotationDocumentScanner::DrawAnnotation(const boost::shared_ptr<SDGraphicsContext>& gc, RectF, bool outline,
                                                   float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    if (s_frameCounter % 6 == 0) {
        m_controlBar = m_releasedBar;
        s_frameCounter = 1;
    } else {
        ++s_frameCounter;
    }
    RecalculateUIRects(zoom);
    boost::shared_ptr<SDMatrix> kept(new SDMatrix());
    gc->GetTransform(kept);
    RectF picture = m_boundingRect;
    ApplyInteriorDrawingMatrix(gc, nullptr);
    if (outline) {
        FillGradient(gc, picture, kPictureTop, kPictureBottom);
        FillGradient(gc, m_barBackgroundRect, kBarTop, kBarBottom);
        gc->SetTransform(kept);
        return S_OK;
    }
    bool drawn = false;
    if (!m_bPaused) {
        IDocumentScanner* camera = Camera();
        if (camera != nullptr && camera->IsCameraAttached()) {
            if (camera->GrabImage(m_livePicture) && m_livePicture) {
                gc->DrawImage(m_livePicture, picture);
                drawn = true;
            }
        } else {
            m_livePicture.reset();
        }
    } else if (m_livePicture) {
        gc->DrawImage(m_livePicture, picture);
        drawn = true;
    }
    if (!drawn) {
        FillGradient(gc, picture, kPictureTop, kPictureBottom);
        SDFont font(CAtlString(L"Arial"), 15.0f / zoom, SDFontStyleBold, SDUnitPixel);
        SDSolidBrush white(Color(0xFFFFFFFF));
        SDStringFormat format(SDSFTypeGenericDefault);
        format.SetAlignment(SDStringAlignmentCenter);
        const RectF& bg = m_barBackgroundRect;
        const RectF text(bg.X, bg.Y - 20.0f / zoom, bg.Width, bg.Height - 20.0f / zoom);
        gc->DrawString(CAtlString(L"Please connect a ORVEL Document Camera"), -1, &font, text, &format, &white);
    }
    DrawMoveRect(gc, zoom, true);
    RecalculateUIRects(zoom);
    if (m_barBackground)
        gc->DrawImage(m_barBackground, m_barBackgroundRect);
    if (m_controlBar)
        gc->DrawImage(m_controlBar, m_barRect);
    gc->SetTransform(kept);
    return S_OK;
}

HRESULT CAnnotationDocumentScanner::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    ::CAnnotationBase::LoadFromXML(element);
    RectF box;
    const HRESULT hr = CMediaObjectHelper::ReadPosition(element, box);
    if (FAILED(hr))
        return hr;
    ::CoAnnotationRasterImage::put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
    return S_OK;
}

HRESULT CAnnotationDocumentScanner::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID == kPropPause) {
        const CStringProp* text = PropAs<CStringProp>(property);
        if (text != nullptr && text->m_value == L"pause") {
            m_bPaused = true;
            CancelAnimatedGIFTimer();
        } else if (text != nullptr && text->m_value == L"unpause") {
            m_bPaused = false;
            ResumeAnimatedGIFTimer();
        }
        return S_OK;
    }
    return ::CoAnnotationRasterImage::StoreProperty(property);
}

HRESULT CAnnotationDocumentScanner::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    if (property->m_propertyID == kPropPictureFile) {
        CStringProp* text = PropAs<CStringProp>(property);
        if (text == nullptr)
            return E_INVALIDARG;
        const COrvelFilePath file = COrvelFilePath::CreateTempFileName(CAtlString(L".png"), CAtlString(L"FSKTemp"));
        const HRESULT hr = OrvelDrawImageHelper::OrvelDrawImageSave(m_livePicture, file.GetFilePathString(), L"image/png");
        if (FAILED(hr))
            return hr;
        text->m_value = file.GetFilePathString();
        return S_OK;
    }
    return ::CoAnnotationRasterImage::GetProperty(property);
}

HRESULT CAnnotationDocumentScanner::PositionHandle(HITTEST hit, float zoom, int x, int y, bool, float* distance)
{
    return ::CAnnotationBase::PositionHandle(::HITTEST(hit), zoom, x, y, true, distance, nullptr);
}

} // namespace capture
