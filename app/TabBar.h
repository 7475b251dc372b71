// The side tab strip beside the side dock: one tab per side panel (a fifth
// for the add-ons when asked), following the dock from side to side.
#pragma once

#include <QTabBar>

class TabBar : public QTabBar
{
    Q_OBJECT
public:
    TabBar(QWidget* parent, bool extraTab);

    bool hasExtraTab() const { return m_extraTab; }
    void setTabBarIndex(int index);

signals:
    // The user picked a tab.
    void displayTabWidget(int index);

public slots:
    // true: the dock is now on the left.
    void slotMoveSideDockWidget(bool left);

private:
    bool m_extraTab;
};
