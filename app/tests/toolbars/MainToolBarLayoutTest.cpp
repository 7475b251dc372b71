// The main window's toolbar as the generated default main toolbar lays it
// out through the window's actions.
#include <gtest/gtest.h>

#include "AppTestEnvironment.h"
#include "ButtonColumn.h"
#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"
#include "ToolbarConstants.h"

#include <QAction>

#include <memory>

TEST(MainToolBarLayoutTest, WindowShowsTheDefaultMainToolbarInOrderAndCustomisingMakesButtonsDraggable)
{
    AppTestEnvironment::resetForNewWindow();
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
    MainToolBar* toolbar = window->mainToolBar();
    ASSERT_TRUE(toolbar);

    // The window's actions, in the model's order; separators between.
    QList<QAction*> expected;
    int separators = 0;
    const boost::shared_ptr<OvlToolbarModel> model = MainToolBar::GenerateDefaultMainToolbar();
    for (const auto& widget : *model->Widgets()) {
        if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget)) {
            ++separators;
            continue;
        }
        auto* action = qobject_cast<QAction*>(toolbar->toolbarObject(widget->GetId()));
        ASSERT_TRUE(action) << QString(widget->GetId()).toStdString();
        expected << action;
        // A drag of the button carries the XML of the widget it shows.
        auto* button = qobject_cast<DragableToolButton*>(toolbar->widgetForAction(action, true));
        ASSERT_TRUE(button) << QString(widget->GetId()).toStdString();
        EXPECT_TRUE(button->data().toString().contains(QString(widget->GetId())));
        EXPECT_EQ(widget->GetHeight() == 60.f, button->isBigButton()) << QString(widget->GetId()).toStdString();
    }
    EXPECT_EQ(2, separators);
    EXPECT_EQ(2, toolbar->separators().size());

    // Columns of one big or two small buttons, each group rounded at its
    // ends: "<style>:<real buttons>" per column in toolbar order.
    QList<QAction*> shown;
    QStringList columns;
    for (ButtonColumn* column : toolbar->columns()) {
        QList<DragableToolButton*> buttons;
        column->buttons(buttons);
        for (DragableToolButton* button : buttons)
            shown << button->defaultAction();
        columns << QString("%1:%2").arg(column->bookEndStyle()).arg(buttons.size());
    }
    EXPECT_EQ(expected, shown);
    EXPECT_EQ((QStringList{"0:1", "1:1", "1:2", "1:2", "1:2", "1:1", "1:2", "2:2", // pages and documents
                           "0:2", "1:2", "1:2", "1:2", "1:2", "2:2",               // the tools
                           "3:2"}),                                               // customising
              columns);

    auto* pen = qobject_cast<DragableWidgetAction*>(toolbar->toolbarObject(ToolbarConstants::ID_PENTOOL_BUTTON));
    ASSERT_TRUE(pen);
    auto* penButton = qobject_cast<DragableToolButton*>(toolbar->widgetForAction(pen, true));
    ASSERT_TRUE(penButton);
    EXPECT_EQ(toolbar->iconSize(), penButton->iconSize());
    toolbar->setCustomizable(true);
    EXPECT_TRUE(penButton->isDragable());
    toolbar->setCustomizable(false);
    EXPECT_FALSE(penButton->isDragable());
}
