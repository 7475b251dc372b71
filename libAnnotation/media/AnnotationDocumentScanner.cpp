// The camera object's state, camera use, file form, properties, hit tests
// and pointer handling; its drawing is in AnnotationDocumentScannerDrawing.
#include "AnnotationDocumentScanner.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "DocCamButton.h"
#include "DocCamDrawerButton.h"
#include "DocCamDrawerSeparator.h"
#include "FakeDocumentScanner.h"
#include "IAnnotationResource.h"
#include "MediaObjectHelper.h"
#include "SDImage.h"
#include "createorvelxmlwriter.h"

FakeDocumentScanner g_pGlobalFakeDocumentScanner;
IDocumentScanner* g_pGlobalDocumentScanner;

namespace {

// A driver that took the slot before this unit started keeps it.
struct FakeScannerInstaller {
    FakeScannerInstaller()
    {
        if (g_pGlobalDocumentScanner == nullptr)
            g_pGlobalDocumentScanner = &g_pGlobalFakeDocumentScanner;
    }
} g_fakeScannerInstaller;

const PROPERTYID kPropEnabled = PROPERTYID(164);
const unsigned long long kHitNone = 1;
const unsigned long long kHitBody = 2;
const unsigned long long kHitButton = 512;
const long kDefaultDelayMs = 200;
const long kFastDelayMs = 40;
const long kAnimationDelayMs = 30;
const ORVEL_DOCCAM_ID kFastModel = 7;

// Without the view's resource (the converters load pages without one) the
// buttons are made without graphics.
boost::shared_ptr<SDImage> Graphic(const wchar_t* name)
{
    if (!pAnnotationResource_G)
        return boost::shared_ptr<SDImage>();
    return pAnnotationResource_G->GetScannerGraphic(CAtlString(name));
}

const struct {
    const wchar_t* name;
    bool hasMenu;
} kDrawerButtons[] = {{L"mixed_reality", false}, {L"capture", false},          {L"capture_to_page", false},
                      {L"capture_delay", true},  {L"zoom_out", false},         {L"zoom_in", false},
                      {L"brightness_high", false}, {L"brightness_low", false}, {L"focus_auto", false},
                      {L"focus_in", false},      {L"focus_out", false},        {L"settings", true}};

const wchar_t* const kSeparators[] = {L"mode", L"capture", L"zoom", L"brightness", L"settings"};

} // namespace

CAnnotationDocumentScanner::CAnnotationDocumentScanner()
    : CoAnnotationRasterImage(nullptr),
      m_bClosingAnimation(false),
      m_bOpeningAnimation(false),
      m_animationProgress(1.0f),
      m_titleBarRect(0, 0, 0, 0),
      m_drawerRect(0, 0, 0, 0),
      m_imageRect(0, 0, 0, 0),
      m_pauseCount(0),
      m_cameraModel(ORVEL_DOCCAM_UNKNOWN),
      m_bRotateFrames(false),
      m_timeLapse{0, 0, 0, 0},
      m_bEnabled(true),
      m_bMixedRealityActivation(false),
      m_captureFlashCountdown(0),
      m_missedFrames(0),
      m_frameRate(5),
      m_pStopButton(nullptr),
      m_pCloseButton(nullptr),
      m_pHoveredButton(nullptr),
      m_bNoImage(true),
      m_bLayoutDirty(true),
      m_cachedBounds(0, 0, 0, 0)
{
    put_RawPosition(50.0f, 5.0f, 582.0f, 485.0f, true);
    FrameDelays().Add(kDefaultDelayMs);
    FrameDelays().Add(kDefaultDelayMs);
    m_bGroupable = false;
    m_bGestureRotatable = false;
    for (const auto& entry : kDrawerButtons)
        m_drawerButtons[CAtlString(entry.name)] = new CDocCamDrawerButton(CAtlString(entry.name), entry.hasMenu);
    for (const wchar_t* name : kSeparators)
        m_drawerSeparators[CAtlString(name)] = new CDocCamDrawerSeparator();
    m_pCloseButton = new CDocCamButton(Graphic(L"close"));
    m_pStopButton = new CDocCamButton(Graphic(L"stop"));
    m_timeLapseIcon = Graphic(L"capture_delay");
}

