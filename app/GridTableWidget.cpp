#include "GridTableWidget.h"

#include <QMouseEvent>
#include <QPainter>

GridTableWidget::GridTableWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    resize(sizeHint());
}

QSize GridTableWidget::sizeHint() const
{
    return QSize(m_columns * kCell + 1, m_rows * kCell + 1);
}

QPoint GridTableWidget::cellAt(const QPoint& point) const
{
    if (point.x() < 0 || point.y() < 0)
        return QPoint();
    const int column = point.x() / kCell + 1;
    const int row = point.y() / kCell + 1;
    if (column > m_columns || row > m_rows)
        return QPoint();
    return QPoint(column, row);
}

void GridTableWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const QRect cell(column * kCell, row * kCell, kCell, kCell);
            const bool picked = column < m_hover.x() && row < m_hover.y();
            painter.fillRect(cell, picked ? palette().highlight() : palette().base());
            painter.drawRect(cell);
        }
}

void GridTableWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_hover = cellAt(event->pos());
    // Reaching the last row or column offers one more.
    const int rows = qMin(kMaxRows, qMax(m_rows, m_hover.y() + 1));
    const int columns = qMin(kMaxColumns, qMax(m_columns, m_hover.x() + 1));
    if (rows != m_rows || columns != m_columns) {
        m_rows = rows;
        m_columns = columns;
        resize(sizeHint());
        emit adjustSize();
    }
    update();
}

void GridTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->pos());
    if (cell.isNull())
        return;
    emit insertTable(cell.y(), cell.x());
    emit closeWidget();
}

void GridTableWidget::leaveEvent(QEvent*)
{
    m_hover = QPoint();
    update();
}
