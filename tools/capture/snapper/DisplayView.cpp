/*
 * Covers one display with a translucent overlay, lets the user mark a rectangle, an outline or a
 * window, and cuts the result out of a picture taken before the overlay appears. Mouse events just
 * record points in overlay coordinates; the release starts a timer, and DoCapture does the cutting
 * a second later. The result leaves through one of two signals: an image, or the display's number
 * when the selection was too small. For a window the overlay closes first, and the X server is
 * then asked what lies under the pointer.
 */
#include "DisplayView.h"

#include "CaptureController.h"
#include "CapturingMessage.h"
#include "ScreenGrab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// These values match the capture kinds in CCaptureController and are compared with the kind given
// to the constructor, so both sets must change together.
const int kAreaKind = 1;
const int kFreehandKind = 2;
const int kWholeDisplayKind = 3;
const int kWindowKind = 4;
// A selection narrower or lower than this gives the whole display.
const int kLeastSelection = 10;
const int kCaptureDelayMs = 1000;

// An index outside the list, such as -1 or 2 with two screens, falls back to the primary screen.
QScreen* ScreenOf(int display)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (display >= 0 && display < screens.size())
        return screens.at(display);
    return QGuiApplication::primaryScreen();
}

// The sibling list includes the screen itself, so more than one entry means that several displays
// share one coordinate space.
bool IsVirtualDesktop()
{
    return QGuiApplication::primaryScreen()->virtualSiblings().size() > 1;
}

// The display rectangle read afresh from the root window, drawn at its own
// place in a transparent picture of the union of all displays.
QImage ReadAllDisplays(Display* x, Window root, const QRect& all)
{
    QImage result(all.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (QScreen* screen : QGuiApplication::screens())
    {
        const QRect g = screen->geometry();
        XImage* image = XGetImage(x, root, g.x(), g.y(), static_cast<unsigned>(g.width()),
                                  static_cast<unsigned>(g.height()), AllPlanes, ZPixmap);
        if (!image)
            continue;
        if (image->bits_per_pixel == 32)
        {
            // This QImage uses the XImage's memory without copying it, so it must be drawn before
            // XDestroyImage frees that memory. Format_RGB32 ignores the fourth byte, which makes
            // the pixels opaque.
            const QImage pixels(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                                image->bytes_per_line, QImage::Format_RGB32);
            painter.drawImage(g.topLeft() - all.topLeft(), pixels);
        }
        XDestroyImage(image);
    }
    return result;
}
} // namespace

CDisplayView::CDisplayView(CCaptureController* controller, int kind, int display)
    : QWidget(nullptr, Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint), m_controller(controller), m_kind(kind),
      m_display(display)
{
    // One top-level window per display: the toolkit's desktop is one widget
    // for all screens, so the overlay sits on its screen itself.
    QScreen* screen = ScreenOf(display);
    m_displayRect = screen ? screen->geometry() : QRect();
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowOpacity(0.4);
    setGeometry(m_displayRect);
    if (screen)
    {
        // windowHandle returns null until the native window exists, so it is created before the
        // screen is assigned.
        createWinId();
        if (windowHandle())
            windowHandle()->setScreen(screen);
    }
    if (controller)
    {
        // The two signals differ in their argument alone: an image is a finished cut, a number
        // asks for that whole display.
        connect(this, SIGNAL(finishedAreaCapture(QImage)), controller, SLOT(finishedAreaCapture(QImage)));
        connect(this, SIGNAL(finishedAreaCapture(int)), controller, SLOT(finishedAreaCapture(int)));
    }
    EnableCursor(true);
    m_message = new CCapturingMessage(this, Qt::WindowFlags());
    // Not shown yet, so the overlay is not in its own picture.
    GrabScreen(m_picture, display, -2, -2, -2, -2);
}

CDisplayView::~CDisplayView()
{
    delete m_outline;
}

