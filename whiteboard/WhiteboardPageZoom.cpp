// The page's zoom, visible part, scroll bars and coordinate conversions.
#include "WhiteboardPage.h"

#include <algorithm>

#include <QApplication>
#include <QStyle>

#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageParent.h"
#include "MathUtilities.h"
#include "PolygonCreationLayer.h"

namespace {

const int kPageWidth = 800;
const int kMinPageHeight = 600;
const int kMaxPageHeight = 6000;
const float kMinFitZoom = 0.25f;
// A page is shortened only when it exceeds the visible height by more than this many page units,
// so small differences do not change its height at each zoom.
const int kShrinkSlack = 30;
const int kHorizontalBarSlack = 10;
const int kEntirePageRatio = -2;
const int kPageWidthRatio = -1;

int RoundToInt(float value)
{
    return CMathUtilities::Round(value);
}

float HoldPageHeight(float height)
{
    // A height of 450 becomes 600, 7200 becomes 6000, and 720 stays.
    return std::min(std::max(height, float(kMinPageHeight)), float(kMaxPageHeight));
}

// A ratio of 0, or a negative one that names no fit mode, would make the
// zoom 0 and every height infinite: such a ratio counts as 100 per cent.
int UsableZoomRatio(int ratio)
{
    // Both fit modes and positive ratios pass unchanged, so -1 stays -1 and 150 stays 150, while 0
    // and -3 become 100.
    if (ratio == kEntirePageRatio || ratio == kPageWidthRatio || ratio > 0)
        return ratio;
    return 100;
}

int ScrollBarExtent()
{
    // Asking for the style needs a full QApplication. With a plain QCoreApplication, or none, the
    // cast gives null and scroll bars count as having no width.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr);
}

} // namespace

float CWhiteboardPage::GetRawZoom()
{
    // The zoom is kept in the selection of all users, not in the page. The fallback of 1 lets
    // callers divide by the result when there is no controller or selection.
    if (!m_pageController)
        return 1.0f;
    boost::shared_ptr<INotePageSelection> all = m_pageController->GetAllUsersPageSelection();
    return all ? all->GetCurrentZoom() : 1.0f;
}

float CWhiteboardPage::GetRenderZoom()
{
    return GetRawZoom();
}

int CWhiteboardPage::GetScrollBarWidth() const
{
    return ScrollBarExtent();
}

int CWhiteboardPage::GetScrollBarHeight() const
{
    return ScrollBarExtent();
}

float CWhiteboardPage::GetEntirePageZoom()
{
    // This only computes the zoom and sets nothing. A missing state counts as an ordinary window,
    // so the scroll bar is deducted. With a view of 1017 by 600, a bar of 17 and a page height of
    // 600, the sides give 1.25 and 1.0, and the smaller one lets the whole page fit.
    IDocumentUIState* state = UIState();
    float width = float(m_viewWidth);
    if (!state || !(state->IsFullScreen() || state->IsTransparentBackground()))
        width -= float(GetScrollBarWidth());
    const int pageHeight = m_pageModel ? m_pageModel->GetPageHeight() : kMinPageHeight;
    const float zoom = std::min(width / kPageWidth, float(m_viewHeight) / float(pageHeight));
    return std::max(zoom, kMinFitZoom);
}

float CWhiteboardPage::GetPageWidthZoom()
{
    IDocumentUIState* state = UIState();
    float width = float(m_viewWidth);
    if (!state || !(state->IsFullScreen() || state->IsTransparentBackground()))
        width -= float(GetScrollBarWidth());
    // With a bar of 17, a view 817 wide gives 1.0, while one 157 wide gives 0.175 and is raised to
    // 0.25.
    const float zoom = width / kPageWidth;
    return zoom > kMinFitZoom ? zoom : kMinFitZoom;
}

void CWhiteboardPage::SetZoom(float zoom)
{
    // Without a selection the value is dropped silently. The zoom methods below therefore read
    // GetRawZoom again after setting it and do not reuse the number they passed.
    if (boost::shared_ptr<INotePageSelection> all = GetAllUsersSelPtr())
        all->SetCurrentZoom(zoom);
}

void CWhiteboardPage::SetPageHeight(int height)
{
    // A page kept as stored keeps its height; it has said so.
    if (m_pageController)
        static_cast<void>(m_pageController->SetPageHeight(height));
}

void CWhiteboardPage::FitPageHeight(int height)
{
    // Automatic fitting asks first and leaves a page kept as stored alone, so that the controller
    // is not made to refuse, and report, a change nobody requested. Other height changes go
    // directly to SetPageHeight.
    if (!m_pageModel || !m_pageModel->IsKeptAsStored())
        SetPageHeight(height);
}

