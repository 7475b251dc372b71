/*
 * Makes a menu as large as the colour picker it holds, and positions the picker each time its size
 * is asked for.
 */
#include "OVColorMenu.h"

#include "OVMenuColorPicker.h"

#include <QStyle>

OVColorMenu::OVColorMenu(QWidget* parent)
    : QMenu(parent)
{
}

QSize OVColorMenu::sizeHint() const
{
    if (!m_picker)
        return QMenu::sizeHint();
    const QSize size = m_picker->minimumSize();
    // With a frame of 2, a picker of 100 by 80 gives a menu of 104 by 84.
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    m_picker->setGeometry(frame, frame, size.width(), size.height());
    return QSize(size.width() + 2 * frame, size.height() + 2 * frame);
}
