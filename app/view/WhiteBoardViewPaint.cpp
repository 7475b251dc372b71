// The view's painting through the page's two passes, the overlay tick, the
// coordinate conversions, the scroll bars and the size and show events.
#include "WhiteBoardView.h"


#include <QPaintEvent>
#include <QPainter>
#include <QTextEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <utility>

#include "IBoardServiceFacades.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "MatrixRestore.h"
#include "OVAppInfo.h"
#include "PointerInputEventInfo.h"
#include "PreparedGraphicsContext.h"
#include "SDBackingStore.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDMatrix.h"

namespace {

// Halves away from zero.
int Rounded(double value)
{
    return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

// Rectangle with inclusive far corners, as Qt keeps it.
QRect InclusiveRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

CRect CWhiteBoardView::visiblePart() const
{
    IDocumentUIState* state = uiState();
    return state ? state->GetVisiblePartOfDocument() : CRect(0, 0, 0, 0);
}

bool CWhiteBoardView::IsFullScreen() const
{
    IDocumentUIState* state = uiState();
    return state ? state->IsFullScreen() : false;
}

bool CWhiteBoardView::HasFocus()
{
    return hasFocus();
}

// --- Conversions ------------------------------------------------------------------

long double CWhiteBoardView::GetRawZoomForCurrentPage() const
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->GetRawZoom() : 1.0;
}

CSize CWhiteBoardView::ConvertDocumentSizeToDeviceSize(CSize size) const
{
    const double z = static_cast<double>(GetRawZoomForCurrentPage());
    return CSize(static_cast<int>(z * size.cx), static_cast<int>(z * size.cy));
}

CSize CWhiteBoardView::ConvertDeviceSizeToDocumentSize(CSize size) const
{
    const double z = static_cast<double>(GetRawZoomForCurrentPage());
    return CSize(Rounded(size.cx / z), Rounded(size.cy / z));
}

CPoint CWhiteBoardView::ConvertFromDeviceToDocumentCoordinates(CPoint point) const
{
    const double z = static_cast<double>(GetRawZoomForCurrentPage());
    const CRect v = visiblePart();
    return CPoint(Rounded(point.x / z) + v.left, Rounded(point.y / z) + v.top);
}

PointF CWhiteBoardView::ConvertFromDeviceToDocumentCoordinates(PointF point) const
{
    const float z = static_cast<float>(GetRawZoomForCurrentPage());
    const CRect v = visiblePart();
    return PointF(point.X / z + v.left, point.Y / z + v.top);
}

CPoint CWhiteBoardView::ConvertFromDocumentToDeviceCoordinates(CPoint point) const
{
    const double z = static_cast<double>(GetRawZoomForCurrentPage());
    const CRect v = visiblePart();
    const float dx = static_cast<float>(point.x - v.left);
    const float dy = static_cast<float>(point.y - v.top);
    return CPoint(static_cast<int>(z * dx), static_cast<int>(z * dy));
}

PointF CWhiteBoardView::ConvertFromDocumentToDeviceCoordinates(PointF point) const
{
    const float z = static_cast<float>(GetRawZoomForCurrentPage());
    const CRect v = visiblePart();
    return PointF(z * (point.X - v.left), z * (point.Y - v.top));
}

CPoint CWhiteBoardView::ConvertFromDocumentToWindowCoordinates(PointF point) const
{
    const CRect v = visiblePart();
    const int x0 = static_cast<int>(point.X) - v.left;
    const int y0 = static_cast<int>(point.Y) - v.top;
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return CPoint(x0, y0);
    const double z = page->GetRawZoom();
    return CPoint(static_cast<int>(z * x0), static_cast<int>(z * y0));
}

CRect CWhiteBoardView::ConvertDocumentRectToDeviceRect(CRect rect) const
{
    const CRect v = visiblePart();
    rect.OffsetRect(-v.left, -v.top);
    const float w = static_cast<float>(width() - 1);
    const float h = static_cast<float>(height() - 1);
    const float sx = v.Width() != 0 ? w / v.Width() : 1.0f;
    const float sy = v.Height() != 0 ? h / v.Height() : 1.0f;
    return CRect(static_cast<int>(rect.left * sx), static_cast<int>(rect.top * sy), static_cast<int>(rect.right * sx),
                 static_cast<int>(rect.bottom * sy));
}

PointF CWhiteBoardView::ConvertFromWindowToActiveDocumentCoordinates(const PointF& point) const
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->ConvertFromWindowToActiveDocumentCoordinates(point) : point;
}

PointF CWhiteBoardView::ConvertFromActiveDocumentToWindowCoordinates(const PointF& point)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    return page ? page->ConvertFromActiveDocumentToWindowCoordinates(point) : point;
}

CPoint CWhiteBoardView::GetVisibleOrigin() const
{
    const CRect v = visiblePart();
    return CPoint(v.left < 0 ? 0 : v.left, v.top);
}

// --- Painting -----------------------------------------------------------------------

