#include "LensLayer.h"

#include "IDocumentUIState.h"
#include "INotePageModel.h"
#include "IPlatformServices.h"
#include "IWhiteboardPageLayerHost.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"

namespace {

const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);
const int kPageWidth = 800;
const int kPageLimit = 6000;

tagPOINT Truncated(PointF point)
{
    return tagPOINT{static_cast<LONG>(point.X), static_cast<LONG>(point.Y)};
}

} // namespace

CLensLayer::CLensLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                       boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CLensLayer", host, next), m_documentUIState(uiState)
{
}

PointF CLensLayer::ConvertFromWindowToDocumentCoordinates(IDocumentUIState* uiState, IWhiteboardPageUtilities* host,
                                                          PointF point)
{
    const float zoom = host ? host->GetRawZoom() : 1.0f;
    PointF page(point.X / zoom, point.Y / zoom);
    if (!uiState || uiState->Get3DSceneMode())
        return page;
    const CRect visible = uiState->GetVisiblePartOfDocument();
    const PointF offset(static_cast<float>(visible.left), static_cast<float>(visible.top));
    if (host)
        host->AdjustVisibleOffset(offset, page);
    else
        page = PointF(page.X + offset.X, page.Y + offset.Y);
    return page;
}

PointF CLensLayer::ConvertFromWindowToDocumentCoordinates(IDocumentUIState* uiState, IWhiteboardPageUtilities* host,
                                                          CPoint point)
{
    return ConvertFromWindowToDocumentCoordinates(uiState, host,
                                                  PointF(static_cast<float>(point.x), static_cast<float>(point.y)));
}

PointF CLensLayer::ToPage(CPoint window) const
{
    return ConvertFromWindowToDocumentCoordinates(m_documentUIState, m_host, window);
}

PointF CLensLayer::ToPage(PointF window) const
{
    return ToPage(CPoint(static_cast<int>(window.X), static_cast<int>(window.Y)));
}

tagPOINT CLensLayer::ToPagePoint(tagPOINT window) const
{
    return Truncated(ToPage(CPoint(window.x, window.y)));
}

bool CLensLayer::Is3DScene() const
{
    return m_documentUIState && m_documentUIState->Get3DSceneMode();
}

bool CLensLayer::IsValidDocumentPt(CPoint const& point)
{
    if (point.x < 0)
        return false;
    if (Is3DScene() || point.x <= kPageWidth)
        return true;
    return m_host && m_host->IsCurrentlyTextEditing();
}

// --- Contacts -------------------------------------------------------------------------

HRESULT CLensLayer::OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts)
{
    if (!m_nextLayer)
        return kNotImplemented;
    for (int i = 0; i < contacts.GetCount();) {
        WhiteboardPage::Contact contact = contacts.GetAt(i);
        const bool outside = IsOutsidePointer(contact.pointerId);
        if (outside && contact.state == WhiteboardPage::ContactMove) {
            contacts.Delete(i);
            continue;
        }
        if (outside && contact.state == WhiteboardPage::ContactUp) {
            m_outsidePointers.erase(contact.pointerId);
            contacts.Delete(i);
            continue;
        }
        const PointF page = ToPage(PointF(contact.x, contact.y));
        if (contact.state == WhiteboardPage::ContactDown
            && !IsValidDocumentPt(CPoint(static_cast<int>(page.X), static_cast<int>(page.Y)))) {
            m_outsidePointers.insert(contact.pointerId);
            contacts.Delete(i);
            continue;
        }
        contact.x = page.X;
        contact.y = page.Y;
        contacts.SetAt(i, contact);
        ++i;
    }
    if (contacts.GetCount() == 0)
        return S_OK;
    return m_nextLayer->OnMultiPointContact(context, contacts);
}

HRESULT CLensLayer::OnLButtonDown(POINTER_ID, const Context&, unsigned flags, PointF point, CURSORACTION&)
{
    if (flags & 0x2)
        return S_OK;
    const tagPOINT page = Truncated(ToPage(point));
    return IsValidDocumentPt(CPoint(page.x, page.y)) ? kNotImplemented : S_OK;
}

// Moves and ups go on through the contact list, not through these.
HRESULT CLensLayer::OnMouseMove(POINTER_ID, const Context&, unsigned, PointF)
{
    return kNotImplemented;
}

HRESULT CLensLayer::OnLButtonUp(POINTER_ID, const Context&, unsigned, PointF)
{
    return kNotImplemented;
}

// --- Painting -------------------------------------------------------------------------

void CLensLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, rect);
    if (!context || !m_documentUIState)
        return;
    const CRect visible = m_documentUIState->GetVisiblePartOfDocument();
    if (visible.left < 0 || visible.right > kPageWidth) {
        SDPen edge(Color(0xFF000000u), m_host ? m_host->GetRawZoom() : 1.0f);
        SDSolidBrush margin(Color(0xFFD3D3D3u));
        if (visible.left < 0) {
            context->FillRectangle(&margin, visible.left - 2, visible.top - 2, 2 - visible.left, kPageLimit);
            context->DrawLine(&edge, 0, visible.top, 0, kPageLimit);
        }
        if (visible.right > kPageWidth) {
            context->FillRectangle(&margin, kPageWidth, visible.top - 2, visible.right - 798, kPageLimit);
            context->DrawLine(&edge, kPageWidth, visible.top, kPageWidth, kPageLimit);
        }
    }
    if (m_host && m_host->IsInDualWriteMode()) {
        SDSolidBrush divider(Color(0xF0808080u));
        context->FillRectangle(&divider, 397, 0, 3, kPageLimit);
    }
}

// --- Slots with a decision ------------------------------------------------------------

bool CLensLayer::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    if (pointer == -1 && m_host)
        pointer = m_host->GetMostRecentPointerID();
    const tagPOINT page = ToPagePoint(point);
    if (page.x < 0 || page.x > kPageWidth)
        return false;
    return m_nextLayer ? m_nextLayer->WantDragStart(page, pointer) : false;
}

HRESULT CLensLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    // Judged before truncation: zoomed in, half a unit beside an edge is beside
    // the page.
    const PointF page = ToPage(point);
    if (page.X < 0 || page.X > kPageWidth)
        return S_OK;
    return m_nextLayer ? m_nextLayer->OnRButtonDown(pointer, flags, page) : kNotImplemented;
}

HRESULT CLensLayer::SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                              tagPOINT point)
{
    const tagPOINT page = ToPagePoint(point);
    if (!Is3DScene() && m_documentUIState) {
        CRect reference = m_documentUIState->GetVisiblePartOfDocument();
        if (reference.right > kPageWidth) {
            boost::shared_ptr<INotePageModel> model = m_host ? m_host->GetNotePageModel()
                                                             : boost::shared_ptr<INotePageModel>();
            reference = CRect(0, 0, kPageWidth, model ? model->GetPageHeight() : 0);
        }
        const bool editing = m_host && m_host->IsCurrentlyTextEditing();
        if (!reference.PtInRect(CPoint(page.x, page.y)) && !editing) {
            if (services)
                services->SetCursor(0);
            return S_OK;
        }
    }
    return m_nextLayer ? m_nextLayer->SetCursor(pointer, services, page) : kNotImplemented;
}

// --- Forwarding slots -----------------------------------------------------------------

HRESULT CLensLayer::OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags, tagPOINT point)
{
    return m_nextLayer ? m_nextLayer->OnLButtonDragStart(pointer, context, flags, ToPagePoint(point))
                       : kNotImplemented;
}

HRESULT CLensLayer::OnWheelMouse(const Context& context, int delta, unsigned flags, CPoint point)
{
    const tagPOINT page = ToPagePoint(point);
    return m_nextLayer ? m_nextLayer->OnWheelMouse(context, delta, flags, CPoint(page.x, page.y)) : S_OK;
}

HRESULT CLensLayer::OnDoubleClick(tagPOINT point)
{
    return m_nextLayer ? m_nextLayer->OnDoubleClick(ToPagePoint(point)) : kNotImplemented;
}

void CLensLayer::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag, tagPOINT point,
                             bool flag2)
{
    if (m_nextLayer)
        m_nextLayer->OnDragEnter(type, image, flag, ToPagePoint(point), flag2);
}

HRESULT CLensLayer::HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, COrvelFilePathArray const& files,
                                          bool flag, POINTER_ID pointer)
{
    return m_nextLayer ? m_nextLayer->HandleDropOnContainer(type, ToPagePoint(point), files, flag, pointer)
                       : kNotImplemented;
}

bool CLensLayer::IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point)
{
    return m_nextLayer ? m_nextLayer->IsDropOnContainer(type, ToPagePoint(point)) : false;
}

CPoint CLensLayer::RemoveDragDropFeedback(tagPOINT point)
{
    return m_nextLayer ? m_nextLayer->RemoveDragDropFeedback(ToPagePoint(point)) : CPoint(0, 0);
}

bool CLensLayer::OnDropMoveMyAnnotations(tagPOINT point)
{
    return m_nextLayer ? m_nextLayer->OnDropMoveMyAnnotations(ToPagePoint(point)) : false;
}

