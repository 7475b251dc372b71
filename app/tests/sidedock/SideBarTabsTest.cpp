// The side dock's tab widget, its tab strip and the tab switch during a
// drag: the button column, the strip's tabs, icons and presses, and the
// half-second rest that picks the tab under a drag.
#include "AppTestEnvironment.h"

#include "OVGalleryTabWidget.h"
#include "TabBar.h"
#include "TabDragHandler.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SideBarTabs : public ::testing::Test
{
protected:
    // Builds a tab widget with five pages, the number of tabs a strip made with false has, and
    // replaces its tab bar with that strip.
    void SetUp() override
    {
        tabs.reset(new OVGalleryTabWidget);
        for (int i = 0; i < 5; ++i)
            tabs->addTab(new QWidget, QString());
        strip = new TabBar(tabs.get(), false);
        tabs->setCurrentTabBar(strip);
        tabs->setTabPosition(QTabWidget::East);
        tabs->resize(300, 600);
        tabs->show();
        // The tests aim at tabs by their rectangles, which are reliable only once the window is
        // laid out and shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
        data.setText("dragged");
    }
    // The centre of the tab, in the tab widget's coordinates.
    QPoint TabCentre(int index) const { return strip->mapTo(tabs.get(), strip->tabRect(index).center()); }
    // Sends the event straight to the tab widget, as no real drag runs in the test, and returns
    // whether it was accepted.
    bool Drag(QEvent::Type type, QPoint at)
    {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tabs.get(), &enter);
            return enter.isAccepted();
        }
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The move starts out accepted, so a false result means that the tab widget refused it and
        // not that nobody answered.
        move.accept();
        QApplication::sendEvent(tabs.get(), &move);
        return move.isAccepted();
    }
    void Leave()
    {
        QDragLeaveEvent leave;
        QApplication::sendEvent(tabs.get(), &leave);
    }

    std::unique_ptr<OVGalleryTabWidget> tabs;
    TabBar* strip = nullptr;
    QMimeData data;
};

TEST_F(SideBarTabs, EachButtonSaysItsOwnSignal)
{
    // The signal is kept as a member pointer, so one loop can spy on a different signal for each
    // button.
    struct Case {
        QToolButton* button;
        void (OVGalleryTabWidget::*signal)();
    };
    const Case cases[] = {
        {tabs->moveButton(), &OVGalleryTabWidget::moveSideDockButtonPressed},
        {tabs->nextPageButton(), &OVGalleryTabWidget::sideDockNextButtonPressed},
        {tabs->previousPageButton(), &OVGalleryTabWidget::sideDockPreviousButtonPressed},
        {tabs->newPageButton(), &OVGalleryTabWidget::sideDockNewButtonPressed},
        {tabs->deleteButton(), &OVGalleryTabWidget::sideDockDeleteButtonPressed},
    };
    for (const Case& c : cases) {
        QSignalSpy mine(tabs.get(), c.signal);
        // The second spy catches a button wired to the next-page signal as well as its own. It is
        // not checked for the next-page button itself, where that signal is expected.
        QSignalSpy next(tabs.get(), &OVGalleryTabWidget::sideDockNextButtonPressed);
        c.button->click();
        EXPECT_EQ(1, mine.count()) << c.button->objectName().toStdString();
        if (c.signal != &OVGalleryTabWidget::sideDockNextButtonPressed) {
            EXPECT_EQ(0, next.count()) << c.button->objectName().toStdString();
        }
    }
    tabs->enableDeleteButton(false);
    EXPECT_FALSE(tabs->deleteButton()->isEnabled());
    tabs->enableDeleteButton(true);
    EXPECT_TRUE(tabs->deleteButton()->isEnabled());
}

TEST_F(SideBarTabs, TheButtonsStackUpFromTheBottomEdgeAndFollowAResize)
{
    // SetUp already uses 600, so 450 is the real resize.
    for (int height : {600, 450}) {
        tabs->resize(300, height);
        tabs->repaint();
        // The buttons are centred across the strip. If they are 30 high in a widget of 600, delete
        // sits at 570, new page at 540, next at 510 and previous at 480.
        const int x = strip->x() + (strip->width() - tabs->deleteButton()->width()) / 2;
        const int h = tabs->deleteButton()->height();
        EXPECT_EQ(QPoint(x, height - h), tabs->deleteButton()->pos()) << height;
        EXPECT_EQ(QPoint(x, height - 2 * h), tabs->newPageButton()->pos());
        EXPECT_EQ(QPoint(x, height - 3 * h), tabs->nextPageButton()->pos());
        EXPECT_EQ(QPoint(x, height - 4 * h), tabs->previousPageButton()->pos());
        // The move button is placed from the strip's height, 7 pixels below it, and not from the
        // bottom edge like the other four.
        EXPECT_EQ(QPoint(x, strip->frameGeometry().height() + 7), tabs->moveButton()->pos());
    }
}

