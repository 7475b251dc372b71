/*
 * Paints a toolbar button as one piece of a rounded group and turns a left press followed by a
 * long enough move into a drag request. Painting picks a Piece from the stored corner and size,
 * fills it, outlines it, softens its round corners with single pixels and lays the action's icon
 * on top. The draggable flag switches the behaviour: while it is set, press and move are kept from
 * the base class and a move may emit startButtonMove. Piece coordinates run from 0 to W and H, the
 * last pixel column and row.
 */
#include "DragableToolButton.h"

#include <QAction>
#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QVector>

const QString DragableToolButton::MIMETYPE(QStringLiteral("xml/ORVEL-OVL"));

namespace {

using namespace ToolbarButtonCorner;

const int kIconSize = 20;

// One piece of a column group: the lines of its outline, the area it fills
// (a polygon, or a rectangle for the inner pieces) and its rounded corners.
struct Piece {
    // Drawn only for an unchecked polygon piece. It leaves out edges that the neighbouring button
    // draws, so it need not be closed.
    QVector<QLine> outline;
    QPolygon fill;
    bool isRectangle = false;
    QRect rectangle;
    bool topLeft = false;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomRight = false;
};

// With W = 31 the rectangle spans x = -1 to 31: its left line is clipped by the widget and its
// right line lands on the last pixel column.
Piece rectanglePiece(int W, int H)
{
    Piece piece;
    piece.isRectangle = true;
    // Starts left of the button: the previous column's right edge is this
    // one's left edge.
    piece.rectangle = QRect(-1, 0, W + 1, H);
    return piece;
}

// A big button fills its column, so the TOP and BOTTOM corners give the same shape. The inner
// corners take the default branch; NONE does not get here, because paintEvent hands it to the base
// class.
Piece bigPiece(Corner corner, int W, int H)
{
    Piece piece;
    switch (corner) {
    case TOP_FIRST:
    case BOTTOM_FIRST:
        // The straight lines stop 3 pixels short of a round corner while the fill cuts it at 2.
        // With H = 57 the left edge runs from y = 3 to 54, and cornerPixels supplies the pixels of
        // the gap at (0, 2), (1, 1) and (2, 0).
        piece.outline = {QLine(W, 0, 3, 0), QLine(0, 3, 0, H - 3), QLine(3, H, W, H), QLine(W, H, W, 0)};
        piece.fill << QPoint(W, 0) << QPoint(2, 0) << QPoint(0, 2) << QPoint(0, H - 2) << QPoint(2, H) << QPoint(W, H);
        piece.topLeft = piece.bottomLeft = true;
        return piece;
    case TOP_ONLY:
    case BOTTOM_ONLY:
        piece.outline = {QLine(0, 3, 0, H - 3), QLine(3, H, W - 3, H), QLine(W, H - 3, W, 3), QLine(W - 3, 0, 3, 0)};
        piece.fill << QPoint(2, 0) << QPoint(0, 2) << QPoint(0, H - 2) << QPoint(2, H) << QPoint(W - 2, H)
                   << QPoint(W, H - 2) << QPoint(W, 2) << QPoint(W - 2, 0);
        piece.topLeft = piece.topRight = piece.bottomLeft = piece.bottomRight = true;
        return piece;
    case TOP_LAST:
    case BOTTOM_LAST:
        // No left edge here: the column before draws that line as its right edge.
        piece.outline = {QLine(0, H, W - 3, H), QLine(W, H - 3, W, 3), QLine(W - 3, 0, 0, 0)};
        piece.fill << QPoint(0, H) << QPoint(W - 2, H) << QPoint(W, H - 2) << QPoint(W, 2) << QPoint(W - 2, 0)
                   << QPoint(0, 0);
        piece.topRight = piece.bottomRight = true;
        return piece;
    default:
        return rectanglePiece(W, H);
    }
}

// Top small buttons reach one row below their last (H + 1): the line
// between top and bottom button is the bottom button's top edge.
Piece smallPiece(Corner corner, int W, int H)
{
    Piece piece;
    switch (corner) {
    case TOP_FIRST:
        // At the small height of 29, H is 28, so the sides run down to row 29, just outside the
        // widget, where they are clipped. No bottom line is listed.
        piece.outline = {QLine(W, H + 1, W, 0), QLine(W, 0, 3, 0), QLine(0, 3, 0, H + 1)};
        piece.fill << QPoint(W, H + 1) << QPoint(W, 0) << QPoint(2, 0) << QPoint(0, 2) << QPoint(0, H + 1);
        piece.topLeft = true;
        return piece;
    case TOP_INNER:
        return rectanglePiece(W, H + 1);
    case TOP_LAST:
        piece.outline = {QLine(W, H + 1, W, 3), QLine(W - 3, 0, 0, 0)};
        piece.fill << QPoint(0, H + 1) << QPoint(W, H + 1) << QPoint(W, 2) << QPoint(W - 2, 0) << QPoint(0, 0);
        piece.topRight = true;
        return piece;
    case BOTTOM_FIRST:
        // The last line, along y = 0, is the divider between the two small buttons of the column.
        piece.outline = {QLine(0, 0, 0, H - 3), QLine(3, H, W, H), QLine(W, H, W, 0), QLine(W, 0, 0, 0)};
        piece.fill << QPoint(W, 0) << QPoint(0, 0) << QPoint(0, H - 2) << QPoint(2, H) << QPoint(W, H);
        piece.bottomLeft = true;
        return piece;
    case BOTTOM_INNER:
        return rectanglePiece(W, H);
    case BOTTOM_LAST:
        piece.outline = {QLine(0, H, W - 3, H), QLine(W, H - 3, W, 0), QLine(W, 0, 0, 0)};
        piece.fill << QPoint(0, H) << QPoint(W - 2, H) << QPoint(W, H - 2) << QPoint(W, 0) << QPoint(0, 0);
        piece.bottomRight = true;
        return piece;
    case TOP_ONLY:
        piece.outline = {QLine(W, H + 1, W, 3), QLine(W - 3, 0, 3, 0), QLine(0, 3, 0, H + 1)};
        piece.fill << QPoint(W, H + 1) << QPoint(W, 2) << QPoint(W - 2, 0) << QPoint(2, 0) << QPoint(0, 2)
                   << QPoint(0, H + 1);
        piece.topLeft = piece.topRight = true;
        return piece;
    case BOTTOM_ONLY:
    default:
        piece.outline = {QLine(0, 0, 0, H - 3), QLine(3, H, W - 3, H), QLine(W, H - 3, W, 0), QLine(W, 0, 0, 0)};
        piece.fill << QPoint(0, 0) << QPoint(0, H - 2) << QPoint(2, H) << QPoint(W - 2, H) << QPoint(W, H - 2)
                   << QPoint(W, 0);
        piece.bottomLeft = piece.bottomRight = true;
        return piece;
    }
}

bool isBottomSlot(Corner corner)
{
    return corner == BOTTOM_FIRST || corner == BOTTOM_INNER || corner == BOTTOM_LAST || corner == BOTTOM_ONLY;
}

// The pixels that soften a rounded corner, and those on its diagonal.
void cornerPixels(const Piece& piece, int W, int H, QVector<QPoint>& soft, QVector<QPoint>& diagonal)
{
    if (piece.topLeft) {
        soft << QPoint(1, 0) << QPoint(0, 1) << QPoint(1, 2) << QPoint(2, 1);
        diagonal << QPoint(2, 0) << QPoint(1, 1) << QPoint(0, 2);
    }
    if (piece.topRight) {
        soft << QPoint(W - 2, 1) << QPoint(W - 1, 2) << QPoint(W, 1) << QPoint(W - 1, 0);
        diagonal << QPoint(W, 2) << QPoint(W - 1, 1) << QPoint(W - 2, 0);
    }
    if (piece.bottomLeft) {
        soft << QPoint(0, H - 1) << QPoint(1, H) << QPoint(2, H - 1) << QPoint(1, H - 2);
        diagonal << QPoint(0, H - 2) << QPoint(1, H - 1) << QPoint(2, H);
    }
    if (piece.bottomRight) {
        soft << QPoint(W - 1, H) << QPoint(W, H - 1) << QPoint(W - 2, H - 1) << QPoint(W - 1, H - 2);
        diagonal << QPoint(W - 2, H) << QPoint(W - 1, H - 1) << QPoint(W, H - 2);
    }
}

// The first matching state wins: checked hides pressed, and pressed hides the size. The corner
// therefore matters only for a small button that is neither checked nor pressed.
QLinearGradient fillGradient(bool big, Corner corner, bool checked, bool pressed, int H)
{
    QLinearGradient gradient(0, 0, 0, H + 1);
    if (checked) {
        gradient.setColorAt(0, QColor(190, 241, 255));
        gradient.setColorAt(1, QColor(92, 182, 255));
    } else if (pressed) {
        gradient.setColorAt(0, QColor(169, 169, 169));
        gradient.setColorAt(0.25, QColor(220, 220, 220));
        gradient.setColorAt(1, QColor(245, 245, 245));
    } else if (big) {
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(192, 192, 192));
    } else if (isBottomSlot(corner)) {
        // The two small buttons of a column shade like one big button.
        gradient.setColorAt(0, QColor(224, 224, 224));
        gradient.setColorAt(1, QColor(192, 192, 192));
    } else {
        // The top half ends at 224, where the bottom half starts; that is about the middle of the
        // big button's run from 255 to 192. Change these shades together or a step shows between
        // the two buttons.
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(224, 224, 224));
    }
    return gradient;
}

} // namespace

