/*
 * Runs one arrow window from mouse events. All constructors end in the longest one, which sets the
 * state, loads the images and builds the shapes before the window is sized and shown. A press
 * stores where the window was gripped and whether that was the tail; the moves after it use both.
 * Painting takes arrow, shape and rotate mark from the current state, so a change of direction or
 * mark must be followed by update().
 */
#include "Pointer.h"

#include <QMouseEvent>
#include <QPainter>

// The images live in the pointer library's resources, which a static
// library must register itself.
static void RegisterPointerImages() { Q_INIT_RESOURCE(pointer); }

namespace
{

const char* const kArrowImages[4] = {":/pointerright.png", ":/pointerleft.png", ":/pointerup.png",
                                     ":/pointerdown.png"};

// Where the rotate mark is drawn, per direction.
const QPoint kRotatePoint[4] = {{22, 13}, {10, 9}, {9, 9}, {13, 24}};

QPolygon Polygon(std::initializer_list<QPoint> points) { return QPolygon(QVector<QPoint>(points)); }

} // namespace

// Invalid variants stand for "not given": no colour is filled in and the window is not moved to a
// set place.
CPointer::CPointer(QWidget* parent) : CPointer(QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), parent) {}

CPointer::CPointer(QVariant red, QVariant green, QVariant blue, QWidget* parent)
    : CPointer(red, green, blue, QVariant(), QVariant(), parent)
{
}

CPointer::CPointer(QVariant red, QVariant green, QVariant blue, QVariant x, QVariant y, QWidget* parent)
    : QWidget(parent), m_red(red), m_green(green), m_blue(blue), m_x(x), m_y(y)
{
    SetupObjects();
    // Must come after SetupObjects, because the window takes its size from the loaded right arrow.
    SetupUi();
}

void CPointer::SetupObjects()
{
    SetDirection(Right);
    m_bShowRotate = true;
    m_bButtonHeld = true;
    m_bDragMode = false;
    m_lastPos = QPoint(-1, -1);
    m_pressOffset = QPoint(0, 0);
    LoadImages();
    MakeMaskPolygon();
}

void CPointer::LoadImages()
{
    RegisterPointerImages();
    for (int i = 0; i < 4; ++i)
    {
        m_arrow[i] = QPixmap(kArrowImages[i]);
        // The colour shows through the arrows' white pixels.
        m_arrow[i].setMask(m_arrow[i].createMaskFromColor(Qt::white));
    }
    m_rotate = QPixmap(":/rotate.png");
}

void CPointer::MakeMaskPolygon()
{
    m_maskPolygon[Right] = Polygon({{0, 17}, {3, 13}, {12, 13}, {18, 5}, {46, 21}, {46, 25}, {26, 42}, {21, 32}, {6, 32}});
    m_maskPolygon[Left] = Polygon({{21, 9}, {42, 9}, {49, 25}, {49, 32}, {32, 32}, {28, 41}, {0, 25}, {2, 15}, {21, 2}});
    m_maskPolygon[Up] = Polygon({{9, 40}, {24, 46}, {33, 38}, {33, 30}, {38, 24}, {25, 2}, {20, 2}, {2, 17}, {9, 24}});
    m_maskPolygon[Down] = Polygon({{13, 2}, {16, 0}, {32, 8}, {32, 21}, {41, 28}, {24, 48}, {20, 48}, {3, 16}, {13, 12}});

    // The bounding boxes of the tails, both corners inside.
    m_tailRect[Right] = Polygon({{0, 17}, {3, 13}, {18, 13}, {28, 32}, {6, 32}}).boundingRect();
    m_tailRect[Left] = Polygon({{21, 9}, {42, 9}, {49, 25}, {49, 32}, {32, 32}}).boundingRect();
    m_tailRect[Up] = Polygon({{9, 24}, {9, 40}, {24, 46}, {33, 38}, {33, 30}}).boundingRect();
    m_tailRect[Down] = Polygon({{10, 16}, {13, 2}, {16, 0}, {32, 8}, {32, 25}}).boundingRect();
}

