// Painting the page through its layer chain, the overlay clock, redraw
// requests, focus and the cursor.
#include "WhiteboardPage.h"

#include "AnnotationCreationLayer.h"
#include "BrowserLayer.h"
#include "FoliosetNotifier.h"
#include "GestureLayer.h"
#include "HUDLayer.h"
#include "IAnnotation4Base.h"
#include "IAnnotationBrowserDelegate.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageParent.h"
#include "LensLayer.h"
#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "ShowLinksLayer.h"
#include "TextEditingLayer.h"

IDocumentUIState* CWhiteboardPage::UIState() const
{
    return m_document ? m_document->GetDocUIState().get() : nullptr;
}

CFoliosetNotifier* CWhiteboardPage::Notifier() const
{
    return m_document ? m_document->GetNotifier() : nullptr;
}

PAGE_ID CWhiteboardPage::PageId() const
{
    return m_pageModel ? m_pageModel->GetUniquePageID() : PAGE_ID();
}

tagRECT CWhiteboardPage::WholePageArea()
{
    return tagRECT{0, 0, 800, 6000};
}

void CWhiteboardPage::FireRefreshScreen(const tagRECT& rect)
{
    if (CFoliosetNotifier* notifier = Notifier())
        notifier->RefreshScreen(PageId(), rect);
}

void CWhiteboardPage::PrepareGraphicsForDrawingOfAnnotations(const Context& context)
{
    IDocumentUIState* state = UIState();
    if (!context)
        return;
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    const float zoom = GetRawZoom();
    context->TranslateTransform(-float(visible.left) * zoom, -float(visible.top) * zoom);
    context->ScaleTransform(zoom, zoom);
    if (state && state->IsDrawingAntiAliased())
        context->ConfigureForBestQualityDrawing(30);
}

void CWhiteboardPage::DrawPage(const Context& context, CRect update)
{
    if (update.Width() <= 0 || update.Height() <= 0 || !m_lensLayer || !m_topLayer || !context)
        return;
    CMatrixRestore restore(context);
    PrepareGraphicsForDrawingOfAnnotations(context);
    // After the transform, so the clip is in document units like the update.
    context->SetClip(RectF(float(update.left), float(update.top), float(update.Width()), float(update.Height())));
    m_topLayer->RefreshBackingStore(context, update);
}

void CWhiteboardPage::DrawOverlay(SDBackingStore& store, const Context& page, const Context& overlay, double time)
{
    if (!m_topLayer)
        return;
    CMatrixRestore restorePage(page);
    CMatrixRestore restoreOverlay(overlay);
    PrepareGraphicsForDrawingOfAnnotations(overlay);
    PrepareGraphicsForDrawingOfAnnotations(page);
    m_topLayer->RefreshOverlay(store, page, overlay, time);
}

void CWhiteboardPage::OnFadeInk(double time)
{
    if (m_creationLayer)
        m_creationLayer->UpdateFadingInk(time);
    if (m_gestureLayer)
        m_gestureLayer->UpdateFadingInk(time);
}

bool CWhiteboardPage::IsInkFading()
{
    return (m_creationLayer && m_creationLayer->GetFadingInkCount() > 0)
           || (m_gestureLayer && m_gestureLayer->HasFadingIndicator());
}

bool CWhiteboardPage::IsOverlayAnimated()
{
    return m_topLayer && m_topLayer->GetAnimationCount() > 0;
}

bool CWhiteboardPage::IsOverlayVisible()
{
    return m_topLayer && m_topLayer->GetVisibleCount() > 0;
}

HRESULT CWhiteboardPage::Animate()
{
    // Every left press animates; before any links were shown the area is
    // empty, and a repaint asked for it would reach the view's corner and
    // join the stroke's own, which then draws every object between again.
    if (m_canAnimate && !m_animationRect.IsRectEmpty())
        FireRefreshScreen(m_animationRect);
    return S_OK;
}

void CWhiteboardPage::SetCanAnimate(bool can)
{
    m_canAnimate = can;
}

void CWhiteboardPage::SetAnimationRect(const CRect& rect)
{
    m_animationRect = rect;
}

HRESULT CWhiteboardPage::OnShowAllLinks(unsigned long value)
{
    if (m_showLinksLayer)
        m_animationRect = m_showLinksLayer->OnShowAllLinks(value);
    return S_OK;
}