DragableToolButton::DragableToolButton(QWidget* parent)
    : QToolButton(parent)
{
}

DragableToolButton::~DragableToolButton() = default;

void DragableToolButton::setDrawingCorner(ToolbarButtonCorner::Corner corner)
{
    m_corner = corner;
    update();
}

// The constructor does not call this, so a new button counts as small but has no fixed size until
// a caller sets one. The flag also selects the shape in paintPiece, so size and flag must change
// together here.
void DragableToolButton::setBigButton(bool big)
{
    m_bigButton = big;
    if (big)
        setFixedSize(46, 58);
    else
        setFixedSize(32, 29);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

// An invalid variant counts as not set, so storing one brings the action's data back. The result
// is still invalid when neither holds data, and mouseMoveEvent then starts no drag.
QVariant DragableToolButton::data() const
{
    if (m_data.isValid())
        return m_data;
    if (QAction* action = defaultAction())
        return action->data();
    return m_data;
}

// Adds up the positions of the button and its parents, stopping before the ancestor. A button at
// (4, 3) in a column at (50, 0) of the toolbar gives (54, 3) relative to the toolbar. A null
// ancestor gives the button's own coordinates.
QRect DragableToolButton::getRectRelativeTo(const QWidget* ancestor) const
{
    QRect rectangle(0, 0, width(), height());
    if (!ancestor)
        return rectangle;
    for (const QWidget* widget = this; widget && widget != ancestor; widget = widget->parentWidget())
        rectangle.translate(widget->pos());
    return rectangle;
}

bool DragableToolButton::event(QEvent* event)
{
    // The press-and-hold popup runs on a timer.
    if (event->type() == QEvent::Timer && !m_showsMenu)
        return true;
    // Qt gives a disabled widget no mouse input; a disabled button must
    // still be draggable while the toolbar is customised.
    if (!isEnabled()) {
        // The handlers are called directly, since the base call below does not dispatch mouse
        // events to them for a disabled button. Each handler thus runs once per event in either
        // state.
        if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::MouseMove)
            mouseMoveEvent(static_cast<QMouseEvent*>(event));
    }
    return QToolButton::event(event);
}

