/*
 * Turns gesture calls into changes of the UI state: a new zoom ratio, a new visible rectangle or
 * another page. A zoom or pan starts in OnGestureBegin, which records the values its steps build
 * on, and finishes in OnGestureEnd. Left and right swipes post their page change to the main
 * thread, and the swipe centre kept in the UI state tells the page that comes up to show its
 * number. Both indicators are text annotations held by the layer, which RefreshBackingStore paints
 * over what the next layer has drawn. Listeners on the document's notifier restore the saved zoom
 * ratio before a page change and show the swipe indicator after it.
 */
#include "GestureLayer.h"

#include <cmath>

#include <boost/bind/bind.hpp>

#include "AnnProp.h"
#include "FadeAnnotationItem.h"
#include "FoliosetNotifier.h"
#include "FontInfoProp.h"
#include "GestureSettings.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IOrvelResourceManager.h"
#include "IPageListModel.h"
#include "IWhiteboardPageLayerHost.h"
#include "MathUtilities.h"
#include "ResourceManagerFactory.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "SDStringFormat.h"
#include "TextSpansLinux.h"

namespace {

const ListenerPriority::PriorityValue kListenerPriority = ListenerPriority::PriorityValue(3);
// In document units. The width is fixed, while the height comes from the page model through
// PageHeight().
const float kPageWidth = 800.0f;
// Both limits also stand in m_zoomStops with the same float values, so CreateZoomVisualIndicator
// can compare the snapped zoom with them by ==, whether it was clamped or snapped.
const float kMinimumZoom = 0.5f;
const float kMaximumZoom = 3.0f;
// Works as an opacity: DrawVisualIndicator divides it by 1.5, so 150 paints with an alpha of 100,
// and the indicator is dropped once the value has faded to 0.
const long kIndicatorTransparency = 150;
// A COLORREF holds blue in its high byte, so this is red 0, green 128, blue 255, the same colour
// DrawVisualIndicator builds for itself.
const COLORREF kIndicatorColour = 0xff8000;

// Without a resource manager the key itself is shown, so the keys have to be readable English.
CAtlString Translated(const char* key)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources ? resources->GetTranslatedString(key, nullptr) : CAtlString(key);
}

// The zoom as a whole percentage. A float zoom such as 1.06 is a hair
// below its decimal value, so plain truncation would read 105: allow for
// that before truncating.
int PercentOf(float zoom)
{
    return static_cast<int>(static_cast<double>(zoom) * 100.0 + 1e-4);
}

// Takes the rectangle by value, so the caller's own copy keeps its size.
CRect Grown(CRect rect, int by)
{
    rect.InflateRect(by, by);
    return rect;
}

} // namespace

// The first two zoom stops stay 0 until a zoom gesture begins and fills in the page-width and
// entire-page zooms. The listener ids start at -1, which the destructor reads as not registered.
CGestureLayer::CGestureLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                             boost::shared_ptr<CPageLayer> const& next)
    : CPageLayer(L"CGestureLayer", host, next),
      m_documentUIState(uiState),
      m_pageHost(host),
      m_zooming(false),
      m_gestureZoom(1.0f),
      m_swipeHandled(false),
      m_savedZoomRatio(-1),
      m_zoomRatioSaved(false),
      m_pageChangingListener(-1),
      m_panOffsetX(0.0),
      m_panOffsetY(0.0),
      m_objectGestureActive(false),
      m_zoomStops{0.0f, 0.0f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f},
      m_pageChangedListener(-1),
      m_snappedZoom(1.0f),
      m_snappedToPageWidth(false),
      m_snappedToEntirePage(false),
      m_zoomIndicatorPlacement(kNoPlacement),
      m_alive(new bool(true))
{
    // The threshold is a zoom difference, not a percentage: with the default of 0.05 a zoom of
    // 1.04 snaps to 1.0. The three settings are read once, so a later change reaches new layers
    // only.
    m_zoomSnapThreshold = static_cast<float>(GestureSettings::ReadDouble(L"ZoomSnapThreshold", L"0.05"));
    m_swipeNextPageDirection = GestureSettings::ReadString(L"SwipeNextPageDirection", L"left");
    m_showVisualIndicator = GestureSettings::ReadInt(L"ShowGestureVisualIndicator", 1) != 0;

    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr) {
        // Remembered so that the destructor removes the listeners from the document they were
        // added to, even if the host has moved on to another one by then.
        m_listenedDocument = document;
        // The two callbacks capture a bare this, so they must be removed before the layer is gone.
        m_pageChangingListener = notifier->CurrentPageChanging.addEventListener(
            [this](PAGE_ID oldPage, PAGE_ID newPage, bool dual) { OnCurrentPageChanging(oldPage, newPage, dual); },
            kListenerPriority);
        m_pageChangedListener = notifier->CurrentPageChanged.addEventListener(
            [this](PAGE_ID oldPage, PAGE_ID newPage) { OnCurrentPageChanged(oldPage, newPage); }, kListenerPriority);
    }
    ShowSwipedPageNumberOnceBuilt();
}

