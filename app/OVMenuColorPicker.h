// The colour picker of the colour menus: one grid for a single colour (a
// line or font colour), or an outline grid above a fill grid with its
// "No Fill" button.
#pragma once

#include <QColor>
#include <QWidget>

class OVColorPicker;
class QLabel;
class QToolButton;
class QVBoxLayout;

class OVMenuColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit OVMenuColorPicker(QWidget* parent);

    // single: the outline grid alone; otherwise the outline and fill grids.
    void displaySingleColorPicker(bool single, bool);
    bool singleColorPicker() const { return m_single; }
    // Selects the colour in the fill grid; an invalid colour or transparent
    // black selects none and sets the "No Fill" button as noFillDown says.
    void setFillColor(const QColor& color, bool noFillDown);
    // Selects the colour in the outline grid; an invalid colour or
    // transparent black selects none.
    void setOutlineColor(const QColor& color);

    OVColorPicker* outlineGrid() const { return m_outline; }
    OVColorPicker* fillGrid() const { return m_fill; }
    QToolButton* noFillButton() const { return m_noFill; }

signals:
    void outlineColorChanged(QColor color);
    void fillColorChanged(QColor color);

private:
    // A choice was made: the menu the picker sits in closes.
    void closeMenu();
    void updateMinimumSize();

    QVBoxLayout* m_layout;
    OVColorPicker* m_outline;
    QLabel* m_fillTitle;
    OVColorPicker* m_fill;
    QToolButton* m_noFill;
    bool m_single = false;
};