void CPointer::SetupUi()
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Equal minimum and maximum fix the size. The right arrow's size is used for all four
    // directions.
    setMinimumSize(m_arrow[Right].size());
    setMaximumSize(m_arrow[Right].size());
    if (m_x.isValid() && m_y.isValid())
        move(m_x.toInt(), m_y.toInt());
    show();
}

CPointer::Direction CPointer::CurrentDirection() const
{
    if (m_bLeft)
        return Left;
    if (m_bUp)
        return Up;
    if (m_bDown)
        return Down;
    return Right;
}

// Keeps exactly one of the four flags set, which CurrentDirection relies on.
void CPointer::SetDirection(Direction direction)
{
    m_bRight = direction == Right;
    m_bLeft = direction == Left;
    m_bUp = direction == Up;
    m_bDown = direction == Down;
}

bool CPointer::IsDragPointer(QPoint p) const
{
    // Without any flag CurrentDirection would still answer Right, so this case is sorted out
    // first.
    if (!m_bRight && !m_bLeft && !m_bUp && !m_bDown)
        return false;
    // Facing right, the tail box spans x 0 to 28 and y 13 to 32: a press at (10, 20) only moves
    // the window, one at (40, 20) may also turn it.
    return m_tailRect[CurrentDirection()].contains(p);
}

// Hides first and tells afterwards: the controller answers the signal by asking which pointers are
// hidden, and this one must already count.
void CPointer::HideAndTell()
{
    hide();
    emit SignalHidden();
}

void CPointer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        // A press of another button ends dragging, so moves made while it is held are ignored.
        m_bButtonHeld = false;
        return;
    }
    // The grip point inside the window. A press at (310, 320) on a window at (300, 300) gives (10,
    // 20); a move to (330, 320) then puts the window at (320, 300), without a jump.
    m_pressOffset = event->globalPos() - pos();
    m_bButtonHeld = true;
    m_bDragMode = IsDragPointer(event->pos());
    m_bShowRotate = !m_bDragMode;
    update();
}

void CPointer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bButtonHeld)
        return;
    const QPoint g = event->globalPos();
    // (-1, -1) means that no position is stored yet, so there is no step to read a direction from
    // and the window just follows.
    if (m_lastPos == QPoint(-1, -1))
    {
        m_lastPos = g;
        move(g - m_pressOffset);
        return;
    }
    if (m_bDragMode)
    {
        move(g - m_pressOffset);
        return;
    }
    // Starting from the current direction keeps it on a slanted step: (100, 100) to (105, 102)
    // changes nothing, to (105, 100) turns right. Down is the growing y.
    Direction direction = CurrentDirection();
    if (g.y() == m_lastPos.y() && g.x() > m_lastPos.x())
        direction = Right;
    else if (g.y() == m_lastPos.y() && g.x() < m_lastPos.x())
        direction = Left;
    else if (g.x() == m_lastPos.x() && g.y() > m_lastPos.y())
        direction = Down;
    else if (g.x() == m_lastPos.x() && g.y() < m_lastPos.y())
        direction = Up;
    if (direction != CurrentDirection())
    {
        SetDirection(direction);
        update();
    }
    m_lastPos = g;
    move(g - m_pressOffset);
}

void CPointer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        HideAndTell();
    m_bShowRotate = false;
    update();
}

void CPointer::mouseDoubleClickEvent(QMouseEvent*) { HideAndTell(); }

void CPointer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Red alone decides whether a colour was given; a missing green or blue would count as 0.
    if (m_red.isValid())
    {
        painter.setBrush(QColor(m_red.toInt(), m_green.toInt(), m_blue.toInt()));
        const QSize size = m_arrow[Right].size();
        painter.drawRect(QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)));
    }
    const Direction direction = CurrentDirection();
    // Cuts the window to the arrow's outline, so it takes no mouse events outside it.
    setMask(QRegion(m_maskPolygon[direction], Qt::OddEvenFill));
    painter.drawPixmap(0, 0, m_arrow[direction]);
    if (m_bShowRotate)
        painter.drawPixmap(kRotatePoint[direction], m_rotate);
}