CGestureLayer::~CGestureLayer()
{
    // If the document has already been destroyed there is nothing left to unregister from, and the
    // ids are simply dropped.
    if (boost::shared_ptr<IFoliosetDocument> document = m_listenedDocument.lock()) {
        if (CFoliosetNotifier* notifier = document->GetNotifier()) {
            if (m_pageChangingListener >= 0)
                notifier->CurrentPageChanging.removeEventListener(m_pageChangingListener);
            if (m_pageChangedListener >= 0)
                notifier->CurrentPageChanged.removeEventListener(m_pageChangedListener);
        }
    }
}

// The view builds the new page while the page change is being announced,
// too late for this layer to hear it: a swipe that brought the page shows
// the page's number here. Posted, so that the number is placed once the view
// has sized the page, and only by the layer that stays.
void CGestureLayer::ShowSwipedPageNumberOnceBuilt()
{
    IDocumentUIState* state = UIState();
    if (!state || !m_pageHost)
        return;
    // A centre of (0, 0) stands for no swipe, so a page opened in another way shows no number. The
    // tolerance allows for float noise.
    const PointF centre = state->GetSwipeCenterPoint();
    if (std::fabs(centre.X) < 0.0001f && std::fabs(centre.Y) < 0.0001f)
        return;
    // Held weakly, so the posted call does not prolong the layer's life. Once the layer is
    // destroyed the lock fails and the captured this is not touched.
    boost::weak_ptr<bool> alive = m_alive;
    m_pageHost->performOnMainThread(
        [this, alive] {
            if (alive.lock())
                OnCurrentPageChanged(PAGE_ID(), PAGE_ID());
        },
        IPerformOnMainThread::DontWaitUntilDone, boost::shared_ptr<IPerformOnMainThreadTarget>());
}

// --- Helpers -----------------------------------------------------------------------

IDocumentUIState* CGestureLayer::UIState()
{
    return m_documentUIState;
}

boost::shared_ptr<IFoliosetDocument> CGestureLayer::Document()
{
    // A missing host gives an empty pointer, and the callers test for it before they ask for the
    // notifier.
    return m_pageHost ? m_pageHost->GetDocument() : boost::shared_ptr<IFoliosetDocument>();
}

PAGE_ID CGestureLayer::PageId()
{
    boost::shared_ptr<INotePageModel> model = m_pageHost ? m_pageHost->GetNotePageModel()
                                                         : boost::shared_ptr<INotePageModel>();
    return model ? model->GetUniquePageID() : PAGE_ID();
}

int CGestureLayer::PageHeight()
{
    boost::shared_ptr<INotePageModel> model = m_pageHost ? m_pageHost->GetNotePageModel()
                                                         : boost::shared_ptr<INotePageModel>();
    // Height 0 means no page model. The zoom and pan code then sees no view lower than the page
    // and leaves the vertical position alone.
    return model ? model->GetPageHeight() : 0;
}

void CGestureLayer::FireRedraw(const CRect& rect)
{
    // The rectangle is in document units. Nothing is painted here: the notifier is told which page
    // and area to refresh, and without a document the request is dropped.
    boost::shared_ptr<IFoliosetDocument> document = Document();
    if (CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr)
        notifier->RefreshScreen(PageId(), rect);
}

void CGestureLayer::FireWholePageRedraw()
{
    // Covers 10000 units each way from 2000 before the page's origin, so the area around the
    // 800-wide page is refreshed too, not just the page.
    FireRedraw(CRect(-2000, -2000, 8000, 8000));
}

CFontInfo CGestureLayer::IndicatorFont()
{
    // At zoom 2 the font size becomes 18 and at zoom 0.5 it becomes 72; scaled by the zoom, both
    // come out at 36.
    const float zoom = m_pageHost ? m_pageHost->GetRawZoom() : 1.0f;
    // The same size on the screen at every zoom.
    return CFontInfo(L"Arial", 1, 36.0f / zoom, false, false, false, kIndicatorColour);
}

PointF CGestureLayer::ConvertFromWindowToDocumentCoordinates(PointF point)
{
    // Divides by the zoom and adds the corner of the visible part. With visible.left 100 and zoom
    // 2, window x 300 becomes 100 + 300 / 2 = 250. Without a host or UI state the point comes back
    // unchanged.
    IDocumentUIState* state = UIState();
    if (!m_pageHost || !state)
        return point;
    const CRect visible = state->GetVisiblePartOfDocument();
    const float zoom = m_pageHost->GetRawZoom();
    return PointF(visible.left + point.X / zoom, visible.top + point.Y / zoom);
}

