// One column of the main toolbar: either one big button or two small ones
// stacked, kept in shape by blank buttons (buttons without an action) while
// a slot is free. Its place in a group of columns decides how its buttons
// round their corners.
#pragma once

#include "DragableToolButton.h"

#include <QDebug>
#include <QWidget>

#include <ostream>

class QAction;
class QBoxLayout;

namespace ToolbarBookEnd {
// Where a column stands in the group between two separators.
enum Style {
    LEFT_END = 0,
    INSIDE = 1,
    RIGHT_END = 2,
    SINGLE = 3,
    NONE = 4
};
} // namespace ToolbarBookEnd

class ButtonColumn : public QWidget
{
    Q_OBJECT
public:
    // The number of small buttons a column holds.
    static constexpr int MAX_ITEMS = 2;

    explicit ButtonColumn(QWidget* parent);
    ~ButtonColumn() override;

    // Appends a new button for the action; refused for a null action, a full
    // column, or a big button in a column that holds anything.
    bool addButtonAction(QAction* action, bool bigButton);
    // A new button for the action at the index (negative: after the real
    // buttons); refused as addButtonAction.
    bool insertButtonAction(int index, QAction* action, bool bigButton);
    // Puts an existing button into the column. The caller checks first that
    // the slot is open; a third real button is not refused here.
    bool insertButton(DragableToolButton* button, int index);
    // Every button showing the action gives way to a blank and is deleted.
    bool removeButtonAction(QAction* action);
    // Takes the button out, leaving a blank in its place; the button is
    // neither deleted nor reparented. Null when the column does not hold it.
    DragableToolButton* evictButton(DragableToolButton* button);
    DragableToolButton* evictButton(int index);
    // A big button becomes small; its blank companion goes below it when
    // blankBelow is set, above it otherwise.
    void convertToSmallButton(bool blankBelow);
    // A lone small button becomes big; false when two real buttons share the
    // column.
    bool convertToBigButton();
    void removeBlankButtons();
    // Fills the column with blanks up to two items; blanks are always small.
    void populateWithBlankButtons(QSize size);

    void setBookEndStyle(ToolbarBookEnd::Style style);
    ToolbarBookEnd::Style bookEndStyle() const { return m_style; }

    // Full: a big button (real or blank) or two real buttons. Empty: no real
    // button. A column that lost its big button is both.
    bool isFull() const;
    bool isEmpty() const;
    bool isBigButtonOccupied() const;
    int realItemsCount() const;
    // Whether a small button may come in at the index.
    bool isButtonIndexOpen(int index) const;
    // The slot of the button showing the same action; -1 when none.
    int getButtonIndex(DragableToolButton* button) const;
    QAction* getAnyButtonAction() const;
    // Appends the real buttons in slot order.
    void buttons(QList<DragableToolButton*>& list) const;
    DragableToolButton* buttonAtIndex(int index) const;
    // The button at a point of the column; null without real buttons.
    DragableToolButton* buttonAt(int x, int y);
    virtual QWidget* widgetForAction(QAction* action) const;

private:
    DragableToolButton* newButton(QAction* action, bool bigButton);
    // A button of the column goes: an action's own button back to its
    // action, any other is deleted.
    static void dispose(QWidget* widget);
    DragableToolButton* newBlank(bool bigButton);
    // A blank with the size, big state and corner of the button it stands
    // in for.
    DragableToolButton* blankFor(const DragableToolButton* button);
    static bool isReal(const QWidget* widget);
    static bool isBlank(const QWidget* widget);
    // Takes the item at the index out of the layout and deletes its widget.
    void deleteItemAt(int index);

    QBoxLayout* m_layout;
    ToolbarBookEnd::Style m_style = ToolbarBookEnd::NONE;
};

// "ButtonColumn (<style>): " and "<slot>:[<text>]" for each real button: the
// window icon text here, the action text on a QDebug.
std::ostream& operator<<(std::ostream& stream, const ButtonColumn& column);
QDebug operator<<(QDebug debug, const ButtonColumn& column);