CAnnotationDocumentScanner::~CAnnotationDocumentScanner()
{
    for (auto& entry : m_drawerButtons)
        delete entry.second;
    m_drawerButtons.clear();
    for (auto& entry : m_drawerSeparators)
        delete entry.second;
    m_drawerSeparators.clear();
    delete m_pStopButton;
    delete m_pCloseButton;
    m_visibleWidgets.clear();
}

bool CAnnotationDocumentScanner::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(ANNOTATION_DOCUMENTSCANNER, [](ITempFileManager*) -> IAnnotation4Base* {
        return new CAnnotationDocumentScanner();
    });
}

HRESULT CAnnotationDocumentScanner::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    if (riid == UUID_IAnnotation4DocumentScanner) {
        AddRef();
        *ppvObject = static_cast<IAnnotation4DocumentScanner*>(this);
        return S_OK;
    }
    return CoAnnotationRasterImage::QueryInterface(riid, ppvObject);
}

ULONG CAnnotationDocumentScanner::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CAnnotationDocumentScanner::Release()
{
    return CAnnotationBase::Release();
}

// ---------------------------------------------------------------------------
// Type, shape and hit tests

ANNOTATION_TYPE CAnnotationDocumentScanner::GetAnnotationType()
{
    return ANNOTATION_DOCUMENTSCANNER;
}

SizeF CAnnotationDocumentScanner::GetMinimumSize() const
{
    return SizeF(378.0f, 315.0f);
}

bool CAnnotationDocumentScanner::CanBeDroppedIntoTable() const
{
    return false;
}

bool CAnnotationDocumentScanner::AllowResize()
{
    return true;
}

bool CAnnotationDocumentScanner::AllowRotate()
{
    return false;
}

HITTEST CAnnotationDocumentScanner::HitTestContextButton(PointF, float)
{
    return HITTEST(kHitNone);
}

HITTEST CAnnotationDocumentScanner::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                                  CAtlString& text)
{
    if (!m_bEnabled)
        return HITTEST(kHitNone);
    return CAnnotationBase::HitTestAnnotationAgainstPoint(point, zoom, mask, text);
}

HITTEST CAnnotationDocumentScanner::HitTestAnnotationAgainstBoundingRect(const tagRECT& rect)
{
    return m_bEnabled ? CAnnotationBase::HitTestAnnotationAgainstBoundingRect(rect) : HITTEST(kHitNone);
}

HITTEST CAnnotationDocumentScanner::HitTestAnnotationAgainstRedrawRect(const tagRECT& rect)
{
    return m_bEnabled ? CAnnotationBase::HitTestAnnotationAgainstRedrawRect(rect) : HITTEST(kHitNone);
}

HITTEST CAnnotationDocumentScanner::HitTestAnnotationAgainstSnapRect(const tagRECT& rect)
{
    return m_bEnabled ? CAnnotationBase::HitTestAnnotationAgainstSnapRect(rect) : HITTEST(kHitNone);
}

HITTEST CAnnotationDocumentScanner::HitTestRegion(PointF point, float zoom, unsigned long long mask)
{
    return m_bEnabled ? CAnnotationBase::HitTestRegion(point, zoom, mask) : HITTEST(kHitNone);
}

HRESULT CAnnotationDocumentScanner::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                                 unsigned long long mask, bool flag, Color color)
{
    if (!m_bEnabled)
        return S_OK;
    return CAnnotationBase::DrawAnnotationSelectionStuff(gc, zoom, mask & ~0x40ULL, flag, color);
}

bool CAnnotationDocumentScanner::InBounds(PointF point) const
{
    return CMediaObjectHelper::InBounds(m_boundingRect, point);
}

