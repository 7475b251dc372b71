/*
 * Builds the strip, turns its icons and reports the chosen panel. A mouse press finds the tab
 * under it and goes through showTab, which selects the tab and then emits displayTabWidget.
 * setTabBarIndex selects without that signal, so it suits callers that have already switched the
 * panel.
 */
#include "TabBar.h"

#include "OVAppInfo.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTransform>

TabBar::TabBar(QWidget* parent, bool sixthTab)
    : QTabBar(parent)
    , m_sixthTab(sixthTab)
{
    setShape(QTabBar::RoundedEast);
    for (int i = 0; i < (sixthTab ? 6 : 5); ++i)
        addTab(QString());
    AddTabIcon(-90.0);
    // Drags over the strip go on to the tab widget that holds it.
    setAcceptDrops(true);
}

void TabBar::AddTabIcon(double angle)
{
    m_iconAngle = angle;
    static const char* const icons[] = {"PageSorter_Tab_Large.png", "Gallery_Tab_Large.png",
                                        "Attachment_Tab_Large.png", "Properties_Tab_Large.png",
                                        "AddOns_Large.png",         "Galix_Large.png"};
    QTransform turn;
    turn.rotate(angle);
    for (int i = 0; i < 6; ++i) {
        // Without the sixth tab the last icon is not even loaded.
        if (i == 5 && !m_sixthTab)
            break;
        const QPixmap picture = OVAppInfo::getResource<QPixmap>(QLatin1String(icons[i]));
        if (i < count())
            setTabIcon(i, QIcon(picture.transformed(turn, Qt::FastTransformation)));
    }
}

void TabBar::setTabBarIndex(int iIndex)
{
    m_selectedIndex = iIndex;
    setCurrentIndex(iIndex);
}

void TabBar::showTab(int iIndex)
{
    setTabBarIndex(iIndex);
    emit displayTabWidget(iIndex);
}

// A quarter turn one way or the other; the icons are reloaded from the resources, so turns never
// add up.
void TabBar::slotMoveSideDockWidget(bool isLeftDockedWidget)
{
    AddTabIcon(isLeftDockedWidget ? 90.0 : -90.0);
}

// QTabBar's own handler is not called, so selection runs through showTab alone.
void TabBar::mousePressEvent(QMouseEvent* event)
{
    // Only the six panels' tabs can be chosen; a press elsewhere does nothing.
    for (int i = 0; i < 6 && i < count(); ++i) {
        if (tabRect(i).contains(event->pos())) {
            showTab(i);
            return;
        }
    }
}
