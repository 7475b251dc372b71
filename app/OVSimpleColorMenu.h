// A menu holding a simple colour picker of its own, for the plain colour
// choices of the page view and the alignment dialog.
#pragma once

#include <QColor>
#include <QMenu>

class OVSimpleColorPicker;

class OVSimpleColorMenu : public QMenu
{
public:
    explicit OVSimpleColorMenu(QWidget* parent);
    ~OVSimpleColorMenu() override;

    void setColor(const QColor& color);
    QColor getSelectedColor() const;
    OVSimpleColorPicker* colorPicker() const { return m_picker; }
    // The picker's minimum size inside the menu's frame.
    QSize sizeHint() const override;

private:
    OVSimpleColorPicker* m_picker;
};