PointF CGestureLayer::ConvertFromDocumentToWindowCoordinates(PointF point)
{
    // The exact inverse of the conversion above: document x 250 with visible.left 100 and zoom 2
    // gives (250 - 100) * 2 = 300.
    IDocumentUIState* state = UIState();
    if (!m_pageHost || !state)
        return point;
    const CRect visible = state->GetVisiblePartOfDocument();
    const float zoom = m_pageHost->GetRawZoom();
    return PointF((point.X - visible.left) * zoom, (point.Y - visible.top) * zoom);
}

// --- Beginning and ending page gestures --------------------------------------------

HRESULT CGestureLayer::OnGestureBegin(const Context&, WhiteBoardGestureType type)
{
    // Prepares the state that the following scale or pan steps rely on. The 1 returned without a
    // host or UI state equals S_FALSE, which still counts as success for SUCCEEDED.
    IDocumentUIState* state = UIState();
    if (!m_pageHost || !state)
        return 1;
    if (type == WhiteBoardGestureZoom) {
        // Saved at the first zoom only, so after several zooms on one page the ratio from before
        // all of them is restored when the page changes.
        if (!m_zoomRatioSaved) {
            m_savedZoomRatio = state->GetGlobalZoomRatio();
            m_zoomRatioSaved = true;
        }
        m_zooming = true;
        // The ratio is a percentage, such as 125 for a zoom of 1.25, or one of two markers: -1 for
        // page width and -2 for entire page. The markers have to be turned into real zooms before
        // deltas can be added.
        const int ratio = state->GetGlobalZoomRatio();
        if (ratio == -1)
            m_gestureZoom = m_pageHost->GetPageWidthZoom();
        else if (ratio == -2)
            m_gestureZoom = m_pageHost->GetEntirePageZoom();
        else
            m_gestureZoom = ratio / 100.0f;
        // These two stops depend on the host, so they are read again at the start of each zoom.
        m_zoomStops[0] = m_pageHost->GetPageWidthZoom();
        m_zoomStops[1] = m_pageHost->GetEntirePageZoom();
    } else if (type == WhiteBoardGesturePan) {
        // Pan steps add up their distance from this rectangle, so it must stay unchanged until the
        // next pan begins.
        m_panStartRect = state->GetVisiblePartOfDocument();
        m_panOffsetX = 0.0;
        m_panOffsetY = 0.0;
    }
    // Leftovers of an earlier gesture are cleared for every gesture type, which also lets the next
    // swipe turn a page again.
    m_objectGestureActive = false;
    m_gestureObject.Release();
    m_swipeHandled = false;
    return S_OK;
}

HRESULT CGestureLayer::OnGestureBeginWithPoints(const Context& context, WhiteBoardGestureType type, PointF,
                                                PointF first, PointF second)
{
    // Picks a spot for the indicator beside the fingers, before the common start code runs. The
    // points are window coordinates, with y growing downwards.
    if (type == WhiteBoardGestureZoom && m_pageHost) {
        // The left finger, and the second one when both stand at the same x.
        const PointF& left = first.X < second.X ? first : second;
        const PointF& right = first.X < second.X ? second : first;
        const float near = 50.0f / m_pageHost->GetRawZoom();
        // Fingers one above the other: the anchor is level with the middle between them, at the x
        // of the one further right. This test comes first, so it also decides when the fingers are
        // close in both directions.
        if (std::fabs(first.X - second.X) < near) {
            m_zoomIndicatorPlacement = 0;
            m_zoomIndicatorAnchor = PointF(std::max(first.X, second.X), (first.Y + second.Y) / 2.0f);
        } else if (std::fabs(first.Y - second.Y) < near) {
            // Fingers side by side: the anchor lies halfway between them at the height of the
            // upper one.
            m_zoomIndicatorPlacement = 1;
            m_zoomIndicatorAnchor = PointF((first.X + second.X) / 2.0f, std::min(first.Y, second.Y));
        } else if (right.Y > left.Y) {
            // The right finger is the lower one, so the upper right corner of the box they span is
            // free. Fingers at (100, 100) and (300, 250) give the anchor (300, 100).
            m_zoomIndicatorPlacement = 2;
            m_zoomIndicatorAnchor = PointF(right.X, left.Y);
        } else {
            // The right finger is the higher one, which leaves the upper left corner free.
            m_zoomIndicatorPlacement = 3;
            m_zoomIndicatorAnchor = PointF(left.X, right.Y);
        }
    }
    return OnGestureBegin(context, type);
}

HRESULT CGestureLayer::OnGestureEnd(const Context& context, WhiteBoardGestureType type)
{
    if (!m_pageHost)
        return 1;
    // Read before the flag is cleared, because a running zoom is wound up here even when the end
    // call names another gesture type.
    const bool zooming = m_zooming;
    if (type == WhiteBoardGestureZoom || zooming)
        m_zoomIndicator.Release();
    if (type == WhiteBoardGesturePan || zooming) {
        // Asked for after the zoom indicator has been released, so the repaint leaves it out.
        FireWholePageRedraw();
        m_zooming = false;
    }
    // A rotation still marked as running is finished here, with the object's own centre standing
    // in for the finger points. The local pointer keeps the object alive should the member be
    // released during the call.
    if (m_objectGestureActive && m_gestureObject) {
        CComPtr<IAnnotation4Base> object = m_gestureObject;
        const PointF centre = object->GetCenterPoint();
        OnAnnotationGestureEnd(context, WhiteBoardGestureRotate, object, centre, centre, centre, true);
        m_objectGestureActive = false;
        m_gestureObject.Release();
    }
    m_swipeHandled = false;
    return S_OK;
}

