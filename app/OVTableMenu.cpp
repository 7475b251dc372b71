#include "OVTableMenu.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

OVTableSizeWidget::OVTableSizeWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFixedSize(kColumns * kCell + 1, kRows * kCell + 1);
}

QPoint OVTableSizeWidget::cellAt(const QPoint& point) const
{
    if (point.x() < 0 || point.y() < 0)
        return QPoint();
    const int column = point.x() / kCell + 1;
    const int row = point.y() / kCell + 1;
    if (column > kColumns || row > kRows)
        return QPoint();
    return QPoint(column, row);
}

void OVTableSizeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell(column * kCell, row * kCell, kCell, kCell);
            const bool picked = column < m_hover.x() && row < m_hover.y();
            painter.fillRect(cell, picked ? palette().highlight() : palette().base());
            painter.drawRect(cell);
        }
}

void OVTableSizeWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_hover = cellAt(event->pos());
    update();
}

void OVTableSizeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint cell = cellAt(event->pos());
    if (cell.isNull())
        return;
    emit insertTable(cell.y(), cell.x());
    if (auto* menu = qobject_cast<QMenu*>(parentWidget()))
        menu->close();
}

OVTableMenu::OVTableMenu(QWidget* parent)
    : QMenu(parent)
{
    m_picker = new OVTableSizeWidget(this);
    auto* holder = new QWidgetAction(this);
    holder->setDefaultWidget(m_picker);
    addAction(holder);
}
