/*
 * Draws a grid of fixed colours and tracks two cells in it: the one under the mouse and the
 * selected one. Mouse moves and releases go through updateSelection, which changes these cells and
 * asks for a repaint of the cells affected; paintEvent then draws from the same members. Releasing
 * the left button emits colorChanged, while setCurrentColor and setSelectedColor change the
 * selection silently. A row and column of -1 stand for no cell.
 */
#include "OVColorPicker.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The header's columnX, rowY, columnAt and rowAt use 22 directly, so the cell size must be changed
// there too. Likewise kColours has to equal kColumns times the constructor's row count, 8 * 5.
const int kCell = 22;
const int kColumns = 8;
const int kColours = 40;

// Row by row, from the top left.
const QRgb kStandard[kColours] = {
    0x000000, 0xA52A00, 0x004040, 0x005500, 0x00005E, 0x00008B, 0x4B0082, 0x282828,
    0x8B0000, 0xFF6820, 0x8B8B00, 0x009300, 0x388E8E, 0x0000FF, 0x7B7BC0, 0x666666,
    0xFF0000, 0xFFAD5B, 0x32CD32, 0x3CB371, 0x7FFFD4, 0x7D9EC0, 0x800080, 0x808080,
    0xFFC0CB, 0xFFD700, 0xFFFF00, 0x00FF00, 0x40E0D0, 0xC0FFFF, 0x480048, 0xC0C0C0,
    0xFFE4E1, 0xD2B48C, 0xFFFFE0, 0x98FB98, 0xAFEEEE, 0x68838B, 0xE6E6FA, 0xFFFFFF};

// Built on the first call and kept until the program ends, so the returned pointer stays valid.
const QColor* standardColours()
{
    static const QColor* table = [] {
        static QColor colours[kColours];
        // The table entries have no alpha byte; qRgb supplies a full one.
        for (int i = 0; i < kColours; ++i)
            colours[i] = QColor(qRgb(qRed(kStandard[i]), qGreen(kStandard[i]), qBlue(kStandard[i])));
        return colours;
    }();
    return table;
}

// The cell rectangle inset by k on every side.
QRect insetCell(const QRect& cell, int k)
{
    // Leaves a square of 22 - 2k pixels: k = 3 gives 16.
    return QRect(QPoint(cell.left() + k, cell.top() + k), QPoint(cell.left() + kCell - 1 - k, cell.top() + kCell - 1 - k));
}

} // namespace

// Starts with the top left cell both hovered and selected, so currentColor is black until
// something else is chosen.
OVColorPicker::OVColorPicker(QWidget* parent, bool followsMouse)
    : QWidget(parent)
    , m_rows(5)
    , m_cellMargin(style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1)
    , m_hoverRow(0)
    , m_hoverColumn(0)
    , m_currentRow(0)
    , m_currentColumn(0)
    , m_mousePressed(false)
{
    setAttribute(Qt::WA_MouseTracking, followsMouse);
    // sizeHint reads m_rows, which is already set here. The grid comes to 176 by 110 pixels.
    setFixedSize(sizeHint());
}

QSize OVColorPicker::sizeHint() const
{
    return QSize(kColumns * kCell, qMin(kCell * m_rows, 480));
}

// The widget's mouse-tracking attribute is the only store of this setting.
bool OVColorPicker::selectionFollowsMouse() const
{
    return testAttribute(Qt::WA_MouseTracking);
}

void OVColorPicker::setSelectionFollowsMouse(bool follows)
{
    setAttribute(Qt::WA_MouseTracking, follows);
}

int OVColorPicker::currentColorIndex() const
{
    return m_currentRow * kColumns + m_currentColumn;
}

QColor OVColorPicker::standardColor(int index)
{
    if (index < 0 || index >= kColours)
        return QColor(0xFFFFFFFF);
    return standardColours()[index];
}

QColor OVColorPicker::currentColor() const
{
    return standardColor(currentColorIndex());
}

void OVColorPicker::setCurrentColor(int index)
{
    if (index >= 0 && index < kColours) {
        // Index 19 becomes row 2, column 3.
        m_currentRow = index / kColumns;
        m_currentColumn = index % kColumns;
    } else {
        m_currentRow = -1;
        m_currentColumn = -1;
    }
    // The hover mark is dropped as well, so that the chosen cell is the only one highlighted until
    // the mouse moves again.
    m_hoverRow = -1;
    m_hoverColumn = -1;
    update();
}

void OVColorPicker::setSelectedColor(unsigned int rgb)
{
    // The table's colours are opaque, so alpha is forced to full before comparing; otherwise
    // 0x00FF0000 would not equal the red cell.
    const QColor wanted(QRgb(rgb | 0xFF000000u));
    for (int i = 0; i < kColours; ++i) {
        if (standardColours()[i] == wanted) {
            setCurrentColor(i);
            return;
        }
    }
    setCurrentColor(-1);
}

