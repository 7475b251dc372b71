/*
 * Sizes a menu entry by its picture when the entry belongs to a CustomQMenu, and leaves everything
 * else to ForwardingStyle.
 */
#include "MenuCustomStyle.h"

#include "CustomQAction.h"
#include "CustomQMenu.h"

#include <QStyleOptionMenuItem>

QSize MenuCustomStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                        const QWidget* widget) const
{
    if (type == CT_MenuItem) {
        const auto* menu = qobject_cast<const CustomQMenu*>(widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // The bracketed text is the key that finds the action. A picture of 40 by 20 makes an
        // entry of 65 by 20.
        if (menu && item && item->text.startsWith(QLatin1Char('<')) && item->text.endsWith(QLatin1Char('>')))
            if (CustomQAction* action = menu->findCustomAction(item->text))
                return QSize(action->imageSize().width() + 25, action->imageSize().height());
    }
    return ForwardingStyle::sizeFromContents(type, option, size, widget);
}
