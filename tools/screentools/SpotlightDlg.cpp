/*
 * Covers a screen in black and keeps a hole in it that the mouse moves and resizes. The press
 * picks the mode, each move changes the hole's rectangle by the distance since the last event, and
 * the repaint that follows draws the ring, cuts the hole out of the window's mask and places the
 * menu icon. The rectangle and shape are read from the preferences at the start and written back
 * only by the menu's Exit. Closing in whatever way emits Closed(), which ends the loop the
 * controller waits in.
 */
#include "SpotlightDlg.h"

#include "Preference.h"
#include "ScreenToolController.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace
{

const int kRing = 10;
const int kIconSize = 48;
const int kMinimumSide = 10;

QRegion ShapeRegion(int shape, const QRect& box)
{
    return QRegion(box, shape == SpotlightDlg::Ellipse ? QRegion::Ellipse : QRegion::Rectangle);
}

int ReadPreference(const wchar_t* keyPath, const wchar_t* valueName, int defaultValue)
{
    unsigned long status = 0;
    return GetPreferenceInt(PREFERENCE_SCOPE_USER, CAtlString(keyPath), CAtlString(valueName), defaultValue, &status);
}

void SavePreference(const wchar_t* keyPath, const wchar_t* valueName, int value)
{
    WritePreferenceInt(PREFERENCE_SCOPE_USER, CAtlString(keyPath), CAtlString(valueName), value);
}

} // namespace

SpotlightDlg::SpotlightDlg(QRect screen, QWidget* parent) : QWidget(parent)
{
    InitScreenToolsResources();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setGeometry(screen);
    setWindowTitle(QStringLiteral("Screen Beam"));
    setup();
}

void SpotlightDlg::setup()
{
    m_shape = ReadPreference(L"Shape", L"value", Ellipse);
    m_x = ReadPreference(L"WindowPosition", L"X", 300);
    m_y = ReadPreference(L"WindowPosition", L"Y", 300);
    m_width = ReadPreference(L"Size", L"width", 200);
    m_height = ReadPreference(L"Size", L"height", 200);
    m_mode = NoMode;
    m_moving = false;
    createActions();
    createMenus();
    // A first place for the icon, so that menuHotSquare() has a value before the first paint;
    // placeMenuIcon() then keeps it inside the window.
    m_iconX = m_x + m_width + 20;
    m_iconY = m_y + m_height + 20;
}

void SpotlightDlg::createActions()
{
    m_exitAction = new QAction(tr("Exit"), this);
    connect(m_exitAction, &QAction::triggered, this, &SpotlightDlg::exitProgram);
    m_rectangleAction = new QAction(tr("Rectangle"), this);
    connect(m_rectangleAction, &QAction::triggered, this, &SpotlightDlg::setShapeToRectangle);
    m_ellipseAction = new QAction(tr("Ellipse"), this);
    connect(m_ellipseAction, &QAction::triggered, this, &SpotlightDlg::setShapeToEllipse);
}

void SpotlightDlg::createMenus()
{
    m_contextMenu = new QMenu(this);
    m_shapesMenu = m_contextMenu->addMenu(tr("Shapes"));
    m_shapesMenu->addAction(m_ellipseAction);
    m_shapesMenu->addAction(m_rectangleAction);
    m_contextMenu->addAction(m_exitAction);
}

// A window that bypasses the X11 window manager gets no keyboard focus from it, so the mouse
// handlers ask for activation themselves; Escape depends on that.
void SpotlightDlg::activate()
{
    if (!isActiveWindow())
        activateWindow();
}

QRegion SpotlightDlg::coverRegion() const
{
    return QRegion(rect()).subtracted(ShapeRegion(m_shape, hole()));
}

void SpotlightDlg::placeMenuIcon()
{
    // The icon sits 20 pixels past the hole's corner, but no further than 48 from the window's
    // edge. With a width of 1920 and a hole ending at 500 it goes to 520; with a hole ending at
    // 1900 it stops at 1872.
    m_iconX = m_x + m_width + 19 < width() - kIconSize ? m_x + m_width + 20 : width() - kIconSize;
    m_iconY = m_y + m_height + 19 < height() - kIconSize ? m_y + m_height + 20 : height() - kIconSize;
}

void SpotlightDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::blue);
    if (!m_moving)
    {
        painter.setBrush(QBrush(Qt::blue, Qt::SolidPattern));
        // A QRect made of two points includes both, hence the -1. A hole at 300 with width 200
        // gives a ring box from 290 to 509, which is 220 pixels: the hole plus 10 on each side.
        const QRect ring(QPoint(m_x - kRing, m_y - kRing), QPoint(m_x + m_width + kRing - 1, m_y + m_height + kRing - 1));
        if (m_shape == Ellipse)
            painter.drawEllipse(ring);
        else
            painter.drawRect(ring);
    }
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const QRect own(QPoint(m_x, m_y), QPoint(m_x + m_width - 1, m_y + m_height - 1));
    if (m_shape == Ellipse)
        painter.drawEllipse(own);
    else
        painter.drawRect(own);
    // The window's shape follows the hole only here, so code that changes the hole or the shape
    // must call update().
    setMask(coverRegion());
    placeMenuIcon();
    painter.drawPixmap(m_iconX, m_iconY, QPixmap(QStringLiteral(":MenuIcon")));
}