QRect CDisplayView::SelectionRect(const QPoint& a, const QPoint& b)
{
    // Works for a drag in any direction. The size is the plain difference, so the far edge is left
    // out: from (110, 60) to (10, 10) gives 100 by 50 at (10, 10).
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

void CDisplayView::EnableCursor(bool on)
{
    if (on)
    {
        // Must run once before the matching call with false; a second call with true would save
        // the cross as the cursor to restore.
        m_savedCursor = cursor();
        setCursor(Qt::CrossCursor);
    }
    else
    {
        setCursor(m_savedCursor);
    }
}

// A drag that leaves the overlay still reports positions, which may be negative or too large. On a
// 1920 pixel wide display x is held to 0 to 1919, so 2500 becomes 1919.
void CDisplayView::CheckWndBoundary(QPoint& point)
{
    point.setX(std::max(0, std::min(point.x(), m_displayRect.width() - 1)));
    point.setY(std::max(0, std::min(point.y(), m_displayRect.height() - 1)));
}

QPointF CDisplayView::clamped(QPointF point) const
{
    // The press starts the outline at the pointer's exact place.
    point.setX(std::max(0.0, std::min(point.x(), m_displayRect.width() - 1.0)));
    point.setY(std::max(0.0, std::min(point.y(), m_displayRect.height() - 1.0)));
    return point;
}

void CDisplayView::OpenCapturingMessage()
{
    if (m_message)
        m_message->show();
}

void CDisplayView::CloseCapturingMessage()
{
    if (m_message)
        m_message->hide();
}

void CDisplayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget is marked as painting itself fully, so the picture has to cover the old frame
    // before a new one is drawn.
    painter.drawImage(0, 0, m_picture);
    if (!m_selecting)
        return;
    if (m_kind == kAreaKind)
    {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setPen(QPen(QBrush(Qt::Dense3Pattern), 2, Qt::SolidLine));
        painter.drawRect(SelectionRect(m_pressPoint, m_currentPoint));
    }
    else if (m_kind == kFreehandKind && m_outline)
    {
        painter.setPen(QPen(Qt::DashLine));
        painter.setBrush(QColor(0, 64, 125, 125));
        painter.drawPath(*m_outline);
    }
}

void CDisplayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
    {
        if (m_controller)
            m_controller->OnCaptureCancelled();
        return;
    }
    m_pressPoint = event->pos();
    CheckWndBoundary(m_pressPoint);
    if (m_kind == kFreehandKind)
    {
        delete m_outline;
        m_outline = new QPainterPath(clamped(event->localPos()));
        // Winding fill keeps ground inside that the outline circles twice in the same direction;
        // the default odd-even rule would leave a hole there.
        m_outline->setFillRule(Qt::WindingFill);
    }
}

void CDisplayView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    QPoint point = event->pos();
    CheckWndBoundary(point);
    if (m_kind == kWholeDisplayKind)
        return;
    m_selecting = true;
    // The outline goes on through whole pixels, as a rectangle does: a pen's
    // fractional position must not decide the 10-pixel test or the cut.
    if (m_kind == kFreehandKind && m_outline)
        m_outline->lineTo(point);
    else
        m_currentPoint = point;
    setUpdatesEnabled(true);
    activateWindow();
    if (m_kind == kFreehandKind && m_outline)
        update(m_outline->boundingRect().toAlignedRect());
    else
        update();
}

void CDisplayView::mouseReleaseEvent(QMouseEvent* event)
{
    // A cancelled capture (right press) has hidden the overlay already.
    if (!isVisible())
        return;
    m_releasePoint = event->pos();
    CheckWndBoundary(m_releasePoint);
    if (m_kind == kWholeDisplayKind)
        return;
    OpenCapturingMessage();
    // The event loop runs during the delay, so the notice can be painted before the cutting
    // starts. A window capture reads the pointer's position after the delay, not at the release.
    QTimer::singleShot(kCaptureDelayMs, this, SLOT(DoCapture()));
}

void CDisplayView::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape && m_controller)
        m_controller->OnCaptureCancelled();
}

// Needs an outline, which DoCapture checks, and deletes it whatever the outcome. Returns false,
// leaving the result untouched, when the outline's bounds are under 10 pixels either way.
bool CDisplayView::cutFreehand(QImage& result)
{
    bool large = false;
    m_outline->closeSubpath();
    const QRectF bounds = m_outline->boundingRect();
    if (bounds.width() >= kLeastSelection && bounds.height() >= kLeastSelection)
    {
        const QRect cut(static_cast<int>(bounds.left()), static_cast<int>(bounds.top()),
                        static_cast<int>(bounds.width()), static_cast<int>(bounds.height()));
        large = true;
        result = m_picture.copy(cut);
        update();
        // The cut needs an alpha channel, because the loop below writes 0, fully transparent, to
        // each pixel outside the outline. Adding the bounds' corner turns a pixel's place in the
        // cut back into overlay coordinates.
        result = result.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < result.height(); ++row)
            for (int column = 0; column < result.width(); ++column)
                if (!m_outline->contains(QPointF(bounds.left() + column, bounds.top() + row)))
                    result.setPixel(column, row, 0);
    }
    else
    {
        update();
    }
    delete m_outline;
    m_outline = nullptr;
    return large;
}

