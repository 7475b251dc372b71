// A menu holding a simple colour picker of its own, for the plain colour
// choices of the page view and the alignment dialog. A click on a grid
// colour hides the menu; its owner then reads the choice.
#pragma once

#include <QColor>
#include <QMenu>

class OVSimpleColorPicker;

class OVSimpleColorMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OVSimpleColorMenu(QWidget* parent);

    // The colour shown selected and the colour dialog's starting colour.
    void setColor(const QColor& color);
    // Invalid until the user picks a colour.
    QColor getSelectedColor() const;
    OVSimpleColorPicker* colorPicker() const { return m_picker; }
    // The picker's minimum size inside the menu's frame.
    QSize sizeHint() const override;

private:
    OVSimpleColorPicker* m_picker;
};