// Since event() also sends presses of a disabled button here, the enabled test before the base
// call is what keeps such a button from clicking.
void DragableToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragable)
        m_pressPosition = event->pos();
    // A draggable button is never pressed, so it never clicks.
    if (isEnabled() && !m_dragable)
        QToolButton::mousePressEvent(event);
}

void DragableToolButton::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_dragable) {
        // The distance is the sum of both offsets: with a start distance of 10, a move by (6, 3)
        // gives 9 and is ignored, while (6, 4) gives 10 and goes on.
        if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        // A button without data has nothing to carry and stays put. The press position is not
        // reset, so later moves beyond the distance emit the signal again while the left button is
        // held.
        if (data().isValid())
            emit startButtonMove(this);
    }
    if (isEnabled() && !m_dragable)
        QToolButton::mouseMoveEvent(event);
}

// With any corner but NONE the base class paints nothing, so text and menu arrow do not appear,
// only the piece and the icon.
void DragableToolButton::paintEvent(QPaintEvent* event)
{
    if (m_corner == ToolbarButtonCorner::NONE) {
        QToolButton::paintEvent(event);
        return;
    }
    // While customising, every button looks alike: enabled, up, unchecked.
    const bool checked = !m_dragable && isChecked();
    const bool pressed = !m_dragable && isDown();
    const bool enabled = m_dragable || isEnabled();
    QPainter painter(this);
    paintPiece(painter, checked, pressed);
    paintIcon(painter, pressed, enabled);
}

