/*
 * Forwards the colour to and from the picker it holds and sizes the menu around it.
 */
#include "OVSimpleColorMenu.h"

#include "OVSimpleColorPicker.h"

#include <QStyle>

OVSimpleColorMenu::OVSimpleColorMenu(QWidget* parent)
    : QMenu(parent)
    , m_picker(new OVSimpleColorPicker(this))
{
}

void OVSimpleColorMenu::setColor(const QColor& color)
{
    m_picker->setColor(color);
}

QColor OVSimpleColorMenu::getSelectedColor() const
{
    return m_picker->getColor();
}

QSize OVSimpleColorMenu::sizeHint() const
{
    const QSize size = m_picker->minimumSize();
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    // Asking for the size also places the picker: 100 by 80 with a frame of 2 gives a menu of 104
    // by 84.
    m_picker->setGeometry(frame, frame, size.width(), size.height());
    return QSize(size.width() + 2 * frame, size.height() + 2 * frame);
}
