// An action whose widget on the main toolbar is a tool button that keeps
// the action's popup mode, auto-raise and menu showing; the same action
// also sits in menus as a plain entry.
#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

class DragableWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    explicit DragableWidgetAction(QObject* parent);
    DragableWidgetAction(const QString& text, QObject* parent);
    DragableWidgetAction(const QIcon& icon, const QString& text, QObject* parent);

    void setPopupMode(QToolButton::ToolButtonPopupMode mode);
    QToolButton::ToolButtonPopupMode popupMode() const { return m_popupMode; }
    void setAutoRaise(bool on);
    bool autoRaise() const { return m_autoRaise; }
    void setData(const QVariant& data);
    void setChecked(bool checked);
    // Off: the toolbar button only triggers; the menu stays for the view.
    void setShowsMenuInToolbar(bool shows);
    bool showsMenuInToolbar() const { return m_showsMenu; }
    // The button made for the toolbar, if there is one.
    QToolButton* toolButton() const { return m_button; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void applyToButton();

    QToolButton::ToolButtonPopupMode m_popupMode = QToolButton::DelayedPopup;
    QToolButton::ToolButtonPopupMode m_savedPopupMode = QToolButton::DelayedPopup;
    bool m_autoRaise = true;
    bool m_showsMenu = true;
    QPointer<QToolButton> m_button;
};