// --- Zoom --------------------------------------------------------------------------

float CGestureLayer::GetSnapZoom(float zoom, bool& snappedToPageWidth, bool& snappedToEntirePage)
{
    // The first stop within the threshold wins, and the page-width and entire-page stops are tried
    // before the fixed ones. With a page-width zoom of 1.02 and a threshold of 0.05, a zoom of 1.0
    // returns 1.02 and sets the page-width flag. A zoom near no stop, such as 1.10 among the fixed
    // ones, is returned as it is.
    snappedToPageWidth = false;
    snappedToEntirePage = false;
    for (int i = 0; i < 9; ++i) {
        if (std::fabs(zoom - m_zoomStops[i]) <= m_zoomSnapThreshold) {
            snappedToPageWidth = i == 0;
            snappedToEntirePage = i == 1;
            return m_zoomStops[i];
        }
    }
    return zoom;
}

HRESULT CGestureLayer::OnScaleGestureOverPoint(const Context&, PointF centre, float zoomDelta)
{
    IDocumentUIState* state = UIState();
    if (!m_pageHost)
        return E_FAIL;
    // A step without a zoom begun by OnGestureBegin is accepted and ignored.
    if (!m_zooming || !state)
        return S_OK;
    // If a page change clears the flag while the zoom goes on, this sets it again, so the ratio
    // saved at the beginning is restored at the next change too.
    m_zoomRatioSaved = true;
    // Must be read before the ratio is set, since the correction below compares the view before
    // and after the zoom.
    const CRect before = state->GetVisiblePartOfDocument();
    const float zoom = m_gestureZoom + zoomDelta;
    m_gestureZoom = zoom;
    m_snappedToPageWidth = false;
    m_snappedToEntirePage = false;
    // The running zoom is clamped as well, so turning back takes effect at once: 2.9 plus 0.4
    // stops at 3.0, and a following -0.2 gives 2.8 instead of 3.1.
    if (zoom > kMaximumZoom) {
        m_gestureZoom = m_snappedZoom = kMaximumZoom;
    } else if (zoom < kMinimumZoom) {
        m_gestureZoom = m_snappedZoom = kMinimumZoom;
    } else {
        // The running zoom stays unsnapped, so the fingers can pull out of a snap.
        m_snappedZoom = GetSnapZoom(zoom, m_snappedToPageWidth, m_snappedToEntirePage);
    }

    // Skips the work while the zoom rests at a ratio already set, such as 100 for 1.0. The markers
    // -1 and -2 equal no positive zoom, so a page-width or entire-page snap sets its marker again
    // at each step.
    if (static_cast<float>(state->GetGlobalZoomRatio()) != m_snappedZoom * 100.0f) {
        if (m_snappedToPageWidth)
            state->SetGlobalZoomRatio(-1);
        else if (m_snappedToEntirePage)
            state->SetGlobalZoomRatio(-2);
        else
            state->SetGlobalZoomRatio(PercentOf(m_snappedZoom));

        // Keep the document point under the fingers in place.
        const CRect after = state->GetVisiblePartOfDocument();
        // The point must keep its relative place in the view. With centre.X 400, a view from 200
        // to 600 before and from 200 to 400 after, it lay halfway; dx = 400 - 200 * 200 / 400 -
        // 200 = 100 moves the view to 300..500, where 400 is halfway again.
        double dx = 0.0;
        double dy = 0.0;
        // An axis along which the whole page is visible is not moved, and the width test keeps the
        // division from running on an empty view.
        if (after.Width() < kPageWidth && before.Width() != 0)
            dx = centre.X - (centre.X - before.left) * double(after.Width()) / before.Width() - after.left;
        if (after.Height() < PageHeight() && before.Height() != 0)
            dy = centre.Y - (centre.Y - before.top) * double(after.Height()) / before.Height() - after.top;
        if (dx != 0.0 || dy != 0.0) {
            CRect moved = after;
            int correctionX = 0;
            int correctionY = 0;
            // Also keeps the view on the page. The corrections it reports are of use to panning
            // and are ignored here.
            GetNewVisibleDocumentRect(moved, static_cast<int>(dx), static_cast<int>(dy), correctionX, correctionY);
            if (moved != after)
                state->SetVisiblePartOfDocument(moved);
        }
    }
    // Done after the view has moved, because the indicator is placed against the visible part. It
    // runs even when the ratio stayed the same.
    CreateZoomVisualIndicator();
    FireWholePageRedraw();
    return S_OK;
}

