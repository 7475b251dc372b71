// The "Table" action's menu: hosts the rows by columns picker and keeps the
// size it asks for.
#pragma once

#include <QMenu>

class GridTableWidget;

class OVTableMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OVTableMenu(QWidget* parent);
    // Callers connect to its insertTable(int, int) and closeWidget().
    GridTableWidget* getTableWidget() const { return m_grid; }
    QSize sizeHint() const override;

public slots:
    // Follows the grid's new size.
    void adjustSize();
    // A size was picked or the pick cancelled: the menus it was opened from
    // (the Insert menu) close with it, as after any menu command.
    void closeMenus();

private:
    GridTableWidget* m_grid;
};
