/*
 * Draws a grid of cells and turns pointer moves and clicks into a table size. A move sets the
 * hover rectangle and asks for a repaint, the paint records the last lit cell as the selection,
 * and the release emits it, so the emitted size is the one last painted. A change of m_rows or
 * m_columns must be followed by layoutGrid and a resize, because the rectangles are computed from
 * them.
 */
#include "GridTableWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor& lineColour()
{
    static const QColor colour(0, 0, 0, 255);
    return colour;
}

const QColor& highlightColour()
{
    static const QColor colour(127, 127, 255, 255);
    return colour;
}

const QColor& captionColour()
{
    static const QColor colour(200, 200, 200, 255);
    return colour;
}

} // namespace

GridTableWidget::GridTableWidget(QWidget* parent)
    : QWidget(parent)
{
    layoutGrid();
    // Without tracking, moves would arrive only while a button is held, and no cell would light up
    // before the press.
    setAttribute(Qt::WA_MouseTracking, true);
    if (parent)
        connect(this, &GridTableWidget::closeWidget, parent, &QWidget::hide);
}

GridTableWidget::~GridTableWidget() = default;

QSize GridTableWidget::sizeHint() const
{
    return QSize(kPitch * m_columns + 3, kPitch * m_rows + 39);
}

void GridTableWidget::layoutGrid()
{
    m_cells.clear();
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            auto cell = std::make_shared<GridCell>();
            cell->row = r;
            cell->column = c;
            // QRect corners are inclusive: column 0 spans 3 to 26 and column 1 spans 30 to 53, so
            // cells are 24 wide with gaps of 3.
            cell->rect = QRect(QPoint(3 + kPitch * c, 3 + kPitch * r), QPoint(26 + kPitch * c, 26 + kPitch * r));
            m_cells.append(cell);
        }
    m_caption = QRect(QPoint(3, kPitch * m_rows + 6), QPoint(kPitch * m_columns - 1, kPitch * m_rows + 35));
}

std::shared_ptr<GridTableWidget::GridCell> GridTableWidget::index(int row, int column) const
{
    for (const std::shared_ptr<GridCell>& cell : m_cells)
        if (cell->row == row && cell->column == column)
            return cell;
    return std::shared_ptr<GridCell>();
}

void GridTableWidget::reset()
{
    m_rows = kDefaultRows;
    m_columns = kDefaultColumns;
    m_hover = QRect();
    const QSize size = sizeHint();
    layoutGrid();
    resize(size);
    emit adjustSize();
}

void GridTableWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    // Repaints the old area first, so that cells outside the new one lose their highlight.
    update(m_hover);
    m_overCaption = false;
    if (m_caption.contains(event->pos())) {
        m_hover = QRect();
        m_overCaption = true;
        update();
    } else if (isVisible()) {
        // The far edge falls into the gap behind the pointer's cell: x = 40 gives 41 / 27 = 1 and
        // an edge at 56, past column 1 and just short of column 2, which starts at 57.
        m_hover = QRect(QPoint(0, 0), QPoint(((x + 1) / kPitch) * kPitch + 29, ((y + 1) / kPitch) * kPitch + 29));
    }

    if (m_pressed) {
        int columns = m_columns;
        // One move adds at most one column and one row; 8 columns grow once x passes 219.
        if (x > kPitch * m_columns + 3)
            columns = qMin(m_columns + 1, kMostCells);
        int rows = m_rows;
        if (y > kPitch * m_rows + 3)
            rows = qMin(m_rows + 1, kMostCells);
        if (rows > m_rows || columns > m_columns) {
            m_rows = rows;
            m_columns = columns;
            const QSize size = sizeHint();
            layoutGrid();
            resize(size);
            emit adjustSize();
        }
    }
    update(m_hover);
    update(m_caption);
}

void GridTableWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_caption.contains(event->pos()) && m_overCaption) {
        emit closeWidget();
        // reset leaves m_overCaption set, which keeps the release after this press from inserting
        // a table.
        reset();
        m_pressed = false;
        return;
    }
    m_pressed = true;
}

void GridTableWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
    // Released over "Cancel", even after a press on the grid: no table.
    if (!m_overCaption && m_selectedRow >= 0 && m_selectedColumn >= 0)
        emit insertTable(m_selectedRow + 1, m_selectedColumn + 1);
    emit closeWidget();
    reset();
}

void GridTableWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_selectedRow = 0;
    m_selectedColumn = 0;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            // Set before the skip below, so the caption gets this pen even when no cell is
            // repainted.
            painter.setPen(lineColour());
            const std::shared_ptr<GridCell> cell = index(r, c);
            if (!cell || !cell->rect.intersects(event->rect()))
                continue;
            if (cell->rect.intersects(m_hover)) {
                painter.fillRect(cell->rect, highlightColour());
                // Cells run row by row, so the last lit one is at the bottom right: a hover edge
                // of 56 both ways ends at row 1, column 1, and the caption says 2 x 2.
                m_selectedRow = r;
                m_selectedColumn = c;
            }
            painter.drawRect(cell->rect);
        }

    if (m_overCaption) {
        painter.fillRect(m_caption, captionColour());
        m_captionText = tr("Cancel");
    } else {
        m_captionText = tr("%1 x %2 table").arg(m_selectedRow + 1).arg(m_selectedColumn + 1);
    }
    painter.drawRect(m_caption);
    painter.drawText(m_caption, Qt::AlignHCenter | Qt::AlignVCenter, m_captionText);
}