void CWhiteBoardView::makeImages(int w, int h)
{
    delete m_pageImage;
    m_pageImage = new QPixmap(w, h);
    m_pageImage->fill(Qt::transparent);
    m_compositionStore.reset(new SDBackingStore(w, h, false));
    m_overlayStore.reset(new SDBackingStore(w, h, true));
}

// Without a page surface nothing is painted: the page image has nothing to
// show before the first page is built.
void CWhiteBoardView::paintEvent(QPaintEvent* e)
{
    wakeOverlayTimer();
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    const QRect event = e->rect();
    // Four pixels beyond the event rectangle on the right and at the bottom.
    QRect device = InclusiveRect(event.left(), event.top(), event.right() + 4, event.bottom() + 4);

    const CPoint dirtyOrigin = ConvertFromDeviceToDocumentCoordinates(CPoint(device.left(), device.top()));
    const CSize dirtySize = ConvertDeviceSizeToDocumentSize(CSize(device.width(), device.height()));
    CRect dirty(dirtyOrigin, dirtySize);
    dirty.InflateRect(1, 1);

    const int w = m_viewport->width();
    const int h = m_viewport->height();
    const CRect visible(ConvertFromDeviceToDocumentCoordinates(CPoint(0, 0)),
                        ConvertDeviceSizeToDocumentSize(CSize(w, h)));
    CRect clipped;
    if (!clipped.IntersectRect(dirty, visible))
        return;
    dirty = clipped;

    if (!m_pageImage || m_pageImage->width() != w || m_pageImage->height() != h) {
        makeImages(w, h);
        m_viewportModified = true;
        dirty = visible;
        device = QRect(0, 0, w + 4, h + 4);
    }

    // A frame's time steps the overlay once: a paint no frame asked for
    // (an expose, ink drawn) moves it by nothing.
    const double tick = std::exchange(m_overlayTickTime, 0.0);
    if (m_viewportModified || !page->IsOverlayAnimated()) {
        // The page paints only its own area: what lies beside or below it
        // would otherwise keep whatever ink or overlay was shown there.
        {
            QPainter clear(m_pageImage);
            clear.setCompositionMode(QPainter::CompositionMode_Source);
            clear.fillRect(device, Qt::black);
        }
        boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(m_pageImage));
        page->DrawPage(context, dirty);
    }

    if (!page->IsOverlayVisible()) {
        QPainter painter(m_viewport);
        painter.drawPixmap(device.topLeft(), *m_pageImage, device);
        m_viewportModified = false;
        return;
    }

    {
        boost::shared_ptr<SDImage> image(new SDImage(*m_pageImage));
        m_compositionStore->GetGraphics()->DrawImage(image, 0, 0);
    }
    m_overlayStore->Clear(Color(0));
    page->DrawOverlay(*m_compositionStore, m_compositionStore->GetGraphics(), m_overlayStore->GetGraphics(), tick);
    // The overlay goes over the composed page at 0.9 opacity. Laying it on
    // at the viewport gives the same pixels as laying it on in the store
    // first, and needs no second painter on the store.
    const float w2 = static_cast<float>(m_pageImage->width());
    const float h2 = static_cast<float>(m_pageImage->height());
    boost::shared_ptr<QPainter> painter(new QPainter(m_viewport));
    boost::shared_ptr<SDGraphicsContext> target(new SDGraphicsContext(painter));
    m_compositionStore->Render(target, 0, 0, w2, h2, 0, 0, false);
    painter->setOpacity(0.9);
    m_overlayStore->Render(target, 0, 0, w2, h2, 0, 0, false);
    painter->setOpacity(1.0);
    m_viewportModified = false;
}

void CWhiteBoardView::drawOverlay()
{
    // The time since the previous frame: fading ink and the overlay's
    // animations step by it.
    m_overlayTickTime = static_cast<double>(CTimeUtils::QueryHighPerformanceTimer());
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage()) {
        page->OnFadeInk(m_overlayTickTime);
        if (!page->IsOverlayAnimated()) {
            // Nothing moves or fades: an idle program sleeps. The next paint,
            // which whatever starts a fade or an animation asks for, wakes it.
            if (!page->IsInkFading())
                m_overlayTimer->stop();
            return;
        }
    }
    m_viewport->repaint();
}

bool CWhiteBoardView::isOverlayTimerRunning() const
{
    return m_overlayTimer && m_overlayTimer->isActive();
}

void CWhiteBoardView::wakeOverlayTimer()
{
    if (m_overlayTimer && !m_overlayTimer->isActive()) {
        // The first frame after a pause counts from now, not from the last
        // frame before it.
        CTimeUtils::QueryHighPerformanceTimer();
        m_overlayTimer->start(kOverlayFrameMs);
    }
}

void CWhiteBoardView::raiseOverlay()
{
    m_overlay->setGeometry(0, 0, 5000, 5000);
    m_overlay->raise();
    m_viewport->update();
}

void CWhiteBoardView::lowerOverlay()
{
    m_overlay->setGeometry(QRect(QPoint(0, 0), QPoint(-1, -1)));
    m_viewport->update();
}

