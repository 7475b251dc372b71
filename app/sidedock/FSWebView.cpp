/*
 * Passes Qt input, focus and size events on to a browser delegate and paints the picture that the
 * delegate renders. Control also runs the other way: setUrl registers the widget as the delegate's
 * host, and a RequestRedraw from the delegate then schedules a paintEvent, which pulls a fresh
 * page from Render. The delegate can be missing, because its creation may fail or be put off until
 * the first address, so the event handlers test for it before using it.
 */
#include "FSWebView.h"

#include "annotationhelper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

PointF pointOf(const QPoint& point)
{
    return PointF(float(point.x()), float(point.y()));
}

unsigned modifiersOf(const QInputEvent* event)
{
    return unsigned(event->modifiers());
}

} // namespace

FSWebView::FSWebView(QWidget* parent) : FSWebView(parent, BrowserStart::AtOnce)
{
}

FSWebView::FSWebView(QWidget* parent, BrowserStart start) : QWidget(parent, Qt::WindowFlags())
{
    // With WithFirstAddress m_delegate stays null until setUrl. Neither start registers the view
    // as host; that also waits for setUrl.
    if (start == BrowserStart::AtOnce) {
        m_delegate = CAnnotationManipulator::CreateBrowserDelegate();
        if (m_delegate)
            m_delegate->Initialize();
    }
    // Without tracking, Qt reports moves only while a button is held, and the page's hover effects
    // and cursor would not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

FSWebView::~FSWebView()
{
    m_pagePixmap = QPixmap();
    if (m_delegate) {
        // reset gives up just this view's reference, so both host pointers must be cleared while
        // the delegate can still be reached.
        m_delegate->RegisterAppRequest(nullptr);
        m_delegate->SetWindowInformation(nullptr);
    }
    m_delegate.reset();
}

void FSWebView::setUrl(const QString& url)
{
    // This also retries a creation that failed in the constructor. If it fails again, the address
    // is dropped.
    if (!m_delegate) {
        m_delegate = CAnnotationManipulator::CreateBrowserDelegate();
        if (!m_delegate)
            return;
        m_delegate->Initialize();
    }
    // The host is set before navigating, so that requests raised by the load already find it.
    m_delegate->RegisterAppRequest(this);
    m_delegate->SetWindowInformation(this);
    m_delegate->NavigateTo(std::string(url.toUtf8().constData()));
}

// A code without a case shows the arrow, so a further cursor needs its own entry here.
Qt::CursorShape FSWebView::cursorForCode(int code)
{
    switch (code) {
    case 3:
        return Qt::ForbiddenCursor;
    case 4:
        return Qt::PointingHandCursor;
    case 15:
        return Qt::SizeFDiagCursor;
    case 17:
        return Qt::BlankCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void FSWebView::mousePressEvent(QMouseEvent* event)
{
    if (!m_delegate)
        return;
    // The position is kept for each button, though only the left one is passed on: a right press
    // at (30, 12) changes lastMousePosition and the page hears nothing.
    m_lastMousePosition = event->pos();
    if (event->button() == Qt::LeftButton)
        m_delegate->OnMouseDown(pointOf(event->pos()), modifiersOf(event));
}

void FSWebView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_delegate)
        return;
    m_lastMousePosition = event->pos();
    if (event->button() == Qt::LeftButton)
        m_delegate->OnMouseUp(pointOf(event->pos()), modifiersOf(event));
}

// Qt sends this event in place of the second press, so the delegate gets OnDoubleClick there and
// no second OnMouseDown.
void FSWebView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_delegate)
        m_delegate->OnDoubleClick(pointOf(event->pos()), modifiersOf(event));
}

void FSWebView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_delegate)
        return;
    m_lastMousePosition = event->pos();
    m_delegate->OnMouseMove(pointOf(event->pos()), modifiersOf(event));
    // Read after OnMouseMove, so that the code can reflect the new position.
    setCursor(cursorForCode(int(m_delegate->CurrentCursor())));
}

void FSWebView::wheelEvent(QWheelEvent* event)
{
    if (!m_delegate)
        return;
    // Horizontal movement counts only when there is no vertical part: (40, 120) gives 120, (40, 0)
    // gives 40.
    const int delta = event->angleDelta().y() ? event->angleDelta().y() : event->angleDelta().x();
    m_delegate->OnMouseWheel(pointOf(event->position().toPoint()), delta, modifiersOf(event));
}

void FSWebView::keyPressEvent(QKeyEvent* event)
{
    if (!m_delegate)
        return;
    const QString text = event->text();
    // Keys that produce no text, such as the arrows, send 0; otherwise the first UTF-16 unit is
    // sent.
    const unsigned character = text.isEmpty() ? 0u : unsigned(text.at(0).unicode());
    m_delegate->OnKeyDown(unsigned(event->key()), modifiersOf(event), modifiersOf(event), character);
}

void FSWebView::keyReleaseEvent(QKeyEvent* event)
{
    if (m_delegate)
        m_delegate->OnKeyUp(unsigned(event->key()), modifiersOf(event));
}

void FSWebView::focusInEvent(QFocusEvent*)
{
    if (m_delegate)
        m_delegate->SetFocus(true);
}

void FSWebView::focusOutEvent(QFocusEvent*)
{
    if (m_delegate)
        m_delegate->SetFocus(false);
}

void FSWebView::resizeEvent(QResizeEvent* event)
{
    if (m_delegate)
        m_delegate->SetPosition(RectF(0, 0, float(event->size().width()), float(event->size().height())));
}

void FSWebView::paintEvent(QPaintEvent*)
{
    if (!m_delegate)
        return;
    const boost::shared_ptr<QPixmap> page = m_delegate->Render(RectF(0, 0, 0, 0), false, 1.0f, true);
    if (!page)
        return;
    m_pagePixmap = *page;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pagePixmap);
}

void FSWebView::RequestRedraw()
{
    // update only queues a paint, so several requests in a row can end in one Render.
    update();
}

void FSWebView::RequestRedraw(RectF const& rect)
{
    update(QRect(int(rect.X), int(rect.Y), int(rect.Width), int(rect.Height)));
}

PointF FSWebView::ConvertFromDocumentToScreenCoordinates(PointF point)
{
    // Document and widget coordinates are the same here; fractions are cut before mapping, so
    // (10.8, 4.2) maps as (10, 4).
    const QPoint global = mapToGlobal(QPoint(int(point.X), int(point.Y)));
    return PointF(float(global.x()), float(global.y()));
}