// Each branch leaves the width and height left for the page in the
// arguments, sets the zoom and grows (or shrinks) the page.
void CWhiteboardPage::ZoomToEntirePage(IDocumentUIState* state, bool adjust, float& width, float& height)
{
    if (!(state->IsFullScreen() || state->IsTransparentBackground()))
        width -= float(GetScrollBarWidth());
    // With adjust the used height counts, so empty space at the bottom can be given up. For 1000
    // by 900 left, a page of 1200 and 600 of it used, the zoom is min(1.25, 1.5) = 1.25 and the
    // page is fitted to 900 / 1.25 = 720. Without adjust the page can only grow.
    const int used = adjust ? m_pageModel->GetUsedPageHeight() : m_pageModel->GetPageHeight();
    SetZoom(std::max(std::min(width / kPageWidth, height / float(used)), kMinFitZoom));
    // Unclamped on purpose: the controller ignores what a page cannot be.
    const float fitted = height / GetRawZoom();
    if (fitted > float(used) || adjust)
        FitPageHeight(RoundToInt(fitted));
}

void CWhiteboardPage::ZoomToPageWidth(bool adjust, float& width, float& height)
{
    width -= float(GetScrollBarWidth());
    const float fit = width / kPageWidth;
    SetZoom(fit > kMinFitZoom ? fit : kMinFitZoom);
    const float zoom = GetRawZoom();
    const float visible = HoldPageHeight(height / zoom);
    const int pageHeight = m_pageModel->GetPageHeight();
    // With 720 visible, a page of 600 grows to 720, one of 740 stays because it is within the
    // slack, and one of 800 shrinks to 720, but only with adjust.
    if (visible > float(pageHeight))
        FitPageHeight(RoundToInt(visible));
    else if (float(pageHeight) > visible + kShrinkSlack && adjust)
        FitPageHeight(int(visible));
    // At the fitted zoom the page is as wide as the space, so the bar is needed only when the
    // minimum zoom was forced. With 150 left, 0.25 * 800 = 200 exceeds 160 and the bar appears;
    // the slack absorbs rounding.
    if (zoom * kPageWidth > width + kHorizontalBarSlack) {
        height -= float(GetScrollBarHeight());
        m_horizontalScrollBarShown = true;
    }
}

void CWhiteboardPage::ZoomToPercentage(int ratio, bool adjust, float& width, float& height)
{
    width -= float(GetScrollBarWidth());
    SetZoom(float(ratio) / 100.0f);
    const float zoom = GetRawZoom();
    float visible = height / zoom;
    // At 150 per cent a width of 1000 shows only about 667 of the 800 units, so a horizontal bar
    // is needed. Its height comes off in window pixels from height and, divided by the zoom, in
    // page units from visible.
    if (width / zoom < kPageWidth) {
        height -= float(GetScrollBarHeight());
        m_horizontalScrollBarShown = true;
        visible -= float(GetScrollBarHeight()) / zoom;
    }
    visible = HoldPageHeight(visible);
    const int pageHeight = m_pageModel->GetPageHeight();
    // Shrinking leaves the slack below the visible part: with 700 visible, a page of 900 becomes
    // 730. The next pass then compares 730 with 730 and leaves the page alone.
    if (visible > float(pageHeight))
        FitPageHeight(RoundToInt(visible));
    else if (float(pageHeight) > visible + kShrinkSlack && adjust)
        FitPageHeight(RoundToInt(visible + kShrinkSlack));
}

