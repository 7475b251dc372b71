#include "ScreenCurtainDlg.h"

#include "ScreenToolController.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <cstdlib>

namespace
{

const int kGripLong = 67;
const int kGripShort = 43;
const int kLeftGripLong = 68;
const int kButtonSide = 20;
// Only every fifth move event moves an edge.
const int kMoveStride = 5;
// A released edge this near the screen's border snaps to it.
const int kSnapMargin = 15;

bool AnchorIn(int anchor, std::initializer_list<int> anchors)
{
    for (int one : anchors)
    {
        if (one == anchor)
            return true;
    }
    return false;
}

} // namespace

ScreenCurtainDlg::ScreenCurtainDlg(QRect screen, QWidget* parent)
    : QWidget(parent), m_screenHeight(screen.height()), m_screenWidth(screen.width()), m_screen(screen)
{
    InitScreenToolsResources();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint
                   | Qt::X11BypassWindowManagerHint);
    setWindowTitle(QStringLiteral("ScreenCurtain"));
    setGeometry(screen);
    setAutoFillBackground(false);
    SetupObjects();
    activateWindow();
    m_closeButton = new QPushButton(QIcon(QStringLiteral(":close")), QString(), this);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::ArrowCursor);
    placeCloseButton();
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    setCursor(Qt::OpenHandCursor);
}

void ScreenCurtainDlg::SetupObjects()
{
    m_counter = 0;
    m_movement = NoMovement;
    m_anchor = NoAnchor;
    m_width = m_screenWidth;
    m_height = m_screenHeight;
    m_x = m_screen.left();
    m_y = m_screen.top();
    m_pressed = false;
    m_anchorRecomputed = false;
    m_minimumSize = 50;
    if (m_closeButton)
        m_closeButton->move(width() - kButtonSide, 0);
}

void ScreenCurtainDlg::placeCloseButton()
{
    m_closeButton->setGeometry(width() - kButtonSide, 0, kButtonSide, kButtonSide);
}

void ScreenCurtainDlg::CheckBounds(int margin)
{
    if (m_y < m_screen.top() + margin)
        m_y = m_screen.top();
    if (m_x < m_screen.left() + margin)
        m_x = m_screen.left();
    if (m_width > m_screenWidth - margin)
        m_width = m_screenWidth;
    if (m_height > m_screenHeight - margin)
        m_height = m_screenHeight;
    if (m_width < m_minimumSize)
        m_width = m_minimumSize;
    if (m_height < m_minimumSize)
        m_height = m_minimumSize;
}

int ScreenCurtainDlg::AnchorOf(const QRect& shade, const QRect& screen)
{
    const bool atTop = shade.y() <= screen.top();
    const bool fullHeight = shade.height() >= screen.height();
    if (shade.x() <= screen.left())
    {
        const bool fullWidth = shade.width() >= screen.width();
        if (!atTop)
            return fullWidth ? SouthAnchor : SouthWestAnchor;
        if (!fullHeight)
            return fullWidth ? NorthAnchor : NorthWestAnchor;
        return fullWidth ? NoAnchor : WestAnchor;
    }
    if (!atTop)
        return SouthEastAnchor;
    return fullHeight ? EastAnchor : NorthEastAnchor;
}

void ScreenCurtainDlg::FigureOutOriginalMovementDirection(bool keep)
{
    m_width = width();
    m_height = height();
    m_x = x();
    m_y = y();
    const int anchor = AnchorOf(stored(), m_screen);
    if (!(keep && anchor == NoAnchor))
        m_anchor = anchor;
}

void ScreenCurtainDlg::activate()
{
    if (!isActiveWindow())
        activateWindow();
}

void ScreenCurtainDlg::mousePressEvent(QMouseEvent* event)
{
    activate();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_lastCursor = event->globalPos();
    FigureOutOriginalMovementDirection(false);
    setCursor(Qt::ClosedHandCursor);
}

void ScreenCurtainDlg::mouseMoveEvent(QMouseEvent* event)
{
    activate();
    ++m_counter;
    if (m_counter % kMoveStride != 0 || !m_pressed)
        return;
    const QPoint cursor = event->globalPos();
    const int dx = cursor.x() - m_lastCursor.x();
    const int dy = cursor.y() - m_lastCursor.y();
    resize(m_width, m_height);
    const bool horizontal = m_movement == East || m_movement == West;
    const bool vertical = m_movement == North || m_movement == South;
    if (m_anchor != NoAnchor && horizontal)
    {
        m_movement = dx < 0 ? West : East;
    }
    else if (m_anchor != NoAnchor && vertical)
    {
        m_movement = dy < 0 ? North : South;
    }
    else
    {
        if (std::abs(dx) > std::abs(dy))
            m_movement = dx < 0 ? West : East;
        else
            m_movement = dy < 0 ? North : South;
        if (m_anchor == NoAnchor)
        {
            static const int anchorOfMovement[] = {NoAnchor, NorthAnchor, SouthAnchor, EastAnchor, WestAnchor};
            m_anchor = anchorOfMovement[m_movement];
        }
    }
    step(dx, dy);
    if (m_movement == North || m_movement == South)
        m_lastCursor.setY(cursor.y());
    else
        m_lastCursor.setX(cursor.x());
    if (!m_anchorRecomputed)
    {
        FigureOutOriginalMovementDirection(true);
        m_anchorRecomputed = true;
    }
    m_lastCursor.setY(cursor.y());
    placeCloseButton();
}

