/*
 * Arranges tool buttons in columns and makes each column one item of the toolbar. A tool's action
 * belongs to a button inside a column, while the toolbar holds a separate action for the column,
 * kept in m_columnActions. Adding or inserting an action looks for a column with room or else
 * creates one, places it, lists it and connects its button. m_columns follows the order of the
 * layout, and a column's book-end style tells its place in its group, so both must be kept up when
 * a column comes, goes or moves. syncColumns restores both from the layout.
 */
#include "DadaruToolbar.h"

#include "DragableToolButton.h"

#include <QAction>
#include <QLayout>
#include <QWidgetAction>

namespace {
const QString kSeparatorText(QStringLiteral("separator"));
}

DadaruToolbar::DadaruToolbar(QWidget* parent)
    : QToolBar(parent)
{
}

DadaruToolbar::~DadaruToolbar()
{
    for (ButtonColumn* column : m_columns) {
        // Off the toolbar first, so that its layout lets go of the column.
        if (QAction* action = m_columnActions.value(column, nullptr))
            QWidget::removeAction(action);
        delete column;
    }
    m_columns.clear();
    m_columnActions.clear();
}

bool DadaruToolbar::isSeparator(const QWidget* widget)
{
    // The window icon text is the mark that insertSeparator puts on its widgets; syncColumns ends
    // a group at it.
    return widget && widget->windowIconText() == kSeparatorText;
}

ButtonColumn* DadaruToolbar::newColumn(ToolbarBookEnd::Style style)
{
    // The column is a child of the toolbar but no item of it yet: placeColumn has to follow, and
    // the column must be entered in m_columns.
    auto* column = new ButtonColumn(this);
    column->setBookEndStyle(style);
    return column;
}

void DadaruToolbar::placeColumn(QAction* before, ButtonColumn* column)
{
    QAction* action = before ? QToolBar::insertWidget(before, column) : QToolBar::addWidget(column);
    // This action is the handle for everything done to the column as an item: moving it, removing
    // it, or inserting something in front of it.
    m_columnActions.insert(column, action);
}

void DadaruToolbar::addColumnBefore(QAction* before, ButtonColumn* column)
{
    placeColumn(before, column);
    // The column goes to the end of the list wherever it was placed, and its style is left alone.
    // syncColumns brings both in line with the layout.
    m_columns.append(column);
}

void DadaruToolbar::moveColumnBefore(ButtonColumn* column, QAction* before)
{
    QAction* action = m_columnActions.value(column, nullptr);
    // Moves the item in the layout only. The order of m_columns and the styles stay as they were
    // until syncColumns runs.
    if (action && before && action != before)
        QWidget::insertAction(before, action);
}

void DadaruToolbar::addAction(QAction* action, bool bigButton)
{
    QLayout* items = layout();
    bool afterSeparator = false;
    if (items && items->count() > 0) {
        QWidget* last = items->itemAt(items->count() - 1)->widget();
        // Any last widget that is not a column counts as a separator here, so the next action
        // starts a group of its own.
        afterSeparator = last && !qobject_cast<ButtonColumn*>(last);
    }

    if (m_columns.isEmpty()) {
        ButtonColumn* column = newColumn(ToolbarBookEnd::SINGLE);
        column->addButtonAction(action, bigButton);
        placeColumn(nullptr, column);
        m_columns.append(column);
        connectWidgetFromAction(action);
        return;
    }

    ButtonColumn* last = m_columns.last();
    if (!afterSeparator) {
        // Refused when the column is full, or when a big button meets an occupied column. The last
        // column then stops being the right end of its group. Three small actions in a row show
        // it: the first two share a SINGLE column, the third turns that one into LEFT_END and gets
        // a RIGHT_END column.
        if (last->addButtonAction(action, bigButton)) {
            connectWidgetFromAction(action);
            return;
        }
        if (last->bookEndStyle() == ToolbarBookEnd::SINGLE)
            last->setBookEndStyle(ToolbarBookEnd::LEFT_END);
        else if (last->bookEndStyle() == ToolbarBookEnd::RIGHT_END)
            last->setBookEndStyle(ToolbarBookEnd::INSIDE);
    }
    ButtonColumn* column = newColumn(afterSeparator ? ToolbarBookEnd::SINGLE : ToolbarBookEnd::RIGHT_END);
    column->addButtonAction(action, bigButton);
    placeColumn(nullptr, column);
    m_columns.append(column);
    connectWidgetFromAction(action);
}