HITTEST CAnnotationDocumentScanner::HitTestBody(PointF point, float, unsigned long long)
{
    if (!m_bEnabled || !InBounds(point))
        return HITTEST(kHitNone);
    if (m_pCloseButton != nullptr && m_pCloseButton->IsHit(point))
        return HITTEST(kHitButton);
    if (TimeLapseRuns() && m_pStopButton != nullptr && m_pStopButton->IsHit(point))
        return HITTEST(kHitButton);
    if (!CMediaObjectHelper::InBounds(m_drawerRect, point))
        return HITTEST(kHitBody);
    for (const auto& entry : m_drawerButtons) {
        if (entry.second->IsHit(point))
            return HITTEST(kHitButton);
    }
    return HITTEST(kHitBody);
}

bool CAnnotationDocumentScanner::SetCursor(tagPOINT point, float zoom)
{
    if (!pAnnotationResource_G)
        return true;
    const HITTEST hit = HitTestBody(PointF(float(point.x), float(point.y)), zoom, 0);
    pAnnotationResource_G->SetCursor(hit == HITTEST(kHitButton) ? PFCURSOR(0) : PFCURSOR(14));
    return false;
}

// ---------------------------------------------------------------------------
// Properties and file form

HRESULT CAnnotationDocumentScanner::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    if (property->m_propertyID == kPropEnabled)
        return AnswerProp<CBoolProp>(property, m_bEnabled);
    return CAnnotationBase::GetProperty(property);
}

HRESULT CAnnotationDocumentScanner::StoreProperty(const CAnnProp& property)
{
    if (property.m_propertyID == kPropEnabled) {
        const CBoolProp* value = PropAs<CBoolProp>(property);
        if (value == nullptr)
            return E_INVALIDARG;
        m_bEnabled = value->m_value;
        return S_OK;
    }
    return CoAnnotationRasterImage::StoreProperty(property);
}

HRESULT CAnnotationDocumentScanner::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long)
{
    if (mode == XSAVE_LEGACY_9 || mode == XSAVE_LEGACY_8 || mode == XSAVE_SVGEXPORT)
        return S_OK;
    if (writer == nullptr)
        return E_INVALIDARG;
    writer->startElement("documentscanner");
    AddAttributes(mode, writer);
    CMediaObjectHelper::WritePosition(writer, m_boundingRect);
    writer->endElement("documentscanner");
    return S_OK;
}

HRESULT CAnnotationDocumentScanner::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationBase::LoadFromXML(element);
    RectF box;
    const HRESULT hr = CMediaObjectHelper::ReadPosition(element, box);
    if (FAILED(hr))
        return hr;
    put_RawPosition(box.X, box.Y, box.X + box.Width, box.Y + box.Height, true);
    return S_OK;
}

// ---------------------------------------------------------------------------
// The camera

IDocumentScanner* CAnnotationDocumentScanner::CameraInstance()
{
    return g_pGlobalDocumentScanner != nullptr ? g_pGlobalDocumentScanner->GetInstance() : nullptr;
}

void CAnnotationDocumentScanner::RotateImage(bool turned)
{
    m_bRotateFrames = turned;
}

RectF CAnnotationDocumentScanner::GetImagePosition()
{
    return m_imageRect;
}

void CAnnotationDocumentScanner::SetTimeLapseCaptureInfo(const tagTIMELAPSE_CAPTURE_INFO& info)
{
    m_timeLapse = info;
    if (CDocCamDrawerButton* button = DrawerButton(L"capture_delay"))
        button->SetSelected(TimeLapseRuns());
}

void CAnnotationDocumentScanner::PauseRendering()
{
    if (!m_bEnabled)
        return;
    ++m_pauseCount;
    CancelAnimatedGIFTimer();
}

void CAnnotationDocumentScanner::ResumeRendering()
{
    if (!m_bEnabled)
        return;
    // An unmatched resume must not leave a debt that lets the next pause
    // go by without freezing the picture.
    if (m_pauseCount > 0)
        --m_pauseCount;
    ResumeAnimatedGIFTimer();
    for (auto& entry : m_drawerButtons)
        entry.second->SetDepressed(false);
    if (m_pCloseButton != nullptr)
        m_pCloseButton->SetDepressed(false);
}

