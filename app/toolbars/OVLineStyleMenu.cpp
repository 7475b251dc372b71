/*
 * Wraps the picture columns in a menu: setLineProperties passes the current choices down to them,
 * and a choice made there comes back as the menu's own triggered signal.
 */
#include "OVLineStyleMenu.h"

#include "OVLineStyleMenuItems.h"

#include <QStyle>

OVLineStyleMenu::OVLineStyleMenu(QWidget* parent)
    : QMenu(parent)
    , m_items(new OVLineStyleMenuItems(this))
{
    connect(m_items, &OVLineStyleMenuItems::triggered, this, [this](QAction* action) {
        // Directly connected receivers handle the choice while the menu is still open.
        emit triggered(action);
        hide();
    });
}

void OVLineStyleMenu::setLineProperties(int widthIndex, eSDDashStyle style, eSDLineCap startCap, eSDLineCap endCap,
                                        bool showLineStyles, bool showLineCaps)
{
    m_items->setLineThickness(widthIndex);
    m_items->showLineStyles(showLineStyles);
    m_items->setLineStyle(style);
    m_items->showLineCaps(showLineCaps);
    m_items->setStartCap(startCap);
    m_items->setEndCap(endCap);
}

QSize OVLineStyleMenu::sizeHint() const
{
    const QSize size = m_items->sizeHint();
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    // Asking for the size also places the items: 300 by 200 with a frame of 2 sits at 2, 2 in a
    // menu of 304 by 204.
    m_items->setGeometry(frame, frame, size.width(), size.height());
    return QSize(size.width() + 2 * frame, size.height() + 2 * frame);
}
