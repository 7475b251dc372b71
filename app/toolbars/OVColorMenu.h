// A menu that hosts one colour picker (made by its creator with the menu as
// parent) and sizes itself around it.
#pragma once

#include <QMenu>

class OVMenuColorPicker;

class OVColorMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OVColorMenu(QWidget* parent);

    void addColorPicker(OVMenuColorPicker* picker) { m_picker = picker; }
    OVMenuColorPicker* getColorPicker() const { return m_picker; }
    // The picker's minimum size inside the menu's frame; the picker is
    // placed inside that frame.
    QSize sizeHint() const override;

private:
    OVMenuColorPicker* m_picker = nullptr;
};
