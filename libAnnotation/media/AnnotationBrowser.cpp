// The web-page object: identity, interfaces, properties, the delegate and
// its events, pointer input, the button timer and the hit test.
#include "AnnotationBrowser.h"

#include <boost/bind/bind.hpp>

#include <QPixmap>

#include "AnnotationRuntimeAttribute.h"
#include "BrowserButton.h"
#include "IAnnotationBrowserDelegate.h"
#include "ITempFileManager.h"
#include "MediaObjectHelper.h"
#include "OrvelFeatureEnabler.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kPropFileToken = 37;
const PROPERTYID kPropFilePath = 38;
const PROPERTYID kPropAddress = 158;

// Hit codes: the low half, and the high half's bar codes.
const DWORD kHitBody = 0x2;
const DWORD kHitContent = 0x200;
const DWORD kHitKeyboardButton = 0x400;
const DWORD kHitAddressField = 0x1000;
const DWORD kHitOtherButton = 0x2000;

const int kRuntimeResizeBegins = 1;
const int kRuntimeResizeEnded = 2;

bool Holds(const RectF& r, PointF p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

std::string Utf8(const CAtlString& text)
{
    const CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(text);
    return std::string(utf8.GetString(), size_t(utf8.GetLength()));
}

CAtlString Wide(const std::string& utf8)
{
    return MakeWideStringFromUTF8String(CAtlStringA(utf8.c_str()));
}

} // namespace

CoAnnotationBrowser::CoAnnotationBrowser(ITempFileManager* manager)
    : CAnnotationBase(manager),
      m_pRedrawAdvise(nullptr),
      m_pThumbnailAdvise(nullptr),
      m_bBarOnTop(false),
      m_bBarVisible(true),
      m_bChrome(true),
      m_bLoading(false),
      m_bDeveloperMode(COrvelFeatureEnabler::Instance()->IsEnabled(CAtlString(L"extensionDeveloperMode"))),
      m_bShowAddress(true),
      m_buttonTimer(boost::bind(&CoAnnotationBrowser::OnTimer, this), 10),
      m_progress(0),
      m_pWindowInformation(nullptr),
      m_transparentColor(0),
      m_bApplyMask(false),
      m_addressUrlRect(0, 0, 0, 0),
      m_refreshButtonRect(0, 0, 0, 0),
      m_bResizing(false),
      m_bThumbnailDirty(false)
{
    CreateButtons();
}

CoAnnotationBrowser::~CoAnnotationBrowser()
{
    m_urlChangeConnection.disconnect();
    m_navigateStartedConnection.disconnect();
    m_navigateCompleteConnection.disconnect();
    m_navigateProgressConnection.disconnect();
    // The view goes without being told anything.
    m_delegate.reset();
    m_pRedrawAdvise = nullptr;
    m_pThumbnailAdvise = nullptr;
    m_buttonTimer.Cancel();
}

// ---------------------------------------------------------------------------
// Interfaces

HRESULT CoAnnotationBrowser::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else if (riid == UUID_IAnnotationBrowserHost)
        *ppvObject = static_cast<IAnnotationBrowserHost*>(this);
    else if (riid == UUID_IThumbnailRedrawAdvisor)
        *ppvObject = static_cast<IThumbnailRedrawAdvisor*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG CoAnnotationBrowser::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationBrowser::Release()
{
    return CAnnotationBase::Release();
}

boost::shared_ptr<BrowserButton> CoAnnotationBrowser::Button(const wchar_t* key) const
{
    ButtonMap::const_iterator found = m_buttons.find(CAtlString(key));
    return found == m_buttons.end() ? boost::shared_ptr<BrowserButton>() : found->second;
}

// ---------------------------------------------------------------------------
// Geometry

RectF CoAnnotationBrowser::AnnotationRect() const
{
    const RectF& r = m_boundingRect;
    if (!m_bChrome)
        return RectF(r.X + 9.0f, r.Y + 9.0f, r.Width - 18.0f, r.Height - 18.0f);
    return RectF(r.X + 9.0f, r.Y + 9.0f, r.Width - 18.0f, r.Height - 49.0f);
}

