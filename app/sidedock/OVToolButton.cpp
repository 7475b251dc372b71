/*
 * Paints the button from the style's usual option, with only the bit that announces a menu
 * cleared.
 */
#include "OVToolButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

void OVToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