TEST_F(SideBarTabs, TheStripHasFiveTabsUnlessAskedAndAPressOutsideThemDoesNothing)
{
    EXPECT_EQ(5, strip->count());
    EXPECT_TRUE(strip->tabIcon(4).isNull() == false);
    // Needs no tab widget: the sixth tab and its icon come from the constructor's flag alone.
    TabBar six(nullptr, true);
    EXPECT_EQ(6, six.count());
    EXPECT_FALSE(six.tabIcon(5).isNull());

    QSignalSpy chosen(strip, &TabBar::displayTabWidget);
    // A press on a tab both reports its index and makes it current.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(2).center());
    ASSERT_EQ(1, chosen.count());
    EXPECT_EQ(2, chosen[0][0].toInt());
    EXPECT_EQ(2, strip->currentIndex());
    const QRect last = strip->tabRect(4);
    // Clicks below the last tab only if the strip has room there. With a last bottom of 200 the
    // click is at 203, and the strip must be higher than 205.
    if (last.bottom() + 5 < strip->height()) {
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(last.center().x(), last.bottom() + 3));
        // Still the one signal from the press on tab 2.
        EXPECT_EQ(1, chosen.count());
    }
}

TEST_F(SideBarTabs, MovingTheDockTurnsTheIcons)
{
    // The starting angle is the same as after slotMoveSideDockWidget(false), so the slot sets an
    // angle and does not add to it.
    EXPECT_EQ(-90.0, strip->iconAngle());
    strip->slotMoveSideDockWidget(true);
    EXPECT_EQ(90.0, strip->iconAngle());
    strip->slotMoveSideDockWidget(false);
    EXPECT_EQ(-90.0, strip->iconAngle());
}

TEST_F(SideBarTabs, ADragRestingOnATabPicksItButNeverDropsOnIt)
{
    // Starts away from tabs 2 and 3, so that picking either would be a visible change.
    tabs->setCurrentIndex(0);
    QSignalSpy picked(tabs->dragHandler(), &TabDragHandler::setTabIndex);
    // The enter has to be accepted even over a tab, because Qt sends no moves to a widget that
    // refused the enter.
    EXPECT_TRUE(Drag(QEvent::DragEnter, TabCentre(2)));
    // Over a tab the move is refused, so the cursor shows no drop there.
    EXPECT_FALSE(Drag(QEvent::DragMove, TabCentre(2)));
    // To tab 3 and back to 2 before the wait is over: only the tab under
    // the pointer at the end is picked.
    EXPECT_FALSE(Drag(QEvent::DragMove, TabCentre(3)));
    // The hover index follows the pointer at once, while the pick waits for the rest.
    EXPECT_EQ(3, tabs->dragHandler()->hoverIndex());
    EXPECT_FALSE(Drag(QEvent::DragMove, TabCentre(2)));
    // The 3000 milliseconds are only an upper limit; the wait ends with the signal.
    ASSERT_TRUE(picked.wait(3000));
    // One signal for three moves: each change of tab starts the wait again, so the earlier rests
    // on 2 and 3 pick nothing.
    ASSERT_EQ(1, picked.count());
    EXPECT_EQ(2, picked[0][0].toInt());
    EXPECT_EQ(2, tabs->currentIndex());
    // Away from the tabs nothing is dropped on the tab widget either.
    EXPECT_FALSE(Drag(QEvent::DragMove, QPoint(10, 300)));
    // The value -1 stands for no tab under the drag.
    EXPECT_EQ(-1, tabs->dragHandler()->hoverIndex());
}

TEST_F(SideBarTabs, LeavingOrRestingOnTheCurrentTabChangesNothing)
{
    tabs->setCurrentIndex(1);
    QSignalSpy picked(tabs->dragHandler(), &TabDragHandler::setTabIndex);
    Drag(QEvent::DragEnter, TabCentre(1));
    // Longer than the half-second rest, so a pick that was going to happen would have happened by
    // now.
    QTest::qWait(650);
    EXPECT_EQ(0, picked.count());

    Drag(QEvent::DragMove, TabCentre(3));
    // Leaves before the rest on tab 3 is over, which must cancel the pending pick and clear the
    // hover index.
    Leave();
    QTest::qWait(650);
    EXPECT_EQ(0, picked.count());
    EXPECT_EQ(1, tabs->currentIndex());
    EXPECT_EQ(-1, tabs->dragHandler()->hoverIndex());
}

} // namespace