void ScreenCurtainDlg::step(int dx, int dy)
{
    const int d = m_movement == North || m_movement == South ? std::abs(dy) : std::abs(dx);
    switch (m_movement)
    {
    case North:
        if (AnchorIn(m_anchor, {SouthAnchor, SouthWestAnchor, SouthEastAnchor}))
        {
            m_y -= d;
            m_height += d;
            CheckBounds(0);
            setGeometry(m_x, m_y, m_width, m_height);
        }
        else
        {
            CheckBounds(0);
            m_height -= d;
            resize(m_width, m_height);
        }
        break;
    case South:
        if (AnchorIn(m_anchor, {NorthAnchor, NorthEastAnchor, NorthWestAnchor}))
        {
            CheckBounds(0);
            m_height += d;
            resize(m_width, m_height);
        }
        else
        {
            m_y += d;
            m_height -= d;
            CheckBounds(0);
            setGeometry(m_x, m_y, m_width, m_height);
        }
        break;
    case East:
        if (AnchorIn(m_anchor, {WestAnchor, SouthWestAnchor, NorthWestAnchor}))
        {
            CheckBounds(0);
            m_width += d;
            resize(m_width, m_height);
        }
        else
        {
            m_x += d;
            m_width -= d;
            CheckBounds(0);
            setGeometry(m_x, m_y, m_width, m_height);
        }
        break;
    case West:
        if (AnchorIn(m_anchor, {EastAnchor, NorthEastAnchor, SouthEastAnchor}))
        {
            m_x -= d;
            m_width += d;
            CheckBounds(0);
            setGeometry(m_x, m_y, m_width, m_height);
        }
        else
        {
            CheckBounds(0);
            m_width -= d;
            resize(m_width, m_height);
        }
        break;
    default:
        break;
    }
}

void ScreenCurtainDlg::mouseReleaseEvent(QMouseEvent* event)
{
    activate();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    m_counter = 0;
    m_movement = NoMovement;
    m_anchor = NoAnchor;
    m_anchorRecomputed = false;
    CheckBounds(kSnapMargin);
    resize(m_width, m_height);
    move(m_x, m_y);
    FigureOutOriginalMovementDirection(false);
    update();
    setCursor(Qt::OpenHandCursor);
}

void ScreenCurtainDlg::mouseDoubleClickEvent(QMouseEvent*)
{
    activate();
    setGeometry(m_screen);
    SetupObjects();
}

void ScreenCurtainDlg::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyReleaseEvent(event);
}

void ScreenCurtainDlg::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit Closed();
}

QVector<QPair<QString, QRect>> ScreenCurtainDlg::grips() const
{
    const int w = width();
    const int h = height();
    QVector<QPair<QString, QRect>> drawn;
    if (!AnchorIn(m_anchor, {SouthAnchor, SouthWestAnchor, SouthEastAnchor}))
        drawn.append({QStringLiteral(":BottomGrip"), QRect(w / 2 - kGripLong / 2, h - kGripShort, kGripLong, kGripShort)});
    if (!AnchorIn(m_anchor, {NorthAnchor, NorthEastAnchor, NorthWestAnchor}))
        drawn.append({QStringLiteral(":TopGrip"), QRect(w / 2 - kGripLong / 2, 0, kGripLong, kGripShort)});
    if (!AnchorIn(m_anchor, {EastAnchor, NorthEastAnchor, SouthEastAnchor}))
        drawn.append({QStringLiteral(":RightGrip"), QRect(w - kGripShort, h / 2 - kGripLong / 2, kGripShort, kGripLong)});
    if (!AnchorIn(m_anchor, {WestAnchor, SouthWestAnchor, NorthWestAnchor}))
        drawn.append({QStringLiteral(":LeftGrip"), QRect(0, h / 2 - kLeftGripLong / 2, kGripShort, kLeftGripLong)});
    return drawn;
}

void ScreenCurtainDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    m_minimumSize = QPixmap(QStringLiteral(":TopGrip")).width();
    for (const auto& grip : grips())
        painter.drawPixmap(grip.second.topLeft(), QPixmap(grip.first));
}