// Fits the visible part to the window at the new zoom, keeping its top-left
// corner where the page allows; a page narrower than the window is centred.
CRect CWhiteboardPage::FitVisiblePart(IDocumentUIState* state, float width, float height, int heightAtEntry)
{
    const float zoom = GetRawZoom();
    int visibleWidth = RoundToInt(width / zoom);
    // Rounding can miss the page's width by a unit or two; 799 counts as 800, so that a fitted
    // page is not left slightly scrollable or off centre. The height is treated likewise below.
    if (visibleWidth >= kPageWidth - 2 && visibleWidth <= kPageWidth + 2)
        visibleWidth = kPageWidth;
    // The height is read again because the zoom step may have changed it; heightAtEntry still
    // holds the earlier value.
    const int pageHeight = m_pageModel->GetPageHeight();
    int visibleHeight = RoundToInt(height / zoom);
    if (visibleHeight >= pageHeight - 2 && visibleHeight <= pageHeight + 2)
        visibleHeight = pageHeight;

    const CRect current = state->GetVisiblePartOfDocument();
    int left = current.left;
    int top = current.top;
    if (visibleWidth + left > kPageWidth)
        left = kPageWidth - visibleWidth;
    // The scroll position is limited by the height before this pass. With 600 at entry, 400
    // visible and a top of 300, the top moves to 200; if more is visible than the page had, the
    // next step brings the negative top to 0.
    if (visibleHeight + top > heightAtEntry)
        top = heightAtEntry - visibleHeight;
    top = std::max(top, 0);
    // A visible width of 1000 gives a left of -100, which leaves 100 units free on either side of
    // the page.
    if (visibleWidth > kPageWidth)
        left = -((visibleWidth - kPageWidth) / 2);
    else
        left = std::max(left, 0);

    CRect visible(left, top, left + visibleWidth, top + visibleHeight);
    // This matters when the page has just shrunk. A visible part from 300 to 800 on a page now 700
    // high moves up by 100, to 200 to 700; the move is never larger than the old top.
    if (visible.bottom > pageHeight)
        visible.OffsetRect(0, -std::min(visible.bottom - pageHeight, int(current.top)));
    return visible;
}

void CWhiteboardPage::RecalculateScrollBarsAndZoom(bool adjust)
{
    IDocumentUIState* state = UIState();
    if (!m_pageModel || !state)
        return;
    float width = float(m_viewWidth);
    float height = float(m_viewHeight);
    m_horizontalScrollBarShown = false;
    // The old height and the curtain must be read before the zoom step, which may resize the page.
    // Afterwards it could no longer be told whether the curtain had reached the old bottom.
    const int heightAtEntry = m_pageModel->GetPageHeight();
    CRect shade(0, 0, 0, 0);
    const ULONG shadeKind = m_pageModel->GetScreenCurtain(shade);
    const bool shadeReachesBottom = shadeKind != 0 && shade.bottom >= heightAtEntry;

    // The branches take width and height by reference and deduct the scroll bars they need, so
    // what follows works with the space left for the page.
    const int ratio = UsableZoomRatio(state->GetGlobalZoomRatio());
    if (ratio == kEntirePageRatio)
        ZoomToEntirePage(state, adjust, width, height);
    else if (ratio == kPageWidthRatio)
        ZoomToPageWidth(adjust, width, height);
    else
        ZoomToPercentage(ratio, adjust, width, height);

    state->SetVisiblePartOfDocument(FitVisiblePart(state, width, height, heightAtEntry));

    // The shade follows the page's new bottom; a page kept as stored keeps
    // both (told), and nothing else waits on it.
    if (shadeReachesBottom && m_pageController)
        static_cast<void>(m_pageController->SetScreenCurtain(
            CRect(shade.left, shade.top, shade.right, m_pageModel->GetPageHeight()), shadeKind, false));
    // Last: the view has been told of the new visible part with the old sizes.
    m_availableWidth = width;
    m_availableHeight = height;
}

void CWhiteboardPage::OnViewWindowResize(int width, int height)
{
    // Both editing operations are finished before the size is looked at, so this happens for an
    // empty window too.
    FinishAnyEquationEditing();
    FinishIrregularPolygonCreation();
    // An empty window keeps the last real size, so no zoom or visible part is worked out from
    // zero.
    if (width == 0 || height == 0)
        return;
    m_viewWidth = width;
    m_viewHeight = height;
    // A resize may lengthen the page but does not shorten it; a change of zoom, below, passes true
    // and may do both.
    RecalculateScrollBarsAndZoom(false);
}

void CWhiteboardPage::OnGlobalZoomChanged(int /*ratio*/)
{
    // The ratio is read from the UI state and not from the argument, so the state must already
    // hold the new value when this is called.
    RecalculateScrollBarsAndZoom(true);
    FireRefreshScreen(WholePageArea());
}

void CWhiteboardPage::OnVisiblePartOfDocumentChanged(CRect /*visible*/)
{
    IDocumentUIState* state = UIState();
    if (!m_pageModel)
        return;
    // The rectangle also comes from the state, not from the argument. The scroll bar flag is the
    // one RecalculateScrollBarsAndZoom settled before it set the visible part.
    if (m_pageParent && state)
        m_pageParent->OnPageCallbackSetScrollbarsEtc(CRect(0, 0, kPageWidth, m_pageModel->GetPageHeight()),
                                                     state->GetVisiblePartOfDocument(),
                                                     m_horizontalScrollBarShown);
    FireRefreshScreen(WholePageArea());
}