void CDisplayView::DoCapture()
{
    if (m_kind == kWindowKind)
    {
        EnableCursor(false);
        m_selecting = false;
        CloseCapturingMessage();
        // The overlay has to be gone before the pointer is queried, or it would itself be the
        // topmost window found there. OnWindowSelected still uses this object's members, so
        // closing must not delete it.
        close();
        OnWindowSelected();
        return;
    }
    // Stays true for a freehand capture without an outline and for a plain click, whose press and
    // release points give a 0 by 0 rectangle; both yield the whole display. A 9 by 200 selection
    // does too, while 10 by 10 is cut.
    bool tooSmall = true;
    QImage result;
    if (m_kind == kAreaKind)
    {
        const QRect selection = SelectionRect(m_pressPoint, m_releasePoint);
        if (selection.width() >= kLeastSelection && selection.height() >= kLeastSelection)
        {
            result = m_picture.copy(selection);
            tooSmall = false;
        }
        update();
    }
    else if (m_kind == kFreehandKind)
    {
        if (m_outline)
            tooSmall = !cutFreehand(result);
    }
    else
    {
        return;
    }
    EnableCursor(false);
    m_selecting = false;
    if (tooSmall)
        emit finishedAreaCapture(m_display);
    else
        emit finishedAreaCapture(result);
    CloseCapturingMessage();
    close();
}

QRect CDisplayView::windowUnderPointer()
{
    Display* x = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (!x)
        return QRect();
    // Holds off other clients so that the pointer, the window and its geometry belong to one
    // moment. Each path from here must reach XUngrabServer.
    XGrabServer(x);
    // Displays that share one desktop also share one X screen, so the display number serves as an
    // X screen number just when they are separate.
    const int screen = IsVirtualDesktop() || m_display >= ScreenCount(x) ? DefaultScreen(x) : m_display;
    const Window root = RootWindow(x, screen);
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(x, root, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    // XQueryPointer reports a direct child of the root, or 0 when the pointer is over the bare
    // root, which then counts as the window.
    const Window window = child ? child : root;

    Window geometryRoot = 0;
    int left = 0, top = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(x, window, &geometryRoot, &left, &top, &width, &height, &border, &depth);
    // XGetGeometry leaves the border out of the size: 800 wide with a border of 2 becomes 804.
    width += 2 * border;
    height += 2 * border;

    Window parent = 0;
    Window treeRoot = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (window != root && XQueryTree(x, window, &treeRoot, &parent, &children, &count))
    {
        // Just the parent is wanted, but Xlib allocates the list of children and the caller must
        // free it.
        if (children)
            XFree(children);
        int onRootX = 0, onRootY = 0;
        Window ignored = 0;
        if (parent && XTranslateCoordinates(x, parent, root, left, top, &onRootX, &onRootY, &ignored))
        {
            left = onRootX;
            top = onRootY;
        }
    }
    XWindowAttributes rootAttributes;
    if (XGetWindowAttributes(x, root, &rootAttributes))
    {
        // Cuts off what lies past the root's right and bottom edges: on a 1920 wide root, a 400
        // wide window at 1800 keeps 120. One wholly beyond the edge gets 0, so the rectangle
        // counts as empty.
        if (left + static_cast<int>(width) > rootAttributes.width)
            width = static_cast<unsigned>(std::max(0, rootAttributes.width - left));
        if (top + static_cast<int>(height) > rootAttributes.height)
            height = static_cast<unsigned>(std::max(0, rootAttributes.height - top));
    }
    XUngrabServer(x);
    // Xlib buffers requests, so without the flush the release of the server could wait while other
    // clients stay blocked.
    XFlush(x);
    return QRect(left, top, static_cast<int>(width), static_cast<int>(height));
}

void CDisplayView::OnWindowSelected()
{
    const QRect window = windowUnderPointer();
    QImage result;
    const QRect all = GetAllDisplayGeometry();
    Display* x = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    // With several displays, the bare root spans all of them, while m_picture holds just one, so
    // the screen is read again.
    if (x && window == all && IsVirtualDesktop())
    {
        result = ReadAllDisplays(x, DefaultRootWindow(x), all);
    }
    else if (!window.isEmpty())
    {
        // From the top-left corner to the bottom-right one (exclusive), both
        // on this overlay; what lies off its picture comes out as 0.
        const QPoint from = window.topLeft() - m_displayRect.topLeft();
        // QRect::bottomRight would be one pixel short, hence the sum. With the display at (1920,
        // 0), an 800 by 600 window at (2000, 100) runs from (80, 100) to (880, 700).
        const QPoint to = window.topLeft() + QPoint(window.width(), window.height()) - m_displayRect.topLeft();
        result = m_picture.copy(QRect(from, QSize(to.x() - from.x(), to.y() - from.y())));
    }
    // Sent even when no window rectangle was found; the image is then null.
    emit finishedAreaCapture(result);
}
