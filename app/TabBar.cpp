#include "TabBar.h"

TabBar::TabBar(QWidget* parent, bool extraTab)
    : QTabBar(parent)
    , m_extraTab(extraTab)
{
    // One tab for each panel of the dock: page sorter, gallery,
    // attachments, properties, and the add-ons when asked.
    for (int i = 0; i < (extraTab ? 5 : 4); ++i)
        addTab(QString());
    connect(this, &QTabBar::tabBarClicked, this, &TabBar::displayTabWidget);
}

void TabBar::setTabBarIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TabBar::slotMoveSideDockWidget(bool left)
{
    setShape(left ? QTabBar::RoundedWest : QTabBar::RoundedEast);
}
