/*
 * Stacks toolbar buttons in a vertical layout that holds either one big button or small slots, the
 * unused ones filled with blanks. The layout itself is the record of what is where: a button with
 * a default action is real, one without is blank, and the queries work this out afresh on each
 * call. New buttons come from newButton, which may borrow the action's own widget, so discarded
 * buttons must go through dispose. Taking a button out puts a blank in its place, which keeps the
 * other button in its slot.
 */
#include "ButtonColumn.h"

#include "DragableWidgetAction.h"

#include <QAction>
#include <QBoxLayout>

namespace {

// The corner a button draws in the first and in the second slot of a column
// of each book-end style.
ToolbarButtonCorner::Corner cornerFor(ToolbarBookEnd::Style style, int slot)
{
    using namespace ToolbarButtonCorner;
    // The style is the array index, so the entries must stay in the order of the ToolbarBookEnd
    // values. NONE does not get here, as setBookEndStyle returns before asking for a corner.
    static const Corner first[] = {TOP_FIRST, TOP_INNER, TOP_LAST, TOP_ONLY};
    static const Corner second[] = {BOTTOM_FIRST, BOTTOM_INNER, BOTTOM_LAST, BOTTOM_ONLY};
    return slot == 0 ? first[style] : second[style];
}

} // namespace

ButtonColumn::ButtonColumn(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

ButtonColumn::~ButtonColumn()
{
    // This must happen before the QWidget destructor deletes the remaining children, or a button
    // borrowed from a QWidgetAction would be destroyed with the column.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        dispose(item->widget());
        delete item;
    }
}

// A button that is its action's default widget is handed back, which hides and unparents it so
// that it can be requested again. Other widgets are deleted, and null is harmless.
void ButtonColumn::dispose(QWidget* widget)
{
    auto* button = qobject_cast<DragableToolButton*>(widget);
    auto* owner = button ? qobject_cast<QWidgetAction*>(button->defaultAction()) : nullptr;
    if (owner && owner->defaultWidget() == button)
        owner->releaseWidget(button);
    else
        delete widget;
}

bool ButtonColumn::isReal(const QWidget* widget)
{
    auto* button = qobject_cast<const DragableToolButton*>(widget);
    return button && button->defaultAction();
}

bool ButtonColumn::isBlank(const QWidget* widget)
{
    auto* button = qobject_cast<const DragableToolButton*>(widget);
    return button && !button->defaultAction();
}

DragableToolButton* ButtonColumn::newButton(QAction* action, bool bigButton)
{
    // An action with a button of its own (the fill button and its colour
    // menu) shows that button while no other place holds it.
    DragableToolButton* button = nullptr;
    auto* owner = qobject_cast<QWidgetAction*>(action);
    if (owner && qobject_cast<DragableToolButton*>(owner->defaultWidget()))
        button = qobject_cast<DragableToolButton*>(owner->requestWidget(this));
    if (button) {
        // The action hid it when it took it.
        button->show();
    } else {
        button = new DragableToolButton(this);
        button->setDefaultAction(action);
    }
    if (auto* widgetAction = qobject_cast<DragableWidgetAction*>(action)) {
        button->setPopupMode(widgetAction->popupMode());
        button->setShowsMenu(widgetAction->showsMenuInToolbar());
    } else {
        button->setPopupMode(QToolButton::DelayedPopup);
    }
    button->setBigButton(bigButton);
    return button;
}

DragableToolButton* ButtonColumn::newBlank(bool bigButton)
{
    auto* blank = new DragableToolButton(this);
    blank->setBigButton(bigButton);
    return blank;
}

// Copies the look of the button it stands in for, including the corner, because the callers do not
// apply the book-end style again. Equal minimum and maximum sizes mean the button had a fixed
// size, which the blank then takes too.
DragableToolButton* ButtonColumn::blankFor(const DragableToolButton* button)
{
    DragableToolButton* blank = newBlank(button->isBigButton());
    if (button->minimumSize() == button->maximumSize())
        blank->setFixedSize(button->minimumSize());
    blank->setDrawingCorner(button->drawingCorner());
    return blank;
}

void ButtonColumn::deleteItemAt(int index)
{
    QLayoutItem* item = m_layout->takeAt(index);
    if (!item)
        return;
    dispose(item->widget());
    delete item;
}

bool ButtonColumn::addButtonAction(QAction* action, bool bigButton)
{
    // A big button needs a layout without items; even blanks turn it away here.
    if (!action || isFull() || (bigButton && m_layout->count() > 0))
        return false;
    m_layout->addWidget(newButton(action, bigButton));
    // With A above a blank, adding B gives A, blank, B; the column is now full, so the blank goes
    // and A, B remain. The first small button in a bare column gets a blank below it instead.
    if (isFull())
        removeBlankButtons();
    else
        m_layout->insertWidget(1, newBlank(bigButton));
    setBookEndStyle(m_style);
    return true;
}