void DadaruToolbar::insertAction(QAction* before, QAction* action, bool bigButton)
{
    // Slot 0 is the upper place and 1 the lower.
    const int slot = m_wasDnDFromTop ? 0 : 1;

    // The action in before may belong to a tool in a column, to a separator, or to a column
    // itself. The branches try them in this order, and with none of them the new action is
    // appended.
    ButtonColumn* target = columnForAction(before);
    if (target) {
        // A small button joins the column if the slot is open. A refusal, like a big button, falls
        // through to a new column in front of this one.
        if (!bigButton && target->insertButtonAction(slot, action, false)) {
            connectWidgetFromAction(action);
            return;
        }
    } else if (before && m_separators.key(before, nullptr)) {
        // The new column ends the group before the separator. Its style and its place in the list
        // are provisional, since syncColumns sets both from the layout.
        ButtonColumn* column = newColumn(ToolbarBookEnd::NONE);
        column->insertButtonAction(slot, action, bigButton);
        placeColumn(before, column);
        m_columns.append(column);
        connectWidgetFromAction(action);
        syncColumns();
        return;
    } else {
        target = before ? m_columnActions.key(before, nullptr) : nullptr;
        if (!target) {
            addAction(action, bigButton);
            return;
        }
    }

    // The new column stands directly left of the target. Before an INSIDE or RIGHT_END column it
    // is INSIDE itself; before a LEFT_END or SINGLE one it becomes the left end and the target
    // gives up that side.
    ToolbarBookEnd::Style style = ToolbarBookEnd::INSIDE;
    if (target->bookEndStyle() == ToolbarBookEnd::LEFT_END) {
        style = ToolbarBookEnd::LEFT_END;
        target->setBookEndStyle(ToolbarBookEnd::INSIDE);
    } else if (target->bookEndStyle() == ToolbarBookEnd::SINGLE) {
        style = ToolbarBookEnd::LEFT_END;
        target->setBookEndStyle(ToolbarBookEnd::RIGHT_END);
    }
    ButtonColumn* column = newColumn(style);
    column->insertButtonAction(slot, action, bigButton);
    placeColumn(m_columnActions.value(target), column);
    m_columns.insert(m_columns.indexOf(target), column);
    connectWidgetFromAction(action);
    m_wasDnDFromTop = true;
}

void DadaruToolbar::removeAction(QAction* action)
{
    // Has to come first: once the button is gone from its column, widgetForAction cannot find it
    // to disconnect it.
    disconnectWidgetFromAction(action);
    // removeColumn takes entries out of m_columns, so the loop runs over a copy.
    const QList<ButtonColumn*> columns = m_columns;
    for (ButtonColumn* column : columns)
        if (column->removeButtonAction(action) && column->isEmpty())
            removeColumn(column);
}