RectF CoAnnotationBrowser::BrowserRect() const
{
    const RectF& r = m_boundingRect;
    if (!m_bChrome)
        return AnnotationRect();
    if (!m_bBarVisible)
        return RectF(r.X + 18.0f, r.Y + 18.0f, r.Width - 36.0f, r.Height - 36.0f);
    if (m_bBarOnTop)
        return RectF(r.X + 18.0f, r.Y + 49.0f, r.Width - 36.0f, r.Height - 67.0f);
    return RectF(r.X + 18.0f, r.Y + 18.0f, r.Width - 36.0f, r.Height - 67.0f);
}

SizeF CoAnnotationBrowser::GetMinimumSize() const
{
    return SizeF(28.0f * float(m_buttons.size()) + 28.0f, 125.0f);
}

void CoAnnotationBrowser::PositionDelegate()
{
    if (m_delegate)
        m_delegate->SetPosition(BrowserRect());
}

void CoAnnotationBrowser::put_RawPosition(float left, float top, float right, float bottom, bool notify)
{
    CAnnotationBase::put_RawPosition(left, top, right, bottom, notify);
    if (notify && !m_bResizing)
        PositionDelegate();
}

void CoAnnotationBrowser::OffsetBoundingRect(float dx, float dy)
{
    CAnnotationBase::OffsetBoundingRect(dx, dy);
    PositionDelegate();
}

void CoAnnotationBrowser::OnAnnotationBeginResize()
{
    if (m_bChrome)
        m_bResizing = true;
}

void CoAnnotationBrowser::OnAnnotationResized()
{
    PositionDelegate();
    m_bResizing = false;
}

void CoAnnotationBrowser::SetRuntimeAttribute(const AnnotationRuntime::CAttribute& attribute)
{
    if (attribute.tag == kRuntimeResizeBegins)
        OnAnnotationBeginResize();
    else if (attribute.tag == kRuntimeResizeEnded)
        OnAnnotationResized();
}

void CoAnnotationBrowser::GoingOutOfScope()
{
    RegisterAppRequest(nullptr);
}

bool CoAnnotationBrowser::CanBeDroppedIntoTable() const
{
    return false;
}

bool CoAnnotationBrowser::AllowRotate()
{
    return true;
}

PointF CoAnnotationBrowser::Untransformed(PointF point)
{
    UntransformAroundPoint(point, GetAnnotationRotationPoint());
    return point;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationBrowser::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_GROUPABLE:
        return CMediaObjectHelper::AnswerBool(property, false);
    case kPropFileToken: {
        CStringProp* value = PropAs<CStringProp>(property);
        if (m_previewToken.IsEmpty())
            return E_NOTIMPL;
        if (value == nullptr)
            return E_INVALIDARG;
        value->m_value = m_previewToken;
        return S_OK;
    }
    case kPropFilePath: {
        CStringProp* value = PropAs<CStringProp>(property);
        if (m_previewToken.IsEmpty() || m_pTempFileManager == nullptr)
            return E_FAIL;
        const COrvelFilePath path = m_pTempFileManager->GetPathNameForToken(m_previewToken);
        if (path.IsEmptyPath() || !path.FileExists())
            return E_FAIL;
        if (value == nullptr)
            return E_INVALIDARG;
        value->m_value = path.GetFilePathString();
        return S_OK;
    }
    case kPropAddress: {
        CStringProp* value = PropAs<CStringProp>(property);
        if (value == nullptr)
            return E_INVALIDARG;
        value->m_value = Wide(m_delegate ? m_delegate->CurrentUrl() : m_address);
        return S_OK;
    }
    case PROPID_METAPROPERTY:
        return GetNamedSetting(property);
    default:
        return CAnnotationBase::GetProperty(property);
    }
}

HRESULT CoAnnotationBrowser::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    case kPropAddress: {
        const CStringProp* value = dynamic_cast<const CStringProp*>(&property);
        if (value == nullptr)
            return E_INVALIDARG;
        const std::string address = Utf8(value->m_value);
        if (address != m_address)
            NavigateTo(address);
        UpdateSetHomeButton();
        return S_OK;
    }
    case PROPID_METAPROPERTY:
        return PutNamedSetting(property);
    default:
        return CAnnotationBase::StoreProperty(property);
    }
}

