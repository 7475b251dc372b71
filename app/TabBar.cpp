#include "TabBar.h"

TabBar::TabBar(QWidget* parent, bool extraTab)
    : QTabBar(parent)
    , m_extraTab(extraTab)
{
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
