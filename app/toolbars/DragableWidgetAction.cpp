/*
 * Keeps the toolbar settings of a command and pushes them to the buttons that show it. Setters
 * store the value first and then update existing buttons, while setDefaultWidget and createWidget
 * apply the stored values to a button that arrives later. Both paths must cover a setting for old
 * and new buttons to agree.
 */
#include "DragableWidgetAction.h"

#include "DragableToolButton.h"

#include <QToolBar>

DragableWidgetAction::DragableWidgetAction(QObject* parent)
    : QWidgetAction(parent)
{
    setDefaults();
}

DragableWidgetAction::DragableWidgetAction(const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setText(text);
    setDefaults();
}

DragableWidgetAction::DragableWidgetAction(const QIcon& icon, const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setIcon(icon);
    setText(text);
    setDefaults();
}

// Runs while no button exists yet, so the setters only store their values.
void DragableWidgetAction::setDefaults()
{
    m_savedPopupMode = -1;
    setDragable(false);
    setAutoRaise(true);
    setPopupMode(QToolButton::DelayedPopup);
    m_showsMenuInToolbar = true;
}

// QToolButton::setDefaultAction adds the action to the button, which is how buttons from
// createWidget turn up among the associated widgets. The default widget can turn up there too,
// hence the duplicate test.
QList<DragableToolButton*> DragableWidgetAction::buttons() const
{
    QList<DragableToolButton*> found;
    if (auto* button = qobject_cast<DragableToolButton*>(defaultWidget()))
        found << button;
    for (QWidget* widget : associatedWidgets())
        if (auto* button = qobject_cast<DragableToolButton*>(widget))
            if (!found.contains(button))
                found << button;
    return found;
}

void DragableWidgetAction::setDragable(bool dragable)
{
    m_dragable = dragable;
    for (DragableToolButton* button : buttons())
        button->setDragable(dragable);
}

void DragableWidgetAction::setAutoRaise(bool on)
{
    m_autoRaise = on;
    // The default widget may be a plain QToolButton, which buttons() does not report.
    if (auto* button = qobject_cast<QToolButton*>(defaultWidget()))
        button->setAutoRaise(on);
    for (DragableToolButton* button : buttons())
        button->setAutoRaise(on);
}

void DragableWidgetAction::setPopupMode(QToolButton::ToolButtonPopupMode mode)
{
    m_popupMode = mode;
    if (auto* button = qobject_cast<QToolButton*>(defaultWidget()))
        button->setPopupMode(mode);
    for (DragableToolButton* button : buttons())
        button->setPopupMode(mode);
}

void DragableWidgetAction::setShowsMenuInToolbar(bool show)
{
    // Without this return, a second call with false would save DelayedPopup over the mode to be
    // restored.
    if (show == m_showsMenuInToolbar)
        return;
    m_showsMenuInToolbar = show;
    if (show) {
        if (m_savedPopupMode != -1) {
            setPopupMode(QToolButton::ToolButtonPopupMode(m_savedPopupMode));
            m_savedPopupMode = -1;
        }
    } else {
        // Must come before setPopupMode, which overwrites m_popupMode. InstantPopup, for example,
        // is saved as 2, replaced by DelayedPopup, and restored when the menu shows again.
        m_savedPopupMode = m_popupMode;
        setPopupMode(QToolButton::DelayedPopup);
    }
    for (DragableToolButton* button : buttons())
        button->setShowsMenu(show);
}

void DragableWidgetAction::setChecked(bool checked)
{
    QWidgetAction::setChecked(checked);
    if (auto* button = qobject_cast<QAbstractButton*>(defaultWidget()))
        button->setChecked(checked);
}

// QAction::setData is not virtual, so the button is updated only when the call is made through
// this class.
void DragableWidgetAction::setData(const QVariant& data)
{
    QWidgetAction::setData(data);
    if (auto* button = qobject_cast<DragableToolButton*>(defaultWidget()))
        button->setData(data);
}

// A null widget fails both casts, so only the base class sees it.
void DragableWidgetAction::setDefaultWidget(QWidget* widget)
{
    QWidgetAction::setDefaultWidget(widget);
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        button->setDefaultAction(this);
        button->setAutoRaise(m_autoRaise);
        if (menu())
            button->setPopupMode(m_popupMode);
    }
    if (auto* button = qobject_cast<DragableToolButton*>(widget)) {
        button->setDragable(m_dragable);
        button->setData(data());
        button->setShowsMenu(m_showsMenuInToolbar);
    }
}

// Null for a parent that is no toolbar lets a menu show its plain entry. The new button is a child
// of parent.
QWidget* DragableWidgetAction::createWidget(QWidget* parent)
{
    if (defaultWidget() || !qobject_cast<QToolBar*>(parent))
        return nullptr;
    auto* button = new DragableToolButton(parent);
    button->setDefaultAction(this);
    if (menu())
        button->setPopupMode(m_popupMode);
    button->setData(data());
    button->setDragable(m_dragable);
    button->setAutoRaise(m_autoRaise);
    button->setShowsMenu(m_showsMenuInToolbar);
    return button;
}