HRESULT CoAnnotationBrowser::GetNamedSetting(CAnnProp* property)
{
    CMetaProp* setting = PropAs<CMetaProp>(property);
    if (setting == nullptr || setting->m_pValue == nullptr)
        return CAnnotationBase::GetProperty(property);
    const CAtlString& name = setting->m_name;
    CBoolProp* flag = PropAs<CBoolProp>(setting->m_pValue);
    CColorProp* colour = PropAs<CColorProp>(setting->m_pValue);
    if (flag != nullptr) {
        if (name == L"chrome")
            flag->m_value = m_bChrome;
        else if (name == L"barVisible")
            flag->m_value = m_bBarVisible;
        else if (name == L"barOnTop")
            flag->m_value = m_bBarOnTop;
        else if (name == L"applyMask")
            flag->m_value = m_bApplyMask;
        else if (name == L"showAddress")
            flag->m_value = m_bShowAddress;
    } else if (colour != nullptr && name == L"setTransparentColor") {
        colour->m_value = m_transparentColor;
    }
    // The base holds no named settings: callers use the value, not the answer.
    return CAnnotationBase::GetProperty(property);
}

HRESULT CoAnnotationBrowser::PutNamedSetting(const CAnnProp& property)
{
    const CMetaProp* setting = dynamic_cast<const CMetaProp*>(&property);
    if (setting == nullptr || setting->m_pValue == nullptr)
        return CAnnotationBase::StoreProperty(property);
    const CAtlString& name = setting->m_name;
    const CBoolProp* flag = dynamic_cast<const CBoolProp*>(setting->m_pValue);
    const CColorProp* colour = dynamic_cast<const CColorProp*>(setting->m_pValue);
    if (flag != nullptr && name == L"chrome") {
        // Only switching the frame on makes room for it: putting it on again
        // would grow the object at every put.
        if (flag->m_value && !m_bChrome) {
            BoundingRectToChange().Width += 36.0f;
            BoundingRectToChange().Height += 67.0f;
        }
        m_bChrome = flag->m_value;
    } else if (flag != nullptr && name == L"barVisible") {
        m_bBarVisible = flag->m_value;
    } else if (flag != nullptr && name == L"barOnTop") {
        m_bBarOnTop = flag->m_value;
    } else if (flag != nullptr && name == L"applyMask") {
        m_bApplyMask = flag->m_value;
    } else if (colour != nullptr && name == L"setTransparentColor") {
        m_transparentColor = colour->m_value;
    } else if (flag != nullptr && name == L"showAddress") {
        m_bShowAddress = flag->m_value;
        boost::shared_ptr<BrowserButton> button = Button(L"browserStopGo");
        if (StopGoBrowserButton* stopGo = dynamic_cast<StopGoBrowserButton*>(button.get()))
            stopGo->m_state = m_bShowAddress ? StopGoBrowserButton::Reload : StopGoBrowserButton::Go;
        RedrawButton(button);
    } else {
        return CAnnotationBase::StoreProperty(property);
    }
    RequestRedraw();
    return CAnnotationBase::StoreProperty(property);
}

// ---------------------------------------------------------------------------
// The delegate

bool CoAnnotationBrowser::SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate)
{
    if (m_delegate && delegate)
        return false;
    m_delegate = delegate;
    if (!delegate)
        return true;
    if (!delegate->Initialize())
        return false;
    if (m_pWindowInformation != nullptr)
        delegate->SetWindowInformation(m_pWindowInformation);
    if (m_pRedrawAdvise != nullptr)
        delegate->RegisterAppRequest(static_cast<IOVRequestRedraw*>(this));
    m_urlChangeConnection = delegate->OnUrlChange().connect(
        boost::bind(&CoAnnotationBrowser::UrlDidChange, this, boost::placeholders::_1));
    m_navigateCompleteConnection = delegate->OnNavigateComplete().connect(
        boost::bind(&CoAnnotationBrowser::NavigateDidComplete, this, boost::placeholders::_1));
    m_navigateStartedConnection =
        delegate->OnNavigateStarted().connect(boost::bind(&CoAnnotationBrowser::NavigateDidStart, this));
    m_navigateProgressConnection = delegate->OnNavigateProgress().connect(
        boost::bind(&CoAnnotationBrowser::NavigateProgress, this, boost::placeholders::_1));
    delegate->SetPosition(BrowserRect());
    if (!m_address.empty())
        NavigateTo(m_address);
    return true;
}