void OVColorPicker::mousePressEvent(QMouseEvent* event)
{
    // The press just sets the flag. The selection changes with the next move or with the release.
    if (event->button() == Qt::LeftButton)
        m_mousePressed = true;
}

void OVColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    // The first call takes the marks off the old cells, the second puts them on the cell under the
    // pointer.
    updateSelection(event->pos(), true);
    updateSelection(event->pos(), false);
}

void OVColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    updateSelection(event->pos(), true);
    updateSelection(event->pos(), false);
    // Cleared only after both updates: with tracking on, the flag is what lets the release select
    // the cell.
    m_mousePressed = false;
    emit colorChanged(currentColor());
}

void OVColorPicker::repaintCell(int row, int column)
{
    update(QRect(columnX(column), rowY(row), kCell, kCell));
}

void OVColorPicker::updateSelection(const QPoint& point, bool clear)
{
    // Remembers the old cells, since the one losing its mark needs repainting as much as the one
    // gaining it. For -1, -1 repaintCell asks for a square at -22, -22, which lies outside the
    // widget and draws nothing.
    const int oldHoverRow = m_hoverRow, oldHoverColumn = m_hoverColumn;
    const int oldRow = m_currentRow, oldColumn = m_currentColumn;
    if (clear) {
        m_hoverRow = -1;
        m_hoverColumn = -1;
        if (m_mousePressed) {
            m_currentRow = -1;
            m_currentColumn = -1;
        }
    } else {
        m_hoverRow = rowAt(point.y());
        m_hoverColumn = columnAt(point.x());
        // With tracking on, a plain move shifts just the hover mark, and the selection goes along
        // while the left button is down. With tracking off, Qt sends moves only while a button is
        // held, and the selection goes with the hover.
        if (!selectionFollowsMouse() || m_mousePressed) {
            m_currentRow = m_hoverRow;
            m_currentColumn = m_hoverColumn;
        }
    }
    if (oldHoverRow != m_hoverRow || oldHoverColumn != m_hoverColumn) {
        repaintCell(oldHoverRow, oldHoverColumn);
        repaintCell(m_hoverRow, m_hoverColumn);
    }
    if (oldRow != m_currentRow || oldColumn != m_currentColumn) {
        repaintCell(oldRow, oldColumn);
        repaintCell(m_currentRow, m_currentColumn);
    }
}

void OVColorPicker::paintCell(QPainter* painter, const QRect& rect, int row, int column)
{
    painter->fillRect(rect, standardColor(row * kColumns + column));
}

void OVColorPicker::paintCellFrame(QPainter* painter, const QRect& rect)
{
    const int fw = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    QStyleOptionFrame option;
    option.rect = rect;
    option.palette = palette();
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    option.lineWidth = fw;
    option.midLineWidth = 1;
    style()->drawPrimitive(QStyle::PE_Frame, &option, painter, this);
}

void OVColorPicker::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect();
    int firstRow = 0, lastRow = height() / kCell, firstColumn = 0, lastColumn = width() / kCell;
    // An area of whole cells, such as repaintCell asks for, limits the loops to those cells: for
    // row 2, column 3 it is 66, 44, 22, 22, giving rows 2 to 3 and columns 3 to 4, the ends
    // excluded. Other sizes repaint the whole grid.
    if (area.width() % kCell == 0 && area.height() % kCell == 0) {
        firstRow = area.top() / kCell;
        lastRow = (area.bottom() + 1) / kCell;
        firstColumn = area.left() / kCell;
        lastColumn = (area.right() + 1) / kCell;
    }
    const int fw = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int m = m_cellMargin;
    QPainter painter(this);
    for (int row = firstRow; row < lastRow; ++row) {
        for (int column = firstColumn; column < lastColumn; ++column) {
            const QRect cell(columnX(column), rowY(row), kCell, kCell);
            const bool highlighted = (row == m_hoverRow && column == m_hoverColumn) ||
                                     (row == m_currentRow && column == m_currentColumn);
            // With a frame width of 1 the margin is 2, so the frame is inset by 2 and the colour
            // by 3. A highlighted cell is first filled with the highlight colour, then both insets
            // shrink by 1, which makes the square larger and leaves a ring of highlight around it.
            int frameInset = m, squareInset = m + fw;
            if (highlighted) {
                painter.fillRect(cell, palette().color(QPalette::Highlight));
                frameInset = m - 1;
                squareInset = m - 1 + fw;
            }
            paintCellFrame(&painter, insetCell(cell, frameInset));
            paintCell(&painter, insetCell(cell, squareInset), row, column);
        }
    }
}