void CGestureLayer::GetNewVisibleDocumentRect(CRect& rect, int dx, int dy, int& correctionX, int& correctionY)
{
    correctionX = 0;
    correctionY = 0;
    if (!m_pageHost)
        return;
    // Moves first, then pushes the rectangle back by whatever sticks out. A view of 0..400 moved
    // by -50 gets correctionX 50 and ends at 0..400 again; one that reaches 900 gets 800 - 900 =
    // -100.
    rect.OffsetRect(dx, dy);
    // An axis without movement is not corrected, so a view that already reached past the page
    // there stays where it is.
    if (dx != 0) {
        if (rect.left < 0)
            correctionX = -rect.left;
        else if (rect.right > kPageWidth)
            correctionX = static_cast<int>(kPageWidth) - rect.right;
    }
    if (dy != 0) {
        const int height = PageHeight();
        if (rect.top < 0)
            correctionY = -rect.top;
        else if (rect.bottom > height)
            correctionY = height - rect.bottom;
    }
    if (correctionX != 0 || correctionY != 0)
        rect.OffsetRect(correctionX, correctionY);
}

// --- Pan ---------------------------------------------------------------------------

HRESULT CGestureLayer::OnPanGestureOverPoint(const Context&, tagPOINT, float dx, float dy)
{
    IDocumentUIState* state = UIState();
    if (!m_pageHost)
        return E_FAIL;
    if (!state)
        return S_OK;
    // The fingers' distance is in window units and is divided by the zoom: 10 at zoom 2 moves the
    // page by 5.
    const CRect visible = state->GetVisiblePartOfDocument();
    const float zoom = m_pageHost->GetRawZoom();
    // A page that fits the window along an axis does not move along it.
    if (visible.Width() < kPageWidth)
        m_panOffsetX += dx / zoom;
    if (visible.Height() < PageHeight())
        m_panOffsetY += dy / zoom;
    if (m_panOffsetX == 0.0 && m_panOffsetY == 0.0)
        return S_OK;
    // Starting from the rectangle at the beginning of the pan keeps fractions of a unit. Two steps
    // of 0.5 add up to 1, whereas each cut to an int by itself would be lost.
    CRect moved = m_panStartRect;
    int correctionX = 0;
    int correctionY = 0;
    // The signs are reversed because dragging the page to the right shows what lies to its left.
    // At the left edge an offset of 50 gives a correction of 50 and drops back to 0, so the next
    // pull the other way moves the page at once.
    GetNewVisibleDocumentRect(moved, static_cast<int>(-m_panOffsetX), static_cast<int>(-m_panOffsetY), correctionX,
                              correctionY);
    // Pulling beyond the edge builds up no distance to undo on the way back.
    m_panOffsetX -= correctionX;
    m_panOffsetY -= correctionY;
    if (moved != visible) {
        state->SetVisiblePartOfDocument(moved);
        FireWholePageRedraw();
    }
    return S_OK;
}

// --- Swipes ------------------------------------------------------------------------

HRESULT CGestureLayer::OnSwipeGestureLeft(PointF first, PointF second)
{
    SwipeTowards(L"left", first, second);
    return S_OK;
}

HRESULT CGestureLayer::OnSwipeGestureRight(PointF first, PointF second)
{
    SwipeTowards(L"right", first, second);
    return S_OK;
}

// A swipe the way the setting names goes to the next page, the other way to
// the previous one.
void CGestureLayer::SwipeTowards(const wchar_t* direction, PointF first, PointF second)
{
    // The midpoint of the two points is where the swipe indicator will be centred.
    const PointF centre((first.X + second.X) / 2.0f, (first.Y + second.Y) / 2.0f);
    // An exact comparison, case included, so the setting must read "left" or "right" for one of
    // the directions to lead forward.
    if (m_swipeNextPageDirection.Compare(direction) == 0)
        OnSwipeViewNextPage(centre);
    else
        OnSwipeViewPreviousPage(centre);
}

void CGestureLayer::OnSwipeViewNextPage(PointF centre)
{
    IDocumentUIState* state = UIState();
    if (!m_pageHost || !state)
        return;
    // With no page to go to, the indicator appears at once on the current page and nothing is
    // posted.
    if (!state->CanViewNextPage(false)) {
        CreateSwipeVisualIndicator(centre, true);
        return;
    }
    boost::shared_ptr<IPerformOnMainThreadTarget> target;
    try {
        // boost throws bad_weak_ptr when a shared pointer is wanted from an object that no shared
        // pointer owns. There is no target to post with then, so the swipe is dropped.
        target = state->getPerformOnMainThreadTarget();
    } catch (const boost::bad_weak_ptr&) {
        return;
    }
    // Posted: the page change destroys this page and its layers, so it must
    // run after the gesture handling has returned.
    m_pageHost->performOnMainThread(boost::bind(&IDocumentUIState::OnSwipeViewNextPage, state, centre),
                                    IPerformOnMainThread::DontWaitUntilDone, target);
}