void DadaruToolbar::removeColumn(ButtonColumn* column)
{
    const int index = m_columns.indexOf(column);
    // When an end column goes, its neighbour inherits the end, or becomes SINGLE if it was the
    // other end. An INSIDE or SINGLE column leaves no end to pass on. This must happen while the
    // index still holds, before the column leaves the list.
    if (column->bookEndStyle() == ToolbarBookEnd::LEFT_END && index + 1 < m_columns.size()) {
        ButtonColumn* next = m_columns.at(index + 1);
        next->setBookEndStyle(next->bookEndStyle() == ToolbarBookEnd::RIGHT_END ? ToolbarBookEnd::SINGLE
                                                                                : ToolbarBookEnd::LEFT_END);
    } else if (column->bookEndStyle() == ToolbarBookEnd::RIGHT_END && index > 0) {
        ButtonColumn* previous = m_columns.at(index - 1);
        previous->setBookEndStyle(previous->bookEndStyle() == ToolbarBookEnd::LEFT_END ? ToolbarBookEnd::SINGLE
                                                                                      : ToolbarBookEnd::RIGHT_END);
    }
    QAction* action = m_columnActions.take(column);
    if (action)
        QWidget::removeAction(action);
    m_columns.removeOne(column);
    // The column goes before its action, because a widget action deletes its widget along with
    // itself; in the other order the column would be deleted twice.
    delete column;
    // The toolbar made the action for the column; nothing else uses it.
    delete action;
}

QAction* DadaruToolbar::insertSeparator(QAction* before, bool expanding)
{
    auto* separator = new QWidget(this);
    separator->setWindowIconText(kSeparatorText);
    separator->setMinimumWidth(SEPARATOR_WIDTH);
    separator->setSizePolicy(expanding ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Expanding);
    // A tool's action is no item of the toolbar: its column's is.
    if (ButtonColumn* column = columnForAction(before))
        before = m_columnActions.value(column, before);
    QAction* action = before ? QToolBar::insertWidget(before, separator) : QToolBar::addWidget(separator);
    // insertAction recognises a separator's action through this map, and clear deletes the actions
    // from it.
    m_separators.insert(separator, action);
    return action;
}

QAction* DadaruToolbar::addSeparator()
{
    return insertSeparator(nullptr, false);
}

QAction* DadaruToolbar::addWidget(QWidget* widget)
{
    return QToolBar::addWidget(widget);
}

QAction* DadaruToolbar::insertWidget(QAction* before, QWidget* widget)
{
    return QToolBar::insertWidget(before, widget);
}

QWidget* DadaruToolbar::widgetForAction(QAction* action, bool button) const
{
    // Searches in list order and stops at the first column showing the action. With button set the
    // result is the button itself, otherwise the column around it.
    for (ButtonColumn* column : m_columns)
        if (QWidget* widget = column->widgetForAction(action))
            return button ? widget : column;
    return nullptr;
}

ButtonColumn* DadaruToolbar::columnForAction(QAction* action) const
{
    // The cast holds because widgetForAction returns nothing but a column or null when its second
    // argument is false.
    return action ? static_cast<ButtonColumn*>(widgetForAction(action, false)) : nullptr;
}

ButtonColumn* DadaruToolbar::columnForButton(DragableToolButton* button) const
{
    // The button is found by its action, not by its address, so a blank button, having no action,
    // yields null.
    return button ? columnForAction(button->defaultAction()) : nullptr;
}

ButtonColumn* DadaruToolbar::neighbors(DragableToolButton* button, ButtonColumn*& left, ButtonColumn*& right) const
{
    ButtonColumn* column = columnForButton(button);
    const int index = m_columns.indexOf(column);
    // left and right are written only when there is such a neighbour, so the caller has to set
    // them beforehand. Neighbours come from m_columns, which knows no separators: the column
    // beyond a separator counts as well.
    if (index < 0)
        return column;
    if (index > 0)
        left = m_columns.at(index - 1);
    if (index + 1 < m_columns.size())
        right = m_columns.at(index + 1);
    return column;
}

QWidget* DadaruToolbar::getLeftNeighbor(QWidget* widget) const
{
    const QLayout* items = layout();
    // Goes by the layout, so unlike in neighbors a separator can be the result. Null for the first
    // item or a widget that is not in the layout.
    for (int i = 0; items && widget && i < items->count(); ++i)
        if (items->itemAt(i)->widget() == widget)
            return i > 0 ? items->itemAt(i - 1)->widget() : nullptr;
    return nullptr;
}