// Before the first recalculation the visible part is empty: the page then
// stands at the window's origin, which keeps the conversions finite.
RectF CWhiteboardPage::getCurrentPagePosition()
{
    IDocumentUIState* state = UIState();
    const int pageHeight = m_pageModel ? m_pageModel->GetPageHeight() : kMinPageHeight;
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    if (visible.Width() == 0 || visible.Height() == 0)
        return RectF(0.0f, 0.0f, float(kPageWidth), float(pageHeight));
    // The scale comes from the available size and the rounded visible part. With 800 by 600
    // available and 100,50 to 500,350 visible, both scales are 2, so the page starts at -200,-100
    // and is 1600 wide.
    const float sx = m_availableWidth / float(visible.Width());
    const float sy = m_availableHeight / float(visible.Height());
    const float x = float(-visible.left) * sx;
    const float y = float(-visible.top) * sy;
    return RectF(x, y, float(kPageWidth - visible.left) * sx - x, float(pageHeight - visible.top) * sy - y);
}

PointF CWhiteboardPage::ConvertFromWindowToDocumentCoordinates(const CPoint& point)
{
    IDocumentUIState* state = UIState();
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
    const float zoom = GetRawZoom();
    // At zoom 2 with a visible left of 100, window x 50 is 25 units into the visible part, which
    // gives 125.
    return PointF(float(point.x) / zoom + float(visible.left), float(point.y) / zoom + float(visible.top));
}

PointF CWhiteboardPage::ConvertFromWindowToDocumentCoordinates(tagPOINT point)
{
    return ConvertFromWindowToDocumentCoordinates(CPoint(point));
}

PointF CWhiteboardPage::ConvertFromWindowToThisPageDocCoords(const PointF& point)
{
    const RectF position = getCurrentPagePosition();
    const float zoom = GetRawZoom();
    // This and the next method are inverses as long as zoom and position do not change: with a
    // position of -200 and zoom 2, window x 50 gives 125, and 125 gives 50 again.
    return PointF((point.X - position.X) / zoom, (point.Y - position.Y) / zoom);
}

PointF CWhiteboardPage::ConvertFromThisPageDocToWindowCoords(const PointF& point)
{
    const RectF position = getCurrentPagePosition();
    const float zoom = GetRawZoom();
    return PointF(zoom * point.X + position.X, zoom * point.Y + position.Y);
}

PointF CWhiteboardPage::ConvertFromWindowToActiveDocumentCoordinates(const PointF& point)
{
    return ConvertFromWindowToThisPageDocCoords(point);
}

PointF CWhiteboardPage::ConvertFromActiveDocumentToWindowCoordinates(const PointF& point)
{
    return ConvertFromThisPageDocToWindowCoords(point);
}

bool CWhiteboardPage::IsInDualPageMode()
{
    return m_pageParent && m_pageParent->IsInDualPageMode();
}

int CWhiteboardPage::PageIndexForPoint(tagPOINT point)
{
    IDocumentUIState* state = UIState();
    if (!state)
        return -1;
    const PointF document = ConvertFromWindowToDocumentCoordinates(point);
    const CRect visible = state->GetVisiblePartOfDocument();
    // The test is against the visible part, not the page, so the free space beside a centred page
    // also answers 0.
    return visible.PtInRect(CPoint(int(document.X), int(document.Y))) ? 0 : -1;
}

bool CWhiteboardPage::GetPageAtPoint(CPoint point, PAGE_ID wanted, int& index, PAGE_ID& page)
{
    // Both outputs are written before any check, so they hold index 0 and this page's id even when
    // the answer is false.
    index = 0;
    page = m_pageModel ? m_pageModel->GetUniquePageID() : PAGE_ID();
    IDocumentUIState* state = UIState();
    if (page != wanted || !state)
        return false;
    const CRect visible = state->GetVisiblePartOfDocument();
    CRect area;
    area.left = std::max(int(visible.left), 0);
    area.top = std::max(int(visible.top), 0);
    // For a centred page the sum removes the free space on the right: from -100 to 900 it gives
    // 800, the page's own edge. The outer max keeps the area at least one unit wide.
    area.right = std::max(std::min(visible.right, visible.left + visible.right), area.left + 1);
    area.bottom = std::max(std::min(visible.bottom, visible.top + visible.bottom), area.top + 1);
    // The point is compared as it comes with a rectangle in page units; nothing here converts it
    // from window pixels.
    return area.PtInRect(point);
}
