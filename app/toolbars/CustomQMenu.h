// A menu that paints its picture entries (CustomQAction) as their pictures
// and every other entry as an ordinary menu item.
#pragma once

#include <QMap>
#include <QMenu>

class CustomQAction;
class MenuCustomStyle;
class QStyleOptionMenuItem;

class CustomQMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CustomQMenu(QWidget* parent);
    ~CustomQMenu() override;

    // Keeps the entry under its text (replacing one with the same text) and
    // adds it to the menu. The menu does not own it.
    void addCustomAction(CustomQAction* action);
    CustomQAction* findCustomAction(const QString& text) const;
    // The option Qt's own menu would paint the entry with; its rectangle is
    // left to the caller.
    QStyleOptionMenuItem getStyleOption(QAction* action);
    void drawCustomAction(CustomQAction* action, QStyleOptionMenuItem* option, QPainter* painter);
    // The widest shortcut text measured so far; it never shrinks.
    int tabWidth() const { return m_tabWidth; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMap<QString, CustomQAction*> m_customActions;
    int m_tabWidth = 0;
    bool m_mousePressed = false;
    MenuCustomStyle* m_style;
};
