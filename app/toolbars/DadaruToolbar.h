// A tool bar that lays its tools out in button columns (one big or two
// small buttons each). Columns between two separators form a group whose
// ends are rounded; the main toolbar drives the moves between columns while
// the user rearranges the tools.
#pragma once

#include "ButtonColumn.h"

#include <QList>
#include <QMap>
#include <QToolBar>

class DragableToolButton;

class DadaruToolbar : public QToolBar
{
    Q_OBJECT
public:
    static constexpr int SEPARATOR_WIDTH = 10;
    static constexpr int BIG_BUTTON_HEIGHT = 60;
    static constexpr int SMALL_BUTTON_HEIGHT = 32;

    explicit DadaruToolbar(QWidget* parent);
    ~DadaruToolbar() override;

    // Appends a tool: into the last column while it has room, else into a
    // new column.
    void addAction(QAction* action, bool bigButton);
    // Puts a tool in front of, or into the column of, the tool or separator
    // whose action is before; the slot follows wasDnDFromTop.
    void insertAction(QAction* before, QAction* action, bool bigButton);
    // Takes the tool's button away; a column left empty goes too. The
    // action itself stays.
    void removeAction(QAction* action);
    // A separator widget, recognised by its window icon text "separator";
    // a null before appends it.
    QAction* insertSeparator(QAction* before, bool expanding);
    virtual QAction* addSeparator();
    virtual QAction* addWidget(QWidget* widget);
    virtual QAction* insertWidget(QAction* before, QWidget* widget);

    // The button showing the action when button is set, else its column.
    QWidget* widgetForAction(QAction* action, bool button) const;
    QWidget* widgetForAction(QAction* action) const { return widgetForAction(action, false); }
    ButtonColumn* columnForAction(QAction* action) const;
    ButtonColumn* columnForButton(DragableToolButton* button) const;
    // The button's column; the columns before and after it are written to
    // left and right, which keep their value at either end.
    ButtonColumn* neighbors(DragableToolButton* button, ButtonColumn*& left, ButtonColumn*& right) const;
    // The widget of the toolbar item before or after the widget's own item,
    // separators included; null at either end or for a foreign widget.
    QWidget* getLeftNeighbor(QWidget* widget) const;
    QWidget* getRightNeighbor(QWidget* widget) const;
    // The column of the button under a point of the toolbar.
    ButtonColumn* columnAt(int x, int y);
    // The button under a point of the toolbar; a separator or any other
    // child is itself the answer.
    QWidget* buttonAt(int x, int y);

    // Exchanges the button's column with a neighbouring one; each place
    // keeps its book-end style.
    void swapColumns(DragableToolButton* button, ButtonColumn* other);
    // Makes the button big: in place when its column has room, else in a
    // new column in front of it.
    void convertToBigButton(DragableToolButton* button);
    // Puts the column list into toolbar order and restyles every group.
    void syncColumns();
    void removeEmptyColumns();
    // Removes every column and every toolbar item.
    void clear();

    bool wasDnDFromTop() const { return m_wasDnDFromTop; }
    void setWasDnDFromTop(bool fromTop) { m_wasDnDFromTop = fromTop; }
    const QList<ButtonColumn*>& columns() const { return m_columns; }
    // Each separator widget and its toolbar action.
    const QMap<QWidget*, QAction*>& separators() const { return m_separators; }
    QAction* columnAction(ButtonColumn* column) const { return m_columnActions.value(column, nullptr); }
    static bool isSeparator(const QWidget* widget);

public slots:
    virtual void slotButtonRemoved(QAction* act);
    virtual void slotStartButtonMove(QWidget* buttonWidget);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Puts a column made by the caller in front of before (null: at the
    // end) and at the end of the column list; syncColumns sorts it in.
    void addColumnBefore(QAction* before, ButtonColumn* column);
    // Moves a column of the toolbar in front of before; it keeps its action.
    void moveColumnBefore(ButtonColumn* column, QAction* before);

private:
    ButtonColumn* newColumn(ToolbarBookEnd::Style style);
    // Adds the column to the toolbar in front of before (null: at the end)
    // and records its action.
    void placeColumn(QAction* before, ButtonColumn* column);
    // Takes the column off the toolbar and deletes it; the neighbour at the
    // end it leaves becomes that end.
    void removeColumn(ButtonColumn* column);
    void connectWidgetFromAction(QAction* action);
    void disconnectWidgetFromAction(QAction* action);

    QList<ButtonColumn*> m_columns;
    QMap<ButtonColumn*, QAction*> m_columnActions;
    QMap<QWidget*, QAction*> m_separators;
    bool m_wasDnDFromTop = true;
};