QWidget* DadaruToolbar::getRightNeighbor(QWidget* widget) const
{
    const QLayout* items = layout();
    for (int i = 0; items && widget && i < items->count(); ++i)
        if (items->itemAt(i)->widget() == widget)
            return i + 1 < items->count() ? items->itemAt(i + 1)->widget() : nullptr;
    return nullptr;
}

ButtonColumn* DadaruToolbar::columnAt(int x, int y)
{
    // Over a separator or another plain widget the cast fails and the result is null, as it is
    // over a column without real buttons.
    auto* button = qobject_cast<DragableToolButton*>(buttonAt(x, y));
    return button ? qobject_cast<ButtonColumn*>(button->parentWidget()) : nullptr;
}

QWidget* DadaruToolbar::buttonAt(int x, int y)
{
    QWidget* child = childAt(x, y);
    // The toolbar's own child that holds the point.
    while (child && child->parentWidget() != this)
        child = child->parentWidget();
    if (auto* column = qobject_cast<ButtonColumn*>(child)) {
        // The column expects the point in its own coordinates.
        const QPoint inColumn = column->mapFrom(this, QPoint(x, y));
        return column->buttonAt(inColumn.x(), inColumn.y());
    }
    return child;
}

void DadaruToolbar::swapColumns(DragableToolButton* button, ButtonColumn* other)
{
    const int first = m_columns.indexOf(columnForButton(button));
    const int second = m_columns.indexOf(other);
    if (first < 0 || second < 0 || first == second)
        return;
    const int low = qMin(first, second);
    const int high = qMax(first, second);
    ButtonColumn* lowColumn = m_columns.at(low);
    ButtonColumn* highColumn = m_columns.at(high);
    // The column keeps its toolbar action: inserting the action again moves
    // the column in front of the other.
    QWidget::insertAction(m_columnActions.value(lowColumn), m_columnActions.value(highColumn));
    m_columns.swapItemsAt(low, high);
    // The style belongs to the place, not to the column. After a LEFT_END and a RIGHT_END column
    // change places, the one now in front is LEFT_END again.
    const ToolbarBookEnd::Style lowStyle = lowColumn->bookEndStyle();
    lowColumn->setBookEndStyle(highColumn->bookEndStyle());
    highColumn->setBookEndStyle(lowStyle);
}

void DadaruToolbar::convertToBigButton(DragableToolButton* button)
{
    ButtonColumn* column = columnForButton(button);
    if (!column)
        return;
    // A lone small button can grow where it is. With two real buttons the converted one has to
    // move to a column of its own, directly in front of the old one.
    if (!column->isFull()) {
        column->convertToBigButton();
        return;
    }
    // Eviction leaves a blank in the slot, so the other button keeps its place.
    DragableToolButton* moved = column->evictButton(button);
    if (!moved)
        return;
    moved->setBigButton(true);
    ButtonColumn* bigColumn = newColumn(ToolbarBookEnd::NONE);
    bigColumn->insertButton(moved, 0);
    placeColumn(m_columnActions.value(column), bigColumn);

    using namespace ToolbarBookEnd;
    // The big column takes over the left side of the old one. If A and B shared a SINGLE column
    // and A grows, A's column becomes LEFT_END and B's RIGHT_END. A RIGHT_END column keeps its
    // style, because it still closes the group.
    switch (column->bookEndStyle()) {
    case RIGHT_END:
        bigColumn->setBookEndStyle(INSIDE);
        break;
    case SINGLE:
        bigColumn->setBookEndStyle(LEFT_END);
        column->setBookEndStyle(RIGHT_END);
        break;
    case LEFT_END:
        bigColumn->setBookEndStyle(LEFT_END);
        column->setBookEndStyle(INSIDE);
        break;
    default:
        bigColumn->setBookEndStyle(column->bookEndStyle());
        break;
    }
    m_columns.insert(m_columns.indexOf(column), bigColumn);
}