bool CAnnotationDocumentScanner::IsRenderingPaused() const
{
    return m_pauseCount > 0;
}

bool CAnnotationDocumentScanner::UseExistingCameraImage()
{
    return OwnImage() && m_pauseCount > 0;
}

void CAnnotationDocumentScanner::OnPictureTaken()
{
    const long delay = FrameDelays().GetCount() != 0 ? FrameDelays()[0] : kDefaultDelayMs;
    m_captureFlashCountdown = delay > 0 ? int32_t(200 / delay) : 0;
}

bool CAnnotationDocumentScanner::LoadImageFromCamera()
{
    if (m_pauseCount >= 1)
        return false;
    boost::shared_ptr<SDImage>& frame = OwnImage();
    IDocumentScanner* camera = CameraInstance();
    if (camera != nullptr && camera->GrabImage(frame)) {
        if (frame) {
            m_missedFrames = 0;
            AdjustForModel(camera->GetDocCamIdentifier());
            std::lock_guard<std::mutex> hold(m_imageLock);
            if (m_bRotateFrames)
                frame->RotateFlip(SDRotate180FlipNone);
            return true;
        }
    } else if (frame && m_missedFrames < m_frameRate) {
        ++m_missedFrames;
        return true;
    }
    frame.reset();
    return false;
}

void CAnnotationDocumentScanner::AdjustForModel(ORVEL_DOCCAM_ID model)
{
    if (model == m_cameraModel)
        return;
    FrameDelays().RemoveAll();
    m_cameraModel = model;
    m_bLayoutDirty = true;
    const long delay = model == kFastModel ? kFastDelayMs : kDefaultDelayMs;
    m_frameRate = model == kFastModel ? 25 : 5;
    FrameDelays().Add(delay);
    FrameDelays().Add(delay);
}

void CAnnotationDocumentScanner::DoAnimation(bool opening)
{
    for (size_t i = 0; i < FrameDelays().GetCount(); ++i)
        FrameDelays()[i] = kAnimationDelayMs;
    m_bOpeningAnimation = false;
    m_bClosingAnimation = false;
    if (CDocCamDrawerButton* button = DrawerButton(L"mixed_reality"))
        button->SetSelected(true);
    CreateModeChangeAnimationImages();
    if (opening)
        ResumeAnimatedGIFTimer();
    m_animationProgress = 1.0f;
    (opening ? m_bOpeningAnimation : m_bClosingAnimation) = true;
}

void CAnnotationDocumentScanner::CancelAnimation()
{
    CancelAnimatedGIFTimer();
    m_bOpeningAnimation = false;
    m_bClosingAnimation = false;
}

void CAnnotationDocumentScanner::ResetAnimationTimer()
{
    m_bOpeningAnimation = false;
    m_bClosingAnimation = false;
}

void CAnnotationDocumentScanner::ResumeOpenAnimationTimer()
{
    m_animationProgress = 1.0f;
    m_bOpeningAnimation = true;
}

void CAnnotationDocumentScanner::ResumeClosingAnimationTimer()
{
    m_animationProgress = 1.0f;
    m_bClosingAnimation = true;
}

void CAnnotationDocumentScanner::SetMixedRealityActivation(bool active)
{
    m_bMixedRealityActivation = active;
}

// ---------------------------------------------------------------------------
// The controls

CDocCamDrawerButton* CAnnotationDocumentScanner::DrawerButton(const wchar_t* name) const
{
    auto found = m_drawerButtons.find(CAtlString(name));
    return found == m_drawerButtons.end() ? nullptr : found->second;
}

CDocCamDrawerSeparator* CAnnotationDocumentScanner::DrawerSeparator(const wchar_t* name) const
{
    auto found = m_drawerSeparators.find(CAtlString(name));
    return found == m_drawerSeparators.end() ? nullptr : found->second;
}

