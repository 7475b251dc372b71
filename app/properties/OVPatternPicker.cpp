/*
 * Paints the hatch patterns as a grid of cells and turns mouse positions into a pattern index. A
 * press only sets a flag; a move or a release runs updateSelection twice, first to clear and then
 * to set the cells under the pointer, and the release emits patternChanged. Hover and selection
 * are kept as row and column, with -1 for none, and paintEvent draws a highlight behind either
 * cell.
 */
#include "OVPatternPicker.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "SDHatchBrush.h"

namespace {

// The inline helpers in the header use the literal 48; both must change together, or painted cells
// and mouse positions no longer match.
const int kCell = 48;
const int kColumns = 4;

// The same patterns the hatch brush draws for the styles of the indices.
const Qt::BrushStyle kStyles[] = {
    Qt::HorPattern,    Qt::VerPattern,    Qt::FDiagPattern,  Qt::BDiagPattern,     Qt::CrossPattern,
    Qt::Dense7Pattern, Qt::Dense6Pattern, Qt::Dense5Pattern, Qt::Dense4Pattern,    Qt::Dense3Pattern,
    Qt::Dense2Pattern, Qt::Dense1Pattern, Qt::DiagCrossPattern, Qt::SolidPattern};
const int kPatterns = sizeof(kStyles) / sizeof(kStyles[0]);

QRect square(int from, int to)
{
    return QRect(QPoint(from, from), QPoint(to, to));
}

} // namespace

OVPatternPicker::OVPatternPicker(QWidget* parent, bool selectionFollowsMouse)
    : QWidget(parent)
    , m_rows(SDHatchBrush::GetSupportPatterns() / kColumns + 1)
    , m_cellInset(style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1)
{
    setAttribute(Qt::WA_MouseTracking, selectionFollowsMouse);
    setFixedSize(sizeHint());
}

QSize OVPatternPicker::sizeHint() const
{
    const_cast<OVPatternPicker*>(this)->ensurePolished();
    // m_rows must be set before the constructor calls this. With 14 supported patterns it is 14 /
    // 4 + 1 = 4, giving 192 x 192; the height stops at 480, ten rows.
    return QSize(kColumns * kCell, qMin(m_rows * kCell, 480));
}

bool OVPatternPicker::selectionFollowsMouse() const
{
    // The widget attribute itself holds the setting; with it on, Qt also sends moves while no
    // button is down.
    return testAttribute(Qt::WA_MouseTracking);
}

void OVPatternPicker::setSelectionFollowsMouse(bool follows)
{
    setAttribute(Qt::WA_MouseTracking, follows);
}

Qt::BrushStyle OVPatternPicker::patternStyle(int index)
{
    return index >= 0 && index < kPatterns ? kStyles[index] : Qt::NoBrush;
}

int OVPatternPicker::currentPatternIndex() const
{
    if (m_selectedRow < 0 || m_selectedColumn < 0)
        return -1;
    return kColumns * m_selectedRow + m_selectedColumn;
}

void OVPatternPicker::setSelectedPattern(int index)
{
    if (index >= 0 && index < kPatterns) {
        // Index 6 gives row 1, column 2, and 13 gives row 3, column 1.
        m_selectedRow = index / kColumns;
        m_selectedColumn = index % kColumns;
    } else {
        m_selectedRow = -1;
        m_selectedColumn = -1;
    }
    m_hoverRow = -1;
    m_hoverColumn = -1;
    update();
}

void OVPatternPicker::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void OVPatternPicker::repaintCell(int row, int column)
{
    // For the cleared cell (-1, -1) the rectangle lies at (-48, -48), outside the widget, so
    // callers need not check first.
    update(QRect(columnX(column), rowY(row), kCell, kCell));
}

void OVPatternPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void OVPatternPicker::mouseMoveEvent(QMouseEvent* event)
{
    updateSelection(event->pos(), true);
    updateSelection(event->pos(), false);
}

void OVPatternPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_pressed must still be true for both passes: with selectionFollowsMouse on, they move the
    // selection only during a press. A release at (100, 50) selects column 2, row 1, which is
    // index 6.
    updateSelection(event->pos(), true);
    updateSelection(event->pos(), false);
    m_pressed = false;
    const int index = currentPatternIndex();
    // Empty cells of the last row and places past the grid name no pattern.
    if (index >= 0 && index < kPatterns)
        emit patternChanged(index);
}

void OVPatternPicker::updateSelection(const QPoint& point, bool clear)
{
    // Kept from before the change so that the cell losing the hover can be repainted at the end.
    const int hoverRow = m_hoverRow, hoverColumn = m_hoverColumn;
    if (clear) {
        m_hoverRow = -1;
        m_hoverColumn = -1;
        if (m_pressed) {
            repaintCell(m_selectedRow, m_selectedColumn);
            m_selectedRow = -1;
            m_selectedColumn = -1;
            return;
        }
    } else {
        m_hoverRow = rowAt(point.y());
        m_hoverColumn = columnAt(point.x());
        if (!selectionFollowsMouse()) {
            m_selectedRow = m_hoverRow;
            m_selectedColumn = m_hoverColumn;
        }
        if (m_pressed) {
            repaintCell(m_selectedRow, m_selectedColumn);
            m_selectedRow = m_hoverRow;
            m_selectedColumn = m_hoverColumn;
        }
    }
    repaintCell(hoverRow, hoverColumn);
}

void OVPatternPicker::paintCell(QPainter* painter, const QRect& rect, int row, int column)
{
    if (row < 0 || column < 0 || kColumns * row + column >= kPatterns)
        return;
    painter->fillRect(rect, QBrush(m_color, kStyles[kColumns * row + column]));
}

void OVPatternPicker::paintCellFrame(QPainter* painter, const QRect& rect)
{
    QStyleOptionFrame option;
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    option.midLineWidth = 1;
    option.rect = rect;
    option.palette = palette();
    option.state = QStyle::State_Enabled | QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &option, painter, this);
}

void OVPatternPicker::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect();
    int firstRow = 0, endRow = height() / kCell, firstColumn = 0, endColumn = width() / kCell;
    // A rectangle from repaintCell covers one whole cell, so only that is drawn: (96, 48) with
    // size 48 x 48 gives row 1, column 2. For other sizes the whole grid is drawn.
    if (area.width() % kCell == 0 && area.height() % kCell == 0) {
        firstRow = area.top() / kCell;
        endRow = (area.bottom() + 1) / kCell;
        firstColumn = area.left() / kCell;
        endColumn = (area.right() + 1) / kCell;
    }
    const int w = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    QPainter painter(this);
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = firstColumn; column < endColumn; ++column) {
            const int index = kColumns * row + column;
            if (index < 0 || index >= kPatterns)
                continue;
            painter.translate(columnX(column), rowY(row));
            // With a frame width of 1 the inset is 2, so the frame spans 2 to 45 and the pattern 3
            // to 44. A highlighted cell grows by one pixel on each side, to 1 to 46 and 2 to 45.
            int d = m_cellInset;
            if ((row == m_hoverRow && column == m_hoverColumn) || (row == m_selectedRow && column == m_selectedColumn)) {
                painter.fillRect(square(0, kCell - 1), palette().color(QPalette::Current, QPalette::Highlight));
                --d;
            }
            paintCellFrame(&painter, square(d, kCell - 1 - d));
            paintCell(&painter, square(d + w, kCell - 1 - d - w), row, column);
            // Undone so that the next cell's offset again counts from the widget's corner.
            painter.translate(-columnX(column), -rowY(row));
        }
    }
}
