// The table-size picker of the table menu, the full-screen toolbar and its
// floating window, and the customisation dialog's list of buttons.
#include <gtest/gtest.h>

#include "AppTestEnvironment.h"
#include "FullScreenToolBar.h"
#include "FullScreenToolWidget.h"
#include "GridTableWidget.h"
#include "MainToolBarTestSupport.h"
#include "OVCustomizeToolbarDialog.h"
#include "OVAppInfo.h"
#include "OVTableMenu.h"
#include "ToolbarConstants.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace {

// Sends one synthetic left-button event straight to the widget, at a point in the widget's own
// coordinates. held is the button state after the event, so a press passes true and a release
// passes false.
void mouse(QWidget& widget, QEvent::Type type, QPoint point, bool held)
{
    // In Qt a move has no button that caused it; whether the button is down shows in the buttons
    // mask alone, and that mask is what separates a hover from a drag here.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, widget.mapToGlobal(point), button, held ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Puts a picker in a visible parent and records its signals, so that a test can check which sizes
// were inserted and how often the picker closed or changed size. The host owns the picker as its
// child.
class GridTableWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.show();
        grid = new GridTableWidget(&host);
        // No layout manages the host, so the picker gets its preferred size by hand; the pixel
        // positions in the tests rely on it.
        grid->resize(grid->sizeHint());
        grid->show();
        QObject::connect(grid, &GridTableWidget::insertTable,
                         [this](int rows, int columns) { inserted << qMakePair(rows, columns); });
        QObject::connect(grid, &GridTableWidget::closeWidget, [this] { ++closed; });
        QObject::connect(grid, &GridTableWidget::adjustSize, [this] { ++adjusted; });
    }

    // Moves there and paints, as the screen would before the next click.
    void hover(QPoint point, bool held = false)
    {
        mouse(*grid, QEvent::MouseMove, point, held);
        // grab() renders the widget at once, without waiting for the event loop to deliver a
        // paint.
        grid->grab();
    }

    QWidget host;
    GridTableWidget* grid = nullptr;
    QList<QPair<int, int>> inserted;
    int closed = 0;
    int adjusted = 0;
};

} // namespace

TEST_F(GridTableWidgetTest, AFreshPickerLightsTheBlockUnderThePointerAndAClickInsertsIt)
{
    // Cells lie 27 pixels apart after a margin of 3, so eight columns need 8 * 27 + 3 = 219. The
    // caption's 30 pixels end at 251, and 3 more below them make the height 255.
    EXPECT_EQ(QSize(219, 255), grid->sizeHint());
    EXPECT_EQ(QRect(QPoint(3, 222), QPoint(215, 251)), grid->captionRect());
    EXPECT_EQ(64, int(grid->rows() * grid->columns()));
    // Row 2 starts at 3 + 2 * 27 = 57 and column 1 at 3 + 27 = 30. QRect's corner points are
    // inclusive, so 30 to 53 is a cell of 24 pixels.
    EXPECT_EQ(QRect(QPoint(30, 57), QPoint(53, 80)), grid->index(2, 1)->rect);
    // Indexes count from zero: row 7 is the last of the eight, and row 8 yields null.
    EXPECT_FALSE(grid->index(8, 0));

    struct Case {
        QPoint at;
        int rows;
        int columns;
    };
    // 25 and 26 lie on either side of the switch from the first cell to the second. (60, 30) falls
    // in the third column, which starts at 57, and in the second row, which starts at 30.
    for (const Case& c : {Case{{25, 25}, 1, 1}, Case{{26, 26}, 2, 2}, Case{{60, 30}, 2, 3}}) {
        hover(c.at);
        // The selection counts from zero, while the caption and the insertTable signal count from
        // one.
        EXPECT_EQ(c.rows - 1, grid->selectedRow()) << c.at.x();
        EXPECT_EQ(c.columns - 1, grid->selectedColumn()) << c.at.x();
        EXPECT_EQ(QString("%1 x %2 table").arg(c.rows).arg(c.columns), grid->captionText());
    }

    mouse(*grid, QEvent::MouseButtonPress, QPoint(60, 30), true);
    mouse(*grid, QEvent::MouseButtonRelease, QPoint(60, 30), false);
    ASSERT_EQ(1, inserted.size());
    EXPECT_EQ(qMakePair(2, 3), inserted.at(0));
    EXPECT_EQ(1, closed);
    EXPECT_FALSE(host.isVisible()) << "the parent hides with the picker";
    EXPECT_EQ(QSize(219, 255), grid->sizeHint());

    // A release without a press inserts too: press, hold and release.
    host.show();
    // The insertion above hid the host, so it had to be shown again first. (5, 5) lies in the
    // first cell, hence 1 x 1.
    hover(QPoint(5, 5));
    mouse(*grid, QEvent::MouseButtonRelease, QPoint(5, 5), false);
    EXPECT_EQ(qMakePair(1, 1), inserted.last());
}