int SpotlightDlg::pickCorner(const QPoint& position) const
{
    // Splits the ring's box into four quarters, listed in the order of the Corner values, so index
    // + 1 is the corner. For a hole of 200 × 200 at (300, 300) each quarter is 110 wide, and a
    // press at (505, 295) falls in the second, TopRight. A point in no quarter keeps the previous
    // corner.
    const int left = m_x - kRing;
    const int top = m_y - kRing;
    const int halfWidth = (m_width + 2 * kRing) / 2;
    const int halfHeight = (m_height + 2 * kRing) / 2;
    const QRect quarters[] = {QRect(left, top, halfWidth, halfHeight),
                              QRect(left + halfWidth, top, halfWidth, halfHeight),
                              QRect(left, top + halfHeight, halfWidth, halfHeight),
                              QRect(left + halfWidth, top + halfHeight, halfWidth, halfHeight)};
    for (int i = 0; i < 4; ++i)
    {
        if (quarters[i].contains(position))
            return i + 1;
    }
    return m_corner;
}

void SpotlightDlg::mousePressEvent(QMouseEvent* event)
{
    activate();
    if (event->button() != Qt::LeftButton)
        return;
    // Tested before the drag modes, because the square lies on the cover and a press there would
    // otherwise start a move.
    if (menuHotSquare().contains(event->pos()))
    {
        m_contextMenu->popup(event->globalPos());
        return;
    }
    m_lastPosition = event->pos();
    const QRect outer(m_x - kRing, m_y - kRing, m_width + 2 * kRing, m_height + 2 * kRing);
    update();
    // The hole must be tested before the outer shape, which contains it too; what remains for the
    // second test is the ring alone.
    if (ShapeRegion(m_shape, hole()).contains(event->pos()))
    {
        m_mode = NoMode;
    }
    else if (ShapeRegion(m_shape, outer).contains(event->pos()))
    {
        m_mode = ResizeMode;
        m_corner = pickCorner(event->pos());
    }
    else
    {
        m_mode = MoveMode;
        m_moving = true;
    }
}

void SpotlightDlg::mouseMoveEvent(QMouseEvent* event)
{
    activate();
    update();
    const int dx = event->pos().x() - m_lastPosition.x();
    const int dy = event->pos().y() - m_lastPosition.y();
    if (m_mode == MoveMode)
    {
        // The hole's centre stays on the window.
        m_x = std::clamp(m_x + dx, -(m_width / 2), width() - m_width / 2);
        // With a height of 1080 and a hole 200 high, m_y runs from -100 to 980, so the centre runs
        // from 0 to 1080.
        m_y = std::clamp(m_y + dy, -(m_height / 2), height() - m_height / 2);
    }
    else if (m_mode == ResizeMode)
    {
        const bool left = m_corner == TopLeft || m_corner == BottomLeft;
        const bool top = m_corner == TopLeft || m_corner == TopRight;
        if (left)
        {
            const int newWidth = std::max(m_width - dx, kMinimumSide);
            // The right edge stays put even when the width hits its minimum. From x 300 and width
            // 200, a step of 250 gives width 10 and x 490, and the edge is still at 500.
            m_x += m_width - newWidth;
            m_width = newWidth;
        }
        else
        {
            m_width = std::max(m_width + dx, kMinimumSide);
        }
        if (top)
        {
            const int newHeight = std::max(m_height - dy, kMinimumSide);
            m_y += m_height - newHeight;
            m_height = newHeight;
        }
        else
        {
            m_height = std::max(m_height + dy, kMinimumSide);
        }
    }
    // Steps are relative to the previous event, so this must come after dx and dy are used.
    m_lastPosition = event->pos();
    update();
}

void SpotlightDlg::mouseReleaseEvent(QMouseEvent* event)
{
    activate();
    m_mode = NoMode;
    if (event->button() == Qt::LeftButton)
        m_moving = false;
    update();
}

void SpotlightDlg::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyReleaseEvent(event);
}

void SpotlightDlg::contextMenuEvent(QContextMenuEvent* event)
{
    m_contextMenu->popup(event->globalPos());
}

void SpotlightDlg::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}

void SpotlightDlg::setShapeToEllipse()
{
    m_shape = Ellipse;
    update();
}

void SpotlightDlg::setShapeToRectangle()
{
    m_shape = Rectangle;
    update();
}

void SpotlightDlg::exitProgram()
{
    SavePreference(L"Shape", L"value", m_shape);
    SavePreference(L"Size", L"width", m_width);
    SavePreference(L"Size", L"height", m_height);
    SavePreference(L"WindowPosition", L"X", m_x);
    SavePreference(L"WindowPosition", L"Y", m_y);
    close();
}
