// The line-style menu: line widths, dash styles and both line caps side by
// side as pictures. It hides after every choice and hands the choice on
// through its triggered(QAction*) signal.
#pragma once

#include "SDTypes.h"

#include <QMenu>

class OVLineStyleMenuItems;

class OVLineStyleMenu : public QMenu
{
    Q_OBJECT
public:
    explicit OVLineStyleMenu(QWidget* parent);

    // Checks the current choices and shows the columns the tool has.
    void setLineProperties(int widthIndex, eSDDashStyle style, eSDLineCap startCap, eSDLineCap endCap,
                           bool showLineStyles, bool showLineCaps);
    OVLineStyleMenuItems* items() const { return m_items; }
    // The items' size inside the menu's frame; the items are placed there.
    QSize sizeHint() const override;

private:
    OVLineStyleMenuItems* m_items;
};
