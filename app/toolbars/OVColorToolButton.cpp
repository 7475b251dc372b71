/*
 * Keeps the button's outline and fill colours in step with the picker in its menu: a colour chosen
 * there, or set from outside through setLineAndFillColor, is stored, redrawn into the icon and, if
 * asked, sent out as colorSelected.
 */
#include "OVColorToolButton.h"

#include "MenuRendering.h"
#include "OVColorMenu.h"
#include "OVMenuColorPicker.h"

OVColorToolButton::OVColorToolButton(QWidget* parent)
    : QToolButton(parent)
    , m_menu(new OVColorMenu(this))
{
    auto* picker = new OVMenuColorPicker(m_menu);
    // drawDoubleRects asks the picker, through the menu, for its mode, so the menu must know the
    // picker before the icon is first drawn below.
    m_menu->addColorPicker(picker);
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    // A colour picked in the menu is the button's new colour.
    connect(picker, &OVMenuColorPicker::outlineColorChanged, this,
            [this](QColor color) { updateOutlineColor(color); });
    connect(picker, &OVMenuColorPicker::fillColorChanged, this, [this](QColor color) { updateFillColor(color); });
    drawDoubleRects();
}

OVMenuColorPicker* OVColorToolButton::colorPicker() const
{
    return m_menu->getColorPicker();
}

void OVColorToolButton::updateOutlineColor(QColor color, bool toEmit)
{
    m_outline = color;
    drawDoubleRects();
    if (toEmit)
        emit colorSelected(color, false);
}

void OVColorToolButton::updateFillColor(QColor color, bool toEmit)
{
    m_fill = color;
    drawDoubleRects();
    if (toEmit)
        emit colorSelected(color, true);
}

// The picker's mode is set before either update because drawDoubleRects reads it. With toEmit the
// fill is announced first and the outline second, so one call sends two signals.
void OVColorToolButton::setLineAndFillColor(const QColor& outline, const QColor& fill, bool singleColor,
                                            bool noFillDown, bool toEmit)
{
    OVMenuColorPicker* picker = colorPicker();
    if (singleColor) {
        picker->displaySingleColorPicker(true, true);
    } else {
        picker->displaySingleColorPicker(false, false);
        picker->setFillColor(fill, noFillDown);
    }
    updateFillColor(fill, toEmit);
    picker->setOutlineColor(outline);
    updateOutlineColor(outline, toEmit);
}

void OVColorToolButton::drawDoubleRects()
{
    setIcon(QIcon(MenuRendering::drawColorRects(iconSize(), m_outline, m_fill, colorPicker()->singleColorPicker())));
}