bool CLensLayer::OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point)
{
    return m_nextLayer ? m_nextLayer->OnDragOver(type, flag, ToPagePoint(point)) : false;
}

HRESULT CLensLayer::CreateFromChar(tagPOINT point, unsigned character, unsigned flags)
{
    return m_nextLayer ? m_nextLayer->CreateFromChar(ToPagePoint(point), character, flags) : kNotImplemented;
}

bool CLensLayer::WantGesture(WhiteboardPage::Contact contact, POINTER_ID pointer)
{
    const PointF page = ToPage(PointF(contact.x, contact.y));
    contact.x = page.X;
    contact.y = page.Y;
    return m_nextLayer ? m_nextLayer->WantGesture(contact, pointer) : true;
}

bool CLensLayer::WantPanGesture(WhiteboardPage::Contact first, WhiteboardPage::Contact second, POINTER_ID pointer)
{
    const PointF a = ToPage(PointF(first.x, first.y));
    const PointF b = ToPage(PointF(second.x, second.y));
    first.x = a.X;
    first.y = a.Y;
    second.x = b.X;
    second.y = b.Y;
    return m_nextLayer ? m_nextLayer->WantPanGesture(first, second, pointer) : false;
}

// --- Gestures -------------------------------------------------------------------------

HRESULT CLensLayer::OnSwipeGestureOverPoint(const Context& context, PointF point, float dx, float dy)
{
    return m_nextLayer ? m_nextLayer->OnSwipeGestureOverPoint(context, ToPage(point), dx, dy) : kNotImplemented;
}

HRESULT CLensLayer::OnScaleGestureOverPoint(const Context& context, PointF point, float scale)
{
    return m_nextLayer ? m_nextLayer->OnScaleGestureOverPoint(context, ToPage(point), scale) : kNotImplemented;
}

HRESULT CLensLayer::OnRotateGestureOverPoint(const Context& context, PointF point, float angle)
{
    return m_nextLayer ? m_nextLayer->OnRotateGestureOverPoint(context, ToPage(point), angle) : kNotImplemented;
}

HRESULT CLensLayer::OnPanGestureOverPoint(const Context& context, tagPOINT point, float dx, float dy)
{
    return m_nextLayer ? m_nextLayer->OnPanGestureOverPoint(context, ToPagePoint(point), dx, dy) : kNotImplemented;
}

HRESULT CLensLayer::OnScaleGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a, PointF b,
                                                 PointF c, float scale)
{
    if (!m_nextLayer)
        return kNotImplemented;
    return m_nextLayer->OnScaleGestureOverAnnotation(context, object, ToPage(a), ToPage(b), ToPage(c), scale);
}

HRESULT CLensLayer::OnPanGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a, PointF b,
                                               PointF c, float dx, float dy)
{
    if (!m_nextLayer)
        return kNotImplemented;
    const float zoom = m_host ? m_host->GetRawZoom() : 1.0f;
    return m_nextLayer->OnPanGestureOverAnnotation(context, object, ToPage(a), ToPage(b), ToPage(c), dx / zoom,
                                                   dy / zoom);
}

HRESULT CLensLayer::OnRotateGestureOverAnnotation(const Context& context, IAnnotation4Base* object, PointF a,
                                                  PointF b, PointF c, float angle, bool flag)
{
    if (!m_nextLayer)
        return kNotImplemented;
    auto exact = [this](PointF p) { return ConvertFromWindowToDocumentCoordinates(m_documentUIState, m_host, p); };
    return m_nextLayer->OnRotateGestureOverAnnotation(context, object, exact(a), exact(b), exact(c), angle, flag);
}

HRESULT CLensLayer::OnAnnotationGestureBegin(const Context& context, WhiteBoardGestureType type,
                                             IAnnotation4Base* object, PointF a, PointF b, PointF c)
{
    if (!m_nextLayer)
        return kNotImplemented;
    auto exact = [this](PointF p) { return ConvertFromWindowToDocumentCoordinates(m_documentUIState, m_host, p); };
    return m_nextLayer->OnAnnotationGestureBegin(context, type, object, exact(a), exact(b), exact(c));
}

HRESULT CLensLayer::OnAnnotationGestureEnd(const Context& context, WhiteBoardGestureType type,
                                           IAnnotation4Base* object, PointF a, PointF b, PointF c, bool flag)
{
    if (!m_nextLayer)
        return kNotImplemented;
    auto exact = [this](PointF p) { return ConvertFromWindowToDocumentCoordinates(m_documentUIState, m_host, p); };
    return m_nextLayer->OnAnnotationGestureEnd(context, type, object, exact(a), exact(b), exact(c), flag);
}