HRESULT CWhiteboardPage::ClearShowAllLinks()
{
    if (m_showLinksLayer)
        m_showLinksLayer->ClearShowAllLinks();
    return S_OK;
}

int CWhiteboardPage::DisplayMessage(CAtlString text, RectF place, const Color& textColour, const Color& shadowColour,
                                    float fontSize, const Color& background, float value)
{
    if (!m_hudLayer)
        return -1;
    return m_hudLayer->DisplayMessage(text, place, textColour, shadowColour, fontSize, background, value);
}

void CWhiteboardPage::RemoveMessage(int id)
{
    if (m_hudLayer)
        m_hudLayer->ShowText(id, false);
}

void CWhiteboardPage::InvalidateAnnotation(IAnnotation4Base* object)
{
    if (!object)
        return;
    CRect rect = object->get_RedrawRect(true, GetRawZoom());
    FireRefreshScreen(rect);
    // Under a lock only the screen is refreshed.
    CFoliosetNotifier* notifier = Notifier();
    if (m_transparentRedrawLockCount == 0 && notifier)
        notifier->PageRectInvalidated(PageId(), &rect);
}

void CWhiteboardPage::AddTransparentBackgroundRedrawLock()
{
    ++m_transparentRedrawLockCount;
}

void CWhiteboardPage::RemoveTransparentBackgroundRedrawLock()
{
    if (m_transparentRedrawLockCount != 0)
        --m_transparentRedrawLockCount;
}

HRESULT CWhiteboardPage::OnPageGetFocus()
{
    boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr();
    if (all && all->GetCount() != 0)
        FireRefreshScreen(WholePageArea());
    if (m_textEditingLayer && IsCurrentlyTextEditing())
        m_textEditingLayer->SetFocus();
    if (m_browserLayer)
        m_browserLayer->SetFocus(true);
    return S_OK;
}

HRESULT CWhiteboardPage::OnPageLoseFocus()
{
    boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr();
    if (all && all->GetCount() != 0)
        FireRefreshScreen(WholePageArea());
    if (m_browserLayer)
        m_browserLayer->SetFocus(false);
    return S_OK;
}

bool CWhiteboardPage::InteractiveAnnotationHasFocus()
{
    if (!m_browserLayer)
        return false;
    boost::shared_ptr<IAnnotationBrowserDelegate> delegate = m_browserLayer->GetActiveBrowserDelegate();
    return delegate && delegate->GetFocus();
}

HRESULT CWhiteboardPage::SetCursor(POINTER_ID pointer, tagPOINT point)
{
    // Board contacts on the surface own the cursor.
    if (m_activeContactCount > 0)
        return S_OK;
    if (!m_topLayer)
        return E_FAIL;
    return m_topLayer->SetCursor(pointer, m_platformServices, point);
}

HRESULT CWhiteboardPage::OnAppActive(bool active)
{
    return m_topLayer ? m_topLayer->OnAppActive(active) : E_FAIL;
}

void CWhiteboardPage::DebugShowSnapTo(const Context& context)
{
    PrepareGraphicsForDrawingOfAnnotations(context);
    if (m_pageModel)
        m_pageModel->DebugShowSnapTo(context);
}

void CWhiteboardPage::DebugSaveSnapToPoints(const Context& context)
{
    PrepareGraphicsForDrawingOfAnnotations(context);
    if (m_pageModel)
        m_pageModel->DebugSaveSnapToPoints(context);
}

bool CWhiteboardPage::HasFocus()
{
    return m_pageParent && m_pageParent->HasFocus();
}

void CWhiteboardPage::SetFocus()
{
    if (m_pageParent)
        m_pageParent->SetFocus();
}

boost::shared_ptr<SDImage> CWhiteboardPage::GetScreenCurtainCloseButtonImage()
{
    return m_pageParent ? m_pageParent->GetScreenCurtainCloseButtonImage() : boost::shared_ptr<SDImage>();
}

boost::shared_ptr<SDImage> CWhiteboardPage::GetCircularCloseButtonImage()
{
    return m_pageParent ? m_pageParent->GetCircularCloseButtonImage() : boost::shared_ptr<SDImage>();
}

bool CWhiteboardPage::prepareGraphicsContext(PreparedGraphicsContext& context)
{
    return m_pageParent && m_pageParent->prepareGraphicsContext(context);
}