void CGestureLayer::OnSwipeViewPreviousPage(PointF centre)
{
    IDocumentUIState* state = UIState();
    if (!m_pageHost || !state)
        return;
    // Mirrors the forward case; passing false lets the indicator say "First Page" at index 0.
    if (!state->CanViewPreviousPage()) {
        CreateSwipeVisualIndicator(centre, false);
        return;
    }
    boost::shared_ptr<IPerformOnMainThreadTarget> target;
    try {
        target = state->getPerformOnMainThreadTarget();
    } catch (const boost::bad_weak_ptr&) {
        return;
    }
    m_pageHost->performOnMainThread(boost::bind(&IDocumentUIState::OnSwipeViewPreviousPage, state, centre),
                                    IPerformOnMainThread::DontWaitUntilDone, target);
}

HRESULT CGestureLayer::OnSwipeGestureOverPoint(const Context&, PointF, float horizontal, float)
{
    IDocumentUIState* state = UIState();
    // One gesture may deliver many swipe steps, but only the first turns a page. The flag is
    // cleared when a gesture begins or ends.
    if (m_swipeHandled || !state)
        return S_OK;
    // The sign alone decides here, whatever direction the setting names: positive goes back, zero
    // or negative goes forward.
    if (horizontal > 0) {
        state->ViewPreviousPage();
    } else {
        boost::shared_ptr<IFoliosetDocument> document = Document();
        const unsigned index = CGroupHelper::GetPageDisplayIndex(document.get(), tagGROUPID(), state->GetCurrentPage());
        const unsigned count = CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID());
        // The index counts from 0, so on the last of five pages 4 + 1 equals 5 and no page is
        // turned.
        if (index + 1 != count)
            state->ViewNextPage();
    }
    m_swipeHandled = true;
    return S_OK;
}

void CGestureLayer::OnCurrentPageChanging(PAGE_ID, PAGE_ID, bool dualPageChange)
{
    IDocumentUIState* state = UIState();
    // The ratio is put back once per saved value. A dual-page change leaves both the ratio and the
    // flag alone for a later change.
    if (dualPageChange || !m_zoomRatioSaved || !state)
        return;
    state->SetGlobalZoomRatio(m_savedZoomRatio);
    m_zoomRatioSaved = false;
}

void CGestureLayer::OnCurrentPageChanged(PAGE_ID, PAGE_ID)
{
    // The page ids are not used, which is why the posted call from the constructor can pass empty
    // ones. What to show comes from the UI state alone.
    IDocumentUIState* state = UIState();
    if (!state)
        return;
    const PointF centre = state->GetSwipeCenterPoint();
    if (std::fabs(centre.X) < 0.0001f && std::fabs(centre.Y) < 0.0001f)
        return; // no swipe changed the page
    CreateSwipeVisualIndicator(centre, false);
}

// --- Indicators --------------------------------------------------------------------

CComPtr<IAnnotation4Base> CGestureLayer::GetSwipeIndicatorObject() const
{
    return m_swipeIndicator ? m_swipeIndicator->GetAnnotation() : CComPtr<IAnnotation4Base>();
}

