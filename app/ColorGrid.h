// A grid of colour swatches of which at most one is selected; the colour
// pickers of the menus are made of these.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QToolButton;

class ColorGrid : public QWidget
{
    Q_OBJECT
public:
    explicit ColorGrid(QWidget* parent);

    // Selects the swatch of that colour (alpha ignored); any other colour,
    // an invalid one or transparent black leaves none selected.
    void setColor(const QColor& color);
    void clearSelection();
    // The selected swatch's colour; invalid when none is selected.
    QColor selectedColor() const;
    int swatchCount() const { return m_swatches.size(); }
    QToolButton* swatch(int index) const { return m_swatches.value(index, nullptr); }

signals:
    void colorPicked(const QColor& color);

private:
    QList<QToolButton*> m_swatches;
    QList<QColor> m_colors;
};
