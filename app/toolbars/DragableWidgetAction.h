// The action of a main-toolbar command. It remembers how its toolbar
// buttons behave (popup mode, auto-raise, whether the menu shows on the
// toolbar, draggability) and hands that and its data to every
// DragableToolButton that shows it; the same action sits in menus as a
// plain entry.
#pragma once

#include <QToolButton>
#include <QWidgetAction>

class DragableToolButton;

class DragableWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    explicit DragableWidgetAction(QObject* parent);
    DragableWidgetAction(const QString& text, QObject* parent);
    DragableWidgetAction(const QIcon& icon, const QString& text, QObject* parent);

    bool isDragable() const { return m_dragable; }
    void setDragable(bool dragable);
    bool autoRaise() const { return m_autoRaise; }
    void setAutoRaise(bool on);
    QToolButton::ToolButtonPopupMode popupMode() const { return m_popupMode; }
    void setPopupMode(QToolButton::ToolButtonPopupMode mode);
    // Off: the toolbar button only triggers (no press-and-hold popup); on
    // again: the popup mode from before comes back. The menu stays for the
    // menus and the view.
    bool showsMenuInToolbar() const { return m_showsMenuInToolbar; }
    void setShowsMenuInToolbar(bool show);
    void setChecked(bool checked);
    void setData(const QVariant& data);
    void setDefaultWidget(QWidget* widget);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void setDefaults();
    // The default widget and every button made for this action: a button
    // made before a setting changes shows the change too.
    QList<DragableToolButton*> buttons() const;

    bool m_dragable = false;
    bool m_autoRaise = true;
    bool m_showsMenuInToolbar = true;
    QToolButton::ToolButtonPopupMode m_popupMode = QToolButton::DelayedPopup;
    // The popup mode to restore when the menu shows again; -1 none.
    int m_savedPopupMode = -1;
};