void CGestureLayer::CreateZoomVisualIndicator()
{
    // Builds or updates one text annotation and places it beside the fingers. Dual-page mode shows
    // no zoom indicator and drops one left from before.
    if (!m_pageHost || !m_showVisualIndicator)
        return;
    if (m_pageHost->IsInDualPageMode()) {
        m_zoomIndicator.Release();
        return;
    }
    const float zoom = m_pageHost->GetRawZoom();
    const CFontInfo font = IndicatorFont();
    // The limits are tested first, so a page-width zoom of exactly 3.0 reads "Maximum Zoom".
    if (m_snappedZoom == kMaximumZoom)
        m_zoomIndicatorText = Translated("Maximum Zoom");
    else if (m_snappedZoom == kMinimumZoom)
        m_zoomIndicatorText = Translated("Minimum Zoom");
    else if (m_snappedToEntirePage)
        m_zoomIndicatorText = Translated("Entire Page");
    else if (m_snappedToPageWidth)
        m_zoomIndicatorText = Translated("Page Width");
    else
        m_zoomIndicatorText = CMathUtilities::NumberToStringBasedOnLocale(PercentOf(m_snappedZoom)) + L"%";
    if (m_zoomIndicatorText.IsEmpty())
        return;

    // The annotation is created at the first step of a zoom and reused by later ones, which
    // replace its text and position.
    if (!m_zoomIndicator)
        m_zoomIndicator = CTextHelper::CreateTextAnnotation(m_zoomIndicatorText, &font, nullptr, 800, 400, false);
    else
        CTextHelper::SetText(m_zoomIndicator, m_zoomIndicatorText, &font, 800, 400, false);
    if (!m_zoomIndicator)
        return;

    RectF raw;
    m_zoomIndicator->get_RawPosition(&raw);
    // Width and height come from the new text, so they have to be read after it is set.
    const float w = raw.Width;
    const float h = raw.Height;
    const PointF anchor = ConvertFromWindowToDocumentCoordinates(m_zoomIndicatorAnchor);
    float cx;
    float cy;
    // Sets the centre of the text. Placement 0 puts the middle of its lower edge on the anchor, 1
    // its centre, 2 its lower left corner and the default its lower right corner. With a size of
    // 100 by 40 and the anchor (300, 100), placement 2 gives the centre (350, 80).
    switch (m_zoomIndicatorPlacement) {
    case 0:
        cx = anchor.X;
        cy = anchor.Y - h / 2;
        break;
    case 1:
        cx = anchor.X;
        cy = anchor.Y;
        break;
    case 2:
        cx = anchor.X + w / 2;
        cy = anchor.Y - h / 2;
        break;
    default:
        cx = anchor.X - w / 2;
        cy = anchor.Y - h / 2;
        break;
    }

    // Half the size plus a gap that stays 2 window units wide at every zoom.
    const float mx = w / 2 + 2 / zoom;
    const float my = h / 2 + 2 / zoom;
    IDocumentUIState* state = UIState();
    const CRect visible = state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 800, PageHeight());
    // A view wider than the page is narrowed to the page's own 0..800, so the indicator does not
    // land beside the page.
    const float left = visible.Width() <= kPageWidth ? visible.left : 0.0f;
    const float right = visible.Width() <= kPageWidth ? visible.right : kPageWidth;
    // With a right limit of 800 and mx 52, a centre of 790 moves to 748. The right and lower
    // limits are tested first, and at most one limit per axis is applied.
    if (cx + mx > right)
        cx = right - mx;
    else if (cx - mx < left)
        cx = left + mx;
    if (cy + my > visible.bottom)
        cy = visible.bottom - my;
    else if (cy - my < visible.top)
        cy = visible.top + my;

    // Turns the centre back into the upper left corner that the raw position expects.
    m_zoomIndicator->put_RawPosition(RectF(cx - w / 2, cy - h / 2, w, h));
    m_zoomIndicator->PutProperty(CLongProp(PROPID_TRANSPARENCY, kIndicatorTransparency));
}

void CGestureLayer::FireSwipeIndicatorRedraw()
{
    CComPtr<IAnnotation4Base> object = GetSwipeIndicatorObject();
    // The 3 extra units make room for the box and frame painted around the text.
    if (object && m_pageHost)
        FireRedraw(Grown(object->get_RedrawRect(true, m_pageHost->GetRawZoom()), 3));
}

void CGestureLayer::CreateSwipeVisualIndicator(PointF windowPoint, bool nextPage)
{
    IDocumentUIState* state = UIState();
    if (!m_pageHost || !state || !m_showVisualIndicator)
        return;
    // The swipe point arrives in window coordinates, while the annotation is placed in document
    // units.
    const PointF d = ConvertFromWindowToDocumentCoordinates(windowPoint);
    if (m_swipeIndicator) {
        // The old indicator's area has to be refreshed while the item still exists, since its
        // rectangle comes from the item.
        FireSwipeIndicatorRedraw();
        m_swipeIndicator.reset();
    }

    const int index = state->GetCurrentPageIndex();
    boost::shared_ptr<IFoliosetDocument> document = Document();
    boost::shared_ptr<IPageListModel> pages = document ? document->GetPageListModel()
                                                       : boost::shared_ptr<IPageListModel>();
    const int count = pages ? static_cast<int>(pages->GetNumberOfPages()) : 0;
    // nextPage settles the case of a single page: a swipe forward there reads "Last Page", a swipe
    // back "First Page". Elsewhere the number is the index plus one, so index 4 of 10 pages shows
    // 5.
    if (index == 0 && !nextPage)
        m_swipeIndicatorText = Translated("First Page");
    else if (index + 1 == count)
        m_swipeIndicatorText = Translated("Last Page");
    else
        m_swipeIndicatorText.Format(L"%d", index + 1);

    const CFontInfo font = IndicatorFont();
    CComPtr<IAnnotation4Base> object =
        CTextHelper::CreateTextAnnotation(m_swipeIndicatorText, &font, nullptr, 500, 100, true);
    if (!object)
        return;
    object->PutProperty(CLongProp(PROPID_TRANSPARENCY, kIndicatorTransparency));

    RectF raw;
    object->get_RawPosition(&raw);
    const float w = raw.Width;
    const float h = raw.Height;
    float x = d.X - w / 2;
    float y = d.Y - h; // centred over the swipe centre, its lower edge on it
    const CRect visible = state->GetVisiblePartOfDocument();
    // The indicator must stay in the part of the page that can be seen, so the view is cut to the
    // page on all four sides.
    const float leftBound = std::max<float>(visible.left, 0.0f);
    const float rightBound = std::min<float>(visible.right, kPageWidth);
    const float topBound = std::max<float>(visible.top, 0.0f);
    const float bottomBound = std::min<float>(visible.bottom, static_cast<float>(PageHeight()));
    float moveX = 0.0f;
    float moveY = 0.0f;
    // Moves an overhanging box to 2 units inside the limit. With a left limit of 0, x = -30 gives
    // moveX 32 and x becomes 2; a right edge at 830 against 800 gives -32 and ends at 798. The int
    // cast lets an overhang of less than one unit pass.
    if (x < leftBound)
        moveX = (leftBound - x) + 2;
    else if (static_cast<int>(x + w) > rightBound)
        moveX = rightBound - (x + w + 2);
    if (y < topBound)
        moveY = (topBound - y) + 2;
    else if (static_cast<int>(y + h) > bottomBound)
        moveY = bottomBound - (y + h + 2);
    if (std::fabs(moveX) >= 0.0001f || std::fabs(moveY) >= 0.0001f) {
        x += moveX;
        y += moveY;
    }
    object->put_RawPosition(RectF(x, y, w, h));
    m_swipeIndicator.reset(new FadeAnnotationItem(object, 1.0f, 1.0f));
    // The swipe has now been shown, so the centre is reset to keep a later page change from
    // showing it again.
    state->ResetSwipeCenterPoint();
}

