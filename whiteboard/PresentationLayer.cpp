#include "PresentationLayer.h"

#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IToolManager.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDPen.h"

namespace {

const HRESULT kNotImplemented = E_NOTIMPL;
const int kPageWidth = 800;
const float kCloseButtonSize = 24.0f;
const float kCloseButtonGap = 5.0f;

const PFCURSOR kPointingHand = 4;
const PFCURSOR kResizeCursor = 18;
const PFCURSOR kArrow = 0;

// A tool colour (0x00BBGGRR) as an opaque ARGB colour.
Color OpaqueFromColorRef(ULONG colour)
{
    return Color(0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu));
}

} // namespace

CPresentationLayer::CPresentationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                                       IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CPresentationLayer", host, next), m_toolManager(tools), m_documentUIState(uiState)
{
}

CPresentationLayer::~CPresentationLayer()
{
    m_sample.reset();
    m_toolManager.reset();
}

float CPresentationLayer::RawZoom() const
{
    return m_host ? m_host->GetRawZoom() : 1.0f;
}

PAGE_ID CPresentationLayer::PageId() const
{
    boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
    return model ? model->GetUniquePageID() : PAGE_ID();
}

// --- Opening ----------------------------------------------------------------------------

void CPresentationLayer::Enable(RectF const& region)
{
    SetRegion(region);
    CColorProp colour(PROPERTYID(1), 0xFFFFFFFEu);
    if (m_toolManager)
        m_toolManager->GetCurrentToolProperty(m_toolManager->GetLastReceivedPointerID(), &colour);
    m_frameColour = OpaqueFromColorRef(colour.GetValue());
    RequestRedraw(CRect(0, 0, 0, 0));
    m_open = true;
    m_animated = true;
}

void CPresentationLayer::SetRegion(RectF const& r)
{
    const float zoom = RawZoom();
    m_regionSize = CSize(int(zoom * r.Width + 0.5f), int(zoom * r.Height + 0.5f));
    m_centre = CPoint(int(r.X + r.Width * 0.5f + 0.5f), int(r.Y + r.Height * 0.5f + 0.5f));
}

// --- Repaints ------------------------------------------------------------------------------

void CPresentationLayer::RedrawAll()
{
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->RefreshScreen(PageId(), tagRECT{-1000, -1000, 6000, 6000});
}

void CPresentationLayer::RequestRedraw(CRect rect)
{
    if (::IsRectEmpty(&rect) && m_documentUIState)
        rect = m_documentUIState->GetVisiblePartOfDocument();
    boost::shared_ptr<IFoliosetDocument> document = m_host ? m_host->GetDocument() : nullptr;
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->RefreshScreen(PageId(), rect);
}

RectF CPresentationLayer::CRect2RectF(CRect rect)
{
    return RectF(float(rect.left), float(rect.top), float(rect.Width()), float(rect.Height()));
}

// --- Page questions --------------------------------------------------------------------------

bool CPresentationLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    if (IsVisible())
        return false;
    return CPageLayer::WantDragStart(point, pointer);
}

void CPresentationLayer::RefreshOverlay(SDBackingStore&, const Context&, const Context&, double)
{
}

int CPresentationLayer::GetAnimationCount()
{
    return CPageLayer::GetAnimationCount() + (m_animated ? 1 : 0);
}

int CPresentationLayer::GetVisibleCount()
{
    return CPageLayer::GetVisibleCount() + (IsVisible() ? 1 : 0);
}

HRESULT CPresentationLayer::OnDoubleClick(tagPOINT point)
{
    if (IsVisible())
        return S_OK;
    return CPageLayer::OnDoubleClick(point);
}

HRESULT CPresentationLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                                      tagPOINT point)
{
    if (!IsVisible())
        return CPageLayer::SetCursor(pointer, services, point);
    const uint32_t hit = PointHitPresentation(point);
    const PFCURSOR cursor = hit == HitInner ? kResizeCursor : (hit == HitCloseButton ? kArrow : kPointingHand);
    if (services)
        services->SetCursor(cursor);
    return S_OK;
}

// Ends a drag in progress, so a resize that was under way moves from now on.
HRESULT CPresentationLayer::OnAppActive(bool active)
{
    if (!active && IsVisible())
        m_hitCode = HitNothing;
    return CPageLayer::OnAppActive(active);
}

uint32_t CPresentationLayer::PointHitPresentation(tagPOINT)
{
    return HitNothing;
}

// --- Press, drag, release ------------------------------------------------------------------