void DragableToolButton::paintPiece(QPainter& painter, bool checked, bool pressed)
{
    const int W = width() - 1;
    const int H = height() - 1;
    const Piece piece = m_bigButton ? bigPiece(m_corner, W, H) : smallPiece(m_corner, W, H);

    // The fill goes first and without a pen; otherwise the polygon's closing edges would show even
    // where the outline leaves them out.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillGradient(m_bigButton, m_corner, checked, pressed, H));
    if (piece.isRectangle)
        painter.drawRect(piece.rectangle);
    else
        painter.drawPolygon(piece.fill);

    painter.setBrush(Qt::NoBrush);
    // A checked button is outlined all round, including edges an unchecked one leaves to its
    // neighbour, so the highlight is closed.
    if (checked) {
        painter.setPen(QColor(43, 114, 212));
        if (piece.isRectangle)
            painter.drawRect(piece.rectangle);
        else
            painter.drawPolygon(piece.fill);
    } else {
        painter.setPen(QColor(128, 128, 128));
        if (piece.isRectangle)
            painter.drawRect(piece.rectangle);
        else
            painter.drawLines(piece.outline);
    }

    QVector<QPoint> soft;
    QVector<QPoint> diagonal;
    cornerPixels(piece, W, H, soft, diagonal);
    painter.setPen(checked ? QColor(43, 114, 212, 100) : QColor(128, 128, 128, 100));
    painter.drawPoints(soft);
    // The checked polygon's own edge already crosses the diagonal pixels; the open outline does
    // not reach them.
    if (!checked) {
        painter.setPen(QColor(128, 128, 128, 220));
        painter.drawPoints(diagonal);
    }
}

// Runs after paintPiece, so the reduced opacity fades only the icon and not the piece below it.
// Without a default action the piece stays blank.
void DragableToolButton::paintIcon(QPainter& painter, bool pressed, bool enabled)
{
    QAction* action = defaultAction();
    if (!action)
        return;
    // The normal, off pixmap is requested in every state; disabled, pressed and checked show
    // through opacity, offset and the piece's colours.
    const QPixmap pixmap = action->icon().pixmap(QSize(kIconSize, kIconSize), QIcon::Normal, QIcon::Off);
    // Centres the icon: a big button of 46 x 58 puts it at (13, 19), a small one of 32 x 29 at (6,
    // 4) after integer division.
    QPoint corner((width() - kIconSize) / 2, (height() - kIconSize) / 2);
    if (pressed)
        corner += QPoint(2, 2);
    painter.setOpacity(enabled ? 1.0 : 0.5);
    painter.drawPixmap(corner, pixmap);
    painter.setOpacity(1.0);
}
