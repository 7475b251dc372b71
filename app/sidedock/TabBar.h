// The side tab strip beside the side dock: one tab per side panel (page
// sorter, gallery, attachments, properties, add-ons, and a sixth when asked),
// with icons turned to follow the dock from side to side and a press that
// only ever chooses one of the six.
#pragma once

#include <QTabBar>

class TabBar : public QTabBar
{
    Q_OBJECT
public:
    // sixthTab: the strip also carries the second gallery's tab.
    TabBar(QWidget* parent, bool sixthTab);

    bool hasSixthTab() const { return m_sixthTab; }
    double iconAngle() const { return m_iconAngle; }
    int selectedIndex() const { return m_selectedIndex; }
    // Sets the panel icons, each turned by the angle in degrees.
    void AddTabIcon(double angle);

signals:
    // The user picked a tab.
    void displayTabWidget(int index);

public slots:
    void setTabBarIndex(int iIndex);
    void showTab(int iIndex);
    void slotMoveSideDockWidget(bool isLeftDockedWidget);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_selectedIndex = 0;
    double m_iconAngle = 0;
    bool m_sixthTab;
};