boost::shared_ptr<IAnnotationBrowserDelegate> CoAnnotationBrowser::GetDelegate()
{
    return m_delegate;
}

void CoAnnotationBrowser::HookUpControls(IAppWindowInformation* window)
{
    m_pWindowInformation = window;
    if (m_delegate)
        m_delegate->SetWindowInformation(window);
}

RectF CoAnnotationBrowser::AddressUrlRect()
{
    return m_addressUrlRect;
}

void CoAnnotationBrowser::NavigateTo(std::string const& utf8)
{
    m_address = utf8;
    if (m_delegate)
        m_delegate->NavigateTo(utf8);
}

void CoAnnotationBrowser::UpdateSetHomeButton()
{
    boost::shared_ptr<BrowserButton> button = Button(L"setBrowserHome");
    if (SetHomeBrowserButton* setHome = dynamic_cast<SetHomeBrowserButton*>(button.get()))
        setHome->setEnabled(m_address != Utf8(m_strHomeAddress));
}

void CoAnnotationBrowser::UrlDidChange(std::string const&)
{
    RequestRedraw();
}

void CoAnnotationBrowser::NavigateDidStart()
{
    m_bLoading = true;
    boost::shared_ptr<BrowserButton> button = Button(L"browserStopGo");
    if (m_bShowAddress) {
        if (StopGoBrowserButton* stopGo = dynamic_cast<StopGoBrowserButton*>(button.get()))
            stopGo->m_state = StopGoBrowserButton::Stop;
    }
    RedrawButton(button);
    m_buttonTimer.Resume();
}

void CoAnnotationBrowser::NavigateProgress(int percent)
{
    m_progress = percent;
}

void CoAnnotationBrowser::NavigateDidComplete(bool ok)
{
    boost::shared_ptr<BrowserButton> button = Button(L"browserStopGo");
    if (m_bShowAddress) {
        if (StopGoBrowserButton* stopGo = dynamic_cast<StopGoBrowserButton*>(button.get()))
            stopGo->m_state = StopGoBrowserButton::Reload;
    }
    RedrawButton(button);
    RequestRedraw();
    m_bThumbnailDirty = true;
    if (m_pThumbnailAdvise != nullptr)
        m_pThumbnailAdvise->RequestThumbnailRedraw();
    if (m_delegate)
        m_address = m_delegate->CurrentUrl();
    if (ok)
        UpdateSetHomeButton();
    m_bLoading = false;
}

// ---------------------------------------------------------------------------
// Redraws

HRESULT CoAnnotationBrowser::RegisterAppRequest(IRedrawAdvise* advise)
{
    m_pRedrawAdvise = advise;
    if (m_delegate)
        m_delegate->RegisterAppRequest(static_cast<IOVRequestRedraw*>(this));
    return S_OK;
}

void CoAnnotationBrowser::SetThumbnailRedrawAdvise(IThumbnailRedrawAdvise* advise)
{
    m_pThumbnailAdvise = advise;
}

void CoAnnotationBrowser::UnsetThumbnailRedrawAdvise()
{
    m_pThumbnailAdvise = nullptr;
}

void CoAnnotationBrowser::ThumbnailStep()
{
    if (m_bThumbnailDirty && m_pThumbnailAdvise != nullptr) {
        m_pThumbnailAdvise->RequestThumbnailRedraw();
        m_bThumbnailDirty = false;
    }
}