void CAnnotationDocumentScanner::SetAllDrawerButtonsDisabled(bool disabled)
{
    for (auto& entry : m_drawerButtons)
        entry.second->SetDisabled(disabled);
}

namespace {

CPoint MenuPosition(CDocCamDrawerButton* button)
{
    if (button == nullptr)
        return CPoint(0, 0);
    const RectF hit = button->HitRect();
    return CPoint(int(hit.X), int(hit.Y - 1.0f));
}

} // namespace

CPoint CAnnotationDocumentScanner::GetSettingsMenuPosition()
{
    return MenuPosition(DrawerButton(L"settings"));
}

CPoint CAnnotationDocumentScanner::GetTimeLapseMenuPosition()
{
    return MenuPosition(DrawerButton(L"capture_delay"));
}

void CAnnotationDocumentScanner::UpdateMenuButtonState()
{
    if (CDocCamDrawerButton* button = DrawerButton(L"capture_delay"))
        button->SetSelected(TimeLapseRuns());
    if (CDocCamDrawerButton* button = DrawerButton(L"settings"))
        button->SetSelected(false);
}

CMD_DOCCAM CAnnotationDocumentScanner::HitTestInteractiveContent(const PointF& point, float, bool pressed)
{
    static const struct {
        const wchar_t* name;
        CMD_DOCCAM command;
    } kOrder[] = {{L"mixed_reality", CMD_DOCCAM_MIXED_REALITY},
                  {L"capture_delay", CMD_DOCCAM_CAPTURE_DELAY},
                  {L"capture_to_page", CMD_DOCCAM_CAPTURE_TO_PAGE},
                  {L"settings", CMD_DOCCAM_SETTINGS},
                  {L"capture", CMD_DOCCAM_CAPTURE},
                  {L"focus_auto", CMD_DOCCAM_FOCUS_AUTO},
                  {L"focus_in", CMD_DOCCAM_FOCUS_IN},
                  {L"focus_out", CMD_DOCCAM_FOCUS_OUT},
                  {L"brightness_high", CMD_DOCCAM_BRIGHTNESS_HIGH},
                  {L"brightness_low", CMD_DOCCAM_BRIGHTNESS_LOW},
                  {L"zoom_out", CMD_DOCCAM_ZOOM_OUT},
                  {L"zoom_in", CMD_DOCCAM_ZOOM_IN}};
    bool changed = false;
    CMD_DOCCAM result = CMD_DOCCAM_NONE;
    if (m_pCloseButton != nullptr && m_pCloseButton->IsClicked(point, pressed, changed))
        result = CMD_DOCCAM_CLOSE;
    if (!m_bNoImage && CameraInstance() != nullptr) {
        if (TimeLapseRuns() && m_pStopButton != nullptr && m_pStopButton->IsClicked(point, pressed, changed))
            result = CMD_DOCCAM_STOP_TIMELAPSE;
        for (const auto& entry : kOrder) {
            CDocCamDrawerButton* button = DrawerButton(entry.name);
            if (button == nullptr || !button->IsClicked(point, pressed, changed))
                continue;
            result = entry.command;
            if (result == CMD_DOCCAM_CAPTURE_TO_PAGE)
                OnPictureTaken();
            break;
        }
    }
    if (changed && m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
    return result;
}

void CAnnotationDocumentScanner::UpdateMouseHover(const PointF& point, float)
{
    CDocCamButton* candidate = nullptr;
    if (InBounds(point)) {
        if (m_pCloseButton != nullptr && m_pCloseButton->IsHit(point)) {
            candidate = m_pCloseButton;
        } else if (CMediaObjectHelper::InBounds(m_drawerRect, point)) {
            for (const auto& entry : m_drawerButtons)
                if (entry.second->IsHit(point))
                    candidate = entry.second;
        }
    }
    if (candidate == m_pHoveredButton)
        return;
    if (m_pHoveredButton != nullptr)
        m_pHoveredButton->SetHover(false);
    if (candidate != nullptr)
        candidate->SetHover(true);
    m_pHoveredButton = candidate;
    if (m_pauseCount > 0 && m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
}