void DadaruToolbar::syncColumns()
{
    using namespace ToolbarBookEnd;
    const QLayout* items = layout();
    if (!items)
        return;
    int cursor = 0;
    ButtonColumn* previous = nullptr;
    for (int i = 0; i < items->count(); ++i) {
        QWidget* widget = items->itemAt(i)->widget();
        if (isSeparator(widget)) {
            previous = nullptr;
            continue;
        }
        auto* column = qobject_cast<ButtonColumn*>(widget);
        if (!column)
            continue;
        // List entries before the cursor are settled, so the search starts at the cursor. With the
        // list A, C, B and the layout A, B, C, B is found at 2 and moved to 1. A column the list
        // does not hold yet is inserted.
        if (cursor >= m_columns.size() || m_columns.at(cursor) != column) {
            const int found = m_columns.indexOf(column, cursor);
            if (found >= 0)
                m_columns.move(found, cursor);
            else
                m_columns.insert(cursor, column);
        }
        // Each column starts as the only one of its group and corrects its predecessor when there
        // is one. For three columns the first goes from SINGLE to LEFT_END, the second from
        // RIGHT_END to INSIDE, and the third ends as RIGHT_END.
        Style style = SINGLE;
        if (previous) {
            switch (previous->bookEndStyle()) {
            case LEFT_END:
            case INSIDE:
                style = RIGHT_END;
                break;
            case RIGHT_END:
                previous->setBookEndStyle(INSIDE);
                style = RIGHT_END;
                break;
            case SINGLE:
                previous->setBookEndStyle(LEFT_END);
                style = RIGHT_END;
                break;
            case NONE:
                style = SINGLE;
                break;
            }
        }
        column->setBookEndStyle(style);
        previous = column;
        ++cursor;
    }
}

void DadaruToolbar::removeEmptyColumns()
{
    const QList<ButtonColumn*> columns = m_columns;
    // A column holding only blanks counts as empty. removeColumn also passes on the end styles, so
    // the groups stay closed.
    for (ButtonColumn* column : columns)
        if (column->isEmpty())
            removeColumn(column);
}

void DadaruToolbar::clear()
{
    for (ButtonColumn* column : m_columns) {
        QList<DragableToolButton*> real;
        column->buttons(real);
        // Disconnected before the column is deleted, so that no removal signal reaches the toolbar
        // while it is being emptied.
        for (DragableToolButton* button : real)
            disconnect(button, &DragableToolButton::removeAction, this, &DadaruToolbar::slotButtonRemoved);
        QAction* action = m_columnActions.value(column, nullptr);
        if (action)
            QWidget::removeAction(action);
        delete column;
        delete action;
    }
    m_columns.clear();
    m_columnActions.clear();
    // The toolbar lets go of the separators' widgets; drop handling must not
    // find them by address later.
    const QList<QAction*> separatorActions = m_separators.values();
    m_separators.clear();
    QToolBar::clear();
    qDeleteAll(separatorActions);
}

void DadaruToolbar::slotButtonRemoved(QAction*)
{
}

void DadaruToolbar::slotStartButtonMove(QWidget*)
{
}

void DadaruToolbar::paintEvent(QPaintEvent* event)
{
    QToolBar::paintEvent(event);
}

void DadaruToolbar::connectWidgetFromAction(QAction* action)
{
    // The button is looked up through m_columns, so its column must be listed before this is
    // called. The queued connection runs the slot from the event loop, after the button has
    // finished its own event handling; the unique flag keeps a repeated call from connecting
    // twice.
    if (auto* button = qobject_cast<DragableToolButton*>(widgetForAction(action, true)))
        connect(button, &DragableToolButton::startButtonMove, this, &DadaruToolbar::slotStartButtonMove,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void DadaruToolbar::disconnectWidgetFromAction(QAction* action)
{
    if (auto* button = qobject_cast<DragableToolButton*>(widgetForAction(action, true)))
        disconnect(button, &DragableToolButton::startButtonMove, this, &DadaruToolbar::slotStartButtonMove);
}