// While open, a press anywhere is the overlay's: one drag at a time, whatever
// the pointer, and a press outside the overlay drags it too.
HRESULT CPresentationLayer::OnLButtonDown(POINTER_ID, const Context&, unsigned, PointF point, CURSORACTION& action)
{
    m_buttonDown = true;
    if (!m_open)
        return kNotImplemented;
    action = 1;
    if (m_hitCode != HitNothing)
        return S_OK;
    const CPoint pressed(int(point.X), int(point.Y));
    m_hitCode = PointHitPresentation(pressed);
    if (m_hitCode == HitCloseButton) {
        m_open = false;
        m_animated = true;
        return S_OK;
    }
    m_grabOffset = CPoint(m_centre.x - pressed.x, m_centre.y - pressed.y);
    return S_OK;
}

HRESULT CPresentationLayer::MoveBy(PointF point)
{
    m_centre = CPoint(int(point.X) + m_grabOffset.x, int(point.Y) + m_grabOffset.y);
    RedrawAll();
    return S_OK;
}

// The centre comes back onto the page when a drag of the open overlay ends;
// a closing overlay is left where it is.
HRESULT CPresentationLayer::OnLButtonUp(POINTER_ID, const Context&, unsigned, PointF)
{
    if (IsVisible())
        m_hitCode = HitNothing;
    if (m_buttonDown && m_open) {
        if (m_centre.x > kPageWidth) {
            m_centre.x = kPageWidth;
            RedrawAll();
        } else if (m_centre.x < 0) {
            m_centre.x = 0;
            RedrawAll();
        }
        boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel() : nullptr;
        const int pageHeight = model ? model->GetPageHeight() : 0;
        if (m_centre.y < 0) {
            m_centre.y = 0;
            RedrawAll();
        } else if (m_centre.y > pageHeight) {
            m_centre.y = pageHeight;
            RedrawAll();
        }
    }
    m_buttonDown = false;
    return IsVisible() ? S_OK : kNotImplemented;
}

// --- Animation -------------------------------------------------------------------------------

void CPresentationLayer::Step(double time, bool redrawWhenClosed)
{
    m_animated = false;
    if (m_open) {
        if (m_progress < 1.0f) {
            m_progress += float(time * m_rate);
            if (m_progress > 1.0f) {
                m_progress = 1.0f;
                RedrawAll();
            } else {
                m_animated = true;
            }
        }
    } else if (m_progress > 0.0f) {
        m_progress -= float(time * m_rate);
        if (m_progress <= 0.0f) {
            m_progress = 0.0f;
            if (redrawWhenClosed)
                RequestRedraw(CRect(0, 0, 0, 0));
        } else {
            m_animated = true;
        }
    }
}

// --- Close button ----------------------------------------------------------------------------

// Right of the reference rectangle; on its left near the page's right edge,
// and at x 5 when that too would leave the page.
void CPresentationLayer::PlaceCloseButton(const Context& context, RectF const& reference, float top)
{
    float bx = reference.X + reference.Width + kCloseButtonGap;
    int left = 0;
    int right = int(bx + kCloseButtonSize);
    if (right > kPageWidth) {
        bx = reference.X - kCloseButtonSize - kCloseButtonGap;
        left = int(bx);
        if (left < 0) {
            bx = 5.0f;
            left = 5;
            right = 29;
        } else {
            right = int(bx + kCloseButtonSize);
        }
    } else {
        left = int(bx);
    }
    float by = top;
    int topEdge = int(by);
    int bottom = 0;
    if (topEdge < 0) {
        by = 5.0f;
        topEdge = 5;
        bottom = 29;
    } else {
        bottom = int(by + kCloseButtonSize);
    }
    m_closeButton = RectF(bx, by, kCloseButtonSize, kCloseButtonSize);
    DrawCloseButton(context, CRect(left, topEdge, right, bottom));
}

void CPresentationLayer::DrawCloseButton(const Context& context, CRect rect)
{
    const float zoom = RawZoom();
    RectF place = CRect2RectF(rect);
    place.Width /= zoom;
    place.Height /= zoom;
    m_closeButton = place;
    if (!context)
        return;
    boost::shared_ptr<SDImage> image = m_host ? m_host->GetCircularCloseButtonImage() : nullptr;
    if (image) {
        context->DrawImage(image, place);
        return;
    }
    SDLinearGradientBrush fill(place, Color(0xFFF08080u), Color(0xFF501E1Eu), SDLinearGradientModeForwardDiagonal);
    context->FillEllipse(&fill, place);
    SDPen cross(Color(0xFF000000u), 2.0f / zoom);
    const float k = 4.0f / zoom;
    const float right = place.X + place.Width;
    const float bottom = place.Y + place.Height;
    context->DrawLine(&cross, PointF(place.X + k, place.Y + k), PointF(right - k, bottom - k));
    context->DrawLine(&cross, PointF(right - k, place.Y + k), PointF(place.X + k, bottom - k));
}
