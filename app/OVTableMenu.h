// The "Table" action's menu: a rows by columns picker.
#pragma once

#include <QMenu>
#include <QWidget>

// The picker: a grid of cells; a click picks the size up to that cell.
class OVTableSizeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OVTableSizeWidget(QWidget* parent);
    static const int kRows = 8;
    static const int kColumns = 10;
    static const int kCell = 18;
    // The cell under a point of the widget, 1-based; (0, 0) outside.
    QPoint cellAt(const QPoint& point) const;

signals:
    void insertTable(int rows, int columns);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_hover;
};

class OVTableMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OVTableMenu(QWidget* parent);
    OVTableSizeWidget* getTableWidget() const { return m_picker; }

private:
    OVTableSizeWidget* m_picker;
};
