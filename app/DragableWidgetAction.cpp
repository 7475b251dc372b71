/*
 * Keeps popup mode, auto-raise and menu showing as fields and copies them to the tool button
 * through applyToButton, both after a change and when a button is made. Values set before there is
 * a button therefore wait for createWidget. The button is held by a QPointer, which turns null
 * when the button is deleted.
 */
#include "DragableWidgetAction.h"

#include <QMenu>

DragableWidgetAction::DragableWidgetAction(QObject* parent)
    : QWidgetAction(parent)
{
}

DragableWidgetAction::DragableWidgetAction(const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setText(text);
}

DragableWidgetAction::DragableWidgetAction(const QIcon& icon, const QString& text, QObject* parent)
    : QWidgetAction(parent)
{
    setIcon(icon);
    setText(text);
}

void DragableWidgetAction::setPopupMode(QToolButton::ToolButtonPopupMode mode)
{
    m_popupMode = mode;
    applyToButton();
}

void DragableWidgetAction::setAutoRaise(bool on)
{
    m_autoRaise = on;
    applyToButton();
}

void DragableWidgetAction::setData(const QVariant& data)
{
    QWidgetAction::setData(data);
}

void DragableWidgetAction::setChecked(bool checked)
{
    QWidgetAction::setChecked(checked);
    if (m_button)
        m_button->setChecked(checked);
}

void DragableWidgetAction::setShowsMenuInToolbar(bool shows)
{
    // Only a real change swaps the modes; hiding twice would otherwise save DelayedPopup over the
    // real one. InstantPopup becomes DelayedPopup while hidden and returns on showing.
    if (!shows && m_showsMenu) {
        m_savedPopupMode = m_popupMode;
        m_popupMode = QToolButton::DelayedPopup;
    } else if (shows && !m_showsMenu) {
        m_popupMode = m_savedPopupMode;
    }
    m_showsMenu = shows;
    applyToButton();
}

QWidget* DragableWidgetAction::createWidget(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // Set before applyToButton, which may have to take the action's menu off the button.
    button->setDefaultAction(this);
    m_button = button;
    applyToButton();
    return button;
}

void DragableWidgetAction::applyToButton()
{
    if (!m_button)
        return;
    m_button->setAutoRaise(m_autoRaise);
    m_button->setPopupMode(m_popupMode);
    // The tool button shows the default action's menu by itself; a button
    // that only triggers must not.
    if (!m_showsMenu && m_button->menu())
        m_button->setMenu(nullptr);
}
