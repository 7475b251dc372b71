// A colour grid with a "More..." choice that opens the colour dialog; the
// picker of the plain colour menus.
#pragma once

#include <QColor>
#include <QWidget>

class OVColorPicker;
class QToolButton;

class OVSimpleColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit OVSimpleColorPicker(QWidget* parent);

    // The colour the grid shows selected and the colour dialog starts with;
    // the choice is left as it is.
    void setColor(const QColor& color);
    // The colour the user chose: invalid until one is chosen, so a menu
    // closed without a choice is told apart from one that kept its colour.
    QColor getColor() const { return m_chosen; }

    OVColorPicker* grid() const { return m_grid; }

private:
    void choose(const QColor& color);
    void showInGrid(const QColor& color);

    OVColorPicker* m_grid;
    QToolButton* m_more;
    QColor m_start;
    QColor m_chosen;
};