bool ButtonColumn::insertButtonAction(int index, QAction* action, bool bigButton)
{
    if (!action || isFull() || !m_layout || (bigButton && m_layout->count() > 0))
        return false;
    // A negative index means after the real buttons: with one present it becomes 1.
    if (index < 0)
        index = realItemsCount();
    DragableToolButton* button = newButton(action, bigButton);
    if (insertButton(button, index))
        return true;
    // The button never entered the layout, so it is deleted or given back to its action here.
    dispose(button);
    return false;
}

// On false the button is not in the layout and still belongs to the caller, though blanks may have
// been added by then. insertButtonAction has already turned away full columns, which include those
// with a big button, so the conversion below serves direct callers.
bool ButtonColumn::insertButton(DragableToolButton* button, int index)
{
    if (!button || (button->isBigButton() && !isEmpty()))
        return false;
    if (button->isBigButton()) {
        m_layout->addWidget(button);
        removeBlankButtons();
        setBookEndStyle(m_style);
        return true;
    }
    // The blank has to appear where the new button goes: index 0 puts it above the shrunken
    // button, any other index below it.
    if (isBigButtonOccupied())
        convertToSmallButton(index != 0);
    else
        populateWithBlankButtons(button->size());

    // itemAt gives null for an index outside the layout, which ends in a refusal.
    QLayoutItem* item = m_layout->itemAt(index);
    if (!item || !qobject_cast<DragableToolButton*>(item->widget()))
        return false;
    // A real button in the wanted slot moves over. With A above a blank, inserting B at 0 drops
    // the blank and puts B before A.
    if (isReal(item->widget())) {
        removeBlankButtons();
        m_layout->insertWidget(index != 0 ? -1 : 0, button);
    } else {
        // Inserting first pushes the old blank to index + 1, which is the item then deleted.
        m_layout->insertWidget(index, button);
        deleteItemAt(index + 1);
    }
    setBookEndStyle(m_style);
    return true;
}

bool ButtonColumn::removeButtonAction(QAction* action)
{
    bool replaced = false;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto* button = qobject_cast<DragableToolButton*>(m_layout->itemAt(i)->widget());
        if (!button || !button->actions().contains(action))
            continue;
        // The blank is made while the button still exists, since it copies its size and corner.
        // One in and one out leaves the count unchanged, so the loop index stays valid.
        m_layout->insertWidget(i, blankFor(button));
        deleteItemAt(i + 1);
        replaced = true;
    }
    return replaced;
}

// Looks the button up through getButtonIndex, which compares default actions, so the button
// returned can be a different widget showing the same action.
DragableToolButton* ButtonColumn::evictButton(DragableToolButton* button)
{
    if (!button)
        return nullptr;
    const int index = getButtonIndex(button);
    return index < 0 ? nullptr : evictButton(index);
}

DragableToolButton* ButtonColumn::evictButton(int index)
{
    QLayoutItem* item = m_layout->itemAt(index);
    auto* button = item ? qobject_cast<DragableToolButton*>(item->widget()) : nullptr;
    if (!button)
        return nullptr;
    m_layout->insertWidget(index, blankFor(button));
    // Deletes only the layout item. The widget survives for the caller but remains a child of this
    // column until it is given another parent.
    delete m_layout->takeAt(index + 1);
    return button;
}

void ButtonColumn::convertToSmallButton(bool blankBelow)
{
    if (!isBigButtonOccupied())
        return;
    QList<DragableToolButton*> real;
    buttons(real);
    for (DragableToolButton* button : real) {
        button->setBigButton(false);
        m_layout->insertWidget(blankBelow ? 1 : 0, newBlank(false));
    }
    setBookEndStyle(m_style);
}

bool ButtonColumn::convertToBigButton()
{
    if (isBigButtonOccupied())
        return true;
    // A big button takes the whole column, so there must be no second real button to displace.
    if (realItemsCount() == MAX_ITEMS)
        return false;
    QList<DragableToolButton*> real;
    buttons(real);
    for (DragableToolButton* button : real)
        button->setBigButton(true);
    removeBlankButtons();
    return true;
}

void ButtonColumn::removeBlankButtons()
{
    // Runs backwards because each deletion shifts the items after it.
    for (int i = m_layout->count() - 1; i >= 0; --i)
        if (isBlank(m_layout->itemAt(i)->widget()))
            deleteItemAt(i);
}