void CWhiteBoardView::OnPageCallbackRefreshScreen(PAGE_ID, tagRECT rect)
{
    m_viewportModified = true;
    const CPoint topLeft = ConvertFromDocumentToDeviceCoordinates(CPoint(rect.left, rect.top));
    const CPoint bottomRight = ConvertFromDocumentToDeviceCoordinates(CPoint(rect.right, rect.bottom));
    CRect device(topLeft, bottomRight);
    device.InflateRect(2, 2);
    if (device.left < 0)
        device.left = 0;
    if (device.top < 0)
        device.top = 0;
    m_viewport->update(InclusiveRect(device.left, device.top, device.right - 1, device.bottom - 1));
}

// --- Scroll bars and scrolling ------------------------------------------------------

void CWhiteBoardView::OnPageCallbackSetScrollbarsEtc(tagRECT page, tagRECT visible, bool horizontal)
{
    // The visible part is the truth here: a bar that moves to show it must
    // not scroll the page, nor carry the other bar's old value into it.
    const bool wasSetting = m_settingScrollBars;
    m_settingScrollBars = true;
    const CRect pageRect(page);
    const CRect visibleRect(visible);
    int maximum = pageRect.Height() - visibleRect.Height();
    if (!IsFullScreen() && maximum == 0)
        maximum = 1;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, maximum);
    vertical->setPageStep(visibleRect.Height());
    vertical->setSingleStep(10);
    if (vertical->value() != visibleRect.top)
        vertical->setValue(visibleRect.top);

    QScrollBar* across = horizontalScrollBar();
    if (!horizontal) {
        across->setRange(0, 0);
    } else {
        const int acrossMaximum = visibleRect.Width() == 800 ? 1 : 800 - visibleRect.Width();
        across->setRange(0, acrossMaximum);
        across->setPageStep(visibleRect.Width());
        across->setSingleStep(10);
        if (across->value() != visibleRect.left)
            across->setValue(visibleRect.left);
    }
    m_settingScrollBars = wasSetting;
}

// Qt's distances are not used: the bars' values are the truth.
void CWhiteBoardView::scrollContentsBy(int, int)
{
    IDocumentUIState* state = uiState();
    if (!state || m_settingScrollBars)
        return;
    const CRect old = state->GetVisiblePartOfDocument();
    const int dy = verticalScrollBar()->value() - old.top;
    const int dx = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->value() - old.left : 0;
    CRect moved = old;
    moved.OffsetRect(dx, dy);
    state->SetVisiblePartOfDocument(moved);
    // The in-place editor follows the page.
    if (QTextEdit* edit = editedTextControl())
        edit->move(edit->frameGeometry().topLeft() + QPoint(old.left - moved.left, old.top - moved.top));
}

void CWhiteBoardView::SlotVScrollBarActionTriggered(int action)
{
    const CRect v = visiblePart();
    if (action == QAbstractSlider::SliderPageStepAdd)
        verticalScrollBar()->setSliderPosition(v.top + 200);
    else if (action == QAbstractSlider::SliderPageStepSub)
        verticalScrollBar()->setSliderPosition(v.top - 200);
}

// --- Size, move and show ------------------------------------------------------------

void CWhiteBoardView::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    FinishEditing();
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->OnViewWindowResize(width(), height());
    m_services->WhiteboardViewGeometryChange();
}

void CWhiteBoardView::moveEvent(QMoveEvent* e)
{
    QScrollArea::moveEvent(e);
    m_services->WhiteboardViewGeometryChange();
}

void CWhiteBoardView::showEvent(QShowEvent* e)
{
    QScrollArea::showEvent(e);
    if (!m_firstShowPending)
        return;
    m_firstShowPending = false;
    m_attachedWindow = static_cast<unsigned long>(m_viewport->winId());
    m_services->AttachBoardService(m_attachedWindow);
    if (m_boardFacades) {
        COBSDKWnd window(m_attachedWindow);
        m_boardFacades->OBSDKAttach(window);
    }
    makeImages(m_viewport->width(), m_viewport->height());
    CheckForBoards();
}

// --- Images and contexts lent to the page ---------------------------------------------

boost::shared_ptr<SDImage> CWhiteBoardView::GetCircularCloseButtonImage()
{
    if (!m_circularCloseImage)
        m_circularCloseImage.reset(
            new SDImage(OVAppInfo::getResource<QPixmap>(QStringLiteral("circular_closebutton.png"))));
    return m_circularCloseImage;
}

boost::shared_ptr<SDImage> CWhiteBoardView::GetScreenCurtainCloseButtonImage()
{
    return boost::shared_ptr<SDImage>(
        new SDImage(OVAppInfo::getResource<QPixmap>(QStringLiteral("screencurtain_closebutton.png"))));
}

bool CWhiteBoardView::prepareGraphicsContext(PreparedGraphicsContext& out)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return false;
    boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::GetNullObject();
    out.context = context;
    out.restore.reset(new CMatrixRestore(context));
    page->PrepareGraphicsForDrawingOfAnnotations(context);
    return true;
}