TEST_F(GridTableWidgetTest, WithTheButtonHeldTheGridGrowsUpToThirtyCells)
{
    mouse(*grid, QEvent::MouseButtonPress, QPoint(10, 10), true);
    QList<int> columns;
    for (int i = 0; i < 10; ++i) {
        mouse(*grid, QEvent::MouseMove, QPoint(400, 10), true);
        columns << grid->columns();
    }
    // Each move past the right edge adds one column. Fourteen columns are 14 * 27 + 3 = 381 wide,
    // still short of x = 400; fifteen are 408 wide, so the pointer is inside again and growth
    // stops.
    EXPECT_EQ((QList<int>{9, 10, 11, 12, 13, 14, 15, 15, 15, 15}), columns);
    // One signal for each column gained, 15 - 8 = 7; the three moves that changed nothing sent
    // none.
    EXPECT_EQ(7, adjusted);
    EXPECT_EQ(27 * 15 + 3, grid->sizeHint().width());
    EXPECT_EQ(grid->sizeHint(), grid->size());
    // From 15 columns and 8 rows, the limit of 30 is 15 and 22 steps away, so 40 moves go well
    // beyond it and would show a missing cap.
    for (int i = 0; i < 40; ++i)
        mouse(*grid, QEvent::MouseMove, QPoint(5000, 5000), true);
    EXPECT_EQ(30, grid->columns());
    EXPECT_EQ(30, grid->rows());

    // Without the button nothing grows; a fresh grid grows a ninth row on
    // its caption.
    mouse(*grid, QEvent::MouseButtonRelease, QPoint(10, 10), false);
    // The release also puts the grid back to its eight columns, so the next checks start from the
    // small size.
    EXPECT_EQ(8, grid->columns());
    mouse(*grid, QEvent::MouseMove, QPoint(400, 400), false);
    EXPECT_EQ(8, grid->rows());
    mouse(*grid, QEvent::MouseButtonPress, QPoint(10, 10), true);
    // y = 230 is inside the caption, which starts at 222, yet with the button held this counts as
    // dragging below the eighth row.
    mouse(*grid, QEvent::MouseMove, QPoint(10, 230), true);
    EXPECT_EQ(9, grid->rows());
}

TEST_F(GridTableWidgetTest, TheCaptionCancels)
{
    hover(QPoint(100, 230));
    EXPECT_TRUE(grid->isOverCaption());
    EXPECT_TRUE(grid->hoverRect().isNull());
    EXPECT_EQ(QString("Cancel"), grid->captionText());
    mouse(*grid, QEvent::MouseButtonPress, QPoint(100, 230), true);
    // Over the caption the press itself closes the picker, without waiting for the release.
    EXPECT_EQ(1, closed);
    EXPECT_TRUE(inserted.isEmpty());

    // Pressed on the grid, released over the caption: no 1 x 1 table.
    host.show();
    hover(QPoint(60, 30));
    mouse(*grid, QEvent::MouseButtonPress, QPoint(60, 30), true);
    hover(QPoint(100, 230), true);
    mouse(*grid, QEvent::MouseButtonRelease, QPoint(100, 230), false);
    EXPECT_TRUE(inserted.isEmpty());
    // One close for each cancel: the first came from the press on the caption, the second from
    // this release over it. The press on the grid in between closed nothing.
    EXPECT_EQ(2, closed);
}

TEST(TableMenuTest, ThePickerLivesInTheMenuWhichFollowsItsSizeAndHidesWithIt)
{
    OVTableMenu menu(nullptr);
    GridTableWidget* grid = menu.getTableWidget();
    ASSERT_TRUE(grid);
    // The menu is the picker's parent, in the place the plain host has in the fixture, so hiding
    // the parent closes the menu.
    EXPECT_EQ(&menu, grid->parentWidget());
    EXPECT_EQ(grid->sizeHint(), menu.sizeHint());
    menu.show();
    mouse(*grid, QEvent::MouseButtonPress, QPoint(10, 10), true);
    mouse(*grid, QEvent::MouseMove, QPoint(400, 10), true);
    // One move adds a ninth column, so the hint grows to 9 * 27 + 3 = 246 wide, and the open menu
    // has to resize along with it.
    EXPECT_EQ(grid->sizeHint(), menu.size());
    mouse(*grid, QEvent::MouseButtonRelease, QPoint(10, 10), false);
    EXPECT_FALSE(menu.isVisible());
}

