/*
 * Stores the fill colour and paints it into the icon of the button's default action, whether it
 * comes from setFillColor, which also updates the picker, or directly through updateColor.
 */
#include "OVFillToolButton.h"

#include "MenuRendering.h"
#include "OVColorMenu.h"
#include "OVMenuColorPicker.h"

#include <QAction>

OVFillToolButton::OVFillToolButton(QWidget* parent)
    : DragableToolButton(parent)
    , m_menu(new OVColorMenu(this))
{
    auto* picker = new OVMenuColorPicker(m_menu);
    picker->displaySingleColorPicker(true, true);
    m_menu->addColorPicker(picker);
    setMenu(m_menu);
}

OVMenuColorPicker* OVFillToolButton::colorPicker() const
{
    return m_menu->getColorPicker();
}

void OVFillToolButton::updateColor(QColor color, bool toEmit)
{
    m_color = color;
    updateIcon();
    if (toEmit)
        emit fillColorSelected(m_color);
}

void OVFillToolButton::setFillColor(const QColor& color, bool toEmit)
{
    colorPicker()->displaySingleColorPicker(true, true);
    colorPicker()->setOutlineColor(color);
    updateColor(color, toEmit);
}

void OVFillToolButton::updateIcon()
{
    QAction* action = defaultAction();
    if (!action)
        return;
    // Remembered before setIcon, so that the repaint this brings finds the sizes equal and
    // paintEvent does not draw the bucket again. Without a default action the size stays unset,
    // and the bucket is drawn once there is one.
    m_iconDrawnAt = iconSize();
    action->setIcon(QIcon(MenuRendering::drawPaintBucket(m_iconDrawnAt, m_color)));
}

void OVFillToolButton::paintEvent(QPaintEvent* event)
{
    if (defaultAction() && m_iconDrawnAt != iconSize())
        updateIcon();
    DragableToolButton::paintEvent(event);
}
