// A colour grid with a "More..." choice that opens the colour dialog; the
// picker of the plain colour menus.
#pragma once

#include <QColor>
#include <QWidget>

class ColorGrid;
class QToolButton;

class OVSimpleColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit OVSimpleColorPicker(QWidget* parent);

    void setColor(const QColor& color);
    // The colour last set or chosen.
    QColor getColor() const { return m_color; }

    ColorGrid* grid() const { return m_grid; }

private:
    void choose(const QColor& color);

    ColorGrid* m_grid;
    QToolButton* m_more;
    QColor m_color;
};