TEST(TableMenuTest, PickingASizeFromTheInsertMenuClosesTheInsertMenuToo)
{
    QMenu insert;
    OVTableMenu tables(nullptr);
    insert.addAction(QStringLiteral("Table"))->setMenu(&tables);
    // popup() returns at once, unlike exec(), so both menus can be open while the test sends its
    // events. The submenu is opened by hand at its own position; setMenu() is what links it to the
    // insert menu.
    insert.popup(QPoint(10, 10));
    tables.popup(QPoint(200, 10));
    ASSERT_TRUE(insert.isVisible());
    ASSERT_TRUE(tables.isVisible());
    GridTableWidget* grid = tables.getTableWidget();
    mouse(*grid, QEvent::MouseMove, QPoint(10, 10), false);
    grid->grab();
    mouse(*grid, QEvent::MouseButtonPress, QPoint(10, 10), true);
    mouse(*grid, QEvent::MouseButtonRelease, QPoint(10, 10), false);
    EXPECT_FALSE(tables.isVisible());
    EXPECT_FALSE(insert.isVisible());
}

TEST(FullScreenToolBarTest, EscapeLeavesFullScreenAndOtherKeysGoToTheParent)
{
    FullScreenToolWidget widget(nullptr);
    // The expected window type depends on the desktop the test runs under, so it is worked out at
    // run time.
    EXPECT_EQ(OVAppInfo::isRunningUnderGnome() ? Qt::Dialog : Qt::Tool, widget.windowType());
    FullScreenToolBar* toolbar = widget.getToolBar();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(Qt::ToolButtonIconOnly, toolbar->toolButtonStyle());

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(toolbar, &other);
    // Qt offers an ignored key press to the parent widget next; still unaccepted after sendEvent()
    // means that neither of the two took it.
    EXPECT_FALSE(other.isAccepted()) << "passed on";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(toolbar, &escape);
    EXPECT_TRUE(escape.isAccepted());

    // A new toolbar replaces the old one; none leaves none.
    auto* extended = new FullScreenToolBar(nullptr);
    extended->setHasExtendedButtons(true);
    widget.setToolBar(extended);
    EXPECT_EQ(extended, widget.getToolBar());
    // The toolbar was made without a parent; handing it over makes the widget its parent, and with
    // that its owner.
    EXPECT_EQ(&widget, extended->parentWidget());
    widget.setToolBar(nullptr);
    EXPECT_EQ(nullptr, widget.getToolBar());
}

TEST(CustomizeToolbarDialogTest, TheListHoldsEveryButtonWithItsXmlAndRestoringBringsTheDefaults)
{
    ToolbarActions actions;
    MainToolBar toolbar(nullptr);
    // The actions go in before the default model is built and before the dialog is made, since the
    // dialog's list is compared with this same map.
    toolbar.setToolbarObjectMap(actions.map);
    toolbar.resetToDefaultModel();
    const QStringList defaults = screenOrder(toolbar);
    OVCustomizeToolbarDialog dialog(nullptr, &toolbar);
    QStandardItemModel* list = dialog.buttonModel();
    ASSERT_EQ(int(actions.map.GetCount()), list->rowCount());
    for (int row = 0; row < list->rowCount(); ++row) {
        // The row's XML is kept under the first role after Qt::UserRole, apart from the text that
        // the list displays.
        const QString xml = list->item(row)->data(Qt::UserRole + 1).toString();
        EXPECT_TRUE(xml.contains(list->item(row)->text())) << "the action's text is its identifier here";
    }

    toolbar.removeOVLWidget(toolbar.modelForAction(actions.action(ToolbarConstants::ID_PENTOOL_BUTTON)));
    // Without a real change here, the comparison after restoring would pass even if the restore
    // did nothing.
    ASSERT_NE(defaults, screenOrder(toolbar));
    dialog.show();
    dialog.restoreDefaultsPressed();
    EXPECT_EQ(defaults, screenOrder(toolbar));
    EXPECT_TRUE(toolbar.isCustomizable());
}
