// The rows by columns picker of the "Table" menu: the cells up to the one
// under the pointer are marked, and a click picks that size. The grid grows
// while the pointer reaches its last row or column.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

class GridTableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GridTableWidget(QWidget* parent);

    static constexpr int kRows = 8;
    static constexpr int kColumns = 10;
    static constexpr int kMaxRows = 20;
    static constexpr int kMaxColumns = 20;
    static constexpr int kCell = 18;

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // The cell under a point of the widget, as (column, row) counted from 1;
    // (0, 0) outside the grid.
    QPoint cellAt(const QPoint& point) const;
    QSize sizeHint() const override;

signals:
    // The wanted size changed.
    void adjustSize();
    void insertTable(int rows, int columns);
    void closeWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_rows = kRows;
    int m_columns = kColumns;
    QPoint m_hover;
};