void ButtonColumn::populateWithBlankButtons(QSize)
{
    // Blanks keep the small shape whatever size is asked for.
    while (m_layout->count() < MAX_ITEMS)
        m_layout->addWidget(newBlank(false));
}

void ButtonColumn::setBookEndStyle(ToolbarBookEnd::Style style)
{
    // Remembered even for NONE, since later insertions apply m_style again. NONE leaves the
    // corners already set as they are.
    m_style = style;
    if (style == ToolbarBookEnd::NONE)
        return;
    for (int slot = 0; slot < MAX_ITEMS; ++slot)
        if (DragableToolButton* button = buttonAtIndex(slot))
            button->setDrawingCorner(cornerFor(style, slot));
}

bool ButtonColumn::isFull() const
{
    return isBigButtonOccupied() || realItemsCount() == MAX_ITEMS;
}

bool ButtonColumn::isEmpty() const
{
    // Blanks do not count, so a column can be empty while its layout has items.
    return m_layout->count() == 0 || realItemsCount() == 0;
}

bool ButtonColumn::isBigButtonOccupied() const
{
    DragableToolButton* first = buttonAtIndex(0);
    return first && first->isBigButton();
}

int ButtonColumn::realItemsCount() const
{
    int count = 0;
    for (int i = 0; i < m_layout->count(); ++i)
        if (isReal(m_layout->itemAt(i)->widget()))
            ++count;
    return count;
}

bool ButtonColumn::isButtonIndexOpen(int index) const
{
    // With a big button any index is open, because insertButton shrinks it to make room.
    if (isEmpty() || isBigButtonOccupied())
        return true;
    DragableToolButton* button = buttonAtIndex(index);
    return button && !button->defaultAction();
}

int ButtonColumn::getButtonIndex(DragableToolButton* button) const
{
    if (!button)
        return -1;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto* held = qobject_cast<DragableToolButton*>(m_layout->itemAt(i)->widget());
        if (!held)
            continue;
        // Blanks have no action to compare: only the blank itself matches.
        if (button->defaultAction() ? held->defaultAction() == button->defaultAction() : held == button)
            return i;
    }
    return -1;
}

QAction* ButtonColumn::getAnyButtonAction() const
{
    for (int i = 0; i < m_layout->count(); ++i)
        if (isReal(m_layout->itemAt(i)->widget()))
            return qobject_cast<DragableToolButton*>(m_layout->itemAt(i)->widget())->defaultAction();
    return nullptr;
}

void ButtonColumn::buttons(QList<DragableToolButton*>& list) const
{
    for (int i = 0; i < m_layout->count(); ++i)
        if (isReal(m_layout->itemAt(i)->widget()))
            list << qobject_cast<DragableToolButton*>(m_layout->itemAt(i)->widget());
}

DragableToolButton* ButtonColumn::buttonAtIndex(int index) const
{
    // An index out of range gives null, which lets callers walk all MAX_ITEMS slots of a shorter
    // column.
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? qobject_cast<DragableToolButton*>(item->widget()) : nullptr;
}

DragableToolButton* ButtonColumn::buttonAt(int x, int y)
{
    // A column of blanks alone reports nothing, but beside a real button a blank can be returned.
    // The coordinates are the column's own.
    if (realItemsCount() == 0)
        return nullptr;
    return qobject_cast<DragableToolButton*>(childAt(x, y));
}

QWidget* ButtonColumn::widgetForAction(QAction* action) const
{
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* widget = m_layout->itemAt(i)->widget();
        // Searches all actions attached to the widget, not just the default one.
        if (widget && widget->actions().contains(action))
            return widget;
    }
    return nullptr;
}

std::ostream& operator<<(std::ostream& stream, const ButtonColumn& column)
{
    stream << "ButtonColumn (" << column.bookEndStyle() << "): ";
    for (int slot = 0; slot < ButtonColumn::MAX_ITEMS; ++slot) {
        DragableToolButton* button = column.buttonAtIndex(slot);
        if (button && button->defaultAction())
            stream << slot << ":[" << button->windowIconText().toStdString() << "]";
    }
    return stream;
}

QDebug operator<<(QDebug debug, const ButtonColumn& column)
{
    // Restores the caller's spacing on return, which nospace would otherwise leave switched off.
    QDebugStateSaver saver(debug);
    debug.nospace() << "ButtonColumn (" << column.bookEndStyle() << "): ";
    for (int slot = 0; slot < ButtonColumn::MAX_ITEMS; ++slot) {
        DragableToolButton* button = column.buttonAtIndex(slot);
        if (button && button->defaultAction())
            debug << slot << ":[" << button->defaultAction()->text() << "]";
    }
    return debug;
}
