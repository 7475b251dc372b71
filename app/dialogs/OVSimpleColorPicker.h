// A colour grid with a "More..." choice that opens the colour dialog; the
// picker of the plain colour menus. It remembers the colour chosen, which
// the menu's owner reads once the menu has closed.
#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class OVColorPicker;
struct Ui_SimpleColorPicker;

class OVSimpleColorPicker : public QWidget
{
    Q_OBJECT
public:
    // The parent is the menu; a click on a grid colour hides it.
    explicit OVSimpleColorPicker(QWidget* parent);
    ~OVSimpleColorPicker() override;

    // The colour the grid shows selected and the colour dialog starts with;
    // the choice is left as it is.
    void setColor(const QColor& color);
    // The colour the user chose: invalid until one is chosen, so a menu
    // closed without a choice is told apart from one that kept its colour.
    QColor getColor() const { return m_chosen; }

    OVColorPicker* grid() const;

private slots:
    void SlotColorChanged(const QColor& newcol);
    void SlotDisplayColorPropertiesDialog();

private:
    std::unique_ptr<Ui_SimpleColorPicker> ui;
    QColor m_start;
    QColor m_chosen;
};