void CoAnnotationBrowser::RequestRedraw()
{
    if (m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
    ThumbnailStep();
}

void CoAnnotationBrowser::RequestRedraw(RectF const& area)
{
    const RectF page = BrowserRect();
    RedrawRotated(RectF(page.X + area.X, page.Y + area.Y, area.Width, area.Height));
    ThumbnailStep();
}

void CoAnnotationBrowser::RedrawRotated(RectF const& area)
{
    if (m_pRedrawAdvise == nullptr)
        return;
    CRect rect(int(area.X), int(area.Y), int(area.X + area.Width), int(area.Y + area.Height));
    Transform2dRectangle(&rect);
    rect.left -= 1;
    rect.top -= 1;
    rect.right += 1;
    rect.bottom += 1;
    m_pRedrawAdvise->RequestRedraw(static_cast<tagRECT>(rect));
}

void CoAnnotationBrowser::RedrawButton(const boost::shared_ptr<BrowserButton>& button)
{
    if (button)
        RedrawRotated(button->Rect());
}

// ---------------------------------------------------------------------------
// Pointer input and the bar

boost::shared_ptr<BrowserButton> CoAnnotationBrowser::ButtonAt(PointF point) const
{
    // The bar is laid out only while it is drawn: without its frame the
    // entries' places are stale and nothing of the bar can be hit.
    if (!m_bChrome || !m_bBarVisible)
        return boost::shared_ptr<BrowserButton>();
    for (ButtonMap::const_iterator it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        if (it->second->m_visible && it->second->Contains(point))
            return it->second;
    }
    return boost::shared_ptr<BrowserButton>();
}

int CoAnnotationBrowser::OnMouseDown(PointF const& pagePoint, unsigned flags)
{
    if (!m_delegate)
        return 0;
    const PointF point = Untransformed(pagePoint);
    if (boost::shared_ptr<BrowserButton> button = ButtonAt(point)) {
        if (!m_hoverButton)
            m_hoverButton = button;
        m_pressedButton = button;
        button->m_feedbackCountdown = 2;
        button->m_pressed = true;
        RedrawButton(button);
        return 0;
    }
    if (Holds(m_refreshButtonRect, point) && m_delegate->ShouldShowOopsScreen()) {
        m_delegate->Action("refresh");
        return 0;
    }
    return m_delegate->OnMouseDown(point, flags);
}

void CoAnnotationBrowser::OnMouseMove(PointF const& pagePoint, unsigned flags)
{
    if (!m_delegate)
        return;
    const PointF point = Untransformed(pagePoint);
    boost::shared_ptr<BrowserButton> button = ButtonAt(point);
    if (!button) {
        m_delegate->OnMouseMove(point, flags);
        return;
    }
    if (m_hoverButton && m_hoverButton != button) {
        m_hoverButton->m_hover = false;
        RedrawButton(m_hoverButton);
    }
    button->m_hover = !button->m_pressed;
    RedrawButton(button);
    m_hoverButton = button;
}

int CoAnnotationBrowser::OnMouseUp(PointF const& pagePoint, unsigned flags)
{
    if (!m_delegate)
        return 0;
    const PointF point = Untransformed(pagePoint);
    boost::shared_ptr<BrowserButton> button = ButtonAt(point);
    if (!button) {
        if (m_pressedButton) {
            m_pressedButton->m_pressed = false;
            m_pressedButton->m_feedbackCountdown = 0;
            RedrawButton(m_pressedButton);
            m_pressedButton.reset();
        }
        return m_delegate->OnMouseUp(point, flags);
    }
    if (!m_pressedButton)
        return m_delegate->OnMouseUp(point, flags);
    button->m_pressed = false;
    RedrawButton(button);
    // The pressed button stays set and its countdown runs on.
    if (button == m_pressedButton)
        return triggerAction(button);
    m_pressedButton->m_pressed = false;
    m_pressedButton->m_feedbackCountdown = 0;
    RedrawButton(m_pressedButton);
    m_pressedButton.reset();
    return 0;
}

void CoAnnotationBrowser::OnMouseWheel(PointF const& pagePoint, int delta, unsigned flags)
{
    if (m_delegate)
        m_delegate->OnMouseWheel(Untransformed(pagePoint), delta, flags);
}

void CoAnnotationBrowser::OnMultiPointContact(AnnotationContactList const& contacts)
{
    if (!m_delegate)
        return;
    AnnotationContactList turned(contacts);
    for (AnnotationContact& contact : turned) {
        const PointF point = Untransformed(PointF(contact.x, contact.y));
        contact.x = point.X;
        contact.y = point.Y;
    }
    m_delegate->OnMultiPointContact(turned);
}

int CoAnnotationBrowser::triggerAction(const boost::shared_ptr<BrowserButton>& button)
{
    if (!m_delegate)
        return 0;
    int answer = 0;
    const CAtlString& name = button->m_name;
    if (name == L"browserBack") {
        m_delegate->Action("back");
    } else if (name == L"browserForward") {
        m_delegate->Action("forward");
    } else if (name == L"browserHome") {
        NavigateTo(Utf8(m_strHomeAddress));
    } else if (name == L"setBrowserHome") {
        answer = ResultSetHome;
    } else if (name == L"browserDev") {
        m_delegate->Action("debug");
    } else if (name == L"browserFlip") {
        m_bBarOnTop = !m_bBarOnTop;
        m_delegate->SetPosition(BrowserRect());
        RequestRedraw();
    } else if (name == L"browserStopGo") {
        StopGoBrowserButton* stopGo = dynamic_cast<StopGoBrowserButton*>(button.get());
        const int state = stopGo ? stopGo->m_state : StopGoBrowserButton::Reload;
        if (state == StopGoBrowserButton::Go) {
            m_delegate->Action("load");
            answer = ResultGo;
        } else if (state == StopGoBrowserButton::Stop) {
            m_delegate->Action("stop");
        } else {
            m_delegate->Action("refresh");
        }
    }
    m_buttonTimer.Resume();
    return answer;
}

void CoAnnotationBrowser::OnTimer()
{
    RequestRedraw();
    if (m_bLoading)
        return;
    m_buttonTimer.Cancel();
    ResetHoverButton();
}

void CoAnnotationBrowser::ResetHoverButton()
{
    if (m_hoverButton) {
        m_hoverButton->m_hover = false;
        RedrawButton(m_hoverButton);
        if (m_hoverButton->m_feedbackCountdown > 0) {
            m_buttonTimer.Resume();
            return;
        }
        RedrawButton(m_hoverButton);
        m_hoverButton.reset();
    }
    // While a page loads the timer turns the spinner: it keeps running.
    if (!m_bLoading)
        m_buttonTimer.Cancel();
}

// ---------------------------------------------------------------------------
// Hit test

bool CoAnnotationBrowser::hitTheMask(PointF point)
{
    if (!m_bApplyMask || !m_delegate)
        return true;
    const RectF page = BrowserRect();
    boost::shared_ptr<QPixmap> picture = m_delegate->Render(page, false, 1.0f, true);
    if (!picture || picture->isNull() || !(page.Width > 0.0f) || !(page.Height > 0.0f))
        return false;
    // The picture is drawn scaled into the page area: the pixel under the
    // point decides, keyed out where it has the transparent colour.
    const int x = int((point.X - page.X) * float(picture->width()) / page.Width);
    const int y = int((point.Y - page.Y) * float(picture->height()) / page.Height);
    if (x < 0 || y < 0 || x >= picture->width() || y >= picture->height())
        return false;
    const QImage pixels = picture->copy(x, y, 1, 1).toImage().convertToFormat(QImage::Format_ARGB32);
    return ColorMaskKeepsPixel(pixels.pixel(0, 0), long(m_transparentColor));
}

HITTEST CoAnnotationBrowser::HitTestRegion(PointF point, float, unsigned long long)
{
    DWORD low = 0;
    DWORD high = 0;
    if (m_bChrome && m_bBarVisible) {
        if (boost::shared_ptr<BrowserButton> button = ButtonAt(point)) {
            high = button->m_name == L"browserOnScreenKeyboard" ? kHitKeyboardButton : kHitOtherButton;
            return HITTEST((static_cast<unsigned long long>(high) << 32) | kHitContent);
        }
        ResetHoverButton();
        if (Holds(m_addressUrlRect, point))
            high = kHitAddressField;
    }
    const RectF page = BrowserRect();
    const bool mask = hitTheMask(point);
    const bool inPage = Holds(page, point);
    if (m_bChrome && Holds(AnnotationRect(), point) && !inPage)
        low |= kHitBody;
    if (inPage && mask)
        low |= kHitContent;
    if (Holds(m_boundingRect, point)) {
        if (!inPage || mask)
            low |= kHitBody;
    } else if (inPage && mask) {
        low |= kHitBody;
    }
    if (low == 0 && high == 0)
        return HITTEST(HITTEST_NOTHING);
    return HITTEST((static_cast<unsigned long long>(high) << 32) | low);
}