void CGestureLayer::UpdateFadingInk(double seconds)
{
    if (!m_swipeIndicator)
        return;
    // Fade, refresh, then drop: the refresh needs the item's rectangle, so the item may be
    // released only after it.
    m_swipeIndicator->FadeAnnotation(seconds);
    FireSwipeIndicatorRedraw();
    if (m_swipeIndicator->GetTransparency() <= 0)
        m_swipeIndicator.reset();
}

void CGestureLayer::RefreshBackingStore(const Context& context, const tagRECT& rect)
{
    // The lower layers paint first, which leaves the indicator on top.
    if (m_nextLayer)
        m_nextLayer->RefreshBackingStore(context, rect);
    CComPtr<IAnnotation4Base> object;
    CAtlString text;
    // Only one indicator is painted at a time, and the swipe indicator takes precedence over the
    // zoom one.
    if (m_swipeIndicator) {
        object = GetSwipeIndicatorObject();
        text = m_swipeIndicatorText;
    } else if (m_zoomIndicator) {
        object = m_zoomIndicator;
        text = m_zoomIndicatorText;
    }
    if (!object || !context)
        return;
    // Font, position and transparency are read from the annotation at each paint, so changes made
    // to it since the last one show. The text is the layer's own copy.
    CFontInfoProp font(28);
    object->GetProperty(&font);
    RectF raw;
    object->get_RawPosition(&raw);
    CLongProp transparency(PROPID_TRANSPARENCY);
    object->GetProperty(&transparency);
    DrawVisualIndicator(context, text, font.m_value, PointF(raw.X, raw.Y), transparency.m_value);
}

void CGestureLayer::DrawVisualIndicator(const Context& context, CAtlString const& text, CFontInfo const& font,
                                        PointF position, long transparency)
{
    if (!context)
        return;
    const float zoom = m_pageHost ? m_pageHost->GetRawZoom() : 1.0f;
    // The transform is kept here and put back at the end, so that painting after this call finds
    // it as it was.
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    context->GetTransform(saved);

    const SDFont sdFont(font.m_strFace, font.m_fSize, SDFontStyleRegular, SDUnitPoint);
    const SDStringFormat format(static_cast<eSDStringFormatFlags>(0x2000));
    context->SetTextRenderingHint(static_cast<eSDTextRenderingHint>(4));
    RectF bounds;
    context->MeasureString(text, -1, &sdFont, position, &format, &bounds);

    // 150 / 1.5 gives 100. The result must fit a byte, so values from 384 upwards would wrap round
    // to a low alpha.
    const BYTE alpha = static_cast<BYTE>(static_cast<int>(transparency / 1.5));
    const Color colour(alpha, 0, 128, 255);
    // The box reaches 2 units beyond the measured text on each side. Rounding up keeps the corner
    // value at 1 or more: 3 / 2 gives 2 at zoom 2.
    SDRoundRect box(RectF(bounds.X - 2, bounds.Y - 2, bounds.Width + 4, bounds.Height + 4),
                    static_cast<int>(std::ceil(3.0f / zoom)), true);
    // The white fill has a fixed alpha of 200, while the frame and the text follow the
    // transparency passed in.
    box.FillIt(context, boost::shared_ptr<SDBrush>(new SDSolidBrush(Color(0xc8ffffffu))));
    box.FrameIt(context, boost::shared_ptr<SDPen>(new SDPen(colour, 3.0f / zoom)), false);
    const SDSolidBrush brush(colour);
    context->DrawString(text, -1, &sdFont, PointF(bounds.X, bounds.Y), &brush);

    context->SetTransform(saved);
}
